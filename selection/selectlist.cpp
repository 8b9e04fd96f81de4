/*
 * Selects valves from a candidate list for the design flow around the suggested pipes. DoSelectBv
 * takes the fluid, pressure class and required Dp into members, filters the candidates and has one
 * evaluation, chosen by the first type ID found, turn each into a suggestion with its pressure
 * drops, setting and flags. Suggestions gather in m_mapSelectedTemp; the ranking for the same type
 * then picks the best and moves them to m_mapSelected. The m_dBest trackers and m_pclBestSelected
 * carry state from a ranking's tracking step to its best test, so they must be reset before each
 * run.
 */
#include "selection/selectlist.h"

#include "catalogue/characteristic.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/values.h"
#include "catalogue/valves.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/textdb.h"
#include "project/techparam.h"
#include "project/waterchar.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
using TP = CDS_TechnicalParameter;

// Size key whose mid settings beat a larger best valve with a required Dp; the range is open.
constexpr int kMidSettingSizeKey = 8;
constexpr double kMidSettingLow = 2.6;
constexpr double kMidSettingHigh = 4.8;
// Fraction of the maximum setting the best setting aims at, with a required Dp.
constexpr double kRefSettingFraction = 0.75;

// The signal Dp nearest the middle of the range in the square-root sense:
// ((sqrt(maxDp) + sqrt(minDp))^2) / 4, which is ((sqrt(max) + sqrt(min)) / 2)^2.
double MidSignalDp(double minDp, double maxDp)
{
    // At a fixed Kv the flow goes with the square root of Dp, so this is the Dp at the flow midway
    // between those of the two limits. Limits of 1000 and 9000 Pa give 4000 Pa, not the arithmetic
    // mean of 5000.
    const double s = std::sqrt(maxDp) + std::sqrt(minDp);
    return s * s * 0.25;
}

// The pressure drops of a characteristic at the design flow.
struct CharDp {
    // Borrowed from the product; the struct is a short-lived helper of one evaluation and must not
    // outlive it.
    const CDB_ValveCharacteristic* ch;
    double q, rho, nu;
    // Dp at the setting; false when the characteristic cannot give it (such as a discrete
    // characteristic between its steps).
    bool At(double setting, double& Dp) const { return ch->GetDp(q, &Dp, setting, rho, nu, 0); }
};

// The value below the minimum or above the maximum technical parameter.
bool IsOutside(const TP& tp, double value, TP::Field minField, TP::Field maxField)
{
    // A value equal to either limit counts as inside.
    return value < tp.GetValue(minField) || value > tp.GetValue(maxField);
}

// eDp 0 below "ValvMinDp", 1 above "ValvMaxDp".
void FlagValveDp(const TP& tp, CSelectedBase* s, double Dp)
{
    if (Dp < tp.GetValue(TP::eValvMinDp))
        s->SetFlag(CSelectedBase::eDp, true, 0);
    else if (Dp > tp.GetValue(TP::eValvMaxDp))
        s->SetFlag(CSelectedBase::eDp, true, 1);
}
} // namespace

CSelectList::CSelectList(const CWaterChar* pWaterChar, int option) : CSelectedProductList(pWaterChar, option)
{
    // Clean leaves the trackers alone, so they get their first values here.
    ResetTrackers();
    // The base constructor does not call Clean, so the run's fields are first filled here. The
    // base has to be constructed before this, because TakeFluid reads its m_pclWaterChar.
    CSelectList::Clean();
}

CSelectList::~CSelectList() { m_mapSizePriority.clear(); }

void CSelectList::Clean()
{
    CSelectedProductList::Clean();
    m_dPN = 0;
    // The fluid is read again rather than zeroed, so a cleaned list already holds the current
    // water values.
    TakeFluid();
    m_dDpTarget = 0;
    m_bFullOpening = false;
    m_iMvLocation = 0;
    m_mapSizePriority.clear();
}

