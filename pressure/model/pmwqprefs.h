#pragma once
// The eleven pressure-maintenance and water-quality preferences of a selection, and the matrix
// of which of them some catalogue product can satisfy.
//
// Invariant: a preference is a (value, disabled) byte pair, indices 0 to 10; an index outside
// that range reads 0 and writes nothing. The validation's row maps and combination order are
// fixed at construction; only its matrix changes.

#include <QString>

#include <array>
#include <map>
#include <vector>

class CBinIStream;
class CBinOStream;
class CData;

class CPMWQPrefs {
public:
    enum EPref {
        ePrefCombinedFunctions = 0,
        ePrefRedundancyPumpCompressor,
        ePrefRedundancyDromel,
        ePrefPumpBufferVessel,
        ePrefCompressorInternalCoating,
        ePrefCompressorExternalAir,
        ePrefDegassingCooling,
        ePrefDegassingEcoAuto,
        ePrefDegassingPendrik,
        ePrefWaterMakeUpBreakTank,
        ePrefWaterMakeUpDutyStandBy,
        ePrefCount
    };
    static constexpr quint8 kVersion = 3;

    CPMWQPrefs() { Clear(); }
    virtual ~CPMWQPrefs() = default;

    // Every value and disabled byte 0.
    void Clear();
    bool GetPrefValue(int n) const { return IsIndex(n) && m_Prefs[size_t(n)].value != 0; }
    void SetPrefValue(int n, bool value);
    bool IsPrefDisabled(int n) const { return IsIndex(n) && m_Prefs[size_t(n)].disabled != 0; }
    void SetPrefDisabled(int n, bool value);
    // Clears, then takes the other's eleven pairs; null leaves this unchanged.
    void CopyFrom(const CPMWQPrefs* pOther);

    // "PM_REDDCY_NONE", "PM_REDDCY_PUMPCOMP" (preference 1) or "PM_REDDCY_DROMEL" (preference
    // 2); any other ID clears both, a null ID does nothing.
    void SetRedundancyID(const QString& ID);
    // NONE when neither is set, PUMPCOMP when preference 1 is, else DROMEL.
    QString GetRedundancyID() const;
    bool IsRedundancy(const QString& ID) const;

    // Record version 3; the disabled bytes are not stored.
    void Write(CBinOStream& out) const;
    // Versions 1 to 3; false for another version or a short stream, the values read so far kept.
    bool Read(CBinIStream& in);

private:
    struct Pair {
        quint8 value = 0;
        quint8 disabled = 0;
    };
    static bool IsIndex(int n) { return n >= 0 && n < ePrefCount; }

    std::array<Pair, ePrefCount> m_Prefs;
};

// Rows: units 2, 4, 8, 16, 32 (CDB_Dromel::GetDromelType) are rows 0 to 4, vessel kinds 0 and
// 1 (CDB_Vessel::GetVesselType) rows 5 and 6. Combination codes 0 to 5: 1 vacuum degassing, plus
// 2 standard make-up or 4 make-up with treatment. An entry is the availability byte of each
// preference and, last, the set flag.
class CPMWQPrefsValidation {
public:
    static constexpr int kRowCount = 7;
    static constexpr int kSetFlag = CPMWQPrefs::ePrefCount;
    using Entry = std::array<quint8, CPMWQPrefs::ePrefCount + 1>;

    CPMWQPrefsValidation();
    virtual ~CPMWQPrefsValidation() = default;

    // The row of a vessel by its kind or a unit by its type; -1 for another product, an
    // unmapped kind or null.
    int GetRowIndex(const CData* pProduct) const;
    // Seven rows, each with combinations 0 to 5 of zero entries.
    void ResetMatrix();
    // Byte pref of the entry = value and the set flag 1; nothing for row -1, an absent
    // combination or a preference outside 0 to 10.
    void SetEntry(int row, int combination, int pref, bool value);
    void SetEntry(const CData* pProduct, int combination, int pref, bool value)
    {
        SetEntry(GetRowIndex(pProduct), combination, pref, value);
    }
    void SetForAllCombinations(int row, int pref, bool value);
    void SetForAllCombinations(const CData* pProduct, int pref, bool value)
    {
        SetForAllCombinations(GetRowIndex(pProduct), pref, value);
    }
    // Every combination but the first whose byte 0 is 0 gets byte pref 1 (set flag untouched).
    void MarkWhereNotCombined(int row, int pref);
    // 0 for row -1, an absent combination or a preference outside 0 to 11.
    bool GetEntry(int row, int combination, int pref) const;
    bool GetEntry(const CData* pProduct, int combination, int pref) const
    {
        return GetEntry(GetRowIndex(pProduct), combination, pref);
    }
    bool IsEntrySet(int row, int combination) const { return GetEntry(row, combination, kSetFlag); }
    // True when some combination of the unit type's row has byte 0 set; false when unmapped.
    bool IsCombinationPossible(int unitType) const;
    // Takes the other's matrix; null does nothing.
    void CopyMatrixFrom(const CPMWQPrefsValidation* pOther);

    const std::vector<int>& GetCombinationOrder() const { return m_CombinationOrder; }

private:
    Entry* Find(int row, int combination);
    const Entry* Find(int row, int combination) const;

    std::map<int, int> m_UnitRows;
    std::map<int, int> m_VesselRows;
    std::vector<int> m_CombinationOrder;
    std::vector<std::map<int, Entry>> m_Matrix;
};
