/*
 * Holds a project's default product choices and calculation switches, and works out, stores and
 * reads them. SetDefaults asks the catalogue group by group, each choice narrowing the next query,
 * with the user's profile over the catalogue's first offer. SetID looks an ID up in its database
 * and leaves the entry alone when it is not found. CDS_ProjectParams owns the CPrjParams, adds the
 * module counter and further switches, and passes changes on to the database. Reading goes through
 * scratch values first, so parameters from a record that fails midway are not half taken.
 */
#include "project/prjparams.h"

#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/textdb.h"
#include "platform/settings.h"
#include "project/datastruct.h"
#include "project/defaultqueries.h"
#include "project/hydromodbase.h"
#include "project/techparam.h"

#include <QHash>

#include <climits>
#include <optional>
#include <vector>

TV_IMPLEMENT_CLASS(CDS_ProjectParams)

namespace {
using P = CPrjParams;

// An entry's number is both its position in kKeys and its place in the stored record. These
// asserts stop the build when an entry is added or moved in the middle, which would pair keys with
// the wrong entries and misread existing projects.
static_assert(P::DpCAbv50BdyMatID == 32 && P::CvBlw65FamilyID == 38 && P::PipeDistReturnSerieID == 54);
static_assert(P::ActuatorPowerSupplyID == 67 && P::SepTypeID == 69 && P::DpCBCValveAbv50PNID == 84);

// Null for the unused entries 33-37.
const char* const kKeys[P::kIDCount] = {
    "BvBlw65TypeID", "BvBlw65ConnectID", "BvBlw65VersionID", "BvBlw65PNID",
    "BvAbv50TypeID", "BvAbv50ConnectID", "BvAbv50VersionID", "BvAbv50PNID",
    "DpCBlw65TypeID", "DpCBlw65ConnectID", "DpCBlw65PNID",
    "DpCAbv50TypeID", "DpCAbv50ConnectID", "DpCAbv50PNID",
    "PipeCircSerieID", "PipeDistSupplySerieID",
    "CvBlw65TypeID", "CvBlw65ConnectID", "CvBlw65VersionID", "CvBlw65PNID",
    "CvAbv50TypeID", "CvAbv50ConnectID", "CvAbv50VersionID", "CvAbv50PNID",
    "BvBlw65FamilyID", "BvBlw65BdyMatID", "BvAbv50FamilyID", "BvAbv50BdyMatID",
    "DpCBlw65FamilyID", "DpCBlw65BdyMatID", "DpCBlw65VersionID", "DpCAbv50FamilyID", "DpCAbv50BdyMatID",
    nullptr, nullptr, nullptr, nullptr, nullptr,
    "CvBlw65FamilyID", "CvBlw65BdyMatID", "CvAbv50FamilyID", "CvAbv50BdyMatID",
    "PICvBlw65TypeID", "PICvBlw65FamilyID", "PICvBlw65BdyMatID", "PICvBlw65ConnectID", "PICvBlw65VersionID", "PICvBlw65PNID",
    "PICvAbv50TypeID", "PICvAbv50FamilyID", "PICvAbv50BdyMatID", "PICvAbv50ConnectID", "PICvAbv50VersionID", "PICvAbv50PNID",
    "PipeDistReturnSerieID",
    "BCvBlw65TypeID", "BCvBlw65FamilyID", "BCvBlw65BdyMatID", "BCvBlw65ConnectID", "BCvBlw65VersionID", "BCvBlw65PNID",
    "BCvAbv50TypeID", "BCvAbv50FamilyID", "BCvAbv50BdyMatID", "BCvAbv50ConnectID", "BCvAbv50VersionID", "BCvAbv50PNID",
    "ActuatorPowerSupplyID", "ActuatorInputSignalID",
    "SepTypeID", "SepFamilyID", "SepConnectID", "SepVersionID",
    "DpCBCValveBlw65TypeID", "DpCBCValveBlw65FamilyID", "DpCBCValveBlw65BdyMatID", "DpCBCValveBlw65ConnectID",
    "DpCBCValveBlw65VersionID", "DpCBCValveBlw65PNID",
    "DpCBCValveAbv50TypeID", "DpCBCValveAbv50FamilyID", "DpCBCValveAbv50BdyMatID", "DpCBCValveAbv50ConnectID",
    "DpCBCValveAbv50VersionID", "DpCBCValveAbv50PNID",
};

constexpr int kNetwork = 3; // context of the catalogue queries

bool IsIndex(int index) { return index >= 0 && index < P::kIDCount; }
bool IsPipeSeriesEntry(int index)
{
    return index == P::PipeCircSerieID || index == P::PipeDistSupplySerieID || index == P::PipeDistReturnSerieID;
}
// The connections above DN 50 that must not reach down to DN 50.
bool IsAbv50Connection(int index)
{
    return index == P::BvAbv50ConnectID || index == P::DpCAbv50ConnectID || index == P::CvAbv50ConnectID;
}

// The first ID text of a lookup entry read as a C integer; 0 for anything else.
int EntryNumber(const CData* p)
{
    const auto* e = dynamic_cast<const CDB_StringID*>(p);
    return e ? LeadingInt(e->GetID1()) : 0;
}
// The size key of a "DN_TAB" entry of the catalogue, or -1 when it is missing.
int SizeKey(const QString& ID)
{
    const CDataBase* cat = GetCatalogueDatabase();
    const CData* p = cat ? cat->Get(ID).MP : nullptr;
    return dynamic_cast<const CDB_StringID*>(p) ? EntryNumber(p) : -1;
}

// The object of a list's first entry, or an empty text.
QString FirstID(CSortedList& list)
{
    QString text;
    void* data = nullptr;
    return list.GetFirst(text, data) && data ? static_cast<CData*>(data)->GetID() : QString();
}
QString FirstID(CRankList& list)
{
    QString text;
    void* data = nullptr;
    return list.GetFirst(text, data) && data ? static_cast<CData*>(data)->GetID() : QString();
}

// The default groups, in the order they are computed. The slots are type, family, body
// material, connection, version and PN; -1 where the kind has no such entry.
using Kind = EProductKind;
enum class Range { Blw65, Abv50, Any };
struct Group {
    Kind kind;
    int cvKind;
    Range range;
    bool sizedTypes; // the type query is bounded by the group's sizes too
    int entries[6];
};
// The numbers serve three times: as index into Group::entries, as index into the filters, and cast
// to EChoiceLevel in RunQuery. Their order is also the order of the questions, so a slot's filters
// are those numbered below it.
enum Slot { kType, kFamily, kBdyMat, kConnect, kVersion, kPN };

// Both size ranges are here, those up to DN 50 first. The Dp controllers above DN 50 have no
// version entry, hence the -1: the slot is skipped and the PN query runs with an empty version
// filter.
const Group kBlw65Groups[] = {
    {Kind::BalancingValve, 0, Range::Blw65, true, {P::BvBlw65TypeID, P::BvBlw65FamilyID, P::BvBlw65BdyMatID, P::BvBlw65ConnectID, P::BvBlw65VersionID, P::BvBlw65PNID}},
    {Kind::DpController, 0, Range::Blw65, false, {P::DpCBlw65TypeID, P::DpCBlw65FamilyID, P::DpCBlw65BdyMatID, P::DpCBlw65ConnectID, P::DpCBlw65VersionID, P::DpCBlw65PNID}},
    {Kind::ControlValve, 1, Range::Blw65, true, {P::CvBlw65TypeID, P::CvBlw65FamilyID, P::CvBlw65BdyMatID, P::CvBlw65ConnectID, P::CvBlw65VersionID, P::CvBlw65PNID}},
    {Kind::ControlValve, 2, Range::Blw65, true, {P::PICvBlw65TypeID, P::PICvBlw65FamilyID, P::PICvBlw65BdyMatID, P::PICvBlw65ConnectID, P::PICvBlw65VersionID, P::PICvBlw65PNID}},
    {Kind::ControlValve, 3, Range::Blw65, true, {P::BCvBlw65TypeID, P::BCvBlw65FamilyID, P::BCvBlw65BdyMatID, P::BCvBlw65ConnectID, P::BCvBlw65VersionID, P::BCvBlw65PNID}},
    {Kind::ControlValve, 7, Range::Blw65, false, {P::DpCBCValveBlw65TypeID, P::DpCBCValveBlw65FamilyID, P::DpCBCValveBlw65BdyMatID, P::DpCBCValveBlw65ConnectID, P::DpCBCValveBlw65VersionID, P::DpCBCValveBlw65PNID}},
    {Kind::BalancingValve, 0, Range::Abv50, true, {P::BvAbv50TypeID, P::BvAbv50FamilyID, P::BvAbv50BdyMatID, P::BvAbv50ConnectID, P::BvAbv50VersionID, P::BvAbv50PNID}},
    {Kind::DpController, 0, Range::Abv50, false, {P::DpCAbv50TypeID, P::DpCAbv50FamilyID, P::DpCAbv50BdyMatID, P::DpCAbv50ConnectID, -1, P::DpCAbv50PNID}},
    {Kind::ControlValve, 1, Range::Abv50, true, {P::CvAbv50TypeID, P::CvAbv50FamilyID, P::CvAbv50BdyMatID, P::CvAbv50ConnectID, P::CvAbv50VersionID, P::CvAbv50PNID}},
    {Kind::ControlValve, 2, Range::Abv50, true, {P::PICvAbv50TypeID, P::PICvAbv50FamilyID, P::PICvAbv50BdyMatID, P::PICvAbv50ConnectID, P::PICvAbv50VersionID, P::PICvAbv50PNID}},
    {Kind::ControlValve, 3, Range::Abv50, true, {P::BCvAbv50TypeID, P::BCvAbv50FamilyID, P::BCvAbv50BdyMatID, P::BCvAbv50ConnectID, P::BCvAbv50VersionID, P::BCvAbv50PNID}},
};
// After the pipe series and the actuators.
const Group kLateGroups[] = {
    {Kind::Separator, 0, Range::Any, false, {P::SepTypeID, P::SepFamilyID, -1, P::SepConnectID, P::SepVersionID, -1}},
    {Kind::ControlValve, 7, Range::Abv50, false, {P::DpCBCValveAbv50TypeID, P::DpCBCValveAbv50FamilyID, P::DpCBCValveAbv50BdyMatID, P::DpCBCValveAbv50ConnectID, P::DpCBCValveAbv50VersionID, P::DpCBCValveAbv50PNID}},
};

// The query of one slot of a group, with the IDs already chosen before it as filters.
int RunQuery(const CDefaultProductQueries& q, const Group& g, int slot, const QString (&f)[6], int lo, int hi,
             CSortedList& l)
{
    // Type queries of groups without sizedTypes run from 0 to INT_MAX; their later slots are
    // bounded by lo and hi. For the DpCBlw65 entries the type is thus chosen from all sizes, but
    // family, body material, connection, version and PN only up to the DN 50 key.
    const bool sized = slot != kType || g.sizedTypes;
    const SChoiceRequest r{.kind = g.kind,
                           .type = f[kType],
                           .family = f[kFamily],
                           .bodyMaterial = f[kBdyMat],
                           .connect = f[kConnect],
                           .version = f[kVersion],
                           .context = kNetwork,
                           .minSize = sized ? lo : 0,
                           .maxSize = sized ? hi : INT_MAX,
                           .excludeFixedOrifice = true,
                           .excludeMeasuringValve = true,
                           .cvKind = g.cvKind};
    return q.GetChoiceList(&l, EChoiceLevel(slot), r);
}

// What the catalogue's answers to the default-product queries depend on besides the filters:
// the catalogue itself (another one, reloaded, grown or thinned) and the switches that show
// hidden, all or withdrawn products. A change of any makes the kept answers stale.
struct SCatalogueState {
    const CDefaultProductQueries* queries = nullptr;
    quint64 removalStamp = 0;
    quint64 generation = 0;
    int objectCount = 0;
    bool showEverything = false;
    bool hiddenProducts = false;
    bool oldValves = false;
    bool operator==(const SCatalogueState&) const = default;
};

SCatalogueState CurrentCatalogueState(const CDefaultProductQueries* q)
{
    SCatalogueState s;
    s.queries = q;
    if (const CDataBase* cat = GetCatalogueDatabase()) {
        s.removalStamp = cat->GetRemovalStamp();
        s.generation = cat->GetGeneration();
        s.objectCount = cat->GetObjectCount();
        s.showEverything = cat->IsShowEverything();
    }
    s.hiddenProducts = AppServices().IsHiddenProductsMode();
    s.oldValves = IsShowOldValves();
    return s;
}

// The first ID each group query offered (nullopt: an empty list), by group, slot and filters,
// for one catalogue state: every new project asks the same questions several times (its
// parameters, the batch selection's catalogue defaults, once per Init).
class CQueryMemo {
public:
    // The memo of the current state, emptied when the state moved on.
    static CQueryMemo& For(const CDefaultProductQueries* q)
    {
        // One memo serves the whole program and lives until its end, so the returned reference
        // stays valid. The state is taken anew on each call: a switch changed between two slots
        // already empties the answers.
        static CQueryMemo memo;
        const SCatalogueState now = CurrentCatalogueState(q);
        if (!(now == memo.m_State)) {
            memo.m_State = now;
            memo.m_Answers.clear();
        }
        return memo;
    }
    // The first ID of the slot's list, run only when not asked before under these filters.
    std::optional<QString> FirstOf(const CDefaultProductQueries& q, const Group& g, int slot,
                                   const QString (&f)[6], int lo, int hi)
    {
        // The group's address identifies it, which works because the groups sit in constant
        // arrays. The bounds lo and hi are left out, as they follow from the group's range and the
        // catalogue's sizes. For slot 2 the key holds the address, 2, the type and the family;
        // later filters are still empty at that point.
        QString key = QString::number(quintptr(&g)) + u'|' + QString::number(slot);
        for (int i = 0; i < slot; ++i)
            key += u'|' + f[i];
        const auto it = m_Answers.constFind(key);
        if (it != m_Answers.constEnd())
            return *it;
        CSortedList list;
        RunQuery(q, g, slot, f, lo, hi, list);
        // An empty list is remembered as nullopt, so it is not queried again, and SetDefaults can
        // tell it from an ID and leave the entry alone.
        const std::optional<QString> first = list.GetCount() == 0 ? std::nullopt : std::optional<QString>(FirstID(list));
        m_Answers.insert(key, first);
        return first;
    }

private:
    SCatalogueState m_State;
    QHash<QString, std::optional<QString>> m_Answers;
};

} // namespace

