#include "searchreplace/srpopuppage.h"

#include "core/appservices.h"
#include "dialogs/proppages/dlgreplacepopup.h"
#include "network/module/hydromod.h"
#include "platform/ui/winmessage.h"
#include "searchreplace/dlgsearchreplace.h"
#include "ui/hmtreelistctrl.h"

namespace {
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
    if (start)
        Walk(start, fn);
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
    SetReplacePopup(nullptr);
    delete popup;
}
