/*
 * Walks a list of found matches, either circuits or control selections, and lets the user replace
 * the article of each one, with the match on the left, its replacement on the right and a history
 * below. InitMatches has to run before the window is shown: it picks the scope, keeps a pointer to
 * the caller's list and makes working copies that serve as the picture of each match before any
 * change. The first showEvent fills in texts, restores the position and shows the first match.
 * From then on m_iCurrentMatch is the shared state: the buttons move it, ShowCurrentMatch redraws
 * from it, and CheckCurrentMatch decides whether the match there may be changed. Apply works on
 * one match and steps on, while Apply All loops over the rest and may wrap round to the earlier
 * ones.
 */
#include "searchreplace/dlgsrmatchwalk.h"

#include "app/calccmds.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/productset.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "dialogs/proppages/dlgctrlproppage.h"
#include "network/components/cv.h"
#include "network/module/hydromod.h"
#include "platform/settings.h"
#include "platform/ui/winmessage.h"
#include "project/sselctrl.h"
#include "searchreplace/dlgsearchreplace.h"
#include "searchreplace/dlgsrcircuits.h"
#include "searchreplace/srreplacelists.h"
#include "searchreplace/srworkingcopies.h"
#include "ui/extlistctrl.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kIdsNext = 23838;
constexpr int kIdsPrevious = 23839;
constexpr int kIdsApply = 23840;
constexpr int kIdsApplyAll = 23841;
constexpr int kIdsClose = 21688;
const QString kScreenXPos = QStringLiteral("ScreenXPos");
const QString kScreenYPos = QStringLiteral("ScreenYPos");

// The selection kinds whose actuators and sets these windows change: the only ones pictured.
bool IsCopiedSelectionClass(const CDS_SSelCtrl* sel)
{
    // A null selection gives an empty class name, which equals none of the three, so callers may
    // pass null entries.
    const QString cls = sel ? sel->GetClassName() : QString();
    return cls == QLatin1String("CDS_SSelCv") || cls == QLatin1String("CDS_SSelBCv") ||
           cls == QLatin1String("CDS_SSelPICv");
}

QPushButton* MakeButton(QWidget* parent, int id)
{
    auto* b = new QPushButton(parent);
    SetDlgCtrlID(b, id);
    // Qt makes buttons in a dialog auto-default, so Enter would press whichever one has the focus.
    // With this off, Enter goes to the one default button, which BuildControls sets to Next.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The controls are children of the window, so Qt deletes them with it. The section names the
// settings group that holds the window's corner, and the two title ids are kept until OnInitDialog
// sets up the list columns.
CDlgSRMatchWalk::CDlgSRMatchWalk(int templateId, CDlgCtrlPropPage* page, const QString& section, int articleTitleId,
                                 int descriptionTitleId)
    : CDialogExt(templateId, page),
      m_pLeftTitle(new QLabel(this)),
      m_pRightTitle(new QLabel(this)),
      m_pLeftList(new CExtListCtrl(this)),
      m_pRightList(new CExtListCtrl(this)),
      m_pHistory(new CExtListCtrl(this)),
      m_pMessage(new QLabel(this)),
      m_pBtnApply(MakeButton(this, IDC_APPLY)),
      m_pBtnApplyAll(MakeButton(this, IDC_APPLYALL)),
      m_pBtnPrevious(MakeButton(this, IDC_PREVIOUS)),
      m_pBtnNext(MakeButton(this, IDC_NEXT)),
      m_pBtnClose(MakeButton(this, IDC_CLOSE)),
      m_pPage(page),
      m_strPositionSection(section),
      m_iArticleTitleId(articleTitleId),
      m_iDescriptionTitleId(descriptionTitleId)
{
    setWindowTitle(QStringLiteral("Dialog"));
    BuildControls();
}

// Defined here because m_pCopies is a unique_ptr and deleting its object needs the complete
// CSRWorkingCopies type, which this file includes.
CDlgSRMatchWalk::~CDlgSRMatchWalk() = default;

void CDlgSRMatchWalk::BuildControls()
{
    const std::pair<QObject*, int> ids[] = {
        {m_pLeftTitle, IDC_STATIC_LEFT}, {m_pRightTitle, IDC_STATIC_RIGHT}, {m_pLeftList, IDC_LIST_LEFT},
        {m_pRightList, IDC_LIST_RIGHT},  {m_pHistory, IDC_LIST_HISTORY},   {m_pMessage, IDC_STATIC_MESSAGE},
    };
    for (const auto& [control, id] : ids)
        SetDlgCtrlID(control, id);
    m_pBtnNext->setDefault(true);
    m_pMessage->setWordWrap(true);
    m_pMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label shares a grid cell with the right list and is drawn over it, so it must paint its
    // own background or the list's rows would show through.
    m_pMessage->setAutoFillBackground(true);
    m_pMessage->setMargin(6);
    m_pMessage->hide();
    for (CExtListCtrl* list : {m_pLeftList, m_pRightList})
        list->setMinimumSize(360, 330);
    m_pHistory->setMinimumHeight(110);

    m_pGrid = new QGridLayout(this);
    m_pGrid->addWidget(m_pLeftTitle, 0, 0);
    m_pGrid->addWidget(m_pRightTitle, 0, 1, 1, 2);
    m_pGrid->addWidget(m_pLeftList, 1, 0);
    m_pGrid->addWidget(m_pRightList, 1, 1);
    // The message stands in the right list's place.
    m_pGrid->addWidget(m_pMessage, 1, 1);
    m_pGrid->addWidget(m_pHistory, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_pBtnApply, m_pBtnApplyAll, m_pBtnPrevious, m_pBtnNext})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_pBtnClose);
    m_pGrid->addLayout(buttons, 3, 0, 1, 3);
    m_pGrid->setRowStretch(1, 1);

    connect(m_pBtnApply, &QPushButton::clicked, this, &CDlgSRMatchWalk::OnApply);
    connect(m_pBtnApplyAll, &QPushButton::clicked, this, &CDlgSRMatchWalk::OnApplyAll);
    connect(m_pBtnPrevious, &QPushButton::clicked, this, &CDlgSRMatchWalk::OnPrevious);
    connect(m_pBtnNext, &QPushButton::clicked, this, &CDlgSRMatchWalk::OnNext);
    connect(m_pBtnClose, &QPushButton::clicked, this, &CDlgSRMatchWalk::OnClose);
}

