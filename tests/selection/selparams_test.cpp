/*
 * Checks how a project's batch selection record gets its criteria from the stored profile and,
 * where the profile has no value, from the catalogue defaults of CPrjParams. Each test starts with
 * an emptied profile section and a newly initialised project, writes the profile values it needs,
 * calls a read or a refresh and compares the record's fields. A read replaces criteria that are
 * already filled, while a refresh fills only the empty ones. Expected control types come from a
 * catalogue query on the record's own criteria, so that query has to follow the read.
 */
#include "project/batchselparameter.h"
#include "project/prjparams.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "platform/settings.h"
#include "selection_support.h"

#include <climits>

namespace {
using P = CPrjParams;
using Batch = CDS_BatchSelParameter;
const QString kBatch = QStringLiteral("DlgBatchSelection");

// The batch record of a new project on the shipped catalogue, the profile section empty.
class ShippedBatchParams : public ShippedQueries {
protected:
    void SetUp() override
    {
        ShippedQueries::SetUp();
        // Emptied before Init, so that values left by an earlier run cannot reach the new record.
        Clear();
        ASSERT_TRUE(m_Project.Init());
        SetProjectDatabase(&m_Project);
        m_pBatch = dynamic_cast<Batch*>(m_Project.Get("PARAM_BATCHSEL").MP);
        ASSERT_TRUE(m_pBatch);
    }
    void TearDown() override
    {
        Clear();
        // m_Project is a member and goes with the fixture, so its registered address is withdrawn
        // while the project still exists.
        SetProjectDatabase(nullptr);
        ShippedQueries::TearDown();
    }
    static void Clear()
    {
        for (const QString& name : settings::ProfileValueNames(kBatch))
            settings::RemoveProfileValue(kBatch, name);
    }
    // The control type (and valve function) of the first valve of a kind matching the criteria,
    // as the record determines it; nullopt when there is none with control properties.
    static std::optional<std::pair<int, int>> FirstCtrl(int kind, const QString* c)
    {
        CSortedList list;
        // c must point at the first of six criteria strings that lie one after another; they are
        // passed on in that order.
        DB().GetCvList(&list, kind, false, false, 3, c[0], c[1], c[2], c[3], c[4], c[5], 4, -1, 3, 0, INT_MAX, 0, 0, false);
        QString text;
        void* data = nullptr;
        if (!list.GetFirst(text, data))
            return std::nullopt;
        // The list hands out untyped pointers. They are turned back into CData first, so that the
        // dynamic_cast can check the real type and give null for another kind of item.
        auto* valve = dynamic_cast<CDB_ControlValve*>(static_cast<CData*>(data));
        const CDB_ControlProperties* props = valve ? valve->GetCtrlProp() : nullptr;
        if (!props)
            return std::nullopt;
        return std::pair(props->GetCtrlType(), props->GetCvFunc());
    }
    // Gives the address of the first criterion only; FirstCtrl reads the five after it, so it
    // depends on the order in which the batch record declares them.
    static const QString* PICvSmall(const Batch& b) { return &b.m_PICvTypeBelow65ID; }
    static const QString* BCvSmall(const Batch& b) { return &b.m_BCvTypeBelow65ID; }

