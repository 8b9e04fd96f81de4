// The Dp-controller information window on a scheme picture of the test: the scheme pieces are
// a few fixed component points on a drawn canvas, and every text and arrow the window writes
// is recorded with its place, so the texts of each arrangement can be read back.

#include "dialogs_support.h"

#include "app/dpcschemepicture.h"
#include "catalogue/catalogue_support.h"
#include "catalogue/dpcontroller.h"
#include "dialogs/tools/dlginfosseldpc.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QLineEdit>
#include <QTest>

#include <map>
#include <memory>

namespace {

// One recorded DrawText call. The place is the one passed in, on the canvas as it was at that
// moment; a later EnlargeCanvas would move the painted text but not this record.
struct InfoDpCDrawnText {
    QString text;
    int x, y, degrees;
    unsigned int rgb;
};

// A 600 x 400 scheme: measuring valve at (150, 100), control valve at (150, 200) when the Dp
// is stabilised across it, controller at (450, 300); grey pipes between them.
class InfoDpCRecordingPicture : public IDpCSchemePicture {
public:
    // Returns false for a dpStabilisedOn other than 0 or 1 before it touches a member, so a
    // refused call leaves the image and the recorded arrangement as they were. The two IDs are
    // ignored, because the drawn scheme does not depend on products.
    bool BuildDpCScheme(int mvLocation, int dpcLocation, int dpStabilisedOn, const IDPTR&, const IDPTR&) override
    {
        if (dpStabilisedOn != 0 && dpStabilisedOn != 1)
            return false;
        arrangement = {mvLocation, dpcLocation, dpStabilisedOn};
        image = QImage(600, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(QPen(Qt::darkGray, 6));
        p.drawLine(0, 100, 600, 100);
        p.drawLine(0, 300, 600, 300);
        // The whole map is replaced, so component 4 of an earlier build across the control valve
        // cannot remain when the picture is built again with dpStabilisedOn 0.
        components = {{1, QPoint(150, 100)}, {5, QPoint(450, 300)}};
        if (dpStabilisedOn == 1)
            components[4] = QPoint(150, 200);
        return true;
    }
    // Gives no value for a component the arrangement lacks, as for 4 when Dp is not stabilised
    // across the control valve. The points stay those of the 600 x 400 canvas, since EnlargeCanvas
    // does not shift them.
    std::optional<QPoint> FindComponent(int function) const override
    {
        const auto at = components.find(function);
        return at == components.end() ? std::nullopt : std::optional<QPoint>(at->second);
    }
    // Makes a white canvas of w x h and copies the old picture to (dx, dy). The painter is a
    // temporary that ends with its statement, so painting on the new image is finished before it
    // replaces the old one.
    void EnlargeCanvas(int w, int h, int dx, int dy) override
    {
        QImage larger(w, h, QImage::Format_RGB32);
        larger.fill(Qt::white);
        QPainter(&larger).drawImage(dx, dy, image);
        image = larger;
    }
    // Records the text first, then paints it, so the tests can check the exact arguments while the
    // image still shows something to grab.
    void DrawText(const QString& text, int x, int y, int degrees, unsigned int rgb, const QFont& font) override
    {
        texts.push_back({text, x, y, degrees, rgb});
        QPainter p(&image);
        p.setFont(font);
        p.setPen(QColor::fromRgb(0xFF000000 | rgb));
        p.translate(x, y);
        // QPainter turns clockwise for positive angles, so the sign is reversed: positive degrees
        // turn the text counter-clockwise, and the -90 of the Hmin text makes it read downwards.
        p.rotate(-degrees);
        // drawText takes the baseline. For level text y is the top edge, so the baseline goes down
        // by the ascent; for turned text the baseline is raised by the descent, so the letters
        // stand wholly on one side of the point.
        p.drawText(0, degrees == 0 ? QFontMetrics(font).ascent() : -QFontMetrics(font).descent(), text);
    }
    // Keeps the direction of the arrow: the first point of the pair is where it starts, which the
    // supply pipe test reads. The painted line has no head.
    void DrawDimensionLine(QPoint from, QPoint to) override
    {
        arrows.emplace_back(from, to);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(from, to);
    }
    // Only notes what was asked for and leaves the image unchanged. The colour of the bottom
    // picture is not kept, so no test can check it.
    void StackPictures(const QString& top, unsigned int topRgb, const QString& bottom, unsigned int, int margin) override
    {
        stacked = {top, bottom};
        stackedRgb = topRgb;
        stackedMargin = margin;
    }
    const QImage& GetImage() const override { return image; }

    // The recorded texts equal to the given one.
    std::vector<InfoDpCDrawnText> Find(const QString& text) const
    {
        std::vector<InfoDpCDrawnText> out;
        for (const InfoDpCDrawnText& t : texts)
            if (t.text == text)
                out.push_back(t);
        return out;
    }
    bool HasTextStarting(const QString& start) const
    {
        for (const InfoDpCDrawnText& t : texts)
            if (t.text.startsWith(start))
                return true;
        return false;
    }
    // The texts in the order they were drawn. Tests use it to compare the complete output and,
    // joined by "|", to show in a failure message what was written instead.
    QStringList All() const
    {
        QStringList out;
        for (const InfoDpCDrawnText& t : texts)
            out.append(t.text);
        return out;
    }

    // Holds {mvLocation, dpcLocation, dpStabilisedOn} of the last accepted BuildDpCScheme, and is
    // empty before it.
    std::vector<int> arrangement;
    std::map<int, QPoint> components;
    std::vector<InfoDpCDrawnText> texts;
    std::vector<std::pair<QPoint, QPoint>> arrows;
    std::pair<QString, QString> stacked;
    unsigned int stackedRgb = 0;
    int stackedMargin = 0;
    QImage image;
};

// The owner, with the wParam of every window message it is sent.
class InfoDpCOwner : public QWidget {
public:
    // Window messages are recorded in the order they arrive and reported as handled, so they go no
    // further. Other events must reach QWidget, or the owner would not show, move or paint.
    bool event(QEvent* e) override
    {
        if (const CWindowMessage* m = AsWindowMessage(e)) {
            received.emplace_back(m->Message(), m->WParam());
            return true;
        }
        return QWidget::event(e);
    }
    std::vector<std::pair<quint32, quintptr>> received;
};

// A controller of Kvm 2.5 with DpL 5 to 30 kPa, set points 5 kPa at 1 turn to 30 kPa at 9.
QString InfoController(const char* id, const char* characteristic, int pbType, double pb)
{
    // Writes the characteristic and then the controller that refers to it by name. With pbType 0
    // the band pb is a fraction of Dp, as 0.25 for DPC_REL; with pbType 1 it is a pressure in Pa,
    // as 10000 for DPC_ABS.
    return QStringLiteral("new:CDB_DpCCharacteristic(%1)->\n{\n{\n0\n1\n}\n0.1\\2.5\n%2\n%3\n5000\\30000\n0\\0\n5000\\1\n30000\\9\n}\n")
               .arg(QLatin1String(characteristic))
               .arg(pbType)
               .arg(pb) +
           QStringLiteral("new:CDB_DpController(%1)->\n{\n{\n{\n{\n{\n0\n1\n0\n0\n0\n0\n}\n1600000\\1600000\nNO_ID\n120\n-10\n}\n"
                          "\"A\"\n\"N\"\nNO_ID\nNO_ID\nNO_ID\nNO_ID\nNO_ID\n0\n\"\"\n\"\"\nNO_ID\n1\n0\n}\nNO_ID\nDN_15\nNO_ID\n"
                          "NO_ID\nNO_ID\n\"\"\n\"\"\n\"\"\n0\n\"\"\n0\n0\n0\n}\n%2\n0\n}\n")
               .arg(QLatin1String(id), QLatin1String(characteristic));
}

class InfoDpCTest : public DialogsTest {
protected:
    using I = CDlgInfoSSelDpC;
    void SetUp() override
    {
        DialogsTest::SetUp();
        // Reading must stop exactly at the closing END. Any other remainder means the object text
        // no longer fits the reader, and the pointers fetched below would be useless.
        ASSERT_EQ(ReadObjects(m_Catalogue, InfoController("DPC_REL", "CH_REL", 0, 0.25) +
                                               InfoController("DPC_ABS", "CH_ABS", 1, 10000) + QStringLiteral("END\n")),
                  QStringLiteral("END"));
        m_pRelative = dynamic_cast<CDB_DpController*>(m_Catalogue.Get(QStringLiteral("DPC_REL")).MP);
        m_pAbsolute = dynamic_cast<CDB_DpController*>(m_Catalogue.Get(QStringLiteral("DPC_ABS")).MP);
        ASSERT_TRUE(m_pRelative && m_pAbsolute && m_pRelative->GetDpCCharacteristic());
        // Serves the BuildPicture call without an argument, which needs a picture of its own.
        // Tests that read texts pass their own recording picture through Build instead.
        RegisterDpCSchemePicture([] { return std::make_unique<InfoDpCRecordingPicture>(); });
    }
    void TearDown() override
    {
        // The factory is set by a free function and is not tied to the fixture, so it has to be
        // cleared here or later tests would still be given this picture.
        RegisterDpCSchemePicture({});
        DialogsTest::TearDown();
    }
    // The texts and arrows of the information as it stands.
    static std::unique_ptr<InfoDpCRecordingPicture> Build(const I& info)
    {
        // Each call starts with an empty picture, so the counts of texts and arrows belong to one
        // build only. EXPECT is used because ASSERT cannot stand in a function that returns a
        // value.
        auto picture = std::make_unique<InfoDpCRecordingPicture>();
        EXPECT_TRUE(info.BuildPicture(picture.get()));
        return picture;
    }
    // A measuring valve of 3 kPa at 2.5 turns, 1 kPa fully open, and the controller with
    // Dpmin 4 kPa.
    static void SetProducts(I& info, CDB_DpController* dpc, bool ok = true)
    {
        // Pressures are in Pa here, while the window's texts show kPa: 3000 appears as "Dp=3 kPa"
        // and the 4000 of the controller as "Dpmin=4 kPa". Passing ok as false gives a controller
        // that does not suit the selection.
        info.SetProduct(IDPTR(), 3000, 1000, 2.5);
        info.SetDpController(dpc, 4000, ok);
    }

