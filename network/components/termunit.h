#pragma once
// CTermUnit: the load at the end of a circuit. It holds how the user defines the design flow
// (the flow, a power and a temperature difference, or a power with supply and return
// temperatures) and the load's pressure drop (a Dp, a Kv or Cv, a zeta with a diameter, or a
// reference point), turns them into a flow and a Dp with the circuit's fluid, and tells its
// module when the definition changes. Invariants: owned by its module, never outliving it;
// values are SI (m3/s, W, degC, K, Pa, Kv in m3/h at 1 bar, m); the fluid is never stored but
// read from the module on every computation; DBL_MAX given to a setter keeps the stored value.

#include <QString>

class CBinIStream;
class CBinOStream;
class CDS_HydroMod;

enum TUQType : int { etuqFlow = 0, etuqPdT = 1, etuqPTsTr = 2 };
enum TUDpType : int { etudpDp = 1, etudpKv = 2, etudpCv = 3, etudpDzeta = 4, etudpQDpRef = 5 };

class CTermUnit {
public:
    static constexpr quint8 kVersion = 3;
    static constexpr quint8 kMemVersion = 1;
    // Characters of a description the project record keeps (its reader's buffer less the zero).
    static constexpr int kMaxDescription = 1023;

    explicit CTermUnit(CDS_HydroMod* pParent);
    virtual ~CTermUnit() = default;
    CTermUnit(const CTermUnit&) = delete;
    CTermUnit& operator=(const CTermUnit&) = delete;

    virtual void DropData(CBinOStream& out, int depth) const;

    // Design flow (m3/s), power (W) and the Dp at that flow (Pa); 0 when an input is missing.
    double GetQ() const;
    double GetPower() const;
    double GetDp() const;
    // The mode and its inputs (see the setters); absent out-parameters are skipped.
    double GetQInputs(int* pMode = nullptr, double* pA = nullptr, double* pB = nullptr, double* pC = nullptr) const;
    double GetDpInputs(int* pMode = nullptr, double* pA = nullptr, double* pB = nullptr) const;

    // The flow itself. A flow not above 0 is stored but tells nobody and marks nothing.
    void SetQ(double q, bool notify);
    // Power with a temperature difference, or with supply and return temperatures; both always
    // hand the flow to the module and send eceTUQ.
    void SetPdT(double P, double dT);
    void SetPTsTr(double P, double Ts, double Tr);
    // Mode 1 Dp (second value kept), 2-3 Kv (second value 0), 4 zeta and diameter, 5 DpRef and
    // qRef; another mode stores no value. Always marks modified.
    void SetDp(int mode, double a, double b, bool notify);
    // Marks modified whether the text changed or not.
    void SetDescription(const QString& text);
    // Complete enough to compute the circuit.
    bool IsDefined() const;
    // The definition through the destination's setters, then the flag and dialog values.
    void CopyTo(CTermUnit* pDest) const;

    // The project record, version 3. Read takes versions 1 to 3; false for another version, a
    // short record or a refused text, and the unit keeps what it had. Read never notifies.
    void Write(CBinOStream& out) const;
    bool Read(CBinIStream& in);
    // The instrument's block (version 1, 53 bytes plus the text); nothing without stream.
    void WriteToMemFile(CBinOStream* pOut) const;
    // False for no bytes, a wrong version or a short block; the unit then keeps what it had.
    // The power of a power definition is reconciled with the flow set before reading.
    bool ReadFromMemFile(const char* pBytes, qint64 size);

    const QString& GetDescription() const { return m_Description; }
    int GetQType() const { return m_eQType; }
    int GetDpType() const { return m_eDpType; }
    bool IsParentModule() const { return m_bParentIsModule; }
    void SetParentIsModule(bool b) { m_bParentIsModule = b; }
    CDS_HydroMod* GetpParent() const { return m_pParent; }

    // Written by the module's flow computation.
    double m_dReferenceQ = 0.0;
    double m_dPrimaryQ = 0.0;
    // What the network's dialogs last entered, kept to pre-fill a mode switch; never stored.
    double m_dDT = 0.0, m_dTs = 0.0, m_dTr = 0.0, m_dKv = 0.0, m_dCv = 0.0, m_dQRef = 0.0, m_dDpRef = 0.0,
           m_dDzeta = 0.0, m_dDiameter = 0.0;

private:
    // The module's density and specific heat; false without fluid.
    bool Fluid(double& rho, double& cp) const;
    void MarkModified() const;
    void Notify(int event) const;
    // The flow after a power definition, handed to the module.
    void FlowChanged();
    // The Dp and flow blocks of the project record.
    bool ReadDefinition(CBinIStream& in, int version);

    bool m_bParentIsModule = false;
    CDS_HydroMod* m_pParent;
    QString m_Description;
    qint32 m_eQType = etuqFlow;
    double m_dQDef1 = 0.0;
    double m_dQDef2 = 0.0;
    double m_dQDef3 = 0.0;
    qint32 m_eDpType = etudpDp;
    double m_dDpDef1 = 0.0;
    double m_dDpDef2 = 0.0;
};
