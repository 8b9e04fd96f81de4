#pragma once
// Numbers as the user sees and types them: formatting with significant digits and the user's
// decimal separator (from QLocale's default, so QLocale::setDefault changes it), parsing with a
// three-way result, placeholder substitution, code-page conversion and small text helpers.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// Results of the parsers.
enum ParseResult : int {
    PARSE_EMPTY = 0,   // nothing but spaces; the output is 0
    PARSE_INVALID = 1, // the output is not to be used
    PARSE_VALID = 2,
};

// The user's decimal separator: the default locale's at the time of the call.
QChar GetUserDecimalSeparator();

// N significant digits, at least M decimals; scientific for |x| >= 1e6 or |x| < 1e-4. The
// result is one reusable string, valid until the next call: copy it before formatting again.
const QString& FormatDouble(double x, int significantDigits, int minDecimals, bool removeTrailingZeros);

// The value (in the base unit) in the user's current unit; digits, decimals and unitIndex -1
// take the defaults of the current unit (unitIndex names another unit whose digit defaults
// apply). One reusable result string, as FormatDouble.
const QString& FormatPhysValue(int quantity, double value, bool withUnit, int significantDigits = -1,
                               int minDecimals = -1, bool removeTrailingZeros = true, int unitIndex = -1);
const QString& FormatPhysValueShort(int quantity, double value, int unitIndex = -1);

// Whole-text number reading, exactly as a classic-locale stream's >> followed by a look at the
// end: leading white space is skipped and the number must fill the rest ("12mm" is refused).
// True with the value; when false the value is what the stream would leave (untouched for a
// blank text, 0 for no number, the largest double or 32-bit integer of the sign for an
// overflow, the number read when something follows it).
bool ReadWholeDouble(QStringView text, double& value);
bool ReadWholeInt(QStringView text, int& value);

// Spaces are dropped and "," taken as "."; out is 0 for an empty text.
int ParseDouble(const QString& text, double& out);
int ReadDoubleText(const QString& text, double& out);
// As ReadDoubleText; a valid number is converted from the user's unit to the base unit.
int ReadPhysValue(const QString& text, int quantity, double& out);
int ReadPhysValueText(const QString& text, int quantity, double& out);
// Spaces are dropped; a 32-bit integer that takes the whole text (overflow is invalid).
int ParseLong(const QString& text, qint32& out);
int ReadLongText(const QString& text, qint32& out);

// "%1" (then "%2", "%3") replaced in the text of a string id or in a pattern. Each pass replaces
// the occurrences present when it starts; what it inserts is not searched again by that pass.
void FormatStringById1(QString& out, int stringId, const QString& t1);
void FormatStringById2(QString& out, int stringId, const QString& t1, const QString& t2);
void FormatStringById3(QString& out, int stringId, const QString& t1, const QString& t2, const QString& t3);
void FormatString1(QString& out, const QString& pattern, const QString& t1);
void FormatString2(QString& out, const QString& pattern, const QString& t1, const QString& t2);
void FormatString3(QString& out, const QString& pattern, const QString& t1, const QString& t2, const QString& t3);

// Windows code-page numbers (1252, 852, 65001, ...); 0, 1 and 3 (the system's ANSI/OEM code
// pages) are UTF-8 here. A null input, an unknown code page or bytes/characters that the code
// page cannot carry give no result; an empty input gives an empty result.
std::optional<QString> MultiByteToWideAlloc(unsigned int codePage, const QByteArray& bytes);
std::optional<QByteArray> WideToMultiByteAlloc(unsigned int codePage, const QString& text);

// -1, 0 or 1: an empty (or null) text sorts before a non-empty one; otherwise ordinal by UTF-16
// code unit.
int CompareText(const QString& a, const QString& b);

// The value of a hexadecimal digit (either case), -1 for another character.
int HexDigit(QChar c);
// Two upper-case hexadecimal digits, high nibble first.
QString ByteToHex(quint8 byte);
// The byte of the first two characters (either case); false, out unchanged, for fewer than two
// characters or a character that is not a hexadecimal digit.
bool HexToByte(QStringView text, quint8& out);

// "Cv" (string 21713) when the valve coefficient is shown in another unit than Kv, else "Kvs"
// (string 21680); empty without unit table.
QString GetKvsLabel();
// "-", the user's decimal separator, "-": shown where a number cannot be given.
QString GetNumberPunctuation();
