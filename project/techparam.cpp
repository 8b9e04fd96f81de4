/*
 * Holds the project's technical parameters as one numbered list of values described by kFields,
 * whose rows give each field's type, default and the record version that introduced it. Defaults,
 * the binary record and the comparison loop over that table, while the text form follows a second
 * order kept in TextLayout. Setters store a value in its field's type and mark the database
 * modified when something changed; the readers fill the values without marking it. The remaining
 * methods pick values by valve type or application type, or look up the currency in the catalogue
 * and the pipe series in the user pipe database. Field numbers start at 1, so row and value index
 * are the number minus 1, and enum, table and text layout have to stay in step.
 */
#include "project/techparam.h"

#include "catalogue/bodylines.h"
#include "catalogue/pricelist.h"
#include "catalogue/product.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/table.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/units.h"
#include "project/datastruct.h"
#include "project/pipetable.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

TV_IMPLEMENT_CLASS(CDS_TechnicalParameter)

using Type = CDS_TechnicalParameter::Type;
using Field = CDS_TechnicalParameter::Field;

namespace {
constexpr Type F64 = Type::F64;
constexpr Type I32 = Type::I32;
constexpr Type U8 = Type::U8;
constexpr Type STR = Type::String;

// In record order.
const CDS_TechnicalParameter::FieldDesc kFields[CDS_TechnicalParameter::kFieldCount] = {
    {F64, 3000, nullptr, 1, "ValvMinDp", "balancing valve min Dp"},
    {F64, 6000, nullptr, 5, nullptr, "balancing valve reference Dp"},
    {F64, 200000, nullptr, 1, "ValvMaxDp", "balancing valve max Dp"},
    {F64, 2000, nullptr, 1, "FoMinDp", "fixed orifice min Dp"},
    {F64, 6000, nullptr, 1, "FoMaxDp", "fixed orifice max Dp"},
    {F64, 2000, nullptr, 4, "VtriMinDp", "venturi valve min Dp"},
    {F64, 10000, nullptr, 4, "VtriMaxDp", "venturi valve max Dp"},
    {I32, 0, nullptr, 2, "SizeShiftAbove", "size shift above"},
    {I32, -2, nullptr, 1, "SizeShift", "size shift"},
    {I32, 4, nullptr, 11, nullptr, "largest size shift offered"},
    {F64, 10, nullptr, 1, nullptr, "pipe min linear Dp"},
    {F64, 200, nullptr, 1, "PipeMaxDp", "pipe max linear Dp"},
    {F64, 0.3, nullptr, 1, nullptr, "pipe min velocity"},
    {F64, 2.0, nullptr, 1, "PipeMaxVel", "pipe max velocity"},
    {F64, 150, nullptr, 5, "PipeTargDp", "pipe target linear Dp"},
    {F64, 1.0, nullptr, 5, "PipeTargVel", "pipe target velocity"},
    {I32, 0, nullptr, 5, "PipeVtargUsed", "pipe target velocity used"},
    {F64, 0.25, nullptr, 1, nullptr, "TRV min share of total Dp"},
    {F64, 10000, nullptr, 1, "TrvDefDpTot", "TRV default total Dp"},
    {F64, 20, nullptr, 1, "TrvDefRoomT", "TRV default room temperature"},
    {F64, 80, nullptr, 1, "TrvDefSupplyT", "TRV default supply temperature"},
    {F64, 30000, nullptr, 1, nullptr, "radiator sizing default Dp"},
    {F64, 0.25, nullptr, 1, "CvMinAuthor", "control valve min authority"},
    {F64, 0.5, nullptr, 17, "CvMinAuthCstFlow", "control valve min authority, constant flow"},
    {F64, 2000, nullptr, 4, "CVMinDpOnoff", "on-off control valve min Dp"},
    {F64, 10000, nullptr, 4, "CVMinDpProp", "proportional control valve min Dp"},
    {I32, 1, nullptr, 4, "CVDefKvReynard", "control valve default Kv series"},
    {F64, 5000, nullptr, 2, "DpCMinDp", "DpC min Dp"},
    {I32, 0, nullptr, 2, "DpCHide", "hide DpC"},
    {I32, 0, nullptr, 3, nullptr, "hub measuring valve location locked"},
    {I32, 0, nullptr, 1, nullptr, "measuring valve counted fully open"},
    {STR, 0, "CURRENCY_EUR", 6, nullptr, "currency ID"},
    {STR, 0, "", 7, nullptr, "default pipe series ID"},
    {F64, 200000, nullptr, 8, nullptr, "control valve Dp entry upper limit"},
    {F64, 65000, nullptr, 9, "CVMaxDpProp", "proportional control valve max Dp"},
    {F64, 1000, nullptr, 10, "PICvMinDp", "PICV min Dp"},
    {I32, 1, nullptr, 10, "PICvHide", "hide PICV"},
    {F64, 0.1, nullptr, 12, nullptr, "further value 1"},
    {F64, -0.1, nullptr, 12, nullptr, "further value 2"},
    {I32, 0, nullptr, 13, "MvWithSameSize", "modulating valves of the same size"},
    {I32, 2, nullptr, 14, "ProjectType", "project type"},
    {F64, 6, nullptr, 15, "DefaultPrjCoolingDT", "project cooling DT"},
    {F64, 20, nullptr, 15, "DefaultPrjHeatingDT", "project heating DT"},
    {F64, 6, nullptr, 15, "DefaultPrjCoolingTps", "project cooling supply temperature"},
    {F64, 70, nullptr, 15, "DefaultPrjHeatingTps", "project heating supply temperature"},
    {I32, 0, nullptr, 18, "CvUseDpCPBand", "DpC use proportional band"},
    {I32, 2, nullptr, 19, "ApplicationType", "individual selection application type"},
    {F64, 6, nullptr, 19, "DefaultISCoolingDT", "individual selection cooling DT"},
    {F64, 20, nullptr, 19, "DefaultISHeatingDT", "individual selection heating DT"},
    {F64, 6, nullptr, 20, "DefaultISCoolingTps", "individual selection cooling supply temperature"},
    {F64, 70, nullptr, 20, "DefaultISHeatingTps", "individual selection heating supply temperature"},
    {F64, 30000, nullptr, 21, nullptr, "pressure maintenance pressure margin"},
    {I32, 4, nullptr, 21, "MaxNumberOfVesselsInParallel", "max vessels in parallel"},
    {U8, 0, nullptr, 21, "UseVesselPressureVolumeLimit", "use vessel pressure-volume limit"},
    {F64, 300000, nullptr, 21, "PressureVolumeLimit", "vessel pressure-volume limit"},
    {U8, 0, nullptr, 21, nullptr, "pressure-volume limit editable"},
    {F64, 10000, nullptr, 21, nullptr, "pneumatic unit pressure step"},
    {F64, 20000, nullptr, 21, nullptr, "pump unit pressure step"},
    {F64, 15, nullptr, 21, nullptr, "cooling fill temperature"},
    {U8, 0, nullptr, 21, nullptr, "further pressure-maintenance switch"},
    {F64, 15, nullptr, 22, nullptr, "heating and solar make-up water temperature"},
    {F64, 45, nullptr, 22, nullptr, "cooling max temperature"},
    {F64, 5, nullptr, 22, nullptr, "heating min temperature"},
    {F64, 5, nullptr, 22, nullptr, "solar min temperature"},
    {F64, 300000, nullptr, 22, nullptr, "safety valve response pressure"},
    {F64, 90, nullptr, 22, nullptr, "safety temperature limiter"},
    {STR, 0, "PM_NORM_EN12828", 22, nullptr, "pressure maintenance norm ID"},
    {U8, 1, nullptr, 22, nullptr, "water make-up through break tank"},
    {F64, 400000, nullptr, 22, nullptr, "water network static pressure"},
    {I32, 7, nullptr, 22, nullptr, "pressure maintenance application types"},
    {I32, 2, nullptr, 23, "MaxNumberOfSkeloInParallel", "max vacuum degassers in parallel"},
    {F64, 1.78324958, nullptr, 24, nullptr, "water hardness"},
    {F64, 3000, nullptr, 25, "DpCBCVDpcmin", "DpC-BCV controller min Dp"},
    {F64, 0, nullptr, 26, "VesselSelectionRangePercentage", "vessel volume derogation percent"},
};

// A step of the text body: a field (as a number, a text or a constant expression), or a line
// that is skipped; fields 41 and 47 are set to heating after their line.
struct TextStep {
    // The kind steers ReadText. WriteText looks at Text alone and writes the other kinds by the
    // field's own type, so a Skip or ConstExpr line goes out as an integer.
    enum Kind { Number, Text, ConstExpr, Skip } kind;
    // The 1-based field number, the same as in the Field enum.
    int field;
};

// Lists the 70 value lines of the text body in order, by field number. The order differs from the
// record: 35 comes before 34, and the supply temperatures 44 and 45 before the differences 42 and
// 43. Fields 38, 39, 40 and 46 have no line, so ReadText leaves them at the value they had.
// Inserting a row into kFields shifts the numbers after it, and the literals here must then
// follow.
std::vector<TextStep> BuildTextLayout()
{
    std::vector<TextStep> steps;
    // Both ends are included; the strings 32, 33 and 67 must stay outside these ranges, because
    // StoreValue refuses a string field.
    auto numbers = [&](int from, int to) {
        for (int f = from; f <= to; ++f)
            steps.push_back({TextStep::Number, f});
    };
    numbers(1, 26);
    numbers(35, 35);
    numbers(34, 34);
    numbers(27, 27);
    numbers(36, 37);
    numbers(28, 31);
    // The line keeps its place in the body, so the lines after it still meet their fields;
    // ReadText ignores its content.
    steps.push_back({TextStep::Skip, 41});
    numbers(44, 45);
    numbers(42, 43);
    steps.push_back({TextStep::Skip, 47});
    numbers(50, 51);
    numbers(48, 49);
    steps.push_back({TextStep::Text, 32});
    steps.push_back({TextStep::Text, 33});
    numbers(52, 66);
    steps.push_back({TextStep::Text, 67});
    numbers(68, 69);
    steps.push_back({TextStep::ConstExpr, 70});
    numbers(71, 74);
    return steps;
}

// Built on first use and shared afterwards by ReadText and WriteText, so that both walk the same
// order.
const std::vector<TextStep>& TextLayout()
{
    static const std::vector<TextStep> layout = BuildTextLayout();
    return layout;
}

// Integers of the record are 32 bits; bytes are 0 to 255. Out-of-range numbers are clamped
// rather than wrapped.
double Truncated(Type type, double v)
{
    // A NaN would pass through trunc and compare false with both bounds, so it is turned into 0
    // first.
    if (std::isnan(v))
        return 0;
    // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    v = std::trunc(v);
    // 300 becomes 255 and -1 becomes 0. Write later casts the number to quint8 or qint32, and such
    // a cast is undefined in C++ for a double outside the target's range.
    if (type == Type::U8)
        return qBound(0.0, v, 255.0);
    return qBound(double(std::numeric_limits<qint32>::min()), v, double(std::numeric_limits<qint32>::max()));
}

// The project type and application type were once stored as 0, 1, 2.
bool OldTypeValue(double stored, double& value)
{
    // The position is the old number, the entry the present one: 0 gives 1 (heating), 1 gives 2
    // (cooling), 2 gives 4 (solar).
    static const double mapped[] = {1, 2, 4};
    const int i = int(stored);
    // The output is left untouched here, so the caller chooses the replacement; Read falls back to
    // the field's default.
    if (i < 0 || i > 2)
        return false;
    value = mapped[i];
    return true;
}

// The pipe series named by the catalogue's own parameters, empty when the catalogue has none. Read
// uses it for records older than that field.
QString CataloguePipeSerieID()
{
    const CDS_TechnicalParameter* p = CKelDatastruct::GetpTechParams(GetCatalogueDatabase());
    return p ? p->GetDefaultPipeSerieID() : QString();
}
} // namespace

