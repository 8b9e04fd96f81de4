#include "searchreplace/dlgsrset.h"

#include "app/calccmds.h"
#include "app/mainframe.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/productset.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "network/components/cv.h"
#include "network/module/hydromod.h"
#include "platform/settings.h"
#include "platform/ui/winmessage.h"
#include "project/sselctrl.h"
#include "searchreplace/dlgsearchreplace.h"
#include "searchreplace/dlgsrcircuits.h"
#include "searchreplace/dlgsrpageset.h"
#include "searchreplace/srworkingcopies.h"
#include "selection/keldatabase.h"
#include "ui/extlistctrl.h"
#include "ui/syscolors.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kColumnArticle = 93;
constexpr int kColumnDescription = 236;
// The catalogue filter of the queries: circuits of the network, stored selections.
constexpr int kNetworkContext = 3;
constexpr int kSelectionContext = 1;

CExtListCtrl* MakeList(QWidget* parent, int id)
{
    auto* list = new CExtListCtrl(parent);
    SetDlgCtrlID(list, id);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->HideSelection(true);
    return list;
}

QPushButton* MakeButton(QWidget* parent, int id, int textId)
{
    auto* b = new QPushButton(SRText(textId), parent);
    SetDlgCtrlID(b, id);
    b->setAutoDefault(false);
    return b;
}

} // namespace

CDlgSearchAndReplaceSet::CDlgSearchAndReplaceSet(CDlgSRPageSet* page) : QDialog(page), m_pParent(page)
{
    BuildControls();
}

CDlgSearchAndReplaceSet::~CDlgSearchAndReplaceSet()
{
    delete m_pCopies;
    // The emptied copy table goes too: the store keeps a table its root still holds.
    CDataBase* project = GetProjectDatabase();
    for (const char* id : {"DLGSRSET_HMCOPY", "DLGSRSET_SELCTRLCOPY"}) {
        auto* table = project ? dynamic_cast<CTable*>(project->Get(QLatin1String(id)).MP) : nullptr;
        if (!table || table->GetChildren().GetCount() > 0)
            continue;
        if (CTable* owner = table->GetOwnerTable())
            owner->Remove(table->GetIDPtr());
        IDPTR ref = table->GetIDPtr();
        project->DeleteObject(ref, false);
    }
}

void CDlgSearchAndReplaceSet::BuildControls()
{
    setWindowTitle(QStringLiteral("Dialog"));
    m_pTitleLeft = new QLabel(this);
    SetDlgCtrlID(m_pTitleLeft, IDC_TITLE_LEFT);
    m_pTitleRight = new QLabel(this);
    SetDlgCtrlID(m_pTitleRight, IDC_TITLE_RIGHT);
    m_pListLeft = MakeList(this, IDC_LIST_LEFT);
    m_pListRight = MakeList(this, IDC_LIST_RIGHT);
    m_pHistory = MakeList(this, IDC_HISTORY);
    m_pMessage = new QLabel(SRText(23857), this);
    SetDlgCtrlID(m_pMessage, IDC_MESSAGE);
    m_pMessage->setWordWrap(true);
    m_pMessage->setAlignment(Qt::AlignCenter);
    m_pMessage->setAutoFillBackground(true);
    QPalette white = m_pMessage->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_pMessage->setPalette(white);
    m_pMessage->hide();
    m_pBtnApply = MakeButton(this, IDC_APPLY, 23840);
    m_pBtnApplyAll = MakeButton(this, IDC_APPLYALL, 23841);
    m_pBtnPrevious = MakeButton(this, IDC_PREVIOUS, 23839);
    m_pBtnNext = MakeButton(this, IDC_NEXT, 23838);
    m_pBtnNext->setDefault(true);
    m_pBtnClose = MakeButton(this, IDC_CLOSE, 21688);

    auto* grid = new QGridLayout;
    grid->addWidget(m_pTitleLeft, 0, 0);
    grid->addWidget(m_pTitleRight, 0, 1);
    grid->addWidget(m_pListLeft, 1, 0);
    grid->addWidget(m_pListRight, 1, 1);
    // The message stands where the right list is, over it.
    grid->addWidget(m_pMessage, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_pBtnApply, m_pBtnApplyAll, m_pBtnPrevious, m_pBtnNext})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_pBtnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 3);
    layout->addWidget(m_pHistory, 1);
    layout->addLayout(buttons);

    connect(m_pBtnApply, &QPushButton::clicked, this, &CDlgSearchAndReplaceSet::OnApply);
    connect(m_pBtnApplyAll, &QPushButton::clicked, this, &CDlgSearchAndReplaceSet::OnApplyAll);
    connect(m_pBtnPrevious, &QPushButton::clicked, this, &CDlgSearchAndReplaceSet::OnPrevious);
    connect(m_pBtnNext, &QPushButton::clicked, this, &CDlgSearchAndReplaceSet::OnNext);
    connect(m_pBtnClose, &QPushButton::clicked, this, &CDlgSearchAndReplaceSet::OnClose);
}

