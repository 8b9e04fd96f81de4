// The hub selection view over the shipped catalogue: the hub and station sheets built for the
// selection modes and the stations' products (rows, visible groups, titles, colours), the context
// menu of their rows (delete, locks, pasted accessories), and the view drawn with its pictures
// and scrolled over its minimum width.

#include "helpers/shippedsuite.h"
#include "reports_support.h"

#include "../helpers/shippedcopy.h"
#include "catalogue/registercatalogue.h"
#include "core/units.h"
#include "network/components/pipes.h"
#include "network_ui/picklists/dlgcomboboxhm.h"
#include "network/components/termunit.h"
#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"
#include "network/module/location.h"
#include "network/registernetwork.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/ssgrid.h"
#include "project/selectedinfos.h"
#include "reports/hub/rviewsselhub.h"
#include "reports/hub/sheetsorvane.h"
#include "selection/keldatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace {

// Packs a colour with red in the lowest byte, the order in which the sheets report cell colours
// and not that of QRgb: (220, 115, 0) becomes 220 + 115 × 256 = 29660.
constexpr quint32 HubTestRgb(int r, int g, int b) { return quint32(r) | quint32(g) << 8 | quint32(b) << 16; }

// The shipped hub pieces as the application's picture library.
class HubViewServices : public ReportServices {
public:
    // Only the one library name leads to the shipped pieces; another name yields an empty string,
    // so a picture asked for elsewhere is not found.
    QString GetLoadedDllHandle(const QString& name) const override
    {
        return name == QLatin1String("Ostrell.dll") ? QStringLiteral(TARVELLO_DATA_DIR "/OSTRELL") : QString();
    }
};

// A new project over the shipped catalogue, a hub of the temporary table built as the dialog
// builds it, and the view (1200 x 800, offscreen) showing it.
class HubViewTest : public ShippedSuite<::testing::Test> {
protected:
    // This static function hides the base's one, and GoogleTest calls only the one it finds on the
    // fixture. It must therefore call the base itself, after the network classes are registered.
    static void SetUpTestSuite()
    {
        RegisterNetworkClasses();
        ShippedSuite<::testing::Test>::SetUpTestSuite();
    }
    // The databases, units and list hook are global to the program. The old values are kept before
    // they are replaced so that TearDown can put them back, and the view is created last, when all
    // of them are in place. The shipped catalogue also serves as the user's pipe database.
    void SetUp() override
    {
        ASSERT_TRUE(s_bCompiled);
        m_pPreviousCatalogue = GetCatalogueDatabase();
        m_pPreviousPipes = GetUserPipeDatabase();
        m_pPreviousProject = GetProjectDatabase();
        SetCatalogueDatabase(s_pDB.get());
        SetUserPipeDatabase(s_pDB.get());
        ASSERT_TRUE(m_Project.Init());
        SetProjectDatabase(&m_Project);
        // A test may switch a default unit, so the units are reset here and again in TearDown;
        // otherwise the result of a test would depend on the order of the run.
        CreateUnitDB().ResetDefaultUnits();
        // The lists' first entries choose the valves, as in the program.
        m_PreviousHook = SetHubListDefaultHook(&CDlgComboBoxHM::FirstHubCandidate);
        m_pView = std::make_unique<CRViewSSelHub>();
        m_pView->resize(1200, 800);
        ASSERT_TRUE(m_pView->IsCreated());
    }
    // The view goes before the picture whose hub it shows. The globals are restored while
    // m_Project still exists, since members are destroyed only after TearDown, so nothing is left
    // pointing at a dead project.
    void TearDown() override
    {
        m_pView.reset();
        m_pPicture.reset();
        SetHubListDefaultHook(m_PreviousHook);
        CreateUnitDB().ResetDefaultUnits();
        SetProjectDatabase(m_pPreviousProject);
        SetUserPipeDatabase(m_pPreviousPipes);
        SetCatalogueDatabase(m_pPreviousCatalogue);
    }
    // Builds the hub and shows it in the view.
    CDS_HmHub* Build(int stations, int mode, const char* type = "RVTYPE_BV")
    {
        // Station() looks in m_pPicture, so after another Build it finds the stations of the new
        // hub.
        m_pPicture = std::make_unique<CHubPicture>();
        IDPTR out;
        m_pPicture->BuildHub(out, QStringLiteral("TMPHUB_TAB"), 1, stations, 0, true, QLatin1String(type),
                             FollowRef(QStringLiteral("HUBCONN_EXT34"), s_pDB.get()), mode, false,
                             QStringLiteral("PROJ_WC"));
        CDS_HmHub* hub = m_pPicture->GetHub();
        // A function that returns a value cannot use ASSERT, so a missing hub is only recorded
        // here. The loop and the block below check the pointer again, and the callers assert the
        // result.
        EXPECT_NE(hub, nullptr);
        // Flows make the valves completely defined (and lockable).
        for (int pos = 1; hub && pos <= stations; ++pos)
            Station(pos)->GetpTermUnit()->SetQ(0.0001, true);
        if (hub) {
            // The network is computed before the sheets are filled, so that they show computed
            // values and not those from before the flows were set.
            hub->ComputeAll();
            m_pView->Redraw(hub);
        }
        return hub;
    }
    // Positions count from 1. The cast yields null when the module at the position is not a hub
    // station.
    CDS_HmHubStation* Station(int pos) const
    {
        return dynamic_cast<CDS_HmHubStation*>(m_pPicture->GetStation(pos).MP);
    }
    CSSheetSorvane* HubSheet() const { return m_pView->GetHubSheet(); }
    CSSheetSorvane* Stations() const { return m_pView->GetStationSheet(); }
    // The columns of the sheet the grid shows, from 2 to 52.
    static QList<int> Shown(CSSheetSorvane* sheet)
    {
        QList<int> cols;
        for (int col = 2; col <= 52; ++col)
            if (!SSIsColHidden(sheet, col))
                cols << col;
        return cols;
    }
    static bool IsShown(CSSheetSorvane* sheet, int col) { return !SSIsColHidden(sheet, col); }


    // Declared first, so it is constructed before the project, the picture and the view and
    // destroyed after them.
    HubViewServices m_Services;
    CKelDatastruct m_Project;
    std::unique_ptr<CHubPicture> m_pPicture;
    std::unique_ptr<CRViewSSelHub> m_pView;
    CDataBase* m_pPreviousCatalogue = nullptr;
    CDataBase* m_pPreviousPipes = nullptr;
    CDataBase* m_pPreviousProject = nullptr;
    HubListDefaultFn m_PreviousHook = nullptr;
};

// Rows 1 to 5 are headers, so the station at position p stands in row 5 + p: four stations give
// nine rows, and row 7 is station 2. The other tests count on this when they name rows, and the
// hub sheet keeps its single hub in row 6.
TEST_F(HubViewTest, TheSheetsHaveTheHubRowAndOneRowPerStation)
{
    const struct {
        int stations;
        int stationRows;
    } cases[] = {{1, 6}, {4, 9}, {8, 13}};
    for (const auto& c : cases) {
        CDS_HmHub* hub = Build(c.stations, 0);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(SSGetMaxRows(HubSheet()), 6) << c.stations;
        EXPECT_EQ(SSGetMaxRows(Stations()), c.stationRows) << c.stations;
        EXPECT_EQ(HubSheet()->GetModuleAtRow(6), hub);
        for (int pos = 1; pos <= c.stations; ++pos) {
            EXPECT_EQ(Stations()->GetModuleAtRow(5 + pos), Station(pos)) << pos;
            EXPECT_EQ(Stations()->GetCellText(2, 5 + pos), QString::number(pos));
        }
        EXPECT_EQ(Stations()->GetModuleAtRow(5), nullptr);
        EXPECT_FALSE(IsShown(Stations(), CSSheetSorvane::kModuleCol));
        // Each round removes its hub before the next one builds another in the same temporary
        // table.
        m_pPicture->DeleteHub(hub->GetIDPtr());
    }
}

