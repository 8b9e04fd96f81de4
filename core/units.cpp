/*
 * Converts numbers between the base unit of a physical quantity and a chosen unit. A CUnitDatabase
 * holds a unit list and a current index per quantity; its constructor fills the lists, and the
 * profile methods load and save the indexes through the settings. The free conversion functions
 * and CPhysValue share one database, which CreateUnitDB makes on first demand and DeleteUnitDB
 * destroys. A CPhysValue keeps its number in the base unit beside its own copy of a unit, so a
 * later change of the default does not reach it.
 */
#include "core/units.h"

#include "platform/settings.h"

#include <memory>

namespace {

// Indexed by quantity, so the order must follow the PHYS_ constants. The strings are also the keys
// of the stored default units: after renaming one, the choice saved under the old name is no
// longer found.
const char* const kPhysTypeNames[PHYS_COUNT] = {
    "PHYS_NODIM",      "PHYS_PRESSURE",  "PHYS_DIFFPRESS",     "PHYS_LINDP",      "PHYS_FLOW",
    "PHYS_VELOCITY",   "PHYS_TEMP",      "PHYS_DIFFTEMP",      "PHYS_POWER",      "PHYS_LENGTH",
    "PHYS_DIAMETER",   "PHYS_ROUGHNESS", "PHYS_THICKNESS",     "PHYS_AREA",       "PHYS_VOLUME",
    "PHYS_DENSITY",    "PHYS_KINVISC",   "PHYS_DYNVISC",       "PHYS_SPECIFHEAT", "PHYS_THERMCOND",
    "PHYS_HEATTRANSF", "PHYS_FORCE",     "PHYS_TORQUE",        "PHYS_TIME",       "PHYS_VALVCOEFF",
    "PHYS_PERCENT",    "PHYS_MASS",      "PHYS_WATERHARDNESS",
};

const QString kDefaultUnitsSection = QStringLiteral("Default Units");

// Does not own the database; OwnedUnitDB does. Null before CreateUnitDB and after DeleteUnitDB.
CUnitDatabase* g_pUnitDB = nullptr;
std::unique_ptr<CUnitDatabase>& OwnedUnitDB()
{
    // A local static is built on the first call, so the owner is ready even if another static
    // object asks for the database during start-up.
    static std::unique_ptr<CUnitDatabase> owned;
    return owned;
}

// The factors are the program's own decimal literals; results must match them, not exact
// fractions.
void AddPressureUnits(CUnitDatabase& db, int q, int paDigits)
{
    // Only Pa takes its significant digits from the caller; the other units have the same format
    // for both pressure quantities.
    db.AddUnit(q, UnitDesc(QStringLiteral("Pa"), 1.0, 0.0, paDigits, 0));
    db.AddUnit(q, UnitDesc(QStringLiteral("kPa"), 1000.0));
    db.AddUnit(q, UnitDesc(QStringLiteral("bar"), 100000.0));
    db.AddUnit(q, UnitDesc(QStringLiteral("mbar"), 100.0));
    db.AddUnit(q, UnitDesc(QStringLiteral("m H2O"), 9810.0));
    db.AddUnit(q, UnitDesc(QStringLiteral("mm H2O"), 9.81));
    db.AddUnit(q, UnitDesc(QStringLiteral("atm"), 101325.0));
    db.AddUnit(q, UnitDesc(QStringLiteral("ft H2O"), 2990.088));
    db.AddUnit(q, UnitDesc(QStringLiteral("in H2O"), 248.84));
    db.AddUnit(q, UnitDesc(QStringLiteral("psi"), 6894.75729));
    db.AddUnit(q, UnitDesc(QStringLiteral("kgf/cm2"), 98100.0));
}

// Shared by the four length-like quantities, so the constructor gives them the same units at the
// same positions.
void AddLengthUnits(CUnitDatabase& db, int q)
{
    db.AddUnit(q, UnitDesc(QStringLiteral("m"), 1.0));
    db.AddUnit(q, UnitDesc(QStringLiteral("cm"), 0.01));
    db.AddUnit(q, UnitDesc(QStringLiteral("mm"), 0.001));
    db.AddUnit(q, UnitDesc(QStringLiteral("\u00B5m"), 1e-06));
    db.AddUnit(q, UnitDesc(QStringLiteral("ft"), 0.3048));
    db.AddUnit(q, UnitDesc(QStringLiteral("in"), 0.0254));
    db.AddUnit(q, UnitDesc(QStringLiteral("mil"), 2.54e-05));
}

} // namespace

