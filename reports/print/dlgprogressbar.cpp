/*
 * Drives a progress window over a grid that is filled module by module. RunExport lists the
 * modules, queues the first Step and enters the modal loop; Step fills one module per turn and
 * queues the next, so repaints and key presses are served in between. m_eState is the shared
 * switch: ConfirmStop, reached through reject, asks for a pause, Step grants it at its next turn,
 * and StateChanged wakes the waiting loop. SetJob must come before RunExport.
 */
#include "reports/print/dlgprogressbar.h"

#include "core/appservices.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "network_ui/grid/sheethmcalc.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {
enum : int { kIdsStopExport = 22951, kIdsExporting = 22952 };

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
qint16 ToRange16(int value)
{
    return qint16(std::clamp(value, int(std::numeric_limits<qint16>::min()), int(std::numeric_limits<qint16>::max())));
}

// Child modules of the table that hold circuits, by ascending position (equal positions keep the
// table's order).
std::vector<CDS_HydroMod*> SubModulesByPosition(CTable* table)
{
    std::vector<CDS_HydroMod*> out;
    for (CHydroModBase* child : ModuleChildren(table))
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(child); hm && hm->IsaModule())
            out.push_back(hm);
    std::stable_sort(out.begin(), out.end(), [](const CDS_HydroMod* a, const CDS_HydroMod* b) { return a->GetPos() < b->GetPos(); });
    return out;
}

// Depth first, each module directly before its own branch: A with children A1 and A2, then B,
// gives A, A1, A2, B.
void AppendBranch(CTable* table, std::vector<CDS_HydroMod*>& out)
{
    for (CDS_HydroMod* hm : SubModulesByPosition(table)) {
        out.push_back(hm);
        AppendBranch(hm, out);
    }
}
} // namespace

// ---- CDlgProgressBar -------------------------------------------------------------------------

CDlgProgressBar::CDlgProgressBar(QWidget* parent, const QString& title)
    : QDialog(parent), m_strTitle(title), m_pMessage(new QLabel(QStringLiteral("File name : "), this)),
      m_pCounter(new QLabel(QStringLiteral("XXX / XXX"), this)), m_pBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("DlgProgressBar"));
    m_pBar->setTextVisible(false);
    m_pCounter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pMessage);
    layout->addWidget(m_pBar);
    layout->addWidget(m_pCounter);
    setMinimumWidth(360);
}

void CDlgProgressBar::SetRange(int minimum, int maximum)
{
    // Only stored here; the bar takes the range in showEvent, so a call while the window is open
    // changes the counter's maximum but not the bar's end.
    m_iMin = ToRange16(minimum);
    m_iMax = ToRange16(maximum);
}

void CDlgProgressBar::showEvent(QShowEvent* event)
{
    // What the window shows when it opens: the caption, an empty count and the bar's range.
    setWindowTitle(m_strTitle);
    m_pCounter->setText(QStringLiteral("0/%1").arg(m_iMax));
    m_pBar->setRange(m_iMin, std::max(m_iMin, m_iMax));
    m_pBar->setValue(m_iMin);
    QDialog::showEvent(event);
}

int CDlgProgressBar::Display(bool modeless)
{
    m_bModeless = modeless;
    if (!modeless)
        return exec();
    setModal(false);
    show();
    return 1;
}

void CDlgProgressBar::SetProgress(int position, const QString& text)
{
    // Shown before the values are set, because showEvent resets the bar and the counter and would
    // wipe them out.
    if (m_bModeless && !isVisible())
        show();
    // The callers' maximum does not count the chosen module: the bar stops at its end, the counter
    // tells the truth.
    m_pBar->setValue(std::clamp(position, m_pBar->minimum(), m_pBar->maximum()));
    m_pMessage->setText(text);
    m_pCounter->setText(QStringLiteral("%1/%2").arg(position).arg(m_iMax));
}

QString CDlgProgressBar::GetMessageText() const { return m_pMessage->text(); }
QString CDlgProgressBar::GetCounterText() const { return m_pCounter->text(); }
int CDlgProgressBar::GetBarValue() const { return m_pBar->value(); }

// ---- the export walk -------------------------------------------------------------------------

std::vector<CDS_HydroMod*> ExportModuleOrder(CData* start)
{
    std::vector<CDS_HydroMod*> out;
    // A module is itself a CTable, so it has to be tested first; the table branch would leave the
    // start module out of the list.
    if (auto* hm = dynamic_cast<CDS_HydroMod*>(start)) {
        out.push_back(hm);
        AppendBranch(hm, out);
    } else if (auto* table = dynamic_cast<CTable*>(start)) {
        AppendBranch(table, out);
    }
    return out;
}

