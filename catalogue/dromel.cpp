/*
 * Reads, writes, copies and checks the catalogue records of two unit classes and picks an
 * expansion pipe size from fixed tables. A record arrives as a positional text body, as single key
 * lines or as a versioned binary record; the positional reader gives its lines their keys, so both
 * text forms end in the same key handling. CDB_DromelBrumoSkelo wraps the whole block of
 * CDB_Dromel in its own and adds its fields after it. Each writer puts its fields out in the order
 * its reader takes them, so the two must change together. References are held by ID and looked up
 * through the getters.
 */
#include "catalogue/dromel.h"

#include "catalogue/bodylines.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/units.h"

#include <bit>
#include <limits>

TV_IMPLEMENT_CLASS(CDB_Dromel)
TV_IMPLEMENT_CLASS(CDB_DromelBrumoSkelo)

using namespace bodylines;

namespace {
// First byte of this class's binary record. A version 2 record ends with three references that a
// version 1 record does not have. Read tells the layouts apart by this byte alone, so a changed
// layout needs a new number.
constexpr quint8 kDromelVersion = 2;
// Counts apart from the version above: a record of the derived class holds both bytes, this one
// first. Version 2 carries the refillable flag and the refill group, version 1 stops after the
// doubles.
constexpr quint8 kBrumoSkeloVersion = 2;

// The keys in the order of the positional bodies.
const char* const kDromelKeys[] = {
    "::IPxx=",           "::PowerSupplyIDs=",      "::FrequencyID=",    "::Power=",
    "::SoundPressureLevel=", "::NbrPumpCompressor=", "::PumpCompressCurveID=", "::Accuracy=",
    "::InstallationLayout=", "::Height=",           "::Width=",          "::Depth=",
    "::Weight=",         "::Functions=",           "::DromelVariant=",  "::TmaxWaterMakeUp=",
    "::BrumoID=",        "::BufferVesselID=",      "::WaterTreatmentCombID=",
};
// One entry stands for one positional line, in the order in which WriteText puts the lines out.
// The working-pressure line carries two numbers, so six lines fill seven fields.
const char* const kBrumoSkeloKeys[] = {
    "::SystemVolume=", "::WorkingPressRange=", "::FlowWaterMakeUp=", "::Kvs=", "::Refillable=", "::RefillGroupID=",
};

struct TypeCode {
    const char* typeID;
    int code;
};
// A type ID without a row here makes the unit kOther, for which no pipe size is found. A new type
// needs a row and, if it has pipe sizes, a case in GetConnectionSizeIDPtr.
const TypeCode kDromelTypes[] = {
    {"DROMELTYPE_DRAVANO", CDB_Dromel::kCompressor},  {"DROMELTYPE_MELTIRO_T", CDB_Dromel::kPumpT},
    {"DROMELTYPE_MELTIRO_MQ", CDB_Dromel::kPumpMQ},   {"DROMELTYPE_SKELO", CDB_Dromel::kVacuumDegasser},
    {"DROMELTYPE_BRUMO", CDB_Dromel::kWaterMakeUp},
};

// Expansion pipe of a compressor unit by installed power: the first bound at or above it.
struct PowerRow {
    // Upper bounds in W, both inclusive. The rows must rise in both columns, because the search
    // stops at the first bound that fits.
    double heating, cooling;
    const char* size;
};
const PowerRow kCompressorRows[] = {
    {1'000'000, 1'600'000, "DN_20"},   {1'700'000, 2'700'000, "DN_25"},   {3'000'000, 4'800'000, "DN_32"},
    {3'900'000, 6'300'000, "DN_40"},   {6'000'000, 9'600'000, "DN_50"},   {11'000'000, 18'100'000, "DN_65"},
    {15'000'000, 24'600'000, "DN_80"},
};
// Taken above the last bound, which is 15 MW for heating and 24.6 MW for cooling.
const char* const kCompressorAbove = "DN_100";

// Expansion pipe of a pump unit by a part of its ID, tried in this order; a height limit splits
// the size: a static height below it gives the first, at or above it the second.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
struct PumpRow {
    bool shortPipe; // at most 10 m of expansion pipe
    const char* part;
    // kNoLimit marks a row without a split: a finite height is below infinity, and such a row
    // holds the same size in both columns.
    double heightLimit;
    const char* below;
    const char* atOrAbove;
};
const PumpRow kPumpRows[] = {
    {true, "_1", kNoLimit, "DN_32", "DN_32"},
    {true, "_4_2", 20, "DN_50", "DN_40"},
    {true, "_6_2", 25, "DN_50", "DN_40"},
    {true, "_8_2", 35, "DN_50", "DN_40"},
    {true, "_10_2", 50, "DN_50", "DN_40"},
    {true, "MELTIRO_MRW", kNoLimit, "DN_50", "DN_50"},
    {false, "_4_1", kNoLimit, "DN_32", "DN_32"},
    {false, "_6_1", 25, "DN_40", "DN_32"},
    {false, "_8_1", 30, "DN_40", "DN_32"},
    {false, "_10_1", 45, "DN_40", "DN_32"},
    {false, "_4_2", 25, "DN_50", "DN_40"},
    {false, "_6_2", 35, "DN_50", "DN_40"},
    {false, "_8_2", 48, "DN_50", "DN_40"},
    {false, "_10_2", 65, "DN_50", "DN_40"},
    {false, "MELTIRO_MRW", kNoLimit, "DN_65", "DN_65"},
};
// The limit itself still counts as short: 10.0 m takes the short sizes, 10.1 m the long ones. Both
// pump rules use it.
constexpr double kShortPipe = 10.0;

// Two-pump units by a part of their ID: the size up to 10 m of pipe and above.
struct TwinRow {
    const char* part;
    const char* shortPipe;
    const char* longPipe;
};
const TwinRow kTwinRows[] = {
    {"0_2", "DN_50", "DN_65"},
    {"1_2", "DN_65", "DN_80"},
    {"2_2", "DN_80", "DN_100"},
};


} // namespace

