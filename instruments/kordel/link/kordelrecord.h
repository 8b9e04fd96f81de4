#pragma once
// The older hand-held instrument's records and the fixed-width fields of their data.
// A record travels as ':' LL "0000" TT, the n data bytes and the checksum CC, every byte as two
// upper-case hexadecimal digits, 11 + 2n characters and no line end; the checksum makes LL, the
// two address bytes, TT, the data and CC add up to 0 modulo 256. Inside the program a record is
// prepared as the nine header characters followed by the data bytes raw. Texts put into fields
// travel one byte per character: the instrument's own characters as their Latin-1 byte, every
// other character as '?'. Numbers are written with '.' whatever the user's locale.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace kordel {

// Command codes the program sends.
enum Command : quint8 {
    CmdIdentify = 0x85,
    CmdErasePlants = 0x86,
    CmdEraseLogs = 0x87,
    CmdSendPlants = 0x88,
    CmdSendLogs = 0x89,
    CmdProjectHeader = 0x90,
    CmdModuleStart = 0x91,
    CmdValve = 0x92,
    CmdReplacePlant = 0x93,
};

// The fixed data lengths of the commands that carry data.
constexpr int kHeaderDataSize = 56;
constexpr int kModuleDataSize = 11;
constexpr int kValveDataSize = 55;
constexpr int kReplaceDataSize = 21;

// The data bytes of the plant and logged-data requests.
QByteArray PlantRequestData();
QByteArray LogRequestData();

} // namespace kordel

// The prepared record of a command: ":" LL "0000" TT as text, then the data bytes raw; at most
// 255 data bytes (more are cut).
QByteArray KordelRecord(quint8 command, const QByteArray& data = {});
// The wire form of a prepared record (hex digits and checksum appended); empty when the prepared
// form is not nine header characters of a valid length followed by that many data bytes.
QByteArray KordelRecordWire(const QByteArray& prepared);
// The two's complement of the 8-bit sum of the bytes.
quint8 KordelChecksum(const QByteArray& bytes);

// The byte a character travels as (see above).
char KordelByte(QChar c);
// Fills width bytes of field from offset with fill, copies the bytes of text's characters (at
// most width) over them and, when terminated, sets the last byte of the field to 0 whatever was
// copied. The field must hold offset + width bytes.
void PutKordelText(QByteArray& field, int offset, int width, const QString& text, char fill,
                   bool terminated);
// value with the given number of decimals and '.' as decimal separator ("%.2f" of 20: "20.00").
QString KordelNumber(double value, int decimals);

// Big-endian value of count hexadecimal byte pairs at the start of text; 0 when a pair does not
// read or text is too short (count at most 8).
quint64 ParseHexBytes(QStringView text, int count);
// The bytes widened one by one (Latin-1), count of them or up to the first zero byte when the
// count is -1.
QString BytesToText(const char* bytes, int count);

// The project header (0x90): name and fluid text ("WATER", "PROPYL_GLYC", "ETHYL_GLYC",
// "OTHER_FLUID") with the fluid's two values already formatted.
QByteArray KordelHeaderData(const QString& project, const QString& fluid, const QString& value1,
                            const QString& value2);
// The start of a module (0x91): its name, space-filled, at most 10 characters.
QByteArray KordelModuleData(const QString& name);
// Replacing a stored plant (0x93): its name, zero-filled, at most 20 characters.
QByteArray KordelReplaceData(const QString& plant);

// One valve record (0x92). Texts are cut to their fields; a negative presetting travels as 0.
struct KordelValve {
    bool imperial = false;
    quint16 uid = 0;
    quint8 position = 0;
    QString name; // at most 10 characters
    QString type; // 12 characters, space-filled, not terminated
    QString size; // 6 characters, space-filled, not terminated
    double flowLh = 0;     // design flow, l/h
    double presetting = 0; // or the Kv of a valve given by its Kv
};
QByteArray KordelValveData(const KordelValve& valve);