QString GetPhysTypeName(int quantity)
{
    // The names array has exactly PHYS_COUNT entries, so a quantity outside that range must be
    // stopped before the lookup; it gives a null string.
    if (quantity < 0 || quantity >= PHYS_COUNT)
        return QString();
    return QString::fromLatin1(kPhysTypeNames[quantity]);
}

// The base value is (user value + offset) * factor, so the offset is in the unit's own scale. The
// name is cut before it is stored and lookups compare the stored name, so names that agree up to
// kMaxNameLength count as the same unit.
UnitDesc::UnitDesc(const QString& name, double factor, double offset, int significantDigits, int minDecimals)
    : m_Name(name.left(kMaxNameLength)), m_dFactor(factor), m_dOffset(offset),
      m_iSignificantDigits(significantDigits), m_iMinDecimals(minDecimals)
{
}

// Stands in for a unit that cannot be found. Factor 1 and offset 0 leave a number unchanged by
// conversion, and the static object keeps the returned reference valid.
const UnitDesc& CUnitDatabase::UnknownUnit()
{
    static const UnitDesc unknown(QStringLiteral("?"), 1.0, 0.0, 3, 0);
    return unknown;
}

// The order of the AddUnit calls matters twice. The first unit of each quantity is its base unit
// (factor 1, offset 0) and its initial default, and the profile stores a choice by position only.
// A new unit belongs at the end of its quantity: inserted earlier, it would shift stored choices
// onto other units.
CUnitDatabase::CUnitDatabase()
{
    CUnitDatabase& db = *this;
    db.AddUnit(PHYS_NODIM, UnitDesc(QStringLiteral("-"), 1.0, 0.0, 2, 0));

    // The last argument is the number of significant digits for Pa, the one difference between the
    // two lists.
    AddPressureUnits(db, PHYS_PRESSURE, 0);
    AddPressureUnits(db, PHYS_DIFFPRESS, 3);

    db.AddUnit(PHYS_LINDP, UnitDesc(QStringLiteral("Pa/m"), 1.0));
    db.AddUnit(PHYS_LINDP, UnitDesc(QStringLiteral("dPa/m"), 10.0));
    db.AddUnit(PHYS_LINDP, UnitDesc(QStringLiteral("mm H2O/m"), 9.81));
    // A drop per 100 ft is spread over 30.48 m: 2990.088 / 30.48 = 98.1 Pa/m.
    db.AddUnit(PHYS_LINDP, UnitDesc(QStringLiteral("ft H2O/100ft"), 98.1));
    db.AddUnit(PHYS_LINDP, UnitDesc(QStringLiteral("psi/100ft"), 226.20595));

    db.AddUnit(PHYS_FLOW, UnitDesc(QStringLiteral("m3/s"), 1.0));
    // A shortened 1/3600: 3600 m3/h gives 0.9999999972 m3/s, not exactly 1.
    db.AddUnit(PHYS_FLOW, UnitDesc(QStringLiteral("m3/h"), 0.000277777777));
    db.AddUnit(PHYS_FLOW, UnitDesc(QStringLiteral("l/s"), 0.001, 0.0, 3, 2));
    db.AddUnit(PHYS_FLOW, UnitDesc(QStringLiteral("l/min"), 1.666666666e-05));
    db.AddUnit(PHYS_FLOW, UnitDesc(QStringLiteral("l/h"), 2.777777777e-07));
    db.AddUnit(PHYS_FLOW, UnitDesc(QStringLiteral("USGPM"), 6.30901964e-05));
    db.AddUnit(PHYS_FLOW, UnitDesc(QStringLiteral("USGPH"), 1.05150327e-06));
    db.AddUnit(PHYS_FLOW, UnitDesc(QStringLiteral("UKGPM"), 7.5768e-05));
    db.AddUnit(PHYS_FLOW, UnitDesc(QStringLiteral("CFM"), 0.0004719474432));

    db.AddUnit(PHYS_VELOCITY, UnitDesc(QStringLiteral("m/s"), 1.0));
    db.AddUnit(PHYS_VELOCITY, UnitDesc(QStringLiteral("ft/s"), 0.3048));
    db.AddUnit(PHYS_VELOCITY, UnitDesc(QStringLiteral("ft/min"), 0.00508));

    db.AddUnit(PHYS_TEMP, UnitDesc(QStringLiteral("\u00B0C"), 1.0));
    // The offset is added before scaling: 212 gives (212 - 32) * 0.5555555555 = 99.99999999 in the
    // base unit, degrees Celsius.
    db.AddUnit(PHYS_TEMP, UnitDesc(QStringLiteral("\u00B0F"), 0.5555555555, -32.0));
    db.AddUnit(PHYS_TEMP, UnitDesc(QStringLiteral("\u00B0R"), 0.5555555555, -491.67));

    // A temperature difference has no zero point to shift, so these units have no offset: 18
    // degrees Fahrenheit are about 10 K here, while as a temperature 18 would be about -7.8
    // degrees Celsius.
    db.AddUnit(PHYS_DIFFTEMP, UnitDesc(QStringLiteral("\u00B0C"), 1.0));
    db.AddUnit(PHYS_DIFFTEMP, UnitDesc(QStringLiteral("\u00B0F"), 0.5555555555));
    db.AddUnit(PHYS_DIFFTEMP, UnitDesc(QStringLiteral("\u00B0R"), 0.5555555555));
    db.AddUnit(PHYS_DIFFTEMP, UnitDesc(QStringLiteral("K"), 1.0, 0.0, 1, 1));

    db.AddUnit(PHYS_POWER, UnitDesc(QStringLiteral("W"), 1.0));
    db.AddUnit(PHYS_POWER, UnitDesc(QStringLiteral("kW"), 1000.0));
    db.AddUnit(PHYS_POWER, UnitDesc(QStringLiteral("Cal/h"), 0.001161666666));
    db.AddUnit(PHYS_POWER, UnitDesc(QStringLiteral("kCal/h"), 1.161666666));
    db.AddUnit(PHYS_POWER, UnitDesc(QStringLiteral("BTUH"), 0.293071070172));
    db.AddUnit(PHYS_POWER, UnitDesc(QStringLiteral("MBTUH"), 293.071070172));
    db.AddUnit(PHYS_POWER, UnitDesc(QStringLiteral("HP"), 745.7));
    db.AddUnit(PHYS_POWER, UnitDesc(QStringLiteral("ton (refrig.)"), 3517.0));

    AddLengthUnits(db, PHYS_LENGTH);
    AddLengthUnits(db, PHYS_DIAMETER);
    AddLengthUnits(db, PHYS_ROUGHNESS);
    AddLengthUnits(db, PHYS_THICKNESS);

    db.AddUnit(PHYS_AREA, UnitDesc(QStringLiteral("m2"), 1.0));
    db.AddUnit(PHYS_AREA, UnitDesc(QStringLiteral("cm2"), 0.0001));
    db.AddUnit(PHYS_AREA, UnitDesc(QStringLiteral("mm2"), 1e-06));
    db.AddUnit(PHYS_AREA, UnitDesc(QStringLiteral("ft2"), 0.09290304));
    db.AddUnit(PHYS_AREA, UnitDesc(QStringLiteral("inch2"), 0.00064516));

    db.AddUnit(PHYS_VOLUME, UnitDesc(QStringLiteral("m3"), 1.0));
    db.AddUnit(PHYS_VOLUME, UnitDesc(QStringLiteral("dm3"), 0.001));
    db.AddUnit(PHYS_VOLUME, UnitDesc(QStringLiteral("l"), 0.001));
    db.AddUnit(PHYS_VOLUME, UnitDesc(QStringLiteral("ft3"), 0.028316846592));
    db.AddUnit(PHYS_VOLUME, UnitDesc(QStringLiteral("inch3"), 1.6387064e-05));
    db.AddUnit(PHYS_VOLUME, UnitDesc(QStringLiteral("Gal(UK)"), 0.004546092));
    db.AddUnit(PHYS_VOLUME, UnitDesc(QStringLiteral("Gal(US)"), 0.003785411784));

    db.AddUnit(PHYS_DENSITY, UnitDesc(QStringLiteral("kg/m3"), 1.0));
    db.AddUnit(PHYS_DENSITY, UnitDesc(QStringLiteral("lb/ft3"), 16.0183796782));

    db.AddUnit(PHYS_KINVISC, UnitDesc(QStringLiteral("m2/s"), 1.0));
    db.AddUnit(PHYS_KINVISC, UnitDesc(QStringLiteral("cm2/s"), 0.0001));
    db.AddUnit(PHYS_KINVISC, UnitDesc(QStringLiteral("mm2/s"), 1e-06));
    // Has the factor of cm2/s under another name. Duplicates are judged by name alone, so both
    // stay in the list.
    db.AddUnit(PHYS_KINVISC, UnitDesc(QStringLiteral("Stks"), 0.0001));
    db.AddUnit(PHYS_KINVISC, UnitDesc(QStringLiteral("cStks"), 1e-06));
    db.AddUnit(PHYS_KINVISC, UnitDesc(QStringLiteral("ft2/s"), 0.092936802974));

    db.AddUnit(PHYS_DYNVISC, UnitDesc(QStringLiteral("Pa.s"), 1.0));
    db.AddUnit(PHYS_DYNVISC, UnitDesc(QStringLiteral("N.s/m2"), 1.0));
    db.AddUnit(PHYS_DYNVISC, UnitDesc(QStringLiteral("kg/m.s"), 1.0));
    db.AddUnit(PHYS_DYNVISC, UnitDesc(QStringLiteral("Poise"), 0.1));
    db.AddUnit(PHYS_DYNVISC, UnitDesc(QStringLiteral("cPoise"), 0.001));
    db.AddUnit(PHYS_DYNVISC, UnitDesc(QStringLiteral("g/cm.s"), 0.1));
    // One pound per foot-second: 0.45359237 kg / 0.3048 m / s (the same pound and foot as lb/ft.h).
    db.AddUnit(PHYS_DYNVISC, UnitDesc(QStringLiteral("lb/ft.s"), 0.45359237 / 0.3048));
    db.AddUnit(PHYS_DYNVISC, UnitDesc(QStringLiteral("lb/ft.h"), 0.000413385826772));
    db.AddUnit(PHYS_DYNVISC, UnitDesc(QStringLiteral("lb.s/ft2"), 47.8974207948));
    db.AddUnit(PHYS_DYNVISC, UnitDesc(QStringLiteral("lb.s/in2"), 6897.22859446));

    db.AddUnit(PHYS_SPECIFHEAT, UnitDesc(QStringLiteral("J/kg.K"), 1.0));
    db.AddUnit(PHYS_SPECIFHEAT, UnitDesc(QStringLiteral("kJ/kg.K"), 1000.0));
    db.AddUnit(PHYS_SPECIFHEAT, UnitDesc(QStringLiteral("kCal/kg.\u00B0C"), 4186.8));
    db.AddUnit(PHYS_SPECIFHEAT, UnitDesc(QStringLiteral("BTU/lb.\u00B0F"), 4175.3968254));

    db.AddUnit(PHYS_THERMCOND, UnitDesc(QStringLiteral("W/m.K"), 1.0));
    db.AddUnit(PHYS_THERMCOND, UnitDesc(QStringLiteral("BTUH/ft.\u00B0F"), 1.73073466637));

    db.AddUnit(PHYS_HEATTRANSF, UnitDesc(QStringLiteral("W/m2.K"), 1.0));
    db.AddUnit(PHYS_HEATTRANSF, UnitDesc(QStringLiteral("BTUH/ft2.\u00B0F"), 5.67826334111));

    db.AddUnit(PHYS_FORCE, UnitDesc(QStringLiteral("N"), 1.0));
    db.AddUnit(PHYS_FORCE, UnitDesc(QStringLiteral("kN"), 1000.0));
    db.AddUnit(PHYS_FORCE, UnitDesc(QStringLiteral("kgf"), 9.81));
    db.AddUnit(PHYS_FORCE, UnitDesc(QStringLiteral("lbf"), 4.4482216));
    db.AddUnit(PHYS_FORCE, UnitDesc(QStringLiteral("dyne"), 1e-05));

    db.AddUnit(PHYS_TORQUE, UnitDesc(QStringLiteral("Nm"), 1.0));
    db.AddUnit(PHYS_TORQUE, UnitDesc(QStringLiteral("lbf.ft"), 1.355817952));
    db.AddUnit(PHYS_TORQUE, UnitDesc(QStringLiteral("lbf.in"), 0.112984829));

    db.AddUnit(PHYS_TIME, UnitDesc(QStringLiteral("s"), 1.0));

    db.AddUnit(PHYS_VALVCOEFF, UnitDesc(QStringLiteral("Kv"), 1.0));
    db.AddUnit(PHYS_VALVCOEFF, UnitDesc(QStringLiteral("Cv"), 0.864976092));

    db.AddUnit(PHYS_PERCENT, UnitDesc(QStringLiteral("%"), 1.0));

    db.AddUnit(PHYS_MASS, UnitDesc(QStringLiteral("kg"), 1.0));
    db.AddUnit(PHYS_MASS, UnitDesc(QStringLiteral("lb"), 0.45359237));

    db.AddUnit(PHYS_WATERHARDNESS, UnitDesc(QStringLiteral("mol/m3"), 1.0));
    db.AddUnit(PHYS_WATERHARDNESS, UnitDesc(QStringLiteral("\u00B0dH"), 0.178324958));
    db.AddUnit(PHYS_WATERHARDNESS, UnitDesc(QStringLiteral("\u00B0dGH"), 0.178324958));
    // A French degree is 10 mg/l of CaCO3: ten times the ppm factor.
    db.AddUnit(PHYS_WATERHARDNESS, UnitDesc(QStringLiteral("\u00B0fH"), 0.099912875972));
    db.AddUnit(PHYS_WATERHARDNESS, UnitDesc(QStringLiteral("\u00B0e"), 0.14241349));
    db.AddUnit(PHYS_WATERHARDNESS, UnitDesc(QStringLiteral("\u00B0Clark"), 0.14241349));
    db.AddUnit(PHYS_WATERHARDNESS, UnitDesc(QStringLiteral("ppm"), 0.0099912875972));
    db.AddUnit(PHYS_WATERHARDNESS, UnitDesc(QStringLiteral("mg/l"), 0.0099912875972));
    db.AddUnit(PHYS_WATERHARDNESS, UnitDesc(QStringLiteral("mval/l"), 0.5));
    db.AddUnit(PHYS_WATERHARDNESS, UnitDesc(QStringLiteral("gpg"), 0.171031461));

    // Position 0 is the base unit of each quantity, so numbers pass through a new database
    // unchanged until another default is set.
    ResetDefaultUnits();
}

