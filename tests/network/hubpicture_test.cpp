// The hub picture: building a hub in the temporary table, moving, copying and editing it, the
// plug count, the pieces of the picture and their drawing (left- and right-hand), the outline
// with its dimensions, the shipped pieces, and Qt's image classes kept to the hub picture.

#include "network_support.h"
#include "catalogue/hub.h"
#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"
#include "project/selectedinfos.h"

#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>

using namespace network_test;

namespace {

using SPiece = CHubPicture::SPiece;

// Pieces of plain colours in a folder of their own, with the manifest the library reads.
class TestPieces {
public:
    // Writes one image file per piece and collects their manifest lines. The sizes are chosen so
    // that a pixel's colour tells which piece was drawn at that place.
    TestPieces()
    {
        auto solid = [](int w, int h, QRgb c) {
            QImage i(w, h, QImage::Format_RGB32);
            i.fill(c);
            return i;
        };
        // The label is the only piece with two colours, split at x = 20. That makes a mirrored
        // label recognisable, which a plain one would not be.
        QImage label(40, 30, QImage::Format_RGB32);
        label.fill(kLabelLeft);
        for (int y = 0; y < 30; ++y)
            for (int x = 20; x < 40; ++x)
                label.setPixel(x, y, kLabelRight);
        Add(13, solid(300, 600, qRgb(200, 0, 0)));
        Add(22, solid(100, 600, qRgb(0, 120, 0)));
        Add(27, solid(100, 600, qRgb(0, 200, 0)));
        Add(CHubPicture::kPlug, solid(90, 600, qRgb(0, 0, 200)));
        // Piece 23 and the two larger outlines are left out, and tests below depend on that: they
        // check what is drawn when the library has no image for a number.
        Add(CHubPicture::kEndPiece, solid(50, 500, qRgb(90, 90, 90)));
        Add(CHubPicture::kOverlay, solid(20, 20, qRgb(255, 255, 0)));
        Add(CHubPicture::kOutline4, solid(700, 500, qRgb(250, 250, 250)));
        for (int p = 1; p <= 8; ++p)
            Add(CHubPicture::kLabelBase + p, label);
        // The manifest is written last, since each Add appends its line to the text.
        QFile manifest(m_Dir.filePath(QStringLiteral("manifest.txt")));
        EXPECT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write(m_Manifest.toUtf8());
    }
    QString Folder() const { return m_Dir.path(); }
    // Both colours are fully opaque, as QImage::pixel returns them for an RGB32 image, so they can
    // be compared directly.
    static constexpr QRgb kLabelLeft = 0xFFFF00FF;
    static constexpr QRgb kLabelRight = 0xFF00FFFF;

private:
    // Each manifest line holds the number, the file name and a description, separated by tabs.
    void Add(int number, const QImage& image)
    {
        const QString file = QStringLiteral("%1.png").arg(number);
        EXPECT_TRUE(image.save(m_Dir.filePath(file)));
        m_Manifest += QStringLiteral("%1\t%2\ttest piece\n").arg(number).arg(file);
    }
    // The folder is removed together with this object, so a TestPieces has to live as long as its
    // files are needed.
    QTemporaryDir m_Dir;
    QString m_Manifest = QStringLiteral("# test pieces\n");
};

// Gives each test the two hub tables and a picture that reads the plain test pieces. Hubs are made
// through Build and so through the picture, in the same way for every test.
class HubPictureTest : public ShippedPipeNetwork {
protected:
    void SetUp() override
    {
        ShippedPipeNetwork::SetUp();
        m_pTmp = m_Project.GetTable(QStringLiteral("TMPHUB_TAB"));
        m_pSel = m_Project.GetTable(QStringLiteral("SELHUB_TAB"));
        ASSERT_TRUE(m_pTmp && m_pSel);
        m_Services.SetLocalizedString(22663, QStringLiteral("Hub"));
        // The three placeholders take length, width and height; the unit is not part of this text.
        m_Services.SetLocalizedString(22664, QStringLiteral("LxBxH = %1 x %2 x %3"));
        m_pPicture = std::make_unique<CHubPicture>(CHubPieceLibrary(m_Pieces.Folder()));
    }
    // Calling this again on the same picture changes the existing hub where it can, so a test can
    // follow a hub through several builds. The defaults are a left-hand hub of type RVTYPE_BV with
    // selection mode 1.
    void Build(int stations, const char* type = "RVTYPE_BV", bool renew = false, int side = 0, int mode = 1)
    {
        IDPTR out;
        m_pPicture->BuildHub(out, QStringLiteral("TMPHUB_TAB"), 1, stations, side, true, QLatin1String(type),
                             Ref("HUBCONN_EXT34"), mode, renew, QStringLiteral("PROJ_WC"));
    }
    // Gives null when there is no station at the position.
    CDS_HmHubStation* Station(int pos) const { return dynamic_cast<CDS_HmHubStation*>(m_pPicture->GetStation(pos).MP); }
    // Collects the IDs in order of position and passes over empty places. Ten is the largest hub
    // these tests build.
    QStringList StationIDs() const
    {
        QStringList ids;
        for (int p = 1; p <= 10; ++p)
            if (const CDS_HmHubStation* s = Station(p))
                ids << s->GetID();
        return ids;
    }

