#pragma once
// The radiator-set result view for now: the supply valves (or inserts) of the last Suggest and,
// below them, the return valves of its return-valve list, by name in the lists' order, in two
// plain tables. Choosing a row tells the dialog; FillInSelected writes the chosen supply and
// return valves with their Dps into the record. It is replaced by the ranked sheets of the full
// radiator-set view.
//
// Invariant: the rows name the products of the list handed to Suggest, which the dialog keeps
// alive until the next Suggest or Reset. GUI thread only.

#include "indsel/views/rviewssel.h"

class CSelectTrvList;
class QTableWidget;

class CRViewSSelTrv : public CRViewSSelSS {
    Q_OBJECT
public:
    // The frame's right view of product category 2.
    static constexpr int kRightViewIndex = 12;

    explicit CRViewSSelTrv(QWidget* parent = nullptr);
    ~CRViewSSelTrv() override;

    // One row per suggestion in each table; the edited record's valves are chosen when listed.
    void Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption) override;
    // The chosen supply valve (product, Dp, setting) and return valve (product, Dp, setting)
    // into a radiator set; nothing for another record or without a choice.
    void FillInSelected(CDS_SSel* record) override;
    // A supply valve chosen, or a return valve when no supply valve is offered.
    bool IsProductSelected() override;
    void Reset() override;
    bool IsEmpty() const override;
    void SetFocusFromDialog(bool forward) override;

    QStringList GetSupplyNames() const;
    QStringList GetReturnNames() const;
    // Chooses the row (-1: none) as the user would.
    void SelectSupplyRow(int row);
    void SelectReturnRow(int row);

protected:
    bool OnProductClicked(CSheetDescription*, CCellDescriptionProduct*, int, int) override { return false; }
    bool InitColumnWidths(int) override { return false; }
    void keyPressEvent(QKeyEvent* e) override;

private:
    void OnRowChanged();

    QTableWidget* m_pSupply;
    QTableWidget* m_pReturn;
    CSelectTrvList* m_pList = nullptr;
    bool m_bFilling = false;
};
