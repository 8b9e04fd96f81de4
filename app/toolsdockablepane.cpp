#include "app/toolsdockablepane.h"

#include "core/appservices.h"
#include "platform/ui/winmessage.h"

#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kIdsToolTabs[CToolsDockablePane::kToolTabCount] = {23509, 23877, 24415};
constexpr int kMinHeight = 100;

} // namespace

CToolsDockablePane::CToolsDockablePane(QMainWindow* frame)
    : QDockWidget(frame), m_pFrame(frame), m_pTabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("ToolsPane"));
    m_pTabs->setTabPosition(QTabWidget::South);
    for (int i = 0; i < kToolTabCount; ++i) {
        // The output windows take these places when they come.
        auto* page = new QWidget(m_pTabs);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(AppServices().LoadLocalizedString(kIdsToolTabs[i]), page));
        m_pTabs->addTab(page, AppServices().LoadLocalizedString(kIdsToolTabs[i]));
    }
    m_pTabs->setTabVisible(1, false);
    m_pTabs->setTabVisible(2, false);
    setWidget(m_pTabs);
    // No window until Create.
    hide();
}

CToolsDockablePane::~CToolsDockablePane() = default;

bool CToolsDockablePane::Create(const QString& caption)
{
    if (m_bCreated || !m_pFrame)
        return false;
    setWindowTitle(caption);
    SetDlgCtrlID(this, kControlId);
    setFeatures(QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    m_pFrame->addDockWidget(Qt::BottomDockWidgetArea, this);
    show();
    m_bCreated = true;
    ApplyHeight(0);
    return true;
}

CToolsDockablePane::STabSettings* CToolsDockablePane::GetTabSettings(int key)
{
    std::unique_ptr<STabSettings>& record = m_Settings[key];
    if (!record)
        record = std::make_unique<STabSettings>();
    return record.get();
}

CToolsDockablePane::STabSettings* CToolsDockablePane::FindTabSettings(int key) const
{
    const auto it = m_Settings.find(key);
    return it == m_Settings.end() ? nullptr : it->second.get();
}

bool CToolsDockablePane::ApplyTabSettings(int key)
{
    STabSettings* record = FindTabSettings(key);
    if (!record)
        return false;
    m_iCurrentKey = key;
    m_iAutoHide = record->iAutoHide;
    for (int i = 0; i < kToolTabCount; ++i)
        m_pTabs->setTabVisible(i, record->bToolTabVisible[i] != 0);
    if (!m_bCreated)
        return true;
    const Qt::DockWidgetArea area = record->iAlignment == AlignTop ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea;
    if (m_pFrame && m_pFrame->dockWidgetArea(this) != area)
        m_pFrame->addDockWidget(area, this);
    setVisible(record->bShown != 0);
    if (record->bShown)
        ApplyHeight(record->iHeight);
    return true;
}

bool CToolsDockablePane::StoreTabSettings(int key)
{
    STabSettings* record = FindTabSettings(key);
    if (!record)
        return false;
    for (int i = 0; i < kToolTabCount; ++i)
        record->bToolTabVisible[i] = m_pTabs->isTabVisible(i) ? 1 : 0;
    record->iAutoHide = m_iAutoHide;
    if (!m_bCreated)
        return true;
    record->bShown = isVisible() ? 1 : 0;
    record->iAlignment = m_pFrame && m_pFrame->dockWidgetArea(this) == Qt::TopDockWidgetArea ? AlignTop : AlignBottom;
    if (isVisible())
        record->iHeight = height();
    return true;
}

int CToolsDockablePane::FitHeight(int height, int frameHeight)
{
    return std::max(kMinHeight, std::min(height, frameHeight / 2));
}

void CToolsDockablePane::OnFrameSizing(int frameHeight)
{
    if (m_bCreated && isVisible() && height() > FitHeight(height(), frameHeight))
        ApplyHeight(height());
}

bool CToolsDockablePane::IsToolTabVisible(int index) const
{
    return index >= 0 && index < kToolTabCount && m_pTabs->isTabVisible(index);
}

void CToolsDockablePane::ApplyHeight(int height)
{
    if (!m_pFrame || !m_bCreated)
        return;
    // 0: what the caption and the shown tool tab need, so that the view above keeps its room.
    const int wanted = height > 0 ? height : sizeHint().height();
    m_pFrame->resizeDocks({this}, {FitHeight(wanted, m_pFrame->height())}, Qt::Vertical);
}
