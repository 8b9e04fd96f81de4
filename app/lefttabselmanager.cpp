#include "app/lefttabselmanager.h"

#include "app/lefttabctrl.h"
#include "app/lefttabplaceholders.h"
#include "app/mainframe.h"
#include "app/toolsdockablepane.h"
#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "ui/ctrlmessages.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"

#include <QDockWidget>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

namespace {

struct SSelCategory {
    int textId;
    int key;
    int view;
    int batchKey;
};

// Product categories of the ribbon gallery: 4 and 5 are the one control-valve category.
constexpr std::array<SSelCategory, CDlgLeftTabSelManager::kCategoryCount> kSelCategories = {{
    {22577, 0, 10, 11},
    {22578, 1, 11, 12},
    {22580, 2, 12, -1},
    {22581, 3, 15, 14},
    {22762, 4, 13, -1},
    {22762, 4, 13, -1},
    {22982, 5, 14, 16},
    {22579, 6, 16, -1},
    {23927, 7, 18, 18},
    {24010, 8, 19, -1},
    {24643, 9, 21, -1},
    {24669, 10, 22, -1},
}};

// The order the dialogs are made in.
constexpr std::array<int, 16> kSelDialogKeys = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 12, 16, 18};
constexpr int kIdsBatchSelection = 23877;
constexpr int kPMAutoHideDelayMs = 1400; // ms the pressure-maintenance graphs stay out
constexpr int kToolsPaneEntryOffset = 5;

const SSelCategory* SelCategory(int category)
{
    return category >= 0 && category < int(kSelCategories.size()) ? &kSelCategories[std::size_t(category)] : nullptr;
}

// The caption of a key's stand-in: its category's text, "(Batch selection)" for a batch key.
QString StandInCaption(int key)
{
    for (const SSelCategory& c : kSelCategories) {
        if (c.key == key)
            return AppServices().LoadLocalizedString(c.textId);
        if (c.batchKey == key)
            return QStringLiteral("%1 (%2)").arg(AppServices().LoadLocalizedString(c.textId),
                                                  AppServices().LoadLocalizedString(kIdsBatchSelection));
    }
    return QString();
}

// The page of a key whose dialog has not come yet.
class CDlgSelectionStandIn : public CDialogExt, public ISelectionDialog {
public:
    static constexpr int kWidth = 225; // px
    CDlgSelectionStandIn(int key, QWidget* parent) : CDialogExt(0, parent), m_strCaption(StandInCaption(key))
    {
        setWindowFlags(Qt::Widget);
        AddNotAvailableLine(this, m_strCaption);
        resize(kWidth, 300);
    }
    QString GetDlgCaption() const override { return m_strCaption; }
    void UpdateLeftPaneCaption() override { SetLeftPaneCaption(m_strCaption); }

private:
    QString m_strCaption;
};

CDlgLeftTabSelManager* g_pSelManager = nullptr;

// The height a shown dialog takes on the page: itself, then the logo the tab places below it,
// each with its margin.
int ContentHeight(const CDlgLeftTabSelManager& tab, int dialogHeight)
{
    return dialogHeight + CDlgLeftTabBase::kLogoMargin + tab.GetLogoRect().height() + CDlgLeftTabBase::kLogoMargin;
}

} // namespace

CDlgLeftTabSelManager* GetDlgLeftTabSelManager()
{
    return g_pSelManager;
}

void SetLeftPaneCaption(const QString& caption)
{
    CMainFrame* frame = GetMainFrame();
    // The pane's title is the shown tab's: a dialog made current behind another tab keeps its
    // caption for when its tab is chosen (ShowDialog sets it again then).
    const CDlgLTtabctrl* tabs = frame ? frame->GetLeftTabCtrl() : nullptr;
    if (tabs && tabs->GetCurrentTab() != CDlgLeftTabSelManager::kTabIndex)
        return;
    if (frame && frame->GetLeftPane())
        // A pane's title shows its text as it stands (it has no mnemonic): an "&" is not doubled.
        frame->GetLeftPane()->setWindowTitle(caption);
}

ISelectionDialog* AsSelectionDialog(QWidget* dialog)
{
    return dynamic_cast<ISelectionDialog*>(dialog);
}

