#include "emulatorplants.h"

#include "core/binstream.h"
#include "core/database.h"
#include "core/table.h"
#include "project/keldatastructx.h"
#include "wizards/exchange/plantx.h"
#include "wizards/exchange/registerexchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const QString kMetaFile = QStringLiteral("MetaFile.kmd");

// The list as the folder holds it; an empty one when there is none or it does not read.
void LoadList(CKelMetaData& meta, const QString& folder)
{
    QFile file(QDir(folder).filePath(kMetaFile));
    CBinIStream in(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    if (!file.isOpen() || !meta.Read(in))
        meta.Init();
}

bool SaveList(CKelMetaData& meta, const QString& folder)
{
    CBinOStream out;
    if (!meta.Write(out))
        return false;
    QSaveFile file(QDir(folder).filePath(kMetaFile));
    return file.open(QIODevice::WriteOnly) && file.write(out.Data()) == out.Size() && file.commit();
}

// Removes the entries of the file name; true when there was one.
bool DropEntries(CKelMetaData& meta, const QString& fileName)
{
    bool dropped = false;
    for (int i = meta.GetpRootTable()->GetChildren().GetCount() - 1; i >= 0; --i) {
        auto* plant = dynamic_cast<CDS_PlantX*>(meta.GetpRootTable()->GetChildren().At(i));
        if (plant && plant->GetFileName().compare(fileName, Qt::CaseInsensitive) == 0) {
            IDPTR ref = plant->GetIDPtr();
            meta.GetpRootTable()->Remove(ref);
            meta.DeleteObject(ref, true);
            dropped = true;
        }
    }
    return dropped;
}
} // namespace

bool EnterReceivedPlant(const QString& folder, const QString& fileName, const QByteArray& bytes, bool hasTrailer)
{
    if (!fileName.endsWith(QLatin1String(".vtr"), Qt::CaseInsensitive) || fileName.compare(QLatin1String("keldsx.vtr"), Qt::CaseInsensitive) == 0)
        return true;
    RegisterExchangeClasses();
    CKelDataStructX exchange;
    CBinIStream in(hasTrailer ? bytes.left(bytes.size() - 2) : bytes);
    if (!exchange.Read(in))
        return true; // not an exchange file: no plant
    const auto* info = dynamic_cast<const CDS_PlantX*>(exchange.Get(QStringLiteral("PLANT_INFO")).MP);
    if (!info)
        return true;
    CKelMetaData meta;
    LoadList(meta, folder);
    DropEntries(meta, fileName);
    IDPTR ref;
    if (!meta.CreateObject(ref, CDS_PlantX::StaticClassName()))
        return false;
    meta.GetpRootTable()->Insert(ref, true);
    auto* plant = static_cast<CDS_PlantX*>(ref.MP);
    for (const auto& [index, text] : info->GetStrings())
        plant->SetString(index, text);
    plant->m_PlantStats = info->m_PlantStats;
    plant->m_mapQMDays = info->m_mapQMDays;
    plant->m_vecLogInfo = info->m_vecLogInfo;
    plant->m_iPlantParam = info->m_iPlantParam;
    plant->m_aucHeader = info->m_aucHeader;
    plant->SetFileName(fileName);
    return SaveList(meta, folder);
}

bool RemovePlantEntry(const QString& folder, const QString& fileName)
{
    if (!QFileInfo::exists(QDir(folder).filePath(kMetaFile)))
        return true;
    RegisterExchangeClasses();
    CKelMetaData meta;
    LoadList(meta, folder);
    return !DropEntries(meta, fileName) || SaveList(meta, folder);
}

namespace {
const QString kDataFile = QStringLiteral("keldsx.vtr");
const char* const kMeasurementTables[] = {"QUICKMEAS_TAB", "LOGGEDDATA_TAB"};

bool LoadExchange(CKelDataStructX& exchange, const QString& folder)
{
    QFile file(QDir(folder).filePath(kDataFile));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    RegisterExchangeClasses();
    CBinIStream in(file.readAll());
    return exchange.Read(in);
}

int CountChildren(CKelDataStructX& exchange, const char* table)
{
    const auto* t = dynamic_cast<CTable*>(exchange.Get(QString::fromLatin1(table)).MP);
    return t ? t->GetChildren().GetCount() : 0;
}
} // namespace

bool ClearStoredMeasurements(const QString& folder)
{
    if (!QFileInfo::exists(QDir(folder).filePath(kDataFile)))
        return true;
    CKelDataStructX exchange;
    if (!LoadExchange(exchange, folder))
        return false;
    for (const char* name : kMeasurementTables) {
        auto* table = dynamic_cast<CTable*>(exchange.Get(QString::fromLatin1(name)).MP);
        for (int i = table ? table->GetChildren().GetCount() - 1 : -1; i >= 0; --i) {
            IDPTR ref = table->GetChildren().At(i)->GetIDPtr();
            exchange.DeleteTree(ref.MP, true);
        }
    }
    CBinOStream out;
    if (!exchange.Write(out))
        return false;
    QSaveFile file(QDir(folder).filePath(kDataFile));
    return file.open(QIODevice::WriteOnly) && file.write(out.Data()) == out.Size() && file.commit();
}

std::pair<int, int> CountStoredMeasurements(const QString& folder)
{
    CKelDataStructX exchange;
    if (!LoadExchange(exchange, folder))
        return {-1, -1};
    return {CountChildren(exchange, kMeasurementTables[0]), CountChildren(exchange, kMeasurementTables[1])};
}
