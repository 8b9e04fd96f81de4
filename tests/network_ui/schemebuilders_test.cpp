// The builders of circuit and Dp-controller pictures: picture names, recolouring, the pipes
// stacked above and below, the scheme lookups and the dimension lines on the shipped artwork.

#include "schemes_support.h"

#include "core/appservices.h"
#include "network_ui/schemes/patchwork.h"

#include <QPainter>

namespace {

using namespace schemecolour;

// Fills all but a border two pixels wide, so the corners keep the ground colour of the test
// picture. An 11 x 10 picture is solid in columns 2 to 8 and rows 2 to 7, and a test must sample
// inside that area to see the colour.
QImage SbtSolid(int w, int h, QRgb colour)
{
    QImage img = SchemeTestPicture(w, h);
    QPainter p(&img);
    p.fillRect(2, 2, w - 4, h - 4, QColor::fromRgb(colour));
    return img;
}

// Point 0 is the middle of the top edge and point 1 the middle of the bottom edge of an 11 x 10
// picture. With placement 0 the picture therefore hangs below its anchor.
const char* kSbtComponentDesc = R"({"points": [[5, 0], [5, 9]], "angles": [0, 0, 0]})";

class SchemeBuilders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The base: pale blue left half, magenta right half, anchors on each.
        QImage base = SchemeTestPicture(100, 60);
        QPainter p(&base);
        // The two fields meet at x = 50 and cover rows 10 to 49, so a pixel there tells which of
        // the two colours was replaced and by what.
        p.fillRect(10, 10, 40, 40, QColor::fromRgb(0xFF000000 | kPaleBlue));
        p.fillRect(50, 10, 40, 40, QColor::fromRgb(0xFF000000 | kMagenta));
        // Painting has to be finished before the picture is handed to the library.
        p.end();
        // The star marks the second anchor as optional. Both anchors lie at row 20 inside their
        // fields, so the colour under each is that of its own half.
        m_Lib.Add(QStringLiteral("SCH_BASE"), base,
                  R"({"anchors": [{"function": "BV_P", "x": 20, "y": 20, "placement": 0, "direction": "S"},
                                  {"function": "*CV_P", "x": 70, "y": 20, "placement": 0, "direction": "S"}]})");
        // Each component has a colour of its own, so that a single pixel tells which name was
        // looked up and drawn.
        m_Lib.Add(QStringLiteral("KEL_BV"), SbtSolid(11, 10, 0xFF101010), kSbtComponentDesc);
        m_Lib.Add(QStringLiteral("KEL_2WCV_M_PPT"), SbtSolid(11, 10, 0xFF00A000), kSbtComponentDesc);
        m_Lib.Add(QStringLiteral("KEL_2WCV_M"), SbtSolid(11, 10, 0xFFA00000), kSbtComponentDesc);
        m_Lib.Add(QStringLiteral("KEL_3WCV_01"), SbtSolid(11, 10, 0xFF0000A0), kSbtComponentDesc);
        // The strips are as wide as the base and differ in height (7, 11, 13, 17, 19), so the
        // height of a finished picture shows which strips were stacked.
        m_Lib.Add(QStringLiteral("SCH_PIPESTOPBOTARROWS"), SchemeTestPicture(100, 7), R"({"anchors": []})");
        m_Lib.Add(QStringLiteral("SCH_PIPESTOPPENDING"), SchemeTestPicture(100, 11), R"({"anchors": []})");
        m_Lib.Add(QStringLiteral("SCH_TERMINALUNIT"), SchemeTestPicture(100, 13), R"({"anchors": []})");
        m_Lib.Add(QStringLiteral("SCH_DISTRIBPIPES"), SchemeTestPicture(100, 17), R"({"anchors": []})");
        m_Lib.Add(QStringLiteral("SCH_DISTRIBPIPES_REV"), SchemeTestPicture(100, 19), R"({"anchors": []})");
    }
    // Reads a category and one scheme of it, "S_" plus the category name, into m_DB. The result is
    // null if the scheme was not read.
    CDB_CircuitScheme* Scheme(const QString& categ, int threeWay, int flag, const SchemeTestCodes& codes,
                              const QString& anchors = QStringLiteral("BV_P;*CV_P"))
    {
        // A category that is already there gives back its first scheme, and the other arguments
        // are then ignored. A test that needs different codes or flags must therefore use a new
        // category name.
        if (auto* known = dynamic_cast<CDB_CircuitScheme*>(m_DB.Get(QStringLiteral("S_") + categ).MP))
            return known;
        const QString text =
            SchemeTestCategory(categ, threeWay, flag) +
            SchemeTestScheme(QStringLiteral("S_") + categ, categ, QStringLiteral("SCH_BASE"), anchors, codes) +
            QStringLiteral("END\n");
        // EXPECT is needed here, as the ASSERT macros return without a value and do not compile in
        // a function that returns one.
        EXPECT_EQ(ReadObjects(m_DB, text), QStringLiteral("END"));
        return dynamic_cast<CDB_CircuitScheme*>(m_DB.Get(QStringLiteral("S_") + categ).MP);
    }

    // GoogleTest builds a new fixture for each test, so neither pictures nor schemes carry over
    // from one test to the next.
    SchemeTestLibrary m_Lib;
    CDataBase m_DB;
};

