#pragma once
// The circulating fluid: plain water, water with an additive of the catalogue at a concentration,
// or a fluid whose properties the user gives. CWaterChar is the plain record embedded wherever a
// fluid is needed; CDS_WaterCharacteristic is the stored object that holds one (PARAM_WC for the
// selections, PROJ_WC for the network, the fluids of the quick measurements).
//
// Invariant: both IDs hold at most 23 characters. For the family "OTHER_ADDIT" density,
// viscosity, specific heat and freezing point are the user's own and never recomputed; for any
// other family they are the values last computed from the catalogue's additive characteristic
// (CDB_AdditCharacteristic, reached through the additive's first ID text). Values are SI: degC,
// % by weight, kg/m3, m2/s, J/(kg K).

#include "core/data.h"

#include <QString>

class CBinIStream;
class CBinOStream;
class CDB_AdditCharacteristic;

class CWaterChar {
public:
    static constexpr quint8 kVersion = 1;

    // Water at 20 degC.
    CWaterChar() { SetDefault(); }

    // "WATER_ADDIT", "WATER", 20 degC, 0 %, 998.2 kg/m3, 1.004e-6 m2/s, 4182 J/(kg K), freezing at
    // 0 degC, specific heat not known.
    CWaterChar& SetDefault();

    const QString& GetAdditFamID() const { return m_AdditFamID; }
    const QString& GetAdditID() const { return m_AdditID; }
    double GetTemp() const { return m_dTemp; }
    double GetPcWeight() const { return m_dPcWeight; }
    double GetDens() const { return m_dDens; }
    double GetKinVisc() const { return m_dKinVisc; }
    double GetSpecifHeat() const { return m_dSpecifHeat; }
    double GetTfreez() const { return m_dTfreez; }
    bool IsSpecifHeatKnown() const { return m_bSpecifHeatKnown; }
    // The user-defined fluid ("OTHER_ADDIT"), whose properties are never recomputed.
    bool IsOtherFluid() const;

    // Plain stores (IDs cut to 23 characters); none of them recomputes the properties.
    void SetAdditFamID(const QString& ID) { m_AdditFamID = CutID(ID); }
    void SetAdditID(const QString& ID) { m_AdditID = CutID(ID); }
    void SetPcWeight(double v) { m_dPcWeight = v; }
    void SetDens(double v) { m_dDens = v; }
    void SetKinVisc(double v) { m_dKinVisc = v; }
    void SetSpecifHeat(double v) { m_dSpecifHeat = v; }
    void SetTfreez(double v) { m_dTfreez = v; }
    void SetSpecifHeatKnown(bool b) { m_bSpecifHeatKnown = b; }
    // True, and t stored, only when t differs from the stored temperature.
    bool SetTemp(double t);

    // The characteristic of the additive in the catalogue; null for "OTHER_ADDIT", an additive
    // the catalogue lacks or one whose first ID text names no characteristic.
    CDB_AdditCharacteristic* GetAdditChar() const;
    // Recomputes every property at the temperature and concentration (-1.0: the stored one) from
    // the catalogue; false, nothing changed, for "OTHER_ADDIT" or without characteristic.
    bool UpdateFluidProps(double temperature, double concentration = -1.0);
    // Stores the temperature, the concentration and the table's properties there; false, nothing
    // changed, without characteristic, for one named "OTHER_ADDIT" or where the table has no
    // values (concentration outside it, no data).
    bool ComputeFromAdditChar(CDB_AdditCharacteristic* pChar, double temperature, double concentration);
    // The limit test before a temperature is accepted: 0 user fluid, no characteristic or below the
    // table; 1 within the table; 2 below the freezing point (temperature raised to it); 3 above
    // the table (temperature lowered to its top); 4 concentration outside the table (a given
    // concentration set to the table's highest).
    int CheckTemperature(double& temperature, double* pConcentration = nullptr) const;
    // The bounds the fluid dialog holds its entries to, for a fluid that comes from outside (an
    // instrument, a plant file): every value finite, the temperature not below absolute zero,
    // density, viscosity and specific heat above 0 and a concentration of 0 to 100 %; a catalogue
    // fluid also neither below its freezing point nor above or outside its additive's table. The
    // dialog sets no upper bound for the user's own fluid, so that one is held to what any liquid
    // respects, far beyond every real one: at most 1000 degC, density 1 to 25000 kg/m3, kinematic
    // viscosity 1e-9 to 1 m2/s, specific heat 10 to 100000 J/(kg K).
    bool IsWithinPhysicalRanges() const;
    // Relative expansion between the two temperatures at the stored concentration; 0 without
    // characteristic or where the table has no values.
    double GetExpansionCoeff(double t1, double t2) const;
    // Vapour pressure above that at 100 degC, Pa; 0 below 100 degC or without characteristic.
    double GetVapourPressure(double t) const;

