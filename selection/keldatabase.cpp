#include "selection/keldatabase.h"
#include "selection/keldbitems.h"

#include "catalogue/alien.h"
#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/cvkinds.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/localartnum.h"
#include "catalogue/pipe.h"
#include "catalogue/pricelist.h"
#include "catalogue/product.h"
#include "catalogue/separator.h"
#include "catalogue/flowchar.h"
#include "catalogue/valves.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/sortedlist.h"
#include "core/table.h"

#include <QStringList>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <set>

namespace {

const QString kRegValvTab = QStringLiteral("REGVALV_TAB");
const QString kRvTypeTab = QStringLiteral("RVTYPE_TAB");
// The type of the return-valve inserts has a table of its own.
const QString kRvInsertTypeTab = QStringLiteral("RVINSTYPE_TAB");
const QString kDpContrTab = QStringLiteral("DPCONTR_TAB");
const QString kDpCTypeTab = QStringLiteral("DPCTYPE_TAB");
const QString kTrvValvTab = QStringLiteral("TRVALV_TAB");
const QString kTrvTypeTab = QStringLiteral("TRVTYPE_TAB");
const QString kRvInsertTab = QStringLiteral("RVINSERT_TAB");
const QString kSepTab = QStringLiteral("SEPARATOR_TAB");
const QString kSepTypeTab = QStringLiteral("SEPTYPE_TAB");
const QString kSvTab = QStringLiteral("SHUTOFF_TAB");
const QString kSvTypeTab = QStringLiteral("SHUTTYPE_TAB");
const QString kPipeTab = QStringLiteral("PIPE_TAB");
const QString kAlienTab = QStringLiteral("UNIVERSALVALV_TAB");
const QString kReturnValveType = QStringLiteral("RVTYPE_RV");
const QString kEmptyVersion = QStringLiteral("VERS_EMPTY");

// The DpC location request that takes every controller.
constexpr int kAnyLocation = CDB_DpController::eDpCLoc_None;

using keldb::EntryNumber;
using keldb::FromItem;
using keldb::Item;
using keldb::Table;
CDB_StringID* AsEntry(CData* p) { return dynamic_cast<CDB_StringID*>(p); }

bool HasItem(const CSortedList& list, const CData* p)
{
    bool found = false;
    list.ForEach([&](const QString&, double, void* data) { found = found || FromItem(data) == p; });
    return found;
}

// Removes the entry of that item itself, not merely the first entry of its key.
void RemoveItem(CSortedList& list, const CData* p)
{
    QString text;
    void* data = nullptr;
    for (bool more = list.GetFirst(text, data); more; more = list.GetNext(text, data)) {
        if (FromItem(data) == p) {
            list.DeleteCurrent();
            return;
        }
    }
}

// An attribute entry is listed once, with the lowest key any of its products gives; an equal
// key keeps the entry already there.
void AddOnceAtLowestKey(CSortedList& list, CDB_StringID* pEntry, double key)
{
    QString text;
    double found = 0;
    void* data = Item(pEntry);
    if (list.Find(text, found, data)) {
        if (found <= key)
            return;
        RemoveItem(list, pEntry);
    }
    list.Add(pEntry->GetString(), key, Item(pEntry), true);
}

template <class T>
bool IsA(const CData* p)
{
    return dynamic_cast<const T*>(p) != nullptr;
}

// One ID filter on an entry a product names. By text, the product's entry ID must equal the
// ID; by object, the product's entry must be the object the ID names, and an ID that names
// nothing restricts nothing.
class CIDFilter {
public:
    CIDFilter() = default;
    static CIDFilter ByText(const QString& ID)
    {
        CIDFilter f;
        f.m_ID = ID;
        f.m_bOn = !ID.isEmpty();
        return f;
    }
    static CIDFilter ByObject(const CDataBase& db, const QString& ID)
    {
        CIDFilter f;
        if (!ID.isEmpty())
            f.m_pObject = db.Get(ID).MP;
        f.m_bOn = f.m_pObject != nullptr;
        f.m_ID = f.m_bOn ? ID : QString();
        return f;
    }
    bool IsOn() const { return m_bOn; }
    const QString& GetID() const { return m_ID; }
    bool Accepts(const IDPTR& ref) const
    {
        if (!m_bOn)
            return true;
        return m_pObject ? ref.MP == m_pObject : ref.ID == m_ID;
    }

private:
    QString m_ID;
    const CData* m_pObject = nullptr;
    bool m_bOn = false;
};

// What the control-valve queries ask of a valve's control properties.
struct SCvRequests {
    int valveFunction = 3; // 3 or more: any
    int ctrlPropType = 4;  // 4 or more: any
    int ctrlType = eCtrlTypeAny;
    bool ctrlTypeFlag = false;
    // In the network, valves that are positioned along their curve need the curve.
    bool kvCurveInNetwork = true;
};

// Everything one walk asks: the tables, the product class kept and the tests a product passes.
struct SQuery {
    std::vector<QString> tables;
    bool (*isKind)(const CData*) = &IsA<CDB_KelProduct>;
    int availability = 0;
    int context = 0;
    int minSize = INT_MIN;
    int maxSize = INT_MAX;
    bool measuringOnly = false;
    bool partOfSetOnly = false;
    CIDFilter type, family, bodyMaterial, connect, version, pn;
    // Not empty: the family entry's second ID (the type the family belongs to) must equal it.
    QString familyTypeID;
    int dpcLocation = kAnyLocation;
    std::optional<SCvRequests> cv;
};

SQuery Query(std::vector<QString> tables, bool (*isKind)(const CData*), int context, int minSize = INT_MIN,
             int maxSize = INT_MAX)
{
    SQuery q;
    q.tables = std::move(tables);
    q.isKind = isKind;
    q.context = context;
    q.minSize = minSize;
    q.maxSize = maxSize;
    return q;
}

bool PassesCv(const SCvRequests& cv, int context, const CDB_KelProduct* p)
{
    const auto* pValve = dynamic_cast<const CDB_RegulatingValve*>(p);
    if (!pValve || !pValve->IsCtrlPropMatching(cv.valveFunction, cv.ctrlPropType))
        return false;
    const CDB_ControlProperties* pProps = pValve->GetCtrlProp();
    if (!pProps)
        return false;
    if (cv.ctrlType != eCtrlTypeAny && !pProps->IsCtrlTypeCompatible(cv.ctrlType, cv.ctrlTypeFlag))
        return false;
    if (context == 3 && cv.kvCurveInNetwork) {
        const int type = pProps->GetSecondCode();
        if (type == 2 || type == 3) {
            const CDB_ValveCharacteristic* pChar = pValve->GetValveCharacteristic();
            if (!pChar || pChar->GetNumberOfCurves() <= 0)
                return false;
        }
    }
    return true;
}

// The filter chain shared by every query; the tests have no side effects.
bool Passes(const CKelDatabase& db, const SQuery& q, CDB_KelProduct* p)
{
    if (q.partOfSetOnly && p->GetPartOfaSet() == 0)
        return false;
    if (!p->IsSelectable(q.availability) || db.IsProductExcluded(p, q.context))
        return false;
    if (q.cv && !PassesCv(*q.cv, q.context, p))
        return false;
    if (!q.type.Accepts(p->GetTypeIDPtr()) || !q.family.Accepts(p->GetFamilyIDPtr()) ||
        !q.bodyMaterial.Accepts(p->GetBodyMaterialIDPtr()) || !q.connect.Accepts(p->GetConnectIDPtr()) ||
        !q.version.Accepts(p->GetVersionIDPtr()))
        return false;
    if (!q.familyTypeID.isEmpty()) {
        const CDB_StringID* pFamily = AsEntry(p->GetFamilyIDPtr().MP);
        if (!pFamily || pFamily->GetID2() != q.familyTypeID)
            return false;
    }
    if (q.pn.IsOn() && !p->IsPNIncluded(q.pn.GetID()))
        return false;
    const int size = p->GetSizeKey();
    if (size < q.minSize || size > q.maxSize)
        return false;
    if (q.measuringOnly && !db.IsMeasuringValve(p->GetFamilyIDPtr().ID, p->GetVersionIDPtr().ID))
        return false;
    if (q.dpcLocation != kAnyLocation) {
        const auto* pDpC = dynamic_cast<const CDB_DpController*>(p);
        if (!pDpC || pDpC->GetDpCLoc() != q.dpcLocation)
            return false;
    }
    return true;
}

// The one walk under every list: the tables in order, their children in ID order, each child of
// the query's class that passes the filters handed to fn; fn returning false ends the walk.
template <class Fn>
void Walk(const CKelDatabase& db, const SQuery& q, Fn&& fn)
{
    for (const QString& ID : q.tables) {
        const CTable* pTab = Table(db, ID);
        if (!pTab)
            continue;
        const CDataIndex& children = pTab->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i) {
            CData* pChild = children.At(i);
            auto* p = dynamic_cast<CDB_KelProduct*>(pChild);
            if (!p || !q.isKind(pChild) || !Passes(db, q, p))
                continue;
            if (!fn(p))
                return;
        }
    }
}

