/*
 * Holds the flow and pressure demand of a module's terminal unit in the form the user entered it
 * and derives flow, power and Dp from that on request. m_eQType and m_eDpType decide what the
 * values in m_dQDef1 to m_dQDef3 and m_dDpDef1 to m_dDpDef2 mean, so a mode and its values must
 * change together. The flow setters pass the resulting flow to the module before they send their
 * event. The state travels in two binary layouts, a versioned project record and an instrument
 * block, and a failed read of either leaves the unit unchanged.
 */
#include "network/components/termunit.h"

#include "core/binstream.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/textwriter.h"
#include "core/units.h"
#include "network/module/hydromod.h"
#include "project/waterchar.h"

#include <cfloat>
#include <cmath>
#include <tuple>

namespace {
// A setter's DBL_MAX keeps the stored value.
void Take(double& member, double v)
{
    if (v != DBL_MAX)
        member = v;
}
} // namespace

CTermUnit::CTermUnit(CDS_HydroMod* pParent) : m_pParent(pParent) {}

// rho and cp are written only on success, so callers start them at 0 and check the result where a
// missing fluid matters.
bool CTermUnit::Fluid(double& rho, double& cp) const
{
    const CWaterChar* wc = m_pParent ? m_pParent->GetpWC() : nullptr;
    if (!wc)
        return false;
    rho = wc->GetDens();
    cp = wc->GetSpecifHeat();
    return true;
}

void CTermUnit::MarkModified() const
{
    if (m_pParent && m_pParent->GetDB())
        m_pParent->GetDB()->Modified();
}

void CTermUnit::Notify(int event) const
{
    if (m_pParent)
        m_pParent->OnComponentChanged(ChangeEvent(event), nullptr);
}

// A flow definition returns its stored value. A power definition computes it: 8400 W at 20 K with
// rho 1000 and cp 4200 gives 8400 / 84000000 = 0.0001 m3/s. No difference, no power or no water
// data gives 0.
double CTermUnit::GetQ() const
{
    // q = P / (rho cp dT), dT the stored difference or |Ts - Tr|.
    double dT = 0.0;
    switch (m_eQType) {
    case etuqFlow: return m_dQDef1;
    case etuqPdT: dT = m_dQDef2; break;
    // The absolute value serves heating and cooling alike: 7 and 12 degrees give 5 K, just as 12
    // and 7 do.
    case etuqPTsTr: dT = std::fabs(m_dQDef2 - m_dQDef3); break;
    default: return 0.0;
    }
    double rho = 0.0, cp = 0.0;
    if (dT <= 0.0 || m_dQDef1 <= 0.0 || !Fluid(rho, cp))
        return 0.0;
    return CalcQFromPower(m_dQDef1, dT, rho, cp);
}

// In the power modes m_dQDef1 is the power itself and is returned as it stands; in flow mode the
// same field is the flow and the power has to be computed.
double CTermUnit::GetPower() const
{
    // P = q rho cp dT; a flow definition uses the temperatures left from a power definition.
    if (m_eQType == etuqPdT || m_eQType == etuqPTsTr)
        return m_dQDef1;
    if (m_eQType != etuqFlow)
        return 0.0;
    const double dT = std::fabs(m_dQDef2 - m_dQDef3);
    double rho = 0.0, cp = 0.0;
    if (dT <= 0.0 || m_dQDef1 <= 0.0 || !Fluid(rho, cp))
        return 0.0;
    return CalcPower(m_dQDef1, dT, rho, cp);
}

