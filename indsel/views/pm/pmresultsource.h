#pragma once
// What the pressure-maintenance result view reads of the selection that found its proposals: the
// input, the ten product lists walked from the last stored proposal to the first, whether a list
// holds rejected products, the best product of each solution slot, the dialog's offer of
// pressure-maintenance types, and the follow-up selections run when the user chooses a product.
// CPMSelectListSource answers it from the landed CSelectPMList; the drawings come from the
// pressure-maintenance charts library.
//
// Invariant: proposals handed out live until the next selection or follow-up of their list; the
// view never owns them. Kind numbers are those of CSelectPMList::EList.

#include <QImage>
#include <QPixmap>
#include <QString>

class CDB_Dromel;
class QWidget;
class CPMInputUser;
class CSelectPMList;
class CSelectedPMBase;

class IPMResultSource {
public:
    virtual ~IPMResultSource() = default;

    // Null when the selection has no input (the view then does nothing).
    virtual CPMInputUser* GetInput() = 0;
    // Back to front through the proposed products of a kind; null past the first.
    virtual CSelectedPMBase* GetFirstProduct(int kind) = 0;
    virtual CSelectedPMBase* GetNextProduct(int kind) = 0;
    virtual bool HasProducts(int kind) = 0;
    // Whether the kind's rejected list holds anything.
    virtual bool HasRejectedProducts(int kind) = 0;
    // The best product of a ranking slot (0 vessels, 1 membrane vessels, 2 compressor units,
    // 3 pump units), or of a kind's own ranking for 4, 6, 7, 9 (slot = kind + 100); null when none.
    virtual CSelectedPMBase* GetBestProduct(int slot) = 0;
    // The ranking value of a slot's best product (0 to 3); 0 when the slot has none.
    virtual double GetBestRankValue(int slot) = 0;
    // The price that the ranking counts as index 100 (the cheapest solution's); 0 when none.
    virtual double GetPriceIndexBase() = 0;
    // Whether the dialog's type list offers the type (e.g. "PMT_EXPVSSLMBR_TAB").
    virtual bool IsPMTypeOffered(const QString& typeID) = 0;
    // The database's regional switch "PM Price Index Used".
    virtual bool IsPriceIndexUsed() = 0;
    // The technical parameters' maximum of vessels (degassers when true) in parallel; -1 unknown.
    virtual int GetMaxInParallel(bool degassers) = 0;

    // Follow-ups: the vessels of a chosen unit into list 4 (compressor) or 6 (pump); their count.
    virtual int SelectUnitVessels(CSelectedPMBase* unit, int kind) = 0;
    // The intermediate vessels for a chosen vessel into list 2; their count.
    virtual int SelectIntermediateVessels(CSelectedPMBase* vessel) = 0;
    // Water make-up devices (7), and degassers (9) when asked, that suit the chosen product.
    virtual void SelectSkeloAndBrumo(CSelectedPMBase* chosen, bool degassers) = 0;
    // Refill cartridges (8) for a chosen water make-up device.
    virtual void SelectBrumoRefills(CSelectedPMBase* makeUp) = 0;

    // Drawings for the graphs page, each a new hidden widget of the parent that the caller owns;
    // null (or a null image) when there is nothing to draw. Pressures Pa, flow m3/s.
    // The proposed vessel's pressure over the water temperature.
    virtual QWidget* DrawVesselPressureGraph(CSelectedPMBase* vessel, QWidget* parent) = 0;
    // The working ranges of the compressor (pump) unit's range with the operating point.
    virtual QWidget* DrawDravanoChart(CDB_Dromel* unit, double targetPressure, double flow, QWidget* parent) = 0;
    virtual QWidget* DrawMeltiroChart(CDB_Dromel* unit, double targetPressure, double flow, QWidget* parent) = 0;
    // The gauge from min to max with the needles at first and second.
    virtual QImage DrawPressureGauge(double min, double first, double second, double max) = 0;
};

// The pressure-maintenance graphs page of the tools pane, as the view uses it: emptied on every
// Suggest and withdrawn choice, given a chosen product's chart and gauge side by side; its
// height (pixels, the graphs placed plus the margin) fits the pane.
class IPMGraphsOutput {
public:
    virtual ~IPMGraphsOutput() = default;
    virtual void ClearData() = 0;
    virtual int GetRequiredHeight() = 0;
    // The page takes a chart widget (true) or refuses it (false: it stays the caller's).
    virtual bool AddChart(QWidget* chart) = 0;
    // False for a null picture.
    virtual bool AddBitmap(const QPixmap& bitmap) = 0;
};

// The landed selection engine as the view's source. The list and its input are the caller's.
class CPMSelectListSource : public IPMResultSource {
public:
    // membraneOffered: whether the dialog lists "PMT_EXPVSSLMBR_TAB".
    CPMSelectListSource(CSelectPMList* list, bool membraneOffered) : m_pList(list), m_bMembrane(membraneOffered) {}

    CPMInputUser* GetInput() override;
    CSelectedPMBase* GetFirstProduct(int kind) override;
    CSelectedPMBase* GetNextProduct(int kind) override;
    bool HasProducts(int kind) override;
    bool HasRejectedProducts(int kind) override;
    CSelectedPMBase* GetBestProduct(int slot) override;
    double GetBestRankValue(int slot) override;
    double GetPriceIndexBase() override;
    bool IsPMTypeOffered(const QString& typeID) override;
    bool IsPriceIndexUsed() override;
    int GetMaxInParallel(bool degassers) override;
    int SelectUnitVessels(CSelectedPMBase* unit, int kind) override;
    int SelectIntermediateVessels(CSelectedPMBase* vessel) override;
    void SelectSkeloAndBrumo(CSelectedPMBase* chosen, bool degassers) override;
    // A combination's cartridges come from its set, a device's from its refill group.
    void SelectBrumoRefills(CSelectedPMBase* makeUp) override;
    // The engine's charts and gauge; null (a null image) without list or product.
    QWidget* DrawVesselPressureGraph(CSelectedPMBase* vessel, QWidget* parent) override;
    QWidget* DrawDravanoChart(CDB_Dromel* unit, double targetPressure, double flow, QWidget* parent) override;
    QWidget* DrawMeltiroChart(CDB_Dromel* unit, double targetPressure, double flow, QWidget* parent) override;
    QImage DrawPressureGauge(double min, double first, double second, double max) override;

private:
    CSelectPMList* m_pList;
    bool m_bMembrane;
};
