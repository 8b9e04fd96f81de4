#pragma once
// What the hydronic-calculation pages share: the project parameters record, the reset of every
// default product, the log line of a replaced default and the ID behind a combo entry.

#include <QLoggingCategory>
#include <QString>

class CDataBase;
class CDS_ProjectParams;

Q_DECLARE_LOGGING_CATEGORY(lcTechParam)

// The catalogue queries of the defaults serve the hydronic network.
inline constexpr int kHCNetworkContext = 3;

// GENERAL_PARAMS of the database; null when missing or for a null database.
CDS_ProjectParams* HCGeneralParams(CDataBase* db);
// Every default product of the project from the catalogue alone (the profile is not read).
void HCResetDefaultProducts(CDataBase* db);
// One info line naming the criterion, the ID the catalogue no longer offers and its replacement.
void HCLogReplacedDefault(const QString& what, const QString& oldID, const QString& newID);
// The ID of the catalogue object an entry stands for; empty for no object.
QString HCEntryID(const void* data);
