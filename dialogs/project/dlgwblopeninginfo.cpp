/*
 * Gathers the products a project uses that the catalogue lacks, marks as deleted or no longer
 * offers, and lists them in a dialog. Scan walks the selection tables through CheckTable and the
 * network through CheckHydroMods; both pass each product reference to CheckReference, CheckByID or
 * CheckAccessories, and these end in CheckProduct, which fills m_arProblems. FillProblemList then
 * turns that map into rows. Scan has to run before FillProblemList, as it also sets up the
 * columns, and it adds to m_arProblems without emptying it first.
 */
#include "dialogs/project/dlgwblopeninginfo.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "network/components/components.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "project/dsactuator.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "project/sselctrl.h"
#include "project/sseldpc.h"
#include "project/sselpmaint.h"
#include "project/sselradset.h"

namespace {
enum : int {
    kOpeningCaption = 23040, kOpeningText = 23041, kOpeningLabel = 23042, kOpeningUndefined = 23043, kOpeningDescription = 23044,
    kOpeningDeleted = 23045, kOpeningNotAvailable = 23046, kOpeningProblem = 23047, kOpeningProduct = 23048, kOpeningID = 23049,
    // The texts for the places have consecutive IDs: kOpeningIndividual plus a Place value gives
    // 24659, 24660 or 24661, so the order of Place must match them.
    kOpeningNumber = 24657, kOpeningWhere = 24658, kOpeningIndividual = 24659,
};
// Kind: the "Problem" text and the row's image (0 no-entry sign, 1 warning triangle).
constexpr std::pair<int, int> kOpeningKinds[] = {{kOpeningUndefined, 0}, {kOpeningDeleted, 1}, {kOpeningNotAvailable, 1}};
// Percentages of the list's width, 99 in sum, in the same column order as the headers below.
constexpr int kOpeningWidths[] = {23, 23, 22, 22, 9};
constexpr int kOpeningHeaders[] = {kOpeningProblem, kOpeningWhere, kOpeningProduct, kOpeningID, kOpeningNumber};

QString OpeningText(int id) { return AppServices().LoadLocalizedString(id); }

// Pieces of one selection record; a record without selection infos counts as one piece.
int Quantity(const CData& record)
{
    const CSelectedInfosBase* infos = record.GetpSelectedInfos();
    return infos ? infos->GetQuantity() : 1;
}

} // namespace

CDlgWBLOpeningInfo::CDlgWBLOpeningInfo(QWidget* parent) : CDlgListBox(parent), m_pCatalogue(GetCatalogueDatabase())
{
    setObjectName(QStringLiteral("CDlgWBLOpeningInfo"));
}

// Files one use of a product under each kind that applies. A product met again at the same place
// only raises the count, so 2 pieces and then 3 give one entry with 5, and the name and
// description stay those of the first use.
bool CDlgWBLOpeningInfo::CheckProduct(const CData* product, const QString& name, const QString& ID, int place, int count)
{
    const auto record = [&](int kind) {
        auto& entries = m_arProblems[kind][place];
        if (auto it = entries.find(ID); it != entries.end()) {
            it->second.iCount += count;
            return;
        }
        QString description = OpeningText(kOpeningDescription);
        entries.emplace(ID, SProblem{name, count, description.replace(QLatin1String("%s"), ID)});
    };
    // No product means nothing more can be asked of it, so this returns before the two tests
    // below.
    if (!product) {
        record(Undefined);
        return true;
    }
    // The two states are tested independently: a product both deleted and not available gets an
    // entry, and so a row, under each kind.
    bool found = false;
    if (product->IsDeleted()) {
        record(Deleted);
        found = true;
    }
    if (!product->IsAvailable(0)) {
        record(NotAvailable);
        found = true;
    }
    return found;
}

