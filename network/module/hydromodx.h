#pragma once
// What the network asks of the instrument's record of a module (CDS_HydroModX). The instrument
// exchange implements it; the network only fills and reads the records through it, so it does
// not link to that layer. Invariant: a record handed out stays owned by the module record and
// lives as long as it.

#include "core/data.h"

#include <QByteArray>
#include <QString>

class CHMXPipe;
class CHMXTU;
class CWaterChar;

class IHydroModX {
public:
    // What the import reads of any valve record: the product (resolved in the catalogue, the
    // empty reference when it lacks it), the design flow (m3/s), the design and current
    // openings, the Kv mode and Kv (balancing valves; false and 0 for the others) and the
    // values of the instrument's balancing method (first opening, first measured Dp in Pa,
    // resulting opening).
    class IValveData {
    public:
        virtual ~IValveData() = default;
        virtual IDPTR GetIDPtr() const { return _NULL_IDPTR; }
        virtual double GetQ() const { return 0.0; }
        virtual double GetFirstSetting() const { return 0.0; }
        virtual double GetSecondSetting() const { return 0.0; }
        virtual bool IsKvMode() const { return false; }
        virtual double GetKv() const { return 0.0; }
        virtual double GetBalOpening1() const { return 0.0; }
        virtual double GetBalMeasDp1() const { return 0.0; }
        virtual double GetBalOpeningResult() const { return 0.0; }
    };

    // A valve record. Each setter marks the project modified when the value changes.
    // IValveData is a virtual base, so that a record implementing both a valve interface and
    // its own valve base shares one set of values.
    class IValve : public virtual IValveData {
    public:
        // The product ID and the Kv-mode flag (false: the product describes the valve).
        virtual void SetIDAndOwner(const QString& ID, bool kvMode) = 0;
        // Flow in m3/s.
        virtual void SetQ(double q) = 0;
        // Design and current opening in the product's setting units; a negative value stores 0.
        virtual void SetFirstSetting(double setting) = 0;
        virtual void SetSecondSetting(double setting) = 0;
        // Balancing valves only: the valve described by its Kv (m3/h at 1 bar).
        virtual void SetKvMode(bool kvMode) = 0;
        virtual void SetKv(double kv) = 0;
        // The bypass valve of a 3-way circuit: its use mode (-1 automatic, 0 left out, 1 used).
        virtual void SetUsed(int used) { (void)used; }
        virtual int GetUsed() const { return -1; }
        // What the instrument holds: the product ID ("" for none) and the design opening.
        virtual QString GetProductID() const { return QString(); }
    };

    // The Dp-controller record. Each setter marks the project modified when the value changes.
    class IDpCRecord {
    public:
        virtual ~IDpCRecord() = default;
        virtual IDPTR GetIDPtr() const { return _NULL_IDPTR; }
        // The measuring valve on the secondary side.
        virtual bool IsMvSecondary() const { return false; }
        virtual void SetProductID(const QString& ID) = 0;
        // The controller holds the control valve (true) or the whole branch.
        virtual void SetDpStabilizedOnCv(bool onCv) = 0;
        virtual void SetMvSecondary(bool secondary) = 0;
    };

    // A shut-off valve record: product ID and flow (m3/s).
    class ISvRecord {
    public:
        virtual ~ISvRecord() = default;
        virtual IDPTR GetIDPtr() const { return _NULL_IDPTR; }
        virtual void SetProductID(const QString& ID) = 0;
        virtual void SetQ(double q) = 0;
        // The product ID ("" for none) and whether the valve is used (1) or left out (0).
        virtual QString GetProductID() const { return QString(); }
        virtual int GetUsed() const { return 1; }
    };

    // The control-valve record: product ID, flow, two settings and an opaque byte block that
    // the record keeps as a copy replacing the previous one.
    class ICvRecord : public virtual IValveData {
    public:
        // The valve's location code (1 primary side).
        virtual int GetLocation() const { return 0; }
        virtual void SetProductID(const QString& ID) = 0;
        virtual void SetQ(double q) = 0;
        // A negative setting stores 0.
        virtual void SetFirstSetting(double setting) = 0;
        virtual void SetSecondSetting(double setting) = 0;
        virtual void SetBlock(const QByteArray& block) = 0;
        virtual QByteArray GetBlock() const = 0;
    };

