// The catalogue's named choice queries: one per kind and level, each the request of its
// arguments handed to CKelDatabase::GetChoiceList, which answers them all.

#include "selection/keldatabase.h"

#include <climits>

// Its own namespace: the unity build puts this file beside others with helpers of these names.
namespace choices {
// The IDs chosen above the level listed, in the cascade's order; a level without one is open.
struct SChosen {
    // Most callers fill this by position, so the order of the members is part of the contract. All
    // five are strings: swapping two would still compile and would silently filter one level by
    // another level's ID. The empty defaults let a caller stop after the last level chosen.
    QString type = {}, family = {}, bodyMaterial = {}, connect = {}, version = {};
};

// Sets what every product kind shares. Fields not named here keep the defaults of SChoiceRequest,
// and the helpers below overwrite those their kind needs. C++ requires designated initialisers to
// follow the declaration order of the members, so a reordering there has to be repeated here.
SChoiceRequest Request(EProductKind kind, const SChosen& chosen, int context, int minSize, int maxSize)
{
    return {.kind = kind,
            .type = chosen.type,
            .family = chosen.family,
            .bodyMaterial = chosen.bodyMaterial,
            .connect = chosen.connect,
            .version = chosen.version,
            .context = context,
            .minSize = minSize,
            .maxSize = maxSize};
}

// Starts from the shared request and adds the one restriction that every query of this kind
// carries. The two exclusion flags are not set here, because only the type query takes them.
SChoiceRequest Bv(const SChosen& chosen, int context, int minSize, int maxSize, bool measuringOnly)
{
    SChoiceRequest r = Request(EProductKind::BalancingValve, chosen, context, minSize, maxSize);
    r.measuringOnly = measuringOnly;
    return r;
}

// Adds the location to the shared request. It is the first parameter here, before the chosen IDs,
// and like the context it is an int, so the compiler does not notice if the two are swapped.
SChoiceRequest DpC(int location, const SChosen& chosen, int context, int minSize, int maxSize)
{
    SChoiceRequest r = Request(EProductKind::DpController, chosen, context, minSize, maxSize);
    r.dpcLocation = location;
    return r;
}

// The control valves of a kind with the requests on their control properties.
struct SCvAsked {
    // Also filled by position, in the order kind, flag, valve function, property type, control
    // type. Four of the five are ints, so a mix-up compiles without complaint.
    int kind;
    bool ctrlTypeFlag;
    int valveFunction, ctrlPropType, ctrlType;
};

SChoiceRequest Cv(const SCvAsked& asked, const SChosen& chosen, int context, int minSize, int maxSize)
{
    // The request has two kinds: the product kind, fixed here, and the control valve kind, which
    // the caller passes and which goes into cvKind.
    SChoiceRequest r = Request(EProductKind::ControlValve, chosen, context, minSize, maxSize);
    r.cvKind = asked.kind;
    r.ctrlTypeFlag = asked.ctrlTypeFlag;
    r.valveFunction = asked.valveFunction;
    r.ctrlPropType = asked.ctrlPropType;
    r.ctrlType = asked.ctrlType;
    return r;
}
} // namespace choices

// The only query of this group that can leave out fixed orifices and measuring valves. The flags
// are set on the request after the helper has built it; the deeper levels do not take them, so a
// caller that wants them to hold further down has to do so through the type it passes on.
int CKelDatabase::GetBvTypeList(CSortedList* pList, int context, int minSize, int maxSize, bool excludeFixedOrifice,
                                bool excludeMeasuringValve, bool measuringOnly) const
{
    // The empty braces mean that nothing has been chosen yet, as type is the top level of the
    // cascade.
    SChoiceRequest r = choices::Bv({}, context, minSize, maxSize, measuringOnly);
    r.excludeFixedOrifice = excludeFixedOrifice;
    r.excludeMeasuringValve = excludeMeasuringValve;
    return GetChoiceList(pList, EChoiceLevel::Type, r);
}

// From here down each query passes the IDs of all the levels above its own and leaves its own
// level and those below it empty. An empty ID from the caller leaves that level open, so a family
// list can be had without a type.
int CKelDatabase::GetBvFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize, int maxSize,
                                  bool measuringOnly) const
{
    return GetChoiceList(pList, EChoiceLevel::Family, choices::Bv({typeID}, context, minSize, maxSize, measuringOnly));
}

int CKelDatabase::GetBvBdyMatList(CSortedList* pList, const QString& typeID, const QString& familyID, int context,
                                  int minSize, int maxSize, bool measuringOnly) const
{
    return GetChoiceList(pList, EChoiceLevel::BodyMaterial,
                         choices::Bv({typeID, familyID}, context, minSize, maxSize, measuringOnly));
}

