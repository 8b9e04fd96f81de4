// The builders of whole scheme pictures: the picture name of every anchor, the recolouring of
// the placeholders and the pipes stacked above and below.

#include "network_ui/schemes/patchwork.h"

#include "core/appservices.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/product.h"
#include "core/database.h"
#include "core/table.h"
#include "network/compute/kinds.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"
#include "network/module/hydromod.h"
#include "network_ui/schemes/schemecomponent.h"
#include "network_ui/schemes/schemelibrary.h"

#include <QFontMetrics>

namespace {

// Builds complete scheme pictures for single circuits, network modules and Dp-control schemes.
// Each builder fills m_Names through PrepareComponentNames, turns the scheme's anchors into pairs
// of function and picture name, and passes them to ComposeScheme, which loads the base picture and
// draws the components on it. Circuit and module pictures then get their pipes stacked at once,
// while a Dp-controller picture gets them from AddDpCDimensions, which therefore has to follow
// BuildDpCScheme. The static finders only choose a catalogue scheme to hand to a builder. Since a
// held picture blocks loading, an object needs emptying before it builds another one.
constexpr int kSbIdsHmin = 21627;
constexpr int kSbIdsDpl = 21626;
// Catalogue values the builders test (the scheme's enumerations).
constexpr int kSbBalancingDpC = 2;
constexpr int kSbCvFunctionPreset = 2;
constexpr int kSbCvFunctionPresetMeasure = 3;

// Serves as top and as bottom picture; SbFrameFor also compares the chosen top name with it to
// decide the bottom colour.
const QString kSbPipesTopBottom = QStringLiteral("SCH_PIPESTOPBOTARROWS");
const QString kSbPipesPending = QStringLiteral("SCH_PIPESTOPPENDING");
const QString kSbTerminalUnit = QStringLiteral("SCH_TERMINALUNIT");
const QString kSbOnePipe = QStringLiteral("SCH_ONEPIPETOPBOTARROW");

// Category IDs are compared over the length an ID may have.
bool SbIsCategory(const CDB_CircuitScheme& scheme, const QString& id)
{
    return scheme.GetSchemeCategIDPtr().ID.left(23) == id.left(23);
}

// Clears the kOptional bit, so an optional anchor matches the same enumerator, name index and
// filter entry as a required one.
int SbFunctionOf(quint16 code) { return code & ~CAnchorPt::kOptional; }

struct SbFrame {
    QString top, bottom;
    unsigned int topRgb, bottomRgb, baseRgb;
};

// The pipes above and below a circuit or module picture and the colours of its placeholders.
SbFrame SbFrameFor(const CDB_CircuitScheme& scheme, bool terminalUnit, bool distributionPipes, int reverseReturn)
{
    using namespace schemecolour;
    // A scheme without category counts as unflagged, so the frame can still be chosen.
    const CDB_CircSchemeCateg* categ = scheme.GetSchemeCateg();
    const bool flag = categ && categ->m_bFlag;
    SbFrame f{};
    // The category test comes before terminalUnit: a SCHCATEG_PDG scheme gets the pending pipes in
    // orange even when the caller asks for a terminal unit.
    if (SbIsCategory(scheme, QStringLiteral("SCHCATEG_PDG"))) {
        f.top = kSbPipesPending;
        f.topRgb = kOrange;
    } else if (terminalUnit) {
        f.top = kSbTerminalUnit;
        f.topRgb = flag ? kSage : kOrange;
    } else {
        f.top = kSbPipesTopBottom;
        f.topRgb = kSteelBlue;
    }
    // Steel blue below needs both the ordinary pipes above and an unflagged category. A flagged
    // scheme with ordinary pipes thus has steel blue above and orange below. The test reads f.top,
    // so it must stay after the top picture is chosen; the choice of bottom picture does not
    // affect the colour.
    f.bottomRgb = (f.top == kSbPipesTopBottom && !flag) ? kSteelBlue : kOrange;
    const bool colouredBase = SbIsCategory(scheme, QStringLiteral("SCHCATEG_3WINJ_MIX")) ||
                              (SbIsCategory(scheme, QStringLiteral("SCHCATEG_3WINJ_DB")) && scheme.m_iCodeB[3] == 2);
    // For the injection categories selected above, the base placeholder follows the top colour: an
    // unflagged terminal unit gives orange, a flagged one sage, ordinary pipes steel blue. Other
    // schemes keep an orange base whatever lies above.
    f.baseRgb = colouredBase ? f.topRgb : kOrange;
    if (distributionPipes)
        f.bottom = reverseReturn != 0 ? QStringLiteral("SCH_DISTRIBPIPES_REV") : QStringLiteral("SCH_DISTRIBPIPES");
    else
        f.bottom = kSbPipesTopBottom;
    return f;
}

// The children of a catalogue table in ID order that pass the test; the first, or null.
template <class Test>
CDB_CircuitScheme* SbFirstScheme(CDataBase* db, const QString& tableId, Test test)
{
    if (!db)
        db = GetCatalogueDatabase();
    // A missing database, an unknown table ID and an object of another class all end in the same
    // null result.
    auto* table = db ? dynamic_cast<CTable*>(db->Get(tableId).MP) : nullptr;
    if (!table)
        return nullptr;
    // The table itself holds the walking position, as GetNext takes no argument, so the test
    // passed in must not walk the same table. Children that are not circuit schemes are skipped.
    for (IDPTR ref = table->GetFirst(); !ref.IsEmpty(); ref = table->GetNext())
        if (auto* s = dynamic_cast<CDB_CircuitScheme*>(ref.MP); s && test(*s))
            return s;
    return nullptr;
}

QString SbText(int id) { return AppServices().LoadLocalizedString(id); }

// Whether the module has a component at an anchor of the function, and the product chosen for
// it (empty when none); the control valve of the module serves every control-valve function.
bool SbModuleProduct(CDS_HydroMod& module, int f, IDPTR& product)
{
    CDS_HydroMod::CCv* cv = module.GetpCV();
    // Functions without a case below stay drawn with an empty product, which leaves them their
    // default picture.
    bool drawn = true;
    switch (f) {
    case CAnchorPt::BV_P:
        drawn = module.GetpBv() != nullptr;
        if (drawn)
            product = module.GetpBv()->GetIDPtr();
        break;
    case CAnchorPt::BV_Byp: {
        auto* m3 = dynamic_cast<CDS_Hm3W*>(&module);
        // Only a three-way module can have a bypass valve here; m3 is read further down only while
        // drawn is true, which implies it is not null.
        drawn = m3 && m3->GetBypassBvMode() != 0;
        if (drawn && module.GetpBypBv())
            product = module.GetpBypBv()->GetIDPtr();
        // Mode -1 draws the valve only once a product is chosen. Other non-zero modes draw it
        // without one, using the default picture.
        if (drawn && m3->GetBypassBvMode() == -1 && product.IsEmpty())
            drawn = false;
        break;
    }
    case CAnchorPt::BV_S:
        drawn = module.GetpSecBv() != nullptr;
        if (drawn)
            product = module.GetpSecBv()->GetIDPtr();
        break;
    case CAnchorPt::CV_P:
    case CAnchorPt::PICV:
    case CAnchorPt::DPCBCV:
        drawn = cv != nullptr;
        if (drawn)
            product = cv->GetCvIDPtr();
        break;
    case CAnchorPt::DpC:
        drawn = module.GetpDpC() != nullptr;
        if (drawn)
            product = module.GetpDpC()->GetIDPtr();
        break;
    case CAnchorPt::SV: {
        auto* m2 = dynamic_cast<CDS_Hm2W*>(&module);
        // Both 0 and -1 mean no component. With any other value the anchor is drawn even if GetSv
        // returns null; the product then stays empty and the default picture is used.
        drawn = m2 && m2->IsSvUsed() != 0 && m2->IsSvUsed() != -1;
        if (drawn)
            if (CDS_HydroMod::CSV* sv = module.GetSv(m2->GetSvLocation()))
                product = sv->GetIDPtr();
        break;
    }
    default: break;
    }
    return drawn;
}

} // namespace

