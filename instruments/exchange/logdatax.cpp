/*
 * Holds one logging of an instrument: channels of raw 16-bit samples that a curve turns into
 * pressures and temperatures, and calculated channels that derive flow, temperature difference and
 * power from them at each request. The calculated channels find their sources by number through
 * the owning logging, so nothing computed is stored. The map owns the channels, and an array of
 * plain pointers beside it speeds up the lookup. Const reads still change shared state: the
 * working fluid, the cached start time and the read cursors. Channels and curves must be in place
 * before the first flow is read, because the choice of the fluid's temperature channel is
 * remembered.
 */
#include "instruments/exchange/logdatax.h"

#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/readreport.h"
#include "core/units.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <set>
#include <utility>

TV_IMPLEMENT_CLASS(CDS_LogDataX)

namespace {
// Returns a reference to the one stored function, so that SetClock can replace it. Read asks it
// for the time when a record's start cannot be used.
std::function<qint64()>& Clock()
{
    static std::function<qint64()> clock = [] { return qint64(std::time(nullptr)); };
    return clock;
}

// A start the calendar can break into UTC fields; the instrument writes 32-bit seconds.
bool BreakUtc(qint64 t, struct tm& fields)
{
    // A negative time is refused here although gmtime_r could break it down; Read and
    // BuildStartTime each put their own substitute in its place.
    if (t < 0)
        return false;
    const time_t tt = time_t(t);
    return gmtime_r(&tt, &fields) != nullptr;
}

// A measured channel of version 2 has one flag byte per sample, which version 1 lacks;
// CPhysChan::Read accepts both.
constexpr quint8 kChanVersion = 1, kPhysVersion = 2, kLogVersion = 1;
} // namespace

void CDS_LogDataX::SetClock(std::function<qint64()> clock)
{
    // An empty function brings back the system time, so the stored clock can be called without a
    // test.
    Clock() = clock ? std::move(clock) : [] { return qint64(std::time(nullptr)); };
}

// ---------------------------------------------------------------------------------------------
// Channels

void CDS_LogDataX::CChan::CopyHeader(CChan* pTarget) const
{
    // The target keeps its own m_pLog, and that logging is marked only if the kind or number
    // really changes.
    if (pTarget->m_iKind != m_iKind || pTarget->m_iNumber != m_iNumber) {
        pTarget->m_iKind = m_iKind;
        pTarget->m_iNumber = m_iNumber;
        if (pTarget->m_pLog)
            pTarget->m_pLog->Mark();
    }
}

void CDS_LogDataX::CChan::Write(CBinOStream& out) const
{
    out.WriteU8(kChanVersion);
    out.WriteI32(m_iKind);
    out.WriteI32(m_iNumber);
}

bool CDS_LogDataX::CChan::Read(CBinIStream& in)
{
    quint8 version = 0;
    qint32 kind = 0, number = 0;
    if (!in.ReadU8(version) || version != kChanVersion || !in.ReadI32(kind) || !in.ReadI32(number))
        return false;
    // Assigned after the last field was read, so a failed read leaves kind and number as they
    // were.
    m_iKind = kind;
    m_iNumber = number;
    return true;
}

void CDS_LogDataX::CPhysChan::AddSample(qint16 raw)
{
    // Both arrays are first brought to exactly m_uCount entries, so the new sample and its flag
    // land at the same index: with a count of 5 they go to index 5.
    m_arRaw.resize(m_uCount);
    m_arFlags.resize(qsizetype(m_uCount));
    m_arRaw.push_back(raw);
    m_arFlags.append(char(0));
    ++m_uCount;
    if (m_pLog)
        m_pLog->Mark();
}

bool CDS_LogDataX::CPhysChan::IsUnsigned() const
{
    return m_Curve.GetKind() == CFunctionCurve::ekThermistor || m_Curve.GetKind() == CFunctionCurve::ekUnsignedTable;
}

int CDS_LogDataX::CPhysChan::Raw(int i) const
{
    // The samples are stored signed, but two curve kinds use the full unsigned range: a stored
    // -1536 is then 64000. The index is not checked here; the callers keep it below m_uCount.
    int r = m_arRaw[size_t(i)];
    if (r < 0 && IsUnsigned())
        r += 65536;
    return r;
}

bool CDS_LogDataX::CPhysChan::GetValue(int i, double& value) const
{
    value = 0;
    if (i < 0 || quint32(i) >= m_uCount)
        return false;
    const int r = Raw(i);
    // This returns true, so callers receive -25 like a reading. Extreme below leaves such samples
    // out by testing the raw value itself.
    if (m_Curve.GetKind() == CFunctionCurve::ekThermistor && r == 0) {
        value = -25; // the probe's answer for "no reading"
        return true;
    }
    value = m_Curve.GetValue(r);
    // The zero point is taken off after the curve, not from the raw number: if the curve gives 12
    // for the sample and 2 for m_sZero, the result is 10. Differences below zero become 0.
    if (m_iKind == ChannelDp) {
        if (m_sZero != 0)
            value -= m_Curve.GetValue(m_sZero);
        // The order of the arguments matters: std::max returns its first argument when the
        // comparison is false, so a NaN stays a NaN and reaches the finite test below. With the
        // arguments swapped it would become a 0 that looks measured.
        value = std::max(value, 0.0);
    }
    // A curve from the instrument may give what is not a number: the sample is then missing.
    if (!std::isfinite(value)) {
        value = 0;
        return false;
    }
    return true;
}