// ---- CPrjParams ------------------------------------------------------------------------------

const QString& CPrjParams::ProfileSection()
{
    static const QString section = QStringLiteral("DialogTechParam");
    return section;
}

CPrjParams::CPrjParams(CDS_ProjectParams* pOwner) : m_pOwner(pOwner) { SetDefaults(false); }

CPrjParams::CPrjParams(CDS_ProjectParams* pOwner, bool computeDefaults) : m_pOwner(pOwner)
{
    if (computeDefaults)
        SetDefaults(false);
}

// Takes the fields as they are, with no lookup, no checks and no modified mark, unlike CopyTo. The
// owner is kept: the other object may belong to another CDS_ProjectParams or, like the scratch
// object of its Read, to none, and later changes must still be reported to this one's own.
void CPrjParams::AssignFrom(const CPrjParams& other)
{
    CDS_ProjectParams* owner = m_pOwner;
    m_bIDOffered = other.m_bIDOffered;
    m_arIDs = other.m_arIDs;
    m_iUseKelValves = other.m_iUseKelValves;
    m_iOnOffControl = other.m_iOnOffControl;
    m_iFurtherSwitch = other.m_iFurtherSwitch;
    m_ucActrAutoSelect = other.m_ucActrAutoSelect;
    m_ucActrByPackage = other.m_ucActrByPackage;
    m_iActrFailSafe = other.m_iActrFailSafe;
    m_ucVersion = other.m_ucVersion;
    m_ucHMCalcMode = other.m_ucHMCalcMode;
    m_pOwner = owner;
}

