#include "dialogs/project/dlgwizcircuitframe.h"

#include "dialogs/project/wizcircuitstandin.h"

#include "core/appservices.h"
#include "core/table.h"
#include "platform/settings.h"
#include "wizards/frame/dlgwizard.h"

#include <QApplication>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QSpinBox>

namespace {
enum : int { kWizTitle = 22340, kWizPrint = 22450, kWizCount = 22451 };
const QString kWizSection = QStringLiteral("DlgWizCircuit");
constexpr int kWizMaxCircuits = 99;

QString WizText(int id) { return AppServices().LoadLocalizedString(id); }

// The frame created last; it is not owned here.
CDlgWizCircuitFrame* g_pCurrentWizard = nullptr;

WizCircuitPanelFactory& WizPanelFactory()
{
    // Built on first use, so a factory can be registered however early in start-up the call comes.
    // A later registration replaces the earlier one.
    static WizCircuitPanelFactory factory;
    return factory;
}
} // namespace

void RegisterWizCircuitPanels(WizCircuitPanelFactory factory) { WizPanelFactory() = std::move(factory); }

CDlgWizCircuitFrame* CDlgWizCircuitFrame::Current() { return g_pCurrentWizard; }

CDlgWizCircuitFrame::CDlgWizCircuitFrame(QWidget* parent)
    : CWizardManager(kWizTitle, IDD, parent), m_pCountLabel(new QLabel(WizText(kWizCount), this)),
      m_pCount(new QSpinBox(this)), m_pPrint(new QPushButton(WizText(kWizPrint), this))
{
    setObjectName(QStringLiteral("CDlgWizCircuit"));
    m_pCountLabel->setProperty("controlId", int(IDC_COUNTLABEL));
    m_pCount->setProperty("controlId", int(IDC_COUNT));
    m_pCount->setRange(1, kWizMaxCircuits);
    m_pCount->setValue(1);
    m_pPrint->setProperty("controlId", int(IDC_PRINT));
    m_pPrint->setAutoDefault(false);
    m_pPrint->hide();
    m_pCountLabel->hide();
    m_pCount->hide();
    resize(800, 640);
    g_pCurrentWizard = this;
    // Where the user was in the panel on show, for RestorePanelFocus.
    m_FocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        // Only a widget losing focus inside the panel on show is remembered; focus moving between
        // the frame's own buttons leaves the last one in place.
        if (const sPanelEntry* current = GetCurrentEntry(); old && current && current->panel->isAncestorOf(old))
            m_pLastFocus = old;
    });
}

CDlgWizCircuitFrame::~CDlgWizCircuitFrame()
{
    // The panels go after the entries: no focus change may reach this frame by then.
    disconnect(m_FocusWatch);
    // A newer frame may have taken the pointer over, and it must keep it when an older one goes.
    if (g_pCurrentWizard == this)
        g_pCurrentWizard = nullptr;
}

bool CDlgWizCircuitFrame::Setup(CTable* target, int insertMode, void* callerData)
{
    // A circuit is made in a table and edited within its owner: without either there is nothing to work on.
    if (!target || (insertMode == InsertEdit && !target->GetOwnerTable()) || GetPanelCount() > 0)
        return false;
    m_pCallerData = callerData;
    m_iMode = insertMode;
    // The target means two things: when editing it is the circuit itself and its owner is the
    // table, otherwise it is the table and there is no module yet.
    if (insertMode == InsertEdit) {
        m_pModule = target;
        m_pTable = target ? target->GetOwnerTable() : nullptr;
    } else {
        m_pTable = target;
        m_pModule = nullptr;
    }
    SWizCircuitPanels panels;
    // The mode, table and module are set by now, before the factory is handed this frame. Each
    // panel it leaves null is replaced on its own.
    if (WizPanelFactory())
        panels = WizPanelFactory()(this);
    m_pPanel1 = panels.first ? panels.first
                             : new CWizardPanelStandIn(QStringLiteral("Circuit type: balancing, terminal unit, control valve and return."), this);
    // Without the wizard library's panels (a frame made on its own) stand-ins say what is asked.
    m_pPanel2 = panels.second ? panels.second
                              : new CWizardPanelStandIn(QStringLiteral("Circuit: name, description, where it goes and its definition."), this);
    // The order matters: ShowPanel takes index 1 to be the second panel.
    AddPanel(m_pPanel1);
    AddPanel(m_pPanel2);
    return true;
}