    CKelDatastruct m_Project;
    Batch* m_pBatch = nullptr;
};

TEST_F(ShippedBatchParams, CriteriaWithoutProfileTakeTheCatalogueDefaults)
{
    P defaults(nullptr);
    defaults.SetDefaults(true);
    // Neither this value nor the pipe size is in the profile, and both must come through the read
    // unchanged.
    m_pBatch->m_iBvRadioFlow = 1;
    m_pBatch->m_PipeSizeID = QStringLiteral("SIZE");
    m_pBatch->ReadFromRegistry();
    struct Case {
        const QString* field;
        int index;
    };
    const Batch& b = *m_pBatch;
    for (const Case& c : {Case{&b.m_BvTypeBelow65ID, 0}, Case{&b.m_BvFamilyBelow65ID, 24}, Case{&b.m_BvPNBelow65ID, 3},
                          Case{&b.m_BvMaterialAbove50ID, 27}, Case{&b.m_PICvTypeBelow65ID, 42},
                          Case{&b.m_PICvPNAbove50ID, 53}, Case{&b.m_BCvFamilyBelow65ID, 56},
                          Case{&b.m_BCvVersionBelow65ID, 59}, Case{&b.m_SepTypeID, 69}, Case{&b.m_SepVersionID, 72},
                          Case{&b.m_DpCTypeBelow65ID, 8}, Case{&b.m_DpCVersionBelow65ID, 30},
                          Case{&b.m_DpCConnectAbove50ID, 12}, Case{&b.m_DpCBvTypeBelow65ID, 0},
                          Case{&b.m_DpCBvFamilyAbove50ID, 26}, Case{&b.m_DpCBvConnectAbove50ID, 5}}) {
        EXPECT_EQ(*c.field, defaults.GetIDStr(c.index)) << c.index;
        // Two empty strings would also be equal, so the default itself has to hold something.
        EXPECT_FALSE(c.field->isEmpty()) << c.index;
    }
    // The DpC's large-size version has no default of its own (unused entry 33).
    EXPECT_TRUE(b.m_DpCVersionAbove50ID.isEmpty());
    EXPECT_EQ(b.m_PipeSeriesID, "STEEL_GEN_PIPES");
    EXPECT_EQ(b.m_PipeSizeID, "SIZE");
    EXPECT_EQ(b.m_iBvRadioFlow, 1);
    EXPECT_EQ(b.m_iPICvCBCtrlType, 0);
    EXPECT_EQ(b.m_iBCvCBCtrlType, 0);
    EXPECT_EQ(b.m_iPICvFailSafeFct, -1);
}

TEST_F(ShippedBatchParams, UndeterminedControlTypesComeFromTheFirstMatchingValve)
{
    settings::WriteProfileInt(kBatch, "PICvCBCtrlType", 3);
    settings::WriteProfileInt(kBatch, "BCvCBCtrlType", 3);
    m_pBatch->ReadFromRegistry();
    // Asked after the read, because the criteria passed here are the ones the read has just filled
    // in.
    const auto picv = FirstCtrl(2, PICvSmall(*m_pBatch));
    ASSERT_TRUE(picv) << "the shipped catalogue holds PICVs";
    EXPECT_EQ(m_pBatch->m_iPICvCBCtrlType, picv->first);
    EXPECT_NE(m_pBatch->m_iPICvCBCtrlType, 3);
    const auto bcv = FirstCtrl(6, BCvSmall(*m_pBatch));
    ASSERT_TRUE(bcv);
    EXPECT_EQ(m_pBatch->m_iBCvCBCtrlType, bcv->first);
    EXPECT_EQ(m_pBatch->m_iBCvCB2W3W, bcv->second);

    // A value other than 3 is taken as it is; without a matching valve 3 stays.
    settings::WriteProfileInt(kBatch, "BCvCBCtrlType", 1);
    // No valve has this type, so the lookup for the PICV control type, still 3 in the profile,
    // finds nothing.
    settings::WriteProfileString(kBatch, "PICvTypeBelow65ID", "NO_SUCH_TYPE");
    m_pBatch->ReadFromRegistry();
    EXPECT_EQ(m_pBatch->m_iPICvCBCtrlType, 3);
    EXPECT_EQ(m_pBatch->m_PICvTypeBelow65ID, "NO_SUCH_TYPE");
    EXPECT_EQ(m_pBatch->m_iBCvCBCtrlType, 1);
}

TEST_F(ShippedBatchParams, RefreshFillsOnlyEmptyCriteria)
{
    P defaults(nullptr);
    defaults.SetDefaults(true);
    Batch& b = *m_pBatch;
    // The profile offers OTHER for this filled field, FAM for the emptied family and nothing for
    // the emptied material and PICV type, which therefore fall back to the defaults.
    b.m_BvTypeBelow65ID = QStringLiteral("KEEP");
    b.m_BvFamilyBelow65ID.clear();
    b.m_BvMaterialBelow65ID.clear();
    b.m_PICvTypeBelow65ID.clear();
    // Both control types start with values that differ from 3, so the refresh is seen to replace
    // them even though they were already determined.
    b.m_iPICvCBCtrlType = 1;
    b.m_iBCvCBCtrlType = 2;
    b.m_iBvRadioFlow = 1;
    settings::WriteProfileString(kBatch, "BvTypeBelow65ID", "OTHER");
    settings::WriteProfileString(kBatch, "BvFamilyBelow65ID", "FAM");
    settings::WriteProfileInt(kBatch, "BCvCBCtrlType", 0);
    settings::WriteProfileInt(kBatch, "BvRadioFlow", 0);
    b.RefreshFromRegistry();
    EXPECT_EQ(b.m_BvTypeBelow65ID, "KEEP");
    EXPECT_EQ(b.m_BvFamilyBelow65ID, "FAM");
    EXPECT_EQ(b.m_BvMaterialBelow65ID, defaults.GetIDStr(P::BvBlw65BdyMatID));
    EXPECT_EQ(b.m_PICvTypeBelow65ID, defaults.GetIDStr(P::PICvBlw65TypeID));
    // Both control types are replaced: absent means 3, which is then determined.
    EXPECT_EQ(b.m_iPICvCBCtrlType, FirstCtrl(2, PICvSmall(b)).value().first);
    EXPECT_EQ(b.m_iBCvCBCtrlType, 0);
    EXPECT_EQ(b.m_iBvRadioFlow, 1); // input modes are not refreshed

    // Opening an older project runs the refresh.
    b.m_BvConnectBelow65ID.clear();
    m_Project.SetVersion("4233");
    EXPECT_TRUE(m_Project.RefreshBatchSelParameters());
    // The field was emptied just before, so the default in it shows that the call on the project
    // reached this record.
    EXPECT_EQ(b.m_BvConnectBelow65ID, defaults.GetIDStr(P::BvBlw65ConnectID));
}
} // namespace