bool CDlgSearchAndReplaceSet::Init(const std::vector<quintptr>& params)
{
    if (params.size() != 2 || !params[1])
        return false;
    m_iScope = params[0] != 0 ? 1 : 0;
    delete m_pCopies;
    m_pCopies = new CSRWorkingCopies(GetProjectDatabase(),
                                 m_iScope ? QStringLiteral("DLGSRSET_SELCTRLCOPY") : QStringLiteral("DLGSRSET_HMCOPY"));
    if (!m_pCopies->Open()) {
        delete m_pCopies;
        m_pCopies = nullptr;
        return false;
    }
    m_mapApplied.clear();
    if (m_iScope) {
        m_pvecSSel = reinterpret_cast<const std::vector<CDS_SSelCtrl*>*>(params[1]);
        for (CDS_SSelCtrl* sel : *m_pvecSSel) {
            // Only the control-valve kinds the set page hands over are pictured.
            const QString cls = sel ? sel->GetClassName() : QString();
            if (cls == QLatin1String("CDS_SSelCv") || cls == QLatin1String("CDS_SSelBCv") || cls == QLatin1String("CDS_SSelPICv"))
                m_pCopies->CopyRecord(sel);
        }
    } else {
        m_pvecHM = reinterpret_cast<const std::vector<CDS_HydroMod*>*>(params[1]);
        for (CDS_HydroMod* hm : *m_pvecHM) {
            CDS_HydroMod* copy = m_pCopies->CopyHydroMod(hm);
            // The copy takes the components of the scheme; a valve the circuit holds beyond them
            // is pictured all the same.
            if (copy && hm && hm->GetpCV() && !copy->GetpCV() && copy->CreateCv(hm->GetpCV()->GetCvLocation()))
                hm->GetpCV()->CopyTo(copy->GetpCV(), false);
        }
    }
    return true;
}

int CDlgSearchAndReplaceSet::GetMatchCount() const
{
    if (m_iScope)
        return m_pvecSSel ? int(m_pvecSSel->size()) : 0;
    return m_pvecHM ? int(m_pvecHM->size()) : 0;
}

bool CDlgSearchAndReplaceSet::IsApplied(int match) const
{
    const auto it = m_mapApplied.find(match);
    return it != m_mapApplied.end() && it->second;
}

CDS_HydroMod* CDlgSearchAndReplaceSet::GetHMCopy(int match) const
{
    if (m_iScope || !m_pCopies || match < 0 || match >= GetMatchCount())
        return nullptr;
    return dynamic_cast<CDS_HydroMod*>(m_pCopies->Find((*m_pvecHM)[size_t(match)]));
}

CDS_SSelCtrl* CDlgSearchAndReplaceSet::GetSelCopy(int match) const
{
    if (!m_iScope || !m_pCopies || match < 0 || match >= GetMatchCount())
        return nullptr;
    return dynamic_cast<CDS_SSelCtrl*>(m_pCopies->Find((*m_pvecSSel)[size_t(match)]));
}

