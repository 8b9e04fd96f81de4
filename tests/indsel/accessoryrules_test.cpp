// The accessory check boxes and their rules, on a sheet of the balancing-valve view over the
// shipped valve accessories: a fixture rule table in which the small insulation shell and the
// medium one exclude each other, the measuring-point extension implies the measuring points and
// the digital handwheel is built in.
#include "indsel_support.h"

#include "catalogue/accessory.h"
#include "catalogue/ruledtable.h"

namespace {

constexpr int kRulesSheet = 9;
// Boxes in this order, one per row of column 2.
const char* const kAccessories[] = {"ACC_MP_PAIR", "ACC_MP_EXT", "ACC_SP_EXT", "ACC_INSUL_S", "ACC_INSUL_M",
                                    "ACC_HW_DIGI"};
enum : int { MpPair, MpExt, SpExt, InsulS, InsulM, HwDigi };

class AccessoryRulesTest : public BvViewTest {
protected:
    void SetUp() override
    {
        BvViewTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pRules = std::make_unique<CDB_RuledTable>(&DB(), QStringLiteral("TEST_RULES"));
        auto id = [](int i) { return QString::fromLatin1(kAccessories[i]); };
        ASSERT_TRUE(m_pRules->AddRule(id(InsulS), DB().Get(id(InsulM)), CDB_RuledTableBase::eExcluded));
        ASSERT_TRUE(m_pRules->AddRule(id(InsulM), DB().Get(id(InsulS)), CDB_RuledTableBase::eExcluded));
        ASSERT_TRUE(m_pRules->AddRule(id(MpExt), DB().Get(id(MpPair)), CDB_RuledTableBase::eImplicated));
        ASSERT_TRUE(m_pRules->AddRule(id(HwDigi), DB().Get(id(HwDigi)), CDB_RuledTableBase::eBuiltIn));
        m_pSheet = m_pView->CreateSSheet(kRulesSheet);
        ASSERT_NE(m_pSheet, nullptr);
        CSSheet* grid = m_pSheet->GetSSheetPointer();
        SSSetMaxCols(grid, 2);
        SSSetMaxRows(grid, int(std::size(kAccessories)));
        for (int i = 0; i < int(std::size(kAccessories)); ++i) {
            auto* accessory = dynamic_cast<CDB_Accessory*>(DB().Get(id(i)).MP);
            ASSERT_NE(accessory, nullptr) << kAccessories[i];
            CCDBCheckboxAccessory* box = m_pView->CreateCheckboxAccessory(
                2, i + 1, false, true, accessory->GetName(), accessory, m_pRules.get(), &m_Boxes, m_pSheet);
            ASSERT_NE(box, nullptr);
            box->Redraw();
        }
    }
    void TearDown() override
    {
        if (m_pView)
            m_pView->Reset();
        m_Boxes.clear();
        m_pRules.reset();
        BvViewTest::TearDown();
    }
    CCDBCheckboxAccessory* Box(int i) { return m_Boxes[size_t(i)]; }
    void ClickBox(int i) { m_pView->OnCellClicked(m_pSheet, 2, i + 1); }
    // Ticked and enabled of every box, as "te" per box: t/- ticked, e/- enabled.
    QString States()
    {
        QString out;
        for (const CCDBCheckboxAccessory* b : m_Boxes)
            out += QString(b->IsChecked() ? u't' : u'-') + QString(b->IsEnabled() ? u'e' : u'-') + u' ';
        return out.trimmed();
    }

    std::unique_ptr<CDB_RuledTable> m_pRules;
    CSheetDescription* m_pSheet = nullptr;
    std::vector<CCDBCheckboxAccessory*> m_Boxes;
};

} // namespace

TEST_F(AccessoryRulesTest, ClicksFollowTheRulesOfExclusionImplicationAndBuiltInAccessories)
{
    struct Step {
        const char* what;
        int click; // box clicked, -1 the first verification
        const char* states; // MpPair MpExt SpExt InsulS InsulM HwDigi
    };
    const Step steps[] = {
        {"built in: the handwheel ticked and fixed", -1, "-e -e -e -e -e t-"},
        {"the small shell greys the medium one", InsulS, "-e -e -e te -- t-"},
        {"a click on the greyed one changes nothing", InsulM, "-e -e -e te -- t-"},
        {"unticking releases it, unticked", InsulS, "-e -e -e -e -e t-"},
        {"the extension ticks and fixes the measuring points", MpExt, "t- te -e -e -e t-"},
        {"the built-in one stays whatever the click", HwDigi, "t- te -e -e -e t-"},
        {"unticking the extension releases them", MpExt, "-e -e -e -e -e t-"},
        {"a free box just toggles", SpExt, "-e -e te -e -e t-"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.click < 0)
            m_pView->VerifyCheckboxAccessories(nullptr, false, &m_Boxes, false);
        else
            ClickBox(s.click);
        EXPECT_EQ(States().toStdString(), s.states);
    }
    // The grid shows what the boxes hold: a greyed box is a picture of its state.
    EXPECT_EQ(m_pSheet->GetSSheetPointer()->GetCellText(2, HwDigi + 1), QStringLiteral("1"));
    EXPECT_EQ(quint32(m_pSheet->GetSSheetPointer()->GetBackColor(2, HwDigi + 1)), CD_DISABLED_BACK);
}