// Only the shared database clears the global pointer; destroying a separate instance leaves it
// alone. Without this, GetUnitDB could return a pointer to a destroyed object.
CUnitDatabase::~CUnitDatabase()
{
    if (g_pUnitDB == this)
        g_pUnitDB = nullptr;
}

// Appends the unit, or does nothing when the quantity is invalid or already has a unit of that
// name; the first definition stays.
void CUnitDatabase::AddUnit(int quantity, const UnitDesc& unit)
{
    if (!ValidQuantity(quantity) || HasUnit(quantity, unit.GetName()))
        return;
    Quantity& q = m_Quantities[size_t(quantity)];
    // Appending leaves existing positions, and so the current index, valid. Only the first unit of
    // an empty list has to set it.
    q.units.push_back(unit);
    if (q.units.size() == 1)
        q.current = 0;
}

// Removes one unit and keeps the current index within the list; an invalid quantity or position
// changes nothing.
void CUnitDatabase::RemoveUnit(int quantity, int index)
{
    if (!ValidQuantity(quantity))
        return;
    Quantity& q = m_Quantities[size_t(quantity)];
    if (index < 0 || size_t(index) >= q.units.size())
        return;
    q.units.erase(q.units.begin() + index);
    // An empty list is marked by -1. Otherwise, with current 3, removing unit 1 gives 2, still the
    // same unit; removing unit 3 itself also gives 2, now the unit before it. With current 0,
    // removing unit 0 keeps 0, and the next unit takes over.
    if (q.units.empty())
        q.current = -1;
    else if (q.current >= index && q.current > 0)
        --q.current;
}