// ---- CDB_Dromel

CDB_Dromel::~CDB_Dromel() = default;

// Looks the entry up by its ID in the unit's own database. A negative index or one past the end
// gives an empty reference instead of reading outside the vector.
IDPTR CDB_Dromel::GetPowerSupplyIDPtr(int index) const
{
    if (index < 0 || index >= int(m_PowerSupplyIDs.size()))
        return IDPTR();
    return FollowRef(m_PowerSupplyIDs[size_t(index)].ID, GetDB());
}

QString CDB_Dromel::GetPowerSupplyStr() const
{
    if (m_PowerSupplyIDs.empty())
        return QStringLiteral("-");
    QStringList texts;
    // Every entry adds one part, also one that cannot be looked up, so the number of parts equals
    // the number of supplies.
    for (int i = 0; i < GetPowerSupplyCount(); ++i)
        texts << TextOrDash(GetPowerSupplyIDPtr(i));
    return texts.join(QStringLiteral("; "));
}

// The mask comes first so that higher bits do not count: 22 (binary 10110) leaves 6 (binary 110),
// which has two bits set.
int CDB_Dromel::GetNbrOfFunctions() const { return std::popcount(unsigned(m_iFunctions & 0xF)); }

// Compares only the ID text of the type reference, so the type entry itself need not be found in
// the database.
int CDB_Dromel::GetDromelType() const
{
    for (const TypeCode& t : kDromelTypes)
        if (m_TypeID.ID == QLatin1String(t.typeID))
            return t.code;
    return kOther;
}

