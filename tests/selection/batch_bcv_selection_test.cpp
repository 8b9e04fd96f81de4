// Batch selection of balancing-and-control valves: the Kv target and the row's Dp, the usable
// Kvs of the two kinds, the two groups with their distances, and the on-off row's second try.

#include "selection/batchselectbcv.h"

#include "catalogue/product.h"
#include "core/hydraulics.h"
#include "project/techparam.h"
#include "selection/batchselcriteria.h"
#include "selection/indselpipes.h"
#include "selection_support.h"

#include <cmath>

namespace {
using TP = CDS_TechnicalParameter;

// Combined valves of type "BCVT" in "BALCTRLVALV_TAB", each with a characteristic whose Kv rises
// linearly from 0 at setting 0 to its Kvs at setting 4; control properties "CP_FIRST" (last
// integer 2) and "CP_SECOND" (0), both proportional; a pipe of each size DN 15 to DN 65.
class BatchBCv : public PipeSuggestion {
protected:
    void SetUp() override
    {
        PipeSuggestion::SetUp();
        CatalogueText t;
        t.Table("BCVTYPE_TAB").Entry("BCVT", "BCVTYPE_TAB", "BCV", "1").Entry("OTHER", "BCVTYPE_TAB", "Other", "2");
        t.Add(QStringLiteral("new:CDB_ControlProperties(CP_FIRST)->\n{\n0\n3\n2\n0\n1\n2\n}\n"));
        t.Add(QStringLiteral("new:CDB_ControlProperties(CP_SECOND)->\n{\n0\n3\n2\n0\n1\n0\n}\n"));
        t.Table("BALCTRLVALV_TAB");
        Read(t);
        CTable* series = AddSeries("SERIES");
        for (const char* size : {"DN_15", "DN_20", "DN_25", "DN_32", "DN_40", "DN_50", "DN_65"})
            AddPipe(series, size, size, 0.001 * QByteArray(size).mid(3).toDouble());
        m_Ribbon.series = series;
        SetIndSelPipes(&m_Ribbon);
        m_Criteria.Below65.TypeID = m_Criteria.Above50.TypeID = QStringLiteral("BCVT");
        m_Criteria.CtrlType = 0;
    }
    void TearDown() override
    {
        SetIndSelPipes(nullptr);
        PipeSuggestion::TearDown();
    }
    void Valve(const char* ID, double Kvs, const char* props = "CP_FIRST", const char* size = "DN_25")
    {
        const QByteArray charID = QByteArray("VC_") + ID;
        const QByteArray top = "4\\" + QByteArray::number(Kvs, 'g', 17);
        const QByteArray keys[] = {QByteArray("CDB_ControlValve::CtrlPropID=") + props,
                                   QByteArray("CDB_RegulatingValve::CharactID=") + charID,
                                   QByteArray("CDB_KelProduct::SizeID=") + size};
        CatalogueText t;
        t.ValveChar(charID.constData(), {"0\\0", top.constData()});
        t.Object("CDB_ControlValve", ID, "BALCTRLVALV_TAB",
                 {"CDB_Product::TypeID=BCVT", keys[0].constData(), keys[1].constData(), keys[2].constData()});
        Read(t);
    }
    // The flow (m3/s) that needs the Kv at the Dp, in the fixture's water.
    double FlowFor(double Kv, double Dp) const { return Kv * std::sqrt(Dp / m_Water.GetDens()) / 36000.0; }
    QString Row(CBatchSelectBCVList& list, double q, double Dp, const char* pipe = "DN_25")
    {
        m_Ribbon.pipe = dynamic_cast<CDB_Pipe*>(m_Pipes.Get(QString::fromLatin1(pipe)).MP);
        m_Code = list.SelectBCv(q, Dp, &m_Criteria);
        return list.GetBestProduct() ? list.GetBestProduct()->GetIDPtr().ID : QString();
    }

