/*
 * Expands generic products into one product per connection variant, then has each product under a
 * table work out its sort key. The build entry point hands both steps to the catalogue compile as
 * a callback, with the expansions first, so that the keys are computed for the variants and not
 * for the generics they replace. Within an expansion, component entries are matched into variants,
 * which gather in a passing table until the generics are gone and then move into the real one.
 */
#include "app/productdbbuild.h"

#include "catalogue/characteristic.h"
#include "catalogue/flowchar.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/product.h"
#include "catalogue/ruledtable.h"
#include "catalogue/separator.h"
#include "core/database.h"
#include "core/table.h"

#include <vector>

namespace {

const char kTmpTable[] = "TMPTABLE";
const char kNoID[] = "NO_ID";

// One combination to build. The pointers are borrowed from the component tables, which must
// outlive it.
struct Variant {
    const CDB_Component* a;
    const CDB_Component* b; // null without a second table
};

// Null for an empty ID, an ID that is not found and an object of another class, so callers need a
// single test.
CDB_RuledTable* RuledTable(CDataBase& db, const QString& ID)
{
    return ID.isEmpty() ? nullptr : dynamic_cast<CDB_RuledTable*>(db.Get(ID).MP);
}

// The component entries of a table in table order; other entries are reported and left out.
std::vector<const CDB_Component*> Components(CDB_RuledTable* table, const QString& productID, QStringList* pProblems)
{
    std::vector<const CDB_Component*> out;
    if (!table)
        return out;
    const CDataIndex& children = table->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        if (const auto* c = dynamic_cast<const CDB_Component*>(children.At(i)))
            out.push_back(c);
        else if (pProblems)
            pProblems->append(QStringLiteral("\"%1\" in the component table \"%2\" of \"%3\" is no component; left out")
                                  .arg(children.At(i)->GetID(), table->GetID(), productID));
    }
    return out;
}

void MakeVariant(CDataBase& db, CTable& tmp, const CDB_KelProduct& generic, const QString& className, const Variant& v,
                 QStringList* pProblems)
{
    const QString ID = generic.GetID() + v.a->IDext + (v.b ? v.b->IDext : QString());
    IDPTR ref;
    // Tested left to right, so an object is created only for an ID that fits and is free. An ID of
    // exactly kBinIDCapacity characters still passes.
    if (ID.size() > kBinIDCapacity || db.Get(ID).MP || !db.CreateObject(ref, className, ID)) {
        if (pProblems)
            pProblems->append(QStringLiteral("the variant \"%1\" of \"%2\" is refused (its ID is taken or too long); left out")
                                  .arg(ID, generic.GetID()));
        return;
    }
    auto* p = dynamic_cast<CDB_KelProduct*>(ref.MP);
    if (!p) {
        db.DeleteObject(ref, true);
        return;
    }
    tmp.Insert(ref, true);
    // The copy comes before the setters below; run after them, it could put the generic's values
    // back over the variant's own.
    generic.Copy(p);
    p->SetConnectID(v.a->GetID());
    p->SetConn2ID(v.b ? v.b->GetID() : QString::fromLatin1(kNoID));
    // The first component's size serves for both, since the caller pairs only entries of equal
    // size.
    p->SetSizeID(v.a->GetSizeIDPtr().ID);
    // A variant is available only if every part is, but deleted or hidden as soon as one part is.
    // With an available generic and first component and an unavailable second one, it is
    // unavailable.
    const bool available = generic.IsAvailable(0) && v.a->IsAvailable(0) && (!v.b || v.b->IsAvailable(0));
    const bool deleted = generic.IsDeleted() || v.a->IsDeleted() || (v.b && v.b->IsDeleted());
    const bool hidden = generic.IsHidden() || v.a->IsHidden() || (v.b && v.b->IsHidden());
    p->SetAvailable(available);
    p->SetDeleted(deleted);
    p->SetHidden(hidden);
    p->SetFixed(1);
    // Works like availability, reduced to 1 or 0: values 1, 2 and 0 give 0, while 1 and 2 without
    // a second component give 1.
    const bool free1 = generic.GetFreeInt1() != 0 && v.a->GetFreeInt1() != 0 && (!v.b || v.b->GetFreeInt1() != 0);
    p->SetFreeInt1(free1 ? 1 : 0);
}

} // namespace

