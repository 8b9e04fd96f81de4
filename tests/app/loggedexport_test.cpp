// The logged-data exports: the chart as a picture or a PDF and the list as delimited text or a
// workbook, with the file dialog answered by the test.
#include "app_support.h"

#include "app/dlgexportlogged.h"
#include "app/loggeddataexport.h"
#include "core/files.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/ssgrid.h"
#include "ui/ssheet.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QRadioButton>

namespace {
// A logged-data set that writes its text as asked, or fails.
class CFakeLoggedData : public ILoggedDataExport {
public:
    // The name is a plain public field, so a test passes the same m_Data.name to the dialog and to
    // the sheet.
    QString GetName() const override { return name; }
    bool ExportText(const QString& path, bool pointIndex, bool header, const QString& delimiter) override
    {
        // One record holds the file's bare name, the two switches as 0 or 1 and the delimiter,
        // parted by bars. Leaving the folder out keeps the expected text free of the temporary
        // path.
        calls.append(QStringLiteral("%1|%2|%3|%4").arg(QFileInfo(path).fileName()).arg(pointIndex).arg(header).arg(delimiter));
        // The call is recorded before the outcome is decided, so a failed export counts in calls
        // as well.
        return succeed;
    }
    QString name = QStringLiteral("Site A - Part 2");
    bool succeed = true;
    QStringList calls;
};

// The workbook writer: records the sheet and whether the grid's clip options were on.
class CFakeWorkbookWriter : public IGridWorkbookWriter {
public:
    bool WriteBook(TSpread& grid, const QString& path, int) override
    {
        // The sheet's name is read from the grid at the moment of writing, as are options 10 and
        // 11 below. The record therefore shows the state the writer was given and not what the
        // dialog left behind afterwards.
        QString sheet;
        SSGetSheetName(&grid, 1, &sheet);
        written.append(QStringLiteral("%1|%2|%3").arg(QFileInfo(path).fileName(), sheet).arg(SSGetBool(&grid, 10) && SSGetBool(&grid, 11)));
        return succeed;
    }
    bool succeed = true;
    QStringList written;
};

// The fixture adds an output folder, a scripted file dialog and the fake workbook writer to the
// application's test data. A test sets m_Answer before it accepts a dialog, then reads asked,
// m_Data.calls or m_Writer.written to see what happened.
class LoggedExportTest : public AppDataTest {
protected:
    void SetUp() override
    {
        AppDataTest::SetUp();
        m_Out = m_Dir.filePath(QStringLiteral("exports"));
        ASSERT_TRUE(QDir().mkpath(m_Out));
        // The lambda reads m_Answer when it is called, so a test can change the answer between two
        // dialogs. An empty answer stands for a cancelled dialog. Each folder offered is kept,
        // which lets a test prove whether the dialog was asked for at all.
        m_App->SetFileDialogAnswerer([this](bool save, const QString& folder) {
            asked.append(folder);
            // The exports must ask for a file to save, never for one to open.
            EXPECT_TRUE(save);
            return m_Answer;
        });
        GridRegisterXlsxWriter(&m_Writer);
    }
    void TearDown() override
    {
        // The registration holds a pointer to a member of this fixture. It is taken back before
        // the base class tears down, so nothing keeps the address of a writer that is about to be
        // destroyed.
        GridRegisterXlsxWriter(nullptr);
        AppDataTest::TearDown();
    }
    // The chart of a few points, laid out at a size of its own.
    static std::unique_ptr<QChartView> MakeChart()
    {
        // The series passes to the chart and the chart to the view, so the returned pointer frees
        // all three.
        auto* series = new QLineSeries;
        for (int i = 0; i < 10; ++i)
            series->append(i, i * i);
        auto* chart = new QChart;
        chart->addSeries(series);
        chart->createDefaultAxes();
        auto view = std::make_unique<QChartView>(chart);
        // The view is not shown here, so no window layout would give it a size. The explicit one
        // gives the chart an area to be drawn in.
        view->resize(400, 300);
        return view;
    }
    // The kind is told by the system's "file" command from the contents and not from the
    // extension. The option -b leaves the path out of the answer, so a word in the file's name
    // cannot satisfy a check.
    static QString FileType(const QString& path)
    {
        QProcess file;
        file.start(QStringLiteral("file"), {QStringLiteral("-b"), path});
        // If the command cannot start or takes over 30 seconds, this records a failure and the
        // text returned may be empty.
        EXPECT_TRUE(file.waitForFinished(30000));
        return QString::fromUtf8(file.readAllStandardOutput());
    }
    QString m_Out;
    QString m_Answer;
    QStringList asked;
    CFakeWorkbookWriter m_Writer;
    CFakeLoggedData m_Data;
};
} // namespace