bool CUnitDatabase::HasUnit(int quantity, const QString& name) const
{
    if (!ValidQuantity(quantity))
        return false;
    // The comparison is exact, including case; factor and offset play no part.
    for (const UnitDesc& u : m_Quantities[size_t(quantity)].units)
        if (u.GetName() == name)
            return true;
    return false;
}

int CUnitDatabase::GetUnitCount(int quantity) const
{
    return ValidQuantity(quantity) ? int(m_Quantities[size_t(quantity)].units.size()) : 0;
}

// Falls back to UnknownUnit for a bad quantity or position, so callers need no check of their own.
// Otherwise the reference points into the list and should not be held across changes to it.
const UnitDesc& CUnitDatabase::GetUnit(int quantity, int index) const
{
    if (!ValidQuantity(quantity))
        return UnknownUnit();
    const Quantity& q = m_Quantities[size_t(quantity)];
    if (index < 0 || size_t(index) >= q.units.size())
        return UnknownUnit();
    return q.units[size_t(index)];
}

int CUnitDatabase::GetDefaultUnitIndex(int quantity) const
{
    // -1 for an invalid quantity; GetUnit turns it into the unknown unit.
    return ValidQuantity(quantity) ? m_Quantities[size_t(quantity)].current : -1;
}

// Returns the previous index, so that a caller can restore it later, or -1 for an invalid
// quantity.
int CUnitDatabase::SetDefaultUnitIndex(int quantity, int index)
{
    if (!ValidQuantity(quantity))
        return -1;
    Quantity& q = m_Quantities[size_t(quantity)];
    const int previous = q.current;
    // The size is made an int before subtracting, so an empty list gives -1 instead of wrapping
    // around. With the 11 pressure units, 10 is kept and 11 becomes 0. A negative index is stored
    // as it is, and GetDefaultUnit then gives the unknown unit.
    q.current = index > int(q.units.size()) - 1 ? 0 : index;
    return previous;
}