CDlgLeftTabSelManager::CDlgLeftTabSelManager(QWidget* parent) : CDlgLeftTabBase(kTabIndex, kTemplateId, parent)
{
    m_pContainer = new QWidget(this);
    SetDlgCtrlID(m_pContainer, kContainerId);
    m_pContainer->hide();
    m_pContainer->setEnabled(false);
    m_pHBar = new QScrollBar(Qt::Horizontal, this);
    m_pVBar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {m_pHBar, m_pVBar}) {
        bar->setSingleStep(kScrollLine);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] { PlaceShownDialog(); });
    }
    g_pSelManager = this;
    SetSelectionTab(this);
}

CDlgLeftTabSelManager::~CDlgLeftTabSelManager()
{
    if (GetSelectionTab() == this)
        SetSelectionTab(nullptr);
    if (g_pSelManager == this)
        g_pSelManager = nullptr;
    for (auto& [key, dialog] : m_mapDialogs)
        delete dialog;
    m_mapDialogs.clear();
    m_mapBatchMode.clear();
}

int CDlgLeftTabSelManager::IndividualKeyOf(int category)
{
    const SSelCategory* c = SelCategory(category);
    return c ? c->key : -1;
}

int CDlgLeftTabSelManager::BatchKeyOf(int category)
{
    const SSelCategory* c = SelCategory(category);
    return c ? c->batchKey : -1;
}

int CDlgLeftTabSelManager::RightViewOf(int category)
{
    const SSelCategory* c = SelCategory(category);
    return c ? c->view : -1;
}

int CDlgLeftTabSelManager::CategoryTextId(int category)
{
    const SSelCategory* c = SelCategory(category);
    return c ? c->textId : 0;
}

bool CDlgLeftTabSelManager::OnInitDialog()
{
    CDlgLeftTabBase::OnInitDialog();
    return true;
}

QWidget* CDlgLeftTabSelManager::MakeDialog(int key) const
{
    auto* self = const_cast<CDlgLeftTabSelManager*>(this);
    QWidget* dialog = nullptr;
    if (const SelectionDialogFactory factory = GetSelectionDialogFactory(key))
        dialog = factory(self);
    if (!AsSelectionDialog(dialog)) {
        delete dialog;
        dialog = new CDlgSelectionStandIn(key, self);
    }
    dialog->setWindowFlags(Qt::Widget);
    dialog->move(0, 0);
    dialog->hide();
    m_mapDialogs[key] = dialog;
    if (m_bBackColourSet)
        if (auto* page = qobject_cast<CDialogExt*>(dialog)) {
            page->SetBackgroundColor(m_BackColour);
            page->SetBackColor(m_BackColour);
        }
    // The bars lie over whichever dialog is shown.
    m_pHBar->raise();
    m_pVBar->raise();
    if (m_bDocumentAnnounced)
        SendMessageToDescendants(dialog, WM_USER_NEWDOCUMENT, 0, 0);
    return dialog;
}

// ---- Lookups --------------------------------------------------------------------------------

QWidget* CDlgLeftTabSelManager::FindMadeDialog(int key) const
{
    const auto it = m_mapDialogs.find(key);
    return it == m_mapDialogs.end() ? nullptr : it->second;
}

QWidget* CDlgLeftTabSelManager::GetDialogByKey(int key) const
{
    if (QWidget* made = FindMadeDialog(key))
        return made;
    if (std::find(kSelDialogKeys.begin(), kSelDialogKeys.end(), key) == kSelDialogKeys.end())
        return nullptr;
    return MakeDialog(key);
}

QWidget* CDlgLeftTabSelManager::GetCurrentSelDialog() const
{
    return FindMadeDialog(m_iCurrentKey);
}

bool CDlgLeftTabSelManager::IsBatchMode(int category) const
{
    const auto it = m_mapBatchMode.find(category);
    return it != m_mapBatchMode.end() && it->second;
}

QWidget* CDlgLeftTabSelManager::GetSelectionDialog(int category) const
{
    const SSelCategory* c = SelCategory(category);
    if (!c)
        return nullptr;
    return GetDialogByKey(IsBatchMode(category) ? c->batchKey : c->key);
}

IPMWQPrefs* CDlgLeftTabSelManager::GetPMPrefs() const
{
    // Only a made dialog has preferences of its own; it is made when first shown.
    return dynamic_cast<IPMWQPrefs*>(FindMadeDialog(kPMKey));
}

