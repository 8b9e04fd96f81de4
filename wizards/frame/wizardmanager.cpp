#include "wizards/frame/wizardmanager.h"

#include "wizards/frame/dlgwizard.h"

#include "core/appservices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The size of the band's buttons: 50 x 14 dialog units of the frame's 8-point font.
constexpr QSize kWizButtonSize(75, 23);

QPushButton* MakeBandButton(QWidget* frame, int id, int textId)
{
    auto* button = new QPushButton(AppServices().LoadLocalizedString(textId), frame);
    button->setProperty("controlId", id);
    button->setObjectName(QString::number(id));
    // Enter in a panel must not press a band button.
    button->setAutoDefault(false);
    button->setFixedSize(kWizButtonSize);
    return button;
}

// The program's main window, else the frame's owner window, else none.
QWidget* WizMainWindow(const QWidget* frame)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top))
            return top;
    return frame->parentWidget() ? frame->parentWidget()->window() : nullptr;
}

} // namespace

CWizardManager::CWizardManager(int titleId, int dialogId, QWidget* parent)
    : CDialogExt(dialogId, parent), m_iTitleId(titleId), m_pSeparator(new QFrame(this))
{
    setModal(true);
    setSizeGripEnabled(true);
    m_pSeparator->setFrameShape(QFrame::HLine);
    m_pSeparator->setFrameShadow(QFrame::Sunken);
    m_pSeparator->setProperty("controlId", int(IDC_SEPARATOR));
    m_pSeparator->setFixedHeight(2);
    m_pBack = MakeBandButton(this, IDC_BACK, 22072);
    m_pNext = MakeBandButton(this, IDC_NEXT, 22071);
    m_pFinish = MakeBandButton(this, IDC_FINISH, 22069);
    connect(m_pBack, &QPushButton::clicked, this, &CWizardManager::OnBnClickedBack);
    connect(m_pNext, &QPushButton::clicked, this, &CWizardManager::OnBnClickedNext);
    connect(m_pFinish, &QPushButton::clicked, this, &CWizardManager::OnBnClickedFinish);
}

CWizardManager::~CWizardManager() = default;

void CWizardManager::AddPanel(CDlgWizard* panel, int value)
{
    auto entry = std::make_unique<sPanelEntry>();
    entry->value = value;
    entry->panel = panel;
    m_Entries.push_back(std::move(entry));
}

sPanelEntry* CWizardManager::GetEntry(int index)
{
    return index >= 0 && index < GetPanelCount() ? m_Entries[size_t(index)].get() : nullptr;
}

sPanelEntry* CWizardManager::GetCurrentEntry() { return GetEntry(m_iCurrent); }

int CWizardManager::DoModal()
{
    // Nothing to show: the wizard ends at once.
    if (m_Entries.empty())
        return IDCANCEL;
    return exec();
}

bool CWizardManager::OnInitDialog()
{
    CDialogExt::OnInitDialog();
    m_iBandHeight = kBandHeight;
    FitToWorkArea();
    LayoutButtons();
    m_iCurrent = 0;
    if (!m_Entries.empty())
        ShowPanel(m_Entries.front().get(), nullptr, false);
    FitPanel();
    if (sPanelEntry* current = GetCurrentEntry(); current && current->created)
        current->panel->OnActivated();
    SetTitleById(m_iTitleId);
    return true;
}

void CWizardManager::FitToWorkArea()
{
    const QWidget* main = WizMainWindow(this);
    const QScreen* screen = main ? main->screen() : this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available geometry leaves out panels and task bars on every edge, so its corner is
    // already beside a bar on the left or top.
    const QRect work = screen->availableGeometry();
    const QSize client = size();
    if (client.width() <= work.width() && client.height() <= work.height())
        return;
    const QSize fitted(std::min(client.width(), work.width()), std::min(client.height(), work.height()));
    const int x = client.width() > work.width() ? work.left() : work.left() + (work.width() - client.width()) / 2;
    const int y = client.height() > work.height() ? work.top() : work.top() + (work.height() - client.height()) / 2;
    resize(fitted);
    move(x, y);
}

