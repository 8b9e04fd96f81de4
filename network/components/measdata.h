#pragma once
// CDS_HydroMod::CMeasData: one measurement of a module's circuit by a hand-held instrument: the
// quick measurements, the measured valve and its opening, the design values the instrument
// used, the results of its balancing method and, for the newer instrument, its records of the
// measured pipes and terminal unit. Flow, power, Kv and design Dp are derived on demand from
// the stored values and the catalogue. Invariants: the record owns its three exchange records
// (each may be none); values are SI (Pa, m3/s, degC, K, Kv in m3/h at 1 bar); times are 32-bit
// seconds since 1970, 0 none; a temperature of -273.15 is not measured. The importers set the
// members directly; the record never notifies its module.

#include "network/components/components.h"
#include "network/hmxpipe.h"
#include "project/waterchar.h"

#include <memory>

class CDB_KelProduct;
class CDB_ValveCharacteristic;

class CDS_HydroMod::CMeasData : public CDS_HydroMod::CBase {
public:
    static constexpr quint8 kVersion = 6;
    enum Instrument { KORDEL = 0, VANTRIX = 1 };
    static constexpr int QMundef = 0;
    static constexpr int QMDp = 1;
    static constexpr int QMFlow = 2;
    static constexpr int QMTemp = 4;
    static constexpr int QMPower = 8;
    static constexpr int QMDpl = 16;
    enum Locate { undef = 0, InPrimary = 1, InSecondary = 2, InBypass = 3 };
    enum Mode { Kelmode = 0, Kvmode = 1 };
    enum Sensor { DTS2onDPS = 0, DTS1onDPS = 1, DTSonHH = 2, DTSRef = 3 };
    // The newer instrument numbers its probes the other way round (0 the hand-held's own, 1 and
    // 2 the Dp sensor's probes 1 and 2, 3 the reference): the sensor of an instrument index, and
    // the instrument index of a sensor, since the swap is its own inverse. Other values pass.
    static constexpr int InstrumentSensor(int index)
    {
        return index == 0 ? DTSonHH : index == 2 ? DTS2onDPS : index;
    }
    enum Balanced {
        ekelbmNoBalancing = 0,
        ekelbmKelBalPlus = 1,
        ekelbmKelBalWireless = 2,
        ekelbmKelBalPlusStarted = 3,
        ekelbmKelBalWirelessStarted = 4,
        ekelbmForced = 5
    };

    // Water, temperatures unmeasured, sensors undefined, three empty exchange records.
    explicit CMeasData(CDS_HydroMod* pParent);
    ~CMeasData() override;

    // m_dT[index] for 0..3, -273.15 for any other index.
    double GetT(int index) const;
    // The flow (m3/s) through the measured valve at an opening and a Dp (Pa); 0 when an input
    // is missing.
    double ComputeFlow(double opening, double dp) const;
    // The newer instrument's flow from its opening and Dp; the older one's m_qf.
    double GetMeasFlow() const;
    double GetOpening() const;
    // W from the measured flow and |T(sensor 1) - T(sensor 2)|; 0 when an input is missing.
    double GetMeasPower() const;
    // The valve's Kv at the measured opening in the user's unit; empty when unknown.
    QString GetKvText() const;
    // The valve's Dp at the design flow and opening, Pa; 0 when unknown.
    double GetDesignDp() const;

    // Version 6 (field order of the project record).
    void Write(CBinOStream& out) const override;
    // Versions 1 to 6; a record of no location (undef) is read as InPrimary. False for another
    // version, a short record, an ID over 23 characters, or a fluid or exchange record that does
    // not read; fields read before the failure keep their new values.
    bool Read(CBinIStream& in) override;
    void DropData(CBinOStream& out, int depth) const override;

    // Replace an exchange record (the old one deleted); null leaves none.
    void SetDistribPipeX(std::unique_ptr<CHMXPipe> p) { m_pDistribPipeX = std::move(p); }
    void SetCircuitPipeX(std::unique_ptr<CHMXPipe> p) { m_pCircuitPipeX = std::move(p); }
    void SetTermUnitX(std::unique_ptr<CHMXTU> p) { m_pTermUnitX = std::move(p); }
    CHMXPipe* GetDistribPipeX() const { return m_pDistribPipeX.get(); }
    CHMXPipe* GetCircuitPipeX() const { return m_pCircuitPipeX.get(); }
    CHMXTU* GetTermUnitX() const { return m_pTermUnitX.get(); }

    qint32 m_MeasDateAndTime = 0;
    qint32 m_KelBalDateAndTime = 0;
    qint32 m_Instrument = KORDEL;
    qint32 m_QMType = QMundef;
    qint32 m_Locate = undef;
    qint32 m_Mode = Kelmode;
    QString m_KelPID;
    double m_dKv = 0.0;
    CWaterChar m_WaterChar;
    double m_dMeasDp = 0.0;
    double m_dMeasDpl = 0.0;
    double m_dCurOpening = 0.0;
    double m_dT[4] = {-273.15, -273.15, -273.15, -273.15};
    qint32 m_UsedDTSensor[2] = {-1, -1};
    double m_dDesignQ = 0.0;
    double m_dDesignOpening = 0.0;
    double m_dDesignDT = 0.0;
    qint32 m_eBalanced = ekelbmNoBalancing;
    bool m_bKelBalMeasCompleted = false;
    double m_dKelBalOpening_1 = 0.0;
    double m_dKelBalMeasDp_1 = 0.0;
    double m_dKelBalMeasDp_2 = 0.0;
    double m_dKelBalOpeningResult = 0.0;
    double m_DpPVKelBal = 0.0;
    double m_dKelBalDistribDp = 0.0;
    double m_dKelBalCircuitDp = 0.0;
    double m_qf = 0.0;
    double m_qKelBal1 = 0.0;

private:
    // The catalogue valve m_KelPID names; null for an empty or unknown ID.
    const CDB_KelProduct* Product() const;
    const CDB_ValveCharacteristic* Characteristic() const;
    // An opening as the dump shows it (the characteristic's decimals).
    QString FormatOpening(double opening) const;

    std::unique_ptr<CHMXPipe> m_pDistribPipeX;
    std::unique_ptr<CHMXPipe> m_pCircuitPipeX;
    std::unique_ptr<CHMXTU> m_pTermUnitX;
};
