#include "searchreplace/dlgsractuator.h"

#include "app/calccmds.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "dialogs/proppages/dlgctrlproppage.h"
#include "network/module/hydromod.h"
#include "platform/ui/winmessage.h"
#include "project/sselctrl.h"
#include "searchreplace/dlgsearchreplace.h"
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
#include <QScrollBar>

namespace {

constexpr int kIdsCaptionRemove = 23808;
constexpr int kIdsCaptionAdd = 23809;
constexpr int kIdsRightRemove = 23810;
constexpr int kIdsRightAdd = 23811;
constexpr int kIdsLeftSelection = 23862;
constexpr int kIdsLeftCircuit = 23863;
constexpr int kIdsNext = 23838;
constexpr int kIdsPrevious = 23839;
constexpr int kIdsApply = 23840;
constexpr int kIdsApplyAll = 23841;
constexpr int kIdsClose = 21688;
// The counts of parameter items in remove and in add mode.
constexpr size_t kRemoveItems = 2;
constexpr size_t kAddItems = 7;

} // namespace

CDlgSearchAndReplaceActuator::CDlgSearchAndReplaceActuator(CDlgCtrlPropPage* page, bool removeActuators)
    : CDialogExt(kTemplate, page),
      m_pParent(page),
      m_bRemoveActuators(removeActuators),
      m_pLeftTitle(new QLabel(this)),
      m_pRightTitle(new QLabel(this)),
      m_pLeftList(new CExtListCtrl(this)),
      m_pRightList(new CExtListCtrl(this)),
      m_pScroll(new QScrollBar(Qt::Vertical, this)),
      m_pHistory(new CExtListCtrl(this)),
      m_pMessage(new QLabel(this)),
      m_pBtnApply(new QPushButton(this)),
      m_pBtnApplyAll(new QPushButton(this)),
      m_pBtnPrevious(new QPushButton(this)),
      m_pBtnNext(new QPushButton(this)),
      m_pBtnClose(new QPushButton(this))
{
    m_strSectionName = ProfileSection();
    BuildControls();
}

CDlgSearchAndReplaceActuator::~CDlgSearchAndReplaceActuator() = default;

void CDlgSearchAndReplaceActuator::BuildControls()
{
    const std::pair<QObject*, int> ids[] = {
        {m_pLeftTitle, IDC_STATIC_LEFT}, {m_pRightTitle, IDC_STATIC_RIGHT}, {m_pLeftList, IDC_LIST_LEFT},
        {m_pRightList, IDC_LIST_RIGHT},  {m_pScroll, IDC_SCROLL},           {m_pHistory, IDC_LIST_HISTORY},
        {m_pMessage, IDC_STATIC_MESSAGE}, {m_pBtnApply, IDC_APPLY},         {m_pBtnApplyAll, IDC_APPLYALL},
        {m_pBtnPrevious, IDC_PREVIOUS},  {m_pBtnNext, IDC_NEXT},            {m_pBtnClose, IDC_CLOSE},
    };
    for (const auto& [control, id] : ids)
        SetDlgCtrlID(control, id);
    m_pBtnNext->setDefault(true);
    m_pMessage->setWordWrap(true);
    m_pMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pMessage->setAutoFillBackground(true);
    m_pMessage->setMargin(6);
    m_pMessage->hide();
    for (CExtListCtrl* list : {m_pLeftList, m_pRightList})
        list->setMinimumSize(360, 330);
    m_pHistory->setMinimumHeight(110);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_pLeftTitle, 0, 0);
    grid->addWidget(m_pRightTitle, 0, 1, 1, 2);
    grid->addWidget(m_pLeftList, 1, 0);
    grid->addWidget(m_pRightList, 1, 1);
    // The message stands in the right list's place, over its empty rows.
    grid->addWidget(m_pMessage, 1, 1, Qt::AlignTop);
    grid->addWidget(m_pScroll, 1, 2);
    grid->addWidget(m_pHistory, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {m_pBtnApply, m_pBtnApplyAll, m_pBtnPrevious, m_pBtnNext, m_pBtnClose})
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setRowStretch(1, 1);

    connect(m_pScroll, &QScrollBar::actionTriggered, this, &CDlgSearchAndReplaceActuator::OnScroll);
    connect(m_pBtnApply, &QPushButton::clicked, this, &CDlgSearchAndReplaceActuator::OnApply);
    connect(m_pBtnApplyAll, &QPushButton::clicked, this, &CDlgSearchAndReplaceActuator::OnApplyAll);
    connect(m_pBtnPrevious, &QPushButton::clicked, this, &CDlgSearchAndReplaceActuator::OnPrevious);
    connect(m_pBtnNext, &QPushButton::clicked, this, &CDlgSearchAndReplaceActuator::OnNext);
    connect(m_pBtnClose, &QPushButton::clicked, this, &CDlgSearchAndReplaceActuator::OnClose);
}

