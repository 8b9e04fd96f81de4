/*
 * Shows the panel's title as word-wrapped text at the top of an otherwise empty panel.
 */
#include "dialogs/project/wizcircuitstandin.h"

#include <QLabel>
#include <QVBoxLayout>

CWizardPanelStandIn::CWizardPanelStandIn(const QString& title, QWidget* parent) : CDlgWizard(390, parent), m_strTitle(title) {}

bool CWizardPanelStandIn::OnInitDialog()
{
    CDlgWizard::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(m_strTitle, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch(1);
    return true;
}

void CWizardPanelStandIn::GetMinMaxInfo(QSize& minimum, QSize&)
{
    // The maximum is left as the caller passed it.
    minimum = QSize(300, 200);
}