// The type of the unit selects the rule. Compressor units go by the installed power and the
// application; pump units go by a part of their ID and the pipe length, and kPumpT also by the
// static height. What a rule does not use has no effect. Each rule yields only the ID of a size,
// which is looked up at the end.
IDPTR CDB_Dromel::GetConnectionSizeIDPtr(bool cooling, double installedPower, double staticHeight,
                                         double pipeLength) const
{
    const char* size = nullptr;
    const QString& id = GetID();
    switch (GetDromelType()) {
    case kCompressor:
        // Set before the search, so that a power above all rows keeps it. The bounds differ by
        // application: 2'000'000 W passes the 1'700'000 heating bound and gives DN_32, but stays
        // within the 2'700'000 cooling bound and gives DN_25.
        size = kCompressorAbove;
        for (const PowerRow& r : kCompressorRows)
            if (installedPower <= (cooling ? r.cooling : r.heating)) {
                size = r.size;
                break;
            }
        break;
    case kPumpT: {
        // Short and long pipes have separate rows. With 25 m of pipe, an ID with "_8_1" gives
        // DN_40 at a static height of 29 m and DN_32 at 30 m, since the limit itself belongs to
        // the second size.
        const bool shortPipe = pipeLength <= kShortPipe;
        for (const PumpRow& r : kPumpRows)
            if (r.shortPipe == shortPipe && id.contains(QLatin1String(r.part))) {
                size = staticHeight < r.heightLimit ? r.below : r.atOrAbove;
                break;
            }
        break;
    }
    case kPumpMQ:
        // The static height plays no part here: a unit whose first matching row is "1_2" gets
        // DN_65 at 10 m of pipe and DN_80 at 12 m. An ID that matches no row leaves the size null.
        for (const TwinRow& r : kTwinRows)
            if (id.contains(QLatin1String(r.part))) {
                size = pipeLength <= kShortPipe ? r.shortPipe : r.longPipe;
                break;
            }
        break;
    default:
        break;
    }
    // The sizes are looked up in the catalogue database, not through GetDB(). Without a matching
    // rule or without that database the result is empty, so callers must test it.
    const CDataBase* pDB = GetCatalogueDatabase();
    if (!size || !pDB)
        return IDPTR();
    return pDB->Get(QLatin1String(size));
}

void CDB_Dromel::SetIPxx(const QString& text)
{
    QString t = text;
    // Quotes go before the cut, so they do not use up the length: a quoted text of 7 characters is
    // kept whole.
    t.remove(u'"');
    m_IPxx = t.left(kMaxIPxx);
}

void CDB_Dromel::SetPowerSupplyIDs(const QString& text) { ReadIDPtrArray(this, m_PowerSupplyIDs, text); }

// Serves both the key lines and the positional body, and returns false for a key that is not one
// of this level. A new plain field needs a row in the table here, an entry in kDromelKeys and a
// line at the same place in WriteDromelBlock.
bool CDB_Dromel::SetDromelKey(const CKeyLine& key)
{
    if (key.Apply(this, {{"::Power=", EKeyKind::Number, &m_dPower},
                         {"::SoundPressureLevel=", EKeyKind::Number, &m_dSoundPressureLevel},
                         {"::NbrPumpCompressor=", EKeyKind::Int, &m_iNbrPumpCompressor},
                         {"::Accuracy=", EKeyKind::Number, &m_dAccuracy},
                         {"::InstallationLayout=", EKeyKind::Constant, &m_iInstallationLayout},
                         {"::Height=", EKeyKind::Number, &m_dHeight},
                         {"::Width=", EKeyKind::Number, &m_dWidth},
                         {"::Depth=", EKeyKind::Number, &m_dDepth},
                         {"::Weight=", EKeyKind::Number, &m_dWeight},
                         {"::Functions=", EKeyKind::Constant, &m_iFunctions},
                         {"::DromelVariant=", EKeyKind::Constant, &m_iDromelVariant},
                         {"::TmaxWaterMakeUp=", EKeyKind::Number, &m_dTmaxWaterMakeUp}}))
        return true;
    // The remaining keys need more than a plain store, such as the quote removal in SetIPxx or the
    // splitting of a list, and so go through their setters.
    const QString& value = key.Value();
    if (key.Is("::IPxx="))
        SetIPxx(value);
    else if (key.Is("::PowerSupplyIDs="))
        SetPowerSupplyIDs(value);
    else if (key.Is("::FrequencyID="))
        SetFrequencyID(value);
    else if (key.Is("::PumpCompressCurveID="))
        SetPumpCompressCurveID(value);
    else if (key.Is("::BrumoID="))
        SetBrumoID(value);
    else if (key.Is("::BufferVesselID="))
        SetBufferVesselID(value);
    else if (key.Is("::WaterTreatmentCombID="))
        SetWaterTreatmentCombID(value);
    else
        return false;
    return true;
}

bool CDB_Dromel::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName(), true);
    // A line that does not name this class is left to the product. A line that does, but with an
    // unknown key, returns false and is not offered to the base class.
    if (!key.Named())
        return CDB_Product::SetKeyValue(line);
    return SetDromelKey(key);
}