int CDlgLeftTabSelManager::GetToolsPaneEntry(int key) const
{
    if (key < 0 || !IsToolsPaneInitialized() || !GetMainFrame())
        return -1;
    if (key < kBatchOffset)
        return key + kToolsPaneEntryOffset;
    return key - kBatchOffset + kToolsPaneEntryOffset;
}

// ---- Showing --------------------------------------------------------------------------------

int CDlgLeftTabSelManager::ChangeProductCategory(int category)
{
    const SSelCategory* c = SelCategory(category);
    if (!c)
        return -1;
    m_iCurrentCategory = category;
    ScrollToOrigin();
    CMainFrame* frame = GetMainFrame();
    if (frame) {
        frame->EnablePipeSeriesCombo(category != kHubCategory);
        frame->EnablePipeSizeCombo(category != kHubCategory);
    }
    const bool batch = c->batchKey >= 0 && IsBatchMode(category);
    const int key = batch ? c->batchKey : c->key;
    if (frame)
        frame->SetSelectionFlags(c->batchKey >= 0, batch);
    if (auto* hub = category == kHubCategory ? dynamic_cast<IHubSelectionDialog*>(GetDialogByKey(key)) : nullptr) {
        CWaitCursor wait;
        hub->UpdateTmpHub(hub->IsTmpHubRebuildPending());
        hub->SetTmpHubRebuildPending(false);
    }
    int state = 0;
    if (batch) {
        const ISelectionDialog* dialog = AsSelectionDialog(GetDialogByKey(key));
        state = dialog && dialog->HasOutputSelection() ? 2 : 1;
    }
    SetToolsPaneForMode(batch, state, key);
    ShowDialog(key);
    RecalcScrollBars();
    update();
    return c->view;
}

QWidget* CDlgLeftTabSelManager::ShowDialog(int key)
{
    QWidget* dialog = GetDialogByKey(key);
    if (!dialog)
        return nullptr;
    if (key == m_iCurrentKey) {
        AsSelectionDialog(dialog)->UpdateLeftPaneCaption();
        return dialog;
    }
    if (QWidget* shown = GetCurrentSelDialog()) {
        AsSelectionDialog(shown)->OnDeactivateDialog();
        shown->hide();
        shown->setEnabled(false);
    }
    m_iCurrentKey = key;
    dialog->show();
    dialog->setEnabled(true);
    AsSelectionDialog(dialog)->UpdateLeftPaneCaption();
    FitShownDialog();
    ResizeContainer(dialog->rect());
    return dialog;
}

void CDlgLeftTabSelManager::SetApplicationType(int type)
{
    if (ISelectionDialog* dialog = AsSelectionDialog(GetCurrentSelDialog()))
        dialog->OnApplicationTypeChange(type);
}

void CDlgLeftTabSelManager::ShowPMPage(int page)
{
    if (m_iCurrentKey == kPMKey)
        AsSelectionDialog(GetCurrentSelDialog())->ShowPage(page);
}

// ---- Tools pane -----------------------------------------------------------------------------

bool CDlgLeftTabSelManager::SetToolsPaneForMode(bool batch, int state, int key)
{
    if (key == -1)
        key = m_iCurrentKey;
    if (key < 0)
        return false;
    if (!IsToolsPaneInitialized())
        InitToolsPaneSettings();
    CMainFrame* frame = GetMainFrame();
    CToolsDockablePane* pane = frame ? frame->GetToolsPane() : nullptr;
    const int entry = GetToolsPaneEntry(key);
    if (!pane || entry < 0 || !pane->PeekTabSettings(entry))
        return false;
    CToolsDockablePane::STabSettings* record = pane->GetTabSettings(entry);
    if (batch) {
        record->bVisible = true;
        record->iAutoHide = 0;
        record->iGripper = 0;
        record->bMaximized = state != 2;
        record->bContextMenu = false;
        record->bTabVisible[CToolsDockablePane::TabBatch] = true;
        record->bTabVisible[CToolsDockablePane::TabPMGraphs] = false;
        pane->RestoreTabSettings(entry);
        if (!m_bPipeSizeSaved) {
            const CDB_Pipe* pipe = frame->GetIndSelPipeSize();
            m_strSavedPipeSize = pipe ? pipe->GetID() : QString();
            m_bPipeSizeSaved = true;
        }
        frame->SelectIndSelPipeSize(nullptr);
        frame->EnablePipeSizeCombo(false);
    } else {
        const bool pm = key == kPMKey;
        // The stretch, gripper and menu of batch mode go with it, as the kind's record began.
        record->bMaximized = false;
        record->iGripper = 1;
        record->bContextMenu = true;
        record->bVisible = pm;
        record->bTabVisible[CToolsDockablePane::TabPMGraphs] = pm;
        record->bTabVisible[CToolsDockablePane::TabBatch] = false;
        pane->RestoreTabSettings(entry);
        RestorePipeSize();
    }
    return true;
}

