#pragma once
// The font record of page headers and footers as the files hold it: the 92 bytes of a Windows
// LOGFONTW (five 32-bit numbers, eight bytes, a face name of 32 UTF-16 units), written field by
// field. Files of the legacy 8-bit form hold the face name as 32 single bytes. The conversion to
// and from QFont lives with the windows (ui/pagefont.h).

#include <QString>

class CBinIStream;
class CBinOStream;

struct LogFont_struct {
    static constexpr int kFaceNameUnits = 32;
    static constexpr int kRecordBytes = 92;

    qint32 lfHeight = 12; // logical units: negative the character height, positive the cell height
    qint32 lfWidth = 0;
    qint32 lfEscapement = 0;  // tenths of a degree
    qint32 lfOrientation = 0; // tenths of a degree
    qint32 lfWeight = 0;      // 0 any, 400 normal, 700 bold
    quint8 lfItalic = 0;
    quint8 lfUnderline = 0;
    quint8 lfStrikeOut = 0;
    quint8 lfCharSet = 0;
    quint8 lfOutPrecision = 0;
    quint8 lfClipPrecision = 0;
    quint8 lfQuality = 0;
    quint8 lfPitchAndFamily = 0;
    QString lfFaceName = QStringLiteral("Arial"); // at most 31 units; the record keeps a terminator

    // The face name as stored: cut to 31 units.
    void SetFaceName(const QString& name) { lfFaceName = name.left(kFaceNameUnits - 1); }

    void Write(CBinOStream& out) const;
    // The 92-byte record, or 28 bytes and 32 narrow characters when the stream is in the legacy
    // form. The face name ends at its first zero unit. False (record unchanged) on a short stream.
    bool Read(CBinIStream& in);

    bool operator==(const LogFont_struct& o) const = default;
};
