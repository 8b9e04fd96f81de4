/*
 * Collects a flow and an optional pressure difference in a modeless window and reports to its
 * receiver by posted messages. The constructor makes and wires the controls, Create adds texts and
 * layout once and shows the window, and take-over checks the entries, fills the block and posts.
 * The receiver then fetches the block itself, as the message carries no data. Button, Escape and
 * window frame all close through OnCloseSizing, which posts and leaves the window showing.
 */
#include "indsel/dialogs/dlgsizerad.h"

#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "ui/numedit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kIdsSizingTitle = 21972;
constexpr int kIdsSizingFlow = 22224;
constexpr int kIdsSizingDp = 22225;
constexpr int kIdsSizingTakeOver = 21932;
constexpr int kIdsSizingClose = 21933;
constexpr int kIdsSizingInvalid = 21468;

QString SizingText(int id) { return AppServices().LoadLocalizedString(id); }
} // namespace

void RadSizingTexts::Reset()
{
    iIndex = -1;
    for (QString& s : strTexts)
        s.clear();
}

CDlgSizeRad::CDlgSizeRad(QWidget* receiver)
    : QDialog(receiver), m_ReceiverId(WindowId(receiver)), m_pFlow(new QLineEdit(this)), m_pDp(new QLineEdit(this)),
      m_pCheckDp(new QCheckBox(this)), m_pFlowUnit(new QLabel(this)), m_pDpUnit(new QLabel(this)),
      m_pApply(new QPushButton(this)), m_pClose(new QPushButton(this))
{
    setModal(false);
    SetDlgCtrlID(m_pFlow, IDC_EDITFLOW);
    SetDlgCtrlID(m_pDp, IDC_EDITDP);
    SetDlgCtrlID(m_pCheckDp, IDC_CHECKDP);
    // Push buttons in a QDialog are auto-default, so without this Enter in an edit field would
    // press one of them.
    m_pApply->setAutoDefault(false);
    m_pClose->setAutoDefault(false);
    connect(m_pApply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_pClose, &QPushButton::clicked, this, [this] { OnCloseSizing(); });
    connect(m_pCheckDp, &QCheckBox::toggled, m_pDp, &QWidget::setEnabled);
    // The toggled signal comes only on a change, so the field is disabled here to match the box's
    // unchecked start.
    m_pDp->setEnabled(false);
}

CDlgSizeRad::~CDlgSizeRad() = default;

bool CDlgSizeRad::Create()
{
    // A second call must not add the layout and labels again; the unit names below are read on
    // each call.
    if (!m_bCreated) {
        setWindowTitle(SizingText(kIdsSizingTitle));
        m_pCheckDp->setText(SizingText(kIdsSizingDp));
        m_pApply->setText(SizingText(kIdsSizingTakeOver));
        m_pClose->setText(SizingText(kIdsSizingClose));
        auto* grid = new QGridLayout;
        grid->addWidget(new QLabel(SizingText(kIdsSizingFlow), this), 0, 0);
        grid->addWidget(m_pFlow, 0, 1);
        grid->addWidget(m_pFlowUnit, 0, 2);
        grid->addWidget(m_pCheckDp, 1, 0);
        grid->addWidget(m_pDp, 1, 1);
        grid->addWidget(m_pDpUnit, 1, 2);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(m_pApply);
        buttons->addWidget(m_pClose);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(grid);
        layout->addLayout(buttons);
        m_bCreated = true;
    }
    m_pFlowUnit->setText(CreateUnitDB().GetDefaultUnitName(PHYS_FLOW));
    m_pDpUnit->setText(CreateUnitDB().GetDefaultUnitName(PHYS_DIFFPRESS));
    show();
    return true;
}

void CDlgSizeRad::SetRadSizingTexts(const RadSizingTexts& texts)
{
    m_Texts = texts;
    m_bTextsGiven = true;
}

void CDlgSizeRad::OnApply()
{
    double q = 0;
    if (ReadPhysValueWnd(m_pFlow, PHYS_FLOW, q) != PARSE_VALID || q <= 0.0) {
        AppServices().MessageBoxById(kIdsSizingInvalid, MB_OK);
        m_pFlow->setFocus();
        return;
    }
    double dp = 0;
    // A ticked box with an unreadable or non-positive Dp does not stop the take-over: a typed 0
    // gives the flag false and the value 0.0.
    const bool dpKnown = m_pCheckDp->isChecked() && ReadPhysValueWnd(m_pDp, PHYS_DIFFPRESS, dp) == PARSE_VALID && dp > 0.0;
    m_RadInfos.dFlow = q;
    m_RadInfos.bAvailableDpChecked = dpKnown;
    m_RadInfos.dAvailableDp = dpKnown ? dp : 0.0;
    PostWindowMessage(WindowFromId(m_ReceiverId), WM_USER_APPLYRADSIZING);
}

void CDlgSizeRad::OnCloseSizing() { PostWindowMessage(WindowFromId(m_ReceiverId), WM_USER_CLOSERADSIZING, 2); }

void CDlgSizeRad::closeEvent(QCloseEvent* e)
{
    OnCloseSizing();
    // Ignoring the event keeps Qt from closing the window before the receiver has handled the
    // message.
    e->ignore();
}

// QDialog calls this on Escape; the base version would hide the dialog at once.
void CDlgSizeRad::reject() { OnCloseSizing(); }
