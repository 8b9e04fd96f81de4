#pragma once
// Stored control-valve selections: the valve with its actuator, the actuator's accessories and
// the dialog's actuator choices. A selection made as a package stores only the flag; the control
// set is found again from valve and actuator in the kind's set table of the catalogue
// (CVACTSET_TAB, PICVACTSET_TAB, BCVACTSET_TAB, DPCBCVACTSET_TAB) whenever it is asked for.
//
// Invariant: the set cache is never written; it is filled by the first lookup that finds a set
// and emptied by ClearActrSetIDPtr, so a missing table or set is looked for again on the next call.

#include "project/ssel.h"

class CDB_Actuator;
class CDB_ShutoffValve;

class CDS_SSelCtrl : public CDS_SSel {
    TV_DECLARE_CLASS(CDS_SSelCtrl)
public:
    static constexpr quint8 kVersion = 6;

    CDS_SSelCtrl(CDataBase* pDB, const QString& ID);

    // The set cache is not copied.
    void Copy(CData* pTarget) const override;
    // Version 6: u8 6, the CDS_SSel form, i32 2w-3w, i32 control type, the actuator accessories,
    // the product ID again, actuator, power supply and input signal IDs, i32 fail safe, i32 set
    // selectable.
    void Write(CBinOStream& out) const override;
    // Versions 1 to 6, each in its own layout. False for another version or a part that does
    // not read.
    bool Read(CBinIStream& in) override;
    // The package flag; with verifySet only when the control set exists as a CDB_Set.
    bool IsSelectedAsAPackage(bool verifySet = false) const override;

    // The set of valve (first) and actuator (second) in the kind's set table; empty without one.
    virtual IDPTR GetActrSetIDPtr() const { return FindActrSet(QStringLiteral("CVACTSET_TAB"), m_ActrSetIDPtr); }
    virtual void ClearActrSetIDPtr() { m_ActrSetIDPtr.Clear(); }

    IDPTR GetActuatorIDPtr() const { return GetIDPtr(m_ActrIDPtr); }
    CDB_Actuator* GetActuator() const;
    void SetActrIDPtr(const IDPTR& v) { SetIDPtr(m_ActrIDPtr, v); }
    IDPTR GetActrPowerSupplyIDPtr() const { return GetIDPtr(m_PowerSupplyIDPtr); }
    void SetActrPowerSupplyIDPtr(const IDPTR& v) { SetIDPtr(m_PowerSupplyIDPtr, v); }
    IDPTR GetActrInputSignalIDPtr() const { return GetIDPtr(m_InputSignalIDPtr); }
    void SetActrInputSignalIDPtr(const IDPTR& v) { SetIDPtr(m_InputSignalIDPtr, v); }
    CAccessoryList& GetActrAccessoryList() { return m_ActrAccessoryList; }
    const CAccessoryList& GetActrAccessoryList() const { return m_ActrAccessoryList; }

    int Get2w3w() const { return m_i2w3w; }
    void Set2w3w(int v) { SetValue(m_i2w3w, v); }
    int GetCtrlType() const { return m_iCtrlType; }
    void SetCtrlType(int v) { SetValue(m_iCtrlType, v); }
    int GetFailSafe() const { return m_iFailSafe; }
    void SetFailSafe(int v) { SetValue(m_iFailSafe, v); }
    int GetCtrlSetSelectable() const { return m_iCtrlSetSelectable; }
    void SetCtrlSetSelectable(int v) { SetValue(m_iCtrlSetSelectable, v); }

protected:
    // The lookup of every kind: the cache when it holds an ID, else the set of the table.
    IDPTR FindActrSet(const QString& tableID, IDPTR& cache) const;
    void WriteCtrl(CBinOStream& out) const;
    bool ReadCtrl(CBinIStream& in);

    int m_i2w3w = 0;
    int m_iCtrlType = 0;
    IDPTR m_ActrIDPtr;
    mutable IDPTR m_ActrSetIDPtr;
    CAccessoryList m_ActrAccessoryList;
    int m_iCtrlSetSelectable = 1;
    IDPTR m_PowerSupplyIDPtr;
    IDPTR m_InputSignalIDPtr;
    int m_iFailSafe = -1;
};

class CDS_SSelCv : public CDS_SSelCtrl {
    TV_DECLARE_CLASS(CDS_SSelCv)
public:
    static constexpr quint8 kVersion = 3;

    CDS_SSelCv(CDataBase* pDB, const QString& ID);
    void Copy(CData* pTarget) const override;
    // u8 3, the CDS_SSelCtrl form, f64 Kvs, f64 Dp, u8 Kvs/Dp used, u8 Kvs chosen.
    void Write(CBinOStream& out) const override;
    // Versions 1 and 2 have a flat layout of their own; above 3 fails.
    bool Read(CBinIStream& in) override;