// Three IDs in braces fill type, family and body material in that order; connection and version
// keep their empty defaults.
int CKelDatabase::GetBvConnList(CSortedList* pList, const QString& typeID, const QString& familyID,
                                const QString& bodyMaterialID, int context, int minSize, int maxSize,
                                bool measuringOnly) const
{
    return GetChoiceList(pList, EChoiceLevel::Connect,
                         choices::Bv({typeID, familyID, bodyMaterialID}, context, minSize, maxSize, measuringOnly));
}

int CKelDatabase::GetBvVersList(CSortedList* pList, const QString& typeID, const QString& familyID,
                                const QString& bodyMaterialID, const QString& connectID, int context, int minSize,
                                int maxSize, bool measuringOnly) const
{
    return GetChoiceList(
        pList, EChoiceLevel::Version,
        choices::Bv({typeID, familyID, bodyMaterialID, connectID}, context, minSize, maxSize, measuringOnly));
}

// The last level of the cascade, with all five chosen IDs filled in.
int CKelDatabase::GetBvPNList(CSortedList* pList, const QString& typeID, const QString& familyID,
                              const QString& bodyMaterialID, const QString& connectID, const QString& versionID,
                              int context, int minSize, int maxSize, bool measuringOnly) const
{
    return GetChoiceList(pList, EChoiceLevel::PN,
                         choices::Bv({typeID, familyID, bodyMaterialID, connectID, versionID}, context, minSize,
                                     maxSize, measuringOnly));
}

// No size range can be given here, so the widest one, 0 to INT_MAX, is passed. Note the order of
// the parameters: context comes before location, while the other queries of this group take
// location first. Both are ints, so a swapped call compiles.
int CKelDatabase::GetDpCTypeList(CSortedList* pList, int context, int location) const
{
    return GetChoiceList(pList, EChoiceLevel::Type, choices::DpC(location, {}, context, 0, INT_MAX));
}

// Unlike the type query this one takes a size range, so a type offered there may turn out to have
// no family within the sizes asked for.
int CKelDatabase::GetDpCFamilyList(CSortedList* pList, int location, const QString& typeID, int context, int minSize,
                                   int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Family, choices::DpC(location, {typeID}, context, minSize, maxSize));
}

int CKelDatabase::GetDpCBdyMatList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                                   int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::BodyMaterial,
                         choices::DpC(location, {typeID, familyID}, context, minSize, maxSize));
}

int CKelDatabase::GetDpCConnList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                                 const QString& bodyMaterialID, int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Connect,
                         choices::DpC(location, {typeID, familyID, bodyMaterialID}, context, minSize, maxSize));
}

int CKelDatabase::GetDpCVersList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                                 const QString& bodyMaterialID, const QString& connectID, int context, int minSize,
                                 int maxSize) const
{
    return GetChoiceList(
        pList, EChoiceLevel::Version,
        choices::DpC(location, {typeID, familyID, bodyMaterialID, connectID}, context, minSize, maxSize));
}

// Takes no version ID, unlike its balancing and control valve counterparts. The version stays
// empty in the request and therefore open, so the result covers all versions of the chosen
// connection.
int CKelDatabase::GetDpCPNList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                               const QString& bodyMaterialID, const QString& connectID, int context, int minSize,
                               int maxSize) const
{
    return GetChoiceList(
        pList, EChoiceLevel::PN,
        choices::DpC(location, {typeID, familyID, bodyMaterialID, connectID}, context, minSize, maxSize));
}

// The five control properties are gathered in the first pair of braces and the chosen IDs in the
// second, which is empty at this level.
int CKelDatabase::GetCvTypeList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction, int ctrlPropType,
                                int ctrlType, int context, int minSize, int maxSize) const
{
    return GetChoiceList(
        pList, EChoiceLevel::Type,
        choices::Cv({kind, ctrlTypeFlag, valveFunction, ctrlPropType, ctrlType}, {}, context, minSize, maxSize));
}

// From this level on the IDs stand between valveFunction and ctrlPropType in the parameter list,
// while the braces below keep the five control properties together. A new parameter has to be
// placed in both orders.
int CKelDatabase::GetCvFamilyList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction,
                                  const QString& typeID, int ctrlPropType, int ctrlType, int context, int minSize,
                                  int maxSize) const
{
    return GetChoiceList(
        pList, EChoiceLevel::Family,
        choices::Cv({kind, ctrlTypeFlag, valveFunction, ctrlPropType, ctrlType}, {typeID}, context, minSize, maxSize));
}

int CKelDatabase::GetCvBdyMatList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction,
                                  const QString& typeID, const QString& familyID, int ctrlPropType, int ctrlType,
                                  int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::BodyMaterial,
                         choices::Cv({kind, ctrlTypeFlag, valveFunction, ctrlPropType, ctrlType}, {typeID, familyID},
                                     context, minSize, maxSize));
}

