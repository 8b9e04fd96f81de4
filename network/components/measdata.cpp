/*
 * Evaluates, stores, loads and dumps one hand-held measurement. The derived figures build on each
 * other: ComputeFlow feeds GetMeasFlow, which feeds GetMeasPower, and the catalogue valve behind
 * them is looked up from m_KelPID on each call, so no catalogue pointer is kept. The instrument
 * decides which stored members count, and the mode decides whether a plain Kv or the catalogue
 * valve is used. Write and Read are two halves of one format: they must handle the fields in the
 * same order, and Read also branches on the version byte to accept older layouts. DropData turns
 * the same members into indented text.
 */
#include "network/components/measdata.h"

#include "catalogue/characteristic.h"
#include "catalogue/product.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/textwriter.h"
#include "core/units.h"
#include "network/module/hydromodx.h"

#include <clocale>
#include <cmath>
#include <ctime>
#include <locale.h>

namespace {
constexpr double kNoTemp = -273.15;

// The 24-character asctime form of a time as local time ("Wed Jun 30 21:49:08 1993"), built with
// strftime in the C locale so that day and month names never follow the user's language.
QString AscTime(qint32 seconds)
{
    const time_t t = time_t(seconds);
    struct tm local {};
    // A time that cannot be broken down into calendar fields gives an empty string instead of a
    // made-up date.
    if (!localtime_r(&t, &local))
        return QString();
    char buffer[64] = {};
    // newlocale returns null on failure; the text is then formatted in the process locale, so a
    // dump still gets a date. The locale object must stay alive until strftime_l has returned and
    // is freed only if it was created.
    locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const size_t n = c ? strftime_l(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &local, c)
                       : strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &local);
    if (c)
        freelocale(c);
    // n is the number of characters written without the terminator. %e pads a one-digit day with a
    // space, which keeps the length at 24 and well inside the buffer.
    return QString::fromLatin1(buffer, qsizetype(n));
}

// The names follow the Sensor enum, with -1 as the default of m_UsedDTSensor. The reference probe,
// 3, has no name here and comes out as "invalid" like other unknown values.
const char* SensorName(int index)
{
    switch (index) {
    case -1: return "undefined";
    case 0: return "DTS2onDPS";
    case 1: return "DTS1onDPS";
    case 2: return "DTSonHH";
    default: return "invalid";
    }
}

const char* BalancedName(int state)
{
    // Indexed by the Balanced value itself, so the order must match the enum; a new state needs a
    // name here and a wider range check below.
    static const char* const names[] = {"ekelbmNoBalancing",       "ekelbmKelBalPlus",
                                        "ekelbmKelBalWireless",    "ekelbmKelBalPlusStarted",
                                        "ekelbmKelBalWirelessStarted", "ekelbmForced"};
    return state >= 0 && state <= 5 ? names[state] : "";
}

// The types are powers of two, but only a single one has a name: a sum such as 3 (QMDp + QMFlow)
// gives null, as does any other unknown value, and DropData then prints an empty value.
const char* QMTypeName(int type)
{
    switch (type) {
    case 0: return "QMundef";
    case 1: return "QMDp";
    case 2: return "QMFlow";
    case 4: return "QMTemp";
    case 8: return "QMPower";
    case 16: return "QMDpl";
    default: return nullptr;
    }
}

const char* LocateName(int locate)
{
    static const char* const names[] = {"undef", "InPrimary", "InSecondary", "InBypass"};
    return locate >= 0 && locate <= 3 ? names[locate] : "";
}

QString ExchangeModuleName(const IHydroModX* pOwner)
{
    return pOwner ? pOwner->GetName() : QStringLiteral("unknown");
}
} // namespace

// Both pipes are given the address of m_WaterChar. The header declares that member before the
// owning pointers, so it is constructed before they are and destroyed after them; moving it below
// them would break this.
CDS_HydroMod::CMeasData::CMeasData(CDS_HydroMod* pParent)
    : CBase(pParent, eNone),
      m_pDistribPipeX(std::make_unique<CHMXPipe>(&m_WaterChar)),
      m_pCircuitPipeX(std::make_unique<CHMXPipe>(&m_WaterChar)),
      m_pTermUnitX(std::make_unique<CHMXTU>())
{
    m_WaterChar.SetDefault();
}

CDS_HydroMod::CMeasData::~CMeasData() = default;

