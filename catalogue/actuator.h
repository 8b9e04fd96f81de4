#pragma once
// Catalogue actuators: CDB_Actuator is the device that moves a control or radiator valve (its
// article texts, family/type/version entries, documents, movement kind, forces or torques,
// stroke, accessory and adapter tables); CDB_ThermostaticActuator adds a thermostatic head's values.

#include "catalogue/thing.h"

#include <QString>
#include <vector>

class CFieldTab;

class CDB_Actuator : public CDB_Thing {
    TV_DECLARE_CLASS(CDB_Actuator)
public:
    CDB_Actuator(CDataBase* pDB, const QString& ID);
    ~CDB_Actuator() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    QString GetArtNum(bool plain = false) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    void ApplyFilterFlags(CFieldTab* pTab, const QString& line) override;
    bool SetKeyValue(const QString& line) override;
    // The key with which actuators are ranked in sorted lists.
    virtual double GetListKey();

    QString GetReference() const { return m_Reference; }
    QString GetName() const;
    QString GetNameCopy() const { return m_Name; }
    QString GetDescription() const;
    QString GetFamily() const;
    QString GetType() const;
    QString GetVersion() const;
    IDPTR GetFamilyIDPtr() const { return FollowRef(m_FamilyID.ID, GetDB()); }
    IDPTR GetTypeIDPtr() const { return FollowRef(m_TypeID.ID, GetDB()); }
    IDPTR GetVersionIDPtr() const { return FollowRef(m_VersionID.ID, GetDB()); }
    IDPTR GetActAccessGroupIDPtr() const { return FollowRef(m_ActAccessGroupID.ID, GetDB()); }
    IDPTR GetActAdapterGroupIDPtr() const { return FollowRef(m_ActAdapterGroupID.ID, GetDB()); }
    QString GetCatFileID() const { return m_CatFileID; }
    QString GetQrsFileID() const { return m_QrsFileID; }
    int GetOpeningType() const { return m_iOpeningType; }
    double GetStroke() const { return m_dStroke; }
    const std::vector<double>& GetMaxForceTorqueList() const { return m_MaxForceTorque; }
    // -1 outside the list.
    double GetMaxForceTorque(int index) const;
    // "-" outside the list or for a value that is not positive.
    QString GetMaxForceTorqueStr(int index, bool withUnit) const;
    bool HasDocumentation() const;
    bool IsQrsAvailable() const;

protected:
    // The whole block of this level, its opening line included.
    void ReadActuatorBlock(CBinIStream& in, int& lineCounter);
    void ReadActuatorRest(CBinIStream& in, int& lineCounter);
    void WriteActuatorBlock(CBinOStream& out, const QString& indent) const;

    QString m_Reference;
    QString m_Name;
    QString m_Description;
    mutable IDPTR m_FamilyID;
    QString m_CatFileID;
    QString m_QrsFileID;
    mutable IDPTR m_TypeID;
    mutable IDPTR m_VersionID;
    qint32 m_iOpeningType = 0;
    std::vector<double> m_MaxForceTorque;
    double m_dStroke = 0;
    mutable IDPTR m_ActAccessGroupID;
    mutable IDPTR m_ActAdapterGroupID;
};

class CDB_ThermostaticActuator : public CDB_Actuator {
    TV_DECLARE_CLASS(CDB_ThermostaticActuator)
public:
    CDB_ThermostaticActuator(CDataBase* pDB, const QString& ID);
    ~CDB_ThermostaticActuator() override;

    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    int GetMinSetting() const { return m_iMinSetting; }
    int GetMaxSetting() const { return m_iMaxSetting; }
    int GetCapillaryLength() const { return m_iCapillaryLength; }
    double GetHysteresis() const { return m_dHysteresis; }
    int GetFrostProtection() const { return m_iFrostProtection; }

private:
    qint32 m_iMinSetting = -1;
    qint32 m_iMaxSetting = -1;
    qint32 m_iCapillaryLength = -1;
    double m_dHysteresis = -1;
    qint32 m_iFrostProtection = -1;
};