    // Declared before the picture, so it is destroyed after it and the folder exists for the
    // picture's whole life.
    TestPieces m_Pieces;
    std::unique_ptr<CHubPicture> m_pPicture;
    CTable* m_pTmp = nullptr;
    CTable* m_pSel = nullptr;
};

TEST_F(HubPictureTest, BuildKeepsReplacesOrRenewsTheHub)
{
    Build(5);
    CDS_HmHub* first = m_pPicture->GetHub();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetOwnerTable(), m_pTmp);
    EXPECT_EQ(first->GetBalTypeID(), QStringLiteral("RVTYPE_BV"));
    EXPECT_EQ(first->GetStationConnectIDPtr().ID, QStringLiteral("HUBCONN_EXT34"));
    EXPECT_EQ(first->GetSelectionMode(), 1);
    // The IDs are remembered so that later builds can be checked for keeping the same station
    // objects, not just the same number.
    const QStringList five = StationIDs();
    ASSERT_EQ(five.size(), 5);
    EXPECT_EQ(Station(5)->GetBalTypeID(), QStringLiteral("RVTYPE_BV"));
    // The generated name starts with an asterisk and ends with the station's position, here ".5".
    EXPECT_TRUE(Station(5)->GetHMName().startsWith(u'*'));
    EXPECT_TRUE(Station(5)->GetHMName().endsWith(QLatin1String(".5"))) << Station(5)->GetHMName().toStdString();
    EXPECT_EQ(Station(5)->GetLevel(), first->GetLevel() + 1);

    // The same type keeps the hub; 5 -> 3 deletes positions 5 and 4.
    const QString firstID = first->GetID();
    Build(3);
    EXPECT_EQ(m_pPicture->GetHub()->GetID(), firstID);
    EXPECT_EQ(StationIDs(), five.mid(0, 3));
    // The stations taken off must be gone from the project too, not only from the hub.
    EXPECT_FALSE(m_Project.Get(five[4]).MP);
    EXPECT_FALSE(m_Project.Get(five[3]).MP);

    // Another type: a new hub that holds the same station objects.
    Build(3, "SHUTTYPE_BALL");
    CDS_HmHub* second = m_pPicture->GetHub();
    ASSERT_TRUE(second);
    EXPECT_NE(second->GetID(), firstID);
    EXPECT_FALSE(m_Project.Get(firstID).MP);
    EXPECT_EQ(second->GetBalTypeID(), QStringLiteral("SHUTTYPE_BALL"));
    EXPECT_EQ(second->GetSchemeID(), QStringLiteral("SP"));
    EXPECT_EQ(StationIDs(), five.mid(0, 3));
    // The stations have to belong to the new hub before the old one is deleted; otherwise they
    // would go with it.
    EXPECT_EQ(Station(1)->GetOwnerTable(), second);
    EXPECT_EQ(m_pTmp->GetItemCount(), 1);