// ---- The shapes of the family -----------------------------------------------------------------

enum class Attr { Family, BodyMaterial, Connect, Version, Type };

int MaskOf(Attr a)
{
    switch (a) {
    case Attr::Family:
        return 0x21;
    case Attr::BodyMaterial:
        return 0x30;
    case Attr::Connect:
        return 0x28;
    case Attr::Version:
        return 0x24;
    case Attr::Type:
        return 0xA0;
    }
    return 0;
}

IDPTR AttrOf(const CDB_KelProduct* p, Attr a)
{
    switch (a) {
    case Attr::Family:
        return p->GetFamilyIDPtr();
    case Attr::BodyMaterial:
        return p->GetBodyMaterialIDPtr();
    case Attr::Connect:
        return p->GetConnectIDPtr();
    case Attr::Version:
        return p->GetVersionIDPtr();
    case Attr::Type:
        return p->GetTypeIDPtr();
    }
    return IDPTR();
}

// The entries one attribute takes over the passing products, each at its lowest masked key.
int AttributeList(const CKelDatabase& db, CSortedList* pList, const SQuery& q, Attr attr, bool skipEmptyVersion = false)
{
    if (!pList)
        return 0;
    const CKelPSortKey::CKelPSKMask mask(MaskOf(attr));
    Walk(db, q, [&](CDB_KelProduct* p) {
        if (skipEmptyVersion && p->GetVersionIDPtr().ID == kEmptyVersion)
            return true;
        if (CDB_StringID* pEntry = AsEntry(AttrOf(p, attr).MP))
            AddOnceAtLowestKey(*pList, pEntry, p->GetSortKey(&mask));
        return true;
    });
    return pList->GetCount();
}

// CharacteristicOrFixedOrificeID also names a fixed orifice by its own kind of characteristic.
enum class ProductText { CharacteristicID, CharacteristicOrFixedOrificeID, OwnID };

// Products at their full sort key, named by their characteristic (those without are left out)
// or by their own ID.
int ProductList(const CKelDatabase& db, CSortedList* pList, const SQuery& q, ProductText text)
{
    if (!pList)
        return 0;
    Walk(db, q, [&](CDB_KelProduct* p) {
        QString name = p->GetID();
        if (text != ProductText::OwnID) {
            // A fixed orifice keeps its curve in a characteristic of its own kind.
            const CData* pChar = p->GetCharacteristic();
            if (!pChar && text == ProductText::CharacteristicOrFixedOrificeID)
                if (const auto* pFo = dynamic_cast<const CDB_FixedOrifice*>(p))
                    pChar = pFo->GetFixOCharacteristic();
            if (!pChar)
                return true;
            name = pChar->GetID();
        }
        pList->Add(name, p->GetSortKey(), Item(p), true);
        return true;
    });
    return pList->GetCount();
}

// The table of a type's products: the type entry's second ID when it names a table, else the
// kind's own table.
QString ProductTableOfType(const CDataBase& db, const QString& typeTableID, const QString& typeID,
                           const QString& defaultTableID)
{
    if (typeID.isEmpty())
        return defaultTableID;
    CTable* pTypes = Table(db, typeTableID);
    const CDB_StringID* pType = pTypes ? AsEntry(pTypes->Get(typeID)) : nullptr;
    if (pType && !pType->GetID2().isEmpty() && Table(db, pType->GetID2()))
        return pType->GetID2();
    return defaultTableID;
}

