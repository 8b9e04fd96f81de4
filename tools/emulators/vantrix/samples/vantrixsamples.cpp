// vantrix-samples DIR [--catalogue KELDB.DB]: writes into DIR the files an instrument holds, all
// through the emulator's own records: the exchange file "keldsx.vtr" with a module of each
// circuit kind, quick measurements of every kind (two of them one measurement pair) and loggings
// of every mode (samplefile.h); "MetaFile.kmd" listing two plants and the two plant files
// (sampleplants.h). The circuits and the logging made with a catalogue valve name the
// demonstration catalogue's balancing valve; the catalogue (by default DATA/KELDB.DB beside the
// program) is only searched for it.

#include "samplefile.h"
#include "sampleplants.h"

#include "exchangefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Whether the database file holds an object of the ID: its frame's ID as the file stores it.
bool CatalogueHolds(const QByteArray& catalogue, const QString& id)
{
    emu::CRecordWriter frame;
    frame.Str(id);
    return catalogue.contains(frame.Bytes());
}

int Usage(bool asked)
{
    std::fprintf(asked ? stdout : stderr, "usage: vantrix-samples DIR [--catalogue KELDB.DB]\n"
                                          "  writes keldsx.vtr, MetaFile.kmd and the plant files it lists into DIR\n");
    return asked ? 0 : 2;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList all = app.arguments().mid(1);
    QString catalogue = QDir(app.applicationDirPath()).filePath(QStringLiteral("DATA/KELDB.DB"));
    QStringList args;
    for (int i = 0; i < all.size(); ++i) {
        const QString& a = all.at(i);
        if (a == QLatin1String("--help"))
            return Usage(true);
        if (a == QLatin1String("--catalogue") && i + 1 < all.size())
            catalogue = all.at(++i);
        else if (a.startsWith(QLatin1Char('-')))
            return Usage(false); // an option it does not know, or one without its value
        else
            args << a;
    }
    if (args.size() != 1)
        return Usage(false);
    QFile products(catalogue);
    if (!products.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vantrix-samples: cannot read the catalogue %s\n", qPrintable(catalogue));
        return 1;
    }
    QString valve = samples::kBalancingValve;
    if (!CatalogueHolds(products.readAll(), valve)) {
        std::fprintf(stderr, "vantrix-samples: the catalogue has no balancing valve %s\n", qPrintable(valve));
        valve.clear();
    }
    const QDir dir(args[0]);
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "vantrix-samples: cannot make the folder %s\n", qPrintable(dir.path()));
        return 1;
    }
    bool ok = WriteBytes(dir.filePath(QStringLiteral("keldsx.vtr")), emu::WriteExchangeFile(samples::ExchangeFile(valve)));
    emu::SPlantList list;
    const char* plants[][2] = {{"plant01.vtr", "Plant North"}, {"plant02.vtr", "Plant South"}};
    for (const auto& p : plants) {
        emu::SPlantSummary summary;
        ok = ok && WriteBytes(dir.filePath(QLatin1String(p[0])), samples::PlantFile(QLatin1String(p[1]), QLatin1String(p[0]), valve, summary));
        list.plants << summary;
    }
    ok = ok && WriteBytes(dir.filePath(QStringLiteral("MetaFile.kmd")), emu::WritePlantList(list));
    if (!ok) {
        std::fprintf(stderr, "vantrix-samples: the files could not be written into %s\n", qPrintable(dir.path()));
        return 1;
    }
    std::printf("%s\n", qPrintable(dir.path()));
    return 0;
}
