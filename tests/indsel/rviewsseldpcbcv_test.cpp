// The combined Dp controller valve view over the shipped valves and their companion shut-off
// valves, driven through its dialog, and its information window on a scheme picture of the test
// (two component points on a canvas, the pipe pieces stacked as magenta strips).

#include "dpcbcv_support.h"

#include "app/dpcschemepicture.h"
#include "catalogue/characteristic.h"
#include "catalogue/cvkinds.h"
#include "catalogue/valves.h"
#include "core/numformat.h"
#include "indsel/dialogs/dlginfosseldpcbcv.h"
#include "project/indselparameter.h"
#include "project/sselctrl.h"
#include "selection/selectdpcbcvlist.h"
#include "selection/selectshutofflist.h"

#include <QPainter>

#include <map>

namespace {

// One recorded DrawText call, so a test can compare wording without reading pixels. x and y are
// the top-left corner of the text before turning; degrees count anticlockwise.
struct DpcbcvDrawnText {
    QString text;
    int x, y, degrees;
};

// A 500 x 300 scheme: the shut-off valve at (100, 150), the combined valve at (400, 150) of
// function 9, both only when asked; the pipe pieces 40 pixels high in magenta, recoloured.
class DpcbcvSchemePicture : public IDpCSchemePicture {
public:
    // Without components the map stays empty after a build and FindComponent answers nullopt,
    // which drives the window down its path of pipes without texts or dimension lines.
    explicit DpcbcvSchemePicture(bool withComponents = true) : m_bComponents(withComponents) {}
    // Refused, because this picture only knows the combined valve scheme.
    bool BuildDpCScheme(int, int, int, const IDPTR&, const IDPTR&) override { return false; }
    bool BuildDpCBCVScheme(int dpStabilisedOn, int fifthValue, const IDPTR&, const IDPTR&) override
    {
        // Kept for the tests, which compare the pair with the codes expected for a flag; it stays
        // {-1, -1} until a scheme is built.
        codes = {dpStabilisedOn, fifthValue};
        image = QImage(500, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so the image is no longer
        // being painted when it is copied or replaced later. The bar covers y 140 to 159, level
        // with the two component points at y 150.
        QPainter(&image).fillRect(0, 140, 500, 20, Qt::darkGray);
        if (m_bComponents)
            components = {{CDlgInfoSSelDpCBCV::kFuncShutoff, QPoint(100, 150)},
                          {CDlgInfoSSelDpCBCV::kFuncDpCBCV, QPoint(400, 150)}};
        return true;
    }
    // Points are those of the 500 x 300 canvas. Neither EnlargeCanvas nor StackPictures shifts
    // them, so a caller that moves the image by (dx, dy) has to add that offset itself.
    std::optional<QPoint> FindComponent(int function) const override
    {
        const auto at = components.find(function);
        // The explicit optional gives both branches a common type; nullopt and a bare QPoint have
        // none.
        return at == components.end() ? std::nullopt : std::optional<QPoint>(at->second);
    }
    // The old image lands at (dx, dy) on a white canvas of w x h, and whatever falls outside is
    // cut off. It is drawn into a second image because a QImage cannot grow in place while it is
    // also the source.
    void EnlargeCanvas(int w, int h, int dx, int dy) override
    {
        QImage larger(w, h, QImage::Format_RGB32);
        larger.fill(Qt::white);
        QPainter(&larger).drawImage(dx, dy, image);
        image = larger;
    }
    void DrawText(const QString& text, int x, int y, int degrees, unsigned int, const QFont& font) override
    {
        texts.push_back({text, x, y, degrees});
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.translate(x, y);
        // QPainter turns clockwise for positive angles, hence the minus sign. The translation
        // comes first so that the text turns about its own corner and not about the image origin.
        p.rotate(-degrees);
        // drawText takes the baseline as y, so the ascent is added to make (x, y) the top of the
        // text.
        p.drawText(0, QFontMetrics(font).ascent(), text);
    }
    void DrawDimensionLine(QPoint from, QPoint to) override
    {
        lines.emplace_back(from, to);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(from, to);
    }
    // Adds a strip of 40 pixels above and below, so 500 x 300 becomes 500 x 380 with the old image
    // starting at y 40. Only the top picture's name and the margin are recorded, and both strips
    // take the top colour.
    void StackPictures(const QString& top, unsigned int topRgb, const QString&, unsigned int, int margin) override
    {
        stacked = top;
        stackedMargin = margin;
        QImage taller(image.width(), image.height() + 80, QImage::Format_RGB32);
        taller.fill(QColor(255, 0, 255));
        QPainter(&taller).drawImage(0, 40, image);
        image = taller;
        // pixel() on an RGB32 image returns an alpha of 0xFF, as qRgb does, so the exact
        // comparison below works. topRgb gets the same alpha before it is written.
        const QRgb magenta = qRgb(255, 0, 255), colour = 0xFF000000u | topRgb;
        // The whole image is scanned, so pure magenta in the scheme itself would be recoloured as
        // well; the scheme drawn here uses white, grey and black.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == magenta)
                    image.setPixel(x, y, colour);
    }
    const QImage& GetImage() const override { return image; }

    // Texts in the order they were drawn, for exact comparisons with contains().
    QStringList All() const
    {
        QStringList out;
        for (const DpcbcvDrawnText& t : texts)
            out.append(t.text);
        return out;
    }
    bool HasStarting(const QString& start) const
    {
        for (const DpcbcvDrawnText& t : texts)
            if (t.text.startsWith(start))
                return true;
        return false;
    }

    std::pair<int, int> codes{-1, -1};
    std::map<int, QPoint> components;
    std::vector<DpcbcvDrawnText> texts;
    std::vector<std::pair<QPoint, QPoint>> lines;
    QString stacked;
    int stackedMargin = 0;
    QImage image;

private:
    bool m_bComponents;
};

} // namespace

// Fixture that runs the real view and dialog with the real information window, and replaces only
// the scheme picture. The window is obtained through a registered factory, which is why Info() can
// cast to its concrete class.
class DpcbcvViewTest : public IndSelDpcbcvTest {
protected:
    using V = CRViewSSelDpCBCV;
    void PrepareDatabases() override
    {
        IndSelDpcbcvTest::PrepareDatabases();
        RegisterDpCBCVInfoWindow([](CDlgIndSelDpCBCV* owner) -> std::unique_ptr<IDpCBCVInfoWindow> {
            return std::make_unique<CDlgInfoSSelDpCBCV>(owner);
        });
    }
    void SetUp() override
    {
        IndSelDpcbcvTest::SetUp();
        // Each request gets a new picture, so recorded texts and lines never carry over from an
        // earlier drawing.
        RegisterDpCSchemePicture([] { return std::make_unique<DpcbcvSchemePicture>(); });
    }
    void TearDown() override
    {
        // An empty function takes the test's factory out again, so it does not outlive the test
        // that registered it.
        RegisterDpCSchemePicture({});
        IndSelDpcbcvTest::TearDown();
    }
    // Box 1149 ticked: the window is there.
    void ShowInfoWindow()
    {
        // click() is used because setChecked() would not emit clicked(). It toggles, so the test
        // of the current state keeps a second call from closing the window again.
        if (!m_pDpcbcv->GetpCheckInfoWnd()->isChecked())
            m_pDpcbcv->GetpCheckInfoWnd()->click();
    }
    void TickWithVRS()
    {
        if (!m_pDpcbcv->GetpCheckWithVRS()->isChecked())
            m_pDpcbcv->GetpCheckWithVRS()->click();
    }
    // The first valve of 1 m3/h chosen.
    void ChooseFirstValve()
    {
        // An ASSERT that fails here marks the test as failed but leaves only this helper; the
        // calling test goes on with its next line.
        ASSERT_FALSE(DpcbcvSuggestFor(QStringLiteral("1")).isEmpty());
        m_pDpcbcvView->SelectRow(0);
        ASSERT_NE(m_pDpcbcvView->GetSelectedCv(), nullptr);
    }
    // Null when the view has no such sheet, which the tests use to prove that a sheet was not made
    // or was removed.
    CSheetDescription* Sheet(int id) { return m_pDpcbcvView->Sheets().GetSheetDescription(id); }
    // Null when the dialog has no information window or one of another class.
    CDlgInfoSSelDpCBCV* Info() const { return dynamic_cast<CDlgInfoSSelDpCBCV*>(m_pDpcbcv->GetInfoDlg()); }
    // The window's drawing of its state on a new test picture.
    static std::unique_ptr<DpcbcvSchemePicture> Draw(const CDlgInfoSSelDpCBCV& info, bool withComponents = true)
    {
        auto picture = std::make_unique<DpcbcvSchemePicture>(withComponents);
        if (!info.DrawScheme(picture.get()))
            picture.reset();
        return picture;
    }
    static QString Pressure(double pa) { return FormatPhysValue(PHYS_DIFFPRESS, pa, true); }
};

TEST_F(DpcbcvViewTest, WithoutVRSTheValveAloneEnablesSelectAndNoShutoffSheetIsMade)
{
    ChooseFirstValve();
    EXPECT_EQ(Sheet(V::kShutoffSheet), nullptr);
    EXPECT_TRUE(m_pDpcbcvView->IsProductSelected());
    EXPECT_TRUE(m_pDpcbcv->GetpButtonSelect()->isEnabled());
}

// Steps through the states in between: with the box ticked and a combined valve chosen, shut-off
// valves are listed but Select stays disabled until one of them is chosen. The stored record must
// then point to the same two catalogue objects.
TEST_F(DpcbcvViewTest, WithVRSSelectWaitsForAShutoffValveAndStoresIt)
{
    TickWithVRS();
    ChooseFirstValve();
    ASSERT_NE(Sheet(V::kShutoffSheet), nullptr);
    ASSERT_FALSE(m_pDpcbcvView->GetShutoffNames().isEmpty());
    EXPECT_FALSE(m_pDpcbcvView->IsProductSelected());
    EXPECT_FALSE(m_pDpcbcv->GetpButtonSelect()->isEnabled());
    m_pDpcbcvView->SelectShutoffRow(0);
    CDB_ShutoffValve* shutoff = m_pDpcbcvView->GetSelectedShutoffValve();
    ASSERT_NE(shutoff, nullptr);
    EXPECT_TRUE(m_pDpcbcv->GetpButtonSelect()->isEnabled());
    // Read before the click, so the comparison does not depend on what Select does to the view's
    // selection.
    auto* valve = dynamic_cast<CDB_DpCBCValve*>(m_pDpcbcvView->GetSelectedCv());
    m_pDpcbcv->GetpButtonSelect()->click();
    const std::vector<CDS_SSelDpCBCV*> records = DpcbcvRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front()->GetSVIDPtr().MP, shutoff);
    EXPECT_EQ(records.front()->GetProductIDPtr().MP, valve);
    EXPECT_GT(records.front()->GetDpMin(), 0.0);
}

