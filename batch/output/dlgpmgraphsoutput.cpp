/*
 * Shows pictures and charts side by side in one row and gives the pressure-maintenance view a
 * facade to fill it. The facade binds through the main frame's tools pane and then forwards its
 * calls to the output. Both ways of adding end in Place, which advances the shared position that
 * ClearData sets back.
 */
#include "batch/output/dlgpmgraphsoutput.h"

#include "app/mainframe.h"
#include "app/toolsdockablepane.h"

#include <QChartView>
#include <QLabel>

// ---- Facade -------------------------------------------------------------------------------------

bool CDlgPMGraphsOutput::CPMInterface::Init()
{
    if (m_pDlgOutput)
        return true;
    CMainFrame* frame = GetMainFrame();
    CToolsDockablePane* pane = frame ? frame->GetToolsPane() : nullptr;
    // A missing page and a page of another class both end as null here; nothing is stored then, so
    // the next call looks again.
    auto* output = pane ? qobject_cast<CDlgPMGraphsOutput*>(pane->GetToolPage(CToolsDockablePane::TabPMGraphs))
                        : nullptr;
    if (!output)
        return false;
    m_pPMOutput = output;
    m_pDlgOutput = output;
    return true;
}

bool CDlgPMGraphsOutput::CPMInterface::AddBitmap(const QPixmap& bitmap)
{
    return Init() && m_pPMOutput->AddBitmap(bitmap);
}

bool CDlgPMGraphsOutput::CPMInterface::AddChart(QChartView* chart)
{
    return Init() && m_pPMOutput->AddChart(chart);
}

bool CDlgPMGraphsOutput::CPMInterface::GetRequiredHeight(int* height)
{
    if (!height || !Init())
        return false;
    *height = m_pPMOutput->GetRequiredHeight();
    return true;
}

// ---- Output -------------------------------------------------------------------------------------

CDlgPMGraphsOutput::CDlgPMGraphsOutput(QWidget* parent) : CDlgOutput(true, kOutputIndex, false, parent) {}

CDlgPMGraphsOutput::~CDlgPMGraphsOutput() { ClearData(false, -1); }

void CDlgPMGraphsOutput::OnOutputCreated(int, CDlgOutputSpreadContainer* container)
{
    if (!container)
        return;
    container->setEnabled(true);
    container->show();
}

bool CDlgPMGraphsOutput::ClearData(bool, int)
{
    for (QLabel* label : m_arStatics)
        delete label;
    for (QChartView* chart : m_arCharts)
        delete chart;
    m_arStatics.clear();
    m_arCharts.clear();
    m_iNextX = 0;
    return true;
}

bool CDlgPMGraphsOutput::AddBitmap(const QPixmap& bitmap)
{
    if (bitmap.isNull())
        return false;
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(bitmap);
    label->resize(bitmap.size());
    Place(label, bitmap.width(), bitmap.height());
    m_arStatics.push_back(label);
    return true;
}

bool CDlgPMGraphsOutput::AddChart(QChartView* chart)
{
    if (!chart)
        return false;
    if (chart->parentWidget() != this)
        chart->setParent(this);
    Place(chart, chart->width(), chart->height());
    m_arCharts.push_back(chart);
    return true;
}

void CDlgPMGraphsOutput::Place(QWidget* element, int width, int height)
{
    int y = 10;
    // On a new output a 300 x 200 picture goes to (10, 10); a 100 x 120 chart after it goes to x =
    // 310 + 10 and y = (200 - 120) / 2 + 10 = 50.
    if (m_iMaxHeight != 0 && height < m_iMaxHeight)
        y = (m_iMaxHeight - height) / 2 + 10;
    else
        m_iMaxHeight = height;
    element->move(m_iNextX + 10, y);
    // Qt hides a widget that is given a new parent, and one made under a visible parent starts
    // hidden.
    element->show();
    m_iNextX += width + 10;
}
