/*
 * Composes a scheme picture by placing component bitmaps at the anchors of a base picture and
 * joining them with dashed capillary lines. DrawAnchors records the colours under the anchors,
 * takes over the anchors and locations and calls DrawAll. Drawn components with a line exit, and
 * then the free anchors, collect points in m_Lines under their line ID, from which DrawLine makes
 * the curves. GetLineExitPosition repeats the flips and the turn of DrawComponent without drawing,
 * so the two must be changed together or lines will miss their components.
 */
#include "network_ui/schemes/patchwork.h"

#include "catalogue/circuitscheme.h"
#include "network_ui/schemes/schemecomponent.h"
#include "network_ui/schemes/schemelibrary.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace {

double PwRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// A copy in which the transparent colour has alpha 0, so that a painter leaves it out.
QImage PwMasked(const QImage& image, unsigned int transparentRgb)
{
    // The colour is compared with the lower 24 bits of a pixel, so it has to be a plain RGB value.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] & 0xFFFFFF) == transparentRgb)
                row[x] = 0;
    }
    return out;
}

// The ordering key of a free line point: its distance from the origin times its polar angle.
double PwFreePointKey(QPoint p)
{
    // For (3, 4) this is 5 * 0.927 = 4.64. The value serves only to order the points in DrawLine.
    return std::sqrt(double(p.x()) * p.x() + double(p.y()) * p.y()) * std::atan2(p.y(), p.x());
}

bool PwQuarterTurn(int r) { return r == 90 || r == 270; }

} // namespace

CEnBitmapPatchWork::CEnBitmapPatchWork(CSchemePictureLibrary* library)
    : CEnBitmap(0xFFFFFF), m_pLibrary(library ? library : &AppSchemePictureLibrary())
{
    Reset();
}

CEnBitmapPatchWork::~CEnBitmapPatchWork() = default;

// Clears the drawing state but not the picture. Without a component cache DrawAll does nothing
// until one is set again.
void CEnBitmapPatchWork::Reset()
{
    m_Anchors.clear();
    m_pCache = nullptr;
    m_Transparent = 0xFFFFFF;
    m_Lines.clear();
    m_iMvLoc = 0;
    m_iDpCLoc = 0;
}

const SDynCircSch* CEnBitmapPatchWork::LoadSchemePicture(const CDB_CircuitScheme& scheme)
{
    const SDynCircSch* dyn = m_pLibrary->GetDynCircSch(scheme.GetDynSchemeName());
    if (!dyn)
        return nullptr;
    // A picture already held stays as the base; the scheme's own is taken only when there is none.
    if (IsNull())
        CopyImage(dyn->picture);
    // The top left pixel of the base defines the transparent colour, so it is read after the
    // picture is in place.
    m_Transparent = GetPixel(0, 0);
    return dyn;
}

// The size -1 marks an anchor whose component has not been drawn; DrawComponent replaces it.
void CEnBitmapPatchWork::SetAnchors(std::vector<CAnchorPt> anchors)
{
    m_Anchors = std::move(anchors);
    for (CAnchorPt& a : m_Anchors)
        a.SetDrawnSize(-1, -1);
}

void CEnBitmapPatchWork::DrawAnchors(CDB_CircuitScheme& scheme, const SDynCircSch& dyn, bool mark)
{
    // The colours under the anchors are taken before any component covers them.
    for (const CAnchorPt& a : dyn.anchors)
        scheme.SetAnchorPtData(a.GetFunction(), RgbToColorRef(GetPixel(a.GetPos().x(), a.GetPos().y())));
    SetAnchors(dyn.anchors);
    SetLocations(scheme.m_iCodeB[1], scheme.m_iCodeB[2]);
    if (!IsNull())
        DrawAll();
    if (!mark)
        return;
    for (const CAnchorPt& a : m_Anchors) {
        if (!scheme.IsAnchorPtOptional(a.GetFunction() & ~CAnchorPt::kOptional))
            continue;
        // An undrawn anchor still has the size -1, and -1 / 2 is 0 in integers, so its mark sits
        // on the anchor point itself.
        const QPoint at(a.GetPos().x() + a.GetDrawnWidth() / 2, a.GetPos().y() - a.GetDrawnHeight() / 2);
        DrawText(QStringLiteral("#"), at.x(), at.y(), -90, 0, SchemeLabelFont());
    }
}

