#pragma once
// The Dp-controller installation picture as the windows below the network-sheet library draw
// it: the scheme pieces of "DPCSCHEME_TAB" composed by the network sheets' picture assembler,
// with the few picture operations a caller needs to write its dimensions on it. The library
// that owns the assembler registers a factory at start-up; until then there is no picture.
//
// Coordinates are the picture's pixels, x to the right and y downwards; colours 0xRRGGBB.
// GUI thread only.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct IDPTR;

class IDpCSchemePicture {
public:
    virtual ~IDpCSchemePicture() = default;
    // The first Dp-controller scheme of the three values (measuring valve 0 primary, 1
    // secondary; controller 0 on the return, 1 on the supply pipe; Dp stabilised 0 across the
    // branch, 1 across the control valve), assembled with the products given (null references:
    // the default pieces). False, and no picture, when there is no such scheme.
    virtual bool BuildDpCScheme(int mvLocation, int dpcLocation, int dpStabilisedOn, const IDPTR& measuringValve,
                                const IDPTR& dpController) = 0;
    // The first combined Dp controller valve scheme of "DPCBCVSCHEME_TAB" with the two codes,
    // assembled with the combined valve and the shut-off valve (null references: the default
    // pieces). False, and no picture, when there is no such scheme.
    virtual bool BuildDpCBCVScheme(int dpStabilisedOn, int fifthValue, const IDPTR& combinedValve,
                                   const IDPTR& shutoffValve)
    {
        (void)dpStabilisedOn, (void)fifthValue, (void)combinedValve, (void)shutoffValve;
        return false;
    }
    // The anchor point of the first component of the anchor function; none when absent.
    virtual std::optional<QPoint> FindComponent(int function) const = 0;
    // New size w x h; the old picture moves by (dx, dy), new area in the background colour.
    virtual void EnlargeCanvas(int w, int h, int dx, int dy) = 0;
    // The text turned counter-clockwise by degrees; for -90 (reading downwards) (x, y) is the
    // lower left corner of the turned box, otherwise the upper left of the text.
    virtual void DrawText(const QString& text, int x, int y, int degrees, unsigned int rgb, const QFont& font) = 0;
    // A black line with a filled arrowhead at both ends.
    virtual void DrawDimensionLine(QPoint from, QPoint to) = 0;
    // The named pipe pieces above and below, their magenta painted in the colours given.
    virtual void StackPictures(const QString& top, unsigned int topRgb, const QString& bottom, unsigned int bottomRgb,
                               int margin) = 0;
    virtual const QImage& GetImage() const = 0;
};

using DpCSchemePictureFactory = std::function<std::unique_ptr<IDpCSchemePicture>()>;
// The factory of the pictures (an empty one unregisters), and a new picture of it; null while
// none is registered.
void RegisterDpCSchemePicture(DpCSchemePictureFactory factory);
std::unique_ptr<IDpCSchemePicture> NewDpCSchemePicture();