QString CPrjParams::GetKey(int index)
{
    return IsIndex(index) && kKeys[index] ? QString::fromLatin1(kKeys[index]) : QString();
}

void CPrjParams::MarkModified() const
{
    if (m_pOwner)
        m_pOwner->MarkModified();
}

// Puts an ID into an entry if its database knows it. An empty or unknown ID leaves the earlier
// choice in place, so this cannot clear an entry.
void CPrjParams::SetID(int index, const QString& ID)
{
    if (!IsIndex(index) || ID.isEmpty())
        return;
    m_bIDOffered = true;
    CDataBase* pDB = IsPipeSeriesEntry(index) ? GetUserPipeDatabase() : GetCatalogueDatabase();
    const IDPTR found = pDB ? pDB->Get(ID) : _NULL_IDPTR;
    if (!found.MP)
        return;
    // A connection is refused when its Size2 is not above DN 50. If the DN_50 entry reads as 50, a
    // Size2 of 50 returns here and 65 goes on. Without a DN_50 entry, or with a Size2 that is no
    // CDB_StringID, the test is passed over.
    if (IsAbv50Connection(index)) {
        if (auto* conn = dynamic_cast<CDB_Connect*>(found.MP)) {
            const CData* size2 = conn->GetSize2IDPtr().MP;
            const int dn50 = SizeKey(QStringLiteral("DN_50"));
            if (dynamic_cast<const CDB_StringID*>(size2) && dn50 >= 0 && EntryNumber(size2) <= dn50)
                return;
        }
    }
    sID& entry = m_arIDs[size_t(index)];
    if (entry.IDPtr.ID == found.ID)
        return;
    entry.IDPtr = found;
    entry.iNum = EntryNumber(found.MP);
    MarkModified();
}

