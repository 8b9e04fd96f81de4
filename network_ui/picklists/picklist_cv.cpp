// The control-valve lists of the pick list: the standard Kvs (or Cv) series of a valve given by
// its Kvs, the suitable products of a catalogue valve, the side of a three-way injection
// circuit's valve, the connection, version and pressure class of the control valve and of the
// combined Dp-controller valve, and the shut-off valve's attributes. Candidates are shown in the
// order the valve keeps them.
#include "network_ui/picklists/dlgcomboboxhm.h"

#include "catalogue/characteristic.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/units.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/components/sv.h"
#include "network/compute/kinds.h"
#include "network/module/location.h"
#include "network/module/schemeroles.h"
#include "project/waterchar.h"

#include <cmath>

namespace {
QString PlCvText(int id) { return AppServices().LoadLocalizedString(id); }

// Text numbers of the headings, loaded through PlCvText when a list is filled. Both kPlCvTxtKvs
// and kPlCvTxtCv head the same column; PlCvUnitIsCv picks one.
constexpr int kPlCvTxtName = 22409, kPlCvTxtSize = 22445, kPlCvTxtKvs = 21680, kPlCvTxtCv = 21713,
              kPlCvTxtDp = 22368, kPlCvTxtType = 23309, kPlCvTxtConnect = 23310, kPlCvTxtVersion = 23311,
              kPlCvTxtPreset = 22434, kPlCvTxtFc = 23305, kPlCvTxtDpFull = 22444, kPlCvTxtTurns = 21714;
// Header of the combined Dp-controller valve's products: name, size, type, connection, version,
// Dpl range, setting.
constexpr int kPlDpCBCvHeader[] = {24696, 24697, 24698, 24699, 24700, 24701, 24702};
// One more than the seven headings: the eighth column has no text and just carries the closing
// edge.
constexpr int kPlDpCBCvCols = 8;
constexpr int kPlCvTxtAuto = 23888, kPlCvTxtPrimary = 23886, kPlCvTxtSecondary = 23887;
constexpr int kPlCvActuatorHeader[] = {23716, 23717, 23718, 23719};
// Columns of the product list: name, size, type, connection, version, setting, Kvs, Dp, Dp
// fully open (or Fc).
constexpr int kPlCvCols = 9;

QString PlCvUnit(int quantity)
{
    // Without a unit database the unit stays an empty string, so the heading cell is blank and the
    // list still opens.
    const CUnitDatabase* units = GetUnitDB();
    return units ? units->GetDefaultUnitName(quantity) : QString();
}

bool PlCvUnitIsCv()
{
    // Any default unit of the valve coefficient with an index other than 0 counts as Cv. Without a
    // unit database the answer is Kvs.
    const CUnitDatabase* units = GetUnitDB();
    return units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
}

// A Kvs in the user's unit at 1/100 resolution: the rows' item data and what they are matched by.
int PlKvsKey(double userValue) { return int(userValue * 100.0 + 0.5); }

// Edge masks of a row of n columns: right on the first, left and right between, left on the last;
// the second header row adds the bottom edge.
std::vector<int> PlCvEdges(int n, bool bottom)
{
    // n must be at least 1, as front() and back() are taken unchecked. For n = 4 the masks are
    // right, both, both, left; for n = 1 the last assignment wins and leaves a left edge.
    std::vector<int> edges(size_t(n), SS_BORDER_LEFT | SS_BORDER_RIGHT);
    edges.front() = SS_BORDER_RIGHT;
    edges.back() = SS_BORDER_LEFT;
    if (bottom)
        for (int& e : edges)
            e |= SS_BORDER_BOTTOM;
    return edges;
}

// Compares the IDs and leaves the record pointers (MP) out of it.
bool PlCvSameID(const IDPTR& a, const IDPTR& b) { return a.ID == b.ID; }
} // namespace

// ---- Kvs series ---------------------------------------------------------------------------------

