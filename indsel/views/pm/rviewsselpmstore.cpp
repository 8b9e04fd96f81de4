// What a choice in the pressure-maintenance view amounts to: the stored record written on the
// dialog's Select, and the price index of the chosen solution in row 5 of the price-index sheet.
#include "indsel/views/pm/rviewsselpm.h"

#include "catalogue/accessory.h"
#include "catalogue/dromel.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "catalogue/vessel.h"
#include "indsel/views/pm/pmresultsource.h"
#include "pressure/model/pminputuser.h"
#include "pressure/select/selectedpm.h"
#include "pressure/select/selectpmlist.h"
#include "project/sselpmaint.h"
#include "selection/keldatabase.h"
#include "ui/ssheet.h"
#include "ui/textpattern.h"

namespace {

using SL = CSelectPMList;

// The row of the price-index sheet that shows the current choice.
constexpr int kPmCurrentRow = 5;

// The first proposal of the kind whose product is the catalogue product; null when none.
CSelectedPMBase* PmStoreFirstOf(IPMResultSource* source, int kind, const CData* product)
{
    // Matches by ID, not by pointer, so a catalogue object and a proposal holding its own copy
    // still meet. The source itself keeps the position between GetFirstProduct and GetNextProduct,
    // so the loop must not be nested in another walk of the same kind. A null product matches
    // nothing.
    for (CSelectedPMBase* p = source->GetFirstProduct(kind); p; p = source->GetNextProduct(kind))
        if (product && p->GetProductIDPtr().ID == product->GetIDPtr().ID)
            return p;
    return nullptr;
}

// The catalogue price of a product; a price of 0 or less counts as none (0).
double PmStorePrice(const CData* product)
{
    // A missing database or product gives 0 as well, so callers have a single value for "no price"
    // and can add it without checks.
    const CKelDatabase* db = GetpKELDB();
    const double price = db && product ? db->GetPrice(product->GetArtNum(true)) : 0;
    return price > 0 ? price : 0;
}

} // namespace

// ---- Select ---------------------------------------------------------------------------------

void CRViewSSelPM::FillInSelected(CDS_SSelPMaint* record)
{
    // Until these checks have passed the record is untouched: a null record, an input of another
    // type or a missing source leaves it as it was.
    auto* input = record ? dynamic_cast<CPMInputUser*>(record->GetpInputUser()) : nullptr;
    if (!input || !m_pSource)
        return;
    // Reset comes before any writing because the steps below set only the fields that apply to the
    // choice. A return further down therefore leaves a reset record, not the previous selection.
    record->Reset();
    // The whole control unit twice: every device of the solution is doubled.
    const int m = input->GetPMWQPrefs()->GetPrefValue(CPMWQPrefs::ePrefRedundancyDromel) ? 2 : 1;
    // Stays -1 when no pressurisation is wanted; the follow-up sheets are then queried without a
    // solution.
    int solution = -1;
    if (input->GetPressureMaintenanceTypeID() != QLatin1String("PMT_NONE_TAB")) {
        CDB_Product* vessel = nullptr;
        int vesselSheet = -1;
        if (!GetSelectedVessel(&vessel, &vesselSheet) || !vessel)
            return;
        // The follow-up choices are looked up by the sheet of the unit, while the selection names
        // the sheet of its vessel. A choice in kMeltiroVesselSheet thus becomes kMeltiroSheet;
        // vessel and membrane sheets stand for themselves.
        solution = vesselSheet == kDravanoVesselSheet ? kDravanoSheet
                   : vesselSheet == kMeltiroVesselSheet ? kMeltiroSheet
                                                         : vesselSheet;
        StoreSolution(record, m);
    } else {
        // No vessel is required on this path, yet the follow-ups below are still stored, since
        // they can be chosen without pressurisation.
        record->SetPMType(CDS_SSelPMaint::eNoPressurisation);
    }
    StoreFollowUps(record, solution, m);
}

