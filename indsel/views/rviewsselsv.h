#pragma once
// The shut-off valve result view (right view 22): the products chosen by flow alone
// (CRViewSSelFlowProduct) with the shut-off valve's columns, no Type column. A flagged Dp above
// the valve's maximum (technical parameters) is red and makes the row faulty, within it orange;
// the Body Material, Connection, Version and PN columns show only while the dialog lists all of
// them. FillInSelected writes into a CDS_SSelSv.
//
// Invariant: as CRViewSSelFlowProduct. GUI thread only.

#include "indsel/dialogs/dlgindselsv.h"
#include "indsel/views/rviewsselseparator.h"

class CRViewSSelSv : public CRViewSSelFlowProduct {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 22;
    enum : int { kWidthWindow = 8, kWidthVersion = 2 };
    enum : int {
        ColButton = 1, ColCheck, ColName, ColMaterial, ColConnection, ColVersion, ColPN, ColSize, ColDp, ColTemp,
        ColGap, ColPipeName, ColPipeLinDp, ColPipeV, ColPointer, ColLast = ColPointer
    };

    // The dialog's inputs: the Material, Connection, Version and PN positions, -1 until given.
    struct Inputs : SSvInputs {
        bool bValid = false;
    };

    explicit CRViewSSelSv(QWidget* parent = nullptr);
    ~CRViewSSelSv() override;

    CDB_KelProduct* GetSelectedShutoffValve() { return GetSelectedProduct(); }
    const Inputs& GetInputs() const { return m_Inputs; }

protected:
    void GetDialogInputs() override;
    void ShowChoiceColumns(CSSheet* grid) override;
    bool IsOwnRecord(const CDS_SSel* record) const override;
    quint32 FlaggedDpColour(const CSelectedBase& suggestion, const CDB_KelProduct& product, bool& faulty) override;
    const CData* GetInputsPipeSeries() const override { return m_Inputs.PipeSeriesIDPtr.MP; }

private:
    Inputs m_Inputs;
};
