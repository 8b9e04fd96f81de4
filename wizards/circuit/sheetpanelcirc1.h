#pragma once
// CSSheetPanelCirc1: the grid of circuit-scheme pictures of the circuit wizard's first panel.
// It lists the schemes of "CIRCSCHEME_TAB" that fit the panel's choices, five pictures to a
// row of schemes, each in a grey frame with its category's name below; a click selects a
// picture (a blue frame, the name white on blue), and so does an arrow key that moves the active
// cell onto it; a double click selects it and moves the wizard on.
//
// Layout: 21 columns, the pictures in 3, 7, 11, 15 and 19 (140 px wide); six grid rows per row
// of schemes with heights 5, 1.4, 229 px (the pictures), 1.4, 1 and 24 row units. Scheme i sits
// at column 3 + 4 * (i % 5), row 6 * (i / 5) + 3; its index in the list is the picture cell's
// parameter. Invariant: the selected index is -1 or a valid index of the list, and the
// selected column and row are those of its picture (0 when none). GUI thread only.

#include "core/anchorpt.h"
#include "ui/ssheet.h"

#include <memory>
#include <vector>

class CDB_CircuitScheme;
class CDS_HydroMod;
class CKelDatabase;
class CPanelCirc1;
class CSchemePictureLibrary;
class CTable;

class CSSheetPanelCirc1 : public CSSheet {
    Q_OBJECT
public:
    struct sSchDesc {
        CDB_CircuitScheme* scheme = nullptr;
        std::unique_ptr<std::vector<CAnchorPt::eFunc>> anchors;
    };
    enum : int { kCols = 21, kRowsPerGroup = 6, kPerRow = 5, kPictureWidth = 140, kPictureHeight = 229 };
    // Colours (0x00BBGGRR): the selection, RGB(49, 106, 197), and the pictures' frame grey.
    static constexpr quint32 kSelectedBack = 0xC56A31;
    static constexpr quint32 kFrameGrey = 0x8000000B;

    // The panel gets EnableNext, OnNext and the wizard's GoNext; null: a grid on its own.
    explicit CSSheetPanelCirc1(CPanelCirc1* panel = nullptr, QWidget* parent = nullptr);
    ~CSSheetPanelCirc1() override;

    // Pictures from this library (not owned), else from the application's.
    void SetPictureLibrary(CSchemePictureLibrary* library) { m_pLibrary = library; }
    // The schemes of the product database (the application's when null).
    void SetProductDatabase(CKelDatabase* db) { m_pDB = db; }

    // Refills the grid. Balancing type 1 or 2; control-valve function 1, 2 or 3; control type 1
    // on-off, 0 proportional, 3 none. When the project works with catalogue control valves, a
    // scheme with a control valve is shown only when some catalogue product can serve it. The
    // module's own scheme comes first when it fits, and is selected when the module has what
    // its anchor points demand.
    void Init(CTable* target, bool terminalUnit, bool insideModule, bool reverseReturn, int balancingType,
              int cvFunction, int ctrlType, CDS_HydroMod* module);
    void ClearSchemes();

    // The selected scheme, null without selection.
    CDB_CircuitScheme* GetSelectedScheme() const;
    // The selected scheme has an anchor point of the function; false without selection.
    bool IsAnchorPtInSelected(CAnchorPt::eFunc function) const;
    // Selects the picture of the cell; nothing below column or row 1, off a picture, or for the
    // picture already selected.
    void SelectCell(int col, int row);

    const std::vector<sSchDesc>& GetSchemes() const { return m_Schemes; }
    int GetSelectedIndex() const { return m_iSelected; }
    int GetSelectedCol() const { return m_iSelCol; }
    int GetSelectedRow() const { return m_iSelRow; }
    bool GetTerminalUnit() const { return m_bTerminalUnit; }
    // Where scheme i is shown.
    static int PictureCol(int index) { return 3 + 4 * (index % kPerRow); }
    static int PictureRow(int index) { return kRowsPerGroup * (index / kPerRow) + 3; }

protected:
    bool event(QEvent* e) override;
    // The arrows select the picture they land on, as a click does.
    void OnUserMovedActiveCell() override;

private:
    // The schemes that fit the choices, ranked for display.
    std::vector<CDB_CircuitScheme*> Candidates(bool terminalUnit, bool insideModule, int balancingType,
                                               int cvFunction, int ctrlType, CDS_HydroMod* module);
    void Layout(int count);
    void PutScheme(int index, bool terminalUnit, bool onOff, bool insideModule, bool reverseReturn);
    // The look of a picture's surroundings and name: selected or not.
    void MarkPicture(int col, int row, bool selected);
    void OnGridMouse(int kind, int col, int row);

    CPanelCirc1* m_pPanel;
    CSchemePictureLibrary* m_pLibrary = nullptr;
    CKelDatabase* m_pDB = nullptr;
    std::vector<sSchDesc> m_Schemes;
    int m_iSelected = -1;
    int m_iSelCol = 0;
    int m_iSelRow = 0;
    bool m_bTerminalUnit = false;
};