    // Renew: a fresh hub with fresh stations (generated IDs may come again: a mark tells).
    Station(1)->SetDescription(QStringLiteral("old station"));
    const QString secondID = second->GetID();
    Build(2, "SHUTTYPE_BALL", true);
    EXPECT_NE(m_pPicture->GetHub()->GetID(), secondID);
    EXPECT_EQ(StationIDs().size(), 2);
    EXPECT_TRUE(Station(1)->GetDescription().isEmpty());
    // The renewed hub takes the place of the old one in the temporary table, so there is still
    // just one.
    EXPECT_EQ(m_pTmp->GetItemCount(), 1);
}

TEST_F(HubPictureTest, DirectSelectionClearsTheStationsDefaults)
{
    Build(2);
    Station(1)->GetpTermUnit()->SetQ(0.0002, false);
    // The last argument is the selection mode. With 0 an existing station keeps its flow through a
    // rebuild; with 3 its flow and the length of its circuit pipe are set to zero.
    Build(2, "RVTYPE_BV", false, 0, 0);
    EXPECT_DOUBLE_EQ(Station(1)->GetpTermUnit()->GetQ(), 0.0002);
    Build(2, "RVTYPE_BV", false, 0, 3);
    EXPECT_DOUBLE_EQ(Station(1)->GetpTermUnit()->GetQ(), 0.0);
    EXPECT_EQ(Station(1)->GetpCircuitPipe()->GetLength(), 0.0);
}

// A user interface whose first station balancing type is the combined valve's.
int g_HubPictureHookKind = 0;
// Stands in for the user interface: it notes which list was asked for and hands back the
// catalogue's combined valve. The result is true only if that object was found.
bool HubPictureCombinedFirst(CDS_HydroMod*, int kind, QString*, CData** object)
{
    g_HubPictureHookKind = kind;
    *object = GetCatalogueDatabase()->Get(QStringLiteral("RVTYPE_BVC")).MP;
    return *object != nullptr;
}

TEST_F(HubPictureTest, NewStationsTakeTheListsFirstBalancingTypeElseTheirOwn)
{
    // The hook is global, so the earlier one is kept and put back afterwards; left in place, it
    // would change the stations of the tests that follow.
    const HubListDefaultFn before = SetHubListDefaultHook(&HubPictureCombinedFirst);
    Build(2);
    // The second build adds one station to an existing hub, so the hook is tried for a new hub as
    // well as for a later station.
    Build(3);
    SetHubListDefaultHook(before);
    EXPECT_EQ(g_HubPictureHookKind, CDS_HmHubStation::kBalTypeListKind);
    ASSERT_TRUE(Station(1) && Station(3));
    EXPECT_EQ(Station(1)->GetBalTypeID(), QStringLiteral("RVTYPE_BVC"));
    EXPECT_EQ(Station(3)->GetSchemeID(), QStringLiteral("2WD_BV3"));

    // Without the hook the model keeps its own default; an existing station keeps its type.
    SetHubListDefaultHook(nullptr);
    Build(4);
    SetHubListDefaultHook(before);
    EXPECT_EQ(Station(4)->GetBalTypeID(), QStringLiteral("RVTYPE_BV"));
    EXPECT_EQ(Station(1)->GetBalTypeID(), QStringLiteral("RVTYPE_BVC"));
}

TEST_F(HubPictureTest, PlugsFillTheManifoldToFourSixOrEight)
{
    // Without a hub there is nothing to fill, so the count is 0.
    EXPECT_EQ(m_pPicture->GetPlugCount(), 0);
    // The index is the number of stations. One station needs 3 plugs to make four, five need 1 to
    // make six and seven need 1 to make eight; from eight on nothing is added.
    const int expected[] = {0, 3, 2, 1, 0, 1, 0, 1, 0, 0, 0};
    for (int n = 1; n <= 10; ++n) {
        Build(n);
        EXPECT_EQ(m_pPicture->GetPlugCount(), expected[n]) << n;
    }
}