bool CDlgComboBoxHM::FillCvKvs()
{
    // A missing module ends as a null valve, so the one check before the pop-up covers both.
    CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    CDataBase* db = GetCatalogueDatabase();
    const bool inCv = PlCvUnitIsCv();
    // The series follows the user's unit, so its entries are already in that unit. That is why the
    // valve's SI values are converted to it below, and not the entries to SI.
    auto* series = db ? dynamic_cast<CDB_MultiString*>(db->Get(inCv ? QStringLiteral("CV_SERIES") : QStringLiteral("REYNARD_SERIES")).MP)
                      : nullptr;
    // ShowPopup() stands behind the data checks, so no window opens when there is nothing to list.
    // The fill methods below that call it themselves keep the same order.
    if (!cv || !series || series->GetCount() == 0 || !ShowPopup() || !GetList())
        return false;
    ResetList(2, 5);
    GetList()->ShowCols(2, 2, false);
    // No best value (0) marks nothing: no series value reads 0.
    const int target = cv->GetBestKvs() > 0.0 ? PlKvsKey(ConvertSIToUser(PHYS_VALVCOEFF, cv->GetBestKvs())) : -1;
    const double present = ConvertSIToUser(PHYS_VALVCOEFF, cv->GetKvs());
    // Comparing whole hundredths absorbs rounding from the unit conversion: 6.2999999 gives
    // int(630.49999) = 630, the same key as the series text 6.3. A valve without a Kvs gets -1,
    // which matches no row.
    const int presentKey = present != 0.0 ? PlKvsKey(present) : -1;
    // Row 0 means "no such row" here and in the product lists, both for the marking and for
    // EndFill.
    int best = 0, current = 0;
    for (const auto& [index, text] : series->GetStrings()) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        // Text that is not a number still gets its row, but with key 0, which ApplyCvChoice
        // ignores.
        const int key = ok ? PlKvsKey(value) : 0;
        const int row = AddObjectRow(text, nullptr, key);
        if (key == target)
            best = row;
        // Should two entries share a key, the first one becomes the current row, while the best
        // mark goes to the last.
        if (key == presentKey && !current)
            current = row;
    }
    if (best)
        SetRowBack(best, PL_COLOR_BEST);
    EndFill(current);
    return true;
}

// ---- products -----------------------------------------------------------------------------------