// The held accessory supplies the class test, the name and the ID shown, while the state comes
// from the catalogue's entry for that ID. An ID the catalogue lacks is recorded as undefined.
bool CDlgWBLOpeningInfo::CheckAccessories(CAccessoryList& list, int place, int quantity)
{
    bool found = false;
    const int entries = list.GetCount(-1);
    for (int i = 0; i < entries; ++i) {
        // The list is walked by its own cursor, so each pass must fetch exactly one item, before a
        // continue can skip the rest.
        const CAccessoryList::AccessoryItem item = i == 0 ? list.GetFirst(-1) : list.GetNext(-1);
        const auto* accessory = dynamic_cast<const CDB_Accessory*>(item.IDPtr.MP);
        if (!accessory)
            continue;
        // With a quantity of 3, a distributed accessory counts 3, or 6 by pair; one that is not
        // distributed counts 1, or 2 by pair, whatever the quantity.
        int count = item.Distributed ? quantity : 1;
        if (item.ByPair)
            count *= 2;
        const CData* product = m_pCatalogue ? m_pCatalogue->GetIndex().Find(item.IDPtr.ID).MP : nullptr;
        found |= CheckProduct(product, accessory->GetName(), accessory->GetIDPtr().ID, place, count);
    }
    return found;
}

// When the reference points to an object, that object itself is tested, without a catalogue
// lookup. Otherwise the ID is looked up, and a miss is recorded as undefined with an empty name,
// since no object is there to give one.
template <class T>
bool CDlgWBLOpeningInfo::CheckReference(const IDPTR& ref, int place, int count)
{
    if (ref.ID.isEmpty())
        return false;
    if (ref.MP) {
        const auto* product = dynamic_cast<const T*>(ref.MP);
        return product && CheckProduct(product, product->GetName(), product->GetIDPtr().ID, place, count);
    }
    // Not found where the reference points: the catalogue no longer holds the ID.
    const CData* held = m_pCatalogue ? m_pCatalogue->GetIndex().Find(ref.ID).MP : nullptr;
    // The ID exists but belongs to another class than T, so it is skipped and not reported as
    // undefined.
    if (held && !dynamic_cast<const T*>(held))
        return false;
    return CheckProduct(held, QString(), ref.ID, place, count);
}

// Differs from CheckReference in that the held object is required, for its class and name, and the
// state is read from the catalogue's entry. A reference without an object is skipped here, where
// CheckReference would report a missing ID.
template <class T>
bool CDlgWBLOpeningInfo::CheckByID(const IDPTR& ref, int place, int count)
{
    const auto* held = dynamic_cast<const T*>(ref.MP);
    if (!held)
        return false;
    const CData* product = m_pCatalogue ? m_pCatalogue->GetIndex().Find(ref.ID).MP : nullptr;
    return CheckProduct(product, held->GetName(), held->GetIDPtr().ID, place, count);
}

// The rows must be in place before DisplayById puts up the list; when the scan finds nothing, no
// dialog appears.
void CDlgWBLOpeningInfo::CheckSelections(CDataBase* project)
{
    if (!Scan(project))
        return;
    FillProblemList();
    DisplayById(kOpeningCaption, kOpeningText, kOpeningLabel, kBitmap, false);
}

// The columns are set before the test for a null project, so the list has its layout even when
// there is nothing to scan. The result covers this scan alone.
bool CDlgWBLOpeningInfo::Scan(CDataBase* project)
{
    SetColumnCount(5);
    m_bWidthInPercent = true;
    for (int i = 0; i < 5; ++i) {
        m_aiColumnWidth[size_t(i)] = kOpeningWidths[i];
        SetColumnHeader(i, kOpeningHeaders[i]);
    }
    if (!project)
        return false;
    bool problem = false;
    for (const char* table : {"REGVALV_TAB", "DPCONTR_TAB", "RADSET_TAB", "CTRLVALVE_TAB", "DPCBCVALVE_TAB", "AIRVENTSEP_TAB", "PRESSMAINT_TAB"})
        CheckTable(project, table, problem);
    if (auto* piping = dynamic_cast<CTable*>(project->Get(QStringLiteral("PIPING_TAB")).MP))
        CheckHydroMods(piping, problem);
    return problem;
}