// Components come first because DrawLine takes the first four points of a line as its two ends and
// the later ones as free points. A free point added earlier would be mistaken for an end.
void CEnBitmapPatchWork::DrawAll()
{
    if (!m_pCache)
        return;
    for (CAnchorPt& a : m_Anchors)
        if (a.GetPlacement() < CAnchorPt::PlaceFree)
            DrawComponent(a);
    for (const CAnchorPt& a : m_Anchors)
        if (a.GetPlacement() == CAnchorPt::PlaceFree)
            AddLinePoint(a, m_pCache->Lookup(a.GetFunction() & ~CAnchorPt::kOptional));
    // DrawLine removes its line from the map even when it cannot draw it, so this loop ends.
    while (!m_Lines.empty())
        DrawLine(m_Lines.begin()->first);
}

void CEnBitmapPatchWork::DrawComponent(CAnchorPt& anchor)
{
    CEnBitmapComponent* comp = m_pCache ? m_pCache->Lookup(anchor.GetFunction() & ~CAnchorPt::kOptional) : nullptr;
    if (!comp)
        return;
    std::unique_ptr<CEnBitmap> b = comp->GetBitmap();
    if (!b)
        return;
    const int w = b->Width(), h = b->Height();
    // The point of the bitmap that has to land on the anchor, in the unturned bitmap's pixels. A
    // flip has to move it too: in a width of 40, x = 5 becomes 34.
    QPoint own = comp->GetPlacementPoint(anchor.GetPlacement());
    const int dir = anchor.GetDirection();
    // The bitmap is turned by direction + 90 later. At 90 and 270 that leaves its axes as they
    // are, at 0 and 180 it swaps them. Choosing the flip axis accordingly makes a flipped
    // component turn upside down and a mirrored one swap left and right in the finished picture.
    // Other directions get neither.
    const bool upright = dir == 90 || dir == 270;
    if (IsFlipped(*comp, anchor)) {
        if (upright) {
            b->Flip(false, true);
            own.setY(h - own.y() - 1);
        } else if (dir == 0 || dir == 180) {
            b->Flip(true, false);
            own.setX(w - own.x() - 1);
        }
    }
    if (anchor.IsMirrored()) {
        if (upright) {
            b->Flip(true, false);
            own.setX(w - own.x() - 1);
        } else if (dir == 0 || dir == 180) {
            b->Flip(false, true);
            own.setY(h - own.y() - 1);
        }
    }
    const int r = (dir + 90) % 360;
    // A quarter turn swaps the sides: a 40 x 20 bitmap at direction 0 has r = 90 and covers 20 x
    // 40.
    if (PwQuarterTurn(r))
        anchor.SetDrawnSize(h, w);
    else
        anchor.SetDrawnSize(w, h);
    // The bitmap's top left pixel, read after the flips, names the colour that is left out.
    DrawRotated(*b, r, anchor.GetPos(), own, b->GetPixel(0, 0));
    if (anchor.GetLineExit() != CAnchorPt::ExitNone)
        AddLinePoint(anchor, comp);
}

void CEnBitmapPatchWork::DrawRotated(const CEnBitmap& bitmap, int r, QPoint target, QPoint own,
                                     unsigned int transparentRgb)
{
    if (IsNull() || bitmap.IsNull())
        return;
    QPainter p(&Image());
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // A positive QPainter angle turns clockwise on the y-down picture.
    QTransform t;
    t.translate(target.x(), target.y());
    t.rotate(-(r % 360));
    p.setTransform(t);
    // Painting at minus own puts that point on the origin of the transform, so the bitmap turns
    // about it and it lands exactly on target.
    p.drawImage(-own.x(), -own.y(), PwMasked(bitmap.GetImage(), transparentRgb));
}

// Only BV_P with a line exit can be flipped, and only when its bitmap has just one of the points 3
// and 4 and that one is on the wrong side: point 3 with SameSide, point 4 without. With both
// points GetLineExitPoint picks the fitting one instead.
bool CEnBitmapPatchWork::IsFlipped(const CEnBitmapComponent& component, const CAnchorPt& anchor) const
{
    if ((anchor.GetFunction() & ~CAnchorPt::kOptional) != CAnchorPt::BV_P ||
        anchor.GetLineExit() == CAnchorPt::ExitNone)
        return false;
    const bool has3 = component.GetPoint(3).has_value(), has4 = component.GetPoint(4).has_value();
    return (has3 && !has4 && SameSide()) || (has4 && !has3 && !SameSide());
}

std::optional<QPoint> CEnBitmapPatchWork::GetLineExitPoint(const CEnBitmapComponent& component,
                                                           const CAnchorPt& anchor) const
{
    const int exit = anchor.GetLineExit();
    if (exit == CAnchorPt::ExitSecondOrFirst || exit == CAnchorPt::ExitFirst)
        return component.GetExitPoint(exit);
    if ((anchor.GetFunction() & ~CAnchorPt::kOptional) != CAnchorPt::BV_P)
        return std::nullopt;
    // With SameSide but no point 4 the result is point 3, which IsFlipped has brought to the other
    // side.
    if (SameSide() && component.GetPoint(4))
        return component.GetPoint(4);
    return component.GetPoint(3);
}