// The entries of a type table, in ID order, that some passing product has as its type; key =
// the type's number - 1.
int TypeList(const CKelDatabase& db, CSortedList* pList, const QString& typeTableID, const SQuery& q,
             const QStringList& excluded = {})
{
    if (!pList)
        return 0;
    std::set<const CData*> used;
    Walk(db, q, [&](CDB_KelProduct* p) {
        used.insert(p->GetTypeIDPtr().MP);
        return true;
    });
    if (const CTable* pTypes = Table(db, typeTableID)) {
        const CDataIndex& children = pTypes->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i) {
            CDB_StringID* pType = AsEntry(children.At(i));
            if (pType && !excluded.contains(pType->GetID()) && used.count(pType))
                pList->Add(pType->GetString(), EntryNumber(pType) - 1, Item(pType), true);
        }
    }
    return pList->GetCount();
}

// Pressure classes: per product the "PN_TAB" entry nearest at or below its pressure, keyed by
// that entry's pressure; consecutive products of one pressure are looked up once.
int PNList(const CKelDatabase& db, CSortedList* pList, const SQuery& q)
{
    if (!pList)
        return 0;
    double previous = 0;
    Walk(db, q, [&](CDB_KelProduct* p) {
        const double pressure = p->GetPmax();
        if (pressure == previous)
            return true;
        previous = pressure;
        CDB_StringID* pEntry = AsEntry(p->GetPNIDPtr(true).MP);
        double number = 0;
        if (pEntry && GetPNNumber(pEntry, number))
            AddOnceAtLowestKey(*pList, pEntry, number);
        return true;
    });
    return pList->GetCount();
}

SQuery CvQuery(const CKelDatabase& db, int kind, const SCvRequests& cv, int context, int minSize, int maxSize)
{
    std::vector<QString> tables;
    db.GetCvTableNames(tables, kind);
    SQuery q = Query(std::move(tables), &IsA<CDB_RegulatingValve>, context, minSize, maxSize);
    q.cv = cv;
    return q;
}

SCvRequests Cv(bool ctrlTypeFlag, int valveFunction, int ctrlPropType, int ctrlType)
{
    SCvRequests cv;
    cv.valveFunction = valveFunction;
    cv.ctrlPropType = ctrlPropType;
    cv.ctrlType = ctrlType;
    cv.ctrlTypeFlag = ctrlTypeFlag;
    return cv;
}

CIDFilter Text(const QString& ID) { return CIDFilter::ByText(ID); }

// The IDs chosen above the listed level, in the order the selections narrow through them: type,
// family, body material (where the kind has one), connection, version, pressure class. An empty
// ID leaves its level open.
struct SChosen {
    QString type = {}, family = {}, bodyMaterial = {}, connect = {}, version = {}, pn = {};
};

// The query narrowed by the chosen IDs as texts: what the attribute and pressure lists ask.
SQuery ByText(SQuery q, const SChosen& c)
{
    q.type = Text(c.type);
    q.family = Text(c.family);
    q.bodyMaterial = Text(c.bodyMaterial);
    q.connect = Text(c.connect);
    q.version = Text(c.version);
    q.pn = Text(c.pn);
    return q;
}

// The query narrowed by the objects the chosen IDs name: what the product lists ask.
SQuery ByObject(const CDataBase& db, SQuery q, const SChosen& c)
{
    q.type = CIDFilter::ByObject(db, c.type);
    q.family = CIDFilter::ByObject(db, c.family);
    q.bodyMaterial = CIDFilter::ByObject(db, c.bodyMaterial);
    q.connect = CIDFilter::ByObject(db, c.connect);
    q.version = CIDFilter::ByObject(db, c.version);
    q.pn = CIDFilter::ByObject(db, c.pn);
    return q;
}

// The entries one attribute takes over the kind's products that have the IDs chosen above it:
// one level of a kind's cascade.
int AttributeList(const CKelDatabase& db, CSortedList* pList, const SQuery& kind, const SChosen& above, Attr attr,
                  bool skipEmptyVersion = false)
{
    return AttributeList(db, pList, ByText(kind, above), attr, skipEmptyVersion);
}

} // namespace

// ---- Shared tests -----------------------------------------------------------------------------

bool CKelDatabase::IsMeasuringValve(const QString& familyID, const QString& versionID, CTable* pTable) const
{
    const CTable* pTab = pTable ? pTable : Table(*this, kMeasValvTab);
    if (!pTab)
        return false;
    const CDataIndex& children = pTab->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        const CDB_StringID* p = AsEntry(children.At(i));
        if (!p)
            continue;
        // The entry's text is a version ID, not a display text.
        const QString& version = p->GetStoredText();
        if ((p->GetID1().isEmpty() || familyID.isEmpty() || p->GetID1() == familyID) &&
            (version.isEmpty() || versionID.isEmpty() || version == versionID))
            return true;
    }
    return false;
}

bool CKelDatabase::IsProductExcluded(const CDB_Thing* pProduct, int context) const
{
    if (!pProduct || context < 1 || context > 3)
        return false;
    return (pProduct->GetFreeInt2() >> (context - 1)) & 1u;
}

void CKelDatabase::GetCvTableNames(std::vector<QString>& tables, int kind) const
{
    static const char* const kKinds[][4] = {
        {"CTRLVALV_TAB"},
        {"BALCTRLVALV_TAB", "TRVALV_TAB", "CTRLVALV_TAB", "DPCBALCTRLVALV_TAB"},
        {"PICTRLVALV_TAB"},
        {"BALCTRLVALV_TAB"},
        {"TRVALV_TAB"},
        {"CTRLVALV_TAB", "TRVALV_TAB"},
        {"BALCTRLVALV_TAB", "TRVALV_TAB"},
        {"DPCBALCTRLVALV_TAB"},
    };
    if (kind < 0 || kind >= int(std::size(kKinds)))
        return;
    for (const char* name : kKinds[kind])
        if (name)
            tables.push_back(QString::fromLatin1(name));
}

