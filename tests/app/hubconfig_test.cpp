// The hub order configuration: the XML document byte for byte for hubs of 0, 3, 6, 7 and 10
// stations, its escaping, the hub name as a file name, and the export dialog on the real frame:
// its list, selection text and checks, the package read back, and failed exports leaving
// nothing behind.

#include "app_support.h"
#include "app/dlgexportconfigfile.h"
#include "app/hubconfigxml.h"
#include "catalogue/hub.h"
#include "catalogue/values.h"
#include "network/hub/hmhub.h"
#include "project/persistdata.h"
#include "project/selectedinfos.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <unistd.h>

namespace {

// The trailing slash lets a test append a bare file name, so hub size 3 reads hub-3.xml in this
// folder.
constexpr char kGoldenDir[] = TARVELLO_SOURCE_DIR "/tests/fixtures/hubconfig/";

// Runs each test on the real frame with a small catalogue of its own. NewHub builds a hub inside
// the project and enters it in the selection table, from where the dialog lists it; the document
// tests instead hand the hub straight to BuildHubConfigXml. Outside programs (xmllint, python3,
// xsltproc) judge the results, so the program's own writers are not checked by its own readers.
class HubConfigTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        // The base creates the frame, application and project that the following lines use, so it
        // has to come first.
        RibbonFrameTest::SetUp();
        // A fatal assertion leaves only the function it stands in. Without this check a failed
        // base setup would go on here with objects that were never made.
        if (HasFatalFailure())
            return;
        ShipPieces();
        ShipHubCatalogue();
        SetRegionalSwitches({QStringLiteral("Hub Used=true")});
        auto* ref = dynamic_cast<CDS_ProjectRef*>(m_Project.Get(QStringLiteral("PROJECT_REF")).MP);
        ASSERT_TRUE(ref);
        // String 0 is what the document writes as projectName, as the escaping test shows by
        // setting it to "A&B".
        ref->SetString(0, QStringLiteral("Offices"));
        ref->SetString(3, QStringLiteral("Customer"));
        m_pSel = m_Project.GetTable(QStringLiteral("SELHUB_TAB"));
        ASSERT_TRUE(m_pSel);
    }
    // Plugs, the end piece and the labels: enough for the picture of hubs without valves.
    void ShipPieces()
    {
        // The folder name is appended without a separator, so GetProgramFolder must end in one.
        const QString folder = m_App->GetProgramFolder() + QStringLiteral("OSTRELL/");
        ASSERT_TRUE(QDir().mkpath(folder));
        QString manifest;
        for (const auto& [number, width] : {std::pair{1100, 60}, std::pair{1300, 30}, std::pair{7001, 20}, std::pair{7002, 20},
                                            std::pair{7003, 20}, std::pair{7004, 20}}) {
            // The pieces share the height of 80 pixels and differ only in width.
            QImage piece(width, 80, QImage::Format_RGB32);
            // The remainder keeps the red part within a colour byte: 1100 gives 100 and 7003 gives
            // 3.
            piece.fill(qRgb(number % 200, 80, 160));
            ASSERT_TRUE(piece.save(folder + QStringLiteral("%1.png").arg(number)));
            // One arg call fills both places of %1, so 1100 becomes a line with the number,
            // 1100.png and the kind, separated by tabs.
            manifest += QStringLiteral("%1\t%1.png\tpiece\n").arg(number);
        }
        ASSERT_TRUE(Write(folder + QStringLiteral("manifest.txt"), manifest.toUtf8()));
    }
    // Two station valves, an actuator in a group that "HUBACTUATOR_TAB" codes "M30", and the
    // code of no actuator.
    void ShipHubCatalogue()
    {
        // These entries must exist before a hub refers to them, because NewHub stores only their
        // IDs in the stations.
        CKelDatabase& catalogue = *m_App->GetpTADB();
        CTable* root = catalogue.GetpRootTable();
        for (const auto& [id, type, size] : {std::tuple{"HSV_SUP", "TA", "DN15"}, std::tuple{"HSV_RET", "TB", "DN20"}}) {
            // The cast is unchecked, so the class name given to MakeObject and the type cast to
            // must be changed together.
            auto* valve = static_cast<CDB_HubStaValv*>(MakeObject(catalogue, root, QStringLiteral("CDB_HubStaValv"), QLatin1String(id)));
            valve->m_Text1 = QLatin1String(type);
            valve->m_Text2 = QLatin1String(size);
        }
        // The actuator is made inside this group, not in the root table: its code is found through
        // the group it belongs to. For ACT_1 that is ACTR_GROUP, whose row in the code table
        // carries M30.
        auto* group = static_cast<CTable*>(MakeObject(catalogue, root, QStringLiteral("CTable"), QStringLiteral("ACTR_GROUP")));
        MakeObject(catalogue, group, QStringLiteral("CDB_StringID"), QStringLiteral("ACT_1"));
        auto* codes = static_cast<CTable*>(MakeObject(catalogue, root, QStringLiteral("CTable"), QStringLiteral("HUBACTUATOR_TAB")));
        auto* code = static_cast<CDB_StringID*>(MakeObject(catalogue, codes, QStringLiteral("CDB_StringID"), QStringLiteral("HUBACT_1")));
        code->SetID1(QStringLiteral("M30"));
        code->SetID2(QStringLiteral("ACTR_GROUP"));
        // The string set here is what a real station without an actuator writes. A position the
        // hub does not have writes "0" instead.
        auto* none = static_cast<CDB_StringID*>(MakeObject(catalogue, root, QStringLiteral("CDB_StringID"), QStringLiteral("ACTUATOR_NONE")));
        none->SetID1(QStringLiteral("NONE"));
    }
    // Makes a hub with the given number of stations and enters it in the selection table, so
    // successive calls also set the order the dialog lists. It returns null when the object cannot
    // be made. It uses EXPECT throughout, since a fatal assertion is only allowed in a function
    // that returns nothing.
    CDS_HmHub* NewHub(const QString& name, int stations, const QString& description = QString())
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HmHub")));
        auto* hub = dynamic_cast<CDS_HmHub*>(ref.MP);
        // The cast gives null both for a failed creation and for an object of another class.
        if (!hub)
            return nullptr;
        m_pSel->Insert(ref, true);
        hub->SetHMName(name);
        hub->SetDescription(description);
        hub->GetSelectedInfos()->SetQuantity(2);
        // Positions count from 1, matching the numbers in the document's IDs such as
        // HUB_2_TERMINAL_ID.
        for (int pos = 1; pos <= stations; ++pos) {
            IDPTR s;
            EXPECT_TRUE(m_Project.CreateObject(s, QStringLiteral("CDS_HmHubStation")));
            auto* station = static_cast<CDS_HmHubStation*>(s.MP);
            hub->Insert(s, true);
            // A station sits one level below its hub.
            station->SetLevel(hub->GetLevel() + 1);
            station->SetPos(pos);
            station->SetHMName(QStringLiteral("S%1").arg(pos));
            // The second station is a plug: its own name and flow, plugged types; the first of a
            // larger hub has its valves and an actuator the catalogue codes.
            station->SetPlug(pos == 2);
            // Hubs of up to five stations get no valves at all, which lets the test of three
            // stations see what is written without them. Sizes 6, 7 and 10 cover the branch with
            // valves and an actuator code.
            if (pos == 1 && stations >= 6) {
                station->SetSupplyValveID(QStringLiteral("HSV_SUP"));
                station->SetReturnValveID(QStringLiteral("HSV_RET"));
                station->SetActuatorID(QStringLiteral("ACT_1"));
            }
        }
        return hub;
    }
    // Builds a document with a single order line. The hub must not be null, since its name goes
    // into the picture name; that name is used as it is, without the cleaning HubPictureNames
    // does.
    static QString Xml(CDS_HmHub* hub, bool prices = false)
    {
        return QString::fromUtf8(BuildHubConfigXml({{hub, QStringLiteral("report-") + hub->GetHMName() + QStringLiteral(".jpg")}}, prices));
    }
    // True only if xmllint ran and found the bytes well formed; where the tool is not installed
    // the answer is false, so the test fails instead of passing unchecked.
    static bool XmlLintAccepts(const QByteArray& bytes)
    {
        QProcess lint;
        // The final dash makes xmllint read its standard input, so no file is needed.
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
        if (!lint.waitForStarted())
            return false;
        lint.write(bytes);
        // Closing the channel signals the end of the input. Without it xmllint would wait for more
        // and waitForFinished would run into its timeout.
        lint.closeWriteChannel();
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        return lint.waitForFinished() && lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
    }
    // The entry names of a ZIP file as Python's zipfile reads them, one per line.
    static QStringList ZipNames(const QString& path)
    {
        QProcess python;
        // testzip reads each entry and checks its CRC, returning None when all match. A damaged
        // entry trips the assert, and Python then ends with a nonzero code.
        python.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                                 QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                                                                "assert z.testzip() is None\nprint('\\n'.join(z.namelist()))"),
                                                 path});
        // The placeholder equals no expected list, so the comparison in the test fails and shows
        // it.
        if (!python.waitForFinished() || python.exitCode() != 0)
            return {QStringLiteral("<unreadable>")};
        // print ends its output with a newline, which would otherwise add an empty name at the
        // end.
        return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Returns the unpacked bytes of one entry. If Python fails nothing reaches standard output, so
    // the result is empty and the caller's search or picture check fails.
    static QByteArray ZipEntry(const QString& path, const QString& name)
    {
        QProcess python;
        // Writing to the buffer beneath stdout skips text encoding, which would spoil the bytes of
        // a JPG.
        python.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                                 QStringLiteral("import sys, zipfile\nsys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
                                                 path, name});
        python.waitForFinished();
        return python.readAllStandardOutput();
    }
    // The stylesheet where the program finds it.
    void ShipStylesheet()
    {
        const QString folder = m_App->GetProgramFolder() + QStringLiteral("DATA/");
        ASSERT_TRUE(QDir().mkpath(folder));
        // QFile::copy does not overwrite, so a second call with the same program folder would
        // fail. The target takes its name from the program's constant, the one the export test
        // expects in the package.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVELLO_SOURCE_DIR "/data/DATA/SorvaneStylesheet.xsl"), folder + QLatin1String(kHubStylesheetName)));
    }

    // The project's table of selected hubs, looked up in SetUp; NewHub needs it.
    CTable* m_pSel = nullptr;
};

