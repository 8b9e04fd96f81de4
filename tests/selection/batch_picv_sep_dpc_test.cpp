// Batch selection of pressure-independent control valves, separators and Dp controllers with
// their measuring valves: the candidate tests, the size restrictions, each kind's best choice
// and relaxation, and rows on the shipped catalogue.

#include "selection/batchselectbv.h"
#include "selection/batchselectdpc.h"
#include "selection/batchselectpicv.h"
#include "selection/batchselectsep.h"

#include "catalogue/dpcontroller.h"
#include "catalogue/product.h"
#include "core/hydraulics.h"
#include "selection_support.h"

#include <iostream>

namespace {
using TP = CDS_TechnicalParameter;
using R = CBatchSelectBaseList;

// Builds one "name=value" key for a product when the value is known only at run time; fixed keys
// are written out as literals beside it.
QByteArray Key(const char* name, const QByteArray& value) { return QByteArray(name) + '=' + value; }

// ---------------------------------------------------------------------------------------------
// PICVs

// Two PICV types (A sorts before B), water of 1000 kg/m3 (1 m3/h through a Kv of 1 takes
// 100 kPa), proportional two-way control properties that fit the scheme, and characteristics
// whose Dpmin is their Fc.
class BatchPicv : public BatchSelection {
protected:
    // The entries are read here because the products which the tests create later refer to them by
    // ID: type, family, control properties and characteristic. The criteria are set last and
    // describe what Picv builds by default, so a plain Picv matches at the first level and a test
    // changes only the field it is about.
    void SetUp() override
    {
        BatchSelection::SetUp();
        // The round density keeps the arithmetic simple: 1 m3/h through a Kv of 5 takes (1/5)^2 x
        // 100 kPa = 4 kPa.
        m_Water.SetDens(1000);
        CatalogueText t;
        t.Table("PICVTYPE_TAB").Entry("PT_A", "PICVTYPE_TAB", "A", "1").Entry("PT_B", "PICVTYPE_TAB", "B", "2");
        t.Entry("FAM_P", "FAMILY_TAB", "P", "1").Entry("FAM_LQV-RNP", "FAMILY_TAB", "LQV", "2");
        t.Table("PICTRLVALV_TAB");
        t.CtrlProps("CP_PICV", 0, 0, 2).CtrlProps("CP_3WAY", 1, 0, 2).CtrlProps("CP_ONOFF", 0, 0, 0);
        // Presetting ratios at 1 m3/h: about 0.4 (12 kPa), 0.9 (20 kPa), 0.6 (10 kPa).
        t.PicvChar("PC_12", 7.07, 12000).PicvChar("PC_20", 2.47, 20000).PicvChar("PC_30", 2, 30000);
        // The ratio is the flow over what the Kv passes at Dpmin: 5 x sqrt(0.1) = 1.58 m3/h, so 1
        // m3/h gives 0.63. PC_10B has the numbers of PC_10 under another ID, so two valves can
        // differ in nothing but which characteristic they name. PC_10REC differs from them by its
        // last argument, the high minimum recommended setting.
        t.PicvChar("PC_10", 5, 10000).PicvChar("PC_10B", 5, 10000).PicvChar("PC_10REC", 5, 10000, 0.002, 3.9);
        // PC_2 needs 15 kPa less than a 17 kPa valve would, which places it between PC_12 and
        // PC_20 for the margin test. PC_QLOW ends at 0.5 m3/h, half of the default row flow.
        t.PicvChar("PC_2", 10, 2000).PicvChar("PC_QLOW", 5, 10000, 0.5 * kM3h);
        // A Qmax curve from setting 0 at 0.36 m3/h: that flow has presetting 0.
        t.Add(QStringLiteral("new:CDB_PICVCharacteristic(PC_QCURVE)->\n{\n{\n{\n0\n0\n}\n0\n0\n1\n0\\0.1\n4\\5\n}\n"
                             "10000\n10000\n0.0005\n1\n0\\0.0001\n4\\0.0005\n}\n"));
        // Must come before the first Picv call, whose keys name the entries read here.
        Read(t);
        // Both size parts ask for the same thing, so a row's outcome does not depend on which part
        // applies to a valve until a test makes them differ.
        m_Criteria.Below65.TypeID = m_Criteria.Above50.TypeID = QStringLiteral("PT_A");
        m_Criteria.Below65.FamilyID = m_Criteria.Above50.FamilyID = QStringLiteral("FAM_P");
        m_Criteria.Below65.ConnectID = m_Criteria.Above50.ConnectID = QStringLiteral("CONN_T");
        m_Criteria.CtrlType = 0;
    }
    // A PICV of type A, family P, threaded; the further keys win.
    void Picv(const char* ID, const char* size, const char* ch, std::vector<QByteArray> more = {})
    {
        // These defaults fit the criteria of SetUp; a call states only the size, the
        // characteristic and what deviates.
        std::vector<QByteArray> keys = {"CDB_Product::TypeID=PT_A",          "CDB_Product::FamilyID=FAM_P",
                                        "CDB_KelProduct::ConnectID=CONN_T",  Key("CDB_KelProduct::SizeID", size),
                                        "CDB_HydroThing::Pmax=0\\1600000",   "CDB_HydroThing::Tmax=120",
                                        "CDB_ControlValve::CtrlPropID=CP_PICV", Key("CDB_PIControlValve::PICVCharID", ch)};
        // Appended behind the defaults because a later key overrides an earlier one: NOPROPS
        // passes CtrlPropID=NO_ID after CtrlPropID=CP_PICV and ends up without control properties.
        keys.insert(keys.end(), more.begin(), more.end());
        Product("CDB_PIControlValve", ID, "PICTRLVALV_TAB", keys);
    }
    // Runs one row and returns its result code. The table is cut down to the given valves and the
    // ribbon gets its pipe before the selection, which draws its candidates from the one and its
    // size window from the other. The flow is given in m3/h and converted to m3/s here.
    int Row(CBatchSelectPICvList& list, const QStringList& IDs, const char* pipe = "DN_25", double m3h = 1)
    {
        OnlyInTable("PICTRLVALV_TAB", IDs);
        m_Ribbon.pipe = Pipe(pipe);
        return list.SelectPICv(m3h * kM3h, &m_Criteria);
    }
};

// A case offers a single valve, so a rejection shows as eNoSuggestion and cannot be hidden by
// another candidate. Apart from the first, a case departs from the accepted valve OK in one
// respect: its flow, its properties or the row's control type.
TEST_F(BatchPicv, CandidatesNeedPresettingSchemeTypeControlAndFlow)
{
    Picv("OK", "DN_25", "PC_10");
    // The curve starts at 0.0001 m3/s = 0.36 m3/h with setting 0. A row at exactly that flow
    // therefore gets presetting 0 and is refused, while 0.72 m3/h lies further up the curve and is
    // accepted.
    Picv("QCURVE", "DN_25", "PC_QCURVE");
    Picv("HIDDEN", "DN_25", "PC_10");
    Get<CData>("HIDDEN")->SetHidden(true);
    Picv("NOPROPS", "DN_25", "PC_10", {"CDB_ControlValve::CtrlPropID=NO_ID"});
    Picv("THREEWAY", "DN_25", "PC_10", {"CDB_ControlValve::CtrlPropID=CP_3WAY"});
    Picv("TYPE_B", "DN_25", "PC_10", {"CDB_Product::TypeID=PT_B"});
    Picv("ONOFF", "DN_25", "PC_10", {"CDB_ControlValve::CtrlPropID=CP_ONOFF"});
    Picv("QLOW", "DN_25", "PC_QLOW");
    struct Case {
        const char* name;
        const char* valve;
        double m3h;
        int ctrlType;
        int result;
    } cases[] = {
        {"a valve for the row", "OK", 1, 0, R::eChosen},
        {"presetting -1: the flow below its Kv range", "OK", 0.01, 0, R::eNoSuggestion},
        {"presetting 0", "QCURVE", 0.36, 0, R::eNoSuggestion},
        {"presetting above 0 on the same curve", "QCURVE", 0.72, 0, R::eChosen},
        {"not selectable", "HIDDEN", 1, 0, R::eNoSuggestion},
        {"no control properties", "NOPROPS", 1, 0, R::eNoSuggestion},
        {"three-way: not the scheme's function", "THREEWAY", 1, 0, R::eNoSuggestion},
        {"no type match", "TYPE_B", 1, 0, R::eNoSuggestion},
        {"an on-off valve in a proportional row", "ONOFF", 1, 0, R::eNoSuggestion},
        {"a proportional valve in an on-off row, loosely", "OK", 1, 1, R::eChosen},
        {"Qmax below the flow", "QLOW", 1, 0, R::eNoSuggestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in every case, since the on-off row would otherwise change the cases after it.
        m_Criteria.CtrlType = c.ctrlType;
        CBatchSelectPICvList list(&m_Water, 1);
        // The whole code is compared, so a valve found only by relaxing the criteria would fail
        // here. The on-off row thus accepts a proportional valve without the relaxed bit.
        EXPECT_EQ(Row(list, {c.valve}, "DN_25", c.m3h), c.result);
        EXPECT_EQ(BestID(list), c.result == R::eChosen ? QString::fromLatin1(c.valve) : QString());
        // A refused valve must not be listed as a suggestion either; having no best product is not
        // enough.
        EXPECT_EQ(list.GetSuggestions().size(), c.result == R::eChosen ? 1u : 0u);
    }

    // Without the reference scheme nothing is suggested.
    OnlyInTable("PICTRLVALV_TAB", {"OK"});
    // Held across the removal so that the same entry can be put back afterwards. The valve OK was
    // chosen at this flow and pipe in the first case, so the missing scheme alone explains the
    // empty result.
    IDPTR scheme = m_DB.Get(QStringLiteral("2WD_BV3"));
    Tab("CIRCSCHEME_TAB")->Remove(scheme);
    CBatchSelectPICvList list(&m_Water, 1);
    EXPECT_EQ(Row(list, {"OK"}), R::eNoSuggestion);
    Tab("CIRCSCHEME_TAB")->Insert(scheme, false);
}

// The window applies as it stands when a candidate lies inside it. Otherwise it grows on both
// sides to the nearest size that has a candidate, and what lies beyond is dropped.
TEST_F(BatchPicv, TheWindowOfTheRowsPipesWidensToTheNearestCandidates)
{
    // A DN 40 pipe (key 6) with one size either side: window [5, 7].
    TechParams()->SetValue(TP::eSizeShiftAbove, 1);
    // The lower shift is a signed offset: 6 - 1 = 5 and 6 + 1 = 7.
    TechParams()->SetValue(TP::eSizeShift, -1);
    // The digits in these IDs are the size keys: DN 15 is 2, DN 20 is 3, DN 32 is 5 and DN 80 is
    // 9. The characteristic is the same throughout, so only size can separate the valves.
    Picv("S3", "DN_20", "PC_10");
    Picv("S2", "DN_15", "PC_10");
    Picv("S5", "DN_32", "PC_10");
    Picv("S9", "DN_80", "PC_10");
    // Without a size there is no key to compare with the window, yet the valve must survive when
    // it is the only one.
    Picv("NOSIZE", "NO_ID", "PC_10");
    struct Case {
        const char* name;
        QStringList valves;
        QStringList kept;
        const char* best;
    } cases[] = {
        {"sizes 3 and 9 only: [3, 9], both stay", {"S3", "S9"}, {"S3", "S9"}, "S3"},
        {"the nearest below only", {"S2", "S3", "S9"}, {"S3", "S9"}, "S3"},
        {"one inside: the others go", {"S3", "S5", "S9"}, {"S5"}, "S5"},
        {"a single valve without size stays", {"NOSIZE"}, {"NOSIZE"}, "NOSIZE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBatchSelectPICvList list(&m_Water, 1);
        EXPECT_EQ(Row(list, c.valves, "DN_40"), R::eChosen);
        // With S2, S3 and S9 the window [5, 7] is empty. It widens down to 3 and up to 9, so S2
        // falls outside although it was a candidate.
        EXPECT_EQ(Kept(list), c.kept);
        // S3 beats S9 because they need the same 10 kPa: a larger valve has to save more than the
        // margin to replace a smaller one.
        EXPECT_EQ(BestID(list), QString::fromLatin1(c.best));
        EXPECT_EQ(list.GetCount(), int(c.kept.size()));
    }
}

// The candidates are compared in sort order, and a later one has to earn its place. At equal size
// it wins by being opened further, provided the Dpmin values lie within 15 kPa. A larger size wins
// only by needing over 15 kPa less. Consecutive sizes of FAM_LQV-RNP across DN 50 follow a rule of
// their own that favours the smaller valve.
TEST_F(BatchPicv, TheBestWeighsDpminOpeningAndSizeWithinTheMargin)
{
    // One size either side of the pipe.
    TechParams()->SetValue(TP::eSizeShiftAbove, 1);
    // For the DN 25 pipe this admits DN 20 to DN 32, for the DN 50 pipe DN 40 to DN 65. Both
    // valves of a pair are therefore inside the window, as the count of 2 below confirms.
    TechParams()->SetValue(TP::eSizeShift, -1);
    // Priority 1 sorts a valve after one of priority 0 of the same size.
    Picv("S12", "DN_25", "PC_12");
    // The priority makes S20 the challenger and S12 the valve to beat. S20 wins with 1 / (2.47 x
    // sqrt(0.2)) = 0.91 against 0.41 for S12.
    Picv("S20", "DN_25", "PC_20", {"CDB_Product::PriorityLevel=1"});
    Picv("S20_0", "DN_25", "PC_20");
    // At a ratio of about 0.91 this valve is opened further than S12 as well, so only the Dpmin
    // difference of 30 - 12 = 18 kPa, above the margin of 15, keeps it from winning.
    Picv("S30", "DN_25", "PC_30", {"CDB_Product::PriorityLevel=1"});
    Picv("L2", "DN_32", "PC_2");
    // Consecutive sizes of "FAM_LQV-RNP" across DN 50: the DN 65 valve (type A) sorts first.
    const std::vector<QByteArray> rnp = {"CDB_Product::FamilyID=FAM_LQV-RNP"};
    // Shares PC_10 with R50 but not with R50B. That difference alone turns the choice from the DN
    // 65 valve to the DN 50 one.
    Picv("R65", "DN_65", "PC_10", rnp);
    Picv("R25", "DN_25", "PC_10", rnp);
    for (const auto& [ID, ch] : {std::pair{"R50", "PC_10"}, std::pair{"R50B", "PC_10B"}, std::pair{"R50REC", "PC_10REC"}}) {
        std::vector<QByteArray> keys = rnp;
        // Added behind the family key and passed on as further keys, so it overrides the default
        // type PT_A.
        keys.push_back("CDB_Product::TypeID=PT_B");
        Picv(ID, "DN_50", ch, keys);
    }
    struct Case {
        const char* name;
        QStringList valves;
        const char* pipe;
        bool rnp;
        const char* best;
    } cases[] = {
        {"same size, 12 then 20 kPa, ratios 0.4 and 0.9: the further opened", {"S12", "S20"}, "DN_25", false, "S20"},
        {"same size beyond the margin: the first stays", {"S12", "S30"}, "DN_25", false, "S12"},
        {"a larger one needing 15 kPa less: 20 > 2 + 15", {"S20_0", "L2"}, "DN_25", false, "L2"},
        {"a larger one within the margin: 12 < 2 + 15", {"S12", "L2"}, "DN_25", false, "S12"},
        {"FAM_LQV-RNP sharing a characteristic: the larger stays", {"R65", "R50"}, "DN_50", true, "R65"},
        {"FAM_LQV-RNP with its own characteristic: the smaller wins", {"R65", "R50B"}, "DN_50", true, "R50B"},
        {"FAM_LQV-RNP preset below its minimum recommended setting", {"R65", "R50REC"}, "DN_50", true, "R65"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The DN 50 valves are of type B and the DN 65 valve is of type A. Asking for PT_B in
        // Below65 while Above50 keeps PT_A lets both match at the first level; with one type for
        // both parts, one of the pair would be left out and the count would not be 2.
        m_Criteria.Below65.TypeID = QLatin1String(c.rnp ? "PT_B" : "PT_A");
        m_Criteria.Below65.FamilyID = m_Criteria.Above50.FamilyID = QLatin1String(c.rnp ? "FAM_LQV-RNP" : "FAM_P");
        CBatchSelectPICvList list(&m_Water, 1);
        EXPECT_EQ(Row(list, c.valves, c.pipe), R::eChosen);
        EXPECT_EQ(BestID(list), QString::fromLatin1(c.best));
        // The best flag must sit on the winner alone: a valve that led for a while and was then
        // replaced may not keep it.
        EXPECT_EQ(Flagged(list, CSelectedBase::eBest), QStringList{QString::fromLatin1(c.best)});
        EXPECT_EQ(list.GetCount(), 2);
    }

    // Only the matches of the first level with a match are suggested: another family leaves the
    // type alone, and the best carries the relaxed flag.
    m_Criteria.Below65 = m_Criteria.Above50;
    // Both parts ask for PT_A again, the last case having left PT_B in Below65. R25 matches type
    // and family, while S12 and S20 match the type only and belong to a later level, so they are
    // not suggested at all.
    m_Criteria.Below65.FamilyID = m_Criteria.Above50.FamilyID = QStringLiteral("FAM_LQV-RNP");
    CBatchSelectPICvList list(&m_Water, 1);
    EXPECT_EQ(Row(list, {"S12", "S20", "R25"}, "DN_25"), R::eChosen);
    EXPECT_EQ(BestID(list), QStringLiteral("R25")) << "the one valve of the family";
    EXPECT_EQ(list.GetCount(), 1);
    // No valve has this family, so the first level finds nothing. The search goes on to a level
    // that ignores the family, and the result code carries eRelaxed besides eChosen.
    m_Criteria.Below65.FamilyID = m_Criteria.Above50.FamilyID = QStringLiteral("FAM_NONE");
    CBatchSelectPICvList relaxed(&m_Water, 1);
    EXPECT_EQ(Row(relaxed, {"S12", "S20"}, "DN_25"), R::eChosen | R::eRelaxed);
    ASSERT_TRUE(relaxed.GetBestProduct());
    // Both bits of the mask have to be set; other flags on the suggestion are left open.
    EXPECT_EQ(relaxed.GetBestProduct()->GetFlags() & 0x8001u, 0x8001u);
}

// ---------------------------------------------------------------------------------------------
// Separators

// A dirt-separator type and family; separators of DN 25 with a fixed Kv of 10 and the flows
// given in m3/h.
class BatchSep : public BatchSelection {
protected:
    // Sets up what Sep relies on: its type, family and table must have been read before a
    // separator names them. The criteria match a default Sep completely, so eChosen without the
    // relaxed bit is the normal outcome.
    void SetUp() override
    {
        BatchSelection::SetUp();
        CatalogueText t;
        t.Table("SEPTYPE_TAB").Entry("SEPT_D", "SEPTYPE_TAB", "Dirt", "1").Entry("SEPT_A", "SEPTYPE_TAB", "Air", "2");
        t.Entry("FAM_S", "FAMILY_TAB", "S", "1");
        t.Table("SEPARATOR_TAB");
        Read(t);
        // The fields are given by position: type, family, body material, connection and version
        // come first. The body material stays empty because the separators made here have none
        // set.
        m_Criteria.Below65 = {QStringLiteral("SEPT_D"), QStringLiteral("FAM_S"), QString(), QStringLiteral("CONN_T"),
                              QStringLiteral("VERS_STD"), QString()};
        // The large-size criteria take no part.
        m_Criteria.Above50.TypeID = QStringLiteral("SEPT_A");
    }
    // Reads a characteristic of the separator's own, named after its ID, and then creates the
    // separator that refers to it. The parameters run nominal, largest, smallest flow, while the
    // catalogue text wants smallest, nominal, largest.
    void Sep(const char* ID, double qNom, double qMax = 3, double qMin = 0.1, std::vector<QByteArray> more = {})
    {
        const QByteArray ch = QByteArray("QDP_") + ID;
        CatalogueText t;
        // Seventeen significant digits are enough to restore a double exactly. The EDGE case needs
        // this: its Qmax of 2 m3/h has to equal the row's flow and not lie a rounding step above
        // it.
        t.Add(QStringLiteral("new:CDB_QDpCharacteristic(%1)->\n{\n{\n0\n0\n}\n%2\n%3\n%4\n0\n10\n}\n")
                  .arg(QString::fromLatin1(ch))
                  .arg(qMin * kM3h, 0, 'g', 17)
                  .arg(qNom * kM3h, 0, 'g', 17)
                  .arg(qMax * kM3h, 0, 'g', 17));
        // The characteristic has to be in the database before the product that names it is
        // created.
        Read(t);
        std::vector<QByteArray> keys = {"CDB_Product::TypeID=SEPT_D",       "CDB_Product::FamilyID=FAM_S",
                                        "CDB_Product::VersionID=VERS_STD",  "CDB_KelProduct::ConnectID=CONN_T",
                                        "CDB_KelProduct::SizeID=DN_25",     "CDB_HydroThing::Tmax=110",
                                        Key("CDB_Separator::CharactID", ch)};
        keys.insert(keys.end(), more.begin(), more.end());
        Product("CDB_Separator", ID, "SEPARATOR_TAB", keys);
    }
    // Offers only the given separators on a DN 25 pipe, their own size, so the size window does
    // not decide these tests. The flow is 2 m3/h unless stated.
    int Row(CBatchSelectSeparatorList& list, const QStringList& IDs, double m3h = 2)
    {
        OnlyInTable("SEPARATOR_TAB", IDs);
        m_Ribbon.pipe = Pipe("DN_25");
        return list.SelectSeparator(m3h * kM3h, &m_Criteria);
    }
};

// Separators whose Qmin exceeds the flow are removed first. Of the rest, the smallest nominal flow
// at or above the design flow wins. If there is none, the largest nominal flow below it wins, but
// only with a Qmax strictly above the flow. Otherwise the suggestions stay listed without a choice
// and the code is eNoChoice.
TEST_F(BatchSep, TheNominalFlowNearestAboveWinsElseTheNearestBelowThatCarriesTheFlow)
{
    Sep("N10", 1.0);
    Sep("N15", 1.5);
    Sep("N25", 2.5);
    // Equal to N25 except for the priority, which sorts it later. The case names it first, so the
    // result shows that the sort key settles the tie and not the order of the list.
    Sep("N25B", 2.5, 3, 0.1, {"CDB_Product::PriorityLevel=1"});
    Sep("N40", 4.0, 6);
    // Nominal flow below the row's 2 m3/h and Qmax exactly equal to it: the comparison is strict,
    // so the separator is kept but not chosen.
    Sep("EDGE", 1.5, 2.0);
    // Its nominal 3.0 would be nearer to 2.0 than the 4.0 of N40, so it would win if its Qmin of
    // 2.5 did not remove it.
    Sep("QMIN", 3.0, 6, 2.5);
    struct Case {
        const char* name;
        QStringList separators;
        int result;
        const char* best;
        QStringList kept;
    } cases[] = {
        {"1.5, 2.5, 4.0 for 2.0: 2.5", {"N15", "N25", "N40"}, R::eChosen, "N25", {"N15", "N25", "N40"}},
        {"1.0 and 1.5 only: 1.5", {"N10", "N15"}, R::eChosen, "N15", {"N10", "N15"}},
        {"nominal below and Qmax = q: never chosen", {"EDGE"}, R::eNoChoice, "", {"EDGE"}},
        {"equal nominal flows: the earlier key", {"N25B", "N25"}, R::eChosen, "N25", {"N25", "N25B"}},
        {"Qmin above the flow: removed", {"QMIN", "N40"}, R::eChosen, "N40", {"N40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBatchSelectSeparatorList list(&m_Water, 1);
        EXPECT_EQ(Row(list, c.separators), c.result);
        EXPECT_EQ(BestID(list), QString::fromLatin1(c.best));
        EXPECT_EQ(Kept(list), c.kept);
        EXPECT_EQ(list.GetCount(), int(c.kept.size()));
    }
    // The suggestion takes the separator's pressure drop at the design flow.
    CBatchSelectSeparatorList list(&m_Water, 1);
    Row(list, {"N25"});
    ASSERT_TRUE(list.GetBestProduct());
    // The 10 is the fixed Kv that Sep writes into the characteristic. At 1000 kg/m3 this would be
    // (2/10)^2 x 100 kPa = 4 kPa.
    EXPECT_NEAR(list.GetBestProduct()->GetDp(), CalcDpFromQKv(2 * kM3h, 10, m_Water.GetDens()), 1e-9);
    EXPECT_DOUBLE_EQ(list.GetBestProduct()->GetQ(), 2 * kM3h);
}

// With no connection asked for, a separator without one matches at once, and one with a connection
// matches only after relaxation. NOCONN therefore beats CONN although its nominal 4.0 is further
// from the 2 m3/h than 2.5: the match level comes before the nominal flow.
TEST_F(BatchSep, AnEmptyConnectionMatchesOtherConnectionsFromTheThirdLevel)
{
    Sep("CONN", 2.5);
    Sep("NOCONN", 4.0, 6, 0.1, {"CDB_KelProduct::ConnectID=NO_ID"});
    m_Criteria.Below65.ConnectID.clear();
    struct Case {
        QStringList separators;
        int result;
        const char* best;
    } cases[] = {
        {{"CONN"}, R::eChosen | R::eRelaxed, "CONN"},
        {{"CONN", "NOCONN"}, R::eChosen, "NOCONN"},
    };
    for (const Case& c : cases) {
        CBatchSelectSeparatorList list(&m_Water, 1);
        EXPECT_EQ(Row(list, c.separators), c.result) << c.best;
        EXPECT_EQ(BestID(list), QString::fromLatin1(c.best));
    }
}

// ---------------------------------------------------------------------------------------------
// Dp controllers

// Two controller types and families, water of 998.2 kg/m3, controllers of DN 25 by their Dp
// fully open at 1 m3/h and their controllable range; measuring valves of "FAM_MV" DN 20 to 32
// and one of "FAM_VEMO", both families in "MEASVALV_TAB".
class BatchDpC : public BatchSelection {
protected:
    // Builds two catalogues in one, since a controller row also selects a measuring valve:
    // controllers with their types and families, and regulating valves with the entries that mark
    // families as measuring valves. The two minimum pressure drops are set here because the
    // expected values in the tests are computed from them.
    void SetUp() override
    {
        BatchSelection::SetUp();
        m_Water.SetDens(998.2);
        CatalogueText t;
        t.Table("DPCTYPE_TAB").Entry("DT_A", "DPCTYPE_TAB", "A", "1").Entry("DT_B", "DPCTYPE_TAB", "B", "2");
        t.Entry("FAM_D1", "FAMILY_TAB", "D1", "1").Entry("FAM_D2", "FAMILY_TAB", "D2", "2");
        t.Table("DPCONTR_TAB");
        t.Table("RVTYPE_TAB").Entry("RVTYPE_BV", "RVTYPE_TAB", "BV", "1");
        t.Entry("FAM_MV", "FAMILY_TAB", "MV", "3", "RVTYPE_BV").Entry("FAM_VEMO", "FAMILY_TAB", "VEMO", "4", "RVTYPE_BV");
        t.Table("REGVALV_TAB").Table("MEASVALV_TAB");
        // These entries make both families measuring families. VEMO_25 is thus left out later
        // because of its family and not for want of an entry.
        t.Entry("MEAS_MV", "MEASVALV_TAB", "VERS_STD", "FAM_MV").Entry("MEAS_VEMO", "MEASVALV_TAB", "VERS_STD", "FAM_VEMO");
        Read(t);
        // One characteristic serves all the measuring valves: at 1 m3/h it spans 50 kPa at its
        // smallest Kv to 2 kPa at its largest.
        Char("VC", KvFor(50000), KvFor(2000));
        // Skipping the three characters of "DN_" leaves the number, so DN_20 becomes MV_20.
        for (const char* size : {"DN_20", "DN_25", "DN_32"})
            Mv(QByteArray("MV_").append(size + 3).constData(), size, "FAM_MV");
        // Same size as the row's pipe and same type as MV_25, so nothing but its family can
        // exclude it.
        Mv("VEMO_25", "DN_25", "FAM_VEMO");
        m_Criteria.Below65 = {QStringLiteral("DT_A"), QStringLiteral("FAM_D1"), QStringLiteral("BDY_BR"),
                              QStringLiteral("CONN_T"), QStringLiteral("VERS_STD"), QString()};
        m_Criteria.Above50 = m_Criteria.Below65;
        m_BvCriteria.Below65.TypeID = m_BvCriteria.Above50.TypeID = QStringLiteral("RVTYPE_BV");
        // An open controller has to take at least 5 kPa. The 3 kPa is the least a measuring valve
        // gets, and it is also added to the Dp to stabilise on the secondary side.
        TechParams()->SetValue(TP::eDpCMinDp, 5000);
        TechParams()->SetValue(TP::eValvMinDp, 3000);
    }
    void Mv(const char* ID, const char* size, const char* family)
    {
        Product("CDB_RegulatingValve", ID, "REGVALV_TAB",
                {"CDB_Product::TypeID=RVTYPE_BV", Key("CDB_Product::FamilyID", family), "CDB_Product::VersionID=VERS_STD",
                 Key("CDB_KelProduct::SizeID", size), "CDB_KelProduct::ConnectID=CONN_T", "CDB_HydroThing::Pmax=0\\1600000",
                 "CDB_HydroThing::Tmax=120", "CDB_RegulatingValve::CharactID=VC"});
    }
    // A controller fully open at dpFO (Pa, 1 m3/h), range [dplMin, dplMax] Pa, flows 0.036 to
    // qMax m3/h; the further keys win.
    void Controller(const char* ID, double dpFO, double dplMin = 5000, double dplMax = 60000, double qMax = 36,
                    std::vector<QByteArray> more = {})
    {
        const QByteArray ch = QByteArray("CH_") + ID;
        // The largest Kv is derived from the wanted pressure drop: 6000 Pa at 1 m3/h needs 10 x
        // sqrt(998.2 / 6000) = 4.08. The tests can then name controllers by their Dp fully open
        // and expect that number back.
        const double Kvm = KvFor(dpFO);
        CatalogueText t;
        t.Add(QStringLiteral("new:CDB_DpCCharacteristic(%1)->\n{\n{\n0\n0\n}\n%2\\%3\n1\n2000\n%4\\%5\n%6\\%7\n}\n")
                  .arg(QString::fromLatin1(ch))
                  .arg(Kvm / 10, 0, 'g', 17)
                  .arg(Kvm, 0, 'g', 17)
                  .arg(dplMin, 0, 'g', 17)
                  .arg(dplMax, 0, 'g', 17)
                  .arg(0.036 * kM3h, 0, 'g', 17)
                  .arg(qMax * kM3h, 0, 'g', 17));
        Read(t);
        std::vector<QByteArray> keys = {"CDB_Product::TypeID=DT_A",          "CDB_Product::FamilyID=FAM_D1",
                                        "CDB_Product::VersionID=VERS_STD",   "CDB_KelProduct::ConnectID=CONN_T",
                                        "CDB_KelProduct::BodyMaterialID=BDY_BR", "CDB_KelProduct::SizeID=DN_25",
                                        "CDB_HydroThing::Pmax=0\\1600000",   "CDB_HydroThing::Tmax=120",
                                        Key("CDB_DpController::CharactID", ch)};
        keys.insert(keys.end(), more.begin(), more.end());
        Product("CDB_DpController", ID, "DPCONTR_TAB", keys);
    }
    // Runs a row at a fixed 1 m3/h, the flow for which Controller derives its Kv. Whether branchDp
    // or kvs counts is decided by DpStab in the criteria, so a test sets that first.
    int Row(CBatchSelectDpCList& list, const QStringList& IDs, double branchDp, double kvs = 0)
    {
        OnlyInTable("DPCONTR_TAB", IDs);
        m_Ribbon.pipe = Pipe("DN_25");
        return list.SelectDpC(kM3h, branchDp, kvs, &m_Criteria, &m_BvCriteria);
    }
    // Null when the run chose nothing or the best is not a CSelectedValve; callers check it before
    // reading values.
    static const CSelectedValve* Best(const CBatchSelectBaseList& list)
    {
        return dynamic_cast<const CSelectedValve*>(list.GetBestProduct());
    }

    // The list hands back a pointer to this very record through GetBvCriteria, so it has to
    // outlive the list. As a fixture member it outlives the lists local to a test.
    BatchSelCriteria m_BvCriteria;
};

// The Dp to stabilise is the branch Dp or, with DpStab 1, the drop of the control valve at its
// Kvs; the secondary side adds ValvMinDp. The location asked for overrides the record's side, 0
// for primary and 1 for secondary, and -1 takes the side from the record.
TEST_F(BatchDpC, TheDpToStabilizeFollowsTheRecordsChoiceAndSide)
{
    Controller("GOOD", 6000);
    // 1 m3/h through Kvs 4: (36000 q / 4)^2 rho = 6.25 x 998.2 Pa.
    const double B = 6238.75;
    // An unusable Dp gives -1 before anything is added: a branch of -1000 Pa on the secondary side
    // does not become 2000 Pa.
    struct Case {
        const char* name;
        int stab, mvLoc;
        double branch, kvs;
        int location;
        double expected;
        int result;
    } cases[] = {
        {"control valve Kvs 4, primary", 1, 0, 0, 4, -1, B, R::eChosen},
        {"control valve Kvs 4, secondary: + ValvMinDp", 1, 1, 0, 4, -1, B + 3000, R::eChosen},
        {"secondary record, primary asked", 1, 1, 0, 4, 0, B, R::eChosen},
        {"branch 8 kPa", 0, 0, 8000, 0, -1, 8000, R::eChosen},
        {"branch 8 kPa, secondary asked", 0, 0, 8000, 0, 1, 11000, R::eChosen},
        {"negative branch Dp", 0, 0, -1000, 0, -1, -1, R::eNoSuggestion},
        {"negative branch Dp, secondary", 0, 1, -1000, 0, -1, -1, R::eNoSuggestion},
        {"control valve without Kvs", 1, 0, 0, 0, -1, -1, R::eNoSuggestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Criteria.DpStab = c.stab;
        m_Criteria.MvLoc = c.mvLoc;
        CBatchSelectDpCList list(&m_Water, 1);
        EXPECT_EQ(Row(list, {"GOOD"}, c.branch, c.kvs), c.result);
        // Asked after the run, because the list takes the record, flow and Dp from it. The answer
        // remains available when the run found no controller.
        EXPECT_NEAR(list.GetDpToStabilize(c.location), c.expected, 1e-6);
    }
    // Either record missing.
    CBatchSelectDpCList list(&m_Water, 1);
    // A missing record or a zero flow is refused as bad input, distinct from eNoSuggestion. As
    // none of these calls gets as far as keeping a record, the Dp asked for below is still -1.
    EXPECT_EQ(list.SelectDpC(kM3h, 8000, 0, &m_Criteria, nullptr), R::eBadInput);
    EXPECT_EQ(list.SelectDpC(kM3h, 8000, 0, nullptr, &m_BvCriteria), R::eBadInput);
    EXPECT_EQ(list.SelectDpC(0, 8000, 0, &m_Criteria, &m_BvCriteria), R::eBadInput);
    EXPECT_EQ(list.GetDpToStabilize(-1), -1) << "no record yet";
}

// Two stages remove controllers: the flow range decides whether one becomes a candidate, and then
// the Dp fully open and the controllable range decide whether it stays. Among the survivors, the
// lowest Dp fully open wins.
TEST_F(BatchDpC, ControllersWithoutRoomOrTooLargeAreDroppedTheLowestDpFullyOpenWins)
{
    Controller("GOOD", 6000);
    Controller("BIG", 9000);
    // Its 4 kPa would be the lowest and win over BIG's 9 kPa, were it not below the 5 kPa minimum.
    Controller("LOWFO", 4000);
    Controller("NARROW", 6000, 5000, 7000);
    // The row's 1 m3/h is above this Qmax of 0.5 m3/h.
    Controller("QFAR", 6000, 5000, 60000, 0.5);
    struct Case {
        const char* name;
        QStringList controllers;
        int result;
        const char* best;
        QStringList kept;
    } cases[] = {
        // Kept in size order, the table's order within a size.
        {"by Dp fully open", {"BIG", "GOOD"}, R::eChosen, "GOOD", {"BIG", "GOOD"}},
        {"Dp fully open 4 kPa under a 5 kPa DpCMinDp", {"LOWFO", "BIG"}, R::eChosen, "BIG", {"BIG"}},
        {"Dplmax below the branch Dp", {"NARROW", "BIG"}, R::eChosen, "BIG", {"BIG"}},
        {"the flow above Qmax: no candidate", {"QFAR"}, R::eNoSuggestion, "", {}},
        {"every candidate dropped", {"LOWFO", "NARROW"}, R::eNoSuggestion, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBatchSelectDpCList list(&m_Water, 1);
        EXPECT_EQ(Row(list, c.controllers, 8000), c.result);
        EXPECT_EQ(BestID(list), QString::fromLatin1(c.best));
        EXPECT_EQ(Kept(list), c.kept);
        if (Best(list)) {
            // The first value of the chosen valve is its Dp fully open at the row's flow, which
            // here equals the number given to Controller.
            EXPECT_NEAR(Best(list)->GetValue1(), c.best == QLatin1String("GOOD") ? 6000 : 9000, 1e-6);
            EXPECT_TRUE(list.GetBvList()) << "a measuring valve for the chosen controller";
        } else {
            EXPECT_EQ(list.GetBvList(), nullptr) << "no controller, no measuring valve";
        }
    }
}

// When the smallest controllable Dp lies above the Dp B of the branch, the measuring valve has to
// take up the difference. On the primary side the suggestion is flagged and the difference is
// raised to ValvMinDp if smaller: 10 - 8 = 2 kPa becomes 3, and 15 - 8 = 7 stays. On the secondary
// side it is counted from B itself, not from B + 3 kPa, and no flag is set.
TEST_F(BatchDpC, AControllerThatCannotGoDownToTheDpLeavesTheRestToItsMeasuringValve)
{
    Controller("MIN10", 6000, 10000);
    Controller("MIN15", 6000, 15000);
    struct Case {
        const char* name;
        const char* controller;
        int mvLoc;
        double branch;
        bool flag;
        double mvDp;  // 0: none given
        double rowDp; // the measuring-valve list's Dp
    } cases[] = {
        {"branch 8 kPa, primary, Dplmin 10 kPa: max(3, 2) kPa", "MIN10", 0, 8000, true, 3000, 3000},
        {"branch 8 kPa, primary, Dplmin 15 kPa: 7 kPa", "MIN15", 0, 8000, true, 7000, 7000},
        {"secondary side: Dplmin - B without the flag", "MIN15", 1, 8000, false, 7000, 7000},
        {"branch above Dplmin: no Dp for the measuring valve", "MIN10", 0, 20000, false, 0, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Criteria.MvLoc = c.mvLoc;
        CBatchSelectDpCList list(&m_Water, 1);
        EXPECT_EQ(Row(list, {c.controller}, c.branch), R::eChosen);
        ASSERT_TRUE(Best(list));
        EXPECT_EQ(Best(list)->IsFlagSet(CSelectedBase::eBatchDpC), c.flag);
        // The entry in the list has to agree with the best product, so the flag is checked on
        // both.
        EXPECT_EQ(list.GetSelected().begin()->second->IsFlagSet(CSelectedBase::eBatchDpC), c.flag)
            << "the flag survives the entry step";
        EXPECT_DOUBLE_EQ(Best(list)->GetValue2(), c.mvDp);
        ASSERT_TRUE(list.GetBvList());
        // The measuring valve's list runs with the Dp left to it. When the controller leaves none,
        // as with a branch of 20 kPa over a Dplmin of 10, it runs with the 3 kPa of ValvMinDp.
        EXPECT_DOUBLE_EQ(list.GetBvList()->GetRowDp(), c.rowDp);
    }
}

// Type, body material and version steer the levels, and the family has no say. Within the level
// that matches, and also when nothing matches, the lowest Dp fully open decides.
TEST_F(BatchDpC, TheFamilyIsNeverComparedAndTheLastLevelsTakeTheLowestDpFullyOpen)
{
    Controller("GOOD", 6000);
    // Only the body material and the higher Dp set it apart from GOOD. It can therefore win only
    // where BDY_CI counts, as in the second case, despite 9 kPa against 6.
    Controller("BIG", 9000, 5000, 60000, 36, {"CDB_KelProduct::BodyMaterialID=BDY_CI"});
    struct Case {
        const char* name;
        const char* family;
        const char* type;
        const char* body;
        const char* version;
        int result;
        const char* best;
    } cases[] = {
        {"another family still matches at the first level", "FAM_D2", "DT_A", "BDY_BR", "VERS_STD", R::eChosen, "GOOD"},
        {"another type: body material and version (0x14)", "FAM_D1", "DT_B", "BDY_CI", "VERS_STD", 0x0A, "BIG"},
        {"another type and body: version alone (0x04)", "FAM_D1", "DT_B", "BDY_NONE", "VERS_STD", 0x0A, "GOOD"},
        {"nothing matches: the lowest Dp fully open", "FAM_D1", "DT_B", "BDY_NONE", "VERS_LF", 0x0A, "GOOD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The four fields are written in every case so that nothing carries over. Setting Below65
        // is enough, as the controllers and the pipe are DN 25.
        m_Criteria.Below65.FamilyID = QLatin1String(c.family);
        m_Criteria.Below65.TypeID = QLatin1String(c.type);
        m_Criteria.Below65.BodyMaterialID = QLatin1String(c.body);
        m_Criteria.Below65.VersionID = QLatin1String(c.version);
        CBatchSelectDpCList list(&m_Water, 1);
        EXPECT_EQ(Row(list, {"GOOD", "BIG"}, 8000), c.result);
        EXPECT_EQ(BestID(list), QString::fromLatin1(c.best));
    }
}

// Valves for the chosen controller are drawn from the size window, or only from the controller's
// own size when eMvWithSameSize is set. VEMO_25 fits both ways and must be missing from both
// answers.
TEST_F(BatchDpC, MeasuringValvesComeFromTheMeasuringFamiliesExceptVemo)
{
    Controller("GOOD", 6000);
    // The measuring valves' window: DN 20 to DN 32 around the DN 25 pipe.
    TechParams()->SetValue(TP::eSizeShiftAbove, 1);
    TechParams()->SetValue(TP::eSizeShift, -1);
    for (int sameSize : {0, 1}) {
        SCOPED_TRACE(sameSize);
        TechParams()->SetValue(TP::eMvWithSameSize, sameSize);
        CBatchSelectDpCList list(&m_Water, 1);
        ASSERT_EQ(Row(list, {"GOOD"}, 20000), R::eChosen);
        ASSERT_TRUE(list.GetBvList());
        QStringList offered = Kept(*list.GetBvList());
        // Sorted because this test is about which valves are offered and not about their order.
        offered.sort();
        EXPECT_EQ(offered, sameSize ? QStringList{"MV_25"} : QStringList({"MV_20", "MV_25", "MV_32"}));
        EXPECT_FALSE(BestID(*list.GetBvList()).isEmpty());
        EXPECT_EQ(list.GetBvCriteria(), &m_BvCriteria);
    }
    // A new run starts without the previous measuring valve.
    CBatchSelectDpCList list(&m_Water, 1);
    Row(list, {"GOOD"}, 20000);
    ASSERT_TRUE(list.GetBvList());
    // The same list object is run again, this time with a negative branch Dp that ends the run
    // early. The measuring valve list of the first run must be gone even then, or it would be read
    // as belonging to this row.
    EXPECT_EQ(Row(list, {"GOOD"}, -5), R::eNoSuggestion);
    EXPECT_EQ(list.GetBvList(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The shipped catalogue through the ribbon's steel series and no pipe size.
class ShippedBatchKinds : public ShippedBatch {};

// Checks against the shipped catalogue that a row gets a product of the type asked for. Relaxation
// is allowed, so the result is tested through kNoProductMask and not against eChosen. The IDs and
// codes are only printed, so a change in the catalogue's choice does not fail the test.
TEST_F(ShippedBatchKinds, RowsGetAPicvASeparatorAndADpControllerWithItsMeasuringValve)
{
    BatchSelCriteria picv;
    picv.Below65.TypeID = picv.Above50.TypeID = QStringLiteral("PICVTYPE_STD");
    picv.CtrlType = 0;
    BatchSelCriteria sep;
    sep.Below65.TypeID = QStringLiteral("SEPTYPE_DIRT");
    BatchSelCriteria dpc;
    dpc.Below65.TypeID = dpc.Above50.TypeID = QStringLiteral("DPCTYPE_STD");
    BatchSelCriteria mv;
    mv.Below65.TypeID = mv.Above50.TypeID = QStringLiteral("RVTYPE_BV");
    for (double m3h : {1.0, 2.0, 4.0}) {
        SCOPED_TRACE(m3h);
        CBatchSelectPICvList p(&water, 1);
        const int rp = p.SelectPICv(m3h * kM3h, &picv);
        EXPECT_EQ(rp & R::kNoProductMask, 0) << rp;
        ASSERT_TRUE(ProductOf(p));
        EXPECT_EQ(ProductOf(p)->GetTypeIDPtr().ID, QStringLiteral("PICVTYPE_STD"));

        CBatchSelectSeparatorList s(&water, 1);
        const int rs = s.SelectSeparator(m3h * kM3h, &sep);
        EXPECT_EQ(rs & R::kNoProductMask, 0) << rs;
        ASSERT_TRUE(ProductOf(s));
        EXPECT_EQ(ProductOf(s)->GetTypeIDPtr().ID, QStringLiteral("SEPTYPE_DIRT"));

        CBatchSelectDpCList d(&water, 1);
        const int rd = d.SelectDpC(m3h * kM3h, 20000, 0, &dpc, &mv);
        EXPECT_EQ(rd & R::kNoProductMask, 0) << rd;
        ASSERT_TRUE(ProductOf(d));
        ASSERT_TRUE(d.GetBvList());
        // The list must exist, but its best valve may be null, which the output below allows for.
        CDB_KelProduct* valve = ProductOf(*d.GetBvList());
        std::cout << "[ answer ] batch rows at " << m3h << " m3/h: PICV " << ProductOf(p)->GetIDPtr().ID.toStdString()
                  << " (code " << rp << "), separator " << ProductOf(s)->GetIDPtr().ID.toStdString() << " (code " << rs
                  << "), DpC " << ProductOf(d)->GetIDPtr().ID.toStdString() << " (code " << rd << ") with "
                  << (valve ? valve->GetIDPtr().ID.toStdString() : std::string("no measuring valve")) << "\n";
    }
}
} // namespace
