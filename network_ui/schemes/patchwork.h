#pragma once
// CEnBitmapPatchWork: one composed scheme picture. The base picture of a circuit scheme from the
// picture library, the component pictures of a build's cache drawn at its anchor points (turned,
// flipped, drawn over the base leaving out their background colour), the capillary lines of the
// Dp controllers drawn as dashed Bezier curves through the components' exits and free points,
// and pipe pictures stacked above and below. The object is the picture: callers show, print or
// copy it. Invariant: the anchors are the patchwork's own copies of the library's (drawn sizes
// start at -1 for every build); the component cache is set only during a build, never owned.
// Colours are 0xRRGGBB.

#include "core/anchorpt.h"
#include "network_ui/schemes/enbitmap.h"

#include <QPoint>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CDB_CircuitScheme;
class CDataBase;
class CDS_HydroMod;
class CEnBitmapComponent;
class CEnBitmapCompMngr;
class CSchemePictureLibrary;
struct SDynCircSch;
struct IDPTR;

// The colours of the scheme pictures.
namespace schemecolour {
constexpr unsigned int kOrange = SchemeRgb(220, 115, 0);
constexpr unsigned int kSteelBlue = SchemeRgb(192, 211, 226);
constexpr unsigned int kSage = SchemeRgb(135, 173, 135);
constexpr unsigned int kPaleBlue = SchemeRgb(192, 192, 255); // placeholder of base pictures
constexpr unsigned int kMagenta = SchemeRgb(255, 0, 255);    // placeholder of every picture
constexpr unsigned int kCapillary = SchemeRgb(160, 160, 160);
} // namespace schemecolour

class CEnBitmapPatchWork : public CEnBitmap {
public:
    // Pictures of the library given, else of the application's.
    explicit CEnBitmapPatchWork(CSchemePictureLibrary* library = nullptr);
    ~CEnBitmapPatchWork() override;
    CEnBitmapPatchWork(const CEnBitmapPatchWork&) = delete;
    CEnBitmapPatchWork& operator=(const CEnBitmapPatchWork&) = delete;

    // Empties the anchors and the lines, clears the cache, transparent colour white, both
    // location values 0. The picture is kept (DeleteObject before loading another).
    void Reset();
    void SetComponentCache(CEnBitmapCompMngr* cache) { m_pCache = cache; }
    // The scheme's base picture loaded (nothing while a picture is held); its pixel (0, 0)
    // becomes the transparent colour. Null (nothing loaded) when the library has no such scheme.
    const SDynCircSch* LoadSchemePicture(const CDB_CircuitScheme& scheme);
    // Stores the colour under each anchor into the scheme (by function, the catalogue's colour
    // form) before anything is drawn, copies the scheme's location values, draws the components
    // and lines, and with mark writes "#" on each optional anchor of the scheme.
    void DrawAnchors(CDB_CircuitScheme& scheme, const SDynCircSch& dyn, bool mark);
    // Pictures of the library's dynamic schemes above and below (an empty or unknown name: none);
    // magenta becomes the given colour in the whole picture after each; the width is kept (a wider
    // stacked picture is cut), margin > 0 widens the top or bottom piece on both sides first.
    void StackPictures(const QString& top, unsigned int topRgb, const QString& bottom, unsigned int bottomRgb,
                       int margin);
    // The first anchor with a component (placement below 3) of the function; null when none.
    const CAnchorPt* FindComponent(int function) const;
    const std::vector<CAnchorPt>& GetAnchors() const { return m_Anchors; }
    unsigned int GetTransparentColour() const { return m_Transparent; }

