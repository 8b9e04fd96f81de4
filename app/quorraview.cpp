#include "app/quorraview.h"

#include "app/mainframe.h"
#include "core/numformat.h"

#include <QDockWidget>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
constexpr int kIdsNotAvailableYet = 23864; // "%1: not available yet"
}

CQuorraView::CQuorraView(QWidget* parent) : QWidget(parent) {}

void CQuorraView::OnInitialUpdate()
{
    if (m_bInitialized)
        return;
    // Set before any work, so a call that comes back in from the steps below returns at once.
    m_bInitialized = true;
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    update();
    frame->CreateRightViews();
    // A left pane restored floating comes back docked at its side.
    if (QDockWidget* pane = frame->GetLeftPane(); pane && pane->isFloating())
        pane->setFloating(false);
    if (QTabWidget* tabs = frame->GetLeftTabCtrl()) {
        QPalette look = palette();
        look.setColor(QPalette::Window, tabs->palette().color(QPalette::Dark));
        setPalette(look);
        setAutoFillBackground(true);
    }
}

CRightViewPlaceholder::CRightViewPlaceholder(int index, const QString& name, QWidget* parent)
    : QWidget(parent), m_iIndex(index), m_pLabel(new QLabel(this))
{
    QString text;
    FormatStringById1(text, kIdsNotAvailableYet, name);
    m_pLabel->setText(text);
    m_pLabel->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLabel);
}

QString CRightViewPlaceholder::GetText() const { return m_pLabel->text(); }
