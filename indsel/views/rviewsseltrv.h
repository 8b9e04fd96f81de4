#pragma once
// The radiator-set result view (right view 12): the supply sheet lists the suggested thermostatic
// valves or the maker's inserts (sheet 1), the flow-limited valves (sheet 2) or summarises an
// "Other insert" given by its Kvs (sheet 3), one row per suggestion of the dialog's selection list
// in the list's order, with setting, pressure drops, Kv or flow range, temperature range and the
// pipe of the size, lower-priority valves behind a separator row. The user ticks the supply valve,
// at most one head or actuator and one return valve, and any accessories; FillInSelected writes
// them, the valves' settings and Dps and the pipe into a CDS_SSelRadSet.
//
// The available Dp is shared with the return valve: while the supply rows wait for a return valve
// they read "-" in setting and Dp, and UpdateSupplyValvesForReturnValveDp recomputes them for the
// Dp a chosen return valve leaves (or back, with -1). Sheet 7 lists the suggested return valves
// the same way; while its rows wait for a supply valve, UpdateReturnValvesForSupplyValveDp
// recomputes them for the Dp a chosen supply valve leaves. A chosen supply valve brings its
// accessories (sheet 4) and the heads (5) or electro actuators (6) of its actuator group; a
// chosen return valve its accessories (sheet 8). Dependent sheets are appended below the last
// one, so their order follows the user's clicks.
//
// Invariant: a rows button belongs to the sheet shown (forgotten with it); a chosen row is 0
// exactly when sheet variable 7 of its sheet is 0; the accessory boxes point into sheets 4 and 8
// and are emptied whenever their sheet goes; the list handed to
// Suggest outlives the rows (the dialog keeps it until its next selection); the suggestions'
// setting, Dp and flags may be changed in place by the recomputation. Values SI (Pa, m3/s).
// GUI thread only.

#include "indsel/dialogs/dlgindseltrv.h"
#include "indsel/views/rviewssel.h"

#include <functional>
#include <vector>

class CDB_Actuator;
class CDB_ControlValve;
class CDB_Product;
class CDB_RuledTableBase;
class CDB_ValveCharacteristic;
class CRankList;
class CDB_KelProduct;
class CDB_ThermoCharacteristic;
class CSelectList;
class CSelectTrvList;
class CSelectedProductList;
class CSelectedValve;

class CRViewSSelTrv : public CRViewSSelSS {
    Q_OBJECT
public:
    // The frame's right view of product category 2.
    static constexpr int kRightViewIndex = 12;
    // Sheet ids, in the order Suggest creates them (4 to 8 follow a choice).
    enum : int {
        kTrvSheet = 1, kFlcvSheet = 2, kOtherInsertSheet = 3, kSupplyAccessorySheet = 4, kHeadSheet = 5,
        kActuatorSheet = 6, kReturnValveSheet = 7, kReturnAccessorySheet = 8
    };
    // Column-width window of the parameters and the layout versions of its sheet records.
    enum : int { kWidthWindow = 5 };
    // Sheet variable 8: the first row of the footnotes.
    enum : int { SV_REMARK_ROW = 8 };
    // Columns of sheet 1.
    enum : int {
        TrvColButton = 1, TrvColSetBox, TrvColCheck, TrvColName, TrvColConnection, TrvColVersion, TrvColPN,
        TrvColSize, TrvColSetting, TrvColDp, TrvColDpFullOpen, TrvColKv, TrvColTemp, TrvColGap, TrvColPipeSize,
        TrvColPipeLinDp, TrvColPipeV, TrvColPointer, TrvColLast = TrvColPointer
    };
    // Columns of sheet 2.
    enum : int {
        FlcvColButton = 1, FlcvColCheck, FlcvColName, FlcvColConnection, FlcvColVersion, FlcvColPN, FlcvColSize,
        FlcvColSetting, FlcvColDpMin, FlcvColFlowRange, FlcvColTemp, FlcvColGap, FlcvColPipeSize, FlcvColPipeLinDp,
        FlcvColPipeV, FlcvColPointer, FlcvColLast = FlcvColPointer
    };
    // Columns of sheet 7.
    enum : int {
        RvColButton = 1, RvColCheck, RvColName, RvColConnection, RvColVersion, RvColPN, RvColSize, RvColSetting,
        RvColDp, RvColTemp, RvColGap, RvColPipeSize, RvColPipeLinDp, RvColPipeV, RvColPointer,
        RvColLast = RvColPointer
    };
    // Columns of sheets 5 (heads) and 6 (electro actuators); 1 to 4 are shared.
    enum : int {
        ActColButton = 1, ActColSetBox, ActColCheck, ActColName,
        HeadColDescription = 5, HeadColSettingRange, HeadColCapillary, HeadColHysteresis, HeadColFrost, HeadColLast,
        ElecColCloseOffDp = 5, ElecColTime, ElecColIP, ElecColPower, ElecColInput, ElecColOutput, ElecColLast
    };
    // Sheet variable 5 of sheets 5 and 6: the number of rows written.
    enum : int { SV_ACTUATOR_ROWS = 5 };
    // The first data row of the product sheets.
    static constexpr int kFirstRow = 5;