// Relies on FillInSelected having found a selected vessel already, which is why the same query is
// repeated here without testing its result.
void CRViewSSelPM::StoreSolution(CDS_SSelPMaint* record, int m)
{
    CDB_Product* vessel = nullptr;
    int id = -1;
    GetSelectedVessel(&vessel, &id);
    if (id == kVesselSheet || id == kMembraneSheet) {
        record->SetPMType(CDS_SSelPMaint::eExpansionVessel);
        record->SetVesselIDPtr(vessel->GetIDPtr());
        // The proposal list has to fit the sheet, because the pressures, reserve and count come
        // from the proposal and not from the catalogue product. Without a matching proposal only
        // the type and the vessel ID are stored.
        const int kind = id == kVesselSheet ? SL::eVessels : SL::eVesselsMembrane;
        if (auto* v = dynamic_cast<CSelectedVssl*>(PmStoreFirstOf(m_pSource, kind, vessel))) {
            record->SetVesselInitPressureMinWR(v->GetInitialPressure());
            record->SetVesselInitPressureActualWR(v->GetIniPressOpt());
            record->SetVesselActualWaterReserve(v->GetWaterReserveOpt());
            // Clamped before the cast: a count of -1 would otherwise wrap to 65535 in a quint16.
            record->SetVesselNumber(quint16(std::max(0, v->GetNbreOfVssl())));
        }
    } else {
        // Any sheet other than the two handled above and the Meltiro vessel sheet is taken as the
        // Dravano case.
        const bool pump = id == kMeltiroVesselSheet;
        // The return below leaves only this method; FillInSelected still goes on to store the
        // follow-ups.
        CDB_Product* unit = nullptr;
        // A unit's vessel without its unit writes nothing.
        if (!GetSelectedProduct(pump ? kMeltiroSheet : kDravanoSheet, -1, &unit) || !unit)
            return;
        record->SetPMType(pump ? CDS_SSelPMaint::ePump : CDS_SSelPMaint::eCompressor);
        record->SetDromelIDPtr(unit->GetIDPtr());
        record->SetDromelNumber(quint16(m));
        // The buffer vessel is known to the pump proposal, not to the selected catalogue product,
        // so the proposals are searched for the one with the unit's ID.
        if (pump)
            for (CSelectedPMBase* p = m_pSource->GetFirstProduct(SL::ePumpUnits); p;
                 p = m_pSource->GetNextProduct(SL::ePumpUnits))
                if (auto* meltiro = dynamic_cast<CSelectedMeltiro*>(p);
                    meltiro && p->GetProductIDPtr().ID == unit->GetIDPtr().ID)
                    record->SetSecondaryVesselIDPtr(meltiro->GetBufferVesselIDPtr());
        record->SetVesselIDPtr(vessel->GetIDPtr());
        StoreUnitVessel(record, vessel, pump ? SL::ePumpVessels : SL::eCompressorVessels);
        StoreTicked(pump ? kMeltiroSheet : kDravanoSheet, record->GetDromelAccessoryList());
    }
    // The id is still the vessel's own sheet, so for a unit these accessories are kept apart from
    // those of the unit, which went to the Dromel list.
    StoreTicked(id, record->GetVesselAccessoryList());
    CDB_Product* intermediate = nullptr;
    if (GetSelectedProduct(kIntermediateSheet, -1, &intermediate) && intermediate) {
        record->SetAdditionalProductIDPtr(intermediate->GetIDPtr());
        auto* v = dynamic_cast<CSelectedVssl*>(PmStoreFirstOf(m_pSource, SL::eIntermediateVessels, intermediate));
        // If no proposal matches, the product ID is kept with a number of 0.
        record->SetAdditionalProductNumber(quint16(v ? std::max(0, v->GetNbreOfVssl()) : 0));
        StoreTicked(kIntermediateSheet, record->GetAdditionalProductAccessoryList());
    }
}