TEST_F(HubViewTest, AHubWithoutStationsShowsTheStationHeaderOnly)
{
    CDS_HmHub* hub = Build(1, 0);
    ASSERT_NE(hub, nullptr);
    // Building with one station and deleting it afterwards gives an empty hub. Row 6, where
    // station 1 stood, is then gone, so the context menu has to refuse it.
    m_pPicture->DeleteHub(Station(1)->GetIDPtr());
    ASSERT_EQ(hub->GetItemCount(), 0);
    m_pView->Redraw(hub);
    EXPECT_EQ(SSGetMaxRows(Stations()), 5);
    EXPECT_EQ(Stations()->GetCellText(4, 1), QStringLiteral("Loop"));
    EXPECT_FALSE(m_pView->PrepareContextMenu(Stations(), 4, 6));
}

TEST_F(HubViewTest, DirectSelectionShowsProductsOnly)
{
    // Mode 3 is direct selection. The hub's cells are checked for text as well as for hidden
    // columns, because a hidden column could still hold a value.
    ASSERT_NE(Build(3, 3), nullptr);
    EXPECT_FALSE(IsShown(HubSheet(), 6));
    EXPECT_FALSE(IsShown(HubSheet(), 9));
    EXPECT_TRUE(HubSheet()->GetCellText(6, 6).isEmpty());
    EXPECT_TRUE(HubSheet()->GetCellText(9, 6).isEmpty());
    // Position, box, name, description, supply name, return type and name (and the narrow
    // separators); no balancing-and-control station, so no control type and actuator.
    EXPECT_EQ(Shown(Stations()), (QList<int>{2, 3, 4, 5, 10, 11, 13, 14, 16, 21}));

    // One station of the other type is enough to bring in columns 15 and 22, as the rows share
    // their columns. Columns 6 and 17 stay hidden because the mode has not changed.
    Station(2)->SetBalTypeIDPtr(QStringLiteral("RVTYPE_BVC"));
    m_pView->RefreshAll();
    EXPECT_TRUE(IsShown(Stations(), 15));
    EXPECT_TRUE(IsShown(Stations(), 22));
    EXPECT_FALSE(IsShown(Stations(), 6));
    EXPECT_FALSE(IsShown(Stations(), 17));
}

TEST_F(HubViewTest, AKvSignalStationShowsTheSignalColumnOutsideDirectSelection)
{
    // Type and mode both count: the same station type shows column 19 in modes 0 and 2 but not in
    // mode 3, and a plain balancing station does not show it in mode 0. Only station 1 gets the
    // type under test, so one such station must suffice.
    const struct {
        int mode;
        const char* type;
        bool shown;
    } cases[] = {{0, "RVTYPE_VV", true}, {2, "RVTYPE_VV", true}, {3, "RVTYPE_VV", false}, {0, "RVTYPE_BV", false}};
    for (const auto& c : cases) {
        CDS_HmHub* hub = Build(2, c.mode);
        ASSERT_NE(hub, nullptr);
        Station(1)->SetBalTypeIDPtr(QLatin1String(c.type));
        m_pView->RefreshAll();
        EXPECT_EQ(IsShown(Stations(), 19), c.shown) << c.mode << c.type;
        m_pPicture->DeleteHub(hub->GetIDPtr());
    }
}

TEST_F(HubViewTest, TheLoopControlValveGroupHidesWhenEveryStationIsBalancingAndControl)
{
    ASSERT_NE(Build(3, 2), nullptr);
    for (int pos = 1; pos <= 3; ++pos)
        Station(pos)->SetBalTypeIDPtr(QStringLiteral("RVTYPE_BVC"));
    m_pView->RefreshAll();
    for (int col = 35; col <= 42; ++col)
        EXPECT_FALSE(IsShown(Stations(), col)) << col;
    // The loop pipe group stays.
    EXPECT_TRUE(IsShown(Stations(), 43));

    // A single station of another type has to bring the group back, since hiding it would also
    // hide that station's valve.
    Station(2)->SetBalTypeIDPtr(QStringLiteral("RVTYPE_BV"));
    m_pView->RefreshAll();
    EXPECT_TRUE(IsShown(Stations(), 35));
}

TEST_F(HubViewTest, TheValveCoefficientTitlesFollowTheUsersUnit)
{
    const struct {
        int unit;
        const char* max;
        const char* kvs;
    } cases[] = {{0, "Kvs max", "Kvs"}, {1, "Cv max", "Cv"}};
    for (const auto& c : cases) {
        // The unit is chosen before the hub is built because the titles are written when the
        // sheets are filled. TearDown puts the default unit back.
        CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, c.unit);
        CDS_HmHub* hub = Build(2, 2);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(Stations()->GetCellText(38, 3), QLatin1String(c.max));
        EXPECT_EQ(Stations()->GetCellText(39, 3), QLatin1String(c.kvs));
        m_pPicture->DeleteHub(hub->GetIDPtr());
    }
}

TEST_F(HubViewTest, AHubFlowAboveTheLimitIsRed)
{
    // The two flows lie on either side of the limit: 0.0013 turns the figure red and 0.001 leaves
    // it black, whose packed value is 0.
    const struct {
        double flow;
        quint32 colour;
    } cases[] = {{0.0013, HubTestRgb(255, 0, 0)}, {0.001, 0}};
    for (const auto& c : cases) {
        CDS_HmHub* hub = Build(2, 0);
        ASSERT_NE(hub, nullptr);
        // The hub carries the sum of its stations, so each of the two gets half: 0.00065 for the
        // red case. The near check below confirms the sum before the colour is judged.
        for (int pos = 1; pos <= 2; ++pos)
            Station(pos)->GetpTermUnit()->SetQ(c.flow / 2, true);
        hub->ComputeAll();
        m_pView->RefreshAll();
        ASSERT_NEAR(hub->GetQ(), c.flow, 1e-9);
        EXPECT_EQ(HubSheet()->GetForeColor(6, 6), qint64(c.colour)) << c.flow;
        m_pPicture->DeleteHub(hub->GetIDPtr());
    }
}

TEST_F(HubViewTest, AStoredHubBeingModifiedTakesTheRedShades)
{
    CDS_HmHub* hub = Build(2, 0);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(HubSheet()->GetBackColor(4, 1), qint64(HubTestRgb(242, 150, 51)));
    EXPECT_EQ(HubSheet()->GetBackColor(11, 1), qint64(HubTestRgb(220, 115, 0)));
    EXPECT_EQ(Stations()->GetBackColor(4, 1), qint64(HubTestRgb(220, 220, 220)));
    EXPECT_EQ(Stations()->GetCellText(4, 1), QStringLiteral("Loop"));
    EXPECT_EQ(HubSheet()->GetCellText(4, 1), QStringLiteral("Sorvane"));

    // Naming the hub itself as the object being edited is what makes it a stored hub under
    // modification. The hub is otherwise the same as above, so a changed colour comes from that
    // state alone.
    hub->GetSelectedInfos()->SetEditedObjIDPtr(hub->GetIDPtr());
    m_pView->Redraw(hub);
    EXPECT_TRUE(HubSheet()->IsEditingStoredHub());
    EXPECT_EQ(HubSheet()->GetBackColor(4, 1), qint64(HubTestRgb(213, 137, 136)));
    EXPECT_EQ(HubSheet()->GetBackColor(11, 1), qint64(HubTestRgb(180, 65, 65)));
    EXPECT_EQ(Stations()->GetBackColor(4, 1), qint64(HubTestRgb(227, 176, 176)));
    EXPECT_EQ(Stations()->GetBackColor(11, 1), qint64(HubTestRgb(199, 97, 96)));
}