void CDlgSearchAndReplaceSet::showEvent(QShowEvent* e)
{
    if (!m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
    QDialog::showEvent(e);
}

bool CDlgSearchAndReplaceSet::OnInitDialog()
{
    setWindowTitle(SRText(m_bSplitSets ? 23774 : 23775));
    m_iLeftTitleId = m_iScope ? 23860 : 23861;
    m_iRightTitleId = m_bSplitSets ? 23793 : 23794;
    for (CExtListCtrl* list : {m_pListLeft, m_pListRight}) {
        list->setColumnCount(2);
        list->setHeaderLabels({SRText(23781), SRText(23782)});
        list->setColumnWidth(0, kColumnArticle);
        list->setColumnWidth(1, kColumnDescription);
        list->setMinimumWidth(kColumnArticle + kColumnDescription + 4 + list->frameWidth() * 2);
        list->setMinimumHeight(260);
    }
    m_pHistory->setColumnCount(1);
    m_pHistory->setHeaderLabels({QString()});
    m_pHistory->setMinimumHeight(90);
    m_pHistory->header()->setStretchLastSection(true);
    adjustSize();
    RestorePosition();
    m_mapApplied.clear();
    if (GetMatchCount() > 0 && StartWalk())
        ShowCurrentMatch();
    else
        // Nothing to walk through: only Close acts.
        for (QPushButton* b : {m_pBtnApply, m_pBtnApplyAll, m_pBtnPrevious, m_pBtnNext})
            b->setEnabled(false);
    m_bInitialized = true;
    return true;
}

void CDlgSearchAndReplaceSet::RestorePosition()
{
    QRect around = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    if (CMainFrame* frame = GetMainFrame())
        around = frame->frameGeometry();
    const QSize size = frameGeometry().size();
    const int x = (around.left() + around.right()) / 2 - size.width() / 2;
    const int y = (around.top() + around.bottom()) / 2 - size.height() / 2;
    move(settings::GetProfileInt(ProfileSection(), QStringLiteral("ScreenXPos"), x),
         settings::GetProfileInt(ProfileSection(), QStringLiteral("ScreenYPos"), y));
}

void CDlgSearchAndReplaceSet::moveEvent(QMoveEvent* e)
{
    QDialog::moveEvent(e);
    if (!m_bInitialized)
        return;
    const QPoint corner = frameGeometry().topLeft();
    settings::WriteProfileInt(ProfileSection(), QStringLiteral("ScreenXPos"), corner.x());
    settings::WriteProfileInt(ProfileSection(), QStringLiteral("ScreenYPos"), corner.y());
}

// ---------------------------------------------------------------------------------------------
// The walk

bool CDlgSearchAndReplaceSet::StartWalk()
{
    m_iCurrentMatch = 0;
    return GetMatchCount() > 0;
}

bool CDlgSearchAndReplaceSet::HasNext() const { return m_iCurrentMatch + 1 < GetMatchCount(); }

bool CDlgSearchAndReplaceSet::MoveNext()
{
    if (!HasNext())
        return false;
    ++m_iCurrentMatch;
    return true;
}

CDS_HydroMod* CDlgSearchAndReplaceSet::CurrentHM() const
{
    if (m_iScope || m_iCurrentMatch < 0 || m_iCurrentMatch >= GetMatchCount())
        return nullptr;
    return (*m_pvecHM)[size_t(m_iCurrentMatch)];
}

CDS_SSelCtrl* CDlgSearchAndReplaceSet::CurrentSel() const
{
    if (!m_iScope || m_iCurrentMatch < 0 || m_iCurrentMatch >= GetMatchCount())
        return nullptr;
    return (*m_pvecSSel)[size_t(m_iCurrentMatch)];
}

bool CDlgSearchAndReplaceSet::CurrentIsSet(CDB_ControlValve*& valve) const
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

void CDlgSearchAndReplaceSet::ClearLists()
{
    m_pListLeft->clear();
    m_pListLeft->ClearStyles();
    m_pListRight->clear();
    m_pListRight->ClearStyles();
}

void CDlgSearchAndReplaceSet::ShowCurrentMatch()
{
    ClearLists();
    m_pMessage->hide();
    m_pListRight->show();
    m_vecShownSetAccessories.clear();
    if (!IsApplied(m_iCurrentMatch)) {
        // No candidate of another match may stay behind a message.
        m_vecCandidateSets.clear();
        m_iCurrentSet = -1;
        m_pAdapter = nullptr;
    }
    FillMatchList();
    FitColumns();
    CDB_ControlValve* valve = nullptr;
    const bool isSet = CurrentIsSet(valve);
    // A match without working copy cannot be pictured as it was, so it is not worked on.
    const bool hasCopy = m_iScope ? GetSelCopy(m_iCurrentMatch) != nullptr : GetHMCopy(m_iCurrentMatch) != nullptr;
    if (!IsApplied(m_iCurrentMatch)) {
        if (!hasCopy || (!isSet && (!valve || !valve->IsAvailable(0))) || (isSet && m_bSetGreyed)) {
            ShowNoActionMessage();
            return;
        }
        if (m_bSplitSets && isSet && valve && valve->GetPartOfaSet() == 1) {
            ShowSetNotSeparableMessage();
            return;
        }
        if (!FindCandidateSets()) {
            // A group match without any set: nothing to show and nothing to apply.
            m_pTitleRight->clear();
            m_pBtnApply->setEnabled(false);
            return;
        }
        if (!m_bSplitSets)
            SelectFirstSet();
    }
    FillSolutionList();
    FitColumns();
}

void CDlgSearchAndReplaceSet::FitColumns()
{
    // The given widths at least, wider where a text needs it, so that every text is whole.
    const int widths[2] = {kColumnArticle, kColumnDescription};
    for (CExtListCtrl* list : {m_pListLeft, m_pListRight}) {
        for (int column = 0; column < 2; ++column) {
            list->AutoFitColumn(column);
            list->setColumnWidth(column, std::max(list->columnWidth(column), widths[column]));
        }
        const int needed = list->columnWidth(0) + list->columnWidth(1) + list->frameWidth() * 2 +
                           list->verticalScrollBar()->sizeHint().width() + 2;
        if (list->minimumWidth() < needed)
            list->setMinimumWidth(needed);
    }
    // An applied result stands on the button face as a whole, its empty cells included.
    if (IsApplied(m_iCurrentMatch)) {
        const QColor face = GetSysColor(COLOR_BTNFACE);
        const quint32 back = quint32(face.red()) | (quint32(face.green()) << 8) | (quint32(face.blue()) << 16);
        for (int row = 0; row < m_pListRight->topLevelItemCount(); ++row)
            for (int column = 0; column < 2; ++column)
                if (m_pListRight->GetCellBackground(row, column) < 0)
                    m_pListRight->SetItemBackground(row, column, back);
    }
}

void CDlgSearchAndReplaceSet::ShowMessage(int textId, quint32 colour)
{
    m_pTitleRight->clear();
    m_pMessage->setText(SRText(textId));
    QPalette p = m_pMessage->palette();
    p.setColor(QPalette::WindowText, QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
    m_pMessage->setPalette(p);
    m_pListRight->hide();
    m_pMessage->show();
    m_pBtnApply->setEnabled(false);
    m_pBtnApplyAll->setEnabled(false);
}

void CDlgSearchAndReplaceSet::ShowNoActionMessage() { ShowMessage(23858, 0x0000FF); }

void CDlgSearchAndReplaceSet::ShowSetNotSeparableMessage() { ShowMessage(23857, 0x000000); }

// ---------------------------------------------------------------------------------------------
// Candidates

bool CDlgSearchAndReplaceSet::FindCandidateSets()
{
    if (IsApplied(m_iCurrentMatch))
        return true;
    m_vecCandidateSets.clear();
    m_iCurrentSet = -1;
    m_pAdapter = nullptr;
    if (m_bSplitSets)
        return true;
    CDB_ControlValve* valve = nullptr;
    CData* actuator = nullptr;
    if (CDS_SSelCtrl* copy = GetSelCopy(m_iCurrentMatch)) {
        valve = dynamic_cast<CDB_ControlValve*>(copy->GetProductIDPtr().MP);
        actuator = copy->GetActuatorIDPtr().MP;
    } else if (CDS_HydroMod* hm = GetHMCopy(m_iCurrentMatch); hm && hm->GetpCV()) {
        valve = hm->GetpCV()->GetControlValve();
        actuator = hm->GetpCV()->GetActrIDPtr().MP;
    }
    CTableSet* sets = valve && actuator ? valve->GetActrSetTab() : nullptr;
    if (!sets)
        return false;
    std::set<CDB_Set*> found;
    sets->FindSets(found, valve->GetID(), actuator->GetID());
    m_vecCandidateSets.assign(found.begin(), found.end());
    // In the table's ID order, the order in which the set of a pair is found again later: the
    // set's addresses are no order at all.
    std::sort(m_vecCandidateSets.begin(), m_vecCandidateSets.end(),
              [](const CDB_Set* a, const CDB_Set* b) { return CompareID(a->GetID(), b->GetID()) < 0; });
    return !m_vecCandidateSets.empty();
}

bool CDlgSearchAndReplaceSet::SelectFirstSet()
{
    m_iCurrentSet = -1;
    if (m_vecCandidateSets.empty())
        return false;
    m_iCurrentSet = 0;
    FindSetAdapter();
    return true;
}

CDB_Set* CDlgSearchAndReplaceSet::CurrentSet() const
{
    if (m_iCurrentSet < 0 || m_iCurrentSet >= int(m_vecCandidateSets.size()))
        return nullptr;
    return m_vecCandidateSets[size_t(m_iCurrentSet)];
}

void CDlgSearchAndReplaceSet::FindSetAdapter()
{
    m_pAdapter = nullptr;
    const CDB_Set* set = CurrentSet();
    if (m_bSplitSets || !set)
        return;
    auto* valve = dynamic_cast<CDB_ControlValve*>(set->GetFirstIDPtr().MP);
    auto* actuator = dynamic_cast<CDB_Actuator*>(set->GetSecondIDPtr().MP);
    CKelDatabase* db = GetpKELDB();
    if (!valve || !actuator || !db)
        return;
    CDB_ElectroActuator::CMatchCriteria criteria;
    criteria.requestedFailSafe = 3;
    const CDB_ControlProperties* props = valve->GetCtrlProp();
    criteria.signalKind = props ? props->GetCtrlType() : -1;
    criteria.extended = true;
    CRankList list;
    CDB_RuledTableBase* rules = nullptr;
    // Exactly one adapter is taken; with several the choice is not this window's to make.
    if (db->GetCvAdapterList(valve, &list, &rules, criteria, true, m_iScope ? kSelectionContext : kNetworkContext) != 1)
        return;
    QString text;
    void* data = nullptr;
    if (list.GetFirst(text, data))
        m_pAdapter = static_cast<CData*>(data);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void CDlgSearchAndReplaceSet::ResetForMove()
{
    ClearLists();
    m_pBtnApply->setEnabled(true);
    m_pBtnApplyAll->setEnabled(true);
    m_pMessage->hide();
    m_pListRight->show();
}

void CDlgSearchAndReplaceSet::OnPrevious()
{
    ResetForMove();
    if (m_iCurrentMatch > 0) {
        --m_iCurrentMatch;
        ShowCurrentMatch();
    }
}

void CDlgSearchAndReplaceSet::OnNext()
{
    ResetForMove();
    if (MoveNext())
        ShowCurrentMatch();
}

void CDlgSearchAndReplaceSet::OnApply()
{
    if (!m_pBtnApply->isEnabled() || GetMatchCount() == 0)
        return;
    ApplyCurrent();
    if (HasNext()) {
        OnNext();
        return;
    }
    ShowCurrentMatch();
    m_pBtnApply->setEnabled(false);
    m_pBtnApplyAll->setEnabled(false);
    m_pBtnNext->setEnabled(false);
}

void CDlgSearchAndReplaceSet::OnApplyAll()
{
    if (!m_pBtnApplyAll->isEnabled() || GetMatchCount() == 0)
        return;
    ApplyAll();
    m_pBtnApply->setEnabled(false);
    m_pBtnApplyAll->setEnabled(false);
    m_pBtnNext->setEnabled(false);
}

void CDlgSearchAndReplaceSet::OnClose()
{
    if (CDataBase* project = GetProjectDatabase())
        project->Modified();
    if (CMainFrame* frame = GetMainFrame())
        if (auto* pages = dynamic_cast<CSelProdPages*>(frame->GetExistingRightView(CMainFrame::kViewSelectedProducts)))
            pages->RefreshPages();
    done(QDialog::Rejected);
}