// Sets 0 even for an empty list; GetUnit checks the position, so the result is then the unknown
// unit.
void CUnitDatabase::ResetDefaultUnits()
{
    for (Quantity& q : m_Quantities)
        q.current = 0;
}

const UnitDesc& CUnitDatabase::GetDefaultUnit(int quantity) const
{
    return GetUnit(quantity, GetDefaultUnitIndex(quantity));
}

// Takes over both the unit lists and the current indexes, replacing what was there.
void CUnitDatabase::CopyFrom(const CUnitDatabase& other)
{
    if (&other != this)
        m_Quantities = other.m_Quantities;
}

// Sets the default of every quantity from the settings, with fallback[q] passed as the value to
// use when none is stored. The units must be in place first, because SetDefaultUnitIndex checks
// the index against the list and sets one past its end to 0.
void CUnitDatabase::ReadDefaultUnitsProfile(const std::array<int, PHYS_COUNT>& fallback)
{
    for (int q = 0; q < PHYS_COUNT; ++q)
        SetDefaultUnitIndex(q, settings::GetProfileInt(kDefaultUnitsSection, GetPhysTypeName(q), fallback[size_t(q)]));
}

bool CUnitDatabase::WriteDefaultUnitsProfile() const
{
    bool ok = true;
    for (int q = 0; q < PHYS_COUNT; ++q)
        ok = settings::WriteProfileInt(kDefaultUnitsSection, GetPhysTypeName(q), GetDefaultUnitIndex(q)) && ok;
    return ok;
}

