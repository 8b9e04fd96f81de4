/*
 * Runs a pressure-maintenance selection and hands out its results. Select clears the old results,
 * lets the input compute, and starts the steps whose type ID matches the input. Each step fills
 * the two working lists with candidates, and a finalising call moves them into the proposed or
 * rejected list of one index. Price ranking comes last because it reads the finished lists.
 * Callers then walk the lists through stored cursors or ask for the cheapest and best products,
 * which are plain pointers into those lists.
 */
#include "pressure/select/selectpmlist.h"

#include "catalogue/dromel.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "catalogue/values.h"
#include "core/database.h"
#include "core/table.h"
#include "pressure/model/pminputuser.h"
#include "selection/keldatabase.h"

#include <limits>

namespace {
// Stands for "no price yet": as the largest double it loses every "is lower" comparison, so the
// first real price replaces it.
constexpr double kNoPrice = std::numeric_limits<double>::max();
constexpr double kPumpTMaxLimiter = 110.0; // degC
} // namespace

CSelectPMList::CSelectPMList() : CSelectPMList(std::make_unique<CPMInputUser>()) {}

CSelectPMList::CSelectPMList(std::unique_ptr<CPMInputUser> pInput) : m_pInput(std::move(pInput))
{
    for (auto& cursors : m_Cursors)
        cursors.fill(-1);
}

CSelectPMList::~CSelectPMList()
{
    m_pInput.reset();
    Clean();
}

int CSelectPMList::Select()
{
    // Without input the call ends before Clean, so results from an earlier run stay in place.
    if (!m_pInput)
        return -1;
    Clean();
    m_pInput->Compute();
    // The comparison is by exact ID, so "PMT_ALL_TAB" has to be named in each condition to run all
    // four selections.
    if (IsTypeOf(QStringLiteral("PMT_EXPVSSL_TAB")) || IsTypeOf(QStringLiteral("PMT_ALL_TAB")))
        SelectPlainVessels();
    if (IsTypeOf(QStringLiteral("PMT_EXPVSSLMBR_TAB")) || IsTypeOf(QStringLiteral("PMT_ALL_TAB")))
        SelectMembraneVessels();
    if (IsTypeOf(QStringLiteral("PMT_WITHCOMPRESS_TAB")) || IsTypeOf(QStringLiteral("PMT_ALL_TAB")))
        SelectUnitList({QStringLiteral("DROMELTYPE_DRAVANO")}, CDB_Dromel::kCompressor, eCompressorUnits);
    if (IsTypeOf(QStringLiteral("PMT_WITHPUMP_TAB")) || IsTypeOf(QStringLiteral("PMT_ALL_TAB"))) {
        // The limit itself still passes: a limiter of 110 asks for both types, one of 120 for
        // DROMELTYPE_MELTIRO_MQ alone.
        QStringList types;
        // The single-pump units take no more than 110 degC.
        if (m_pInput->GetSafetyTempLimiter() <= kPumpTMaxLimiter)
            types << QStringLiteral("DROMELTYPE_MELTIRO_T");
        types << QStringLiteral("DROMELTYPE_MELTIRO_MQ");
        SelectUnitList(types, CDB_Dromel::kPumpT, ePumpUnits);
    }
    // Without pressure maintenance the water-quality products stand alone; for every other type
    // they follow the product the user picks.
    if (IsTypeOf(QStringLiteral("PMT_NONE_TAB"))) {
        SelectDegassers(nullptr);
        SelectWaterMakeUp(nullptr);
    }
    // The price ranking follows every selection, the water-quality ones included.
    if (IsPriceRankingDue()) {
        // Pass 1 has to come first, since pass 0 divides by the smallest of the reference prices
        // it stores.
        RankByPriceIndex(1);
        RankByPriceIndex(0);
    }
    // 1 means the selection ran, not that it found anything; HasProducts tells that for a list.
    return 1;
}

bool CSelectPMList::IsTypeOf(const QString& typeID) const
{
    // Reads m_pInput unchecked, so the caller must have made sure there is one. A type the
    // catalogue does not hold counts as not chosen, even when the input names it.
    const CDataBase* db = GetCatalogueDatabase();
    if (!db || m_pInput->GetPressureMaintenanceTypeID() != typeID)
        return false;
    return db->Get(typeID).MP != nullptr;
}