TEST_F(DpcbcvViewTest, WithVRSAndNoShutoffValveFoundSelectStaysDisabled)
{
    TickWithVRS();
    // No companion shut-off valve is of the family any more.
    CTable* table = dynamic_cast<CTable*>(DB().Get(QStringLiteral("SHUTOFF_TAB")).MP);
    ASSERT_NE(table, nullptr);
    // The table keeps its own cursor: GetFirst() sets it, GetNext() moves it on, and an IDPTR with
    // a null MP ends the walk.
    for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext())
        if (auto* sv = dynamic_cast<CDB_ShutoffValve*>(p.MP); sv && sv->GetFamilyIDPtr().ID == "FAM_VRS") {
            // The undo step is queued before the change. It can name FAM_VRS outright because the
            // condition above has just established it as the old family.
            m_Undo.push_back([sv] { sv->SetFamilyID(QStringLiteral("FAM_VRS")); });
            sv->SetFamilyID(QStringLiteral("FAM_VRK"));
        }
    // Chosen only after the families are changed, so the search for companion valves runs on the
    // altered table.
    ChooseFirstValve();
    EXPECT_EQ(Sheet(V::kShutoffSheet), nullptr);
    EXPECT_FALSE(m_pDpcbcvView->IsProductSelected());
    EXPECT_FALSE(m_pDpcbcv->GetpButtonSelect()->isEnabled());
}

