#include "project/datastruct.h"
#include "core/table.h"

#include <gtest/gtest.h>

TEST(CKelDatastruct, IsAnObjectDatabaseWithItsRoot)
{
    CKelDatastruct project;
    CKelDataStructX exchange;
    for (CDataBase* db : {static_cast<CDataBase*>(&project), static_cast<CDataBase*>(&exchange)}) {
        ASSERT_NE(db->GetpRootTable(), nullptr);
        EXPECT_EQ(db->GetpRootTable()->GetID(), QString("{ROOT_TABLE}"));
    }
    EXPECT_NE(project.GetUniqueID(), QString());
}
