#pragma once
// "System volume - Cooling": the water content and cooling power of a chilled-water
// installation estimated from its chillers (type, capacity, supply temperature, quantity, under
// the generators' design outdoor temperature) and its consumers (fan coils, air handling units,
// surface cooling: capacity, supply and return temperature, room and air inlet temperature or
// cooled surface, quantity), plus the other volume and the additional pipes. It edits the
// caller's cold generator, cold consumer and pipe lists in place; Cancel after a change writes
// back the copies taken at construction, the design outdoor temperature included.
//
// Invariant: a consumer row shows, on white, only the cells its type uses (surface cooling the
// surface; fan coils the room temperature; air handling units and every other type the room and
// air inlet temperatures); the others are empty on grey and never invalid. Quantities are whole
// numbers. OK is enabled exactly while the base's three flags and the outdoor-temperature flag
// (a number within -100..60 in the user's unit, or empty) hold. GUI thread only.

#include "pressure/model/systemvolume.h"
#include "pressure/ui/dlgindselpmsysvolbase.h"

class CMyToolTipCtrl;

class CDlgIndSelPMSysVolCooling : public CDlgIndSelPMSysVolBase {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 24524;
    enum : int {
        IDC_EDITOUTDOORTEMP = 1424,
        IDC_UNITOUTDOORTEMP = 1425,
        IDC_STATICOUTDOORTEMP = 1426,
        IDC_STATICFOOTNOTE = 1427,
        IDC_STATICTARGETDP = 1428,
        IDC_EDITTARGETDP = 1429,
        IDC_UNITTARGETDP = 1430,
    };
    // Columns of the generator grid (sheet 1).
    enum : int {
        eGenType = 2,
        eGenPower = 3,
        eGenContent = 4,
        eGenContentByHand = 5,
        eGenSupply = 6,
        eGenSupplyByHand = 7,
        eGenQuantity = 8,
        eGenFiller = 9,
    };
    // Columns of the consumer grid (sheet 2).
    enum : int {
        eConsType = 2,
        eConsPower = 3,
        eConsSurface = 4,
        eConsContent = 5,
        eConsContentByHand = 6,
        eConsSupply = 7,
        eConsReturn = 8,
        eConsTempsByHand = 9,
        eConsRoom = 10,
        eConsAirInlet = 11,
        eConsQuantity = 12,
        eConsFiller = 13,
    };
    // The outdoor temperatures accepted, in the user's unit as typed.
    static constexpr double kOutdoorMin = -100.0;
    static constexpr double kOutdoorMax = 60.0;

    // The caller's lists (edited in place, copied for Cancel); system temperatures SI, the supply
    // being the lower one in cooling.
    CDlgIndSelPMSysVolCooling(CColdGeneratorList* generators, CColdConsumersList* consumers, CPipeList* pipes,
                              double supplyTemp, double returnTemp, QWidget* parent = nullptr);
    ~CDlgIndSelPMSysVolCooling() override;

    // A row from values in the user's units (content -1: computed; supply -1: the system's);
    // stored in the list unless noStore.
    void AddGeneratorRow(const QString& typeID, double power, double content, bool contentByHand, double supplyTemp,
                         bool supplyByHand, int quantity, bool noStore);
    // A row from values in the user's units; room and air inlet temperatures of 0 are shown as
    // 20 and 35 (the item keeps what was passed); stored unless noStore.
    void AddConsumerRow(const QString& typeID, double power, double content, bool contentByHand, double supplyTemp,
                        double returnTemp, bool tempsByHand, double roomTemp, double airInletTemp, int quantity,
                        double surface, bool noStore);
    void LoadGeneratorRows();
    void LoadConsumerRows();
    void RecomputeGeneratorRows();
    void RecomputeConsumerRows();
    bool ValidateGeneratorRows();
    bool ValidateConsumerRows();
    // The design outdoor temperature edited: stored (0 and the flag false when it is not a
    // number or outside -100..60), the generators recomputed.
    void OnEnChangeOutdoorTemp();

    bool IsOutdoorTempValid() const { return m_bOutdoorTempValid; }
    CExtEdit* GetEditOutdoorTemp() const { return m_pEditOutdoor; }
    CExtEdit* GetEditTargetDp() const { return m_pEditTargetDp; }
    CMyToolTipCtrl* GetToolTipCtrl() const { return m_pToolTip; }

protected:
    int GetTitleId() const override;
    std::vector<double> ColumnWidths(int grid) const override;
    void WriteHeaderCells(int grid) override;
    std::vector<SCheckColumn> CheckColumns(int grid) const override;
    bool IsNumberColumn(int grid, int col) const override;
    void LoadRows(int grid) override;
    void AddDefaultRow(int grid) override;
    void RemoveListItem(int grid, int index) override;
    void RecomputeRows(int grid) override;
    bool ValidateRows(int grid) override;
    void OnNumberEdited(int grid, int col, int row) override;
    bool AreListsEmpty() const override;
    void ClearLists() override;
    void RestoreLists() override;
    double GetOtherVolume() const override;
    void SetOtherVolume(double volume) override;
    STotals ComputeTotals() override;
    bool AreOwnFlagsValid() const override { return m_bOutdoorTempValid; }
    void InitOwnControls() override;
    void OnResetDone() override;

private:
    void CreateOwnControls();
    // The cells a consumer type uses: surface (4) for surface cooling, room (10) for fan coils,
    // room and air inlet (10, 11) for the others; values in the user's units. The unused ones
    // become empty grey statics.
    void SetConsumerTypeCells(int row, const QString& typeID, double roomTemp, double airInletTemp, double surface);
    // A temperature cell of a consumer row: not a number, or beyond the system limit unless the
    // row is surface cooling, frames it.
    bool CheckConsumerTemp(int col, int row, bool surfaceCooling);

    CColdGeneratorList* m_pGenerators;
    CColdConsumersList* m_pConsumers;
    CColdGeneratorList m_GeneratorsCopy;
    CColdConsumersList m_ConsumersCopy;
    bool m_bOutdoorTempValid = true;
    CExtEdit* m_pEditOutdoor = nullptr;
    CExtEdit* m_pEditTargetDp = nullptr;
    CMyToolTipCtrl* m_pToolTip = nullptr;
};
