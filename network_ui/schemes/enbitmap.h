#pragma once
// CEnBitmap: the bitmap kit of the scheme pictures, one 32-bit picture (QImage ARGB32, always
// opaque) with the operations the composition needs. Colours are plain RGB values (0xRRGGBB);
// the alpha byte of a pixel is never part of a colour. Invariant: the picture is either null or
// of Format_ARGB32; every operation on a null picture does nothing.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>

// 0xRRGGBB of an RGB triple, and the catalogue's stored form of it (0x00BBGGRR).
constexpr unsigned int SchemeRgb(int r, int g, int b) { return (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b); }
constexpr int RgbToColorRef(unsigned int rgb)
{
    return int(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

class CEnBitmap {
public:
    // The background colour fills new canvas area and is the default transparent colour.
    explicit CEnBitmap(unsigned int backgroundRgb = 0xFFFFFF) : m_Background(backgroundRgb & 0xFFFFFF) {}
    virtual ~CEnBitmap() = default;
    CEnBitmap(const CEnBitmap&) = default;
    CEnBitmap& operator=(const CEnBitmap&) = default;

    unsigned int GetBackgroundColour() const { return m_Background; }
    void SetBackgroundColour(unsigned int rgb) { m_Background = rgb & 0xFFFFFF; }

    // Loads a PNG (or any Qt image file); does nothing while a picture is held. False when a
    // picture was held or the file does not load (the picture then stays as it was).
    bool LoadFromFile(const QString& path);
    // Takes a copy of the pixels (converted to 32 bits); a null image empties the picture.
    void SetImage(const QImage& image);
    // Shares the other's pixels until either is changed.
    void CopyImage(const CEnBitmap& other) { m_Image = other.m_Image; }
    void DeleteObject() { m_Image = QImage(); }
    bool IsNull() const { return m_Image.isNull(); }
    const QImage& GetImage() const { return m_Image; }
    int Width() const { return m_Image.width(); }
    int Height() const { return m_Image.height(); }
    // RGB at (x, y); the background colour outside the picture.
    unsigned int GetPixel(int x, int y) const;

    // New size w x h; the old picture moves by (dx, dy), uncovered area takes the background.
    void EnlargeCanvas(int w, int h, int dx, int dy);
    // Draws src at (x, y) clipped to this picture, leaving out every pixel of the transparent
    // colour (every pixel is copied without one).
    void CopyInto(const QImage& src, int x, int y, std::optional<unsigned int> transparentRgb = std::nullopt);
    // Every pixel of colour from takes colour to.
    void ReplaceColour(unsigned int fromRgb, unsigned int toRgb);
    void Flip(bool horizontal, bool vertical);
    // Turned counter-clockwise by degrees about the centre onto a canvas that holds it all
    // (new area in the background colour); nearest-pixel sampling, so colours stay exact.
    void Rotate(double degrees);
    // Scaled by factor (smooth); a factor not above 0 does nothing.
    void Resize(double factor);
    // The text turned counter-clockwise by degrees (-90: a quarter turn clockwise, reading
    // downwards) in a colour (0 = black) and a font, drawn without antialiasing. For -90, (x, y)
    // is the lower left corner of the turned text's box; otherwise the upper left of the text.
    void DrawText(const QString& text, int x, int y, int degrees, unsigned int rgb, const QFont& font);
    // A black line between the points with a filled arrowhead at each end: tip on the end point,
    // 20 px long, 10 px wide to each side. Nothing for equal points.
    void DrawDimensionLine(QPoint from, QPoint to);

protected:
    QImage& Image() { return m_Image; }

private:
    QImage m_Image;
    unsigned int m_Background;
};

// The font the scheme pictures write their marks and labels in: "Comic Sans MS", 24 px high,
// normal weight, a sans-serif family as fallback.
QFont SchemeLabelFont();