// Does not create the database, so the result may be null; CreateUnitDB never returns null.
CUnitDatabase* GetUnitDB() { return g_pUnitDB; }

// Returns the existing database, with its current defaults, or builds one with the built-in units.
CUnitDatabase& CreateUnitDB()
{
    if (!g_pUnitDB) {
        OwnedUnitDB() = std::make_unique<CUnitDatabase>();
        g_pUnitDB = OwnedUnitDB().get();
    }
    return *g_pUnitDB;
}

void DeleteUnitDB()
{
    // The owner must be reset, not only the raw pointer cleared, or the database would live on.
    // References obtained from it end here; the next CreateUnitDB starts again with base-unit
    // defaults.
    OwnedUnitDB().reset();
    g_pUnitDB = nullptr;
}

// Uses the current default unit of the shared database, creating it if needed. With degrees
// Fahrenheit chosen, 50 gives (50 - 32) * 0.5555555555, about 10.
double ConvertUserToSI(int quantity, double x)
{
    const UnitDesc& u = CreateUnitDB().GetDefaultUnit(quantity);
    return (x + u.GetOffset()) * u.GetFactor();
}

// The inverse of ConvertUserToSI, so the steps run backwards: divide first, then take off the
// offset. For 10 degrees Celsius, 10 / 0.5555555555 + 32 is about 50 degrees Fahrenheit.
double ConvertSIToUser(int quantity, double x)
{
    const UnitDesc& u = CreateUnitDB().GetDefaultUnit(quantity);
    return x / u.GetFactor() - u.GetOffset();
}

