/*
 * Keeps the preference pairs with their versioned stream record, and the matrix telling which
 * preferences can be met. Redundancy is held as two flags in CPMWQPrefs; the ID strings are
 * translated to and from them, and Read brings older text records to the same flags. In
 * CPMWQPrefsValidation a product or unit type is mapped to a row, and the entry setters and
 * getters look up their combination through Find, so an unknown row or code changes nothing or
 * reads false. Marking where functions are not combined depends on byte 0 having been filled
 * earlier.
 */
#include "pressure/model/pmwqprefs.h"

#include "catalogue/dromel.h"
#include "catalogue/vessel.h"
#include "core/binstream.h"

namespace {
const QString kRedundancyNone = QStringLiteral("PM_REDDCY_NONE");
const QString kRedundancyPumpComp = QStringLiteral("PM_REDDCY_PUMPCOMP");
const QString kRedundancyDromel = QStringLiteral("PM_REDDCY_DROMEL");

// The order of the value bytes after the redundancy string of the record: 4 to 10, then 3, 1, 2.
constexpr int kPrefsAfterString[] = {4, 5, 6, 7, 8, 9, 10};
} // namespace

void CPMWQPrefs::Clear() { m_Prefs.fill(Pair{}); }

void CPMWQPrefs::SetPrefValue(int n, bool value)
{
    if (IsIndex(n))
        m_Prefs[size_t(n)].value = value ? 1 : 0;
}

void CPMWQPrefs::SetPrefDisabled(int n, bool value)
{
    if (IsIndex(n))
        m_Prefs[size_t(n)].disabled = value ? 1 : 0;
}

void CPMWQPrefs::CopyFrom(const CPMWQPrefs* pOther)
{
    if (!pOther)
        return;
    Clear();
    m_Prefs = pOther->m_Prefs;
}

void CPMWQPrefs::SetRedundancyID(const QString& ID)
{
    if (ID.isNull())
        return;
    // Both flags are written on each call, so choosing one redundancy drops the other, and the
    // NONE ID, matching neither, clears both.
    SetPrefValue(ePrefRedundancyPumpCompressor, ID == kRedundancyPumpComp);
    SetPrefValue(ePrefRedundancyDromel, ID == kRedundancyDromel);
}

QString CPMWQPrefs::GetRedundancyID() const
{
    const bool pumps = GetPrefValue(ePrefRedundancyPumpCompressor);
    const bool unit = GetPrefValue(ePrefRedundancyDromel);
    if (!pumps && !unit)
        return kRedundancyNone;
    // The pumps win when both flags are set, a state that two SetPrefValue calls or a version 3
    // record can produce; IsRedundancy then accepts both IDs.
    return pumps ? kRedundancyPumpComp : kRedundancyDromel;
}

bool CPMWQPrefs::IsRedundancy(const QString& ID) const
{
    const bool pumps = GetPrefValue(ePrefRedundancyPumpCompressor);
    const bool unit = GetPrefValue(ePrefRedundancyDromel);
    return (ID == kRedundancyNone && !pumps && !unit) || (ID == kRedundancyPumpComp && pumps)
           || (ID == kRedundancyDromel && unit);
}

void CPMWQPrefs::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    out.WriteU8(m_Prefs[ePrefCombinedFunctions].value);
    // Read takes a string at this position in every version, so one must still be written; for
    // version 3 its content is ignored.
    WriteBinString(out, QString()); // the place of the former redundancy ID
    for (int n : kPrefsAfterString)
        out.WriteU8(m_Prefs[size_t(n)].value);
    out.WriteU8(m_Prefs[ePrefPumpBufferVessel].value);
    out.WriteU8(m_Prefs[ePrefRedundancyPumpCompressor].value);
    out.WriteU8(m_Prefs[ePrefRedundancyDromel].value);
}

bool CPMWQPrefs::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion)
        return false;
    QString redundancy;
    if (!in.ReadU8(m_Prefs[ePrefCombinedFunctions].value) || !ReadBinCString(in, redundancy))
        return false;
    // A text other than the three IDs leaves both flags as they stood before the call.
    if (version < 3) {
        // Older records kept the redundancy as text; both redundancies then meant the pumps'.
        if (redundancy == kRedundancyNone) {
            SetPrefValue(ePrefRedundancyPumpCompressor, false);
            SetPrefValue(ePrefRedundancyDromel, false);
        } else if (redundancy == kRedundancyPumpComp || redundancy == kRedundancyDromel) {
            SetPrefValue(ePrefRedundancyPumpCompressor, true);
            SetPrefValue(ePrefRedundancyDromel, false);
        }
    }
    for (int n : kPrefsAfterString)
        if (!in.ReadU8(m_Prefs[size_t(n)].value))
            return false;
    // Later versions only append: version 1 stops after preferences 4 to 10, version 2 adds
    // preference 3, version 3 adds 1 and 2. After a version 1 record, preference 3 keeps its prior
    // value.
    if (version >= 2 && !in.ReadU8(m_Prefs[ePrefPumpBufferVessel].value))
        return false;
    if (version >= 3
        && (!in.ReadU8(m_Prefs[ePrefRedundancyPumpCompressor].value) || !in.ReadU8(m_Prefs[ePrefRedundancyDromel].value)))
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------