// Copies the water values so that one run computes with one consistent set. DoSelectBv calls it
// again at its start, which picks up changes made to the water since the last Clean. Without water
// all three are 0.
void CSelectList::TakeFluid()
{
    m_dRho = m_pclWaterChar ? m_pclWaterChar->GetDens() : 0;
    m_dNu = m_pclWaterChar ? m_pclWaterChar->GetKinVisc() : 0;
    m_dTemp = m_pclWaterChar ? m_pclWaterChar->GetTemp() : 0;
}

void CSelectList::TakePressureClass(const QString& pnID)
{
    // The pressure class is the number in the entry's first ID text. An unknown ID or a text that
    // is no number gives 0, which switches the pressure tests off.
    const CDB_StringID* pn = CatalogueEntry(pnID);
    m_dPN = pn ? pn->GetID1().toDouble() : 0;
    // Text such as "nan" converts without being a number to compare with. NaN is neither equal to
    // 0 nor above 0, so FitsRun would apply its pressure test while DoSelectBv would skip it.
    if (!std::isfinite(m_dPN))
        m_dPN = 0;
}

bool CSelectList::FitsRun(const CDB_KelProduct& product, int selectableMode, const SizeWindow& window) const
{
    // The window is used as it comes; a caller that wants small flows to see DN 15 has to raise it
    // first.
    return product.IsSelectable(selectableMode) && (m_dPN == 0 || product.IsPressureInRange(m_dPN))
           && window.Contains(product.GetSizeKey());
}

void CSelectList::ResetTrackers()
{
    // Maxima start at 0 and minima at DBL_MAX, so the first competing value replaces them.
    // ChooseBestBv also reads these start values as "none met", so they cannot be changed on their
    // own.
    m_dBestValue = 0;
    m_dBestValueBelow = 0;
    m_dBestValueAbove = DBL_MAX;
    m_dBestDistance = DBL_MAX;
    m_pclBestSelected = nullptr;
}

int CSelectList::SelectBv(const CSortedList* pCandidates, const QString& pnID, double DpTarget, bool fullOpening)
{
    // Cleared here and not in DoSelectBv: calls made directly to DoSelectBv keep the priorities
    // already met, since TakeCandidates leaves existing entries as they are.
    m_mapSizePriority.clear();
    return DoSelectBv(pCandidates, pnID, DpTarget, fullOpening);
}

