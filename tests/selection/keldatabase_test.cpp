/*
 * Checks that both process-wide getters return the installed catalogue, after starting out with
 * none.
 */
#include "selection/keldatabase.h"

#include <gtest/gtest.h>

TEST(CKelDatabase, IsTheProcessWideCatalogueOnceInstalled)
{
    EXPECT_EQ(GetpKELDB(), nullptr);
    CKelDatabase catalogue;
    SetpKELDB(&catalogue);
    EXPECT_EQ(GetpKELDB(), &catalogue);
    EXPECT_EQ(GetCatalogueDatabase(), &catalogue);
    SetpKELDB(nullptr);
}
