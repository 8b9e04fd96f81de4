#pragma once
// The stored radiator-set selection: the thermostatic supply valve (or a valve insert) is the
// record's product with its accessories and setting; the record adds the return valve and the
// thermostatic head or actuator, each with its accessories and the dialog's choices, the insert
// data and the radiator block of the dialog's radiator calculation, kept as it came.
//
// Invariant: the insert name holds at most 31 characters. Values SI (Pa).

#include "project/radinfos.h"
#include "project/ssel.h"

class CDS_SSelRadSet : public CDS_SSel {
    TV_DECLARE_CLASS(CDS_SSelRadSet)
public:
    static constexpr quint8 kVersion = 3;
    static constexpr int kMaxInsertName = 31;
    // The radiator valve type of a valve insert.
    static constexpr int kRadValveTypeInsert = 3;

    CDS_SSelRadSet(CDataBase* pDB, const QString& ID);

    // Nothing for a target of another class.
    void Copy(CData* pTarget) const override;
    void DropReferences() override {}
    // Version 3: u8 3, the CDS_SSel form, the three return-valve choices, the 120-byte radiator
    // block, i32 return-valve mode, actuator type, radiator valve type, the insert name, u8 by
    // Kv, f64 Kv, the three actuator choices and the actuator, its accessories, f64 supply Dp,
    // the return valve and its accessories, f64 return setting, f64 return Dp.
    void Write(CBinOStream& out) const override;
    // Versions 1 to 3 (1 and 2: the valve type a byte, dropped; 1: lists without version byte).
    // False for another version, an insert name over 31 characters, a short radiator block or
    // any part that does not read.
    bool Read(CBinIStream& in) override;

    IDPTR GetSupplyValveIDPtr() const { return GetProductIDPtr(); }
    IDPTR GetReturnValveIDPtr() const { return GetIDPtr(m_ReturnValveIDPtr); }
    void SetReturnValveIDPtr(const IDPTR& v) { SetIDPtr(m_ReturnValveIDPtr, v); }
    IDPTR GetActuatorIDPtr() const { return GetIDPtr(m_ActuatorIDPtr); }
    void SetActuatorIDPtr(const IDPTR& v) { SetIDPtr(m_ActuatorIDPtr, v); }
    IDPTR GetRVFamilyIDPtr() const { return GetIDPtr(m_RVFamilyIDPtr); }
    void SetRVFamilyIDPtr(const IDPTR& v) { SetIDPtr(m_RVFamilyIDPtr, v); }
    IDPTR GetRVVersionIDPtr() const { return GetIDPtr(m_RVVersionIDPtr); }
    void SetRVVersionIDPtr(const IDPTR& v) { SetIDPtr(m_RVVersionIDPtr, v); }
    IDPTR GetRVConnectIDPtr() const { return GetIDPtr(m_RVConnectIDPtr); }
    void SetRVConnectIDPtr(const IDPTR& v) { SetIDPtr(m_RVConnectIDPtr, v); }
    IDPTR GetActrTypeIDPtr() const { return GetIDPtr(m_ActrTypeIDPtr); }
    void SetActrTypeIDPtr(const IDPTR& v) { SetIDPtr(m_ActrTypeIDPtr, v); }
    IDPTR GetActrFamilyIDPtr() const { return GetIDPtr(m_ActrFamilyIDPtr); }
    void SetActrFamilyIDPtr(const IDPTR& v) { SetIDPtr(m_ActrFamilyIDPtr, v); }
    IDPTR GetActrVersionIDPtr() const { return GetIDPtr(m_ActrVersionIDPtr); }
    void SetActrVersionIDPtr(const IDPTR& v) { SetIDPtr(m_ActrVersionIDPtr, v); }

    // The radiator block out and in; nothing for a null pointer, no modified mark.
    void GetRadInfos(RadInfos* pDest) const;
    void SetRadInfos(const RadInfos* pSource);

    CAccessoryList& GetActrAccessoryList() { return m_ActrAccessoryList; }
    const CAccessoryList& GetActrAccessoryList() const { return m_ActrAccessoryList; }
    CAccessoryList& GetRVAccessoryList() { return m_RVAccessoryList; }
    const CAccessoryList& GetRVAccessoryList() const { return m_RVAccessoryList; }

    // Set by the dialog and its result view directly, without modified mark.
    int GetRVMode() const { return m_iRVMode; }
    void SetRVMode(int v) { m_iRVMode = v; }
    int GetActuatorType() const { return m_iActuatorType; }
    void SetActuatorType(int v) { m_iActuatorType = v; }
    int GetRadValveType() const { return m_iRadValveType; }
    void SetRadValveType(int v) { m_iRadValveType = v; }
    QString GetInsertName() const { return m_InsertName; }
    // Cut to 31 characters.
    void SetInsertName(const QString& name) { m_InsertName = name.left(kMaxInsertName); }
    bool IsInsertInKv() const { return m_bInsertInKv; }
    void SetInsertInKv(bool b) { m_bInsertInKv = b; }
    double GetInsertKv() const { return m_dInsertKv; }
    void SetInsertKv(double v) { m_dInsertKv = v; }
    double GetSupplyValveDp() const { return m_dSupplyValveDp; }
    void SetSupplyValveDp(double v) { m_dSupplyValveDp = v; }
    double GetReturnValveSetting() const { return m_dReturnValveSetting; }
    void SetReturnValveSetting(double v) { m_dReturnValveSetting = v; }
    double GetReturnValveDp() const { return m_dReturnValveDp; }
    void SetReturnValveDp(double v) { m_dReturnValveDp = v; }

private:
    IDPTR m_RVFamilyIDPtr;
    IDPTR m_RVVersionIDPtr;
    IDPTR m_RVConnectIDPtr;
    RadInfos m_RadInfos;
    int m_iRVMode = 0;
    int m_iActuatorType = 2;
    int m_iRadValveType = 0;
    QString m_InsertName;
    bool m_bInsertInKv = false;
    double m_dInsertKv = 0;
    IDPTR m_ActrTypeIDPtr;
    IDPTR m_ActrFamilyIDPtr;
    IDPTR m_ActrVersionIDPtr;
    IDPTR m_ActuatorIDPtr;
    CAccessoryList m_ActrAccessoryList;
    double m_dSupplyValveDp = 0;
    IDPTR m_ReturnValveIDPtr;
    CAccessoryList m_RVAccessoryList;
    double m_dReturnValveSetting = 0;
    double m_dReturnValveDp = 0;
};
