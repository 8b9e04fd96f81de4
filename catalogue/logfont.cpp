#include "catalogue/logfont.h"

#include "core/binstream.h"

void LogFont_struct::Write(CBinOStream& out) const
{
    out.WriteI32(lfHeight);
    out.WriteI32(lfWidth);
    out.WriteI32(lfEscapement);
    out.WriteI32(lfOrientation);
    out.WriteI32(lfWeight);
    for (quint8 b : {lfItalic, lfUnderline, lfStrikeOut, lfCharSet, lfOutPrecision, lfClipPrecision, lfQuality,
                     lfPitchAndFamily})
        out.WriteU8(b);
    out.WritePaddedUtf16(lfFaceName.left(kFaceNameUnits - 1), kFaceNameUnits);
}

bool LogFont_struct::Read(CBinIStream& in)
{
    LogFont_struct f;
    in.ReadI32(f.lfHeight);
    in.ReadI32(f.lfWidth);
    in.ReadI32(f.lfEscapement);
    in.ReadI32(f.lfOrientation);
    in.ReadI32(f.lfWeight);
    for (quint8* b : {&f.lfItalic, &f.lfUnderline, &f.lfStrikeOut, &f.lfCharSet, &f.lfOutPrecision,
                      &f.lfClipPrecision, &f.lfQuality, &f.lfPitchAndFamily})
        in.ReadU8(*b);
    QString face;
    if (!in.ReadChars(face, kFaceNameUnits) || !in.Good())
        return false;
    const qsizetype nul = face.indexOf(QChar(0));
    f.lfFaceName = face.left(nul >= 0 ? nul : kFaceNameUnits - 1);
    *this = f;
    return true;
}