// The range check also covers -1, the value of an undefined entry in m_UsedDTSensor, so callers
// can pass those entries on without testing them.
double CDS_HydroMod::CMeasData::GetT(int index) const
{
    return index >= 0 && index <= 3 ? m_dT[index] : kNoTemp;
}

// The cast gives null when the ID names a catalogue object of another kind, so callers handle that
// case just like an unknown ID.
const CDB_KelProduct* CDS_HydroMod::CMeasData::Product() const
{
    if (m_KelPID.isEmpty())
        return nullptr;
    return dynamic_cast<const CDB_KelProduct*>(FollowRef(m_KelPID, GetCatalogueDatabase()).MP);
}

const CDB_ValveCharacteristic* CDS_HydroMod::CMeasData::Characteristic() const
{
    const CDB_KelProduct* p = Product();
    return p ? p->GetValveCharacteristic() : nullptr;
}

double CDS_HydroMod::CMeasData::ComputeFlow(double opening, double dp) const
{
    // q = Kv / 36000 sqrt(Dp / rho) through a plain or signal Kv (CalcQFromKvDp); a catalogue
    // valve without signal Kv gives its characteristic's flow at the opening (Reynolds-corrected
    // where the characteristic is).
    if (dp <= 0.0)
        return 0.0;
    // The density comes from the record's own fluid, not from the module, so the result stays tied
    // to the water that was measured.
    const double rho = m_WaterChar.GetDens();
    double kv = 0.0;
    // In Kv mode the opening plays no part. With m_dKv = 3.6, dp = 100000 Pa and rho = 1000 kg/m3,
    // sqrt(100) = 10 and q = 3.6 / 36000 * 10 = 0.001 m3/s.
    if (m_Mode == Kvmode) {
        kv = m_dKv;
    } else {
        const CDB_KelProduct* p = Product();
        if (!p)
            return 0.0;
        if (p->IsKvSignal()) {
            kv = p->GetKvSignal();
        } else {
            const CDB_ValveCharacteristic* ch = p->GetValveCharacteristic();
            // Only the characteristic needs an opening; a signal Kv above gives a flow even when
            // the opening is 0.
            if (!ch || opening <= 0.0)
                return 0.0;
            double q = 0.0;
            return ch->GetFlow(&q, dp, opening, rho, m_WaterChar.GetKinVisc(), 0) ? q : 0.0;
        }
    }
    return kv > 0.0 ? CalcQFromKvDp(kv, dp, rho) : 0.0;
}

double CDS_HydroMod::CMeasData::GetMeasFlow() const
{
    return m_Instrument == VANTRIX ? ComputeFlow(m_dCurOpening, m_dMeasDp) : m_qf;
}

// For the older instrument the opening is the result of the balancing method, since m_dCurOpening
// is used for VANTRIX alone. GetKvText reads the characteristic at this value.
double CDS_HydroMod::CMeasData::GetOpening() const
{
    return m_Instrument == VANTRIX ? m_dCurOpening : m_dKelBalOpeningResult;
}

double CDS_HydroMod::CMeasData::GetMeasPower() const
{
    // P = q dT rho cp (CalcPower), 0 when any factor is not positive.
    const double dT = std::fabs(GetT(m_UsedDTSensor[0]) - GetT(m_UsedDTSensor[1]));
    return CalcPower(GetMeasFlow(), dT, m_WaterChar.GetDens(), m_WaterChar.GetSpecifHeat());
}

QString CDS_HydroMod::CMeasData::GetKvText() const
{
    double kv = m_dKv;
    if (m_Mode != Kvmode) {
        const CDB_ValveCharacteristic* ch = Characteristic();
        if (!ch)
            return QString();
        kv = ch->GetKv(GetOpening(), 0);
        // The characteristic reports an opening without a Kv as exactly -1, which must become a
        // blank text and not a formatted number.
        if (kv == -1.0)
            return QString();
    }
    return FormatPhysValue(PHYS_VALVCOEFF, kv, true);
}

double CDS_HydroMod::CMeasData::GetDesignDp() const
{
    const double rho = m_WaterChar.GetDens();
    // This is ComputeFlow turned round: the design flow goes in and the pressure drop comes out,
    // in Kv mode straight from m_dKv, otherwise from the characteristic at the design opening. A
    // failed lookup returns 0 and not a partly set dp.
    if (m_Mode == Kvmode)
        return CalcDpFromQKv(m_dDesignQ, m_dKv, rho);
    const CDB_ValveCharacteristic* ch = Characteristic();
    if (!ch)
        return 0.0;
    double dp = 0.0;
    return ch->GetDp(m_dDesignQ, &dp, m_dDesignOpening, rho, m_WaterChar.GetKinVisc(), 0) ? dp : 0.0;
}

