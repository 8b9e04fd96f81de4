// The hub road, walked as a new user walks it: a Sorvane hub of four stations given by their
// flows in the hub view, stored through the confirmation, and exported as an order configuration
// whose XML carries the flows.
#include "roads/roadhelpers.h"
#include "roads/roadsteps.h"
#include "helpers/workbookreader.h"

#include "app/mainframe.h"
#include "core/table.h"
#include "network/components/termunit.h"
#include "network/hub/hmhub.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QJsonArray>
#include <QFileInfo>
#include <QApplication>
#include <QLabel>
#include <QWheelEvent>
#include <QTest>
#include <QTreeWidget>
#include <QProcess>
#include <QRegularExpression>

using namespace road;

// The print road's step: an output of the print window printed to a PDF file, its text.
QString PrintOutputToPdf(const QString& output, const QString& pdf);

namespace {

// The text of the archive's XML entries as a reader extracts them; empty when none was read.
QString XmlOfArchive(const QString& zip)
{
    QProcess reader;
    reader.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "for n in z.namelist():\n"
                                 "    if n.lower().endswith('.xml'):\n"
                                 "        sys.stdout.write(z.read(n).decode('utf-8'))\n"),
                  zip});
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        return QString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The titles of a workbook's sheets as its reader gives them, one a line.
QString SheetTitles(const QJsonObject& book)
{
    QString titles;
    for (const QJsonValue& sheet : book.value(QStringLiteral("sheets")).toArray())
        titles += sheet.toObject().value(QStringLiteral("title")).toString() + u'\n';
    return titles;
}

// A turn of the mouse wheel over the grid, one notch down.
void WheelOver(TSpread* grid)
{
    QWidget* target = grid->viewport();
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    Settle();
}

// The visible texts of the pane's labels, one a line.
QString LabelTexts(QWidget* pane)
{
    QString texts;
    for (QLabel* label : Visible<QLabel>(pane))
        texts += Plain(label->text()) + u'\n';
    return texts;
}

} // namespace

class RoadHub : public RoadTest {};

// A new user leaves the hub at the dialog's eight stations and types the flows of four: Select
// stays greyed, and the pane says which stations still lack a flow; fewer stations make it
// selectable.
TEST_F(RoadHub, EightStationsWithFourFlowsSayWhichLackAFlowAndFourAreSelectable)
{
    QWidget* pane = OpenHubSelection(0);
    ASSERT_NE(pane, nullptr);
    TSpread* stations = StationSheet(8);
    ASSERT_NE(stations, nullptr) << DescribeViewGrids().toStdString();
    const QPoint flowTitle = FindCell(stations, QStringLiteral("Flow"));
    ASSERT_FALSE(flowTitle.isNull()) << DescribeGrid(stations).toStdString();
    const int flows[] = {150, 200, 250, 300};
    for (int i = 0; i < 4; ++i)
        TypeIntoCellAndEnd(stations, QPoint(flowTitle.x(), 6 + i), QString::number(flows[i]), Qt::Key_Return);
    QAbstractButton* select = FindButton(pane, QStringLiteral("Select"));
    ASSERT_NE(select, nullptr);
    EXPECT_FALSE(select->isEnabled());
    EXPECT_TRUE(LabelTexts(pane).contains(QStringLiteral("No flow yet at station 5, 6, 7, 8.")))
        << LabelTexts(pane).toStdString();

    ASSERT_TRUE(ChooseInLabelledCombo(pane, QStringLiteral("Number of stations"), QStringLiteral("4")));
    Settle();
    EXPECT_TRUE(WaitUntilEnabled(select)) << DescribeViewGrids().toStdString();
    EXPECT_FALSE(LabelTexts(pane).contains(QStringLiteral("No flow yet"))) << LabelTexts(pane).toStdString();
    QuitProgramDiscarding();
}