bool CDS_LogDataX::CPhysChan::Extreme(double& value, int* index, bool highest) const
{
    // The search compares raw numbers and evaluates the curve just once, for the winner. This
    // relies on thermistor curves falling and the others rising with the raw number.
    const bool thermistor = m_Curve.GetKind() == CFunctionCurve::ekThermistor;
    int best = -1;
    qint64 bestKey = 0;
    for (int i = 0; i < int(m_uCount); ++i) {
        const int r = Raw(i);
        // A raw 0 from a thermistor means no reading and must not win as an extreme.
        if (thermistor && r == 0)
            continue;
        // A thermistor's reading falls as the temperature rises.
        const qint64 key = thermistor ? 65536 - r : r;
        // Thermistor keys are turned round: raw 20000 gives 45536 and raw 30000 gives 35536, so
        // the lower raw number counts as the higher temperature. The strict comparison keeps the
        // earliest of equal samples.
        if (best < 0 || (highest ? key > bestKey : key < bestKey))
            best = i, bestKey = key;
    }
    if (best < 0)
        return false;
    if (index)
        *index = best;
    return GetValue(best, value);
}

void CDS_LogDataX::CPhysChan::Write(CBinOStream& out) const
{
    out.WriteU8(kPhysVersion);
    CChan::Write(out);
    out.WriteU32(m_uCount);
    out.WriteU8(m_ucSensor);
    out.WriteI16(m_sZero);
    m_Curve.Write(out);
    // The count goes out a second time as the number of slots, which Read checks against the
    // first.
    out.WriteU32(m_uCount);
    for (quint32 i = 0; i < m_uCount; ++i)
        out.WriteI16(m_arRaw[i]);
    for (quint32 i = 0; i < m_uCount; ++i)
        out.WriteU8(quint8(m_arFlags[qsizetype(i)]));
}

bool CDS_LogDataX::CPhysChan::Read(CBinIStream& in)
{
    quint8 version = 0;
    quint32 count = 0, slotCount = 0;
    // A failure can leave the header, sensor, zero point and curve already overwritten.
    // ReadChannels drops a channel whose Read fails, so the half-read state is not kept.
    if (!in.ReadU8(version) || (version != 1 && version != 2) || !CChan::Read(in) || !in.ReadU32(count) ||
        !in.ReadU8(m_ucSensor) || !in.ReadI16(m_sZero) || !m_Curve.Read(in) || !in.ReadU32(slotCount))
        return false;
    // The counts come from the file: slotCount below the count break the invariant, and a count the
    // bytes left cannot hold is refused before anything is allocated.
    const qsizetype perSample = version == 2 ? 3 : 2;
    // A sample takes two bytes, plus one for its flag in version 2: with 300 bytes left, at most
    // 100 samples are accepted in version 2 and 150 in version 1.
    if (slotCount < count || qsizetype(count) > in.Remaining() / perSample)
        return false;
    std::vector<qint16> raw(count);
    for (qint16& r : raw) {
        if (!in.ReadI16(r))
            return false;
    }
    QByteArray flags(qsizetype(count), char(0));
    if (version == 2) {
        if (!in.ReadBytes(flags.data(), flags.size()))
            return false;
    } else if (m_iKind == ChannelDp) {
        // Version 1 stored no flags, so a pressure sample's flag is derived from its raw pattern.
        // The cast is needed: the signed sample would compare as -32768 and never equal 0x8000.
        for (quint32 i = 0; i < count; ++i)
            flags[qsizetype(i)] = quint16(raw[i]) == 0x8000 ? 1 : 0;
    }
    // Count, samples and flags change together once everything was read, which keeps the arrays in
    // step with m_uCount.
    m_uCount = count;
    m_arRaw = std::move(raw);
    m_arFlags = flags;
    return true;
}

void CDS_LogDataX::CPhysChan::CopyTo(CChan* pTarget) const
{
    // A target of the other channel class is left untouched without a message. New samples do not
    // mark the target's logging here; CDS_LogDataX::Copy does that at its end.
    auto* t = dynamic_cast<CPhysChan*>(pTarget);
    if (!t)
        return;
    CopyHeader(t);
    t->m_uCount = m_uCount;
    t->m_ucSensor = m_ucSensor;
    m_Curve.CopyTo(&t->m_Curve);
    t->m_sZero = m_sZero;
    t->m_arRaw = m_arRaw;
    t->m_arFlags = m_arFlags;
}

int CDS_LogDataX::CLogChan::GetCount() const
{
    // The length is that of the first listed source, which may be any channel class; without a
    // source, or with one not found, the channel has no samples.
    const CChan* first = m_arSources.empty() ? nullptr : m_pLog->FindChannel(m_arSources.front());
    return first ? first->GetCount() : 0;
}