TEST_F(DpcbcvViewTest, ClickingTheChosenShutoffValveAgainUnchoosesItAndTheWindowDropsIt)
{
    TickWithVRS();
    ShowInfoWindow();
    ASSERT_NE(Info(), nullptr);
    ASSERT_TRUE(Info()->HasWindow());
    ChooseFirstValve();
    ASSERT_NE(Sheet(V::kShutoffSheet), nullptr);
    m_pDpcbcvView->SelectShutoffRow(0);
    ASSERT_NE(m_pDpcbcvView->GetSelectedShutoffValve(), nullptr);
    EXPECT_TRUE(Info()->IsShutoffValveSet());
    // OnCellClicked wants a row of the grid, so the view is asked for it; the index 0 given to
    // SelectShutoffRow is not assumed to be the same number.
    const int row = m_pDpcbcvView->GetSelectedShutoffRow();
    CSheetDescription* sheet = Sheet(V::kShutoffSheet);
    // Goes through the handler for cell clicks, where a click on the row already chosen takes the
    // choice back. The combined valve must survive this, while the shut-off accessory sheet goes
    // and Select is disabled again.
    m_pDpcbcvView->OnCellClicked(sheet, sheet->GetClickColumn(), row);
    EXPECT_EQ(m_pDpcbcvView->GetSelectedShutoffValve(), nullptr);
    EXPECT_EQ(m_pDpcbcvView->GetSelectedShutoffRow(), -1);
    EXPECT_EQ(Sheet(V::kShutoffAccessorySheet), nullptr);
    EXPECT_FALSE(Info()->IsShutoffValveSet());
    EXPECT_TRUE(Info()->IsDpCBCVSet());
    EXPECT_FALSE(m_pDpcbcv->GetpButtonSelect()->isEnabled());
}

