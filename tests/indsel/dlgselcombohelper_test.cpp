// The criteria combo cascade over a small hand-made catalogue of PICVs: which valves become
// candidates under which control type, how equal texts merge, the All item, the remembered
// choice, the batch size ranges, the PN level, and that combo changes work on the cached trees.

#include "indsel/dialogs/dlgselcombohelper.h"

#include "catalogue/registercatalogue.h"
#include "catalogue/controlprops.h"
#include "core/appservices.h"
#include "core/table.h"
#include "core/test_support.h"
#include "helpers/cataloguetext.h"
#include "helpers/qstringprint.h"
#include "selection/keldatabase.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A combo as the cascade sees it: texts, data, current item and enabling.
struct FakeCombo : ICriteriaCombo {
    QStringList texts;
    QList<int> data;
    int current = -1;
    bool enabled = true;

    void ClearItems() override
    {
        texts.clear();
        data.clear();
        current = -1;
    }
    void AppendItem(const QString& text, int d) override
    {
        texts << text;
        data << d;
    }
    int ItemCount() const override { return int(texts.size()); }
    int CurrentItem() const override { return current; }
    void SetCurrentItem(int index) override { current = index; }
    int ItemDataAt(int index) const override { return index >= 0 && index < data.size() ? data[index] : -1; }
    void EnableCombo(bool enable) override { enabled = enable; }
    QString CurrentText() const { return current >= 0 ? texts[current] : QString(); }
};