CDlgProgBarExportXls::CDlgProgBarExportXls(QWidget* parent, const QString& title) : CDlgProgressBar(parent, title)
{
    setObjectName(QStringLiteral("DlgProgBarExportXls"));
    // Queued, so the window is updated after Step has returned. The update is posted before the
    // next step and is therefore delivered before the next module is filled.
    connect(this, &CDlgProgBarExportXls::Progress, this, &CDlgProgressBar::SetProgress, Qt::QueuedConnection);
}

void CDlgProgBarExportXls::SetJob(CSheetHMCalc* grid, CData* start, int sizeLimit)
{
    m_pGrid = grid;
    m_pStart = start;
    m_iSizeLimit = sizeLimit;
}

bool CDlgProgBarExportXls::RunExport()
{
    // Cleared before the checks, so that a refused run does not report the result of an earlier
    // one.
    m_bComplete = false;
    m_iExported = 0;
    m_iNext = 0;
    // Nothing to fill into: the window ends without work.
    if (!m_pGrid || !m_pGrid->IsCreated() || !m_pStart)
        return false;
    m_Order = ExportModuleOrder(m_pStart);
    m_eState = EState::Running;
    // The step waits in the event queue until the modal loop of Display runs it; Display returns
    // only when the window has ended.
    ScheduleStep();
    Display(false);
    // The flag, not the dialog's end code, is the result: a walk that finishes while the stop
    // question is open is closed through reject and still counts as complete after a No.
    return m_bComplete;
}

void CDlgProgBarExportXls::ScheduleStep()
{
    // At most one step is in the queue, so the walk never runs at double pace.
    if (m_bStepQueued)
        return;
    m_bStepQueued = true;
    QMetaObject::invokeMethod(this, &CDlgProgBarExportXls::Step, Qt::QueuedConnection);
}

void CDlgProgBarExportXls::Step()
{
    m_bStepQueued = false;
    const bool more = m_iNext < m_Order.size();
    // No step is queued while paused; the walk stands still until ConfirmStop schedules one.
    if (m_eState == EState::PauseRequested && more) {
        m_eState = EState::Paused;
        emit StateChanged();
        return;
    }
    if (m_eState != EState::Running && m_eState != EState::PauseRequested)
        return;
    // The end of the branch is reached even when a pause was asked for meanwhile.
    if (!more) {
        Finish(true);
        return;
    }
    CDS_HydroMod* hm = m_Order[m_iNext++];
    m_pGrid->InitForModule(hm, false, m_iExported, true);
    ++m_iExported;
    emit Progress(m_iExported + 1, AppServices().LoadLocalizedString(kIdsExporting) + u' ' + hm->GetHMName());
    // Integer division: a limit of 1000 allows 200 modules, and the 201st is still filled before
    // the walk ends as incomplete.
    if (m_iExported > m_iSizeLimit / 5) {
        Finish(false);
        return;
    }
    ScheduleStep();
}

void CDlgProgBarExportXls::Finish(bool complete)
{
    m_bComplete = complete;
    m_eState = EState::Finished;
    emit StateChanged();
    // A stop question open meanwhile decides how the window ends.
    if (!m_bAsking)
        done(complete ? QDialog::Accepted : QDialog::Rejected);
}

void CDlgProgBarExportXls::WaitWhileRunning()
{
    QEventLoop loop;
    connect(this, &CDlgProgBarExportXls::StateChanged, &loop, [this, &loop] {
        if (m_eState != EState::Running && m_eState != EState::PauseRequested)
            loop.quit();
    });
    // The state is tested before the loop starts, since a change signalled earlier would not wake
    // it.
    if (m_eState == EState::Running || m_eState == EState::PauseRequested)
        loop.exec();
}

bool CDlgProgBarExportXls::ConfirmStop()
{
    // A second Esc while the question is open must not open another one.
    if (m_bAsking)
        return false;
    if (m_eState != EState::Running)
        return true;
    m_bAsking = true;
    m_eState = EState::PauseRequested;
    WaitWhileRunning();
    const bool paused = m_eState == EState::Paused;
    const bool yes = m_Ask ? m_Ask() : AppServices().MessageBoxById(kIdsStopExport, MB_YESNO | MB_ICONQUESTION) == IDYES;
    m_bAsking = false;
    if (yes) {
        // Without a pause the walk has already finished and keeps that state; a Yes then only
        // withdraws the complete flag.
        if (paused)
            m_eState = EState::Cancelled;
        m_bComplete = false;
        emit StateChanged();
        return true;
    }
    if (!paused)
        return true; // the walk ended while the user was asked: it is done, nothing to resume
    m_eState = EState::Running;
    emit StateChanged();
    ScheduleStep();
    return false;
}

void CDlgProgBarExportXls::reject()
{
    if (ConfirmStop())
        QDialog::reject();
}
