// The picture of one module of the network: its valves and their products' pictures, and the
// pipes below by its level and return type.

#include "schemes_support.h"

#include "catalogue/product.h"
#include "network/components/bv.h"
#include "network/compute/kinds.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "network_ui/schemes/patchwork.h"
#include "project/datastruct.h"

#include <QPainter>

namespace {

using namespace schemecolour;

constexpr unsigned int kSmtBvColour = 0x101010, kSmtOwnColour = 0x00A0A0;

QImage SmtSolidComponent(QRgb colour)
{
    QImage img = SchemeTestPicture(11, 10);
    QPainter p(&img);
    p.fillRect(2, 2, 7, 6, QColor::fromRgb(0xFF000000 | colour));
    return img;
}

// A 3-way scheme (primary valve, control valve, bypass valve) on a 100 x 60 base, the component
// pictures in colours of their own, arrows 7 high, distribution pipes 17 and reversed 19.
class ModulePicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterNetworkClasses();
        const char* desc = R"({"points": [[5, 0], [5, 9]], "angles": [0, 0, 0]})";
        m_Lib.Add(QStringLiteral("SCH_3W"), SchemeTestPicture(100, 60),
                  R"({"anchors": [{"function": "BV_P", "x": 20, "y": 20, "placement": 0, "direction": "S"},
                                  {"function": "*BV_Byp", "x": 50, "y": 20, "placement": 0, "direction": "S"}]})");
        m_Lib.Add(QStringLiteral("KEL_BV"), SmtSolidComponent(kSmtBvColour), desc);
        m_Lib.Add(QStringLiteral("KEL_OWN"), SmtSolidComponent(kSmtOwnColour), desc);
        m_Lib.Add(QStringLiteral("SCH_PIPESTOPBOTARROWS"), SchemeTestPicture(100, 7), R"({"anchors": []})");
        m_Lib.Add(QStringLiteral("SCH_TERMINALUNIT"), SchemeTestPicture(100, 13), R"({"anchors": []})");
        m_Lib.Add(QStringLiteral("SCH_DISTRIBPIPES"), SchemeTestPicture(100, 17), R"({"anchors": []})");
        m_Lib.Add(QStringLiteral("SCH_DISTRIBPIPES_REV"), SchemeTestPicture(100, 19), R"({"anchors": []})");
        SchemeTestCodes codes;
        ASSERT_EQ(ReadObjects(m_Catalogue,
                              SchemeTestCategory(QStringLiteral("SCHCATEG_3W"), 1, 0) +
                                  SchemeTestScheme(QStringLiteral("S3W"), QStringLiteral("SCHCATEG_3W"),
                                                   QStringLiteral("SCH_3W"), QStringLiteral("BV_P;*BV_Byp"), codes) +
                                  QStringLiteral("END\n")),
                  QStringLiteral("END"));
        IDPTR ref;
        ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_Product"), QStringLiteral("BV_OWN")));
        static_cast<CDB_Product*>(ref.MP)->SetProdImgID(QStringLiteral("KEL_OWN"));
        ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CTable"), QStringLiteral("NOT_A_PRODUCT")));
        SetCatalogueDatabase(&m_Catalogue);
        ASSERT_TRUE(m_Project.Init());
        SetProjectDatabase(&m_Project);
    }
    void TearDown() override
    {
        SetProjectDatabase(nullptr);
        SetCatalogueDatabase(nullptr);
    }
    CDS_Hm3W* Module(int level)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_Hm3W")));
        auto* hm = dynamic_cast<CDS_Hm3W*>(ref.MP);
        if (!hm)
            return nullptr;
        m_Project.GetTable(QStringLiteral("PIPING_TAB"))->Insert(ref, true);
        hm->SetLevel(level);
        hm->SetModule(true);
        hm->SetSchemeIDPtr(FollowRef(QStringLiteral("S3W"), &m_Catalogue), true);
        return hm;
    }
    // The colour in the middle of the component drawn at the anchor (x, 20) below the arrows.
    static unsigned int At(const CEnBitmapPatchWork& pw, int x) { return pw.GetPixel(x, 7 + 25); }

    SchemeTestLibrary m_Lib;
    CDataBase m_Catalogue;
    CKelDatastruct m_Project;
};

TEST_F(ModulePicture, ValvesTakeTheirProductsPicturesAndABypassModeZeroShowsNone)
{
    CDS_Hm3W* hm = Module(0);
    ASSERT_TRUE(hm && hm->GetpBv());
    hm->SetBypassBvMode(0);
    CEnBitmapPatchWork plain(&m_Lib.Get());
    plain.BuildModuleScheme(*hm);
    ASSERT_FALSE(plain.IsNull());
    EXPECT_EQ(At(plain, 20), kSmtBvColour);
    EXPECT_EQ(At(plain, 50), 0xFFFFFFu); // no bypass valve
    EXPECT_FALSE(plain.FindComponent(CAnchorPt::BV_Byp)->GetDrawnWidth() > 0);

    hm->GetpBv()->SetIDPtr(FollowRef(QStringLiteral("BV_OWN"), &m_Catalogue));
    hm->SetBypassBvMode(1);
    CEnBitmapPatchWork own(&m_Lib.Get());
    own.BuildModuleScheme(*hm);
    EXPECT_EQ(At(own, 20), kSmtOwnColour); // the product's picture instead of "KEL_BV"
    EXPECT_EQ(At(own, 50), kSmtBvColour);  // bypass used, no product: the plain picture

    hm->GetpBv()->SetIDPtr(FollowRef(QStringLiteral("NOT_A_PRODUCT"), &m_Catalogue));
    CEnBitmapPatchWork other(&m_Lib.Get());
    other.BuildModuleScheme(*hm);
    EXPECT_EQ(At(other, 20), 0xFFFFFFu); // a reference to no product: no component
}

TEST_F(ModulePicture, PipesBelowFollowTheLevelAndTheReturnType)
{
    const struct {
        int level, returnType, height;
    } cases[] = {{0, 0, 7 + 60 + 7}, {0, 1, 7 + 60 + 7}, {1, 0, 7 + 60 + 17}, {2, 1, 7 + 60 + 19}};
    for (const auto& c : cases) {
        CDS_Hm3W* hm = Module(c.level);
        ASSERT_TRUE(hm);
        hm->SetReturnType(c.returnType);
        CEnBitmapPatchWork pw(&m_Lib.Get());
        pw.BuildModuleScheme(*hm);
        EXPECT_EQ(pw.Height(), c.height) << c.level << " " << c.returnType;
    }
    // A circuit (no module) has its terminal unit on top.
    CDS_Hm3W* circuit = Module(1);
    circuit->SetModule(false);
    CEnBitmapPatchWork pw(&m_Lib.Get());
    pw.BuildModuleScheme(*circuit);
    EXPECT_EQ(pw.Height(), 13 + 60 + 17);
}

} // namespace
