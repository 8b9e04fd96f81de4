#pragma once
// What the network asks of the instrument's record of a module (CDS_HydroModX). The instrument
// exchange implements it; the network only fills and reads the records through it, so it does
// not link to that layer. Invariant: a record handed out stays owned by the module record and
// lives as long as it.

#include <QByteArray>
#include <QString>

class IHydroModX {
public:
    // A valve record. Each setter marks the project modified when the value changes.
    class IValve {
    public:
        virtual ~IValve() = default;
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
        virtual double GetFirstSetting() const { return 0.0; }
    };

    // The Dp-controller record. Each setter marks the project modified when the value changes.
    class IDpCRecord {
    public:
        virtual ~IDpCRecord() = default;
        virtual void SetProductID(const QString& ID) = 0;
        // The controller holds the control valve (true) or the whole branch.
        virtual void SetDpStabilizedOnCv(bool onCv) = 0;
        virtual void SetMvSecondary(bool secondary) = 0;
    };

    // A shut-off valve record: product ID and flow (m3/s).
    class ISvRecord {
    public:
        virtual ~ISvRecord() = default;
        virtual void SetProductID(const QString& ID) = 0;
        virtual void SetQ(double q) = 0;
        // The product ID ("" for none) and whether the valve is used (1) or left out (0).
        virtual QString GetProductID() const { return QString(); }
        virtual int GetUsed() const { return 1; }
    };

    // The control-valve record: product ID, flow, two settings and an opaque byte block that
    // the record keeps as a copy replacing the previous one.
    class ICvRecord {
    public:
        virtual ~ICvRecord() = default;
        virtual void SetProductID(const QString& ID) = 0;
        virtual void SetQ(double q) = 0;
        // A negative setting stores 0.
        virtual void SetFirstSetting(double setting) = 0;
        virtual void SetSecondSetting(double setting) = 0;
        virtual void SetBlock(const QByteArray& block) = 0;
        virtual QByteArray GetBlock() const = 0;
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
};
