/*
 * Drives the window that removes or adds actuators one match at a time. Init unpacks the caller's
 * parameter list by mode, and the mode also picks the titles and count texts. Showing a match
 * rebuilds both lists, while scrolling swaps only the proposed solution on the right. Both paths
 * share the solution vectors and the current solution index.
 */
#include "searchreplace/dlgsractuator.h"

#include "platform/ui/winmessage.h"
#include "searchreplace/dlgsearchreplace.h"
#include "ui/extlistctrl.h"

#include <QPushButton>
#include <QScrollBar>

namespace {

constexpr int kIdsCaptionRemove = 23808;
constexpr int kIdsCaptionAdd = 23809;
constexpr int kIdsRightRemove = 23810;
constexpr int kIdsRightAdd = 23811;
constexpr int kIdsLeftSelection = 23862;
constexpr int kIdsLeftCircuit = 23863;
constexpr int kIdsArticleNumber = 23812;
constexpr int kIdsDescription = 23813;
constexpr int kIdsRemovedCount = 23835;
constexpr int kIdsAddedCount = 23836;
// Our own wording: 23866 of the text table says something else.
constexpr int kIdsContinueFromStart = 26601;
// The counts of parameter items in remove and in add mode.
constexpr size_t kRemoveItems = 2;
constexpr size_t kAddItems = 7;

} // namespace

CDlgSearchAndReplaceActuator::CDlgSearchAndReplaceActuator(CDlgCtrlPropPage* page, bool removeActuators)
    : CDlgSRMatchWalk(kTemplate, page, QStringLiteral("DlgSearchAndReplaceActuator"), kIdsArticleNumber,
                      kIdsDescription),
      m_bRemoveActuators(removeActuators),
      m_pScroll(new QScrollBar(Qt::Vertical, this))
{
    SetDlgCtrlID(m_pScroll, IDC_SCROLL);
    AddBesideRightList(m_pScroll);
    // Qt emits actionTriggered for slider actions, not for setValue, so setting the bar's value
    // from code does not re-enter OnScroll.
    connect(m_pScroll, &QScrollBar::actionTriggered, this, &CDlgSearchAndReplaceActuator::OnScroll);
}

CDlgSearchAndReplaceActuator::~CDlgSearchAndReplaceActuator() = default;

bool CDlgSearchAndReplaceActuator::Init(const std::vector<quintptr>& params)
{
    // The length test short-circuits before InitMatches and keeps the reads below in range: add
    // mode needs exactly 7 items, so params[6] exists.
    if (params.size() != (m_bRemoveActuators ? kRemoveItems : kAddItems) ||
        !InitMatches(params, kHMCopyTable, kSelCopyTable))
        return false;
    if (m_bRemoveActuators)
        return true;
    // Only the addresses are kept, so the caller's IDPTR objects must live as long as this window
    // uses them.
    m_pPowerSupplyIDPtr = reinterpret_cast<IDPTR*>(params[2]);
    m_pInputSignalIDPtr = reinterpret_cast<IDPTR*>(params[3]);
    m_iFailSafe = int(params[4]);
    m_bAllowHigherFunctionality = params[5] != 0;
    m_bForceSet = params[6] != 0;
    return true;
}

bool CDlgSearchAndReplaceActuator::OnInitDialog()
{
    SetTitleById(m_bRemoveActuators ? kIdsCaptionRemove : kIdsCaptionAdd);
    m_iLeftTitleId = GetScope() == 0 ? kIdsLeftCircuit : kIdsLeftSelection;
    m_iRightTitleId = m_bRemoveActuators ? kIdsRightRemove : kIdsRightAdd;
    m_pScroll->setEnabled(false);
    return CDlgSRMatchWalk::OnInitDialog();
}

int CDlgSearchAndReplaceActuator::GetSolutionCount() const
{
    return int(m_bSetSolutions ? m_vecSetSolutions.size() : m_vecActrSolutions.size());
}

void CDlgSearchAndReplaceActuator::ShowCurrentMatch()
{
    if (m_iCurrentMatch < 0 || m_iCurrentMatch >= GetMatchCount())
        return;
    ClearLists();
    FillMatchList();
    // An applied match skips the search and goes straight to its result. Otherwise false means a
    // message already stands in place of solutions, so the right list must not be filled.
    if (!IsApplied(m_iCurrentMatch) && !CheckAndSearch())
        return;
    FillSolutionList();
}

void CDlgSearchAndReplaceActuator::ShowMessage(int textId, bool red)
{
    CDlgSRMatchWalk::ShowMessage(textId, red);
    m_pScroll->setEnabled(false);
}

int CDlgSearchAndReplaceActuator::WrapQuestionId() const { return kIdsContinueFromStart; }

int CDlgSearchAndReplaceActuator::AppliedCountId() const
{
    return m_bRemoveActuators ? kIdsRemovedCount : kIdsAddedCount;
}

void CDlgSearchAndReplaceActuator::OnScroll(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub:
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderMove:
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderToMaximum:
        break;
    default:
        return;
    }
    // The bar has moved to sliderPosition already, clamped to its range.
    const int position = m_pScroll->sliderPosition();
    // With 3 solutions only positions 0 to 2 pass. A step up at position 0 leaves the bar where it
    // was, and the equality test then saves a needless refill.
    if (position < 0 || position >= GetSolutionCount() || position == m_iCurrentSolution)
        return;
    // The left list stays, because the match itself does not change with the solution. The new
    // solution is selected before the list is filled from it.
    m_pRightList->clear();
    m_pRightList->ClearStyles();
    SelectSolution(position);
    FillSolutionList();
}
