#pragma once
// CSSheetPanelCirc2: the component sheet of one circuit (a CDS_HydroMod). Each component is a
// box of rows (a coloured title, labels, values in the user's units, units) at the anchor its
// circuit scheme gives in "CIRCSCHBOXES_TAB"; the scheme picture stands beside them. The circuit
// wizard edits the circuit through it; the project print view fills it in print mode (every box
// expanded, no expand or accessory icons) and draws it on a page.
//
// Grid: 15 columns in three bands of five (spacers 1, 6 and 11, width units 1, 3, 13, 15, 6)
// and 39 rows. A box at (c, r): title row r (lock icon in c when lockable), rows r+k with the
// label over c..c+1, the value in c+2 and the unit in c+3, its icons in c-1.
//
// Invariant: within one scheme the boxes do not overlap (CheckSchemeBoxes); a box whose anchor
// is (0, 0) is never drawn, and no box answers GetBoxAt for it. m_bRefreshing is held for the
// whole of Init and of a refresh, so a refresh asked meanwhile does nothing. GUI thread only.

#include "network/module/hydromod.h"
#include "ui/ssheet.h"

#include <QPointer>
#include <QString>

#include <array>
#include <map>
#include <memory>

class CDB_CircuitScheme;
class CDlgComboBoxHM;
class CDlgSpreadCB;
class CPipes;
class CPrjParams;
class QPrinter;
class CSchemePictureLibrary;
class CTable;
class CUnitDatabase;
class CWaterChar;
struct CGridCellNotify;
struct CGridEditEndNotify;
struct CGridKeyNotify;
struct CGridTextTipNotify;

class CSSheetPanelCirc2 : public CSSheet {
    Q_OBJECT
public:
    // The boxes by their index in the scheme's pair list.
    enum EBox : int {
        eBoxPrimDp = 0, eBoxPipeCirc, eBoxPipeDistS, eBoxTermUnit, eBoxCv, eBoxBvPrim, eBoxBvByp, eBoxDpC,
        eBoxRemark, eBoxPump, eBoxBvSec, eBoxPipeSec, eBoxTemp, eBoxPipeDistR, eBoxSv, eBoxDpCBCV, eBoxCount
    };
    enum : int { kCols = 15, kRows = 39 };
    // Colours 0x00BBGGRR.
    static constexpr quint32 kTitleOrange = 0x0073DC;
    static constexpr quint32 kEditBack = 0xFFD7EA;
    static constexpr quint32 kRed = 0x0000FF;
    static constexpr quint32 kSage = 0x87AD87;
    static constexpr quint32 kSteel = 0xB79070;
    static constexpr quint32 kRemarkGrey = 0x878787;
    // Cell parameter of the spacer columns (row 1).
    static constexpr quintptr kSpacerParam = 0x2000;

    // The layout table; v is the variant (1 normal, 2 three-way injection). Rows are relative to
    // the box's anchor row and heights count the title row.
    struct CCirc2Layout {
        int rows = 0, cols = 0;
        int tuHeight = 0, tuDescr = 0, tuFlowMode = 0, tuDpBase = 0;
        int pipeHeight = 0, pipeSeries = 0, pipeSize = 0, pipeLength = 0, pipeDp = 0, pipeAcc = 0;
        int dpcHeight = 0, dpcName = 0, dpcType = 0, dpcConnect = 0, dpcPN = 0, dpcSetting = 0, dpcDp = 0, dpcDpl = 0;
        int primDpHeight = 0, primDpFlow = 0, primDpHmin = 0, primDpHavail = 0;
        int cvHeight = 0, cvLocation = 0, cvDescr = 0, cvKvsMax = 0, cvKvs = 0, cvDp = 0, cvAuth = 0;
        int kelCvHeight = 0, kelCvName = 0, kelCvConnect = 0, kelCvVersion = 0, kelCvPN = 0, kelCvDetails = 0;
        int remarkHeight = 0, remarkText = 0;
        std::array<int, 4> picture{};
        int svHeight = 0, svName = 0, svType = 0, svConnect = 0, svVersion = 0, svPN = 0, svDp = 0;
        int bcvHeight = 0, bcvName = 0, bcvConnect = 0, bcvVersion = 0, bcvPN = 0, bcvPreset = 0, bcvDp = 0, bcvActr = 0;
    };
    struct CBoxPipe {
        int col = 0, row = 0;
        CPipes* pipe = nullptr;
    };
    struct CBoxBv {
        int col = 0, row = 0;
        bool expanded = false, signal = false, mvRow = false;
        int height = 0, mvRowAt = 0, nameRow = 0, overflowRow = 0;
        int typeRow = 0, connectRow = 0, versionRow = 0, pnRow = 0;
        int presetRow = 0, dpRow = 0, dpSignalRow = 0;
        // The rows the box is drawn with now (GetBvBox's height is the room it may take).
        int drawn = 0;
    };
    // The pump and temperature boxes: anchor, height and their rows.
    struct CBoxRows {
        int col = 0, row = 0, height = 0;
        int first = 0, second = 0, third = 0;
    };

