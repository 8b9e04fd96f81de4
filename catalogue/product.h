#pragma once
// Catalogue products: CDB_Product is an article with its reference, name, type, family,
// version, documents, priority, picture, accessory group, price and sort key; CDB_KelProduct is
// the maker's own product with body material, size, connections, the older instrument's codes,
// the largest differential pressure and its measuring points.

#include "catalogue/bodylines.h"
#include "catalogue/sortkey.h"
#include "catalogue/thing.h"

#include <QString>

// A characteristic named by ID, of at most 23 characters. No pointer is kept: every Get looks the
// ID up afresh (FollowRef); the owner is entered in the characteristic's owner list when it is
// first found, since it may be defined after the product.
struct CCharRef {
    QString ID;

    CData* Get(const CData* pOwner) const;
    void Set(const CData* pOwner, const QString& id);
    void Drop(const CData* pOwner) const;
};

class CDB_Characteristic;
class CDB_ControlProperties;
class CDB_ValveCharacteristic;
class CFieldTab;

class CDB_Product : public CDB_HydroThing {
    TV_DECLARE_CLASS(CDB_Product)
public:
    static constexpr int kMaxName = 31;

    CDB_Product(CDataBase* pDB, const QString& ID);
    ~CDB_Product() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    QString GetArtNum(bool plain = false) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    void ApplyFilterFlags(CFieldTab* pTab, const QString& line) override;
    bool SetKeyValue(const QString& line) override;

    // The name translated by the catalogue text table when it has it.
    virtual QString GetName() const;
    virtual void GetName(QString& out) const { out = GetName(); }
    virtual IDPTR GetAccessoryGroupIDPtr() const;
    virtual double GetPrice() const { return m_dPrice; }
    virtual void SetPrice(double price);
    // Every product class answers true.
    virtual bool IsAProduct() const { return true; }
    // The fixed packing of the product's sort key; a null mask takes every component.
    virtual double GetSortKey(const CProductSortKey::CPSKMask* pMask = nullptr);
    virtual void SetSortKey(quint32 low, quint32 high);

    IDPTR GetTypeIDPtr() const { return FollowRef(m_TypeID.ID, GetDB()); }
    IDPTR GetFamilyIDPtr() const { return FollowRef(m_FamilyID.ID, GetDB()); }
    IDPTR GetVersionIDPtr() const { return FollowRef(m_VersionID.ID, GetDB()); }
    QString GetType() const { return TextOf(GetTypeIDPtr()); }
    QString GetFamily() const { return TextOf(GetFamilyIDPtr()); }
    QString GetVersion() const { return TextOf(GetVersionIDPtr()); }
    QString GetComment() const;
    void AppendComment(QString& text) const;
    bool HasDocumentation() const;
    bool IsQrsAvailable() const;

    const QString& GetReference() const { return m_Reference; }
    const QString& GetRawName() const { return m_Name; }
    const QString& GetRawComment() const { return m_Comment; }
    const QString& GetCatFileID() const { return m_CatFileID; }
    const QString& GetQrsFileID() const { return m_QrsFileID; }
    const QString& GetProdImgID() const { return m_ProdImgID; }
    const QString& GetAccessGroupID() const { return m_AccessGroupID.ID; }
    int GetPriorityLevel() const { return m_iPriorityLevel; }
    int GetPartOfaSet() const { return m_iPartOfaSet; }
    quint32 GetSortKeyLow() const { return m_uSortKeyLow; }
    quint32 GetSortKeyHigh() const { return m_uSortKeyHigh; }
    bool HasStoredSortKey() const { return m_uSortKeyLow != 0 || m_uSortKeyHigh != 0; }

    void SetReference(const QString& text);
    void SetName(const QString& text);
    void SetTypeID(const QString& ID) { bodylines::SetRef(m_TypeID, CutID(ID)); }
    void SetFamilyID(const QString& ID);
    void SetVersionID(const QString& ID) { bodylines::SetRef(m_VersionID, CutID(ID)); }
    void SetCatFileID(const QString& ID);
    void SetQrsFileID(const QString& ID);
    void SetPriorityLevel(int level) { m_iPriorityLevel = level; }
    void SetComment(const QString& text) { m_Comment = text; }
    void SetProdImgID(const QString& ID) { m_ProdImgID = ID; }
    void SetAccessGroupID(const QString& ID);
    void SetPartOfaSet(int flags) { m_iPartOfaSet = flags; }

protected:
    static QString TextOf(const IDPTR& ref);
    void MarkModified() const;
    // The whole block of this level (its opening line included) as a base class's body reads it.
    void ReadProductBlock(CBinIStream& in, int& lineCounter);
    // The block after its opening line.
    void ReadProductRest(CBinIStream& in, int& lineCounter);
    // A key line naming this class, as SetKeyValue applies it.
    bool SetProductKey(const bodylines::CKeyLine& key);
    // The last three fields of a filter line that applies: availability and visibility flags,
    // free flags ("mask,value" in hexadecimal) and priority.
    void ApplyFilterValues(const QString& flags, const QString& freeFlags, const QString& priority);