bool CDS_LogDataX::CLogChan::GetValue(int i, double& value) const
{
    value = 0;
    // The list is used here only to require that each source exists. The calculations below fetch
    // the channels by their fixed numbers, not by position in the list.
    for (int s : m_arSources) {
        if (!m_pLog->FindChannel(s))
            return false;
    }
    bool has = false;
    switch (m_iKind) {
    case ChannelFlow:
        has = GetFlow(i, value);
        break;
    case ChannelDT:
        has = GetDiffTemp(i, value);
        break;
    case ChannelPower:
        has = GetPower(i, value);
        break;
    default:
        break;
    }
    // A stored fluid or valve far outside what exists overflows: such a sample is missing.
    if (has && !std::isfinite(value)) {
        value = 0;
        has = false;
    }
    return has;
}

bool CDS_LogDataX::CLogChan::GetFlow(int i, double& value) const
{
    const auto* dp = dynamic_cast<const CPhysChan*>(m_pLog->FindChannel(ChannelDp));
    double Dp = 0;
    if (!dp || dp->m_iKind != ChannelDp || !dp->GetValue(i, Dp) || !GetCatalogueDatabase())
        return false;
    const CWaterChar& atSample = m_pLog->GetFluid(i); // brings the working fluid to the sample's temperature
    // Density and viscosity start from the stored fluid; the fluid at the sample's temperature
    // replaces them only for a characteristic with Reynolds correction. The call above is made in
    // every case and moves the shared working fluid.
    double rho = m_pLog->m_Fluid.GetDens();
    double nu = m_pLog->m_Fluid.GetKinVisc();
    if (!m_pLog->m_bFluidPhysical)
        return false;
    double Kv = m_pLog->m_dKv;
    // A valve that is marked as a product but cannot be found in the catalogue leaves product
    // null, and the flow is then computed from m_dKv.
    const auto* product = m_pLog->m_bValveProduct == 1 ? dynamic_cast<const CDB_KelProduct*>(m_pLog->GetValveIDPtr().MP) : nullptr;
    if (product && !product->IsKvSignal()) {
        const CDB_ValveCharacteristic* vc = product->GetValveCharacteristic();
        // A product with a characteristic gives no flow without a setting above 0, or if the
        // characteristic answers -1 for its largest setting.
        if (m_pLog->m_dSetting <= 0 || !vc || vc->GetMaxSetting() == -1)
            return false;
        // A setting beyond the scale counts as the largest one: 5 on a valve that ends at 4 is
        // computed as 4.
        const double setting = std::min(m_pLog->m_dSetting, vc->GetMaxSetting());
        if (vc->IsReynoldsCorrected())
            rho = atSample.GetDens(), nu = atSample.GetKinVisc();
        return vc->GetFlow(&value, Dp, setting, rho, nu, 0);
    }
    // A product that supplies its own signal Kv overrides the Kv stored in the logging.
    if (product)
        Kv = product->GetKvSignal();
    if (Kv <= 0 || Dp < 0)
        return false;
    value = CalcQFromKvDp(Kv, Dp, rho);
    return true;
}

bool CDS_LogDataX::CLogChan::GetDiffTemp(int i, double& value) const
{
    if (m_arSources.size() < 2)
        return false;
    const auto* t1 = dynamic_cast<const CPhysChan*>(m_pLog->FindChannel(ChannelT1));
    const auto* t2 = dynamic_cast<const CPhysChan*>(m_pLog->FindChannel(ChannelT2));
    // Either slot may hold a T1 or a T2 kind, but a pressure channel under a temperature number is
    // refused.
    auto isTemp = [](const CPhysChan* c) { return c && (c->m_iKind == ChannelT1 || c->m_iKind == ChannelT2); };
    double a = 0, b = 0;
    if (!isTemp(t1) || !isTemp(t2) || !t1->GetValue(i, a) || !t2->GetValue(i, b))
        return false;
    // The sign is dropped, so it does not matter which probe sits in the warmer pipe: 40 and 60
    // give 20 either way.
    value = std::fabs(b - a);
    return true;
}

bool CDS_LogDataX::CLogChan::GetPower(int i, double& value) const
{
    double DT = 0, q = 0;
    if (!GetDiffTemp(i, DT) || m_arSources.size() < 3)
        return false;
    // The flow comes through the flow channel's own GetValue and so passes its source and finite
    // checks. The test of its kind also keeps a power channel from calling itself.
    const auto* flow = dynamic_cast<const CLogChan*>(m_pLog->FindChannel(ChannelFlow));
    if (!flow || flow->m_iKind != ChannelFlow || !flow->GetValue(i, q))
        return false;
    // Power uses the stored fluid's density and heat, not those at the sample's temperature.
    value = CalcPower(q, DT, m_pLog->m_Fluid.GetDens(), m_pLog->m_Fluid.GetSpecifHeat());
    return true;
}

bool CDS_LogDataX::CLogChan::Proxy(int i, double& proxy) const
{
    double dp = 0, t1 = 0, t2 = 0;
    auto value = [&](int number, double& v) {
        const CChan* c = m_pLog->FindChannel(number);
        return c && c->GetValue(i, v);
    };
    const bool needDp = m_iKind == ChannelFlow || m_iKind == ChannelPower;
    const bool needT = m_iKind == ChannelDT || m_iKind == ChannelPower;
    if ((needDp && !value(ChannelDp, dp)) || (needT && (!value(ChannelT1, t1) || !value(ChannelT2, t2))))
        return false;
    // A ranking number, not a physical value: for a given valve and fluid the flow grows with the
    // root of the pressure. With 25 for the pressure and temperatures of 60 and 40, power ranks as
    // 20 * 5 = 100 and flow as 1 * 5 = 5.
    proxy = (needT ? std::fabs(t1 - t2) : 1.0) * (needDp ? std::sqrt(dp) : 1.0);
    // A kind that needs neither input cannot be ranked, and the search then ends without a result.
    return needDp || needT;
}