    explicit CSSheetPanelCirc2(QWidget* parent = nullptr);
    ~CSSheetPanelCirc2() override;

    // Refills the whole sheet for the module; the two integers are the caller's and ignored.
    // Print mode expands every box and leaves out the expand and accessory icons.
    void Init(CDS_HydroMod* module, int, int, bool printMode);
    // Re-shows every present box except that one (-1: none); 0, nothing done, during a refresh.
    int RefreshAllBoxes(int except);
    // Stores the value typed into the edited cell, recomputes the network and refreshes the
    // other boxes; nothing for a cell outside every box.
    void ApplyEditedCell();
    // The box of a cell, -1 outside every present box.
    int GetBoxAt(int col, int row) const;
    // Spacer columns units × u pixels, the others scale × units × u with scale = (W − 3u) / 111u
    // (u the font size in points of cell (1, 1)), the last the remainder. A larger scale where a
    // column's text needs it (a long pipe series' name): the sheet then scrolls sideways.
    void SetColumnWidths();
    // The least scale at which each column of the boxes shows its single texts whole (a text's
    // pixels over its column's units × u); 0 when none has a text.
    double TextScale(int u);
    // The sheet's width (its bars and frame included) at which no column needs a larger scale
    // than SetColumnWidths gives it; 0 when no text asks for more than the design.
    int WidthForTexts();
    // The lowest row that a box's text or the scheme's picture reaches.
    int LastUsedRow();
    // The sheet's height (its bars and frame included) at which every used row shows whole
    // without scrolling.
    int HeightForRows();
    // The sheet on the printer given (the default one when null), fitted to the page width.
    bool PrintSheet(QPrinter* printer = nullptr);

    // A pick list closed, accepted or not.
    void OnSpreadComboClosed(QWidget* popup, bool result) override;
    // The pick list the sheet opened, with its column code and the component it edits; its
    // closing is dispatched by the code.
    void SetPickList(CDlgSpreadCB* list, int code, void* component);
    // What the typing of the edited cell left: the accepted text and number (user units).
    void SetEditedCell(int col, int row, const QString& text, double value);

    // The click of a cell: the remark starts editing; unless the calculation is frozen the Kvs
    // cell of a Kvs valve becomes editable, margin icons add or remove optional valves, cycle
    // the bypass mode or expand boxes, lock icons lock or unlock (unlocking puts the best
    // product back), the accessories row opens the accessory dialog, an edit cell starts
    // editing. A change recomputes the network (never in print mode); every box is refreshed.
    void OnCellClicked(int col, int row);
    // The drop-down button of a combo cell: the module pick list of its row (or the actuator
    // pop-up); nothing for another row.
    void OnDropDown(int col, int row);
    // A keystroke in the edited cell: a number the box accepts is kept as the edit's value, a
    // readable one out of range is shown only, a pending exponent or sign is left, anything
    // else is taken back to the last accepted text.
    void OnEditChange(int col, int row);
    // The range of the edited cell's box for x in the user's unit (false outside every box).
    bool IsValueAccepted(double x);
    // The tip of a cell: pipe lengths, Linear Dp and velocity, the bypass overflow, the
    // measuring valve's side, the accessories; at most 1023 characters (cut with an ellipsis).
    void OnTextTipFetch(CGridTextTipNotify& tip);
    // A tip text as the request holds it: longer than 1023 characters, its first 1022 and "…".
    static QString FitTipText(const QString& text);
    // Whether "Add" may commit the circuit: completely defined, a pressure-difference circuit,
    // or a circuit with children whose secondary temperatures (when injecting) are valid.
    bool IsReadyToAdd() const;
    // The value typed so far in the edit (user unit) and its text.
    double EditValue() const { return m_dEditValue; }
    const QString& EditText() const { return m_strEditText; }
    // The next (previous) editable value cell after (before) the cell, column by column,
    // wrapping once; the active cell stays without any.
    void GoToNextCell(int col, int row);
    void GoToPreviousCell(int col, int row);

