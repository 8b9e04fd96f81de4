#pragma once
// CFunctionCurve: the conversion law of an instrument sensor channel, turning a raw 16-bit
// reading into a physical value (polynomial, table, thermistor on a divider, table of unsigned
// readings). Invariants: count is at most 10; the coefficient array always has count entries;
// the abscissa array has count entries exactly for the table kinds (2, 4), none otherwise.

#include <QtGlobal>
#include <vector>

class CBinIStream;
class CBinOStream;

class CFunctionCurve {
public:
    enum eKind : qint32 { ekPolynomial = 1, ekTable = 2, ekThermistor = 3, ekUnsignedTable = 4 };
    static constexpr int kMaxCount = 10;
    static constexpr quint8 kVersion = 2;
    // The thermistor law's answer for a reading it cannot convert (absolute zero, degC).
    static constexpr double kNoTemperature = -273.15;

    // A curve as plain values; arrays shorter than count give zeros.
    struct SDescription {
        quint32 identifier = 0;
        qint32 parameter = 0;
        quint8 flag1 = 0;
        quint8 flag2 = 0;
        qint32 kind = 0;
        int count = 0;
        std::vector<double> coefficients;
        std::vector<quint16> abscissae;
    };

    // Every field 0, then the kind and SetCount(count) (a count above 10 leaves 0 entries).
    CFunctionCurve(qint32 kind, int count);

    // Every field 0, both arrays empty.
    void Clear();
    // Leaving a table kind empties the abscissae; entering one gives count zero abscissae.
    void SetKind(qint32 kind);
    // False above 10 (nothing changes); else count zero coefficients (and abscissae for tables).
    bool SetCount(int n);
    // False when i is not below count.
    bool SetCoefficient(int i, double value);
    // False when i is not below count or the kind is no table.
    bool SetPoint(int i, quint16 abscissa, double value);
    // 0 when i is not below count (or, for the abscissa, the kind is no table).
    double GetCoefficient(int i) const;
    quint16 GetAbscissa(int i) const;
    // The physical value of the raw reading x; 0 for an unknown kind.
    double GetValue(double x) const;

    // Takes every field of the description (kind as SetKind, count as SetCount).
    void Assign(const SDescription& d);
    // Gives the target every field; a null target does nothing.
    void CopyTo(CFunctionCurve* pTarget) const;

    // Record version 2.
    void Write(CBinOStream& out) const;
    // Versions 1 (parameter and flags stay) and 2. False for another version, a count above 10,
    // arrays not matching count and kind, or a record cut short; the curve then stays as it was.
    bool Read(CBinIStream& in);

    quint32 GetIdentifier() const { return m_uiIdentifier; }
    void SetIdentifier(quint32 v) { m_uiIdentifier = v; }
    qint32 GetParameter() const { return m_iParameter; }
    void SetParameter(qint32 v) { m_iParameter = v; }
    quint8 GetFlag1() const { return m_ucFlag1; }
    quint8 GetFlag2() const { return m_ucFlag2; }
    void SetFlags(quint8 f1, quint8 f2) { m_ucFlag1 = f1, m_ucFlag2 = f2; }
    qint32 GetKind() const { return m_iKind; }
    int GetCount() const { return m_ucCount; }

private:
    static bool IsTableKind(qint32 kind) { return kind == ekTable || kind == ekUnsignedTable; }
    double TableValue(double x) const;
    double ThermistorValue(double x) const;

    quint32 m_uiIdentifier = 0;
    qint32 m_iParameter = 0;
    quint8 m_ucFlag1 = 0;
    quint8 m_ucFlag2 = 0;
    qint32 m_iKind = 0;
    quint8 m_ucCount = 0;
    std::vector<double> m_vecCoefficients;
    std::vector<quint16> m_vecAbscissae;
};
