// "Select" of the direct selection: the checked articles become one selection record of the
// class their product asks for, confirmed by the user and inserted into its project table. The
// dialog's choice stays, so a second press stores a second record.

#include "dirsel/dlgdirsel.h"

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/dromel.h"
#include "catalogue/productset.h"
#include "catalogue/refill.h"
#include "catalogue/ruledtable.h"
#include "catalogue/separator.h"
#include "catalogue/valves.h"
#include "catalogue/vessel.h"
#include "core/database.h"
#include "core/table.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "project/datastruct.h"
#include "project/dsactuator.h"
#include "project/ssel.h"
#include "project/sselctrl.h"
#include "project/sseldpc.h"
#include "project/sselpmaint.h"
#include "project/sselradset.h"
#include "selprod/pane/selproddockpane.h"

#include <QPushButton>

namespace {

// String ids of the two messages that tell the user why a record is dropped before the
// confirmation dialog opens.
constexpr int kIdsPMaintUnavailable = 31586, kIdsDpCAccessoryType = 31587;

// StoreProduct hands className to CreateRecord and table to ConfirmAndStore. It tests className
// alone, so a target that must not be stored has to leave className empty.
struct SStoreTarget {
    QString className;
    QString table;
};

// The record class and table of a checked product; an empty class for a control valve of a
// table type that is not stored.
SStoreTarget StoreTargetFor(CDB_Product* product)
{
    // These casts come ahead of the CDB_ControlValve one, so a product that would pass both goes
    // to RADSET_TAB and is not sorted by its table type.
    if (dynamic_cast<CDB_ThermostaticValve*>(product) || dynamic_cast<CDB_FlowLimitedControlValve*>(product))
        return {QStringLiteral("CDS_SSelRadSet"), QStringLiteral("RADSET_TAB")};
    if (auto* valve = dynamic_cast<CDB_ControlValve*>(product)) {
        // Types 0, 1 and 2 differ in record class but share CTRLVALVE_TAB, while type 5 has a
        // table of its own. A valve of type 3, for example, gets the empty target, and
        // StoreProduct returns before it creates anything.
        switch (valve->GetCvTableType()) {
        case 0: return {QStringLiteral("CDS_SSelCv"), QStringLiteral("CTRLVALVE_TAB")};
        case 1: return {QStringLiteral("CDS_SSelBCv"), QStringLiteral("CTRLVALVE_TAB")};
        case 2: return {QStringLiteral("CDS_SSelPICv"), QStringLiteral("CTRLVALVE_TAB")};
        case 5: return {QStringLiteral("CDS_SSelDpCBCV"), QStringLiteral("DPCBCVALVE_TAB")};
        default: return {};
        }
    }
    if (dynamic_cast<CDB_DpController*>(product))
        return {QStringLiteral("CDS_SSelDpC"), QStringLiteral("DPCONTR_TAB")};
    if (dynamic_cast<CDB_Separator*>(product) || dynamic_cast<CDB_AirVent*>(product))
        return {QStringLiteral("CDS_SSelAirVentSeparator"), QStringLiteral("AIRVENTSEP_TAB")};
    if (dynamic_cast<CDB_Vessel*>(product) || dynamic_cast<CDB_Dromel*>(product) || dynamic_cast<CDB_BrumoRefill*>(product))
        return {QStringLiteral("CDS_SSelPMaint"), QStringLiteral("PRESSMAINT_TAB")};
    if (dynamic_cast<CDB_ShutoffValve*>(product))
        return {QStringLiteral("CDS_SSelSv"), QStringLiteral("SHUTOFF_TAB")};
    // A product that passes none of the casts above ends here, so a new product class needs its
    // own branch further up unless REGVALV_TAB suits it.
    return {QStringLiteral("CDS_SSelBv"), QStringLiteral("REGVALV_TAB")};
}

// Passes on the ticked entries with their category and ruled table; an entry without an accessory
// is skipped. The list is not emptied first.
void StoreAddSelected(const std::vector<CDlgDirSel::CAccessoryCheck>& checks, CAccessoryList& list)
{
    for (const CDlgDirSel::CAccessoryCheck& check : checks)
        if (check.selected && check.accessory)
            list.Add(check.accessory->GetIDPtr(), check.category, check.ruledTable);
}

// The kind is compared before the static_cast because only the kind tells which item class the
// data has. Callers take a null result to mean that no such article is checked.
CDB_Product* StoreProductOf(QTreeWidgetItem* item)
{
    CDlgDirSel::CTreeItemData* data = CDlgDirSel::ItemData(item);
    return data && data->GetKind() == CDlgDirSel::kProduct ? static_cast<CDlgDirSel::CTreeItemProduct*>(data)->GetProduct()
                                                            : nullptr;
}

CDB_Actuator* StoreActuatorOf(QTreeWidgetItem* item)
{
    CDlgDirSel::CTreeItemData* data = CDlgDirSel::ItemData(item);
    return data && data->GetKind() == CDlgDirSel::kActuator ? static_cast<CDlgDirSel::CTreeItemActuator*>(data)->GetActuator()
                                                             : nullptr;
}

// An adapter is a CDB_Accessory too, but its tree item has a kind of its own, so an ordinary
// accessory item gives null here.
CDB_Accessory* StoreAdapterOf(QTreeWidgetItem* item)
{
    CDlgDirSel::CTreeItemData* data = CDlgDirSel::ItemData(item);
    return data && data->GetKind() == CDlgDirSel::kAdapter ? static_cast<CDlgDirSel::CTreeItemAdapter*>(data)->GetAdapter() : nullptr;
}

} // namespace

