// The catalogue's named choice queries: one per kind and level, each the request of its
// arguments handed to CKelDatabase::GetChoiceList, which answers them all.

#include "selection/keldatabase.h"

int CKelDatabase::GetBvTypeList(CSortedList* pList, int context, int minSize, int maxSize, bool excludeFixedOrifice,
                                bool excludeMeasuringValve, bool measuringOnly) const
{
    return GetChoiceList(pList, EChoiceLevel::Type,
                         {.kind = EProductKind::BalancingValve,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .measuringOnly = measuringOnly,
                          .excludeFixedOrifice = excludeFixedOrifice,
                          .excludeMeasuringValve = excludeMeasuringValve});
}

int CKelDatabase::GetBvFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize, int maxSize,
                                  bool measuringOnly) const
{
    return GetChoiceList(pList, EChoiceLevel::Family,
                         {.kind = EProductKind::BalancingValve,
                          .type = typeID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .measuringOnly = measuringOnly});
}

int CKelDatabase::GetBvBdyMatList(CSortedList* pList, const QString& typeID, const QString& familyID, int context,
                                  int minSize, int maxSize, bool measuringOnly) const
{
    return GetChoiceList(pList, EChoiceLevel::BodyMaterial,
                         {.kind = EProductKind::BalancingValve,
                          .type = typeID,
                          .family = familyID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .measuringOnly = measuringOnly});
}

int CKelDatabase::GetBvConnList(CSortedList* pList, const QString& typeID, const QString& familyID,
                                const QString& bodyMaterialID, int context, int minSize, int maxSize,
                                bool measuringOnly) const
{
    return GetChoiceList(pList, EChoiceLevel::Connect,
                         {.kind = EProductKind::BalancingValve,
                          .type = typeID,
                          .family = familyID,
                          .bodyMaterial = bodyMaterialID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .measuringOnly = measuringOnly});
}

int CKelDatabase::GetBvVersList(CSortedList* pList, const QString& typeID, const QString& familyID,
                                const QString& bodyMaterialID, const QString& connectID, int context, int minSize,
                                int maxSize, bool measuringOnly) const
{
    return GetChoiceList(pList, EChoiceLevel::Version,
                         {.kind = EProductKind::BalancingValve,
                          .type = typeID,
                          .family = familyID,
                          .bodyMaterial = bodyMaterialID,
                          .connect = connectID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .measuringOnly = measuringOnly});
}

int CKelDatabase::GetBvPNList(CSortedList* pList, const QString& typeID, const QString& familyID,
                              const QString& bodyMaterialID, const QString& connectID, const QString& versionID,
                              int context, int minSize, int maxSize, bool measuringOnly) const
{
    return GetChoiceList(pList, EChoiceLevel::PN,
                         {.kind = EProductKind::BalancingValve,
                          .type = typeID,
                          .family = familyID,
                          .bodyMaterial = bodyMaterialID,
                          .connect = connectID,
                          .version = versionID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .measuringOnly = measuringOnly});
}

int CKelDatabase::GetDpCTypeList(CSortedList* pList, int context, int location) const
{
    return GetChoiceList(pList, EChoiceLevel::Type,
                         {.kind = EProductKind::DpController, .context = context, .dpcLocation = location});
}

int CKelDatabase::GetDpCFamilyList(CSortedList* pList, int location, const QString& typeID, int context, int minSize,
                                   int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Family,
                         {.kind = EProductKind::DpController,
                          .type = typeID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .dpcLocation = location});
}

int CKelDatabase::GetDpCBdyMatList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                                   int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::BodyMaterial,
                         {.kind = EProductKind::DpController,
                          .type = typeID,
                          .family = familyID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .dpcLocation = location});
}

int CKelDatabase::GetDpCConnList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                                 const QString& bodyMaterialID, int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Connect,
                         {.kind = EProductKind::DpController,
                          .type = typeID,
                          .family = familyID,
                          .bodyMaterial = bodyMaterialID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .dpcLocation = location});
}

int CKelDatabase::GetDpCVersList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                                 const QString& bodyMaterialID, const QString& connectID, int context, int minSize,
                                 int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Version,
                         {.kind = EProductKind::DpController,
                          .type = typeID,
                          .family = familyID,
                          .bodyMaterial = bodyMaterialID,
                          .connect = connectID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .dpcLocation = location});
}

int CKelDatabase::GetDpCPNList(CSortedList* pList, int location, const QString& typeID, const QString& familyID,
                               const QString& bodyMaterialID, const QString& connectID, int context, int minSize,
                               int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::PN,
                         {.kind = EProductKind::DpController,
                          .type = typeID,
                          .family = familyID,
                          .bodyMaterial = bodyMaterialID,
                          .connect = connectID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .dpcLocation = location});
}

int CKelDatabase::GetCvTypeList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction, int ctrlPropType,
                                int ctrlType, int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Type,
                         {.kind = EProductKind::ControlValve,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .cvKind = kind,
                          .ctrlTypeFlag = ctrlTypeFlag,
                          .valveFunction = valveFunction,
                          .ctrlPropType = ctrlPropType,
                          .ctrlType = ctrlType});
}

int CKelDatabase::GetCvFamilyList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction,
                                  const QString& typeID, int ctrlPropType, int ctrlType, int context, int minSize,
                                  int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Family,
                         {.kind = EProductKind::ControlValve,
                          .type = typeID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .cvKind = kind,
                          .ctrlTypeFlag = ctrlTypeFlag,
                          .valveFunction = valveFunction,
                          .ctrlPropType = ctrlPropType,
                          .ctrlType = ctrlType});
}

