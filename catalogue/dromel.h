#pragma once
// Control units of pressurisation and degassing equipment: compressor units, pump units, vacuum
// degassers and water make-up units; and the units that also degas and refill, with their
// system-volume and working-pressure limits and their refill group.

#include "catalogue/bodylines.h"
#include "catalogue/product.h"

#include <QString>
#include <vector>

class CDB_Dromel : public CDB_Product {
    TV_DECLARE_CLASS(CDB_Dromel)
public:
    // Kinds of unit, one bit each so that a set of kinds is one mask.
    enum DromelType {
        kOther = 1,
        kCompressor = 2,
        kPumpT = 4,
        kPumpMQ = 8,
        kVacuumDegasser = 16,
        kWaterMakeUp = 32,
    };
    static constexpr int kMaxIPxx = 7;

    CDB_Dromel(CDataBase* pDB, const QString& ID) : CDB_Product(pDB, ID) {}
    ~CDB_Dromel() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    // The entry resolved (the list keeps it); empty outside the list.
    IDPTR GetPowerSupplyIDPtr(int index) const;
    int GetPowerSupplyCount() const { return int(m_PowerSupplyIDs.size()); }
    // The supplies' texts joined by "; "; "-" without any.
    QString GetPowerSupplyStr() const;
    IDPTR GetFrequencyIDPtr() const { return FollowRef(m_FrequencyID.ID, GetDB()); }
    IDPTR GetPumpCompressCurveIDPtr() const { return FollowRef(m_PumpCompressCurveID.ID, GetDB()); }
    IDPTR GetBrumoIDPtr() const { return FollowRef(m_BrumoID.ID, GetDB()); }
    IDPTR GetBufferVesselIDPtr() const { return FollowRef(m_BufferVesselID.ID, GetDB()); }
    IDPTR GetWaterTreatmentCombIDPtr() const { return FollowRef(m_WaterTreatmentCombID.ID, GetDB()); }

    // Bits 0 to 3 of Functions that are set.
    int GetNbrOfFunctions() const;
    int GetDromelType() const;
    // The size of the expansion pipe (a size of the product database) for the application
    // (cooling or heating), the installed power (W), the static height (m) and the length of
    // the expansion pipe (m); empty when no rule gives one.
    IDPTR GetConnectionSizeIDPtr(bool cooling, double installedPower, double staticHeight, double pipeLength) const;

    const QString& GetIPxx() const { return m_IPxx; }
    // Power in W, sound pressure level in dB, sizes in m, weight in kg; -1 when not given.
    double GetPower() const { return m_dPower; }
    double GetSoundPressureLevel() const { return m_dSoundPressureLevel; }
    int GetNbrPumpCompressor() const { return m_iNbrPumpCompressor; }
    double GetHeight() const { return m_dHeight; }
    double GetWidth() const { return m_dWidth; }
    double GetDepth() const { return m_dDepth; }
    double GetWeight() const { return m_dWeight; }
    // Double quotes removed, at most 7 characters kept.
    void SetIPxx(const QString& text);
    void SetPowerSupplyIDs(const QString& text);
    void SetFrequencyID(const QString& ID) { bodylines::SetRef(m_FrequencyID, ID); }
    void SetPumpCompressCurveID(const QString& ID) { bodylines::SetRef(m_PumpCompressCurveID, ID); }
    void SetBrumoID(const QString& ID) { bodylines::SetRef(m_BrumoID, ID); }
    void SetBufferVesselID(const QString& ID) { bodylines::SetRef(m_BufferVesselID, ID); }
    void SetWaterTreatmentCombID(const QString& ID) { bodylines::SetRef(m_WaterTreatmentCombID, ID); }

    double m_dPower = -1;
    double m_dSoundPressureLevel = -1;
    int m_iNbrPumpCompressor = -1;
    double m_dAccuracy = -1;
    int m_iInstallationLayout = 0;
    double m_dHeight = -1;
    double m_dWidth = -1;
    double m_dDepth = -1;
    double m_dWeight = -1;
    int m_iFunctions = 0;
    int m_iDromelVariant = 0;
    double m_dTmaxWaterMakeUp = -1;

protected:
    // The whole block of this level, its opening line included, as a derived body holds it.
    void ReadDromelBlock(CBinIStream& in, int& lineCounter);
    void ReadDromelRest(CBinIStream& in, int& lineCounter);
    void WriteDromelBlock(CBinOStream& out, const QString& indent) const;
    // This level's own key lines.
    bool SetDromelKey(const bodylines::CKeyLine& key);

private:
    QString m_IPxx;
    mutable std::vector<IDPTR> m_PowerSupplyIDs;
    mutable IDPTR m_FrequencyID;
    mutable IDPTR m_PumpCompressCurveID;
    mutable IDPTR m_BrumoID;
    mutable IDPTR m_BufferVesselID;
    mutable IDPTR m_WaterTreatmentCombID;
};

class CDB_DromelBrumoSkelo : public CDB_Dromel {
    TV_DECLARE_CLASS(CDB_DromelBrumoSkelo)
public:
    CDB_DromelBrumoSkelo(CDataBase* pDB, const QString& ID) : CDB_Dromel(pDB, ID) {}
    ~CDB_DromelBrumoSkelo() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    // "min-max" in the user's pressure unit without its name; "-" when an end is undefined.
    QString GetWorkingPressRangeStr() const;
    IDPTR GetRefillGroupIDPtr() const { return FollowRef(m_RefillGroupID.ID, GetDB()); }
    void SetRefillGroupID(const QString& ID) { bodylines::SetRef(m_RefillGroupID, ID); }
    bool IsRefillable() const { return m_iRefillable != 0; }

    double m_dSystemVolume = -1;
    double m_dWorkingPressRangeMin = 0;
    double m_dWorkingPressRangeMax = 0;
    double m_dFlowWaterMakeUp = -1;
    double m_dKvs = -1;
    int m_iRefillable = 0;

private:
    mutable IDPTR m_RefillGroupID;
};
