#pragma once
// The rules start-up decides by, apart from the application object so that each is checked
// alone: the market key, the catalogue version, the default window placement, the updater's
// automatic-update mode and when an update is due. None of them touches a window or a file
// except ReadMarketKey, which only reads.
#include <QDate>
#include <QLocale>
#include <QRect>
#include <QString>

// The market key of "KELDB.key": at most its first 10 bytes, as Latin-1, trimmed. Empty (the
// caller shows 22292) when the file is missing or unreadable, or when the key is empty or holds
// a path separator, ".." or a control character (it names folders and registry keys).
QString ReadMarketKey(const QString& keyFilePath);

// The text without any occurrence of c.
QString RemoveChar(const QString& text, QChar c);
// A 16-bit signed decimal number, optionally signed; false (value left) for an empty text,
// another character or a number outside -32768..32767.
bool ParseShort(const QString& text, short& value);
// The catalogue version number of a version text: its points removed, read as ParseShort does
// ("4.6.1.0" is 4610); 0 when that fails.
int CatalogueVersionNumber(const QString& versionText);

// Whether the running system is at least the given version (major, minor, service-pack major),
// as the updater's section asks for 6, 0, 0: every system this program runs on counts as current,
// so always true.
bool IsWindowsVersionAtLeast(int major, int minor, int servicePackMajor);

// The main window without a saved placement: 1/12 of the screen from its top left corner,
// 5/6 of its width and height (integer division), in the screen's coordinates.
QRect DefaultWindowPlacement(const QRect& screen);

// "Auto Update" from string 0 of FTPGATEWAY_PAR when the profile has no value: 1 for "true",
// 2 for "fixedtime", else 0 (case ignored).
int AutoUpdateModeFromText(const QString& mode);
// String 0 of FTPGATEWAY_PAR for a mode: "true" (1), "false" (0), "fixedtime" (any other).
QString AutoUpdateModeText(int mode);
// "Ftp Port"/"HTTP Port" of FTPGATEWAY_PAR: the decimal number, the default when the text is
// empty, no number or outside 1..65535.
int GatewayPort(const QString& text, int defaultPort);

// A date alone written in the locale: its short form (with a two- or four-digit year; a two-digit
// year before 1970 is taken as 20yy), its long form, or ISO. Invalid when none reads it.
QDate ParseLocaleDate(const QString& text, const QLocale& locale);

// The updater's "Last Update": the day-first form it writes ("dd/MM/yyyy"), else a date the
// user's locale reads (ParseLocaleDate). Invalid when neither reads it.
QDate ParseLastUpdate(const QString& text);

// Whether a "fixedtime" update is due: the last update (ParseLastUpdate) more than 60 whole days
// before today; an unreadable date is due.
bool IsFixedTimeUpdateDue(const QString& lastUpdate, const QDate& today);