double CTermUnit::GetDp() const
{
    // Dp = rho (36000 q / Kv)^2 with the Kv of the definition: given, from zeta and diameter
    // (Kv = 18000 pi d^2 / sqrt(2 zeta)), or from the reference point (= DpRef (q / qRef)^2).
    const double q = GetQ();
    const CWaterChar* wc = m_pParent ? m_pParent->GetpWC() : nullptr;
    const double rho = wc ? wc->GetDens() : 0.0;
    switch (m_eDpType) {
    // A given Dp holds whatever the flow is; the modes below need a positive flow and otherwise
    // give 0.
    case etudpDp: return m_dDpDef1;
    case etudpKv:
    case etudpCv:
        return q > 0.0 && m_dDpDef1 > 0.0 ? CalcDpFromQKv(q, m_dDpDef1, rho) : 0.0;
    case etudpDzeta:
        if (q > 0.0 && m_dDpDef1 > 0.0 && m_dDpDef2 > 0.0)
            return CalcDpFromQKv(q, CalcKvFromZeta(m_dDpDef1, m_dDpDef2), rho);
        return 0.0;
    // Here m_dDpDef1 is the reference Dp and m_dDpDef2 the reference flow, hence the swapped order
    // in the call. Example: 20000 Pa at 0.0002 m3/s and a flow of 0.0001 m3/s give 20000 * 0.5^2 =
    // 5000 Pa.
    case etudpQDpRef:
        if (q > 0.0 && m_dDpDef2 > 0.0 && m_dDpDef1 > 0.0)
            return CalcDpFromQKv(q, CalcKvFromQDp(m_dDpDef2, m_dDpDef1, rho), rho);
        return 0.0;
    default: return 0.0;
    }
}

// Any of the pointers may be null. The outputs are zeroed first, so a value the mode does not have
// reads 0; in flow mode all three stay 0 and the flow is the return value.
double CTermUnit::GetQInputs(int* pMode, double* pA, double* pB, double* pC) const
{
    if (pMode)
        *pMode = m_eQType;
    for (double* p : {pA, pB, pC}) {
        if (p)
            *p = 0.0;
    }
    if (m_eQType == etuqPdT || m_eQType == etuqPTsTr) {
        if (pA)
            *pA = m_dQDef1;
        if (pB)
            *pB = m_dQDef2;
        if (pC && m_eQType == etuqPTsTr)
            *pC = m_dQDef3;
    }
    return GetQ();
}

// pA and pB are written only when the mode has such a value; otherwise they keep what the caller
// put in.
double CTermUnit::GetDpInputs(int* pMode, double* pA, double* pB) const
{
    if (pMode)
        *pMode = m_eDpType;
    if (m_eDpType >= etudpDp && m_eDpType <= etudpQDpRef && pA)
        *pA = m_dDpDef1;
    if ((m_eDpType == etudpDzeta || m_eDpType == etudpQDpRef) && pB)
        *pB = m_dDpDef2;
    return GetDp();
}

void CTermUnit::SetQ(double q, bool notify)
{
    m_eQType = etuqFlow;
    Take(m_dQDef1, q);
    // A kept value (DBL_MAX) hands the stored flow on, never DBL_MAX itself.
    const double flow = m_dQDef1;
    if (flow <= 0.0)
        return;
    // The module gets the flow before the event, so its handler for eceTUQ already finds the new
    // value.
    if (m_pParent)
        m_pParent->SetQ(flow);
    if (m_pParent && !m_pParent->IsaModule())
        m_dPrimaryQ = flow;
    if (notify)
        Notify(eceTUQ);
    MarkModified();
}

// Common end of SetPdT and SetPTsTr. It must run after they have stored mode and values, because
// GetQ derives the flow from these. A definition that yields no flow passes 0 on to the module.
void CTermUnit::FlowChanged()
{
    const double q = GetQ();
    if (m_pParent)
        m_pParent->SetQ(q);
    if (m_pParent && !m_pParent->IsaModule())
        m_dPrimaryQ = q;
    Notify(eceTUQ);
    MarkModified();
}

// The difference goes into m_dQDef2, the field that holds the supply temperature in the Ts/Tr
// mode. A DBL_MAX therefore keeps whatever the previous mode left there, which makes sense for the
// power: after 10000 W with two temperatures, SetPdT(DBL_MAX, 20) means 10000 W at 20 K.
void CTermUnit::SetPdT(double P, double dT)
{
    m_eQType = etuqPdT;
    Take(m_dQDef1, P);
    Take(m_dQDef2, dT);
    FlowChanged();
}

