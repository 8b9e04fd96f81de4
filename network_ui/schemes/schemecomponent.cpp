/*
 * Answers questions about the points and angles of an upright component picture, and hands out
 * copies of the picture. A file component takes its geometry, id and pixel source from
 * InitFromDescription; GetBitmap then fills the picture once and copies it for each caller. The id
 * has to be set before Add, because the map is keyed by its value at that moment.
 */
#include "network_ui/schemes/schemecomponent.h"

#include "network_ui/schemes/schemelibrary.h"

std::optional<QPoint> CEnBitmapComponent::GetPoint(int index) const
{
    const SAnchorOffset* p = GetAnchorOffset(index);
    return p ? std::optional<QPoint>(QPoint(p->x, p->y)) : std::nullopt;
}

QPoint CEnBitmapComponent::GetPlacementPoint(int placement) const
{
    const QPoint p0 = GetPoint(0).value_or(QPoint());
    if (placement == 0)
        return p0;
    if (placement == 2)
        return GetPoint(1).value_or(QPoint());
    if (const auto p2 = GetPoint(2))
        return QPoint(p0.x(), p2->y());
    // A missing point counts as (0, 0). With point 0 at (10, 20) and point 1 at (10, 85) the
    // result is (10, 52), as 65 / 2 truncates to 32.
    const QPoint p1 = GetPoint(1).value_or(QPoint());
    return QPoint(p0.x(), p0.y() + (p1.y() - p0.y()) / 2);
}

std::optional<QPoint> CEnBitmapComponent::GetExitPoint(int selector) const
{
    if (selector == 0)
        return GetPoint(4) ? GetPoint(4) : GetPoint(3);
    return selector == 1 ? GetPoint(3) : std::nullopt;
}

double CEnBitmapComponent::GetExitAngle(int selector) const
{
    if (selector == 0)
        return GetPoint(4) ? GetAngle(1) : GetAngle(0);
    return selector == 1 ? GetAngle(0) : 0.0;
}

void CEnBitmapComponentFile::InitFromDescription(const SLibComponent* description, int function)
{
    if (!description)
        return;
    static_cast<SComponentDesc&>(*this) = description->desc;
    SetId(function);
    m_FilePath = description->file;
    m_Library.CopyImage(description->picture);
    // GetBitmap fills only a null picture, so one made from an earlier description has to go.
    DeleteObject();
}

std::unique_ptr<CEnBitmap> CEnBitmapComponentFile::GetBitmap()
{
    if (IsNull()) {
        if (!m_Library.IsNull())
            CopyImage(m_Library);
        else if (m_FilePath.isEmpty() || !LoadFromFile(m_FilePath))
            return nullptr;
        SetBackgroundColour(GetPixel(0, 0));
    }
    auto copy = std::make_unique<CEnBitmap>();
    copy->CopyImage(*this);
    return copy;
}

void CEnBitmapCompMngr::Add(CEnBitmapComponent* component)
{
    if (component)
        m_Map.insert(component->GetId(), component);
}
