// The Dp-controller information picture on the shipped artwork and schemes: the four
// arrangements of a primary measuring valve drawn, turned as the window shows them, and the
// Hmin text found where the window wrote it.

#include "helpers/shippedsuite.h"
#include "schemes_support.h"

#include "catalogue/dpcontroller.h"
#include "core/appservices.h"
#include "core/table.h"
#include "core/xmltab.h"
#include "dialogs/tools/dlginfosseldpc.h"
#include "helpers/shippedcopy.h"
#include "network/registernetwork.h"
#include "network_ui/schemes/dpcschemepicture.h"
#include "selection/keldatabase.h"

#include <QFontMetrics>

namespace {

// The real picture, with the place of every text and the height the stacked pipes add.
class DpCInfoRecorder : public CDpCSchemePatchWork {
public:
    using CDpCSchemePatchWork::CDpCSchemePatchWork;
    struct Text {
        QString text;
        int x, y, degrees, width, height;
    };
    void DrawText(const QString& text, int x, int y, int degrees, unsigned int rgb, const QFont& font) override
    {
        const QFontMetrics metrics(font);
        texts.push_back({text, x, y, degrees, metrics.horizontalAdvance(text), metrics.height()});
        CDpCSchemePatchWork::DrawText(text, x, y, degrees, rgb, font);
    }
    void StackPictures(const QString& top, unsigned int topRgb, const QString& bottom, unsigned int bottomRgb,
                       int margin) override
    {
        const int before = GetImage().height();
        CDpCSchemePatchWork::StackPictures(top, topRgb, bottom, bottomRgb, margin);
        // The same pipe piece above and below.
        shift = (GetImage().height() - before) / 2;
    }
    std::vector<Text> texts;
    int shift = 0;
};

// The bounding box of the dark pixels inside the rectangle (grown by 3 pixels).
QRect DpCInfoInkBox(const QImage& image, QRect where)
{
    where = where.adjusted(-3, -3, 3, 3).intersected(image.rect());
    QRect box;
    for (int y = where.top(); y <= where.bottom(); ++y)
        for (int x = where.left(); x <= where.right(); ++x)
            if (image.pixelColor(x, y).lightness() < 100)
                box |= QRect(x, y, 1, 1);
    return box;
}

class DpCInfoPicture : public ShippedSuite<::testing::Test> {
protected:
    static void SetUpTestSuite()
    {
        RegisterNetworkClasses();
        ShippedSuite<::testing::Test>::SetUpTestSuite();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_bCompiled);
        SetCatalogueDatabase(s_pDB.get());
        CXmlRcTab table;
        table.Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        for (const auto& [id, text] : table.GetTexts())
            m_Services.SetLocalizedString(id, text);
        SetAppServices(&m_Services);
    }
    void TearDown() override
    {
        SetAppServices(nullptr);
        SetCatalogueDatabase(nullptr);
    }
    static CDB_DpController* FirstController()
    {
        auto* table = dynamic_cast<CTable*>(s_pDB->Get(QStringLiteral("DPCONTR_TAB")).MP);
        if (!table)
            return nullptr;
        for (const IDPTR* p = &table->GetFirst(); p->MP; p = &table->GetNext())
            if (auto* dpc = dynamic_cast<CDB_DpController*>(p->MP); dpc && dpc->GetDpCCharacteristic())
                return dpc;
        return nullptr;
    }

    CAppServices m_Services;
};

TEST_F(DpCInfoPicture, EveryArrangementIsDrawnWithItsHminTextAcrossTheScreen)
{
    const std::unique_ptr<CSchemePictureLibrary> shipped = ShippedSchemeLibrary();
    CDB_DpController* dpc = FirstController();
    ASSERT_NE(dpc, nullptr);
    for (int stab : {0, 1})
        for (int pipe : {0, 1}) {
            const std::string name = "stab " + std::to_string(stab) + " pipe " + std::to_string(pipe);
            CDlgInfoSSelDpC info(nullptr);
            info.SetSelectionData(stab, 0, pipe, true, 10000, stab == 1 ? 2.5 : 10000);
            info.SetProduct(IDPTR(), 3000, 1000, 2.5);
            info.SetDpController(dpc, 4000, true);
            DpCInfoRecorder picture(shipped.get());
            ASSERT_TRUE(info.BuildPicture(&picture)) << name;
            const QImage& built = picture.GetImage();
            // As the window shows it, at its own size.
            const QImage screen = CDlgInfoSSelDpC::TurnAndFit(built, QSize(built.height(), built.width()));
            ASSERT_EQ(screen.size(), QSize(built.height(), built.width())) << name;
            screen.save(QDir::tempPath() + QStringLiteral("/tarvello_dpcinfo_%1_%2.png").arg(stab).arg(pipe));
            int ink = 0;
            for (int y = 0; y < screen.height(); ++y)
                for (int x = 0; x < screen.width(); ++x)
                    ink += screen.pixelColor(x, y).lightness() < 100;
            EXPECT_GT(ink, 1000) << name;

            const auto hmin = std::find_if(picture.texts.begin(), picture.texts.end(),
                                           [](const auto& t) { return t.text.startsWith(QStringLiteral("Hmin=")); });
            ASSERT_NE(hmin, picture.texts.end()) << name;
            // The text's box on the picture, moved by the pipes stacked above, then turned a
            // quarter counter-clockwise: (x, y) goes to (y, W - 1 - x).
            const int W = built.width(), y = hmin->y + picture.shift;
            const QRect onPicture = hmin->degrees == 0
                                        ? QRect(hmin->x, y, hmin->width, hmin->height)
                                        : QRect(hmin->x, y - hmin->width - 5, hmin->height, hmin->width + 5);
            const QRect onScreen(onPicture.top(), W - 1 - onPicture.right(), onPicture.height(), onPicture.width());
            const QRect box = DpCInfoInkBox(screen, onScreen);
            ASSERT_FALSE(box.isEmpty()) << name;
            if (stab == 1) {
                EXPECT_GT(box.width(), box.height()) << name;
            } else {
                // Across the branch it stands along the Hmin arrow, upright on screen.
                EXPECT_GT(box.height(), box.width()) << name;
            }
        }
}

} // namespace