bool CDlgComboBoxHM::FillCvProducts()
{
    CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    if (!cv)
        return false;
    // A valve without a catalogue product is sized first. The pointer is fetched again afterwards
    // instead of trusting the one from before the change.
    if (!dynamic_cast<const CDB_KelProduct*>(cv->GetCvIDPtr().MP)) {
        m_pHM->OnComponentChanged(eceResize);
        cv = m_pHM->GetpCV();
    }
    CPipes* pipe = m_pHM->GetpCircuitPipe();
    // The circuit pipe must have a product too, otherwise no list is offered.
    if (!cv || !dynamic_cast<const CDB_KelProduct*>(cv->GetCvIDPtr().MP) || !pipe || !pipe->GetIDPtr().MP || !ShowPopup() ||
        !GetList())
        return false;
    ResetList(kPlCvCols, 5);
    // Selects between two layouts. A presettable valve shows type, connection, version and the
    // last column; any other shows Dp, plus the Kvs when it is a catalogue valve (IsKelCv).
    const bool presettable = cv->IsPresettable();
    const bool kvsShown = !presettable && cv->IsKelCv();
    const QString dpUnit = PlCvUnit(PHYS_DIFFPRESS);
    // The heading lists count from 0, but SetRowCell, ShowCols and the column numbers below count
    // from 1: row1[7] heads column 8.
    QStringList row1(kPlCvCols), row2(kPlCvCols);
    row1[0] = PlCvText(kPlCvTxtName);
    row1[1] = PlCvText(kPlCvTxtSize);
    row1[7] = PlCvText(kPlCvTxtDp);
    row2[7] = dpUnit;
    if (!presettable) {
        if (kvsShown)
            row1[6] = PlCvText(PlCvUnitIsCv() ? kPlCvTxtCv : kPlCvTxtKvs);
    } else {
        row1[2] = PlCvText(kPlCvTxtType);
        row1[3] = PlCvText(kPlCvTxtConnect);
        row1[4] = PlCvText(kPlCvTxtVersion);
        row1[5] = PlCvText(kPlCvTxtPreset);
        row1[8] = PlCvText(cv->IsPICv() ? kPlCvTxtFc : kPlCvTxtDpFull);
        row2[5] = PlCvText(kPlCvTxtTurns);
        row2[8] = dpUnit;
    }
    AddHeaderRow(1, row1, PlCvEdges(kPlCvCols, false));
    AddHeaderRow(2, row2, PlCvEdges(kPlCvCols, true));

    std::vector<CDB_ControlValve*> candidates;
    // Used before and after a recalculation, so it clears the vector and asks the module for its
    // valve each time. A PI valve has its candidates collected by SelectBestPICv, the others take
    // them from the candidate map.
    const auto collect = [&] {
        candidates.clear();
        CDS_HydroMod::CCv* v = m_pHM->GetpCV();
        if (v && v->IsPICv())
            v->SelectBestPICv(0.0, &candidates);
        else if (v)
            for (const auto& [rank, p] : v->GetCandidateMap())
                candidates.push_back(p);
    };
    collect();
    // One retry: size, compute the whole module, collect again. If there is still no candidate,
    // the open pop-up shows just its two heading rows and the method returns true.
    if (candidates.empty()) {
        m_pHM->OnComponentChanged(eceResize);
        m_pHM->ComputeAll();
        collect();
    }
    cv = m_pHM->GetpCV();
    int current = 0, bestRow = 0;
    // Each flag says that some candidate differs from the present product, not from another
    // candidate. So a column stays visible when all candidates share one type but the present
    // product has another. Without a present product the flags stay false and HideUniformColumns
    // gets to decide.
    bool typeDiffers = false, connectDiffers = false, versionDiffers = false;
    const auto* present = cv ? dynamic_cast<const CDB_KelProduct*>(cv->GetCvIDPtr().MP) : nullptr;
    for (CDB_ControlValve* p : candidates) {
        if (!p || !cv)
            continue;
        if (presettable && present) {
            typeDiffers = typeDiffers || !PlCvSameID(p->GetTypeIDPtr(), present->GetTypeIDPtr());
            connectDiffers = connectDiffers || !PlCvSameID(p->GetConnectIDPtr(), present->GetConnectIDPtr());
            versionDiffers = versionDiffers || !PlCvSameID(p->GetVersionIDPtr(), present->GetVersionIDPtr());
        }
        const int row = AddCvProductRow(p, kvsShown);
        if (cv->IsBestCv(p))
            bestRow = row;
        // The current row is found by record identity, whereas the flags above compare IDs. With
        // no match, current stays 0.
        if (p == present)
            current = row;
    }
    // Columns that may be hidden, counted from 1. For a presettable valve whose candidates differ
    // from the present one in type alone this gives 4, 5, 6 and 7: 6 and 7 are hidden outright, 4
    // and 5 go to HideUniformColumns, and 1, 2, 3, 8 and 9 stay.
    std::vector<int> uniform;
    if (!typeDiffers)
        uniform.push_back(3);
    if (!connectDiffers)
        uniform.push_back(4);
    if (!versionDiffers)
        uniform.push_back(5);
    uniform.push_back(6);
    if (!kvsShown)
        uniform.push_back(7);
    if (!presettable)
        uniform.push_back(9);
    // The setting column always goes, as do the columns of the other layout: hidden outright.
    if (bestRow)
        SetRowBack(bestRow, PL_COLOR_BEST);
    // Rows 1 and 2 are headings, so products start at row 3. A last row of 3 or less means at most
    // one product and nothing to compare, and the listed columns are then hidden directly.
    const int lastRow = SSGetMaxRows(GetList());
    for (int col : uniform) {
        const bool layoutColumn = col == 6 || (col == 7 && !kvsShown) || (col == 9 && !presettable) ||
                                  (!presettable && col >= 3 && col <= 5);
        if (layoutColumn || lastRow <= 3)
            GetList()->ShowCols(col, col, false);
        else
            HideUniformColumns(col, 3, lastRow);
    }
    EndFill(current);
    return true;
}