TEST_F(HubPictureTest, MoveAndCopyBetweenTheHubTables)
{
    // Without a hub, moving reports false and copying gives an empty reference.
    EXPECT_FALSE(m_pPicture->MoveToSelected());
    EXPECT_TRUE(m_pPicture->CopyHubToTable(QStringLiteral("SELHUB_TAB")).IsEmpty());
    Build(3, "SHUTTYPE_BALL");
    m_pPicture->GetHub()->SetReturnValveID(QStringLiteral("HV_RET_SV_25"));
    // The second station gets a type and a valve of its own, unlike the hub and its neighbours, to
    // show that the copy takes each station's own choices.
    Station(2)->SetBalType(QStringLiteral("RVTYPE_BVC"), 1);
    Station(2)->SetReturnValveID(QStringLiteral("HSV_RET_BV_20"));

    const IDPTR copy = m_pPicture->CopyHubToTable(QStringLiteral("SELHUB_TAB"));
    auto* hub = dynamic_cast<CDS_HmHub*>(copy.MP);
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->GetOwnerTable(), m_pSel);
    EXPECT_EQ(hub->GetBalTypeID(), QStringLiteral("SHUTTYPE_BALL"));
    EXPECT_EQ(hub->GetSupRetID(), QStringLiteral("HV_RET_SV_25"));
    EXPECT_EQ(hub->GetItemCount(), 3);
    // A second picture looks at the copy, so the first one keeps its hub for the move further
    // down.
    CHubPicture other;
    other.FindHub(hub->GetID());
    auto* copied = dynamic_cast<CDS_HmHubStation*>(other.GetStation(2).MP);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetBalTypeID(), QStringLiteral("RVTYPE_BVC"));
    EXPECT_EQ(copied->GetReturnValveIDPtr().ID, QStringLiteral("HSV_RET_BV_20"));

    // FindHub returns the table the hub was found in, not the hub itself; the hub is then reached
    // through GetHub.
    EXPECT_EQ(m_pPicture->FindHub(m_pPicture->GetHub()->GetID()).ID, QStringLiteral("TMPHUB_TAB"));
    // Moving takes the hub itself: it leaves the temporary table empty, and a second move is
    // refused because the hub is already among the selected ones.
    EXPECT_TRUE(m_pPicture->MoveToSelected());
    EXPECT_EQ(m_pPicture->GetHub()->GetOwnerTable(), m_pSel);
    EXPECT_EQ(m_pTmp->GetItemCount(), 0);
    EXPECT_FALSE(m_pPicture->MoveToSelected());
    // A search that finds nothing also drops the hub the picture held before.
    EXPECT_TRUE(m_pPicture->FindHub(QStringLiteral("NO_SUCH_HUB")).IsEmpty());
    EXPECT_FALSE(m_pPicture->GetHub());
}

TEST_F(HubPictureTest, EditAsksOnceAndDeclinedDeletesNothing)
{
    // A selected hub and, in the temporary table, a plain one and one being edited.
    Build(2, "SHUTTYPE_BALL");
    m_pPicture->MoveToSelected();
    const QString selectedID = m_pPicture->GetHub()->GetID();
    CHubPicture plain(CHubPieceLibrary(m_Pieces.Folder()));
    IDPTR out;
    plain.BuildHub(out, QStringLiteral("TMPHUB_TAB"), 1, 1, 0, true, QStringLiteral("RVTYPE_BV"), IDPTR(), 0, false,
                   QStringLiteral("PROJ_WC"));
    CHubPicture edited(CHubPieceLibrary(m_Pieces.Folder()));
    edited.FindHub(selectedID);
    // Editing puts a copy of the selected hub in the temporary table and clears what was there. No
    // question is needed, since the hub it removes is not itself being edited.
    edited.EditHub();
    ASSERT_EQ(m_pTmp->GetItemCount(), 1); // the plain one made way without a question
    const QString editedID = m_pTmp->GetFirst().ID;
    dynamic_cast<CDS_HmHub*>(m_pTmp->GetFirst().MP)->SetDescription(QStringLiteral("being edited"));

    CHubPicture again(CHubPieceLibrary(m_Pieces.Folder()));
    // This picture holds no hub yet, so its build adds one beside the edited copy and does not
    // replace it. That gives the two entries the question below is about.
    again.BuildHub(out, QStringLiteral("TMPHUB_TAB"), 1, 1, 0, true, QStringLiteral("RVTYPE_BV"), IDPTR(), 0, false,
                   QStringLiteral("PROJ_WC"));
    ASSERT_EQ(m_pTmp->GetItemCount(), 2);
    again.GetHub()->SetDescription(QStringLiteral("plain"));

    std::vector<int> asked;
    // Makes a message function that always gives the same reply and notes the text number of each
    // question, so the number of questions can be counted.
    auto answer = [&asked](int reply) {
        return [&asked, reply](int id, int type) {
            asked.push_back(id);
            EXPECT_EQ(type, MB_YESNO | MB_ICONWARNING);
            return reply;
        };
    };
    m_pPicture->FindHub(selectedID);
    m_pPicture->EditHub(answer(IDNO));
    EXPECT_EQ(asked, std::vector<int>{22728});
    // After No both entries must still be there, the plain one included: the question has to come
    // before the first deletion.
    EXPECT_EQ(m_pTmp->GetItemCount(), 2);
    ASSERT_TRUE(dynamic_cast<CDS_HmHub*>(m_Project.Get(editedID).MP));
    EXPECT_EQ(dynamic_cast<CDS_HmHub*>(m_Project.Get(editedID).MP)->GetItemCount(), 2);

    m_pPicture->EditHub(answer(IDYES));
    // One question for each call of EditHub, although two hubs were in the table.
    EXPECT_EQ(asked.size(), 2u);
    ASSERT_EQ(m_pTmp->GetItemCount(), 1);
    auto* copy = dynamic_cast<CDS_HmHub*>(m_pTmp->GetFirst().MP);
    ASSERT_TRUE(copy);
    // The description "being edited" is missing, so this is a new copy of the selected hub and not
    // the entry that was there before.
    EXPECT_TRUE(copy->GetDescription().isEmpty());
    // The copy remembers which selected hub it was made from.
    EXPECT_EQ(copy->GetSelectedInfos()->GetEditedObjIDPtr().ID, selectedID);
    EXPECT_EQ(copy->GetItemCount(), 2);
    EXPECT_EQ(copy->GetBalTypeID(), QStringLiteral("SHUTTYPE_BALL"));
}

