#pragma once
// Physical quantities, their units and the user's current unit of each. Values are held in the
// base unit of their quantity (SI; degrees Celsius for temperatures); the conversions go
// between that and the user's current unit.

#include <QString>
#include <array>
#include <vector>

enum PhysType : int {
    PHYS_NODIM = 0,
    PHYS_PRESSURE,
    PHYS_DIFFPRESS,
    PHYS_LINDP,
    PHYS_FLOW,
    PHYS_VELOCITY,
    PHYS_TEMP,
    PHYS_DIFFTEMP,
    PHYS_POWER,
    PHYS_LENGTH,
    PHYS_DIAMETER,
    PHYS_ROUGHNESS,
    PHYS_THICKNESS,
    PHYS_AREA,
    PHYS_VOLUME,
    PHYS_DENSITY,
    PHYS_KINVISC,
    PHYS_DYNVISC,
    PHYS_SPECIFHEAT,
    PHYS_THERMCOND,
    PHYS_HEATTRANSF,
    PHYS_FORCE,
    PHYS_TORQUE,
    PHYS_TIME,
    PHYS_VALVCOEFF,
    PHYS_PERCENT,
    PHYS_MASS,
    PHYS_WATERHARDNESS,
    PHYS_COUNT
};

// "PHYS_PRESSURE" and so on: the value names of the profile section "Default Units" and the
// keys of the catalogue's default units. Empty outside 0..27.
QString GetPhysTypeName(int quantity);

// One unit: base = (user + offset) * factor.
class UnitDesc {
public:
    static constexpr int kMaxNameLength = 15;

    UnitDesc() = default;
    UnitDesc(const QString& name, double factor, double offset = 0.0, int significantDigits = 3,
             int minDecimals = 0);

    QString GetName() const { return m_Name; }
    double GetFactor() const { return m_dFactor; }
    double GetOffset() const { return m_dOffset; }
    int GetSignificantDigits() const { return m_iSignificantDigits; }
    int GetMinDecimals() const { return m_iMinDecimals; }

private:
    QString m_Name; // at most 15 UTF-16 code units
    double m_dFactor = 1.0;
    double m_dOffset = 0.0;
    int m_iSignificantDigits = 3;
    int m_iMinDecimals = 0;
};

class CUnitDatabase {
public:
    CUnitDatabase();
    ~CUnitDatabase();
    CUnitDatabase(const CUnitDatabase&) = delete;
    CUnitDatabase& operator=(const CUnitDatabase&) = delete;

    // Appends unless the quantity already has a unit of that name; the first unit of an empty
    // quantity becomes current.
    void AddUnit(int quantity, const UnitDesc& unit);
    void RemoveUnit(int quantity, int index);
    bool HasUnit(int quantity, const QString& name) const;
    bool HasUnit(int quantity, const UnitDesc& unit) const { return HasUnit(quantity, unit.GetName()); }
    int GetUnitCount(int quantity) const;
    // The unit at index; an index out of range gives the "?" unit.
    const UnitDesc& GetUnit(int quantity, int index) const;

    int GetDefaultUnitIndex(int quantity) const;
    // An index above the last unit selects 0; returns the previous index.
    int SetDefaultUnitIndex(int quantity, int index);
    void ResetDefaultUnits();
    // The current unit, or the "?" unit (factor 1) when the quantity has none.
    const UnitDesc& GetDefaultUnit(int quantity) const;
    QString GetDefaultUnitName(int quantity) const { return GetDefaultUnit(quantity).GetName(); }

    void CopyFrom(const CUnitDatabase& other);

    // The current units from the profile section "Default Units"; a missing value takes the
    // fallback index of its quantity.
    void ReadDefaultUnitsProfile(const std::array<int, PHYS_COUNT>& fallback);
    bool WriteDefaultUnitsProfile() const;

    // The "?" unit that stands in for a missing current unit.
    static const UnitDesc& UnknownUnit();

private:
    struct Quantity {
        std::vector<UnitDesc> units;
        int current = -1;
    };
    static bool ValidQuantity(int quantity) { return quantity >= 0 && quantity < PHYS_COUNT; }

    std::array<Quantity, PHYS_COUNT> m_Quantities;
};

// The process-wide unit table: null until created.
CUnitDatabase* GetUnitDB();
// Creates the process-wide table when there is none and returns it.
CUnitDatabase& CreateUnitDB();
// Frees the process-wide table (at exit).
void DeleteUnitDB();

// Through the current unit of the quantity (the process-wide table is created when missing).
double ConvertUserToSI(int quantity, double x);
double ConvertSIToUser(int quantity, double x);

// A value with its unit; the unit is a copy, so later changes of the current unit leave it alone.
class CPhysValue {
public:
    CPhysValue(double value, int quantity);
    CPhysValue(int value, int quantity);
    CPhysValue(const CPhysValue& other);
    CPhysValue& operator=(const CPhysValue& other) = default;

    void SetUnit(int quantity, int index);
    void SetUnit(int quantity);
    // Only when the quantity has a unit of that name; false changes nothing.
    bool SetUnit(int quantity, const UnitDesc& unit);
    void GetUnit(int& quantity, UnitDesc& unit) const;

    void SetUserValue(double x);
    double GetUserValue() const;
    double GetSIValue() const { return m_dValue; }
    void AssignValue(const CPhysValue& other) { m_dValue = other.m_dValue; }

private:
    int m_iQuantity = 0;
    UnitDesc m_Unit;
    double m_dValue = 0.0;
};
