// The pick lists of the control valve, the shut-off valve's attributes and the terminal unit's
// definitions, opened at a cell of a test sheet: what they list, which row is best or current,
// and what a choice writes into the module.
#include "networksheet_support.h"

#include "catalogue/cvkinds.h"
#include "catalogue/multistring.h"
#include "catalogue/product.h"
#include "core/database.h"
#include "core/units.h"
#include "network/components/cv.h"
#include "network/components/sv.h"
#include "network/components/termunit.h"
#include "network/module/location.h"
#include "network/module/schemeroles.h"
#include "network_ui/picklists/dlgcomboboxhm.h"
#include "platform/ui/ssgrid.h"

#include <QTest>

using namespace networksheet_test;

namespace {

// Fixture for the pick list tests. SetUp shows the sheet and makes one CDlgComboBoxHM on it; a
// test then calls Circuit() to build and compute a network and fill the sheet, Open() to show a
// list for that circuit, and Choose() to write a row's choice into the module. Circuit() has to
// come before Open(), because the list opens at a cell of the built sheet.
class CvPickListTest : public NetworkSheetTest {
protected:
    // The sheet row given to OpenAtCell. All lists open here, in the valve name column, whatever
    // their kind.
    static constexpr int kCvRow = 8;

    void SetUp() override
    {
        NetworkSheetTest::SetUp();
        m_Sheet->show();
        // A failed assertion returns from SetUp before m_List is made, so TearDown has to test the
        // pointer.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_Sheet.get()));
        m_List = std::make_unique<CDlgComboBoxHM>(m_Sheet.get());
    }
    void TearDown() override
    {
        // A test that ends with its list still open, by a failed assertion for example, is closed
        // here.
        if (m_List && m_List->IsWindowCreated())
            m_List->CloseAndNotify();
        // The list was constructed on the sheet, which the base TearDown destroys, so the list has
        // to go first.
        m_List.reset();
        NetworkSheetTest::TearDown();
    }
    // A computed circuit of 200 l/h and 5 kPa (or the terminal unit's Dp) of the scheme, on a
    // DN 20 pipe.
    CDS_HydroMod* Circuit(const char* scheme, const char* cls = "CDS_Hm2W", double tuDp = 5000)
    {
        // Each call makes its own Root and Sub, so a test that calls Circuit() in a loop gets a
        // circuit without the locks and choices of the previous round.
        CDS_HydroMod* sub = Network(0);
        sub->SetInitialized(true);
        sub->GetParentModule()->SetInitialized(true);
        CDS_HydroMod* hm = Add(sub, 1, cls);
        hm->SetHMName(QStringLiteral("C1"));
        hm->SetModule(false);
        hm->SetSchemeIDPtr(Ref(scheme), true);
        if (!hm->GetpTermUnit())
            hm->CreateTermUnit();
        // Flow is in m3/s: 200 l/h is 0.2 m3/h, and 0.2 / 3600 is about 5.6e-5 m3/s.
        hm->GetpTermUnit()->SetQ(0.2 / 3600, false);
        hm->GetpTermUnit()->SetDp(etudpDp, tuDp, 0, false);
        hm->CreatePipes(false, ePipePrim | ePipeDistS);
        hm->GetpCircuitPipe()->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
        hm->GetpDistrSupplyPipe()->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
        hm->GetpCircuitPipe()->SetLength(4, false);
        hm->SetInitialized(true);
        // Computing comes after all inputs are set and before the sheet is built. Tests read the
        // valve's candidates straight after this without computing again.
        sub->ComputeAll();
        Build(sub);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(m_Sheet->ActivateSheet(CSheetHMCalc::SheetCircuits));
        m_Sheet->ExpandAllColumnGroups();
        QCoreApplication::processEvents();
        return hm;
    }
    // False when no list opens for the circuit, which some tests expect.
    bool Open(CDS_HydroMod* hm, int kind) { return m_List->OpenAtCell(hm, kind, CSheetHMCalc::Circ_CvName, kCvRow); }
    CSpreadComboBox* List() { return m_List->GetList(); }
    QString Cell(int col, int row) { return List()->GetCellText(col, row); }
    int Rows() { return SSGetMaxRows(List()); }
    bool Shown(int col) { return !SSIsColHidden(List(), col); }
    // Selects and applies but does not close, so a test can still ask IsModified() and must close
    // the list itself before opening the next one.
    void Choose(int row)
    {
        List()->SelectItem(row);
        m_List->ApplyChoice();
    }
    // First row whose column 1 is exactly the text. Rows count from 1, so 0 means not found.
    int RowOf(const QString& text)
    {
        for (int r = 1; r <= Rows(); ++r)
            if (Cell(1, r) == text)
                return r;
        return 0;
    }

