#pragma once
// "System volume - Heating": the water content and installed power of a heating installation
// estimated from its heat generators (boilers, heat exchangers, heat pumps, combined heat and
// power units) and consumers (radiators, convectors, floor heating, ventilation coils), plus an
// other volume and the additional piping. The caller's three lists are edited in place; a row's
// content is computed by its list unless its content box is ticked, a consumer's temperatures
// are the system's unless its temperature box is ticked.
//
// Invariant: generator row r shows generator r - 3, consumer row r consumer r - 3; the private
// copies are the lists as they were when the dialog was built. Temperatures SI. GUI thread only.

#include "pressure/model/systemvolume.h"
#include "pressure/ui/dlgindselpmsysvolbase.h"

class QCheckBox;

class CDlgIndSelPMSysVolHeating : public CDlgIndSelPMSysVolBase {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 2102;
    enum : int { IDC_CHECKPROTECTION = 1146 };
    // Columns of the generator grid and of the consumer grid.
    enum : int { kColIcon = 1, kColType = 2, kColPower = 3, kColContent = 4, kColContentByHand = 5 };
    enum : int { kColGenFiller = 6 };
    enum : int { kColSupply = 6, kColReturn = 7, kColTempByHand = 8, kColConsFiller = 9 };

    CDlgIndSelPMSysVolHeating(CHeatGeneratorList* generators, CConsumersList* consumers, CPipeList* pipes,
                              double supplyTemp, double returnTemp, QWidget* parent = nullptr);
    ~CDlgIndSelPMSysVolHeating() override;

    QCheckBox* GetCheckProtection() const { return m_pCheckProtection; }

    // Power and content in the user's units (content -1: computed); not stored: the row only.
    void AddGeneratorRow(const QString& typeID, double power, double content, bool manual, bool noStore);
    void AddConsumerRow(const QString& typeID, double power, double content, bool manualContent, double supplyTemp,
                        double returnTemp, bool manualTemps, bool noStore);

protected:
    int GetTitleId() const override { return 24275; }
    std::vector<double> ColumnWidths(int grid) const override;
    void WriteHeaderCells(int grid) override;
    std::vector<SCheckColumn> CheckColumns(int grid) const override;
    bool IsNumberColumn(int grid, int col) const override;
    void LoadRows(int grid) override;
    void AddDefaultRow(int grid) override;
    void RemoveListItem(int grid, int index) override;
    void RecomputeRows(int grid) override;
    bool ValidateRows(int grid) override;
    bool AreListsEmpty() const override;
    void ClearLists() override;
    void RestoreLists() override;
    double GetOtherVolume() const override { return m_pConsumers->GetOtherVolume(); }
    void SetOtherVolume(double volume) override { m_pConsumers->SetOtherVolume(volume); }
    STotals ComputeTotals() override;
    void InitOwnControls() override;
    void OnResetDone() override;

private:
    void RecomputeGenerators();
    void RecomputeConsumers();
    bool ValidateGenerators();
    bool ValidateConsumers();

    CHeatGeneratorList* m_pGenerators;
    CConsumersList* m_pConsumers;
    CHeatGeneratorList m_GeneratorsCopy;
    CConsumersList m_ConsumersCopy;
    QCheckBox* m_pCheckProtection;
};