// The value is taken as already in the base unit and is not converted. The unit is the default at
// this moment; use SetUserValue for a number in that unit.
CPhysValue::CPhysValue(double value, int quantity)
    : m_iQuantity(quantity), m_Unit(CreateUnitDB().GetDefaultUnit(quantity)), m_dValue(value)
{
}

CPhysValue::CPhysValue(int value, int quantity) : CPhysValue(double(value), quantity) {}

CPhysValue::CPhysValue(const CPhysValue& other)
    : m_iQuantity(other.m_iQuantity), m_Unit(other.m_Unit), m_dValue(other.m_dValue)
{
    // The copy needs nothing from the database, but this keeps the rule that constructing a value
    // brings the shared database into being.
    CreateUnitDB();
}

// Changes the unit only: the stored base value stays, so GetUserValue gives the same amount in the
// new unit. A bad index selects the unknown unit.
void CPhysValue::SetUnit(int quantity, int index)
{
    m_iQuantity = quantity;
    m_Unit = CreateUnitDB().GetUnit(quantity, index);
}

// Takes the default unit as it is now; a later change of the default needs another call.
void CPhysValue::SetUnit(int quantity)
{
    m_iQuantity = quantity;
    m_Unit = CreateUnitDB().GetDefaultUnit(quantity);
}

// Accepts a unit only when the quantity has one of that name; otherwise returns false and leaves
// quantity and unit as they were.
bool CPhysValue::SetUnit(int quantity, const UnitDesc& unit)
{
    if (!CreateUnitDB().HasUnit(quantity, unit.GetName()))
        return false;
    m_iQuantity = quantity;
    // The caller's unit is stored, not the database entry, so its own factor and offset apply even
    // where they differ from those listed.
    m_Unit = unit;
    return true;
}

void CPhysValue::GetUnit(int& quantity, UnitDesc& unit) const
{
    quantity = m_iQuantity;
    unit = m_Unit;
}

// Converts with the value's own unit, not the current default as ConvertUserToSI does: with kPa
// set, 2.5 is stored as 2500. Set the unit first, since changing it later does not reinterpret the
// number.
void CPhysValue::SetUserValue(double x) { m_dValue = (x + m_Unit.GetOffset()) * m_Unit.GetFactor(); }

// Undoes SetUserValue for the same unit, up to rounding: 2500 stored with kPa gives 2.5.
double CPhysValue::GetUserValue() const { return m_dValue / m_Unit.GetFactor() - m_Unit.GetOffset(); }
