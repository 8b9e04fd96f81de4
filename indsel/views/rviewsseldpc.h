#pragma once
// The Dp-controller result view for now: the suggested controllers of the last Suggest by name,
// in the selection list's order, in a plain table, and below it the measuring valves the list
// selects for the chosen controller. Choosing a controller tells the dialog; FillInSelected
// writes the chosen controller and measuring valve into the record. The ranked sheets of the
// full view replace it.
//
// Invariant: the rows name the products of the list handed to Suggest, which the dialog keeps
// alive until its next Suggest or Reset; the measuring-valve rows are those of that list's
// measuring-valve list for the chosen controller. GUI thread only.

#include "indsel/views/rviewssel.h"

class CDB_DpController;
class CDB_Product;
class CDlgInfoSSelDpC;
class CSelectDpCList;
class QTableWidget;

class CRViewSSelDpC : public CRViewSSelSS {
    Q_OBJECT
public:
    // The frame's right view of product category 1.
    static constexpr int kRightViewIndex = 11;

    explicit CRViewSSelDpC(QWidget* parent = nullptr);
    ~CRViewSSelDpC() override;

    // One row per suggestion of a CSelectDpCList (another list shows nothing); the edited record's
    // controller is chosen when listed.
    void Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption) override;
    // The chosen controller, and the chosen measuring valve as the record's product with its
    // Dp and setting; nothing for another record or without a chosen controller.
    void FillInSelected(CDS_SSel* record) override;
    bool IsProductSelected() override { return GetSelectedDpC() != nullptr; }
    void Reset() override;
    bool IsEmpty() const override;
    void SetFocusFromDialog(bool forward) override;

    // The chosen controller and measuring valve; null for none.
    CDB_DpController* GetSelectedDpC() const;
    CDB_Product* GetSelectedMv() const;
    // The chosen products into the information window; nothing without one.
    void RefreshInfoDialog(CDlgInfoSSelDpC* window) const;

    // The names shown, top down.
    QStringList GetNames() const;
    QStringList GetMvNames() const;
    // Chooses the row (-1: none) as the user would.
    void SelectRow(int row);
    void SelectMvRow(int row);

protected:
    bool OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row) override;
    bool InitColumnWidths(int sheetId) override;

private:
    void OnRowChanged();
    void FillMvTable();

    QTableWidget* m_pTable;
    QTableWidget* m_pMvTable;
    CSelectDpCList* m_pList = nullptr; // not owned
    bool m_bFilling = false;
};
