#pragma once
// The balancing-and-control valve result view (right view 15): the control valves with a
// presetting the balancing-and-control list suggests, with the presetting (a setting at the
// maximum as a footnote, one below the lowest recommended setting orange), the Dp (red above the
// valve's maximum, else orange when the list marks it), the Dp fully and half open when no Dp was
// given, and the pipe of the size. Choosing, set mode and storing are the base's.
//
// Invariant: as CRViewSSelCtrl; the inputs record is refreshed before every use. GUI thread only.

#include "indsel/views/rviewsselctrl.h"

// The dialog's inputs: besides the actuator criteria the Dp group (SI).
struct SBcvViewInputs : SCtrlViewInputs {
    bool bDpGiven = false;
    double dDp = -1.0;
};
using CRViewSSelBCvBase = CRViewSSelCtrlKind<SBcvViewInputs, 3>;

class CRViewSSelBCv : public CRViewSSelBCvBase {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 15;

    explicit CRViewSSelBCv(QWidget* parent = nullptr);
    ~CRViewSSelBCv() override;

    bool OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width, QString* text,
                        CGridTextTipNotify& request) override;

protected:
    int FillValveSheet(CDB_ControlValve* valveToSelect) override;
    // With the user's criteria, the relaxed match of the last actuator list and the set mode.
    int GetAdapterList(CDB_ControlValve* valve, CRankList* list, CDB_RuledTableBase** rules) override;

private:
    // Columns 18-21 of a row; true when the Dp fails the valve's maximum (an error row). Sets
    // dpColumns when columns 20 and 21 were written.
    bool WriteSettingAndDp(CSheetDescription* sheet, int row, const CSelectedValve* valve,
                           const CDB_ControlValve* product, bool& dpColumns);
    QString ValveTip(int col, const CSelectedValve* valve, const CDB_ControlValve* product);
};