TEST_F(HubPictureTest, PiecesFollowTheValvesActuatorsAndPlugs)
{
    Build(3);
    CDS_HmHub* hub = m_pPicture->GetHub();
    hub->SetReturnValveID(QStringLiteral("HV_RET_BV_25"));
    Station(1)->SetReturnValveID(QStringLiteral("HSV_RET_BV_15"));
    Station(1)->SetActuatorID(QStringLiteral("EHR-NC-24-2"));
    Station(2)->SetPlug(true);
    // Station 3 has no return valve: no piece, and its label number is not reused.
    const std::vector<SPiece> expected = {{13, 0}, {22 + 1 + 4, 1}, {1100, 2}, {1100, 4}, {1300, 0}};
    EXPECT_EQ(m_pPicture->ComposePieces(), expected);

    hub->SetStationConnectIDPtr(IDPTR());
    Station(1)->SetActuatorID(QStringLiteral("TEA_24NC"));
    // Without the extension the 1 falls away, and the other actuator adds 2 in place of 4, so the
    // piece is 24.
    EXPECT_EQ(m_pPicture->ComposePieces()[1], (SPiece{22 + 2, 1}));
    hub->SetReturnValveID(QString());
    // A hub without a return valve has no body piece, so the row begins with station 1.
    EXPECT_EQ(m_pPicture->ComposePieces().front(), (SPiece{22 + 2, 1}));
}

TEST_F(HubPictureTest, ControllerWithItsMeasuringValveInsideTakesTheNextPiece)
{
    Build(2, "DPCTYPE_STD");
    CDS_HmHub* hub = m_pPicture->GetHub();
    ASSERT_TRUE(hub && hub->GetpDpC());
    hub->SetReturnValveID(QStringLiteral("HV_RET_BV_25"));
    ASSERT_FALSE(hub->GetpDpC()->IsMvLocSecondary());
    // Only the step between the two pieces matters here, so the first number is remembered and not
    // written out.
    const int outside = m_pPicture->ComposePieces().front().number;
    // The controller moves its measuring valve inside by switching the scheme.
    hub->GetpDpC()->SetMvLoc(CDS_HydroMod::CDpC::MvLocSecondary);
    ASSERT_TRUE(hub->GetpDpC()->IsMvLocSecondary());
    EXPECT_EQ(m_pPicture->ComposePieces().front().number, outside + 1);
}