// Adds the problems of one selection table; a missing table is passed over. Results are joined
// with |=, which still runs the check on its right when problem is already true. A
// short-circuiting || would stop recording after the first find.
void CDlgWBLOpeningInfo::CheckTable(CDataBase* project, const char* tableID, bool& problem)
{
    auto* table = dynamic_cast<CTable*>(project->Get(QLatin1String(tableID)).MP);
    if (!table)
        return;
    const QString id = QLatin1String(tableID);
    // The records first: checking follows references, which may use the table's cursor.
    std::vector<CData*> records;
    for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext())
        records.push_back(ref.MP);
    for (CData* record : records) {
        const int q = Quantity(*record);
        // Tested ahead of the CDS_SSel cast, with its own check because such a record holds
        // several products, each with its own number. Found in another table, it is skipped.
        if (auto* pm = dynamic_cast<CDS_SSelPMaint*>(record)) {
            if (id == QLatin1String("PRESSMAINT_TAB"))
                CheckPMaint(*pm, pm->IsDirectSelection() ? PlaceDirect : PlaceIndividual, q, problem);
            continue;
        }
        // This table can also hold actuators and accessories as records of their own. They are no
        // CDS_SSel selections to ask for a place, so they count as direct.
        if (id == QLatin1String("CTRLVALVE_TAB")) {
            if (auto* actuator = dynamic_cast<CDS_Actuator*>(record)) {
                problem |= CheckByID<CDB_Actuator>(actuator->GetIDPtr(), PlaceDirect, q);
                continue;
            }
            if (auto* accessory = dynamic_cast<CDS_Accessory*>(record)) {
                problem |= CheckByID<CDB_Accessory>(accessory->GetIDPtr(), PlaceDirect, q);
                continue;
            }
        }
        auto* sel = dynamic_cast<CDS_SSel*>(record);
        if (!sel)
            continue;
        const int place = sel->IsDirectSelection() ? PlaceDirect : PlaceIndividual;
        if (id == QLatin1String("DPCONTR_TAB")) {
            auto* dpc = dynamic_cast<CDS_SSelDpC*>(sel);
            if (!dpc)
                continue;
            // The controller and the valve product of one record are checked separately, each with
            // its own accessory list. A list is read only when its product was resolved; an
            // unresolved ID still gets its own entry through CheckReference.
            if (dpc->GetDpCIDPtr().MP) {
                problem |= CheckReference<CDB_KelProduct>(dpc->GetDpCIDPtr(), place, q);
                problem |= CheckAccessories(dpc->GetDpCAccessoryList(), place, q);
            } else {
                problem |= CheckReference<CDB_KelProduct>(dpc->GetDpCIDPtr(), place, q);
            }
            const bool hasProduct = sel->GetProductIDPtr().MP != nullptr;
            problem |= CheckReference<CDB_KelProduct>(sel->GetProductIDPtr(), place, q);
            if (hasProduct)
                problem |= CheckAccessories(sel->GetAccessoryList(), place, q);
        } else if (id == QLatin1String("RADSET_TAB")) {
            auto* set = dynamic_cast<CDS_SSelRadSet*>(sel);
            if (!set)
                continue;
            // The actuator and both accessory lists here hang on the supply valve: without its ID
            // they are not checked. The return valve below is independent, so a set may have
            // either or both.
            if (!set->GetSupplyValveIDPtr().ID.isEmpty()) {
                problem |= CheckReference<CDB_KelProduct>(set->GetSupplyValveIDPtr(), place, q);
                if (!set->GetActuatorIDPtr().ID.isEmpty())
                    problem |= CheckByID<CDB_Actuator>(set->GetActuatorIDPtr(), place, q);
                problem |= CheckAccessories(set->GetAccessoryList(), place, q);
                problem |= CheckAccessories(set->GetActrAccessoryList(), place, q);
            }
            if (!set->GetReturnValveIDPtr().ID.isEmpty()) {
                problem |= CheckReference<CDB_KelProduct>(set->GetReturnValveIDPtr(), place, q);
                problem |= CheckAccessories(set->GetRVAccessoryList(), place, q);
            }
        } else if (id == QLatin1String("CTRLVALVE_TAB")) {
            auto* ctrl = dynamic_cast<CDS_SSelCtrl*>(sel);
            if (!ctrl)
                continue;
            problem |= CheckReference<CDB_ControlValve>(sel->GetProductIDPtr(), place, q);
            if (!ctrl->GetActuatorIDPtr().ID.isEmpty())
                problem |= CheckByID<CDB_Actuator>(ctrl->GetActuatorIDPtr(), place, q);
            problem |= CheckAccessories(sel->GetAccessoryList(), place, q);
            problem |= CheckAccessories(ctrl->GetActrAccessoryList(), place, q);
        } else {
            // Balancing valves, combined valves, air vents and separators.
            problem |= CheckReference<CDB_KelProduct>(sel->GetProductIDPtr(), place, q);
            problem |= CheckAccessories(sel->GetAccessoryList(), place, q);
        }
    }
}