TEST_F(DpcbcvViewTest, PresettingShowsFullOpeningAsFootnoteAndALowSettingInOrangeWithItsTip)
{
    ASSERT_FALSE(DpcbcvSuggestFor(QStringLiteral("1")).isEmpty());
    auto* suggestion = dynamic_cast<CSelectedValve*>(m_pDpcbcv->GetSelectList()->GetSelected().begin()->second);
    ASSERT_NE(suggestion, nullptr);
    auto* valve = dynamic_cast<CDB_DpCBCValve*>(suggestion->GetIDPtr().MP);
    const CDB_ValveCharacteristic* c = valve ? valve->GetValveCharacteristic() : nullptr;
    ASSERT_NE(c, nullptr);
    struct Case {
        double setting;
        bool fullOpening;
        quint32 colour;
    };
    // Half the recommended minimum is certain to lie below it: a minimum of 0.5 gives 0.25. A
    // characteristic without a minimum gives -1, and the loop leaves that case out.
    const double low = c->GetMinRecSetting() > 0 ? c->GetMinRecSetting() / 2 : -1;
    const Case cases[] = {{c->GetMaxSetting(), true, RV_COLOR_BLACK}, {low, false, RV_COLOR_WARNING}};
    for (const Case& k : cases) {
        if (k.setting < 0)
            continue;
        SCOPED_TRACE(k.setting);
        suggestion->SetSetting(k.setting);
        // The setting is changed on the suggestion behind the view's back, so the sheet shows it
        // only after a refill.
        m_pDpcbcvView->Refill();
        CSheetDescription* sheet = Sheet(V::kValveSheet);
        const int r = m_pDpcbcvView->GetValveRow(0);
        CSSheet* grid = sheet->GetSSheetPointer();
        const QString text = grid->GetCellText(V::ColPresetting, r);
        // The mark for full opening has to be a remark attached to the cell, not an asterisk
        // written into its text.
        EXPECT_FALSE(text.contains(QLatin1Char('*')));
        if (k.fullOpening) {
            bool footnote = false;
            // The remark must be of the right kind and also cover this very cell; one on another
            // row does not count.
            for (const CSheetDescription::CRemark& m : sheet->GetRemarks())
                footnote = footnote || (m.Kind == REMARK_FULL_OPENING && m.Cells.contains(QPoint(V::ColPresetting, r)));
            EXPECT_TRUE(footnote) << text.toStdString();
        } else {
            EXPECT_EQ(quint32(grid->GetForeColor(V::ColPresetting, r)), k.colour);
            qint16 lineMode = 0, width = 0;
            QString tip;
            CGridTextTipNotify request;
            EXPECT_TRUE(m_pDpcbcvView->OnTextTipFetch(sheet, V::ColPresetting, r, &lineMode, &width, &tip, request));
            EXPECT_TRUE(tip.startsWith(QStringLiteral("Presetting is below the minimum recommended valve setting")))
                << tip.toStdString();
        }
    }
}

