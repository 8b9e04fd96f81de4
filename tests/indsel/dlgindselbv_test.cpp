// The balancing-valve dialog on the shipped catalogue: the criteria cascade, Suggest and its
// widened search, and what reaches the result view.
#include "indsel_support.h"

#include "core/numformat.h"
#include "indsel/dialogs/dlgnodevfound.h"
#include "selection/selectlist.h"

#include <QSignalSpy>

#include <climits>

namespace {

// The names SelectBv gives for the flow with the candidates of the type alone, the project's
// fluid and the ribbon's pipe series: what the dialog should show.
QStringList DirectSuggestion(CKelDatabase& db, const CWaterChar* wc, CTable* series, const QString& typeID, double q)
{
    CSortedList candidates;
    db.GetBvList(&candidates, typeID, QString(), QString(), QString(), QString(), 1, 0, INT_MAX, 0, false);
    CSelectList list(wc);
    list.SelectPipes(series, nullptr, q);
    list.SelectBv(&candidates, QString(), -1.0, false);
    QStringList names;
    for (const auto& [key, s] : list.GetSelected())
        if (auto* p = dynamic_cast<CDB_Product*>(s->GetIDPtr().MP))
            names.append(p->GetName());
    return names;
}

} // namespace

TEST_F(IndSelBvTest, SuggestionsForOneCubicMetrePerHourEqualSelectBv)
{
    EXPECT_EQ(m_pDlg->GetTypeID(), QStringLiteral("RVTYPE_BV"));
    const QStringList shown = SuggestFor(QStringLiteral("1"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_FALSE(m_pDlg->IsRViewEmpty());
    const QStringList direct = DirectSuggestion(DB(), ProjectFluid()->GetpWC(),
                                                dynamic_cast<CTable*>(m_pDlg->GetPipeSeriesIDPtr().MP),
                                                QStringLiteral("RVTYPE_BV"), 1.0 / 3600.0);
    EXPECT_EQ(shown, direct);
    // Select waits for a chosen row.
    EXPECT_FALSE(m_pDlg->GetpButtonSelect()->isEnabled());
    m_pView->SelectRow(0);
    EXPECT_TRUE(m_pDlg->GetpButtonSelect()->isEnabled());
}
