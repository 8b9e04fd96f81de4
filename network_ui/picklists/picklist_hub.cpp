// The hub lists of the pick list: the hub's return valves (also with their Dp controllers'
// ranges), the stations' balancing types, control types, valves and actuators. They fill the
// candidate list only, so the same order gives the hub selection sheet's lists and the defaults
// read windowless (the first entry); ShowCandidateList then shows it at a cell.
#include "network_ui/picklists/dlgcomboboxhm.h"

#include "catalogue/actuator.h"
#include "catalogue/controlprops.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/hub.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "network/components/cv.h"
#include "network/hub/hmhub.h"
#include "network/module/location.h"

#include <cstdlib>
#include <set>

namespace {
constexpr int kPlHubTxtNone = 22692;
constexpr int kPlHubReturnSide = 2;
const QString kPlHubBalBvc = QStringLiteral("RVTYPE_BVC");

// Null when there is no catalogue database or the entry under ID is no CTable. Callers pass such a
// null straight on, because PlHubWalk treats it as a table without records.
CTable* PlHubTable(const char* ID)
{
    CDataBase* db = GetCatalogueDatabase();
    return db ? dynamic_cast<CTable*>(db->Get(QLatin1String(ID)).MP) : nullptr;
}

// The number a text starts with (strtod semantics), 0 without one.
double PlHubKey(const QString& text) { return std::strtod(text.toLatin1().constData(), nullptr); }

// Calls fn(record) for every record of the table in table order until fn returns false.
template <typename Record, typename Fn>
void PlHubWalk(CTable* table, Fn fn)
{
    if (!table)
        return;
    // The table itself keeps the position between GetFirst and GetNext, so fn must not start a
    // second walk over the same table. The nested walks below therefore pair a link table with a
    // separate valve table. Records of another class are skipped and do not end the walk.
    for (IDPTR it = table->GetFirst(); !it.IsEmpty(); it = table->GetNext())
        if (auto* r = dynamic_cast<Record*>(it.MP); r && !fn(r))
            return;
}
} // namespace

// Joins two tables: links whose reference ID is the hub's balancing type, and for each of them the
// return-side valves whose m_Text1 equals the link's m_Text2. Candidates are offered in link
// order, then valve order, so table order decides which entry comes first. The Dp range changes
// only the row text, not which valves qualify.
void CDlgComboBoxHM::FillHubValves(bool withDpRange)
{
    auto* hub = dynamic_cast<CDS_HmHub*>(m_pHM);
    if (!hub)
        return;
    const QString balType = hub->GetBalTypeID();
    CTable* valves = PlHubTable("HUBVALV_TAB");
    CTable* dpcs = withDpRange ? PlHubTable("DPCONTR_TAB") : nullptr;
    bool stop = false;
    PlHubWalk<CDB_HubSupRetLnk>(PlHubTable("HUBSUPRET_TAB"), [&](CDB_HubSupRetLnk* link) {
        if (link->GetRefID() != balType)
            return true;
        // Returning false here ends just this inner walk. The stop flag carries the end outwards,
        // where "return !stop" also ends the walk over the links.
        PlHubWalk<CDB_HubValv>(valves, [&](CDB_HubValv* d) {
            if (d->m_Text1 != link->m_Text2 || d->m_iKind != kPlHubReturnSide)
                return true;
            CData* product = d->GetValveIDPtr().MP;
            // A description without product ends the list where it stands.
            if (!product)
                return !(stop = true);
            if (!product->IsSelectable(1))
                return true;
            QString text;
            if (withDpRange) {
                // The controller is looked up under the valve product's own ID. Without a match
                // the row still appears, with the valve name and a trailing space.
                const auto* dpc = dpcs ? dynamic_cast<const CDB_DpController*>(dpcs->GetIDPtr(product->GetID()).MP) : nullptr;
                text = d->GetName() + QLatin1Char(' ') + (dpc ? dpc->FormatDplRange(true) : QString());
            } else if (const auto* p = dynamic_cast<const CDB_Product*>(product)) {
                text = p->GetName();
            }
            // A text that is already listed is not added again, so the first record in walk order
            // stands for it. The key is the leading number of the text: "25 x" gives 25, while "DN
            // 25" gives 0 because it starts with letters.
            if (!m_Candidates.FindText(text))
                m_Candidates.Add(text, PlHubKey(text), d);
            return true;
        });
        return !stop;
    });
}

