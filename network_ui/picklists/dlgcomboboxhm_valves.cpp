// The valve lists of the pick list: the balancing valves' products and attributes, the side of
// the Dp controller's measuring valve, the Dp controller's products and attributes and the
// shut-off valve's products. Candidates are shown in the rank order the valve keeps.
#include "network_ui/picklists/dlgcomboboxhm.h"

#include "catalogue/characteristic.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/pipe.h"
#include "catalogue/valves.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/dpc.h"
#include "network/components/pipes.h"
#include "network/components/sv.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "network/module/schemeroles.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"

#include <cstdlib>

namespace {
QString PlValveText(int id) { return AppServices().LoadLocalizedString(id); }

// Texts of the lists.
constexpr int kPlTxtOnSecondary = 22700, kPlTxtOnPrimary = 22701, kPlTxtTurns = 21714;
// These five captions cover columns 1 to 5. FillBvProducts appends two pressure-drop captions to
// reach its seven columns, so a change here must keep the total in step with ResetList and
// PlEdges.
constexpr int kPlBvHeader[] = {22423, 22425, 22378, 22379, 22357};
constexpr int kPlTxtBvDp = 22356, kPlTxtBvDpSignal = 22381, kPlTxtBvDpFull = 22424;
// One caption for each of the eight columns, in the order FillDpCProducts writes its cells. The
// entries must stay aligned with the unit row and the row values there.
constexpr int kPlDpCHeader[] = {22412, 22441, 22433, 22420, 22379, 22442, 22413, 24703};
constexpr int kPlSvHeader[] = {24664, 24694, 24665, 24666, 24690, 24695};
// The network's catalogue context and the size key of DN 15, the smallest upper size limit.
constexpr int kPlValveContext = 3;

QString PlUnit(int quantity)
{
    // Without a unit database the header cell stays empty and the list is still built.
    const CUnitDatabase* units = GetUnitDB();
    return units ? units->GetDefaultUnitName(quantity) : QString();
}

// Edge masks of a header row of n columns: right, then left and right, then left; the second
// row adds the bottom edge.
std::vector<int> PlEdges(int n, bool bottom)
{
    // Starts with both edges on each column and then corrects the two outer ones. For three
    // columns the result is right, left and right, left. At least one column is needed, because
    // front and back have no element in an empty vector.
    std::vector<int> edges(size_t(n), SS_BORDER_LEFT | SS_BORDER_RIGHT);
    edges.front() = SS_BORDER_RIGHT;
    edges.back() = SS_BORDER_LEFT;
    if (bottom)
        for (int& e : edges)
            e |= SS_BORDER_BOTTOM;
    return edges;
}

// The leading number of a size's first ID text, its sort key; 0 without one.
int PlSizeKey(const CData* size)
{
    // Only the leading digits count: a text such as 65/80 gives 65, and a text that starts with a
    // letter gives 0. A null size fails the cast and also gives 0.
    const auto* id = dynamic_cast<const CDB_StringID*>(size);
    return id ? int(std::strtol(id->GetID1().toLatin1().constData(), nullptr, 10)) : 0;
}

// Only the ID decides; the record pointers of the two references are not compared.
bool PlSameID(const IDPTR& a, const IDPTR& b) { return a.ID == b.ID; }

// The values a product row shows after its name: size, then connection and version (balancing
// valves), or type, connection and version (Dp controllers, shut-off valves).
QStringList PlProductTexts(const CDB_KelProduct* p, bool withType)
{
    // The order fixes the columns, since AddProductRow writes from column 2 on. Without the type,
    // connection and version land in columns 3 and 4; with it, type, connection and version land
    // in 3, 4 and 5. The column numbers the callers put into their uniform lists depend on this.
    QStringList texts{p->GetSize()};
    if (withType)
        texts << p->GetType();
    texts << p->GetConnect() << p->GetVersion();
    return texts;
}

// Which attributes of the candidates differ from the present product's.
struct PlDiffers {
    // Each flag starts false and, once set by a candidate, stays set for the rest of the list.
    bool type = false, connect = false, version = false;
    void Note(const CDB_KelProduct* candidate, const CDB_KelProduct* present)
    {
        // Without a present product there is nothing to compare with, so the flags stay false and
        // the callers pass all the attribute columns on as uniform.
        if (!present)
            return;
        type = type || !PlSameID(candidate->GetTypeIDPtr(), present->GetTypeIDPtr());
        connect = connect || candidate->GetConnectID() != present->GetConnectID();
        version = version || !PlSameID(candidate->GetVersionIDPtr(), present->GetVersionIDPtr());
    }
};
} // namespace

