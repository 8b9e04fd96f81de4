#pragma once
// The rows of the system-volume estimate: heat generators, chillers, heating consumers and
// cooling consumers, each row's water content computed from its type, power and temperatures
// with fixed coefficients unless the user entered it.
//
// Invariant: the total power is the sum of the rows' powers (times their quantity for the
// cooling lists); the generator lists keep the total content as the sum of the rows' contents;
// the consumer lists compute theirs (GetTotalContent). What the four share is volumerowlist.h's;
// each class here keeps its row fields, totals and content formula. Units are SI: W, m3, degC,
// m2. A content or temperature of -1 passed in means "not given: compute it".

#include "pressure/model/volumerowlist.h"

#include <QString>

// A heat generator; the head of every row (the stream writes it first).
struct SHeatGeneratorRow {
    QString typeID;
    double power = 0; // of one unit where the row has a quantity
    double content = 0; // of all units
    bool contentByHand = false;
};

struct SColdGeneratorRow : SHeatGeneratorRow {
    double supplyTemp = 0;
    bool supplyTempByHand = false;
    qint32 quantity = 1;
};

struct SConsumerRow : SHeatGeneratorRow {
    double supplyTemp = 0;
    double returnTemp = 0;
    bool tempByHand = false;
};

struct SColdConsumerRow : SConsumerRow {
    double roomTemp = 0;
    double airInletTemp = 0;
    qint32 quantity = 1;
    double surface = 0; // m2, surface cooling only
};

class CHeatGeneratorList : public CGeneratorRowList<SHeatGeneratorRow> {
public:
    static constexpr quint8 kVersion = 1;

    CHeatGeneratorList() : CGeneratorRowList(kVersion) {}

    // Totals, protection flag and rows of the other; null does nothing.
    void CopyFrom(const CHeatGeneratorList* pOther);
    // False, nothing changed, for a negative power.
    bool AddGenerator(const QString& typeID, double power, double content);
    // False for an index out of range.
    bool UpdateItem(int index, const QString& typeID, double power, double content);
    // -1 empties the list and its totals, and so does any index on an empty list; false for an
    // index at or beyond the count.
    bool RemoveAt(int index);
    using CGeneratorRowList::GetFirst;
    using CGeneratorRowList::GetNext;

    bool IsIndividualProtection() const { return m_bIndividualProtection; }
    void SetIndividualProtection(bool b) { m_bIndividualProtection = b; }

    // power x k / 1e6 m3, k in l/kW by type (0 for an unknown type).
    static double ComputeContent(const QString& typeID, double power);
    // -1 when the power is not above 0.
    static double GetContent(const QString& typeID, double power);

private:
    Item Make(const QString& typeID, double power, double content) const;
    void ClearTotals() override;
    void WriteTotals(CBinOStream& out) const override;
    bool ReadTotals(CBinIStream& in) override;
    void WriteTail(CBinOStream&, const Item&) const override {}
    bool ReadTail(CBinIStream&, Item&) const override { return true; }

    bool m_bIndividualProtection = false;
};

class CColdGeneratorList : public CGeneratorRowList<SColdGeneratorRow> {
public:
    static constexpr quint8 kVersion = 2;

    CColdGeneratorList() : CGeneratorRowList(kVersion) {}

    void CopyFrom(const CColdGeneratorList* pOther);
    bool AddGenerator(const QString& typeID, double power, double content, double supplyTemp);
    bool UpdateItem(int index, const QString& typeID, double power, double content, double supplyTemp,
                    bool supplyTempByHand, int quantity);

    double GetDesignOutdoorTemp() const { return m_dDesignOutdoorTemp; }
    void SetDesignOutdoorTemp(double t) { m_dDesignOutdoorTemp = t; }

    // Regression of chiller contents over power, supply and design outdoor temperature: plate
    // exchangers x 0.1068, tube bundles x 0.3 + 50 (litres); 0 for another type or no power.
    static double ComputeContent(const QString& typeID, double power, double supplyTemp, double outdoorTemp);

private:
    void ClearTotals() override;
    void WriteTotals(CBinOStream& out) const override;
    bool ReadTotals(CBinIStream& in) override;
    void WriteTail(CBinOStream& out, const Item& row) const override;
    bool ReadTail(CBinIStream& in, Item& row) const override;

    double m_dDesignOutdoorTemp = 0;
};

class CConsumersList : public CConsumerRowList<SConsumerRow> {
public:
    static constexpr quint8 kVersion = 1;

    CConsumersList() : CConsumerRowList(kVersion) {}

    void CopyFrom(const CConsumersList* pOther);
    bool AddConsumer(const QString& typeID, double power, double content, double supplyTemp, double returnTemp,
                     bool tempByHand);
    bool UpdateItem(int index, const QString& typeID, double power, double content, double supplyTemp,
                    double returnTemp, bool tempByHand);

    // Emitter (b / (ts + tr - 40))^n x g x P plus piping 20 / (ts - tr) x 2.3 x P, in 1e-6 m3;
    // 0 for an unknown type or a result that is not a number.
    static double ComputeContent(const QString& typeID, double power, double supplyTemp, double returnTemp);
    static double GetContent(const QString& typeID, double power, double supplyTemp, double returnTemp);

private:
    Item Make(const QString& typeID, double power, double content, double supplyTemp, double returnTemp,
              bool tempByHand) const;
    double RowContent(const Item& row) const override;
    void WriteTail(CBinOStream& out, const Item& row) const override;
    bool ReadTail(CBinIStream& in, Item& row) const override;
};

class CColdConsumersList : public CConsumerRowList<SColdConsumerRow> {
public:
    static constexpr quint8 kVersion = 2;

    CColdConsumersList() : CConsumerRowList(kVersion) {}

    void CopyFrom(const CColdConsumersList* pOther);
    bool AddConsumer(const QString& typeID, double power, double content, double supplyTemp, double returnTemp,
                     bool tempByHand, double roomTemp, double airInletTemp, int quantity, double surface);
    // Surface cooling keeps its room and air temperatures, the other types their surface.
    bool UpdateItem(int index, const QString& typeID, double power, double content, double supplyTemp,
                    double returnTemp, bool tempByHand, double roomTemp, double airInletTemp, int quantity,
                    double surface);

    // Fan coils, air handlers (log-mean temperature difference of the coil) and surface cooling
    // (1 l/m2), each with the network's pipe factor k1 = 5.0488 x R^-0.35 from the target linear
    // pressure drop R; times the quantity, m3; 0 for another type or a result that is not a number.
    static double ComputeContent(const Item& row);
    static double GetContent(const Item& row);

private:
    double RowContent(const Item& row) const override { return ComputeContent(row); }
    void WriteTail(CBinOStream& out, const Item& row) const override;
    bool ReadTail(CBinIStream& in, Item& row) const override;
};