// The range is checked by an assertion, which release builds normally drop, so the caller must
// pass a field from 1 to kFieldCount.
const CDS_TechnicalParameter::FieldDesc& CDS_TechnicalParameter::Describe(Field f)
{
    Q_ASSERT(f >= 1 && f <= kFieldCount);
    return kFields[f - 1];
}

CDS_TechnicalParameter::CDS_TechnicalParameter(CDataBase* pDB, const QString& ID) : CData(pDB, ID) { SetDefaults(); }

CDS_TechnicalParameter::~CDS_TechnicalParameter() = default;

// Brings a number into the form its field holds: doubles as they are, integers and bytes cut and
// clamped. Values are kept as doubles whatever the type, so this is what keeps integer fields
// whole.
CDS_TechnicalParameter::Value CDS_TechnicalParameter::Stored(Type type, double v)
{
    Value value;
    value.number = type == Type::F64 ? v : Truncated(type, v);
    return value;
}

// Builds a complete set apart from the object, which lets Read work on a copy and swap it in at
// the end.
CDS_TechnicalParameter::Values CDS_TechnicalParameter::DefaultValues()
{
    Values values;
    for (int f = 1; f <= kFieldCount; ++f) {
        const FieldDesc& d = kFields[f - 1];
        Value& v = values[size_t(f - 1)];
        if (d.type == Type::String)
            v.text = QString::fromLatin1(d.defText);
        else
            v.number = d.defValue;
    }
    return values;
}