int CSelectList::DoSelectBv(const CSortedList* pCandidates, const QString& pnID, double DpTarget, bool fullOpening)
{
    CDataBase* db = GetCatalogueDatabase();
    // Returns before any field of the run is changed. The evaluations and rankings use
    // m_pclTechParam without testing it, so this check has to stay ahead of them.
    if (m_mapPipes.empty() || !pCandidates || !m_pclTechParam || !db)
        return 0;
    TakePressureClass(pnID);
    TakeFluid();
    m_dDpTarget = DpTarget;
    m_bFullOpening = fullOpening;

    SizeWindow window;
    // The result is not used: when it fails, the window is filled only as far as possible. Its
    // default of 1 to 0 contains no size key, though raising it to DN 15 below can still open it.
    GetSizeWindow(window);

    // Best values or a m_pclBestSelected left by an earlier ranking would otherwise compete with
    // the new suggestions.
    ResetTrackers();

    const std::vector<CDB_KelProduct*> products = TakeCandidates<CDB_KelProduct>(*pCandidates);

    bool clean = false;
    QString type;
    for (CDB_KelProduct* p : products) {
        // Read ahead of the filters, so even a candidate that is dropped below can decide the type
        // of the whole run. Candidates of another class fail the cast in the evaluation and yield
        // no suggestion.
        if (type.isEmpty())
            type = p->GetTypeIDPtr().ID;
        if (m_dPN > 0 && !p->IsPressureInRange(m_dPN))
            continue;
        // Small flows still see the balancing valves up to DN 15; radiator valves keep to the pipes.
        SizeWindow w = window;
        // w is a fresh copy for each candidate, so the raise does not reach window. Only the top
        // moves: with DN 15 at key 3, a window of 1 to 2 becomes 1 to 3, while 5 to 9 stays as it
        // is.
        if (type != QLatin1String("RVTYPE_RV"))
            w.RaiseToDn15();
        if (!w.Contains(p->GetSizeKey()))
            continue;
        // A false result just means no suggestion for this candidate. Types without a branch of
        // their own, radiator valves among them, go to EvaluateBv.
        if (type == QLatin1String("RVTYPE_FO"))
            EvaluateFo(p, clean);
        else if (type == QLatin1String("RVTYPE_CS"))
            EvaluateCs(p, clean);
        else if (type == QLatin1String("RVTYPE_VV"))
            EvaluateVv(p, clean);
        else
            EvaluateBv(p, clean);
    }
    // Done only when some suggestion is free of the kErrorMask bits, and before the ranking, so
    // that a removed suggestion neither sets the priority of its size nor moves the trackers.
    if (clean)
        RemoveFlaggedCandidates();

    // The ranking has to match the evaluation chosen above, because it reads the values that
    // evaluation filled. With no candidates the type is empty and ChooseBestBv ranks an empty map.
    if (type == QLatin1String("RVTYPE_FO"))
        ChooseBestFo();
    else if (type == QLatin1String("RVTYPE_CS"))
        ChooseBestCs();
    else if (type == QLatin1String("RVTYPE_VV"))
        ChooseBestVv();
    else
        ChooseBestBv();
    return GetCount();
}

void CSelectList::RemoveFlaggedCandidates()
{
    if (!m_pclTechParam || m_pclTechParam->GetInt(TP::eDpCHide) == 0)
        return;
    // Until the ranking, a new suggestion is held by m_mapSelectedTemp alone, so deleting it here
    // leaves no pointer behind in m_mapSelected. Called after the ranking, this would find the map
    // empty.
    for (auto it = m_mapSelectedTemp.begin(); it != m_mapSelectedTemp.end();) {
        if (it->second->IsFlagSet(CSelectedBase::eHiddenDpC)) {
            delete it->second;
            it = m_mapSelectedTemp.erase(it);
        } else {
            ++it;
        }
    }
}

void CSelectList::FinishSuggestion(CDB_KelProduct* pProduct, CSelectedBase* pSuggestion, bool& clean,
                                   std::optional<double> key)
{
    // Takes over the suggestion by entering it into m_mapSelectedTemp. Flags that belong to
    // kErrorMask, such as eSetting, must be raised before the call, because the mask is tested at
    // the end.
    if (m_dPN > pProduct->GetPmax())
        pSuggestion->SetFlag(CSelectedBase::ePressure, true);
    if (m_dTemp < pProduct->GetTmin() || m_dTemp > pProduct->GetTmax())
        pSuggestion->SetFlag(CSelectedBase::eTemperature, true);
    // Must precede InsertSorted, whose key contains the priority bit: here it is 0 for each entry.
    // The ranking clears the flag for preferred suggestions before they get their key in
    // m_mapSelected.
    pSuggestion->SetFlag(CSelectedBase::eNotBestPriority, true);
    if (key)
        m_mapSelectedTemp.emplace(*key, pSuggestion);
    else
        InsertSorted(m_mapSelectedTemp, pProduct, pSuggestion);
    // 0x1C58 is 0x1000 + 0x800 + 0x400 + 0x40 + 0x10 + 0x08, which covers eSetting, ePressure,
    // eTemperature and three of the kind bits. eDp, eDpSignal and eDpFullOpen lie outside it, so a
    // suggestion with only those still raises clean.
    if ((pSuggestion->GetFlags() & CSelectedBase::kErrorMask) == 0)
        clean = true;
}

