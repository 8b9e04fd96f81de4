/*
 * Routes the messages of the modal replace window and of the tree's check changes to virtual
 * methods of the derived page, and keeps a plain-text log of replacements. RunReplacePopup
 * registers the window before running it, so calls made during exec() can reach it. A window still
 * registered means that its closing has not been handled yet; both the closing message and the
 * code after exec() test this before calling OnReplaceClosed.
 */
#include "searchreplace/srpopuppage.h"

#include "core/appservices.h"
#include "dialogs/proppages/dlgreplacepopup.h"
#include "network/module/hydromod.h"
#include "platform/ui/winmessage.h"
#include "searchreplace/dlgsearchreplace.h"
#include "ui/hmtreelistctrl.h"

#include <QLabel>
#include <QTextEdit>

namespace {
// fn runs in the middle of the walk, which indexes the live children, so it must not add, remove
// or reorder items.
void Walk(QTreeWidgetItem* parent, const std::function<void(CDS_HydroMod*)>& fn)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* item = parent->child(i);
        if (CDlgSearchReplace::GetState(item) == CDlgSearchReplace::kAvailableChecked)
            if (CDS_HydroMod* hm = CDlgSearchReplace::ModuleOf(item))
                fn(hm);
        Walk(item, fn);
    }
}
} // namespace

void CDlgSRPopupPage::ForEachCountingModule(CHMTreeListCtrl* tree, QTreeWidgetItem* start,
                                            const std::function<void(CDS_HydroMod*)>& fn)
{
    if (!start && tree && tree->topLevelItemCount() > 0)
        start = tree->topLevelItem(0);
    // A null or empty tree without a start item leaves start null, and fn is not called.
    if (start)
        Walk(start, fn);
}

CDlgSRPopupPage::CDlgSRPopupPage(int templateId, QWidget* parent)
    : CDlgCtrlPropPage(templateId, parent), m_pFindLabel(new QLabel(this)), m_pReplaceLabel(new QLabel(this)),
      m_pLogLabel(new QLabel(this)), m_pEditLog(new QTextEdit(this))
{
    SetDlgCtrlID(m_pFindLabel, IDC_STATIC_FIND);
    SetDlgCtrlID(m_pReplaceLabel, IDC_STATIC_REPLACE);
    SetDlgCtrlID(m_pLogLabel, IDC_STATIC_LOG);
    SetDlgCtrlID(m_pEditLog, IDC_LOG);
    m_pEditLog->setReadOnly(true);
}

bool CDlgSRPopupPage::OnInitDialog()
{
    CDlgCtrlPropPage::OnInitDialog();
    SetDlgItemTextById(IDC_STATIC_FIND, 23342);
    SetDlgItemTextById(IDC_STATIC_REPLACE, 23343);
    SetDlgItemTextById(IDC_STATIC_LOG, 23349);
    return true;
}

QString CDlgSRPopupPage::GetLog() const { return m_pEditLog->toPlainText(); }

void CDlgSRPopupPage::ClearLog() { m_pEditLog->clear(); }

void CDlgSRPopupPage::AppendLogLine(const QString& line)
{
    // Set as plain text, so a character such as "<" in a product name is shown and not read as
    // markup.
    m_pEditLog->setPlainText(m_pEditLog->toPlainText() + line + QStringLiteral("\n"));
}

bool CDlgSRPopupPage::event(QEvent* e)
{
    const CWindowMessage* m = AsWindowMessage(e);
    if (!m)
        return CDlgCtrlPropPage::event(e);
    switch (m->Message()) {
    case WM_USER_SRSELCHANGE:
        OnSelChange();
        return true;
    case WM_USER_REPLACEPOPUP_FINDNEXT:
        OnFindNext();
        return true;
    case WM_USER_REPLACEPOPUP_REPLACE:
        OnReplace();
        return true;
    case WM_USER_REPLACEPOPUP_REPLACEALL:
        OnReplaceAll();
        return true;
    case WM_USER_REPLACEPOPUP_CLOSING:
        // A closing message for a window already forgotten is swallowed without a second
        // computation.
        if (GetReplacePopup())
            OnReplaceClosed();
        return true;
    default:
        return CDlgCtrlPropPage::event(e);
    }
}

void CDlgSRPopupPage::RunReplacePopup(int firstCaptionId, int secondCaptionId)
{
    auto* popup = new CDlgReplacePopup(this);
    SetReplacePopup(popup);
    popup->m_strFirstCaption = AppServices().LoadLocalizedString(firstCaptionId);
    popup->m_strSecondCaption = AppServices().LoadLocalizedString(secondCaptionId);
    popup->exec();
    // Escape and the close box end the window without its Close message.
    if (GetReplacePopup())
        OnReplaceClosed();
    // Cleared before the delete, so GetReplacePopup() does not hand out a destroyed window.
    SetReplacePopup(nullptr);
    delete popup;
}