// A checked product decides the path: StoreProduct then treats the actuator and adapter as
// additions to it, otherwise StoreWithoutProduct builds a record from them alone. m_pTADS is
// tested here because CreateRecord, DeleteRecord and ConfirmAndStore use it untested.
void CDlgDirSel::OnBnClickedSelect()
{
    // Enter in another control reaches the button too: only a press of the button itself stores.
    if (focusWidget() != m_pSelect || !m_pTADS)
        return;
    // A checked item that yields no product ends the press without storing. Falling through to
    // StoreWithoutProduct would store the actuator or adapter as if no product had been checked.
    if (m_hCheckedProduct) {
        if (CDB_Product* product = StoreProductOf(m_hCheckedProduct))
            StoreProduct(product);
        return;
    }
    StoreWithoutProduct();
}

// The object is created inside m_pTADS at once, before the user has confirmed anything. Whoever
// calls this must therefore either get true from ConfirmAndStore or call DeleteRecord.
CData* CDlgDirSel::CreateRecord(const QString& className)
{
    IDPTR ref;
    if (!m_pTADS->CreateObject(ref, className) || !ref.MP)
        return nullptr;
    return ref.MP;
}

// Takes back what CreateRecord did. The record pointer must not be used after this call.
void CDlgDirSel::DeleteRecord(CData* record)
{
    IDPTR ref = record->GetIDPtr();
    m_pTADS->DeleteObject(ref, true);
}

// Chooses the target, creates the record, fills it according to its class and then asks the user.
// Once the record exists there is no early return: each failure runs on to the last test, the one
// place that deletes it.
void CDlgDirSel::StoreProduct(CDB_Product* product)
{
    const SStoreTarget target = StoreTargetFor(product);
    if (target.className.isEmpty())
        return;
    CData* created = CreateRecord(target.className);
    if (!created)
        return;
    CDB_Actuator* actuator = StoreActuatorOf(m_hCheckedActuator);
    // Becomes false when the record cannot be completed, which skips the confirmation and leads
    // straight to the deletion.
    bool ready = true;
    // The branches test the created record, not the product. CDS_SSel stands last so that a more
    // special class derived from it would still reach its own branch.
    if (auto* pm = dynamic_cast<CDS_SSelPMaint*>(created)) {
        // A record without the sizing input could not be saved with the project.
        ready = pm->GetpInputUser() != nullptr;
        if (!ready && QORApp)
            QORApp->MessageBoxById(kIdsPMaintUnavailable, MB_OK | MB_ICONWARNING);
        if (ready)
            FillPMaintRecord(pm, product);
    } else if (auto* radSet = dynamic_cast<CDS_SSelRadSet*>(created)) {
        radSet->SetDirectSelection(true);
        radSet->SetProductIDPtr(product->GetIDPtr());
        if (actuator)
            radSet->SetActuatorIDPtr(actuator->GetIDPtr());
        StoreAddSelected(m_vecProductAccessories, radSet->GetAccessoryList());
    } else if (auto* ctrl = dynamic_cast<CDS_SSelCtrl*>(created)) {
        // The static_cast relies on StoreTargetFor, which names the control valve records only for
        // a product that passed the CDB_ControlValve cast. A record class added there has to keep
        // this pairing.
        FillControlValveRecord(ctrl, static_cast<CDB_ControlValve*>(product));
    } else if (auto* dpc = dynamic_cast<CDS_SSelDpC*>(created)) {
        ready = FillDpCRecord(dpc, product);
    } else if (auto* sel = dynamic_cast<CDS_SSel*>(created)) {
        sel->SetDirectSelection(true);
        sel->SetProductIDPtr(product->GetIDPtr());
        StoreAddSelected(m_vecProductAccessories, sel->GetAccessoryList());
    } else {
        // A record of none of these classes cannot be filled, so it is deleted without being
        // shown.
        ready = false;
    }
    // ConfirmAndStore runs only if ready is true. When the user cancels it returns false, and the
    // record leaves the project database again.
    if (!ready || !ConfirmAndStore(created, target.table))
        DeleteRecord(created);
}