// The control properties are sent again with each level, since nothing is remembered between
// calls. A caller that changes one of them midway gets lists that no longer fit the choices made
// above.
int CKelDatabase::GetCvConnList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction,
                                const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                                int ctrlPropType, int ctrlType, int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Connect,
                         choices::Cv({kind, ctrlTypeFlag, valveFunction, ctrlPropType, ctrlType},
                                     {typeID, familyID, bodyMaterialID}, context, minSize, maxSize));
}

int CKelDatabase::GetCvVersList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction,
                                const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                                const QString& connectID, int ctrlPropType, int ctrlType, int context, int minSize,
                                int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Version,
                         choices::Cv({kind, ctrlTypeFlag, valveFunction, ctrlPropType, ctrlType},
                                     {typeID, familyID, bodyMaterialID, connectID}, context, minSize, maxSize));
}

// All five IDs are filled in by position here, so this call depends on the complete member order
// of SChosen.
int CKelDatabase::GetCvPNList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction, const QString& typeID,
                              const QString& familyID, const QString& bodyMaterialID, const QString& connectID,
                              const QString& versionID, int ctrlPropType, int ctrlType, int context, int minSize,
                              int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::PN,
                         choices::Cv({kind, ctrlTypeFlag, valveFunction, ctrlPropType, ctrlType},
                                     {typeID, familyID, bodyMaterialID, connectID, versionID}, context, minSize,
                                     maxSize));
}

// As with the DP controller types there is no size range to give, so 0 to INT_MAX leaves the size
// open.
int CKelDatabase::GetSepTypeList(CSortedList* pList, int context) const
{
    return GetChoiceList(pList, EChoiceLevel::Type, choices::Request(EProductKind::Separator, {}, context, 0, INT_MAX));
}

int CKelDatabase::GetSepFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize,
                                   int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Family,
                         choices::Request(EProductKind::Separator, {typeID}, context, minSize, maxSize));
}

// The separator queries have no body material level, so the cascade goes from family straight to
// connection. The body material in the request stays empty and restricts nothing.
int CKelDatabase::GetSepConnList(CSortedList* pList, const QString& typeID, const QString& familyID, int context,
                                 int minSize, int maxSize) const
{
    return GetChoiceList(
        pList, EChoiceLevel::Connect,
        choices::Request(EProductKind::Separator, {.type = typeID, .family = familyID}, context, minSize, maxSize));
}

// The members are named because one is skipped: written by position, the connection ID would land
// in bodyMaterial, compile, and filter by the wrong level.
int CKelDatabase::GetSepVersList(CSortedList* pList, const QString& typeID, const QString& familyID,
                                 const QString& connectID, int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Version,
                         choices::Request(EProductKind::Separator,
                                          {.type = typeID, .family = familyID, .connect = connectID}, context, minSize,
                                          maxSize));
}

// Takes a size range already at the type level, which the separator types do not. The shared
// request is enough for this kind, as it has no restrictions of its own.
int CKelDatabase::GetSvTypeList(CSortedList* pList, int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Type,
                         choices::Request(EProductKind::ShutOffValve, {}, context, minSize, maxSize));
}

int CKelDatabase::GetSvFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize,
                                  int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Family,
                         choices::Request(EProductKind::ShutOffValve, {typeID}, context, minSize, maxSize));
}

int CKelDatabase::GetSvBdyMatList(CSortedList* pList, const QString& typeID, const QString& familyID, int context,
                                  int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::BodyMaterial,
                         choices::Request(EProductKind::ShutOffValve, {typeID, familyID}, context, minSize, maxSize));
}

// Body material is a level of its own here, so the IDs can be given by position again, without
// naming the members.
int CKelDatabase::GetSvConnList(CSortedList* pList, const QString& typeID, const QString& familyID,
                                const QString& bodyMaterialID, int context, int minSize, int maxSize) const
{
    return GetChoiceList(
        pList, EChoiceLevel::Connect,
        choices::Request(EProductKind::ShutOffValve, {typeID, familyID, bodyMaterialID}, context, minSize, maxSize));
}

int CKelDatabase::GetSvVersList(CSortedList* pList, const QString& typeID, const QString& familyID,
                                const QString& bodyMaterialID, const QString& connectID, int context, int minSize,
                                int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Version,
                         choices::Request(EProductKind::ShutOffValve, {typeID, familyID, bodyMaterialID, connectID},
                                          context, minSize, maxSize));
}

// Passes the version as well, so the list is narrowed by every level of the cascade; an empty
// versionID widens it to all versions.
int CKelDatabase::GetSvPNList(CSortedList* pList, const QString& typeID, const QString& familyID,
                              const QString& bodyMaterialID, const QString& connectID, const QString& versionID,
                              int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::PN,
                         choices::Request(EProductKind::ShutOffValve,
                                          {typeID, familyID, bodyMaterialID, connectID, versionID}, context, minSize,
                                          maxSize));
}