// Column 2 of the list row is otherwise empty; the right title, the history and the button row
// already span it. The grid must exist, which holds once the constructor has run BuildControls.
void CDlgSRMatchWalk::AddBesideRightList(QWidget* widget) { m_pGrid->addWidget(widget, 1, 2); }

// Expects two parameters: params[0] is zero for circuits and anything else for selections,
// params[1] is the address of the matching vector. Only that address is kept, so the vector and
// its elements must outlive the window. Returns false when the address is absent or zero, or when
// the working copies cannot be opened.
bool CDlgSRMatchWalk::InitMatches(const std::vector<quintptr>& params, const char* hmTable, const char* selTable)
{
    if (params.size() < 2 || params[1] == 0)
        return false;
    m_iScope = params[0] != 0 ? 1 : 0;
    m_pCopies = std::make_unique<CSRWorkingCopies>(GetProjectDatabase(),
                                                   QString::fromLatin1(m_iScope == 1 ? selTable : hmTable));
    // On failure the vector pointers have not been assigned yet, so a window set up for the first
    // time has no matches and OnInitDialog disables its walk buttons.
    if (!m_pCopies->Open()) {
        m_pCopies.reset();
        return false;
    }
    m_mapApplied.clear();
    if (m_iScope == 1) {
        m_pvecSSel = reinterpret_cast<const std::vector<CDS_SSelCtrl*>*>(params[1]);
        for (CDS_SSelCtrl* sel : *m_pvecSSel)
            if (IsCopiedSelectionClass(sel))
                m_pCopies->CopyRecord(sel);
        return true;
    }
    m_pvecHM = reinterpret_cast<const std::vector<CDS_HydroMod*>*>(params[1]);
    for (CDS_HydroMod* hm : *m_pvecHM) {
        CDS_HydroMod* copy = m_pCopies->CopyHydroMod(hm);
        // The copy takes the components of the scheme; a valve the circuit holds beyond them is
        // pictured all the same.
        if (copy && hm && hm->GetpCV() && !copy->GetpCV() && copy->CreateCv(hm->GetpCV()->GetCvLocation()))
            hm->GetpCV()->CopyTo(copy->GetpCV(), false);
    }
    return true;
}

void CDlgSRMatchWalk::showEvent(QShowEvent* e)
{
    if (!m_bInitDone) {
        // Set before the call, so a further show event, nested or after hiding, does not
        // initialise a second time.
        m_bInitDone = true;
        OnInitDialog();
    }
    CDialogExt::showEvent(e);
}