TEST_F(HubViewTest, AStationOutOfServiceShowsItsIdentityAndFlowOnly)
{
    ASSERT_NE(Build(2, 0), nullptr);
    // Station 2 in row 7 is taken out of service, while station 1 in row 6 stays as the control.
    Station(2)->SetPlug(true);
    m_pView->RefreshAll();
    EXPECT_EQ(Stations()->GetCellText(3, 7), QStringLiteral("0"));
    EXPECT_EQ(Stations()->GetCellText(3, 6), QStringLiteral("1"));
    EXPECT_EQ(Stations()->GetCellText(4, 7), Station(2)->GetHMName());
    EXPECT_FALSE(Stations()->GetCellText(6, 7).isEmpty());
    for (int col : {9, 14, 16, 17, 18})
        EXPECT_TRUE(Stations()->GetCellText(col, 7).isEmpty()) << col;
    // The same column still has text for station 1, so the blanks in row 7 belong to the station
    // and not to a column that is empty for all.
    EXPECT_FALSE(Stations()->GetCellText(16, 6).isEmpty());
}

TEST_F(HubViewTest, DeleteNeedsMoreThanTwoStationsAndRenumbersTheOthers)
{
    ASSERT_NE(Build(2, 0), nullptr);
    // The menu has to be prepared for a cell first: the enabled commands and the one that is run
    // refer to that cell. A false return means that the row has no menu.
    ASSERT_TRUE(m_pView->PrepareContextMenu(Stations(), 4, 6));
    EXPECT_FALSE(m_pView->IsCommandEnabled(CRViewSSelHub::ID_DELETE));
    EXPECT_TRUE(m_pView->IsCommandEnabled(CRViewSSelHub::ID_LOCKALL));
    // The hub sheet never deletes; header rows have no menu.
    ASSERT_TRUE(m_pView->PrepareContextMenu(HubSheet(), 4, 6));
    EXPECT_FALSE(m_pView->IsCommandEnabled(CRViewSSelHub::ID_DELETE));
    for (int row = 1; row <= 5; ++row)
        EXPECT_FALSE(m_pView->PrepareContextMenu(Stations(), 4, row)) << row;

    CDS_HmHub* hub = Build(4, 0);
    ASSERT_NE(hub, nullptr);
    // The identifiers are taken before the deletion because positions shift after it: row 7 is
    // station 2, so the former third station then answers to position 2.
    const QString third = Station(3)->GetID(), fourth = Station(4)->GetID();
    ASSERT_TRUE(m_pView->PrepareContextMenu(Stations(), 4, 7));
    ASSERT_TRUE(m_pView->IsCommandEnabled(CRViewSSelHub::ID_DELETE));
    m_pView->RunCommand(CRViewSSelHub::ID_DELETE);
    // Exactly one question is asked, and the deletion goes ahead with the answer the test services
    // give.
    EXPECT_EQ(m_Services.Asked, std::vector<int>{22647});
    ASSERT_EQ(hub->GetItemCount(), 3);
    // Three stations are left: five header rows and three more make eight.
    EXPECT_EQ(SSGetMaxRows(Stations()), 8);
    EXPECT_EQ(Station(2)->GetID(), third);
    EXPECT_EQ(Station(3)->GetID(), fourth);
    for (int pos = 1; pos <= 3; ++pos) {
        EXPECT_EQ(Stations()->GetCellText(2, 5 + pos), QString::number(pos));
        // Automatic names follow the new positions.
        EXPECT_EQ(Station(pos)->GetHMName(), Station(pos)->ComposeHMName(true)) << pos;
        EXPECT_EQ(Stations()->GetCellText(4, 5 + pos), Station(pos)->GetHMName());
    }
}

TEST_F(HubViewTest, LocksFollowTheCellOfTheMenu)
{
    ASSERT_NE(Build(3, 0), nullptr);
    CDS_HmHubStation* station = Station(1);
    ASSERT_TRUE(station->HasBv());
    // Column 16 stands for the station's return valve, the component locked as eBVprim. A lock is
    // possible only where there is such a valve, hence the check before.
    ASSERT_TRUE(m_pView->PrepareContextMenu(Stations(), 16, 6));
    EXPECT_TRUE(m_pView->IsCommandEnabled(CRViewSSelHub::ID_LOCK));
    EXPECT_FALSE(m_pView->IsCommandEnabled(CRViewSSelHub::ID_UNLOCK));
    EXPECT_TRUE(m_pView->IsCommandEnabled(CRViewSSelHub::ID_LOCKCOLUMN));
    m_pView->RunCommand(CRViewSSelHub::ID_LOCK);
    EXPECT_TRUE(station->IsLocked(eBVprim));
    EXPECT_TRUE(Stations()->IsCellBold(16, 6));
    // The menu is prepared again so that its commands reflect the lock just set.
    ASSERT_TRUE(m_pView->PrepareContextMenu(Stations(), 16, 6));
    EXPECT_TRUE(m_pView->IsCommandEnabled(CRViewSSelHub::ID_UNLOCK));

    // A cell that stands for no component offers no lock.
    ASSERT_TRUE(m_pView->PrepareContextMenu(Stations(), 4, 6));
    EXPECT_FALSE(m_pView->IsCommandEnabled(CRViewSSelHub::ID_LOCK));
    EXPECT_FALSE(m_pView->IsCommandEnabled(CRViewSSelHub::ID_UNLOCK));
    EXPECT_FALSE(m_pView->IsCommandEnabled(CRViewSSelHub::ID_LOCKCOLUMN));

    // The command is given from row 7 but works on the whole column, so the stations above and
    // below get the lock too, and station 1, locked already, keeps it.
    ASSERT_TRUE(m_pView->PrepareContextMenu(Stations(), 16, 7));
    m_pView->RunCommand(CRViewSSelHub::ID_LOCKCOLUMN);
    for (int pos = 1; pos <= 3; ++pos)
        EXPECT_TRUE(Station(pos)->IsLocked(eBVprim)) << pos;
}