TEST_F(DpcbcvViewTest, ShutoffSheetWidthsRoundTripInWindowNineAndIgnoreAnotherVersion)
{
    auto* p = dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    ASSERT_NE(p, nullptr);
    // Loaded first to get a width to compare with, before anything is stored by the test.
    m_pDpcbcvView->LoadColumnWidths(p);
    const int width = m_pDpcbcvView->GetColumnWidthTable().value(V::kShutoffSheet).value(V::SvColName);
    ASSERT_GT(width, 0);
    m_pDpcbcvView->SaveColumnWidths(p);
    CDS_SelParameterBase::CCWSheet* stored = p->GetCWWindow(9, false)->GetCWSheet(5, false);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetLayoutVersion(), 2);
    // Made different from the view's current width, so that the next load can only pass if it
    // really reads the stored value. A width of 100 would come back as 117.
    stored->GetWidths()[V::SvColName] = width + 17;
    m_pDpcbcvView->LoadColumnWidths(p);
    EXPECT_EQ(m_pDpcbcvView->GetColumnWidthTable().value(V::kShutoffSheet).value(V::SvColName), width + 17);
    // The sheet was saved with layout version 2. With 1 the stored widths must be ignored, so the
    // load returns to the earlier width instead of the one enlarged by 17.
    stored->SetLayoutVersion(1);
    m_pDpcbcvView->LoadColumnWidths(p);
    EXPECT_EQ(m_pDpcbcvView->GetColumnWidthTable().value(V::kShutoffSheet).value(V::SvColName), width);
}

// ---- The information window -------------------------------------------------------------------

TEST_F(DpcbcvViewTest, InfoWindowIsBlankBeforeAResetAndTakesTheSchemeCodesOfItsFlag)
{
    // Made without an owning dialog; the test itself supplies the state through Reset and the
    // setters.
    CDlgInfoSSelDpCBCV info(nullptr);
    EXPECT_FALSE(info.IsRepaintSet());
    EXPECT_TRUE(info.RenderedPicture().isNull());
    // Pairs of flag and expected second scheme code: flag 1 gives 0, flags 0 and 2 both give 2.
    // The first code is 0 in each case.
    for (const auto& [flag, fifth] : {std::pair{1, 0}, std::pair{0, 2}, std::pair{2, 2}}) {
        info.Reset(0, flag);
        const auto picture = Draw(info);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->codes, std::make_pair(0, fifth)) << flag;
    }
    info.Clear();
    EXPECT_TRUE(info.RenderedPicture().isNull());
}