TEST_F(SchemeBuilders, ComponentNamesFollowTheCategoryControlAndPresetting)
{
    // The 2-way or 3-way setting shows in the "2WCV" and "3WCV" names only, and "_M" or "_01"
    // follows the modulating argument. Function 3 adds "_PPT" to the 2-way valve, and function 2
    // adds "_P" to the PICV. The functions NU and eFuncLast must give an empty name.
    const struct {
        int threeWay, cvFunction, modulating, function;
        const char* name;
    } cases[] = {
        {0, 3, 1, CAnchorPt::CV_P, "KEL_2WCV_M_PPT"},
        {1, 1, 0, CAnchorPt::CV_P, "KEL_3WCV_01"},
        {0, 2, 0, CAnchorPt::PICV, "KEL_PICV_01_P"},
        {1, 0, 1, CAnchorPt::PICV, "KEL_PICV_M"},
        {0, 0, 1, CAnchorPt::BV_S, "KEL_BV"},
        {0, 0, 1, CAnchorPt::DPCBCV, "KEL_DPCBCV"},
        {0, 0, 1, CAnchorPt::NU, ""},
        {0, 0, 1, CAnchorPt::eFuncLast, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SchemeTestCodes codes;
        codes.cvFunction = c.cvFunction;
        // The counter gives each case its own category, "C0", "C1" and so on. With a repeated name
        // Scheme() would return the scheme of an earlier case with the wrong codes.
        CDB_CircuitScheme* s = Scheme(QStringLiteral("C%1").arg(n++), c.threeWay, 0, codes);
        ASSERT_TRUE(s);
        CEnBitmapPatchWork pw(&m_Lib.Get());
        pw.PrepareComponentNames(*s, c.modulating);
        EXPECT_EQ(pw.GetComponentName(c.function), QLatin1String(c.name)) << c.name;
    }
    // Without category no name is prepared.
    SchemeTestCodes codes;
    // No category is read under the id the scheme names, so the scheme itself is read but has
    // nothing to take a valve type from.
    ASSERT_EQ(ReadObjects(m_DB, SchemeTestScheme(QStringLiteral("NOCAT"), QStringLiteral("NO_ID"),
                                                 QStringLiteral("SCH_BASE"), QStringLiteral("BV_P"), codes) +
                                    QStringLiteral("END\n")),
              QStringLiteral("END"));
    CEnBitmapPatchWork pw(&m_Lib.Get());
    pw.PrepareComponentNames(*dynamic_cast<CDB_CircuitScheme*>(m_DB.Get(QStringLiteral("NOCAT")).MP), 1);
    EXPECT_TRUE(pw.GetComponentName(CAnchorPt::BV_P).isEmpty());
}

TEST_F(SchemeBuilders, CircuitPictureDrawsTheNamedValvesOnRecolouredPlaceholders)
{
    SchemeTestCodes codes;
    // Function 3, with the 2-way category and modulating 1 below, leads to "KEL_2WCV_M_PPT", one
    // of the names SetUp added.
    codes.cvFunction = 3;
    CDB_CircuitScheme* s = Scheme(QStringLiteral("SCHCATEG_2W"), 0, 0, codes);
    ASSERT_TRUE(s);
    CEnBitmapPatchWork pw(&m_Lib.Get());
    // A null filter draws the valves of all functions. The other arguments ask for no terminal
    // unit, modulating control and no distribution pipes, which leaves the arrow strip on both
    // sides.
    pw.BuildCircuitScheme(*s, false, 1, nullptr, false, 0);
    // Arrows above and below (7 each), steel blue top and bottom, orange base.
    ASSERT_EQ(QSize(pw.Width(), pw.Height()), QSize(100, 74));
    // The arrow strip moves the base down by 7, and row 25 is five rows below the anchor at row
    // 20, inside the solid part of the valve.
    EXPECT_EQ(pw.GetPixel(70, 7 + 25), 0x00A000u);  // "KEL_2WCV_M_PPT" at the CV anchor
    // Point 0 at x = 5 lies on the anchor at x = 20, so the first solid column, 2, lands at 20 - 5
    // + 2 = 17.
    EXPECT_EQ(pw.GetPixel(17, 7 + 25), 0x101010u);  // "KEL_BV" at the BV anchor
    // Row 45 is below both valves, which end at row 29, and still inside the coloured fields that
    // end at row 49. The bare base is sampled here.
    EXPECT_EQ(pw.GetPixel(12, 7 + 45), kOrange);    // pale blue became the base colour
    EXPECT_EQ(pw.GetPixel(85, 7 + 45), kSteelBlue); // magenta became the top colour
    // The colours under the anchors, sampled after recolouring and before drawing.
    EXPECT_EQ(s->GetAnchorPtData(CAnchorPt::BV_P), RgbToColorRef(kOrange));
    // The build stores these colours in the scheme object itself, and the optional anchor is found
    // under its plain function. COLORREF has red in the lowest byte, hence the conversion of the
    // constants.
    EXPECT_EQ(s->GetAnchorPtData(CAnchorPt::CV_P), RgbToColorRef(kSteelBlue));

    // An on-off valve of a 3-way category with function 1.
    codes.cvFunction = 1;
    // The new category is needed, since "SCHCATEG_2W" would return the 2-way scheme read above.
    // With modulating 0 the expected picture is "KEL_3WCV_01".
    CDB_CircuitScheme* s3 = Scheme(QStringLiteral("SCHCATEG_3W"), 1, 0, codes);
    CEnBitmapPatchWork pw3(&m_Lib.Get());
    pw3.BuildCircuitScheme(*s3, false, 0, nullptr, false, 0);
    EXPECT_EQ(pw3.GetPixel(70, 7 + 25), 0x0000A0u);
}

TEST_F(SchemeBuilders, FilterLeavesOutOtherFunctionsAndOptionalAnchorsAreMarked)
{
    CDB_CircuitScheme* s = Scheme(QStringLiteral("SCHCATEG_2W"), 0, 0, SchemeTestCodes());
    // The filter lists plain functions, without the optional mark.
    const std::vector<CAnchorPt::eFunc> onlyBv{CAnchorPt::BV_P};
    CEnBitmapPatchWork pw(&m_Lib.Get());
    pw.BuildCircuitScheme(*s, false, 1, &onlyBv, false, 0);
    EXPECT_EQ(pw.GetPixel(17, 7 + 25), 0x101010u);
    // The undrawn optional valve: no picture, its "#" written at its own point, reading downwards
    // in the box right of and above it.
    const CAnchorPt* cv = pw.FindComponent(CAnchorPt::CV_P);
    ASSERT_TRUE(cv);
    EXPECT_EQ(cv->GetDrawnWidth(), -1);
    // The sign is judged by its number of black pixels, since the exact shape of the text depends
    // on the font. The box covers columns 70 to 99 and the 21 rows from the top of the base down
    // to the anchor.
    int dark = 0;
    for (int y = 7 + 20 - 20; y <= 7 + 20; ++y)
        for (int x = 70; x < 70 + 30; ++x)
            dark += pw.GetPixel(x, y) == 0;
    EXPECT_GT(dark, 10);
    EXPECT_EQ(pw.GetPixel(75, 7 + 25), kSteelBlue); // nothing drawn below the point

    // An empty filter draws no valve at all, unlike a null one, which draws them all. The pixel
    // that showed "KEL_BV" above now shows the recoloured base.
    const std::vector<CAnchorPt::eFunc> none;
    CEnBitmapPatchWork empty(&m_Lib.Get());
    empty.BuildCircuitScheme(*s, false, 1, &none, false, 0);
    EXPECT_EQ(empty.GetPixel(17, 7 + 25), kOrange);
}

TEST_F(SchemeBuilders, TopAndBottomPicturesFollowCategoryTerminalUnitAndPipes)
{
    // Each height is the base of 60 plus the upper and the lower strip. The terminal unit replaces
    // the arrows above, as in 60 + 13 + 7 = 80, and the distribution pipes replace those below, as
    // in 60 + 7 + 17 = 84, or 86 with the reversed strip.
    const struct {
        const char* categ;
        bool terminalUnit, distribution;
        int reverse, height;
    } cases[] = {
        {"SCHCATEG_PDG", true, false, 0, 60 + 11 + 7}, // pending pipes on top, terminal unit or not
        {"SCHCATEG_PDG", false, false, 0, 60 + 11 + 7}, {"SCHCATEG_X", true, false, 0, 60 + 13 + 7},
        {"SCHCATEG_Y", false, true, 0, 60 + 7 + 17},    {"SCHCATEG_Z", false, true, 1, 60 + 7 + 19},
    };
    for (const auto& c : cases) {
        // The second "SCHCATEG_PDG" row gets the scheme of the first again. That does no harm, as
        // the rows differ only in what is passed to the build.
        CDB_CircuitScheme* s = Scheme(QLatin1String(c.categ), 0, 0, SchemeTestCodes());
        CEnBitmapPatchWork pw(&m_Lib.Get());
        pw.BuildCircuitScheme(*s, c.terminalUnit, 1, nullptr, c.distribution, c.reverse);
        EXPECT_EQ(pw.Height(), c.height) << c.categ << c.terminalUnit << c.reverse;
    }
    // A terminal unit of a category with the flag is sage.
    CDB_CircuitScheme* s = Scheme(QStringLiteral("SCHCATEG_INJ"), 0, 1, SchemeTestCodes());
    // The flag is the last number given to Scheme() before the codes. The terminal unit strip is
    // 13 high, so row 13 + 45 lies in the once magenta field, which is steel blue in the ordinary
    // case.
    CEnBitmapPatchWork pw(&m_Lib.Get());
    pw.BuildCircuitScheme(*s, true, 1, nullptr, false, 0);
    EXPECT_EQ(pw.GetPixel(85, 13 + 45), kSage);
}

TEST_F(SchemeBuilders, UnknownBasePictureGivesNoPicture)
{
    SchemeTestCodes codes;
    // The scheme is read without complaint although its picture is not in the library. The missing
    // name shows only when the picture is built.
    ASSERT_EQ(ReadObjects(m_DB, SchemeTestCategory(QStringLiteral("C"), 0, 0) +
                                    SchemeTestScheme(QStringLiteral("S"), QStringLiteral("C"),
                                                     QStringLiteral("SCH_MISSING"), QStringLiteral("BV_P"), codes) +
                                    QStringLiteral("END\n")),
              QStringLiteral("END"));
    CEnBitmapPatchWork pw(&m_Lib.Get());
    pw.BuildCircuitScheme(*dynamic_cast<CDB_CircuitScheme*>(m_DB.Get(QStringLiteral("S")).MP), false, 1, nullptr, false,
                          0);
    EXPECT_TRUE(pw.IsNull());
    EXPECT_TRUE(pw.GetAnchors().empty());
}

TEST_F(SchemeBuilders, DpCSchemeLookupsMatchTheirCodes)
{
    // Both tables stand in the text ahead of the schemes that name them, and the two lookups below
    // each search one of them.
    QString text = SchemeTestCategory(QStringLiteral("C"), 0, 0) +
                   QStringLiteral("new:CTable(DPCSCHEME_TAB)->\n{\n  \"IDS_T\"\n}\n"
                                  "new:CTable(DPCBCVSCHEME_TAB)->\n{\n  \"IDS_T\"\n}\n");
    // Only appends to the text, so nothing is in the database until ReadObjects runs after the
    // last call.
    auto add = [&](const char* id, const char* table, int balancing, int cvf, int stab, int mv, int dpcl, int fifth) {
        SchemeTestCodes c;
        c.balancing = balancing;
        c.cvFunction = cvf;
        c.dpStab = stab;
        c.mvLoc = mv;
        c.dpcLoc = dpcl;
        c.fifth = fifth;
        text += SchemeTestScheme(QLatin1String(id), QStringLiteral("C"), QStringLiteral("SCH_BASE"),
                                 QStringLiteral("DpC"), c, QLatin1String(table));
    };
    // Differs from B_BRANCH in balancing only and comes before it, so a lookup that ignored
    // balancing would return this one.
    add("A_MANUAL", "DPCSCHEME_TAB", 1, 0, 0, 0, 0, 2); // no Dp control
    add("B_BRANCH", "DPCSCHEME_TAB", 2, 0, 0, 0, 0, 2);
    add("C_BRANCH_CVF", "DPCSCHEME_TAB", 2, 1, 0, 1, 0, 2); // branch needs cv function 0
    add("D_CV", "DPCSCHEME_TAB", 2, 1, 1, 1, 0, 2);
    // Has the same places as F_CV but cv function 0. The lookup for (0, 1, 1) must pass over it,
    // as stabilising the control valve needs a function other than 0.
    add("E_CV_NOCVF", "DPCSCHEME_TAB", 2, 0, 1, 0, 1, 2);
    add("F_CV", "DPCSCHEME_TAB", 2, 3, 1, 0, 1, 2);
    add("G_BCV", "DPCBCVSCHEME_TAB", 2, 3, 1, 0, 0, 0);
    add("H_BCV", "DPCBCVSCHEME_TAB", 2, 3, 0, 0, 0, 2);
    ASSERT_EQ(ReadObjects(m_DB, text + QStringLiteral("END\n")), QStringLiteral("END"));

    // A null result becomes the text "none", so that a failed comparison prints names instead of
    // pointers.
    auto id = [](CDB_CircuitScheme* s) { return s ? s->GetIDPtr().ID : QStringLiteral("none"); };
    // The arguments are mvLoc, dpcLoc and dpStab, in that order. D_CV with mvLoc 1, dpcLoc 0 and
    // dpStab 1 is thus found by (1, 0, 1).
    EXPECT_EQ(id(CEnBitmapPatchWork::FindDpCScheme(0, 0, 0, &m_DB)), QStringLiteral("B_BRANCH"));
    EXPECT_EQ(id(CEnBitmapPatchWork::FindDpCScheme(1, 0, 0, &m_DB)), QStringLiteral("none"));
    EXPECT_EQ(id(CEnBitmapPatchWork::FindDpCScheme(1, 0, 1, &m_DB)), QStringLiteral("D_CV"));
    EXPECT_EQ(id(CEnBitmapPatchWork::FindDpCScheme(0, 1, 1, &m_DB)), QStringLiteral("F_CV"));
    EXPECT_EQ(id(CEnBitmapPatchWork::FindDpCScheme(0, 0, 2, &m_DB)), QStringLiteral("none"));
    // The arguments here are dpStab and the fifth code.
    EXPECT_EQ(id(CEnBitmapPatchWork::FindDpCBCVScheme(1, 0, &m_DB)), QStringLiteral("G_BCV"));
    EXPECT_EQ(id(CEnBitmapPatchWork::FindDpCBCVScheme(0, 2, &m_DB)), QStringLiteral("H_BCV"));
    // G_BCV matches the first code only and H_BCV the second only. Both must match in one scheme.
    EXPECT_EQ(id(CEnBitmapPatchWork::FindDpCBCVScheme(1, 2, &m_DB)), QStringLiteral("none"));
    // A database without the tables must give null as well.
    CDataBase empty;
    EXPECT_EQ(CEnBitmapPatchWork::FindDpCScheme(0, 0, 0, &empty), nullptr);
}

// The Dp-controller picture of the shipped artwork: controller and measuring valve joined by
// the impulse line, the Hmin and Dpl dimensions, the pipes above and below.
TEST_F(SchemeBuilders, DpCPictureOnTheShippedArtworkShowsValvesLineAndDimensions)
{
    // The patchwork gets a plain pointer to this library, so the library is declared first and
    // outlives it.
    const std::unique_ptr<CSchemePictureLibrary> shipped = ShippedSchemeLibrary();
    SchemeTestCodes codes;
    codes.balancing = 2;
    ASSERT_EQ(ReadObjects(m_DB, SchemeTestCategory(QStringLiteral("SCHCATEG_DC"), 0, 0) +
                                    SchemeTestScheme(QStringLiteral("DPC"), QStringLiteral("SCHCATEG_DC"),
                                                     QStringLiteral("IDS_SCH_DPC_BR_P_RET_D"),
                                                     QStringLiteral("DpC;BV_P"), codes) +
                                    QStringLiteral("END\n")),
              QStringLiteral("END"));
    auto* s = dynamic_cast<CDB_CircuitScheme*>(m_DB.Get(QStringLiteral("DPC")).MP);
    CEnBitmapPatchWork pw(shipped.get());
    // No product is named for either valve, yet both must be drawn, as the widths below show.
    pw.BuildDpCScheme(*s, _NULL_IDPTR, _NULL_IDPTR, 0);
    ASSERT_FALSE(pw.IsNull());
    // The size is taken before the dimensions are added, because that step makes the picture
    // higher. The rows checked later are counted from this H.
    const int W = pw.Width(), H = pw.Height();
    const CAnchorPt* dpc = pw.FindComponent(CAnchorPt::DpC);
    const CAnchorPt* bv = pw.FindComponent(CAnchorPt::BV_P);
    ASSERT_TRUE(dpc && bv);
    EXPECT_GT(dpc->GetDrawnWidth(), 0);
    EXPECT_GT(bv->GetDrawnWidth(), 0);
    // Counts the pixels that have exactly the colour of the impulse line, wherever the artwork
    // leads it.
    int line = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            line += pw.GetPixel(x, y) == kCapillary;
    EXPECT_GT(line, 50);

    // The dimension labels come from the application services under these two numbers. The object
    // is local, so the global pointer must be reset before the test ends, and no ASSERT may return
    // early in between.
    CAppServices services;
    services.SetLocalizedString(21627, QStringLiteral("Hmin"));
    services.SetLocalizedString(21626, QStringLiteral("Dpl"));
    SetAppServices(&services);
    pw.AddDpCDimensions(*s);
    SetAppServices(nullptr);
    // Arrows above and below (60 each); the dimension lines black between the two valves' x.
    ASSERT_EQ(pw.Height(), H + 120);
    // Strips above and below leave the x of the anchors unchanged. Which valve stands on the left
    // depends on the artwork, hence min and max.
    const int xLeft = std::min(dpc->GetPos().x(), bv->GetPos().x()),
              xRight = std::max(dpc->GetPos().x(), bv->GetPos().x());
    // The first 60 is the upper arrow strip. One line lies 50 rows above the lower edge of the
    // former picture, the other 80 rows below its upper edge. The background 12 rows higher shows
    // that a thin line was hit and not a dark area.
    for (int y : {60 + H - 50, 60 + 80}) {
        EXPECT_EQ(pw.GetPixel(xLeft + 30, y), 0u) << y;
        EXPECT_EQ(pw.GetPixel(xRight - 30, y), 0u) << y;
        EXPECT_EQ(pw.GetPixel(xLeft + 30, y - 12), pw.GetBackgroundColour()) << y;
    }
    // The labels read downwards above their lines, about the middle of the picture.
    for (int yLine : {60 + H - 50, 60 + 80}) {
        int ink = 0;
        // The box ends five rows above the line, so the black of the line itself is not counted as
        // text.
        for (int y = yLine - 60; y < yLine - 4; ++y)
            for (int x = W / 2 - 30; x < W / 2 + 30; ++x)
                ink += pw.GetPixel(x, y) == 0;
        EXPECT_GT(ink, 20) << yLine;
    }
    // The pipes took orange.
    EXPECT_EQ(pw.GetPixel(dpc->GetPos().x(), 10), kOrange);
    // Leaves the picture in the temporary folder for viewing and overwrites that of an earlier
    // run. A failed save does not fail the test.
    pw.GetImage().save(QDir::tempPath() + QStringLiteral("/tarvello_dpc_scheme.png"));
}

} // namespace