CDS_HydroMod::CBV* CDlgComboBoxHM::BvOfKind() const
{
    // The kinds of the three balancing valves form consecutive blocks of five: the product, then
    // four attributes. The last valid kind is therefore the bypass product plus 4, and anything
    // outside the range gives null.
    if (!m_pHM || m_iKind < PLK_BvPrimProduct || m_iKind > PLK_BvBypProduct + 4)
        return nullptr;
    // The range has been checked above, so comparing with the start of the next block is enough to
    // tell the valves apart.
    if (m_iKind < PLK_BvSecProduct)
        return m_pHM->GetpBv();
    return m_iKind < PLK_BvBypProduct ? m_pHM->GetpSecBv() : m_pHM->GetpBypBv();
}

CDS_HydroMod::CSV* CDlgComboBoxHM::SvOfScheme() const
{
    if (!m_pHM)
        return nullptr;
    // Only side 1 means the supply valve; every other answer for the circuit scheme leads to the
    // return valve.
    return schemerole::SvSide(m_pHM->GetCircuitScheme()) == 1 ? m_pHM->GetpSupplySV() : m_pHM->GetpReturnSV();
}

int CDlgComboBoxHM::AddProductRow(const CDB_KelProduct* product, const QStringList& values)
{
    // Column 1 takes the name, and value i goes to column i + 2, so the first value lands in
    // column 2. A caller must pass an empty text for a value it lacks, or the later ones move one
    // column to the left.
    const int row = AddObjectRow(product->GetName(), product);
    for (int i = 0; i < values.size(); ++i)
        SetRowCell(i + 2, row, values[i]);
    return row;
}

void CDlgComboBoxHM::EndProductList(int current, int bestRow, int firstRow, const std::vector<int>& uniformCols)
{
    // Row 0 means that no listed product is the best one, and no row is coloured.
    if (bestRow)
        SetRowBack(bestRow, PL_COLOR_BEST);
    // Read only now, after the caller has added its last row, so that a present product appended
    // at the end is part of the range compared.
    const int lastRow = SSGetMaxRows(GetList());
    // The range starts at firstRow, which the callers set to 3 because rows 1 and 2 hold the
    // captions and units.
    for (int col : uniformCols)
        HideUniformColumns(col, firstRow, lastRow);
    EndFill(current);
}

// ---- measuring-valve side ----------------------------------------------------------------------

bool CDlgComboBoxHM::FillMvLocations()
{
    CDS_HydroMod::CDpC* dpc = m_pHM ? m_pHM->GetpDpC() : nullptr;
    // The pop-up is opened only once a controller is known to exist.
    if (!dpc || !ShowPopup() || !GetList())
        return false;
    ResetList(1, 5);
    int current = 0;
    // On the primary side only when the controller still has something to stabilise there.
    if (dpc->GetDpToStabilize(CDS_HydroMod::CDpC::MvLocPrimary) > dpc->GetDpLmin()) {
        // These rows carry no record but a location number. ApplyValveChoice therefore handles
        // this list by its value and before it rejects a null record.
        const int row = AddObjectRow(PlValveText(kPlTxtOnPrimary), nullptr, CDS_HydroMod::CDpC::MvLocPrimary);
        if (dpc->GetMvLoc() == CDS_HydroMod::CDpC::MvLocPrimary)
            current = row;
    }
    // The secondary side is offered without a condition, so the list has at least one row. If the
    // valve sits on the primary side but that row was left out, no row is marked.
    const int secondary = AddObjectRow(PlValveText(kPlTxtOnSecondary), nullptr, CDS_HydroMod::CDpC::MvLocSecondary);
    if (dpc->GetMvLoc() == CDS_HydroMod::CDpC::MvLocSecondary)
        current = secondary;
    EndFill(current);
    return true;
}

