/*
 * Tests the dialog for choosing a valve from the product catalogue, with products picked by what
 * they can do and not by fixed IDs. Products filters the catalogue with a predicate, Prepare sets
 * the dialog up for an ID and a presetting, and the lists and getters are then compared with the
 * product. A presetting of -1 stands for none and -999 for one out of range. The later tests cover
 * the way back into the module dialog and a lookup of valves by type and size. One test changes
 * the shared products and has to restore them.
 */
#include "network_ui/moduledialogs_support.h"

namespace {
// Accepts products on which a setting of 2.5 is valid and reads as "2.5": one decimal, not limited
// to discrete steps and a maximum of at least 2.5. A product of another class, or one without a
// characteristic, leaves vc null, which is checked before vc is used.
bool HasOneDecimalContinuousSetting(const CDB_Product* p)
{
    auto* kel = dynamic_cast<const CDB_KelProduct*>(p);
    const CDB_ValveCharacteristic* vc = kel ? kel->GetValveCharacteristic() : nullptr;
    return p->IsClass(QLatin1String("CDB_RegulatingValve")) && vc && vc->GetSettingDecimals() == 1 && !vc->IsDiscrete()
           && vc->GetMaxSetting() >= 2.5 && p->GetTypeIDPtr().ID != QStringLiteral("RVTYPE_FO");
}
bool IsFixedOrificeProduct(const CDB_Product* p) { return p->IsClass(QLatin1String("CDB_FixedOrifice")); }
} // namespace

// Opening on an ID selects its type, family, device and row, and its presetting shows with the
// characteristic's decimals, checked; OK alone returns that ID.
TEST_F(ValveChoiceTest, PreselectsProductAndPresetting)
{
    const std::vector<CDB_Product*> products = Products(HasOneDecimalContinuousSetting);
    ASSERT_FALSE(products.empty());
    // The last match is taken, because a dialog that simply stayed on its first entries might pass
    // with the first one.
    CDB_Product* p = products.back();
    CDlgHMDirSel dialog(m_Frame.get());
    dialog.Prepare(p->GetID(), 2.5);
    EXPECT_EQ(dialog.TypeList()->currentText(), p->GetType());
    EXPECT_EQ(dialog.FamilyList()->currentText(), p->GetFamily());
    EXPECT_EQ(dialog.DeviceList()->currentText(), p->GetName());
    EXPECT_EQ(dialog.GetSelectedID(), p->GetID());
    EXPECT_TRUE(dialog.PresetCheck()->isChecked());
    EXPECT_EQ(dialog.PresetEdit()->text(), QStringLiteral("2.5"));
    EXPECT_TRUE(dialog.PresetCheck()->text().startsWith(QStringLiteral("Setting ( "))) << dialog.PresetCheck()->text().toStdString();
}

TEST_F(ValveChoiceTest, UnknownIdAndNoPresettingPreselectNothing)
{
    CDlgHMDirSel dialog(m_Frame.get());
    dialog.Prepare(QStringLiteral("NO_SUCH_VALVE"), 0.0);
    ASSERT_GT(dialog.TypeList()->count(), 0);
    // An unknown ID is no error: the lists fall back to the first type.
    EXPECT_EQ(dialog.TypeList()->currentIndex(), 0);
    EXPECT_FALSE(dialog.PresetCheck()->isChecked());
    // The field shows a word in place of a number, while the getter reports -1.
    EXPECT_EQ(dialog.PresetEdit()->text(), QStringLiteral("Unknown"));
    EXPECT_EQ(dialog.GetPresetting(), -1.0);
    EXPECT_FALSE(dialog.PresetEdit()->isEnabled());
}

// A fixed orifice has no setting: the box goes off (presetting -1); another type brings it back.
TEST_F(ValveChoiceTest, FixedOrificeDisablesPresettingUntilAnotherType)
{
    const std::vector<CDB_Product*> orifices = Products(IsFixedOrificeProduct);
    ASSERT_FALSE(orifices.empty());
    CDlgHMDirSel dialog(m_Frame.get());
    // Opening with a presetting of 2 makes it visible that the orifice takes it away.
    dialog.Prepare(QString(), 2.0);
    const int orifice = dialog.TypeList()->findText(orifices.front()->GetType());
    ASSERT_GE(orifice, 0);
    dialog.TypeList()->setCurrentIndex(orifice);
    // The handler works on the current entry, so the index has to be set before it is called.
    dialog.OnSelChangeType();
    EXPECT_FALSE(dialog.PresetCheck()->isChecked());
    EXPECT_FALSE(dialog.PresetCheck()->isEnabled());
    EXPECT_EQ(dialog.GetPresetting(), -1.0);
    EXPECT_EQ(dialog.PresetCheck()->text(), QStringLiteral("Setting"));

    // Any type other than the orifice will do: entry 0, or entry 1 if the orifice itself is entry
    // 0.
    dialog.TypeList()->setCurrentIndex(orifice == 0 ? 1 : 0);
    dialog.OnSelChangeType();
    EXPECT_TRUE(dialog.PresetCheck()->isEnabled());
}

