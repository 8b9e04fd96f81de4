#pragma once
// The control-valve result view (right view 13): the valves the control-valve list suggests for
// the design flow and a wanted Kvs or Dp, each with its pressure drop fully open at the flow
// (rho (36000 q / Kvs)^2, CalcDpFromQKv). A Kvs equal to the wanted one and the Dp equal to the
// list's best Dp are green with the row's name (exact), a larger Kvs orange, a Dp below the
// wanted one or below the technical minimum of the control type orange, each with a tip naming
// the limit. Choosing, set mode and storing are the base's.
//
// Invariant: as CRViewSSelCtrl; the inputs record is refreshed before every use. GUI thread only.

#include "indsel/dialogs/dlgindselcv.h"
#include "indsel/views/rviewsselctrl.h"

class CSelectCVList;

// The dialog's inputs; control type -1 and fail-safe 0 until the dialog gave them.
struct SCvViewInputs : SCvInputs {
    SCvViewInputs()
    {
        iCtrlType = -1;
        iFailSafe = 0;
    }
};
using CRViewSSelCvBase = CRViewSSelCtrlKind<SCvViewInputs, 4>;

class CRViewSSelCv : public CRViewSSelCvBase {
    Q_OBJECT
public:
    // The frame's right view of product categories 4 and 5.
    static constexpr int kRightViewIndex = 13;

    explicit CRViewSSelCv(QWidget* parent = nullptr);
    ~CRViewSSelCv() override;

    bool OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width, QString* text,
                        CGridTextTipNotify& request) override;

protected:
    // -1 without a control-valve list or sheet.
    int FillValveSheet(CDB_ControlValve* valveToSelect) override;

private:
    // The Kvs and Dp cells of a row, marked; true when the row is exact.
    bool WriteKvsAndDp(CSSheet* grid, int row, const CDB_ControlValve* product, const CSelectCVList* list,
                       double minDp);
    QString DpTip(const CDB_ControlValve* product, const CSelectCVList* list);
};
