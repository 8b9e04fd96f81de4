#pragma once
// Whether the older instrument's firmware fits the program's product database. The firmware text
// reads "QK" + a two-character code + '.' + level + ' ' + edition ("QK3A.1 STD"); the catalogue's
// compatibility record gives the database's level (string 0) and edition (string 1).

#include <QString>

struct KordelFirmwareCheck {
    // 0 accepted; 22218 the instrument's software too old; 22219 the program too old; 22220 the
    // databases differ (the user goes on, but the project is not sent).
    int messageId = 0;
    // The levels fit (the editions may still differ).
    bool compatible = false;
};

// The check of a firmware text (trimmed here) against the record; recordPresent false when the
// catalogue has no compatibility record.
KordelFirmwareCheck CheckKordelFirmware(const QString& firmware, bool recordPresent, const QString& dbLevel,
                                        const QString& dbEdition);
// Characters 3 and 4 ("3A"), and character 6 as a number (1; 0 when it is no digit).
QString KordelFirmwareCode(const QString& firmware);
int KordelFirmwareLevel(const QString& firmware);