// ---- balancing valves --------------------------------------------------------------------------

bool CDlgComboBoxHM::FillBvProducts()
{
    CDS_HydroMod::CBV* bv = BvOfKind();
    if (!bv)
        return false;
    // An empty candidate map triggers one resize and computation of the module. A non-null valve
    // implies a non-null module here, because BvOfKind checks it.
    if (bv->GetCandidateMap().empty()) {
        m_pHM->OnComponentChanged(eceResize);
        m_pHM->ComputeAll();
        // The valve is fetched again after the computation instead of relying on the pointer
        // obtained before it. If it still has no candidates, the method gives up without opening
        // the pop-up.
        bv = BvOfKind();
    }
    if (!bv || bv->GetCandidateMap().empty() || !ShowPopup() || !GetList())
        return false;
    ResetList(7, 7);
    const auto& candidates = bv->GetCandidateMap();
    const CDB_KelProduct* first = candidates.begin()->second.pProduct;
    QStringList header;
    for (int id : kPlBvHeader)
        header << PlValveText(id);
    // The sixth caption follows the first-ranked candidate: the signal text if that one works with
    // a Kv signal, otherwise the plain pressure-drop text, which also serves when the first entry
    // has no product.
    header << PlValveText(first && first->IsKvSignal() ? kPlTxtBvDpSignal : kPlTxtBvDp) << PlValveText(kPlTxtBvDpFull);
    AddHeaderRow(1, header, PlEdges(7, false));
    AddHeaderRow(2, {QString(), QString(), QString(), QString(), PlValveText(kPlTxtTurns), PlUnit(PHYS_DIFFPRESS),
                     PlUnit(PHYS_DIFFPRESS)},
                 PlEdges(7, true));

    // The cast gives null when no valve is set or the record is not a product. The list is then
    // built without a current row.
    const auto* present = dynamic_cast<const CDB_KelProduct*>(bv->GetIDPtr().MP);
    PlDiffers differs;
    int current = 0, bestRow = 0;
    for (const auto& [rank, c] : candidates) {
        if (!c.pProduct)
            continue;
        const CDB_Characteristic* ch = c.pProduct->GetCharacteristic();
        QStringList values = PlProductTexts(c.pProduct, false);
        // Each setting is formatted by the candidate's own characteristic. A candidate without one
        // gets an empty text, which keeps the two pressure drops in columns 6 and 7.
        values << (ch ? ch->FormatSetting(c.dSetting, false) : QString())
               << FormatPhysValue(PHYS_DIFFPRESS, c.pProduct->IsKvSignal() ? c.dDpSignal : c.dDp, false)
               << FormatPhysValue(PHYS_DIFFPRESS, c.dDpFullyOpen, false);
        const int row = AddProductRow(c.pProduct, values);
        if (bv->IsBestBv(c.pProduct))
            bestRow = row;
        if (c.pProduct == present && !current)
            current = row;
        differs.Note(c.pProduct, present);
    }
    // A present valve that no longer ranks is listed last with its own values.
    if (!current && dynamic_cast<const CDB_RegulatingValve*>(present)) {
        const CDB_Characteristic* ch = present->GetCharacteristic();
        QStringList values = PlProductTexts(present, false);
        values << (ch ? ch->FormatSetting(bv->GetSetting(), false) : QString())
               << FormatPhysValue(PHYS_DIFFPRESS, bv->IsKvSignalEquipped() ? bv->GetDpSignal() : bv->GetDp(), false)
               << FormatPhysValue(PHYS_DIFFPRESS, bv->GetDpFullOpening(false), false);
        current = AddProductRow(present, values);
    }
    std::vector<int> uniform;
    // A column goes forward as uniform when no candidate differs from the present valve in it. If
    // all share its connection but two have another version, only column 3 is passed on.
    if (!differs.connect)
        uniform.push_back(3);
    if (!differs.version)
        uniform.push_back(4);
    EndProductList(current, bestRow, 3, uniform);
    return true;
}