// The anchor function is the index into m_Names, so the order of the list must match the CAnchorPt
// enumeration, with an empty name for function 0. Without a category the method returns early and
// leaves m_Names as it was.
void CEnBitmapPatchWork::PrepareComponentNames(const CDB_CircuitScheme& scheme, int modulating)
{
    const CDB_CircSchemeCateg* categ = scheme.GetSchemeCateg();
    if (!categ)
        return;
    // Control and preset suffixes apply to the control-valve and PICV names only. With m_iCode[2]
    // == 1, modulating 1 and m_iCodeA[3] == 3 the names are KEL_3WCV_M_PPT and KEL_PICV_M_PPT;
    // with m_iCode[2] == 0, modulating 0 and m_iCodeA[3] == 2 they are KEL_2WCV_01_P and
    // KEL_PICV_01_P.
    const QString control = modulating == 1 ? QStringLiteral("_M") : QStringLiteral("_01");
    const int cvf = scheme.m_iCodeA[3];
    const QString preset = cvf == kSbCvFunctionPreset          ? QStringLiteral("_P")
                           : cvf == kSbCvFunctionPresetMeasure ? QStringLiteral("_PPT")
                                                               : QString();
    const QString bv = QStringLiteral("KEL_BV");
    m_Names = {QString(),
               bv,
               bv,
               bv,
               (categ->m_iCode[2] == 1 ? QStringLiteral("KEL_3WCV") : QStringLiteral("KEL_2WCV")) + control + preset,
               QStringLiteral("KEL_DPC"),
               QStringLiteral("KEL_PICV") + control + preset,
               QStringLiteral("KEL_VSP"),
               QStringLiteral("KEL_SHV"),
               QStringLiteral("KEL_DPCBCV")};
}

