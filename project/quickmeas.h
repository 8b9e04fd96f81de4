#pragma once
// CQuickMeas: what the quick-measurement sheet and the exchange read of a quick measurement (the
// instrument exchange's CDS_HydroModX records of "QUICKMEAS_TAB"). Qt Core only, so that the
// exchange library implements it without the views.

#include "core/data.h"

#include <QString>

class CWaterChar;

// What the sheet reads of a quick measurement (the instrument exchange's CDS_HydroModX records
// of "QUICKMEAS_TAB"); values in base units (Pa, m3/s, degrees Celsius, K, W), -273.15 for an
// unknown temperature.
class CQuickMeas {
public:
    // Measurement type bits at location 1.
    enum : int { QMDp = 1, QMFlow = 2, QMTemp = 4, QMPower = 8 };
    // The measured valve: 0 a catalogue product, 1 a balancing-valve record described by its Kv,
    // 2 a balancing-valve record of another maker's valve; -1 none.
    enum : int { ValveNone = -1, ValveProduct = 0, ValveKv = 1, ValveOtherMaker = 2 };

    virtual ~CQuickMeas() = default;
    // Seconds since 1970 (UTC); -1 when the record has no valid date.
    virtual qint64 GetMeasDateTime() const = 0;
    virtual QString GetReference() const { return QString(); }
    virtual QString GetDescription() const { return QString(); }
    // The fluid; null when the record has none.
    virtual const CWaterChar* GetWaterChar() const { return nullptr; }
    // 0 to 2 a measured temperature, 3 the fluid's, -1 none.
    virtual int GetRefTempIndex() const { return -1; }
    virtual int GetQMType() const = 0;
    bool HasQMType(int bits) const { return (GetQMType() & bits) != 0; }

    // The valve at location 1, else the control valve.
    virtual int GetValveKind() const { return ValveNone; }
    // Kind 0 and a kind 2 of another maker: the product's name; kind 1: empty.
    virtual QString GetProductName() const { return QString(); }
    // Kinds 1 and 2: the record describes the valve by its Kv (a balancing-valve record).
    virtual bool IsBvRecord() const { return false; }
    // Kind 0: the characteristic's Kv at the setting (-1 when the characteristic gives none);
    // kinds 1 and 2: the record's Kv. m3/h at 1 bar.
    virtual double GetKv() const { return 0; }
    // The product's Kv signal; -1 (or 0 for another maker's valve) when it has none.
    virtual double GetKvSignal() const { return -1; }
    virtual QString GetSettingText() const { return QString(); }
    // The valve's measured flow as a percentage of the design flow; 0 unknown.
    virtual double GetFlowRatio() const { return 0; }

    virtual double GetMeasDp() const { return 0; }
    virtual double GetMeasFlow() const { return 0; }
    // The design flow.
    virtual double ComputeFlow() const { return 0; }
    // Measured temperature n (0 to 2): 0 the hand-held's own probe, 1 and 2 the Dp sensor's
    // probes 1 and 2.
    virtual double GetMeasTemperature(int n) const { (void)n; return -273.15; }
    // The temperatures (0 to 2) of the difference's two roles; 4 none.
    virtual int GetTempIndex(int role) const { (void)role; return 4; }
    virtual double GetMeasDT() const { return 0; }
    virtual double GetPower() const { return 0; }
    // The next measurement of its chain; null at its end.
    virtual const CQuickMeas* GetNextInChain() const { return nullptr; }
};

// The measurement an object of the table is, else null.
inline const CQuickMeas* AsQuickMeas(const CData* object) { return dynamic_cast<const CQuickMeas*>(object); }
