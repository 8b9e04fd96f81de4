#pragma once
// The rows of the system-volume estimate: heat generators, chillers, heating consumers and
// cooling consumers, each row's water content computed from its type, power and temperatures
// with fixed coefficients unless the user entered it.
//
// Invariant: the total power is the sum of the rows' powers (times their quantity for the
// cooling lists); the generator lists keep the total content as the sum of the rows' contents;
// the consumer lists compute theirs (GetTotalContent). Units are SI: W, m3, degC, m2. A content
// or temperature of -1 passed in means "not given: compute it".

#include <QString>

#include <vector>

class CBinIStream;
class CBinOStream;

// Walks a vector of rows for GetFirst / GetNext; null past the end.
template <typename T>
class CRowCursor {
public:
    const T* First(const std::vector<T>& rows)
    {
        m_Next = 0;
        return Next(rows);
    }
    const T* Next(const std::vector<T>& rows) { return m_Next < rows.size() ? &rows[m_Next++] : nullptr; }

private:
    size_t m_Next = 0;
};

class CHeatGeneratorList {
public:
    static constexpr quint8 kVersion = 1;
    struct Item {
        QString typeID;
        double power = 0;
        double content = 0;
        bool contentByHand = false;
    };

    virtual ~CHeatGeneratorList() = default;

    // Totals, protection flag and rows of the other; null does nothing.
    void CopyFrom(const CHeatGeneratorList* pOther);
    // False, nothing changed, for a negative power.
    bool AddGenerator(const QString& typeID, double power, double content);
    // False for an index out of range.
    bool UpdateItem(int index, const QString& typeID, double power, double content);
    // -1 empties the list and its totals; false for an index at or beyond the count.
    bool RemoveAt(int index);
    const Item* GetItem(int index) const;
    int GetCount() const { return int(m_Items.size()); }
    const Item* GetFirst() { return m_Cursor.First(m_Items); }
    const Item* GetNext() { return m_Cursor.Next(m_Items); }

    double GetTotalPower() const { return m_dTotalPower; }
    double GetTotalContent() const { return m_dTotalContent; }
    bool IsIndividualProtection() const { return m_bIndividualProtection; }
    void SetIndividualProtection(bool b) { m_bIndividualProtection = b; }

    // power x k / 1e6 m3, k in l/kW by type (0 for an unknown type).
    static double ComputeContent(const QString& typeID, double power);
    // -1 when the power is not above 0.
    static double GetContent(const QString& typeID, double power);

    void Write(CBinOStream& out) const;
    // Version 1 only; false for another or a short stream, the rows read so far kept.
    bool Read(CBinIStream& in);

private:
    Item Make(const QString& typeID, double power, double content) const;

    double m_dTotalPower = 0;
    double m_dTotalContent = 0;
    bool m_bIndividualProtection = false;
    std::vector<Item> m_Items;
    CRowCursor<Item> m_Cursor;
};

class CColdGeneratorList {
public:
    static constexpr quint8 kVersion = 2;
    struct Item {
        QString typeID;
        double power = 0; // of one unit
        double content = 0; // of all units
        bool contentByHand = false;
        double supplyTemp = 0;
        bool supplyTempByHand = false;
        qint32 quantity = 1;
    };

    virtual ~CColdGeneratorList() = default;

    void CopyFrom(const CColdGeneratorList* pOther);
    bool AddGenerator(const QString& typeID, double power, double content, double supplyTemp);
    bool UpdateItem(int index, const QString& typeID, double power, double content, double supplyTemp,
                    bool supplyTempByHand, int quantity);
    bool RemoveAt(int index);
    const Item* GetItem(int index) const;
    int GetCount() const { return int(m_Items.size()); }

    double GetTotalPower() const { return m_dTotalPower; }
    double GetTotalContent() const { return m_dTotalContent; }
    double GetDesignOutdoorTemp() const { return m_dDesignOutdoorTemp; }
    void SetDesignOutdoorTemp(double t) { m_dDesignOutdoorTemp = t; }

    // Regression of chiller contents over power, supply and design outdoor temperature: plate
    // exchangers x 0.1068, tube bundles x 0.3 + 50 (litres); 0 for another type or no power.
    static double ComputeContent(const QString& typeID, double power, double supplyTemp, double outdoorTemp);