IDPTR CPrjParams::GetID(int index) const { return IsIndex(index) ? m_arIDs[size_t(index)].IDPtr : _NULL_IDPTR; }

QString CPrjParams::GetIDStr(int index) const { return IsIndex(index) ? m_arIDs[size_t(index)].IDPtr.ID : QString(); }

int CPrjParams::GetIDNum(int index) const { return IsIndex(index) ? m_arIDs[size_t(index)].iNum : 0; }

// Entries are not cleared first, so a query with an empty list leaves what was there. The steps
// run in order: valve groups, pipe series, actuators, late groups. Without product queries only
// the pipe series and the two actuator selection switches are set.
void CPrjParams::SetDefaults(bool catalogueOnly)
{
    const CDefaultProductQueries* q = GetDefaultProductQueries();
    // The section read once: nothing below writes what it reads afterwards.
    std::optional<settings::CProfileSnapshot> profile;
    if (!catalogueOnly)
        profile.emplace(ProfileSection());
    // Dereferences profile, which is empty when catalogueOnly is set, so callers must test
    // catalogueOnly first.
    auto fromProfile = [&](const char* key, const QString& candidate) {
        return profile->GetString(QString::fromLatin1(key), candidate);
    };
    // Takes a candidate list's first entry, the profile over it unless catalogueOnly.
    auto choose = [&](int index, const std::optional<QString>& candidate) {
        // The candidate stands in when the profile has no value for the key. A profile ID that
        // SetID refuses leaves the entry as it was, without another try with the candidate.
        if (candidate)
            SetID(index, catalogueOnly ? *candidate : fromProfile(kKeys[index], *candidate));
    };
    const int dn50 = SizeKey(QStringLiteral("DN_50"));
    const int dn65 = SizeKey(QStringLiteral("DN_65"));
    auto runGroup = [&](const Group& g) {
        int lo = 0, hi = INT_MAX;
        if (g.range == Range::Blw65)
            hi = dn50;
        else if (g.range == Range::Abv50)
            lo = dn65;
        QString filters[6];
        for (int slot = kType; slot <= kPN; ++slot) {
            const int index = g.entries[slot];
            if (index < 0)
                continue;
            choose(index, CQueryMemo::For(q).FirstOf(*q, g, slot, filters, lo, hi));
            // Reads the entry back instead of using the candidate, because the profile may have
            // overridden it or SetID refused it. The next slot is thus asked for products that fit
            // the actual choice.
            filters[slot] = GetIDStr(index);
        }
    };
    if (q) {
        for (const Group& g : kBlw65Groups)
            runGroup(g);
    }

    // Pipe series: the project's default series, else the first one offered.
    QString series;
    CDataBase* project = m_pOwner ? m_pOwner->GetDB() : GetProjectDatabase();
    if (const CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(project))
        series = tech->GetDefaultPipeSeries().ID;
    if (series.isEmpty() && q) {
        CRankList list;
        q->GetPipeSerieList(&list, kNetwork);
        series = FirstID(list);
    }
    if (catalogueOnly) {
        SetID(PipeCircSerieID, series);
        SetID(PipeDistSupplySerieID, series);
        SetID(PipeDistReturnSerieID, series);
    } else {
        SetID(PipeCircSerieID, fromProfile(kKeys[PipeCircSerieID], series));
        // The older single distribution key moves to the supply key once.
        const QString section = ProfileSection();
        const QString old = QStringLiteral("PipeDistSerieID");
        if (profile->Has(old)) {
            // The old value replaces whatever the supply key held. Removing the old key makes the
            // next run take the other branch, so a later choice under the supply key is not
            // overwritten again.
            const QString value = settings::GetProfileString(section, old);
            settings::WriteProfileString(section, GetKey(PipeDistSupplySerieID), value);
            settings::RemoveProfileValue(section, old);
            SetID(PipeDistSupplySerieID, value);
        } else {
            SetID(PipeDistSupplySerieID, fromProfile(kKeys[PipeDistSupplySerieID], series));
        }
        SetID(PipeDistReturnSerieID, fromProfile(kKeys[PipeDistReturnSerieID], series));
    }

    // Actuators: the choices of every actuator of the catalogue.
    if (q) {
        const CDataBase* cat = GetCatalogueDatabase();
        CTable* actuators = cat ? dynamic_cast<CTable*>(cat->Get(QStringLiteral("ACTUATOR_TAB")).MP) : nullptr;
        CRankList supplies;
        // The list only tells whether there is a power supply to choose at all; the candidate is a
        // fixed ID, which SetID drops if the catalogue has no such object. This must come before
        // the input signals, whose query is filtered by the supply stored here.
        if (q->GetActPowerSupplyList(&supplies, actuators, kNetwork) > 0) {
            const QString candidate = QStringLiteral("POW_24VAC");
            SetID(ActuatorPowerSupplyID, catalogueOnly ? candidate : fromProfile(kKeys[ActuatorPowerSupplyID], candidate));
        }
        CRankList inputSignals;
        if (q->GetActInputSignalList(&inputSignals, actuators, GetIDStr(ActuatorPowerSupplyID), kNetwork) > 0) {
            // The first signal numbered 0, else the first one.
            QString candidate = FirstID(inputSignals);
            QString text;
            void* data = nullptr;
            // Walks the list in its own order and stops at the first match. With signals numbered
            // 2, 0, 1 the second is taken; with 2, 1 none matches and the first stays the
            // candidate.
            for (int more = inputSignals.GetFirst(text, data); more; more = inputSignals.GetNext(text, data)) {
                const auto* entry = dynamic_cast<const CDB_StringID*>(static_cast<CData*>(data));
                if (entry && LeadingInt(entry->GetID1()) == 0) {
                    candidate = entry->GetID();
                    break;
                }
            }
            SetID(ActuatorInputSignalID, catalogueOnly ? candidate : fromProfile(kKeys[ActuatorInputSignalID], candidate));
        }
        CRankList failSafe;
        if (q->GetActFailSafeList(&failSafe, actuators, nullptr, GetIDStr(ActuatorPowerSupplyID),
                                  GetIDStr(ActuatorInputSignalID), 0) > 0)
            SetActuatorFailSafe(catalogueOnly ? 0 : profile->GetInt(QStringLiteral("ActuatorFailSafe"), 0));
    }
    // Both switches are on by default: in the profile, a missing key reads as 1 and any value but
    // 0 means on.
    if (catalogueOnly) {
        SetActuatorAutomaticallySelected(true);
        SetActuatorSelectedByPackage(true);
    } else {
        SetActuatorAutomaticallySelected(profile->GetInt(QStringLiteral("ActuatorAutomaticallySelect"), 1) != 0);
        SetActuatorSelectedByPackage(profile->GetInt(QStringLiteral("ActuatorSelectedByPackage"), 1) != 0);
    }

    if (q) {
        for (const Group& g : kLateGroups)
            runGroup(g);
    }
}