// Expects the opening line to have been read already. ReadText has used it up by then to tell the
// form of the body; for a nested block ReadDromelBlock takes it first.
void CDB_Dromel::ReadDromelRest(CBinIStream& in, int& lineCounter)
{
    ReadProductBlock(in, lineCounter);
    // A line gets its meaning from its position alone: the first line after the product block is
    // the IP text, the second the supplies, and so on. The result is not looked at, so reading
    // goes on and the later lines keep their places.
    for (const char* key : kDromelKeys)
        SetDromelKey(CKeyLine(key, ReadDbTextLine(in, lineCounter, true), StaticClassName()));
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

void CDB_Dromel::ReadDromelBlock(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // the opening line
    ReadDromelRest(in, lineCounter);
}

void CDB_Dromel::ReadText(CBinIStream& in, int& lineCounter)
{
    // This line decides the form. If ReadInheritedForm accepts it, the body is done; otherwise it
    // was the opening line, and only the rest is still to be read.
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadDromelRest(in, lineCounter);
}

// Writes what ReadDromelBlock takes back: the opening brace, the product's part, one line for each
// entry of kDromelKeys in the same order, and the closing brace. One line too many or too few
// would give all later values the wrong key.
void CDB_Dromel::WriteDromelBlock(CBinOStream& out, const QString& indent) const
{
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_Product::WriteText(out, inner);
    WriteTextValue(out, m_IPxx, inner, true);
    QStringList supplies;
    for (const IDPTR& r : m_PowerSupplyIDs)
        supplies << IDLine(r.ID);
    // The list needs its line even when it is empty, so NO_ID holds the place. Several IDs share
    // the line with a backslash between them.
    WriteTextValue(out, supplies.isEmpty() ? QStringLiteral("NO_ID") : supplies.join(u'\\'), inner);
    WriteTextValue(out, IDLine(m_FrequencyID.ID), inner);
    WriteTextValue(out, FormatTextDouble(m_dPower, false), inner);
    WriteTextValue(out, FormatTextDouble(m_dSoundPressureLevel, false), inner);
    WriteTextInt(out, m_iNbrPumpCompressor, inner);
    WriteTextValue(out, IDLine(m_PumpCompressCurveID.ID), inner);
    WriteTextValue(out, FormatTextDouble(m_dAccuracy, false), inner);
    WriteTextInt(out, m_iInstallationLayout, inner);
    WriteTextValue(out, FormatTextDouble(m_dHeight, false), inner);
    WriteTextValue(out, FormatTextDouble(m_dWidth, false), inner);
    WriteTextValue(out, FormatTextDouble(m_dDepth, false), inner);
    WriteTextValue(out, FormatTextDouble(m_dWeight, false), inner);
    WriteTextInt(out, m_iFunctions, inner);
    WriteTextInt(out, m_iDromelVariant, inner);
    WriteTextValue(out, FormatTextDouble(m_dTmaxWaterMakeUp, false), inner);
    WriteTextValue(out, IDLine(m_BrumoID.ID), inner);
    WriteTextValue(out, IDLine(m_BufferVesselID.ID), inner);
    WriteTextValue(out, IDLine(m_WaterTreatmentCombID.ID), inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

// The whole body is written so that an exported unit reads back.
void CDB_Dromel::WriteText(CBinOStream& out, const QString& indent) const
{
    // The test for the exact class keeps the CData part to one level: an object of a derived class
    // has it written by its own WriteText.
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    WriteDromelBlock(out, indent);
}

void CDB_Dromel::Write(CBinOStream& out) const
{
    // The version goes before the base record, so Read can refuse an unknown layout before it
    // touches the product's data.
    out.WriteU8(kDromelVersion);
    CDB_Product::Write(out);
    out.WriteI32(m_iNbrPumpCompressor);
    // Read takes these seven back by position, so this order fixes what d[0] to d[6] mean there.
    for (double v : {m_dPower, m_dSoundPressureLevel, m_dAccuracy, m_dHeight, m_dWidth, m_dDepth, m_dWeight})
        WriteBinDouble(out, v);
    WriteBinString(out, m_IPxx);
    WriteBinString(out, m_FrequencyID.ID);
    WriteBinString(out, m_PumpCompressCurveID.ID);
    out.WriteI32(qint32(m_PowerSupplyIDs.size()));
    for (const IDPTR& r : m_PowerSupplyIDs)
        WriteBinString(out, r.ID);
    out.WriteI32(m_iInstallationLayout);
    out.WriteI32(m_iFunctions);
    out.WriteI32(m_iDromelVariant);
    WriteBinDouble(out, m_dTmaxWaterMakeUp);
    // These three close the record and are what sets version 2 apart. Read takes them only from
    // version 2 on.
    WriteBinString(out, m_BrumoID.ID);
    WriteBinString(out, m_BufferVesselID.ID);
    WriteBinString(out, m_WaterTreatmentCombID.ID);
}

// Gathers the values of this level in locals and stores them only after the last read has worked,
// so a record that breaks off leaves these fields as they were. The product's part is read first
// and is not held back in this way.
bool CDB_Dromel::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kDromelVersion || !CDB_Product::Read(in))
        return false;
    qint32 pumps = 0, supplies = 0, layout = 0, functions = 0, variant = 0;
    double d[7] = {};
    double tmax = 0;
    QString ipxx, frequency, curve, brumo, buffer, treatment;
    if (!in.ReadI32(pumps))
        return false;
    for (double& v : d)
        if (!ReadBinDouble(in, v))
            return false;
    if (!ReadBinString(in, ipxx, kMaxIPxx) || !bodylines::ReadID(in, frequency) || !bodylines::ReadID(in, curve) ||
        !in.ReadI32(supplies))
        return false;
    // Each entry takes at least its 4-byte count.
    if (supplies < 0 || qint64(supplies) * 4 > in.Remaining())
        return false;
    // The vector is sized only after the count has been checked against the bytes left, so a
    // damaged count cannot ask for a huge list. Only the IDs are filled in; the getter looks the
    // entries up later.
    std::vector<IDPTR> supplyIDs(static_cast<size_t>(supplies));
    for (IDPTR& r : supplyIDs)
        if (!bodylines::ReadID(in, r.ID))
            return false;
    if (!in.ReadI32(layout) || !in.ReadI32(functions) || !in.ReadI32(variant) || !ReadBinDouble(in, tmax))
        return false;
    // A version 1 record ends before these. The three strings then stay empty and go to the
    // setters below like the others.
    if (version >= 2 &&
        (!bodylines::ReadID(in, brumo) || !bodylines::ReadID(in, buffer) || !bodylines::ReadID(in, treatment)))
        return false;
    m_iNbrPumpCompressor = pumps;
    m_dPower = d[0];
    m_dSoundPressureLevel = d[1];
    m_dAccuracy = d[2];
    m_dHeight = d[3];
    m_dWidth = d[4];
    m_dDepth = d[5];
    m_dWeight = d[6];
    m_IPxx = std::move(ipxx);
    SetFrequencyID(frequency);
    SetPumpCompressCurveID(curve);
    m_PowerSupplyIDs = std::move(supplyIDs);
    m_iInstallationLayout = layout;
    m_iFunctions = functions;
    m_iDromelVariant = variant;
    m_dTmaxWaterMakeUp = tmax;
    SetBrumoID(brumo);
    SetBufferVesselID(buffer);
    SetWaterTreatmentCombID(treatment);
    return true;
}

void CDB_Dromel::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_Dromel*>(pTarget);
    // Both objects must be of the same class, or nothing is copied and the caller is not told. A
    // call from the derived Copy passes the test, since both names are then those of the derived
    // class.
    if (!t || t->GetClassName() != GetClassName())
        return;
    CDB_Product::Copy(pTarget);
    t->m_IPxx = m_IPxx;
    t->m_PowerSupplyIDs.clear();
    // The references go over in looked-up form through the getters, which use the database of this
    // object and not that of the target.
    for (int i = 0; i < GetPowerSupplyCount(); ++i)
        t->m_PowerSupplyIDs.push_back(GetPowerSupplyIDPtr(i));
    t->m_FrequencyID = GetFrequencyIDPtr();
    t->m_dPower = m_dPower;
    t->m_dSoundPressureLevel = m_dSoundPressureLevel;
    t->m_iNbrPumpCompressor = m_iNbrPumpCompressor;
    t->m_PumpCompressCurveID = GetPumpCompressCurveIDPtr();
    t->m_dAccuracy = m_dAccuracy;
    t->m_iInstallationLayout = m_iInstallationLayout;
    t->m_dHeight = m_dHeight;
    t->m_dWidth = m_dWidth;
    t->m_dDepth = m_dDepth;
    t->m_dWeight = m_dWeight;
    t->m_iFunctions = m_iFunctions;
    t->m_iDromelVariant = m_iDromelVariant;
    t->m_dTmaxWaterMakeUp = m_dTmaxWaterMakeUp;
    t->m_BrumoID = GetBrumoIDPtr();
    t->m_BufferVesselID = GetBufferVesselIDPtr();
    t->m_WaterTreatmentCombID = GetWaterTreatmentCombIDPtr();
}