// Writes the valve first, then the optional adapter and actuator, then the valve's own
// accessories. The adapter has no field of its own: it goes into the valve's accessory list with
// category 1, as it does in StoreWithoutProduct.
void CDlgDirSel::FillControlValveRecord(CDS_SSelCtrl* record, CDB_ControlValve* valve)
{
    record->SetDirectSelection(true);
    record->SetProductIDPtr(valve->GetIDPtr());
    if (CDB_Accessory* adapter = StoreAdapterOf(m_hCheckedAdapter))
        record->GetAccessoryList().Add(adapter->GetIDPtr(), 1);
    if (CDB_Actuator* actuator = StoreActuatorOf(m_hCheckedActuator)) {
        record->SetActrIDPtr(actuator->GetIDPtr());
        // The package mark needs two things: the set category must be active, and the valve's set
        // table must hold this valve together with this actuator. Outside that category sets stays
        // null, so a pair that also exists as a set is stored as two single articles.
        CTableSet* sets = m_bCvSetCategory ? valve->GetActrSetTab() : nullptr;
        if (sets && sets->FindSet(valve->GetID(), actuator->GetID()))
            record->SetSelectedAsAPackage(true);
        for (const CAccessoryCheck& check : m_vecActuatorAccessories) {
            if (!check.selected || !check.accessory)
                continue;
            // AddCompatibleActuators uses category 2 for accessories from the table of a set and 0
            // for those of the actuator's own group. The former are listed with the valve, the
            // latter with the actuator.
            CAccessoryList& list = check.category == 2 ? record->GetAccessoryList() : record->GetActrAccessoryList();
            list.Add(check.accessory->GetIDPtr(), check.category, check.ruledTable);
        }
    }
    StoreAddSelected(m_vecProductAccessories, record->GetAccessoryList());
}