    // A measurement at a location: its two dates (seconds since 1970, 0 none), the kind of quick
    // measurement (bits QMDp 1, QMFlow 2, QMTemp 4, QMPower 8, QMDpl 16), the measured Dp and
    // Dpl, the balancing method's code (0 none to 5 forced) and completion, and its pressures
    // (second balancing Dp, distribution and circuit Dp), Pa.
    class IMeasRecord {
    public:
        virtual ~IMeasRecord() = default;
        virtual qint32 GetMeasDate() const { return 0; }
        virtual qint32 GetBalDate() const { return 0; }
        virtual qint32 GetQMType() const { return 0; }
        virtual double GetMeasDp() const { return 0.0; }
        virtual double GetMeasDpl() const { return 0.0; }
        virtual bool IsCompleted() const { return false; }
        virtual qint32 GetBalMethod() const { return 0; }
        virtual double GetBalMeasDp2() const { return 0.0; }
        virtual double GetBalDistribDp() const { return 0.0; }
        virtual double GetBalCircuitDp() const { return 0.0; }
    };

    virtual ~IHydroModX() = default;
    // The ID of the instrument module's circuit scheme; "" when it has none.
    virtual QString GetSchemeID() const { return QString(); }
    // Location codes: 1 primary, 2 secondary, 3 bypass. Null when the record has none.
    virtual IValve* GetValve(int code) = 0;
    // The same, created as a balancing-valve record when missing; null only for a bad code.
    virtual IValve* GetOrCreateBv(int code) = 0;
    // The control-valve record, null when the record has none; created with the location
    // value when missing. A record without control-valve part answers null to both.
    virtual ICvRecord* GetCv() { return nullptr; }
    virtual ICvRecord* GetOrCreateCv(int location) { (void)location; return nullptr; }
    // The controller record; null when the record has none.
    virtual IDpCRecord* GetDpC() { return nullptr; }
    // Shut-off valve records by index: 1 supply side, 0 return side; null when absent.
    virtual ISvRecord* GetSv(int index) { (void)index; return nullptr; }
    // An injection circuit's secondary supply and return temperatures, degC; false when the
    // record carries none.
    virtual void SetSecondaryTemps(double supply, double ret) { (void)supply; (void)ret; }
    virtual bool GetSecondaryTemps(double& supply, double& ret) const { (void)supply; (void)ret; return false; }

    // Identity and structure: the circuit scheme and the fluid (resolved, the empty reference
    // when the databases lack them), the name and whether it was composed automatically, the
    // description, position, uid (0 none), module and index-circuit flags.
    virtual IDPTR GetSchemeIDPtr() const { return _NULL_IDPTR; }
    virtual IDPTR GetWaterCharIDPtr() const { return _NULL_IDPTR; }
    virtual QString GetName() const { return QString(); }
    virtual bool IsNameAuto() const { return false; }
    virtual QString GetDescription() const { return QString(); }
    virtual int GetPos() const { return 0; }
    virtual quint16 GetUid() const { return 0; }
    virtual bool IsModule() const { return false; }
    virtual bool IsCirIndex() const { return false; }
    // Pipe records by index: 0 distribution supply, 1 circuit, 2 distribution return,
    // 3 secondary; the terminal-unit record. Null when absent.
    virtual CHMXPipe* GetPipe(int index) { (void)index; return nullptr; }
    virtual CHMXTU* GetTerminalUnit() { return nullptr; }
    // The fluid at a location, for the pipes' pressure drops; null when unknown.
    virtual const CWaterChar* GetWaterChar(int location) const { (void)location; return nullptr; }
    // An attached pipe or terminal-unit record changed.
    virtual void MarkModified() {}
    // Measurements by location (1 primary, 2 secondary); null without one. The valve measured
    // there: the control-valve record or the valve record of the location, or null.
    virtual IMeasRecord* GetMeasData(int location) { (void)location; return nullptr; }
    virtual IValveData* GetMeasuringValve(int location) { (void)location; return nullptr; }
    // Measured temperature n (0 to 3) at the location, degC; -273.15 unknown.
    virtual double GetMeasTemperature(int location, int n) const { (void)location; (void)n; return -273.15; }
    // The index (0 to 3) of the temperature used in a role (0 or 1) of the temperature
    // difference; 4 none.
    virtual int GetTempIndex(int location, int role) const { (void)location; (void)role; return 4; }
    // The index of the reference temperature; 3 when none is used, -1 without measurement.
    virtual int GetRefTempIndex(int location) const { (void)location; return -1; }
    // The module's flow at the location, m3/s.
    virtual double ComputeFlow(int location) { (void)location; return 0.0; }
};
