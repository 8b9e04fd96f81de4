#pragma once
// Small stored objects of the catalogue that only carry values: pairs of numbers, texts, the
// entries of the lookup tables (types, families, sizes, connections, versions, PN).

#include "core/data.h"

#include <QString>

// Two integers; the class has no text body.
class CDB_DblInt : public CData {
    TV_DECLARE_CLASS(CDB_DblInt)
public:
    CDB_DblInt(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;

    int GetFirst() const { return m_iFirst; }
    int GetSecond() const { return m_iSecond; }
    void SetFirst(int v) { m_iFirst = v; }
    void SetSecond(int v) { m_iSecond = v; }

private:
    qint32 m_iFirst = 0;
    qint32 m_iSecond = 0;
};

// A text that is either shown as it stands or is a key of the catalogue text table.
class CDB_String : public CData {
    TV_DECLARE_CLASS(CDB_String)
public:
    // Longest text a binary record may hold.
    static constexpr int kMaxBinText = 9999;

    CDB_String(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override { ReadTextBody(in, lineCounter); }

    // The translation from the catalogue text table when it has one, else the stored text.
    QString GetString() const;
    // An equal text changes nothing; another one marks the database modified.
    void SetString(const QString& text);
    const QString& GetStoredText() const { return m_Text; }

protected:
    // The block of this class level, without the object's header line.
    void WriteTextBody(CBinOStream& out, const QString& indent) const;
    void ReadTextBody(CBinIStream& in, int& lineCounter);

private:
    QString m_Text;
    // The last lookup only; never stored.
    mutable QString m_Translation;
};

// Two texts of fixed capacity: at most 39 and 149 characters.
class CDB_DblString : public CData {
    TV_DECLARE_CLASS(CDB_DblString)
public:
    static constexpr int kMaxFirst = 39;
    static constexpr int kMaxSecond = 149;

    CDB_DblString(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    const QString& GetFirstText() const { return m_First; }
    const QString& GetSecondText() const { return m_Second; }
    // Longer texts are cut to the capacity.
    void SetFirstText(const QString& text) { m_First = text.left(kMaxFirst); }
    void SetSecondText(const QString& text) { m_Second = text.left(kMaxSecond); }

private:
    QString m_First;
    QString m_Second;
};

// An entry of a catalogue lookup table: a display text and two short ID texts whose meaning
// belongs to the table (a sort number, or the ID of another object).
class CDB_StringID : public CDB_String {
    TV_DECLARE_CLASS(CDB_StringID)
public:
    CDB_StringID(CDataBase* pDB, const QString& ID) : CDB_String(pDB, ID) {}

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override { ReadTextBody(in, lineCounter); }

    const QString& GetID1() const { return m_ID1; }
    const QString& GetID2() const { return m_ID2; }
    // 0 for ID1, 1 for ID2; an empty text for any other index.
    QString GetIDstr(int index) const;
    // Cut to 23 characters.
    void SetID1(const QString& text) { m_ID1 = CutID(text); }
    void SetID2(const QString& text) { m_ID2 = CutID(text); }
    // The ID text (0 or 1) as one decimal integer, leading blanks allowed; false for an empty
    // text, trailing characters or another index.
    bool GetIDAsInt(int index, int& value) const;

protected:
    void WriteTextBody(CBinOStream& out, const QString& indent) const;
    void ReadTextBody(CBinIStream& in, int& lineCounter);

private:
    QString ReadIDLine(CBinIStream& in, int& lineCounter);

    QString m_ID1;
    QString m_ID2;
};

// A connection entry with two references to further lookup entries (sizes) of its database.
class CDB_Connect : public CDB_StringID {
    TV_DECLARE_CLASS(CDB_Connect)
public:
    CDB_Connect(CDataBase* pDB, const QString& ID) : CDB_StringID(pDB, ID) {}

    bool CrossCheck() override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    // Resolved when the ID is not empty; the stored reference otherwise.
    IDPTR GetSize1IDPtr();
    IDPTR GetSize2IDPtr();
    // The references belong to the connection's own database.
    void SetSize1ID(const QString& ID);
    void SetSize2ID(const QString& ID);

private:

    IDPTR m_Size1;
    IDPTR m_Size2;
};

// The translated text of a resolved lookup entry; "-" when the reference names none.
inline QString TextOrDash(const IDPTR& ref)
{
    const auto* p = dynamic_cast<const CDB_String*>(ref.MP);
    return p ? p->GetString() : QStringLiteral("-");
}
// The same text, empty when the reference names none.
inline QString TextOf(const IDPTR& ref)
{
    const auto* p = dynamic_cast<const CDB_String*>(ref.MP);
    return p ? p->GetString() : QString();
}
// The object as a string ID entry, null when it is none.
inline const CDB_StringID* AsStringID(const CData* p) { return dynamic_cast<const CDB_StringID*>(p); }