TEST_F(HubConfigTest, DocumentMatchesTheGoldenFilesByteForByte)
{
    // The sizes lie on both sides of the layout's limits: none, fewer than four, between four and
    // eight, and more than eight.
    for (int stations : {0, 3, 6, 7, 10}) {
        SCOPED_TRACE(stations);
        // Only the hub of three stations has a description, so the golden files cover both the
        // filled and the empty text.
        CDS_HmHub* hub = NewHub(QStringLiteral("H%1").arg(stations), stations, stations == 3 ? QStringLiteral("Floor 1") : QString());
        ASSERT_TRUE(hub);
        const QByteArray bytes = BuildHubConfigXml({{hub, QStringLiteral("report-H%1.jpg").arg(stations)}}, false);
        const QString golden = QLatin1String(kGoldenDir) + QStringLiteral("hub-%1.xml").arg(stations);
        // With this variable set the golden files are rewritten first, and the comparison below
        // then matches by itself. The checks after it still judge the new bytes.
        if (qEnvironmentVariableIsSet("TARVELLO_WRITE_GOLDEN")) {
            ASSERT_TRUE(Write(golden, bytes));
        }
        EXPECT_EQ(bytes, Read(golden));
        // Looks at the very first bytes, so a byte order mark in front of the declaration would
        // fail here.
        EXPECT_TRUE(bytes.startsWith("\x3C\x3F"));
        // Equal counts mean that no line ends in a bare newline.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
        // Splitting at the newline leaves the carriage return on each line, which is why the
        // expected lines end in one.
        const QList<QByteArray> lines = bytes.split('\n');
        EXPECT_EQ(lines[0], QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r"));
        EXPECT_EQ(lines[1], QByteArray("<?xml-stylesheet type=\"text/xsl\" href=\"SorvaneStylesheet.xsl\"?>\r"));
        // Each position writes one actuator entry and at least eight positions are written: 3
        // stations give 8 entries, 10 give 10.
        EXPECT_EQ(QString::fromUtf8(bytes).count(QStringLiteral("_ACTUATOR\"")), std::max(8, stations));
        EXPECT_TRUE(XmlLintAccepts(bytes));
    }
}

TEST_F(HubConfigTest, ThreeStationsFillTheBodyOfFourAndLeaveFiveToEightEmpty)
{
    const QString xml = Xml(NewHub(QStringLiteral("H"), 3));
    // The plug station keeps its name; stations without valve descriptions write only the actuator.
    EXPECT_TRUE(xml.contains(QStringLiteral("<conf charId=\"HUB_2_TERMINAL_ID\" valueId=\"S2\"/>\r\n"
                                            "<conf charId=\"HUB_SUPPLY_2_TYPE\" valueId=\"PLUG\"/>\r\n")));
    // Station 1 is neither a plug nor has valves here, so even its name is left out.
    EXPECT_FALSE(xml.contains(QStringLiteral("HUB_1_TERMINAL_ID")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<conf charId=\"HUB_RETURN_1_ACTUATOR\" valueId=\"NONE\"/>")));
    // Position 4 has no station but belongs to the body of four, so it is written as a plug with
    // dashes for its other values.
    EXPECT_TRUE(xml.contains(QStringLiteral("<conf charId=\"HUB_4_FLOW\" valueId=\"-\"/>\r\n<conf charId=\"HUB_4_TERMINAL_ID\" valueId=\"-\"/>\r\n"
                                            "<conf charId=\"HUB_SUPPLY_4_TYPE\" valueId=\"PLUG\"/>\r\n<conf charId=\"HUB_SUPPLY_4_SIZE\" valueId=\"-\"/>\r\n"
                                            "<conf charId=\"HUB_RETURN_4_TYPE\" valueId=\"PLUG\"/>\r\n<conf charId=\"HUB_RETURN_4_SIZE\" valueId=\"-\"/>\r\n"
                                            "<conf charId=\"HUB_RETURN_4_ACTUATOR\" valueId=\"0\"/>\r\n")));
    // Positions past the body of four are still written, with a dash as type where position 4 has
    // PLUG.
    for (int p = 5; p <= 8; ++p) {
        EXPECT_TRUE(xml.contains(QStringLiteral("<conf charId=\"HUB_SUPPLY_%1_TYPE\" valueId=\"-\"/>").arg(p))) << p;
        EXPECT_TRUE(xml.contains(QStringLiteral("<conf charId=\"HUB_RETURN_%1_ACTUATOR\" valueId=\"0\"/>").arg(p))) << p;
    }
    EXPECT_FALSE(xml.contains(QStringLiteral("HUB_9_")));
    // Missing catalogue references write "-".
    EXPECT_TRUE(xml.contains(QStringLiteral("<conf charId=\"HUB_CONNECTION\" valueId=\"-\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<conf charId=\"HUB_PARTNER_SUPPLY\" valueId=\"-\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<orderLine id=\"1\"><modelPartNumber>SORVANE</modelPartNumber>\r\n")));
}