void CDS_TechnicalParameter::SetDefaults()
{
    m_Values = DefaultValues();
    // The margin has no row in kFields. It is therefore absent from the record, the text and
    // Compare, though Copy carries it over; reading leaves it as it stands.
    m_dPicvDpMargin = 15000;
}

double CDS_TechnicalParameter::GetValue(Field f) const { return At(f).number; }

QString CDS_TechnicalParameter::GetText(Field f) const { return At(f).text; }

// Stores without marking the database, which is why ReadText can use it. True means the held value
// changed; string fields are refused.
bool CDS_TechnicalParameter::StoreValue(Field f, double v)
{
    const Type type = Describe(f).type;
    if (type == Type::String)
        return false;
    // The comparison is made after conversion: setting 2.7 on an integer field that holds 2 gives
    // 2, counts as no change and leaves the database unmarked.
    const double stored = Stored(type, v).number;
    if (At(f).number == stored)
        return false;
    At(f).number = stored;
    return true;
}

// An object without a database can still be changed; there is then nothing to mark.
void CDS_TechnicalParameter::MarkModified()
{
    if (GetDB())
        GetDB()->Modified();
}

void CDS_TechnicalParameter::SetValue(Field f, double v)
{
    if (StoreValue(f, v))
        MarkModified();
}

