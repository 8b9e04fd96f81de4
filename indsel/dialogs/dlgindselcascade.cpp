/*
 * Runs a selection dialog whose seven criteria combos are driven by a shared cascade: a change at
 * one level refills the levels below it and then the actuator chain. Suggest queries the valves of
 * the current criteria, has the derived kind select among them, and shows the result or walks a
 * ladder of alternatives. An accepted alternative comes back as item texts, is put into the combos
 * and posts Suggest again. The catalogue queries here all end in QueryStep, which adds the kind's
 * product kind.
 */
#include "indsel/dialogs/dlgindselcascade.h"

#include "core/appservices.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "catalogue/pipe.h"
#include "indsel/dialogs/checkeddpframe.h"
#include "indsel/dialogs/criteriacombobox.h"
#include "indsel/dialogs/dlgselcombohelper.h"
#include "platform/ui/waitcursor.h"
#include "project/waterchar.h"
#include "selection/selectedproducts.h"
#include "ui/xgroupbox.h"

#include <QAbstractButton>

namespace {

constexpr int kCascadeIdsDT = 23061;
constexpr int kCascadeIdsSetOption = 23668;
constexpr int kCascadeIdsSuggest = 22995;
constexpr int kCascadeIdsSelect = 23423;
constexpr int kCascadeIdsCancel = 23424;

} // namespace

// The helper must not be null, as it is dereferenced here. m_pHelper is declared before m_Cascade
// and so is built first; swapping the two members would hand the cascade an unset pointer. The
// combo pointers are still null at this point.
CDlgIndSelCascadeBase::CDlgIndSelCascadeBase(int selectionKind, int dialogId, const SCascadeKind& kind,
                                             std::unique_ptr<CDlgSelComboHelperBase> helper, QWidget* parent)
    : CDlgIndSelCtrlBase(selectionKind, dialogId, parent), m_pHelper(std::move(helper)), m_Cascade(*m_pHelper, m_pCombo),
      m_Kind(kind)
{
    m_iPackageCheck = 0;
    m_bAcceptCompatibleCtrlTypes = true;
}

// Defined here because deleting the helper through its unique_ptr needs the complete type, which
// the header only forward-declares.
CDlgIndSelCascadeBase::~CDlgIndSelCascadeBase() = default;

int CDlgIndSelCascadeBase::GetSelCtrlType() const { return m_Cascade.CtrlType(); }

QString CDlgIndSelCascadeBase::GetDlgCaption() const
{
    return AppServices().LoadLocalizedString(m_Kind.captionText);
}

bool CDlgIndSelCascadeBase::OnInitDialog()
{
    CDlgIndSelBase::OnInitDialog();
    if (QWidget* dt = GetDlgItem(IDC_STATICDT))
        SetWndTextById(dt, kCascadeIdsDT);
    SetButtonTexts(kCascadeIdsSetOption, kCascadeIdsSuggest, kCascadeIdsSelect, kCascadeIdsCancel);
    SetFrameIcons();
    KindDpFrame().Init(AppServices().LoadLocalizedString(m_Kind.dpTitleText));
    return true;
}

void CDlgIndSelCascadeBase::OnEnChangeFlow()
{
    if (IsUserFlowEdit()) {
        CDlgIndSelBase::OnEnChangeFlow();
        ClearResultView();
    }
}

void CDlgIndSelCascadeBase::ConnectCascade()
{
    // A combo's index is also the level its handler passes to RefillBelow, so m_pCombo[3] must
    // stay paired with the handler that refills below 3. The combos must exist before this runs.
    ConnectCriteria<CDlgIndSelCascadeBase>(this, {{m_pCombo[0], &CDlgIndSelCascadeBase::OnCbnSelChangeType},
                                                  {m_pCombo[1], &CDlgIndSelCascadeBase::OnCbnSelChangeCtrlType},
                                                  {m_pCombo[2], &CDlgIndSelCascadeBase::OnCbnSelChangeFamily},
                                                  {m_pCombo[3], &CDlgIndSelCascadeBase::OnCbnSelChangeBodyMaterial},
                                                  {m_pCombo[4], &CDlgIndSelCascadeBase::OnCbnSelChangeConnect},
                                                  {m_pCombo[5], &CDlgIndSelCascadeBase::OnCbnSelChangeVersion},
                                                  {m_pCombo[6], &CDlgIndSelCascadeBase::OnCbnSelChangePN}});
}

// ---- Fills ----------------------------------------------------------------------------------

void CDlgIndSelCascadeBase::QueryValves(CSortedList& out, bool acceptCompatible, bool setOnly) const
{
    QueryStep(out, {acceptCompatible, false, true, GetSelCtrlType(), setOnly});
}

void CDlgIndSelCascadeBase::QueryStep(CSortedList& out, const STypeLadderStep& step) const
{
    QueryCascadeStep(out, m_Kind.productKind, m_Cascade, step);
}