bool CDS_LogDataX::CLogChan::Extreme(double& value, int* index, bool highest) const
{
    const int n = GetCount();
    int best = -1;
    double bestProxy = 0;
    for (int i = 0; i < n; ++i) {
        double p = 0;
        // One sample that cannot be ranked ends the whole search, unlike CDS_LogDataX::Extreme,
        // which skips samples without a value.
        if (!Proxy(i, p))
            return false;
        if (best < 0 || (highest ? p > bestProxy : p < bestProxy))
            best = i, bestProxy = p;
    }
    if (best < 0)
        return false;
    if (index)
        *index = best;
    GetValue(best, value);
    return true;
}

void CDS_LogDataX::CLogChan::Write(CBinOStream& out) const
{
    out.WriteU8(kLogVersion);
    CChan::Write(out);
    out.WriteU32(quint32(m_arSources.size()));
    for (int s : m_arSources)
        out.WriteU16(quint16(s));
}

bool CDS_LogDataX::CLogChan::Read(CBinIStream& in)
{
    quint8 version = 0;
    quint32 n = 0;
    if (!in.ReadU8(version) || version != kLogVersion || !CChan::Read(in) || !in.ReadU32(n) ||
        n > quint32(kMaxChannels))
        return false;
    std::vector<int> sources;
    for (quint32 k = 0; k < n; ++k) {
        quint16 s = 0;
        // Sources are limited to the numbers the pointer array covers, and the old list is
        // replaced only after the whole new one was read.
        if (!in.ReadU16(s) || s >= kMaxChannels)
            return false;
        sources.push_back(s);
    }
    m_arSources = std::move(sources);
    return true;
}

void CDS_LogDataX::CLogChan::CopyTo(CChan* pTarget) const
{
    auto* t = dynamic_cast<CLogChan*>(pTarget);
    if (!t)
        return;
    CopyHeader(t);
    t->m_arSources = m_arSources;
}

// ---------------------------------------------------------------------------------------------
// The log

CDS_LogDataX::CDS_LogDataX(CDataBase* pDB, const QString& ID) : CLog(pDB, ID)
{
    // The working fluid starts equal to the stored one, so GetFluid has a valid state to compare
    // temperatures with before SetFluid is called.
    m_FluidAtTemp = m_Fluid;
}

CDS_LogDataX::~CDS_LogDataX() = default;

void CDS_LogDataX::Mark() const
{
    if (GetDB())
        GetDB()->Modified();
}

void CDS_LogDataX::SetName(const QString& name)
{
    // Cut before comparing, so a long name whose first kName characters match the present one is
    // no change. The limit is the one Read applies to the stored name.
    const QString cut = name.left(kName);
    if (cut == m_szName)
        return;
    m_szName = cut;
    Mark();
}

CDS_LogDataX::CChan* CDS_LogDataX::FindChannel(int number) const
{
    // Numbers within the array are answered from it alone, so whatever changes the map must keep
    // the array in step, as PutChannel and RemoveAllChannels do.
    if (number >= 0 && number < kMaxChannels)
        return m_arChannelAt[size_t(number)];
    const auto it = m_mapChannels.find(number);
    return it == m_mapChannels.end() ? nullptr : it->second.get();
}

void CDS_LogDataX::PutChannel(int number, std::unique_ptr<CChan> c)
{
    // The plain pointer has to be taken before the move below, which leaves c empty. A channel
    // already under this number is destroyed by the assignment.
    if (number >= 0 && number < kMaxChannels)
        m_arChannelAt[size_t(number)] = c.get();
    m_mapChannels[number] = std::move(c);
}

void CDS_LogDataX::RemoveAllChannels()
{
    m_mapChannels.clear();
    // The array and m_pFluidTempChan point at channels that the clear has just destroyed, so they
    // must be reset with it.
    m_arChannelAt.fill(nullptr);
    m_iMode = -1;
    m_pFluidTempChan = nullptr;
    m_bFluidChanKnown = false;
    Mark();
}

void CDS_LogDataX::SetValveID(const QString& ID)
{
    const QString cut = ID.left(kID);
    // The comma makes both actions one statement under the if: the database is marked only when
    // the ID changes.
    if (cut != m_ValveID)
        m_ValveID = cut, Mark();
}

IDPTR CDS_LogDataX::GetValveIDPtr() const
{
    if (m_ValveID.isEmpty() || !GetCatalogueDatabase())
        return IDPTR();
    return FollowRef(m_ValveID, GetCatalogueDatabase());
}

QString CDS_LogDataX::GetValveDescription() const
{
    // Three forms, tried in order: the product's name with its setting if one above 0 is stored,
    // the labelled Kv, and a dash when neither is known.
    const auto* product = m_bValveProduct == 1 ? dynamic_cast<const CDB_KelProduct*>(GetValveIDPtr().MP) : nullptr;
    if (product) {
        QString text = product->GetName();
        const CDB_ValveCharacteristic* vc = product->GetValveCharacteristic();
        if (m_dSetting > 0 && vc)
            text += QStringLiteral(" - ") + vc->FormatSetting(m_dSetting, false);
        return text;
    }
    if (m_dKv > 0)
        return GetKvsLabel() + QStringLiteral(" = ") + FormatPhysValue(PHYS_VALVCOEFF, m_dKv, false);
    return QStringLiteral("-");
}