TEST_F(DpcbcvViewTest, InfoWindowWritesDplHminDpminAndThePresettingOnlyWithAShutoffValve)
{
    TickWithVRS();
    ChooseFirstValve();
    auto* valve = dynamic_cast<CDB_DpCBCValve*>(m_pDpcbcvView->GetSelectedCv());
    ASSERT_NE(valve, nullptr);
    // The flow of 1 m3/h in m3/s, about 0.000278, because the valve's calculations are called
    // directly here. The density comes from the dialog's own water data.
    const double q = 1.0 / 3600.0, rho = m_pDpcbcv->GetSelectList()->GetpWaterChar()->GetDens();
    CDlgInfoSSelDpCBCV info(nullptr);
    info.Reset(0, 1);
    info.SetDpCBCV(valve, 12000.0, true, q, rho);
    auto picture = Draw(info);
    ASSERT_NE(picture, nullptr);
    const QString dpl = AppServices().LoadLocalizedString(21626) + '=';
    // Reset was given a Dp of 0, so the Dpl line shows a fixed text and the valve's range appears
    // separately. With a typed value, further down, the pressure takes the place of that text.
    EXPECT_TRUE(picture->All().contains(dpl + AppServices().LoadLocalizedString(21710)));
    EXPECT_TRUE(picture->All().contains(valve->FormatDplRange(q, true)));
    EXPECT_TRUE(picture->All().contains(AppServices().LoadLocalizedString(21627) + '=' + Pressure(valve->GetDpmin(q, rho, 0))));
    // The presetting has to stay off the picture until a shut-off valve is set, although the
    // combined valve already has one.
    EXPECT_FALSE(picture->HasStarting(info.PresettingText()));
    EXPECT_EQ(picture->stacked, QStringLiteral("SCH_PIPESTOPBOTARROWS"));
    EXPECT_EQ(picture->stackedMargin, 50);

    m_pDpcbcvView->SelectShutoffRow(0);
    CDB_ShutoffValve* shutoff = m_pDpcbcvView->GetSelectedShutoffValve();
    ASSERT_NE(shutoff, nullptr);
    info.SetShutoffValve(shutoff, 3000.0);
    // The 3000 Pa of the shut-off valve enter as the third argument of GetDpmin, which was 0 for
    // the Dpmin text above. Hmin therefore follows the valve's own formula and is not a value kept
    // by the window.
    EXPECT_DOUBLE_EQ(info.Hmin(), valve->GetDpmin(q, rho, 3000.0));
    picture = Draw(info);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->All().contains(AppServices().LoadLocalizedString(21711) + '=' + Pressure(3000.0)));
    EXPECT_TRUE(picture->All().contains(info.PresettingText()));
    EXPECT_TRUE(info.PresettingText().endsWith(QStringLiteral(" ") + AppServices().LoadLocalizedString(21714)));
    // A typed Dp is the Dpl itself.
    info.Reset(20000.0, 1);
    // The valve is handed over again after Reset, so the drawing does not rely on Reset keeping
    // it.
    info.SetDpCBCV(valve, 12000.0, true, q, rho);
    picture = Draw(info);
    EXPECT_TRUE(picture->All().contains(dpl + Pressure(20000.0)));
    // Without the valve pieces only the pipes are added; a flow of 0 gives Hmin 0.
    picture = Draw(info, false);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->texts.empty());
    EXPECT_TRUE(picture->lines.empty());
    EXPECT_EQ(picture->stacked, QStringLiteral("SCH_PIPESTOPBOTARROWS"));
    info.SetDpCBCV(valve, 12000.0, true, 0.0, rho);
    EXPECT_EQ(info.Hmin(), 0.0);
}