TEST_F(AccessoryRulesTest, AStoredAccessoryIsTickedOnlyWhenItsBoxIsFreeUnlessForced)
{
    ClickBox(InsulS);
    m_pView->VerifyCheckboxAccessories(Box(InsulM)->GetAccessory(), true, &m_Boxes, false);
    EXPECT_FALSE(Box(InsulM)->IsChecked());
    m_pView->VerifyCheckboxAccessories(Box(SpExt)->GetAccessory(), true, &m_Boxes, false);
    EXPECT_TRUE(Box(SpExt)->IsChecked());
    // Forced, the greyed box takes the state, and its own rules untick the other shell.
    m_pView->VerifyCheckboxAccessories(Box(InsulM)->GetAccessory(), true, &m_Boxes, true);
    EXPECT_TRUE(Box(InsulM)->IsChecked());
    EXPECT_FALSE(Box(InsulS)->IsChecked());
    // No vector: nothing.
    m_pView->VerifyCheckboxAccessories(Box(SpExt)->GetAccessory(), false, nullptr, false);
    EXPECT_TRUE(Box(SpExt)->IsChecked());
}

TEST_F(AccessoryRulesTest, OnlyBoxesWhoseStateChangedAreRedrawn)
{
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    ClickBox(InsulS);
    // Marks in the cells: a redraw writes the box again.
    for (int i = 0; i < int(m_Boxes.size()); ++i)
        SSSetData(grid, 2, i + 1, QStringLiteral("x"));
    // Unticking the small shell changes it and frees the medium one (enabled only).
    ClickBox(InsulS);
    EXPECT_EQ(grid->GetCellText(2, InsulS + 1), QStringLiteral("0"));
    EXPECT_EQ(grid->GetCellText(2, InsulM + 1), QStringLiteral("0"));
    for (int i : {MpPair, MpExt, SpExt, HwDigi})
        EXPECT_EQ(grid->GetCellText(2, i + 1), QStringLiteral("x")) << kAccessories[i];
}

TEST_F(AccessoryRulesTest, DisablingSparesTheBoxesOfTheNamedGroupTable)
{
    // The shipped valve group belongs to "ACCGROUP_TAB"; the fixture table to no table.
    auto* group = dynamic_cast<CDB_RuledTableBase*>(DB().Get(QStringLiteral("ACCGRP_VALVE")).MP);
    ASSERT_NE(group, nullptr);
    auto* shell = dynamic_cast<CDB_Accessory*>(DB().Get(QStringLiteral("ACC_INSUL_L")).MP);
    SSSetMaxRows(m_pSheet->GetSSheetPointer(), int(m_Boxes.size()) + 2);
    CCDBCheckboxAccessory* grouped =
        m_pView->CreateCheckboxAccessory(2, int(m_Boxes.size()) + 1, false, true, shell->GetName(), shell, group,
                                         &m_Boxes, m_pSheet);
    CCDBCheckboxAccessory* free =
        m_pView->CreateCheckboxAccessory(2, int(m_Boxes.size()) + 1, false, true, shell->GetName(), shell, nullptr,
                                         &m_Boxes, m_pSheet);
    m_pView->DisableCheckboxAccessories(QStringLiteral("ACCGROUP_TAB"), &m_Boxes);
    EXPECT_TRUE(grouped->IsEnabled());
    EXPECT_TRUE(free->IsEnabled());
    EXPECT_FALSE(Box(MpPair)->IsEnabled());
    m_pView->DisableCheckboxAccessories(QString(), &m_Boxes);
    EXPECT_FALSE(grouped->IsEnabled());
    EXPECT_TRUE(free->IsEnabled());
}

TEST_F(AccessoryRulesTest, ASeriesThatExcludesAnotherUnticksAndGreysEveryAccessoryOfIt)
{
    // The shipped series table: digital handwheels and setting-lock covers exclude each other.
    // The measuring points take the handwheels' series for the test, the shells the covers'.
    ASSERT_NE(dynamic_cast<CDB_RuledTableBase*>(DB().Get(QStringLiteral("ACCSERIESRULES")).MP), nullptr);
    const QString measuring = QStringLiteral("ACCSER_BVT_DIGITAL");
    const QString insulation = QStringLiteral("ACCSER_BVT_LOCKING");
    const std::pair<int, QString> members[] = {{MpPair, measuring}, {InsulS, insulation}, {InsulM, insulation}};
    std::vector<QString> saved;
    for (const auto& [box, ID] : members) {
        saved.push_back(Box(box)->GetAccessory()->GetAccessorySeriesID());
        Box(box)->GetAccessory()->SetAccessorySeriesID(ID);
    }

    ClickBox(MpPair);
    EXPECT_EQ(States().toStdString(), "te -e -e -- -- t-");
    ClickBox(MpPair);
    EXPECT_EQ(States().toStdString(), "-e -e -e -e -e t-");

    for (size_t i = 0; i < std::size(members); ++i)
        Box(members[i].first)->GetAccessory()->SetAccessorySeriesID(saved[i]);
}
