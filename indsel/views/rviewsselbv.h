#pragma once
// The balancing-valve result view for now: the suggested valves of the last Suggest by name, in
// the selection list's order, one row each, in a plain table. Choosing a row tells the dialog;
// FillInSelected writes the chosen valve into the record. It is replaced by the ranked sheets of
// the full view.
//
// Invariant: the rows name the products of the list handed to Suggest, which the dialog keeps
// alive until the next Suggest or Reset. GUI thread only.

#include "indsel/views/rviewssel.h"

class CDS_SSel;
class CSelectList;
class QTableWidget;

class CRViewSSelBv : public CRViewSSelSS {
    Q_OBJECT
public:
    // The frame's right view of product category 0.
    static constexpr int kRightViewIndex = 10;

    explicit CRViewSSelBv(QWidget* parent = nullptr);
    ~CRViewSSelBv() override;

    // One row per suggestion; the edited record's product is selected when listed.
    void Suggest(CSelectList* list, CDS_SSel* edited, bool editMode, bool package);
    // The chosen product and its setting into the record; nothing without a chosen row.
    void FillInSelected(CDS_SSel* record);
    void Reset() override;
    bool IsEmpty() const override;
    void SetFocusFromDialog(bool forward) override;
    // The table has no widths to remember yet.
    void LoadColumnWidths() {}
    void SaveColumnWidths() {}

    // The names shown, top down.
    QStringList GetNames() const;
    // Selects the row (-1: none) as the user would.
    void SelectRow(int row);
    QTableWidget* GetTable() const { return m_pTable; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void OnRowChanged();

    QTableWidget* m_pTable;
    CSelectList* m_pList = nullptr; // not owned
    bool m_bFilling = false;
};