    // The dialog's inputs with the view's reset values: no Dp, no presetting, no return valve,
    // head kind and valve type unknown (-1), flows and Dps -1.
    struct Inputs : TrvInputs {
        Inputs();
    };

    explicit CRViewSSelTrv(QWidget* parent = nullptr);
    ~CRViewSSelTrv() override;

    // The supply and return sheets of the list; the edited record's valves, head or actuator and
    // accessories chosen again when listed.
    void Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption) override;
    bool HoldsList(const CSelectedProductList* list) const override;
    // The choice into a CDS_SSelRadSet (accessory lists emptied first); other records untouched.
    void FillInSelected(CDS_SSel* record) override;
    void LoadColumnWidths(CDS_SelParameterBase* parameters) override;
    void SaveColumnWidths(CDS_SelParameterBase* parameters) override;
    // An "Other insert"; else a supply valve, and with a return-valve family a return valve too.
    bool IsProductSelected() override;
    void Reset() override;
    bool OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width, QString* text,
                        CGridTextTipNotify& request) override;

    // Sheet 1 for the Dp a chosen return valve takes (Pa), or -1 for none: the suggestions'
    // setting, Dp and flags in place and the two columns rewritten. Nothing unless the rows wait
    // for a return valve and sheet 1 with its list exists.
    void UpdateSupplyValvesForReturnValveDp(double returnValveDp);
    // Sheet 7 for the Dp the chosen supply valve takes (Pa), or -1 for none: the return
    // suggestions' setting, Dp and flags in place and the two columns rewritten. Nothing unless
    // the rows wait for a supply valve and sheet 7 with the lists exists.
    void UpdateReturnValvesForSupplyValveDp(double supplyValveDp);

    // The chosen supply valve, head or actuator, return valve; null when none.
    CDB_ControlValve* GetSelectedSupplyValve();
    CDB_Actuator* GetSelectedActuator();
    CDB_KelProduct* GetSelectedReturnValve();
    // The return-valve list of the dialog's list; null when none.
    CSelectList* GetReturnValveSelectList() const;
    // Sheet 2 for the flow-limited valve type, else sheet 1; null when none was built.
    CSheetDescription* GetSupplySheet();
    int GetSupplySheetId() const
    {
        return m_Inputs.iRadiatorValveType == CDlgIndSelTrv::kTypeFlowLimited ? kFlcvSheet : kTrvSheet;
    }
    int GetSelectedSupplyRow() const { return m_iSupplyRow; }
    CCDButtonExpandCollapseRows* GetSupplyRowsButton() const { return m_pSupplyRowsButton; }
    int GetSelectedActuatorRow() const { return m_iActuatorRow; }
    int GetSelectedReturnRow() const { return m_iReturnRow; }
    int GetActuatorSheetId() const { return m_iActuatorSheetId; }
    bool IsWaitingForReturnValve() const { return m_bWaitForReturnValve; }
    bool IsWaitingForSupplyValve() const { return m_bWaitForSupplyValve; }
    const std::vector<CCDBCheckboxAccessory*>& GetSupplyAccessoryBoxes() const { return m_SupplyAccessoryBoxes; }
    const std::vector<CCDBCheckboxAccessory*>& GetReturnAccessoryBoxes() const { return m_ReturnAccessoryBoxes; }
    double GetOtherInsertDp() const { return m_dOtherInsertDp; }
    const Inputs& GetInputs() const { return m_Inputs; }

    // What the dialog's tests drive: the names of the supply rows and of the suggested return
    // valves, top down; the supply row of an index clicked as the user would (-1: the chosen one
    // again, which withdraws it).
    QStringList GetSupplyNames();
    QStringList GetReturnNames() const;
    int GetSupplyRow(int index);
    void SelectSupplyRow(int index);
    // The same for the rows of sheet 7 and of the actuator sheet.
    int GetReturnRow(int index);
    void SelectReturnRow(int index);
    int GetActuatorRow(int index);
    void SelectActuatorRow(int index);

