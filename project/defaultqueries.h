#pragma once
// The catalogue queries the project's default products are computed from (CPrjParams::SetDefaults).
// The product database CKelDatabase lies above the project data store: it implements these, and
// installing it as the catalogue (SetpKELDB) installs them. Each query adds
// to a list the caller owns and returns the list's entry count; an empty ID is no filter, sizes
// are size keys with both bounds included (0 and INT_MAX: no limit), context 3 is the network.

#include <QString>

#include <climits>

class CDB_ControlValve;
class CRankList;
class CSortedList;
class CTable;

// The kinds whose choices narrow through the same levels. Separators have no body material and
// no pressure class.
enum class EProductKind { BalancingValve, DpController, ControlValve, Separator, ShutOffValve };
// The levels of a kind's choices, in the order the selections narrow through them.
enum class EChoiceLevel { Type, Family, BodyMaterial, Connect, Version, PN };

// One request of a kind's choices: the IDs chosen so far and what the kind asks besides. Only
// the IDs of the levels above the one listed narrow it (an empty ID leaves its level open), so
// one request serves every level of a cascade. Dp controllers' and separators' types are
// listed over every size; Dp controllers' pressure classes are not narrowed by the version.
struct SChoiceRequest {
    EProductKind kind = EProductKind::BalancingValve;
    QString type = {}, family = {}, bodyMaterial = {}, connect = {}, version = {};
    int context = 0;
    int minSize = 0;
    int maxSize = INT_MAX;
    // Balancing valves: measuring valves only; the type list without fixed orifices or
    // measuring valves.
    bool measuringOnly = false;
    bool excludeFixedOrifice = false;
    bool excludeMeasuringValve = false;
    // Dp controllers: their location, 2 takes every controller.
    int dpcLocation = 2;
    // Control valves of a kind (1 plain, 2 PICV, 3 BCV, 7 DpC-BCV combination), with the
    // requests on their control properties (function 3 or more, type 4 or more, control type
    // -1: any).
    int cvKind = 1;
    bool ctrlTypeFlag = false;
    int valveFunction = 3;
    int ctrlPropType = 4;
    int ctrlType = -1;
};

class CDefaultProductQueries {
public:
    virtual ~CDefaultProductQueries() = default;

    // The entries of one level of the request's kind.
    virtual int GetChoiceList(CSortedList* pList, EChoiceLevel level, const SChoiceRequest& request) const = 0;

    // The valves themselves, text = name, item = the valve; with stopAtFirst the walk ends at the
    // first valve listed. The integer before the last flag is not read.
    virtual int GetCvList(CSortedList* pList, int kind, bool ctrlTypeFlag, bool stopAtFirst, int valveFunction,
                          const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                          const QString& connectID, const QString& versionID, const QString& PNID, int ctrlPropType,
                          int ctrlType, int context, int minSize, int maxSize, int availability, int unused,
                          bool partOfSetOnly) const = 0;

    // The pipe series of the user pipe database; item = the series table.
    virtual int GetPipeSerieList(CRankList* pList, int context) const = 0;

    // The choices of the electric actuators of an actuator table: power supplies, the input
    // signals of a supply, the fail-safe functions of a supply and signal (the valve may be
    // null, the last integer is not read). The catalogue's actuator queries replace these; until
    // then there is nothing to choose and the actuator defaults stay as they are.
    virtual int GetActPowerSupplyList(CRankList* pList, CTable* pActuatorTable, int context) const
    {
        (void)pList, (void)pActuatorTable, (void)context;
        return 0;
    }
    virtual int GetActInputSignalList(CRankList* pList, CTable* pActuatorTable, const QString& powerSupplyID,
                                      int context) const
    {
        (void)pList, (void)pActuatorTable, (void)powerSupplyID, (void)context;
        return 0;
    }
    virtual int GetActFailSafeList(CRankList* pList, CTable* pActuatorTable, CDB_ControlValve* pValve,
                                   const QString& powerSupplyID, const QString& inputSignalID, int unused) const
    {
        (void)pList, (void)pActuatorTable, (void)pValve, (void)powerSupplyID, (void)inputSignalID, (void)unused;
        return 0;
    }
};

// The installed catalogue's queries: the process-wide catalogue database when it offers them,
// else null.
CDefaultProductQueries* GetDefaultProductQueries();
