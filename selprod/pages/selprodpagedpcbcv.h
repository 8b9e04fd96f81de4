#pragma once
// Page 4 of the selected products, the combined Dp controller and balancing/control valves: the
// stored selections of "DPCBCVALVE_TAB" (those of the individual selection, then those of the
// direct selection, each group under its title), the numbered remarks, then the network's
// combined valves under a third title. A stored selection's block is the valve with its
// accessories, its electric actuator and the actuator's accessories, then the shut-off valve
// chosen with it (the shut-off valve page's writers); a network valve's block is the valve, its
// control-set accessories, its adapter, its actuator and the module's shut-off valve. Parts are
// separated by thin borders; every block feeds the order list. The actuator rows, the network
// valve's set accessories and the articles are those of the control-valve page.
//
// Invariants: a record whose product is not a combined valve keeps its block without valve
// rows; the network title is written only when some item is a combined valve of a module that
// asks for one. A module with shut-off valves on both sides shows its supply valve only.
// Values SI. GUI thread only.

#include "selprod/pages/selprodpagectrl.h"

class CDB_DpCBCValve;
class CDS_SSelDpCBCV;

class CSelProdPageDpCBCV : public CSelProdPageCtrl {
    Q_OBJECT
public:
    static constexpr int kPageNumber = 4;

    explicit CSelProdPageDpCBCV(CArticleGroupList* articles, QWidget* parent = nullptr);

    // False without "DPCBCVALVE_TAB"; the table is kept when it has records; false with neither
    // records nor items.
    bool PrepareList(const ItemList& items) override;
    bool HasContent() const override { return m_pPageTable || !m_Items.empty(); }
    bool IsVisiblePage() const override { return HasContent(); }
    bool FillPage(bool renumber, bool printMode) override;
    int GetTitleId() const override { return 24653; }
    CSheetDescription* GetSheet() const { return m_pSheet; }

    // Each writes from the row and answers the grid's last row; the row, nothing written, without
    // grid or object.
    int WriteSelectionValve(CSheetDescription* sheet, int row, CDS_SSelDpCBCV* selection);
    int WriteModuleValve(CSheetDescription* sheet, int row, CDS_HydroMod::CCv* cv);
    // Column 5 from the row: name, size, connection (" -> " and the size for a valve whose
    // connections are components), version, pressure class, as the page fields ask.
    int WriteProductLines(CSheetDescription* sheet, int row, CDB_DpCBCValve* valve);
    // The Dp min text of a stored selection: fully open Dp plus the controller's rise, "-" when
    // either cannot be given.
    static QString DpminText(const CDB_DpCBCValve* valve, double flow, double density, double dpToStabilise);

    // The order list: a stored selection's set, or valve, connection pieces and actuator; a
    // network valve's set or valve with its accessories, adapter and actuator.
    void AddSelectionArticles(CDS_SSelDpCBCV* selection);
    void AddModuleArticles(CDS_HydroMod::CCv* cv);

private:
    int WriteSelectionBlock(CSheetDescription* sheet, int first, int displayFirst, CDS_SSelDpCBCV* selection);
    // The shut-off valve chosen with the selection, below a thin border under last; last when none.
    int WriteSelectionSv(CSheetDescription* sheet, int last, CDS_SSelDpCBCV* selection);
    int WriteNetworkSection(CSheetDescription* sheet, int row);
    int WriteNetworkBlock(CSheetDescription* sheet, int first, int displayFirst, CDS_HydroMod::CCv* cv);
    // The network items that are combined valves of modules asking for one, in item order.
    std::vector<CDS_HydroMod::CCv*> NetworkValves() const;

    QString StoredValveDescription(const CDB_ControlValve* valve, const CDS_SSelCtrl* selection) const override;
    QString NetworkValveDescription(const CDB_ControlValve* valve) const override;

    CSheetDescription* m_pSheet = nullptr;
};