// Does nothing for a number field or an equal text, so the database is marked for real changes
// alone.
void CDS_TechnicalParameter::SetText(Field f, const QString& text)
{
    if (Describe(f).type != Type::String || At(f).text == text)
        return;
    At(f).text = text;
    MarkModified();
}

// A target of another class is left alone. The target's database is marked even when the values
// were equal already.
void CDS_TechnicalParameter::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_TechnicalParameter*>(pTarget);
    if (!t)
        return;
    t->m_Values = m_Values;
    // Keeps the three lowest bits, one each for heating (1), cooling (2) and solar (4): 15 becomes
    // 7. The copy can thus differ from its source if that held higher bits.
    t->At(ePMAppTypes).number = double(GetInt(ePMAppTypes) & 7);
    t->m_dPicvDpMargin = m_dPicvDpMargin;
    if (t->GetDB())
        t->GetDB()->Modified();
}

// Tells equal (0) from different (-1) and gives no order, so it cannot serve for sorting. Doubles
// are compared exactly, and another class or null counts as different.
int CDS_TechnicalParameter::Compare(const CData* pOther) const
{
    const auto* o = dynamic_cast<const CDS_TechnicalParameter*>(pOther);
    if (!o)
        return -1;
    for (int f = 1; f <= kFieldCount; ++f) {
        const Value& a = At(Field(f));
        const Value& b = o->At(Field(f));
        if (kFields[f - 1].type == Type::String ? a.text != b.text : a.number != b.number)
            return -1;
    }
    return 0;
}

