#pragma once
// The stored selections: a product the user confirmed, kept in its product-family table of the
// project with the design values and dialog choices that led to it, the selected pipe, the
// selection information and the accessories. CDS_SelProd holds what every kind shares, CDS_SSel
// adds the product; the simple kinds (balancing valve, shut-off valve, air vent and separator)
// add only their own version byte.
//
// Invariant: the choice, product and pipe references name objects of the product database, the
// project link one of the project database; each is followed afresh on use (FollowRef), so an ID
// the catalogue no longer holds stays as text and its getter gives a reference without object.
// Values SI: m3/s, W, K, Pa.

#include "core/data.h"
#include "project/selectedinfos.h"
#include "project/selectpipe.h"

#include <memory>

class CDB_ControlValve;
class CDB_PIControlValve;
class CDB_Product;

class CDS_SelProd : public CData {
    TV_DECLARE_CLASS(CDS_SelProd)
public:
    static constexpr quint8 kVersion = 3;

    CDS_SelProd(CDataBase* pDB, const QString& ID);
    ~CDS_SelProd() override;

    // Nothing for a target that is not a CDS_SelProd; the kind stays the target's.
    void Copy(CData* pTarget) const override;
    CSelectedInfosBase* GetpSelectedInfos() const override { return m_pSelectedInfos.get(); }
    void DropReferences() override {}
    // Version 3: u8 3, the CData part, flow, mode, power, DT, package, direct, the eight choice
    // IDs and the project link, the selection information, the pipe, i32 kind.
    void Write(CBinOStream& out) const override;
    // Versions 1 to 3 (1: flow and the direct flag only; 1 and 2: no kind). False for another
    // version, an ID over 23 characters, a failed information or pipe record or a short stream.
    bool Read(CBinIStream& in) override;
    virtual bool IsSelectedAsAPackage(bool verifySet = false) const;

    CSelectedInfos* GetpSelInfos() const { return m_pSelectedInfos.get(); }
    CSelectPipe* GetpSelPipe() const { return m_pSelectPipe.get(); }

    // The record's own reference.
    using CData::GetIDPtr;
    // A copy of the member followed in the database (null: the product database); empty for an
    // empty ID.
    IDPTR GetIDPtr(const IDPTR& member, CDataBase* pDB = nullptr) const;
    // Stores a value that differs, with its database (null: the product database), and marks
    // the record's database modified.
    void SetIDPtr(IDPTR& member, const IDPTR& value, CDataBase* pDB = nullptr);

    IDPTR GetTypeIDPtr() const { return GetIDPtr(m_TypeIDPtr); }
    IDPTR GetFamilyIDPtr() const { return GetIDPtr(m_FamilyIDPtr); }
    IDPTR GetMaterialIDPtr() const { return GetIDPtr(m_MaterialIDPtr); }
    IDPTR GetConnectIDPtr() const { return GetIDPtr(m_ConnectIDPtr); }
    IDPTR GetVersionIDPtr() const { return GetIDPtr(m_VersionIDPtr); }
    IDPTR GetPNIDPtr() const { return GetIDPtr(m_PNIDPtr); }
    IDPTR GetPipeSeriesIDPtr() const { return GetIDPtr(m_PipeSeriesIDPtr); }
    IDPTR GetPipeSizeIDPtr() const { return GetIDPtr(m_PipeSizeIDPtr); }
    IDPTR GetProjectLinkIDPtr() const { return GetIDPtr(m_ProjectLinkIDPtr, GetDB()); }
    void SetTypeIDPtr(const IDPTR& v) { SetIDPtr(m_TypeIDPtr, v); }
    void SetFamilyIDPtr(const IDPTR& v) { SetIDPtr(m_FamilyIDPtr, v); }
    void SetMaterialIDPtr(const IDPTR& v) { SetIDPtr(m_MaterialIDPtr, v); }
    void SetConnectIDPtr(const IDPTR& v) { SetIDPtr(m_ConnectIDPtr, v); }
    void SetVersionIDPtr(const IDPTR& v) { SetIDPtr(m_VersionIDPtr, v); }
    void SetPNIDPtr(const IDPTR& v) { SetIDPtr(m_PNIDPtr, v); }
    void SetPipeSeriesIDPtr(const IDPTR& v) { SetIDPtr(m_PipeSeriesIDPtr, v); }
    void SetPipeSizeIDPtr(const IDPTR& v) { SetIDPtr(m_PipeSizeIDPtr, v); }
    void SetProjectLinkIDPtr(const IDPTR& v) { SetIDPtr(m_ProjectLinkIDPtr, v, GetDB()); }