void ExpandConnectionVariants(CDataBase& db, const QString& tableID, const QString& className, QStringList* pProblems)
{
    auto* table = dynamic_cast<CTable*>(db.Get(tableID).MP);
    if (!table)
        return;
    IDPTR tmpRef;
    if (!db.CreateObject(tmpRef, QStringLiteral("CTable"), QString::fromLatin1(kTmpTable)))
        return;
    auto* tmp = static_cast<CTable*>(tmpRef.MP);
    // The passing table becomes a child of the table scanned below; the cast to a product skips it
    // there.
    table->Insert(tmpRef, true);

    // The generic products in ID order, taken before anything is added or removed.
    std::vector<CDB_KelProduct*> generics;
    const CDataIndex& children = table->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        auto* p = dynamic_cast<CDB_KelProduct*>(children.At(i));
        // The class name must match exactly, so a product of a derived class is not expanded.
        if (p && p->GetClassName() == className && p->HasConnTab())
            generics.push_back(p);
    }
    for (const CDB_KelProduct* g : generics) {
        CDB_RuledTable* tableB = RuledTable(db, g->GetConn2ID());
        const std::vector<const CDB_Component*> as = Components(RuledTable(db, g->GetConnectID()), g->GetID(), pProblems);
        const std::vector<const CDB_Component*> bs = Components(tableB, g->GetID(), pProblems);
        for (const CDB_Component* a : as) {
            if (!tableB) {
                MakeVariant(db, *tmp, *g, className, {a, nullptr}, pProblems);
                continue;
            }
            for (const CDB_Component* b : bs) {
                // First entries of sizes 15 and 20 against second entries of sizes 15, 20 and 20,
                // all of one connection, give three variants. An entry without a partner gives
                // none.
                if (b->GetConnectID() == a->GetConnectID() && b->GetSizeIDPtr().ID == a->GetSizeIDPtr().ID)
                    MakeVariant(db, *tmp, *g, className, {a, b}, pProblems);
            }
        }
    }
    for (CDB_KelProduct* g : generics) {
        // The characteristic lists the products that use it; the generic one no longer does.
        CData* characteristic = nullptr;
        // A Dp controller's own characteristic takes precedence; without one, the valve
        // characteristic is used, as for other products.
        if (const auto* dpc = dynamic_cast<const CDB_DpController*>(g); dpc && dpc->GetDpCCharacteristic())
            characteristic = dpc->GetDpCCharacteristic();
        else
            characteristic = g->GetValveCharacteristic();
        if (characteristic)
            characteristic->RemoveOwner(g->GetIDPtr());
        IDPTR ref = g->GetIDPtr();
        table->Remove(ref);
        db.DeleteObject(ref, false);
    }
    // The references are collected first because each Remove below changes the child list being
    // indexed.
    std::vector<IDPTR> variants;
    for (int i = 0; i < tmp->GetChildren().GetCount(); ++i)
        variants.push_back(tmp->GetChildren().At(i)->GetIDPtr());
    for (const IDPTR& v : variants) {
        tmp->Remove(v);
        table->Insert(v, true);
    }
    // The passing table is empty by now. It has to go because the next expansion creates its own
    // under the same ID.
    table->Remove(tmpRef);
    db.DeleteObject(tmpRef, true);
}

namespace {
void KeepSortKeys(CTable* table, const SPNScale& scale)
{
    const CDataIndex& children = table->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        CData* child = children.At(i);
        // Products are tested first; only other children that are tables are descended into, with
        // the same scale passed down.
        if (auto* product = dynamic_cast<CDB_KelProduct*>(child))
            product->KeepSortKey(scale);
        else if (child->IsTable())
            KeepSortKeys(static_cast<CTable*>(child), scale);
    }
}
} // namespace

void ComputeProductSortKeys(CDataBase& db, CTable* pTable)
{
    CTable* table = pTable ? pTable : db.GetpRootTable();
    if (!table)
        return;
    // The products look their PN up in the database's PN table, which no key changes: its
    // numbers are read once for all of them.
    CData* pPN = db.Get(QStringLiteral("PN_TAB")).MP;
    KeepSortKeys(table, TakePNScale(pPN && pPN->IsTable() ? static_cast<CTable*>(pPN) : nullptr));
}

bool BuildProductDatabase(CDataBase& db, const QString& folder, SCompileReport& report)
{
    QStringList problems;
    // The callback holds a reference to the local list, which stays alive until the compile
    // returns and its lines join the report.
    const bool built = CompileCatalogue(db, folder, report, [&problems](CDataBase& d) {
        ExpandConnectionVariants(d, QStringLiteral("DPCONTR_TAB"), QStringLiteral("CDB_DpController"), &problems);
        ExpandConnectionVariants(d, QStringLiteral("PICTRLVALV_TAB"), QStringLiteral("CDB_PIControlValve"), &problems);
        ComputeProductSortKeys(d);
    });
    report.messages += problems;
    return built;
}
