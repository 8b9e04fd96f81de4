#pragma once
// The stored Dp-controller selection: the measuring valve is the record's product (with its
// accessories and setting), the Dp controller has a reference and an accessory list of its own,
// and the record keeps how the pressure difference to stabilise was given: across the branch
// (the branch Dp) or across a control valve (its Kvs). It also answers the values the lists of
// selected products show for it, from the record's flow and the fluid of its information.
//
// Invariant: the DpC set cache (DPCMVSET_TAB, controller first) is never written; it fills on the
// first lookup that finds a set and empties with ClearSetMvIDPtr. Values SI: Pa, m3/s; Kvs in
// m3/h at 1 bar.

#include "project/ssel.h"

class CDB_DpController;
class CDB_DpCCharacteristic;

class CDS_SSelDpC : public CDS_SSel {
    TV_DECLARE_CLASS(CDS_SSelDpC)
public:
    static constexpr quint8 kVersion = 5;
    // Where the pressure difference is stabilised.
    enum { eDpStabOnBranch = 0, eDpStabOnCv = 1 };
    // Where the measuring valve sits.
    enum { eMvLocOutside = 0, eMvLocInside = 1 };

    CDS_SSelDpC(CDataBase* pDB, const QString& ID);

    // Nothing for a target of another class; the set cache and the list key stay behind.
    void Copy(CData* pTarget) const override;
    // Keys 39, 40 and 118 on the controllers of both records; the rest as CDS_SSel.
    int Compare(const CData* pOther, int key) const override;
    void DropReferences() override {}
    // Version 5: u8 5, the CDS_SSel form, i32 mode, i32 measuring-valve location, f64 branch Dp,
    // f64 Kvs, the DpC accessories, the DpC ID, f64 maximum Dp.
    void Write(CBinOStream& out) const override;
    // Versions 1 to 5 (1 and 2 an unused double before the accessories, 1 a bare list, 2 and 3
    // a list without version byte, below 5 no maximum Dp). False for another version or a part
    // that does not read.
    bool Read(CBinIStream& in) override;
    // The package flag; with verifySet only when the DpC set exists as a CDB_Set.
    bool IsSelectedAsAPackage(bool verifySet = false) const override;

    IDPTR GetDpCIDPtr() const { return GetIDPtr(m_DpCIDPtr); }
    void SetDpCIDPtr(const IDPTR& v) { SetIDPtr(m_DpCIDPtr, v); }
    CDB_DpController* GetDpC() const;
    // The set of controller and measuring valve in DPCMVSET_TAB; empty without one.
    IDPTR GetSetMvIDPtr() const;
    void ClearSetMvIDPtr() { m_DpCMvSetIDPtr.Clear(); }
    // "1"/"0" for mode 1, "1"/"0" for the valve inside, then the product pictures of the
    // measuring valve and of the controller: tells DpC selections apart in the lists.
    QString GetCompareKey() const;

    // The computed values; each 0 without controller or controller characteristic.
    // Pa: branch Dp, or the control valve's Dp through its Kvs in mode 1; plus the measuring
    // valve's Dp when it sits inside.
    double GetDpToStabilize() const;
    // The controller setting for the Dp to stabilise; 0 outside the controllable range.
    double GetDpCSetting() const;
    // Pa: the controller fully open at the flow.
    double GetDpCDpFullyOpen() const;
    // Pa: controller fully open plus the Dp to stabilise, plus the measuring valve's Dp outside.
    double GetDpMin() const;
    // The control valve's authority in mode 1 with a Kvs; 0 otherwise or at zero Dp.
    double GetAuthority() const;

    int GetDpStab() const { return m_iDpStab; }
    void SetDpStab(int v) { SetValue(m_iDpStab, v); }
    int GetMvLoc() const { return m_iMvLoc; }
    void SetMvLoc(int v) { SetValue(m_iMvLoc, v); }
    double GetDpBranch() const { return m_dDpBranch; }
    void SetDpToStabilize(double v) { SetValue(m_dDpBranch, v); }
    double GetKvsCv() const { return m_dKvsCv; }
    void SetKvsCv(double v) { SetValue(m_dKvsCv, v); }
    double GetDpMax() const { return m_dDpMax; }
    void SetDpMax(double v) { SetValue(m_dDpMax, v); }
    int GetListKey() const { return m_iListKey; }
    void SetListKey(int v) { m_iListKey = v; }
    CAccessoryList& GetDpCAccessoryList() { return m_DpCAccessoryList; }
    const CAccessoryList& GetDpCAccessoryList() const { return m_DpCAccessoryList; }

private:
    CDB_DpCCharacteristic* GetDpCChar() const;
    // Pa through the measuring valve at the flow: its curve at the record's setting (fully open
    // when asked), else its fixed orifice; 0 without either.
    double GetMvDp(bool fullyOpen) const;
    // Pa through the control valve's Kvs at the flow.
    double GetCvDp() const;

    int m_iDpStab = eDpStabOnBranch;
    int m_iMvLoc = eMvLocOutside;
    CAccessoryList m_DpCAccessoryList;
    IDPTR m_DpCIDPtr;
    mutable IDPTR m_DpCMvSetIDPtr;
    double m_dDpBranch = 0;
    double m_dKvsCv = 0;
    double m_dDpMax = 0;
    int m_iListKey = 0;
};
