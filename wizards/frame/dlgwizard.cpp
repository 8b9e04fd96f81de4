#include "wizards/frame/dlgwizard.h"

#include "wizards/frame/wizardmanager.h"

#include "core/appservices.h"
#include "ui/extedit.h"

#include <QApplication>
#include <QKeyEvent>

CDlgWizard::CDlgWizard(int dialogId, QWidget* parent) : CDialogExt(dialogId, parent) {}

CDlgWizard::~CDlgWizard() = default;

CWizardManager* CDlgWizard::GetWizardManager() const { return m_pFrame; }

bool CDlgWizard::Create(CWizardManager* frame)
{
    m_pFrame = frame;
    setParent(frame, Qt::Widget);
    return OnInitDialog();
}

bool CDlgWizard::OnInitDialog()
{
    CDialogExt::OnInitDialog();
    // The information text reads as text: clicks and the edit's cursor are switched off.
    if ((m_pInfo = qobject_cast<CExtEdit*>(GetDlgItem(IDC_INFO)))) {
        m_pInfo->m_bIgnoreClicks = true;
        m_pInfo->m_bKeepCursor = true;
        m_pInfo->setCursor(Qt::ArrowCursor);
    }
    return true;
}

int CDlgWizard::OnCancelPanel()
{
    m_bActive = false;
    return 1;
}

int CDlgWizard::OnFinish()
{
    m_bActive = false;
    return 1;
}

bool CDlgWizard::OnActivated()
{
    m_bActive = true;
    return true;
}

bool CDlgWizard::OnEscape()
{
    m_bActive = false;
    return true;
}

void CDlgWizard::OnCancel()
{
    // Only the panel's own Cancel button, and only while it has the focus, closes the frame.
    QWidget* cancel = GetDlgItem(IDCANCEL);
    if (!m_pFrame || !cancel || QApplication::focusWidget() != cancel || OnCancelPanel() != 1)
        return;
    m_pFrame->OnClose();
}

void CDlgWizard::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        return;
    case Qt::Key_Escape:
        if (m_pFrame)
            m_pFrame->m_bPanelEscape = true;
        if (OnEscape() && m_pFrame)
            m_pFrame->CloseOnEscape();
        // Not consumed: the frame's own processing sees the key too.
        e->ignore();
        return;
    default:
        CDialogExt::keyPressEvent(e);
    }
}
