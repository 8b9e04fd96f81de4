/*
 * Tests the lookup of the updater's texts by number. CTextTable loads a UTF-16 XML file for one
 * language, falling back to English where a translation is missing, and Load returns the number of
 * entries read, or -1 for a missing file. The application object asks the shared table first and
 * the built-in texts second, and the FormatStringById functions fill placeholders in the result.
 * The last test ties three sources together: the ids named in the updater's code, the built-in
 * texts and the shipped file.
 */
#include "core/numformat.h"
#include "core/readreport.h"
#include "updater_support.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <set>

namespace {
// The base class clears the shared text table before and after each test, so a file loaded into it
// by one test cannot change the texts seen by another.
class TextTableTest : public UpdaterTest {
protected:
    // Each call overwrites the same MorvadyRC.xml in the test's folder, so a table must be loaded
    // before the next call.
    QString TextFile(const QString& body) { return Write(QStringLiteral("MorvadyRC.xml"), Utf16(QStringLiteral("<root>") + body + QStringLiteral("</root>"))); }
};

// It has no French text on purpose, which makes "fr" the case that falls back to English.
const QString kGermanEntry = QStringLiteral(
    "<string><IDnr>21657</IDnr><en>%1 cannot be updated with Morvady.</en><de>%1 kann nicht aktualisiert werden.</de></string>");
} // namespace

TEST_F(TextTableTest, LanguageChoosesTranslationElseEnglish)
{
    const QString path = TextFile(kGermanEntry);
    struct Case {
        const char* language;
        QString expected;
    } cases[] = {
        {"de", QStringLiteral("%1 kann nicht aktualisiert werden.")},
        {"fr", QStringLiteral("%1 cannot be updated with Morvady.")},
        {"en", QStringLiteral("%1 cannot be updated with Morvady.")},
    };
    for (const Case& c : cases) {
        CTextTable table;
        EXPECT_EQ(table.Load(path, QString::fromLatin1(c.language)), 1) << c.language;
        EXPECT_EQ(table.GetText(21657), c.expected) << c.language;
    }
}

// An entry without "en": a blank in every language; the next entry is read whole, also when
// the missing translation would otherwise be looked for in it.
TEST_F(TextTableTest, EntryWithoutEnglishLosesNothing)
{
    const QString path = TextFile(QStringLiteral("<string><IDnr>21646</IDnr></string>"
                                                 "<string><IDnr>21647</IDnr><en>No</en><fr>Non</fr></string>"));
    for (const char* language : {"en", "fr"}) {
        CTextTable table;
        EXPECT_EQ(table.Load(path, QString::fromLatin1(language)), 2) << language;
        // A single blank marks an entry that exists without text; an id that is not in the table
        // gives a null string instead.
        EXPECT_EQ(table.GetText(21646), QStringLiteral(" ")) << language;
        EXPECT_EQ(table.GetText(21647), QString::fromLatin1(language) == u"fr" ? QStringLiteral("Non") : QStringLiteral("No"));
    }
}

TEST_F(TextTableTest, FirstOfTwoEntriesCountsAndDecodingApplies)
{
    const QString path = TextFile(QStringLiteral(
        "<string><IDnr>21664</IDnr><en>OK</en></string>"
        "<string><IDnr>21664</IDnr><en>Second</en></string>"
        "<string><IDnr>21665</IDnr><en>&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;</en></string>"
        "<string><IDnr>21666</IDnr><en>x&nbsp;y</en></string>"
        "<string><IDnr>21667</IDnr><en>a\\nb\\tc\\qd\\\\</en></string>"
        "<string><IDnr>  +21668</IDnr><en>signed</en></string>"));
    CTextTable table;
    // Six entries are counted although they hold five different ids: the repeated 21664 counts
    // too, but its text is dropped.
    EXPECT_EQ(table.Load(path, QStringLiteral("en")), 6);
    EXPECT_EQ(table.GetText(21664), QStringLiteral("OK"));
    EXPECT_EQ(table.GetText(21665), QStringLiteral("<a> & \"b\" 'c'"));
    EXPECT_EQ(table.GetText(21666), QStringLiteral("x y"));
    // Only \n and \t are decoded. The unknown \q and the double backslash stay as they stand in
    // the file.
    EXPECT_EQ(table.GetText(21667), QStringLiteral("a\nb\tc\\qd\\\\"));
    // The id was written with leading blanks and a plus sign, and is still found as 21668.
    EXPECT_EQ(table.GetText(21668), QStringLiteral("signed"));
    EXPECT_TRUE(table.GetText(21669).isNull());
}