// Works in two passes: the first collects the type IDs of selectable return-side valves, the
// second lists the linked balancing types found in that set. A balancing type without a selectable
// valve is thus not offered.
void CDlgComboBoxHM::FillStationBalTypes()
{
    std::set<QString> types;
    PlHubWalk<CDB_HubStaValv>(PlHubTable("HUBSTAVALV_TAB"), [&](CDB_HubStaValv* d) {
        const auto* p = dynamic_cast<const CDB_KelProduct*>(d->GetValveIDPtr().MP);
        if (d->m_iKind == kPlHubReturnSide && p && p->IsSelectable(1))
            types.insert(p->GetTypeIDPtr().ID);
        return true;
    });
    PlHubWalk<CDB_HubSupRetLnk>(PlHubTable("STASUPRET_TAB"), [&](CDB_HubSupRetLnk* link) {
        auto* type = dynamic_cast<CDB_StringID*>(link->GetValveIDPtr().MP);
        if (!type || !types.count(link->GetRefID()))
            return true;
        const QString text = type->GetString();
        // The key comes from the type's ID1 and not from the text shown.
        if (!m_Candidates.FindText(text))
            m_Candidates.Add(text, PlHubKey(type->GetID1()), type);
        return true;
    });
}

void CDlgComboBoxHM::FillStationCtrlTypes()
{
    PlHubWalk<CDB_HubStaValv>(PlHubTable("HUBSTAVALV_TAB"), [&](CDB_HubStaValv* d) {
        const auto* p = dynamic_cast<const CDB_RegulatingValve*>(d->GetValveIDPtr().MP);
        // One null covers four cases: no regulating valve, another side, not selectable, or no
        // control properties.
        const CDB_ControlProperties* props = p && d->m_iKind == kPlHubReturnSide && p->IsSelectable(1) ? p->GetCtrlProp() : nullptr;
        if (!props)
            return true;
        // The type is stored as the row's key. ShowCandidateList adds 1 for the row value and
        // ApplyHubChoice takes it off again: type 0 travels as 1 and comes back as 0, so a value
        // below 1 can mean that no type was chosen.
        const int type = props->GetCtrlType();
        const QString text = CDB_ControlProperties::GetCtrlTypeStr(type, true);
        // The row carries the type + 1, not an object.
        if (!m_Candidates.FindText(text))
            m_Candidates.Add(text, type, nullptr);
        return true;
    });
}

// The same join as in FillHubValves, on the station's link and valve tables, with a further filter
// on the control type.
void CDlgComboBoxHM::FillStationValves()
{
    auto* station = dynamic_cast<CDS_HmHubStation*>(m_pHM);
    if (!station)
        return;
    // May be null. The control type filter below is then off and regulating valves are listed
    // whatever their type.
    const CDS_HydroMod::CCv* cv = station->GetpCV();
    CTable* valves = PlHubTable("HUBSTAVALV_TAB");
    bool stop = false;
    PlHubWalk<CDB_HubSupRetLnk>(PlHubTable("STASUPRET_TAB"), [&](CDB_HubSupRetLnk* link) {
        if (link->GetRefID() != station->GetBalTypeID())
            return true;
        PlHubWalk<CDB_HubStaValv>(valves, [&](CDB_HubStaValv* d) {
            if (d->m_Text1 != link->m_Text2 || d->m_iKind != kPlHubReturnSide)
                return true;
            const auto* p = dynamic_cast<const CDB_Product*>(d->GetValveIDPtr().MP);
            if (!p)
                return !(stop = true);
            if (!p->IsSelectable(1))
                return true;
            // With a control valve only the valves its control type can drive.
            if (const auto* rv = dynamic_cast<const CDB_RegulatingValve*>(p); cv && rv) {
                // Once the station has a control valve, a regulating valve without control
                // properties is left out, since its compatibility cannot be checked. Products that
                // are no regulating valves pass unfiltered.
                const CDB_ControlProperties* props = rv->GetCtrlProp();
                if (!props || !props->IsCtrlTypeCompatible(cv->GetCtrlType(), false))
                    return true;
            }
            const QString text = p->GetName();
            if (!m_Candidates.FindText(text))
                m_Candidates.Add(text, PlHubKey(text), d);
            return true;
        });
        return !stop;
    });
}

void CDlgComboBoxHM::FillHubStationActuators()
{
    auto* station = dynamic_cast<CDS_HmHubStation*>(m_pHM);
    if (!station)
        return;
    if (station->GetBalTypeID() != kPlHubBalBvc) {
        // Other balancing types get one empty row without an object, so the list still has an
        // entry.
        m_Candidates.Add(QString(), 0.0, nullptr);
        return;
    }
    // Goes from the station's return valve ID to the catalogue record and on to its control valve.
    // If a step yields nothing, the "None" row below remains the only one.
    const auto* staValve = dynamic_cast<const CDB_HubStaValv*>(station->GetReturnValveIDPtr().MP);
    const auto* cv = staValve ? dynamic_cast<const CDB_ControlValve*>(staValve->GetValveIDPtr().MP) : nullptr;
    if (cv)
        PlHubWalk<CDB_Actuator>(dynamic_cast<CTable*>(cv->GetActuatorGroupIDPtr().MP), [&](CDB_Actuator* a) {
            m_Candidates.AddSortedByText(a->GetName(), 1.0, a);
            return true;
        });
    // Added after the sorted actuators, so it does not take part in their ordering. Its null
    // object is what ApplyHubChoice turns into an empty actuator ID.
    m_Candidates.Add(AppServices().LoadLocalizedString(kPlHubTxtNone), 0.0, nullptr);
}