double CEnBitmapPatchWork::GetLineExitAngle(const CEnBitmapComponent& component, const CAnchorPt& anchor) const
{
    const int exit = anchor.GetLineExit();
    if (exit == CAnchorPt::ExitSecondOrFirst || exit == CAnchorPt::ExitFirst)
        return component.GetExitAngle(exit);
    if ((anchor.GetFunction() & ~CAnchorPt::kOptional) != CAnchorPt::BV_P)
        return 0.0;
    // An angle 1 of 0 counts as not given, and angle 0 is used instead.
    return SameSide() && component.GetAngle(1) != 0 ? component.GetAngle(1) : component.GetAngle(0);
}

std::optional<QPoint> CEnBitmapPatchWork::GetLineExitPosition(const CAnchorPt& anchor,
                                                              CEnBitmapComponent& component) const
{
    const std::optional<QPoint> exit = GetLineExitPoint(component, anchor);
    if (!exit)
        return std::nullopt;
    const std::unique_ptr<CEnBitmap> b = component.GetBitmap();
    if (!b)
        return std::nullopt;
    const int w = b->Width(), h = b->Height();
    QPoint e = *exit, p = component.GetPlacementPoint(anchor.GetPlacement());
    const int dir = anchor.GetDirection();
    const bool upright = dir == 90 || dir == 270, level = dir == 0 || dir == 180;
    auto flipX = [w](QPoint& q) { q.setX(w - q.x() - 1); };
    auto flipY = [h](QPoint& q) { q.setY(h - q.y() - 1); };
    // Exit and placement point go through the same flips, so their offset stays that of the drawn
    // bitmap.
    if (IsFlipped(component, anchor)) {
        if (upright) {
            flipY(e);
            flipY(p);
        } else if (level) {
            flipX(e);
            flipX(p);
        }
    }
    if (anchor.IsMirrored()) {
        if (upright) {
            flipX(e);
            flipX(p);
        } else if (level) {
            flipY(e);
            flipY(p);
        }
    }
    // The same turn as the drawing: phi = (-direction - 90) mod 360, remainder of the dividend's
    // sign; points rounded half up by truncation.
    const double phi = PwRadians(double((-dir - 90) % 360));
    const double c = std::cos(phi), s = std::sin(phi);
    auto turn = [c, s](QPoint q) {
        return QPoint(int(std::trunc(q.x() * c - q.y() * s + 0.5)), int(std::trunc(q.y() * c + q.x() * s + 0.5)));
    };
    const QPoint e2 = turn(e), p2 = turn(p);
    // The anchor lies where the placement point was drawn, so the exit is the anchor plus the
    // turned offset between the two points. If both points are equal, the result is the anchor
    // itself.
    return e2 + (anchor.GetPos() - p2);
}

// Gives the Bezier control point, which lies length pixels from the exit in the direction the line
// leaves the component.
QPoint CEnBitmapPatchWork::GetControlPoint(QPoint exit, const CAnchorPt& anchor, const CEnBitmapComponent& component,
                                           int length) const
{
    double a = GetLineExitAngle(component, anchor);
    int c = anchor.GetDirection() + (IsFlipped(component, anchor) ? 180 : 0);
    // Wraps a sum above 360: 270 + 180 = 450 gives 89 % 360 + 1 = 90.
    if (c > 360)
        c = ((c - 361) % 360) + 1;
    bool leftRight = false, topBottom = false;
    const bool mirrored = anchor.IsMirrored();
    switch (c) {
    case 270: leftRight = mirrored; break;
    case 90:
        topBottom = true;
        leftRight = !mirrored;
        break;
    case 0: topBottom = !mirrored; break;
    case 180:
        leftRight = true;
        topBottom = mirrored;
        break;
    default: break;
    }
    // Reflects the angle as the bitmap was reflected: 30 becomes 150 left to right, and top to
    // bottom changes the sign, so both together give -150.
    if (leftRight)
        a = 180.0 - a;
    if (topBottom)
        a = -a;
    const double rad = PwRadians(a);
    // The sine is subtracted because y grows downwards: angle 90 with length 20 takes (50, 100) to
    // (50, 80).
    return QPoint(int(std::trunc(exit.x() + std::cos(rad) * length)),
                  int(std::trunc(exit.y() - std::sin(rad) * length)));
}

