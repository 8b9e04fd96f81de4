#pragma once
// The project database and the database of an instrument exchange file.

#include "core/database.h"

class CDatastruct : public CDataBase {
public:
    CDatastruct() = default;
};

// The project database: one process-wide instance, owned by the application object.
class CKelDatastruct : public CDatastruct {
public:
    CKelDatastruct() = default;
};

// The database of an instrument exchange file.
class CKelDataStructX : public CDatastruct {
public:
    CKelDataStructX() = default;
};