TEST_F(HubConfigTest, TextsAreEscapedAndPricesNeedTheSwitch)
{
    auto* ref = dynamic_cast<CDS_ProjectRef*>(m_Project.Get(QStringLiteral("PROJECT_REF")).MP);
    ref->SetString(0, QStringLiteral("A&B"));
    // The name lands in an attribute and the description in element text, so both places are
    // checked for escaping.
    CDS_HmHub* hub = NewHub(QStringLiteral("<\"q\">"), 1, QStringLiteral("x > y"));
    hub->GetSelectedInfos()->SetPrice(1234.56);
    const QString plain = Xml(hub);
    EXPECT_TRUE(plain.contains(QStringLiteral("<projectName>A&amp;B</projectName>")));
    EXPECT_TRUE(plain.contains(QStringLiteral("<orderLineDescription>x &gt; y</orderLineDescription>")));
    EXPECT_TRUE(plain.contains(QStringLiteral("<conf charId=\"HUB_ID_NR\" valueId=\"&lt;&quot;q&quot;&gt;\"/>")));
    // The hub does have a price by now; the dash comes from the switch being off.
    EXPECT_TRUE(plain.contains(QStringLiteral("<orderLinePrice>-</orderLinePrice>")));
    EXPECT_TRUE(plain.contains(QStringLiteral("<currency>-</currency>")));
    EXPECT_TRUE(XmlLintAccepts(plain.toUtf8()));
    // 1234.56 is rounded to 1235. The hub's quantity of 2 is not multiplied in, which would give
    // about 2469.
    EXPECT_TRUE(Xml(hub, true).contains(QStringLiteral("<orderLinePrice>1235</orderLinePrice>")));
}

