#include "dialogs/project/wizcircuitstandin.h"

#include "core/appservices.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

CWizardPanelStandIn::CWizardPanelStandIn(const QString& title, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(title, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch(1);
    // Remember where the user was when the focus leaves the panel.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old && isAncestorOf(old))
            m_pLastFocus = old;
    });
}

CWizardManagerStandIn::CWizardManagerStandIn(const QString& title, QWidget* parent)
    : QDialog(parent), m_pStack(new QStackedWidget(this)), m_pButtonRow(new QWidget(this))
{
    setWindowTitle(title);
    m_pPrint = new QPushButton(this);
    m_pBack = new QPushButton(AppServices().LoadLocalizedString(22072), this); // "<< Back"
    m_pNext = new QPushButton(AppServices().LoadLocalizedString(22071), this); // "Next >>"
    m_pFinish = new QPushButton(AppServices().LoadLocalizedString(22069), this); // "Finish"
    connect(m_pBack, &QPushButton::clicked, this, [this] { ShowPanel(m_iActive - 1); });
    connect(m_pNext, &QPushButton::clicked, this, [this] { ShowPanel(m_iActive + 1); });
    connect(m_pFinish, &QPushButton::clicked, this, &QDialog::accept);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pPrint);
    buttons->addStretch(1);
    buttons->addWidget(m_pButtonRow);
    buttons->addWidget(m_pBack);
    buttons->addWidget(m_pNext);
    buttons->addWidget(m_pFinish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pStack, 1);
    layout->addWidget(separator);
    layout->addLayout(buttons);
}

void CWizardManagerStandIn::AddPanel(CWizardPanelStandIn* panel)
{
    m_Panels.push_back(panel);
    m_pStack->addWidget(panel);
    if (m_iActive < 0)
        ShowPanel(0);
    m_pNext->setEnabled(m_iActive + 1 < GetPanelCount());
}

CWizardPanelStandIn* CWizardManagerStandIn::GetPanel(int index) const
{
    return index >= 0 && index < GetPanelCount() ? m_Panels[size_t(index)] : nullptr;
}

void CWizardManagerStandIn::ShowPanel(int index)
{
    if (!GetPanel(index))
        return;
    m_iActive = index;
    m_pStack->setCurrentIndex(index);
    m_pBack->setEnabled(index > 0);
    m_pNext->setEnabled(index + 1 < GetPanelCount());
    OnPanelShown(index);
}
