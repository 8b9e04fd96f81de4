/*
 * Keeps a folder's plant list and the instrument's own exchange file up to date. Each change loads
 * the file whole, alters it in memory and writes it back through QSaveFile. Nothing is held
 * between calls, so the files are the sole state. Having nothing to do counts as success; false
 * means that a needed change was not stored.
 */
#include "emulatorplants.h"
#include "exchangefile.h"
#include "plantrecords.h"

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
    // A read that fails part way may already have added plants, so the list is cleared.
    // RemovePlantEntry then finds no entry and leaves the file alone.
    emu::SPlantList list;
    if (!file.open(QIODevice::ReadOnly) || !emu::ReadPlantList(file.readAll(), list))
        list.plants.clear();
    return list;
}

bool SaveList(const emu::SPlantList& list, const QString& folder)
{
    const QByteArray bytes = emu::WritePlantList(list);
    QSaveFile file(QDir(folder).filePath(kMetaFile));
    // QSaveFile replaces the old file at commit, which is reached after a complete write, so a
    // failure before it leaves the old list in place.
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
    // Dropping the old entry first keeps one entry per file name when the same plant is received
    // twice, also when the names differ in case.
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
    // Without a matching entry the list is not written at all.
    return !DropEntries(list, fileName) || SaveList(list, folder);
}

namespace {
const QString kDataFile = QStringLiteral("keldsx.vtr");

bool LoadExchange(emu::SExchangeFile& exchange, const QString& folder)
{
    QFile file(QDir(folder).filePath(kDataFile));
    return file.open(QIODevice::ReadOnly) && emu::ReadExchangeFile(file.readAll(), exchange);
}
} // namespace

bool ClearStoredMeasurements(const QString& folder)
{
    if (!QFileInfo::exists(QDir(folder).filePath(kDataFile)))
        return true;
    emu::SExchangeFile exchange;
    if (!LoadExchange(exchange, folder))
        return false;
    exchange.ClearMeasurements();
    const QByteArray bytes = emu::WriteExchangeFile(exchange);
    QSaveFile file(QDir(folder).filePath(kDataFile));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

std::pair<int, int> CountStoredMeasurements(const QString& folder)
{
    emu::SExchangeFile exchange;
    if (!LoadExchange(exchange, folder))
        return {-1, -1};
    return {int(exchange.QuickMeasurements().size()), int(exchange.Loggings().size())};
}
