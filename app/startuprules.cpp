/*
 * Turns start-up texts and sizes into checked values: a key read from a file, version and port
 * numbers, update modes, dates and a window rectangle. The functions keep no state between calls,
 * and text that cannot be read mostly yields a fallback such as an empty string, 0 or the caller's
 * default. The date rules build on each other: IsFixedTimeUpdateDue asks ParseLastUpdate, which
 * tries one fixed form before it turns to ParseLocaleDate.
 */
#include "app/startuprules.h"

#include <QFile>
#include <QLocale>

namespace {
constexpr int kKeyBytes = 10;
constexpr int kUpdateIntervalDays = 60;
} // namespace

QString ReadMarketKey(const QString& keyFilePath)
{
    QFile file(keyFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The read stops at 10 bytes before the trim, so leading blanks use up room: two blanks and
    // ten letters give a key of eight letters.
    const QString key = QString::fromLatin1(file.read(kKeyBytes)).trimmed();
    if (key.contains(u'/') || key.contains(u'\\') || key.contains(QLatin1String("..")))
        return QString();
    for (QChar c : key)
        if (c.category() == QChar::Other_Control)
            return QString();
    return key;
}

QString RemoveChar(const QString& text, QChar c)
{
    QString out = text;
    out.remove(c);
    return out;
}

bool ParseShort(const QString& text, short& value)
{
    if (text.isEmpty())
        return false;
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok || v < -32768 || v > 32767)
        return false;
    // toInt accepts blanks around the digits; the version rule does not.
    if (text.front().isSpace() || text.back().isSpace())
        return false;
    // The range check above makes the narrowing lossless.
    value = short(v);
    return true;
}

int CatalogueVersionNumber(const QString& versionText)
{
    short v = 0;
    return ParseShort(RemoveChar(versionText, u'.'), v) ? v : 0;
}

QRect DefaultWindowPlacement(const QRect& screen)
{
    const int w = screen.width();
    const int h = screen.height();
    // A 1920 by 1080 screen at 0,0 gives 160,90 with a size of 1600 by 900.
    return QRect(screen.x() + w / 12, screen.y() + h / 12, 5 * w / 6, 5 * h / 6);
}

int AutoUpdateModeFromText(const QString& mode)
{
    if (mode.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return 1;
    if (mode.compare(QLatin1String("fixedtime"), Qt::CaseInsensitive) == 0)
        return 2;
    return 0;
}

QString AutoUpdateModeText(int mode)
{
    switch (mode) {
    case 1: return QStringLiteral("true");
    case 0: return QStringLiteral("false");
    default: return QStringLiteral("fixedtime");
    }
}

int GatewayPort(const QString& text, int defaultPort)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok, 10);
    return ok && port >= 1 && port <= 65535 ? port : defaultPort;
}

QDate ParseLocaleDate(const QString& text, const QLocale& locale)
{
    const QString shortForm = locale.dateFormat(QLocale::ShortFormat);
    QDate date = locale.toDate(text, shortForm);
    // The short form's two-digit year reads as 19yy; no date of this program predates 1970.
    if (date.isValid() && date.year() < 1970)
        date = date.addYears(100);
    // A pattern that already holds "yyyy" is skipped, as replacing each "yy" in it would double
    // the year field.
    if (!date.isValid() && !shortForm.contains(QLatin1String("yyyy")))
        date = locale.toDate(text, QString(shortForm).replace(QLatin1String("yy"), QLatin1String("yyyy")));
    if (!date.isValid())
        date = locale.toDate(text, QLocale::LongFormat);
    if (!date.isValid())
        date = QDate::fromString(text, Qt::ISODate);
    return date;
}

QDate ParseLastUpdate(const QString& text)
{
    // Day first whatever the locale: a month-first locale would read 07/03 as 3 July.
    const QDate written = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return written.isValid() ? written : ParseLocaleDate(text, QLocale());
}

bool IsFixedTimeUpdateDue(const QString& lastUpdate, const QDate& today)
{
    const QDate date = ParseLastUpdate(lastUpdate);
    if (!date.isValid())
        return true;
    // Day 60 is not yet due, day 61 is; a last update later than today counts negative and is not
    // due.
    return date.daysTo(today) > kUpdateIntervalDays;
}

bool IsWindowsVersionAtLeast(int major, int minor, int servicePackMajor)
{
    (void)major, (void)minor, (void)servicePackMajor;
    return true;
}