TEST_F(HubViewTest, PasteAccessoriesChangesEveryHighlightedStationOrNone)
{
    ASSERT_NE(Build(3, 2), nullptr);
    CPipes* source = Station(1)->GetpCircuitPipe();
    ASSERT_NE(source, nullptr);
    // The extra elbow gives the source its own accessory to copy, so that a paste can show in the
    // count of the receiving pipe.
    source->AddSingularity(QStringLiteral("Elbow"), eSingDp, 500.0, 0.0);
    ASSERT_TRUE(m_pView->PrepareContextMenu(Stations(), 4, 6));
    // Paste is offered only after something has been copied.
    ASSERT_FALSE(m_pView->IsCommandEnabled(CRViewSSelHub::ID_PASTEACCESSORIES));
    m_pView->RunCommand(CRViewSSelHub::ID_COPYACCESSORIES);
    // The count is taken before the first paste so that the refusal can be told from a paste that
    // changed station 2 on its way to station 3.
    const int before = Station(2)->GetpCircuitPipe()->GetSingularityCount();
    // Without a circuit pipe station 3 has nothing to paste into, which makes the highlighted pair
    // below one that cannot be served as a whole.
    Station(3)->DeletePipes(1);
    ASSERT_EQ(Station(3)->GetpCircuitPipe(), nullptr);

    // Rows 7 and 8 are stations 2 and 3. The command works on the highlighted rows, not only on
    // the row whose menu was opened.
    Stations()->SelectRow(7, 1, 53, CSSheetSorvane::kHighlight, SS_COLOR_KEEP);
    Stations()->SelectRow(8, 1, 53, CSSheetSorvane::kHighlight, SS_COLOR_KEEP);
    ASSERT_TRUE(m_pView->PrepareContextMenu(Stations(), 4, 7));
    // Paste stays enabled although one highlighted station cannot take it; the refusal comes only
    // when the command runs.
    ASSERT_TRUE(m_pView->IsCommandEnabled(CRViewSSelHub::ID_PASTEACCESSORIES));
    m_pView->RunCommand(CRViewSSelHub::ID_PASTEACCESSORIES);
    // Station 3 has no circuit pipe: station 2 keeps what it had.
    EXPECT_EQ(Station(2)->GetpCircuitPipe()->GetSingularityCount(), before);

    // The old highlight is cleared first, otherwise station 3 would still be in the selection and
    // block this paste as well.
    Stations()->UnSelectRow(-1, true, false);
    Stations()->SelectRow(7, 1, 53, CSSheetSorvane::kHighlight, SS_COLOR_KEEP);
    ASSERT_TRUE(m_pView->PrepareContextMenu(Stations(), 4, 7));
    ASSERT_TRUE(m_pView->IsCommandEnabled(CRViewSSelHub::ID_PASTEACCESSORIES));
    m_pView->RunCommand(CRViewSSelHub::ID_PASTEACCESSORIES);
    EXPECT_EQ(Station(2)->GetpCircuitPipe()->GetSingularityCount(), source->GetSingularityCount());
}

TEST_F(HubViewTest, TheViewDrawsThePicturesAndBothSheets)
{
    ASSERT_NE(Build(4, 0), nullptr);
    // The view must be shown and its events handled before the pictures and positions are read, as
    // both depend on the layout and painting.
    m_pView->show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(m_pView->GetHubPicture().isNull());
    ASSERT_FALSE(m_pView->GetSchemePicture().isNull());
    const QImage image = m_pView->grab().toImage();
    ASSERT_EQ(image.size(), QSize(1200, 800));
    // The pictures side by side, each as large as it was drawn; the sheets below both.
    const QRect hubPicture = m_pView->GetHubPictureRect();
    const QRect scheme = m_pView->GetSchemePictureRect();
    EXPECT_EQ(hubPicture, QRect(QPoint(30, 10), m_pView->GetHubPicture().size()));
    EXPECT_EQ(scheme.size(), m_pView->GetSchemePicture().size());
    EXPECT_GT(scheme.left(), hubPicture.right());
    EXPECT_EQ(scheme.top(), hubPicture.top());
    EXPECT_GT(InkIn(image, hubPicture), 100);
    EXPECT_GT(InkIn(image, scheme), 100);
    // The hub sheet's first group title in orange, the station sheet below it.
    const QRect hub = HubSheet()->geometry();
    const QRect stations = Stations()->geometry();
    EXPECT_EQ(hub.top(), m_pView->SheetsTop());
    EXPECT_GE(hub.top(), 200);
    EXPECT_GT(hub.top(), std::max(hubPicture.bottom(), scheme.bottom()));
    EXPECT_GT(stations.top(), hub.bottom());
    // The cell's rectangle is relative to the sheet, so the sheet's corner is added to reach a
    // point of the image. Three pixels inwards keep the sample off the cell border.
    const CSheetRect title = HubSheet()->GetCellRectInPixels(4, 1);
    const QPoint inTitle = hub.topLeft() + QPoint(title.left + 3, title.top + 3);
    EXPECT_EQ(QColor(image.pixel(inTitle)), QColor(242, 150, 51));
    // The second orange is counted over the whole sheet instead of sampled at one place. The row
    // limit stays within the image, because the sheet may reach below it.
    int orange = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = hub.top(); y < std::min(hub.bottom(), image.height()); ++y)
            orange += QColor(image.pixel(x, y)) == QColor(220, 115, 0) ? 1 : 0;
    EXPECT_GT(orange, 50);
    EXPECT_GT(InkIn(image, QRect(stations.left(), stations.top(), 600, 60)), 200);
}

TEST_F(HubViewTest, ANarrowViewScrollsOverAtLeastTheMinimumWidth)
{
    ASSERT_NE(Build(2, 0), nullptr);
    m_pView->resize(700, 800);
    m_pView->show();
    QCoreApplication::processEvents();
    QScrollBar* bar = m_pView->horizontalScrollBar();
    // A scroll bar's maximum plus its page step is the full width it covers. With 700 pixels to
    // show, the sheets must keep at least 900 and scroll over the rest.
    EXPECT_GE(bar->maximum() + bar->pageStep(), 900);
    EXPECT_GE(HubSheet()->width(), 900);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    // The sheets are moved as a whole, so scrolling by 200 pixels would put their x at -200. Both
    // must move by the same amount or their columns would no longer stand under each other.
    EXPECT_EQ(HubSheet()->x(), -bar->maximum());
    EXPECT_EQ(Stations()->x(), -bar->maximum());
}

// ---- editing in the sheets, through the grid's own notifications ------------------------------

// The user's text in a cell, then the grid's edit-change notification for it.
void HubEditType(CSSheetSorvane* sheet, int col, int row, const QString& text)
{
    // The text is placed before the notification is sent, in the order of real typing, because the
    // sheet judges what the cell already holds.
    sheet->SetData(col, row, text);
    CGridCellNotify n;
    n.Code = SSN_EDITCHANGE;
    n.Col = col;
    n.Row = row;
    emit sheet->EditChange(n);
}

// The grid's notice that the cell is left for another; its answer.
qint64 HubEditLeave(CSSheetSorvane* sheet, int col, int row, int newCol = 4, int newRow = 6)
{
    CGridLeaveCellNotify n;
    n.Code = SSN_LEAVECELL;
    n.Col = col;
    n.Row = row;
    n.NewCol = newCol;
    n.NewRow = newRow;
    // The notice is handled before emit returns, so an answer written into the structure by the
    // sheet can be read straight afterwards.
    emit sheet->LeaveCell(n);
    return n.Answer;
}

// Copies the block from col1, row1 to col2, row2 onto the target block through the grid's own
// notification. The answer is 1 when the sheet takes the drop and 0 when it refuses it.
qint64 HubEditDrag(CSSheetSorvane* sheet, int col1, int row1, int col2, int row2, int toCol1, int toRow1, int toCol2,
                   int toRow2)
{
    CGridDragDropNotify n;
    n.Code = SSN_DRAGDROP;
    n.Col1 = col1, n.Row1 = row1, n.Col2 = col2, n.Row2 = row2;
    n.NewCol1 = toCol1, n.NewRow1 = toRow1, n.NewCol2 = toCol2, n.NewRow2 = toRow2;
    emit sheet->DragDrop(n);
    return n.Answer;
}

