#pragma once
// The fluid the engineering tools compute with: the individual-selection fluid of the project
// (PARAM_WC).

#include "core/database.h"
#include "project/datastruct.h"
#include "project/waterchar.h"

// The record's fluid; null without a project or without the record.
inline const CWaterChar* SelectionFluid(CDataBase* project)
{
    const auto* wc = project ? dynamic_cast<const CDS_WaterCharacteristic*>(project->Get(QStringLiteral("PARAM_WC")).MP) : nullptr;
    return wc ? wc->GetpWC() : nullptr;
}