// The first component adds its exit and then its control point, the second its control point and
// then its exit. The resulting order start, control, control, end is what DrawLine expects in the
// points 0 to 3.
void CEnBitmapPatchWork::AddLinePoint(const CAnchorPt& anchor, CEnBitmapComponent* component)
{
    std::vector<QPoint>& line = m_Lines[anchor.GetLineId()];
    if (!component) {
        line.push_back(anchor.GetPos());
        return;
    }
    const std::optional<QPoint> e = GetLineExitPosition(anchor, *component);
    if (!e)
        return;
    if (line.empty())
        line.push_back(*e);
    const std::unique_ptr<CEnBitmap> b = component->GetBitmap();
    // The larger side of the bitmap sets the distance, so bigger components get a wider bend.
    const int length = b ? std::max(b->Width(), b->Height()) : 0;
    line.push_back(GetControlPoint(*e, anchor, *component, length));
    // Size 3 is reached only by the second component of a line, whose exit closes the four end
    // points.
    if (line.size() == 3)
        line.push_back(*e);
}

const std::vector<QPoint>* CEnBitmapPatchWork::GetLine(int lineId) const
{
    const auto it = m_Lines.find(lineId);
    return it == m_Lines.end() ? nullptr : &it->second;
}

void CEnBitmapPatchWork::DrawLine(int lineId)
{
    const auto it = m_Lines.find(lineId);
    if (it == m_Lines.end())
        return;
    // Taken out and erased before the checks below, so a line with too few points also disappears
    // from the map.
    const std::vector<QPoint> pts = std::move(it->second);
    m_Lines.erase(it);
    const std::size_t n = pts.size();
    // A Bezier curve takes one start point and three points per segment.
    if (n < 4 || (n - 1) % 3 != 0 || IsNull())
        return;
    // The ends go to both ends of the curve and the free points fill the places between. With 7
    // points, places 0, 1, 5 and 6 are the ends and 2 to 4 are free.
    std::vector<QPoint> curve(n);
    curve[0] = pts[0];
    curve[1] = pts[1];
    curve[n - 2] = pts[2];
    curve[n - 1] = pts[3];
    std::multimap<double, QPoint> free;
    for (std::size_t i = 4; i < n; ++i)
        free.emplace(PwFreePointKey(pts[i]), pts[i]);
    std::size_t at = 2;
    // The free points should follow the run of the line, so they are taken in falling key order
    // when the first control point has the larger key, else in rising order.
    if (PwFreePointKey(pts[1]) > PwFreePointKey(pts[2])) {
        for (auto f = free.rbegin(); f != free.rend(); ++f)
            curve[at++] = f->second;
    } else {
        for (const auto& f : free)
            curve[at++] = f.second;
    }
    QPainterPath path(curve[0]);
    // Takes three points per segment: 7 points give two segments, ending at places 3 and 6.
    for (std::size_t i = 1; i + 2 < n; i += 3)
        path.cubicTo(curve[i], curve[i + 1], curve[i + 2]);
    QPainter p(&Image());
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor::fromRgb(schemecolour::kCapillary), 3, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void CEnBitmapPatchWork::StackOne(const QString& name, unsigned int rgb, int margin, bool above)
{
    const SDynCircSch* dyn = name.isEmpty() ? nullptr : m_pLibrary->GetDynCircSch(name);
    CEnBitmap piece;
    if (!dyn || dyn->picture.IsNull() || IsNull())
        return;
    piece.CopyImage(dyn->picture);
    // Works on the piece's own copy, so the library's picture keeps its size.
    if (margin > 0)
        piece.EnlargeCanvas(piece.Width() + 2 * margin, piece.Height(), margin, 0);
    // Read before the canvas grows: the old height is where a piece below begins.
    const int w = Width(), h = Height(), hp = piece.Height();
    // Only the height grows, so CopyInto cuts off a piece that is wider than the picture.
    EnlargeCanvas(w, h + hp, 0, above ? hp : 0);
    CopyInto(piece.GetImage(), 0, above ? 0 : h, piece.GetPixel(0, 0));
    // Recolours magenta in the whole picture, not just in the new piece. The top piece must
    // therefore be coloured before the bottom one is copied in, or both would get the same colour.
    ReplaceColour(schemecolour::kMagenta, rgb);
}

void CEnBitmapPatchWork::StackPictures(const QString& top, unsigned int topRgb, const QString& bottom,
                                       unsigned int bottomRgb, int margin)
{
    StackOne(top, topRgb, margin, true);
    StackOne(bottom, bottomRgb, margin, false);
}

// The function is given without the optional bit, and the first matching anchor that is not a free
// line point wins. The pointer refers into m_Anchors and is valid only until the anchors are
// replaced or cleared.
const CAnchorPt* CEnBitmapPatchWork::FindComponent(int function) const
{
    for (const CAnchorPt& a : m_Anchors)
        if (a.GetPlacement() < CAnchorPt::PlaceFree && (a.GetFunction() & ~CAnchorPt::kOptional) == function)
            return &a;
    return nullptr;
}