    quint32 m_uSortKeyLow = 0;
    quint32 m_uSortKeyHigh = 0;
    QString m_Reference;
    QString m_Name;
    mutable IDPTR m_TypeID;
    mutable IDPTR m_FamilyID;
    mutable IDPTR m_VersionID;
    QString m_CatFileID;
    QString m_QrsFileID;
    qint32 m_iPriorityLevel = 0;
    QString m_Comment;
    QString m_ProdImgID;
    mutable IDPTR m_AccessGroupID;
    qint32 m_iPartOfaSet = 0;
    double m_dPrice = 0;
};

class CDB_KelProduct : public CDB_Product {
    TV_DECLARE_CLASS(CDB_KelProduct)
public:
    static constexpr int kMaxKordelCode = 15;
    static constexpr int kMaxKordelVersion = 6;

    CDB_KelProduct(CDataBase* pDB, const QString& ID);
    ~CDB_KelProduct() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    // The reference, with the connection component's article (and the second connection's)
    // when the connection comes from a connection table; plain gives the reference alone.
    QString GetArtNum(bool plain = false) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ApplyRedefinition(CFieldTab* pTab, const QString& line) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    void ApplyFilterFlags(CFieldTab* pTab, const QString& line) override;
    bool SetKeyValue(const QString& line) override;
    double GetSortKey(const CProductSortKey::CPSKMask* pMask = nullptr) override;
    // Computes and keeps the sort key when none is kept (what GetSortKey does first), the PN
    // looked for with the numbers of scale.
    void KeepSortKey(const SPNScale& scale);

    virtual IDPTR GetActuatorGroupIDPtr() const { return IDPTR(); }
    virtual IDPTR GetCvAdapterGroupIDPtr() const { return IDPTR(); }
    virtual bool IsKvSignal() const { return false; }
    virtual CDB_ValveCharacteristic* GetValveCharacteristic() const { return nullptr; }
    virtual CDB_Characteristic* GetCharacteristic() const { return nullptr; }
    virtual CDB_ControlProperties* GetCtrlProp() const { return nullptr; }
    virtual double GetKvSignal() const { return 0.0; }

    IDPTR GetBodyMaterialIDPtr() const { return FollowRef(m_BodyMaterialID.ID, GetDB()); }
    IDPTR GetSizeIDPtr() const { return FollowRef(m_SizeID.ID, GetDB()); }
    QString GetBodyMaterial() const { return TextOf(GetBodyMaterialIDPtr()); }
    QString GetSize() const { return TextOf(GetSizeIDPtr()); }
    // The size object's ID1 as an integer; -1 without size object.
    int GetSizeKey() const;
    // The connection that counts: through the products named while a connection table is set.
    // A chain that names a missing object or comes back to a product gives an empty reference.
    IDPTR GetConnectIDPtr() const;
    QString GetConnect() const { return TextOf(GetConnectIDPtr()); }
    IDPTR GetConnTabIDPtr() const;
    IDPTR GetConn2IDPtr() const;
    bool HasConnTab() const;
    double GetDpmax() const { return m_dDpmax; }

    const QString& GetConnectID() const { return m_ConnectID.ID; }
    const QString& GetConnTabID() const { return m_ConnTabID; }
    const QString& GetConn2ID() const { return m_Conn2ID; }
    const QString& GetKordelType() const { return m_KordelType; }
    const QString& GetKordelSize() const { return m_KordelSize; }
    const QString& GetKordelSizeInch() const { return m_KordelSizeInch; }
    int GetKordelCompatibilityIndex() const { return m_iKordelCompatibilityIndex; }
    const QString& GetKordelVersion() const { return m_KordelVersion; }
    int GetMeasPt() const { return m_iMeasPt; }
    int GetMeasurableData() const { return m_iMeasurableData; }

    void SetSizeID(const QString& ID);
    void SetBodyMaterialID(const QString& ID) { bodylines::SetRef(m_BodyMaterialID, CutID(ID)); }
    void SetConnectID(const QString& ID) { bodylines::SetRef(m_ConnectID, CutID(ID)); }
    void SetConnTabID(const QString& ID) { m_ConnTabID = CutID(ID); }
    void SetConn2ID(const QString& ID) { m_Conn2ID = CutID(ID); }
    void SetKordelType(const QString& text);
    void SetDpmax(double v) { m_dDpmax = v; }

protected:
    void ReadKelProductBlock(CBinIStream& in, int& lineCounter);
    void ReadKelProductRest(CBinIStream& in, int& lineCounter);
    // A key line naming this class, as SetKeyValue applies it.
    bool SetKelProductKey(const bodylines::CKeyLine& key);

    mutable IDPTR m_BodyMaterialID;
    mutable IDPTR m_SizeID;
    mutable IDPTR m_ConnectID;
    QString m_ConnTabID;
    QString m_Conn2ID;
    QString m_KordelType;
    QString m_KordelSize;
    QString m_KordelSizeInch;
    qint32 m_iKordelCompatibilityIndex = 0;
    QString m_KordelVersion;
    double m_dDpmax = 0;
    qint32 m_iMeasPt = 0;
    qint32 m_iMeasurableData = 0;
};
