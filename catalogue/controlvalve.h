#pragma once
// The maker's control valves (two-, three- and four-way, plain or with balancing function): a
// regulating valve with the nominal Kvs, stroke, rangeability and leakage, and references to its
// close-off characteristic, the table of actuators that fit it, its adapters and its control
// properties. It answers which actuators and adapters fit and how fail-safe functions combine.

#include "catalogue/valves.h"
#include "core/textdb.h"

#include <QString>
#include <map>

class CDB_Accessory;
class CDB_Actuator;
class CDB_CloseOffChar;
class CTableSet;

class CDB_ControlValve : public CDB_RegulatingValve {
    TV_DECLARE_CLASS(CDB_ControlValve)
public:
    // How the adapter list of the valve is shown.
    enum AdapterListMode : int {
        eCVAdapterListNA = -1,
        eCVAdapterListNormal = 0,
        eCVAdapterListSpecial = 1,
    };
    // The owner tables of the control-valve families, as GetCvTableType numbers them.
    enum CvTableType : int {
        eCvTableNone = -1,
        eCvTableCv = 0,
        eCvTableBCv = 1,
        eCvTablePICv = 2,
        eCvTableTrv = 3,
        eCvTableDpCBCv = 5,
    };

    using ActuatorMap = std::multimap<double, CDB_Actuator*>;

    CDB_ControlValve(CDataBase* pDB, const QString& ID);
    ~CDB_ControlValve() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void DropReferences() override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    // The references below answer "NO_ID" as no reference at all.
    IDPTR GetActuatorGroupIDPtr() const override { return IsNoID(m_ActuatorGroupID.ID) ? IDPTR() : FollowRef(m_ActuatorGroupID.ID, GetDB()); }
    IDPTR GetCvAdapterGroupIDPtr() const override { return IsNoID(m_CvAdapterGroupID.ID) ? IDPTR() : FollowRef(m_CvAdapterGroupID.ID, GetDB()); }
    CDB_ControlProperties* GetCtrlProp() const override;
    // The largest Kv of the valve characteristic when it has a curve, else the stored Kvs.
    double GetKvs() const override;
    // Only a plain control valve answers these: every derived kind is neither.
    bool IsCv() const override;
    bool IsBCv() const override;
    // The set table of the valve's actuator sets; null when the database has none.
    virtual CTableSet* GetActrSetTab() const;

    IDPTR GetCloseOffCharIDPtr() const { return IsNoID(m_CloseOffCharID.ID) ? IDPTR() : FollowRef(m_CloseOffCharID.ID, GetDB()); }
    IDPTR GetCtrlPropIDPtr() const { return IsNoID(m_CtrlPropID.ID) ? IDPTR() : FollowRef(m_CtrlPropID.ID, GetDB()); }
    CDB_CloseOffChar* GetCloseOffChar() const;

    // By the valve's owner table; eCvTableNone for another table or none.
    int GetCvTableType() const;
    // "-" when the rangeability is not positive, else the text as the catalogue gives it.
    QString GetRangeabilityStr() const;
    // The valve's fail-safe function for an actuator's (0 none, 1 closing, 2 opening): the
    // control properties' fail-safe direction 0 swaps closing and opening.
    int GetValveFailSafe(int actuatorFailSafe) const;
    // The actuator's fail-safe function that gives the valve's; -1 when it cannot be said.
    int GetActrFailSafe(int valveFailSafe) const;
    static QString GetFailSafeStr(int valveFailSafe);

    bool IsActuatorFitting(const CDB_Actuator* pActuator) const;
    // Copies into pOut, once each and in the actuator table's order, the actuators of pIn that
    // fit the valve; the size of pOut.
    int GetCompatibleActuators(const ActuatorMap* pIn, ActuatorMap* pOut) const;
    // The adapter that joins the valve to the actuator; with useSets, a set of the two names it.
    CDB_Accessory* GetMatchingAdapter(const CDB_Actuator* pActuator, bool useSets) const;

    double GetStoredKvs() const { return m_dKvs; }
    double GetStroke() const { return m_dStroke; }
    double GetRangeability() const { return m_dRangeability; }
    const QString& GetRangeabilityText() const { return m_RangeabilityText; }
    double GetLeakageRate() const { return m_dLeakageRate; }
    int GetAdapterListMode() const { return m_iAdapterListMode; }
    const QString& GetCloseOffCharID() const { return m_CloseOffCharID.ID; }
    const QString& GetActuatorGroupID() const { return m_ActuatorGroupID.ID; }
    const QString& GetCvAdapterGroupID() const { return m_CvAdapterGroupID.ID; }
    const QString& GetCtrlPropID() const { return m_CtrlPropID.ID; }

    void SetKvs(double v) { m_dKvs = v; }
    void SetStroke(double v) { m_dStroke = v; }
    void SetLeakageRate(double v) { m_dLeakageRate = v; }
    void SetAdapterListMode(int mode) { m_iAdapterListMode = mode; }
    void SetCloseOffCharID(const QString& ID) { SetIDOf(m_CloseOffCharID, ID); }
    void SetActuatorGroupID(const QString& ID) { SetIDOf(m_ActuatorGroupID, ID); }
    void SetCvAdapterGroupID(const QString& ID) { SetIDOf(m_CvAdapterGroupID, ID); }
    void SetCtrlPropID(const QString& ID) { SetIDOf(m_CtrlPropID, ID); }
    // The text as written (a leading ">" kept); the number is the text without its '>' signs.
    void SetRangeabilityText(const QString& text);

protected:
    // This level's whole block (its opening line included), as a derived body nests it.
    void ReadControlValveBlock(CBinIStream& in, int& lineCounter);

    // The special kinds' own parts after this level's: their characteristic ID and, for the kinds
    // that have one, a description (pDescription null for the others).
    // The body after the first line; false when it was the inheriting form (nothing else read).
    bool ReadKindText(CBinIStream& in, int& lineCounter, QString& ID, QString* pDescription);
    void WriteKindText(CBinOStream& out, const QString& indent, const char* className, const QString& ID,
                       const QString* pDescription) const;
    void WriteKindRecord(CBinOStream& out, quint8 version, const QString& ID, const QString* pDescription) const;
    // A version byte from 1 to maxVersion (exactly maxVersion when exact), this level's record, then
    // the kind's strings; the reference takes the ID unresolved, and nothing changes on failure.
    bool ReadKindRecord(CBinIStream& in, quint8 maxVersion, bool exact, CCharRef& ref, QString* pDescription);

private:
    void SetIDOf(IDPTR& ref, const QString& ID);
    void ReadControlValveRest(CBinIStream& in, int& lineCounter);
    // The control properties' fifth value; -1 without control properties.
    int FailSafeDirection() const;

    double m_dKvs = 0;
    double m_dStroke = 0;
    QString m_RangeabilityText;
    double m_dRangeability = 0;
    double m_dLeakageRate = 0;
    mutable IDPTR m_CloseOffCharID;
    mutable IDPTR m_ActuatorGroupID;
    mutable IDPTR m_CvAdapterGroupID;
    mutable IDPTR m_CtrlPropID;
    qint32 m_iAdapterListMode = eCVAdapterListNA;
};
