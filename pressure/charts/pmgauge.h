#pragma once
// The pressure gauge beside the pressure-maintenance charts: a half-circle scale from min (left
// end) to max (right end), a blue needle and zone up to the first value, a red needle and zone
// from the second value, and between the needles a double arrow running from blue through green
// to red. Values in Pa; the picture does not depend on the user's units.
//
// Geometry: 350 x 175 px; scale circle of radius 135 around (175, 155) in the rectangle
// (40, 20)-(310, 290); a value v lies at theta(v) = (v - min) / (max - min) * pi from the left end,
// at (175 - trunc(cos theta r), 155 - trunc(sin theta r)).

#include <QImage>
#include <QRect>

class CSelectPMList;
class QPainter;

// The gauge as a new image; a null image when the list has no input. With max equal to min the
// scale and both needles lie at the left end and no arrow is drawn.
QImage DrawPressureGauge(const CSelectPMList& list, double min, double first, double second, double max);
// The double arrow between the needle points (x1, y1) at theta1 and (x2, y2) at theta2 (radians)
// over the circle of rect, on a band w px wide; nothing without painter or for w above 22.
void DrawGaugeRangeArrow(QPainter* painter, int x1, int y1, double theta1, int x2, int y2, double theta2, int w,
                         const QRect& rect);