void HubEditClick(CSSheetSorvane* sheet, int col, int row)
{
    CGridCellNotify n;
    n.Code = SSN_CLICK;
    n.Col = col;
    n.Row = row;
    emit sheet->Click(n);
}

// Every group button of row 2 of the sheet is in the state (1 folded, 0 expanded); false when
// there is none.
bool HubEditAllGroups(CSSheetSorvane* sheet, int state)
{
    QList<int> buttons;
    sheet->GetExpandCollapseColumnsButtons(2, &buttons);
    for (int col : buttons)
        if (sheet->IsColumnGroupCollapsed(col, 2) != state)
            return false;
    return !buttons.isEmpty();
}

TEST_F(HubViewTest, ATypedFlowIsAppliedWhenTheCellIsLeftOnlyWhenItReads)
{
    // An unfinished number such as 1.5e may still become one, so it stays visible but is not
    // pending, while 12a cannot and empties the cell. Only 1.5e3 reads as a number and is applied
    // as 1500.
    const struct {
        const char* typed;
        const char* shown; // the cell's text after typing
        double userFlow;   // what the station then has, in the user's unit; < 0: unchanged
    } cases[] = {{"1.5e", "1.5e", -1}, {"1.5e3", "1.5e3", 1500}, {"12a", "", -1}};
    for (const auto& c : cases) {
        ASSERT_NE(Build(3, 0), nullptr);
        const double before = Station(2)->GetpTermUnit()->GetQ();
        HubEditType(Stations(), 6, 7, QLatin1String(c.typed));
        EXPECT_EQ(Stations()->GetCellText(6, 7), QLatin1String(c.shown)) << c.typed;
        // Nothing may be pending for text that does not read, since leaving the cell applies
        // whatever is pending.
        EXPECT_EQ(Stations()->HasPendingChange(), c.userFlow >= 0) << c.typed;
        HubEditLeave(Stations(), 6, 7);
        // The typed figure is in the user's unit and the station holds SI units, so the expected
        // value goes through the same conversion.
        const double expected = c.userFlow >= 0 ? ConvertUserToSI(PHYS_FLOW, c.userFlow) : before;
        EXPECT_DOUBLE_EQ(Station(2)->GetpTermUnit()->GetQ(), expected) << c.typed;
        EXPECT_FALSE(Stations()->HasPendingChange());
        m_pPicture->DeleteHub(m_pPicture->GetHub()->GetIDPtr());
    }
}

TEST_F(HubViewTest, EnterAppliesATypedFlowAndTheNetworkIsComputedAgain)
{
    ASSERT_NE(Build(3, 0), nullptr);
    const QString setting = Stations()->GetCellText(17, 7);
    const double hubFlow = m_pPicture->GetHub()->GetQ();
    // The key notification names only the key, so the sheet has to learn the cell from the active
    // one.
    SSSetActiveCell(Stations(), 6, 7);
    // Twice the station's flow (the fixture's flow unit is m3/s): a flow a hub station carries.
    Stations()->SetData(6, 7, QStringLiteral("0.0002"));
    CGridKeyNotify enter;
    enter.Code = SSN_KEYPRESS;
    enter.Key = 13;
    emit Stations()->KeyPress(enter);
    EXPECT_DOUBLE_EQ(Station(2)->GetpTermUnit()->GetQ(), ConvertUserToSI(PHYS_FLOW, 0.0002));
    // Computed: the hub carries the new flow and the return valve opens further.
    EXPECT_GT(m_pPicture->GetHub()->GetQ(), hubFlow);
    // The changed setting in column 17 shows that the network was computed and the row filled
    // again, not just the flow stored.
    EXPECT_NE(Stations()->GetCellText(17, 7), setting);
}

TEST_F(HubViewTest, AFlowDraggedDownItsColumnGoesToEveryStationOfTheRange)
{
    ASSERT_NE(Build(6, 0), nullptr);
    Station(2)->GetpTermUnit()->SetQ(0.0004, true);
    m_pView->RefreshAll();
    // The drop names only row 10, the last row of the range. Rows 8 and 9 in between must be
    // filled too, so the source in row 7 reaches stations 2 to 5, while rows 6 and 11 lie outside.
    EXPECT_EQ(HubEditDrag(Stations(), 6, 7, 6, 7, 6, 10, 6, 10), 1);
    for (int pos = 2; pos <= 5; ++pos)
        EXPECT_DOUBLE_EQ(Station(pos)->GetpTermUnit()->GetQ(), 0.0004) << pos;
    EXPECT_DOUBLE_EQ(Station(1)->GetpTermUnit()->GetQ(), 0.0001);
    EXPECT_DOUBLE_EQ(Station(6)->GetpTermUnit()->GetQ(), 0.0001);
    EXPECT_EQ(Stations()->GetCellText(6, 10), Stations()->GetCellText(6, 7));
}

TEST_F(HubViewTest, ABlockOrADropInAnotherColumnChangesNothing)
{
    // Each case breaks one condition of a valid drop: a source of two rows, a target in another
    // column, a target two columns wide, and a source two columns wide.
    const struct {
        int col2, row2, toCol1, toCol2;
    } cases[] = {{6, 8, 6, 6}, {6, 7, 7, 7}, {6, 7, 6, 7}, {7, 7, 6, 7}};
    ASSERT_NE(Build(4, 0), nullptr);
    Station(1)->GetpTermUnit()->SetQ(0.0004, true);
    m_pView->RefreshAll();
    for (const auto& c : cases) {
        EXPECT_EQ(HubEditDrag(Stations(), 6, 6, c.col2, c.row2, c.toCol1, 9, c.toCol2, 9), 0) << c.col2 << c.toCol1;
        for (int pos = 2; pos <= 4; ++pos)
            EXPECT_DOUBLE_EQ(Station(pos)->GetpTermUnit()->GetQ(), 0.0001) << pos;
    }
}

TEST_F(HubViewTest, TheMasterButtonExpandsEveryGroupAndTheyStayExpandedAfterARefill)
{
    CDS_HmHub* hub = Build(3, 2);
    ASSERT_NE(hub, nullptr);
    // Folding all groups first gives a known start, whatever state the sheets open in.
    HubSheet()->CollapseAllGroups();
    Stations()->CollapseAllGroups();
    m_pView->RefreshAll();
    ASSERT_TRUE(HubEditAllGroups(HubSheet(), 1));
    ASSERT_TRUE(HubEditAllGroups(Stations(), 1));
    ASSERT_EQ(HubSheet()->IsRowGroupCollapsed(2, 2), 1);

    // Column 2 of row 2 in the hub sheet holds the master button. One click there acts on both
    // sheets and on the row group as well.
    HubEditClick(HubSheet(), 2, 2);
    EXPECT_TRUE(HubEditAllGroups(HubSheet(), 0));
    EXPECT_TRUE(HubEditAllGroups(Stations(), 0));
    EXPECT_EQ(HubSheet()->IsRowGroupCollapsed(2, 2), 0);
    // Redraw fills the sheets anew, so the expanded state has to be remembered outside the cells
    // to survive it.
    m_pView->Redraw(hub);
    EXPECT_TRUE(HubEditAllGroups(HubSheet(), 0));
    EXPECT_TRUE(HubEditAllGroups(Stations(), 0));

    // Once more: everything folds, and stays so.
    HubEditClick(HubSheet(), 2, 2);
    m_pView->Redraw(hub);
    EXPECT_TRUE(HubEditAllGroups(HubSheet(), 1));
    EXPECT_TRUE(HubEditAllGroups(Stations(), 1));
}

