#pragma once
// The pressure-independent control valve result view (right view 14): the PICVs the PICV list
// suggests for the design flow, with presetting (a setting at the maximum as a footnote without
// its "*", one below the lowest recommended setting orange), Fc, the least Dp at the flow and,
// when a Dp max was given, the valve's own maximum (red when below it). A linear valve for high
// thermal-efficiency heat exchangers adds a remark row for proportional and 3-point control.
// Choosing, set mode and storing are the base's.
//
// Invariant: as CRViewSSelCtrl; the inputs record is refreshed before every use. GUI thread only.

#include "indsel/views/rviewsselctrl.h"

class CDB_PIControlValve;

// The dialog's inputs: besides the actuator criteria the Dp max group (SI).
struct SPicvViewInputs : SCtrlViewInputs {
    bool bDpMaxGiven = false;
    double dDpMax = -1.0;
};
using CRViewSSelPICvBase = CRViewSSelCtrlKind<SPicvViewInputs, 6>;

class CRViewSSelPICv : public CRViewSSelPICvBase {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 14;

    explicit CRViewSSelPICv(QWidget* parent = nullptr);
    ~CRViewSSelPICv() override;

    bool OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width, QString* text,
                        CGridTextTipNotify& request) override;
    // The family of linear valves for heat exchangers, and that without Fc column.
    static bool IsHeatExchangerFamily(const CDB_PIControlValve* valve);
    static bool IsWithoutFcFamily(const CDB_PIControlValve* valve);

protected:
    int FillValveSheet(CDB_ControlValve* valveToSelect) override;
    int GetAdapterList(CDB_ControlValve* valve, CRankList* list, CDB_RuledTableBase** rules) override;
    // The not selectable row after the valves: "! " and the text of the control type; the next
    // free row (the row itself for on-off control, which gets none).
    int WriteHeatExchangerRemark(CSheetDescription* sheet, int row);

private:
    // One valve row: presetting, Dp min, control columns, Dp max, marks, Fc, facts and pipe.
    void WriteValveRow(CSheetDescription* sheet, const CSelectedValve* valve, CDB_PIControlValve* product,
                       const CDB_ControlValve* toSelect, ValveSheetState& state);
    void WriteSetting(CSheetDescription* sheet, int row, const CSelectedValve* valve, const CDB_PIControlValve* product);
    // Column 23; true when the valve's maximum is below the typed one (an error row).
    bool WriteDpMax(CSSheet* grid, int row, const CDB_PIControlValve* product);
    bool IsDpMaxBelowTyped(const CDB_PIControlValve* product) const;
};