// Each product's number is multiplied by the selection's quantity: 2 vessels in a selection of 3
// pieces count 6. A number of zero skips the product together with its accessories.
void CDlgWBLOpeningInfo::CheckPMaint(CDS_SSelPMaint& pm, int place, int q, bool& problem)
{
    if (pm.GetVesselNumber() > 0) {
        problem |= CheckReference<CDB_Product>(pm.GetVesselIDPtr(), place, pm.GetVesselNumber() * q);
        // Accessories get the quantity alone, not the vessel number: with 2 vessels and 3 pieces,
        // a distributed accessory counts 3. The other lists below follow the same rule.
        problem |= CheckAccessories(pm.GetVesselAccessoryList(), place, q);
    }
    if (pm.GetDromelNumber() > 0) {
        problem |= CheckReference<CDB_Product>(pm.GetDromelIDPtr(), place, pm.GetDromelNumber() * q);
        problem |= CheckAccessories(pm.GetDromelAccessoryList(), place, q);
    }
    // The record keeps no number of intermediate vessels: one per piece of the selection.
    problem |= CheckReference<CDB_Product>(pm.GetIntermVesselIDPtr(), place, q);
    problem |= CheckReference<CDB_Product>(pm.GetSecondaryVesselIDPtr(), place, q);
    if (pm.GetAdditionalProductNumber() > 0) {
        problem |= CheckReference<CDB_Product>(pm.GetAdditionalProductIDPtr(), place, pm.GetAdditionalProductNumber() * q);
        problem |= CheckAccessories(pm.GetAdditionalProductAccessoryList(), place, q);
    }
    if (pm.GetWaterMakeUpNumber() > 0) {
        problem |= CheckReference<CDB_Product>(pm.GetWaterMakeUpIDPtr(), place, pm.GetWaterMakeUpNumber() * q);
        // The set counts once per piece of the selection, however many water make-up units there
        // are, but it is looked at only when there is at least one.
        problem |= CheckReference<CDB_Product>(pm.GetWaterMakeUpSetIDPtr(), place, q);
        problem |= CheckAccessories(pm.GetWaterMakeUpAccessoryList(), place, q);
    }
    if (pm.GetDegasserNumber() > 0) {
        problem |= CheckReference<CDB_Product>(pm.GetDegasserIDPtr(), place, pm.GetDegasserNumber() * q);
        problem |= CheckAccessories(pm.GetDegasserAccessoryList(), place, q);
    }
    if (pm.GetRefillNumber() > 0) {
        problem |= CheckReference<CDB_Product>(pm.GetRefillIDPtr(), place, pm.GetRefillNumber() * q);
        problem |= CheckAccessories(pm.GetRefillAccessoryList(), place, q);
    }
}