TEST_F(HubViewTest, OneGroupButtonTogglesItsGroupAndIsRemembered)
{
    CDS_HmHub* hub = Build(3, 2);
    ASSERT_NE(hub, nullptr);
    // With everything folded first, the remembered list can hold only the group clicked below.
    Stations()->CollapseAllGroups();
    QList<int> buttons;
    Stations()->GetExpandCollapseColumnsButtons(2, &buttons);
    ASSERT_FALSE(buttons.isEmpty());
    const int col = buttons.first();
    HubEditClick(Stations(), col, 2);
    EXPECT_EQ(Stations()->IsColumnGroupCollapsed(col, 2), 0);
    EXPECT_EQ(Stations()->ExpandedGroups(), QList<int>{col});
    m_pView->Redraw(hub);
    EXPECT_EQ(Stations()->IsColumnGroupCollapsed(col, 2), 0);
}

TEST_F(HubViewTest, HubNamesTakeTheAutomaticNameOrAreRefusedForTheOlderInstrument)
{
    CDS_HmHub* hub = Build(2, 0);
    ASSERT_NE(hub, nullptr);
    // Kept before the first edit, because once a name is typed the hub no longer shows its
    // automatic one.
    const QString automatic = hub->GetHMName();
    HubEditType(HubSheet(), 4, 6, QStringLiteral("Alpha"));
    HubEditLeave(HubSheet(), 4, 6);
    EXPECT_EQ(hub->GetHMName(), QStringLiteral("Alpha"));
    EXPECT_EQ(HubSheet()->GetCellText(4, 6), QStringLiteral("Alpha"));

    // The entry *x is not stored as a name but brings the automatic one back.
    HubEditType(HubSheet(), 4, 6, QStringLiteral("*x"));
    HubEditLeave(HubSheet(), 4, 6);
    EXPECT_EQ(hub->GetHMName(), automatic);

    // A character the instrument cannot show: the message, and the name stays.
    m_Services.Asked.clear();
    HubEditType(HubSheet(), 4, 6, QStringLiteral("Hub\u20AC"));
    HubEditLeave(HubSheet(), 4, 6);
    EXPECT_EQ(m_Services.Asked, std::vector<int>{22272});
    EXPECT_EQ(hub->GetHMName(), automatic);
    // The refused text must also leave the cell, otherwise the sheet would show a name that the
    // hub does not have.
    EXPECT_EQ(HubSheet()->GetCellText(4, 6), automatic);
}

TEST_F(HubViewTest, AStationNameUsedByAnotherModuleIsMadeUnique)
{
    ASSERT_NE(Build(2, 0), nullptr);
    const QString taken = Station(1)->GetHMName();
    // Station 2 is given the name of station 1. The edit is accepted but altered: the new name is
    // neither empty nor the taken one, and station 1 keeps its own.
    HubEditType(Stations(), 4, 7, taken);
    HubEditLeave(Stations(), 4, 7);
    EXPECT_FALSE(Station(2)->GetHMName().isEmpty());
    EXPECT_NE(Station(2)->GetHMName(), taken);
    EXPECT_EQ(Station(1)->GetHMName(), taken);
}

TEST_F(HubViewTest, ADescriptionChangesNeitherTheNetworkNorTheView)
{
    ASSERT_NE(Build(2, 0), nullptr);
    const QString flowShown = Stations()->GetCellText(6, 7);
    const double hubFlow = m_pPicture->GetHub()->GetQ();
    // A flow set without computing: a computation or a refill after the edit would show it.
    Station(2)->GetpTermUnit()->SetQ(0.0005, false);
    HubEditType(Stations(), 5, 7, QStringLiteral("North wing"));
    HubEditLeave(Stations(), 5, 7);
    EXPECT_EQ(Station(2)->GetDescription(), QStringLiteral("North wing"));
    EXPECT_DOUBLE_EQ(m_pPicture->GetHub()->GetQ(), hubFlow);
    EXPECT_EQ(Stations()->GetCellText(6, 7), flowShown);

    // The station's flow of 0.0005 has still not been computed, so the hub's flow would also
    // change here if this edit triggered a computation.
    HubEditType(HubSheet(), 5, 6, QStringLiteral("Ground floor"));
    HubEditLeave(HubSheet(), 5, 6);
    EXPECT_EQ(m_pPicture->GetHub()->GetDescription(), QStringLiteral("Ground floor"));
    EXPECT_DOUBLE_EQ(m_pPicture->GetHub()->GetQ(), hubFlow);
}

TEST_F(HubViewTest, ADoubleClickTypesTheKvsOfAKvsGivenValveOnly)
{
    const struct {
        int cvMode;
        bool typed;
    } cases[] = {{CDS_HmHubStation::eCvKv, true}, {CDS_HmHubStation::eCvRange, false}};
    for (const auto& c : cases) {
        ASSERT_NE(Build(2, 2), nullptr);
        Station(1)->SetCvMode(c.cvMode, 1);
        // The new mode needs a computation to settle the control valve and a refresh to show it,
        // and only then does a double click meet a filled cell.
        m_pPicture->GetHub()->ComputeAll();
        m_pView->RefreshAll();
        ASSERT_NE(Station(1)->GetpCV(), nullptr) << c.cvMode;
        // The cell type is noted so that both outcomes can be checked: unchanged where the double
        // click is refused, and restored once the number editor is left.
        const int typeBefore = Stations()->GetCellType(39, 6);
        CGridCellNotify n;
        n.Code = SSN_DBLCLK;
        n.Col = 39;
        n.Row = 6;
        emit Stations()->DblClick(n);
        EXPECT_EQ(Stations()->IsCellProperty(39, 6, SSP_EDIT_NUMBER), c.typed) << c.cvMode;
        if (!c.typed) {
            EXPECT_EQ(Stations()->GetCellType(39, 6), typeBefore);
        }
        // Left without typing: the list cell comes back.
        SSSetEditMode(Stations(), false);
        HubEditLeave(Stations(), 39, 6);
        if (c.typed) {
            EXPECT_EQ(Stations()->GetCellType(39, 6), typeBefore);
        }
        m_pPicture->DeleteHub(m_pPicture->GetHub()->GetIDPtr());
    }
}

TEST_F(HubViewTest, UntickingAStationTakesItOutOfServiceInItsPlace)
{
    ASSERT_NE(Build(5, 0), nullptr);
    // The command notification carries no cell, so the box to read is the one in the active cell:
    // row 9, which is station 4.
    SSSetActiveCell(Stations(), 3, 9);
    Stations()->SetData(3, 9, QStringLiteral("0"));
    CGridNotify n;
    n.Code = SSN_CMD_BUTTONCLICKED;
    emit Stations()->Command(n);
    EXPECT_TRUE(Station(4)->IsPlug());
    // The station stays in its row and keeps its number, name and flow; only the cells of the
    // selection are emptied.
    EXPECT_EQ(Stations()->GetModuleAtRow(9), Station(4));
    EXPECT_EQ(Stations()->GetCellText(2, 9), QStringLiteral("4"));
    EXPECT_EQ(Stations()->GetCellText(3, 9), QStringLiteral("0"));
    EXPECT_FALSE(Stations()->GetCellText(4, 9).isEmpty());
    EXPECT_FALSE(Stations()->GetCellText(6, 9).isEmpty());
    for (int col : {9, 14, 16, 17})
        EXPECT_TRUE(Stations()->GetCellText(col, 9).isEmpty()) << col;
}

