// The information blocks of the printed pages: the project information page's block and the
// heading block of a circuit, drawn on a recording A4 page at 300 dots an inch.

#include "projprint_support.h"

#include "core/numformat.h"
#include "network/components/pump.h"
#include "reports/moduleinfoqueries.h"
#include "reports/registerreports.h"

namespace {

// Draws the project information block and a circuit's heading block through CDrawSet onto a
// RecordingPage, then checks what the page's engine recorded: the texts in drawing order, the
// heights of the lines, and the y each draw call returns as the block's bottom. InfoBlockTest
// prepares the page, the painter and empty references; ModuleBlockTest adds shortcuts for drawing
// a module and reading back the value after a label. Recorded texts pile up on a page, so tests
// that draw several variants use a fresh page and painter per variant, or skip the texts recorded
// earlier. Balancing index and sensor come through a registered IModuleInfoQueries, which must be
// in place before the draw call that needs it.
enum : int { kDate = 0, kUserRefs = 1, kOtherInfo = 2, kName = 3, kCustomer = 4, kComments = 5 };
// Texts of the project references.
enum : int { kRefName = 0, kRefCompany = 4, kRefTel = 10, kRefFax = 11 };

class InfoBlockTest : public ProjPrintTest {
protected:
    // The base fixture comes first because the page setup and project used below belong to it. The
    // painter must be active on the page before InitPageMetrics is handed it. Both sets of
    // references are emptied last, so a text found on the page later was put there by the test
    // itself or by the block.
    void SetUp() override
    {
        ProjPrintTest::SetUp();
        ASSERT_TRUE(m_Dc.begin(&m_Page));
        m_Set.InitPageMetrics(&m_Dc);
        ClearRefs(QStringLiteral("PROJECT_REF"));
        ClearRefs(QStringLiteral("USER_REF"));
    }
    // The painter is ended while its page still exists and before the base fixture takes down the
    // project.
    void TearDown() override
    {
        m_Dc.end();
        ProjPrintTest::TearDown();
    }

    void ClearRefs(const QString& key)
    {
        // A key that holds no CDB_MultiString gives null here. That is a fatal failure during
        // SetUp, so GoogleTest does not run the test body, and SetRef can use the PROJECT_REF cast
        // without a check of its own.
        auto* ref = dynamic_cast<CDB_MultiString*>(m_Project.Get(key).MP);
        ASSERT_NE(ref, nullptr);
        // Indices 0 to 11, which takes in the highest one used here, kRefFax.
        for (int i = 0; i < 12; ++i)
            ref->SetString(i, QString());
    }
    void SetRef(int index, const QString& text)
    {
        dynamic_cast<CDB_MultiString*>(m_Project.Get(QStringLiteral("PROJECT_REF")).MP)->SetString(index, text);
    }
    // Only the given flags of the six shown.
    void ShowOnly(std::initializer_list<int> flags)
    {
        // All six are switched off first, so flags from an earlier call in the same test do not
        // linger.
        for (int i = 0; i < 6; ++i)
            m_pPageSetup->SetInfoShown(i, false);
        for (int flag : flags)
            m_pPageSetup->SetInfoShown(flag, true);
    }
    // Holds everything recorded on m_Page since the test began, not just the last block drawn.
    QStringList Texts() const { return m_Page.Texts(); }