void CDlgLeftTabSelManager::RestorePipeSize()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    // Only what batch mode took away is given back: the user's choice, and the hubs' greyed
    // combo, stay otherwise.
    if (!m_bPipeSizeSaved)
        return;
    CDataBase* pipes = GetUserPipeDatabase();
    auto* pipe = pipes && !m_strSavedPipeSize.isEmpty() ? dynamic_cast<CDB_Pipe*>(pipes->Get(m_strSavedPipeSize).MP) : nullptr;
    frame->SelectIndSelPipeSize(pipe);
    m_bPipeSizeSaved = false;
    m_strSavedPipeSize.clear();
    frame->EnablePipeSizeCombo(true);
}

void CDlgLeftTabSelManager::SetToolsPaneMaximized(bool maximized, bool apply)
{
    CMainFrame* frame = GetMainFrame();
    CToolsDockablePane* pane = frame ? frame->GetToolsPane() : nullptr;
    const int entry = GetToolsPaneEntry(m_iCurrentKey);
    if (!pane || entry < 0 || !pane->PeekTabSettings(entry) || pane->IsMaximized() == maximized)
        return;
    pane->GetTabSettings(entry)->bMaximized = maximized;
    if (apply)
        pane->RestoreTabSettings(entry);
}

void CDlgLeftTabSelManager::InitToolsPaneSettings()
{
    CMainFrame* frame = GetMainFrame();
    CToolsDockablePane* pane = frame ? frame->GetToolsPane() : nullptr;
    if (!pane)
        return;
    for (int kind = 0; kind < kBatchOffset; ++kind) {
        CToolsDockablePane::STabSettings* record = pane->GetTabSettings(kind + kToolsPaneEntryOffset);
        record->iGripper = 1;
        record->bMaximized = false;
        record->bContextMenu = true;
        // The pressure maintenance keeps its graphs at hand, sliding out of the frame's edge.
        const bool pm = kind == kPMKey;
        record->bVisible = pm;
        record->iAutoHide = pm ? 1 : 0;
        record->bTabVisible[CToolsDockablePane::TabPMGraphs] = pm;
        if (pm)
            record->iAutoHideDelay = kPMAutoHideDelayMs;
    }
    SetToolsPaneInitialized(true);
}

bool CDlgLeftTabSelManager::GetTabIndex(int& key)
{
    if (!CDlgLeftTabBase::GetTabIndex(key))
        return false;
    const int entry = GetToolsPaneEntry(m_iCurrentKey);
    if (entry < 0)
        return false;
    key = entry;
    return true;
}

void CDlgLeftTabSelManager::OnTabActivated(int newIndex, int previousIndex)
{
    (void)previousIndex;
    if (newIndex != kTabIndex)
        return;
    const int view = ChangeProductCategory(m_iCurrentCategory);
    if (CMainFrame* frame = GetMainFrame())
        frame->ActivateRightView(view);
}

void CDlgLeftTabSelManager::OnTabChanging(int index)
{
    CDlgLeftTabBase::OnTabChanging(index);
    if (ISelectionDialog* shown = AsSelectionDialog(GetCurrentSelDialog()))
        shown->OnDeactivateDialog();
}

// ---- Batch mode, parameters, colour ---------------------------------------------------------

bool CDlgLeftTabSelManager::event(QEvent* e)
{
    if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_BATCHMODECHANGE) {
        OnBatchModeChange(m->WParam() == 1);
        m->Result = 0;
        return true;
    }
    // The made dialogs hear it as the tab's children; those made later, when they are made.
    if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_NEWDOCUMENT)
        m_bDocumentAnnounced = true;
    // A child's size hint changed (the tab has no layout of its own to take it), or the page
    // comes into sight at a width it may have been given hidden.
    if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show)
        FitShownDialog();
    return CDlgLeftTabBase::event(e);
}