TEST_F(LoggedExportTest, TextFileNamesStopBeforeTheWordPart)
{
    // The word with its number is cut together with the dashes and spaces before it: "North wing
    // -- Part 3 - Part 4" is cut at the first one and gives "North wing". A name that is nothing
    // but the part stays, since cutting it would leave an empty file name.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"Site A - Part 2", "Site A"}, {"Part 1", "Part 1"}, {"  Part 1 ", "Part 1"}, {"A-Part", "A-Part"},
        {"Boiler room", "Boiler room"}, {"", ""}, {"North wing -- Part 3 - Part 4", "North wing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CDlgExportLdlist::ProposedName(QLatin1String(c.name), CDlgExportLdlist::Text), QLatin1String(c.text)) << c.name;
        // The workbook proposal is the name untouched, down to the outer spaces of "  Part 1 ".
        EXPECT_EQ(CDlgExportLdlist::ProposedName(QLatin1String(c.name), CDlgExportLdlist::Workbook), QLatin1String(c.name)) << c.name;
    }
}

TEST_F(LoggedExportTest, ChartFormatsWriteTheirKindOfFile)
{
    const auto view = MakeChart();
    // Both JPEG rows use the same format and differ in the number of colour components: three for
    // colour, one for grey. The type alone would not tell whether the grey switch had worked.
    const struct {
        int format;
        bool grey;
        const char* type;
    } cases[] = {
        {CDlgExportChart::Metafile, false, "PDF document"},
        {CDlgExportChart::Bitmap, false, "PC bitmap"},
        {CDlgExportChart::Jpeg, false, "components 3"},
        {CDlgExportChart::Jpeg, true, "components 1"},
        {CDlgExportChart::Png, false, "PNG image data"},
    };
    for (const auto& c : cases) {
        // The path has no extension, so the kind of file can come from the format argument alone.
        // The grey flag is added as 0 or 1 to keep the two JPEG files apart.
        const QString path = m_Out + QStringLiteral("/chart%1%2").arg(c.format).arg(c.grey);
        ASSERT_TRUE(CDlgExportChart::SaveChart(*view, c.format, c.grey, path)) << c.format;
        EXPECT_TRUE(FileType(path).contains(QLatin1String(c.type))) << c.format << " " << FileType(path).toStdString();
    }
}

TEST_F(LoggedExportTest, ChartDialogOffersTheOptionOfItsFormatAndSavesWhereChosen)
{
    const auto view = MakeChart();
    CDlgExportChart dialog;
    dialog.SetChart(view.get(), &m_Data);
    // Children of a hidden dialog report isVisible() as false whatever their own state, so the
    // visibility checks below mean something only once the dialog is shown.
    dialog.show();
    auto* grey = static_cast<QCheckBox*>(dialog.GetItem(CDlgExportChart::IDC_GRAYSCALE));
    EXPECT_FALSE(dialog.GetItem(CDlgExportChart::IDC_ENHANCED)->isVisible()); // the PDF has no variant
    EXPECT_FALSE(grey->isVisible());
    // click() emits the signals of a real click, which lets the dialog swap the options of the
    // formats.
    static_cast<QRadioButton*>(dialog.GetItem(CDlgExportChart::IDC_JPEG))->click();
    EXPECT_TRUE(grey->isVisible());
    grey->setChecked(true);
    m_Answer = m_Out + QStringLiteral("/chart.jpg");
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(FileType(m_Answer).contains(QLatin1String("components 1")));
    // The folder chosen becomes the project folder.
    EXPECT_EQ(QDir(GetProjectDirectory()), QDir(m_Out));
}