// Sizes DN_15 = 2 ... DN_65 = 8; types A (two IDs, one text) and B; families F1 and F2; signals
// proportional, on-off, 3-point and one of no kind; actuator groups proportional and on-off
// (GRP_PO), 3-point only (GRP_3), on-off only (GRP_O) and no usable kind (GRP_NONE).
class ComboHelper : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogueClasses();
        m_pPrevious = GetCatalogueDatabase();
        SetpKELDB(&m_DB);
        CatalogueText t;
        t.Add(QStringLiteral("new:CTable(ROOT_TABLE)\n{\n\"Root\"\n}\n"));
        t.Table("DN_TAB");
        const char* const sizes[][2] = {{"DN_15", "2"}, {"DN_20", "3"}, {"DN_50", "7"}, {"DN_65", "8"}};
        for (const auto& s : sizes)
            t.Entry(s[0], "DN_TAB", s[0], s[1]);
        t.Table("PN_TAB").Entry("PN_16", "PN_TAB", "PN 16", "1600000").Entry("PN_25", "PN_TAB", "PN 25", "2500000");
        t.Table("PICVTYPE_TAB").Entry("PT_A", "PICVTYPE_TAB", "A", "1").Entry("PT_A2", "PICVTYPE_TAB", "A", "2");
        t.Entry("PT_B", "PICVTYPE_TAB", "B", "3");
        t.Table("FAMILY_TAB").Entry("FAM_F2", "FAMILY_TAB", "F2", "2").Entry("FAM_F1", "FAMILY_TAB", "F1", "1");
        t.Table("BDY_TAB").Entry("BDY_BR", "BDY_TAB", "Bronze", "1");
        t.Table("CONNECT_TAB").Entry("CONN_T", "CONNECT_TAB", "Thread", "1");
        t.Table("VERSION_TAB").Entry("VERS_STD", "VERSION_TAB", "Standard", "1");
        t.Table("SIG_TAB").Entry("SIG_PROP", "SIG_TAB", "0-10 V", "0").Entry("SIG_ONOFF", "SIG_TAB", "On-off", "1");
        t.Entry("SIG_3PT", "SIG_TAB", "3-point", "2").Entry("SIG_OTHER", "SIG_TAB", "Other", "7");
        t.Table("ACTUATOR_TAB").Table("PICTRLVALV_TAB");
        Read(t);
        Actuator("ACT_P", "SIG_PROP");
        Actuator("ACT_O", "SIG_ONOFF");
        Actuator("ACT_3", "SIG_3PT");
        Actuator("ACT_X", "SIG_OTHER");
        Group("GRP_PO", {"ACT_P", "ACT_O"});
        Group("GRP_3", {"ACT_3"});
        Group("GRP_O", {"ACT_O"});
        Group("GRP_NONE", {"ACT_X"});
    }
    void TearDown() override { SetCatalogueDatabase(m_pPrevious); }

    void Read(const CatalogueText& t)
    {
        CBinIStream in = Utf16Stream(t.Get());
        int counter = 0;
        EXPECT_TRUE(m_DB.ReadTextObjects(in, counter).isNull()) << "a line the reader does not take";
    }
    void Actuator(const char* ID, const char* signal)
    {
        const QByteArray keys[] = {QByteArray("CDB_Actuator::Name=\"") + ID + '"',
                                   QByteArray("CDB_ElectroActuator::InputSignalIDs=") + signal};
        CatalogueText t;
        t.Object("CDB_ElectroActuator", ID, "ACTUATOR_TAB", {keys[0].constData(), keys[1].constData()});
        Read(t);
    }
    void Group(const char* ID, std::initializer_list<const char*> members)
    {
        CatalogueText t;
        t.Table(ID);
        Read(t);
        auto* group = dynamic_cast<CTable*>(m_DB.Get(QString::fromLatin1(ID)).MP);
        ASSERT_NE(group, nullptr);
        for (const char* m : members)
            group->Insert(m_DB.Get(QString::fromLatin1(m)), false);
    }
    // A PICV; pressure "d1600000\\2500000" spans PN 16 and PN 25, "1600000\\1600000" is PN 16.
    void Valve(const char* ID, const char* type, const char* family, const char* group, const char* size = "DN_15",
               const char* pressure = "1600000\\1600000")
    {
        const QByteArray keys[] = {QByteArray("CDB_Product::TypeID=") + type,
                                   QByteArray("CDB_Product::FamilyID=") + family,
                                   "CDB_Product::VersionID=VERS_STD",
                                   "CDB_KelProduct::BodyMaterialID=BDY_BR",
                                   "CDB_KelProduct::ConnectID=CONN_T",
                                   QByteArray("CDB_KelProduct::SizeID=") + size,
                                   QByteArray("CDB_HydroThing::Pmax=") + pressure,
                                   QByteArray("CDB_ControlValve::ActuatorGroupID=") + group};
        std::vector<QByteArray> list(std::begin(keys), std::end(keys));
        CatalogueText t;
        t.Object("CDB_PIControlValve", ID, "PICTRLVALV_TAB", list);
        Read(t);
        ASSERT_NE(m_DB.Get(QString::fromLatin1(ID)).MP, nullptr) << ID;
    }
    // The individual cascade prepared and filled in level order with no previous values.
    void FillAll(CDlgSelComboHelperBase& h, int range = 0)
    {
        h.FillComboType(&type, range, QString());
        h.FillComboCtrlType(&ctrl, range, CDlgSelComboHelperBase::kNoCtrlType);
        FillBelowCtrl(h, range);
    }
    void FillBelowCtrl(CDlgSelComboHelperBase& h, int range = 0)
    {
        h.FillComboFamily(&family, range, QString());
        h.FillComboBodyMaterial(&material, range, QString());
        h.FillComboConnect(&connect, range, QString());
        h.FillComboVersion(&version, range, QString());
        h.FillComboPN(&pn, range, QString());
    }
    // Chooses an item as the user would: the choice recorded, the levels below refilled.
    void Choose(CDlgSelComboHelperBase& h, FakeCombo& combo, int index)
    {
        combo.current = index;
        h.SaveSelection(&combo);
    }
    static QString Proportional() { return CDB_ControlProperties::GetCtrlTypeStr(eCtrlTypeProportional, true); }
    static QString OnOff() { return CDB_ControlProperties::GetCtrlTypeStr(eCtrlTypeOnOff, true); }
    static QString ThreePoint() { return CDB_ControlProperties::GetCtrlTypeStr(eCtrlType3Point, true); }
    static QString AllFamilies() { return AppServices().LoadLocalizedString(22780); }

    CKelDatabase m_DB;
    FakeCombo type, ctrl, family, material, connect, version, pn;

private:
    CDataBase* m_pPrevious = nullptr;
};

TEST_F(ComboHelper, ControlTypesFollowTheActuatorsInTheirFixedOrder)
{
    // Catalogue order on-off first: the combo still lists proportional, 3-point, on-off.
    Valve("V1_O", "PT_B", "FAM_F1", "GRP_O");
    Valve("V2_3", "PT_B", "FAM_F1", "GRP_3");
    Valve("V3_PO", "PT_B", "FAM_F2", "GRP_PO");
    Valve("V4_NONE", "PT_B", "FAM_F2", "GRP_NONE");
    CDlgSelComboHelperPIBCV h(0);
    h.PrepareProducts();
    FillAll(h);
    EXPECT_EQ(ctrl.texts, QStringList({Proportional(), ThreePoint(), OnOff()}));
    EXPECT_EQ(h.GetSelItemData(&ctrl), eCtrlTypeProportional);
    // Proportional: only the valve with proportional actuators, its family alone, disabled.
    EXPECT_EQ(family.texts, QStringList({"F2"}));
    EXPECT_FALSE(family.enabled);
    // On-off: both on-off valves; the valve without a usable actuator is nowhere.
    Choose(h, ctrl, ctrl.texts.indexOf(OnOff()));
    FillBelowCtrl(h);
    EXPECT_EQ(family.texts, QStringList({AllFamilies(), "F1", "F2"}));
    EXPECT_EQ(family.current, 0);
    EXPECT_TRUE(family.enabled);
    EXPECT_EQ(h.GetSelItemData(&ctrl), eCtrlTypeOnOff);
    // A control type asked for by value is found again.
    EXPECT_EQ(h.SelectItemByData(&ctrl, eCtrlType3Point), 1);
    EXPECT_EQ(h.SelectItemByData(&ctrl, 7), -1);
}