TEST_F(HubPictureTest, RightHandHubIsTheMirrorWithReadableLabels)
{
    QImage none;
    // With no hub, drawing and refreshing both report false.
    EXPECT_FALSE(m_pPicture->DrawHub(none));
    EXPECT_FALSE(m_pPicture->Refresh());

    Build(3);
    CDS_HmHub* hub = m_pPicture->GetHub();
    hub->SetReturnValveID(QStringLiteral("HV_RET_BV_25"));
    Station(1)->SetReturnValveID(QStringLiteral("HSV_RET_BV_15"));
    Station(1)->SetActuatorID(QStringLiteral("EHR-NC-24-2"));
    Station(2)->SetPlug(true);
    Station(3)->SetReturnValveID(QStringLiteral("HSV_RET_BV_15"));
    // Pieces 13 (300), 27 (100), 1100 (90), 23 missing from the library (nothing), one plug
    // (90), the end piece (50, lower than the rest).
    QImage left;
    ASSERT_TRUE(m_pPicture->DrawHub(left));
    // The widths add up to 630. The missing piece 23 takes no room, and the plug after it moves up
    // to the one before.
    EXPECT_EQ(left.width(), 300 + 100 + 90 + 90 + 50);
    EXPECT_EQ(left.height(), 600);
    // The end piece is 500 high in a picture of 600, so at y = 550 the background shows.
    EXPECT_EQ(left.pixel(630 - 1, 550), qRgb(255, 255, 255)); // below the end piece: background
    // The overlay has a fixed place in the picture and is drawn over the pieces; here it lies
    // beyond the 300 pixels of the body.
    EXPECT_EQ(left.pixel(405, 200), qRgb(255, 255, 0));        // the overlay
    // Label 1 on station 1 (x 300) reads left to right.
    EXPECT_EQ(left.pixel(300 + 18 + 5, 430), TestPieces::kLabelLeft);
    // The label begins 18 pixels into its piece and is 40 wide, so offset 5 falls in its left half
    // and offset 35 in its right half.
    EXPECT_EQ(left.pixel(300 + 18 + 35, 430), TestPieces::kLabelRight);

    hub->SetMainPipesSide(1);
    ASSERT_TRUE(m_pPicture->Refresh());
    const QImage& right = m_pPicture->GetBitmap();
    ASSERT_EQ(right.size(), left.size());
    const int w = left.width();
    // Everything but the labels is the mirror image ...
    for (auto [x, y] : {std::pair{10, 10}, std::pair{405, 200}, std::pair{350, 100}, std::pair{500, 300}, std::pair{629, 550}})
        EXPECT_EQ(right.pixel(w - 1 - x, y), left.pixel(x, y)) << x << "," << y;
    // ... and the labels still read left to right where they landed.
    const int labelLeft = w - (300 + 18 + 40);
    EXPECT_EQ(right.pixel(labelLeft + 5, 430), TestPieces::kLabelLeft);
    EXPECT_EQ(right.pixel(labelLeft + 35, 430), TestPieces::kLabelRight);
}

TEST_F(HubPictureTest, OutlineCarriesTheDimensionsForTheStationCount)
{
    QImage out;
    EXPECT_FALSE(m_pPicture->DrawOnBitmap(&out));
    CreateUnitDB();
    // The length depends on the manifold after plugs are added, so 1 and 4 stations give the same
    // 0.745. Each further pair of places adds 0.15.
    const struct {
        int stations;
        double length;
    } cases[] = {{1, 0.745}, {4, 0.745}, {5, 0.895}, {6, 0.895}, {7, 1.045}, {8, 1.045}};
    for (const auto& c : cases) {
        Build(c.stations);
        EXPECT_EQ(CHubPicture::GetHubLength(c.stations), c.length);
        // Each value as the user's unit shows it, then the unit's name.
        const QString expected = QStringLiteral("LxBxH = %1 x %2 x %3 %4")
                                     .arg(FormatPhysValue(PHYS_LENGTH, c.length, false))
                                     .arg(FormatPhysValue(PHYS_LENGTH, 0.465, false))
                                     .arg(FormatPhysValue(PHYS_LENGTH, 0.2, false))
                                     .arg(GetUnitDB()->GetDefaultUnitName(PHYS_LENGTH));
        EXPECT_EQ(m_pPicture->GetDimensionText(), expected) << c.stations;
    }
    Build(4);
    EXPECT_FALSE(m_pPicture->DrawOnBitmap(nullptr));
    ASSERT_TRUE(m_pPicture->DrawOnBitmap(&out));
    ASSERT_EQ(out.size(), QSize(700, 500));
    // The letter shapes depend on the font of the machine, so the test only looks for some dark
    // pixel in the area where the text begins.
    bool dark = false;
    for (int y = 430; y < 470 && !dark; ++y)
        for (int x = 100; x < 400 && !dark; ++x)
            dark = qGray(out.pixel(x, y)) < 100;
    EXPECT_TRUE(dark) << "no text at (100, 430)";
    EXPECT_EQ(out.pixel(50, 50), qRgb(250, 250, 250));
    // An outline the library lacks leaves the picture empty.
    Build(6);
    // The call still succeeds, but the image drawn for four stations must not remain in out.
    ASSERT_TRUE(m_pPicture->DrawOnBitmap(&out));
    EXPECT_TRUE(out.isNull());
}