void CDS_LogDataX::SetFluid(const CWaterChar& fluid)
{
    m_Fluid.Copy(fluid);
    m_bFluidPhysical = fluid.IsWithinPhysicalRanges();
    // The working fluid and the remembered temperature channel must follow the stored fluid, or
    // GetFluid would go on from the old one's state.
    m_FluidAtTemp.Copy(fluid);
    m_pFluidTempChan = nullptr;
    m_bFluidChanKnown = false;
    Mark();
}

const CWaterChar& CDS_LogDataX::GetFluid(int i) const
{
    if (!m_bFluidChanKnown) {
        m_pFluidTempChan = nullptr;
        // T1 is preferred, and T2 serves when T1 is absent or its curve measures another
        // parameter. The answer, even none, is remembered until RemoveAllChannels or SetFluid.
        for (int number : {int(ChannelT1), int(ChannelT2)}) {
            const auto* c = dynamic_cast<const CPhysChan*>(FindChannel(number));
            if (c && c->m_Curve.GetParameter() == 3) {
                m_pFluidTempChan = c;
                break;
            }
        }
        m_bFluidChanKnown = true;
    }
    double T = 0;
    if (!m_pFluidTempChan || i < 0 || !m_pFluidTempChan->GetValue(i, T))
        return m_Fluid;
    // An unchanged temperature needs no new interpolation, and one at or below freezing keeps the
    // state of the sample read before. The reference returned is to the shared working fluid, so a
    // later call can change what it shows.
    if (T == m_FluidAtTemp.GetTemp() || T <= m_FluidAtTemp.GetTfreez())
        return m_FluidAtTemp;
    CDB_AdditCharacteristic* additive = m_FluidAtTemp.GetAdditChar();
    double rho = 0, nu = 0, cp = 0, fourth = 0;
    // Only a full interpolation is trusted; a clamped or missing value keeps the last fluid.
    if (!additive || additive->GetAdditProp(m_FluidAtTemp.GetPcWeight(), T, rho, nu, cp, fourth) != 5)
        return m_FluidAtTemp;
    m_FluidAtTemp.SetTemp(T);
    m_FluidAtTemp.SetDens(rho);
    m_FluidAtTemp.SetKinVisc(nu);
    m_FluidAtTemp.SetSpecifHeat(cp);
    return m_FluidAtTemp;
}

int CDS_LogDataX::GetTimeBase(qint32* start) const
{
    // This is the raw number from the instrument; GetStartTime gives the one converted to local
    // time.
    if (start)
        *start = m_tStart;
    return m_usInterval;
}

bool CDS_LogDataX::BuildStartTime() const
{
    if (m_bStartTimeValid)
        return true;
    struct tm f {};
    if (!BreakUtc(m_tStart, f)) {
        f = {};
        // An unusable start becomes midnight on 2 January 1970. In zones ahead of UTC the first of
        // January would lie before the epoch: at UTC+1 its midnight is -3600.
        f.tm_year = 70, f.tm_mon = 0, f.tm_mday = 2;
    }
    const int year = f.tm_year + 1900;
    if (year < 1970 || year > 2038 || f.tm_mon < 0 || f.tm_mon > 11 || f.tm_mday < 1 || f.tm_mday > 31 ||
        f.tm_hour > 23 || f.tm_min > 59 || f.tm_sec > 59)
        return false;
    // The instrument's clock value is its wall-clock time: the same fields read as local time.
    f.tm_isdst = -1;
    // With tm_isdst at -1, mktime itself decides on summer time. A raw start of 43200 reads as
    // 12:00, and at UTC+1 noon local time is 39600.
    const time_t local = mktime(&f);
    if (local == time_t(-1))
        return false;
    m_StartTime = qint64(local);
    // The result is kept until SetTimeBase, Read or Copy sets a new raw start and clears this
    // flag.
    m_bStartTimeValid = true;
    return true;
}

qint64 CDS_LogDataX::GetStartTime() const { return BuildStartTime() ? m_StartTime : 0; }

int CDS_LogDataX::GetCount() const
{
    // The first channel in the map speaks for the whole logging, so its channels are expected to
    // hold equally many samples.
    return m_mapChannels.empty() ? 0 : m_mapChannels.begin()->second->GetCount();
}

bool CDS_LogDataX::GetSampleTime(int i, qint64& time) const
{
    if (i < 0 || i >= GetCount() || !BuildStartTime())
        return false;
    // The index is widened first because the product can pass 32 bits: 40000 samples at an
    // interval of 60000 make 2400000000.
    time = m_StartTime + qint64(i) * m_usInterval;
    return true;
}

bool CDS_LogDataX::GetValue(int channel, int i, double* value) const
{
    const CChan* c = FindChannel(channel);
    // With a bad index or channel, *value is left untouched; once both are accepted it starts at
    // 0.
    if (i < 0 || i >= GetCount() || !c)
        return false;
    *value = 0;
    return c->GetValue(i, *value);
}