protected:
    bool OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row) override;
    bool InitColumnWidths(int sheetId) override;

private:
    void RefreshInputs();
    CSelectedValve* FindSuggestion(const CSelectList* list, const CData* product) const;
    void SetSelectedSupplyValveCell(CCellDescriptionProduct* cell);
    void ReplayEditedChoice(CDS_SSelRadSet* record, int supplyRow);
    bool OnSupplyValveClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row);
    void WithdrawSupplyValve(CSheetDescription* sheet, int row);
    void RemoveChoiceSheets(CSheetDescription* supplySheet);
    // Step 9 of a supply choice: a set valve with one fitting actuator takes it, else the focus
    // moves on.
    void AfterSupplyChoice(CSheetDescription* sheet, CDB_ControlValve* valve, int row);

    // Heads and actuators (rviewsseltrv_heads.cpp); automatic: the set's only actuator.
    bool OnActuatorClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row, bool automatic);
    void SetActuatorSetBoxes(int row, int state);
    void FillActuatorSheet();
    void WriteActuatorHeader(CSheetDescription* sheet, bool electro);
    bool ActuatorFits(CData* item, bool electro);
    void FillActuatorRow(CSheetDescription* sheet, CDB_Actuator* actuator, CDB_ControlValve* valve, bool electro);
    // Accessories of the supply (sheet 4) and the return valve (sheet 8).
    void FillSupplyValveAccessorySheet();
    void FillReturnValveAccessorySheet();
    void FillValveAccessorySheet(int sheetId, CDB_Product* valve, CSheetDescription* reference, int titleId,
                                 int firstPairRow, int extraRows, std::vector<CCDBCheckboxAccessory*>& boxes);
    void WriteAccessoryPairs(CSheetDescription* sheet, CRankList& accessories, CDB_RuledTableBase* group,
                             int firstPairRow, std::vector<CCDBCheckboxAccessory*>& boxes);

    // Sheet 7 (rviewsseltrv_return.cpp): the row of the valve to choose, -1 when not listed, 0
    // without sheet.
    int FillReturnValveSheet(CDB_KelProduct* valveToSelect);
    int FillReturnRow(CSheetDescription* sheet, CSelectedValve* s, CDB_KelProduct* valve, CDB_KelProduct* toSelect);
    void FillReturnDp(CSheetDescription* sheet, int row, CSelectedValve* s);
    bool OnReturnValveClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row);
    void WithdrawReturnValve(CSheetDescription* sheet, int row);
    // One row of the recomputation; false when the row stays as it is.
    struct RvRowPoint {
        const CDB_ValveCharacteristic* ch = nullptr;
        double rho = 0, nu = 0, q = 0, dpReq = 0; // fluid, flow and Dp given
        double smax = 0, dpFO = 0, dpHalf = 0, minRec = 0, minDp = 0, maxDp = 0;
    };
    bool UpdateReturnRow(CSheetDescription* sheet, int row, CSelectedValve* s, CDB_KelProduct* valve,
                         double supplyValveDp);
    void ReopenReturnRow(CSheetDescription* sheet, int row, CSelectedValve* s, const RvRowPoint& p);
    bool SetReturnRow(CSheetDescription* sheet, int row, CSelectedValve* s, const RvRowPoint& p, double dpa);
    // The supply suggestion a return Dp is measured against: the chosen valve's, or the first
    // one when none is chosen and the supply Dps agree; null otherwise.
    const CSelectedValve* ReferenceSupplySuggestion();
    QString ReturnTip(CSheetDescription* sheet, int col, int row);
    QString ReturnDpTip(const CSelectedValve* s, const CDB_KelProduct* valve);
    // The check-box and set-box columns of the supply sheet.
    int SupplyCheckColumn(const CSheetDescription* sheet) const;

    // Sheets 1 and 2 (rviewsseltrv_supply.cpp): the row of the valve to choose, -1 when not
    // listed, 0 without suggestion, sheet or grid.
    int FillTrvSheet(CDB_KelProduct* valveToSelect);
    int FillFlcvSheet(CDB_KelProduct* valveToSelect);
    void FillOtherInsertSheet();
    // A new sheet below the last one, its grid initialised (options 29, 10, 11 and 20 off, tips
    // after 250 ms) with drawing off; null without sheet or grid.
    CSheetDescription* PrepareTrvSheet(int sheetId, int lastCol);
    // Header and frame of a valve sheet (1, 2 or 7) by its layout.
    void WriteValveHeader(CSheetDescription* sheet);
    void ShowTrvColumns(CSSheet* grid, bool anySet);
    void FinishValveSheet(CSheetDescription* sheet, int separatorRow, int rows, int lower);
    // What filling a valve sheet's rows counts: the rows, the lower-priority ones among them, the
    // separator row before those (0 without) and the row of the valve to choose (-1 for none).
    struct SValveRows {
        int rows = 0, lower = 0, separator = 0, toChoose = -1;
    };
    // Sheet sheetId prepared up to lastCol with its valve header, no rows counted and no remarks;
    // null as PrepareTrvSheet.
    CSheetDescription* OpenValveSheet(int sheetId, int lastCol);
    // One row per suggestion of the list whose product valveOf accepts (null: passed by), those of
    // lower priority after one separator row (left out of the selectable rows unless
    // selectableSeparator); fillRow writes a row and answers it when it is the valve to choose.
    SValveRows FillValveRows(CSheetDescription* sheet, const CSelectedProductList& list, bool selectableSeparator,
                             const std::function<CDB_KelProduct*(CData*)>& valveOf,
                             const std::function<int(CSelectedValve*, CDB_KelProduct*)>& fillRow);
    int FillTrvRow(CSheetDescription* sheet, CSelectedValve* s, CDB_KelProduct* valve, CDB_KelProduct* toSelect);
    int FillFlcvRow(CSheetDescription* sheet, CSelectedValve* s, CDB_KelProduct* valve, CDB_KelProduct* toSelect);
    void FillTrvSettingAndDp(CSheetDescription* sheet, int row, CSelectedValve* s, const CDB_ThermoCharacteristic* ch);
    // Temperature, name and connection to size of a row; the columns of temperature and name.
    void FillProductFacts(CSheetDescription* sheet, int row, CSelectedValve* s, CDB_KelProduct* valve, int tempCol,
                          int nameCol);
    void FillSupplyPipe(CSSheet* grid, int row, CDB_KelProduct* valve, int sizeCol);
    // One row of the recomputation; false when the row stays as it is.
    struct TrvRowPoint {
        const CDB_ThermoCharacteristic* ch = nullptr;
        double rho = 0, nu = 0, q = 0, dpReq = 0, ratio = 0; // fluid, flow and Dp given, least share
        int deviation = 0;                                   // curve position (2 K with a head)
        double smax = 0, dpFO = 0, minRec = 0, dpMax = 0;    // largest setting and its Dp
    };
    // Rewrites every product row of a waiting sheet through rewrite (row, product), its remarks
    // written anew over the columns and the chosen row (0: none) highlighted again.
    void RewriteWaitingRows(CSheetDescription* sheet, int chosenRow, int remarkFirst, int remarkLast,
                            const std::function<void(int, CData*)>& rewrite);
    bool UpdateTrvRow(CSheetDescription* sheet, int row, CSelectedValve* s, CDB_KelProduct* valve,
                      double returnValveDp);
    void ReopenTrvRow(CSheetDescription* sheet, int row, CSelectedValve* s, const TrvRowPoint& p);
    bool PresetTrvRow(CSheetDescription* sheet, int row, CSelectedValve* s, CDB_KelProduct* valve,
                      const TrvRowPoint& p, double dpa);
    QString SupplyTip(CSheetDescription* sheet, int col, int row);
    QString TrvDpTip(const CSelectedValve* s, const CDB_KelProduct* valve);
    QString PipeTip(CSSheet* grid, int col, int row, bool linearDp);

    CCDButtonExpandCollapseRows* m_pSupplyRowsButton = nullptr;
    CCDButtonExpandCollapseRows* m_pActuatorRowsButton = nullptr;
    CCDButtonExpandCollapseRows* m_pReturnRowsButton = nullptr;
    // Check boxes of the supply valve's and the return valve's accessories (sheets 4 and 8).
    std::vector<CCDBCheckboxAccessory*> m_SupplyAccessoryBoxes;
    std::vector<CCDBCheckboxAccessory*> m_ReturnAccessoryBoxes;
    Inputs m_Inputs;
    CSelectTrvList* m_pList = nullptr;
    int m_iSupplyRow = 0;
    int m_iActuatorRow = 0;
    int m_iReturnRow = 0;
    int m_iActuatorSheetId = kHeadSheet;
    // Copies of the inputs taken at Suggest.
    bool m_bDpGiven = false;
    int m_iRVMode = 0;
    bool m_bPresettable = false;
    bool m_bSupplyDpsDiffer = false;
    bool m_bReturnDpsDiffer = false;
    bool m_bWaitForReturnValve = false;
    bool m_bWaitForSupplyValve = false;
    double m_dOtherInsertDp = 0;
};