void CDlgIndSelCascadeBase::QueryActuatorValves(CSortedList& out, bool setOnly) const
{
    // The actuator part reads the valves of any type under the product criteria.
    QueryStep(out, {m_bAcceptCompatibleCtrlTypes, true, true, GetSelCtrlType(), setOnly});
}

void CDlgIndSelCascadeBase::UpdateSetOption()
{
    CSortedList valves;
    // Asked without the set restriction, since the valves' part-of-a-set values decide the option;
    // a query for sets alone would leave out the valves that are in none.
    QueryActuatorValves(valves, false);
    ApplySetOption(valves);
}

void CDlgIndSelCascadeBase::ActuatorValves(CSortedList& valves)
{
    QueryActuatorValves(valves, IsSelectAsPackageChecked());
}

// ---- The cascade ----------------------------------------------------------------------------

void CDlgIndSelCascadeBase::RefillBelow(int level)
{
    // The cascade goes first because the actuator query reads its criteria; the other order would
    // fill the actuator combos for the previous choice.
    m_Cascade.RefillBelow(level);
    RefillActuatorChain();
}

void CDlgIndSelCascadeBase::OnCbnSelChangeType() { RefillBelow(0); }
void CDlgIndSelCascadeBase::OnCbnSelChangeCtrlType() { RefillBelow(1); }
void CDlgIndSelCascadeBase::OnCbnSelChangeFamily() { RefillBelow(2); }
void CDlgIndSelCascadeBase::OnCbnSelChangeBodyMaterial() { RefillBelow(3); }
void CDlgIndSelCascadeBase::OnCbnSelChangeConnect() { RefillBelow(4); }
void CDlgIndSelCascadeBase::OnCbnSelChangeVersion() { RefillBelow(5); }
void CDlgIndSelCascadeBase::OnCbnSelChangePN() { RefillBelow(6); }

// ---- Suggest and the search of alternatives ------------------------------------------------

bool CDlgIndSelCascadeBase::SuggestValves(int techParamPage)
{
    if (!SuggestionInputsRead())
        return false;
    if (!KindDpFrame().Read()) {
        // A Dp that is no Dp above 0 counts as none.
        KindDpFrame().Group()->SetCheck(CXGroupBox::BST_UNCHECKED);
        OnKindDpCheck();
    }
    CWaitCursor wait;
    if (!ClearForSuggestion())
        return false;
    CSortedList candidates;
    // The exact control type has precedence: for an on-off choice, a single on-off valve keeps the
    // compatible types out, and they are queried just when this first pass finds nothing.
    QueryValves(candidates, false, IsSelectAsPackageChecked());
    if (candidates.GetCount() == 0)
        QueryValves(candidates, true, IsSelectAsPackageChecked());
    CSelectedProductList& list = RenewKindList();
    // The list is renewed for each Suggest, so the pipes are chosen again before the run uses it.
    list.SelectPipes(dynamic_cast<CTable*>(GetPipeSeriesIDPtr().MP), dynamic_cast<CDB_Pipe*>(GetPipeSizeIDPtr().MP),
                     m_dFlow);
    bool sizeMismatch = false;
    const int found = RunSelection(candidates, sizeMismatch);
    return ShowSuggestionsOrAlternatives(found, sizeMismatch, &list, techParamPage,
                                         [&] { return SearchAlternatives(sizeMismatch); });
}

bool CDlgIndSelCascadeBase::SearchAlternatives(bool sizeMismatch)
{
    // The user's choices, whole: the combos find them again by their full texts.
    QString texts[7];
    m_Cascade.Texts(texts);
    return SearchTypeLadder(
        m_Kind.productKind, sizeMismatch, texts,
        [this](const STypeLadderStep& step, CSortedList& valves, bool& mismatch) {
            // A step is tried without touching the combos; they change in ApplyAlternative.
            QueryStep(valves, step);
            return RunSelection(valves, mismatch);
        },
        [this](const QString (&t)[7], bool set) { ApplyAlternative(t[0], t[1], t[2], t[3], t[4], t[5], t[6], set); });
}

void CDlgIndSelCascadeBase::ApplyAlternative(const QString& type, const QString& ctrlType, const QString& family,
                                             const QString& material, const QString& connect, const QString& version,
                                             const QString& PN, bool setOption)
{
    m_Cascade.ApplyTexts({type, ctrlType, family, material, connect, version, PN}, m_Kind.missToFirst);
    // Set before the actuator chain is refilled, because ActuatorValves reads this box to decide
    // whether to ask for sets only.
    m_pCheckSet->setChecked(setOption);
    if (m_Kind.alternativeSetsWish)
        m_bPackageWanted = setOption;
    m_iPackageCheck = setOption ? 1 : 0;
    RefillActuatorChain();
    // Posted, not called: SuggestValves is still on the stack when an alternative is taken from
    // its search, and the new run must start after it has returned.
    PostCommand(GetpButtonSuggest());
}