bool CDlgComboBoxHM::FillBvTypes(CDS_HydroMod::CBV* bv)
{
    CPipes* pipe = m_pHM->GetpCircuitPipe();
    const CDB_Pipe* size = pipe ? pipe->GetpPipe() : nullptr;
    CKelDatabase* query = GetpKELDB();
    // The range of sizes is built around the circuit pipe's size, so no types can be offered until
    // the pipe has one.
    if (!size || !query)
        return false;
    const int key = size->GetSizeKey(GetCatalogueDatabase());
    const auto* tech = dynamic_cast<const CDS_TechnicalParameter*>(m_pTechParam);
    // Both shifts are added to the size key, so a negative one extends the range downwards.
    // Without technical parameters the range runs from two below the key up to the key itself.
    const int below = tech ? tech->GetInt(CDS_TechnicalParameter::eSizeShift) : -2;
    const int above = tech ? tech->GetInt(CDS_TechnicalParameter::eSizeShiftAbove) : 0;
    // The lower limit is clamped at zero: key 1 with shift -2 would give -1 and becomes 0, while
    // key 5 gives 3.
    const int lower = key + below > 0 ? key + below : 0;
    const int dn15 = m_pDNTable ? PlSizeKey(m_pDNTable->Get(QStringLiteral("DN_15"))) : 0;
    // The upper limit never drops below the DN 15 key, so small pipes still get that size. Without
    // the table this key is 0 and the pipe's own limit stands.
    const int upper = std::max(dn15, key + above);
    // The primary valve of a Dp-controlled circuit is the controller's measuring valve.
    const bool measuring = bv->GetLocated() == eBVprim && schemerole::DpControlKind(m_pHM->GetCircuitScheme()) != 0;
    // Measuring valves are left out for a valve that is not the controller's, and also for one
    // that is when the controller has its measuring valve on the secondary side.
    const bool excludeMv = !measuring || (m_pHM->GetpDpC() && m_pHM->GetpDpC()->IsMvLocSecondary());
    CSortedList types;
    query->GetBvTypeList(&types, kPlValveContext, lower, upper, true, excludeMv, measuring);
    // The map's key is a running number, so FillTextList receives the types in the order of the
    // query's list. Entries that are not text records are skipped and use up no number.
    std::map<int, CDB_StringID*> ordered;
    QString text;
    void* data = nullptr;
    int order = 0;
    for (bool more = types.GetFirst(text, data); more; more = types.GetNext(text, data))
        if (auto* type = dynamic_cast<CDB_StringID*>(static_cast<CData*>(data)))
            ordered.emplace(order++, type);
    return FillTextList(ordered, bv->GetBvType());
}

bool CDlgComboBoxHM::FillBvAttributes(int attribute)
{
    CDS_HydroMod::CBV* bv = BvOfKind();
    if (!bv)
        return false;
    // The type is the first step of the cascade and needs no earlier choice. Connection, version
    // and pressure class each need all the steps before them.
    if (attribute == 1)
        return FillBvTypes(bv);
    std::map<int, CDB_StringID*> choices;
    const bool hasType = bv->GetBvType(), hasConnect = bv->GetBvConnect(), hasVersion = bv->GetBvVersion();
    switch (attribute) {
    case 2:
        if (!hasType) {
            // With an earlier choice missing, the dependent user choice is cleared and no list
            // opens. The two later branches do the same for version and pressure class.
            bv->SetUserChoiceConn(nullptr);
            return false;
        }
        bv->FillConnectList(&choices);
        return FillTextList(choices, bv->GetBvConnect());
    case 3:
        if (!hasType || !hasConnect) {
            bv->SetUserChoiceVers(nullptr);
            return false;
        }
        bv->FillVersionList(&choices);
        return FillTextList(choices, bv->GetBvVersion());
    default:
        // Attribute 4 arrives here, the pressure class, which is the last step and needs type,
        // connection and version together.
        if (!hasType || !hasConnect || !hasVersion) {
            bv->SetUserChoicePN(nullptr);
            return false;
        }
        bv->FillPNList(&choices);
        return FillTextList(choices, bv->GetBvPN());
    }
}

