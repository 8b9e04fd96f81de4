// Every text id the program's code names must be in the shipped English text table
// "DATA\QorRc.xml" (generated from tools/texts/QorRc-*.txt).
//
// The code names a text id in one of these forms, which the scan below recognises in every source
// folder of the program (tests, benchmarks and tools excluded):
//   - the first argument of LoadLocalizedString or MessageBoxById, the second of
//     FormatStringById1/2/3 and FormatDateTime, as a number;
//   - the number of an int constant whose name begins with "kIds";
//   - a number followed by a comment that quotes its text: `return 10242; // "Heating"`.

#include "core/xmltab.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
const QString kSourceDir = QStringLiteral(TARVELLO_SOURCE_DIR);

// Top-level folders that are not part of the program.
bool IsProgramFolder(const QString& name)
{
    static const QStringList skipped = {QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("tools"),
                                        QStringLiteral("data"),  QStringLiteral("cmake"), QStringLiteral("scripts")};
    return !name.startsWith(u'.') && !name.startsWith(QLatin1String("build")) && !skipped.contains(name);
}

// Text id -> the first place that names it ("core/file.cpp:12").
QMap<int, QString> TextIdsInCode()
{
    static const QRegularExpression forms[] = {
        QRegularExpression(QStringLiteral(R"(\b(?:LoadLocalizedString|MessageBoxById)\s*\(\s*(\d+)\b)")),
        QRegularExpression(QStringLiteral(R"(\b(?:FormatStringById[123]|FormatDateTime)\s*\(\s*[^,()]+,\s*(\d+)\b)")),
        QRegularExpression(QStringLiteral(R"(\bconstexpr\s+int\s+kIds\w*\s*=\s*(\d+)\b)")),
        QRegularExpression(QStringLiteral(R"(\b(\d{5})\s*[;,)]*\s*//\s*")")),
    };
    QMap<int, QString> found;
    const QStringList folders = QDir(kSourceDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& folder : folders) {
        if (!IsProgramFolder(folder))
            continue;
        QDirIterator it(kSourceDir + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
            for (int n = 0; n < lines.size(); ++n) {
                for (const QRegularExpression& form : forms) {
                    auto m = form.globalMatch(lines[n]);
                    while (m.hasNext()) {
                        const int id = m.next().captured(1).toInt();
                        if (!found.contains(id))
                            found.insert(id, QStringLiteral("%1:%2").arg(QDir(kSourceDir).relativeFilePath(path)).arg(n + 1));
                    }
                }
            }
        }
    }
    return found;
}
} // namespace

TEST(TextTable, HoldsEveryTextIdTheCodeNames)
{
    CXmlRcTab table;
    ASSERT_GT(table.Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en")), 0);
    const QMap<int, QString> used = TextIdsInCode();
    // Each form is seen at least once, so a scan that stopped finding ids cannot pass unnoticed.
    for (int known : {22543, 23726, 24577, 10242})
        EXPECT_TRUE(used.contains(known)) << known;
    for (auto it = used.begin(); it != used.end(); ++it)
        EXPECT_FALSE(table.GetText(it.key()).isNull())
            << "text " << it.key() << " (" << qPrintable(it.value()) << ") is missing from tools/texts/QorRc-*.txt";
}

TEST(TextTable, KeepsTheTextsExactlyWithTheirLineBreaks)
{
    CXmlRcTab table;
    table.Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
    EXPECT_EQ(table.GetText(24580), QStringLiteral("Soft. & Desal."));
    const QString text = table.GetText(22542);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Project '%1' cannot be loaded because it contains one or more unknow "
                                               "pipe series.\r\nPlease, import")));
    EXPECT_TRUE(table.GetText(24718).contains(QStringLiteral("database.\n\n-Press \"Yes\" to import")));
}
