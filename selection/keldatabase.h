#pragma once
// The product catalogue database.

#include "core/database.h"

class CKelDatabase : public CDataBase {
public:
    CKelDatabase() = default;
};

// The process-wide product catalogue, or null before the application object created it.
CKelDatabase* GetpKELDB();
// Installs the catalogue (not owned); core code then finds it too.
void SetpKELDB(CKelDatabase* pDB);