bool CKelDatabase::CheckBestProductInList(CSortedList* pList, CDB_Product* pProduct, CDB_Product* pReference,
                                          bool sameSizeOnly) const
{
    auto* p = dynamic_cast<CDB_KelProduct*>(pProduct);
    if (!p || !p->GetCharacteristic() || !pList)
        return true;
    CDB_KelProduct* e = nullptr;
    pList->ForEach([&](const QString&, double, void* data) {
        auto* c = e ? nullptr : dynamic_cast<CDB_KelProduct*>(FromItem(data));
        if (!c || !c->GetCharacteristic())
            return;
        if (sameSizeOnly && c->GetSizeIDPtr().MP != p->GetSizeIDPtr().MP)
            return;
        if (c->GetCharacteristic() == p->GetCharacteristic())
            e = c;
    });
    if (!e)
        return true;

    // Outcomes by (P matches R's version, P matches R's connection, E matches R's version,
    // E matches R's connection), first flag most significant.
    enum Outcome { Stays, KeyDecides, Replaces };
    static constexpr Outcome kByReference[16] = {
        Stays,      Stays,      KeyDecides, Stays,    Stays,    Stays,    KeyDecides, KeyDecides,
        Replaces,   Stays,      KeyDecides, KeyDecides, Replaces, Replaces, Replaces, KeyDecides,
    };
    Outcome outcome = KeyDecides;
    if (const auto* r = dynamic_cast<const CDB_KelProduct*>(pReference)) {
        auto version = [r](const CDB_KelProduct* x) { return x->GetVersionIDPtr().MP == r->GetVersionIDPtr().MP; };
        auto connect = [r](const CDB_KelProduct* x) { return x->GetConnectIDPtr().MP == r->GetConnectIDPtr().MP; };
        outcome = kByReference[version(p) * 8 + connect(p) * 4 + version(e) * 2 + connect(e)];
    }
    if (outcome == Stays || (outcome == KeyDecides && e->GetSortKey() < p->GetSortKey()))
        return false;
    RemoveItem(*pList, e);
    return true;
}

bool CKelDatabase::GetDNRangeOfList(CSortedList* pList, CDB_StringID*& pSmallest, CDB_StringID*& pLargest) const
{
    if (!pList)
        return false;
    CDB_StringID* pLow = nullptr;
    CDB_StringID* pHigh = nullptr;
    int low = 0;
    int high = 0;
    pList->ForEach([&](const QString&, double, void* data) {
        const auto* p = dynamic_cast<const CDB_KelProduct*>(FromItem(data));
        CDB_StringID* pSize = p ? AsEntry(p->GetSizeIDPtr().MP) : nullptr;
        if (!pSize)
            return;
        const int size = p->GetSizeKey();
        if (!pLow || size < low) {
            pLow = pSize;
            low = size;
        }
        if (!pHigh || size > high) {
            pHigh = pSize;
            high = size;
        }
    });
    if (!pLow)
        return false;
    pSmallest = pLow;
    pLargest = pHigh;
    return low < high;
}

// ---- Balancing valves -------------------------------------------------------------------------

namespace {
SQuery BvQuery(int context, int minSize, int maxSize, bool measuringOnly)
{
    SQuery q = Query({kRegValvTab}, &IsA<CDB_KelProduct>, context, minSize, maxSize);
    q.measuringOnly = measuringOnly;
    return q;
}
} // namespace

int CKelDatabase::GetBvList(CSortedList* pList, const QString& typeID, const QString& familyID,
                            const QString& bodyMaterialID, const QString& connectID, const QString& versionID,
                            int context, int minSize, int maxSize, int, bool measuringOnly) const
{
    SQuery q = ByObject(*this, BvQuery(context, minSize, maxSize, measuringOnly),
                        {.type = typeID, .family = familyID, .bodyMaterial = bodyMaterialID, .connect = connectID,
                         .version = versionID});
    // A type of either type table names the product table; none, the regulating valves.
    const QString ownTable = ProductTableOfType(*this, kRvTypeTab, typeID, QString());
    q.tables = {ownTable.isEmpty() ? ProductTableOfType(*this, kRvInsertTypeTab, typeID, kRegValvTab) : ownTable};
    // The hydronic network sizes settable valves only; the selections also offer fixed orifices.
    constexpr int kNetworkContext = 3;
    return ProductList(*this, pList, q,
                       context == kNetworkContext ? ProductText::CharacteristicID
                                                  : ProductText::CharacteristicOrFixedOrificeID);
}

namespace {
SChoiceRequest ReturnValves(int context, int minSize, int maxSize)
{
    return {.kind = EProductKind::BalancingValve, .type = kReturnValveType, .context = context, .minSize = minSize,
            .maxSize = maxSize};
}
} // namespace

int CKelDatabase::GetTrvRVFamilyList(CSortedList* pList, int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Family, ReturnValves(context, minSize, maxSize));
}

int CKelDatabase::GetTrvRVConnList(CSortedList* pList, const QString& familyID, int context, int minSize, int maxSize) const
{
    SChoiceRequest r = ReturnValves(context, minSize, maxSize);
    r.family = familyID;
    return GetChoiceList(pList, EChoiceLevel::Connect, r);
}

int CKelDatabase::GetTrvRVVersList(CSortedList* pList, const QString& familyID, const QString& connectID, int context,
                                   int minSize, int maxSize) const
{
    SChoiceRequest r = ReturnValves(context, minSize, maxSize);
    r.family = familyID;
    r.connect = connectID;
    return GetChoiceList(pList, EChoiceLevel::Version, r);
}

// ---- Differential-pressure controllers --------------------------------------------------------

namespace {
SQuery DpCQuery(int location, int context, int minSize = INT_MIN, int maxSize = INT_MAX)
{
    SQuery q = Query({kDpContrTab}, &IsA<CDB_DpController>, context, minSize, maxSize);
    q.dpcLocation = location;
    return q;
}
} // namespace

int CKelDatabase::GetDpCList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                             const QString& bodyMaterialID, const QString& connectID, const QString& versionID,
                             const QString& PNID, int context, int minSize, int maxSize, int) const
{
    const SQuery q = ByObject(*this, DpCQuery(location, context, minSize, maxSize),
                              {.type = typeID, .family = familyID, .bodyMaterial = bodyMaterialID, .connect = connectID,
                               .version = versionID, .pn = PNID});
    return ProductList(*this, pList, q, ProductText::CharacteristicID);
}

// ---- Thermostatic valves and inserts ----------------------------------------------------------

namespace {
SQuery TrvQuery(const QString& table, int context, int minSize, int maxSize)
{
    return Query({table}, &IsA<CDB_ThermostaticValve>, context, minSize, maxSize);
}

} // namespace