CPMWQPrefsValidation::CPMWQPrefsValidation()
    : m_UnitRows{{2, 0}, {4, 1}, {8, 2}, {16, 3}, {32, 4}}, m_VesselRows{{0, 5}, {1, 6}},
      m_CombinationOrder{0, 1, 2, 4, 3, 5}
{
    // ResetMatrix walks m_CombinationOrder, so it has to run after the initialisers have filled
    // it.
    ResetMatrix();
}

int CPMWQPrefsValidation::GetRowIndex(const CData* pProduct) const
{
    const std::map<int, int>* rows = nullptr;
    int kind = 0;
    // dynamic_cast on a null pointer yields null, so a null product fails both tests and ends at
    // -1.
    if (const auto* vessel = dynamic_cast<const CDB_Vessel*>(pProduct)) {
        rows = &m_VesselRows;
        kind = vessel->GetVesselType();
    } else if (const auto* unit = dynamic_cast<const CDB_Dromel*>(pProduct)) {
        rows = &m_UnitRows;
        kind = unit->GetDromelType();
    } else {
        return -1;
    }
    const auto it = rows->find(kind);
    return it == rows->end() ? -1 : it->second;
}

void CPMWQPrefsValidation::ResetMatrix()
{
    // The combination keys are created here; Find never adds one, so a code outside the order
    // stays absent.
    m_Matrix.assign(kRowCount, {});
    for (auto& row : m_Matrix)
        for (int combination : m_CombinationOrder)
            row[combination] = Entry{};
}

CPMWQPrefsValidation::Entry* CPMWQPrefsValidation::Find(int row, int combination)
{
    if (row < 0 || row >= int(m_Matrix.size()))
        return nullptr;
    const auto it = m_Matrix[size_t(row)].find(combination);
    return it == m_Matrix[size_t(row)].end() ? nullptr : &it->second;
}

const CPMWQPrefsValidation::Entry* CPMWQPrefsValidation::Find(int row, int combination) const
{
    // The lookup itself modifies nothing, and its result goes back as a pointer to const.
    return const_cast<CPMWQPrefsValidation*>(this)->Find(row, combination);
}

void CPMWQPrefsValidation::SetEntry(int row, int combination, int pref, bool value)
{
    Entry* e = Find(row, combination);
    // The bound is ePrefCount rather than the entry's size, so the set flag at index 11 cannot be
    // written as a preference.
    if (!e || pref < 0 || pref >= CPMWQPrefs::ePrefCount)
        return;
    (*e)[size_t(pref)] = value ? 1 : 0;
    (*e)[kSetFlag] = 1;
}

void CPMWQPrefsValidation::SetForAllCombinations(int row, int pref, bool value)
{
    for (int combination : m_CombinationOrder)
        SetEntry(row, combination, pref, value);
}

void CPMWQPrefsValidation::MarkWhereNotCombined(int row, int pref)
{
    if (pref < 0 || pref >= CPMWQPrefs::ePrefCount)
        return;
    // Starting at 1 skips code 0, the first in the order. With byte 0 set only for code 1, the
    // codes 2, 4, 3 and 5 get the byte.
    for (size_t i = 1; i < m_CombinationOrder.size(); ++i)
        if (Entry* e = Find(row, m_CombinationOrder[i]); e && (*e)[0] == 0)
            (*e)[size_t(pref)] = 1;
}

bool CPMWQPrefsValidation::GetEntry(int row, int combination, int pref) const
{
    const Entry* e = Find(row, combination);
    // Index 11 is admitted because IsEntrySet reads the set flag through here.
    return e && pref >= 0 && pref <= kSetFlag && (*e)[size_t(pref)] != 0;
}

bool CPMWQPrefsValidation::IsCombinationPossible(int unitType) const
{
    const auto it = m_UnitRows.find(unitType);
    if (it == m_UnitRows.end())
        return false;
    // Unit type 8, for example, is searched in row 2, and one combination with byte 0 set is
    // enough.
    for (int combination : m_CombinationOrder)
        if (GetEntry(it->second, combination, CPMWQPrefs::ePrefCombinedFunctions))
            return true;
    return false;
}

void CPMWQPrefsValidation::CopyMatrixFrom(const CPMWQPrefsValidation* pOther)
{
    // The row maps and the order are the same in every object, so the matrix alone carries over
    // the state.
    if (pOther)
        m_Matrix = pOther->m_Matrix;
}