    TestRibbon m_Ribbon;
    BatchSelCriteria m_Criteria;
    int m_Code = 0;
};

TEST_F(BatchBCv, RowsWithoutDpUseTheMinimumDpOfTheirControlAndOnOffTriesLoosely)
{
    // Both valves are proportional: an on-off row finds them only with the loose test.
    Valve("BCV_A", 2.1);
    Valve("BCV_B", 3.0);
    const struct {
        int ctrlType;
        double DpMin;
    } cases[] = {{1, 2000}, {0, 10000}};
    for (const auto& c : cases) {
        m_Criteria.CtrlType = c.ctrlType;
        CBatchSelectBCVList list(&m_Water);
        // The flow that needs Kv 2.0 at DpMin: the 2.1 valve is nearest.
        EXPECT_EQ(Row(list, FlowFor(2.0, c.DpMin), 0), QStringLiteral("BCV_A")) << c.ctrlType;
        EXPECT_EQ(m_Code, CBatchSelectBaseList::eChosen);
        ASSERT_EQ(list.GetSuggestions().size(), 2u) << "the first attempt's suggestions are gone";
        for (CSelectedBase* s : list.GetSuggestions())
            EXPECT_EQ(static_cast<CSelectedValve*>(s)->GetDp(), c.DpMin);
        EXPECT_EQ(list.GetRowDp(), c.DpMin);
    }
}

TEST_F(BatchBCv, FirstKindValvesUseFourFifthsOfTheirKvsAboveDpMin)
{
    // Kv 2.0 needed. At 5 kPa both valves open below DpMin (10 kPa): 2.2 is nearest. At 50 kPa
    // the 2.2 valve opens at 41 kPa, can use 1.76 only and drops to group 2; 4.0 (3.2) wins.
    Valve("BCV_22", 2.2);
    Valve("BCV_40", 4.0);
    for (const auto& [Dp, expected] : {std::pair{5000.0, "BCV_22"}, std::pair{50000.0, "BCV_40"}}) {
        CBatchSelectBCVList list(&m_Water);
        EXPECT_EQ(Row(list, FlowFor(2.0, Dp), Dp), QString::fromLatin1(expected)) << Dp;
        for (CSelectedBase* s : list.GetSuggestions())
            EXPECT_EQ(static_cast<CSelectedValve*>(s)->GetDp(), Dp);
    }
}

TEST_F(BatchBCv, SecondKindValvesFitUpToTheNeededKvAndBelowDpMax)
{
    const struct {
        double Dp;
        std::pair<const char*, double> valves[2];
        const char* expected;
    } cases[] = {
        // 2.001 exceeds Kv 2.0 by more than 0.0001: group 2, though nearer than 1.5.
        {10000, {{"BCV_2001", 2.001}, {"BCV_15", 1.5}}, "BCV_15"},
        // Both in group 2; 1.9 opens at 111 kPa, above "CVMaxDpProp": 0.1 + 10000 behind 0.5.
        {100000, {{"BCV_19", 1.9}, {"BCV_25", 2.5}}, "BCV_25"},
    };
    for (const auto& c : cases) {
        for (const auto& [ID, Kvs] : c.valves)
            Valve(ID, Kvs, "CP_SECOND");
        CBatchSelectBCVList list(&m_Water);
        EXPECT_EQ(Row(list, FlowFor(2.0, c.Dp), c.Dp), QString::fromLatin1(c.expected)) << c.Dp;
        for (const auto& [ID, Kvs] : c.valves)
            Tab("BALCTRLVALV_TAB")->Remove(m_DB.Get(QString::fromLatin1(ID)));
    }
}

TEST_F(BatchBCv, Group2IsTriedWhenGroup1MatchesNothing)
{
    // The DN 65 valve fits (group 1) but is matched against the large-size type; the DN 50 one
    // is too small (group 2) and is the row's valve.
    TechParams()->SetValue(TP::eSizeShiftAbove, 1);
    m_Criteria.Above50.TypeID = QStringLiteral("OTHER");
    Valve("BCV_65", 4.0, "CP_FIRST", "DN_65");
    Valve("BCV_50", 1.6, "CP_FIRST", "DN_50");
    CBatchSelectBCVList list(&m_Water);
    EXPECT_EQ(Row(list, FlowFor(2.0, 5000), 5000, "DN_50"), QStringLiteral("BCV_50"));
    EXPECT_EQ(m_Code, CBatchSelectBaseList::eChosen);
}

TEST_F(BatchBCv, ValvesWithoutCharacteristicAreNeverSuggested)
{
    CatalogueText t;
    t.Object("CDB_ControlValve", "BCV_NOCHAR", "BALCTRLVALV_TAB",
             {"CDB_Product::TypeID=BCVT", "CDB_ControlValve::CtrlPropID=CP_FIRST", "CDB_KelProduct::SizeID=DN_25"});
    Read(t);
    CBatchSelectBCVList list(&m_Water);
    EXPECT_EQ(Row(list, FlowFor(2.0, 5000), 5000), QString());
    EXPECT_EQ(m_Code, CBatchSelectBaseList::eNoSuggestion);
    EXPECT_TRUE(list.GetSuggestions().empty());
}
} // namespace