// Copies entry by entry through SetID, so each ID is looked up again and the target's owner hears
// of a change. An entry empty here leaves the target's entry as it is, so the result need not
// equal the source.
void CPrjParams::CopyTo(CPrjParams* pTarget) const
{
    if (!pTarget || pTarget == this)
        return;
    for (int i = 0; i < kIDCount; ++i)
        pTarget->SetID(i, GetIDStr(i));
    pTarget->SetFurtherSwitch(m_iFurtherSwitch);
    pTarget->SetOnOffControl(m_iOnOffControl);
    pTarget->SetActuatorAutomaticallySelected(m_ucActrAutoSelect != 0);
    pTarget->SetActuatorSelectedByPackage(m_ucActrByPackage != 0);
    pTarget->SetActuatorFailSafe(m_iActrFailSafe);
    pTarget->m_ucHMCalcMode = m_ucHMCalcMode;
}

// Writes the newest layout, whatever version was read. The count goes before the texts so that a
// reader can find the fields behind them; unused entries are written too, to keep the places of
// those after them.
void CPrjParams::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    out.WriteI32(kIDCount);
    for (const sID& e : m_arIDs)
        WriteBinString(out, e.IDPtr.ID);
    out.WriteI32(m_iFurtherSwitch);
    out.WriteI32(m_iOnOffControl);
    out.WriteU8(m_ucActrAutoSelect);
    out.WriteU8(m_ucActrByPackage);
    out.WriteI32(m_iActrFailSafe);
    out.WriteU8(m_ucHMCalcMode);
}