    // ---- The builders of whole pictures (schemebuilders.cpp) --------------------------------
    // The default picture name of each anchor function for the scheme; nothing without category.
    void PrepareComponentNames(const CDB_CircuitScheme& scheme, int modulating);
    const QString& GetComponentName(int function) const;
    // A scheme on its own; with a filter only anchors of those functions get a component.
    void BuildCircuitScheme(CDB_CircuitScheme& scheme, bool terminalUnit, int modulating,
                            const std::vector<CAnchorPt::eFunc>* filter, bool distributionPipes, int reverseReturn);
    // One module of the network with the products chosen for it.
    void BuildModuleScheme(CDS_HydroMod& module);
    // The first scheme of "DPCSCHEME_TAB" (ID order) of the catalogue given, else the application's,
    // with Dp control and the three values; none for a Dp-stabilised-on value other than 0 or 1.
    static CDB_CircuitScheme* FindDpCScheme(int mvLocation, int dpcLocation, int dpStabilisedOn,
                                            CDataBase* db = nullptr);
    void BuildDpCScheme(CDB_CircuitScheme& scheme, const IDPTR& balancingValve, const IDPTR& dpController,
                        int dpcfPicture);
    // The Hmin and Dpl dimension lines of a Dp-controller picture, then the pipes stacked.
    void AddDpCDimensions(const CDB_CircuitScheme& scheme);
    // The first scheme of "DPCBCVSCHEME_TAB" with Dp control and the two values; none otherwise.
    static CDB_CircuitScheme* FindDpCBCVScheme(int dpStabilisedOn, int fifthValue, CDataBase* db = nullptr);
    void BuildDpCBCVScheme(CDB_CircuitScheme& scheme, const IDPTR& combinedValve, const IDPTR& shutoffValve);

    // ---- Placement and lines, open to the tests ---------------------------------------------
    // The anchor list of a build; drawn sizes start at -1.
    void SetAnchors(std::vector<CAnchorPt> anchors);
    void SetLocations(int mvLocation, int dpcLocation)
    {
        m_iMvLoc = mvLocation;
        m_iDpCLoc = dpcLocation;
    }
    // Components of every anchor (placement below 3), then the free points, then every line.
    void DrawAll();
    void DrawComponent(CAnchorPt& anchor);
    // Draws the bitmap turned counter-clockwise by r degrees about its own point, which lands on
    // the target, leaving out the transparent colour.
    void DrawRotated(const CEnBitmap& bitmap, int r, QPoint target, QPoint own, unsigned int transparentRgb);
    bool IsFlipped(const CEnBitmapComponent& component, const CAnchorPt& anchor) const;
    std::optional<QPoint> GetLineExitPoint(const CEnBitmapComponent& component, const CAnchorPt& anchor) const;
    double GetLineExitAngle(const CEnBitmapComponent& component, const CAnchorPt& anchor) const;
    std::optional<QPoint> GetLineExitPosition(const CAnchorPt& anchor, CEnBitmapComponent& component) const;
    QPoint GetControlPoint(QPoint exit, const CAnchorPt& anchor, const CEnBitmapComponent& component, int length) const;
    void AddLinePoint(const CAnchorPt& anchor, CEnBitmapComponent* component);
    // Draws the line (only with 3n + 1 points, n >= 1) and removes it from the collection.
    void DrawLine(int lineId);
    const std::vector<QPoint>* GetLine(int lineId) const;

private:
    bool SameSide() const { return (m_iMvLoc == 1) == (m_iDpCLoc == 1); }
    // Picture names: the product's ProdPicID when it has one; false when the reference holds
    // an object that is no product (the anchor then gets no component).
    static bool ProductPictureName(const IDPTR& product, QString& name);
    struct SBuildItem {
        int function;
        QString name;
    };
    // The common build of every builder: components of the names, base picture, recolouring
    // (when base is set: pale blue -> base, magenta -> top), anchors; false without base picture.
    bool ComposeScheme(CDB_CircuitScheme& scheme, const std::vector<SBuildItem>& items,
                       const std::optional<std::pair<unsigned int, unsigned int>>& recolour, bool mark);
    void StackOne(const QString& name, unsigned int rgb, int margin, bool above);

    CSchemePictureLibrary* m_pLibrary;
    std::vector<CAnchorPt> m_Anchors;
    CEnBitmapCompMngr* m_pCache = nullptr;
    unsigned int m_Transparent = 0xFFFFFF;
    std::map<int, std::vector<QPoint>> m_Lines;
    int m_iMvLoc = 0;
    int m_iDpCLoc = 0;
    std::array<QString, CAnchorPt::eFuncLast> m_Names;
};