    // Every scheme of "CIRCSCHBOXES_TAB" keeps its boxes apart; false with the reference of the
    // first pair list where two boxes meet.
    static bool CheckSchemeBoxes(CDataBase* catalogue, QString* faulty);

    // Scheme pictures of this library (not owned), else of the application's.
    void SetPictureLibrary(CSchemePictureLibrary* library) { m_pLibrary = library; }

    bool m_bInitialized = false;
    const CCirc2Layout& Layout() const { return m_Layout; }
    bool IsPrintMode() const { return m_bPrintMode; }
    bool Is3WInjLayout() const { return m_b3WInjLayout; }
    bool IsRefreshing() const { return m_bRefreshing; }
    // The anchor of a box as this sheet placed it, (0, 0) when absent.
    QPoint BoxAnchor(int box) const;
    // The height of a present box as drawn now.
    int BoxHeight(int box) const;
    const CBoxBv& BvBox(int location) const;

protected:
    // Recomputes the module's network.
    virtual void ComputeNetwork();
    // The posted left-button-down events of this grid (no other grid's) reach OnCellClicked.
    bool event(QEvent* e) override;

private:
    void SetLayout(int variant);
    void ResetGrid();
    void FillBoxes();
    void FillPipes();
    void FillTermUnit();
    void ExpandForPrint();
    void LockIfFrozen();
    void PlaceCursor();
    // The shared cell operations.
    void DrawBoxFrame(int col, int row, int height, int titleId, quint32 colour, bool lockCell, int width);
    void SetTextEditCell(int col, int row, const QString& text, quint32 style, int maxLength);
    void SetValueEditCell(int col, int row, const QString& text);
    void ResetArea(int col, int row, int height, bool spans);
    void Label(int col, int row, int textId);
    void Value(int col, int row, const QString& text = QString());
    void Unit(int col, int row, int quantity, bool editBack = false);
    void UnitText(int col, int row, const QString& text, bool editBack = false);
    void Choice(int col, int row, const QString& text, quintptr param, bool bold = false);
    void ShowPhys(int col, int row, int quantity, double value, bool red = false);
    void LockIcon(int col, int row, bool locked);
    void Icon(int id, int col, int row);
    void ExpandIcon(int col, int row, bool expanded);
    quint32 AnchorColour(int function) const;
    bool IsLocked(int location) const;
    QPoint SchemeAnchor(int box) const;
    bool EditedIn(int col, int row) const { return m_nEditCol == col && m_nEditRow == row; }