// Writes the newest layout only. A field added, moved or resized here needs a higher kVersion and
// a matching branch in Read, because nothing in the record labels its fields.
void CDS_HydroMod::CMeasData::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    out.WriteI32(m_MeasDateAndTime);
    out.WriteI32(m_Instrument);
    out.WriteI32(m_QMType);
    out.WriteI32(m_Locate);
    out.WriteI32(m_Mode);
    WriteBinString(out, m_KelPID);
    out.WriteDouble(m_dKv);
    out.WriteDouble(m_dMeasDp);
    out.WriteDouble(m_dCurOpening);
    // Goes out in index order, so DTS2onDPS comes first; that is the entry which records up to
    // version 4 do not have.
    for (double t : m_dT)
        out.WriteDouble(t);
    out.WriteI32(m_UsedDTSensor[0]);
    out.WriteI32(m_UsedDTSensor[1]);
    out.WriteDouble(m_dDesignQ);
    out.WriteDouble(m_dDesignOpening);
    out.WriteDouble(m_dDesignDT);
    out.WriteI32(m_eBalanced);
    out.WriteU8(m_bKelBalMeasCompleted ? 1 : 0);
    for (double v : {m_dKelBalOpening_1, m_dKelBalMeasDp_1, m_dKelBalMeasDp_2, m_dKelBalOpeningResult, m_DpPVKelBal,
                     m_qf, m_qKelBal1})
        out.WriteDouble(v);
    m_WaterChar.Write(out);
    out.WriteDouble(m_dKelBalDistribDp);
    out.WriteDouble(m_dKelBalCircuitDp);
    // The exchange records are present or absent by instrument alone, with no count or flag in the
    // stream. Read makes the same test on the m_Instrument it has just read.
    if (m_Instrument != KORDEL) {
        // The reader creates what is absent, so a missing record is written empty.
        const CHMXPipe emptyPipe(&m_WaterChar);
        const CHMXTU emptyUnit;
        (m_pDistribPipeX ? m_pDistribPipeX.get() : &emptyPipe)->Write(out);
        (m_pCircuitPipeX ? m_pCircuitPipeX.get() : &emptyPipe)->Write(out);
        (m_pTermUnitX ? m_pTermUnitX.get() : &emptyUnit)->Write(out);
    }
    out.WriteDouble(m_dMeasDpl);
    out.WriteI32(m_KelBalDateAndTime);
}

