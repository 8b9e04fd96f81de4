#pragma once
// One product the pressure-maintenance selection looked at and kept, proposed or rejected: the
// catalogue product, what the selection computed for it, the warning and ranking criteria it met
// and, for a rejected one, the localised texts that say why.
//
// Invariant: a product with rejection texts lies in a rejected list; a criterion value is stored
// under its bit as key and lives on when the bit itself is reset.

#include "core/data.h"

#include <QString>
#include <QStringList>

#include <map>

class CDB_Set;

class CSelectedPMBase {
public:
    // Product kinds, fixed at construction.
    enum EKind { eVessel = 1, ePumpUnit = 2, eCompressorUnit = 3, eMakeUp = 4, eRefill = 5, eDegasser = 6,
                 eWaterTreatmentCombination = 7 };
    // Criterion bits.
    enum ECriterion : quint32 {
        eBest = 0x1,
        eTemperature = 0x2, // value: 1 return above Tmax, 2 minimum below Tmin, 3 both
        eNotPriority = 0x8,
        eTooManyInParallel = 0x20,
        ePressureVolume = 0x40,
        eMakeUpAboveTmax = 0x400,
        eMakeUpBelowTmin = 0x800,
        eRefillAboveTmax = 0x2000,
        eRefillBelowTmin = 0x4000,
        eDegasserAboveTmax = 0x10000,
        eDegasserBelowTmin = 0x20000,
        eTooManyDegassers = 0x40000,
    };

    explicit CSelectedPMBase(int kind) : m_iKind(kind) {}
    virtual ~CSelectedPMBase() = default;
    CSelectedPMBase(const CSelectedPMBase&) = delete;
    CSelectedPMBase& operator=(const CSelectedPMBase&) = delete;

    // Clears every criterion bit; the attached values stay.
    virtual void ResetFlags() { m_uCriteria = 0; }

    int GetProductKind() const { return m_iKind; }
    const IDPTR& GetProductIDPtr() const { return m_Product; }
    CData* GetProduct() const { return m_Product.MP; }
    // A copy of the catalogue object's own reference.
    void SetProductIDPtr(const IDPTR& ref) { m_Product = ref; }

    // Set: ORs the bits in; clear: takes them out. A value other than -1 is stored under (set)
    // or removed from (clear) the key bits.
    void SetRejected(quint32 bits, bool set = true, int value = -1);
    // Any of the bits set; the value stored under the key bits into pValue when there is one.
    bool IsRejected(quint32 bits, int* pValue = nullptr) const;
    // The value under the key bits, -1 without one.
    int GetRejectValue(quint32 bits) const;
    quint32 GetCriteria() const { return m_uCriteria; }

    int GetCompatibilityMask() const { return m_iCompatibilityMask; }
    void SetCompatibilityMask(int mask) { m_iCompatibilityMask = mask; }
    // Percent: the price index, or a primary vessel's share of its unit's package price.
    double GetPriceIndex() const { return m_dPriceIndex; }
    void SetPriceIndex(double percent) { m_dPriceIndex = percent; }
    // Vessels: the volume surplus VNDelta (m3); units: the pressure reserve (Pa).
    double GetValue1() const { return m_dValue1; }
    void SetValue1(double v) { m_dValue1 = v; }
    // Units: qNmax of the curve (m3/s).
    double GetValue2() const { return m_dValue2; }
    void SetValue2(double v) { m_dValue2 = v; }

    // Appends the texts and sets the has-texts flag when there is any.
    void AddMessages(const QStringList& texts);
    bool HasMessages() const { return m_bHasMessages; }
    // Flags a product rejected through texts held elsewhere (a combination's parts).
    void SetHasMessages() { m_bHasMessages = true; }
    int GetMessageCount() const { return int(m_Messages.size()); }
    // The first text, the cursor then on the second; empty without texts.
    QString GetFirstMessage();
    // The text at the cursor, then on; empty past the last.
    QString GetNextMessage();

private:
    int m_iKind;
    IDPTR m_Product;
    quint32 m_uCriteria = 0;
    int m_iCompatibilityMask = 0;
    double m_dPriceIndex = 0;
    bool m_bHasMessages = false;
    QStringList m_Messages;
    int m_iMessageCursor = 0;
    std::map<int, int> m_Values;
    double m_dValue1 = 0;
    double m_dValue2 = 0;
};

// An expansion vessel: n in parallel (the primary plus n - 1 secondary or further vessels).
class CSelectedVssl : public CSelectedPMBase {
public:
    CSelectedVssl() : CSelectedPMBase(eVessel) {}

    int GetNbreOfVssl() const { return m_iNbreOfVssl; }
    void SetNbreOfVssl(int n) { m_iNbreOfVssl = n; }
    // Initial pressure with the input's water reserve, Pa.
    double GetInitialPressure() const { return m_dInitialPressure; }
    void SetInitialPressure(double p) { m_dInitialPressure = p; }
    // Optimised initial pressure, Pa, and the optimised water reserve it holds, m3.
    double GetIniPressOpt() const { return m_dIniPressOpt; }
    void SetIniPressOpt(double p) { m_dIniPressOpt = p; }
    double GetWaterReserveOpt() const { return m_dWaterReserveOpt; }
    void SetWaterReserveOpt(double v) { m_dWaterReserveOpt = v; }
    // Percent of the unit's package price taken by the n - 1 secondary vessels.
    double GetSecVsslPriceIndex() const { return m_dSecVsslPriceIndex; }
    void SetSecVsslPriceIndex(double percent) { m_dSecVsslPriceIndex = percent; }

private:
    int m_iNbreOfVssl = 0;
    double m_dInitialPressure = 0;
    double m_dIniPressOpt = 0;
    double m_dWaterReserveOpt = 0;
    double m_dSecVsslPriceIndex = 0;
};

// A compressor-based unit.
class CSelectedDravano : public CSelectedPMBase {
public:
    CSelectedDravano() : CSelectedPMBase(eCompressorUnit) {}
};

// A pump-based unit and the buffer vessel it needs (empty when none or none is known).
class CSelectedMeltiro : public CSelectedPMBase {
public:
    CSelectedMeltiro() : CSelectedPMBase(ePumpUnit) {}
    const IDPTR& GetBufferVesselIDPtr() const { return m_BufferVessel; }
    void SetBufferVesselIDPtr(const IDPTR& ref) { m_BufferVessel = ref; }

private:
    IDPTR m_BufferVessel;
};

// A vacuum degasser and how many work in parallel.
class CSelectedSkelo : public CSelectedPMBase {
public:
    CSelectedSkelo() : CSelectedPMBase(eDegasser) {}
    int GetNumberOfDevices() const { return m_iNumberOfDevices; }
    void SetNumberOfDevices(int n) { m_iNumberOfDevices = n; }

private:
    int m_iNumberOfDevices = 0;
};

// A make-up device sold with a water-treatment cartridge: owns its two parts (kind 4 each).
class CSelectedWaterTreatmentCombination : public CSelectedPMBase {
public:
    CSelectedWaterTreatmentCombination();
    ~CSelectedWaterTreatmentCombination() override;
    // Its own bits and those of both parts.
    void ResetFlags() override;

    CSelectedPMBase* GetMakeUpPart() const { return m_pMakeUp; }
    CSelectedPMBase* GetRefillPart() const { return m_pRefill; }
    CDB_Set* GetSet() const { return m_pSet; }
    void SetSet(CDB_Set* pSet) { m_pSet = pSet; }

private:
    CSelectedPMBase* m_pMakeUp;
    CSelectedPMBase* m_pRefill;
    CDB_Set* m_pSet = nullptr;
};