    void Write(CBinOStream& out) const;
    // Versions 1 and 2 (one layout).
    bool Read(CBinIStream& in);

private:
    double m_dTotalPower = 0;
    double m_dTotalContent = 0;
    double m_dDesignOutdoorTemp = 0;
    std::vector<Item> m_Items;
};

class CConsumersList {
public:
    static constexpr quint8 kVersion = 1;
    struct Item {
        QString typeID;
        double power = 0;
        double content = 0;
        bool contentByHand = false;
        double supplyTemp = 0;
        double returnTemp = 0;
        bool tempByHand = false;
    };

    virtual ~CConsumersList() = default;

    void CopyFrom(const CConsumersList* pOther);
    bool AddConsumer(const QString& typeID, double power, double content, double supplyTemp, double returnTemp,
                     bool tempByHand);
    bool UpdateItem(int index, const QString& typeID, double power, double content, double supplyTemp,
                    double returnTemp, bool tempByHand);
    bool RemoveAt(int index);
    const Item* GetItem(int index) const;
    int GetCount() const { return int(m_Items.size()); }
    const Item* GetFirst() { return m_Cursor.First(m_Items); }
    const Item* GetNext() { return m_Cursor.Next(m_Items); }

    double GetTotalPower() const { return m_dTotalPower; }
    double GetOtherVolume() const { return m_dOtherVolume; }
    void SetOtherVolume(double v) { m_dOtherVolume = v; }
    // Rows not entered by hand take the temperatures (unless theirs were) and their content is
    // recomputed; the other volume plus every row's content.
    double GetTotalContent(double supplyTemp, double returnTemp);

    // Emitter (b / (ts + tr - 40))^n x g x P plus piping 20 / (ts - tr) x 2.3 x P, in 1e-6 m3;
    // 0 for an unknown type or a result that is not a number.
    static double ComputeContent(const QString& typeID, double power, double supplyTemp, double returnTemp);
    static double GetContent(const QString& typeID, double power, double supplyTemp, double returnTemp);

    void Write(CBinOStream& out) const;
    bool Read(CBinIStream& in);

private:
    double m_dTotalPower = 0;
    double m_dOtherVolume = 0;
    std::vector<Item> m_Items;
    CRowCursor<Item> m_Cursor;
};

class CColdConsumersList {
public:
    static constexpr quint8 kVersion = 2;
    struct Item {
        QString typeID;
        double power = 0; // of one unit
        double content = 0; // of all units
        bool contentByHand = false;
        double supplyTemp = 0;
        double returnTemp = 0;
        bool tempByHand = false;
        double roomTemp = 0;
        double airInletTemp = 0;
        qint32 quantity = 1;
        double surface = 0; // m2, surface cooling only
    };

    virtual ~CColdConsumersList() = default;

    void CopyFrom(const CColdConsumersList* pOther);
    bool AddConsumer(const QString& typeID, double power, double content, double supplyTemp, double returnTemp,
                     bool tempByHand, double roomTemp, double airInletTemp, int quantity, double surface);
    // Surface cooling keeps its room and air temperatures, the other types their surface.
    bool UpdateItem(int index, const QString& typeID, double power, double content, double supplyTemp,
                    double returnTemp, bool tempByHand, double roomTemp, double airInletTemp, int quantity,
                    double surface);
    bool RemoveAt(int index);
    const Item* GetItem(int index) const;
    int GetCount() const { return int(m_Items.size()); }
    const Item* GetFirst() { return m_Cursor.First(m_Items); }
    const Item* GetNext() { return m_Cursor.Next(m_Items); }

    double GetTotalPower() const { return m_dTotalPower; }
    double GetOtherVolume() const { return m_dOtherVolume; }
    void SetOtherVolume(double v) { m_dOtherVolume = v; }
    double GetTotalContent(double supplyTemp, double returnTemp);

    // Fan coils, air handlers (log-mean temperature difference of the coil) and surface cooling
    // (1 l/m2), each with the network's pipe factor k1 = 5.0488 x R^-0.35 from the target linear
    // pressure drop R; times the quantity, m3; 0 for another type or a result that is not a number.
    static double ComputeContent(const Item& row);
    static double GetContent(const Item& row);

    void Write(CBinOStream& out) const;
    bool Read(CBinIStream& in);

private:
    double m_dTotalPower = 0;
    double m_dOtherVolume = 0;
    std::vector<Item> m_Items;
    CRowCursor<Item> m_Cursor;
};