// Writes the current version with every field in table order. Read relies on this order, since the
// record holds no field numbers or lengths.
void CDS_TechnicalParameter::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CData::Write(out);
    for (int f = 1; f <= kFieldCount; ++f) {
        const Value& v = At(Field(f));
        switch (kFields[f - 1].type) {
        case Type::F64:
            WriteBinDouble(out, v.number);
            break;
        case Type::I32:
            // The casts here and for U8 lose nothing, as integer fields are kept whole and in
            // range when stored or read.
            out.WriteI32(qint32(v.number));
            break;
        case Type::U8:
            out.WriteU8(quint8(v.number));
            break;
        case Type::String:
            WriteBinString(out, v.text);
            break;
        }
    }
}

// Takes versions 1 to kVersion and refuses newer ones, whose layout is unknown here. A field
// absent from an old record keeps its default, apart from the special cases below. A new field
// needs a higher kVersion and that number as its "since", or older records would be read out of
// step.
bool CDS_TechnicalParameter::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion || !CData::Read(in))
        return false;
    // Read into a fresh set of defaults, so that a failed read leaves the object as it was.
    Values values = DefaultValues();
    for (int f = 1; f <= kFieldCount; ++f) {
        const FieldDesc& d = kFields[f - 1];
        Value& v = values[size_t(f - 1)];
        // Records before version 7 have no series; they get the catalogue's instead of the empty
        // default.
        if (f == eDefaultPipeSerieID && version < d.since)
            v.text = CataloguePipeSerieID();
        // The rows are not sorted by version: a version 4 record skips field 2 (since 5) but reads
        // field 3 (since 1).
        if (version >= d.since) {
            switch (d.type) {
            case Type::F64: {
                double x = 0;
                if (!ReadBinDouble(in, x))
                    return false;
                v.number = x;
                break;
            }
            case Type::I32: {
                qint32 x = 0;
                if (!in.ReadI32(x))
                    return false;
                double value = x;
                // Versions 14 to 21 hold the project type in the old numbering, 19 to 21 also the
                // application type: a stored 0 becomes 1. A stored 5 has no counterpart, so the
                // default 2 is kept.
                if ((f == eProjectType || f == eApplicationType) && version < 22 && !OldTypeValue(x, value))
                    value = v.number;
                v.number = value;
                break;
            }
            case Type::U8: {
                quint8 x = 0;
                if (!in.ReadU8(x))
                    return false;
                v.number = x;
                break;
            }
            case Type::String:
                if (!ReadBinWString(in, v.text))
                    return false;
                break;
            }
        }
        // Older records kept one more double after the balancing valves' maximum Dp.
        if (f == eValvMaxDp && version < 16) {
            double dropped = 0;
            if (!ReadBinDouble(in, dropped))
                return false;
        }
    }
    // The pipe targets came with version 5; older records get the middle of their own limits
    // rather than the fixed defaults. Limits of 10 and 200 give a target of 105, velocities of 0.3
    // and 2.0 give 1.15. This has to follow the loop, which reads the limits.
    if (version < 5) {
        values[ePipeTargDp - 1].number = (values[ePipeMinDp - 1].number + values[ePipeMaxDp - 1].number) / 2;
        values[ePipeTargVel - 1].number = (values[ePipeMinVel - 1].number + values[ePipeMaxVel - 1].number) / 2;
    }
    if (in.Fail())
        return false;
    // The values are replaced in one step, after the last check of the stream.
    m_Values = std::move(values);
    return true;
}

// Reads the body line by line in the layout's order. Problems go into the stream's report with
// their line number and reading continues, so the caller has to look there and not for a return
// value.
void CDS_TechnicalParameter::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // the opening line
    for (const TextStep& step : TextLayout()) {
        const Field f = Field(step.field);
        switch (step.kind) {
        case TextStep::Skip:
            ReadDbTextLine(in, lineCounter, true);
            At(f).number = 1; // heating
            break;
        case TextStep::Text:
            At(f).text = Unquote(ReadDbTextLine(in, lineCounter, true));
            break;
        case TextStep::ConstExpr: {
            // INT_MAX marks failure. It is reported, yet a value is still stored: INT_MAX & 7 is
            // 7, which is all three application types and also the field's default.
            const int value = GetDB() ? GetDB()->ReadConstExpr(in, lineCounter) : INT_MAX;
            if (value == INT_MAX)
                in.Report().Add(lineCounter, QStringLiteral("%1: the %2 names an unknown constant")
                                                 .arg(GetID(), QLatin1String(Describe(f).name)));
            At(f).number = double(value & 7);
            break;
        }
        case TextStep::Number: {
            double v = 0;
            // A number goes through StoreValue and so is cut and clamped to its field's type, as
            // with SetValue, but without marking the database.
            if (ReadDbTextDouble(in, v, lineCounter))
                StoreValue(f, v);
            else
                in.Report().Add(lineCounter, QStringLiteral("%1: no number for the %2; the value is kept")
                                                 .arg(GetID(), QLatin1String(Describe(f).name)));
            break;
        }
        }
    }
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

