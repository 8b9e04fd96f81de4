#include "app/lefttabplaceholders.h"

#include "app/mainframe.h"
#include "app/toolsdockablepane.h"
#include "core/numformat.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kIdsNotAvailableYet = 23864; // "%1: not available yet"
}

QLabel* AddNotAvailableLine(QWidget* page, const QString& name)
{
    QString text;
    FormatStringById1(text, kIdsNotAvailableYet, name);
    auto* label = new QLabel(text, page);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addStretch(1);
    return label;
}

CDlgLeftTabSelP::CDlgLeftTabSelP(QWidget* parent) : CDlgLeftTabBase(2, 320, parent)
{
    AddNotAvailableLine(this, QStringLiteral("Selected products"));
}

void CDlgLeftTabSelP::InitToolsPaneSettings()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->GetToolsPane())
        return;
    // The tools pane stays hidden while the selected products are shown.
    CToolsDockablePane::STabSettings* record = frame->GetToolsPane()->GetTabSettings(kToolsPaneKey);
    *record = CToolsDockablePane::STabSettings();
    record->bContextMenu = true;
    SetToolsPaneInitialized(true);
}

void CDlgLeftTabSelP::OnTabActivated(int newIndex, int previousIndex)
{
    CDlgLeftTabBase::OnTabActivated(newIndex, previousIndex);
    if (CMainFrame* frame = GetMainFrame())
        frame->ActivateRightView(CMainFrame::kViewSelectedProducts);
}

bool CDlgLeftTabSelP::GetTabIndex(int& key)
{
    if (!CDlgLeftTabBase::GetTabIndex(key))
        return false;
    key = kToolsPaneKey;
    return true;
}