bool CDS_LogDataX::GetValueAtTime(int channel, qint64& time, double& value) const
{
    // Without an interval no sample index can be told from a time.
    if (!BuildStartTime() || time < m_StartTime || m_usInterval == 0)
        return false;
    // Rounds down to the sample in force: with start 1000 and interval 10, time 1027 gives sample
    // 2, and time returns as 1020. A time past the end takes the last sample, and an empty logging
    // gives -1 and fails below.
    qint64 n = (time - m_StartTime) / qint64(m_usInterval);
    if (n >= qint64(GetCount()))
        n = qint64(GetCount()) - 1;
    if (n < 0)
        return false;
    time = m_StartTime + n * m_usInterval;
    return GetValue(channel, int(n), &value);
}

bool CDS_LogDataX::GetValueAtOffset(int channel, qint64& offset, double& value) const
{
    if (!BuildStartTime())
        return false;
    qint64 t = m_StartTime + offset;
    GetValueAtTime(channel, t, value);
    // The offset comes back as that of the sample used: 27 becomes 20 with an interval of 10.
    offset = t - m_StartTime;
    return true;
}

bool CDS_LogDataX::GetFirstValue(int channel, double* value, int start) const
{
    if (GetCount() == 0 || start < 0 || start > GetCount() || channel < 0 || channel >= kMaxChannels)
        return false;
    // Each channel has its own cursor, so several can be walked side by side. A start equal to the
    // count is accepted, and the read then finds no sample.
    m_arCursor[size_t(channel)] = start;
    return GetNextValue(channel, value);
}

bool CDS_LogDataX::GetNextValue(int channel, double* value) const
{
    if (GetCount() == 0 || channel < 0 || channel >= kMaxChannels)
        return false;
    // The cursor moves on past a sample without a value, so that the next line reads the next one.
    return GetValue(channel, m_arCursor[size_t(channel)]++, value);
}

bool CDS_LogDataX::Extreme(int channel, double* value, bool highest) const
{
    const int n = GetCount();
    if (channel < 0 || channel >= kMaxChannels || n == 0)
        return false;
    // Over the samples that have a value: a missing one is no 0. The channel is looked up once
    // for the whole scan, not at each sample.
    const CChan* c = FindChannel(channel);
    bool any = false;
    double best = 0;
    for (int i = 0; c && i < n; ++i) {
        double v = 0;
        if (!c->GetValue(i, v))
            continue;
        // Compares finished values, where the channels' own Extreme methods rank raw numbers or
        // proxies. *value is written only if a sample had a value.
        if (!any || (highest ? v > best : v < best))
            best = v;
        any = true;
    }
    if (any)
        *value = best;
    return any;
}

bool CDS_LogDataX::IsT1Temperature() const
{
    for (const auto& [number, c] : m_mapChannels) {
        if (c->m_iKind == ChannelT1)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Record

void CDS_LogDataX::Write(CBinOStream& out) const
{
    // The order of these writes is the file format, and Read takes the fields in the same
    // sequence. A change here needs a new kVersion and a branch for it in Read.
    out.WriteU8(kVersion);
    CData::Write(out);
    out.WriteI32(m_iMode);
    out.WriteI64(m_llExtra);
    WriteBinString(out, m_szName);
    WriteBinString(out, m_strDescription);
    out.WriteI32(m_tStart);
    out.WriteU16(m_usInterval);
    out.WriteU8(m_ucExtra);
    WriteBinString(out, m_szExtraID1);
    WriteBinString(out, m_szExtraID2);
    WriteBinString(out, m_szPlantName);
    WriteBinString(out, m_szModuleName);
    out.WriteU16(m_usValveIndex);
    out.WriteI32(m_iExtra1);
    out.WriteI32(m_iExtra2);
    WriteBinString(out, m_ValveID);
    out.WriteDouble(m_dSetting);
    out.WriteDouble(m_dKv);
    m_Fluid.Write(out);
    out.WriteU8(m_bValveProduct);
    out.WriteU32(quint32(m_mapChannels.size()));
    for (const auto& [number, c] : m_mapChannels) {
        out.WriteI32(number);
        out.WriteI32(c->m_iKind);
        c->Write(out);
        // The reader takes the class from the kind and the key from the number.
        if (!IsChannelReadable(number, *c))
            out.SetFail();
    }
    out.WriteU16(m_usExtra);
}

bool CDS_LogDataX::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion || !CData::Read(in))
        return false;
    // ReadChannels refuses a number that is already taken, so the old channels must go first.
    RemoveAllChannels();
    qint32 mode = 0, start = 0;
    if (!in.ReadI32(mode) || !in.ReadI64(m_llExtra) || !ReadBinString(in, m_szName, kName) ||
        !ReadBinString(in, m_strDescription, kDescription) || !in.ReadI32(start))
        return false;
    m_iMode = mode;
    struct tm f {};
    // A start that cannot be broken into a date is replaced by the present time.
    if (!BreakUtc(start, f))
        start = qint32(Clock()());
    m_tStart = start;
    m_bStartTimeValid = false;
    if (!in.ReadU16(m_usInterval) || !in.ReadU8(m_ucExtra) || !ReadBinString(in, m_szExtraID1, kID) ||
        !ReadBinString(in, m_szExtraID2, kID) || !ReadBinString(in, m_szPlantName, kName) ||
        !ReadBinString(in, m_szModuleName, kName) || !in.ReadU16(m_usValveIndex) || !in.ReadI32(m_iExtra1) ||
        !in.ReadI32(m_iExtra2))
        return false;
    m_dSetting = 0, m_dKv = 0;
    // Read into a local because its bytes must be passed over in older versions too, where the
    // fluid is then not used.
    CWaterChar fluid;
    if (!ReadBinString(in, m_ValveID, kID))
        return false;
    // Version 1 wrote setting, Kv and fluid only for a logging with a valve ID; without one the
    // zeros set above stand.
    if (version >= 2 || !m_ValveID.isEmpty()) {
        if (!in.ReadDouble(m_dSetting) || !in.ReadDouble(m_dKv) || !fluid.Read(in))
            return false;
    }
    if (version >= 3) {
        if (!in.ReadU8(m_bValveProduct))
            return false;
    } else if (!m_ValveID.isEmpty()) {
        // Before version 3 there was no product mark: a stored valve ID meant a catalogue product.
        m_bValveProduct = 1;
    }
    if (!ReadChannels(in))
        return false;
    if (version == 4) {
        if (!in.ReadU16(m_usExtra))
            return false;
        SetFluid(fluid); // earlier versions stored a fluid the instrument did not use
    }
    Mark();
    return true;
}