    double GetQ() const { return m_dQ; }
    int GetFlowDef() const { return m_iFlowDef; }
    double GetPower() const { return m_dPower; }
    double GetDT() const { return m_dDT; }
    bool IsDirectSelection() const { return m_bDirectSel; }
    int GetSelectionKind() const { return m_iSelectionKind; }
    // Each stores a value that differs and marks the database modified.
    void SetQ(double v) { SetValue(m_dQ, v); }
    void SetFlowDef(int v) { SetValue(m_iFlowDef, v); }
    void SetPower(double v) { SetValue(m_dPower, v); }
    void SetDT(double v) { SetValue(m_dDT, v); }
    void SetSelectedAsAPackage(bool b) { SetValue(m_bSelectedAsAPackage, b); }
    void SetDirectSelection(bool b) { SetValue(m_bDirectSel, b); }
    // The pressure drop of CDS_SSel; nothing on a record without one.
    virtual void SetDp(double) {}

protected:
    template <typename T>
    void SetValue(T& member, T value)
    {
        if (member != value) {
            member = value;
            MarkModified();
        }
    }
    void MarkModified() const;
    bool RefuseVersion(CBinIStream& in, int version) const;
    // An ID of at most 23 characters into the member, with its database (null: the product
    // database), unresolved until used; an empty ID empties the member. Reported and false when
    // unreadable.
    bool ReadIDInto(CBinIStream& in, IDPTR& member, CDataBase* pDB = nullptr) const;
    // The CSelectedInfos and CSelectPipe records, each failing the record.
    bool ReadInfos(CBinIStream& in);
    bool ReadPipe(CBinIStream& in);
    // Versions 1 to 3 of this part.
    bool ReadSelProd(CBinIStream& in);
    void WriteSelProd(CBinOStream& out) const;
    // The eight choice references, in their stored order.
    IDPTR* Choices(int i);

    double m_dQ = 0;
    int m_iFlowDef = 0;
    double m_dPower = 0;
    double m_dDT = 0;
    bool m_bSelectedAsAPackage = false;
    bool m_bDirectSel = false;
    std::unique_ptr<CSelectedInfos> m_pSelectedInfos;
    std::unique_ptr<CSelectPipe> m_pSelectPipe;
    IDPTR m_ProjectLinkIDPtr;
    IDPTR m_TypeIDPtr;
    IDPTR m_FamilyIDPtr;
    IDPTR m_MaterialIDPtr;
    IDPTR m_ConnectIDPtr;
    IDPTR m_VersionIDPtr;
    IDPTR m_PNIDPtr;
    IDPTR m_PipeSeriesIDPtr;
    IDPTR m_PipeSizeIDPtr;
    int m_iSelectionKind = 10;
};

class CDS_SSel : public CDS_SelProd {
    TV_DECLARE_CLASS(CDS_SSel)
public:
    static constexpr quint8 kVersion = 4;

    CDS_SSel(CDataBase* pDB, const QString& ID);

    void Copy(CData* pTarget) const override;
    // Keys 39 names, 40 sizes, 118 article numbers (local ones when both switches are on) of the
    // products; other keys and records the stored-object comparison.
    int Compare(const CData* pOther, int key) const override;
    void DropReferences() override {}
    // Version 4: u8 4, the CDS_SelProd form, f64 Dp, the accessory list, product ID, f64 setting.
    void Write(CBinOStream& out) const override;
    // Versions 1 to 4 (1 and 2 a bare accessory list, 3 the list without version byte, 1 no
    // setting). False for another version or a part that does not read.
    bool Read(CBinIStream& in) override;
    virtual double GetSetting() const { return m_dSetting; }
    virtual void SetSetting(double v) { SetValue(m_dSetting, v); }

    double GetDp() const { return m_dDp; }
    void SetDp(double v) override { SetValue(m_dDp, v); }
    IDPTR GetProductIDPtr() const { return GetIDPtr(m_ProductIDPtr); }
    void SetProductIDPtr(const IDPTR& v) { SetIDPtr(m_ProductIDPtr, v); }
    CDB_Product* GetProduct() const;
    CDB_ControlValve* GetControlValve() const;
    CDB_PIControlValve* GetPIControlValve() const;
    CAccessoryList& GetAccessoryList() { return m_AccessoryList; }
    const CAccessoryList& GetAccessoryList() const { return m_AccessoryList; }

protected:
    // Keys 39 names, 40 sizes and 118 article numbers of two CDB_KelProduct references; 0 when
    // either is missing or has no size entry (key 40).
    static int CompareProducts(const IDPTR& a, const IDPTR& b, int key);
    static bool IsProductKey(int key) { return key == 39 || key == 40 || key == 118; }
    // The CDS_SSel form after its version byte.
    void WriteSSel(CBinOStream& out) const;
    bool ReadSSel(CBinIStream& in, int version);
    // The own version byte of a kind: exactly the one given, else reported and false.
    bool ReadKindVersion(CBinIStream& in, quint8 expected) const;

    double m_dDp = 0;
    double m_dSetting = 0;
    IDPTR m_ProductIDPtr;
    CAccessoryList m_AccessoryList;
};

class CDS_SSelBv : public CDS_SSel {
    TV_DECLARE_CLASS(CDS_SSelBv)
public:
    static constexpr quint8 kVersion = 1;
    CDS_SSelBv(CDataBase* pDB, const QString& ID);
    void Copy(CData* pTarget) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
};

class CDS_SSelSv : public CDS_SSel {
    TV_DECLARE_CLASS(CDS_SSelSv)
public:
    static constexpr quint8 kVersion = 1;
    CDS_SSelSv(CDataBase* pDB, const QString& ID);
    void Copy(CData* pTarget) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
};

// Separators and air vents have no setting: -1, and the setter does nothing.
class CDS_SSelAirVentSeparator : public CDS_SSel {
    TV_DECLARE_CLASS(CDS_SSelAirVentSeparator)
public:
    static constexpr quint8 kVersion = 1;
    CDS_SSelAirVentSeparator(CDataBase* pDB, const QString& ID);
    void Copy(CData* pTarget) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    double GetSetting() const override { return -1.0; }
    void SetSetting(double) override {}
};