const QString& CEnBitmapPatchWork::GetComponentName(int function) const
{
    // Static because the method returns a reference, which must outlive the call for a function
    // outside the array too.
    static const QString none;
    return function >= 0 && function < int(m_Names.size()) ? m_Names[std::size_t(function)] : none;
}

bool CEnBitmapPatchWork::ProductPictureName(const IDPTR& product, QString& name)
{
    // An empty reference is a success that leaves the caller's default name in place, so name must
    // be set before the call. A product without an image ID does the same.
    if (product.IsEmpty())
        return true;
    // A reference that is not empty but has a null MP also fails here; the Dp builders test MP
    // first and so keep the default picture in that case.
    auto* p = dynamic_cast<CDB_Product*>(product.MP);
    if (!p)
        return false;
    if (!p->GetProdImgID().isEmpty())
        name = p->GetProdImgID();
    return true;
}

bool CEnBitmapPatchWork::ComposeScheme(CDB_CircuitScheme& scheme, const std::vector<SBuildItem>& items,
                                       const std::optional<std::pair<unsigned int, unsigned int>>& recolour, bool mark)
{
    // One component per function, made for this build only.
    std::vector<std::unique_ptr<CEnBitmapComponentFile>> components;
    // The cache receives plain pointers while the vector owns the components. Declared after the
    // vector, the cache is destroyed first and never outlives what it points to.
    CEnBitmapCompMngr cache;
    for (const SBuildItem& item : items) {
        if (item.name.isEmpty())
            continue;
        auto comp = std::make_unique<CEnBitmapComponentFile>();
        comp->InitFromDescription(m_pLibrary->GetProductPicture(item.name), item.function);
        if (comp->GetFilePath().isEmpty())
            continue; // the library does not know the name: nothing to draw
        cache.Add(comp.get());
        components.push_back(std::move(comp));
    }
    // Must be set before DrawAnchors, which takes the components from it.
    m_pCache = &cache;
    const SDynCircSch* dyn = LoadSchemePicture(scheme);
    if (dyn) {
        if (recolour) {
            // Recolouring precedes DrawAnchors because that call first stores the colour under
            // each anchor into the scheme: the stored values are then the final colours, not the
            // placeholders. Pale blue in component pictures is also left alone this way.
            ReplaceColour(schemecolour::kPaleBlue, recolour->first);
            ReplaceColour(schemecolour::kMagenta, recolour->second);
        }
        DrawAnchors(scheme, *dyn, mark);
    }
    // The cache is a local object, so the member has to be cleared on every path before returning,
    // or it would dangle.
    m_pCache = nullptr;
    return dyn != nullptr;
}