TEST_F(HubViewTest, ATipShowsTheTextOfADataCellOnly)
{
    ASSERT_NE(Build(2, 0), nullptr);
    const struct {
        int col, row;
        bool shown;
    } cases[] = {{16, 6, true}, {16, 4, false}, {52, 6, false}};
    // The sheet fills in the structure it is given. Row 4 is a header and cell 52 has nothing to
    // show, so neither gets a tip, yet the multi-line setting is made in all three cases.
    for (const auto& c : cases) {
        CGridTextTipNotify tip;
        tip.Code = SSN_TEXTTIPFETCH;
        tip.Col = c.col;
        tip.Row = c.row;
        emit Stations()->TextTipFetch(tip);
        EXPECT_EQ(tip.Show == 1, c.shown) << c.col << "," << c.row;
        EXPECT_EQ(tip.MultiLine, 2);
        if (c.shown) {
            EXPECT_EQ(tip.Text, Stations()->GetCellText(c.col, c.row));
            EXPECT_GT(tip.Width, 0);
        }
    }
}

// The list pop-up the sheets opened, or null.
CDlgComboBoxHM* HubEditOpenList()
{
    // The pop-up is a window of its own, so it is looked for among the top-level widgets. Hidden
    // ones are passed over, because a closed list may still exist.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* list = qobject_cast<CDlgComboBoxHM*>(w); list && list->isVisible())
            return list;
    return nullptr;
}

TEST_F(HubViewTest, ADropDownOpensTheListOfItsColumnForTheRowsModule)
{
    ASSERT_NE(Build(3, 2), nullptr);
    // The cases without a list are a data column that has none, the hub's description and a header
    // row.
    const struct {
        bool stations;
        int col, row, kind; // kind -1: no list opens
    } cases[] = {{true, 14, 7, PLK_HubStationBalType}, {true, 44, 7, PLK_CircPipeSize}, {true, 24, 7, -1},
                 {false, 5, 6, -1}, {true, 14, 4, -1}};
    for (const auto& c : cases) {
        CSSheetSorvane* sheet = c.stations ? Stations() : HubSheet();
        CGridCellNotify n;
        n.Code = SSN_DROPDOWN;
        n.Col = c.col;
        n.Row = c.row;
        emit sheet->DropDown(n);
        CDlgComboBoxHM* list = HubEditOpenList();
        if (c.kind < 0) {
            EXPECT_EQ(list, nullptr) << c.col << "," << c.row;
            continue;
        }
        ASSERT_NE(list, nullptr) << c.col;
        EXPECT_EQ(list->GetKind(), c.kind);
        EXPECT_EQ(list->GetModule(), Station(2));
        // The list is closed without a choice before the next case; left open, it would be found
        // there as if the next cell had opened it.
        list->CloseAndNotify();
        EXPECT_FALSE(sheet->HasPendingChange());
    }
}

// A list opened in a cell and closed without a choice (a click elsewhere closes a pop-up so)
// leaves nothing pending, whichever cell was clicked before: leaving the cell applies nothing,
// neither to it nor of the earlier cell's value.
TEST_F(HubViewTest, ADropDownClosedWithoutAChoiceLeavesNothingPending)
{
    // Every selection mode and both station kinds: some lists open, some have nothing to offer.
    const int pairs[][2] = {{14, 16}, {16, 14}, {44, 16}, {14, 35}, {14, 22}, {22, 16}, {14, 43}, {35, 39}, {43, 44}};
    for (const int mode : {0, 2, 3})
        for (const char* type : {"RVTYPE_BV", "RVTYPE_BVC"}) {
            // One hub serves all nine pairs of a mode and type, so a change that slips through in
            // one pair would carry over into the later ones.
            ASSERT_NE(Build(3, mode, type), nullptr);
            CDS_HmHubStation* station = Station(2);
            for (const auto& pair : pairs) {
                const int clicked = pair[0], dropped = pair[1];
                SCOPED_TRACE(std::string(type) + " mode " + std::to_string(mode) + ": " + std::to_string(clicked)
                             + " then " + std::to_string(dropped));
                // Taken anew for each pair, so a failure is reported for the pair that caused it.
                const QString balType = station->GetBalTypeID(), valve = station->GetReturnValveIDPtr().ID,
                              actuator = station->GetActuatorIDPtr().ID;
                const double q = station->GetpTermUnit()->GetQ();
                HubEditClick(Stations(), clicked, 7);
                CGridCellNotify n;
                n.Code = SSN_DROPDOWN;
                n.Col = dropped;
                n.Row = 7;
                emit Stations()->DropDown(n);
                // Hiding the pop-up from outside, without calling its closing method, stands for
                // the user's click elsewhere. Waiting events are handled afterwards so that the
                // closing has run its course before the pending state is read.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->windowType() == Qt::Popup)
                        w->hide();
                QApplication::processEvents();
                EXPECT_FALSE(Stations()->HasPendingChange());
                HubEditLeave(Stations(), dropped, 7, dropped + 1, 7);
                EXPECT_EQ(station->GetBalTypeID(), balType);
                EXPECT_EQ(station->GetReturnValveIDPtr().ID, valve);
                EXPECT_EQ(station->GetActuatorIDPtr().ID, actuator);
                EXPECT_DOUBLE_EQ(station->GetpTermUnit()->GetQ(), q);
            }
            m_pPicture->DeleteHub(m_pPicture->GetHub()->GetIDPtr());
        }
}

// A list cell dragged down its column gives its own value to the rows of the range, and only
// where that row offers it: the balancing type goes to every row, a station valve only to rows of
// its type.
TEST_F(HubViewTest, AListCellDraggedDownGivesItsOwnValueOnly)
{
    ASSERT_NE(Build(4, 2), nullptr);
    // Station 1 alone becomes a balancing and control station, so rows 6 and 7 hold valves of
    // different types.
    Station(1)->SetBalType(QStringLiteral("RVTYPE_BVC"), Station(1)->GetCvMode());
    Station(1)->ComputeAll();
    m_pView->RefreshAll();
    const QString bvValve = Station(2)->GetReturnValveIDPtr().ID;
    // The valve of a plain balancing station does not fit a balancing and control one.
    EXPECT_EQ(HubEditDrag(Stations(), 16, 7, 16, 7, 16, 6, 16, 6), 1);
    EXPECT_NE(Station(1)->GetReturnValveIDPtr().ID, bvValve);
    // The type goes down to stations 2 and 3; station 4 keeps its own.
    EXPECT_EQ(HubEditDrag(Stations(), 14, 6, 14, 6, 14, 8, 14, 8), 1);
    EXPECT_EQ(Station(2)->GetBalTypeID(), QStringLiteral("RVTYPE_BVC"));
    EXPECT_EQ(Station(3)->GetBalTypeID(), QStringLiteral("RVTYPE_BVC"));
    EXPECT_EQ(Station(4)->GetBalTypeID(), QStringLiteral("RVTYPE_BV"));
    EXPECT_FALSE(Stations()->HasPendingChange());
}

} // namespace

