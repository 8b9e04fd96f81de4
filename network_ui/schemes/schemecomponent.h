#pragma once
// The component pictures of one scheme build: a component (its picture and its own copy of the
// library's description), the file-backed component the builders make, and the cache that finds
// a component by the anchor function it was made for. Points are pixels of the upright picture
// (a component pointing south, connection points 0 and 1 on one vertical line); angles are
// degrees counter-clockwise from +x.

#include "core/componentdesc.h"
#include "network_ui/schemes/enbitmap.h"

#include <QHash>
#include <QPoint>

#include <memory>
#include <optional>

struct SLibComponent;

class CEnBitmapComponent : public CEnBitmap, public SComponentDesc {
public:
    CEnBitmapComponent() = default;
    ~CEnBitmapComponent() override = default;

    // The anchor function the component is cached under.
    int GetId() const { return m_iId; }
    void SetId(int id) { m_iId = id; }
    // Points 0 to 5 (none where absent or for another index); angles 0 to 2 (0 otherwise).
    std::optional<QPoint> GetPoint(int index) const;
    double GetAngle(int index) const { return GetValue(index); }
    // The point that lies on the anchor: 0 first connection, 2 second connection, any other the
    // middle (x of point 0; y of point 2 when present, else point 0's y plus the truncated half of
    // the y difference of points 1 and 0).
    QPoint GetPlacementPoint(int placement) const;
    // Selector 0: point 4 when present, else point 3 (angle 1, else angle 0); selector 1: point 3
    // (angle 0). None (0) for another selector.
    std::optional<QPoint> GetExitPoint(int selector) const;
    double GetExitAngle(int selector) const;
    // A copy of the picture, owned by the caller; null when the component has none.
    virtual std::unique_ptr<CEnBitmap> GetBitmap() = 0;

private:
    int m_iId = 0;
};

class CEnBitmapComponentFile : public CEnBitmapComponent {
public:
    const QString& GetFilePath() const { return m_FilePath; }
    void SetFilePath(const QString& path) { m_FilePath = path; }
    // Without a description nothing changes; otherwise the points and angles become the
    // description's, the picture and file the library's and the id the function. An unknown
    // name (no description) leaves a component without picture, points or id.
    void InitFromDescription(const SLibComponent* description, int function);
    // Takes the library's picture (else loads the file) on first use; its pixel (0, 0) becomes
    // the background colour.
    std::unique_ptr<CEnBitmap> GetBitmap() override;

private:
    QString m_FilePath;
    CEnBitmap m_Library; // the library's pixels, shared
};

// Finds the components of a build by function; owns none of them.
class CEnBitmapCompMngr {
public:
    virtual ~CEnBitmapCompMngr() = default;
    // Stored under its id; a later component of the same id replaces the earlier one.
    void Add(CEnBitmapComponent* component);
    CEnBitmapComponent* Lookup(int function) const { return m_Map.value(function, nullptr); }

private:
    QHash<int, CEnBitmapComponent*> m_Map;
};