void CDlgLeftTabSelManager::OnBatchModeChange(bool on)
{
    if (m_iCurrentKey < 0)
        return;
    const bool individual = m_iCurrentKey < kBatchOffset;
    const int target = individual ? m_iCurrentKey + kBatchOffset : m_iCurrentKey - kBatchOffset;
    // A kind without batch dialog has no mode to switch to.
    if (!GetDialogByKey(target) || !SetToolsPaneForMode(on, 0, m_iCurrentKey))
        return;
    AsSelectionDialog(GetCurrentSelDialog())->OnOutputSelectionLost(on);
    ShowDialog(target);
    m_mapBatchMode[m_iCurrentCategory] = individual;
}

void CDlgLeftTabSelManager::SaveAllSelectionParameters()
{
    for (auto& [key, dialog] : m_mapDialogs)
        AsSelectionDialog(dialog)->SaveSelectionParameters();
    WriteSelectionParametersToRegistry();
}

void CDlgLeftTabSelManager::SetBackColor(const QColor& colour)
{
    CDlgLeftTabBase::SetBackColor(colour);
    m_BackColour = colour;
    m_bBackColourSet = true;
    for (auto& [key, dialog] : m_mapDialogs)
        if (auto* page = qobject_cast<CDialogExt*>(dialog)) {
            page->SetBackgroundColor(colour);
            page->SetBackColor(colour);
        }
}

// ---- Scrolling ------------------------------------------------------------------------------

int CDlgLeftTabSelManager::MeasureUnmadeDialog(int key) const
{
    // Made only to be measured, then let go: a dialog kept hidden would hear every document
    // change before anybody shows it (most of a first start went there).
    std::unique_ptr<QWidget> dialog(GetSelectionDialogFactory(key)(const_cast<CDlgLeftTabSelManager*>(this)));
    if (!dialog)
        return 0;
    dialog->setWindowFlags(Qt::Widget);
    dialog->hide();
    return dialog->sizeHint().width();
}

bool CDlgLeftTabSelManager::MeasureNextUnmadeDialog()
{
    for (int key : kSelDialogKeys) {
        if (FindMadeDialog(key) || !GetSelectionDialogFactory(key) || GetSelectionDialogWidth(key) != 0 ||
            m_mapMeasuredWidths.count(key) != 0)
            continue;
        m_mapMeasuredWidths[key] = MeasureUnmadeDialog(key);
        return true;
    }
    return false;
}