void CEnBitmapPatchWork::BuildCircuitScheme(CDB_CircuitScheme& scheme, bool terminalUnit, int modulating,
                                            const std::vector<CAnchorPt::eFunc>* filter, bool distributionPipes,
                                            int reverseReturn)
{
    PrepareComponentNames(scheme, modulating);
    std::vector<SBuildItem> items;
    for (int i = 0; i < scheme.GetAnchorPtCount(); ++i) {
        const int f = SbFunctionOf(quint16(scheme.GetAnchorPt(i)));
        // A filtered-out anchor only loses its component; it stays an anchor of the scheme, and
        // DrawAnchors still handles it.
        if (filter && std::find(filter->begin(), filter->end(), f) == filter->end())
            continue;
        items.push_back({f, GetComponentName(f)});
    }
    const SbFrame frame = SbFrameFor(scheme, terminalUnit, distributionPipes, reverseReturn);
    // Without a base picture ComposeScheme returns false and no pipes are stacked. The true
    // argument asks for the "#" marks on optional anchors, which the other builders leave out.
    if (ComposeScheme(scheme, items, std::make_pair(frame.baseRgb, frame.topRgb), true))
        StackPictures(frame.top, frame.topRgb, frame.bottom, frame.bottomRgb, 0);
}

void CEnBitmapPatchWork::BuildModuleScheme(CDS_HydroMod& module)
{
    CDB_CircuitScheme* scheme = module.GetCircuitScheme();
    if (!scheme)
        return;
    CDS_HydroMod::CCv* cv = module.GetpCV();
    // A module without control valve counts as modulating, as does control type 0; other types
    // select the "_01" pictures.
    const int modulating = (!cv || cv->GetCtrlType() == 0) ? 1 : 0;
    PrepareComponentNames(*scheme, modulating);
    std::vector<SBuildItem> items;
    for (int i = 0; i < scheme->GetAnchorPtCount(); ++i) {
        const int f = SbFunctionOf(quint16(scheme->GetAnchorPt(i)));
        QString name = GetComponentName(f);
        IDPTR product;
        const bool drawn = SbModuleProduct(module, f, product);
        // Two separate reasons drop an anchor's component: the module has none there, or its
        // reference holds something that is no product. A component with no product chosen yet
        // keeps the default name.
        if (drawn && ProductPictureName(product, name))
            items.push_back({f, name});
    }
    const SbFrame frame = SbFrameFor(*scheme, !module.IsaModule(), module.GetLevel() != 0, module.GetReturnType());
    if (ComposeScheme(*scheme, items, std::make_pair(frame.baseRgb, frame.topRgb), false))
        StackPictures(frame.top, frame.topRgb, frame.bottom, frame.bottomRgb, 0);
}