void CWizardManager::ShowPanel(sPanelEntry* entry, sPanelEntry* old, bool afterNavigation)
{
    if (!entry || entry == old)
        return;
    if (old && old->panel)
        old->panel->OnLeave();
    CDlgWizard* panel = entry->panel;
    bool activated = false;
    if (!entry->created) {
        // A panel that cannot be built is passed over like one that refuses.
        if (panel->Create(this)) {
            // A panel placed by a layout knows its own size: a frame smaller than that (one that
            // never set a size of its own) grows to it, or the panel would be squeezed to nothing.
            if (panel->layout()) {
                const QSize wanted = panel->sizeHint();
                if (wanted.isValid())
                    resize(std::max(width(), wanted.width()), std::max(this->height(), wanted.height() + m_iBandHeight));
            }
            const int height = std::max(0, this->height() - m_iBandHeight);
            panel->setGeometry(0, 0, width(), height);
            entry->width = width();
            entry->height = height;
            entry->created = true;
            entry->sized = false;
            // Made at the frame's size: fitted now, so the user's next resize is not undone.
            if (entry == GetCurrentEntry())
                FitPanel();
            activated = panel->OnFirstActivate();
        }
    } else {
        activated = panel->OnActivate();
    }
    if (entry->created)
        panel->show();
    if (old && old->panel)
        old->panel->hide();
    EnableButtons(CDlgWizard::WIZ_FINISH | CDlgWizard::WIZ_NEXT | CDlgWizard::WIZ_BACK);
    ShowButtonsByFlags(panel->GetButtons());
    SetButtonText(CDlgWizard::WIZ_FINISH, panel->GetFinishTextID());
    SetButtonText(CDlgWizard::WIZ_BACK, panel->GetBackTextID());
    SetButtonText(CDlgWizard::WIZ_NEXT, panel->GetNextTextID());
    OnGetMinMaxInfo();
    if (!activated) {
        // Passed over forwards; the last panel stays on show.
        m_iCurrent = std::min(m_iCurrent + 1, GetPanelCount() - 1);
        ShowPanel(GetCurrentEntry(), entry, true);
    }
    if (afterNavigation)
        panel->OnActivated();
}

void CWizardManager::ShowButtonsByFlags(int flags)
{
    if (flags & CDlgWizard::WIZ_AUTO) {
        // Finish keeps whatever an earlier panel left.
        ShowButtons(CDlgWizard::WIZ_NEXT, m_iCurrent != GetPanelCount() - 1);
        ShowButtons(CDlgWizard::WIZ_BACK, m_iCurrent != 0);
        return;
    }
    for (const int bit : {int(CDlgWizard::WIZ_FINISH), int(CDlgWizard::WIZ_NEXT), int(CDlgWizard::WIZ_BACK)})
        ShowButtons(bit, (flags & bit) != 0);
}

bool CWizardManager::GoToPanel(int value)
{
    // Panels are found by their value, which need not be below the panel count (a wizard may
    // lack some of its numbered panels).
    for (int i = 0; i < GetPanelCount(); ++i) {
        if (m_Entries[size_t(i)]->value != value)
            continue;
        sPanelEntry* previous = GetCurrentEntry();
        m_iCurrent = i;
        ShowPanel(m_Entries[size_t(i)].get(), previous, true);
        return true;
    }
    return false;
}

void CWizardManager::GoNext()
{
    if (m_Entries.empty())
        return;
    sPanelEntry* previous = GetCurrentEntry();
    m_iCurrent = std::min(m_iCurrent + 1, GetPanelCount() - 1);
    ShowPanel(GetCurrentEntry(), previous, true);
}

void CWizardManager::GoBack()
{
    if (m_Entries.empty())
        return;
    sPanelEntry* previous = GetCurrentEntry();
    m_iCurrent = std::max(m_iCurrent - 1, 0);
    ShowPanel(GetCurrentEntry(), previous, true);
}

void CWizardManager::OnBnClickedBack()
{
    sPanelEntry* current = GetCurrentEntry();
    if (current && current->panel->OnBack() == 1)
        GoBack();
}

void CWizardManager::OnBnClickedNext()
{
    sPanelEntry* current = GetCurrentEntry();
    if (current && current->panel->OnNext() == 1)
        GoNext();
}

void CWizardManager::OnBnClickedFinish()
{
    sPanelEntry* current = GetCurrentEntry();
    if (!current || current->panel->OnFinish() == 0 || !CanFinish())
        return;
    OnEnd();
    EndWithCancel();
}

void CWizardManager::EndWizard()
{
    OnEnd();
    EndWithCancel();
}