namespace {
// Head of a chain of nested scopes, one chain per thread: each object remembers the one before it
// and puts it back when destroyed. They must therefore end in reverse order, as local variables
// do.
thread_local CRefusedLoggings* t_pRefusedLoggings = nullptr;
} // namespace

CRefusedLoggings::CRefusedLoggings() : m_pPrevious(std::exchange(t_pRefusedLoggings, this)) {}

CRefusedLoggings::~CRefusedLoggings() { t_pRefusedLoggings = m_pPrevious; }

CRefusedLoggings* CRefusedLoggings::Current() { return t_pRefusedLoggings; }

bool CDS_LogDataX::IsChannelReadable(int key, const CChan& c)
{
    // Kinds up to 2 belong to measured channels and higher ones to calculated channels, the same
    // split ReadChannels uses to choose the class. A CPhysChan with kind 3 is thus not readable.
    const bool computed = dynamic_cast<const CLogChan*>(&c) != nullptr;
    return key >= 0 && key < kMaxChannels && c.m_iNumber == key && computed == (c.m_iKind > 2);
}

bool CDS_LogDataX::ReadChannels(CBinIStream& in)
{
    quint32 n = 0;
    if (!in.ReadU32(n) || n > quint32(kMaxChannels))
        return false;
    for (quint32 k = 0; k < n; ++k) {
        qint32 key = 0, kind = 0;
        // The range check keeps each key inside the pointer array, and FindChannel refuses a key
        // listed twice.
        if (!in.ReadI32(key) || !in.ReadI32(kind) || key < 0 || key >= kMaxChannels || FindChannel(key))
            return false;
        std::unique_ptr<CChan> c;
        if (kind > 2)
            c = std::make_unique<CLogChan>(this);
        else
            c = std::make_unique<CPhysChan>(this);
        if (!c->Read(in) || c->m_iNumber != key)
            return false;
        // The list's kind chose the class and the record's is the one written back into the list:
        // two kinds would be saved as a logging that no longer reads.
        if (c->m_iKind != kind) {
            in.Report().Add(0,
                            QStringLiteral("logging \"%1\": channel %2 is listed as kind %3 but its record says %4; "
                                           "the logging is refused")
                                .arg(m_szName)
                                .arg(key)
                                .arg(kind)
                                .arg(c->m_iKind),
                            EReadSeverity::Error);
            // Its bytes were read whole: a reader that removes refused loggings reads on.
            CRefusedLoggings* refused = CRefusedLoggings::Current();
            if (!refused)
                return false;
            // The channel is left out but reading goes on, so Read can still succeed; the scope's
            // owner learns from this entry which logging to remove.
            refused->Add(GetID(), m_szName);
            continue;
        }
        PutChannel(key, std::move(c));
    }
    return true;
}

void CDS_LogDataX::Copy(CData* pTarget) const
{
    auto* to = dynamic_cast<CDS_LogDataX*>(pTarget);
    if (!to)
        return;
    CData::Copy(to);
    to->RemoveAllChannels();
    to->m_iMode = m_iMode;
    to->m_llExtra = m_llExtra;
    to->SetName(m_szName);
    to->m_strDescription = m_strDescription;
    to->m_tStart = m_tStart;
    to->m_bStartTimeValid = false;
    to->m_usInterval = m_usInterval;
    to->m_ucExtra = m_ucExtra;
    to->m_szExtraID1 = m_szExtraID1;
    to->m_szExtraID2 = m_szExtraID2;
    to->m_szPlantName = m_szPlantName;
    to->m_szModuleName = m_szModuleName;
    to->m_usValveIndex = m_usValveIndex;
    to->m_iExtra1 = m_iExtra1;
    to->m_iExtra2 = m_iExtra2;
    to->SetValveID(m_ValveID);
    to->m_bValveProduct = m_bValveProduct;
    to->m_dKv = m_dKv;
    to->SetFluid(m_Fluid);
    to->m_dSetting = m_dSetting;
    to->m_usExtra = m_usExtra;
    for (const auto& [number, c] : m_mapChannels) {
        std::unique_ptr<CChan> copy;
        // The copy gets the same class as its source and is built with the target as its logging,
        // so its lookups go to the target's channels and fluid.
        if (dynamic_cast<const CPhysChan*>(c.get()))
            copy = std::make_unique<CPhysChan>(to);
        else
            copy = std::make_unique<CLogChan>(to);
        c->CopyTo(copy.get());
        // The number is read in a statement of its own: within the call, the move could empty copy
        // before its number is taken.
        const int key = copy->m_iNumber;
        to->PutChannel(key, std::move(copy));
    }
    to->Mark();
}

