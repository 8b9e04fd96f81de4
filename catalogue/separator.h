/*
 * Declares three product classes that each add a single stored value to CDB_KelProduct and
 * override the same reading, writing and copying methods for it. Dpp and IDext are plain public
 * members, while the separator keeps its characteristic private, as a reference resolved on demand
 * that outside code reaches through methods.
 */
#pragma once
// The maker's air vents (a pressure Dpp), dirt and air separators (the flow/pressure-drop
// characteristic that sizes them) and other catalogue components (an external ID).

#include "catalogue/product.h"

#include <QString>

class CDB_QDpCharacteristic;

class CDB_AirVent : public CDB_KelProduct {
    TV_DECLARE_CLASS(CDB_AirVent)
public:
    CDB_AirVent(CDataBase* pDB, const QString& ID) : CDB_KelProduct(pDB, ID) {}

    bool CrossCheck() override { return CDB_KelProduct::CrossCheck(); }
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    double Dpp = 0;
};

class CDB_Separator : public CDB_KelProduct {
    TV_DECLARE_CLASS(CDB_Separator)
public:
    CDB_Separator(CDataBase* pDB, const QString& ID) : CDB_KelProduct(pDB, ID) {}

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    // Overridden only here because m_Charact links to another object; the other two classes add
    // plain values and have nothing more to drop.
    void DropReferences() override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    // Resolved on first use; the separator then stands in the characteristic's owner list.
    CDB_QDpCharacteristic* GetQDpCharacteristic();
    void SetCharactID(const QString& ID);
    const QString& GetCharactID() const { return m_Charact.ID; }

private:
    // The ID can be set while the object behind it is still unresolved, so a filled ID does not
    // prove that the characteristic exists.
    CCharRef m_Charact;
};

class CDB_Component : public CDB_KelProduct {
    TV_DECLARE_CLASS(CDB_Component)
public:
    CDB_Component(CDataBase* pDB, const QString& ID) : CDB_KelProduct(pDB, ID) {}

    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    virtual QString GetComponentReference() const { return GetReference(); }
    // Of 30 characters the first 23 are kept. Code that assigns IDext directly has to keep this
    // limit itself, because the binary Read refuses a longer text.
    void SetIDext(const QString& text) { IDext = text.left(kMaxIDext); }

    static constexpr int kMaxIDext = 23;
    QString IDext;
};