bool CDlgSearchAndReplaceActuator::Init(const std::vector<quintptr>& params)
{
    if (params.size() != (m_bRemoveActuators ? kRemoveItems : kAddItems) || params[1] == 0)
        return false;
    m_iScope = params[0] != 0 ? 1 : 0;
    CDataBase* project = GetProjectDatabase();
    m_pCopies = std::make_unique<CSRWorkingCopies>(
        project, QString::fromLatin1(m_iScope == 1 ? kSelCopyTable : kHMCopyTable));
    if (!m_pCopies->Open()) {
        m_pCopies.reset();
        return false;
    }
    m_mapApplied.clear();
    if (m_iScope == 1) {
        m_pvecSSel = reinterpret_cast<std::vector<CDS_SSelCtrl*>*>(params[1]);
        for (int i = 0; i < int(m_pvecSSel->size()); ++i) {
            CDS_SSelCtrl* sel = (*m_pvecSSel)[i];
            m_mapApplied[i] = false;
            const QString cls = sel ? sel->GetClassName() : QString();
            // Only the three kinds whose actuators this window changes get a picture.
            if (cls == QLatin1String("CDS_SSelCv") || cls == QLatin1String("CDS_SSelBCv") ||
                cls == QLatin1String("CDS_SSelPICv"))
                m_pCopies->CopyRecord(sel);
        }
    } else {
        m_pvecHM = reinterpret_cast<std::vector<CDS_HydroMod*>*>(params[1]);
        for (int i = 0; i < int(m_pvecHM->size()); ++i) {
            m_mapApplied[i] = false;
            m_pCopies->CopyHydroMod((*m_pvecHM)[i]);
        }
    }
    if (m_bRemoveActuators)
        return true;
    m_pPowerSupplyIDPtr = reinterpret_cast<IDPTR*>(params[2]);
    m_pInputSignalIDPtr = reinterpret_cast<IDPTR*>(params[3]);
    m_iFailSafe = int(params[4]);
    m_bAllowHigherFunctionality = params[5] != 0;
    m_bForceSet = params[6] != 0;
    return true;
}

void CDlgSearchAndReplaceActuator::showEvent(QShowEvent* e)
{
    if (!m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
    CDialogExt::showEvent(e);
}

bool CDlgSearchAndReplaceActuator::OnInitDialog()
{
    SetTitleById(m_bRemoveActuators ? kIdsCaptionRemove : kIdsCaptionAdd);
    m_iLeftTitleId = m_iScope == 0 ? kIdsLeftCircuit : kIdsLeftSelection;
    m_iRightTitleId = m_bRemoveActuators ? kIdsRightRemove : kIdsRightAdd;
    CSRReplaceListWriter::SetupList(m_pLeftList);
    CSRReplaceListWriter::SetupList(m_pRightList);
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
    m_pScroll->setEnabled(false);
    if (GetMatchCount() > 0 && StartWalk()) {
        ShowCurrentMatch();
    } else {
        // Nothing to walk: no button may act on a match that is not there.
        for (QPushButton* b : {m_pBtnApply, m_pBtnApplyAll, m_pBtnPrevious, m_pBtnNext})
            b->setEnabled(false);
    }
    return CDialogExt::OnInitDialog();
}

int CDlgSearchAndReplaceActuator::GetMatchCount() const
{
    if (m_iScope == 0)
        return m_pvecHM ? int(m_pvecHM->size()) : 0;
    return m_pvecSSel ? int(m_pvecSSel->size()) : 0;
}

bool CDlgSearchAndReplaceActuator::IsApplied(int match) const
{
    const auto it = m_mapApplied.find(match);
    return it != m_mapApplied.end() && it->second;
}

int CDlgSearchAndReplaceActuator::GetSolutionCount() const
{
    return int(m_bSetSolutions ? m_vecSetSolutions.size() : m_vecActrSolutions.size());
}

CDS_HydroMod* CDlgSearchAndReplaceActuator::MatchHM(int index) const
{
    return m_iScope == 0 && m_pvecHM && index >= 0 && index < int(m_pvecHM->size()) ? (*m_pvecHM)[index] : nullptr;
}

CDS_SSelCtrl* CDlgSearchAndReplaceActuator::MatchSel(int index) const
{
    return m_iScope == 1 && m_pvecSSel && index >= 0 && index < int(m_pvecSSel->size()) ? (*m_pvecSSel)[index] : nullptr;
}

CDS_HydroMod* CDlgSearchAndReplaceActuator::CopyHM(int index) const
{
    CDS_HydroMod* match = MatchHM(index);
    return match && m_pCopies ? m_pCopies->FindAs<CDS_HydroMod>(match) : nullptr;
}

CDS_SSelCtrl* CDlgSearchAndReplaceActuator::CopySel(int index) const
{
    CDS_SSelCtrl* match = MatchSel(index);
    return match && m_pCopies ? m_pCopies->FindAs<CDS_SSelCtrl>(match) : nullptr;
}

CData* CDlgSearchAndReplaceActuator::GetCopy(int match) const
{
    if (m_iScope == 0)
        return CopyHM(match);
    return CopySel(match);
}

// ---- The walk -------------------------------------------------------------------------------

bool CDlgSearchAndReplaceActuator::StartWalk()
{
    m_iCurrentMatch = 0;
    return GetMatchCount() > 0;
}

bool CDlgSearchAndReplaceActuator::MoveNext()
{
    if (!HasNext())
        return false;
    ++m_iCurrentMatch;
    return true;
}

bool CDlgSearchAndReplaceActuator::HasNext() const { return m_iCurrentMatch + 1 < GetMatchCount(); }

void CDlgSearchAndReplaceActuator::ClearLists()
{
    m_pLeftList->clear();
    m_pLeftList->ClearStyles();
    m_pRightList->clear();
    m_pRightList->ClearStyles();
}

void CDlgSearchAndReplaceActuator::ShowCurrentMatch()
{
    if (m_iCurrentMatch < 0 || m_iCurrentMatch >= GetMatchCount())
        return;
    ClearLists();
    FillMatchList();
    if (!IsApplied(m_iCurrentMatch) && !CheckAndSearch())
        return;
    FillSolutionList();
}

void CDlgSearchAndReplaceActuator::EnableWalkButtons()
{
    m_pBtnApply->setEnabled(true);
    m_pBtnApplyAll->setEnabled(GetMatchCount() >= 2);
    m_pMessage->hide();
}

void CDlgSearchAndReplaceActuator::OnPrevious()
{
    if (m_iCurrentMatch <= 0 || GetMatchCount() == 0)
        return;
    ClearLists();
    EnableWalkButtons();
    --m_iCurrentMatch;
    ShowCurrentMatch();
}

void CDlgSearchAndReplaceActuator::OnNext()
{
    if (!HasNext())
        return;
    ClearLists();
    EnableWalkButtons();
    if (MoveNext())
        ShowCurrentMatch();
}

void CDlgSearchAndReplaceActuator::OnApply()
{
    if (!m_pBtnApply->isEnabled() || GetMatchCount() == 0)
        return;
    ApplyCurrent();
    if (HasNext()) {
        OnNext();
        return;
    }
    m_pBtnApply->setEnabled(false);
    m_pBtnApplyAll->setEnabled(false);
    m_pBtnNext->setEnabled(false);
    ShowCurrentMatch();
}

void CDlgSearchAndReplaceActuator::OnApplyAll()
{
    if (!m_pBtnApplyAll->isEnabled() || GetMatchCount() == 0)
        return;
    ApplyAll();
    m_pBtnApply->setEnabled(false);
    m_pBtnApplyAll->setEnabled(false);
    m_pBtnNext->setEnabled(false);
}

void CDlgSearchAndReplaceActuator::OnScroll(int action)
{
    int position = m_pScroll->value();
    const int old = m_iCurrentSolution;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub:
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderMove:
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderToMaximum:
        // The bar has moved to sliderPosition already, clamped to its range.
        position = m_pScroll->sliderPosition();
        break;
    default:
        return;
    }
    if (position < 0 || position >= GetSolutionCount() || position == old)
        return;
    m_pRightList->clear();
    m_pRightList->ClearStyles();
    SelectSolution(position);
    FillSolutionList();
}