// ---------------------------------------------------------------------------------------------
// Evaluations

bool CSelectList::EvaluateBv(CDB_KelProduct* pProduct, bool& clean)
{
    // Method: pressure drops from the valve characteristic at full, half and quarter opening; the
    // setting for the required Dp (else for "ValvMinDp") from GetSettingFromQDp, rounded down to a
    // whole step for discrete characteristics; failing that the minimum recommended setting.
    auto* valve = dynamic_cast<CDB_RegulatingValve*>(pProduct);
    if (!valve)
        return false;
    const QString typeID = valve->GetTypeIDPtr().ID;
    // Radiator valves are not held to the minimum recommended setting, so they never get eSetting
    // here.
    const bool checkMinRec = typeID != QLatin1String("RVTYPE_RV") && typeID != QLatin1String("RVTYPE_RV_INSERT");
    const CDB_ValveCharacteristic* ch = valve->GetValveCharacteristic();
    if (!ch)
        return false;
    const double smax = ch->GetMaxSetting();
    if (smax == -1.0)
        return false;
    const double q = m_dFlow;
    const CharDp dpAt{ch, q, m_dRho, m_dNu};
    double dpFull = 0, dpHalf = 0, dpQuarter = 0;
    // All three drops are needed by the choices and flags below. Every early return comes before
    // the suggestion is allocated, so none has anything to free.
    if (!dpAt.At(smax, dpFull) || !dpAt.At(0.5 * smax, dpHalf) || !dpAt.At(0.25 * smax, dpQuarter))
        return false;

    const double valvMinDp = m_pclTechParam->GetValue(TP::eValvMinDp);
    const double maxDp = m_pclTechParam->GetValveMaxDp(valve);
    const bool given = IsDpGiven();
    const bool discrete = ch->GetDiscrete() == 1;
    const double minRec = ch->GetMinRecSetting();
    double setting = -1, Dp = 0;
    // The setting for D; when none gives it, the minimum recommended (else minimum) setting and
    // its Dp. False when that Dp cannot be had.
    const auto solve = [&](double D) {
        // On success Dp stays exactly D. ChooseBestBv relies on this when it compares Dp with the
        // target for equality.
        Dp = D;
        if (ch->GetSettingFromQDp(q, D, &setting, m_dRho, m_dNu, discrete ? CDB_ValveCharacteristic::eRoundDown
                                                                            : CDB_ValveCharacteristic::eNoRounding))
            return true;
        setting = minRec > 0 ? minRec : ch->GetMinSetting();
        // A setting of -1 still counts as solved here; noSetting picks it up afterwards, with Dp
        // left at D.
        return setting == -1.0 || dpAt.At(setting, Dp);
    };

    bool noSetting = false;
    int reason = -1;
    if (m_bFullOpening) {
        setting = smax;
        Dp = dpFull;
    } else {
        if (given) {
            // A valve that drops more than the target even when fully open has no setting for it,
            // so solve is skipped and setting stays -1. With a target of 3000 Pa and 4000 Pa fully
            // open, the suggestion becomes fully open at 4000 Pa with reason 2.
            if (m_dDpTarget >= dpFull && !solve(m_dDpTarget))
                return false;
        } else if (dpFull < valvMinDp && valvMinDp <= dpQuarter) {
            // Fully open the valve drops too little, but throttling reaches "ValvMinDp" before a
            // quarter opening. With a minimum of 3000 Pa, 1000 Pa fully open and 16000 Pa at a
            // quarter, it is set for 3000 Pa.
            if (!solve(valvMinDp))
                return false;
        }
        noSetting = setting < 0;
        if (noSetting && given) {
            if (dpFull > m_dDpTarget) {
                reason = 2;
                setting = smax;
                Dp = dpFull;
            }
        } else if (noSetting) {
            if (valvMinDp > dpQuarter) {
                reason = 3;
                // Even a quarter opening drops too little, so a smaller one is sought. noSetting
                // is already fixed, so reason 3 stays even when a setting is found now.
                if (!solve(valvMinDp))
                    return false;
            } else if (dpFull >= valvMinDp) {
                // Fully open the valve already has at least the minimum Dp, so it is left open:
                // with a minimum of 3000 Pa and 5000 Pa fully open, Dp is 5000 Pa with reason 4.
                reason = 4;
                setting = smax;
                Dp = dpFull;
            }
        } else if (discrete) {
            // The rounded step takes its own Dp, not the one asked for.
            if (!dpAt.At(setting, Dp))
                return false;
        }
    }

    auto* s = new CSelectedValve;
    s->Init(valve->GetIDPtr());
    s->SetDp(Dp);
    s->SetDpQuarterOpen(dpQuarter);
    s->SetDpHalfOpen(dpHalf);
    s->SetDpFullOpen(dpFull);
    s->SetSetting(setting);
    s->SetQ(q);
    if (checkMinRec && minRec > setting)
        s->SetFlag(CSelectedBase::eSetting, true);
    if (setting == smax)
        s->SetFlag(CSelectedBase::eFullyOpen, true);
    // The reasons 2 to 4 go before the range codes 0 and 1, as one flag holds one code. A reason
    // still at -1 raises the flag without storing a code.
    if (noSetting)
        s->SetFlag(CSelectedBase::eDp, true, reason);
    else if (Dp < valvMinDp)
        s->SetFlag(CSelectedBase::eDp, true, 0);
    else if (Dp > maxDp)
        s->SetFlag(CSelectedBase::eDp, true, 1);
    if (!given && dpFull < valvMinDp)
        s->SetFlag(CSelectedBase::eDpFullOpen, true);
    if (!given && (dpHalf > maxDp || dpHalf < valvMinDp))
        s->SetFlag(CSelectedBase::eDpHalfOpen, true);
    FinishSuggestion(valve, s, clean);
    return true;
}