void CTermUnit::SetPTsTr(double P, double Ts, double Tr)
{
    m_eQType = etuqPTsTr;
    Take(m_dQDef1, P);
    Take(m_dQDef2, Ts);
    Take(m_dQDef3, Tr);
    FlowChanged();
}

void CTermUnit::SetDp(int mode, double a, double b, bool notify)
{
    // The mode is stored unchecked. An unknown one leaves both values alone, and GetDp then
    // returns 0.
    m_eDpType = mode;
    switch (mode) {
    case etudpDp: Take(m_dDpDef1, a); break;
    case etudpKv:
    case etudpCv:
        Take(m_dDpDef1, a);
        // These modes have one value. The second is cleared so that a diameter or reference flow
        // of an earlier definition does not linger.
        m_dDpDef2 = 0.0;
        break;
    case etudpDzeta:
    case etudpQDpRef:
        Take(m_dDpDef1, a);
        Take(m_dDpDef2, b);
        break;
    default: break;
    }
    if (notify)
        Notify(eceTUDp);
    MarkModified();
}

void CTermUnit::SetDescription(const QString& text)
{
    m_Description = text;
    MarkModified();
}

bool CTermUnit::IsDefined() const
{
    // With this flag set neither flow nor Dp is looked at.
    if (m_bParentIsModule)
        return true;
    if (GetQ() <= 0.0)
        return false;
    // A hub or hub station needs a flow only.
    if (m_pParent && (m_pParent->IsClass(QStringLiteral("CDS_HmHub")) || m_pParent->IsClass(QStringLiteral("CDS_HmHubStation"))))
        return true;
    return GetDp() > 0.0;
}

void CTermUnit::CopyTo(CTermUnit* pDest) const
{
    if (!pDest)
        return;
    CTermUnit& d = *pDest;
    d.m_Description = m_Description;
    d.MarkModified();
    // Copying goes through the target's own setters, so its module receives the events and the
    // flow. The comparisons rely on the order of the mode values, with the two-value modes last. A
    // mode outside the range leaves the target's definition as it is.
    if (m_eDpType >= etudpDp && m_eDpType <= etudpQDpRef)
        d.SetDp(m_eDpType, m_dDpDef1, m_eDpType >= etudpDzeta ? m_dDpDef2 : 0.0, true);
    switch (m_eQType) {
    case etuqFlow: d.SetQ(m_dQDef1, true); break;
    case etuqPdT: d.SetPdT(m_dQDef1, m_dQDef2); break;
    case etuqPTsTr: d.SetPTsTr(m_dQDef1, m_dQDef2, m_dQDef3); break;
    default: break;
    }
    // Plain values without side effects, copied after the setters have run.
    d.m_bParentIsModule = m_bParentIsModule;
    d.m_dDT = m_dDT;
    d.m_dTs = m_dTs;
    d.m_dTr = m_dTr;
    d.m_dKv = m_dKv;
    d.m_dCv = m_dCv;
    d.m_dQRef = m_dQRef;
    d.m_dDpRef = m_dDpRef;
    d.m_dDzeta = m_dDzeta;
    d.m_dDiameter = m_dDiameter;
}

// ---------------------------------------------------------------------------------------------
// Project record

void CTermUnit::Write(CBinOStream& out) const
{
    // Both modes come first, then only the values they use, so the record's length varies: a given
    // Dp with power and difference writes one pressure value and two flow values. ReadDefinition
    // must test the same conditions in the same order.
    out.WriteU8(kVersion);
    WriteBinString(out, m_Description.left(kMaxDescription));
    out.WriteI32(m_eDpType);
    out.WriteI32(m_eQType);
    if (m_eDpType >= etudpDp && m_eDpType <= etudpQDpRef)
        out.WriteDouble(m_dDpDef1);
    if (m_eDpType == etudpDzeta || m_eDpType == etudpQDpRef)
        out.WriteDouble(m_dDpDef2);
    if (m_eQType >= etuqFlow && m_eQType <= etuqPTsTr)
        out.WriteDouble(m_dQDef1);
    if (m_eQType == etuqPdT || m_eQType == etuqPTsTr)
        out.WriteDouble(m_dQDef2);
    if (m_eQType == etuqPTsTr)
        out.WriteDouble(m_dQDef3);
    out.WriteU8(m_bParentIsModule ? 1 : 0);
    out.WriteDouble(m_dPrimaryQ);
}