// ---- Dp controller -----------------------------------------------------------------------------

bool CDlgComboBoxHM::FillDpCAttributes(int attribute)
{
    CDS_HydroMod::CDpC* dpc = m_pHM ? m_pHM->GetpDpC() : nullptr;
    if (!dpc)
        return false;
    std::map<int, CDB_StringID*> choices;
    // The controller's cascade has three steps, type, connection and pressure class, with no step
    // for the version although the product list shows it.
    if (attribute == 1) {
        dpc->FillTypeList(&choices);
        return FillTextList(choices, dpc->GetDpCType());
    }
    if (attribute == 2) {
        if (!dpc->GetDpCType()) {
            dpc->SetUserChoiceConn(nullptr);
            return false;
        }
        dpc->FillConnectList(&choices);
        return FillTextList(choices, dpc->GetDpCConnect());
    }
    // Reached for the pressure class, which depends on both earlier choices. If either is missing,
    // the user's pressure class is cleared and nothing is listed.
    if (!dpc->GetDpCType() || !dpc->GetDpCConnect()) {
        dpc->SetUserChoicePN(nullptr);
        return false;
    }
    dpc->FillPNList(&choices);
    return FillTextList(choices, dpc->GetDpCPN());
}

bool CDlgComboBoxHM::FillDpCProducts()
{
    CDS_HydroMod::CDpC* dpc = m_pHM ? m_pHM->GetpDpC() : nullptr;
    if (!dpc)
        return false;
    const auto complete = [](const CDS_HydroMod::CDpC* d) { return d->GetDpCType() && d->GetDpCConnect() && d->GetDpCPN(); };
    // Unlike the balancing valves, the computation here is triggered by an incomplete set of
    // attributes, not by an empty candidate map. An empty map with complete attributes simply ends
    // the method below.
    if (!complete(dpc)) {
        m_pHM->OnComponentChanged(eceResize);
        m_pHM->ComputeAll();
        // The controller is read again after the computation, and both the completeness and the
        // candidates are tested on this new pointer.
        dpc = m_pHM->GetpDpC();
    }
    if (!dpc || !complete(dpc) || dpc->GetCandidateMap().empty() || !ShowPopup() || !GetList())
        return false;
    ResetList(8, 7);
    QStringList header;
    for (int id : kPlDpCHeader)
        header << PlValveText(id);
    AddHeaderRow(1, header, PlEdges(8, false));
    AddHeaderRow(2, {QString(), QString(), QString(), QString(), QString(), PlUnit(PHYS_DIFFPRESS),
                     PlValveText(kPlTxtTurns), PlUnit(PHYS_DIFFPRESS)},
                 PlEdges(8, true));

    const CDB_DpController* present = dpc->GetDpController();
    // Settings take the decimals of the present product's characteristic for every candidate.
    const CDB_Characteristic* ch = present ? present->GetCharacteristic() : nullptr;
    // Without a present product, or if it has no characteristic, settings are shown with two
    // decimals and are not trimmed.
    const int decimals = ch ? ch->GetSettingDecimals() : 2;
    const bool trim = ch && ch->IsDiscrete();
    PlDiffers differs;
    int current = 0, bestRow = 0;
    for (const auto& [rank, c] : dpc->GetCandidateMap()) {
        if (!c.pProduct)
            continue;
        QStringList values = PlProductTexts(c.pProduct, true);
        // Name, size, type, connection and version fill columns 1 to 5, so the range lands in
        // column 6, the setting in 7 and the pressure drop in 8, matching the units in the second
        // header row.
        values << c.pProduct->FormatDplRange(false) << FormatDouble(dpc->GetSettingFromDpL(c.pProduct), 2, decimals, trim)
               << FormatPhysValue(PHYS_DIFFPRESS, c.dDpFullyOpen, false);
        const int row = AddProductRow(c.pProduct, values);
        // Only the range cell changes colour when the product's range does not fit. The row stays
        // in the list and can still be chosen.
        if (dpc->IsDpLInRange(c.pProduct) == 0)
            GetList()->SetForeColor(6, row, 6, row, PL_COLOR_OUTOFRANGE, true);
        if (dpc->IsBestDpC(c.pProduct))
            bestRow = row;
        if (c.pProduct == present && !current)
            current = row;
        differs.Note(c.pProduct, present);
    }
    // A present controller that is no longer a candidate is appended so that the list still shows
    // it. Its setting cell is left empty, which keeps the pressure drop in column 8.
    if (!current && present) {
        QStringList values = PlProductTexts(present, true);
        values << present->FormatDplRange(false) << QString() << FormatPhysValue(PHYS_DIFFPRESS, dpc->GetDpMin(false), false);
        current = AddProductRow(present, values);
    }
    std::vector<int> uniform;
    // Column numbers are one higher for connection and version than in the balancing valves' list,
    // because the type takes column 3 here.
    if (!differs.type)
        uniform.push_back(3);
    if (!differs.connect)
        uniform.push_back(4);
    if (!differs.version)
        uniform.push_back(5);
    EndProductList(current, bestRow, 3, uniform);
    return true;
}