    double GetCvDp() const { return m_dCvDp; }
    void SetCvDp(double v) { SetValue(m_dCvDp, v); }
    double GetKvs() const { return m_dKvs; }
    void SetKvs(double v) { SetValue(m_dKvs, v); }
    bool IsKvsDpUsed() const { return m_bKvsDpUsed; }
    void SetKvsDpUsed(bool b) { SetValue(m_bKvsDpUsed, b); }
    bool IsKvsChosen() const { return m_bKvsChosen; }
    void SetKvsChosen(bool b) { SetValue(m_bKvsChosen, b); }

private:
    bool ReadFlat(CBinIStream& in, int version);

    double m_dCvDp = 0;
    double m_dKvs = 0;
    bool m_bKvsDpUsed = false;
    bool m_bKvsChosen = false;
};

class CDS_SSelPICv : public CDS_SSelCtrl {
    TV_DECLARE_CLASS(CDS_SSelPICv)
public:
    static constexpr quint8 kVersion = 5;

    CDS_SSelPICv(CDataBase* pDB, const QString& ID);
    void Copy(CData* pTarget) const override;
    // u8 5, the CDS_SSelCtrl form, f64 maximum pressure difference.
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    IDPTR GetActrSetIDPtr() const override { return FindActrSet(QStringLiteral("PICVACTSET_TAB"), m_PICvActrSetIDPtr); }
    void ClearActrSetIDPtr() override { m_PICvActrSetIDPtr.Clear(); }

    double GetDpMax() const { return m_dDpMax; }
    void SetDpMax(double v) { SetValue(m_dDpMax, v); }

private:
    mutable IDPTR m_PICvActrSetIDPtr;
    double m_dDpMax = 0;
};

class CDS_SSelBCv : public CDS_SSelCtrl {
    TV_DECLARE_CLASS(CDS_SSelBCv)
public:
    static constexpr quint8 kVersion = 5;

    CDS_SSelBCv(CDataBase* pDB, const QString& ID);
    void Copy(CData* pTarget) const override;
    // u8 5, the CDS_SSelCtrl form.
    void Write(CBinOStream& out) const override;
    // Version 1 takes Dp and setting from its trailing fields.
    bool Read(CBinIStream& in) override;
    IDPTR GetActrSetIDPtr() const override { return FindActrSet(QStringLiteral("BCVACTSET_TAB"), m_BCvActrSetIDPtr); }
    void ClearActrSetIDPtr() override { m_BCvActrSetIDPtr.Clear(); }

private:
    mutable IDPTR m_BCvActrSetIDPtr;
};

class CDS_SSelDpCBCV : public CDS_SSelCtrl {
    TV_DECLARE_CLASS(CDS_SSelDpCBCV)
public:
    static constexpr quint8 kVersion = 2;

    CDS_SSelDpCBCV(CDataBase* pDB, const QString& ID);
    void Copy(CData* pTarget) const override;
    // u8 2, the CDS_SSelCtrl form, f64 Dp to stabilise, f64 Dp min, i32 with shut-off valve, the
    // shut-off valve ID, its accessories.
    void Write(CBinOStream& out) const override;
    // Version 1: the two doubles only. A shut-off accessory list that does not read fails.
    bool Read(CBinIStream& in) override;
    IDPTR GetActrSetIDPtr() const override { return FindActrSet(QStringLiteral("DPCBCVACTSET_TAB"), m_DpCBCVActrSetIDPtr); }
    void ClearActrSetIDPtr() override { m_DpCBCVActrSetIDPtr.Clear(); }

    IDPTR GetSVIDPtr() const { return GetIDPtr(m_SVIDPtr); }
    CDB_ShutoffValve* GetShutoffValve() const;
    void SetSVIDPtr(const IDPTR& v) { SetIDPtr(m_SVIDPtr, v); }
    CAccessoryList& GetSVAccessoryList() { return m_SVAccessoryList; }
    const CAccessoryList& GetSVAccessoryList() const { return m_SVAccessoryList; }
    double GetDpToStabilize() const { return m_dDpToStabilize; }
    void SetDpToStabilize(double v) { SetValue(m_dDpToStabilize, v); }
    double GetDpMin() const { return m_dDpMin; }
    void SetDpMin(double v) { SetValue(m_dDpMin, v); }
    int GetWithSV() const { return m_iWithSV; }
    void SetWithSV(int v) { SetValue(m_iWithSV, v); }

private:
    mutable IDPTR m_DpCBCVActrSetIDPtr;
    double m_dDpToStabilize = 0;
    double m_dDpMin = 0;
    CAccessoryList m_SVAccessoryList;
    IDPTR m_SVIDPtr;
    int m_iWithSV = 0;
};