TEST_F(ComboHelper, EqualTypeTextsMakeOneItemListingTheUnion)
{
    Valve("V_A1", "PT_A", "FAM_F1", "GRP_PO");
    Valve("V_A2", "PT_A2", "FAM_F2", "GRP_PO");
    Valve("V_B", "PT_B", "FAM_F1", "GRP_PO");
    CDlgSelComboHelperPIBCV h(0);
    h.PrepareProducts();
    FillAll(h);
    // The type level has no All item.
    EXPECT_EQ(type.texts, QStringList({"A", "B"}));
    EXPECT_EQ(h.GetSelIDPtr(&type).ID, "PT_A");
    EXPECT_EQ(h.GetSelID(&type), "PT_A");
    // Both A valves' families under the merged item, in ID-number order.
    EXPECT_EQ(family.texts, QStringList({AllFamilies(), "F1", "F2"}));
    // B: its family alone.
    Choose(h, type, 1);
    h.FillComboCtrlType(&ctrl, 0, CDlgSelComboHelperBase::kNoCtrlType);
    FillBelowCtrl(h);
    EXPECT_EQ(family.texts, QStringList({"F1"}));
    EXPECT_EQ(h.SelectItemByID(&type, "PT_B"), 1);
    EXPECT_EQ(h.SelectItemByID(&type, "PT_A2"), -1) << "only an item's first value counts";
}

TEST_F(ComboHelper, AllItemAndRememberedChoice)
{
    Valve("V1", "PT_B", "FAM_F1", "GRP_PO");
    Valve("V2", "PT_B", "FAM_F2", "GRP_PO");
    CDlgSelComboHelperPIBCV h(0);
    h.PrepareProducts();
    FillAll(h);
    // All first and chosen: no ID, no reference, no control type behind it.
    ASSERT_EQ(family.current, 0);
    EXPECT_EQ(h.GetSelID(&family), QString());
    EXPECT_EQ(h.GetSelIDPtr(&family).MP, nullptr);
    EXPECT_EQ(h.GetSelItemData(&family), -1);
    EXPECT_EQ(h.SelectItemByID(&family, "FAM_F1"), 1) << "the All item is not a value";
    // A previous ID is selected again; one that is gone selects the first item.
    h.FillComboFamily(&family, 0, QStringLiteral("FAM_F2"));
    EXPECT_EQ(family.CurrentText(), "F2");
    EXPECT_EQ(h.GetSelID(&family), "FAM_F2");
    h.FillComboFamily(&family, 0, QStringLiteral("FAM_GONE"));
    EXPECT_EQ(family.current, 0);
    // A single value: no All item, selected, disabled.
    EXPECT_EQ(material.texts, QStringList({"Bronze"}));
    EXPECT_EQ(h.GetSelID(&material), "BDY_BR");
    EXPECT_FALSE(material.enabled);
    // Getters on a combo the cascade never filled answer nothing.
    FakeCombo stranger;
    stranger.AppendItem("x", 1);
    stranger.current = 0;
    EXPECT_EQ(h.GetItemEntries(&stranger), nullptr);
    EXPECT_EQ(h.GetSelItemData(&stranger), -1);
    EXPECT_EQ(h.SelectItemByID(&stranger, "FAM_F1"), -1);
    EXPECT_EQ(h.GetItemEntries(nullptr), nullptr);
}

TEST_F(ComboHelper, PNValuesAddOnlyWhatIsMissing)
{
    Valve("V1", "PT_B", "FAM_F1", "GRP_PO", "DN_15", "d1600000\\2500000");
    Valve("V2", "PT_B", "FAM_F1", "GRP_PO", "DN_20", "1600000\\1600000");
    CDlgSelComboHelperPIBCV h(0);
    h.PrepareProducts();
    FillAll(h);
    EXPECT_EQ(pn.texts, QStringList({AppServices().LoadLocalizedString(21466), "PN 16", "PN 25"}));
    // Without the valve of two classes the second adds PN 16 alone.
    auto* valves = dynamic_cast<CTable*>(m_DB.Get(QStringLiteral("PICTRLVALV_TAB")).MP);
    valves->Get(QStringLiteral("V1"))->SetHidden(true);
    h.PrepareProducts();
    FillAll(h);
    EXPECT_EQ(pn.texts, QStringList({"PN 16"}));
}