int CDlgComboBoxHM::AddCvProductRow(const CDB_ControlValve* p, bool kvsShown)
{
    // The valve is not checked here: the caller must have made sure that the module has one, as
    // FillCvProducts does before each row.
    CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    const int row = AddObjectRow(p->GetName(), p);
    SetRowCell(2, row, p->GetSize());
    // The pop-up's own fluid goes before the module's water. With neither, a density of 1000 and a
    // viscosity of 1e-6 are used, roughly those of cold water in SI units.
    const CWaterChar* wc = m_pFluid ? m_pFluid : m_pHM->GetpWC();
    const double rho = wc ? wc->GetDens() : 1000.0, nu = wc ? wc->GetKinVisc() : 1e-6;
    const double q = cv->GetQ();
    double kvs = p->GetKvs();
    // -1 marks a product without a Kvs. Turned into 0, it also keeps the Dp calculation below from
    // running on it.
    if (kvs == -1.0)
        kvs = 0.0;
    if (kvsShown)
        SetRowCell(7, row, FormatPhysValue(PHYS_VALVCOEFF, kvs, false));
    // The pressure drop this product would cause at the valve's flow. For a presettable valve it
    // is overwritten below with the valve's own Dp, since there the setting adapts to the Dp.
    SetRowCell(8, row, FormatPhysValue(PHYS_DIFFPRESS, kvs > 0.0 ? CalcDpFromQKv(q, kvs, rho) : 0.0, false));
    if (cv->IsKelCv() && cv->IsPresettable()) {
        SetRowCell(3, row, p->GetType());
        SetRowCell(4, row, p->GetConnect());
        SetRowCell(5, row, p->GetVersion());
        const double dp = cv->GetDp();
        SetRowCell(8, row, FormatPhysValue(PHYS_DIFFPRESS, dp, false));
        const auto* picv = cv->IsPICv() ? dynamic_cast<const CDB_PIControlValve*>(p) : nullptr;
        // -1 means no Fc is known. The last column then falls back to the Dp of the fully open
        // valve, provided the product has a characteristic.
        const double fc = picv ? picv->GetFc() : -1.0;
        const CDB_ValveCharacteristic* ch = p->GetValveCharacteristic();
        QString setting = QStringLiteral("-"), last = QStringLiteral("-");
        double lastValue = fc;
        if (ch) {
            // The Kv needed for the flow at the valve's Dp is looked up in the characteristic.
            // Without a positive flow and Dp there is no such Kv, so the setting remains "-".
            const double s = dp > 0.0 && q > 0.0 ? ch->GetSetting(CalcKvFromQDp(q, dp, rho), -1) : 0.0;
            if (s > 0.0)
                setting = FormatDouble(s, 2, ch->GetSettingDecimals(), ch->IsDiscrete());
            if (fc == -1.0)
                lastValue = ch->GetDpFullyOpen(q, rho, nu, -1);
        }
        // A value of 0 is written as a number; a negative one means unknown and leaves "-".
        if (lastValue >= 0.0)
            last = FormatPhysValue(PHYS_DIFFPRESS, lastValue, false);
        SetRowCell(6, row, setting);
        SetRowCell(9, row, last);
    }
    // Covers columns 2 to 8. The first and the last column need no edges of their own, as their
    // neighbours draw the lines between them.
    for (int c = 2; c < kPlCvCols; ++c)
        GetList()->SetBorder(c, row, c, row, true, SS_BORDER_LEFT | SS_BORDER_RIGHT, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    return row;
}

// ---- combined Dp-controller valve products ------------------------------------------------------

namespace {
// The product's setting written with its characteristic's decimals (2, not discrete, without one).
QString PlDpCBCvSetting(const CDB_DpCBCValve* p, double setting)
{
    // A negative setting stands for "none"; 0 is a valid setting and is formatted.
    if (setting < 0.0)
        return QStringLiteral("-");
    const CDB_Characteristic* ch = p->GetCharacteristic();
    return FormatDouble(setting, 2, ch ? ch->GetSettingDecimals() : 2, ch && ch->IsDiscrete());
}

// A product counts as defined once its type, connection, version and pressure class all point to
// records. FillDpCBCvProducts sizes the valve again when one is absent.
bool PlDpCBCvDefined(const CDB_KelProduct* p)
{
    return p && p->GetTypeIDPtr().MP && p->GetConnectIDPtr().MP && p->GetVersionIDPtr().MP && p->GetPNIDPtr(true).MP;
}
} // namespace

bool CDlgComboBoxHM::FillDpCBCvProducts()
{
    CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    if (!cv || !cv->IsDpCBCV())
        return false;
    if (!PlDpCBCvDefined(dynamic_cast<const CDB_KelProduct*>(cv->GetCvIDPtr().MP))) {
        m_pHM->OnComponentChanged(eceResize);
        m_pHM->ComputeAll();
        cv = m_pHM->GetpCV();
    }
    // Everything is checked again after the sizing. Unlike FillCvProducts, an empty candidate map
    // refuses the list before the pop-up opens.
    if (!cv || !PlDpCBCvDefined(dynamic_cast<const CDB_KelProduct*>(cv->GetCvIDPtr().MP)) || cv->GetCandidateMap().empty() ||
        !ShowPopup() || !GetList())
        return false;
    ResetList(kPlDpCBCvCols, 7);
    QStringList row1(kPlDpCBCvCols), row2(kPlDpCBCvCols);
    for (int c = 0; c < 7; ++c)
        row1[c] = PlCvText(kPlDpCBCvHeader[c]);
    row2[5] = PlCvUnit(PHYS_DIFFPRESS);
    row2[6] = PlCvText(kPlCvTxtTurns);
    AddHeaderRow(1, row1, PlCvEdges(kPlDpCBCvCols, false));
    AddHeaderRow(2, row2, PlCvEdges(kPlDpCBCvCols, true));

    // Null when the valve's product is of another kind. In that case nothing is compared and no
    // present row is appended.
    const auto* present = dynamic_cast<const CDB_DpCBCValve*>(cv->GetCvIDPtr().MP);
    int current = 0, bestRow = 0;
    bool typeDiffers = false, connectDiffers = false, versionDiffers = false;
    for (const auto& [key, candidate] : cv->GetCandidateMap()) {
        const auto* p = dynamic_cast<const CDB_DpCBCValve*>(candidate);
        if (!p)
            continue;
        if (present) {
            typeDiffers = typeDiffers || !PlCvSameID(p->GetTypeIDPtr(), present->GetTypeIDPtr());
            connectDiffers = connectDiffers || !PlCvSameID(p->GetConnectIDPtr(), present->GetConnectIDPtr());
            versionDiffers = versionDiffers || !PlCvSameID(p->GetVersionIDPtr(), present->GetVersionIDPtr());
        }
        const int row = AddDpCBCvProductRow(p, false);
        if (cv->IsBestCv(p))
            bestRow = row;
        if (p == present)
            current = row;
    }
    if (bestRow)
        SetRowBack(bestRow, PL_COLOR_BEST);
    // A present product the sizing no longer proposes stays choosable as the current row.
    if (!current && present)
        current = AddDpCBCvProductRow(present, true);
    // Read after the present product may have been appended, so that its row takes part in the
    // comparison of the columns.
    const int lastRow = SSGetMaxRows(GetList());
    const bool differs[] = {typeDiffers, connectDiffers, versionDiffers};
    for (int col = 3; col <= 5; ++col)
        if (!differs[col - 3])
            HideUniformColumns(col, 3, lastRow);
    EndFill(current);
    return true;
}

int CDlgComboBoxHM::AddDpCBCvProductRow(const CDB_DpCBCValve* p, bool present)
{
    CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    const CWaterChar* wc = m_pFluid ? m_pFluid : m_pHM->GetpWC();
    const double rho = wc ? wc->GetDens() : 1000.0;
    const double q = cv->GetQ();
    const int row = AddObjectRow(p->GetName(), p);
    SetRowCell(2, row, p->GetSize());
    SetRowCell(3, row, p->GetType());
    SetRowCell(4, row, p->GetConnect());
    SetRowCell(5, row, p->GetVersion());
    SetRowCell(6, row, p->FormatDplRange(q, false));
    // The present row shows the setting the valve actually holds. Candidate rows show the setting
    // each product would need for this flow and the module's Dp.
    if (present) {
        const CDB_Characteristic* ch = p->GetCharacteristic();
        SetRowCell(7, row, ch ? ch->FormatSetting(cv->GetSetting(), false) : QStringLiteral("-"));
    } else {
        SetRowCell(7, row, PlDpCBCvSetting(p, p->GetSettingForQ(q, rho, m_pHM->GetTUDp())));
    }
    // Only a result of exactly 0 colours the Dpl range; any other result leaves the cell as it is.
    if (cv->IsDplInRange(p) == 0)
        GetList()->SetForeColor(6, row, 6, row, PL_COLOR_OUTOFRANGE, true);
    // The appended present row draws both edges on its last column too.
    for (int c = 2; c <= kPlDpCBCvCols; ++c) {
        const int edges = c < kPlDpCBCvCols || present ? SS_BORDER_LEFT | SS_BORDER_RIGHT : SS_BORDER_LEFT;
        GetList()->SetBorder(c, row, c, row, true, edges, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    }
    return row;
}

// ---- side of a three-way injection circuit ---------------------------------------------------------

bool CDlgComboBoxHM::FillCvLocation()
{
    // Only a three-way injection circuit offers this choice; for another module, or none, the cast
    // gives null and the list is refused.
    CDS_HydroMod::CCv* cv = dynamic_cast<CDS_Hm3WInj*>(m_pHM) ? m_pHM->GetpCV() : nullptr;
    if (!cv || !ShowPopup() || !GetList())
        return false;
    ResetList(1, 5);
    // The item data 0, 1 and 2 are the codes that ApplyCvChoice passes on to ChooseCvSide, so they
    // must stay in step with it.
    const int automatic = AddObjectRow(PlCvText(kPlCvTxtAuto), nullptr, 0);
    const int primary = AddObjectRow(PlCvText(kPlCvTxtPrimary), nullptr, 1);
    const int secondary = AddObjectRow(PlCvText(kPlCvTxtSecondary), nullptr, 2);
    int current = secondary;
    // Automatic is tested first, because the circuit scheme has a side in that mode as well.
    // Otherwise code 1 selects primary, and any other code leaves secondary.
    if (cv->IsCvLocationAuto())
        current = automatic;
    else if (schemerole::CvLocationCode(m_pHM->GetCircuitScheme()) == 1)
        current = primary;
    EndFill(current);
    return true;
}

// ---- attributes ------------------------------------------------------------------------------------

bool CDlgComboBoxHM::FillCvAttributes(int attribute, bool dpcbcv)
{
    CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    if (!cv || (dpcbcv && !cv->IsDpCBCV()))
        return false;
    CPipes* pipe = m_pHM->GetpCircuitPipe();
    // An ordinary valve needs a pipe product for its connection and pressure class lists. The
    // combined valve does without it.
    const bool pipeProduct = pipe && pipe->GetIDPtr().MP;
    std::map<int, CDB_StringID*> choices;
    // Counted from 1 here: 1 connection, 2 version, anything else pressure class. ApplyCvChoice
    // counts the same attributes from 0.
    switch (attribute) {
    case 1:
        if (!dpcbcv && !pipeProduct)
            return false;
        cv->FillConnectList(&choices);
        return FillTextList(choices, cv->GetCvConnect());
    case 2:
        if (!cv->GetCvConnect()) {
            // The version depends on the connection. While there is no connection, an earlier user
            // choice of version is dropped and no list opens.
            cv->SetUserChoiceVers(nullptr);
            return false;
        }
        cv->FillVersionList(&choices);
        return FillTextList(choices, cv->GetCvVersion());
    default:
        if (!cv->GetCvConnect() || !cv->GetCvVersion()) {
            // The pressure class comes last in the chain: it needs both connection and version, or
            // the user's choice of it is cleared.
            cv->SetUserChoicePN(nullptr);
            return false;
        }
        if (!dpcbcv && !pipeProduct)
            return false;
        cv->FillPNList(&choices);
        return FillTextList(choices, cv->GetCvPN());
    }
}

bool CDlgComboBoxHM::FillCvActuators()
{
    CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    if (!cv || !cv->GetControlValve() || !ShowPopup() || !GetList())
        return false;
    ResetList(4, 5);
    QStringList header;
    for (int id : kPlCvActuatorHeader)
        header << PlCvText(id);
    AddHeaderRow(1, header, PlCvEdges(4, true));
    EndFill(0);
    return true;
}

bool CDlgComboBoxHM::FillSvAttributes(int attribute)
{
    CDS_HydroMod::CSV* sv = SvOfScheme();
    if (!sv)
        return false;
    std::map<int, CDB_StringID*> choices;
    const CDB_StringID* present = nullptr;
    // Numbered from 0 in the order type, connection, version, pressure class, the same numbering
    // ApplySvAttribute derives from the list kind.
    switch (attribute) {
    case 0: sv->FillTypeList(&choices); present = sv->GetSvType(); break;
    case 1: sv->FillConnectList(&choices); present = sv->GetSvConnect(); break;
    case 2: sv->FillVersionList(&choices); present = sv->GetSvVersion(); break;
    default: sv->FillPNList(&choices); present = sv->GetSvPN(); break;
    }
    return FillTextList(choices, present);
}

// ---- choosing --------------------------------------------------------------------------------------

void CDlgComboBoxHM::ApplyCvChoice(CData* chosen, int value)
{
    // The chosen row arrives as a record or as its item data, depending on the list kind.
    // SetResult(true) is called only when something was written; the early returns leave the
    // result alone.
    CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    if (!cv)
        return;
    switch (m_iKind) {
    case PLK_CvKvs: {
        if (value <= 0)
            return;
        // The item data is the Kvs in hundredths of the user's unit: 630 stands for 6.3. Dividing
        // after the conversion is equivalent, because Kv and Cv differ by a constant factor.
        const double kvs = ConvertUserToSI(PHYS_VALVCOEFF, value) / 100.0;
        const bool best = kvs == cv->GetBestKvs();
        // A choice other than the best one locks the valve, while picking the best takes the lock
        // off. The lock is set before the value is written, and the valve is fetched anew in
        // between.
        m_pHM->SetLock(eCV, !best, best);
        if (CDS_HydroMod::CCv* v = m_pHM->GetpCV())
            v->SetKvs(kvs);
        SetResult(true);
        return;
    }
    case PLK_CvProduct: {
        auto* product = dynamic_cast<CDB_KelProduct*>(chosen);
        if (!product)
            return;
        // Asked before SetLock, while the valve is still in the state the list was filled from.
        const bool best = cv->IsBestCv(product);
        m_pHM->SetLock(eCV, !best, best);
        if (CDS_HydroMod::CCv* v = m_pHM->GetpCV())
            v->SetUserProduct(product->GetIDPtr());
        SetResult(true);
        return;
    }
    case PLK_CvLocation:
        // Codes 0 to 2 come from FillCvLocation; a negative value means that no row was chosen.
        if (auto* inj = dynamic_cast<CDS_Hm3WInj*>(m_pHM); inj && value >= 0) {
            inj->ChooseCvSide(value);
            SetResult(true);
        }
        return;
    case PLK_CvActuator: return;
    case PLK_DpCBCvProduct: {
        auto* product = dynamic_cast<CDB_KelProduct*>(chosen);
        // Picking the product already in place changes nothing: the lock stays as it is and no
        // result is reported.
        if (!product || !cv->IsDpCBCV() || product == cv->GetCvIDPtr().MP)
            return;
        const bool best = cv->IsBestCv(product);
        m_pHM->SetLock(eCV, !best, best);
        if (CDS_HydroMod::CCv* v = m_pHM->GetpCV())
            v->SetUserProduct(product->GetIDPtr());
        SetResult(true);
        return;
    }
    default: break;
    }
    // Connection, version, pressure class.
    const bool dpcbcv = m_iKind >= PLK_DpCBCvConnect;
    // Relies on the enumeration listing connection, version and pressure class consecutively in
    // both groups, with the combined valve's group last. PLK_CvConnect + 2 thus gives 2, the
    // pressure class.
    const int attribute = dpcbcv ? m_iKind - PLK_DpCBCvConnect : m_iKind - PLK_CvConnect;
    if (!chosen || (dpcbcv && !cv->IsDpCBCV()))
        return;
    // Indexed with the attribute without a range check, so no other list kind may reach this
    // point.
    const CData* present[] = {cv->GetCvConnect(), cv->GetCvVersion(), cv->GetCvPN()};
    if (chosen == present[attribute])
        return;
    // An attribute choice always unlocks the valve. The third argument is true just for the
    // version and pressure class of an ordinary valve, not for a connection or the combined valve.
    m_pHM->SetLock(eCV, false, !dpcbcv && attribute > 0);
    cv = m_pHM->GetpCV();
    if (!cv)
        return;
    if (attribute == 0)
        cv->SetUserChoiceConn(chosen);
    else if (attribute == 1)
        cv->SetUserChoiceVers(chosen);
    else
        cv->SetUserChoicePN(chosen);
    SetResult(true);
}

void CDlgComboBoxHM::ApplySvAttribute(CData* chosen)
{
    CDS_HydroMod::CSV* sv = SvOfScheme();
    if (!chosen || !sv)
        return;
    // Needs the four shut-off valve kinds to follow each other from PLK_SvType in the order of the
    // array below.
    const int attribute = m_iKind - PLK_SvType;
    const CData* present[] = {sv->GetSvType(), sv->GetSvConnect(), sv->GetSvVersion(), sv->GetSvPN()};
    if (chosen == present[attribute])
        return;
    // The side is told by comparing with the module's supply valve; a valve that is not that one
    // is treated as the return valve.
    m_pHM->SetLock(sv == m_pHM->GetpSupplySV() ? eSVsupply : eSVreturn, false, false);
    switch (attribute) {
    case 0: sv->SetUserChoiceType(chosen); break;
    case 1: sv->SetUserChoiceConn(chosen); break;
    case 2: sv->SetUserChoiceVers(chosen); break;
    default: sv->SetUserChoicePN(chosen); break;
    }
    SetResult(true);
}
