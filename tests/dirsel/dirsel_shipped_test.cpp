// The direct selection over the shipped catalogue: every kind of product it holds is reached
// through the category tree.
#include "dirsel/dirsel_support.h"

#include "catalogue/catalogue_compile.h"
#include "catalogue/product.h"
#include "helpers/shippedcopy.h"

#include <QSet>

namespace {

class ShippedDirSelTest : public DirSelTest {
protected:
    void SetUp() override
    {
        DirSelTest::SetUp();
        if (HasFatalFailure())
            return;
        // The shipped catalogue in place of the test's own.
        ASSERT_TRUE(m_Sources.isValid());
        ASSERT_TRUE(CopyShippedSources(m_Sources.path()));
        Catalogue().Init();
        SCompileReport report;
        ASSERT_TRUE(CompileCatalogue(Catalogue(), m_Sources.path(), report));
        ASSERT_TRUE(report.referencesOk) << report.failedObjects.join(u'\n').toStdString() << report.messages.join(u'\n').toStdString();
        ASSERT_TRUE(m_App->GetpTADS()->Init());
        // The catalogue offers hubs, whose pictures the program folder holds.
        ASSERT_TRUE(QDir().mkpath(m_Dir.filePath(QStringLiteral("OSTRELL"))));
        QFile manifest(m_Dir.filePath(QStringLiteral("OSTRELL/manifest.txt")));
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write("pictures\n");
        manifest.close();
        ASSERT_TRUE(m_App->LoadRegionalSettings());
    }
    // The IDs of the families the category tree lists.
    static QSet<QString> TreeFamilies(QTreeWidget* tree)
    {
        QSet<QString> families;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            const CDlgDirSel::CTreeItemData* data = CDlgDirSel::ItemData(item);
            if (data && data->GetKind() == CDlgDirSel::kFamily)
                families.insert(data->GetFamily()->GetID());
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
        return families;
    }

    QTemporaryDir m_Sources;
};

TEST_F(ShippedDirSelTest, EveryKindOfProductHasAFamilyInTheCategoryTree)
{
    CDlgDirSel& dlg = Open();
    const QSet<QString> reached = TreeFamilies(dlg.GetCategoryTree());
    // The kinds of product the direct selection offers, each by the class of its products.
    const char* const kinds[] = {"CDB_RegulatingValve", "CDB_FixedOrifice", "CDB_VenturiValve", "CDB_DpController",
                                 "CDB_ControlValve", "CDB_PIControlValve", "CDB_DpCBCValve", "CDB_ThermostaticValve",
                                 "CDB_ShutoffValve", "CDB_AirVent", "CDB_Separator", "CDB_Vessel",
                                 "CDB_ElectroActuator"};
    for (const char* kind : kinds) {
        int products = 0;
        QStringList unreached;
        for (int i = 0; i < Catalogue().GetObjectCount(); ++i) {
            CData* object = Catalogue().GetIndex().At(i);
            if (object->GetClassName() != QLatin1String(kind) || !dlg.IsShown(object))
                continue;
            // The measuring valves are sold with their Dp controller, listed under it.
            if (auto* valve = dynamic_cast<CDB_Product*>(object); valve && valve->GetTypeIDPtr().ID == QLatin1String("RVTYPE_MV"))
                continue;
            QString family;
            if (auto* product = dynamic_cast<CDB_Product*>(object))
                family = product->GetFamilyIDPtr().ID;
            else if (auto* actuator = dynamic_cast<CDB_Actuator*>(object))
                family = actuator->GetFamilyIDPtr().ID;
            ++products;
            if (!reached.contains(family) && !unreached.contains(family))
                unreached << family;
        }
        EXPECT_GT(products, 0) << kind << " has no product in the catalogue";
        // Every family of the kind, those sold only in sets too.
        EXPECT_TRUE(unreached.isEmpty()) << kind << ": " << unreached.join(QStringLiteral(", ")).toStdString();
    }
}

} // namespace
