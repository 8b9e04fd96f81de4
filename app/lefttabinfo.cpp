#include "app/lefttabinfo.h"

#include "app/lefttabplaceholders.h"
#include "app/mainframe.h"
#include "app/toolsdockablepane.h"

CDlgLeftTabInfo::CDlgLeftTabInfo(QWidget* parent) : CDlgLeftTabBase(3, 321, parent)
{
    AddNotAvailableLine(this, QStringLiteral("Documentation"));
}

void CDlgLeftTabInfo::InitToolsPaneSettings()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->GetToolsPane())
        return;
    frame->GetToolsPane()->GetTabSettings(kToolsPaneKey)->bShown = 0;
    SetToolsPaneInitialized(true);
}

bool CDlgLeftTabInfo::GetTabIndex(int& key)
{
    if (!CDlgLeftTabBase::GetTabIndex(key))
        return false;
    key = kToolsPaneKey;
    return true;
}