double CSelectList::SignalDp(double kvSignal) const { return CalcDpFromQKv(m_dFlow, kvSignal, m_dRho); }

CSelectedValve* CSelectList::SuggestBySignal(const IDPTR& id, const CDB_ValveCharacteristic* ch, double dpSignal,
                                             std::optional<double> dpOrifice) const
{
    // Shared by EvaluateVv and EvaluateCs. The caller owns the suggestion returned until
    // FinishSuggestion enters it into the map, and adds the flags for the signal range itself;
    // null means that the characteristic lacks a value needed.
    if (!ch)
        return nullptr;
    const double smax = ch->GetMaxSetting();
    if (smax == -1.0)
        return nullptr;
    const double q = m_dFlow;
    const CharDp dpAt{ch, q, m_dRho, m_dNu};
    double dpFull = 0, dpHalf = 0;
    if (!dpAt.At(smax, dpFull) || !dpAt.At(0.5 * smax, dpHalf))
        return nullptr;
    if (dpOrifice) {
        // Valve and orifice carry the same flow in series, so their drops add. With 2000 Pa for
        // the open valve and 1000 Pa for the orifice, the set drops 3000 Pa; a target of 5000 Pa
        // leaves 4000 Pa for the valve to be set to.
        dpFull += *dpOrifice;
        dpHalf += *dpOrifice;
    }
    double setting = -1, Dp = 0;
    if (m_bFullOpening || !IsDpGiven()) {
        setting = smax;
        Dp = dpFull;
    } else if (dpFull <= m_dDpTarget) {
        // The valve's share of the required Dp: what the orifice leaves of it.
        double D = dpOrifice ? m_dDpTarget - *dpOrifice : m_dDpTarget;
        if (!ch->GetSettingFromQDp(q, D, &setting, m_dRho, m_dNu, CDB_ValveCharacteristic::eNoRounding)) {
            // At overwrites D with the real drop at the minimum setting, so the Dp stored is no
            // longer the target. ChooseBestBySettingAtTarget then keeps the suggestion from
            // competing unless the two happen to be equal.
            setting = ch->GetMinSetting();
            if (setting != -1.0 && !dpAt.At(setting, D))
                return nullptr;
        }
        Dp = dpOrifice ? D + *dpOrifice : D;
    }
    // Reached with -1 either because the open valve already exceeds the target or because there is
    // no minimum setting. Both are suggested fully open, with the Dp that belongs to it.
    const bool noSetting = setting < 0;
    if (noSetting) {
        setting = smax;
        Dp = dpFull;
    }

    auto* s = new CSelectedValve;
    s->Init(id);
    s->SetDp(Dp);
    s->SetDpSignal(dpSignal);
    s->SetDpFullOpen(dpFull);
    s->SetDpHalfOpen(dpHalf);
    s->SetSetting(setting);
    s->SetQ(q);
    if (setting == smax)
        s->SetFlag(CSelectedBase::eFullyOpen, true);
    // Here the flag tells that no setting reaches the required Dp; EvaluateBv raises it only
    // without a required Dp.
    if (IsDpGiven() && noSetting)
        s->SetFlag(CSelectedBase::eDpFullOpen, true);
    return s;
}