TEST_F(DpcbcvViewTest, InfoWindowRendersTheSchemeWithOrangePipesAndKeepsItsPlace)
{
    ShowInfoWindow();
    CDlgInfoSSelDpCBCV* info = Info();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->HasWindow());
    ChooseFirstValve();
    ASSERT_TRUE(info->IsDpCBCVSet());
    // Painted into an image of the widget's size, so the pixel counts need no screen capture.
    QImage shown(info->size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    info->render(&shown);
    int orange = 0, dark = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // Accepts colours within 7 steps of (220, 115, 0), which leaves room for slight
            // blending where the scheme is scaled.
            if (std::abs(c.red() - 220) < 8 && std::abs(c.green() - 115) < 8 && c.blue() < 8)
                ++orange;
            else if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                ++dark;
        }
    EXPECT_GT(orange, 100);
    EXPECT_GT(dark, 20);
    // Moved, closed and opened again: where it was left.
    info->move(info->pos() + QPoint(31, 17));
    // Lets a pending move take effect before the position is read.
    QCoreApplication::processEvents();
    // Read back instead of calculated, since the window system may place the window differently
    // from the request.
    const QPoint at = info->frameGeometry().topLeft();
    m_pDpcbcv->GetpCheckInfoWnd()->click();
    // Closing takes the window away but the object stays, so HasWindow() can still be asked
    // through the old pointer.
    EXPECT_FALSE(info->HasWindow());
    m_pDpcbcv->GetpCheckInfoWnd()->click();
    // Info() is asked again because opening may have given the dialog another object.
    ASSERT_TRUE(Info()->HasWindow());
    EXPECT_EQ(Info()->frameGeometry().topLeft(), at);
}

TEST_F(DpcbcvViewTest, TickedShutoffAccessoriesAreStoredWithTheShutoffValve)
{
    TickWithVRS();
    ChooseFirstValve();
    CSelectShutoffList* list = m_pDpcbcvView->GetShutoffSelectList();
    ASSERT_NE(list, nullptr);
    // The listed shut-off valves take the accessories of the combined valve for the test.
    const QString group = m_pDpcbcvView->GetSelectedCv()->GetAccessGroupID();
    ASSERT_FALSE(group.isEmpty());
    for (const auto& [key, selected] : list->GetSelected()) {
        (void)key;
        if (auto* sv = dynamic_cast<CDB_ShutoffValve*>(selected->GetIDPtr().MP)) {
            // The old group is captured by value when the lambda is made, before the next
            // statement overwrites it; each valve may have had a different one.
            m_Undo.push_back([sv, was = sv->GetAccessGroupID()] { sv->SetAccessGroupID(was); });
            sv->SetAccessGroupID(group);
        }
    }
    // Has to follow the change of groups, since the accessory sheet belongs to the shut-off valve
    // chosen here.
    m_pDpcbcvView->SelectShutoffRow(0);
    ASSERT_NE(Sheet(V::kShutoffAccessorySheet), nullptr);
    ASSERT_FALSE(m_pDpcbcvView->GetShutoffAccessoryBoxes().empty());
    CCDBCheckboxAccessory* box = m_pDpcbcvView->GetShutoffAccessoryBoxes().front();
    const CDB_Accessory* accessory = box->GetAccessory();
    // The click goes to the cell that holds the box, so the view's own handling does the ticking.
    m_pDpcbcvView->OnCellClicked(Sheet(V::kShutoffAccessorySheet), box->GetCol(), box->GetRow());
    ASSERT_TRUE(box->IsChecked());
    m_pDpcbcv->GetpButtonSelect()->click();
    const std::vector<CDS_SSelDpCBCV*> records = DpcbcvRecords();
    ASSERT_EQ(records.size(), 1u);
    // A local copy, because GetFirst and GetNext move a cursor in the list.
    CAccessoryList stored = records.front()->GetSVAccessoryList();
    ASSERT_NE(stored.GetFirst().Category, -1);
    EXPECT_EQ(stored.GetFirst().IDPtr.MP, accessory);
    // Category -1 marks the end, so exactly one accessory was stored: the one ticked.
    EXPECT_EQ(stored.GetNext().Category, -1);
}
