#pragma once
// The technical parameters that catalogue products read. The record class ("PARAM_TECH",
// CDS_TechnicalParameter) belongs to the project data store, which lies above the catalogue; it
// implements this interface so that the products can read it without linking upward.

#include <cstdint>

class CDataBase;

class ITechParams {
public:
    virtual ~ITechParams() = default;
    // Not 0: a differential-pressure controller's set pressure is raised by its proportional band.
    virtual std::int32_t GetCvUseDpCPBand() const = 0;
    // Pa; a value not above 0 means that no threshold is set.
    virtual double GetDpCBCVDpcmin() const = 0;
};

// "PARAM_TECH" of the database, or null when the database is null, has no such object or the
// object is not a technical-parameters record.
const ITechParams* FindTechParams(const CDataBase* pDB);
