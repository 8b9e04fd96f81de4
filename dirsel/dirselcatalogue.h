#pragma once
// The small catalogue helpers of the direct selection: texts by id, the valve-coefficient label,
// tables by ID, the set sub-categories, a type's product table, a table's children as a list (a
// table's own cursor cannot serve two walks at once), the C library's leading-number readings of
// the ID texts, and the two insertions of ordered lists. All read the catalogue only.

#include "core/appservices.h"
#include "core/data.h"
#include "core/database.h"
#include "core/table.h"
#include "catalogue/values.h"
#include "core/units.h"

#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

inline QString DirSelText(int id) { return AppServices().LoadLocalizedString(id); }

// Text 22839 "Kvs" while the valve-coefficient unit is the first one, else 22840 "Cv".
inline QString DirSelValveCoefficientLabel()
{
    const CUnitDatabase* units = GetUnitDB();
    return DirSelText(units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0 ? 22840 : 22839);
}

// The table of the ID in the database; null for an empty ID, a missing object or another class.
inline CTable* DirSelTable(CDataBase* db, const QString& ID)
{
    return db && !ID.isEmpty() ? dynamic_cast<CTable*>(db->Get(ID).MP) : nullptr;
}

// The sub-categories whose families list the products sold in sets; the combined valves' set
// is a control valve set like the others.
inline bool DirSelIsSetSubCategory(const QString& ID)
{
    return ID == QLatin1String("CATEG_DPCONTRSET") || ID == QLatin1String("CATEG_CVACTSET") ||
           ID == QLatin1String("CATEG_BALCTRLVALVSET") || ID == QLatin1String("CATEG_PICTRLVALVSET") ||
           ID == QLatin1String("CATEG_DPCBCVSET");
}

// The products of a type entry: the table its second ID names. The catalogue's older kinds write
// NO_ID there for the kind's own table (the individual selection reads them so too), which is then
// taken; null when there is neither.
inline CTable* DirSelTypeProducts(CDataBase* db, const CDB_StringID* type)
{
    if (!type)
        return nullptr;
    if (CTable* own = DirSelTable(db, type->GetID2()))
        return own;
    static const char* const kindTables[][2] = {{"RVTYPE_TAB", "REGVALV_TAB"},  {"DPCTYPE_TAB", "DPCONTR_TAB"},
                                                {"ACTTYPE_TAB", "ACTUATOR_TAB"}, {"SHUTTYPE_TAB", "SHUTOFF_TAB"},
                                                {"AIRVTYPE_TAB", "AIRVENT_TAB"}, {"SEPTYPE_TAB", "SEPARATOR_TAB"}};
    const CTable* owner = type->GetOwnerTable();
    for (const auto& kind : kindTables)
        if (owner && owner->GetID() == QLatin1String(kind[0]))
            return DirSelTable(db, QString::fromLatin1(kind[1]));
    return nullptr;
}

// The children of the table in its order (by ID); empty for no table.
inline std::vector<CData*> DirSelChildren(CTable* table)
{
    std::vector<CData*> out;
    if (!table)
        return out;
    for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext())
        out.push_back(ref.MP);
    return out;
}

// wtoi: the leading decimal integer after blanks, 0 when there is none.
inline int DirSelWtoi(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    while (end < t.size() && t[end].isDigit())
        ++end;
    return t.left(end).toInt();
}

// _wtof: the longest leading decimal number after blanks, 0 when there is none.
inline double DirSelWtof(const QString& text)
{
    const QString t = text.trimmed();
    for (qsizetype n = t.size(); n > 0; --n) {
        bool ok = false;
        const double value = t.left(n).toDouble(&ok);
        if (ok)
            return value;
    }
    return 0.0;
}

// Ascending by key; the new entry goes before the entries of an equal key (a later one first).
template <typename T>
void DirSelInsertBeforeEqual(std::vector<std::pair<double, T>>& list, double key, T value)
{
    const auto at = std::lower_bound(list.begin(), list.end(), key, [](const auto& e, double k) { return e.first < k; });
    list.insert(at, {key, std::move(value)});
}

// Ascending by key; the new entry goes after the entries of an equal key (table order kept).
template <typename T>
void DirSelInsertAfterEqual(std::vector<std::pair<double, T>>& list, double key, T value)
{
    const auto at = std::upper_bound(list.begin(), list.end(), key, [](double k, const auto& e) { return k < e.first; });
    list.insert(at, {key, std::move(value)});
}
