/*
 * Reads one technical parameter, or the default temperature difference, from the current project's
 * record, and falls back on the field descriptions when the record lookup gives null.
 */
#include "pressure/model/pmtechparams.h"

#include "core/database.h"
#include "project/datastruct.h"

double PMTechValue(CDS_TechnicalParameter::Field field)
{
    if (const CDS_TechnicalParameter* p = CKelDatastruct::GetpTechParams(GetProjectDatabase()))
        return p->GetValue(field);
    return CDS_TechnicalParameter::Describe(field).defValue;
}

double PMDefaultISDT()
{
    if (const CDS_TechnicalParameter* p = CKelDatastruct::GetpTechParams(GetProjectDatabase()))
        return p->GetDefaultISDT();
    // As GetDefaultISDT on the default record, whose application type is heating.
    const int type = int(CDS_TechnicalParameter::Describe(CDS_TechnicalParameter::eApplicationType).defValue);
    // Type 2 takes the cooling default; every other value takes the heating one.
    return CDS_TechnicalParameter::Describe(type == 2 ? CDS_TechnicalParameter::eDefaultISCoolingDT
                                                      : CDS_TechnicalParameter::eDefaultISHeatingDT)
        .defValue;
}
