#pragma once
// CDpCSchemePatchWork: the Dp-controller installation picture that the windows below this
// library draw on (app/dpcschemepicture.h), made of one composed scheme picture. The network
// library registers it as the factory of those pictures at start-up.
// Invariant: the object is the picture; a failed build leaves no picture. GUI thread only.

#include "app/dpcschemepicture.h"
#include "network_ui/schemes/patchwork.h"

class CSchemePictureLibrary;

class CDpCSchemePatchWork : public IDpCSchemePicture {
public:
    // Pictures of the library given, else of the application's.
    explicit CDpCSchemePatchWork(CSchemePictureLibrary* library = nullptr) : m_Picture(library) {}

    // The first "DPCSCHEME_TAB" scheme of the application's catalogue for the three values,
    // assembled with the products (the controller's location chooses its picture's side).
    bool BuildDpCScheme(int mvLocation, int dpcLocation, int dpStabilisedOn, const IDPTR& measuringValve,
                        const IDPTR& dpController) override;
    bool BuildDpCBCVScheme(int dpStabilisedOn, int fifthValue, const IDPTR& combinedValve,
                           const IDPTR& shutoffValve) override;
    std::optional<QPoint> FindComponent(int function) const override;
    void EnlargeCanvas(int w, int h, int dx, int dy) override { m_Picture.EnlargeCanvas(w, h, dx, dy); }
    void DrawText(const QString& text, int x, int y, int degrees, unsigned int rgb, const QFont& font) override
    {
        m_Picture.DrawText(text, x, y, degrees, rgb, font);
    }
    void DrawDimensionLine(QPoint from, QPoint to) override { m_Picture.DrawDimensionLine(from, to); }
    void StackPictures(const QString& top, unsigned int topRgb, const QString& bottom, unsigned int bottomRgb,
                       int margin) override
    {
        m_Picture.StackPictures(top, topRgb, bottom, bottomRgb, margin);
    }
    const QImage& GetImage() const override { return m_Picture.GetImage(); }

private:
    CEnBitmapPatchWork m_Picture;
};