TEST_F(LoggedExportTest, FailedSavesNameTheFile)
{
    const auto view = MakeChart();
    // The folder does not exist, so the picture cannot be written there. The list exports do not
    // depend on that, as the two fakes are told to fail further down.
    m_Answer = m_Dir.filePath(QStringLiteral("missing/folder/out"));
    {
        CDlgExportChart dialog;
        dialog.SetChart(view.get(), &m_Data);
        static_cast<QRadioButton*>(dialog.GetItem(CDlgExportChart::IDC_PNG))->click();
        dialog.accept();
    }
    m_Data.succeed = false;
    m_Writer.succeed = false;
    CSSheet sheet;
    for (int id : {CDlgExportLdlist::IDC_TEXT, CDlgExportLdlist::IDC_EXCEL}) {
        CDlgExportLdlist dialog;
        dialog.SetList(&sheet, &m_Data, m_Data.name);
        static_cast<QRadioButton*>(dialog.GetItem(id))->click();
        dialog.accept();
    }
    // One box each for the chart, the text and the workbook, all with the same message number.
    ASSERT_EQ(AskedIds(), (QList<int>{23845, 23845, 23845}));
    for (const SAskedBox& box : m_Boxes)
        EXPECT_TRUE(box.text.contains(m_Answer)) << box.text.toStdString();
    // A cancelled file dialog writes nothing and says nothing.
    m_Boxes.clear();
    m_Answer.clear();
    CDlgExportLdlist dialog;
    dialog.SetList(&sheet, &m_Data, m_Data.name);
    dialog.accept();
    EXPECT_TRUE(AskedIds().isEmpty());
    // The single call is the failed text export of the loop above. The workbook went to the writer
    // instead, and the cancelled dialog added nothing.
    EXPECT_EQ(m_Data.calls.size(), 1);
}

TEST_F(LoggedExportTest, ListTextNeedsADelimiterAndTheWorkbookDoesNot)
{
    CSSheet sheet;
    SSSetSheetName(&sheet, 1, m_Data.name);
    CDlgExportLdlist dialog;
    dialog.SetList(&sheet, &m_Data, m_Data.name);
    dialog.show();
    auto* choice = static_cast<QComboBox*>(dialog.GetItem(CDlgExportLdlist::IDC_DELIMITER));
    auto* custom = static_cast<QLineEdit*>(dialog.GetItem(CDlgExportLdlist::IDC_CUSTOM));
    EXPECT_EQ(dialog.GetDelimiter(), u'\t');
    EXPECT_FALSE(custom->isEnabled());
    // Entry 5 is the custom delimiter. It opens the edit field, and while that is empty the
    // delimiter is the null character, which the text export refuses.
    choice->setCurrentIndex(5);
    EXPECT_TRUE(custom->isEnabled());
    EXPECT_TRUE(dialog.GetDelimiter().isNull());
    m_Answer = m_Out + QStringLiteral("/list.txt");
    dialog.accept();
    // The delimiter is checked before the file dialog is opened: the message appears, the export
    // dialog stays for a correction and no folder was asked for.
    EXPECT_EQ(AskedIds(), QList<int>{22149});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(asked.isEmpty());

    custom->setText(QStringLiteral("|"));
    static_cast<QCheckBox*>(dialog.GetItem(CDlgExportLdlist::IDC_POINTINDEX))->setChecked(false);
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    // Point index off gives 0, header still on gives 1, and the last bar is the delimiter itself
    // after the separating one.
    EXPECT_EQ(m_Data.calls, QStringList{QStringLiteral("list.txt|0|1||")});

    // The workbook ignores the delimiter, includes everything and is written from the sheet
    // named after the set, with the clip options on for the write only.
    CDlgExportLdlist workbook;
    workbook.SetList(&sheet, &m_Data, m_Data.name);
    // The same empty custom delimiter that stopped the text export above.
    static_cast<QComboBox*>(workbook.GetItem(CDlgExportLdlist::IDC_DELIMITER))->setCurrentIndex(5);
    static_cast<QCheckBox*>(workbook.GetItem(CDlgExportLdlist::IDC_HEADER))->setChecked(false);
    // Choosing the workbook switches the header back on although it was cleared just before, and
    // greys the delimiter out.
    static_cast<QRadioButton*>(workbook.GetItem(CDlgExportLdlist::IDC_EXCEL))->click();
    EXPECT_TRUE(static_cast<QCheckBox*>(workbook.GetItem(CDlgExportLdlist::IDC_HEADER))->isChecked());
    EXPECT_FALSE(workbook.GetItem(CDlgExportLdlist::IDC_DELIMITER)->isEnabled());
    m_Answer = m_Out + QStringLiteral("/list.xlsx");
    workbook.accept();
    EXPECT_EQ(m_Writer.written, QStringList{QStringLiteral("list.xlsx|Site A - Part 2|1")});
    // The writer saw both options on, as the 1 at the end of its record shows. Here they are off
    // again, so an export leaves the user's grid as it was.
    EXPECT_FALSE(SSGetBool(&sheet, 10));
    EXPECT_FALSE(SSGetBool(&sheet, 11));
}
