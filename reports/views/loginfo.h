#pragma once
// What the report views read of a logged-data record (a logging made with a hand-held
// instrument, stored in the project's "LOGDATA_TAB"): its names, mode and the times of its
// points. The records of the instrument exchange implement it; a child of the table that does
// not is no record for the views.

#include <QDateTime>
#include <QString>

class CData;

class CLog {
public:
    virtual ~CLog() = default;
    virtual QString GetName() const = 0;
    virtual QString GetPlant() const = 0;
    virtual QString GetModule() const = 0;
    virtual int GetValveIndex() const = 0;
    // 0 Dp, 1 flow, 2 temperature, 3 Dp and temperature, 4 flow and temperature, 5 temperature
    // difference, 6 power.
    virtual int GetMode() const = 0;
    // The number of points.
    virtual int GetLength() const = 0;
    // The time of point i (0 .. length - 1).
    virtual QDateTime GetPointTime(int i) const = 0;
};

// The record an object of the table is, else null.
inline const CLog* AsLog(const CData* object) { return dynamic_cast<const CLog*>(object); }