// ---- shut-off valve ----------------------------------------------------------------------------

bool CDlgComboBoxHM::FillSvProducts()
{
    // The scheme decides whether the supply or the return valve is listed. ApplyValveChoice asks
    // the same method, so the choice goes to the valve the list was built from.
    CDS_HydroMod::CSV* sv = SvOfScheme();
    if (!sv)
        return false;
    const auto complete = [](const CDS_HydroMod::CSV* v) {
        // All four attributes are needed, including the version, which the controller's test
        // leaves out.
        return v->GetSvType() && v->GetSvConnect() && v->GetSvVersion() && v->GetSvPN();
    };
    if (!complete(sv)) {
        m_pHM->OnComponentChanged(eceResize);
        m_pHM->ComputeAll();
        // Looked up again after the computation, so that the tests and the rows below use the
        // module's valve as it is now.
        sv = SvOfScheme();
    }
    if (!sv || !complete(sv) || sv->GetCandidateMap().empty() || !ShowPopup() || !GetList())
        return false;
    ResetList(6, 7);
    QStringList header;
    for (int id : kPlSvHeader)
        header << PlValveText(id);
    AddHeaderRow(1, header, PlEdges(6, false));
    AddHeaderRow(2, {QString(), QString(), QString(), QString(), QString(), PlUnit(PHYS_DIFFPRESS)}, PlEdges(6, true));

    const CDB_ShutoffValve* present = sv->GetShutoffValve();
    PlDiffers differs;
    int current = 0, bestRow = 0;
    for (const auto& [rank, c] : sv->GetCandidateMap()) {
        if (!c.pProduct)
            continue;
        // Five product cells are followed by the pressure drop in column 6, the one column with a
        // unit in the header.
        const int row = AddProductRow(c.pProduct, PlProductTexts(c.pProduct, true)
                                                      << FormatPhysValue(PHYS_DIFFPRESS, c.dDp, false));
        if (sv->IsBestSv(c.pProduct))
            bestRow = row;
        if (c.pProduct == present && !current)
            current = row;
        differs.Note(c.pProduct, present);
    }
    // A present valve missing from the candidates is added last, with the pressure drop the
    // component holds rather than one from a candidate entry.
    if (!current && present)
        current = AddProductRow(present, PlProductTexts(present, true) << FormatPhysValue(PHYS_DIFFPRESS, sv->GetDp(), false));
    std::vector<int> uniform;
    if (!differs.type)
        uniform.push_back(3);
    if (!differs.connect)
        uniform.push_back(4);
    if (!differs.version)
        uniform.push_back(5);
    EndProductList(current, bestRow, 3, uniform);
    return true;
}