    // Declared before the painter and therefore destroyed after it; a QPainter must not outlive
    // its paint device.
    RecordingPage m_Page;
    QPainter m_Dc;
};

// Name and company are filled in, so an empty page can only come from the flags. The returned y
// must be exactly the 500 passed in: neither a gap nor a closing line is added for an empty block.
TEST_F(InfoBlockTest, ProjectBlockWithAllFlagsOffLeavesYWithoutGapAndDrawsNothing)
{
    SetRef(kRefName, QStringLiteral("School"));
    SetRef(kRefCompany, QStringLiteral("Acme"));
    ShowOnly({});
    EXPECT_EQ(m_Set.DrawProjectInfo(&m_Dc, m_Set.m_rcPage.left, 500, true), 500);
    EXPECT_TRUE(Texts().isEmpty());
    EXPECT_TRUE(m_Page.Engine().LineYs.empty());
}

TEST_F(InfoBlockTest, ProjectBlockWithOnlyTheDateDrawsTheDateLineAlone)
{
    // All six flags are on, but SetUp emptied the references, so the date is the only entry with
    // something to print.
    ShowOnly({kDate, kUserRefs, kOtherInfo, kName, kCustomer, kComments});
    const int y = m_Set.DrawProjectInfo(&m_Dc, m_Set.m_rcPage.left, 500, true);
    // Joining and simplifying make the check independent of whether label and value are drawn as
    // one text or two, and of the amount of white space between them.
    EXPECT_EQ(Texts().join(QString()).simplified(), (QStringLiteral("Date: ") + CDrawSet::TodayText()).simplified());
    EXPECT_GT(y, 500 + m_Set.Gap());
    // Only the closing line, at the block's bottom.
    ASSERT_EQ(m_Page.Engine().LineYs.size(), 1u);
    EXPECT_EQ(int(m_Page.Engine().LineYs[0]), y);
}

TEST_F(InfoBlockTest, ProjectBlockJoinsTelephoneAndFaxOnlyWhereBothAreGiven)
{
    // The last case pins the separator: 1 and 2 give the single text "Tel:1;Fax:2", while a number
    // standing alone gets no semicolon.
    const struct {
        QString tel, fax, line;
    } cases[] = {
        {QStringLiteral("0123 45"), QString(), QStringLiteral("Tel:0123 45")},
        {QString(), QStringLiteral("987"), QStringLiteral("Fax:987")},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("Tel:1;Fax:2")},
    };
    ShowOnly({kCustomer});
    for (const auto& c : cases) {
        SetRef(kRefTel, c.tel);
        SetRef(kRefFax, c.fax);
        // A new page per case, otherwise the phone line of the previous case would be found again.
        RecordingPage page;
        QPainter dc(&page);
        m_Set.DrawProjectInfo(&dc, m_Set.m_rcPage.left, 500, true);
        // The pattern is anchored at the start, so a joined line counts once by its "Tel:".
        // Comparing with a one-element list also fails if telephone and fax were drawn as two
        // separate texts.
        const QStringList phone = page.Texts().filter(QRegularExpression(QStringLiteral("^(Tel|Fax):")));
        EXPECT_EQ(phone, QStringList{c.line}) << qPrintable(page.Texts().join(u'|'));
    }
}

// Compares three draws: name flag off, name flag on with an empty name, and both given. The first
// two must return the same y, so what follows the block does not move when the name is missing.
TEST_F(InfoBlockTest, ProjectBandHiddenOrWithoutNameKeepsItsSpaceWithoutABand)
{
    SetRef(kRefCompany, QStringLiteral("Acme"));
    // Returns the block's bottom and hands the recorded texts out through the pointer. The
    // customer flag stays on in both variants and the company is set, so the block has content and
    // does not collapse as it does with all flags off.
    const auto draw = [this](bool showName, const QString& name, QStringList* texts) {
        ShowOnly(showName ? std::initializer_list<int>{kCustomer, kName} : std::initializer_list<int>{kCustomer});
        SetRef(kRefName, name);
        RecordingPage page;
        QPainter dc(&page);
        const int y = m_Set.DrawProjectInfo(&dc, m_Set.m_rcPage.left, 500, true);
        *texts = page.Texts();
        return y;
    };
    QStringList hidden, empty, shown;
    const int yHidden = draw(false, QStringLiteral("School"), &hidden);
    const int yEmpty = draw(true, QString(), &empty);
    draw(true, QStringLiteral("School"), &shown);
    EXPECT_EQ(yHidden, yEmpty);
    EXPECT_TRUE(hidden.filter(QStringLiteral("Project:")).isEmpty());
    EXPECT_TRUE(empty.filter(QStringLiteral("Project:")).isEmpty());
    // The band's letter and 10 mm below it stay as room.
    EXPECT_GT(yHidden, 500 + CDrawSet::MmToDevice(&m_Dc, 10, true));
    // Shown: the band's text and the bold line below it.
    EXPECT_EQ(shown.filter(QStringLiteral("Project: School")).size(), 2) << qPrintable(shown.join(u'|'));
}