void CWizardManager::CloseOnEscape()
{
    if (!CanFinish())
        return;
    OnEnd();
    EndWithCancel();
}

void CWizardManager::OnClose()
{
    sPanelEntry* current = GetCurrentEntry();
    if (current && current->panel->OnCancelPanel() == 0)
        return;
    EndWithCancel();
}

void CWizardManager::EndWithCancel()
{
    if (sPanelEntry* current = GetCurrentEntry())
        current->panel->OnLeave();
    done(IDCANCEL);
}

void CWizardManager::ForButtons(int flags, const std::function<void(QPushButton*)>& fn) const
{
    if (flags & CDlgWizard::WIZ_FINISH)
        fn(m_pFinish);
    if (flags & CDlgWizard::WIZ_NEXT)
        fn(m_pNext);
    if (flags & CDlgWizard::WIZ_BACK)
        fn(m_pBack);
}

void CWizardManager::EnableButtons(int flags)
{
    ForButtons(flags, [](QPushButton* b) { b->setEnabled(true); });
}

void CWizardManager::DisableButtons(int flags)
{
    ForButtons(flags, [](QPushButton* b) { b->setEnabled(false); });
}

void CWizardManager::ShowButtons(int flags, bool show)
{
    ForButtons(flags, [show](QPushButton* b) { b->setVisible(show); });
}

void CWizardManager::SetButtonText(int flags, int textId)
{
    SetButtonText(flags, AppServices().LoadLocalizedString(textId));
}

void CWizardManager::SetButtonText(int flags, const QString& text)
{
    ForButtons(flags, [&text](QPushButton* b) { b->setText(text); });
    LayoutButtons();
}

void CWizardManager::OnSize()
{
    LayoutButtons();
    FitPanel();
}

void CWizardManager::LayoutButtons()
{
    const QRect client = rect();
    m_pSeparator->setGeometry(client.left(), client.height() - m_iBandHeight, client.width(), m_pSeparator->height());
    // One width for the three: the design's, or the widest text's where that is wider.
    int w = kWizButtonSize.width();
    for (QPushButton* b : {m_pBack, m_pNext, m_pFinish})
        w = std::max(w, b->sizeHint().width());
    for (QPushButton* b : {m_pBack, m_pNext, m_pFinish})
        b->setFixedSize(w, kWizButtonSize.height());
    const int r = client.width();
    const int top = client.height() - kButtonsFromBottom;
    m_pFinish->move(r - w - 13, top);
    m_pNext->move(r - 2 * w - 24, top);
    m_pBack->move(r - 3 * w - 35, top);
    update();
}

void CWizardManager::FitPanel()
{
    sPanelEntry* current = GetCurrentEntry();
    if (!current || !current->created)
        return;
    if (!current->sized) {
        // The frame first takes the size the panel was made for (a frame without decorations of
        // its own: the client size is the widget's size).
        current->sized = true;
        resize(current->width, current->height + m_iBandHeight);
        return;
    }
    const int height = std::max(0, this->height() - m_iBandHeight);
    current->panel->setGeometry(0, 0, width(), height);
    current->panel->Resize(QRect(0, 0, width(), height));
}

void CWizardManager::OnGetMinMaxInfo()
{
    sPanelEntry* current = GetCurrentEntry();
    if (!current || !current->created)
        return;
    QSize minimum(0, 0), maximum;
    current->panel->GetMinMaxInfo(minimum, maximum);
    setMinimumSize(minimum);
    if (maximum.isValid() && !maximum.isEmpty())
        setMaximumSize(maximum);
}

void CWizardManager::showEvent(QShowEvent* e)
{
    if (!m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
    CDialogExt::showEvent(e);
}

void CWizardManager::resizeEvent(QResizeEvent* e)
{
    CDialogExt::resizeEvent(e);
    OnSize();
}

void CWizardManager::closeEvent(QCloseEvent* e)
{
    // The dialog ends through OnClose, or stays when the panel refuses.
    e->ignore();
    OnClose();
}

void CWizardManager::keyPressEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape) {
        CDialogExt::keyPressEvent(e);
        return;
    }
    e->accept();
    // A panel has asked already when the key came through it; from the band it is asked here.
    if (std::exchange(m_bPanelEscape, false))
        return;
    sPanelEntry* current = GetCurrentEntry();
    if (!current || !current->created || isHidden())
        return;
    if (current->panel->OnEscape())
        CloseOnEscape();
}