// Reads a record of version 1 up to kVersion. False means a short stream or a version, count or
// text that is not accepted, with no member changed.
bool CPrjParams::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version == 0 || version > kVersion)
        return false;
    // Versions 1 to 3 store no count: version 1 has 16 texts, versions 2 and 3 have 32. From
    // version 4 the count is in the stream.
    qint32 count = version == 1 ? 16 : version <= 3 ? 32 : 0;
    if (version >= 4 && !in.ReadI32(count))
        return false;
    // Every text takes at least its 4-byte count.
    if (count < 0 || qint64(count) * 4 > in.Remaining())
        return false;
    // Read whole before anything is taken, so that a damaged record changes nothing.
    std::vector<QString> texts(kIDCount);
    // Counts entries, while k counts stored texts; the two part once texts are dropped. In a
    // version 3 record texts 0 to 15 fill entries 0 to 15, texts 16 to 23 are dropped and texts 24
    // to 31 fill entries 16 to 23.
    int index = 0;
    for (qint32 k = 0; k < count; ++k) {
        QString text;
        if (!ReadBinString(in, text, kBinIDCapacity))
            return false;
        // Up to version 5 the stored texts 16 to 23 belong to no entry.
        if (version <= 5 && k >= 16 && k <= 23)
            continue;
        // Texts beyond the last entry are read and dropped.
        if (index < kIDCount)
            texts[size_t(index)] = text;
        // After this step index points past the entry just filled, so 54 below means that entries
        // 0 to 53 are there. Version 7 adds entry 54, the return pipe series, and ends at 55.
        ++index;
        // Older versions end their list after the last entry they knew.
        if ((version < 7 && index == 54) || (version < 8 && index == 55))
            break;
    }
    // Start values for fields an older record lacks: below version 8 the actuator settings and
    // below version 9 the calculation mode stay as the object has them. The other two are in every
    // version.
    qint32 further = 0, onOff = 0, failSafe = m_iActrFailSafe;
    quint8 autoSelect = m_ucActrAutoSelect, byPackage = m_ucActrByPackage, calcMode = m_ucHMCalcMode;
    if (!in.ReadI32(further) || !in.ReadI32(onOff))
        return false;
    // Versions 1 and 2 store zero for on-off control.
    if (version <= 2)
        onOff = onOff == 0 ? 1 : 0;
    if (version >= 8 && !(in.ReadU8(autoSelect) && in.ReadU8(byPackage) && in.ReadI32(failSafe)))
        return false;
    if (version >= 9 && !in.ReadU8(calcMode))
        return false;

    // No read is left that could fail. SetID passes over empty and unknown IDs, so entries an old
    // record does not cover keep their present values: a version 1 record can touch entries 0 to
    // 15 only.
    m_ucVersion = version;
    for (int i = 0; i < kIDCount; ++i)
        SetID(i, texts[size_t(i)]);
    m_iFurtherSwitch = further;
    m_iOnOffControl = onOff;
    m_ucActrAutoSelect = autoSelect;
    m_ucActrByPackage = byPackage;
    m_iActrFailSafe = failSafe;
    m_ucHMCalcMode = calcMode;
    return true;
}

