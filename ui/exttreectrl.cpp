#include "ui/exttreectrl.h"

#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"

#include <QKeyEvent>

CExtTreeCtrl::CExtTreeCtrl(QWidget* parent) : QTreeWidget(parent) {}

CExtTreeCtrl::~CExtTreeCtrl() = default;

void CExtTreeCtrl::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        SendNotifyToParent(this, NM_ENTERKEY);
    QTreeWidget::keyPressEvent(e);
}