// Outside input: an overlong text is cut, a damaged file gives what it holds, a missing one -1.
TEST_F(TextTableTest, BadFilesLoadWhatTheyCan)
{
    CTextTable table;
    EXPECT_EQ(table.Load(Path(QStringLiteral("missing.xml")), QStringLiteral("en")), -1);
    EXPECT_EQ(table.GetCount(), 0);

    const QString longText(600, u'x');
    TextFile(QStringLiteral("<string><IDnr>21670</IDnr><en>") + longText + QStringLiteral("</en></string>"));
    CReadReport report;
    EXPECT_EQ(table.Load(Path(QStringLiteral("MorvadyRC.xml")), QStringLiteral("en"), &report), 1);
    // Of the 600 characters the first kMaxText, 511, are kept, and the report names the file, the
    // id and both lengths.
    EXPECT_EQ(table.GetText(21670), QString(CTextTable::kMaxText, u'x'));
    EXPECT_EQ(report.Lines(), QStringList({Path(QStringLiteral("MorvadyRC.xml")) + QStringLiteral(": text 21670 of 600 characters cut to 511")}));

    QByteArray damaged = Utf16(QStringLiteral("<root><string><IDnr>21671</IDnr><en>Kept</en></string><string><IDnr>21672</IDnr><en>Cut off"));
    // Each character takes two bytes, so the final "f" loses its second one.
    damaged.chop(1); // half a character at the end
    const QString path = Write(QStringLiteral("damaged.xml"), damaged);
    // The entry cut off before its closing tags is counted as well.
    EXPECT_EQ(table.Load(path, QStringLiteral("en")), 2);
    EXPECT_EQ(table.GetText(21671), QStringLiteral("Kept"));
    // Compares only up to "Cut of", leaving open what becomes of the halved last character.
    EXPECT_TRUE(table.GetText(21672).startsWith(QStringLiteral("Cut of")));
}

// The loaded file overrides the built-in texts id by id; an id neither has is empty.
TEST_F(TextTableTest, LocalizedStringPrefersTableThenBuiltIn)
{
    CKelUpdateApp app;
    app.m_strAppName = QStringLiteral("Tarvello");
    // Loads into the shared table, since that is the one LoadLocalizedString consults; a local
    // CTextTable would have no effect here.
    ASSERT_EQ(GetTextTable().Load(TextFile(kGermanEntry), QStringLiteral("de")), 1);
    EXPECT_EQ(app.LoadLocalizedString(21657), QStringLiteral("%1 kann nicht aktualisiert werden."));
    // The loaded file holds 21657 alone, so this text and the next come from the built-in ones.
    EXPECT_EQ(app.LoadLocalizedString(21664), QStringLiteral("OK"));
    EXPECT_EQ(app.LoadLocalizedString(21685), QStringLiteral("Verify the 'Keldb.key' file."));
    EXPECT_TRUE(app.LoadLocalizedString(21701).isEmpty());
    QString out;
    // The German pattern from the file is used here, so formatting follows the same order of
    // lookup as LoadLocalizedString.
    FormatStringById1(out, 21657, app.GetAppName());
    EXPECT_EQ(out, QStringLiteral("Tarvello kann nicht aktualisiert werden."));
    FormatStringById2(out, 21650, QStringLiteral("5"), QStringLiteral("10"));
    EXPECT_EQ(out, QStringLiteral("5 KB of 10 KB received"));
}

// Every text id the updater's sources name is built in, and the shipped file holds the same.
TEST_F(TextTableTest, BuiltInAndShippedTextsCoverEveryIdUsed)
{
    const QList<quint32> ids = GetBuiltInTextIds();
    const std::set<quint32> builtIn(ids.begin(), ids.end());
    // Matches 10000 and 21600 to 21799 as whole words. The sources are searched as plain text, so
    // such a number counts even in a comment.
    const QRegularExpression idPattern(QStringLiteral("\\b(10000|21[67]\\d\\d)\\b"));
    QDirIterator it(QStringLiteral(TARVELLO_SOURCE_DIR "/updater"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString source = QString::fromUtf8(ReadFile(file));
        for (auto m = idPattern.globalMatch(source); m.hasNext();) {
            const quint32 id = m.next().captured(1).toUInt();
            EXPECT_TRUE(builtIn.count(id)) << "text " << id << " used in " << qPrintable(file);
        }
    }
    // 21701 lies within the pattern's range, so a source that names it fails the loop above until
    // a text is built in; the test of LocalizedString also relies on its absence.
    EXPECT_FALSE(builtIn.count(21701));
    // These fixed ids are checked even if the search finds no sources or no matches.
    for (quint32 id : {10000u, 21640u, 21657u, 21685u, 21721u})
        EXPECT_TRUE(builtIn.count(id)) << id;

    CTextTable shipped;
    // Equal counts catch entries that exist only in the shipped file, which the loop over the
    // built-in ids would not notice.
    ASSERT_EQ(shipped.Load(QStringLiteral(TARVELLO_DATA_DIR "/MorvadyRC.xml"), QStringLiteral("en")), int(ids.size()));
    for (quint32 id : ids)
        EXPECT_EQ(shipped.GetText(id), GetBuiltInText(id)) << id;
    EXPECT_EQ(GetBuiltInText(21721),
              QStringLiteral("Administration rights are needed for updating Tarvello\r\n\r\nPlease restart Kel-Update in administrator mode."));
}