// Like the setters after it, compares first, so that storing the value already held does not mark
// the database modified.
void CPrjParams::SetUseKelValves(int v)
{
    if (m_iUseKelValves != v) {
        m_iUseKelValves = v;
        MarkModified();
    }
}

void CPrjParams::SetOnOffControl(int v)
{
    if (m_iOnOffControl != v) {
        m_iOnOffControl = v;
        MarkModified();
    }
}

void CPrjParams::SetFurtherSwitch(int v)
{
    if (m_iFurtherSwitch != v) {
        m_iFurtherSwitch = v;
        MarkModified();
    }
}

void CPrjParams::SetActuatorAutomaticallySelected(bool b)
{
    if (m_ucActrAutoSelect != quint8(b)) {
        m_ucActrAutoSelect = quint8(b);
        MarkModified();
    }
}

void CPrjParams::SetActuatorSelectedByPackage(bool b)
{
    if (m_ucActrByPackage != quint8(b)) {
        m_ucActrByPackage = quint8(b);
        MarkModified();
    }
}

void CPrjParams::SetActuatorFailSafe(int v)
{
    if (m_iActrFailSafe != v) {
        m_iActrFailSafe = v;
        MarkModified();
    }
}

// ---- CDS_ProjectParams -----------------------------------------------------------------------

CDS_ProjectParams::CDS_ProjectParams(CDataBase* pDB, const QString& ID) : CData(pDB, ID)
{
    MarkModified();
    // The CPrjParams constructor already calls back on this object while m_pPrjParams is still
    // null. That works because it uses just GetDB and MarkModified, and neither touches
    // m_pPrjParams; MarkModified must stay that way.
    m_pPrjParams = std::make_unique<CPrjParams>(this);
}

CDS_ProjectParams::~CDS_ProjectParams() = default;

void CDS_ProjectParams::MarkModified() const
{
    if (GetDB())
        GetDB()->Modified();
}

void CDS_ProjectParams::Copy(CData* pTarget) const
{
    auto* target = dynamic_cast<CDS_ProjectParams*>(pTarget);
    if (!target || target == this)
        return;
    CData::Copy(target);
    target->SetNextModuleUid(m_usNextModuleUid);
    target->SetSafetyFactor(m_dSafetyFactor);
    target->SetFreezeHMCalc(IsFreezeHMCalc());
    target->SetKordelCompatible(IsKordelCompatible());
    target->SetAutoCheckHM(IsAutoCheckHM());
    m_pPrjParams->CopyTo(target->m_pPrjParams.get());
}

void CDS_ProjectParams::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CData::Write(out);
    out.WriteU16(m_usNextModuleUid);
    m_pPrjParams->Write(out);
    WriteBinDouble(out, m_dSafetyFactor);
    out.WriteU8(m_ucKordelCompatible);
    out.WriteU8(m_ucFreezeHMCalc);
    out.WriteU8(m_ucAutoCheckHM);
}