int CKelDatabase::GetTrvList(CSortedList* pList, const QString& typeID, const QString& familyID,
                             const QString& connectID, const QString& versionID, const QString& PNID, int context,
                             int minSize, int maxSize, int) const
{
    const QString table = ProductTableOfType(*this, kTrvTypeTab, typeID, kTrvValvTab);
    const SQuery q = ByObject(*this, TrvQuery(table, context, minSize, maxSize),
                              {.type = typeID, .family = familyID, .connect = connectID, .version = versionID,
                               .pn = PNID});
    return ProductList(*this, pList, q, ProductText::CharacteristicID);
}

int CKelDatabase::GetTrvFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize, int maxSize) const
{
    SQuery q = TrvQuery(kTrvValvTab, context, minSize, maxSize);
    q.familyTypeID = typeID;
    return AttributeList(*this, pList, q, Attr::Family);
}

int CKelDatabase::GetTrvTypeList(CSortedList* pList, const QString& familyID, int context, int minSize, int maxSize) const
{
    return AttributeList(*this, pList, TrvQuery(kTrvValvTab, context, minSize, maxSize), {.family = familyID},
                         Attr::Type);
}

int CKelDatabase::GetTrvConnList(CSortedList* pList, const QString& typeID, const QString& familyID, int context,
                                 int minSize, int maxSize) const
{
    return AttributeList(*this, pList, TrvQuery(kTrvValvTab, context, minSize, maxSize),
                         {.type = typeID, .family = familyID}, Attr::Connect);
}

int CKelDatabase::GetTrvVersList(CSortedList* pList, const QString& typeID, const QString& familyID,
                                 const QString& connectID, int context, int minSize, int maxSize) const
{
    return AttributeList(*this, pList, TrvQuery(kTrvValvTab, context, minSize, maxSize),
                         {.type = typeID, .family = familyID, .connect = connectID}, Attr::Version);
}

int CKelDatabase::GetTrvInsertList(CSortedList* pList, const QString& typeID, const QString& familyID,
                                   const QString& connectID, const QString& versionID, const QString& PNID, int context,
                                   int minSize, int maxSize, int) const
{
    const SQuery q = ByObject(*this, TrvQuery(kTrvInsertTab, context, minSize, maxSize),
                              {.type = typeID, .family = familyID, .connect = connectID, .version = versionID,
                               .pn = PNID});
    return ProductList(*this, pList, q, ProductText::CharacteristicID);
}

int CKelDatabase::GetTrvInsertFamilyList(CSortedList* pList, int context, int minSize, int maxSize) const
{
    return AttributeList(*this, pList, TrvQuery(kTrvInsertTab, context, minSize, maxSize), Attr::Family);
}

int CKelDatabase::GetTrvInsertTypeList(CSortedList* pList, const QString& familyID, int context, int minSize,
                                       int maxSize) const
{
    return AttributeList(*this, pList, TrvQuery(kTrvInsertTab, context, minSize, maxSize), {.family = familyID},
                         Attr::Type);
}

int CKelDatabase::GetTrvRVInsertFamilyList(CSortedList* pList, int context, int minSize, int maxSize) const
{
    const SQuery q = Query({kRvInsertTab}, &IsA<CDB_RegulatingValve>, context, minSize, maxSize);
    return AttributeList(*this, pList, q, Attr::Family);
}

// ---- Flow-limited control valves --------------------------------------------------------------

namespace {
SQuery FLCvQuery(int context, int minSize, int maxSize)
{
    return Query({kFLCvTab}, &IsA<CDB_FlowLimitedControlValve>, context, minSize, maxSize);
}
} // namespace

int CKelDatabase::GetFLCvList(CSortedList* pList, const QString& typeID, const QString& familyID,
                              const QString& connectID, const QString& versionID, const QString& PNID, int context,
                              int minSize, int maxSize, int) const
{
    const SQuery q = ByObject(*this, FLCvQuery(context, minSize, maxSize),
                              {.type = typeID, .family = familyID, .connect = connectID, .version = versionID,
                               .pn = PNID});
    return ProductList(*this, pList, q, ProductText::CharacteristicID);
}

int CKelDatabase::GetFLCvFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize, int maxSize) const
{
    SQuery q = FLCvQuery(context, minSize, maxSize);
    q.familyTypeID = typeID;
    return AttributeList(*this, pList, q, Attr::Family);
}

int CKelDatabase::GetFLCvTypeList(CSortedList* pList, const QString& familyID, int context, int minSize, int maxSize) const
{
    return AttributeList(*this, pList, FLCvQuery(context, minSize, maxSize), {.family = familyID}, Attr::Type);
}

int CKelDatabase::GetFLCvConnList(CSortedList* pList, const QString& typeID, const QString& familyID, int context,
                                  int minSize, int maxSize) const
{
    return AttributeList(*this, pList, FLCvQuery(context, minSize, maxSize), {.type = typeID, .family = familyID},
                         Attr::Connect);
}

int CKelDatabase::GetFLCvVersList(CSortedList* pList, const QString& typeID, const QString& familyID,
                                  const QString& connectID, int context, int minSize, int maxSize) const
{
    return AttributeList(*this, pList, FLCvQuery(context, minSize, maxSize),
                         {.type = typeID, .family = familyID, .connect = connectID}, Attr::Version);
}

// ---- Separators -------------------------------------------------------------------------------

namespace {
SQuery SepQuery(int context, int minSize = INT_MIN, int maxSize = INT_MAX)
{
    return Query({kSepTab}, &IsA<CDB_Separator>, context, minSize, maxSize);
}
} // namespace

int CKelDatabase::GetSepList(CSortedList* pList, const QString& typeID, const QString& familyID,
                             const QString& connectID, const QString& versionID, int context, int minSize, int maxSize,
                             int) const
{
    const SQuery q = ByObject(*this, SepQuery(context, minSize, maxSize),
                              {.type = typeID, .family = familyID, .connect = connectID, .version = versionID});
    return ProductList(*this, pList, q, ProductText::OwnID);
}

// ---- Shut-off valves --------------------------------------------------------------------------

namespace {
SQuery SvQuery(int context, int minSize, int maxSize)
{
    return Query({kSvTab}, &IsA<CDB_KelProduct>, context, minSize, maxSize);
}
} // namespace