CDB_CircuitScheme* CEnBitmapPatchWork::FindDpCScheme(int mvLocation, int dpcLocation, int dpStabilisedOn, CDataBase* db)
{
    if (dpStabilisedOn != 0 && dpStabilisedOn != 1)
        return nullptr;
    return SbFirstScheme(db, QStringLiteral("DPCSCHEME_TAB"), [&](const CDB_CircuitScheme& s) {
        if (s.m_iCodeA[0] != kSbBalancingDpC || s.m_iCodeB[0] != dpStabilisedOn || s.m_iCodeB[1] != mvLocation ||
            s.m_iCodeB[2] != dpcLocation)
            return false;
        // m_iCodeA[3], the field that also selects the preset suffix, must be 0 for dpStabilisedOn
        // 0 and non-zero for 1. A scheme matching both locations but with m_iCodeA[3] == 2 is
        // therefore found only for 1.
        return dpStabilisedOn == 0 ? s.m_iCodeA[3] == 0 : s.m_iCodeA[3] != 0;
    });
}

void CEnBitmapPatchWork::BuildDpCScheme(CDB_CircuitScheme& scheme, const IDPTR& balancingValve,
                                        const IDPTR& dpController, int dpcfPicture)
{
    PrepareComponentNames(scheme, 1);
    std::vector<SBuildItem> items;
    for (int i = 0; i < scheme.GetAnchorPtCount(); ++i) {
        const int f = SbFunctionOf(quint16(scheme.GetAnchorPt(i)));
        QString name = GetComponentName(f);
        // Both functions share the one balancing valve given. The default name is set again here,
        // so these anchors have a picture even when the scheme has no category and
        // PrepareComponentNames did nothing.
        if (f == CAnchorPt::BV_P || f == CAnchorPt::BV_S) {
            name = QStringLiteral("KEL_BV");
            if (balancingValve.MP && !ProductPictureName(balancingValve, name))
                continue;
        } else if (f == CAnchorPt::DpC) {
            name = dpcfPicture != 0 ? QStringLiteral("KEL_DPCF") : QStringLiteral("KEL_DPC");
            if (dpController.MP && !ProductPictureName(dpController, name))
                continue;
        }
        items.push_back({f, name});
    }
    // No recolouring here: magenta placeholders stay until AddDpCDimensions stacks the pipes,
    // which turns them orange.
    ComposeScheme(scheme, items, std::nullopt, false);
}