bool CDlgSRMatchWalk::OnInitDialog()
{
    CSRReplaceListWriter::SetupList(m_pLeftList, m_iArticleTitleId, m_iDescriptionTitleId);
    CSRReplaceListWriter::SetupList(m_pRightList, m_iArticleTitleId, m_iDescriptionTitleId);
    QPalette white = m_pMessage->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_pMessage->setPalette(white);
    m_pHistory->setColumnCount(1);
    m_pHistory->setHeaderLabels({QString()});
    m_pHistory->header()->setStretchLastSection(true);
    m_pHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pHistory->HideSelection(true);
    m_pBtnApply->setText(SRText(kIdsApply));
    m_pBtnApplyAll->setText(SRText(kIdsApplyAll));
    m_pBtnPrevious->setText(SRText(kIdsPrevious));
    m_pBtnNext->setText(SRText(kIdsNext));
    m_pBtnClose->setText(SRText(kIdsClose));
    // The size must be settled before RestorePosition, which uses it for centring and for testing
    // the saved place.
    adjustSize();
    RestorePosition();
    if (GetMatchCount() > 0 && StartWalk()) {
        ShowCurrentMatch();
    } else {
        // Nothing to walk: no button may act on a match that is not there.
        for (QPushButton* b : {m_pBtnApply, m_pBtnApplyAll, m_pBtnPrevious, m_pBtnNext})
            b->setEnabled(false);
    }
    // Raised only now so that moveEvent ignores the move made by RestorePosition; otherwise merely
    // opening the window would store the centred place as if the user had chosen it.
    m_bInitialized = true;
    return CDialogExt::OnInitDialog();
}

// Opens at the saved corner, or centred on the main window (on the primary screen if there is
// none). The test point is the middle of the window, 8 pixels below its top edge, so the title bar
// can be reached. With one screen 1920 wide, a window 800 wide and a saved x of 2500, the point
// lies at x 2900, on no screen, and the centred place is used.
void CDlgSRMatchWalk::RestorePosition()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    QRect around = primary ? primary->availableGeometry() : QRect();
    if (CMainFrame* frame = GetMainFrame())
        around = frame->frameGeometry();
    const QSize size = frameGeometry().size();
    // Centred on the main window, halved as integers.
    const QPoint centred((around.left() + around.right()) / 2 - size.width() / 2,
                         (around.top() + around.bottom()) / 2 - size.height() / 2);
    const QPoint corner(settings::GetProfileInt(m_strPositionSection, kScreenXPos, centred.x()),
                        settings::GetProfileInt(m_strPositionSection, kScreenYPos, centred.y()));
    // A place on a screen that is gone is no place to open.
    move(QGuiApplication::screenAt(corner + QPoint(size.width() / 2, 8)) ? corner : centred);
}

void CDlgSRMatchWalk::moveEvent(QMoveEvent* e)
{
    QDialog::moveEvent(e);
    if (!m_bInitialized)
        return;
    // The frame's corner is stored, not that of the client area, because move() positions the
    // frame. Storing the inner corner would shift the window by its border and title bar at every
    // opening.
    const QPoint corner = frameGeometry().topLeft();
    settings::WriteProfileInt(m_strPositionSection, kScreenXPos, corner.x());
    settings::WriteProfileInt(m_strPositionSection, kScreenYPos, corner.y());
}

// ---- Matches ----------------------------------------------------------------------------------

int CDlgSRMatchWalk::GetMatchCount() const
{
    if (m_iScope == 0)
        return m_pvecHM ? int(m_pvecHM->size()) : 0;
    return m_pvecSSel ? int(m_pvecSSel->size()) : 0;
}

// A match without an entry counts as not applied; find() is used so that asking does not add one.
bool CDlgSRMatchWalk::IsApplied(int match) const
{
    const auto it = m_mapApplied.find(match);
    return it != m_mapApplied.end() && it->second;
}

// Null in the selection scope and for an index outside the list, so callers can use the result as
// the test for both.
CDS_HydroMod* CDlgSRMatchWalk::MatchHM(int index) const
{
    return m_iScope == 0 && m_pvecHM && index >= 0 && index < int(m_pvecHM->size()) ? (*m_pvecHM)[size_t(index)]
                                                                                    : nullptr;
}