// ---- choosing ----------------------------------------------------------------------------------

void CDlgComboBoxHM::ApplyValveChoice(CData* chosen, int value)
{
    using DpC = CDS_HydroMod::CDpC;
    if (m_iKind == PLK_MvLocation) {
        DpC* dpc = m_pHM->GetpDpC();
        // A value that is neither of the two locations is refused, and picking the present side
        // again neither locks it nor reports a change.
        if (!dpc || (value != DpC::MvLocPrimary && value != DpC::MvLocSecondary) || value == dpc->GetMvLoc())
            return;
        dpc->SetMvLoc(value);
        // The controller is asked for again after the move, so the lock goes to the one the module
        // holds now.
        if (DpC* placed = m_pHM->GetpDpC())
            placed->SetMvLocLocked(true);
        SetResult(true);
        return;
    }
    if (!chosen)
        return;
    // Null for attribute records. The attribute branches work with the plain record, and only the
    // product branches need this cast.
    auto* product = dynamic_cast<CDB_KelProduct*>(chosen);
    if (CDS_HydroMod::CBV* bv = BvOfKind()) {
        // The remainder gives the place within the valve's block of five: the secondary product's
        // kind plus 2 is 7 from the start, and 7 modulo 5 is 2, the connection.
        const int attribute = (m_iKind - PLK_BvPrimProduct) % 5;
        // Must keep the order of the kinds, product, type, connection, version and pressure class,
        // because the attribute number indexes it directly.
        const CData* present[] = {bv->GetIDPtr().MP, bv->GetBvType(), bv->GetBvConnect(), bv->GetBvVersion(), bv->GetBvPN()};
        if (chosen == present[attribute])
            return;
        if (attribute == 0) {
            if (product)
                bv->SetUserProduct(product->GetIDPtr());
        } else {
            // The valve's lock is released before the attribute is set. Choosing a product takes
            // the other branch, which leaves this call out.
            m_pHM->SetLock(bv->GetLocated(), false, false);
            switch (attribute) {
            case 1: bv->SetUserChoiceType(chosen); break;
            case 2: bv->SetUserChoiceConn(chosen); break;
            case 3: bv->SetUserChoiceVers(chosen); break;
            default: bv->SetUserChoicePN(chosen); break;
            }
        }
        SetResult(true);
        return;
    }
    if (m_iKind >= PLK_DpCType && m_iKind <= PLK_DpCProduct) {
        DpC* dpc = m_pHM->GetpDpC();
        if (!dpc)
            return;
        // The product is set even when it is the present one: it also takes the user's lock.
        if (m_iKind == PLK_DpCProduct) {
            if (!product)
                return;
            dpc->SetUserProduct(product->GetIDPtr());
            SetResult(true);
            return;
        }
        // Indexed by the distance from the type's kind, so the order must match the kinds: type,
        // connection, pressure class. Choosing the present value ends without a result.
        const CData* present[] = {dpc->GetDpCType(), dpc->GetDpCConnect(), dpc->GetDpCPN()};
        if (chosen == present[m_iKind - PLK_DpCType])
            return;
        // As with the balancing valves, the lock is released first and the new attribute is set
        // afterwards.
        m_pHM->SetLock(eDpC, false, false);
        if (m_iKind == PLK_DpCType)
            dpc->SetUserChoiceType(chosen);
        else if (m_iKind == PLK_DpCConnect)
            dpc->SetUserChoiceConn(chosen);
        else
            dpc->SetUserChoicePN(chosen);
        SetResult(true);
        return;
    }
    if (m_iKind == PLK_SvProduct) {
        CDS_HydroMod::CSV* sv = SvOfScheme();
        // The present product is ignored here, unlike the controller's, where choosing it again is
        // still passed on.
        if (!sv || chosen == sv->GetIDPtr().MP)
            return;
        if (product)
            sv->SetUserProduct(product->GetIDPtr());
        SetResult(true);
    }
}
