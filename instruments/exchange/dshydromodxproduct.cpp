// Putting a catalogue product on an instrument module: the product goes to the valve of its
// class, and when the module's scheme has no such valve the scheme changes to one that has.

#include "instruments/exchange/dshydromodx.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "core/database.h"

namespace {
// Puts a product on a module in two steps: PlaceValveProduct tries the present scheme, and
// SetValveProduct and SetValveProductWithScheme change the scheme only when it answers -1. The
// first then asks SetSchemeForKind for the circuit kind of the product's class, while the second
// searches the catalogue's scheme table and takes the first scheme that fits. ClassOf sorts the
// product, and that class decides whether it goes to m_pCv or to the valve at the given location.
enum class EProductClass { PICV, DpCBCV, CV, Other };

EProductClass ClassOf(const CDB_Product& p)
{
    // The two special control valves first: both are control valves too.
    if (dynamic_cast<const CDB_PIControlValve*>(&p))
        return EProductClass::PICV;
    if (dynamic_cast<const CDB_DpCBCValve*>(&p))
        return EProductClass::DpCBCV;
    if (dynamic_cast<const CDB_ControlValve*>(&p))
        return EProductClass::CV;
    return EProductClass::Other;
}

// The circuit kind whose scheme holds a valve of the class.
int KindFor(EProductClass c)
{
    switch (c) {
    case EProductClass::PICV: return 4;
    case EProductClass::DpCBCV: return 6;
    case EProductClass::CV: return 2;
    default: return 1;
    }
}

bool SecondCode(const CDB_CircSchemeCateg* c) { return c && c->m_iCode[1] != 0; }

// Whether a scheme of the table can hold the product class in place of the current scheme.
bool SchemeFits(const CDB_CircuitScheme& s, const CDB_CircuitScheme& current, EProductClass c)
{
    const CDB_CircSchemeCateg* categ = s.GetSchemeCateg();
    const CDB_CircSchemeCateg* currentCateg = current.GetSchemeCateg();
    // A scheme without a category never fits, and the category flag must stay the same whatever
    // the class.
    if (!categ || !currentCateg || categ->m_bFlag != currentCateg->m_bFlag)
        return false;
    const int a = s.m_iCodeA[0], b = s.m_iCodeA[1], d = s.m_iCodeA[3];
    switch (c) {
    case EProductClass::PICV: return b == 2 && d == 3;
    case EProductClass::DpCBCV: return b == 3 && d == 3;
    default:
        // A plain control valve needs d = 3 and any other product d = 0. Both also keep the
        // current first code and the presence of a second category code: with a = 1 now, a scheme
        // with a = 2 is passed over.
        return d == (c == EProductClass::CV ? 3 : 0) && a == current.m_iCodeA[0] && SecondCode(categ) == SecondCode(currentCateg);
    }
}
} // namespace

// Returns 1 when the product is placed, 0 when it is refused, and -1 when the present scheme
// cannot take it. A null product or scheme gives 0, so callers can use both without a check after
// -1.
int CDS_HydroModX::PlaceValveProduct(const CDB_Product* pProduct, int location)
{
    const CDB_CircuitScheme* scheme = GetScheme();
    if (!pProduct || !scheme || (location == 2 && !IsInjection()))
        return 0;
    const EProductClass c = ClassOf(*pProduct);
    // Location 2 is settled here with 0 or 1, so a product for it never leads to a scheme change.
    if (location == 2) {
        CBV* bv = GetValve(2);
        if (c != EProductClass::Other || !bv)
            return 0;
        bv->SetProductID(pProduct->GetID());
        return 1;
    }
    const int b = scheme->m_iCodeA[1], d = scheme->m_iCodeA[3];
    bool fits = false;
    switch (c) {
    case EProductClass::PICV: fits = b == 2 && m_pCv; break;
    case EProductClass::DpCBCV: fits = b == 3 && m_pCv; break;
    // The codes b = 2 and b = 3 belong to the two special classes, so a plain control valve on a
    // module with b = 2 gives -1 even when m_pCv exists.
    case EProductClass::CV: fits = b != 2 && b != 3 && m_pCv; break;
    case EProductClass::Other: fits = d >= 0 && d <= 2 && GetValve(location); break;
    }
    if (!fits)
        return -1;
    if (c == EProductClass::Other)
        GetValve(location)->SetProductID(pProduct->GetID());
    else
        m_pCv->SetProductID(pProduct->GetID());
    return 1;
}

bool CDS_HydroModX::SetValveProduct(const CDB_Product* pProduct, int location)
{
    const int placed = PlaceValveProduct(pProduct, location);
    if (placed >= 0)
        return placed == 1;
    const EProductClass c = ClassOf(*pProduct);
    SetSchemeForKind(nullptr, KindFor(c), 0, 0, false, false, true);
    // Looked up only after the scheme change, which can alter the valves present. The cast gives
    // both branches one pointer type.
    CBase* target = c == EProductClass::Other ? static_cast<CBase*>(GetValve(location)) : m_pCv.get();
    if (!target)
        return false;
    target->SetProductID(pProduct->GetID());
    return true;
}

bool CDS_HydroModX::SetValveProductWithScheme(const CDB_Product* pProduct, int location)
{
    const int placed = PlaceValveProduct(pProduct, location);
    if (placed >= 0)
        return placed == 1;
    const CDB_CircuitScheme* current = GetScheme();
    CDataBase* catalogue = GetCatalogueDatabase();
    auto* schemes = catalogue ? dynamic_cast<CTable*>(catalogue->Get(QStringLiteral("CIRCSCHEME_TAB")).MP) : nullptr;
    if (!schemes)
        return false;
    const EProductClass c = ClassOf(*pProduct);
    const CDB_CircuitScheme* chosen = nullptr;
    const CDataIndex& index = schemes->GetChildren();
    for (int i = 0; i < index.GetCount() && !chosen; ++i) {
        auto* s = dynamic_cast<const CDB_CircuitScheme*>(index.At(i));
        if (s && SchemeFits(*s, *current, c))
            chosen = s;
    }
    // Nothing has been removed yet, so a search without a result leaves the module as it was.
    if (!chosen)
        return false;
    RemoveCv();
    RemoveValve(location);
    m_SchemeIDPtr.SetID(chosen->GetID());
    Mark();
    CBase* target = nullptr;
    if (c == EProductClass::Other)
        target = GetOrCreateValve(location, CBV::eCatalogue);
    else
        target = GetOrCreateCv(chosen->m_iCodeB[3]);
    target->SetProductID(pProduct->GetID());
    return true;
}
