#pragma once
// The in-cell pick list of the network sheets: a popup dropped under a grid cell that lists the
// choices for one attribute of one component of a module (a pipe's series or size, a balancing
// valve's, Dp controller's or shut-off valve's product or attribute, the measuring valve's side)
// and writes the chosen one into the module at once. Its host is any CSSheet: the host opens it
// with OpenAtCell and hears once per opening, through CSSheet::OnSpreadComboClosed, whether the
// module changed. A host may be null for the windowless use of FillForColumn and GetSelection.
//
// Invariant: a list row carries the ID (and database) of the object it stands for, never its
// address, and the choice of the current component is made on the component the module holds
// when the row is chosen; an object gone by then changes nothing. Header rows are frozen and
// never chosen. Nothing is written while the project's calculation is frozen. GUI thread only.

#include "ui/dlgspreadcb.h"

#include "core/sortedlist.h"
#include "network/module/hydromod.h"

#include <map>
#include <memory>
#include <vector>

class CPipes;
class CDB_ControlValve;
class CDB_DpCBCValve;
class CDB_KelProduct;
class CDB_StringID;
class CWaterChar;

// The kinds a host opens the list with, one per component attribute.
enum PickListKind : int {
    PLK_CircPipeSeries = 0, PLK_CircPipeSize, PLK_DistSupplySeries, PLK_DistSupplySize,
    PLK_DistReturnSeries, PLK_DistReturnSize, PLK_SecPipeSeries, PLK_SecPipeSize,
    PLK_MvLocation = 8,
    PLK_BvPrimProduct = 9, PLK_BvSecProduct = 14, PLK_BvBypProduct = 19, // then type, conn., version, PN
    PLK_CvKvs = 24, PLK_CvProduct, PLK_CvLocation, PLK_CvConnect, PLK_CvVersion, PLK_CvPN, PLK_CvActuator,
    PLK_DpCType = 31, PLK_DpCConnect, PLK_DpCPN, PLK_DpCProduct, PLK_SvProduct,
    PLK_SvType = 36, PLK_SvConnect, PLK_SvVersion, PLK_SvPN,
    PLK_DpCBCvProduct = 40, PLK_DpCBCvConnect, PLK_DpCBCvVersion, PLK_DpCBCvPN,
    PLK_HubFirst = 44, PLK_HubValve = 44, PLK_HubDpC, PLK_HubStationBalType, PLK_HubStationCtrlType,
    PLK_HubStationValve, PLK_HubStationActuator, PLK_HubShutoff, PLK_HubLast = 50,
    PLK_TuFlowMode = 51, PLK_TuDpMode = 52,
    PLK_Last = 52,
    PLK_None = 53,
};

// Colours of the lists (0x00BBGGRR): header rows, the best candidate, a value out of range.
constexpr quint32 PL_COLOR_HEADER = 0xDCDCDC;
constexpr quint32 PL_COLOR_BEST = 0x00C800;
constexpr quint32 PL_COLOR_OUTOFRANGE = 0x0000FF;
// The most pipe sizes a size list shows.
constexpr int PL_MAX_PIPES = 32;
// Width added for the vertical scroll bar of a list with more rows than it shows, pixels.
constexpr int PL_SCROLLBAR_WIDTH = 20;

class CDlgComboBoxHM : public CDlgSpreadCB, public ISpreadComboOwner {
    Q_OBJECT
public:
    // No window yet, kind PLK_None. The fluid, when given, replaces the project's "PROJ_WC"
    // (not owned, outlives the list).
    explicit CDlgComboBoxHM(CSSheet* host, const CWaterChar* fluid = nullptr);
    ~CDlgComboBoxHM() override;

    // Fills the list of the kind for the module's component and drops it under the host cell.
    // Nothing shows and the host hears nothing when the component, its flow or series, or every
    // choice is missing, for a kind without list, or for a cell outside the host. Whether the
    // list opened.
    bool OpenAtCell(CDS_HydroMod* module, int kind, int col, int row);
    // The hub kinds fill the candidate list without any window; other kinds only store module
    // and kind.
    void FillForColumn(CDS_HydroMod* module, int kind);
    // The first candidate's text and object; false with an empty text and null when none.
    bool GetSelection(QString* text, CData** object);
    // The hub model's default hook: a windowless list of a hub kind (44 to 49) filled for the
    // module, then its first candidate as GetSelection gives it; false for other kinds.
    static bool FirstHubCandidate(CDS_HydroMod* module, int kind, QString* text, CData** object);

    // Applies the current row (ApplyChoice) and closes (CloseAndNotify).
    void ApplyAndClose();
    // Writes the current row's choice into the module; sets the modified flag (GetResult) only
    // when the module changed. Nothing while the calculation is frozen or for a header row.
    void ApplyChoice();

    // Sizes the popup to its list (the visible columns and rows, +PL_SCROLLBAR_WIDTH when the
    // list has more rows than it shows, + the corner font's points in height), puts it under the
    // host cell (CDlgSpreadCB::GetCellScreenRect) and gives the list the focus.
    void PositionAndShow() override;
    bool OnInitDialog() override;