TEST(HubPieces, ShippedPiecesAreListedAndLeaveRoomForLabelsOverlayAndText)
{
    const CHubPieceLibrary shipped(QStringLiteral(TARVELLO_DATA_DIR "/OSTRELL"));
    EXPECT_TRUE(shipped.Load(99).isNull());
    // One label serves as the measure for the room on the pieces; the loop below makes sure that
    // all eight have its size.
    const QImage label = shipped.Load(CHubPicture::kLabelBase + 8);
    const QImage overlay = shipped.Load(CHubPicture::kOverlay);
    ASSERT_FALSE(label.isNull());
    ASSERT_FALSE(overlay.isNull());
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(shipped.Load(CHubPicture::kLabelBase + p).size(), label.size()) << p;
    for (int number : {12, 13, 14}) {
        const QImage body = shipped.Load(number);
        ASSERT_FALSE(body.isNull()) << number;
        // The overlay must fit completely on the body, or part of it would fall on the
        // neighbouring piece.
        EXPECT_GE(body.width(), CHubPicture::kOverlayX + overlay.width()) << number;
        EXPECT_GE(body.height(), CHubPicture::kOverlayY + overlay.height()) << number;
    }
    // The station pieces of every shipped station valve, with and without extension and actuator.
    for (int number : {22, 23, 24, 25, 26, 27, CHubPicture::kPlug}) {
        const QImage piece = shipped.Load(number);
        ASSERT_FALSE(piece.isNull()) << number;
        EXPECT_GE(piece.width(), CHubPicture::kLabelX + label.width()) << number;
        EXPECT_GE(piece.height(), CHubPicture::kLabelY + label.height()) << number;
    }
    EXPECT_FALSE(shipped.Load(CHubPicture::kEndPiece).isNull());
    for (int number : {CHubPicture::kOutline4, CHubPicture::kOutline6, CHubPicture::kOutline8}) {
        const QImage outline = shipped.Load(number);
        ASSERT_FALSE(outline.isNull()) << number;
        // The text line needs 38 pixels below its starting height.
        EXPECT_GE(outline.height(), CHubPicture::kTextY + 38) << number;
    }
}

TEST(HubPieces, OnlyTheHubPictureUsesQtImageClassesInTheNetwork)
{
    // Matches includes in angle brackets, either of the QtGui folder or of a listed class. The
    // word boundary keeps a name from matching a longer one, which is why QFontMetrics is listed
    // besides QFont.
    static const QRegularExpression gui(QStringLiteral(R"(^\s*#\s*include\s*<(QtGui/|Q(Image|Painter|Font|Color|Pixmap|GuiApplication|FontMetrics|Brush|Pen)\b))"));
    QStringList found;
    const QString root = QStringLiteral(TARVELLO_SOURCE_DIR "/network");
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
            if (gui.match(line).hasMatch())
                found << QDir(root).relativeFilePath(path);
    }
    // A file is entered once for every matching line, so repeated entries are removed before
    // comparing.
    found.removeDuplicates();
    // The list has to match exactly, so the test also fails when the hub picture moves or no
    // longer includes these classes itself.
    EXPECT_EQ(found, QStringList{QStringLiteral("hub/hubpicture.cpp")});
}

} // namespace