// Reads straight into the members and stops at the first failure. Each version branch must consume
// exactly the bytes its layout holds, or the fields behind it shift. Versions 5 and 6 take the
// same path.
bool CDS_HydroMod::CMeasData::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion)
        return false;
    if (!in.ReadI32(m_MeasDateAndTime) || !in.ReadI32(m_Instrument) || !in.ReadI32(m_QMType) || !in.ReadI32(m_Locate)
        || !in.ReadI32(m_Mode) || !ReadBinString(in, m_KelPID, kBinIDCapacity) || !in.ReadDouble(m_dKv)
        || !in.ReadDouble(m_dMeasDp) || !in.ReadDouble(m_dCurOpening))
        return false;
    // A record of no location was taken on the primary side; said once here, so that showing it
    // never has to change the project.
    if (m_Locate == undef)
        m_Locate = InPrimary;
    // Up to version 4 the record had no sensor on the Dp sensor's second input.
    for (int i = version <= 4 ? 1 : 0; i < 4; ++i) {
        if (!in.ReadDouble(m_dT[i]))
            return false;
    }
    if (!in.ReadI32(m_UsedDTSensor[0]) || !in.ReadI32(m_UsedDTSensor[1]) || !in.ReadDouble(m_dDesignQ)
        || !in.ReadDouble(m_dDesignOpening) || !in.ReadDouble(m_dDesignDT))
        return false;
    // Older layouts hold two more numbers here that have no member now. They are read and thrown
    // away to bring the stream to the next field.
    if (version <= 3) {
        double dropped = 0.0;
        if (!in.ReadDouble(dropped) || !in.ReadDouble(dropped))
            return false;
    }
    // Up to version 2 the state was one byte: 1 becomes ekelbmKelBalPlus, and another value leaves
    // the member as it was. Later versions store the enum value as 32 bits.
    if (version <= 2) {
        quint8 balanced = 0;
        if (!in.ReadU8(balanced))
            return false;
        if (balanced == 1)
            m_eBalanced = ekelbmKelBalPlus;
    } else if (!in.ReadI32(m_eBalanced)) {
        return false;
    }
    quint8 completed = 0;
    if (!in.ReadU8(completed))
        return false;
    m_bKelBalMeasCompleted = completed != 0;
    // The order must be that of the list in Write.
    for (double* v : {&m_dKelBalOpening_1, &m_dKelBalMeasDp_1, &m_dKelBalMeasDp_2, &m_dKelBalOpeningResult,
                      &m_DpPVKelBal, &m_qf, &m_qKelBal1}) {
        if (!in.ReadDouble(*v))
            return false;
    }
    if (!m_WaterChar.Read(in))
        return false;
    // A version 1 record ends with the fluid, so the pressure drops and exchange records behind it
    // keep what they held before.
    if (version < 2)
        return true;
    if (!in.ReadDouble(m_dKelBalDistribDp) || !in.ReadDouble(m_dKelBalCircuitDp))
        return false;
    m_pDistribPipeX.reset();
    if (m_Instrument != KORDEL) {
        m_pDistribPipeX = std::make_unique<CHMXPipe>(&m_WaterChar);
        if (!m_pDistribPipeX->Read(in))
            return false;
        m_pCircuitPipeX = std::make_unique<CHMXPipe>(&m_WaterChar);
        if (!m_pCircuitPipeX->Read(in))
            return false;
        m_pTermUnitX = std::make_unique<CHMXTU>();
        if (!m_pTermUnitX->Read(in))
            return false;
    }
    if (!in.ReadDouble(m_dMeasDpl))
        return false;
    // A version 2 record ends before the balancing time; the test on the version comes first so
    // that nothing is read past its end.
    return version < 3 || in.ReadI32(m_KelBalDateAndTime);
}

QString CDS_HydroMod::CMeasData::FormatOpening(double opening) const
{
    const CDB_ValveCharacteristic* ch = Characteristic();
    // Without a known characteristic the opening is shown with 2 decimals and as a continuous
    // setting.
    const int decimals = ch ? ch->GetSettingDecimals() : 2;
    return FormatDouble(opening, 2, decimals, ch && ch->IsDiscrete());
}