// Fixture for the heading block. Its draws start at y 400 and span the full page width.
class ModuleBlockTest : public InfoBlockTest {
protected:
    // Draws on the shared m_Page, so a second call in one test adds its texts behind those of the
    // first. Returns the y of the block's bottom.
    int Draw(CDS_HydroMod* module, bool balancing, bool full)
    {
        return m_Set.DrawModuleInfo(&m_Dc, module, m_Set.m_rcPage.left, 400, m_Set.m_rcPage.Width(), true, balancing,
                                    full);
    }
    // The value drawn right after the label.
    QString ValueOf(const QString& label) const
    {
        const QStringList texts = Texts();
        const qsizetype at = texts.indexOf(label + u':');
        return at >= 0 && at + 1 < texts.size() ? texts[at + 1] : QStringLiteral("<none>");
    }
};

TEST_F(ModuleBlockTest, DescriptionIsOneLineOfAtMostHundredCharactersAndEmptyTextsShowADash)
{
    // In the second case the description has 70 + 2 + 78 = 150 characters. The line break pair
    // becomes one space and the text is cut at 100: 70 a's, the space and 29 b's.
    const struct {
        QString description, remark, shownDescription, shownRemark;
    } cases[] = {
        {QString(), QString(), QStringLiteral("-"), QStringLiteral("-")},
        {QString(70, u'a') + QStringLiteral("\r\n") + QString(78, u'b'), QStringLiteral("Cellar"),
         QString(70, u'a') + u' ' + QString(29, u'b'), QStringLiteral("Cellar")},
    };
    CDS_HydroMod* hm = Add(nullptr, QStringLiteral("Boiler room"), 1);
    for (const auto& c : cases) {
        hm->SetDescription(c.description);
        hm->SetRemL1(c.remark);
        RecordingPage page;
        QPainter dc(&page);
        m_Set.DrawModuleInfo(&dc, hm, m_Set.m_rcPage.left, 400, m_Set.m_rcPage.Width(), true, false, true);
        const QStringList texts = page.Texts();
        // The label's presence is asserted first, because indexOf returns -1 for a missing label
        // and adding 1 would then compare the page's first text.
        const qsizetype description = texts.indexOf(QStringLiteral("Module description:"));
        ASSERT_GE(description, 0);
        EXPECT_EQ(texts.value(description + 1), c.shownDescription);
        EXPECT_EQ(texts.value(texts.indexOf(QStringLiteral("Remark:")) + 1), c.shownRemark);
    }
}

TEST_F(ModuleBlockTest, FullLayoutNamesPlantParentAndPositionWithADashAtTheTop)
{
    SetProjectName(QStringLiteral("School"));
    CDS_HydroMod* top = Add(nullptr, QStringLiteral("Boiler room"), 1);
    CDS_HydroMod* sub = Add(top, QStringLiteral("East wing"), 3);
    Draw(top, false, true);
    EXPECT_EQ(ValueOf(QStringLiteral("Plant")), QStringLiteral("School"));
    EXPECT_EQ(ValueOf(QStringLiteral("Parent module")), QStringLiteral("-"));
    EXPECT_EQ(ValueOf(QStringLiteral("Position in parent Module")), QStringLiteral("1"));
    // The submodule goes on its own page, since on m_Page the labels of the top module would be
    // found first.
    RecordingPage page;
    QPainter dc(&page);
    m_Set.DrawModuleInfo(&dc, sub, m_Set.m_rcPage.left, 400, m_Set.m_rcPage.Width(), true, false, true);
    const QStringList texts = page.Texts();
    EXPECT_EQ(texts.value(texts.indexOf(QStringLiteral("Parent module:")) + 1), QStringLiteral("Boiler room"));
    EXPECT_EQ(texts.value(texts.indexOf(QStringLiteral("Position in parent Module:")) + 1), QStringLiteral("3"));
}