TEST_F(HubConfigTest, HubNamesBecomeSafeUniqueFileNames)
{
    // Separators, control characters and leading dots are dropped: "../../etc/x" first loses its
    // slashes, leaving "....etcx", and ends as "etcx". A name with nothing left becomes a dash, so
    // the component is never empty.
    const struct {
        const char* name;
        const char* component;
    } cases[] = {{"Hub 1", "Hub 1"}, {"../../etc/x", "etcx"}, {"a\\b/c", "abc"}, {"..", "-"}, {".hidden", "hidden"}, {"", "-"}, {"t\tab\x01", "tab"}};
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileComponent(QString::fromUtf8(c.name)), QString::fromUtf8(c.component)) << c.name;
    const std::vector<CDS_HmHub*> hubs{NewHub(QStringLiteral("A"), 0), NewHub(QStringLiteral("a"), 0), NewHub(QStringLiteral("B/"), 0),
                                       NewHub(QStringLiteral("B"), 0)};
    // Names are compared after cleaning and without regard to case. "a" therefore clashes with "A"
    // and gets a number while keeping its own letter, and "B/" has already become "B" when the
    // real "B" arrives.
    EXPECT_EQ(HubPictureNames(QStringLiteral("r"), hubs),
              (std::vector<QString>{QStringLiteral("r-A.jpg"), QStringLiteral("r-a (2).jpg"), QStringLiteral("r-B.jpg"), QStringLiteral("r-B (2).jpg")}));
}