bool CDB_Dromel::CrossCheck()
{
    if (!CDB_Product::CrossCheck())
        return false;
    // Allows 0, 1 and 2. The field starts at -1, so a unit whose number was never set does not
    // pass.
    if (m_iNbrPumpCompressor < 0 || m_iNbrPumpCompressor > 2)
        return false;
    // A value still at its starting -1 fails here too. Sound pressure level and accuracy are not
    // in the list, so they may stay unset.
    for (double v : {m_dPower, m_dHeight, m_dWidth, m_dDepth, m_dWeight})
        if (v < 0)
            return false;
    const CDataBase* pDB = GetDB();
    // An empty list passes, while one entry that names something else fails the whole unit.
    for (const IDPTR& r : m_PowerSupplyIDs)
        if (!bodylines::NamesClassOrNone(pDB, r.ID, "CDB_StringID"))
            return false;
    return bodylines::NamesClassOrNone(pDB, m_FrequencyID.ID, "CDB_StringID") &&
           bodylines::NamesClassOrNone(pDB, m_PumpCompressCurveID.ID, "CDB_DromelCurve") &&
           bodylines::NamesClassOrNone(pDB, m_BrumoID.ID, "CTable") &&
           bodylines::NamesClassOrNone(pDB, m_BufferVesselID.ID, "CDB_Vessel") &&
           bodylines::NamesClassOrNone(pDB, m_WaterTreatmentCombID.ID, "CTable");
}

