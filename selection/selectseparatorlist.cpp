/*
 * Turns a design flow into suggested separators with their pressure drop and marks those whose
 * nominal flow exceeds it by the least. A run takes the size window from StartRun, walks the
 * candidates to fill m_mapSelectedTemp, then ranks what was inserted through two callbacks. The
 * pipes must have been suggested beforehand, since the window is centred on them.
 */
#include "selection/selectseparatorlist.h"

#include "catalogue/flowchar.h"
#include "catalogue/separator.h"
#include "core/sortedlist.h"
#include "project/waterchar.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <map>

namespace {
const QString kSeparatorTab = QStringLiteral("SEPARATOR_TAB");

// The nominal flow of the separator of a suggestion; -1 without its characteristic.
double NominalFlow(CDB_KelProduct& product)
{
    auto* sep = dynamic_cast<CDB_Separator*>(&product);
    const CDB_QDpCharacteristic* ch = sep ? sep->GetQDpCharacteristic() : nullptr;
    return ch ? ch->GetQnom() : -1.0;
}
} // namespace

CSelectSeparatorList::CSelectSeparatorList(const CWaterChar* pWaterChar, int option)
    : CSelectedProductList(pWaterChar, option)
{
}

CSelectSeparatorList::~CSelectSeparatorList() = default;

void CSelectSeparatorList::Clean()
{
    CSelectedProductList::Clean();
    m_iSizeShiftAbove = 0;
    m_iSizeShiftBelow = 0;
}

int CSelectSeparatorList::SelectSeparator(CSortedList* pCandidates, bool& flagA, double q, bool& best)
{
    best = false;
    SizeWindow window;
    if (!pCandidates || !StartRun(kSeparatorTab, window))
        return 0;
    m_iSizeShiftAbove = window.shiftAbove;
    m_iSizeShiftBelow = window.shiftBelow;
    const double rho = m_pclWaterChar->GetDens();

    TakeCandidates<CDB_Separator>(*pCandidates);

    flagA = false;
    // The result of the test decides whether a candidate stays in the caller's list: true keeps
    // it, even when it lies outside the window and gives no suggestion, and false removes it.
    FilterCandidates(*pCandidates, [&](CData* data) {
        auto* sep = dynamic_cast<CDB_Separator*>(data);
        if (!sep || !window.Contains(sep->GetSizeKey()))
            return true;
        const CDB_QDpCharacteristic* ch = sep->GetQDpCharacteristic();
        // Both ends are inclusive, so a flow equal to Qmin or Qmax still gives a suggestion.
        if (!ch || ch->GetQmin() > q || q > ch->GetQmax())
            return false;
        auto* s = new CSelectedSeparator;
        s->Init(sep->GetIDPtr());
        s->SetQ(q);
        s->SetDp(ch->GetDp(q, rho));
        s->SetFlag(CSelectedBase::eNotBestPriority, true);
        InsertSorted(m_mapSelectedTemp, sep, s);
        return true;
    });

    // The margin of the nominal flow over q of each preferred separator that exceeds q, and the
    // least of them (DBL_MAX while none does).
    std::map<const CSelectedSeparator*, double> margins;
    double least = DBL_MAX;
    RankSuggestions<CSelectedSeparator>(
        [&](CSelectedSeparator& s, CDB_KelProduct& p) {
            const double qNom = NominalFlow(p);
            if (qNom <= q)
                return false;
            // With q = 0.5 and nominal flows 0.4, 0.6 and 0.8, the first is refused above and the
            // margins are 0.1 and 0.3, so least ends at 0.1.
            margins[&s] = qNom - q;
            least = std::min(least, qNom - q);
            return true;
        },
        [&](const CSelectedSeparator& s, const CDB_KelProduct&) {
            // Exact equality works because least is a copy of one of these differences. A
            // suggestion without an entry reads as 0, which cannot match, as least is positive.
            const bool isBest = margins[&s] == least;
            best = best || isBest;
            return isBest;
        });
    return GetCount();
}
