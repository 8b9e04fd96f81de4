#pragma once
// The project database and the database of an instrument exchange file.

#include "core/database.h"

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
};

// The database of an instrument exchange file, in the same binary format.
class CKelDataStructX : public CDatastruct {
public:
    CKelDataStructX() = default;
};
