// Every text id the program's code names must be in the shipped English text table
// "DATA\QorRc.xml" (generated from tools/texts/QorRc-*.txt), and every catalogue text key it
// names as a whole literal ("IDS_..." in quotes) in "DATA\KELdbST.xml" (from
// tools/catalogue/KELdbST-*.txt): a missing one reaches the user as the raw key.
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

// Every text the code names, each with the first place that names it ("core/file.cpp:12").
struct SNamedTexts {
    QMap<int, QString> ids;
    QMap<QString, QString> keys;
};

// Catalogue keys the code names whole; a literal that is only a prefix ("IDS_" + ...) is
// completed at run time and is not a key.
QStringList CatalogueKeysIn(const QString& line)
{
    static const QRegularExpression form(QStringLiteral(R"re("(IDS_[A-Z0-9_]+)")re"));
    QStringList keys;
    auto m = form.globalMatch(line);
    while (m.hasNext()) {
        const QRegularExpressionMatch one = m.next();
        const int after = int(one.capturedEnd(0));
        QString rest = line.mid(after);
        while (rest.startsWith(u')') || rest.startsWith(u' '))
            rest.remove(0, 1);
        if (rest.startsWith(u'+'))
            continue;
        keys << one.captured(1);
    }
    return keys;
}

const SNamedTexts& TextsInCode()
{
    static const QRegularExpression forms[] = {
        QRegularExpression(QStringLiteral(R"(\b(?:LoadLocalizedString|MessageBoxById)\s*\(\s*(\d+)\b)")),
        QRegularExpression(QStringLiteral(R"(\b(?:FormatStringById[123]|FormatDateTime)\s*\(\s*[^,()]+,\s*(\d+)\b)")),
        QRegularExpression(QStringLiteral(R"(\bconstexpr\s+int\s+kIds\w*\s*=\s*(\d+)\b)")),
        QRegularExpression(QStringLiteral(R"(\b(\d{5})\s*[;,)]*\s*//\s*")")),
    };
    static SNamedTexts found;
    if (!found.ids.isEmpty())
        return found;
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
                const QString place = QStringLiteral("%1:%2").arg(QDir(kSourceDir).relativeFilePath(path)).arg(n + 1);
                for (const QRegularExpression& form : forms) {
                    auto m = form.globalMatch(lines[n]);
                    while (m.hasNext()) {
                        const int id = m.next().captured(1).toInt();
                        if (!found.ids.contains(id))
                            found.ids.insert(id, place);
                    }
                }
                for (const QString& key : CatalogueKeysIn(lines[n]))
                    if (!found.keys.contains(key))
                        found.keys.insert(key, place);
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
    const QMap<int, QString>& used = TextsInCode().ids;
    // Each form is seen at least once, so a scan that stopped finding ids cannot pass unnoticed.
    for (int known : {22543, 23726, 24577, 10242})
        EXPECT_TRUE(used.contains(known)) << known;
    for (auto it = used.begin(); it != used.end(); ++it)
        EXPECT_FALSE(table.GetText(it.key()).isNull())
            << "text " << it.key() << " (" << qPrintable(it.value()) << ") is missing from tools/texts/QorRc-*.txt";
}

TEST(TextTable, CatalogueTableHoldsEveryKeyTheCodeNames)
{
    CXmlIdsTab table;
    ASSERT_GT(table.Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/KELdbST.xml"), QStringLiteral("en")), 0);
    const QMap<QString, QString>& used = TextsInCode().keys;
    // The keys of the control-valve combos and the actuator sheets, which once showed raw.
    for (const char* known : {"IDS_CTRLPROP_2WAY", "IDS_CVCTRLTYPE_PROPORTIONAL", "IDS_ELECTROACTRFAILSAFE_NONEACTR",
                              "IDS_ELECTROACTRFAILSAFE_EXTACTR", "IDS_ELECTROACTRFAILSAFE_RETACTR"})
        EXPECT_TRUE(used.contains(QString::fromLatin1(known))) << known;
    for (auto it = used.begin(); it != used.end(); ++it)
        EXPECT_FALSE(table.GetText(it.key()).isNull())
            << qPrintable(it.key()) << " (" << qPrintable(it.value()) << ") is missing from tools/catalogue/KELdbST-*.txt";
}

TEST(TextTable, KeysCompletedAtRunTimeAreNotTakenForKeys)
{
    const struct {
        const char* line;
        QStringList keys;
    } cases[] = {
        {R"(key = shortForm ? "IDS_CVCTRLTYPE_ONOFF" : "IDS_CVCTRLTYPE_ONOFFCTRL";)",
         {QStringLiteral("IDS_CVCTRLTYPE_ONOFF"), QStringLiteral("IDS_CVCTRLTYPE_ONOFFCTRL")}},
        {R"(GetText(QStringLiteral("IDS_") + name))", {}},
        {R"(GetText(QStringLiteral("IDS_SHEETHDR_") + kind))", {}},
        {R"(// "IDS_x" in lower case is no key)", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CatalogueKeysIn(QString::fromLatin1(c.line)), c.keys) << c.line;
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
