// The direct selection's text export.
#include "dirsel/dirsel_support.h"

#include <QFileDevice>
#include <QRegularExpression>

TEST_F(DirSelTest, ExportWithoutCategoryItemHoldsOnlyTheMark)
{
    CDlgDirSel& dlg = Open();
    const QString path = m_Dir.filePath(QStringLiteral("empty.txt"));
    // m_Files holds the answers for the file dialog; this path is the one it gives back.
    m_Files.push_back(path);
    // The first argument chooses between all articles and the available ones; an optional second
    // one cancels the question.
    AnswerExportQuestion(true);
    dlg.OnBnClickedExport();
    // The two bytes are the UTF-16 little-endian byte order mark. An export with nothing to write
    // still makes a valid, empty text file.
    EXPECT_EQ(ReadAll(path), QByteArray("\xFF\xFE", 2));
}

TEST_F(DirSelTest, ExportOfAFamilyWritesItsShownArticlesInTableOrder)
{
    // Hidden for both rounds: the export of available articles leaves the valve out, the export of
    // all brings it back in its place after CV_20.
    Object("PICV_15")->SetHidden(true);
    const struct {
        bool all;
        QStringList IDs;
    } cases[] = {{false, {"CV_15", "CV_20"}}, {true, {"CV_15", "CV_20", "PICV_15"}}};
    for (const auto& c : cases) {
        CDlgDirSel& dlg = Open();
        ChooseFamily({"Balancing and control", "Control valves", "Two-way control valves", "Valve family CV"});
        const QString path = m_Dir.filePath(c.all ? QStringLiteral("all.txt") : QStringLiteral("available.txt"));
        m_Files.push_back(path);
        AnswerExportQuestion(c.all);
        dlg.OnBnClickedExport();
        const QString text = ExportText(ReadAll(path));
        ASSERT_FALSE(text.isEmpty()) << c.all;
        // Objects one after another, each as its class writes itself, CR LF line ends.
        QStringList IDs;
        // Each object starts after an empty line with its class, its ID and its table. Tying the
        // match to CTRLVALV_TAB keeps objects of other tables out of the count; the capture is the
        // ID.
        static const QRegularExpression header(QStringLiteral("\r\n\r\nnew:[A-Za-z_]+\\(([A-Z0-9_]+)\\)->CTRLVALV_TAB"));
        for (auto it = header.globalMatch(text); it.hasNext();)
            IDs.append(it.next().captured(1));
        EXPECT_EQ(IDs, c.IDs) << c.all;
        EXPECT_TRUE(text.startsWith(QStringLiteral("\r\n\r\nnew:CDB_ControlValve(CV_15)->CTRLVALV_TAB")));
        // Finds a line feed without a carriage return before it. The very first character would
        // escape this pattern, but the check above has fixed the start of the text.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    }
}

TEST_F(DirSelTest, ExportUnderASetCategoryLeavesOutArticlesSoldAlone)
{
    CDlgDirSel& dlg = Open();
    // A sub-category is chosen, not a family, so the export gathers the articles of all types
    // below it, the two-way valves and the packaged ones alike.
    ChooseFamily({"Balancing and control", "Control valve sets"});
    const QString path = m_Dir.filePath(QStringLiteral("sets.txt"));
    m_Files.push_back(path);
    // Even with all articles asked for, CV_20 stays out: what decides is whether it is sold in a
    // set, not whether it is hidden.
    AnswerExportQuestion(true);
    dlg.OnBnClickedExport();
    const QString text = ExportText(ReadAll(path));
    EXPECT_TRUE(text.contains(QStringLiteral("new:CDB_ControlValve(CV_15)")));
    EXPECT_TRUE(text.contains(QStringLiteral("new:CDB_ControlValve(CVS_15)")));
    EXPECT_FALSE(text.contains(QStringLiteral("(CV_20)")));
}

TEST_F(DirSelTest, ExportNameTakesTheTextExtension)
{
    CDlgDirSel& dlg = Open();
    // The extension given is replaced: "x.csv" is written as "x.txt", and no file of the first
    // name appears.
    m_Files.push_back(m_Dir.filePath(QStringLiteral("x.csv")));
    AnswerExportQuestion(false);
    dlg.OnBnClickedExport();
    EXPECT_TRUE(QFile::exists(m_Dir.filePath(QStringLiteral("x.txt"))));
    EXPECT_FALSE(QFile::exists(m_Dir.filePath(QStringLiteral("x.csv"))));
}

TEST_F(DirSelTest, CancelInEitherExportDialogWritesNothing)
{
    CDlgDirSel& dlg = Open();
    // The second argument cancels the question, so the path queued next must stay unused.
    AnswerExportQuestion(true, true);
    m_Files.push_back(m_Dir.filePath(QStringLiteral("never.txt")));
    dlg.OnBnClickedExport();
    // The question was cancelled: the file dialog was not asked.
    EXPECT_EQ(m_Files.size(), 1u);
    // With no path queued, the file dialog counts as cancelled. The question is answered this
    // time, so the second dialog is reached.
    m_Files.clear();
    AnswerExportQuestion(true);
    dlg.OnBnClickedExport();
    EXPECT_FALSE(QFile::exists(m_Dir.filePath(QStringLiteral("never.txt"))));
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(DirSelTest, FailedExportNamesTheFileAndKeepsTheEarlierOne)
{
    const QString folder = m_Dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/old.txt");
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    // Takes the write right from the folder, not from old.txt. New files cannot be made there, yet
    // the old one could still be overwritten in place, which is the loss the test looks for.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(folder + QStringLiteral("/probe"));
    // Some users, such as root, may write in spite of the permissions. The export would then
    // succeed, so the test is skipped, after the probe is removed and the rights are restored for
    // the folder to be cleaned up.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "the folder stays writable for this user";
    }
    CDlgDirSel& dlg = Open();
    m_Files.push_back(path);
    AnswerExportQuestion(true);
    dlg.OnBnClickedExport();
    // Restored before the checks, since a failed ASSERT leaves the test at once and would keep the
    // folder locked.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadAll(path), QByteArray("earlier"));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].id, 31585);
    EXPECT_TRUE(m_Boxes[0].text.contains(path)) << m_Boxes[0].text.toStdString();
    // Only the earlier file is left, so the failed export has put no partial file beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"old.txt"}));
}

TEST_F(DirSelTest, ExportOverAFolderFailsWithItsNameAndLeavesNothing)
{
    const QString folder = m_Dir.filePath(QStringLiteral("out"));
    // Makes a folder with the name of the target file. Its parent stays writable, so the export
    // may get as far as a temporary file and fail only when it takes the final name.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/taken.txt")));
    CDlgDirSel& dlg = Open();
    ChooseFamily({"Balancing and control", "Control valves"});
    m_Files.push_back(folder + QStringLiteral("/taken.txt"));
    AnswerExportQuestion(true);
    dlg.OnBnClickedExport();
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].id, 31585);
    EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("taken.txt"))) << m_Boxes[0].text.toStdString();
    // No temporary stays behind, and the folder of that name is untouched.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList({"taken.txt"}));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/taken.txt")).isDir());
}