int CKelDatabase::GetSvList(CSortedList* pList, const QString& typeID, const QString& familyID,
                            const QString& bodyMaterialID, const QString& connectID, const QString& versionID,
                            int context, int minSize, int maxSize, int) const
{
    const SQuery q = ByObject(*this, SvQuery(context, minSize, maxSize),
                              {.type = typeID, .family = familyID, .bodyMaterial = bodyMaterialID, .connect = connectID,
                               .version = versionID});
    return ProductList(*this, pList, q, ProductText::CharacteristicID);
}

// ---- Control valves ---------------------------------------------------------------------------

int CKelDatabase::GetCvList(CSortedList* pList, int kind, bool ctrlTypeFlag, bool stopAtFirst, int valveFunction,
                            const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                            const QString& connectID, const QString& versionID, const QString& PNID, int ctrlPropType,
                            int ctrlType, int context, int minSize, int maxSize, int availability, int,
                            bool partOfSetOnly) const
{
    if (!pList)
        return 0;
    SQuery q = ByText(CvQuery(*this, kind, Cv(ctrlTypeFlag, valveFunction, ctrlPropType, ctrlType), context, minSize, maxSize),
                      {.type = typeID, .family = familyID, .bodyMaterial = bodyMaterialID, .connect = connectID,
                       .version = versionID, .pn = PNID});
    q.availability = availability;
    q.partOfSetOnly = partOfSetOnly;
    Walk(*this, q, [&](CDB_KelProduct* p) {
        // A valve that two of the kind's tables hold is listed once.
        if (HasItem(*pList, p))
            return true;
        pList->Add(p->GetName(), p->GetSortKey(), Item(p), true);
        return !stopAtFirst;
    });
    return pList->GetCount();
}

int CKelDatabase::GetCvCtrlTypeList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction,
                                    const QString& typeID, int ctrlPropType, int context, int minSize, int maxSize) const
{
    if (!pList)
        return 0;
    SCvRequests cv = Cv(ctrlTypeFlag, valveFunction, ctrlPropType, eCtrlTypeAny);
    cv.kvCurveInNetwork = false;
    SQuery q = ByText(CvQuery(*this, kind, cv, context, minSize, maxSize), {.type = typeID});
    // Listed in this order, whatever order the valves show them in.
    static constexpr int kOrder[] = {eCtrlTypeProportional, eCtrlType3Point, eCtrlTypeOnOff};
    bool found[3] = {};
    Walk(*this, q, [&](CDB_KelProduct* p) {
        const CDB_ControlProperties* pProps = p->GetCtrlProp();
        for (int t : kOrder)
            found[t] = found[t] || pProps->IsCtrlTypeCompatible(t, ctrlTypeFlag);
        return !(found[0] && found[1] && found[2]);
    });
    double key = 0;
    for (int t : kOrder) {
        if (found[t])
            pList->Add(CDB_ControlProperties::GetCtrlTypeStr(t, true), key, reinterpret_cast<void*>(std::intptr_t(t)), true);
        ++key;
    }
    return pList->GetCount();
}

// ---- The choices of a kind --------------------------------------------------------------------

namespace {
// The products the request's kind lists at a level, before the chosen IDs narrow them.
SQuery KindQuery(const CKelDatabase& db, const SChoiceRequest& r, EChoiceLevel level)
{
    // Dp controllers' and separators' types are listed over every size.
    const bool everySize = level == EChoiceLevel::Type &&
                           (r.kind == EProductKind::DpController || r.kind == EProductKind::Separator);
    const int lo = everySize ? INT_MIN : r.minSize;
    const int hi = everySize ? INT_MAX : r.maxSize;
    switch (r.kind) {
    case EProductKind::BalancingValve:
        return BvQuery(r.context, lo, hi, r.measuringOnly);
    case EProductKind::DpController:
        return DpCQuery(r.dpcLocation, r.context, lo, hi);
    case EProductKind::ControlValve:
        return CvQuery(db, r.cvKind, Cv(r.ctrlTypeFlag, r.valveFunction, r.ctrlPropType, r.ctrlType), r.context, lo,
                       hi);
    case EProductKind::Separator:
        return SepQuery(r.context, lo, hi);
    case EProductKind::ShutOffValve:
        return SvQuery(r.context, lo, hi);
    }
    return SQuery();
}

// The request's IDs of the levels above the one listed.
SChosen Above(const SChoiceRequest& r, EChoiceLevel level)
{
    SChosen c;
    const auto above = [level](EChoiceLevel l) { return l < level; };
    c.type = above(EChoiceLevel::Type) ? r.type : QString();
    c.family = above(EChoiceLevel::Family) ? r.family : QString();
    c.bodyMaterial = above(EChoiceLevel::BodyMaterial) ? r.bodyMaterial : QString();
    c.connect = above(EChoiceLevel::Connect) ? r.connect : QString();
    // Dp controllers' pressure classes are not narrowed by the version.
    if (r.kind != EProductKind::DpController)
        c.version = above(EChoiceLevel::Version) ? r.version : QString();
    return c;
}

QString TypeTableOf(EProductKind kind)
{
    switch (kind) {
    case EProductKind::BalancingValve:
        return kRvTypeTab;
    case EProductKind::DpController:
        return kDpCTypeTab;
    case EProductKind::Separator:
        return kSepTypeTab;
    case EProductKind::ShutOffValve:
        return kSvTypeTab;
    case EProductKind::ControlValve:
        break;
    }
    return QString();
}

// Control valves have no type table: each passing valve's type, keyed by its number.
int CvTypeList(const CKelDatabase& db, CSortedList& list, const SQuery& q)
{
    Walk(db, q, [&](CDB_KelProduct* p) {
        CDB_StringID* pType = AsEntry(p->GetTypeIDPtr().MP);
        if (pType && !HasItem(list, pType))
            list.Add(pType->GetString(), EntryNumber(pType), Item(pType), true);
        return true;
    });
    return list.GetCount();
}

int KindTypeList(const CKelDatabase& db, CSortedList& list, const SChoiceRequest& r, const SQuery& q)
{
    if (r.kind == EProductKind::ControlValve)
        return CvTypeList(db, list, q);
    QStringList excluded;
    if (r.kind == EProductKind::BalancingValve) {
        if (!Table(db, kRvTypeTab) || !Table(db, kMeasValvTab))
            return 0;
        if (r.excludeFixedOrifice)
            excluded << QStringLiteral("RVTYPE_FO");
        if (r.excludeMeasuringValve)
            excluded << QStringLiteral("RVTYPE_MV");
    }
    return TypeList(db, &list, TypeTableOf(r.kind), q, excluded);
}

// Control valves list the pressure classes each passing valve has; the others the class each
// product's pressure falls in.
int KindPNList(const CKelDatabase& db, CSortedList& list, const SChoiceRequest& r, const SQuery& q)
{
    if (r.kind != EProductKind::ControlValve)
        return PNList(db, &list, q);
    Walk(db, q, [&](CDB_KelProduct* p) {
        p->GetPNList(&list);
        return true;
    });
    return list.GetCount();
}

Attr AttrOfLevel(EChoiceLevel level)
{
    switch (level) {
    case EChoiceLevel::Family:
        return Attr::Family;
    case EChoiceLevel::BodyMaterial:
        return Attr::BodyMaterial;
    case EChoiceLevel::Connect:
        return Attr::Connect;
    default:
        return Attr::Version;
    }
}
} // namespace