CDS_SSelCtrl* CDlgSRMatchWalk::MatchSel(int index) const
{
    return m_iScope == 1 && m_pvecSSel && index >= 0 && index < int(m_pvecSSel->size()) ? (*m_pvecSSel)[size_t(index)]
                                                                                        : nullptr;
}

// The copy is looked up by the original object, not by index. Null means that the match has no
// picture of its earlier state.
CDS_HydroMod* CDlgSRMatchWalk::GetHMCopy(int match) const
{
    CDS_HydroMod* hm = MatchHM(match);
    return hm && m_pCopies ? m_pCopies->FindAs<CDS_HydroMod>(hm) : nullptr;
}

CDS_SSelCtrl* CDlgSRMatchWalk::GetSelCopy(int match) const
{
    CDS_SSelCtrl* sel = MatchSel(match);
    return sel && m_pCopies ? m_pCopies->FindAs<CDS_SSelCtrl>(sel) : nullptr;
}

CData* CDlgSRMatchWalk::GetCopy(int match) const
{
    if (m_iScope == 0)
        return GetHMCopy(match);
    return GetSelCopy(match);
}

// Tells whether the current match is a valve and actuator chosen as one set, and hands back its
// control valve. The valve can be null with either answer, for instance when the selected product
// is not a control valve, so callers must test it separately.
bool CDlgSRMatchWalk::CurrentIsSet(CDB_ControlValve*& valve) const
{
    valve = nullptr;
    if (CDS_SSelCtrl* sel = CurrentSel()) {
        valve = dynamic_cast<CDB_ControlValve*>(sel->GetProductIDPtr().MP);
        return sel->IsSelectedAsAPackage(false);
    }
    CDS_HydroMod* hm = CurrentHM();
    CDS_HydroMod::CCv* cv = hm ? hm->GetpCV() : nullptr;
    if (!cv)
        return false;
    valve = cv->GetControlValve();
    return cv->GetCvActrSetChoice() == 1;
}

// With asSet the actuator is the second article of the set, otherwise the one selected on its own.
// False means no selection, or no set where one was expected. True does not promise an actuator:
// it is null when the article is missing or of another type.
bool CDlgSRMatchWalk::SelectionSetAndActuator(const CDS_SSelCtrl* sel, bool asSet, CDB_Set*& set,
                                              CDB_Actuator*& actuator)
{
    set = nullptr;
    actuator = nullptr;
    if (!sel)
        return false;
    if (!asSet) {
        actuator = dynamic_cast<CDB_Actuator*>(sel->GetActuatorIDPtr().MP);
        return true;
    }
    set = dynamic_cast<CDB_Set*>(sel->GetActrSetIDPtr().MP);
    if (!set)
        return false;
    actuator = dynamic_cast<CDB_Actuator*>(set->GetSecondIDPtr().MP);
    return true;
}

// Gatekeeper before a change: when it returns false it has already put up the reason and disabled
// Apply and Apply All. breaksSets says that the replacement would take a set apart, which is
// refused for a valve marked as part of a set.
bool CDlgSRMatchWalk::CheckCurrentMatch(bool breaksSets, int noActionId, int notSeparableId)
{
    CDB_ControlValve* valve = nullptr;
    const bool isSet = CurrentIsSet(valve);
    // A match without picture cannot be shown as it was, so it is not changed either.
    if (!GetCopy(m_iCurrentMatch) || (!isSet && (!valve || !valve->IsAvailable(0))) || (isSet && m_bSetGreyed)) {
        ShowMessage(noActionId, true);
        return false;
    }
    if (breaksSets && isSet && valve && valve->GetPartOfaSet() == 1) {
        ShowMessage(notSeparableId, false);
        return false;
    }
    return true;
}

// ---- The walk ---------------------------------------------------------------------------------

bool CDlgSRMatchWalk::StartWalk()
{
    m_iCurrentMatch = 0;
    return GetMatchCount() > 0;
}

bool CDlgSRMatchWalk::MoveNext()
{
    if (!HasNext())
        return false;
    ++m_iCurrentMatch;
    return true;
}

// Compares the following index with the count, so it is false for an empty list as well. With 3
// matches, index 1 gives 2 < 3 and true, index 2 gives false.
bool CDlgSRMatchWalk::HasNext() const { return m_iCurrentMatch + 1 < GetMatchCount(); }

void CDlgSRMatchWalk::MarkApplied()
{
    m_mapApplied[m_iCurrentMatch] = true;
    ++m_iAppliedCount;
}

