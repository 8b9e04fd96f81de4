#pragma once
// The tools pane's "Pressurisation maintenance graphs": the pictures and charts of the product
// the pressure-maintenance view shows, side by side in one row. No grid, no buttons.
//
// Placing: an element of height h goes to x = m_iNextX + 10 and y = 10, or, when it is lower
// than the tallest seen (m_iMaxHeight), centred against it: y = (m_iMaxHeight - h) / 2 + 10
// (integer division). m_iNextX then grows by the element's width + 10. Elements placed earlier
// do not move when a taller one comes; ClearData keeps m_iMaxHeight, so the required height
// (tallest + 20, a margin of 10 above and below) never shrinks. Accepted elements belong to the
// output until ClearData or its end; a refused one stays the caller's. Pixels. GUI thread only.

#include "batch/output/dlgoutputinterface.h"

#include <QPixmap>

#include <vector>

class QChartView;
class QLabel;

class CDlgPMGraphsOutput : public CDlgOutput {
    Q_OBJECT
public:
    static constexpr int kOutputIndex = 2;

    // The pressure-maintenance view's facade; binds to the main frame's graphs output.
    class CPMInterface : public CDlgOutput::CBaseInterface {
    public:
        CPMInterface() { Init(); }
        bool Init() override;
        // False when unbound or refused.
        bool AddBitmap(const QPixmap& bitmap);
        bool AddChart(QChartView* chart);
        // Tallest + 20; false when unbound or given no pointer.
        bool GetRequiredHeight(int* height);
        CDlgPMGraphsOutput* GetpDlgOutput() const { return m_pPMOutput; }

    private:
        CDlgPMGraphsOutput* m_pPMOutput = nullptr;
    };

    explicit CDlgPMGraphsOutput(QWidget* parent = nullptr);
    ~CDlgPMGraphsOutput() override;

    // Destroys every element; m_iNextX back to 0, m_iMaxHeight kept. The arguments are ignored.
    bool ClearData(bool all, int index) override;
    // Shows the picture in a label of the output; false for a null picture.
    bool AddBitmap(const QPixmap& bitmap);
    // Places a chart (made with the output as parent, reparented otherwise) and takes it; false
    // for null.
    bool AddChart(QChartView* chart);
    int GetRequiredHeight() const { return m_iMaxHeight + 20; }

    const std::vector<QLabel*>& Statics() const { return m_arStatics; }
    const std::vector<QChartView*>& Charts() const { return m_arCharts; }

protected:
    void OnOutputCreated(int index, CDlgOutputSpreadContainer* container) override;

private:
    void Place(QWidget* element, int width, int height);

    std::vector<QLabel*> m_arStatics;
    std::vector<QChartView*> m_arCharts;
    int m_iNextX = 0;
    int m_iMaxHeight = 0;
};