TEST_F(ModuleBlockTest, VariantsChooseTheirLabels)
{
    // The two flags work independently: balancing replaces the flow and pressure entries with the
    // index, and full adds plant and parent module. All four combinations are listed, with absent
    // labels checked as well as present ones.
    const struct {
        bool balancing, full;
        QStringList present, absent;
    } cases[] = {
        {false, true, {"Total flow:", "Hmin:", "Havailable:", "Plant:", "Parent module:"}, {"Balancing index:"}},
        {false, false, {"Total flow:", "Hmin:", "Havailable:"}, {"Plant:", "Parent module:", "Balancing index:"}},
        {true, true, {"Balancing index:", "Plant:"}, {"Total flow:", "Hmin:", "Havailable:"}},
        {true, false, {"Balancing index:"}, {"Total flow:", "Hmin:", "Havailable:", "Plant:"}},
    };
    CDS_HydroMod* hm = Add(nullptr, QStringLiteral("Boiler room"), 1);
    for (const auto& c : cases) {
        RecordingPage page;
        QPainter dc(&page);
        const int y = m_Set.DrawModuleInfo(&dc, hm, m_Set.m_rcPage.left, 400, m_Set.m_rcPage.Width(), true, c.balancing,
                                           c.full);
        const QStringList texts = page.Texts();
        const QString what = QStringLiteral("balancing %1 full %2: ").arg(c.balancing).arg(c.full) + texts.join(u'|');
        for (const QString& label : c.present)
            EXPECT_TRUE(texts.contains(label)) << qPrintable(label + u' ' + what);
        for (const QString& label : c.absent)
            EXPECT_FALSE(texts.contains(label)) << qPrintable(label + u' ' + what);
        // Without a known balancing index the value is a dash; the block ends with its line.
        if (c.balancing) {
            EXPECT_EQ(texts.value(texts.indexOf(QStringLiteral("Balancing index:")) + 1), QStringLiteral("-"));
        }
        ASSERT_FALSE(page.Engine().LineYs.empty());
        // The last line recorded must lie at the returned y, so a caller continuing from there
        // starts right at the closing line.
        EXPECT_EQ(int(page.Engine().LineYs.back()), y);
    }
}

// The rectangle each text of the page takes in its font: from its pen position over its
// advance, from its ascent above the base line to its descent below.
std::vector<std::pair<QString, QRectF>> TextRects(const RecordingPage& page)
{
    std::vector<std::pair<QString, QRectF>> rects;
    for (const auto& t : page.Engine().Texts) {
        // The metrics are taken for the page as paint device, so the sizes follow its resolution
        // and not the screen's.
        const QFontMetricsF fm(t.font, &page);
        rects.emplace_back(t.text, QRectF(t.at.x(), t.at.y() - fm.ascent(), fm.horizontalAdvance(t.text), fm.height()));
    }
    return rects;
}

TEST_F(ModuleBlockTest, NoTwoTextsOfTheHeadingBlockOverlapAtScreenAndPrinterResolutions)
{
    // Wide values in the fonts the block prints with: a flow of many digits, long names of the
    // plant and of the parent module, a long position.
    SetProjectName(QStringLiteral("Secondary school extension, north building"));
    CDS_HydroMod* top = Add(nullptr, QStringLiteral("Boiler room and distribution"), 1);
    CDS_HydroMod* sub = Add(top, QStringLiteral("East wing radiators"), 12345);
    // Dividing by 3600 turns an hourly amount into one per second; the many digits are there to
    // make the printed flow wide.
    sub->SetQ(5.5555555 / 3600.0);
    sub->SetDescription(QStringLiteral("Radiator circuit of the east wing, ground and first floor"));
    sub->SetRemL1(QStringLiteral("Commissioned"));
    // Besides the family the block asks for, the wide stand-in that draws it where no
    // metric-compatible family is installed; the process's substitutes come back at the end.
    struct SRestoreArial {
        // Copied when the object is constructed, before the loop below changes anything. Restoring
        // in the destructor also covers an early return from a failed ASSERT.
        QStringList substitutes = QFont::substitutes(QStringLiteral("Arial"));
        ~SRestoreArial()
        {
            QFont::removeSubstitutions(QStringLiteral("Arial"));
            QFont::insertSubstitutions(QStringLiteral("Arial"), substitutes);
        }
    } restore;
    // The empty entry must come first: it leaves the substitutes as they are, whereas the
    // replacement made in the second pass stays in force until restore is destroyed.
    for (const QString& standIn : {QString(), QStringLiteral("DejaVu Sans")}) {
        if (!standIn.isEmpty()) {
            QFont::removeSubstitutions(QStringLiteral("Arial"));
            QFont::insertSubstitution(QStringLiteral("Arial"), standIn);
        }
        for (const int dpi : {96, 300, 1200}) {
            for (const bool full : {true, false}) {
                SCOPED_TRACE(QStringLiteral("%1 dpi, full %2, %3").arg(dpi).arg(full).arg(standIn).toStdString());
                // The width scales with the resolution so the paper stays equally wide: 793 dots
                // at 96 dpi, 2480 at 300 and 9920 at 1200. Multiplying before dividing keeps the
                // integer division from losing more than a fraction of a dot.
                RecordingPage page(2480 * dpi / 300, 210, dpi);
                QPainter dc(&page);
                // A separate CDrawSet per pass, because m_Set holds the metrics of the fixture's
                // 300 dpi page.
                CDrawSet set;
                set.BindToProject(&m_Project);
                set.InitPageMetrics(&dc);
                set.DrawModuleInfo(&dc, sub, set.m_rcPage.left, 100, set.m_rcPage.Width(), true, false, full);
                const auto rects = TextRects(page);
                // Guards against an empty success: with few or no texts recorded, the overlap loop
                // would have nothing to compare.
                ASSERT_GE(rects.size(), full ? 16u : 10u);
                for (size_t i = 0; i < rects.size(); ++i) {
                    EXPECT_LE(rects[i].second.right(), set.m_rcPage.right + 1) << rects[i].first.toStdString();
                    // Starting at i + 1 compares each pair once and never a text with itself; 16
                    // texts make 120 pairs. Rectangles that merely share an edge do not count as
                    // intersecting.
                    for (size_t j = i + 1; j < rects.size(); ++j)
                        EXPECT_FALSE(rects[i].second.intersects(rects[j].second)) << "'" << rects[i].first.toStdString()
                                                                                 << "' overlaps '"
                                                                                 << rects[j].first.toStdString() << "'";
                }
            }
        }
    }
}