bool CSelectList::EvaluateFo(CDB_KelProduct* pProduct, bool& clean)
{
    // Method: Dp = rho (36000 q / Kv)^2 for the signal Kv and the orifice Kv.
    auto* fo = dynamic_cast<CDB_FixedOrifice*>(pProduct);
    if (!fo)
        return false;
    const double kvSignal = fo->GetKvSignal();
    const double kvOrifice = fo->GetKvOrifice();
    // -1 marks a Kv the catalogue does not give; both are needed, one for the signal and one for
    // the pressure drop.
    if (kvSignal == -1.0 || kvOrifice == -1.0)
        return false;
    const double dpSignal = SignalDp(kvSignal);
    const double Dp = CalcDpFromQKv(m_dFlow, kvOrifice, m_dRho);

    // An orifice has no setting, so the setting and the Dp at the openings keep their 0, and
    // neither the required Dp nor full opening plays a part.
    auto* s = new CSelectedValve;
    s->Init(fo->GetIDPtr());
    s->SetDp(Dp);
    s->SetDpSignal(dpSignal);
    s->SetQ(m_dFlow);
    if (IsOutside(*m_pclTechParam, dpSignal, TP::eFoMinDp, TP::eFoMaxDp))
        s->SetFlag(CSelectedBase::eDpSignal, true);
    FlagValveDp(*m_pclTechParam, s, Dp);
    FinishSuggestion(fo, s, clean);
    return true;
}

bool CSelectList::EvaluateVv(CDB_KelProduct* pProduct, bool& clean)
{
    // Method: signal Dp from the signal Kv; the setting for the required Dp from the valve curve.
    auto* vv = dynamic_cast<CDB_VenturiValve*>(pProduct);
    if (!vv || vv->GetKvSignal() == -1.0)
        return false;
    const double dpSignal = SignalDp(vv->GetKvSignal());
    CSelectedValve* s = SuggestBySignal(vv->GetIDPtr(), vv->GetVvCurve(), dpSignal, std::nullopt);
    if (!s)
        return false;
    if (IsOutside(*m_pclTechParam, dpSignal, TP::eVtriMinDp, TP::eVtriMaxDp))
        s->SetFlag(CSelectedBase::eDpSignal, true);
    FlagValveDp(*m_pclTechParam, s, s->GetDp());
    FinishSuggestion(vv, s, clean);
    return true;
}

