#include "selection/keldatabase.h"

CKelDatabase* GetpKELDB() { return static_cast<CKelDatabase*>(GetCatalogueDatabase()); }
void SetpKELDB(CKelDatabase* pDB) { SetCatalogueDatabase(pDB); }
