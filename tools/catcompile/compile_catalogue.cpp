// Compiles the shipped catalogue sources of <folder>/DATA into <folder>/DATA/KELDB.DB with the
// program's own catalogue build, so that the package ships the binary and the installed program
// never compiles (nor writes) at start. Run by the build for the package; nothing else reads it.
// Exit status 0 only when the catalogue was built, its references hold and the binary was written.

#include "app/productdbbuild.h"
#include "catalogue/registercatalogue.h"
#include "project/registerproject.h"
#include "selection/keldatabase.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool asked = arguments.size() == 2 && arguments[1] == QLatin1String("--help");
    // An option is none of its arguments: a folder named "--x" is not written.
    if (asked || arguments.size() != 2 || arguments[1].startsWith(QLatin1Char('-'))) {
        std::fprintf(asked ? stdout : stderr, "usage: %s <folder holding DATA/Keldb.txt>\n", qPrintable(arguments.value(0)));
        return asked ? 0 : 2;
    }
    RegisterCatalogueClasses();
    RegisterProjectClasses();
    CKelDatabase db;
    SCompileReport report;
    const bool built = BuildProductDatabase(db, arguments[1], report);
    for (const QString& message : report.messages)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (!built) {
        std::fprintf(stderr, "%s: no DATA/Keldb.txt\n", qPrintable(arguments[1]));
        return 1;
    }
    if (!report.referencesOk) {
        std::fprintf(stderr, "the reference check fails at \"%s\" (%s)\n", qPrintable(report.failedID),
                     qPrintable(report.failedClass));
        return 1;
    }
    if (!report.catalogueWritten) {
        std::fprintf(stderr, "%s was not written\n", qPrintable(report.cataloguePath));
        return 1;
    }
    return 0;
}
