#include "selection/selectbcvlist.h"

#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "core/hydraulics.h"
#include "core/sortedlist.h"
#include "project/datastruct.h"
#include "project/techparam.h"

#include <climits>

namespace {
using TP = CDS_TechnicalParameter;

// Without a Dp target a proportional valve competes with a smaller Kvs up to DpMin plus this.
constexpr double kPropFullOpenAllowance = 5000;
// With a Dp target, valves whose last control-property integer is one of these must reach the
// needed Kv with 80 % of their Kvs.
constexpr double kReducedKvsFactor = 0.8;
constexpr int kReducedKvsCodes[] = {2, 3};
} // namespace

CSelectBCVList::CSelectBCVList(const CWaterChar* pWaterChar, int option) : CSelectCtrlList(pWaterChar, option) {}

CSelectBCVList::~CSelectBCVList() = default;

void CSelectBCVList::Clean()
{
    CSelectCtrlList::Clean();
    m_iCtrlTypeBCv = -1;
    m_dDpBCv = 0;
}

int CSelectBCVList::SelectBCv(CSortedList* pCandidates, bool& noneInWindow, int ctrlType, bool ctrlTypeFlag, double Dp)
{
    m_iCtrlTypeBCv = ctrlType;
    m_bCtrlTypeFlagBCv = ctrlTypeFlag;
    m_dDpBCv = Dp;
    return DoSelectBCv(pCandidates, noneInWindow);
}

int CSelectBCVList::DoSelectBCv(CSortedList* pCandidates, bool& noneInWindow)
{
    noneInWindow = false;
    m_pclTechParam = CKelDatastruct::GetpTechParams(GetProjectDatabase());
    if (m_mapPipes.empty() || !m_pclWaterChar || !m_pclTechParam || !pCandidates)
        return 0;
    SizeWindow window;
    if (!GetSizeWindow(window))
        return 0;
    window.RaiseToDn15();
    noneInWindow = true;
    ResetTrackers();
    TakeFluid();
    const double q = m_dFlow;
    const double rho = m_dRho;
    const double nu = m_dNu;

    pCandidates->ForEach([&](const QString&, double, void* data) {
        if (auto* cv = dynamic_cast<CDB_ControlValve*>(static_cast<CData*>(data)))
            m_mapSizePriority.try_emplace(cv->GetSizeKey(), INT_MAX);
    });

    const bool onOff = m_iCtrlTypeBCv == eCtrlTypeOnOff;
    const double minDpOnOff = m_pclTechParam->GetValue(TP::eCVMinDpOnoff);
    const double dpMin = onOff ? minDpOnOff : m_pclTechParam->GetValue(TP::eCVMinDpProp);
    const bool given = m_dDpBCv > 0;
    if (!given)
        m_dDpBCv = dpMin;
    const double kvNeeded = CalcKvFromQDp(q, m_dDpBCv, rho);

    bool clean = false;
    FilterCandidates(*pCandidates, [&](CData* data) {
        auto* cv = dynamic_cast<CDB_ControlValve*>(data);
        if (!cv || !window.Contains(cv->GetSizeKey()))
            return false;
        noneInWindow = false;
        if (m_iCtrlTypeBCv != eCtrlTypeAny) {
            const CDB_ControlProperties* props = cv->GetCtrlProp();
            if (!props || !props->IsCtrlTypeCompatible(m_iCtrlTypeBCv, m_bCtrlTypeFlagBCv))
                return false;
        }
        const CDB_ValveCharacteristic* ch = cv->GetValveCharacteristic();
        if (!ch)
            return false;
        const double smax = ch->GetMaxSetting();
        if (!(smax > 0))
            return false;
        const auto dpAt = [&](double setting, double& Dp) { return ch->GetDp(q, &Dp, setting, rho, nu, 0); };
        double dpFull = 0, dpHalf = 0, dpQuarter = 0;
        if (!dpAt(smax, dpFull) || !dpAt(0.5 * smax, dpHalf) || !dpAt(0.25 * smax, dpQuarter))
            return false;

        // The setting that gives the flow at the wanted Dp; fully open when none does.
        const double wanted = m_dDpBCv;
        const bool discrete = ch->IsDiscrete();
        const double minRec = ch->GetMinRecSetting();
        double setting = -1, Dp = 0;
        if (given ? dpFull <= wanted : dpFull < dpMin) {
            if (ch->GetSettingFromQDp(q, wanted, &setting, rho, nu,
                                      discrete ? CDB_ValveCharacteristic::eRoundDown : CDB_ValveCharacteristic::eNoRounding)) {
                Dp = wanted;
            } else {
                setting = minRec > 0 ? minRec : ch->GetMinSetting();
                if (setting != -1.0 && !dpAt(setting, Dp))
                    return false;
            }
        }
        const bool fullyOpen = setting == -1.0;
        if (fullyOpen) {
            setting = smax;
            Dp = dpFull;
        } else if (discrete && !dpAt(setting, Dp)) {
            // The rounded step takes its own Dp, not the one asked for.
            return false;
        }

        const double maxDp = m_pclTechParam->GetValveMaxDp(cv);
        auto* s = new CSelectedValve;
        s->Init(cv->GetIDPtr());
        s->SetDp(Dp);
        s->SetQ(q);
        s->SetSetting(setting);
        s->SetDpHalfOpen(dpHalf);
        s->SetDpFullOpen(dpFull);
        s->SetFlag(CSelectedBase::eFullyOpen, fullyOpen);
        s->SetFlag(CSelectedBase::eSetting, setting < minRec);
        s->SetFlag(CSelectedBase::eDp, Dp < dpMin || Dp > maxDp || (fullyOpen && given));
        s->SetFlag(CSelectedBase::eDpFullOpen, dpFull < dpMin);
        s->SetFlag(CSelectedBase::eDpHalfOpen, dpHalf > maxDp || dpHalf < dpMin);
        FinishSuggestion(cv, s, clean);
        return true;
    });
    if (m_mapSelectedTemp.empty())
        return GetCount();

    // A smaller Kvs may still compete when its fully-open Dp stays within this.
    const double fullOpenLimit = given ? dpMin : dpMin + (onOff ? minDpOnOff : kPropFullOpenAllowance);
    RankSelected(
        [&](CSelectedValve& v, CDB_KelProduct& p) {
            auto* cv = dynamic_cast<const CDB_ControlValve*>(&p);
            const double Kvs = cv ? cv->GetKvs() : -1.0;
            if (!(Kvs > 0)) {
                // Without a Kvs it takes no part and stays behind the preferred ones.
                v.SetFlag(CSelectedBase::eNotBestPriority, true);
                return false;
            }
            double f = 1.0;
            const CDB_ControlProperties* props = cv->GetCtrlProp();
            if (given && props) {
                const int code = props->GetValue(CDB_ControlProperties::kFieldCount - 1);
                for (int c : kReducedKvsCodes)
                    if (code == c)
                        f = kReducedKvsFactor;
            }
            const bool smallerWithinLimit = Kvs < m_dBestValue && v.GetDpFullOpen() <= fullOpenLimit;
            if (!(f * Kvs >= kvNeeded) && !smallerWithinLimit)
                return false;
            const double d = Kvs - kvNeeded;
            v.SetDistance(d);
            if (d < m_dBestDistance) {
                m_dBestDistance = d;
                m_dBestValue = Kvs;
            }
            return true;
        },
        [this](const CSelectedValve& v, const CDB_KelProduct&) { return v.GetDistance() == m_dBestDistance; });
    return GetCount();
}
