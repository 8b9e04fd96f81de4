// The temperature page: the pairs it finds among the checked injection circuits, what typing
// leaves in its edits, and the replacement of the secondary temperatures.

#include "searchreplace_support.h"

#include "searchreplace/dlgsrpagetemp.h"

#include <QLineEdit>

using namespace searchreplace_test;

// Drives the temperature page through real clicks and key presses on a small network of three
// injection circuits and one plain circuit. Setup builds the circuits before the dialog opens and
// then switches to the temperature page, so a test begins with nothing checked. From there a test
// checks tree items, which fills the find list, types the two temperatures, and answers the
// replace window from inside its modal run. Results are read back from the circuits, the log and
// the root's computation counter.
class PageTempTest : public SearchReplaceTest {
protected:
    void SetUp() override
    {
        // Must come first: it registers the counting class that the root is created from by name,
        // and the cast on the next line relies on that.
        SearchReplaceTest::SetUp();
        m_pRoot = static_cast<ComputeCountingHM*>(Make(nullptr, 1, "Net", true, "STEEL_GEN_20", "ComputeCountingHM"));
        // I1 and I3 share 80 / 60 on purpose, so one pair stands for two circuits, while I2 gives
        // a second pair.
        m_pI1 = Injection(m_pRoot, 1, "I1", 80, 60);
        m_pI2 = Injection(m_pRoot, 2, "I2", 70, 50);
        m_pI3 = Injection(m_pRoot, 3, "I3", 80, 60);
        Make(m_pRoot, 4, "Plain", false, "STEEL_GEN_20");
        ASSERT_TRUE(m_pI1 && m_pI2 && m_pI3);
        Open(0);
        QComboBox* pages = nullptr;
        for (QComboBox* c : m_pDialog->findChildren<QComboBox*>())
            if (GetDlgCtrlID(c) == CDlgSearchReplace::IDC_COMBO_PAGES)
                pages = c;
        ASSERT_TRUE(pages);
        Choose(m_pDialog.get(), CDlgSearchReplace::IDC_COMBO_PAGES, QStringLiteral("Search and replace temperatures"));
        // A fatal check inside Choose leaves only that helper, so the page change is confirmed
        // here before a test body runs.
        ASSERT_EQ(m_pDialog->GetCurrentPageIndex(), CDlgSearchReplace::kPageTemp);
    }
    CDlgSRPageTemp* Page() { return static_cast<CDlgSRPageTemp*>(m_pDialog->GetPage(CDlgSearchReplace::kPageTemp)); }
    QLineEdit* Edit(int id)
    {
        for (QLineEdit* e : Page()->findChildren<QLineEdit*>())
            if (GetDlgCtrlID(e) == id)
                return e;
        return nullptr;
    }
    // Types the text into the empty edit key by key.
    QString Type(int id, const QString& text)
    {
        QLineEdit* edit = Edit(id);
        // Clearing first makes the returned text depend on these keys alone; a refused key is
        // simply absent from it.
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, text);
        return edit->text();
    }

    CDS_HmInj *m_pI1 = nullptr, *m_pI2 = nullptr, *m_pI3 = nullptr;
};

TEST_F(PageTempTest, EachPairOnceSortedAfterTheAllEntry)
{
    EXPECT_EQ(Entries(Page(), CDlgSRPageTemp::IDC_FIND), QStringList({"** All temperatures **"}));
    ClickItem(QStringLiteral("Net"));
    EXPECT_EQ(Entries(Page(), CDlgSRPageTemp::IDC_FIND),
              QStringList({"** All temperatures **", "70 - 50", "80 - 60"}));
}

