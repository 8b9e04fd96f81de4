// The terminal unit's definition lists of the pick list: how its flow is given and how its
// pressure drop is given. Switching a mode converts the unit's present values so that the
// circuit keeps its flow and Dp where it can.
#include "network_ui/picklists/dlgcomboboxhm.h"

#include "core/appservices.h"
#include "core/hydraulics.h"
#include "network/components/termunit.h"
#include "project/techparam.h"
#include "project/waterchar.h"

namespace {
QString PlTuText(int id) { return AppServices().LoadLocalizedString(id); }

constexpr int kPlTuTxtFlow = 23571, kPlTuTxtFlowPdT = 23572;
constexpr int kPlTuTxtDp = 23574, kPlTuTxtDpRef = 23575, kPlTuTxtDpKv = 23576, kPlTuTxtDpCv = 23577;
} // namespace

bool CDlgComboBoxHM::FillTuFlowModes()
{
    CTermUnit* tu = m_pHM ? m_pHM->GetpTermUnit() : nullptr;
    if (!tu || !ShowPopup() || !GetList())
        return false;
    m_iPresentMode = tu->GetQType() + 1;
    ResetList(1, 2);
    // Power with supply and return temperatures is defined elsewhere, not offered here.
    const int rows[] = {AddObjectRow(PlTuText(kPlTuTxtFlow), nullptr, etuqFlow + 1),
                        AddObjectRow(PlTuText(kPlTuTxtFlowPdT), nullptr, etuqPdT + 1)};
    EndFill(m_iPresentMode >= 1 && m_iPresentMode <= 2 ? rows[m_iPresentMode - 1] : 0);
    return true;
}

bool CDlgComboBoxHM::FillTuDpModes()
{
    CTermUnit* tu = m_pHM ? m_pHM->GetpTermUnit() : nullptr;
    if (!tu || !ShowPopup() || !GetList())
        return false;
    m_iPresentMode = tu->GetDpType();
    ResetList(1, 4);
    const std::pair<int, int> modes[] = {
        {kPlTuTxtDp, etudpDp}, {kPlTuTxtDpRef, etudpQDpRef}, {kPlTuTxtDpKv, etudpKv}, {kPlTuTxtDpCv, etudpCv}};
    int current = 0;
    for (const auto& [text, mode] : modes) {
        const int row = AddObjectRow(PlTuText(text), nullptr, mode);
        if (mode == m_iPresentMode)
            current = row;
    }
    EndFill(current);
    return true;
}

void CDlgComboBoxHM::ApplyTuFlowMode(int itemData)
{
    CTermUnit* tu = m_pHM->GetpTermUnit();
    const int mode = itemData - 1;
    if (!tu || mode < 0 || mode == m_iPresentMode - 1)
        return;
    if (mode == etuqFlow) {
        tu->SetQ(tu->GetQ(), true);
    } else {
        double power = 0.0, ts = 0.0, tr = 0.0;
        int present = 0;
        tu->GetQInputs(&present, &power, &ts, &tr);
        power = tu->GetPower();
        double dT = 0.0;
        if (present == etuqPTsTr && ts > 0.0 && tr > 0.0) {
            dT = ts - tr;
            tu->m_dDT = dT;
        } else if (tu->m_dDT > 0.0) {
            dT = tu->m_dDT;
        } else if (const CDS_TechnicalParameter* tech = m_pHM->GetpTechParams()) {
            dT = tech->GetDefaultPrjDT();
        }
        tu->SetPdT(power, dT);
    }
    SetResult(true);
}

void CDlgComboBoxHM::ApplyTuDpMode(int mode)
{
    CTermUnit* tu = m_pHM->GetpTermUnit();
    if (!tu || mode <= 0 || mode == m_iPresentMode)
        return;
    SetResult(true);
    switch (mode) {
    case etudpDp: tu->SetDp(etudpDp, tu->GetDp(), 0.0, true); return;
    case etudpKv: tu->SetDp(etudpKv, tu->m_dKv, 0.0, true); return;
    case etudpCv: tu->SetDp(etudpCv, tu->m_dCv, 0.0, true); return;
    case etudpQDpRef: break;
    default: return;
    }
    // The reference point: the present flow and Dp when none is set, else the one reference
    // given completed on the unit's present Kv.
    const double q = tu->GetQ(), dp = tu->GetDp();
    double& qRef = tu->m_dQRef;
    double& dpRef = tu->m_dDpRef;
    if (qRef == 0.0 && dpRef == 0.0) {
        qRef = q;
        dpRef = dp;
    } else if (!(qRef > 0.0 && dpRef > 0.0)) {
        if (!(q > 0.0 && dp > 0.0))
            return;
        const CWaterChar* wc = m_pFluid ? m_pFluid : m_pHM->GetpWC();
        const double rho = wc ? wc->GetDens() : 1000.0;
        const double kv = CalcKvFromQDp(q, dp, rho);
        if (qRef > 0.0)
            dpRef = CalcDpFromQKv(qRef, kv, rho);
        else if (dpRef > 0.0)
            qRef = CalcQFromKvDp(kv, dpRef, rho);
        else
            return;
    }
    tu->SetDp(etudpQDpRef, dpRef, qRef, true);
}