    std::unique_ptr<CDlgComboBoxHM> m_List;
};

// Restores the user's valve-coefficient unit.
class PlUnitGuard {
public:
    explicit PlUnitGuard(int index) : m_Units(CreateUnitDB()), m_Previous(m_Units.GetDefaultUnitIndex(PHYS_VALVCOEFF))
    {
        m_Units.SetDefaultUnitIndex(PHYS_VALVCOEFF, index);
    }
    // Runs on an early return from a failed ASSERT too, so the unit, which lives in the shared
    // unit database, does not leak into other tests.
    ~PlUnitGuard() { m_Units.SetDefaultUnitIndex(PHYS_VALVCOEFF, m_Previous); }

private:
    // Has to stay declared before m_Previous: members are initialised in declaration order, and
    // m_Previous is read through this reference.
    CUnitDatabase& m_Units;
    int m_Previous;
};

TEST_F(CvPickListTest, TheKvsListShowsTheSeriesOfTheUsersUnitWithTheBestValueGreen)
{
    CDS_HydroMod* c = Circuit("2WD_BV1");
    // Values that keep their 1/100 key through the SI round trip and the best-Kvs rounding.
    const struct {
        // Values are in the user's unit. With Cv about 1.156 times Kv, 2.89 and 4.62 match Kvs 2.5
        // and 4, but the best value 1.16 matches Kvs 1 and not 1.6, so the two cases mark
        // different valves.
        int unit;
        const char *series, *present, *best, *chosen;
    } cases[] = {{0, "REYNARD_SERIES", "2.5", "1.6", "4"}, {1, "CV_SERIES", "2.89", "1.16", "4.62"}};
    for (const auto& k : cases) {
        // Set before any conversion below, since ConvertUserToSI and ConvertSIToUser are given the
        // quantity but no unit. It holds until the end of this round.
        PlUnitGuard guard(k.unit);
        const auto* series = dynamic_cast<CDB_MultiString*>(GetCatalogueDatabase()->Get(QLatin1String(k.series)).MP);
        ASSERT_TRUE(series);
        CDS_HydroMod::CCv* cv = c->GetpCV();
        cv->SetKelCv(false);
        c->SetLock(eCV, true);
        cv->SetKvs(ConvertUserToSI(PHYS_VALVCOEFF, QString::fromLatin1(k.present).toDouble()));
        // Set by hand, so the expected green row does not depend on what the computation found.
        c->GetpCV()->SetBestKvs(ConvertUserToSI(PHYS_VALVCOEFF, QString::fromLatin1(k.best).toDouble()));
        ASSERT_TRUE(Open(c, PLK_CvKvs)) << k.unit;
        // This list has no heading rows: values start at row 1, while in the product lists they
        // start at row 3.
        ASSERT_EQ(Rows(), series->GetCount()) << k.unit;
        EXPECT_EQ(Cell(1, 1), series->GetStrings().begin()->second) << k.unit;
        const int best = RowOf(QLatin1String(k.best)), present = RowOf(QLatin1String(k.present));
        ASSERT_GT(best, 0) << k.unit;
        ASSERT_GT(present, 0) << k.unit;
        // Comparing the two conditions checks both directions: the best row is green and no other
        // row is, the present value's included.
        for (int r = 1; r <= Rows(); ++r)
            EXPECT_EQ(quint32(List()->GetBackColor(1, r)) == PL_COLOR_BEST, r == best) << k.unit << " row " << r;
        EXPECT_EQ(List()->GetSelectedRow(), present) << k.unit;

        // Another value is stored and locks the valve.
        const int chosen = RowOf(QLatin1String(k.chosen));
        ASSERT_GT(chosen, 0) << k.unit;
        Choose(chosen);
        EXPECT_TRUE(m_List->IsModified());
        // The value went from text to SI and back, so it is compared with a tolerance.
        EXPECT_NEAR(ConvertSIToUser(PHYS_VALVCOEFF, c->GetpCV()->GetStoredKvs()), QString::fromLatin1(k.chosen).toDouble(), 1e-9);
        EXPECT_TRUE(c->IsLocked(eCV));
        m_List->CloseAndNotify();
    }
}

TEST_F(CvPickListTest, AKvsOffTheSeriesOrNoBestValueMarksNothing)
{
    CDS_HydroMod* c = Circuit("2WD_BV1");
    PlUnitGuard guard(0);
    c->GetpCV()->SetKelCv(false);
    c->SetLock(eCV, true);
    c->GetpCV()->SetKvs(1.234);
    c->GetpCV()->SetBestKvs(0.0);
    ASSERT_TRUE(Open(c, PLK_CvKvs));
    int green = 0;
    for (int r = 1; r <= Rows(); ++r)
        green += quint32(List()->GetBackColor(1, r)) == PL_COLOR_BEST;
    EXPECT_EQ(green, 0);
    // Rows count from 1, so zero or a negative number means no current row.
    EXPECT_LE(List()->GetSelectedRow(), 0);
}

TEST_F(CvPickListTest, ProductsOfANonPresettableValveShowNameSizeKvsAndDpWithTheBestGreen)
{
    CDS_HydroMod* c = Circuit("2WD_BV1");
    CDS_HydroMod::CCv* cv = c->GetpCV();
    ASSERT_TRUE(cv && cv->IsKelCv() && !cv->IsPresettable());
    ASSERT_FALSE(cv->GetCandidateMap().empty());
    ASSERT_TRUE(Open(c, PLK_CvProduct));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Name"));
    EXPECT_EQ(Cell(7, 1), QStringLiteral("Kvs"));
    EXPECT_EQ(Cell(8, 1), QStringLiteral("Dp"));
    for (int col : {1, 2, 7, 8})
        EXPECT_TRUE(Shown(col)) << col;
    // Column 6 is the setting and 9 is Fc, neither of which applies to this valve; 3 to 5 are the
    // attribute columns.
    for (int col : {3, 4, 5, 6, 9})
        EXPECT_FALSE(Shown(col)) << col;
    // Two heading rows, then one row per candidate: three candidates give 5 rows, the first at row
    // 3.
    EXPECT_EQ(Rows(), 2 + int(cv->GetCandidateMap().size()));
    const auto* best = dynamic_cast<const CDB_Product*>(cv->GetBestCvIDPtr().MP);
    ASSERT_TRUE(best);
    int bestRow = 0;
    for (int r = 3; r <= Rows(); ++r) {
        if (quint32(List()->GetBackColor(1, r)) == PL_COLOR_BEST)
            bestRow = r;
    }
    ASSERT_GT(bestRow, 2);
    EXPECT_EQ(Cell(1, bestRow), best->GetName());

    // Another product is taken and locks the valve.
    if (Rows() > 3) {
        // Any product row but the best: row 4 if the best is at 3, else row 3. The check on Rows()
        // makes sure that row 4 exists.
        const int other = bestRow == 3 ? 4 : 3;
        const QString name = Cell(1, other);
        Choose(other);
        EXPECT_TRUE(m_List->IsModified());
        EXPECT_EQ(dynamic_cast<const CDB_Product*>(c->GetpCV()->GetCvIDPtr().MP)->GetName(), name);
        EXPECT_TRUE(c->IsLocked(eCV));
    }
}

TEST_F(CvPickListTest, APressureIndependentValveHeadsFcAndShowsOnlyTheAttributesThatDiffer)
{
    CDS_HydroMod* c = Circuit("2WD_PICV");
    CDS_HydroMod::CCv* cv = c->GetpCV();
    ASSERT_TRUE(cv && cv->IsPICv() && cv->IsPresettable());
    ASSERT_TRUE(Open(c, PLK_CvProduct));
    EXPECT_EQ(Cell(9, 1), QStringLiteral("Fc"));
    // The second heading row holds units. Its text can be read although the column is hidden.
    EXPECT_EQ(Cell(6, 2), QStringLiteral("turns"));
    EXPECT_FALSE(Shown(6)) << "the setting column";
    EXPECT_FALSE(Shown(7)) << "no Kvs for a presettable valve";
    EXPECT_TRUE(Shown(9));
    const auto* present = dynamic_cast<const CDB_KelProduct*>(c->GetpCV()->GetCvIDPtr().MP);
    ASSERT_TRUE(present);
    // A column stays when some candidate's text differs from the present product's.
    for (int col : {3, 4, 5}) {
        bool differs = false;
        // Comparing with the first product row is enough: if all rows equal it, no two rows
        // differ. Texts A, A, B keep the column; A, A, A or a single candidate hide it.
        for (int r = 3; r <= Rows(); ++r)
            differs = differs || Cell(col, r) != Cell(col, 3);
        EXPECT_EQ(Shown(col), differs) << col;
    }
}

// The shipped combined valves control 10 kPa at least.
constexpr double kDpToStabilise = 15000;

TEST_F(CvPickListTest, TheCombinedValveListsItsCandidatesWithDplRangeAndSetting)
{
    // The default 5 kPa would be below the 10 kPa these valves need, so the terminal unit gets 15
    // kPa.
    CDS_HydroMod* c = Circuit("2WD_DPCBCV", "CDS_Hm2W", kDpToStabilise);
    CDS_HydroMod::CCv* cv = c->GetpCV();
    ASSERT_TRUE(cv && cv->IsDpCBCV());
    ASSERT_TRUE(Open(c, PLK_DpCBCvProduct));
    const QStringList header = {"Name", "Size", "Type", "Connect", "Version", "Dpl range", "Preset."};
    for (int col = 1; col <= header.size(); ++col)
        EXPECT_EQ(Cell(col, 1), header[col - 1]) << col;
    EXPECT_EQ(Cell(7, 2), QStringLiteral("turns"));
    ASSERT_EQ(Rows(), 2 + int(cv->GetCandidateMap().size()));
    const auto* present = dynamic_cast<const CDB_DpCBCValve*>(cv->GetCvIDPtr().MP);
    ASSERT_TRUE(present);
    // Rows are matched to the candidates by name: the shipped ones differ in size.
    const auto candidateOf = [&](int r) -> const CDB_DpCBCValve* {
        // Reads the name from the open list, so it works only while the list still shows these
        // rows. The first candidate of that name is taken.
        for (const auto& [key, p] : cv->GetCandidateMap())
            if (p->GetName() == Cell(1, r))
                return dynamic_cast<const CDB_DpCBCValve*>(p);
        return nullptr;
    };
    int best = 0;
    for (int r = 3; r <= Rows(); ++r) {
        const auto* p = candidateOf(r);
        ASSERT_TRUE(p) << r;
        EXPECT_EQ(Cell(6, r), p->FormatDplRange(cv->GetQ(), false)) << r;
        // The colour is expected exactly when IsDplInRange() gives 0; any other result must leave
        // the text in another colour.
        EXPECT_EQ(quint32(List()->GetForeColor(6, r)) == PL_COLOR_OUTOFRANGE, cv->IsDplInRange(p) == 0) << r;
        if (quint32(List()->GetBackColor(1, r)) == PL_COLOR_BEST)
            best = r;
        // Compares addresses: the candidate map and the valve's product are expected to point at
        // the same catalogue object.
        if (p == present) {
            EXPECT_EQ(List()->GetSelectedRow(), r);
        }
    }
    ASSERT_GT(best, 0);
    EXPECT_TRUE(cv->IsBestCv(candidateOf(best)));
    // The shipped candidates share type, connection and version: those columns go.
    for (int col : {3, 4, 5})
        EXPECT_FALSE(Shown(col)) << col;

    // Another candidate is taken and locks the valve.
    if (Rows() > 3) {
        const int other = best == 3 ? 4 : 3;
        // Looked up before the choice, because the lookup depends on the list's text and on the
        // candidate map, and the choice may change either.
        const CData* chosen = candidateOf(other);
        Choose(other);
        EXPECT_TRUE(m_List->IsModified());
        EXPECT_EQ(c->GetpCV()->GetCvIDPtr().MP, chosen);
        EXPECT_TRUE(c->IsLocked(eCV));
    }
}

TEST_F(CvPickListTest, TheCombinedValveKeepsAPresentProductOutsideItsCandidatesAsTheCurrentRow)
{
    CDS_HydroMod* c = Circuit("2WD_DPCBCV", "CDS_Hm2W", kDpToStabilise);
    CDS_HydroMod::CCv* cv = c->GetpCV();
    ASSERT_TRUE(cv && cv->IsDpCBCV() && !cv->GetCandidateMap().empty());
    const CDB_KelProduct* outside = nullptr;
    // Takes the last of the three that exists and is not a candidate; if the 15 alone is listed,
    // that is the 25.
    for (const char* id : {"DPCBCV_KD_15", "DPCBCV_KD_20", "DPCBCV_KD_25"}) {
        const auto* p = dynamic_cast<const CDB_KelProduct*>(Ref(id).MP);
        bool listed = false;
        for (const auto& [key, candidate] : cv->GetCandidateMap())
            listed = listed || candidate == p;
        if (p && !listed)
            outside = p;
    }
    // Whether such a product exists depends on the shipped catalogue and the flow, so its absence
    // skips the test rather than failing it.
    if (!outside)
        GTEST_SKIP() << "every shipped combined valve is a candidate at this flow";
    c->SetLock(eCV, true);
    cv->SetCvIDPtr(outside->GetIDPtr());
    ASSERT_TRUE(Open(c, PLK_DpCBCvProduct));
    // Two heading rows, the candidates, and one row appended for the present product: with two
    // candidates that is 5 rows, and row 5 is current.
    EXPECT_EQ(Rows(), 3 + int(cv->GetCandidateMap().size()));
    EXPECT_EQ(List()->GetSelectedRow(), Rows());
    EXPECT_EQ(Cell(1, Rows()), outside->GetName());
}

TEST_F(CvPickListTest, APresentProductOutsideTheCandidatesLeavesNoCurrentRow)
{
    CDS_HydroMod* c = Circuit("2WD_BV1");
    CDS_HydroMod::CCv* cv = c->GetpCV();
    ASSERT_TRUE(cv && !cv->GetCandidateMap().empty());
    // A DN 50 valve for 200 l/h never ranks.
    cv->SetCvIDPtr(Ref("CV_KV2_50_40"));
    // Checks the premise: if the valve did rank, it would have a row of its own and the checks
    // below would mean nothing.
    for (const auto& [rank, p] : cv->GetCandidateMap())
        ASSERT_NE(p, cv->GetCvIDPtr().MP);
    ASSERT_TRUE(Open(c, PLK_CvProduct));
    EXPECT_EQ(Rows(), 2 + int(cv->GetCandidateMap().size()));
    // Rows 1 and 2 are headings, so any result up to 2 means that no product is current. Unlike
    // the combined valve's list, this one gets no extra row.
    EXPECT_LE(List()->GetSelectedRow(), 2);
}

TEST_F(CvPickListTest, TheAttributeListsGiveOneEntryPerSortNumberAndRecordAnotherChoice)
{
    using CV = CDS_HydroMod::CCv;
    // Member pointers let one loop serve the three attributes: how the expected entries are
    // filled, what the valve has now, and where the user's choice is kept.
    const struct {
        int kind;
        int (CV::*fill)(std::map<int, CDB_StringID*>*) const;
        CDB_StringID* (CV::*present)() const;
        CDB_StringID* (CV::*chosen)() const;
    } cases[] = {
        {PLK_CvConnect, &CV::FillConnectList, &CV::GetCvConnect, &CV::GetUserChoiceConn},
        {PLK_CvVersion, &CV::FillVersionList, &CV::GetCvVersion, &CV::GetUserChoiceVers},
        {PLK_CvPN, &CV::FillPNList, &CV::GetCvPN, &CV::GetUserChoicePN},
    };
    for (const auto& k : cases) {
        CDS_HydroMod* c = Circuit("2WD_BV1");
        CV* cv = c->GetpCV();
        std::map<int, CDB_StringID*> expected;
        ASSERT_GT((cv->*k.fill)(&expected), 0) << k.kind;
        ASSERT_TRUE(Open(c, k.kind)) << k.kind;
        ASSERT_EQ(Rows(), int(expected.size())) << k.kind;
        int r = 1;
        // The map runs in ascending key order, so row r has to hold the r-th smallest sort number.
        for (const auto& [key, choice] : expected)
            EXPECT_EQ(Cell(1, r++), choice->GetString()) << k.kind;
        const int current = List()->GetSelectedRow();
        ASSERT_GT(current, 0) << k.kind;
        EXPECT_EQ(Cell(1, current), (cv->*k.present)()->GetString()) << k.kind;
        if (Rows() > 1) {
            // Locked first, so that the check below shows the choice releasing the lock. Choosing
            // an attribute frees the valve, while choosing a product locks it.
            c->SetLock(eCV, true);
            const int other = current == 1 ? 2 : 1;
            const QString text = Cell(1, other);
            Choose(other);
            EXPECT_TRUE(m_List->IsModified()) << k.kind;
            // Null would mean that no choice was recorded, so this is checked before the text is
            // read.
            ASSERT_TRUE((c->GetpCV()->*k.chosen)()) << k.kind;
            EXPECT_EQ((c->GetpCV()->*k.chosen)()->GetString(), text) << k.kind;
            EXPECT_FALSE(c->IsLocked(eCV)) << k.kind;
        }
        m_List->CloseAndNotify();
    }
}

TEST_F(CvPickListTest, TheSideListOpensOnlyForAThreeWayInjectionCircuit)
{
    EXPECT_FALSE(Open(Circuit("2WD_BV1"), PLK_CvLocation));
    CDS_HydroMod* c = Circuit("3WINJ_MIX", "CDS_Hm3WInj");
    ASSERT_TRUE(c->GetpCV());
    ASSERT_TRUE(Open(c, PLK_CvLocation));
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Automatic"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("On primary"));
    EXPECT_EQ(Cell(1, 3), QStringLiteral("On secondary"));
    EXPECT_GT(List()->GetSelectedRow(), 0);
}

TEST_F(CvPickListTest, TheActuatorListShowsItsHeaderAndAppliesNothing)
{
    CDS_HydroMod* c = Circuit("2WD_BV1");
    ASSERT_TRUE(c->GetpCV()->GetControlValve());
    ASSERT_TRUE(Open(c, PLK_CvActuator));
    // The heading alone, without any actuator row, so there is nothing to choose when
    // ApplyChoice() is called.
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Actuator"));
    EXPECT_EQ(Cell(4, 1), QStringLiteral("Fail safe"));
    m_List->ApplyChoice();
    EXPECT_FALSE(m_List->IsModified());
}

TEST_F(CvPickListTest, TheShutOffValveAttributesAreThoseOfTheSchemesSide)
{
    CDS_HydroMod* c = Circuit("2WD_BV1");
    // Side 1 is the supply; any other value takes the return valve. Either may be missing, and
    // then the list must refuse to open.
    CDS_HydroMod::CSV* sv = schemerole::SvSide(c->GetCircuitScheme()) == 1 ? c->GetpSupplySV() : c->GetpReturnSV();
    if (!sv) {
        EXPECT_FALSE(Open(c, PLK_SvType)) << "no shut-off valve, no list";
        return;
    }
    std::map<int, CDB_StringID*> types;
    ASSERT_GT(sv->FillTypeList(&types), 0);
    ASSERT_TRUE(Open(c, PLK_SvType));
    EXPECT_EQ(Rows(), int(types.size()));
}

TEST_F(CvPickListTest, TheFlowModesConvertThePowerAndTemperaturesToAPowerAndDifference)
{
    CDS_HydroMod* c = Circuit("2WD_BV1");
    CTermUnit* tu = c->GetpTermUnit();
    // 5000 W with 70 and 50 degrees. The choice below must keep the power and turn the
    // temperatures into their difference, 70 - 50 = 20.
    tu->SetPTsTr(5000, 70, 50);
    ASSERT_TRUE(Open(c, PLK_TuFlowMode));
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Flow"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("Flow (P/DT)"));
    EXPECT_LE(List()->GetSelectedRow(), 0) << "power with temperatures is not offered";
    Choose(2);
    EXPECT_TRUE(m_List->IsModified());
    double P = 0, dT = 0;
    int mode = -1;
    tu->GetQInputs(&mode, &P, &dT);
    EXPECT_EQ(mode, etuqPdT);
    EXPECT_DOUBLE_EQ(P, 5000);
    EXPECT_DOUBLE_EQ(dT, 20);
    m_List->CloseAndNotify();

    // "Flow" on a given flow changes nothing.
    tu->SetQ(0.2 / 3600, false);
    ASSERT_TRUE(Open(c, PLK_TuFlowMode));
    EXPECT_EQ(List()->GetSelectedRow(), 1);
    Choose(1);
    // The same list object reported a change above, so this also requires that reopening it clears
    // the flag.
    EXPECT_FALSE(m_List->IsModified());
}

TEST_F(CvPickListTest, TheDpModesOfferTheReferencePointSecondAndTakeThePresentFlowAndDp)
{
    CDS_HydroMod* c = Circuit("2WD_BV1");
    CTermUnit* tu = c->GetpTermUnit();
    // Read before the choice, which has to carry these two values over as the reference point.
    const double q = tu->GetQ(), dp = tu->GetDp();
    ASSERT_TRUE(Open(c, PLK_TuDpMode));
    ASSERT_EQ(Rows(), 4);
    const char* texts[] = {"Dp", "Dp (QRef/DpRef)", "Dp (Kv)", "Dp (Cv)"};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(Cell(1, r + 1), QLatin1String(texts[r]));
    EXPECT_EQ(List()->GetSelectedRow(), 1);
    Choose(2);
    EXPECT_TRUE(m_List->IsModified());
    double dpRef = 0, qRef = 0;
    int mode = 0;
    // The pressure drop comes before the flow in the outputs; swapping them would compare pascals
    // with m3/s.
    tu->GetDpInputs(&mode, &dpRef, &qRef);
    EXPECT_EQ(mode, etudpQDpRef);
    EXPECT_DOUBLE_EQ(dpRef, dp);
    EXPECT_DOUBLE_EQ(qRef, q);
}

} // namespace
