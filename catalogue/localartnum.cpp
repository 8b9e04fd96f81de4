#include "catalogue/localartnum.h"

#include "catalogue/pricelist.h"

#include "core/database.h"
#include "core/filetxt.h"
#include "core/table.h"

#include <QStringList>

namespace {
const QString kRootID = QStringLiteral("ROOT_TABLE");
const QString kMapID = QStringLiteral("LOCALARTNUM");
constexpr int kLineCapacity = 1024;
} // namespace

CLocArtNumTab& GetLocArtNumTab()
{
    static CLocArtNumTab s;
    return s;
}

void CLocArtNumTab::Load(const QString& path)
{
    CDataBase* pDB = GetCatalogueDatabase();
    if (!pDB)
        return;
    auto* pRoot = dynamic_cast<CTable*>(pDB->Get(kRootID).MP);
    if (!pRoot)
        return;
    CFileTxt file(path);
    if (!file.open(QIODevice::ReadOnly))
        return; // markets without local numbers ship no file
    IDPTR ref;
    if (!pDB->CreateObject(ref, QStringLiteral("CDB_MapStrStr"), kMapID))
        return;
    auto* pMap = dynamic_cast<CDB_MapStrStr*>(ref.MP);
    if (!pMap || !pRoot->Insert(ref, true)) {
        pDB->DeleteObject(ref, true);
        return;
    }
    QString line;
    while (file.ReadLine(&line, kLineCapacity) > 0) {
        // The rest of an overlong line is no line of its own.
        if (file.IsContinuation())
            continue;
        const QStringList parts = line.split(u';', Qt::SkipEmptyParts);
        if (parts.size() < 2)
            continue;
        const QString artNum = parts[0].trimmed();
        if (artNum.isEmpty())
            continue;
        QString local = parts[1].trimmed();
        if (local.isEmpty())
            continue;
        const qsizetype comment = local.indexOf(QLatin1String("//"));
        if (comment >= 0)
            local = local.left(comment).trimmed();
        if (!local.isEmpty())
            pMap->SetValue(artNum, local);
    }
}

CDB_MapStrStr* CLocArtNumTab::FindMap()
{
    CDataBase* pDB = GetCatalogueDatabase();
    if (!pDB)
        return nullptr;
    auto* pRoot = dynamic_cast<CTable*>(pDB->Get(kRootID).MP);
    return pRoot ? dynamic_cast<CDB_MapStrStr*>(pRoot->Get(kMapID)) : nullptr;
}

QString CLocArtNumTab::GetLocalArtNum(const QString& artNum) const
{
    if (artNum.isEmpty())
        return QString();
    const qsizetype amp = artNum.indexOf(u'&');
    const QString article = amp >= 0 ? artNum.left(amp) : artNum;
    const CDB_MapStrStr* pMap = FindMap();
    return pMap ? pMap->GetValue(article) : QString();
}
