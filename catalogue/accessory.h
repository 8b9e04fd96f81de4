#pragma once
// An accessory of the catalogue: an item listed in a product's accessory group, with its
// reference, name, description, type, family, series and whether it comes attached.

#include "catalogue/thing.h"

#include <QString>

class CDB_Accessory : public CDB_HydroThing {
    TV_DECLARE_CLASS(CDB_Accessory)
public:
    CDB_Accessory(CDataBase* pDB, const QString& ID);
    ~CDB_Accessory() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    QString GetArtNum(bool plain = false) const override { Q_UNUSED(plain); return m_Reference; }
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    const QString& GetReference() const { return m_Reference; }
    // Translated by the catalogue text table when it has the text.
    QString GetName() const;
    QString GetDescription() const;
    IDPTR GetAccessoryTypeIDPtr() const { return FollowRef(m_AccessoryTypeID.ID, GetDB()); }
    IDPTR GetAccessoryFamilyIDPtr() const { return FollowRef(m_AccessoryFamilyID.ID, GetDB()); }
    IDPTR GetAccessorySeriesIDPtr() const { return FollowRef(m_AccessorySeriesID.ID, GetDB()); }
    bool IsAttached() const { return m_bIsAttached; }

    const QString& GetRawName() const { return m_Name; }
    const QString& GetRawDescription() const { return m_Description; }
    const QString& GetAccessoryTypeID() const { return m_AccessoryTypeID.ID; }
    const QString& GetAccessoryFamilyID() const { return m_AccessoryFamilyID.ID; }
    const QString& GetAccessorySeriesID() const { return m_AccessorySeriesID.ID; }

    void SetReference(const QString& text) { m_Reference = text; }
    // Without leading and trailing blanks.
    void SetName(const QString& text) { m_Name = text.trimmed(); }
    void SetDescription(const QString& text) { m_Description = text; }
    // An ID longer than 23 characters leaves the reference empty.
    void SetAccessoryTypeID(const QString& ID) { SetIDOrNone(m_AccessoryTypeID, ID); }
    void SetAccessoryFamilyID(const QString& ID) { SetIDOrNone(m_AccessoryFamilyID, ID); }
    void SetAccessorySeriesID(const QString& ID) { SetIDOrNone(m_AccessorySeriesID, ID); }
    void SetAttached(bool b) { m_bIsAttached = b; }

protected:
    static void SetIDOrNone(IDPTR& ref, const QString& ID);

    IDPTR m_AccessoryTypeID;
    IDPTR m_AccessoryFamilyID;
    IDPTR m_AccessorySeriesID;
    bool m_bIsAttached = true;
    QString m_Reference;
    QString m_Name;
    QString m_Description;
};