// A value outside the device's setting range is kept as -999 with the label red; 0 is kept.
TEST_F(ValveChoiceTest, PresettingOutOfRangeMarksLabel)
{
    const std::vector<CDB_Product*> products = Products(HasOneDecimalContinuousSetting);
    ASSERT_FALSE(products.empty());
    const CDB_ValveCharacteristic* vc = dynamic_cast<CDB_KelProduct*>(products.front())->GetValveCharacteristic();
    CDlgHMDirSel dialog(m_Frame.get());
    dialog.Prepare(products.front()->GetID(), 1.0);
    struct Case {
        QString text;
        // The maximum plus 5 is out of range on whichever product was found. "1e" is not yet a
        // complete number, so it counts as no presetting and not as out of range.
        double expected;
    } cases[] = {{QString::number(vc->GetMaxSetting() + 5), -999.0}, {QStringLiteral("2.5"), 2.5},
                 {QStringLiteral("0"), 0.0}, {QStringLiteral("1e"), -1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        dialog.PresetEdit()->setText(c.text.chopped(1));
        dialog.PresetEdit()->end(false);
        QTest::keyClick(dialog.PresetEdit(), c.text.back().toLatin1());
        EXPECT_EQ(dialog.GetPresetting(), c.expected);
        // The first case turns the label red, so the valid values after it also prove that the red
        // goes away again.
        EXPECT_EQ(dialog.IsSettingLabelRed(), c.expected == -999.0);
    }
}

TEST_F(ValveChoiceTest, TypeWithoutOfferedProductIsLeftOut)
{
    const std::vector<CDB_Product*> orifices = Products(IsFixedOrificeProduct);
    ASSERT_FALSE(orifices.empty());
    const QString type = orifices.front()->GetType();
    // Only products marked for this choice count.
    std::vector<std::pair<CDB_Product*, quint32>> saved;
    for (CDB_Product* p : orifices) {
        // The whole value is kept, because only its lowest bit is cleared and the rest must
        // survive. This has to happen before the dialog fills its type list.
        saved.emplace_back(p, p->GetFreeInt1());
        p->SetFreeInt1(p->GetFreeInt1() & ~1u);
    }
    CDlgHMDirSel dialog(m_Frame.get());
    dialog.Prepare(QString(), 0.0);
    EXPECT_EQ(dialog.TypeList()->findText(type), -1);
    // The products belong to the catalogue that other tests use too. The check above is an EXPECT,
    // so the bits are put back even when it fails.
    for (auto& [p, bits] : saved)
        p->SetFreeInt1(bits);
}

// "Select" in the module dialog takes the chosen product, its presetting and name.
TEST_F(ValveChoiceTest, ModuleDialogTakesTheChoice)
{
    const std::vector<CDB_Product*> products = Products(HasOneDecimalContinuousSetting);
    ASSERT_FALSE(products.empty());
    CDB_Product* p = products.front();
    CDS_HydroMod* parent = Add(Piping(), "*A", 1);
    CDlgCreateModule::SSetup setup = Insert(parent, 1, 1);
    setup.mode = CDlgCreateModule::CreateCircuit;
    setup.kordelValveID = p->GetID();
    setup.presetting = 2.0;
    auto dialog = Open(setup);
    EXPECT_EQ(dialog->ValveText()->text(), p->GetName());
    // The choice is accepted untouched, so what comes back is exactly what the dialog had
    // preselected.
    OnNextModal([](QDialog* choice) { choice->accept(); });
    dialog->OnSelectValve();
    EXPECT_EQ(dialog->GetKordelValveID(), p->GetID());
    EXPECT_EQ(dialog->GetValveTable(), QStringLiteral("REGVALV_TAB"));
    EXPECT_EQ(dialog->GetPresetting(), 2.0);
    // Product and presetting are the same as before, so going through the choice does not count as
    // a new valve.
    EXPECT_FALSE(dialog->IsNewKordelValve());
}

// The older instrument's valve by its type name and a millimetre or inch size text.
TEST_F(ValveChoiceTest, InstrumentValveLookupByTypeAndSize)
{
    // 15 millimetres and 1/2 inch name the same size, so both lead to BVT_15. An unknown size or
    // an empty type finds nothing.
    struct Case {
        const char* type;
        const char* size;
        const char* first; // null: none found
    } cases[] = {{"BVT", "15", "BVT_15"}, {"BVT", "1/2", "BVT_15"}, {"BVT", "99", nullptr}, {"", "15", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.size);
        CRankList list;
        const bool found = s_pDB->GetBvListByFamVers(&list, QLatin1String(c.type), QLatin1String(c.size));
        EXPECT_EQ(found, c.first != nullptr);
        // When nothing is found, the list is empty and the ID must stay empty too.
        QString ID;
        void* data = nullptr;
        list.GetFirst(ID, data);
        EXPECT_EQ(ID, c.first ? QLatin1String(c.first) : QString());
    }
}