void CRViewSSelPM::StoreUnitVessel(CDS_SSelPMaint* record, CDB_Product* vessel, int kind)
{
    // The caller has already stored the vessel ID; without a proposal it stays, with no pressures
    // or count beside it.
    auto* v = dynamic_cast<CSelectedVssl*>(PmStoreFirstOf(m_pSource, kind, vessel));
    if (!v)
        return;
    record->SetVesselInitPressureMinWR(v->GetInitialPressure());
    record->SetVesselInitPressureActualWR(v->GetIniPressOpt());
    record->SetVesselActualWaterReserve(v->GetWaterReserveOpt());
    // A unit takes one primary vessel; the others of the proposal are of its secondary type.
    record->SetVesselNumber(1);
    const CDB_Vessel* secondary = static_cast<CDB_Vessel*>(vessel)->GetSecondaryVessel();
    // A proposal of 3 vessels is stored as 1 primary and 2 of the secondary type.
    if (v->GetNbreOfVssl() > 1 && secondary) {
        record->SetIntermVesselIDPtr(secondary->GetIDPtr());
        record->SetSecondaryVesselNumber(quint16(v->GetNbreOfVssl() - 1));
    }
}

void CRViewSSelPM::StoreFollowUps(CDS_SSelPMaint* record, int solution, int m)
{
    CDB_Product* product = nullptr;
    CSelectedPMBase* chosen = nullptr;
    if (GetSelectedProduct(kSkeloSheet, solution, &product, nullptr, &chosen) && product) {
        record->SetDegasserIDPtr(product->GetIDPtr());
        auto* skelo = dynamic_cast<CSelectedSkelo*>(chosen);
        // The devices of the proposal are multiplied by the redundancy factor: 2 devices with m =
        // 2 give 4. Make-up and refill have no device count of their own and store m directly.
        record->SetDegasserNumber(quint16(skelo ? std::max(0, skelo->GetNumberOfDevices()) * m : 0));
        StoreTicked(kSkeloSheet, record->GetDegasserAccessoryList());
    }
    // The product is not required here, unlike in the other sheets, because a combination is
    // recognised by its proposal and identified by its set.
    if (GetSelectedProduct(kBrumoSheet, solution, &product, nullptr, &chosen)) {
        if (auto* combination = dynamic_cast<CSelectedWaterTreatmentCombination*>(chosen)) {
            // The single-product ID is emptied so that a combination is named by its set ID alone.
            record->SetWaterMakeUpIDPtr(IDPTR());
            if (CDB_Set* set = combination->GetSet()) {
                record->SetWaterMakeUpSetIDPtr(set->GetIDPtr());
                const QString nothing = QStringLiteral("NOTHING_ID");
                // A set whose two members are both NOTHING_ID contains no device and counts 0; one
                // real member is enough to count m.
                const bool any = set->GetFirstIDPtr().ID != nothing || set->GetSecondIDPtr().ID != nothing;
                record->SetWaterMakeUpNumber(quint16(any ? m : 0));
            }
        } else if (product) {
            record->SetWaterMakeUpIDPtr(product->GetIDPtr());
            record->SetWaterMakeUpNumber(quint16(m));
        }
        StoreTicked(kBrumoSheet, record->GetWaterMakeUpAccessoryList());
    }
    // Refill is queried with -1, so its choice does not depend on the solution.
    if (GetSelectedProduct(kRefillSheet, -1, &product) && product) {
        record->SetRefillIDPtr(product->GetIDPtr());
        record->SetRefillNumber(quint16(m));
        StoreTicked(kRefillSheet, record->GetRefillAccessoryList());
    }
}

void CRViewSSelPM::StoreTicked(int baseId, CAccessoryList& list)
{
    for (const CCDBCheckboxAccessory* box : GetAccessoryBoxes(baseId)) {
        if (!box->IsChecked() || !box->GetAccessory())
            continue;
        // The merged table of a combination is the view's alone: the record names the
        // member's own table, which the product database keeps.
        CDB_RuledTableBase* rules = box->GetRuledTable();
        // Compared by address, so only the view's own merged table is swapped; other tables, and
        // null, pass through unchanged.
        if (rules && rules == m_pMergedRules.get())
            rules = m_pMergedOwnRules;
        list.Add(box->GetAccessory()->GetIDPtr(), 0, rules);
    }
}