TEST_F(HubConfigTest, DialogListsNewestFirstAndFollowsTheChecks)
{
    NewHub(QStringLiteral("A"), 1);
    NewHub(QStringLiteral("B"), 2);
    NewHub(QStringLiteral("C"), 3);
    DlgExportConfigFile dialog(m_Frame.get());
    QTreeWidget* list = dialog.GetList();
    // Fatal, because topLevelItem returns null for a row that is not there and the next lines use
    // it directly.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("C"));
    // The third column holds the number of stations, 3 for hub C.
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("3"));
    EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("A"));
    EXPECT_EQ(dialog.GetSelectionLabel()->text(), QStringLiteral("3 Sorvane,  on a total of\n3 available Sorvane configurations."));
    EXPECT_FALSE(dialog.GetSelectAllButton()->isEnabled());

    // Switches from exporting all hubs to exporting the checked ones; the buttons that set or
    // clear the checks work only in this mode.
    dialog.GetSelectedButton()->click();
    EXPECT_TRUE(dialog.GetUnselectAllButton()->isEnabled());
    dialog.GetUnselectAllButton()->click();
    EXPECT_TRUE(dialog.GetSelectionLabel()->text().startsWith(QStringLiteral("1 Sorvane,on a total of\n3 ")));
    EXPECT_FALSE(dialog.GetExportButton()->isEnabled());
    // Row 1 is B, as the rows run C, B, A. One checked hub is enough to enable the export.
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(dialog.GetExportButton()->isEnabled());
    ASSERT_EQ(dialog.CheckedHubs().size(), 1u);
    EXPECT_EQ(dialog.CheckedHubs()[0]->GetHMName(), QStringLiteral("B"));
    // Back in the mode for all hubs the checks no longer count: three hubs are returned though
    // only B is checked.
    dialog.GetAllButton()->click();
    EXPECT_EQ(dialog.CheckedHubs().size(), 3u);
}