// Writes the base text, then one value per line between braces, indented one tab deeper. The steps
// are those of ReadText, so a change of the layout alters both directions together.
void CDS_TechnicalParameter::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    for (const TextStep& step : TextLayout()) {
        const Field f = Field(step.field);
        const Type type = Describe(f).type;
        if (step.kind == TextStep::Text)
            WriteTextValue(out, GetText(f), inner, true);
        else if (type == Type::F64)
            WriteTextDouble(out, GetValue(f), inner);
        else
            WriteTextInt(out, GetInt(f), inner);
    }
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

// With the defaults, RVTYPE_VV and RVTYPE_FO both give 2000; any other ID, an empty one included,
// counts as a balancing valve and gives 3000.
double CDS_TechnicalParameter::GetValveMinDp(const QString& typeID) const
{
    if (typeID == QLatin1String("RVTYPE_VV"))
        return GetValue(eVtriMinDp);
    if (typeID == QLatin1String("RVTYPE_FO"))
        return GetValue(eFoMinDp);
    return GetValue(eValvMinDp);
}

// The upper counterpart of GetValveMinDp: by default 10000 for RVTYPE_VV, 6000 for RVTYPE_FO and
// 200000 for the rest.
double CDS_TechnicalParameter::GetValveTypeMaxDp(const QString& typeID) const
{
    if (typeID == QLatin1String("RVTYPE_VV"))
        return GetValue(eVtriMaxDp);
    if (typeID == QLatin1String("RVTYPE_FO"))
        return GetValue(eFoMaxDp);
    return GetValue(eValvMaxDp);
}

// A positive limit of the product itself goes before the limit of its type; zero or less means it
// has none. Without a product the balancing valve limit applies.
double CDS_TechnicalParameter::GetValveMaxDp(const CDB_KelProduct* pProduct) const
{
    if (!pProduct)
        return GetValue(eValvMaxDp);
    if (pProduct->GetDpmax() > 0)
        return pProduct->GetDpmax();
    return GetValveTypeMaxDp(pProduct->GetTypeIDPtr().ID);
}

// Type 2 is cooling, and every other type, solar included, takes the heating value: with the
// defaults 6 for type 2 and 20 for 1 or 4. After ReadText the type is 1, so the heating value is
// given.
double CDS_TechnicalParameter::GetDefaultISDT() const
{
    return GetValue(GetInt(eApplicationType) == 2 ? eDefaultISCoolingDT : eDefaultISHeatingDT);
}

double CDS_TechnicalParameter::GetDefaultPrjDT() const
{
    return GetValue(GetInt(eApplicationType) == 2 ? eDefaultPrjCoolingDT : eDefaultPrjHeatingDT);
}

// Chooses the field by the same test as GetDefaultISDT, so the value set is the one read back
// until the application type changes.
void CDS_TechnicalParameter::SetDefaultISDT(double dT)
{
    SetValue(GetInt(eApplicationType) == 2 ? eDefaultISCoolingDT : eDefaultISHeatingDT, dT);
}

// Takes a single type. A combination such as 3 (heating and cooling) has no text and gives 0.
int CDS_TechnicalParameter::GetAppTypeTextID(int type)
{
    switch (type) {
    case 1:
        return 10242; // "Heating"
    case 2:
        return 10243; // "Cooling"
    case 4:
        return 10245; // "Solar"
    default:
        return 0;
    }
}

// Here 0 is a valid point; a returned 0 means that there is no text.
int CDS_TechnicalParameter::GetPressPointTextID(int point)
{
    switch (point) {
    case 1:
        return 24069; // "pump discharge"
    case 0:
        return 24070; // "pump suction"
    default:
        return 0;
    }
}