int CKelDatabase::GetChoiceList(CSortedList* pList, EChoiceLevel level, const SChoiceRequest& request) const
{
    if (!pList)
        return 0;
    const bool separator = request.kind == EProductKind::Separator;
    if (separator && (level == EChoiceLevel::BodyMaterial || level == EChoiceLevel::PN))
        return 0;
    const SQuery q = ByText(KindQuery(*this, request, level), Above(request, level));
    switch (level) {
    case EChoiceLevel::Type:
        return KindTypeList(*this, *pList, request, q);
    case EChoiceLevel::PN:
        return KindPNList(*this, *pList, request, q);
    default:
        break;
    }
    // Balancing and shut-off valves leave out the empty version.
    const bool skipEmptyVersion = level == EChoiceLevel::Version && (request.kind == EProductKind::BalancingValve ||
                                                                     request.kind == EProductKind::ShutOffValve);
    return AttributeList(*this, pList, q, AttrOfLevel(level), skipEmptyVersion);
}

// ---- Fixed lists of the Dp-controller dialogs -------------------------------------------------

namespace {
void AddText(CSortedList& list, int textID, double key)
{
    list.Add(AppServices().LoadLocalizedString(textID), key, nullptr, true);
}
} // namespace

int CKelDatabase::GetDpCDpStabList(CSortedList* pList) const
{
    if (!pList)
        return 0;
    AddText(*pList, 21659, 0); // branch
    AddText(*pList, 21660, 1); // control valve
    return pList->GetCount();
}

int CKelDatabase::GetDpCMvLocList(CSortedList* pList) const
{
    if (!pList)
        return 0;
    AddText(*pList, 21657, 0); // primary
    AddText(*pList, 21658, 1); // secondary
    return pList->GetCount();
}

int CKelDatabase::GetDpCLocList(CSortedList* pList, int context) const
{
    if (!pList)
        return 0;
    AddText(*pList, 23406, 0); // return
    bool upstream = false;
    Walk(*this, DpCQuery(CDB_DpController::eDpCLoc_UpStream, context), [&](CDB_KelProduct*) {
        upstream = true;
        return false;
    });
    if (upstream)
        AddText(*pList, 23407, 1); // supply
    return pList->GetCount();
}

// ---- Lookups ----------------------------------------------------------------------------------

double CKelDatabase::GetPrice(const QString& artNum) const
{
    const auto* pPrices = dynamic_cast<const CDB_PriceList*>(Get(QStringLiteral("PRICE_LIST")).MP);
    if (!pPrices)
        return 0;
    const double price = pPrices->GetPrice(artNum);
    if (price > 0 || !AppServices().IsLocalArtNumUsed())
        return price;
    return pPrices->GetPrice(GetLocArtNumTab().GetLocalArtNum(artNum).trimmed());
}

bool CKelDatabase::IsSelKindUsed(const CData* pSelection) const
{
    if (!pSelection)
        return false;
    static const struct {
        const char* className;
        ProductCategory category;
    } kKinds[] = {
        {"CDS_SSelDpC", ProductCategory::DpController},
        {"CDS_SSelRadSet", ProductCategory::Trv},
        {"CDS_SSelCv", ProductCategory::ControlValve},
        {"CDS_SSelPICv", ProductCategory::Picv},
        {"CDS_SSelAirVentSeparator", ProductCategory::AirVentSeparator},
        {"CDS_SSelPMaint", ProductCategory::PressureMaintenance},
    };
    for (const auto& k : kKinds)
        if (pSelection->IsClass(QLatin1String(k.className)))
            return AppServices().GetProductCategorySwitch(k.category) != 0;
    return false;
}

namespace {
// The pipes of a series that may be offered in the context.
template <class Fn>
void ForEachOfferedPipe(const CKelDatabase& db, const CTable& series, int context, Fn&& fn)
{
    const CDataIndex& children = series.GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        auto* p = dynamic_cast<CDB_Pipe*>(children.At(i));
        if (p && p->IsSelectable(0) && !db.IsProductExcluded(p, context) && !fn(p))
            return;
    }
}
} // namespace

int CKelDatabase::GetPipeSerieList(CRankList* pList, int context) const
{
    if (!pList)
        return 0;
    CDataBase* pUser = GetUserPipeDatabase();
    const CTable* pPipes = pUser ? Table(*pUser, kPipeTab) : nullptr;
    if (!pPipes)
        return pList->GetCount();
    // Series without a pipe to offer go first, so that one of them cannot hide a series of the
    // same name that has pipes.
    CRankList named;
    const CDataIndex& children = pPipes->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        auto* pSeries = dynamic_cast<CTable*>(children.At(i));
        if (!pSeries || !pSeries->IsSelectable(0))
            continue;
        bool offered = false;
        ForEachOfferedPipe(*this, *pSeries, context, [&](CDB_Pipe*) {
            offered = true;
            return false;
        });
        const QString name = pSeries->GetName();
        if (offered && !named.FindText(name))
            named.AddSortedByText(name, 0, Item(pSeries));
    }
    QString text;
    void* data = nullptr;
    for (int more = named.GetFirst(text, data); more; more = named.GetNext(text, data))
        pList->AddSortedByText(text, 0, data);
    return pList->GetCount();
}