// Label IDs of real projects are longer than the column titles: each column takes its widest
// value (the first beside its check box), and a list too narrow for them scrolls sideways.
TEST_F(HubConfigTest, DialogShowsEveryLabelAndDescriptionWholeOrScrollsToIt)
{
    NewHub(QStringLiteral("NorthWingHeatingHub-1"), 8, QStringLiteral("North wing, ground floor"));
    NewHub(QStringLiteral("EastHouseHub-2"), 4, QStringLiteral("East house"));
    DlgExportConfigFile dialog(m_Frame.get());
    // Cell positions are measured below, so the dialog must have been shown and its layout events
    // handled first.
    dialog.show();
    QCoreApplication::processEvents();
    QTreeWidget* list = dialog.GetList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QFontMetrics fm = list->fontMetrics();
    // Collects each clipped cell instead of stopping at the first, so one failure names them all
    // with needed and actual width.
    QStringList cut;
    int right = 0;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        for (int c = 0; c < 3; ++c) {
            QTreeWidgetItem* item = list->topLevelItem(row);
            const QRect cell = list->visualRect(list->model()->index(row, c));
            // The check box and the view's text margins before the first column's text.
            const int check = c == 0 ? list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list) + 4 : 0;
            // Text width plus 6 pixels of margin, and in the first column the check box plus 4
            // more. A text of 100 pixels beside a box of 16 needs 126.
            const int needed = fm.horizontalAdvance(item->text(c)) + check + 6;
            if (needed > cell.width())
                cut << QStringLiteral("'%1' needs %2 of %3").arg(item->text(c)).arg(needed).arg(cell.width());
            // Section positions are counted from the start of the header, not from the visible
            // part, so this is the true right edge of the columns even in a scrolled list.
            right = std::max(right, list->header()->sectionPosition(c) + list->header()->sectionSize(c));
        }
    EXPECT_EQ(cut.join(u'\n').toStdString(), std::string());
    if (right > list->viewport()->width())
        EXPECT_GT(list->horizontalScrollBar()->maximum(), 0) << "columns past the list with nothing to scroll";
}

TEST_F(HubConfigTest, ExportPacksXmlPicturesAndStylesheetAndLeavesNoLooseFiles)
{
    ShipStylesheet();
    NewHub(QStringLiteral("A"), 1);
    NewHub(QStringLiteral("B"), 2);
    NewHub(QStringLiteral("C"), 3);
    const QString folder = m_Dir.path() + QStringLiteral("/F/");
    ASSERT_TRUE(QDir().mkpath(folder));
    DlgExportConfigFile dialog(m_Frame.get());
    // Queues the path the program receives when it asks for a file. Its ending is deliberately not
    // zip: report.txt must lead to report.zip, with report as the stem of the names inside.
    m_Files.push_back(folder + QStringLiteral("report.txt"));
    dialog.show();
    dialog.GetExportButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_Boxes.empty()) << m_Boxes.size();

    // The loose xml and the pictures are gone once they are packed, so the zip is the only file
    // left.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("report.zip")});
    // The document comes first, then the pictures in the dialog's order of newest first, and the
    // stylesheet last.
    EXPECT_EQ(ZipNames(folder + QStringLiteral("report.zip")),
              (QStringList{QStringLiteral("report.xml"), QStringLiteral("report-C.jpg"), QStringLiteral("report-B.jpg"),
                           QStringLiteral("report-A.jpg"), QLatin1String(kHubStylesheetName)}));
    const QString xml = QString::fromUtf8(ZipEntry(folder + QStringLiteral("report.zip"), QStringLiteral("report.xml")));
    const qsizetype c = xml.indexOf(QStringLiteral("<image>report-C.jpg</image>"));
    EXPECT_GE(c, 0);
    // The order lines follow the same order as the pictures, so C stands before A.
    EXPECT_GT(xml.indexOf(QStringLiteral("<image>report-A.jpg</image>")), c);
    // Decoding the picture proves that the entry holds a real JPG, not merely a name.
    EXPECT_TRUE(QImage::fromData(ZipEntry(folder + QStringLiteral("report.zip"), QStringLiteral("report-B.jpg")), "JPG").width() > 0);
}