// Flows typed over the cells' zeros and over a flow typed before, ended by Return, by a click
// elsewhere after a turn of the wheel, and the last one not ended at all: Select, clicked at once
// after its last digit, takes the hub with all four.
TEST_F(RoadHub, TheLastFlowTypedAndSelectClickedAtOnceAreTaken)
{
    QWidget* pane = OpenHubSelection(4);
    ASSERT_NE(pane, nullptr);
    TSpread* stations = StationSheet(4);
    ASSERT_NE(stations, nullptr) << DescribeViewGrids().toStdString();
    const QPoint flowTitle = FindCell(stations, QStringLiteral("Flow"));
    ASSERT_FALSE(flowTitle.isNull()) << DescribeGrid(stations).toStdString();
    TypeIntoCellAndEnd(stations, QPoint(flowTitle.x(), 6), QStringLiteral("120"), Qt::Key_Return);
    TypeIntoCellAndEnd(stations, QPoint(flowTitle.x(), 6), QStringLiteral("150"), Qt::Key_Return);
    TypeIntoCellAndEnd(stations, QPoint(flowTitle.x(), 7), QStringLiteral("200"), Qt::Key_Tab);
    ClickCell(stations, flowTitle.x(), 8);
    Type(QStringLiteral("250"));
    WheelOver(stations);
    ClickCell(stations, 2, 9);
    Settle();
    ClickCell(stations, flowTitle.x(), 9);
    Type(QStringLiteral("300"));

    QAbstractButton* select = FindButton(pane, QStringLiteral("Select"));
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(WaitUntilEnabled(select)) << "Select stays greyed while the last flow is typed\n"
                                          << DescribeGrid(stations).toStdString();
    auto confirm = OnNextModal([&](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); });
    Click(select);
    ASSERT_TRUE(confirm->Done());
    Settle();
    CTable* selected = Project()->GetTable(QStringLiteral("SELHUB_TAB"));
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(selected->GetItemCount(), 1);
    auto* hub = dynamic_cast<CDS_HmHub*>(selected->GetFirst().MP);
    ASSERT_NE(hub, nullptr);
    EXPECT_NEAR(hub->GetQ() * 3600.0 * 1000.0, 900.0, 1e-6);
    QuitProgramDiscarding();
}