bool CDS_ProjectParams::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion || !CData::Read(in))
        return false;
    quint16 uid = 0;
    if (!in.ReadU16(uid))
        return false;
    // Read into a copy of the defaults, so that a failed read leaves them as they were.
    CPrjParams params(nullptr, false);
    // Seeded with the present values, so fields missing from an older record survive the
    // AssignFrom below. Having no owner, the scratch object marks no database modified while it
    // reads.
    params.AssignFrom(*m_pPrjParams);
    double factor = m_dSafetyFactor;
    quint8 kordel = m_ucKordelCompatible;
    // Each version added to the end of the record: 1 has the module counter, 2 the product
    // defaults, 3 the safety factor, 4 the Kordel byte, 5 the two remaining switches. A version 3
    // record stops after the factor and the later members keep their values.
    if (version >= 2 && !params.Read(in))
        return false;
    if (version >= 3 && !ReadBinDouble(in, factor))
        return false;
    if (version >= 4 && !in.ReadU8(kordel))
        return false;
    quint8 freeze = m_ucFreezeHMCalc;
    quint8 autoCheck = m_ucAutoCheckHM;
    if (version >= 5 && !(in.ReadU8(freeze) && in.ReadU8(autoCheck)))
        return false;
    // The file's own version outranks the stored byte: in a file older than
    // kFirstKordelFileVersion the flag is forced to 0. Without a database, or with a version text
    // that is no number, fileVersion is 0 and the rule is skipped.
    const int fileVersion = GetDB() ? GetDB()->GetVersion().toInt() : 0;
    if (fileVersion > 0 && fileVersion < kFirstKordelFileVersion)
        kordel = 0;
    m_usNextModuleUid = uid;
    m_pPrjParams->AssignFrom(params);
    m_dSafetyFactor = factor;
    m_ucKordelCompatible = kordel;
    // Stored bytes are brought to 0 or 1, because the setters compare with quint8(b): a kept 2
    // would make SetFreezeHMCalc(true) look like a change.
    if (version >= 5) {
        m_ucFreezeHMCalc = freeze != 0 ? 1 : 0;
        m_ucAutoCheckHM = autoCheck != 0 ? 1 : 0;
    }
    m_bStoredSwitches = version >= 5;
    return true;
}

// Numbers the objects of a table that have uid 0 and goes down into modules; existing numbers
// stay. With the counter at 7, a module and its two plain children, all at 0, get 7, 8 and 9, and
// the next object gets 10.
void CDS_ProjectParams::AssignModuleUids(CTable* pTable)
{
    if (!pTable)
        return;
    // Collected first: the walk of a table cannot nest in the table's own iteration.
    std::vector<CData*> children;
    for (int i = 0; i < pTable->GetChildren().GetCount(); ++i)
        children.push_back(pTable->GetChildren().At(i));
    for (CData* child : children) {
        CHydroModBase* hm = AsHydroMod(child);
        if (!hm)
            continue;
        if (hm->GetUid() == 0)
            hm->SetUid(TakeNextModuleUid());
        if (hm->IsaModule())
            AssignModuleUids(hm);
    }
}

void CDS_ProjectParams::SetNextModuleUid(quint16 uid)
{
    if (m_usNextModuleUid != uid) {
        m_usNextModuleUid = uid;
        MarkModified();
    }
}

// Hands out the present counter and moves it on by one through the setter, which marks the
// database modified so that the new counter is saved with the numbers given.
quint16 CDS_ProjectParams::TakeNextModuleUid()
{
    const quint16 uid = m_usNextModuleUid;
    SetNextModuleUid(quint16(uid + 1));
    return uid;
}

void CDS_ProjectParams::SetSafetyFactor(double f)
{
    if (m_dSafetyFactor != f) {
        m_dSafetyFactor = f;
        MarkModified();
    }
}

void CDS_ProjectParams::SetFreezeHMCalc(bool b)
{
    if (m_ucFreezeHMCalc != quint8(b)) {
        m_ucFreezeHMCalc = quint8(b);
        MarkModified();
    }
}

void CDS_ProjectParams::SetKordelCompatible(bool b)
{
    if (m_ucKordelCompatible != quint8(b)) {
        m_ucKordelCompatible = quint8(b);
        MarkModified();
    }
}

void CDS_ProjectParams::SetAutoCheckHM(bool b)
{
    if (m_ucAutoCheckHM != quint8(b)) {
        m_ucAutoCheckHM = quint8(b);
        MarkModified();
    }
}

// Null when there is no catalogue or its class does not offer the queries; SetDefaults checks for
// this before it asks anything.
CDefaultProductQueries* GetDefaultProductQueries() { return dynamic_cast<CDefaultProductQueries*>(GetCatalogueDatabase()); }
