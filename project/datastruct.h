#pragma once
// The project database and the database of an instrument exchange file.

#include "core/database.h"

class CDS_TechnicalParameter;

class CDatastruct : public CDataBase {
public:
    CDatastruct() = default;
};

// The project database: one process-wide instance, owned by the application object. A project
// file starts with the file version 4029 and ends with '#' and "{ROOT_TABLE}".
class CKelDatastruct : public CDatastruct {
public:
    static constexpr int kFileVersion = 4029;

    CKelDatastruct() { m_bProjectDatabase = true; }

    bool Write(CBinOStream& out) override;
    bool Read(CBinIStream& in) override;
    bool LoadFile(const QString& path) override { return CDataBase::LoadFile(path); }

    // "PARAM_TECH" of the database (a project, the catalogue, the user database), or null when
    // the database is null or has none.
    static CDS_TechnicalParameter* GetpTechParams(CDataBase* pDB);
};

// The database of an instrument exchange file, in the same binary format.
class CKelDataStructX : public CDatastruct {
public:
    CKelDataStructX() = default;
};