// ---- CDB_DromelBrumoSkelo

CDB_DromelBrumoSkelo::~CDB_DromelBrumoSkelo() = default;

QString CDB_DromelBrumoSkelo::GetWorkingPressRangeStr() const
{
    // One undefined end is enough for the dash. The fields start at 0 and not at -1, so a range
    // that was never set is shown as numbers.
    if (m_dWorkingPressRangeMin == -1 || m_dWorkingPressRangeMax == -1)
        return QStringLiteral("-");
    // The formatter's result is one shared string: copy the first end before the second.
    const QString low = FormatPhysValue(PHYS_PRESSURE, m_dWorkingPressRangeMin, false);
    return low + u'-' + FormatPhysValue(PHYS_PRESSURE, m_dWorkingPressRangeMax, false);
}

bool CDB_DromelBrumoSkelo::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName(), true);
    // Lines climb one level at a time: what does not name this class goes to CDB_Dromel, which
    // hands on to the product what does not name it either.
    if (!key.Named())
        return CDB_Dromel::SetKeyValue(line);
    if (key.Apply(this, {{"::SystemVolume=", EKeyKind::Number, &m_dSystemVolume},
                         {"::FlowWaterMakeUp=", EKeyKind::Number, &m_dFlowWaterMakeUp},
                         {"::Kvs=", EKeyKind::Number, &m_dKvs},
                         {"::Refillable=", EKeyKind::Constant, &m_iRefillable}}))
        return true;
    const QString& value = key.Value();
    if (key.Is("::WorkingPressRange=")) {
        // A range needs both ends; anything less keeps the range there was.
        std::vector<double> range;
        // Tested before either field is touched, so the two ends change together or not at all.
        if (ReadDoubleArray(range, value) < 2 || range.size() < 2)
            return false;
        m_dWorkingPressRangeMin = range[0];
        m_dWorkingPressRangeMax = range[1];
    } else if (key.Is("::RefillGroupID=")) {
        SetRefillGroupID(value);
    } else {
        return false;
    }
    return true;
}

void CDB_DromelBrumoSkelo::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    // The line read above opened the outer block. The block of CDB_Dromel has an opening line of
    // its own, hence this call and not ReadDromelRest.
    ReadDromelBlock(in, lineCounter);
    for (const char* key : kBrumoSkeloKeys) {
        QString line = PositionalLine(key, ReadDbTextLine(in, lineCounter, true));
        // The qualified call stays at this class even if a further derived class overrides
        // SetKeyValue. Its result is dropped, so a range line with fewer than two numbers keeps
        // the old range and the next line is still read under its own key.
        CDB_DromelBrumoSkelo::SetKeyValue(line);
    }
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

