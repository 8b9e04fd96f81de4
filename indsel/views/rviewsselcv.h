#pragma once
// The control-valve result view (view 13) for now: the suggested valves of the last Suggest by
// name, in the selection list's order, one row each, in a plain table. Choosing a row tells the
// dialog; FillInSelected writes the chosen valve and its Dp into the record. It is replaced by
// the valve sheets of the full view.
//
// Invariant: the rows name the products of the list handed to Suggest, which the dialog keeps
// alive until the next Suggest or Reset. GUI thread only.

#include "indsel/views/rviewssel.h"

class CDB_Product;
class QTableWidget;

class CRViewSSelCv : public CRViewSSelSS {
    Q_OBJECT
public:
    // The frame's right view of product categories 4 and 5.
    static constexpr int kRightViewIndex = 13;

    explicit CRViewSSelCv(QWidget* parent = nullptr);
    ~CRViewSSelCv() override;

    // One row per suggestion; in edit mode the edited record's valve is chosen when listed.
    void Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption) override;
    // The chosen valve and its Dp into the record; nothing without a chosen row.
    void FillInSelected(CDS_SSel* record) override;
    bool IsProductSelected() override { return GetSelectedProduct() != nullptr; }
    void Reset() override;
    bool IsEmpty() const override;
    void SetFocusFromDialog(bool forward) override;

    // The names shown, top down.
    QStringList GetNames() const;
    // Chooses the row (-1: none) as the user would.
    void SelectRow(int row);
    CDB_Product* GetSelectedProduct() const;
    QTableWidget* GetTable() const { return m_pTable; }

protected:
    bool OnProductClicked(CSheetDescription*, CCellDescriptionProduct*, int, int) override { return false; }
    bool InitColumnWidths(int) override { return false; }
    void keyPressEvent(QKeyEvent* e) override;

private:
    void OnRowChanged();

    QTableWidget* m_pTable;
    CSelectedProductList* m_pList = nullptr; // not owned
    bool m_bFilling = false;
};