void CSelectPMList::SelectUnitList(const QStringList& typeIDs, int unitKind, int index)
{
    SelectUnits(typeIDs, unitKind);
    FinaliseUnits(index, false);
    if (!m_RejectedWork.empty())
        FinaliseUnits(index, true);
}

void CSelectPMList::SelectPlainVessels()
{
    CDataBase* db = GetCatalogueDatabase();
    auto* types = db ? dynamic_cast<CTable*>(db->Get(QStringLiteral("PMT_EXPVSSL_TAB")).MP) : nullptr;
    if (!types)
        return;
    // By sort number; of two types with one number the later in table order counts.
    std::map<int, QString> ordered;
    // An entry with an empty ID marks the end of the table.
    for (const IDPTR* p = &types->GetFirst(); !p->ID.isEmpty(); p = &types->GetNext()) {
        int number = 0;
        // An entry whose text gives no integer is left out here, whereas PMSortNumber would rank
        // it as 0.
        if (const auto* type = dynamic_cast<const CDB_StringID*>(p->MP); type && type->GetIDAsInt(0, number))
            ordered[number] = p->ID;
    }
    // The first type with a proposed vessel wins. With sort numbers 10, 20 and 30 where 10
    // proposes nothing and 20 does, 20 is finalised and 30 is never evaluated.
    for (const auto& [number, typeID] : ordered) {
        if (SelectVessels(1, typeID, false, 0) > 0) {
            FinaliseVessels(eVessels, false);
            break;
        }
    }
    if (!m_RejectedWork.empty())
        FinaliseVessels(eVessels, true);
}

void CSelectPMList::SelectMembraneVessels()
{
    CDataBase* db = GetCatalogueDatabase();
    auto* types = db ? dynamic_cast<CTable*>(db->Get(QStringLiteral("PMT_EXPVSSLMBR_TAB")).MP) : nullptr;
    if (!types)
        return;
    // Only the first entry in table order is used; there is no fallback to a later type as with
    // the plain vessels.
    const QString typeID = types->GetFirst().ID;
    if (typeID.isEmpty())
        return;
    SelectVessels(1, typeID, false, 0);
    FinaliseVessels(eVesselsMembrane, false);
    if (!m_RejectedWork.empty())
        FinaliseVessels(eVesselsMembrane, true);
}

void CSelectPMList::Clean()
{
    m_ProposedWork.clear();
    m_RejectedWork.clear();
    for (int i = 0; i < eListCount; ++i)
        ClearProducts(i);
    for (auto& cursors : m_Cursors)
        cursors.fill(-1);
    // The cheapest and solution entries point into the lists just emptied, so they must be reset
    // together with them.
    m_Cheapest.fill(SCheapest{nullptr, kNoPrice});
    m_Solutions.fill(SSolution{nullptr, kNoPrice, kNoPrice});
}

void CSelectPMList::ClearProducts(int index)
{
    if (!ValidIndex(index))
        return;
    m_Proposed[size_t(index)].clear();
    m_Rejected[size_t(index)].clear();
}

CSelectPMList::Owned* CSelectPMList::ListOf(int index, bool rejected)
{
    if (!ValidIndex(index))
        return nullptr;
    return rejected ? &m_Rejected[size_t(index)] : &m_Proposed[size_t(index)];
}

const CSelectPMList::Owned* CSelectPMList::ListOf(int index, bool rejected) const
{
    // The cast is harmless: the other overload only picks an address, and the result becomes const
    // again on return.
    return const_cast<CSelectPMList*>(this)->ListOf(index, rejected);
}

bool CSelectPMList::HasProducts(int index) const
{
    return HasProductsInList(index, false) || HasProductsInList(index, true);
}

bool CSelectPMList::HasProductsInList(int index, bool rejected) const
{
    const Owned* list = ListOf(index, rejected);
    return list && !list->empty();
}