    CWaterChar& Copy(const CWaterChar& other);
    // IDs exactly (case-sensitive), the six values and the flag; without temperature the
    // temperatures are left out.
    bool IsEqual(const CWaterChar& other, bool withTemperature = true) const;
    bool IsDifferent(const CWaterChar& other) const { return !IsEqual(other); }

    // Line 1 names the fluid, line 2 gives its temperature in the user's unit.
    void BuildFluidTexts(QString& line1, QString& line2, const QString& waterCaption, const QString& fluidCaption,
                         const QString& percentCaption, const QString& temperatureCaption, bool withWaterPrefix) const;
    // BuildFluidTexts with the program's captions and the water prefix.
    void BuildWaterStrings(QString& line1, QString& line2) const;
    // The fluid's name, its detail (concentration or the user's values; may be empty) and its
    // temperature, each in its own text.
    void BuildShortDescription(QString& name, QString& detail, QString& temperature) const;

    // Record version 1, version byte first.
    void Write(CBinOStream& out) const;
    // Without versionKnown the version byte comes first (a version-1 CDS_WaterCharacteristic
    // embedded the record without it). False, record unchanged, for a version other than 1, an
    // ID over 23 characters or a short stream. A catalogue fluid is then recomputed from the current catalogue; one whose family
    // or additive the catalogue lacks becomes "OTHER_ADDIT"/"OTHER_FLUID" with its stored values.
    bool Read(CBinIStream& in, bool versionKnown = false);

private:
    // The additive's own text (translated), empty when the catalogue lacks it.
    QString GetAdditText() const;
    QString FormatUserValues() const;

    QString m_AdditFamID;
    QString m_AdditID;
    double m_dTemp = 0;
    double m_dPcWeight = 0;
    double m_dDens = 0;
    double m_dKinVisc = 0;
    double m_dSpecifHeat = 0;
    double m_dTfreez = 0;
    bool m_bSpecifHeatKnown = false;
};

// A stored fluid. Its setters store and mark the database modified only when the value differs;
// none recomputes the properties (callers run UpdateFluidProps after changing the temperature or
// concentration of a catalogue fluid). Record version 2: u8 2, the CData part, the CWaterChar
// record with its version byte; version 1 embedded the record without it.
class CDS_WaterCharacteristic : public CData {
    TV_DECLARE_CLASS(CDS_WaterCharacteristic)
public:
    static constexpr quint8 kVersion = 2;

    CDS_WaterCharacteristic(CDataBase* pDB, const QString& ID);

    // Fluids are copied through CWaterChar::Copy on the embedded record.
    void Copy(CData*) const override {}
    void DropReferences() override {}
    void Write(CBinOStream& out) const override;
    // False for a version other than 1 or 2 or a record that does not read (the embedded one
    // included).
    bool Read(CBinIStream& in) override;

    const CWaterChar* GetpWC() const { return &m_WC; }
    CDB_AdditCharacteristic* GetAdditChar() const { return m_WC.GetAdditChar(); }
    // As CWaterChar::UpdateFluidProps; marks the database modified when a value changed.
    bool UpdateFluidProps(double temperature, double concentration = -1.0);

    // Takes the whole fluid (CWaterChar::Copy); marks the database modified when it differed.
    void SetWC(const CWaterChar& wc);
    void SetAdditFamID(const QString& ID);
    void SetAdditID(const QString& ID);
    void SetTemp(double t);
    void SetPcWeight(double v);
    void SetDens(double v);
    void SetKinVisc(double v);
    void SetSpecifHeat(double v);
    void SetTfreez(double v);
    void SetSpecifHeatKnown(bool b);

private:
    void MarkModified();

    CWaterChar m_WC;
};