void CDS_HydroMod::CMeasData::DropData(CBinOStream& out, int depth) const
{
    const QString indent(depth, QLatin1Char('\t'));
    auto text = [&](const QString& s) { WriteDumpText(out, indent, s); };
    // The pattern must contain %1, which the value replaces; a line with several values goes
    // through text with its own arg call.
    auto line = [&](const char* pattern, const QString& value) { text(QString::fromLatin1(pattern).arg(value)); };
    auto phys = [](int quantity, double v) { return QString(FormatPhysValue(quantity, v, true)); };

    line("m_MeasDateAndTime = %1\n", AscTime(m_MeasDateAndTime));
    line("m_KelBalDateAndTime = %1\n", AscTime(m_KelBalDateAndTime));
    line("m_Instrument = %1\n", m_Instrument == KORDEL ? QStringLiteral("KORDEL") : QStringLiteral("VANTRIX"));
    if (const char* qm = QMTypeName(m_QMType))
        line("m_QMType = %1\n", QLatin1String(qm));
    else
        text(QStringLiteral("m_QMType = \n"));
    line("m_Locate = %1\n", QLatin1String(LocateName(m_Locate)));
    line("m_Mode = %1\n", m_Mode == Kvmode ? QStringLiteral("Kvmode") : QStringLiteral("Kelmode"));
    line("m_KelPID = %1\n", m_KelPID);
    line("m_dKv = %1\n", phys(PHYS_VALVCOEFF, m_dKv));
    QString name, detail, temperature;
    m_WaterChar.BuildShortDescription(name, detail, temperature);
    text(QStringLiteral("Water characteristic: %1; %2; %3\n").arg(name, detail, temperature));
    line("m_dMeasDp = %1\n", phys(PHYS_DIFFPRESS, m_dMeasDp));
    line("m_dMeasDpl = %1\n", phys(PHYS_DIFFPRESS, m_dMeasDpl));
    line("m_dCurOpening = %1\n", FormatOpening(m_dCurOpening));
    // Listed with the hand-held's own probe first, which is not the index order, so the enum names
    // are used to pick the entries.
    text(QStringLiteral("m_dT = DTSonHH: %1; DTS1onDPS: %2; DTS2onDPS: %3; DTSRef: %4\n")
             .arg(phys(PHYS_TEMP, m_dT[DTSonHH]), phys(PHYS_TEMP, m_dT[DTS1onDPS]), phys(PHYS_TEMP, m_dT[DTS2onDPS]),
                  phys(PHYS_TEMP, m_dT[DTSRef])));
    text(QStringLiteral("m_UsedDTSensor = 1: %1; 2: %2\n")
             .arg(QLatin1String(SensorName(m_UsedDTSensor[0])), QLatin1String(SensorName(m_UsedDTSensor[1]))));
    line("m_dDesignQ = %1\n", phys(PHYS_FLOW, m_dDesignQ));
    line("m_dDesignOpening = %1\n", FormatOpening(m_dDesignOpening));
    line("m_dDesignDT = %1\n", phys(PHYS_DIFFTEMP, m_dDesignDT));
    line("m_eBalanced = %1\n", QLatin1String(BalancedName(m_eBalanced)));
    line("m_bKelBalMeasCompleted = %1\n", m_bKelBalMeasCompleted ? QStringLiteral("true") : QStringLiteral("false"));
    // The balancing openings are printed with a fixed 2 decimals, unlike m_dCurOpening, which
    // follows the valve's characteristic.
    line("m_dKelBalOpening_1 = %1\n", FormatDouble(m_dKelBalOpening_1, 2, 2, false));
    line("m_dKelBalMeasDp_1 = %1\n", phys(PHYS_DIFFPRESS, m_dKelBalMeasDp_1));
    line("m_dKelBalMeasDp_2 = %1\n", phys(PHYS_DIFFPRESS, m_dKelBalMeasDp_2));
    line("m_dKelBalOpeningResult = %1\n", FormatDouble(m_dKelBalOpeningResult, 2, 2, false));
    line("m_DpPVKelBal = %1\n", phys(PHYS_DIFFPRESS, m_DpPVKelBal));
    line("m_dKelBalDistribDp = %1\n", phys(PHYS_DIFFPRESS, m_dKelBalDistribDp));
    line("m_dKelBalCircuitDp = %1\n", phys(PHYS_DIFFPRESS, m_dKelBalCircuitDp));
    // A pipe that is not there still gets a line, so the dump tells an absent record from an empty
    // one.
    auto pipe = [&](const char* label, const CHMXPipe* p) {
        if (!p) {
            text(QStringLiteral("%1 is not defined\n").arg(QLatin1String(label)));
            return;
        }
        const QString loc = p->GetLoc() == CHMXPipe::epipeOnCircuit ? QStringLiteral("epipeOnCircuit")
                                                                     : QStringLiteral("epipeOnDistribution");
        // The values go in through one arg call, which replaces the markers in a single pass, so a
        // percent sign and digit inside a pipe ID or module name is not taken for a marker.
        text(QStringLiteral("%1 = ID: %2; Location: %3; RLin: %4; KvFix: %5; Length: %6; Flow: %7; Parent: %8\n")
                 .arg(QLatin1String(label), p->GetPipeID(), loc, QString::asprintf("%f", p->GetRLin()),
                      phys(PHYS_VALVCOEFF, p->GetKvFix()), phys(PHYS_LENGTH, p->GetLength()), phys(PHYS_FLOW, p->GetQ()),
                      ExchangeModuleName(p->GetOwner())));
    };
    pipe("Distribution pipe", m_pDistribPipeX.get());
    pipe("Circuit pipe", m_pCircuitPipeX.get());
    if (m_pTermUnitX)
        text(QStringLiteral("Terminal unit = Dp: %1; Design flow: %2; Parent: %3\n")
                 .arg(phys(PHYS_DIFFPRESS, m_pTermUnitX->GetDp()), phys(PHYS_FLOW, m_pTermUnitX->GetValue2()),
                      ExchangeModuleName(m_pTermUnitX->GetOwner())));
    else
        text(QStringLiteral("Terminal unit is not defined\n"));
    line("m_qf (Kordel specific) = %1\n", phys(PHYS_FLOW, m_qf));
    line("m_qKelBal1 (Kordel specific) = %1\n", phys(PHYS_FLOW, m_qKelBal1));
}