bool CSelectList::EvaluateCs(CDB_KelProduct* pProduct, bool& clean)
{
    // Method: the double regulating valve's Dp from its curve plus the orifice's
    // rho (36000 q / Kv)^2 in every Dp; the valve's share of the required Dp sets it.
    auto* cs = dynamic_cast<CDB_CommissioningSet*>(pProduct);
    if (!cs || cs->GetKvSignal() == -1.0)
        return false;
    const double dpSignal = SignalDp(cs->GetKvSignal());
    const double kvOrifice = cs->GetKvOrifice();
    // A set without an orifice Kv is still evaluated, with the valve's drop alone.
    const double dpOrifice = kvOrifice != -1.0 ? CalcDpFromQKv(m_dFlow, kvOrifice, m_dRho) : 0;
    CSelectedValve* s = SuggestBySignal(cs->GetIDPtr(), cs->GetDrvCurve(), dpSignal, dpOrifice);
    if (!s)
        return false;
    if (IsOutside(*m_pclTechParam, dpSignal, TP::eFoMinDp, TP::eFoMaxDp))
        s->SetFlag(CSelectedBase::eDp, true);
    FinishSuggestion(cs, s, clean);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Rankings

void CSelectList::ChooseBestBv()
{
    if (IsDpGiven()) {
        const double target = m_dDpTarget;
        RankSelected(
            [this, target](CSelectedValve& v, CDB_KelProduct& p) {
                const CDB_Characteristic* ch = p.GetCharacteristic();
                // Without a characteristic there is no reference setting. Returning false keeps
                // the suggestion out of the competition, so its distance of 0 cannot make it the
                // best.
                if (!ch)
                    return false;
                // With a maximum setting of 8 the reference is 6, so a valve set to 5 has distance
                // 1; at location 1 the reference is 8 and the distance 3.
                const double ref = ch->GetMaxSetting() * (m_iMvLocation == 1 ? 1.0 : kRefSettingFraction);
                v.SetDistance(std::fabs(v.GetSetting() - ref));
                // The exact comparison works because solve stores the target itself as Dp. A valve
                // that fell back to its minimum setting or to full opening normally differs and
                // drops out.
                if (v.GetDp() != target)
                    return false;
                // A mid-set valve of size key 8 is preferred to a larger one that is nearer
                // its reference setting.
                const bool midSetSmaller = m_dBestDistance < DBL_MAX && m_pclBestSelected
                    && p.GetSizeKey() == kMidSettingSizeKey
                    && static_cast<CDB_KelProduct*>(m_pclBestSelected->GetIDPtr().MP)->GetSizeKey() > kMidSettingSizeKey
                    && v.GetSetting() > kMidSettingLow && v.GetSetting() < kMidSettingHigh;
                // The size key 8 case may raise the best distance. If a larger valve leads with
                // 0.5 and one of key 8 with maximum 8 is set to 4, its distance 2 becomes the
                // best; the larger one then fails the equality test below. A later valve nearer
                // than 2 would still take over.
                if (v.GetDistance() < m_dBestDistance || midSetSmaller) {
                    m_dBestDistance = v.GetDistance();
                    m_pclBestSelected = &v;
                }
                return true;
            },
            [this](const CSelectedValve& v, const CDB_KelProduct&) { return v.GetDistance() == m_dBestDistance; });
        return;
    }
    const double valvMinDp = m_pclTechParam->GetValue(TP::eValvMinDp);
    const double dpRef = m_pclTechParam->GetValue(TP::eValvRefDp);
    bool bestFixed = false;
    RankSelected(
        [this, valvMinDp, dpRef](CSelectedValve& v, CDB_KelProduct&) {
            // The most Dp fully open without exceeding DpRef; else the most below "ValvMinDp",
            // else the least above DpRef.
            const double full = v.GetDpFullOpen();
            // With a DpRef of 3000 Pa, drops of 2000, 2800 and 3500 Pa give 2800 as the best
            // value; with 3500 and 4200 alone it stays 0 and the least above, 3500, is used.
            if (full < valvMinDp)
                m_dBestValueBelow = std::max(m_dBestValueBelow, full);
            if (full <= dpRef)
                m_dBestValue = std::max(m_dBestValue, full);
            else
                m_dBestValueAbove = std::min(m_dBestValueAbove, full);
            return true;
        },
        [this, &bestFixed](const CSelectedValve& v, const CDB_KelProduct&) {
            // The fallback has to wait until tracking has seen all competitors, so it runs at the
            // first best test, and bestFixed keeps it to that one time.
            if (!bestFixed && m_dBestValue == 0) {
                if (m_dBestValueBelow != 0)
                    m_dBestValue = m_dBestValueBelow;
                else if (m_dBestValueAbove != DBL_MAX)
                    m_dBestValue = m_dBestValueAbove;
            }
            bestFixed = true;
            return v.GetDpFullOpen() == m_dBestValue;
        });
}

void CSelectList::ChooseBestBySignal(double minDp, double maxDp, bool storeDistance)
{
    const double mid = MidSignalDp(minDp, maxDp);
    RankSelected(
        [this, mid, storeDistance](CSelectedValve& v, CDB_KelProduct&) {
            const double d = std::fabs(v.GetDpSignal() - mid);
            if (storeDistance)
                v.SetDistance(d);
            if (d < m_dBestDistance) {
                m_dBestDistance = d;
                m_dBestValue = v.GetDpSignal();
            }
            // Each preferred suggestion competes, even one whose signal Dp is outside the range.
            return true;
        },
        [this, storeDistance](const CSelectedValve& v, const CDB_KelProduct&) {
            // The two tests treat ties differently. With a middle of 4000 Pa, signals of 3500 and
            // 4500 Pa are equally far: by distance both are best, by value only the one met first,
            // along with others of the same signal Dp.
            return storeDistance ? v.GetDistance() == m_dBestDistance : v.GetDpSignal() == m_dBestValue;
        });
}

void CSelectList::ChooseBestBySettingAtTarget(double fraction)
{
    const double target = m_dDpTarget;
    RankSelected(
        [this, target, fraction](CSelectedValve& v, CDB_KelProduct& p) {
            const CDB_Characteristic* ch = p.GetCharacteristic();
            if (!ch)
                return false;
            v.SetDistance(std::fabs(v.GetSetting() - fraction * ch->GetMaxSetting()));
            // Only suggestions that meet the required Dp compete. When none does, the best
            // distance stays at DBL_MAX and no suggestion is marked best.
            if (v.GetDp() != target)
                return false;
            if (v.GetDistance() < m_dBestDistance)
                m_dBestDistance = v.GetDistance();
            return true;
        },
        [this](const CSelectedValve& v, const CDB_KelProduct&) { return v.GetDistance() == m_dBestDistance; });
}

void CSelectList::ChooseBestFo()
{
    // The required Dp is not considered, as an orifice cannot be set to it.
    ChooseBestBySignal(m_pclTechParam->GetValue(TP::eFoMinDp), m_pclTechParam->GetValue(TP::eFoMaxDp), true);
}

void CSelectList::ChooseBestVv()
{
    // Without a required Dp SuggestBySignal opens every valve fully, so the settings say nothing
    // about which fits best and the signal Dp decides instead.
    if (IsDpGiven())
        ChooseBestBySettingAtTarget(kRefSettingFraction);
    else
        ChooseBestBySignal(m_pclTechParam->GetValue(TP::eVtriMinDp), m_pclTechParam->GetValue(TP::eVtriMaxDp), false);
}

void CSelectList::ChooseBestCs()
{
    if (IsDpGiven())
        ChooseBestBySettingAtTarget(kRefSettingFraction);
    else
        ChooseBestBySignal(m_pclTechParam->GetValue(TP::eFoMinDp), m_pclTechParam->GetValue(TP::eFoMaxDp), false);
}
