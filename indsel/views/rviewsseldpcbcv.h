#pragma once
// The combined Dp controller and balancing-and-control valve result view (right view 21): sheet 1
// lists the combined valves the list suggests with their presetting (a full opening as a
// footnote, below the lowest recommended setting orange), their Dp min. (the Dp fully open plus
// the controller's rise above the Dp to stabilise) and their Dpl range (red when the Dp to
// stabilise lies outside it); actuators, adapters and accessories are the base's. With "With VRS"
// a chosen valve brings the shut-off valves that go with it (sheet 7) and a chosen shut-off valve
// its accessories (sheet 8). The dialog's "Information on selection" window follows the choice.
// Select needs a valve and, with "With VRS", a shut-off valve; never an actuator.
//
// Invariant: as CRViewSSelCtrl; m_iSelectedShutoffRow is -1 exactly when sheet variable 7 of
// sheet 7 is 0 or there is no sheet 7; the shut-off boxes and buttons point only into sheets 7
// and 8 as shown. The inputs record is refreshed before every use. GUI thread only.

#include "indsel/dialogs/dlgindseldpcbcv.h"
#include "indsel/views/rviewsselctrl.h"

#include <vector>

class CDB_DpCBCValve;
class CDB_ShutoffValve;
class CDlgInfoSSelDpCBCV;
class CSelectDpCBCVList;
class CSelectShutoffList;

class CRViewSSelDpCBCV : public CRViewSSelCtrl {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 21;
    enum : int { kShutoffSheet = 7, kShutoffAccessorySheet = 8 };
    // Layout version of the stored widths of sheet 7 (sheet record 5 of window record 9).
    enum : int { kShutoffWidthVersion = 2, kWidthWindow = 9, kShutoffWidthSheet = 5 };
    // Columns of sheet 7.
    enum : int {
        SvColButton = 1, SvColCheck, SvColName, SvColMaterial, SvColConnection, SvColVersion, SvColPN, SvColSize,
        SvColDp, SvColTemp, SvColGap, SvColPipeName, SvColPipeLinDp, SvColPipeV, SvColPointer,
        SvColLast = SvColPointer
    };

    explicit CRViewSSelDpCBCV(QWidget* parent = nullptr);
    ~CRViewSSelDpCBCV() override;

    // Only into a CDS_SSelDpCBCV: the valve's minimum Dp, the shut-off valve and its ticked
    // accessories, then the base's valve, actuator and accessories.
    void FillInSelected(CDS_SSel* record) override;
    // Sheets 1 and 4 as the base; sheet 7 from sheet record 5 of window record 9, version 2.
    void LoadColumnWidths(CDS_SelParameterBase* parameters) override;
    void SaveColumnWidths(CDS_SelParameterBase* parameters) override;
    bool IsProductSelected() override;
    void Reset() override;
    bool OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width, QString* text,
                        CGridTextTipNotify& request) override;

    CDB_ShutoffValve* GetSelectedShutoffValve();
    // The shut-off list of the current combined-valve list; null when none.
    CSelectShutoffList* GetShutoffSelectList() const;
    CSheetDescription* GetShutoffSheet() { return Sheets().GetSheetDescription(kShutoffSheet); }
    int GetSelectedShutoffRow() const { return m_iSelectedShutoffRow; }
    const std::vector<CCDBCheckboxAccessory*>& GetShutoffAccessoryBoxes() const { return m_ShutoffAccessoryBoxes; }
    // The names of the shut-off valve rows, top down; empty without sheet 7.
    QStringList GetShutoffNames();
    // Clicks the shut-off valve of the index (0 the first) as the user would.
    void SelectShutoffRow(int index);
    // The shut-off valve row of the product; -1 when none.
    int GetShutoffValveRow(const CData* product);
    const DpCBCVInputs& GetInputs() const { return m_Inputs; }
    // Redraws the information window with the chosen valve (and shut-off valve).
    void RefreshInfoDialogValve();
    void RefreshInfoDialog();

protected:
    bool OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row) override;
    bool InitColumnWidths(int sheetId) override;
    bool IsActuatorSuitable(CDB_Actuator* actuator, CDB_ControlValve* valve, bool relaxSignal,
                            bool anyFailSafe) override;
    // -1 without list, fluid or sheet.
    int FillValveSheet(CDB_ControlValve* valveToSelect) override;
    int GetAdapterList(CDB_ControlValve* valve, CRankList* list, CDB_RuledTableBase** rules) override;
    // 1: sheets 7 and 8 go with the others; 7: sheet 8 goes.
    void RemoveSheetsBelow(int sheetId) override;
    void OnValveSelected(CSelectedValve* suggestion) override;
    void OnSuggestDone(CDS_SSel* edited) override;

private:
    void GetDialogInputs();
    CSelectDpCBCVList* GetDpCBCVList() const;
    CDlgInfoSSelDpCBCV* GetInfoWindow() const;
    const CSelectedBase* FindShutoffSuggestion(const CData* product) const;
    // Columns 18 (presetting), 19 (Dp min.) and 22 (Dpl range) of a row; true for an error row.
    bool WriteDpCBCVCells(CSheetDescription* sheet, int row, const CSelectedValve* valve, const CDB_DpCBCValve* product);
    int WriteHeatExchangerRemark(CSheetDescription* sheet, int row);
    void FillShutoffValveSheet(CSelectedValve* valveSuggestion);
    void InitShutoffValveSheetHeader(CSheetDescription* sheet);
    int FillShutoffValveRow(CSheetDescription* sheet, const CSelectedBase* suggestion);
    void FinishShutoffValveSheet(CSheetDescription* sheet, int separator, int products, int lower);
    bool OnShutoffValveClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row);
    void FillShutoffAccessorySheet();
    QString ValveTip(int col, int row, CSheetDescription* sheet, const CSelectedValve* valve,
                     const CDB_DpCBCValve* product);

    DpCBCVInputs m_Inputs;
    int m_iSelectedShutoffRow = -1;
    std::vector<CCDBCheckboxAccessory*> m_ShutoffAccessoryBoxes;
    CCDButtonExpandCollapseRows* m_pShutoffRowsButton = nullptr;
    CCDButtonExpandCollapseGroup* m_pShutoffAccessoryGroupButton = nullptr;
};