// The network model's answers: a fixed balancing index and, when given, a pump's Dp sensor on
// a circuit; registered while it lives.
class FixedNetworkAnswers : public IModuleInfoQueries {
public:
    // Registers the object itself, so it must stay alive while blocks are drawn. Leaving out the
    // sensor makes FindVspDpSensor answer false.
    explicit FixedNetworkAnswers(double index, CDS_HydroMod* sensor = nullptr) : m_dIndex(index), m_pSensor(sensor)
    {
        RegisterModuleInfoQueries(this);
    }
    // Leaves no answers registered instead of putting back earlier ones, so two of these objects
    // should not be alive at once.
    ~FixedNetworkAnswers() override { RegisterModuleInfoQueries(nullptr); }
    bool GetBalancingIndex(CDS_HydroMod*, double* index) override
    {
        *index = m_dIndex;
        return true;
    }
    bool FindVspDpSensor(CDS_HydroMod* pumpModule, CDS_HydroMod** sensor, double* minDpSetting) override
    {
        // Remembered so that a test can check which module the block asked about.
        AskedFor = pumpModule;
        *sensor = m_pSensor;
        *minDpSetting = 25000;
        return m_pSensor != nullptr;
    }

    CDS_HydroMod* AskedFor = nullptr;

private:
    double m_dIndex;
    CDS_HydroMod* m_pSensor;
};

TEST_F(ModuleBlockTest, BalancingIndexOfTheNetworkModelShowsAsAPercentage)
{
    // Must exist before Draw, which fetches the index while drawing. The value 0.95341 is 95.341
    // %, printed as 95 %.
    FixedNetworkAnswers answers(0.95341);
    Draw(Add(nullptr, QStringLiteral("Boiler room"), 1), true, false);
    // Two significant digits.
    EXPECT_EQ(ValueOf(QStringLiteral("Balancing index")), QStringLiteral("95 %"));
}