int CKelDatabase::GetPipeList(CRankList* pList, CTable* pSeries, int context) const
{
    if (!pList || !pSeries)
        return 0;
    ForEachOfferedPipe(*this, *pSeries, context, [&](CDB_Pipe* p) {
        pList->Add(p->GetName(), p->GetDi(), Item(p), true, false);
        return true;
    });
    return pList->GetCount();
}

namespace {
// The valves of the regulating-valve table the older instrument knows under a type code and a
// metric or inch size code, each under its key; false when none was added or a code is empty.
template <class KeyOf>
bool AddKordelValves(const CKelDatabase& db, CRankList* pList, const QString& typeCode, const QString& sizeCode,
                     KeyOf keyOf)
{
    const CTable* pTab = Table(db, kRegValvTab);
    if (!pList || typeCode.isEmpty() || sizeCode.isEmpty() || !pTab)
        return false;
    bool added = false;
    const CDataIndex& children = pTab->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        auto* p = dynamic_cast<CDB_KelProduct*>(children.At(i));
        if (!p || p->GetKordelType() != typeCode)
            continue;
        // The size code is not empty, so empty codes never match.
        if (p->GetKordelSize() != sizeCode && p->GetKordelSizeInch() != sizeCode)
            continue;
        pList->Add(p->GetID(), keyOf(*p), Item(p), true, true);
        added = true;
    }
    return added;
}
} // namespace

bool CKelDatabase::GetKordelValveList(CRankList* pList, const QString& typeCode, const QString& sizeCode) const
{
    return AddKordelValves(*this, pList, typeCode, sizeCode, [](const CDB_KelProduct& p) {
        return p.GetPriorityLevel() * 10000.0 + EntryNumber(AsEntry(p.GetFamilyIDPtr().MP)) * 100.0 +
               EntryNumber(AsEntry(p.GetVersionIDPtr().MP));
    });
}

bool CKelDatabase::GetBvListByFamVers(CRankList* pList, const QString& typeCode, const QString& sizeCode) const
{
    return AddKordelValves(*this, pList, typeCode, sizeCode, [](const CDB_KelProduct& p) {
        return EntryNumber(AsEntry(p.GetVersionIDPtr().MP)) * 10000.0 +
               EntryNumber(AsEntry(p.GetFamilyIDPtr().MP)) * 100.0 + EntryNumber(AsEntry(p.GetSizeIDPtr().MP));
    });
}

// ---- Other makers' valves ---------------------------------------------------------------------

namespace {
// The available valves of a maker's valve tables; fn returning false ends the walk, and then
// the result is false.
template <class Fn>
bool ForEachAlienValve(const CTable& maker, Fn&& fn)
{
    const CDataIndex& tables = maker.GetChildren();
    for (int i = 0; i < tables.GetCount(); ++i) {
        const auto* pValves = dynamic_cast<const CRegValvAlienTab*>(tables.At(i));
        if (!pValves)
            continue;
        const CDataIndex& valves = pValves->GetChildren();
        for (int j = 0; j < valves.GetCount(); ++j) {
            auto* pValve = dynamic_cast<CDB_AlienRegValve*>(valves.At(j));
            if (pValve && pValve->IsAvailable(0) && !fn(pValve))
                return false;
        }
    }
    return true;
}

bool HasAlienValve(const CTable& maker, const QString* pFamilyID)
{
    return !ForEachAlienValve(maker, [&](CDB_AlienRegValve* p) { return pFamilyID && p->GetFamilyIDPtr().ID != *pFamilyID; });
}
} // namespace

int CKelDatabase::GetAlienMakerList(CSortedList* pList) const
{
    const CTable* pMakers = Table(*this, kAlienTab);
    if (!pList || !pMakers)
        return 0;
    const CDataIndex& makers = pMakers->GetChildren();
    for (int i = 0; i < makers.GetCount(); ++i) {
        auto* pMaker = dynamic_cast<CTable*>(makers.At(i));
        if (pMaker && HasAlienValve(*pMaker, nullptr))
            pList->Add(pMaker->GetName(), 0, Item(pMaker), true);
    }
    return pList->GetCount();
}

int CKelDatabase::GetAlienFamilyList(CSortedList* pList, const QString& makerTableID) const
{
    const CTable* pMaker = Table(*this, makerTableID);
    if (!pList || !pMaker)
        return 0;
    const CDataIndex& tables = pMaker->GetChildren();
    for (int i = 0; i < tables.GetCount(); ++i) {
        const auto* pFamilies = dynamic_cast<const CFamAlienTab*>(tables.At(i));
        if (!pFamilies)
            continue;
        const CDataIndex& families = pFamilies->GetChildren();
        for (int j = 0; j < families.GetCount(); ++j) {
            CDB_StringID* pFamily = AsEntry(families.At(j));
            if (pFamily && HasAlienValve(*pMaker, &pFamily->GetID()))
                pList->Add(pFamily->GetID(), EntryNumber(pFamily), Item(pFamily), true);
        }
    }
    return pList->GetCount();
}

int CKelDatabase::GetAlienValveList(CSortedList* pList, const QString& makerTableID, const QString& familyID) const
{
    const CTable* pMaker = Table(*this, makerTableID);
    if (!pList || !pMaker)
        return 0;
    ForEachAlienValve(*pMaker, [&](CDB_AlienRegValve* p) {
        if (p->GetFamilyIDPtr().ID == familyID)
            pList->Add(p->GetID(), EntryNumber(AsEntry(p->GetSizeIDPtr().MP)), Item(p), true);
        return true;
    });
    return pList->GetCount();
}

bool CKelDatabase::HasAvailableAlienValve() const
{
    const CTable* pMakers = Table(*this, kAlienTab);
    if (!pMakers)
        return false;
    const CDataIndex& makers = pMakers->GetChildren();
    for (int i = 0; i < makers.GetCount(); ++i) {
        const auto* pMaker = dynamic_cast<const CTable*>(makers.At(i));
        if (pMaker && HasAlienValve(*pMaker, nullptr))
            return true;
    }
    return false;
}

bool CKelDatabase::HasAlienValveOfFamily(const QString& makerTableID, const QString& familyID) const
{
    const CTable* pMaker = Table(*this, makerTableID);
    return pMaker && HasAlienValve(*pMaker, &familyID);
}

CKelDatabase* GetpKELDB() { return dynamic_cast<CKelDatabase*>(GetCatalogueDatabase()); }
void SetpKELDB(CKelDatabase* pDB) { SetCatalogueDatabase(pDB); }
