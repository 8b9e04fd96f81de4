#pragma once
// The project's reference texts and its persistent switch: PROJECT_REF (project name, comments,
// the customer's address block), USER_REF (the designer's own address block) and PERSIST_DATA
// (show old valves deleted from the range). Each is a multi-string whose record is u8 version 1
// followed by the multi-string record; a reader meeting another version fails, object unchanged.

#include "catalogue/multistring.h"

class CDS_ProjectRef : public CDB_MultiString {
    TV_DECLARE_CLASS(CDS_ProjectRef)
public:
    // Text 0 the project's name, 1 comments, 2 to 11 the customer's reference number, name,
    // company, address, postal code, town, country, e-mail, telephone and fax.
    static constexpr int kTextCount = 12;

    CDS_ProjectRef(CDataBase* pDB, const QString& ID);

    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
};

// The project's name (text 0 of its PROJECT_REF); empty when it has none or there is no project.
QString ProjectNameOf(CDataBase* project);

class CDS_UserRef : public CDB_MultiString {
    TV_DECLARE_CLASS(CDS_UserRef)
public:
    // Name, company, address, postal code, town, country, telephone, fax, e-mail, other.
    static constexpr int kTextCount = 10;

    CDS_UserRef(CDataBase* pDB, const QString& ID);

    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
};

// Text 0 is "true" or "false"; the flag mirrors it for fast reading.
class CDS_PersistData : public CDB_MultiString {
    TV_DECLARE_CLASS(CDS_PersistData)
public:
    CDS_PersistData(CDataBase* pDB, const QString& ID);

    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;

    bool IsShowOldValves() const { return m_bShowOldValves; }
    // Text 0 becomes "true" for exactly 1, else "false"; the flag follows the text. Marks the
    // database modified when the text changes.
    void SetShowOldValves(int flag);

private:
    bool m_bShowOldValves = false;
};
