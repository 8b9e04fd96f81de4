/*
 * Adds the mass of the fluid content to a vessel's empty weight and falls back to the empty weight
 * when a step fails.
 */
#include "indsel/pmweight.h"

#include "core/database.h"
#include "project/waterchar.h"

double ComputeWeightWhenFilled(const CDataBase* project, double weight, double volume, double temperature)
{
    auto* record
        = project ? dynamic_cast<CDS_WaterCharacteristic*>(project->Get(QStringLiteral("PARAM_WC")).MP) : nullptr;
    if (!record || !record->GetpWC())
        return weight;
    // A copy: the project's fluid keeps its own temperature.
    CWaterChar fluid(*record->GetpWC());
    // The negated comparison also turns away a NaN density.
    if (!fluid.UpdateFluidProps(temperature) || !(fluid.GetDens() > 0))
        return weight;
    return weight + volume * fluid.GetDens();
}