TEST_F(ComboHelper, BatchModeSplitsAtDN50UnderOneControlTypeCombo)
{
    Valve("V50", "PT_A", "FAM_F1", "GRP_PO", "DN_50");
    Valve("V65", "PT_B", "FAM_F2", "GRP_O", "DN_65");
    CDlgSelComboHelperPIBCV h(1);
    EXPECT_EQ(h.GetSizeBoundary(), 7);
    h.PrepareProducts();
    FakeCombo type2, family2;
    h.FillComboCtrlType(&ctrl, 0, CDlgSelComboHelperBase::kNoCtrlType);
    EXPECT_EQ(ctrl.texts, QStringList({Proportional(), OnOff()}));
    h.FillComboType(&type, 1, QString());
    h.FillComboFamily(&family, 1, QString());
    h.FillComboType(&type2, 2, QString());
    h.FillComboFamily(&family2, 2, QString());
    // Proportional: the DN 50 valve in range 1, nothing above; no All items in batch mode.
    EXPECT_EQ(type.texts, QStringList({"A"}));
    EXPECT_EQ(family.texts, QStringList({"F1"}));
    EXPECT_TRUE(type2.texts.isEmpty());
    // On-off: the DN 65 valve alone in range 2 (and the DN 50 one, with its on-off actuator).
    Choose(h, ctrl, 1);
    h.FillComboType(&type, 1, QString());
    h.FillComboType(&type2, 2, QString());
    h.FillComboFamily(&family2, 2, QString());
    EXPECT_EQ(type.texts, QStringList({"A"}));
    EXPECT_EQ(type2.texts, QStringList({"B"}));
    EXPECT_EQ(family2.texts, QStringList({"F2"}));
}

TEST_F(ComboHelper, WithoutTheSizeBoundaryEveryValveIsInRangeOne)
{
    Valve("V65", "PT_B", "FAM_F2", "GRP_PO", "DN_65");
    auto* sizes = dynamic_cast<CTable*>(m_DB.Get(QStringLiteral("DN_TAB")).MP);
    sizes->Remove(m_DB.Get(QStringLiteral("DN_50")));
    CDlgSelComboHelperPIBCV h(1);
    h.PrepareProducts();
    FakeCombo type2;
    h.FillComboCtrlType(&ctrl, 0, CDlgSelComboHelperBase::kNoCtrlType);
    h.FillComboType(&type, 1, QString());
    h.FillComboType(&type2, 2, QString());
    EXPECT_EQ(type.texts, QStringList({"B"}));
    EXPECT_TRUE(type2.texts.isEmpty());
}

TEST_F(ComboHelper, CombosWorkOnTheCachedTreesAndKeepTheirFirstLevel)
{
    Valve("V1", "PT_B", "FAM_F1", "GRP_PO");
    Valve("V2", "PT_B", "FAM_F2", "GRP_PO");
    // A valve without actuator group and one in another class are passed over.
    Valve("V_NOGRP", "PT_A", "FAM_F1", "NO_ID");
    CDlgSelComboHelperPIBCV h(0);
    h.PrepareProducts();
    FillAll(h);
    EXPECT_EQ(type.texts, QStringList({"B"}));
    // The catalogue loses a valve: the cascade does not read it again.
    auto* valves = dynamic_cast<CTable*>(m_DB.Get(QStringLiteral("PICTRLVALV_TAB")).MP);
    valves->Get(QStringLiteral("V2"))->SetHidden(true);
    Choose(h, family, 2);
    h.FillComboBodyMaterial(&material, 0, QString());
    EXPECT_EQ(material.texts, QStringList({"Bronze"})) << "V2 is still listed from the tree";
    Choose(h, ctrl, 0);
    h.FillComboFamily(&family, 0, QString());
    EXPECT_EQ(family.texts, QStringList({AllFamilies(), "F1", "F2"}));
    // The type combo passed to another fill stays a type combo.
    h.FillComboFamily(&type, 0, QString());
    EXPECT_EQ(type.texts, QStringList({"B"}));
    // The other family reads its own table, which this catalogue lacks.
    CDlgSelComboHelperDpCBCV other(0);
    other.PrepareProducts();
    FakeCombo otherType;
    other.FillComboType(&otherType, 0, QString());
    EXPECT_TRUE(otherType.texts.isEmpty());
    EXPECT_FALSE(otherType.enabled);
}

} // namespace