// The outputs are cleared before the kind is checked, so a caller that ignores a false result
// reads an empty text and a null object, not old values.
bool CDlgComboBoxHM::FirstHubCandidate(CDS_HydroMod* module, int kind, QString* text, CData** object)
{
    if (text)
        text->clear();
    if (object)
        *object = nullptr;
    // Kind 50 (hub shut-off valve) is no default of the model.
    if (kind < PLK_HubFirst || kind > PLK_HubStationActuator)
        return false;
    CDlgComboBoxHM list(nullptr);
    list.FillForColumn(module, kind);
    return list.GetSelection(text, object);
}

// Expects the candidates to be filled already and only turns them into rows.
bool CDlgComboBoxHM::ShowCandidateList()
{
    if (!ShowPopup() || !GetList())
        return false;
    ResetList(1, 5);
    const QString hostText = m_pGrid ? m_pGrid->GetCellText(GetCol(), GetRow()) : QString();
    // 0 means that no matching row has been found yet; the first row whose text equals the cell's
    // text wins. Without a grid the cell text is empty and so matches an empty row.
    int current = 0;
    QString text;
    void* data = nullptr;
    double key = 0.0;
    for (int more = m_Candidates.GetFirst(text, data, &key); more; more = m_Candidates.GetNext(text, data, &key)) {
        // Control types carry their number + 1, "None" of the actuators -1.
        const int value = m_iKind == PLK_HubStationCtrlType ? int(key) + 1 : -1;
        const int row = AddObjectRow(text, static_cast<CData*>(data), value);
        if (!current && text == hostText)
            current = row;
    }
    EndFill(current);
    return true;
}

// m_iKind decides how the chosen row is read. A row of the wrong class changes nothing, except for
// actuators, where it clears the present one.
void CDlgComboBoxHM::ApplyHubChoice(CData* chosen, int value)
{
    using HS = CDS_HmHubStation;
    auto* hub = dynamic_cast<CDS_HmHub*>(m_pHM);
    auto* station = dynamic_cast<HS*>(m_pHM);
    // Called only after a cast of m_pHM has succeeded, so m_pHM is not null here.
    const auto resize = [this] { m_pHM->OnComponentChanged(eceResize); };
    switch (m_iKind) {
    case PLK_HubValve:
    case PLK_HubDpC:
    case PLK_HubShutoff:
        if (!hub || !dynamic_cast<CDB_HubValv*>(chosen))
            return;
        hub->SetReturnValveID(chosen->GetID());
        hub->SetLock(m_iKind == PLK_HubValve ? eBVprim : m_iKind == PLK_HubDpC ? eDpC : eSVreturn, true, false);
        resize();
        return;
    case PLK_HubStationBalType:
        if (!station || !chosen)
            return;
        station->SetBalType(chosen->GetID(), station->GetCvMode());
        resize();
        return;
    case PLK_HubStationCtrlType: {
        CDS_HydroMod::CCv* cv = station ? station->GetpCV() : nullptr;
        // Choosing the present type again must stop here, or the station would lose its valve and
        // actuator below.
        if (!cv || value < 1 || value - 1 == cv->GetCtrlType())
            return;
        // Valve and actuator were chosen for the old control type, so both are emptied before the
        // new type is set.
        station->SetActuatorID(QString());
        station->SetReturnValveID(QString());
        // Fetched again after the two setters, so the code does not depend on the earlier pointer
        // still being valid.
        if (CDS_HydroMod::CCv* v = station->GetpCV())
            v->SetCtrlType(value - 1);
        resize();
        return;
    }
    case PLK_HubStationValve:
        if (!station || !dynamic_cast<CDB_HubStaValv*>(chosen))
            return;
        station->SetReturnValveID(chosen->GetID());
        station->SetLock(eBVprim, true, false);
        resize();
        SetResult(true);
        return;
    case PLK_HubStationActuator:
        // The "None" row has no object and therefore writes an empty ID.
        if (station && station->GetBalTypeID() == kPlHubBalBvc)
            station->SetActuatorID(dynamic_cast<CDB_Actuator*>(chosen) ? chosen->GetID() : QString());
        return;
    default: return;
    }
}
