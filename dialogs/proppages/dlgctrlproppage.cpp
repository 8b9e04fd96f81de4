#include "dialogs/proppages/dlgctrlproppage.h"

#include "core/numformat.h"
#include "platform/ui/winmessage.h"
#include "ui/dialogext.h"
#include "ui/extedit.h"
#include "ui/mytooltipctrl.h"
#include "ui/numedit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPalette>

CDlgCtrlPropPage::CDlgCtrlPropPage(int templateId, QWidget* parent)
    : CDialogExt(templateId, parent, false), m_pToolTip(new CMyToolTipCtrl(this))
{
    SetBackground(PageColor());
}

CDlgCtrlPropPage::~CDlgCtrlPropPage() = default;

bool CDlgCtrlPropPage::Create(QWidget* owner)
{
    if (m_bWindowCreated)
        return true;
    // A child window of the owner, hidden until the owner shows it in its page area.
    setParent(owner);
    hide();
    if (!OnInitDialog())
        return false;
    m_bWindowCreated = true;
    return true;
}

bool CDlgCtrlPropPage::OnInitDialog()
{
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    return true;
}

void CDlgCtrlPropPage::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (!IsDialogClosingKey(e)) {
        CDialogExt::keyPressEvent(e);
        return;
    }
    // The page's own OK (1) or Cancel (2) button with the focus still gets its command.
    const int wanted = key == Qt::Key_Escape ? 2 : 1;
    QWidget* focus = focusWidget();
    if (focus && focus != this && isAncestorOf(focus) && GetDlgCtrlID(focus) == wanted)
        if (auto* button = qobject_cast<QAbstractButton*>(focus))
            button->click();
    e->accept();
}

void CheckMinMaxEdits(CExtEdit* first, CExtEdit* second, bool focusGained)
{
    if (!first || !second)
        return;
    if (focusGained) {
        const QColor window = QApplication::palette().color(QPalette::Base);
        first->SetBackColor(window);
        second->SetBackColor(window);
    }
    // The displayed values; an empty or unreadable text counts as 0.
    double a = 0;
    double b = 0;
    if (ReadDoubleWnd(first, a) != PARSE_VALID)
        a = 0;
    if (ReadDoubleWnd(second, b) != PARSE_VALID)
        b = 0;
    if (a > b) {
        first->SetBackColor(QColor(255, 0, 0));
        second->SetBackColor(QColor(255, 0, 0));
    }
}