// Reads straight into the members, so a failure can leave them half changed; Read puts them back.
// A member added here must also join the saved tuple in Read.
bool CTermUnit::ReadDefinition(CBinIStream& in, int version)
{
    if (!ReadBinString(in, m_Description, kMaxDescription) || !in.ReadI32(m_eDpType) || !in.ReadI32(m_eQType))
        return false;
    // Version 1 wrote three values after mode 1, two after mode 2 and one after mode 3; the
    // last one read counts.
    int dpValues = 0;
    if (m_eDpType >= etudpDp && m_eDpType <= etudpCv)
        dpValues = version == 1 ? 4 - m_eDpType : 1;
    for (int i = 0; i < dpValues; ++i) {
        if (!in.ReadDouble(m_dDpDef1))
            return false;
    }
    if ((m_eDpType == etudpDzeta || m_eDpType == etudpQDpRef) && (!in.ReadDouble(m_dDpDef1) || !in.ReadDouble(m_dDpDef2)))
        return false;
    if (m_eQType >= etuqFlow && m_eQType <= etuqPTsTr && !in.ReadDouble(m_dQDef1))
        return false;
    if ((m_eQType == etuqPdT || m_eQType == etuqPTsTr) && !in.ReadDouble(m_dQDef2))
        return false;
    if (m_eQType == etuqPTsTr && !in.ReadDouble(m_dQDef3))
        return false;
    quint8 module = 0;
    if (!in.ReadU8(module))
        return false;
    m_bParentIsModule = module != 0;
    // Records before version 3 hold no primary flow, and m_dPrimaryQ keeps the value it had.
    return version < 3 || in.ReadDouble(m_dPrimaryQ);
}

bool CTermUnit::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion)
        return false;
    // A record that fails half-way leaves the unit as it was.
    const auto saved = std::make_tuple(m_Description, m_eDpType, m_eQType, m_dDpDef1, m_dDpDef2, m_dQDef1, m_dQDef2,
                                       m_dQDef3, m_bParentIsModule, m_dPrimaryQ);
    if (ReadDefinition(in, version))
        return true;
    std::tie(m_Description, m_eDpType, m_eQType, m_dDpDef1, m_dDpDef2, m_dQDef1, m_dQDef2, m_dQDef3, m_bParentIsModule,
             m_dPrimaryQ) = saved;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Instrument block

void CTermUnit::WriteToMemFile(CBinOStream* pOut) const
{
    if (!pOut)
        return;
    CBinOStream& out = *pOut;
    out.WriteU8(kMemVersion);
    // The length counts UTF-16 units without the closing zero: "Coil" writes 4, then 8 bytes of
    // text and 2 of zero. An empty text writes the 0 alone.
    out.WriteI32(qint32(m_Description.size()));
    if (!m_Description.isEmpty()) {
        out.WriteUtf16(m_Description);
        out.WriteU16(0);
    }
    // Unlike the project record, the flow mode precedes the pressure mode here and all five values
    // follow whatever the modes are.
    out.WriteI32(m_eQType);
    out.WriteI32(m_eDpType);
    out.WriteDouble(m_dDpDef1);
    out.WriteDouble(m_dDpDef2);
    out.WriteDouble(m_dQDef1);
    out.WriteDouble(m_dQDef2);
    out.WriteDouble(m_dQDef3);
}

