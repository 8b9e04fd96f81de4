#pragma once
// Lists of texts by integer index: version and switch records, reference texts, documentation
// entries and the catalogue's default units.

#include "core/data.h"

#include <QString>
#include <map>

class CDB_MultiString : public CData {
    TV_DECLARE_CLASS(CDB_MultiString)
public:
    // Most texts a text body holds.
    static constexpr int kMaxTextLines = 100;
    static constexpr int kMaxBinText = 9999;

    CDB_MultiString(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override { ReadTextBody(in, lineCounter); }

    // The text under the index, translated as CDB_String::GetString does; empty when absent.
    QString GetString(int index) const;
    // Stores the text under the index, replacing what was there.
    bool SetString(int index, const QString& text);
    // Stores the text only when it differs exactly from GetString(index) (empty when absent), and
    // then marks the database modified.
    void ReplaceString(int index, const QString& text);
    // The first stored text (untranslated, in index order) that contains the key; with strip,
    // without everything up to the first of "=;,:" and the blanks after it. Empty when none.
    QString FindString(const QString& key, bool strip) const;
    // The value of the switch named key, in texts of the form key, separator (one of "=;,:"),
    // blanks, value: the first stored text (in index order) whose part before its first
    // separator is exactly the key (blanks around it ignored), without the separator and the
    // blanks after it. Empty when no text names the key or the text has no separator.
    QString FindSwitch(const QString& key) const;
    // The text under the index is "true" in any case.
    bool IsTrue(int index) const;

    int GetCount() const { return int(m_Strings.size()); }
    const std::map<int, QString>& GetStrings() const { return m_Strings; }

protected:
    // Version 1 records of most classes hold no index: entries take 0, 1, 2 ... in order.
    virtual bool Version1HasIndexes() const { return false; }
    // The record of this class level; the derived records wrap it.
    void WriteMultiStringRecord(CBinOStream& out) const;
    bool ReadMultiStringRecord(CBinIStream& in);
    // The block of this class level without the header line: one quoted text per index from 0.
    void WriteTextBody(CBinOStream& out, const QString& indent) const;
    void ReadTextBody(CBinIStream& in, int& lineCounter);
    // The texts under 0 .. count - 1 as quoted lines, a missing index as an empty text.
    void WriteQuotedTexts(CBinOStream& out, const QString& indent, int limit) const;
    void ReplaceAll(std::map<int, QString>&& strings);

private:
    std::map<int, QString> m_Strings;
    // The last lookup only; never stored.
    mutable QString m_Translation;
};

// Texts whose indexes are named by constants of the text database.
class CDB_MultiStringExt : public CDB_MultiString {
    TV_DECLARE_CLASS(CDB_MultiStringExt)
public:
    CDB_MultiStringExt(CDataBase* pDB, const QString& ID) : CDB_MultiString(pDB, ID) {}

    // The constants are gone once the catalogue is built, so the entry defines one constant per
    // index before its header; they read back to the same indexes.
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    // The constant that the text writer defines for an index.
    static QString IndexConstantName(int index);

protected:
    bool Version1HasIndexes() const override { return true; }
};

// A multi-string with an order number by which tables order their children.
class CDB_MultiStringOrdered : public CDB_MultiString {
    TV_DECLARE_CLASS(CDB_MultiStringOrdered)
public:
    CDB_MultiStringOrdered(CDataBase* pDB, const QString& ID) : CDB_MultiString(pDB, ID) {}

    int GetOrderKey() const override { return m_iOrder; }
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    int GetOrder() const { return m_iOrder; }
    void SetOrder(int order) { m_iOrder = order; }

protected:
    qint32 m_iOrder = -1;
};

// A documentation entry: text 1 names its PDF file; the order number places it in the lists.
class CDB_Doc : public CDB_MultiStringOrdered {
    TV_DECLARE_CLASS(CDB_Doc)
public:
    static constexpr int kMaxDocTexts = 4;

    CDB_Doc(CDataBase* pDB, const QString& ID) : CDB_MultiStringOrdered(pDB, ID) {}

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    // The file name as the opener wants it: "???" (the language code's place) before the last
    // ".pdf" (sheet.pdf gives sheet???.pdf); a name that has it already, or that is only ".pdf"
    // or has no ".pdf", stays as stored.
    QString GetFileNameToOpen() const;
};

// One text per physical quantity: quantity name, "=", unit name.
class CDB_DefaultUnits : public CDB_MultiString {
    TV_DECLARE_CLASS(CDB_DefaultUnits)
public:
    CDB_DefaultUnits(CDataBase* pDB, const QString& ID) : CDB_MultiString(pDB, ID) {}

    // The index of the quantity's default unit in the unit table; 0 when the quantity has no
    // entry or its unit name matches none of the quantity's units (reported once).
    int GetDefaultUnitIndex(int quantity) const;

private:
    mutable quint32 m_WarnedQuantities = 0;
};