void CDB_DromelBrumoSkelo::WriteText(CBinOStream& out, const QString& indent) const
{
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    // The result is two nested blocks: this outer one holds the complete block of CDB_Dromel first
    // and then the lines of kBrumoSkeloKeys. The reader takes each brace as a line, so none may be
    // left out.
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    WriteDromelBlock(out, inner);
    WriteTextValue(out, FormatTextDouble(m_dSystemVolume, false), inner);
    // Both ends go on one line with a backslash between them, because the reader has a single key
    // for the range.
    WriteTextValue(out, FormatTextDouble(m_dWorkingPressRangeMin, false) + u'\\' + FormatTextDouble(m_dWorkingPressRangeMax, false), inner);
    WriteTextValue(out, FormatTextDouble(m_dFlowWaterMakeUp, false), inner);
    WriteTextValue(out, FormatTextDouble(m_dKvs, false), inner);
    WriteTextInt(out, m_iRefillable, inner);
    WriteTextValue(out, IDLine(m_RefillGroupID.ID), inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_DromelBrumoSkelo::Write(CBinOStream& out) const
{
    // The record is built in layers: this version, the whole CDB_Dromel record with its own
    // version, then the fields of this level.
    out.WriteU8(kBrumoSkeloVersion);
    CDB_Dromel::Write(out);
    for (double v : {m_dSystemVolume, m_dWorkingPressRangeMin, m_dWorkingPressRangeMax, m_dFlowWaterMakeUp, m_dKvs})
        WriteBinDouble(out, v);
    out.WriteI32(m_iRefillable);
    WriteBinString(out, m_RefillGroupID.ID);
}

bool CDB_DromelBrumoSkelo::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kBrumoSkeloVersion || !CDB_Dromel::Read(in))
        return false;
    double d[5] = {};
    // Both versions hold these five, in the order of Write: volume, low end, high end, flow and
    // Kvs.
    for (double& v : d)
        if (!ReadBinDouble(in, v))
            return false;
    // The starting values are what a version 1 record ends up with: not refillable, and an empty
    // group ID.
    qint32 refillable = 0;
    QString group;
    if (version >= 2 && (!in.ReadI32(refillable) || !bodylines::ReadID(in, group)))
        return false;
    // Fields of this level change only from here on, while the CDB_Dromel part has already been
    // stored by its own Read.
    m_dSystemVolume = d[0];
    m_dWorkingPressRangeMin = d[1];
    m_dWorkingPressRangeMax = d[2];
    m_dFlowWaterMakeUp = d[3];
    m_dKvs = d[4];
    m_iRefillable = refillable;
    SetRefillGroupID(group);
    return true;
}

void CDB_DromelBrumoSkelo::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_DromelBrumoSkelo*>(pTarget);
    // Tested here as well as in the base, because the base returns nothing that would tell this
    // method to stop.
    if (!t || t->GetClassName() != GetClassName())
        return;
    CDB_Dromel::Copy(pTarget);
    t->m_dSystemVolume = m_dSystemVolume;
    t->m_dWorkingPressRangeMin = m_dWorkingPressRangeMin;
    t->m_dWorkingPressRangeMax = m_dWorkingPressRangeMax;
    t->m_dFlowWaterMakeUp = m_dFlowWaterMakeUp;
    t->m_dKvs = m_dKvs;
    t->m_iRefillable = m_iRefillable;
    t->m_RefillGroupID = GetRefillGroupIDPtr();
}

bool CDB_DromelBrumoSkelo::CrossCheck()
{
    if (!CDB_Dromel::CrossCheck())
        return false;
    // Checks what the reference names; the rule below only asks whether there is one. A refillable
    // unit with a group and a unit with neither pass, the two mixed cases fail.
    if (!bodylines::NamesClassOrNone(GetDB(), m_RefillGroupID.ID, "CDB_RuledTable"))
        return false;
    // A refilling unit needs its refill group, and only a refilling unit has one.
    return (m_iRefillable != 0) != IsNoID(m_RefillGroupID.ID);
}
