#include "instruments/kordel/link/kordelfirmware.h"

#include "core/numformat.h"

namespace {
constexpr int kTooOld = 22218;
constexpr int kProgramTooOld = 22219;
constexpr int kDatabasesDiffer = 22220;

// The level between the first '.' and the first blank after it; false when either is missing or
// the text is no integer.
bool InstrumentLevel(const QString& v, qint32& level)
{
    const qsizetype dot = v.indexOf(u'.');
    if (dot < 0)
        return false;
    const qsizetype blank = v.indexOf(u' ', dot + 1);
    if (blank < 0)
        return false;
    return ReadLongText(v.mid(dot + 1, blank - dot - 1), level) == PARSE_VALID;
}

// Levels 1 and 2 go with each other either way; otherwise they must be equal.
int CompareLevels(qint32 instrument, qint32 database)
{
    const bool early = (instrument == 1 || instrument == 2) && (database == 1 || database == 2);
    if (early || instrument == database)
        return 0;
    return instrument > database ? kProgramTooOld : kTooOld;
}

// The "EU" database takes the standard edition of the early instruments and of every instrument
// whose hardware digit is 5 or more.
bool EuropeanEditionAccepts(const QString& v)
{
    if (v == QLatin1String("QK3A.1 STD") || v == QLatin1String("QK3B.1 STD"))
        return true;
    return v.size() >= 10 && v.mid(7, 3) == QLatin1String("STD") && v[2] >= u'5' && v[2] <= u'9';
}
} // namespace

KordelFirmwareCheck CheckKordelFirmware(const QString& firmware, bool recordPresent, const QString& dbLevel,
                                        const QString& dbEdition)
{
    KordelFirmwareCheck check;
    const QString v = firmware.trimmed();
    if (!v.startsWith(QLatin1String("QK"))) {
        check.messageId = kTooOld;
        return check;
    }
    if (!recordPresent) {
        check.messageId = kProgramTooOld;
        return check;
    }
    qint32 database = 0, instrument = 0;
    ParseLong(dbLevel, database);
    if (!InstrumentLevel(v, instrument)) {
        check.messageId = kTooOld;
        return check;
    }
    if ((check.messageId = CompareLevels(instrument, database)) != 0)
        return check;
    check.compatible = true;
    const QString edition = v.mid(v.indexOf(u' ') + 1).trimmed();
    if (edition == dbEdition || (dbEdition == QLatin1String("EU") && EuropeanEditionAccepts(v)))
        return check;
    check.messageId = kDatabasesDiffer;
    check.compatible = false;
    return check;
}

QString KordelFirmwareCode(const QString& firmware)
{
    return firmware.mid(2, 2);
}

int KordelFirmwareLevel(const QString& firmware)
{
    return firmware.size() > 5 && firmware[5].isDigit() ? firmware[5].digitValue() : 0;
}