    CDB_DpController* m_pRelative = nullptr;
    CDB_DpController* m_pAbsolute = nullptr;
};

// With mvLoc 1 the measuring valve's 3000 Pa joins the denominator, which lowers the authority:
// from 0.50 to 0.43 with the absolute band, and from 0.80 to 0.62 with the relative one.
TEST_F(InfoDpCTest, AuthorityOfTheControlValveFollowsTheProportionalBand)
{
    const struct {
        bool absolute;
        int mvLoc;
        double dp;
        const char* authority;
    } cases[] = {
        {false, 0, 20000, "Author.>0.80"}, // 1 / (0.25 + 1), whatever Dp is
        {false, 0, 8000, "Author.>0.80"},
        {true, 0, 10000, "Author.>0.50"},  // 10000 / (10000 + 10000)
        {true, 1, 10000, "Author.>0.43"},  // 10000 / (3000 + 10000 + 10000)
        {false, 1, 10000, "Author.>0.62"}, // 10000 / (13000 x 1.25)
    };
    for (const auto& c : cases) {
        I info(nullptr);
        info.SetSelectionData(1, c.mvLoc, 0, true, c.dp, 2.5);
        SetProducts(info, c.absolute ? m_pAbsolute : m_pRelative);
        const auto picture = Build(info);
        EXPECT_EQ(picture->Find(QLatin1String(c.authority)).size(), 1u) << c.authority << " " << picture->All().join(u'|').toStdString();
        // Hmin = MvDp + Dp + Dpmin, along the vertical arrow between the valve and the controller.
        const QString hmin = QStringLiteral("Hmin=") + QString(FormatPhysValue(PHYS_DIFFPRESS, 3000 + c.dp + 4000, true));
        // This has to be ASSERT, because the next line takes the front of the same result, which
        // is undefined for an empty vector.
        ASSERT_EQ(picture->Find(hmin).size(), 1u) << picture->All().join(u'|').toStdString();
        EXPECT_EQ(picture->Find(hmin).front().degrees, -90);
        EXPECT_EQ(picture->stacked.first, QStringLiteral("SCH_ONEPIPETOPBOTARROW"));
    }
}

// With the flag set and mvLoc 0 the valve counts with its fully open 1000 Pa, so Hmin falls from
// 17000 to 15000 Pa. With mvLoc 1 the flag changes nothing and Hmin stays at 17000 Pa.
TEST_F(InfoDpCTest, HminCountsTheValveFullyOpenOnlyOnThePrimarySideWhenAsked)
{
    const struct {
        int flag, mvLoc;
        double hmin;
    } cases[] = {{0, 0, 3000 + 10000 + 4000}, {1, 0, 1000 + 10000 + 4000}, {1, 1, 3000 + 10000 + 4000}};
    for (const auto& c : cases) {
        m_pTech->SetValue(TP::eDpCMvFullyOpen, c.flag);
        I info(nullptr);
        info.SetSelectionData(0, c.mvLoc, 0, true, 10000, 10000);
        SetProducts(info, m_pRelative);
        const auto picture = Build(info);
        const QString hmin = QStringLiteral("Hmin=") + QString(FormatPhysValue(PHYS_DIFFPRESS, c.hmin, true));
        EXPECT_EQ(picture->Find(hmin).size(), 1u) << c.flag << c.mvLoc << " " << picture->All().join(u'|').toStdString();
        // The fully open value is written whenever the flag is set, whichever side the valve is
        // on, so the third case shows it although its Hmin does not use it.
        EXPECT_EQ(picture->HasTextStarting(QStringLiteral("Dp=3 kPa     Dp 100%=1 kPa")), c.flag == 1) << c.flag << c.mvLoc;
    }
}

TEST_F(InfoDpCTest, RefreshAloneDrawsTheSelectionButNoProductValues)
{
    I info(nullptr);
    info.SetSelectionData(0, 0, 0, true, 20000, 20000);
    SetProducts(info, m_pRelative);
    // Proves that product texts were there to lose; otherwise the checks after Refresh could pass
    // without Refresh doing anything.
    ASSERT_TRUE(Build(info)->HasTextStarting(QStringLiteral("Dpmin=")));
    info.Refresh();
    EXPECT_FALSE(info.IsDpCSet());
    EXPECT_FALSE(info.IsMvSet());
    const auto picture = Build(info);
    // The complete list is compared, so a valve, controller or Hmin text left over from before
    // Refresh would fail here. The selection's own 20 kPa survives.
    EXPECT_EQ(picture->All(), QStringList({QStringLiteral("Dpl=Dp branch"), QStringLiteral("=20 kPa")}));
    EXPECT_EQ(picture->arrows.size(), 1u);
}

TEST_F(InfoDpCTest, BranchOnTheSecondarySideWithoutDpShowsTheRangeOnceAControllerIsSet)
{
    I info(nullptr);
    info.SetSelectionData(0, 1, 0, false, 0, 0);
    EXPECT_FALSE(Build(info)->HasTextStarting(QStringLiteral("Dpl")));
    // Only the controller is set, without a measuring valve, so the range has to come from the
    // controller and not from a Dp, as none was given.
    info.SetDpController(m_pRelative, 4000, true);
    const auto picture = Build(info);
    const QString range = QStringLiteral("Dpl= ") + m_pRelative->FormatDplRange(true);
    EXPECT_EQ(picture->Find(range).size(), 1u) << picture->All().join(u'|').toStdString();
    EXPECT_EQ(picture->Find(QStringLiteral("Dp branch")).size(), 1u);
    EXPECT_EQ(picture->arrows.size(), 2u);
    EXPECT_EQ(picture->stacked.first, QStringLiteral("SCH_PIPESTOPBOTARROWS"));
    EXPECT_EQ(picture->stackedRgb, 0xDC7300u);
    // The same 50 pixels by which the supply pipe test shifts its x limits.
    EXPECT_EQ(picture->stackedMargin, 50);
}

TEST_F(InfoDpCTest, ControllerNotOkShowsTheRedRangeAcrossTheControlValveAndNothingOnTheBranch)
{
    I acrossValve(nullptr);
    acrossValve.SetSelectionData(1, 0, 0, true, 10000, 2.5);
    SetProducts(acrossValve, m_pRelative, false);
    auto picture = Build(acrossValve);
    // The range is looked up by its exact text and its colour checked separately, since the same
    // words in another colour would not tell the user that the controller does not fit.
    const auto red = picture->Find(QStringLiteral("Dpl range"));
    ASSERT_EQ(red.size(), 1u) << picture->All().join(u'|').toStdString();
    EXPECT_EQ(red.front().rgb, 0xFF0000u);
    EXPECT_FALSE(picture->HasTextStarting(QStringLiteral("Dpmin")));
    EXPECT_FALSE(picture->HasTextStarting(QStringLiteral("Author.")));

    I onBranch(nullptr);
    onBranch.SetSelectionData(0, 0, 0, true, 10000, 10000);
    SetProducts(onBranch, m_pRelative, false);
    picture = Build(onBranch);
    EXPECT_TRUE(picture->Find(QStringLiteral("Dpl range")).empty());
    EXPECT_FALSE(picture->HasTextStarting(QStringLiteral("Dpmin")));
    EXPECT_FALSE(picture->HasTextStarting(QStringLiteral("Hmin")));
    // The valve's own texts stay.
    EXPECT_TRUE(picture->HasTextStarting(QStringLiteral("Dp=3 kPa")));
}

TEST_F(InfoDpCTest, SupplyPipeSwapsTheSidesOfTheProductTexts)
{
    // Picture x of the valve (150) and controller (450) after the 50 pixel margin.
    const struct {
        int dpcLoc;
        bool valveTextsBefore;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        I info(nullptr);
        info.SetSelectionData(0, 0, c.dpcLoc, true, 10000, 10000);
        SetProducts(info, m_pRelative);
        const auto picture = Build(info);
        const auto valve = picture->Find(QStringLiteral("2.5 turns"));
        const auto controller = picture->Find(QStringLiteral("Dpmin=4 kPa"));
        ASSERT_EQ(valve.size(), 1u) << picture->All().join(u'|').toStdString();
        ASSERT_EQ(controller.size(), 1u);
        // Comparing two truth values checks both directions with one line. With dpcLoc 0 the valve
        // text must begin left of 150 + 50 = 200 and the controller's right of 450 + 50 = 500;
        // with dpcLoc 1 neither may.
        EXPECT_EQ(valve.front().x < 200, c.valveTextsBefore) << c.dpcLoc;
        EXPECT_EQ(controller.front().x > 500, c.valveTextsBefore) << c.dpcLoc;
    }
    // Across the control valve the arrows run the other way round from the supply pipe.
    for (int dpcLoc : {0, 1}) {
        I info(nullptr);
        info.SetSelectionData(1, 0, dpcLoc, true, 10000, 2.5);
        SetProducts(info, m_pRelative);
        const auto picture = Build(info);
        ASSERT_EQ(picture->arrows.size(), 1u);
        // Only the start of the arrow is checked. 175 and 25 lie 75 pixels on either side of y =
        // 100, where the scheme draws its upper pipe.
        EXPECT_EQ(picture->arrows.front().first.y(), dpcLoc == 0 ? 175 : 25);
    }
}

TEST_F(InfoDpCTest, SettingOutsideTheSetPointCurveShowsADash)
{
    // 17500 Pa lies halfway between the set points 5000 Pa at 1 turn and 30000 Pa at 9, so 1 + 8 x
    // 12500 / 25000 = 5 turns. 40000 Pa is beyond the last point, so there is no setting.
    for (const auto& [dp, setting] : {std::pair{40000.0, "-"}, std::pair{17500.0, "5 turns"}}) {
        I info(nullptr);
        info.SetSelectionData(0, 0, 0, true, dp, dp);
        SetProducts(info, m_pRelative);
        const auto picture = Build(info);
        EXPECT_EQ(picture->Find(QLatin1String(setting)).size(), 1u) << dp << " " << picture->All().join(u'|').toStdString();
        EXPECT_FALSE(picture->HasTextStarting(QStringLiteral("-1"))) << dp;
    }
}

TEST_F(InfoDpCTest, UnknownArrangementOrNoPictureGivesNoImage)
{
    I info(nullptr);
    // The picture refuses a stabilisation place of 2. That refusal has to come through both ways
    // of building: as false with a given picture, and as a null image without one.
    info.SetSelectionData(2, 0, 0, true, 10000, 10000);
    InfoDpCRecordingPicture picture;
    EXPECT_FALSE(info.BuildPicture(&picture));
    EXPECT_TRUE(info.BuildPicture().isNull());
    info.SetSelectionData(0, 0, 0, true, 10000, 10000);
    // With a valid arrangement the registered factory does give an image, so the null image above
    // came from the arrangement and the one below comes from the cleared factory.
    EXPECT_FALSE(info.BuildPicture().isNull());
    RegisterDpCSchemePicture({});
    EXPECT_TRUE(info.BuildPicture().isNull());
}

TEST_F(InfoDpCTest, EnterAndEscapePostToTheOwnerAndTheWindowStays)
{
    // The owner is declared first so that it outlives the window, which posts its messages to it.
    InfoDpCOwner owner;
    I info(&owner);
    info.CreateModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Information on selection"));
    QTest::keyClick(&info, Qt::Key_Return);
    QTest::keyClick(&info, Qt::Key_Escape);
    info.close();
    // The window posts its messages, so they reach the owner only when the queue is delivered;
    // comparing earlier would find an empty list. Return sends 1, while Escape and closing both
    // send 2.
    Deliver();
    const std::vector<std::pair<quint32, quintptr>> expected = {
        {WM_USER_DPCINFOCLOSE, 1}, {WM_USER_DPCINFOCLOSE, 2}, {WM_USER_DPCINFOCLOSE, 2}};
    EXPECT_EQ(owner.received, expected);
    EXPECT_TRUE(info.isVisible());
    EXPECT_TRUE(info.HasWindow());
}

TEST_F(InfoDpCTest, PaintsOnlyTheBackgroundBeforeAnyDataThenTheTurnedScheme)
{
    I info(nullptr);
    info.CreateModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
    // Counts the different colours of the grabbed window. One colour means that nothing but the
    // background was painted, which needs no knowledge of the colour itself.
    auto distinct = [&info] {
        const QImage image = info.grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        return colours.size();
    };
    EXPECT_FALSE(info.IsPaintSet());
    EXPECT_EQ(distinct(), 1);
    info.SetSelectionData(0, 0, 0, true, 10000, 10000);
    EXPECT_TRUE(info.IsPaintSet());
    EXPECT_GT(distinct(), 2);
    // Turned a quarter: the 700 x 400 picture stands 400 wide and 700 tall, fitted by height.
    const QImage fitted = I::TurnAndFit(info.BuildPicture(), info.size());
    // One pixel of tolerance is left for rounding when the picture is scaled to the height of the
    // window.
    EXPECT_NEAR(fitted.height(), info.height(), 1);
    EXPECT_LT(fitted.width(), fitted.height());
    info.grab().toImage().save(QDir::tempPath() + QStringLiteral("/tarvello_dlginfosseldpc_fake.png"));
}

// Opened the first time, the window lies beside the dialog whose fields it informs on, covering
// none of them, inside the screen: for a dialog at the screen's left (as in the left pane) and
// at its right.
TEST_F(InfoDpCTest, WindowFirstOpensBesideItsOwnerInsideTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool atRight : {false, true}) {
        SCOPED_TRACE(atRight ? "owner at the right" : "owner at the left");
        // The remembered position is cleared within the loop, because the window of the first pass
        // may leave its own, and the second would then open there instead of beside its owner.
        settings::WriteProfileString(QStringLiteral("DlgInfoSSelDpC"), QStringLiteral("ScreenXPos"), QString());
        settings::WriteProfileString(QStringLiteral("DlgInfoSSelDpC"), QStringLiteral("ScreenYPos"), QString());
        InfoDpCOwner owner;
        owner.resize(screen.width() / 3, screen.height() / 2);
        // A field across the dialog's whole width, as its combos and edits lie.
        QLineEdit field(&owner);
        field.setGeometry(0, 10, owner.width(), 24);
        field.setAutoFillBackground(true);
        // Subtracting a y of -20 moves the owner down, so in both cases it stands 20 pixels below
        // the top of the screen and about 20 pixels in from its side.
        owner.move(atRight ? screen.topRight() - QPoint(owner.width() + 20, -20) : screen.topLeft() + QPoint(20, 20));
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        I info(&owner);
        info.CreateModeless();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
        EXPECT_FALSE(info.frameGeometry().intersects(owner.frameGeometry()))
            << info.frameGeometry().x() << "," << info.frameGeometry().y() << " over the owner at " << owner.frameGeometry().x();
        EXPECT_TRUE(screen.contains(info.frameGeometry()));
    }
}

// The dialog lies in a pane that is still narrow when the window first opens (the main window's
// docks lay out later): when the pane then grows, the window moves beside it again, over none of
// its fields; once the user has moved it, it stays where the user put it.
TEST_F(InfoDpCTest, WindowMovesBesideItsOwnerWhenTheOwnersPaneGrowsUntilTheUserPlacesIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    settings::WriteProfileString(QStringLiteral("DlgInfoSSelDpC"), QStringLiteral("ScreenXPos"), QString());
    settings::WriteProfileString(QStringLiteral("DlgInfoSSelDpC"), QStringLiteral("ScreenYPos"), QString());
    QWidget pane;
    pane.setGeometry(screen.left() + 20, screen.top() + 40, 120, screen.height() / 2);
    // The pane owns this widget through setParent. The field and the window are on the stack but
    // declared after the pane, so they are gone before the pane deletes its children; another
    // order would delete the field twice.
    InfoDpCOwner* owner = new InfoDpCOwner;
    owner->setParent(&pane);
    owner->setGeometry(0, 0, pane.width(), pane.height());
    QLineEdit field(owner);
    field.setGeometry(0, 10, owner->width(), 24);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    I info(owner);
    info.CreateModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
    // Computed anew at each call, because the field grows during the test and the waiting
    // condition must compare with its present place.
    const auto fieldOnScreen = [&] { return QRect(field.mapToGlobal(QPoint(0, 0)), field.size()); };
    EXPECT_FALSE(info.frameGeometry().intersects(fieldOnScreen()));

    // The pane's first layout: three times as wide, its dialog and fields with it.
    pane.resize(screen.width() / 3, pane.height());
    owner->resize(pane.width(), owner->height());
    field.resize(owner->width(), field.height());
    // The window follows the pane through events, so its new place is waited for and not expected
    // at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !info.frameGeometry().intersects(fieldOnScreen()); }))
        << "the window at " << info.frameGeometry().left() << " over the field to " << fieldOnScreen().right();
    EXPECT_TRUE(screen.contains(info.frameGeometry()));

    // Placed by the user, it stays when the pane grows again.
    const QPoint placed = screen.bottomRight() - QPoint(info.frameGeometry().width() + 40, info.frameGeometry().height() + 40);
    info.move(placed);
    // The move has to have taken effect before the pane grows again, or the final comparison would
    // not test a placed window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return info.frameGeometry().topLeft() == placed; }));
    pane.resize(pane.width() + 60, pane.height());
    owner->resize(pane.width(), owner->height());
    // Lets any pending reaction to the resize run. Without it the last check could pass simply
    // because the window had not yet had a chance to move.
    Deliver();
    EXPECT_EQ(info.frameGeometry().topLeft(), placed);
}

TEST_F(InfoDpCTest, WindowReopensWhereItWasLeftAndCentredWhenThatIsOnNoScreen)
{
    InfoDpCOwner owner;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint left = screen.topLeft() + QPoint(60, 40);
    {
        I info(&owner);
        info.CreateModeless();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
        info.move(left);
        // Lets the move be handled before the window is destroyed at the end of the block, so that
        // the next window can find the position.
        Deliver();
    }
    {
        I info(&owner);
        info.CreateModeless();
        EXPECT_EQ(info.frameGeometry().topLeft(), left);
    }
    // Only the y is spoilt, to 4000 pixels below the screen, while the x stays valid: one
    // coordinate off the screen is enough for the stored place to be given up.
    settings::WriteProfileInt(QStringLiteral("DlgInfoSSelDpC"), QStringLiteral("ScreenYPos"), screen.bottom() + 4000);
    I info(&owner);
    info.CreateModeless();
    EXPECT_TRUE(screen.contains(info.frameGeometry().center())) << info.frameGeometry().y();
}

} // namespace
