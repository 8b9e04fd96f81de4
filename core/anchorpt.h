#pragma once
// Anchor points of circuit-scheme pictures: where a component (balancing valve, control
// valve, pump ...) sits, and the lists that hold them by value.

#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

class CAnchorPt {
public:
    // The anchor functions, in the order of their names.
    enum eFunc : quint16 { NU = 0, BV_P, BV_Byp, BV_S, CV_P, DpC, PICV, PUMP, SV, DPCBCV, eFuncLast };
    // Set in a code for an optional anchor point.
    static constexpr quint16 kOptional = 0x8000;
    // Line exits: the second exit when the component has one (else the first), the first exit,
    // the exit the Dp-controller arrangement asks for (primary balancing valve only), none.
    enum eLineExit { ExitSecondOrFirst = 0, ExitFirst = 1, ExitByArrangement = 2, ExitNone = 3 };
    // Which point of the component lies on the anchor; Free draws no component.
    enum ePlacement { PlaceFirst = 0, PlaceMiddle = 1, PlaceSecond = 2, PlaceFree = 3 };

    CAnchorPt() = default;
    CAnchorPt(const QPoint& pos, quint16 code) : m_Pos(pos), m_nFunction(code) {}
    // A free line point (function eFuncLast, no line exit, north).
    CAnchorPt(const QPoint& pos, int placement, quint16 lineId)
        : m_Pos(pos), m_nLineId(lineId), m_iLineExit(ExitNone), m_iPlacement(placement) {}
    CAnchorPt(const QPoint& pos, int placement, quint16 function, int lineExit, quint16 lineId)
        : m_Pos(pos), m_nFunction(function), m_nLineId(lineId), m_iLineExit(lineExit), m_iPlacement(placement) {}
    CAnchorPt(const QPoint& pos, int placement, int directionDeg, quint16 function, bool mirrored, int lineExit,
              quint16 lineId)
        : m_Pos(pos), m_nFunction(function), m_nLineId(lineId), m_iLineExit(lineExit), m_iPlacement(placement),
          m_bMirrored(mirrored)
    {
        SetDirection(directionDeg);
    }
    virtual ~CAnchorPt() = default;
    CAnchorPt(const CAnchorPt&) = default;
    CAnchorPt& operator=(const CAnchorPt&) = default;

    QPoint GetPos() const { return m_Pos; }
    void SetPos(const QPoint& pos) { m_Pos = pos; }
    // The stored code: the function in the low 15 bits, kOptional in bit 15.
    quint16 GetFunction() const { return m_nFunction; }
    void SetFunction(quint16 code) { m_nFunction = code; }
    quint16 GetLineId() const { return m_nLineId; }
    void SetLineId(quint16 id) { m_nLineId = id; }
    int GetLineExit() const { return m_iLineExit; }
    void SetLineExit(int exit) { m_iLineExit = exit; }
    int GetPlacement() const { return m_iPlacement; }
    void SetPlacement(int placement) { m_iPlacement = placement; }
    // Degrees counter-clockwise from east (0 east, 90 north, 180 west, 270 south), in [0, 360).
    int GetDirection() const { return m_iDirection; }
    // Any number of degrees, reduced into [0, 360): 450 gives 90, -90 gives 270.
    void SetDirection(int degrees);
    bool IsMirrored() const { return m_bMirrored; }
    void SetMirrored(bool mirrored) { m_bMirrored = mirrored; }
    // The footprint once drawn, pixels; -1 while the component is not drawn.
    int GetDrawnWidth() const { return m_iDrawnWidth; }
    int GetDrawnHeight() const { return m_iDrawnHeight; }
    void SetDrawnSize(int width, int height)
    {
        m_iDrawnWidth = width;
        m_iDrawnHeight = height;
    }

    // The code of a function name: a leading "*" is removed and sets kOptional; the rest is
    // compared exactly with the names; eFuncLast when none matches. Never fails.
    static quint16 ParseFunction(const QString& text);
    // The degrees of a direction text: a compass letter ("E", "N", "W", "S", either case) or a
    // whole number of degrees; nullopt for anything else. Letters are read only from text, so a
    // number such as 78 stays 78 degrees.
    static std::optional<int> ParseDirection(const QString& text);

private:
    QPoint m_Pos{-1, -1};
    quint16 m_nFunction = eFuncLast;
    quint16 m_nLineId = 0;
    int m_iLineExit = ExitByArrangement;
    int m_iPlacement = PlaceFree;
    int m_iDirection = 90;
    bool m_bMirrored = false;
    int m_iDrawnWidth = -1;
    int m_iDrawnHeight = -1;
};

using CAnchorPtList = std::vector<CAnchorPt>;

// The i-th anchor point of the list; null when i is not below the count.
CAnchorPt* GetAnchorPtAt(CAnchorPtList& list, int i);
const CAnchorPt* GetAnchorPtAt(const CAnchorPtList& list, int i);
int GetAnchorPtCount(const CAnchorPtList& list);