TEST_F(ModuleBlockTest, SensorLineNamesTheDpPositionTheMinimumSettingAndTheSensorsCircuit)
{
    CDS_HydroMod* hm = Add(nullptr, QStringLiteral("Boiler room"), 1);
    CDS_HydroMod* pump = Add(hm, QStringLiteral("Pump circuit"), 1, false);
    pump->SetCirIndex(true);
    CDS_HydroMod* sensor = Add(hm, QStringLiteral("Far circuit"), 2, false);
    FixedNetworkAnswers answers(1, sensor);
    const QString label = QStringLiteral("VSP Dp sensor (Position/Min. Dp setting):");
    // The sensor line belongs to the layouts without balancing, full or not; with balancing it
    // must be missing even though a sensor is registered.
    const struct {
        bool balancing, full, shown;
    } cases[] = {{false, true, true}, {false, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        RecordingPage page;
        QPainter dc(&page);
        m_Set.DrawModuleInfo(&dc, hm, m_Set.m_rcPage.left, 400, m_Set.m_rcPage.Width(), true, c.balancing, c.full);
        const QStringList texts = page.Texts();
        ASSERT_EQ(texts.contains(label), c.shown) << qPrintable(texts.join(u'|'));
        if (!c.shown)
            continue;
        // The circuit holding the pump is the pump module; its branch is held at the top module.
        EXPECT_EQ(answers.AskedFor, pump);
        // Only the two ends of the value are compared here: the module holding the branch in
        // front, the sensor's circuit in brackets behind.
        const QString line = texts.value(texts.indexOf(label) + 1);
        EXPECT_TRUE(line.startsWith(QStringLiteral("Boiler room / "))) << qPrintable(line);
        EXPECT_TRUE(line.endsWith(QStringLiteral(" ( Far circuit )"))) << qPrintable(line);
    }
}

// With the library's own answers the block prints what the network model knows: the index from
// the circuits' measured flows, the sensor of the pump circuit's speed control in its branch.
TEST_F(ModuleBlockTest, TheNetworkModelAnswersTheBalancingIndexAndTheSensorLine)
{
    RegisterReportsLibrary();
    CDS_HydroMod* hm = Add(nullptr, QStringLiteral("Boiler room"), 1);
    CDS_HydroMod* pump = Add(hm, QStringLiteral("Pump circuit"), 1, false);
    pump->SetCirIndex(true);
    CDS_HydroMod* sensor = Add(hm, QStringLiteral("Far circuit"), 2, false);
    // The same number is passed to SetVspSensor below; it is how the pump's speed control refers
    // to this circuit.
    sensor->SetUid(321);
    // Against the design flow of 1e-3 the circuits reach ratios of 1.1 and 0.9. The expected index
    // is 90 %, not the 82 % that 0.9 / 1.1 would give.
    for (const auto& [circuit, measured] : {std::pair{pump, 1.1e-3}, std::pair{sensor, 0.9e-3}}) {
        CDS_HydroMod::CMeasData* m = circuit->CreateMeasData();
        m->m_Instrument = 0;
        m->m_qf = measured;
        m->m_dDesignQ = 1e-3;
    }
    Draw(hm, true, false);
    EXPECT_EQ(ValueOf(QStringLiteral("Balancing index")), QStringLiteral("90 %"));

    const QString label = QStringLiteral("VSP Dp sensor (Position/Min. Dp setting):");
    // Counts the texts already on m_Page, so that mid(drawn) below sees only what the next draw
    // adds. It is taken again before the third draw.
    qsizetype drawn = Texts().size();
    Draw(hm, false, true);
    EXPECT_FALSE(Texts().mid(drawn).contains(label)) << "no pump yet";
    pump->CreatePump();
    ASSERT_TRUE(pump->GetpPump());
    pump->GetpPump()->SetVspSensor(321, 25000);
    drawn = Texts().size();
    Draw(hm, false, true);
    const QStringList texts = Texts().mid(drawn);
    ASSERT_TRUE(texts.contains(label)) << qPrintable(texts.join(u'|'));
    const QString line = texts.value(texts.indexOf(label) + 1);
    // The expected text comes from the formatter, with the 25000 given to SetVspSensor, so the
    // check does not spell out a unit or number format.
    EXPECT_TRUE(line.contains(FormatPhysValue(PHYS_DIFFPRESS, 25000, true))) << qPrintable(line);
    EXPECT_TRUE(line.endsWith(QStringLiteral(" ( Far circuit )"))) << qPrintable(line);
    // Ends the registration made at the start, which would otherwise outlast this test.
    RegisterModuleInfoQueries(nullptr);
}

// Without a module the block takes no room: the starting y of 400 comes back unchanged, even in
// the full layout.
TEST_F(ModuleBlockTest, NullModuleLeavesYAndDrawsNothing)
{
    EXPECT_EQ(Draw(nullptr, false, true), 400);
    EXPECT_TRUE(Texts().isEmpty());
}

} // namespace