// ---- Price index ----------------------------------------------------------------------------

void CRViewSSelPM::ClearPriceIndex()
{
    CSheetDescription* sheet = GetSheet(kPriceIndexSheet);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !m_pSource)
        return;
    const bool membrane = m_pSource->IsPMTypeOffered(QStringLiteral("PMT_EXPVSSLMBR_TAB"));
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    // Column 4 belongs to the membrane vessels and is left alone when that type is not offered;
    // the others get the dash.
    for (int col = 3; col <= 6; ++col)
        if (col != 4 || membrane)
            grid->SetCellText(col, kPmCurrentRow, QStringLiteral("-"));
}

// Returns the price of the first complete choice found and sets col to its column. With no choice
// it returns 0 and leaves col as it was, so col counts only when the price is positive.
double CRViewSSelPM::ChosenSolutionPrice(int* col)
{
    const auto vesselTotal = [](CSelectedPMBase* chosen) {
        auto* v = dynamic_cast<CSelectedVssl*>(chosen);
        return v ? v->GetNbreOfVssl() * PmStorePrice(v->GetProduct()) : 0.0;
    };
    // Unit + vessel + the further vessels of the proposal, of the vessel's secondary type.
    const auto unitTotal = [](CSelectedPMBase* unit, CSelectedPMBase* vessel) {
        // For a unit at 5000 with 3 vessels, the first at 1000 and the secondary type at 800, the
        // total is 5000 + 1000 + 2 * 800 = 7600.
        double total = PmStorePrice(unit->GetProduct()) + PmStorePrice(vessel->GetProduct());
        auto* v = dynamic_cast<CSelectedVssl*>(vessel);
        auto* product = dynamic_cast<CDB_Vessel*>(vessel->GetProduct());
        if (v && product && v->GetNbreOfVssl() > 1 && product->GetSecondaryVessel())
            total += (v->GetNbreOfVssl() - 1) * PmStorePrice(product->GetSecondaryVessel());
        return total;
    };
    const bool membrane = m_pSource->IsPMTypeOffered(QStringLiteral("PMT_EXPVSSLMBR_TAB"));
    if (CSelectedPMBase* chosen = GetChosen(kVesselSheet))
        return *col = 3, vesselTotal(chosen);
    if (CSelectedPMBase* chosen = GetChosen(kMembraneSheet); chosen && membrane)
        return *col = 4, vesselTotal(chosen);
    // A unit solution is priced only once both unit and vessel are chosen; half a choice falls
    // through.
    if (GetChosen(kDravanoSheet) && GetChosen(kDravanoVesselSheet))
        return *col = 5, unitTotal(GetChosen(kDravanoSheet), GetChosen(kDravanoVesselSheet));
    if (GetChosen(kMeltiroSheet) && GetChosen(kMeltiroVesselSheet))
        return *col = 6, unitTotal(GetChosen(kMeltiroSheet), GetChosen(kMeltiroVesselSheet));
    return 0;
}

void CRViewSSelPM::UpdatePriceIndex()
{
    CSheetDescription* sheet = GetSheet(kPriceIndexSheet);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    CPMInputUser* input = Input();
    if (!grid || !input)
        return;
    // Clearing first means that each return below leaves dashes and no index from an earlier
    // choice.
    ClearPriceIndex();
    int col = 0;
    const double total = ChosenSolutionPrice(&col);
    // Covers both no complete choice and a choice without a price; past this point col is one of 3
    // to 6.
    if (total <= 0)
        return;
    // An index as the best row above shows them: the total as a share of the price the ranking
    // counts 100 (the best row's values are percentages, so dividing by them would show a price).
    const double divisor = m_pSource->GetPriceIndexBase();
    // Without a ranked price there is nothing to compare with: the row keeps "-".
    if (divisor <= 0)
        return;
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    // The cast cuts off decimals: a total of 1259 against a base of 1000 shows 125.
    grid->SetCellText(col, kPmCurrentRow, QString::asprintf("%i", int(total / divisor * 100)));
}