    int GetKind() const { return m_iKind; }
    CDS_HydroMod* GetModule() const { return m_pHM; }
    CSpreadComboBox* GetList() const { return m_pList.get(); }
    bool IsModified() const { return GetResult(); }

protected:
    void OnSpreadComboItemChosen(CSpreadComboBox* list, int col, int row) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a row stands for: an object by ID in its database, or a small value (kind 8).
    struct RowItem {
        QString ID;
        bool bPipeDB = false; // the user pipe database, else the catalogue
        int iValue = -1;
    };

    // ---- frame (dlgcomboboxhm.cpp) ----
    // Creates the popup window (and its list) or places the open one; false when it cannot.
    bool ShowPopup();
    // Redraw off, the list emptied and given its columns and visible rows, text pattern 5.
    void ResetList(int cols, int visibleRows);
    // Frozen header rows of the texts (pattern 3 on grey) and their edge masks.
    void AddHeaderRow(int row, const QStringList& texts, const std::vector<int>& edges);
    // Appends a row: column 1 the text with the object (or value) it stands for. The row.
    int AddObjectRow(const QString& text, const CData* object, int value = -1);
    // Writes a value cell of a row already added, right aligned.
    void SetRowCell(int col, int row, const QString& text);
    void SetRowBack(int row, quint32 colour);
    // Current row, redraw on, repaint.
    void EndFill(int current);
    // A one-column list of the texts (pattern 5, 5 visible rows, fitted width); the current
    // row by the present text. False when there is no text.
    bool FillTextList(const std::map<int, CDB_StringID*>& choices, const CDB_StringID* present);
    // Hides the column when every candidate row shows one text in it.
    void HideUniformColumns(int col, int firstRow, int lastRow);
    CData* ResolveRow(int row, int* value) const;
    bool IsFrozenCalculation() const;

    // ---- pipes (dlgcomboboxhm_pipes.cpp) ----
    CPipes* PipeOfKind() const;
    bool FillPipeSeries();
    bool FillPipeSizes();
    void ApplyPipeSeries(CData* chosen);
    void ApplyPipeSize(CData* chosen);

    // ---- valves (dlgcomboboxhm_valves.cpp) ----
    // The balancing valve of the kind; the shut-off valve on the side the circuit scheme names.
    CDS_HydroMod::CBV* BvOfKind() const;
    CDS_HydroMod::CSV* SvOfScheme() const;
    // Appends a candidate: its name with the product, then the values from column 2. The row.
    int AddProductRow(const CDB_KelProduct* product, const QStringList& values);
    // The best row green, the columns that show one text from the first row on hidden, the
    // current row made current.
    void EndProductList(int current, int bestRow, int firstRow, const std::vector<int>& uniformCols);
    bool FillBvTypes(CDS_HydroMod::CBV* bv);
    bool FillMvLocations();
    bool FillBvProducts();
    bool FillBvAttributes(int attribute);
    bool FillDpCAttributes(int attribute);
    bool FillDpCProducts();
    bool FillSvProducts();
    void ApplyValveChoice(CData* chosen, int value);

    // ---- control valve (picklist_cv.cpp) ----
    bool FillCvKvs();
    bool FillCvProducts();
    // Kind 40: the combined Dp-controller valve's candidates with Dpl range and setting; a present
    // product no longer among them is appended as the current row.
    bool FillDpCBCvProducts();
    int AddDpCBCvProductRow(const CDB_DpCBCValve* p, bool present);
    // A product row of the control-valve list; the Kvs column written when shown. The row.
    int AddCvProductRow(const CDB_ControlValve* product, bool kvsShown);
    bool FillCvLocation();
    // Connection, version or pressure class (1 to 3) of the control valve, also for the
    // combined Dp-controller valve.
    bool FillCvAttributes(int attribute, bool dpcbcv);
    bool FillCvActuators();
    bool FillSvAttributes(int attribute);
    void ApplyCvChoice(CData* chosen, int value);
    void ApplySvAttribute(CData* chosen);

    // ---- hubs (picklist_hub.cpp): the candidate list only, no window ----
    // The hub's return valves; with the Dp range of their controllers for the Dp-controller place.
    void FillHubValves(bool withDpRange);
    void FillStationBalTypes();
    void FillStationCtrlTypes();
    void FillStationValves();
    void FillHubStationActuators();
    // The candidate list at the host cell, the row of the cell's text current. False when the
    // list cannot show.
    bool ShowCandidateList();
    void ApplyHubChoice(CData* chosen, int value);

    // ---- terminal unit (picklist_tu.cpp) ----
    bool FillTuFlowModes();
    bool FillTuDpModes();
    void ApplyTuFlowMode(int mode);
    void ApplyTuDpMode(int mode);

    CDS_HydroMod* m_pHM = nullptr;
    int m_iKind = PLK_None;
    const CWaterChar* m_pFluid = nullptr;
    CRankList m_Candidates;
    std::unique_ptr<CSpreadComboBox> m_pList;
    std::vector<RowItem> m_Items;
    int m_iHeaderRows = 0;
    // The terminal unit's mode when its list opened (flow mode + 1, or the Dp mode).
    int m_iPresentMode = 0;
};