TEST_F(PageTempTest, TypingKeepsOnlyWhatCanBecomeATemperature)
{
    // In "400" the third digit is refused, leaving "40"; in "x5" only the x is, so the 5 still
    // lands. "1e-" stays because an exponent may follow.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"400", "40"},  {"-300", "-30"}, {"12a", "12a"}, {"1e-", "1e-"},
        {"a", ""},      {"-", "-"},      {"55.5", "55.5"}, {"x5", "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Type(CDlgSRPageTemp::IDC_SUPPLY, QLatin1String(c.typed)), QLatin1String(c.kept)) << c.typed;
}

TEST_F(PageTempTest, StartOnlyWithMatchesAndTwoValidTemperatures)
{
    ClickItem(QStringLiteral("Net"));
    EXPECT_FALSE(m_pDialog->GetStartButton()->isEnabled());
    Type(CDlgSRPageTemp::IDC_SUPPLY, QStringLiteral("75"));
    EXPECT_FALSE(m_pDialog->GetStartButton()->isEnabled());
    // This text survives typing but is not yet a number, so Start has to check the value itself.
    Type(CDlgSRPageTemp::IDC_RETURN, QStringLiteral("1e-"));
    EXPECT_FALSE(m_pDialog->GetStartButton()->isEnabled());
    Type(CDlgSRPageTemp::IDC_RETURN, QStringLiteral("12a"));
    EXPECT_FALSE(m_pDialog->GetStartButton()->isEnabled());
    Type(CDlgSRPageTemp::IDC_RETURN, QStringLiteral("55"));
    EXPECT_TRUE(m_pDialog->GetStartButton()->isEnabled());
    // Only the plain circuit checked: no injection circuit matches.
    ClickItem(QStringLiteral("Net"));
    // The second click on Net unchecked it. The edits still hold 75 and 55, so the lack of matches
    // alone disables Start.
    ClickItem(QStringLiteral("Plain"));
    EXPECT_FALSE(m_pDialog->GetStartButton()->isEnabled());
}

TEST_F(PageTempTest, ReplaceOnAPairThenReplaceAllOnEveryCircuit)
{
    ClickItem(QStringLiteral("Net"));
    Choose(Page(), CDlgSRPageTemp::IDC_FIND, QStringLiteral("80 - 60"));
    Type(CDlgSRPageTemp::IDC_SUPPLY, QStringLiteral("75"));
    Type(CDlgSRPageTemp::IDC_RETURN, QStringLiteral("55"));
    QStringList shown;
    StartAndAnswer([&](CDlgReplacePopup& popup) {
        shown << popup.GetItemLabel()->text() << popup.GetDetailLabel()->text();
        QTest::mouseClick(popup.GetReplaceButton(), Qt::LeftButton);
        // Replace has already moved on to the next match, I3, which is also the last.
        shown << popup.GetItemLabel()->text();
        EXPECT_FALSE(popup.GetFindNextButton()->isEnabled());
        QTest::mouseClick(popup.GetReplaceButton(), Qt::LeftButton);
        EXPECT_FALSE(popup.isVisible());
    });
    EXPECT_EQ(shown.value(0), QStringLiteral("I1"));
    EXPECT_TRUE(shown.value(1).startsWith(QStringLiteral("80 - 60 "))) << qPrintable(shown.value(1));
    EXPECT_EQ(shown.value(2), QStringLiteral("I3"));
    EXPECT_DOUBLE_EQ(m_pI1->GetSecSupplyTemp(), 75);
    EXPECT_DOUBLE_EQ(m_pI1->GetSecReturnTemp(), 55);
    EXPECT_DOUBLE_EQ(m_pI3->GetSecSupplyTemp(), 75);
    // I2 had 70 - 50, outside the chosen pair, so it keeps its values.
    EXPECT_DOUBLE_EQ(m_pI2->GetSecSupplyTemp(), 70);
    const QStringList log = Page()->GetLog().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("I1: 75 - 55 "))) << qPrintable(log[0]);
    // Two replacements, yet one computation.
    EXPECT_EQ(m_pRoot->computations, 1);
    // 80 - 60 is gone because both of its circuits moved to 75 - 55.
    EXPECT_EQ(Entries(Page(), CDlgSRPageTemp::IDC_FIND),
              QStringList({"** All temperatures **", "70 - 50", "75 - 55"}));

    // All temperatures, Replace All: every injection circuit, one more computation.
    Choose(Page(), CDlgSRPageTemp::IDC_FIND, QStringLiteral("** All temperatures **"));
    Type(CDlgSRPageTemp::IDC_SUPPLY, QStringLiteral("60"));
    Type(CDlgSRPageTemp::IDC_RETURN, QStringLiteral("40"));
    StartAndAnswer([&](CDlgReplacePopup& popup) { QTest::mouseClick(popup.GetReplaceAllButton(), Qt::LeftButton); });
    for (CDS_HmInj* inj : {m_pI1, m_pI2, m_pI3}) {
        EXPECT_DOUBLE_EQ(inj->GetSecSupplyTemp(), 60);
        EXPECT_DOUBLE_EQ(inj->GetSecReturnTemp(), 40);
    }
    // The counter runs on from the first pass: one plus one.
    EXPECT_EQ(m_pRoot->computations, 2);
    EXPECT_EQ(Entries(Page(), CDlgSRPageTemp::IDC_FIND), QStringList({"** All temperatures **", "60 - 40"}));
}