TEST_F(HubConfigTest, FailedExportShowsTheFileKeepsTheDialogAndLeavesNothing)
{
    NewHub(QStringLiteral("A"), 1);
    // Each way the package cannot be written: the folder is read-only (not for root, who writes
    // anyway), the xml or the zip name is taken by a folder.
    const struct {
        const char* blocker;
        bool readOnly;
        // The file the message has to name. With the zip name blocked the xml can still be
        // written, so this case also shows that files already made are removed again.
        const char* failing;
    } cases[] = {{"report.xml/", false, "report.xml"}, {"report.zip/", false, "report.zip"}, {"", true, "report.xml"}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        // Root ignores permission bits, so the export would succeed and the case would prove
        // nothing.
        if (c.readOnly && geteuid() == 0)
            continue;
        // Each case gets a folder of its own, F1 to F3, so leftovers of one cannot be taken for
        // those of another.
        const QString folder = m_Dir.path() + QStringLiteral("/F%1/").arg(++n);
        // The slash at the end of a blocker makes mkpath create a folder with the file's name. The
        // empty blocker creates just the case's folder.
        ASSERT_TRUE(QDir().mkpath(folder + QLatin1String(c.blocker)));
        if (c.readOnly)
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Emptied for each case, so the count of one below means a message from this export.
        m_Boxes.clear();
        DlgExportConfigFile dialog(m_Frame.get());
        m_Files.push_back(folder + QStringLiteral("report.zip"));
        dialog.show();
        dialog.GetExportButton()->click();
        // The dialog stays open after a failure, where a successful export closes it as accepted.
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(m_Boxes.size(), 1u);
        EXPECT_EQ(m_Boxes[0].id, 24960);
        EXPECT_TRUE(m_Boxes[0].text.contains(QLatin1String(c.failing))) << m_Boxes[0].text.toStdString();
        // Lists files only, so the blocking folder itself does not count.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
        // Write permission is given back so that the temporary folder can be cleared away
        // afterwards.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST_F(HubConfigTest, StylesheetRendersATablePerOrderLine)
{
    // Two hubs of different size, one with an ampersand in its name to follow the escaping through
    // the transformation.
    const std::vector<SHubOrderLine> lines{{NewHub(QStringLiteral("A&1"), 3), QStringLiteral("r-A.jpg")},
                                           {NewHub(QStringLiteral("B"), 7), QStringLiteral("r-B.jpg")}};
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("r.xml"));
    ASSERT_TRUE(Write(xml, BuildHubConfigXml(lines, false)));
    QProcess xslt;
    // xsltproc expects the stylesheet before the document and writes the page to standard output.
    xslt.start(QStringLiteral("xsltproc"), {QStringLiteral(TARVELLO_SOURCE_DIR "/data/DATA/SorvaneStylesheet.xsl"), xml});
    // Also fails if xsltproc could not be started, before an exit code without meaning is read.
    ASSERT_TRUE(xslt.waitForFinished());
    ASSERT_EQ(xslt.exitCode(), 0) << xslt.readAllStandardError().toStdString();
    const QString html = QString::fromUtf8(xslt.readAllStandardOutput());
    EXPECT_EQ(html.count(QStringLiteral("<table>")), 2);
    // The ampersand is escaped exactly once in the page, so the stylesheet neither drops the
    // escape nor doubles it. The number is that of the order line.
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>1. A&amp;1</h2>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"r-B.jpg\"")));
    // Hub B has seven stations; the row for position 8 shows that filled-up positions reach the
    // page too.
    EXPECT_TRUE(html.contains(QStringLiteral("<td>HUB_SUPPLY_8_TYPE</td>")));
}

} // namespace