void CDlgSearchAndReplaceActuator::AppendHistory(const QString& line)
{
    const int row = m_pHistory->AddItemText(line, 0);
    m_pHistory->scrollToItem(m_pHistory->topLevelItem(row));
}

void CDlgSearchAndReplaceActuator::OnClose()
{
    if (CDataBase* project = GetProjectDatabase())
        project->Modified();
    if (CMainFrame* frame = GetMainFrame())
        if (auto* pages = dynamic_cast<CSelProdPages*>(frame->GetExistingRightView(CMainFrame::kViewSelectedProducts)))
            pages->RefreshPages();
    done(QDialog::Rejected);
}

void CDlgSearchAndReplaceActuator::reject() { OnClose(); }

int CDlgSearchAndReplaceActuator::Ask(int textId, const QString& arg, int type)
{
    if (auto* app = dynamic_cast<CQuorraApp*>(&AppServices()))
        return app->MessageBoxById(textId, arg, type);
    QString text;
    FormatStringById1(text, textId, arg);
    const bool question = (type & MB_YESNO) == MB_YESNO;
    QMessageBox box(question ? QMessageBox::Question : QMessageBox::Information, windowTitle(), text,
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, this);
    const int answer = box.exec();
    if (!question)
        return IDOK;
    return answer == QMessageBox::Yes ? IDYES : IDNO;
}

void CDlgSearchAndReplaceActuator::ShowMessage(int textId, bool red)
{
    m_pRightTitle->clear();
    m_pMessage->setText(SRText(textId));
    QPalette p = m_pMessage->palette();
    p.setColor(QPalette::WindowText, red ? Qt::red : Qt::black);
    p.setColor(QPalette::Window, Qt::white);
    m_pMessage->setPalette(p);
    m_pMessage->show();
    m_pMessage->raise();
    m_pBtnApply->setEnabled(false);
    m_pBtnApplyAll->setEnabled(false);
    m_pScroll->setEnabled(false);
}

void CDlgSearchAndReplaceActuator::ShowAppliedCount()
{
    Ask(m_bRemoveActuators ? 23835 : 23836, QString::number(m_iAppliedCount), MB_OK | MB_ICONINFORMATION);
}
