#pragma once
// How readable a rendered text is: the contrast ratio (1 to 21, as the accessibility guidelines
// define it) of the strokes drawn against the background they are drawn on.

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <map>

inline double ContrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The best contrast of any pixel inside the picture (an inset of 3 pixels leaves frame lines
// out) against the inside's most common colour, the background: what the text's strokes reach.
// 1 for an empty picture.
inline double TextContrast(const QImage& picture)
{
    const QRect inside = picture.rect().adjusted(3, 3, -3, -3);
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y)];
    if (counts.empty())
        return 1;
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    double best = 1;
    for (const auto& [colour, n] : counts)
        best = std::max(best, ContrastRatio(QColor(background), QColor(colour)));
    return best;
}