bool CTermUnit::ReadFromMemFile(const char* pBytes, qint64 size)
{
    if (!pBytes || size <= 0)
        return false;
    CBinIStream in(QByteArray(pBytes, qsizetype(size)));
    quint8 version = 0;
    qint32 n = 0;
    if (!in.ReadU8(version) || version != kMemVersion || !in.ReadI32(n))
        return false;
    // A length of 0 or below carries no text, and the unit keeps its own description.
    QString description = m_Description;
    if (n > 0) {
        // 2n + 2 bytes (the text and its zero), checked against what is left before anything
        // is allocated.
        const qint64 bytes = 2 * qint64(n) + 2;
        // n was widened to 64 bits before doubling: 2147483647 gives 4294967296 bytes, which 32
        // bits could not hold.
        if (bytes > qint64(in.Remaining()))
            return false;
        QString text;
        if (!in.ReadChars(text, qsizetype(n) + 1))
            return false;
        // The text ends at its first zero. If there is none, the extra unit read for it is cut
        // off.
        const qsizetype zero = text.indexOf(QChar(0));
        description = zero >= 0 ? text.left(zero) : text.left(n);
    }
    qint32 qType = 0, dpType = 0;
    double dp1 = 0.0, dp2 = 0.0, qRec = 0.0, q2 = 0.0, q3 = 0.0;
    if (!in.ReadI32(qType) || !in.ReadI32(dpType) || !in.ReadDouble(dp1) || !in.ReadDouble(dp2) || !in.ReadDouble(qRec)
        || !in.ReadDouble(q2) || !in.ReadDouble(q3))
        return false;
    // The whole block has read: the unit takes it over.
    m_Description = description;
    m_eQType = qType;
    m_eDpType = dpType;
    m_dDpDef1 = dp1;
    m_dDpDef2 = dp2;
    m_dQDef2 = q2;
    m_dQDef3 = q3;
    // m_dQDef1 holds the flow the import set; a power definition takes the power that flow
    // carries at the block's temperatures, P = q rho cp dT.
    if (m_dQDef1 > 0.0 && qRec > 0.0 && m_dQDef1 != qRec && m_eQType != etuqFlow) {
        // Uses the mode and temperatures taken over just above, so those assignments must come
        // first. Example: an imported flow of 0.0001 m3/s with 70 and 50 degrees, rho 1000 and cp
        // 4200 becomes 8400 W, from which GetQ returns the imported flow again.
        const double dT = m_eQType == etuqPdT ? m_dQDef2 : m_eQType == etuqPTsTr ? std::fabs(m_dQDef2 - m_dQDef3) : 0.0;
        double rho = 0.0, cp = 0.0;
        Fluid(rho, cp);
        m_dQDef1 = CalcPower(m_dQDef1, dT, rho, cp);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Debug dump

void CTermUnit::DropData(CBinOStream& out, int depth) const
{
    const QString indent(depth, QLatin1Char('\t'));
    auto line = [&](const char* name, const QString& value) {
        WriteDumpText(out, indent, QStringLiteral("%1 = %2\n").arg(QLatin1String(name), value));
    };
    auto phys = [](int quantity, double v) { return QString(FormatPhysValue(quantity, v, true)); };
    // These are the separate fields that CopyTo copies directly; the active definition and its
    // modes are not part of the dump.
    line("m_dDT", phys(PHYS_DIFFTEMP, m_dDT));
    line("m_dTs", phys(PHYS_TEMP, m_dTs));
    line("m_dTr", phys(PHYS_TEMP, m_dTr));
    line("m_dKv", phys(PHYS_VALVCOEFF, m_dKv));
    line("m_dCv", phys(PHYS_VALVCOEFF, m_dCv));
    line("m_dQRef", phys(PHYS_FLOW, m_dQRef));
    line("m_dDpRef", phys(PHYS_DIFFPRESS, m_dDpRef));
    line("m_dDzeta", FormatDouble(m_dDzeta, 2, 2, false));
    line("m_dDiameter", phys(PHYS_DIAMETER, m_dDiameter));
    line("m_pParent name", m_pParent ? m_pParent->GetHMName() : QString());
}
