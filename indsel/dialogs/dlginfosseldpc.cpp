#include "indsel/dialogs/dlginfosseldpc.h"

#include "catalogue/product.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDlgInfoSSelDpC::CDlgInfoSSelDpC(QWidget* owner)
    : CDialogExt(0, owner), m_pOwner(owner), m_pText(new QLabel(this)), m_pOK(new QPushButton(QStringLiteral("OK"), this)),
      m_pCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    // A window of its own beside the owner, not a control inside it.
    setWindowFlags(Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    setModal(false);
    // Shown beside the dialog while the user types there: it never takes the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pOK);
    buttons->addWidget(m_pCancel);
    layout->addLayout(buttons);
    for (QPushButton* b : {m_pOK, m_pCancel}) {
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this] { CloseAndTell(); });
    }
}

CDlgInfoSSelDpC::~CDlgInfoSSelDpC() = default;

bool CDlgInfoSSelDpC::CreateModeless()
{
    show();
    // The user goes on typing in the owner. A platform that activates every window it shows does
    // so once show() has returned, so the owner's window is activated again after that.
    if (QWidget* owner = m_pOwner ? m_pOwner->window() : nullptr) {
        QPointer<QWidget> keep(owner);
        QMetaObject::invokeMethod(
            owner,
            [keep] {
                if (keep)
                    keep->activateWindow();
            },
            Qt::QueuedConnection);
    }
    return true;
}

void CDlgInfoSSelDpC::DestroyWindow() { hide(); }

void CDlgInfoSSelDpC::SetSelectionData(int dpStab, int mvLoc, int dpcLoc, bool dpKnown, double dpToDraw, double dpOrKvs)
{
    const QString value = dpStab == 1 ? QString(FormatDouble(ConvertSIToUser(PHYS_VALVCOEFF, dpOrKvs), 3, 0, true))
                                      : QString(FormatPhysValue(PHYS_DIFFPRESS, dpOrKvs, true));
    m_Values = {QStringLiteral("Dp stabilized on: %1").arg(dpStab),
                QStringLiteral("Measuring valve in: %1").arg(mvLoc),
                QStringLiteral("DpC location: %1").arg(dpcLoc),
                QStringLiteral("Known: %1").arg(dpKnown ? 1 : 0),
                QStringLiteral("Dp: %1").arg(FormatPhysValue(PHYS_DIFFPRESS, dpToDraw, true)),
                QStringLiteral("Value: %1").arg(value)};
    Refresh();
}

void CDlgInfoSSelDpC::SetProducts(const CDB_Product* dpc, const CDB_Product* mv)
{
    m_Products.clear();
    if (dpc)
        m_Products.append(dpc->GetName());
    if (mv)
        m_Products.append(mv->GetName());
    Refresh();
}

QStringList CDlgInfoSSelDpC::GetLines() const { return m_Values + m_Products; }

void CDlgInfoSSelDpC::Refresh() { m_pText->setText(GetLines().join(u'\n')); }

void CDlgInfoSSelDpC::CloseAndTell()
{
    hide();
    PostWindowMessage(m_pOwner, WM_USER_DPCINFOWNDCLOSED);
}

void CDlgInfoSSelDpC::closeEvent(QCloseEvent* e)
{
    // The window's own close button counts as Cancel.
    e->ignore();
    CloseAndTell();
}