int CKelDatabase::GetCvBdyMatList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction,
                                  const QString& typeID, const QString& familyID, int ctrlPropType, int ctrlType,
                                  int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::BodyMaterial,
                         {.kind = EProductKind::ControlValve,
                          .type = typeID,
                          .family = familyID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .cvKind = kind,
                          .ctrlTypeFlag = ctrlTypeFlag,
                          .valveFunction = valveFunction,
                          .ctrlPropType = ctrlPropType,
                          .ctrlType = ctrlType});
}

int CKelDatabase::GetCvConnList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction,
                                const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                                int ctrlPropType, int ctrlType, int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Connect,
                         {.kind = EProductKind::ControlValve,
                          .type = typeID,
                          .family = familyID,
                          .bodyMaterial = bodyMaterialID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .cvKind = kind,
                          .ctrlTypeFlag = ctrlTypeFlag,
                          .valveFunction = valveFunction,
                          .ctrlPropType = ctrlPropType,
                          .ctrlType = ctrlType});
}

int CKelDatabase::GetCvVersList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction,
                                const QString& typeID, const QString& familyID, const QString& bodyMaterialID,
                                const QString& connectID, int ctrlPropType, int ctrlType, int context, int minSize,
                                int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Version,
                         {.kind = EProductKind::ControlValve,
                          .type = typeID,
                          .family = familyID,
                          .bodyMaterial = bodyMaterialID,
                          .connect = connectID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .cvKind = kind,
                          .ctrlTypeFlag = ctrlTypeFlag,
                          .valveFunction = valveFunction,
                          .ctrlPropType = ctrlPropType,
                          .ctrlType = ctrlType});
}

int CKelDatabase::GetCvPNList(CSortedList* pList, int kind, bool ctrlTypeFlag, int valveFunction, const QString& typeID,
                              const QString& familyID, const QString& bodyMaterialID, const QString& connectID,
                              const QString& versionID, int ctrlPropType, int ctrlType, int context, int minSize,
                              int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::PN,
                         {.kind = EProductKind::ControlValve,
                          .type = typeID,
                          .family = familyID,
                          .bodyMaterial = bodyMaterialID,
                          .connect = connectID,
                          .version = versionID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize,
                          .cvKind = kind,
                          .ctrlTypeFlag = ctrlTypeFlag,
                          .valveFunction = valveFunction,
                          .ctrlPropType = ctrlPropType,
                          .ctrlType = ctrlType});
}

int CKelDatabase::GetSepTypeList(CSortedList* pList, int context) const
{
    return GetChoiceList(pList, EChoiceLevel::Type, {.kind = EProductKind::Separator, .context = context});
}

int CKelDatabase::GetSepFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize,
                                   int maxSize) const
{
    return GetChoiceList(
        pList, EChoiceLevel::Family,
        {.kind = EProductKind::Separator, .type = typeID, .context = context, .minSize = minSize, .maxSize = maxSize});
}

int CKelDatabase::GetSepConnList(CSortedList* pList, const QString& typeID, const QString& familyID, int context,
                                 int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Connect,
                         {.kind = EProductKind::Separator,
                          .type = typeID,
                          .family = familyID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize});
}

int CKelDatabase::GetSepVersList(CSortedList* pList, const QString& typeID, const QString& familyID,
                                 const QString& connectID, int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Version,
                         {.kind = EProductKind::Separator,
                          .type = typeID,
                          .family = familyID,
                          .connect = connectID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize});
}

int CKelDatabase::GetSvTypeList(CSortedList* pList, int context, int minSize, int maxSize) const
{
    return GetChoiceList(
        pList, EChoiceLevel::Type,
        {.kind = EProductKind::ShutOffValve, .context = context, .minSize = minSize, .maxSize = maxSize});
}

int CKelDatabase::GetSvFamilyList(CSortedList* pList, const QString& typeID, int context, int minSize,
                                  int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Family,
                         {.kind = EProductKind::ShutOffValve,
                          .type = typeID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize});
}

int CKelDatabase::GetSvBdyMatList(CSortedList* pList, const QString& typeID, const QString& familyID, int context,
                                  int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::BodyMaterial,
                         {.kind = EProductKind::ShutOffValve,
                          .type = typeID,
                          .family = familyID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize});
}

int CKelDatabase::GetSvConnList(CSortedList* pList, const QString& typeID, const QString& familyID,
                                const QString& bodyMaterialID, int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Connect,
                         {.kind = EProductKind::ShutOffValve,
                          .type = typeID,
                          .family = familyID,
                          .bodyMaterial = bodyMaterialID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize});
}

int CKelDatabase::GetSvVersList(CSortedList* pList, const QString& typeID, const QString& familyID,
                                const QString& bodyMaterialID, const QString& connectID, int context, int minSize,
                                int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::Version,
                         {.kind = EProductKind::ShutOffValve,
                          .type = typeID,
                          .family = familyID,
                          .bodyMaterial = bodyMaterialID,
                          .connect = connectID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize});
}

int CKelDatabase::GetSvPNList(CSortedList* pList, const QString& typeID, const QString& familyID,
                              const QString& bodyMaterialID, const QString& connectID, const QString& versionID,
                              int context, int minSize, int maxSize) const
{
    return GetChoiceList(pList, EChoiceLevel::PN,
                         {.kind = EProductKind::ShutOffValve,
                          .type = typeID,
                          .family = familyID,
                          .bodyMaterial = bodyMaterialID,
                          .connect = connectID,
                          .version = versionID,
                          .context = context,
                          .minSize = minSize,
                          .maxSize = maxSize});
}