// Goes from the current match to the last, then, if the user agrees, from the first up to the one
// before the start. Started at index 2 of 5 it visits 2, 3, 4 and, after the question, 0 and 1.
// Matches already applied are skipped, and so are those PrepareForApplyAll turns down.
void CDlgSRMatchWalk::ApplyAll()
{
    const int start = m_iCurrentMatch;
    // True only for the match the loop starts on, which is the one on display; the later ones are
    // reached without being shown.
    bool shown = true;
    for (;;) {
        if (!IsApplied(m_iCurrentMatch) && PrepareForApplyAll(shown))
            ApplyCurrent();
        shown = false;
        if (HasNext()) {
            // Ends the second round. It cannot trigger in the first, where the index is never
            // below the start, and the match before the start always has a next one, so this
            // branch is sure to be reached after wrapping.
            if (start > 0 && m_iCurrentMatch == start - 1)
                break;
            ++m_iCurrentMatch;
            continue;
        }
        if (start == 0)
            break;
        bool earlierLeft = false;
        // The question is put only if some match before the start is still open. Matches from the
        // start onwards have had their turn, so those that were turned down do not count here.
        for (int i = 0; i < start; ++i)
            earlierLeft = earlierLeft || !IsApplied(i);
        if (!earlierLeft || Ask(WrapQuestionId(), QString(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            break;
        m_iCurrentMatch = 0;
    }
    ShowCurrentMatch();
    // The count is not reset at the start of the loop, so it also includes matches marked before
    // Apply All was pressed.
    Ask(AppliedCountId(), QString::number(unsigned(m_iAppliedCount)), MB_OK | MB_ICONINFORMATION);
}

// Shows a text with one inserted argument, through the application when it is a CQuorraApp, else
// in a message box of its own. The fallback answers IDOK to a plain notice and IDNO to anything
// but Yes, so dismissing the question in ApplyAll ends the loop.
int CDlgSRMatchWalk::Ask(int textId, const QString& arg, int type)
{
    if (auto* app = dynamic_cast<CQuorraApp*>(&AppServices()))
        return app->MessageBoxById(textId, arg, type);
    QString text;
    FormatStringById1(text, textId, arg);
    // The type mixes button and icon bits, so the button part is masked out: MB_YESNO with a
    // question icon passes, MB_OK with an information icon leaves zero.
    const bool question = (type & MB_YESNO) == MB_YESNO;
    QMessageBox box(question ? QMessageBox::Question : QMessageBox::Information, windowTitle(), text,
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, this);
    const int answer = box.exec();
    if (!question)
        return IDOK;
    return answer == QMessageBox::Yes ? IDYES : IDNO;
}

// ---- What the lists show ----------------------------------------------------------------------

void CDlgSRMatchWalk::ClearLists()
{
    for (CExtListCtrl* list : {m_pLeftList, m_pRightList}) {
        list->clear();
        list->ClearStyles();
    }
    m_pMessage->hide();
}

// The counter is one-based: index 2 of 12 matches reads 3/12. A selection title has room for the
// counter only, so circuitName is ignored in that scope.
void CDlgSRMatchWalk::SetLeftTitle(const QString& circuitName)
{
    const QString counter = QStringLiteral("%1/%2").arg(m_iCurrentMatch + 1).arg(GetMatchCount());
    QString title;
    if (m_iScope == 1)
        FormatStringById1(title, m_iLeftTitleId, counter);
    else
        FormatStringById2(title, m_iLeftTitleId, circuitName, counter);
    m_pLeftTitle->setText(title);
}

void CDlgSRMatchWalk::UpdateWalkButtons()
{
    m_pBtnNext->setEnabled(HasNext());
    m_pBtnPrevious->setEnabled(m_iCurrentMatch >= 1);
    // Only ever disables Apply All. Enabling it is left to ResetForMove, so a refusal that
    // ShowMessage has put up for the same match is not undone here.
    if (GetMatchCount() < 2)
        m_pBtnApplyAll->setEnabled(false);
}

// Sends the page the circuit itself as the first message parameter. Nothing is sent without a
// current circuit or without a page.
void CDlgSRMatchWalk::ShowCircuitInTree()
{
    if (CDS_HydroMod* hm = CurrentHM(); hm && m_pPage)
        SendWindowMessage(m_pPage, WM_USER_SRFINDNEXT, reinterpret_cast<quintptr>(hm), 0);
}

void CDlgSRMatchWalk::FitLists()
{
    // The lists grow to show their columns whole where the screen has room for both; beyond it
    // they scroll sideways.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Half the screen less 40 pixels for each list: 920 on a screen 1920 wide, 800 if no screen is
    // known.
    const int most = screen ? screen->availableGeometry().width() / 2 - 40 : 800;
    for (CExtListCtrl* list : {m_pLeftList, m_pRightList}) {
        CSRReplaceListWriter::FitColumns(list);
        const int needed = std::min(most, list->columnWidth(0) + list->columnWidth(1) + list->frameWidth() * 2 +
                                              list->verticalScrollBar()->sizeHint().width() + 2);
        // The minimum width only grows, so the lists do not shrink again when a later match has
        // shorter texts.
        if (list->minimumWidth() < needed)
            list->setMinimumWidth(needed);
    }
}

// Puts a text in place of the right list, red or black, and blocks both apply buttons. The block
// lasts until ResetForMove lifts it, and ClearLists hides the text.
void CDlgSRMatchWalk::ShowMessage(int textId, bool red)
{
    m_pRightTitle->clear();
    m_pMessage->setText(SRText(textId));
    QPalette p = m_pMessage->palette();
    p.setColor(QPalette::WindowText, red ? Qt::red : Qt::black);
    p.setColor(QPalette::Window, Qt::white);
    m_pMessage->setPalette(p);
    // Over the right list, which keeps the column as wide as it was.
    m_pMessage->show();
    // Label and list lie in the same grid cell, so the label has to be brought to the front to be
    // seen.
    m_pMessage->raise();
    m_pBtnApply->setEnabled(false);
    m_pBtnApplyAll->setEnabled(false);
}

void CDlgSRMatchWalk::AppendHistory(const QString& line)
{
    const int row = m_pHistory->AddItemText(line, 0);
    if (QTreeWidgetItem* item = m_pHistory->topLevelItem(row))
        m_pHistory->scrollToItem(item);
}

// ---- Buttons ----------------------------------------------------------------------------------

void CDlgSRMatchWalk::ResetForMove()
{
    ClearLists();
    m_pBtnApply->setEnabled(true);
    m_pBtnApplyAll->setEnabled(GetMatchCount() >= 2);
}

void CDlgSRMatchWalk::OnPrevious()
{
    if (m_iCurrentMatch <= 0 || GetMatchCount() == 0)
        return;
    ResetForMove();
    --m_iCurrentMatch;
    ShowCurrentMatch();
}

void CDlgSRMatchWalk::OnNext()
{
    // Tested before the reset, so that at the last match the lists stay filled.
    if (!HasNext())
        return;
    ResetForMove();
    if (MoveNext())
        ShowCurrentMatch();
}

void CDlgSRMatchWalk::OnApply()
{
    // A direct call is held to the same rule as a click: a match blocked by ShowMessage is not
    // applied.
    if (!m_pBtnApply->isEnabled() || GetMatchCount() == 0)
        return;
    ApplyCurrent();
    if (HasNext()) {
        OnNext();
        return;
    }
    ShowCurrentMatch();
    // At the last match the right list shows the result and nothing more is to be done.
    for (QPushButton* b : {m_pBtnApply, m_pBtnApplyAll, m_pBtnNext})
        b->setEnabled(false);
}

void CDlgSRMatchWalk::OnApplyAll()
{
    if (!m_pBtnApplyAll->isEnabled() || GetMatchCount() == 0)
        return;
    ApplyAll();
    // After a second round the loop ends on a match that has a next one, so Next is switched off
    // explicitly. Previous is left alone, and going back through it enables the apply buttons
    // again by way of ResetForMove.
    for (QPushButton* b : {m_pBtnApply, m_pBtnApplyAll, m_pBtnNext})
        b->setEnabled(false);
}

void CDlgSRMatchWalk::OnClose()
{
    if (CDataBase* project = GetProjectDatabase())
        project->Modified();
    if (CMainFrame* frame = GetMainFrame())
        if (auto* pages = dynamic_cast<CSelProdPages*>(frame->GetExistingRightView(CMainFrame::kViewSelectedProducts)))
            pages->RefreshPages();
    // Calls done() and not reject(), which is overridden to call this method and would recurse
    // without end.
    done(QDialog::Rejected);
}

// Qt sends Escape and the close box through reject(), so they end the window in the same way as
// the Close button.
void CDlgSRMatchWalk::reject() { OnClose(); }
