#pragma once
// CPump: the pump of a module whose scheme has one. It holds the minimum head the module's
// sizing finds (m_dHmin), the head the user sets (m_dHpump), a description and a curve that
// the record carries but the computation does not use. Invariants: owned by its module; heads
// in Pa; the curve's keys are unique and ascending.

#include <QString>

#include <map>

class CBinIStream;
class CBinOStream;
class CDS_HydroMod;

class CPump {
public:
    static constexpr quint8 kVersion = 2;
    static constexpr int kMaxDescription = 1023;

    explicit CPump(CDS_HydroMod* pParent) : m_pParent(pParent) {}
    virtual ~CPump() = default;
    CPump(const CPump&) = delete;
    CPump& operator=(const CPump&) = delete;

    virtual void DropData(CBinOStream& out, int depth) const;

    // Marks modified; tells nobody.
    void SetHmin(double h);
    // Stored and marked modified even when unchanged; with notify the module gets eceResize.
    void SetHpump(double h, bool notify);
    // Description and both heads (not the curve), then eceResize to the destination's module.
    void CopyTo(CPump* pDest) const;
    // u8 version 2, description, the heads, i32 n and n (key, value) pairs, then the speed
    // control's u16 sensor circuit uid and its f64 minimum Dp setting (version 1 ends before
    // them: no sensor). Read: false for another version, a short record, a refused text or a
    // count beyond the bytes left, and the pump keeps what it had; a repeated key keeps the last
    // value read.
    void Write(CBinOStream& out) const;
    bool Read(CBinIStream& in);

    CDS_HydroMod* GetpParent() const { return m_pParent; }
    const QString& GetDescription() const { return m_Description; }
    void SetDescription(const QString& text) { m_Description = text; }
    // A variable-speed pump's differential-pressure sensor: the uid of the circuit below the
    // module where it sits (0 none) and the minimum Dp setting, Pa.
    quint16 GetVspSensorUid() const { return m_VspSensorUid; }
    double GetVspMinDp() const { return m_dVspMinDp; }
    void SetVspSensor(quint16 circuitUid, double minDp);
    const std::map<double, double>& GetCurve() const { return m_Curve; }
    std::map<double, double>& GetCurve() { return m_Curve; }

    // Read directly by the network sheet, the reports and the circuit wizard.
    double m_dHmin = 0.0;
    double m_dHpump = 0.0;

private:
    void MarkModified() const;

    CDS_HydroMod* m_pParent;
    QString m_Description;
    std::map<double, double> m_Curve;
    quint16 m_VspSensorUid = 0;
    double m_dVspMinDp = 0.0;
};