CSelectedPMBase* CSelectPMList::GetFirstProduct(int index, bool rejected)
{
    const Owned* list = ListOf(index, rejected);
    if (!list)
        return nullptr;
    // An empty list gives -1, which GetNextProduct answers with null. Three products give cursor
    // 2, then the products at 2, 1 and 0, then null.
    CursorOf(index, rejected) = int(list->size()) - 1;
    return GetNextProduct(index, rejected);
}

CSelectedPMBase* CSelectPMList::GetNextProduct(int index, bool rejected)
{
    const Owned* list = ListOf(index, rejected);
    if (!list)
        return nullptr;
    int& cursor = CursorOf(index, rejected);
    if (cursor < 0 || cursor >= int(list->size()))
        return nullptr;
    // The cursor already stands on the following product when this one is returned. Proposed and
    // rejected lists have separate cursors, but two nested walks over the same list disturb each
    // other.
    return (*list)[size_t(cursor--)].get();
}

CSelectedPMBase* CSelectPMList::GetFirstProductInOrder(int index, bool rejected)
{
    // CursorOf does not check its index, so this test must come before it.
    if (!ValidIndex(index))
        return nullptr;
    CursorOf(index, rejected) = 0;
    return GetNextProductInOrder(index, rejected);
}

CSelectedPMBase* CSelectPMList::GetNextProductInOrder(int index, bool rejected)
{
    const Owned* list = ListOf(index, rejected);
    if (!list)
        return nullptr;
    int& cursor = CursorOf(index, rejected);
    if (cursor < 0 || cursor >= int(list->size()))
        return nullptr;
    return (*list)[size_t(cursor++)].get();
}

CSelectedPMBase* CSelectPMList::GetCheapestProduct(int index) const
{
    return ValidIndex(index) ? m_Cheapest[size_t(index)].pProduct : nullptr;
}

double CSelectPMList::GetCheapestPrice(int index) const
{
    return ValidIndex(index) ? m_Cheapest[size_t(index)].price : kNoPrice;
}

CSelectedPMBase* CSelectPMList::GetBestProduct(int slot) const
{
    return slot >= 0 && slot < kSolutionSlots ? m_Solutions[size_t(slot)].pProduct : nullptr;
}

double CSelectPMList::GetBestRankValue(int slot) const
{
    if (slot < 0 || slot >= kSolutionSlots || !m_Solutions[size_t(slot)].pProduct)
        return 0;
    const double index = m_Solutions[size_t(slot)].bestIndex;
    // An index still at the largest double was never ranked and is reported as 0.
    return index < kNoPrice ? index : 0;
}

// True means the product does not fit. Return temperature 75 against Tmax 70 sets 1, Tmin 5
// against a minimum of 0 sets 2, both together give 3; equal temperatures set nothing.
bool CSelectPMList::CheckTemperatureRange(const CDB_Product* pProduct, int* pMask) const
{
    if (!m_pInput || !pProduct)
        return false;
    int mask = 0;
    if (m_pInput->GetReturnTemperature() > pProduct->GetTmax())
        mask |= 1;
    if (pProduct->GetTmin() > m_pInput->GetMinTemperature())
        mask |= 2;
    if (pMask)
        *pMask = mask;
    return mask != 0;
}

int PMSortNumber(const IDPTR& ref)
{
    int number = 0;
    if (const auto* entry = dynamic_cast<const CDB_StringID*>(ref.MP))
        entry->GetIDAsInt(0, number);
    return number;
}

QString PMText(int id) { return AppServices().LoadLocalizedString(id); }

QString PMWithUnit(int quantity, double value) { return FormatPhysValue(quantity, value, true); }

CTable* PMCatalogueTable(const QString& ID)
{
    CDataBase* db = GetCatalogueDatabase();
    // The cast also yields null when the ID belongs to a catalogue object that is not a table.
    return db ? dynamic_cast<CTable*>(db->Get(ID).MP) : nullptr;
}

double PMProductPrice(const CData* pProduct)
{
    const CKelDatabase* db = GetpKELDB();
    return db && pProduct ? db->GetPrice(pProduct->GetArtNum(true)) : 0.0;
}