int CDlgLeftTabSelManager::GetWidestDialogWidth(bool measureUnmade) const
{
    const auto widthOf = [](const QWidget* dialog) {
        // A dialog nobody sized yet takes its layout's size when first shown; until then its
        // width says nothing of it.
        return dialog->testAttribute(Qt::WA_Resized) ? dialog->width() : dialog->sizeHint().width();
    };
    int widest = 0;
    for (int key : kSelDialogKeys) {
        int w = 0;
        if (const QWidget* made = FindMadeDialog(key))
            w = widthOf(made);
        else if (!GetSelectionDialogFactory(key))
            w = CDlgSelectionStandIn::kWidth;
        else if ((w = GetSelectionDialogWidth(key)) == 0) {
            if (const auto measured = m_mapMeasuredWidths.find(key); measured != m_mapMeasuredWidths.end())
                w = measured->second;
            else if (measureUnmade)
                w = m_mapMeasuredWidths[key] = MeasureUnmadeDialog(key); // only its layout can tell
        }
        widest = std::max(widest, w);
    }
    if (widest == 0)
        return 0;
    // The dialogs are taller than most panes: the vertical bar lies over the page's right edge.
    return widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void CDlgLeftTabSelManager::ResizeContainer(const QRect& client)
{
    m_pContainer->resize(client.size());
    RecalcScrollBars();
}

void CDlgLeftTabSelManager::ScrollToOrigin()
{
    const QSignalBlocker h(m_pHBar), v(m_pVBar);
    m_pHBar->setValue(0);
    m_pVBar->setValue(0);
    PlaceShownDialog();
}

void CDlgLeftTabSelManager::PlaceShownDialog()
{
    if (QWidget* shown = GetCurrentSelDialog()) {
        shown->move(-(m_bHScroll ? m_pHBar->value() : 0), -(m_bVScroll ? m_pVBar->value() : 0));
        // The logo stays below the container: it scrolls with the dialog.
        m_pContainer->move(shown->pos());
        PlaceLogo();
    }
}

void CDlgLeftTabSelManager::ScrollToWidget(QWidget* descendant)
{
    QWidget* shown = GetCurrentSelDialog();
    if (!descendant || !shown || !shown->isAncestorOf(descendant))
        return;
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QRect rect(descendant->mapTo(this, QPoint(0, 0)), descendant->size());
    // What the page shows of the dialog: the bars lie over it.
    const QRect room(0, 0, width() - (m_bVScroll ? thickness : 0), height() - (m_bHScroll ? thickness : 0));
    constexpr int kMargin = 4;
    // A line's shift that brings [low, high] inside [0, extent]: its top first when it cannot.
    const auto shift = [](int low, int high, int extent) {
        if (high - low > extent || low < 0)
            return low - kMargin;
        return high > extent ? high - extent + kMargin : 0;
    };
    if (m_bVScroll)
        if (const int dy = shift(rect.top(), rect.bottom() + 1, room.height()))
            m_pVBar->setValue(m_pVBar->value() + dy);
    if (m_bHScroll)
        if (const int dx = shift(rect.left(), rect.right() + 1, room.width()))
            m_pHBar->setValue(m_pHBar->value() + dx);
}

void CDlgLeftTabSelManager::RecalcScrollBars()
{
    QWidget* shown = GetCurrentSelDialog();
    if (!shown || m_bRecalcScroll)
        return;
    m_bRecalcScroll = true;
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The content: the dialog and the logo below it (the tab has no title strip).
    const int w = shown->width();
    const int h = ContentHeight(*this, shown->height());
    // The page without bars: the bars lie over the page.
    int cw = width(), ch = height();
    bool needH = w > cw, needV = h > ch;
    if (needH && !needV)
        needV = h > ch - thickness;
    else if (needV && !needH)
        needH = w > cw - thickness;
    if (needV)
        cw -= thickness;
    if (needH)
        ch -= thickness;
    m_bHScroll = needH;
    m_bVScroll = needV;
    const auto setBar = [](QScrollBar* bar, bool needed, int range, int page) {
        const QSignalBlocker block(bar);
        bar->setVisible(needed);
        if (!needed)
            return;
        // The bar's value runs from 0 to range - page, a page at a time.
        bar->setRange(0, std::max(0, range - page));
        bar->setPageStep(std::max(0, page));
        bar->setValue(0);
        bar->setEnabled(range > page);
    };
    setBar(m_pHBar, needH, w, cw);
    setBar(m_pVBar, needV, h, ch);
    m_pHBar->setGeometry(0, height() - thickness, std::max(0, cw), thickness);
    m_pVBar->setGeometry(width() - thickness, 0, thickness, std::max(0, ch));
    PlaceShownDialog();
    m_bRecalcScroll = false;
}

void CDlgLeftTabSelManager::FitShownDialog()
{
    QWidget* shown = GetCurrentSelDialog();
    // A dialog placed by hand without a hint of its own keeps its size.
    if (!shown || !shown->sizeHint().isValid() || !isVisible())
        return;
    const QSize minimum = shown->minimumSizeHint();
    const QSize full = shown->sizeHint().expandedTo(minimum);
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // As in RecalcScrollBars: the dialog and the logo; a vertical bar lies over the page.
    const int page = width() - (ContentHeight(*this, full.height()) > height() ? thickness : 0);
    if (full.width() > page)
        if (CMainFrame* frame = GetMainFrame())
            frame->WidenLeftPane(full.width() - page);
    const QSize size(std::max(page, minimum.width()), full.height());
    if (shown->size() == size)
        return;
    shown->resize(size);
    ResizeContainer(shown->rect());
}

void CDlgLeftTabSelManager::wheelEvent(QWheelEvent* e)
{
    QScrollBar* bar = m_bVScroll ? m_pVBar : m_bHScroll ? m_pHBar : nullptr;
    if (!bar) {
        e->ignore();
        return;
    }
    QCoreApplication::sendEvent(bar, e);
    e->accept();
}

void CDlgLeftTabSelManager::resizeEvent(QResizeEvent* e)
{
    CDlgLeftTabBase::resizeEvent(e);
    FitShownDialog();
    if (GetCurrentSelDialog()) {
        ScrollToOrigin();
        RecalcScrollBars();
    }
}