// A size never stored falls back to the present one. The flag is set only after the resize,
// because the event handlers write to the profile once it is true, and the default size must not
// replace the stored one.
void CDlgWizCircuitFrame::Prepare()
{
    const QSize size(settings::GetProfileInt(kWizSection, QStringLiteral("DialogWidth"), width()),
                     settings::GetProfileInt(kWizSection, QStringLiteral("DialogHeight"), height()));
    resize(size);
    m_bPrepared = true;
}

int CDlgWizCircuitFrame::DoModal()
{
    Prepare();
    return CWizardManager::DoModal() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
}

int CDlgWizCircuitFrame::GetCircuitCount() const { return m_pCount->value(); }

// Does nothing when the second panel does not implement IWizCircuitCreator.
void CDlgWizCircuitFrame::DeleteCreatedCircuit()
{
    if (auto* creator = dynamic_cast<IWizCircuitCreator*>(m_pPanel2))
        creator->DeleteCircuit();
}

void CDlgWizCircuitFrame::ShowPanel(sPanelEntry* entry, sPanelEntry* old, bool afterNavigation)
{
    // The base goes first, so that the index read below is that of the panel now shown.
    CWizardManager::ShowPanel(entry, old, afterNavigation);
    m_pPrint->hide();
    // The count is asked on panel 2 when creating.
    const bool count = GetCurrentIndex() == 1 && m_iMode == InsertCreate;
    m_pCountLabel->setVisible(count);
    m_pCount->setVisible(count);
}

// The remembered widget may belong to the other panel, hence the test against the current one.
void CDlgWizCircuitFrame::RestorePanelFocus()
{
    if (m_pLastFocus && GetCurrentEntry() && GetCurrentEntry()->panel->isAncestorOf(m_pLastFocus))
        m_pLastFocus->setFocus();
}

// Works from right to left: with Back at x = 500 the box spans 429 to 489 and the label ends at
// 423. Both widths must be settled before the moves that use them.
void CDlgWizCircuitFrame::LayoutCount()
{
    // In the band, left of Back, as the buttons' top edge.
    const int top = height() - kButtonsFromBottom;
    const int right = GetBackButton()->x() - 11;
    m_pCount->setFixedWidth(60);
    m_pCount->move(right - m_pCount->width(), top);
    m_pCountLabel->adjustSize();
    m_pCountLabel->move(m_pCount->x() - 6 - m_pCountLabel->width(), top + (m_pCount->height() - m_pCountLabel->height()) / 2);
    m_pPrint->resize(GetFinishButton()->size());
    m_pPrint->move(13, top);
}

void CDlgWizCircuitFrame::moveEvent(QMoveEvent* event)
{
    CWizardManager::moveEvent(event);
    if (!m_bPrepared)
        return;
    settings::WriteProfileInt(kWizSection, QStringLiteral("ScreenXPos"), pos().x());
    settings::WriteProfileInt(kWizSection, QStringLiteral("ScreenYPos"), pos().y());
}

void CDlgWizCircuitFrame::resizeEvent(QResizeEvent* event)
{
    // The base handles the resize before LayoutCount reads the positions of its buttons.
    CWizardManager::resizeEvent(event);
    LayoutCount();
    if (!m_bPrepared)
        return;
    settings::WriteProfileInt(kWizSection, QStringLiteral("DialogWidth"), width());
    settings::WriteProfileInt(kWizSection, QStringLiteral("DialogHeight"), height());
}

// Lets code that knows only CDlgWizCircuit open this frame; the caller owns the dialog it gets.
// Call it before the wizard is first asked for.
void RegisterWizCircuitFrame()
{
    RegisterWizCircuitDialog([](QWidget* parent) -> std::unique_ptr<CDlgWizCircuit> { return std::make_unique<CDlgWizCircuitFrame>(parent); });
}