TEST_F(RoadHub, FourStationsByFlowAreStoredAndExportedWithTheirFlows)
{
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Sorvane")));
    QWidget* pane = GetMainFrame()->GetLeftPane();
    // "Select One" leaves the list at the first real choice: the list opened, one down, Return.
    auto* application = qobject_cast<QComboBox*>(LabelledField(pane, QStringLiteral("Application")));
    ASSERT_NE(application, nullptr);
    Click(application);
    ASSERT_TRUE(WaitFor([application] { return application->view()->isVisible(); }, 10000));
    QTest::keyClick(application->view(), Qt::Key_Down);
    QTest::keyClick(application->view(), Qt::Key_Return);
    Settle();
    ASSERT_EQ(application->currentText(), QStringLiteral("Heating"));
    EXPECT_EQ(application->findText(QStringLiteral("Select One")), -1);
    ASSERT_TRUE(ChooseInLabelledCombo(pane, QStringLiteral("Number of stations"), QStringLiteral("4")));
    // The closed lists hand the keyboard back to the window.
    ASSERT_TRUE(ActivateMainWindow());
    QAbstractButton* flowMode = FindButton(pane, QStringLiteral("Flow"));
    ASSERT_NE(flowMode, nullptr);
    Click(flowMode);
    Settle();

    // The four flows typed into the station rows' flow cells, ended by Return or by Tab.
    TSpread* stations = StationSheet(4);
    ASSERT_NE(stations, nullptr) << DescribeViewGrids().toStdString();
    const QPoint flowTitle = FindCell(stations, QStringLiteral("Flow"));
    ASSERT_FALSE(flowTitle.isNull()) << DescribeGrid(stations).toStdString();
    const int flows[] = {150, 200, 250, 300};
    for (int i = 0; i < 4; ++i) {
        ClickCell(stations, flowTitle.x(), 6 + i);
        Type(QString::number(flows[i]));
        Press(i % 2 ? Qt::Key_Tab : Qt::Key_Return);
        Settle();
    }
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        EXPECT_EQ(CellNumber(stations, flowTitle.x(), 6 + i, &ok), flows[i]) << DescribeGrid(stations).toStdString();
    }

    // The hub's description, typed into its cell and ended by Return, is shown as typed and goes
    // into the order configuration.
    TSpread* hubSheet = nullptr;
    for (TSpread* grid : ViewGrids())
        if (grid != stations && !FindCell(grid, QStringLiteral("Valve on main supply")).isNull())
            hubSheet = grid;
    ASSERT_NE(hubSheet, nullptr) << DescribeViewGrids().toStdString();
    const QPoint descriptionTitle = FindCell(hubSheet, QStringLiteral("Description"));
    ASSERT_FALSE(descriptionTitle.isNull()) << DescribeGrid(hubSheet).toStdString();
    const QString description = QStringLiteral("Ground Floor North");
    ClickCell(hubSheet, descriptionTitle.x(), 6);
    Type(description);
    Press(Qt::Key_Return);
    Settle();
    EXPECT_EQ(CellText(hubSheet, descriptionTitle.x(), 6), description) << DescribeGrid(hubSheet).toStdString();

    // Select takes the hub; the confirmation counts its stations.
    QAbstractButton* select = FindButton(pane, QStringLiteral("Select"));
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(WaitUntilEnabled(select)) << "Select stays greyed with every flow entered\n" << DescribeViewGrids().toStdString();
    QString summary;
    auto confirm = OnNextModal([&](QWidget* dialog) {
        for (QTreeWidget* list : Visible<QTreeWidget>(dialog))
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                summary += list->topLevelItem(i)->text(0) + u'\n';
        TypeIntoLabelled(dialog, QStringLiteral("First reference:"), QStringLiteral("Flat 3"));
        EXPECT_TRUE(TypeIntoLabelled(dialog, QStringLiteral("Price"), QStringLiteral("1234.56"))) << Describe(dialog).toStdString();
        ClickButton(dialog, QStringLiteral("OK"));
    });
    Click(select);
    ASSERT_TRUE(confirm->Done());
    Settle();
    EXPECT_TRUE(summary.contains(QStringLiteral("4 Stations"))) << summary.toStdString();

    // Stored with its four stations and their flows.
    CTable* selected = Project()->GetTable(QStringLiteral("SELHUB_TAB"));
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(selected->GetItemCount(), 1);
    auto* hub = dynamic_cast<CDS_HmHub*>(selected->GetFirst().MP);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->GetItemCount(), 4);
    EXPECT_NEAR(hub->GetQ() * 3600.0 * 1000.0, 900.0, 1e-6);

    // The Results tab lists no valve of the hub as an article of its own that cannot be had: the
    // valves sold with the hub only are in the hub.
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Results")));
    for (const QString& tab : {QStringLiteral("Article list"), QStringLiteral("Shut-off valves"), QStringLiteral("Balancing valves")}) {
        if (!ClickTab(GetMainFrame(), tab))
            continue;
        Settle();
        for (TSpread* grid : ViewGrids())
            for (const QPoint& cell : AllCells(grid))
                EXPECT_FALSE(CellText(grid, cell.x(), cell.y()).contains(QStringLiteral("(not available)")))
                    << tab.toStdString() << "\n" << DescribeGrid(grid).toStdString();
    }

    // The Results tab lists the hub as what was selected: one article of its order code with its
    // name, description, price and total, and the valves it is made of as its content; its
    // valves are no balancing valves of the hydronic calculation.
    ASSERT_TRUE(ClickTab(GetMainFrame(), QStringLiteral("Sorvane"))) << Describe(GetMainFrame()).toStdString();
    Settle();
    TSpread* hubPage = ViewGridShowing(QStringLiteral("SORVANE"));
    ASSERT_NE(hubPage, nullptr) << DescribeViewGrids().toStdString();
    const QPoint code = FindCell(hubPage, QStringLiteral("SORVANE"));
    EXPECT_EQ(CellText(hubPage, 2, code.y()), QStringLiteral("Flat 3")) << DescribeGrid(hubPage).toStdString();
    EXPECT_EQ(CellText(hubPage, 11, code.y()), QStringLiteral("1234.56")) << DescribeGrid(hubPage).toStdString();
    EXPECT_EQ(CellText(hubPage, 12, code.y()), QStringLiteral("1234.56")) << DescribeGrid(hubPage).toStdString();
    EXPECT_FALSE(FindCell(hubPage, description).isNull()) << DescribeGrid(hubPage).toStdString();
    EXPECT_FALSE(FindCell(hubPage, QStringLiteral("Hub ball valve"), true).isNull()) << DescribeGrid(hubPage).toStdString();
    for (TSpread* grid : ViewGrids())
        EXPECT_TRUE(FindCell(grid, QStringLiteral("from hydraulic circuit calculation"), true).isNull())
            << DescribeGrid(grid).toStdString();
    ASSERT_TRUE(ClickTab(GetMainFrame(), QStringLiteral("Article list")));
    Settle();
    TSpread* articles = ViewGridShowing(QStringLiteral("SORVANE"));
    ASSERT_NE(articles, nullptr) << DescribeViewGrids().toStdString();
    const int articleRow = FindCell(articles, QStringLiteral("SORVANE")).y();
    bool priced = false;
    for (int col = 1; col <= 15; ++col)
        priced = priced || CellText(articles, col, articleRow) == QLatin1String("1234.56");
    EXPECT_TRUE(priced) << DescribeGrid(articles).toStdString();

    // The workbook holds the hub's page with the same line, its price a number.
    const QString workbook = OutputPath(QStringLiteral("Hub.xlsx"));
    auto saved = ChooseFileNext(workbook);
    ASSERT_TRUE(ClickApplicationMenu({QStringLiteral("Export data"), QStringLiteral("Export selected products")}));
    ASSERT_TRUE(saved->Done());
    Settle();
    bool sheetFound = false, codeFound = false, priceFound = false;
    const QJsonObject book = ReadWorkbook(workbook);
    for (const QJsonValue& sheet : book.value(QStringLiteral("sheets")).toArray()) {
        // Sheets are numbered after their pages' titles: "Sorvane (1)".
        if (!sheet.toObject().value(QStringLiteral("title")).toString().startsWith(QLatin1String("Sorvane")))
            continue;
        sheetFound = true;
        const QJsonObject all = sheet.toObject().value(QStringLiteral("cells")).toObject();
        for (auto it = all.begin(); it != all.end(); ++it) {
            const QJsonObject cell = it.value().toObject();
            codeFound = codeFound || cell.value(QStringLiteral("value")).toString() == QLatin1String("SORVANE");
            priceFound = priceFound || (cell.value(QStringLiteral("type")).toString() == QLatin1String("float") &&
                                        cell.value(QStringLiteral("value")).toDouble() == 1234.56);
        }
    }
    EXPECT_TRUE(sheetFound && codeFound && priceFound)
        << sheetFound << codeFound << priceFound << "\n" << SheetTitles(book).toStdString();

    // The print of the selected products shows the hub as the tab does.
    const QString printed = PrintOutputToPdf(QStringLiteral("Selected products"), OutputPath(QStringLiteral("Hub.pdf")));
    for (const QString& text : {QStringLiteral("SORVANE"), QStringLiteral("1234.56"), description})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString() << "\n" << printed.left(3000).toStdString();

    // The Results tab exports it: the XML carries the flows and the total.
    QAbstractButton* exportButton = FindButton(GetMainFrame()->GetLeftPane(), QStringLiteral("Export configuration file..."));
    ASSERT_NE(exportButton, nullptr) << Describe(GetMainFrame()->GetLeftPane()).toStdString();
    ASSERT_TRUE(WaitUntilEnabled(exportButton));
    const QString zip = OutputPath(QStringLiteral("Hub.zip"));
    auto exported = OnNextModal([&](QWidget* dialog) {
        auto chosen = ChooseFileNext(zip);
        ClickButton(dialog, QStringLiteral("Export ..."));
        ASSERT_TRUE(chosen->Done());
    });
    Click(exportButton);
    ASSERT_TRUE(exported->Done());
    Settle();
    ASSERT_TRUE(QFileInfo(zip).isFile());
    const QString xml = XmlOfArchive(zip);
    ASSERT_FALSE(xml.isEmpty());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(xml.contains(QStringLiteral("%1 l/h").arg(flows[i]))) << flows[i] << "\n" << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("900 l/h"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<orderLineDescription>%1</orderLineDescription>").arg(description)))
        << xml.toStdString();
    // The main pipes' connection carries its order code (Rp 1 female on a DN 25 partner valve,
    // Rp 1 1/4 on the larger ones), never the empty "-".
    const QRegularExpression partner(QStringLiteral("<conf charId=\"HUB_PARTNER_CONNECTION\" valueId=\"([^\"]*)\"/>"));
    const QString partnerCode = partner.match(xml).captured(1);
    EXPECT_TRUE(partnerCode == QLatin1String("M1") || partnerCode == QLatin1String("M114")) << partnerCode.toStdString();
    QuitProgramDiscarding();
}