    // Primary Dp, pipes, terminal unit, remark.
    void FillPrimDpBox();
    void ShowPrimDpValues();
    void FillPipeBox(CBoxPipe& box);
    void ShowPipeSeries(CBoxPipe& box);
    void ShowPipeValues(CBoxPipe& box, bool showOnly);
    void ShowPipeSize(CBoxPipe& box);
    void FillTermUnitBox();
    void FillTermUnitSelectors(int col, int row);
    void FillTermUnitInputs(int col, int row);
    void ShowTermUnitValues(bool showOnly);
    void StoreTermUnitValue(quintptr param);
    void FillRemarkBox();
    void ShowRemark(bool showOnly);
    // Balancing valves.
    CDS_HydroMod::CBV* BvAt(int location) const;
    CBoxBv& GetBvBox(int location, CDS_HydroMod::CBV* valve);
    void FillBvBox(int location, bool fill);
    bool FillBypassOverflow(CBoxBv& box);
    void FillBvBody(CBoxBv& box);
    void ShowBvType(CDS_HydroMod::CBV* valve);
    void ShowBvConnect(CDS_HydroMod::CBV* valve);
    void ShowBvVersion(CDS_HydroMod::CBV* valve);
    void ShowBvPN(CDS_HydroMod::CBV* valve);
    void ShowBvProduct(CDS_HydroMod::CBV* valve);
    void ShowBvMvLocation(CDS_HydroMod::CBV* valve);
    // Control valves.
    void FillCvBox();
    void FillKelCvBox();
    void ShowCvValues(bool showOnly);
    void ShowCvKvs();
    void ShowCvConnect();
    void ShowCvVersion();
    void ShowCvPN();
    void ShowKelCvProduct();
    void ShowCvLocation();
    // Dp controller, pump, temperatures, shut-off and combined valves.
    void FillDpCBox();
    void ShowDpCType();
    void ShowDpCConnect();
    void ShowDpCPN();
    void ShowDpCProduct();
    void FillPumpBox();
    void ShowPumpValues(bool showOnly);
    void FillTempBox();
    void ShowTempValues(bool showOnly);
    void FillSvBox();
    int SvLocation() const;
    void ShowSvType();
    void ShowSvConnect();
    void ShowSvVersion();
    void ShowSvPN();
    void ShowSvProduct();
    void FillDpCBCVBox();
    void ShowDpCBCVConnect();
    void ShowDpCBCVVersion();
    void ShowDpCBCVPN();
    void ShowDpCBCVProduct();
    void SetTriStateIcon(int col, int row, int state);
    void ShowSchemePicture();
    // One attribute row of a chain: emptied, then its one item (none without attribute).
    void AttributeRow(int col, int row, const CData* attribute);
    // The tail of every refresh chain: scheme matched, picture, drawing on, the others refreshed.
    void EndChain(int except);
    void DispatchPickCode(int code, void* component);
    bool IsEditableValueCell(int col, int row);
    bool ActivateEditCell(int col, int row);
    // Edit mode on the active cell with its text selected, so that typing replaces it as in
    // any spreadsheet; F2 or a double click then edits it in place.
    void EditActiveCell();
    int PickKindAt(int col, int row, void** component);
    bool ClickKvsCell(int col, int row);
    bool ClickMarginCell(int col, int row, bool* changed);
    bool ClickLockCell(int col, int row, bool* changed);
    bool ClickAccessoryCell(int col, int row, bool* changed);
    void PutBestProductBack(int location, CBoxPipe* pipe);
    void RedrawLockedBox(int location, CBoxPipe* pipe);
    QString TipText(int col, int row, bool* give);
    QString PipeTip(const CBoxPipe& box, int row);
    QString EditedText(int col, int row);
    void WriteEditedText(int col, int row, const QString& text);
    bool IsCalculationFrozen() const;
    void UpdatePanelNext();

    void OnEditModeOn(CGridCellNotify& n);
    void OnEditModeOff(CGridEditEndNotify& n);
    void OnKeyDown(CGridKeyNotify& n);

    CCirc2Layout m_Layout;
    CDS_HydroMod* m_pHM = nullptr;
    CUnitDatabase* m_pUnitDB = nullptr;
    const CWaterChar* m_pWC = nullptr;
    CPrjParams* m_pPrjParams = nullptr;
    CDB_CircuitScheme* m_pScheme = nullptr;
    CSchemePictureLibrary* m_pLibrary = nullptr;
    QPointer<CDlgSpreadCB> m_pDlgComboBoxHM;
    std::unique_ptr<CDlgComboBoxHM> m_pPickList;
    int m_iPickCode = -1;
    void* m_pPickComponent = nullptr;

    CBoxPipe m_BoxPipeCirc, m_BoxPipeDistS, m_BoxPipeDistR, m_BoxPipeSec;
    CBoxBv m_BoxBvPrim, m_BoxBvByp, m_BoxBvSec;
    QPoint m_ptPrimDp, m_ptRemark, m_ptDpC, m_ptTermUnit, m_ptCv, m_ptSv, m_ptDpCBCV;
    CBoxRows m_BoxPump, m_BoxTemp;
    int m_iPictCol = 0, m_iPictRow = 0;

    bool m_bPrintMode = false;
    bool m_b3WInjLayout = false;
    bool m_bFilled = false;
    bool m_bRefreshing = false;
    int m_iTUFlowMode = -1, m_iTUDpMode = 0, m_iTURowDp = 0, m_iTUHeight = 0;
    bool m_bCvExpanded = false;
    int m_iCvHeight = 0, m_iCvPresetRow = 0, m_iCvDpRow = 0, m_iCvAuthRow = 0, m_iCvActrRow = 0;
    bool m_bCvKvsEditing = false;
    bool m_bDpCExpanded = false, m_bSvExpanded = false, m_bDpCBCVExpanded = false;
    int m_iSvHeight = 0;
    int m_nEditCol = 0, m_nEditRow = 0;
    quint32 m_nLastKey = 0;
    QString m_strEditText;
    double m_dEditValue = 0.0;
    std::map<quint16, quint16> m_mapColWidthUnits;
};