// Calls itself for each module, so nesting of any depth is covered; a module without sub-modules
// simply yields an empty list.
void CDlgWBLOpeningInfo::CheckHydroMods(CTable* table, bool& problem)
{
    if (!table)
        return;
    // The modules are collected before any is checked, so the descent cannot disturb the walk over
    // this table's cursor. Objects of other classes drop out here.
    std::vector<CDS_HydroMod*> modules;
    for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext())
        if (auto* module = dynamic_cast<CDS_HydroMod*>(ref.MP))
            modules.push_back(module);
    for (CDS_HydroMod* module : modules) {
        // A module is the table of its sub-modules: they come first.
        CheckHydroMods(module, problem);
        CheckModule(*module, problem);
    }
}

// Each part fitted in the module counts as one piece. The Has tests come first because the
// pointers fetched after them are used without a further check.
void CDlgWBLOpeningInfo::CheckModule(CDS_HydroMod& module, bool& problem)
{
    if (module.HasDpC(true))
        problem |= CheckReference<CDB_Product>(module.GetpDpC()->GetIDPtr(), PlaceNetwork, 1);
    if (module.HasCv(true)) {
        CDS_HydroMod::CCv* cv = module.GetpCV();
        problem |= CheckReference<CDB_Product>(cv->GetCvIDPtr(), PlaceNetwork, 1);
        // The held actuator is tested directly, not looked up by ID, so it can be recorded as
        // deleted or not available but never as undefined. The accessories below go through the
        // catalogue and can be.
        if (const auto* actuator = dynamic_cast<const CDB_Actuator*>(cv->GetActrIDPtr().MP))
            problem |= CheckProduct(actuator, actuator->GetName(), actuator->GetIDPtr().ID, PlaceNetwork, 1);
        for (int i = 0; i < cv->GetCvAccessoryCount(); ++i)
            problem |= CheckByID<CDB_Accessory>(cv->GetCvAccessoryIDPtr(i), PlaceNetwork, 1);
        for (int i = 0; i < cv->GetActrAccessoryCount(); ++i)
            problem |= CheckByID<CDB_Accessory>(cv->GetActrAccessoryIDPtr(i), PlaceNetwork, 1);
        for (int i = 0; i < cv->GetSetAccessoryCount(); ++i)
            problem |= CheckByID<CDB_Accessory>(cv->GetSetAccessoryIDPtr(i), PlaceNetwork, 1);
    }
    if (module.HasBv(true))
        problem |= CheckReference<CDB_Product>(module.GetpBv()->GetIDPtr(), PlaceNetwork, 1);
    if (module.HasBvBypass(true))
        problem |= CheckReference<CDB_Product>(module.GetpBypBv()->GetIDPtr(), PlaceNetwork, 1);
    if (module.HasBvSec(true))
        problem |= CheckReference<CDB_Product>(module.GetpSecBv()->GetIDPtr(), PlaceNetwork, 1);
    for (int location : {int(eSVsupply), int(eSVreturn)})
        if (module.HasSvAt(location, true))
            problem |= CheckReference<CDB_Product>(module.GetSv(location)->GetIDPtr(), PlaceNetwork, 1);
}

// Makes one row per entry. The kinds run in enum order and the maps are sorted by place and then
// ID, which gives the row order without sorting.
void CDlgWBLOpeningInfo::FillProblemList()
{
    for (int kind = Undefined; kind <= NotAvailable; ++kind) {
        for (const auto& [place, entries] : m_arProblems[kind]) {
            for (const auto& [ID, problem] : entries) {
                SetCellText(0, OpeningText(kOpeningKinds[kind].first));
                // Place 2, the network, gives text 24661.
                SetCellText(1, OpeningText(kOpeningIndividual + place));
                SetCellText(2, problem.strName);
                SetCellText(3, ID);
                SetCellText(4, QString::number(problem.iCount));
                AddLine(AddStrItem(kOpeningKinds[kind].second, problem.strDescription, 0, 0, 0));
            }
        }
    }
}