// ---------------------------------------------------------------------------------------------
// Builders

CDS_LogDataX::CPhysChan* CDS_LogDataX::AddPhysChannel(int number)
{
    // Only the three measured numbers are allowed, and a number in use gives null. The logging
    // owns the returned channel, which lives until the channels are removed; its curve and samples
    // are left to the caller.
    if (number < 0 || number > 2 || FindChannel(number))
        return nullptr;
    auto c = std::make_unique<CPhysChan>(this);
    c->m_iKind = number, c->m_iNumber = number, c->m_ucSensor = quint8(number);
    CPhysChan* p = c.get();
    PutChannel(number, std::move(c));
    Mark();
    return p;
}

CDS_LogDataX::CLogChan* CDS_LogDataX::AddLogChannel(int number, std::vector<int> sources)
{
    // The sources need not exist yet, but GetValue fails until they do. The number must be above
    // 2, since it also becomes the kind and Write fails for a calculated channel with a lower one.
    if (FindChannel(number))
        return nullptr;
    auto c = std::make_unique<CLogChan>(this);
    c->m_iKind = number, c->m_iNumber = number, c->m_arSources = std::move(sources);
    CLogChan* p = c.get();
    PutChannel(number, std::move(c));
    Mark();
    return p;
}

CDS_LogDataX::CLogChan* CDS_LogDataX::AddFlowChannel() { return AddLogChannel(ChannelFlow, {ChannelDp}); }
CDS_LogDataX::CLogChan* CDS_LogDataX::AddDiffTempChannel() { return AddLogChannel(ChannelDT, {ChannelT1, ChannelT2}); }
CDS_LogDataX::CLogChan* CDS_LogDataX::AddPowerChannel()
{
    // GetPower requires three listed sources, and T1 at the front supplies the sample count.
    return AddLogChannel(ChannelPower, {ChannelT1, ChannelT2, ChannelFlow});
}

bool CDS_LogDataX::CreateChannels(int mode, int probes)
{
    RemoveAllChannels();
    // Bit 1 selects T1 and wins when both bits are set: probes 3 gives T1, 2 gives T2, and 0 gives
    // -1, which makes modes 2 to 4 fail.
    const int probe = (probes & 1) ? ChannelT1 : (probes & 2) ? ChannelT2 : -1;
    bool ok = true;
    switch (mode) {
    case 0: ok = AddPhysChannel(ChannelDp); break;
    case 1: ok = AddPhysChannel(ChannelDp) && AddFlowChannel(); break;
    case 2: ok = probe >= 0 && AddPhysChannel(probe); break;
    case 3: ok = probe >= 0 && AddPhysChannel(ChannelDp) && AddPhysChannel(probe); break;
    case 4: ok = probe >= 0 && AddPhysChannel(ChannelDp) && AddPhysChannel(probe) && AddFlowChannel(); break;
    case 5: ok = AddPhysChannel(ChannelT1) && AddPhysChannel(ChannelT2) && AddDiffTempChannel(); break;
    case 6:
        ok = AddPhysChannel(ChannelDp) && AddPhysChannel(ChannelT1) && AddPhysChannel(ChannelT2) &&
             AddDiffTempChannel() && AddFlowChannel() && AddPowerChannel();
        break;
    default: ok = false;
    }
    // A partly built set is removed again, so after a failure the logging has no channels at all,
    // not its former ones.
    if (!ok) {
        RemoveAllChannels();
        return false;
    }
    // Set last because RemoveAllChannels puts the mode back to -1.
    m_iMode = mode;
    return true;
}

void CDS_LogDataX::SetTimeBase(qint32 start, quint16 interval)
{
    // The cached start time belongs to the old raw start and must be dropped with it.
    m_tStart = start, m_usInterval = interval, m_bStartTimeValid = false;
    Mark();
}

void CDS_LogDataX::SetValve(bool product, double setting, double Kv)
{
    // The valve's ID is set separately through SetValveID; with product true, GetFlow looks that
    // ID up and uses Kv only if no product is found.
    m_bValveProduct = product ? 1 : 0, m_dSetting = setting, m_dKv = Kv;
    Mark();
}

void CDS_LogDataX::SetTexts(const QString& description, const QString& plant, const QString& module)
{
    // Each text is cut to the length Read allows for it, so what is stored here fits when it is
    // read back.
    m_strDescription = description.left(kDescription);
    m_szPlantName = plant.left(kName), m_szModuleName = module.left(kName);
    Mark();
}
