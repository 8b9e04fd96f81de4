#include "emulatorplants.h"
#include "plantrecords.h"

#include "core/binstream.h"
#include "core/database.h"
#include "core/table.h"
#include "project/keldatastructx.h"
#include "instruments/exchange/registerexchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const QString kMetaFile = QStringLiteral("MetaFile.kmd");

// The list as the folder holds it; an empty one when there is none or it does not read.
emu::SPlantList LoadList(const QString& folder)
{
    QFile file(QDir(folder).filePath(kMetaFile));
    emu::SPlantList list;
    if (!file.open(QIODevice::ReadOnly) || !emu::ReadPlantList(file.readAll(), list))
        list.plants.clear();
    return list;
}

bool SaveList(const emu::SPlantList& list, const QString& folder)
{
    const QByteArray bytes = emu::WritePlantList(list);
    QSaveFile file(QDir(folder).filePath(kMetaFile));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Removes the entries of the file name; true when there was one.
bool DropEntries(emu::SPlantList& list, const QString& fileName)
{
    return list.plants.removeIf([&](const emu::SPlantSummary& p) {
        return p.FileName().compare(fileName, Qt::CaseInsensitive) == 0;
    }) > 0;
}
} // namespace

bool EnterReceivedPlant(const QString& folder, const QString& fileName, const QByteArray& bytes, bool hasTrailer)
{
    if (!fileName.endsWith(QLatin1String(".vtr"), Qt::CaseInsensitive) || fileName.compare(QLatin1String("keldsx.vtr"), Qt::CaseInsensitive) == 0)
        return true;
    emu::SPlantSummary plant;
    if (!emu::ReadExchangeSummary(hasTrailer ? bytes.left(bytes.size() - 2) : bytes, plant))
        return true; // not an exchange file: no plant
    emu::SPlantList list = LoadList(folder);
    DropEntries(list, fileName);
    plant.id.clear(); // numbered anew with the list
    plant.SetFileName(fileName);
    list.plants << plant;
    return SaveList(list, folder);
}

bool RemovePlantEntry(const QString& folder, const QString& fileName)
{
    if (!QFileInfo::exists(QDir(folder).filePath(kMetaFile)))
        return true;
    emu::SPlantList list = LoadList(folder);
    return !DropEntries(list, fileName) || SaveList(list, folder);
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
