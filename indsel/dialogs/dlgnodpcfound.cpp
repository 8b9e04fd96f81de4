/*
 * Tells the user which differential pressure found no controller and proposes to move the
 * measuring valve to the other side. Prepare sets both texts from the current values, and Display
 * runs it before the modal loop, so a reused dialog shows no texts of an earlier call.
 */
#include "indsel/dialogs/dlgnodpcfound.h"

#include "core/numformat.h"
#include "core/units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The proposal starts with text 21937 only as a placeholder, since Prepare sets it again.
CDlgNoDpCFound::CDlgNoDpCFound(QWidget* parent)
    : CDlgNoDevBase(parent), m_pDpText(AddLabel(IDC_STATIC_DP, 21936)), m_pProposal(AddLabel(IDC_STATIC_PROPOSAL, 21937))
{
    setWindowTitle(Text(21935));
    m_pDpText->setWordWrap(true);
    m_pProposal->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(GetpButtonOK());
    buttons->addWidget(GetpButtonCancel());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pDpText);
    layout->addWidget(m_pProposal);
    layout->addLayout(buttons);
    resize(420, 160);
    GetpButtonOK()->setFocus();
}

CDlgNoDpCFound::~CDlgNoDpCFound() = default;

void CDlgNoDpCFound::Prepare(double dpToStabilize, int measuringValveInDp)
{
    m_dDp = dpToStabilize;
    m_iMeasuringValveInDp = measuringValveInDp;
    // A copy: the formatter hands out one shared string.
    const QString value = QString(FormatDouble(ConvertSIToUser(PHYS_DIFFPRESS, m_dDp), 2, 0, true));
    QString text;
    FormatStringById1(text, 21936, value + u' ' + CreateUnitDB().GetDefaultUnitName(PHYS_DIFFPRESS));
    m_pDpText->setText(text);
    // The text follows where the valve is now: any non-zero value picks 21938, zero picks 21937.
    m_pProposal->setText(Text(m_iMeasuringValveInDp ? 21938 : 21937));
}

int CDlgNoDpCFound::Display(double dpToStabilize, int, int measuringValveInDp)
{
    Prepare(dpToStabilize, measuringValveInDp);
    return exec();
}