void CEnBitmapPatchWork::AddDpCDimensions(const CDB_CircuitScheme& scheme)
{
    if (IsNull())
        return;
    // Size and anchor positions refer to the picture before stacking, so all lines and labels are
    // drawn before StackPictures makes it taller.
    const int W = Width(), H = Height();
    const QFont font = SchemeLabelFont();
    const QString hmin = SbText(kSbIdsHmin), dpl = SbText(kSbIdsDpl);
    // The labels' sizes as the plain default font measures them.
    const QFontMetrics fm{QFont()};
    const QSize sHmin(fm.horizontalAdvance(hmin), fm.height()), sDpl(fm.horizontalAdvance(dpl), fm.height());
    const int dpStab = scheme.m_iCodeB[0], mvLoc = scheme.m_iCodeB[1];
    // Components in order until each needed one is known; a function met again before then
    // replaces its earlier anchor.
    const CAnchorPt *dpc = nullptr, *bv = nullptr, *cv = nullptr;
    for (const CAnchorPt& a : GetAnchors()) {
        // The control valve's position is used only when dpStab is 1, so for other values the
        // search ends without it.
        if (dpc && bv && (cv || dpStab != 1))
            break;
        if (a.GetPlacement() >= CAnchorPt::PlaceFree)
            continue;
        const int f = SbFunctionOf(a.GetFunction());
        if (f == CAnchorPt::DpC)
            dpc = &a;
        else if (f == CAnchorPt::BV_P)
            bv = &a;
        else if (f == CAnchorPt::CV_P)
            cv = &a;
    }
    // Horizontal dimensions between controller and balancing valve. The turned label takes up its
    // text height across the picture, hence the half height in x: W = 400 and a height of 16 give
    // 192. A missing anchor counts as -1, just outside the left edge.
    if (dpStab == 0) {
        const int xD = dpc ? dpc->GetPos().x() : -1, xB = bv ? bv->GetPos().x() : -1;
        DrawDimensionLine(QPoint(xD, H - 50), QPoint(xB, H - 50));
        DrawText(hmin, W / 2 - sHmin.height() / 2, H - 55, -90, 0, font);
        const int y2 = mvLoc == 1 ? H / 2 : 80;
        DrawDimensionLine(QPoint(xD, y2), QPoint(xB, y2));
        DrawText(dpl, W / 2 - sDpl.height() / 2, y2 - 5, -90, 0, font);
        StackPictures(kSbPipesTopBottom, schemecolour::kOrange, kSbPipesTopBottom, schemecolour::kOrange, 0);
    } else if (dpStab == 1) {
        // Vertical dimensions, starting 75 pixels from the anchor points.
        const int yD = dpc ? dpc->GetPos().y() : -1, yB = bv ? bv->GetPos().y() : -1, yC = cv ? cv->GetPos().y() : -1;
        const int y1 = yB + 75, y2 = yD - 75;
        DrawDimensionLine(QPoint(W - 100, y1), QPoint(W - 100, y2));
        // Puts the label's start half a text width below the middle of the line. For yB = 500, yD
        // = 200 and width 50, y1 is 575 and y2 is 125, giving 575 - 400 / 2 = 375, which is the
        // middle 350 plus 25.
        DrawText(hmin, W - 100, y1 - (y1 - sHmin.width() - y2) / 2, -90, 0, font);
        // With mvLoc 1 the line runs between balancing and control valve; otherwise it spans 150
        // pixels across the control valve. The label formula holds in either direction: yC = 300
        // and width 40 give 225 + 95 = 320.
        const int ya = mvLoc == 1 ? yB + 75 : yC - 75, yb = mvLoc == 1 ? yC - 75 : yC + 75;
        DrawDimensionLine(QPoint(100, ya), QPoint(100, yb));
        DrawText(dpl, 95 - 2 * sDpl.height(), ya - (ya - sDpl.width() - yb) / 2, -90, 0, font);
        StackPictures(kSbOnePipe, schemecolour::kOrange, kSbOnePipe, schemecolour::kOrange, 0);
    }
}

CDB_CircuitScheme* CEnBitmapPatchWork::FindDpCBCVScheme(int dpStabilisedOn, int fifthValue, CDataBase* db)
{
    // Unlike FindDpCScheme there is no range check on the arguments; a value that no scheme
    // carries simply yields null. fifthValue is compared with index 4 of m_iCodeB.
    return SbFirstScheme(db, QStringLiteral("DPCBCVSCHEME_TAB"), [&](const CDB_CircuitScheme& s) {
        return s.m_iCodeA[0] == kSbBalancingDpC && s.m_iCodeB[0] == dpStabilisedOn && s.m_iCodeB[4] == fifthValue;
    });
}

void CEnBitmapPatchWork::BuildDpCBCVScheme(CDB_CircuitScheme& scheme, const IDPTR& combinedValve,
                                           const IDPTR& shutoffValve)
{
    PrepareComponentNames(scheme, 1);
    std::vector<SBuildItem> items;
    for (int i = 0; i < scheme.GetAnchorPtCount(); ++i) {
        const int f = SbFunctionOf(quint16(scheme.GetAnchorPt(i)));
        QString name = GetComponentName(f);
        // Only these two functions can take a given product; other anchors use the names prepared
        // for the scheme.
        if (f == CAnchorPt::DPCBCV || f == CAnchorPt::SV) {
            const IDPTR& product = f == CAnchorPt::DPCBCV ? combinedValve : shutoffValve;
            name = f == CAnchorPt::DPCBCV ? QStringLiteral("KEL_DPCBCV") : QStringLiteral("KEL_SHV");
            if (product.MP && !ProductPictureName(product, name))
                continue;
        }
        items.push_back({f, name});
    }
    // Neither recolours nor stacks pipes, so placeholder colours remain in the finished picture
    // unless the caller replaces them.
    ComposeScheme(scheme, items, std::nullopt, false);
}