// The controller goes into the DpC field and the partner valve, if one is checked, into the
// product field. False means that an accessory fits neither list and the record must not be
// stored.
bool CDlgDirSel::FillDpCRecord(CDS_SSelDpC* record, CDB_Product* controller)
{
    record->SetDirectSelection(true);
    record->SetDpCIDPtr(controller->GetIDPtr());
    if (CDB_Product* partner = StoreProductOf(m_hCheckedPartner)) {
        record->SetProductIDPtr(partner->GetIDPtr());
        // The set table comes from the catalogue database m_pTADB, and the lookup takes the
        // controller's ID first and the partner's second. A missing table leaves the record
        // without the package mark but does not stop the storing.
        auto* sets = m_bDpCSetCategory ? dynamic_cast<CTableSet*>(m_pTADB->Get(QStringLiteral("DPCMVSET_TAB")).MP) : nullptr;
        if (sets && sets->FindSet(controller->GetID(), partner->GetID()))
            record->SetSelectedAsAPackage(true);
    }
    for (const CAccessoryCheck& check : m_vecProductAccessories) {
        if (!check.selected || !check.accessory)
            continue;
        // The accessories arrive in one vector, so the accessory type decides which of the two
        // lists takes each of them.
        const QString type = check.accessory->GetAccessoryTypeIDPtr().ID;
        if (type == QLatin1String("ACCTYP_DPC")) {
            record->GetDpCAccessoryList().Add(check.accessory->GetIDPtr(), check.category, check.ruledTable);
        } else if (type == QLatin1String("ACCTYP_REGV")) {
            record->GetAccessoryList().Add(check.accessory->GetIDPtr(), check.category, check.ruledTable);
        } else {
            // The record is already in the project database: the caller deletes it again.
            if (QORApp)
                QORApp->MessageBoxById(kIdsDpCAccessoryType, check.accessory->GetName(), MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    return true;
}

// Fills the slot that fits the product, with a number of 1 where the slot has one, and puts the
// ticked accessories into the list that goes with it.
void CDlgDirSel::FillPMaintRecord(CDS_SSelPMaint* record, CDB_Product* product)
{
    record->SetDirectSelection(true);
    // Collected once up front, because the list that receives the accessories is known only after
    // the product's class and type have been tested.
    CAccessoryList chosen;
    StoreAddSelected(m_vecProductAccessories, chosen);
    const auto fill = [&chosen](CAccessoryList& target) {
        target.Remove(-1);
        chosen.CopyTo(target);
    };
    if (auto* vessel = dynamic_cast<CDB_Vessel*>(product)) {
        switch (vessel->GetVesselType()) {
        case 3:
            record->SetSecondaryVesselIDPtr(vessel->GetIDPtr());
            record->SetSecondaryVesselNumber(1);
            break;
        case 4:
            // The record keeps no accessory list of its own for the intermediate vessel: its
            // accessories go with the vessel list.
            record->SetIntermVesselIDPtr(vessel->GetIDPtr());
            break;
        case 6: break;
        default:
            record->SetVesselIDPtr(vessel->GetIDPtr());
            record->SetVesselNumber(1);
            break;
        }
        // With nothing ticked the vessel list is left as it is, whereas the unit and refill
        // branches call fill even for an empty choice.
        if (chosen.GetCount() > 0)
            fill(record->GetVesselAccessoryList());
    } else if (auto* unit = dynamic_cast<CDB_Dromel*>(product)) {
        switch (unit->GetDromelType()) {
        case 2:
        case 4:
        case 8:
            record->SetDromelIDPtr(unit->GetIDPtr());
            record->SetDromelNumber(1);
            fill(record->GetDromelAccessoryList());
            break;
        case 16:
            record->SetDegasserIDPtr(unit->GetIDPtr());
            record->SetDegasserNumber(1);
            fill(record->GetDegasserAccessoryList());
            break;
        case 32:
            record->SetWaterMakeUpIDPtr(unit->GetIDPtr());
            record->SetWaterMakeUpNumber(1);
            fill(record->GetWaterMakeUpAccessoryList());
            break;
        default: break;
        }
    } else {
        // StoreTargetFor gives this record class to vessels, CDB_Dromel units and CDB_BrumoRefill
        // only, so what arrives here is a refill.
        record->SetRefillIDPtr(product->GetIDPtr());
        record->SetRefillNumber(1);
        fill(record->GetRefillAccessoryList());
    }
}

// An actuator alone becomes a CDS_Actuator, an adapter alone a CDS_Accessory, and both together a
// CDS_SSelCv. With neither, created stays null and nothing happens. The three share CTRLVALVE_TAB.
void CDlgDirSel::StoreWithoutProduct()
{
    CDB_Actuator* actuator = StoreActuatorOf(m_hCheckedActuator);
    CDB_Accessory* adapter = StoreAdapterOf(m_hCheckedAdapter);
    CData* created = nullptr;
    if (actuator && !adapter) {
        // The assignment inside the cast keeps the plain pointer in created, which the last step
        // needs to confirm or delete the record.
        if (auto* record = dynamic_cast<CDS_Actuator*>(created = CreateRecord(QStringLiteral("CDS_Actuator")))) {
            record->SetIDPtr(actuator->GetIDPtr());
            for (const CAccessoryCheck& check : m_vecActuatorAccessories)
                if (check.selected && check.accessory)
                    record->AddAccessory(check.accessory->GetIDPtr(), check.ruledTable);
        }
    } else if (adapter && !actuator) {
        if (auto* record = dynamic_cast<CDS_Accessory*>(created = CreateRecord(QStringLiteral("CDS_Accessory"))))
            record->SetIDPtr(adapter->GetIDPtr());
    } else if (actuator && adapter) {
        // No valve: only the actuator and its adapter, without the direct-selection mark.
        if (auto* record = dynamic_cast<CDS_SSelCv*>(created = CreateRecord(QStringLiteral("CDS_SSelCv")))) {
            record->SetActrIDPtr(actuator->GetIDPtr());
            record->GetAccessoryList().Add(adapter->GetIDPtr(), 1);
        }
    }
    if (created && !ConfirmAndStore(created, QStringLiteral("CTRLVALVE_TAB")))
        DeleteRecord(created);
}

// Expects a record that is already filled, since the dialog is given it to show. True means it is
// in its table; on false the caller still has to delete it.
bool CDlgDirSel::ConfirmAndStore(CData* record, const QString& tableName)
{
    CDlgConfSel dialog;
    dialog.SetSelection(record);
    if (dialog.DoModal() != IDOK)
        return false;
    // The table is looked up after the user's answer, and a missing one counts as a refusal, so
    // the caller removes the record.
    auto* table = tableName.isEmpty() ? nullptr : dynamic_cast<CTable*>(m_pTADS->Get(tableName).MP);
    if (!table)
        return false;
    // The insertion comes before NumberNewSelections, so that the new record is in the table when
    // its class is numbered.
    table->Insert(record->GetIDPtr());
    m_pTADS->NumberNewSelections(record->GetClassName(), tableName);
    // The refresh is posted rather than sent, so the windows handle it later from the message
    // loop. Without a main frame the record is stored all the same.
    if (CMainFrame* frame = GetMainFrame())
        frame->PostMessageToDescendants(WM_USER_SELPRODREFRESH, 0, 0, true);
    return true;
}
