#pragma once
// Anchor points of circuit-scheme pictures: where a component (balancing valve, control
// valve, pump ...) sits, and the lists that hold them by value.

#include <QPoint>
#include <QString>

#include <vector>

class CAnchorPt {
public:
    // The anchor functions, in the order of their names.
    enum eFunc : quint16 { NU = 0, BV_P, BV_Byp, BV_S, CV_P, DpC, PICV, PUMP, SV, DPCBCV, eFuncLast };
    // Set in a code for an optional anchor point.
    static constexpr quint16 kOptional = 0x8000;

    CAnchorPt() = default;
    CAnchorPt(const QPoint& pos, quint16 code) : m_Pos(pos), m_nFunction(code) {}
    virtual ~CAnchorPt() = default;
    CAnchorPt(const CAnchorPt&) = default;
    CAnchorPt& operator=(const CAnchorPt&) = default;

    QPoint GetPos() const { return m_Pos; }
    void SetPos(const QPoint& pos) { m_Pos = pos; }
    quint16 GetFunction() const { return m_nFunction; }
    void SetFunction(quint16 code) { m_nFunction = code; }

    // The code of a function name: a leading "*" is removed and sets kOptional; the rest is
    // compared exactly with the names; eFuncLast when none matches. Never fails.
    static quint16 ParseFunction(const QString& text);

private:
    QPoint m_Pos;
    quint16 m_nFunction = NU;
};

using CAnchorPtList = std::vector<CAnchorPt>;

// The i-th anchor point of the list; null when i is not below the count.
CAnchorPt* GetAnchorPtAt(CAnchorPtList& list, int i);
const CAnchorPt* GetAnchorPtAt(const CAnchorPtList& list, int i);
int GetAnchorPtCount(const CAnchorPtList& list);