namespace {

// What lies at a cell of a shown sheet (an open editor lies over its cell), and the point there.
std::pair<QWidget*, QPoint> HubUnderCell(CSSheetSorvane* sheet, int col, int row)
{
    // The cell's rectangle is in viewport coordinates, while a mouse event needs the coordinates
    // of the widget it goes to. The centre is therefore mapped into the child found there, or used
    // as it is when the viewport itself lies there.
    QRect r;
    SSGetCellRect(sheet, col, row, &r);
    const QPoint at = r.center();
    QWidget* child = sheet->viewport()->childAt(at);
    if (!child)
        return {sheet->viewport(), at};
    return {child, child->mapFrom(sheet->viewport(), at)};
}

void HubClickCell(CSSheetSorvane* sheet, int col, int row)
{
    auto [widget, at] = HubUnderCell(sheet, col, row);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

// Asked for anew with each key, because a key can open a cell's editor and the focus then moves to
// it.
QWidget* HubKeyTarget() { return QApplication::focusWidget(); }

void HubKey(Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QTest::keyClick(HubKeyTarget(), key, mods);
    QApplication::processEvents();
}

// Text as a keyboard types it: Shift goes down on its own before a capital.
void HubTypeAsKeyboard(const QString& text)
{
    for (const QChar c : text) {
        if (c.isUpper()) {
            QTest::keyPress(HubKeyTarget(), Qt::Key_Shift);
            QTest::keyClick(HubKeyTarget(), c.toLatin1(), Qt::ShiftModifier);
            QTest::keyRelease(HubKeyTarget(), Qt::Key_Shift);
        } else {
            // Characters are sent as Latin-1, so the helper suits only texts within that set.
            QTest::keyClick(HubKeyTarget(), c.toLatin1());
        }
    }
    QApplication::processEvents();
}

} // namespace

// The sheets as a user types into them: the view on screen with the keyboard, keys going to the
// focused widget, cells clicked where they show.
class HubViewTypingTest : public HubViewTest {
protected:
    // Keys go to the focused widget, and a widget has the focus only in an active window. The
    // tests must therefore wait until the view is really active.
    void SetUp() override
    {
        HubViewTest::SetUp();
        ASSERT_NE(Build(4, 0), nullptr);
        m_pView->show();
        m_pView->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pView.get()));
    }
};

TEST_F(HubViewTypingTest, CtrlAAndCapitalsInAnOpenCellKeepTheViewAndSelectOrTypeTheText)
{
    // Ctrl+A in a station's flow cell, pressed as a keyboard does: Ctrl first on its own.
    HubClickCell(Stations(), 6, 7);
    HubTypeAsKeyboard(QStringLiteral("2"));
    // The typed character has opened the cell's editor, and pressing Ctrl alone must not close it
    // again before the A arrives.
    ASSERT_TRUE(Stations()->Editor());
    QTest::keyPress(HubKeyTarget(), Qt::Key_Control);
    HubKey(Qt::Key_A, Qt::ControlModifier);
    QTest::keyRelease(HubKeyTarget(), Qt::Key_Control);
    ASSERT_TRUE(Stations()->Editor());
    EXPECT_EQ(Stations()->Editor()->selectedText(), "2");
    // Esc drops the typed 2, so the click into the hub sheet that follows has no flow to apply.
    HubKey(Qt::Key_Escape);
    // A capital typed into the hub's label.
    HubClickCell(HubSheet(), 4, 6);
    HubTypeAsKeyboard(QStringLiteral("Hub North"));
    HubKey(Qt::Key_Return);
    EXPECT_EQ(m_pPicture->GetHub()->GetHMName(), "Hub North");
    EXPECT_EQ(HubSheet()->GetCellText(4, 6), "Hub North");
}

TEST_F(HubViewTypingTest, AFlowTypedOverTheShownOneReplacesIt)
{
    // The cell already shows a flow. The first key must replace it, since keeping the old digits
    // would give some other number than 210.
    HubClickCell(Stations(), 6, 7);
    HubTypeAsKeyboard(QStringLiteral("210"));
    HubKey(Qt::Key_Return);
    // The flow has been converted to SI units and back, so it is compared with a small tolerance.
    EXPECT_NEAR(ConvertSIToUser(PHYS_FLOW, Station(2)->GetpTermUnit()->GetQ()), 210.0, 1e-9);
    EXPECT_EQ(Stations()->GetCellText(6, 7).toDouble(), 210.0);
    // Once more on the same cell, now the active one.
    HubClickCell(Stations(), 6, 7);
    HubTypeAsKeyboard(QStringLiteral("180"));
    HubKey(Qt::Key_Return);
    EXPECT_NEAR(ConvertSIToUser(PHYS_FLOW, Station(2)->GetpTermUnit()->GetQ()), 180.0, 1e-9);
}

TEST_F(HubViewTypingTest, ADescriptionIsStoredAndShownWhereverTheUserGoesNext)
{
    const struct {
        const char* how;
        std::function<void()> leave;
    } cases[] = {
        {"Return", [] { HubKey(Qt::Key_Return); }},
        {"Tab", [] { HubKey(Qt::Key_Tab); }},
        {"a click on another cell of the sheet", [this] { HubClickCell(Stations(), 4, 8); }},
        {"a click into the hub sheet", [this] { HubClickCell(HubSheet(), 6, 6); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each way of leaving gets its own text, from North Wing 1 to 4, so a description left
        // from the round before cannot pass for the new one.
        const QString text = QStringLiteral("North Wing %1").arg(++n);
        HubClickCell(Stations(), 5, 7);
        HubTypeAsKeyboard(text);
        c.leave();
        EXPECT_EQ(Station(2)->GetDescription(), text) << c.how;
        EXPECT_EQ(Stations()->GetCellText(5, 7), text) << c.how;
        // Some ways of leaving may end with an editor open in the sheet. If there is one it must
        // show the stored text, and the Esc below closes it before the next round.
        if (QLineEdit* e = Stations()->Editor()) {
            EXPECT_EQ(e->text(), text) << c.how << ": the open editor shows it too";
        }
        HubKey(Qt::Key_Escape);
    }
    // Esc takes back what was typed: nothing is applied later.
    HubClickCell(Stations(), 5, 7);
    HubTypeAsKeyboard(QStringLiteral("Taken back"));
    HubKey(Qt::Key_Escape);
    HubClickCell(Stations(), 4, 8);
    // The counter still stands at the last round, so the expected text is North Wing 4, the one
    // stored before Esc was pressed.
    EXPECT_EQ(Station(2)->GetDescription(), QStringLiteral("North Wing %1").arg(n));
}

// F4 on a list cell opens the sheet's own pick list, alone; Esc closes it and the keyboard is the
// sheet's again.
TEST_F(HubViewTypingTest, F4OpensTheSheetsOwnListAloneAndEscGivesTheKeyboardBack)
{
    // Column 14 holds the balancing type, a list cell, and the click gives it the focus that F4
    // needs.
    HubClickCell(Stations(), 14, 7);
    HubKey(Qt::Key_F4);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(qobject_cast<CDlgComboBoxHM*>(popup)) << popup->metaObject()->className();
    EXPECT_FALSE(Stations()->DropDownList()) << "the grid's own list stays closed";
    HubKey(Qt::Key_Escape);
    EXPECT_FALSE(QApplication::activePopupWidget());
    // The focus may be on the sheet or on a widget inside it, so both are accepted, but it must be
    // visible: a hidden list that kept the focus would swallow the next keys.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(focus->isVisible());
    EXPECT_TRUE(focus == Stations() || Stations()->isAncestorOf(focus)) << focus->metaObject()->className();
}