// Looks the currency up anew on each call, so a changed ID takes effect at once. Null when the
// catalogue, its table, the ID or the entry is lacking, which callers must check as
// GetCurrencyText does.
CDB_Currency* CDS_TechnicalParameter::GetCurrency() const
{
    CDataBase* catalogue = GetCatalogueDatabase();
    auto* currencies = catalogue ? dynamic_cast<CTable*>(catalogue->Get(QStringLiteral("CURRENCY_TAB")).MP) : nullptr;
    const QString ID = GetCurrencyID();
    return currencies && !ID.isEmpty() ? dynamic_cast<CDB_Currency*>(currencies->Get(ID)) : nullptr;
}

QString CDS_TechnicalParameter::GetCurrencyText() const
{
    const CDB_Currency* currency = GetCurrency();
    return currency ? currency->GetDisplayText() : QString();
}

// Finds the default series among the user's pipes, or gives _NULL_IDPTR. Although const, it can
// change the user pipe database, as it shows a hidden series again; GetDefaultPipeSeriesName has
// the same effect through it.
IDPTR CDS_TechnicalParameter::GetDefaultPipeSeries() const
{
    const QString ID = GetDefaultPipeSerieID();
    CDataBase* userPipes = GetUserPipeDatabase();
    CTable* pipes = GetPipeTable(userPipes, false);
    CData* found = pipes && !ID.isEmpty() ? pipes->Get(ID) : nullptr;
    // The class must be exactly CTable; a pipe or a derived table with this ID is refused. The
    // static_cast below depends on this test.
    if (!found || found->GetClassName() != CTable::StaticClassName())
        return _NULL_IDPTR;
    auto* series = static_cast<CTable*>(found);
    // The project's default must be offered: a hidden series comes back with all its pipes.
    if (series->IsHidden()) {
        series->SetHidden(false);
        // Pipes that were hidden one by one inside the series are shown too; the walk ends at the
        // entry with a null MP.
        for (const IDPTR* p = &series->GetFirst(); p->MP; p = &series->GetNext())
            p->MP->SetHidden(false);
        // Marked inside the branch, so asking for a series already visible leaves the database
        // unmodified.
        userPipes->Modified();
    }
    return series->GetIDPtr();
}

QString CDS_TechnicalParameter::GetDefaultPipeSeriesName() const
{
    const auto* series = dynamic_cast<const CTable*>(GetDefaultPipeSeries().MP);
    return series ? series->GetName() : QString();
}

QString CDS_TechnicalParameter::GetPressureVolumeLimitText() const
{
    return FormatPressureVolume(GetValue(ePressureVolumeLimit));
}

QString CDS_TechnicalParameter::FormatPressureVolume(double pressureVolume)
{
    // Pa m3 into the user's units: converted once as a pressure, then as a volume. A plain number
    // of at most six significant digits, never in exponent form.
    const double v = ConvertSIToUser(PHYS_VOLUME, ConvertSIToUser(PHYS_PRESSURE, pressureVolume));
    // Counts the digits before the point: 3000 has 4, which leaves 2 decimals. Values below 1
    // count as one digit, so they get 5 decimals and log10 is not taken of 0.
    const double digits = std::abs(v) >= 1 ? std::floor(std::log10(std::abs(v))) + 1 : 1;
    // From seven whole digits on, the decimals stay at 0 and the integer part is printed in full.
    // For an infinite value the digit count is unusable as an int, so it takes the other branch.
    QString number = std::isfinite(v) ? QString::number(v, 'f', int(std::max(0.0, 6 - digits))) : QString::number(v);
    // Zeros are cut only behind a decimal point: "3000.00" becomes "3000", while "300000", printed
    // without decimals, must keep its zeros.
    if (number.contains(u'.')) {
        while (number.endsWith(u'0'))
            number.chop(1);
        if (number.endsWith(u'.'))
            number.chop(1);
    }
    const CUnitDatabase& units = CreateUnitDB();
    return number + u' ' + units.GetDefaultUnitName(PHYS_PRESSURE) + u'.' + units.GetDefaultUnitName(PHYS_VOLUME);
}
