#pragma once
// The catalogue queries the project's default products are computed from (CPrjParams::SetDefaults).
// The product database CKelDatabase lies above the project data store: it implements these under
// the same names, and installing it as the catalogue (SetpKELDB) installs them. Each query adds
// to a list the caller owns and returns the list's entry count; an empty ID is no filter, sizes
// are size keys with both bounds included (0 and INT_MAX: no limit), context 3 is the network.

#include <QString>

class CDB_ControlValve;
class CRankList;
class CSortedList;
class CTable;

class CDefaultProductQueries {
public:
    virtual ~CDefaultProductQueries() = default;

    // Balancing valves.
    virtual int GetBvTypeList(CSortedList* pList, int context, int minSize, int maxSize, bool excludeFixedOrifice,
                              bool excludeMeasuringValve, bool measuringOnly) const = 0;
    virtual int GetBvFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize, int maxSize,
                                bool measuringOnly) const = 0;
    virtual int GetBvBdyMatList(CSortedList* pList, const QString& typeID, const QString& familyID, int context,
                                int minSize, int maxSize, bool measuringOnly) const = 0;
    virtual int GetBvConnList(CSortedList* pList, const QString& typeID, const QString& familyID,
                              const QString& bodyMaterialID, int context, int minSize, int maxSize,
                              bool measuringOnly) const = 0;
    virtual int GetBvVersList(CSortedList* pList, const QString& typeID, const QString& familyID,
                              const QString& bodyMaterialID, const QString& connectID, int context, int minSize,
                              int maxSize, bool measuringOnly) const = 0;
    virtual int GetBvPNList(CSortedList* pList, const QString& typeID, const QString& familyID,
                            const QString& bodyMaterialID, const QString& connectID, const QString& versionID,
                            int context, int minSize, int maxSize, bool measuringOnly) const = 0;

    // Differential-pressure controllers; location 2 takes every controller.
    virtual int GetDpCTypeList(CSortedList* pList, int context, int location) const = 0;
    virtual int GetDpCFamilyList(CSortedList* pList, int location, const QString& typeID, int context, int minSize,
                                 int maxSize) const = 0;
    virtual int GetDpCBdyMatList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                                 int context, int minSize, int maxSize) const = 0;
    virtual int GetDpCConnList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                               const QString& bodyMaterialID, int context, int minSize, int maxSize) const = 0;
    virtual int GetDpCVersList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                               const QString& bodyMaterialID, const QString& connectID, int context, int minSize,
                               int maxSize) const = 0;
    virtual int GetDpCPNList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                             const QString& bodyMaterialID, const QString& connectID, int context, int minSize,
                             int maxSize) const = 0;

    // Control valves of a kind (1 plain, 2 PICV, 3 BCV, 7 DpC-BCV combination), with the requests
    // on their control properties (function 3 or more, type 4 or more, control type -1: any).
    virtual int GetCvTypeList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction, int ctrlPropType,
                              int ctrlType, int context, int minSize, int maxSize) const = 0;
    virtual int GetCvFamilyList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction,
                                const QString& typeID, int ctrlPropType, int ctrlType, int context, int minSize,
                                int maxSize) const = 0;
    virtual int GetCvBdyMatList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction,
                                const QString& typeID, const QString& familyID, int ctrlPropType, int ctrlType,
                                int context, int minSize, int maxSize) const = 0;
    virtual int GetCvConnList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction,
                              const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                              int ctrlPropType, int ctrlType, int context, int minSize, int maxSize) const = 0;
    virtual int GetCvVersList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction,
                              const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                              const QString& connectID, int ctrlPropType, int ctrlType, int context, int minSize,
                              int maxSize) const = 0;
    virtual int GetCvPNList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction, const QString& typeID,
                            const QString& familyID, const QString& bodyMaterialID, const QString& connectID,
                            const QString& versionID, int ctrlPropType, int ctrlType, int context, int minSize,
                            int maxSize) const = 0;

    // The valves themselves, text = name, item = the valve; with stopAtFirst the walk ends at the
    // first valve listed. The integer before the last flag is not read.
    virtual int GetCvList(CSortedList* pList, int kind, bool ctrlTypeFlag, bool stopAtFirst, int valveFunction,
                          const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                          const QString& connectID, const QString& versionID, const QString& PNID, int ctrlPropType,
                          int ctrlType, int context, int minSize, int maxSize, int availability, int unused,
                          bool partOfSetOnly) const = 0;

    // Separators.
    virtual int GetSepTypeList(CSortedList* pList, int context) const = 0;
    virtual int GetSepFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize,
                                 int maxSize) const = 0;
    virtual int GetSepConnList(CSortedList* pList, const QString& typeID, const QString& familyID, int context,
                               int minSize, int maxSize) const = 0;
    virtual int GetSepVersList(CSortedList* pList, const QString& typeID, const QString& familyID,
                               const QString& connectID, int context, int minSize, int maxSize) const = 0;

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
