// Page fields and page setup: presets, the flag moves of older records, the part flags of older
// page setups, the product-family switches and the setters' change marks.

#include "catalogue_support.h"

#include "catalogue/pagesetup.h"

#include "core/appservices.h"

#include <gtest/gtest.h>

#include <vector>


namespace {

// Comes to 146: Read takes exactly 146 flag bytes for version 15, and PageSetupRecord fills such a
// record with kFields. The tests also spell out 146 and 145, so a new flag means changing those
// too.
constexpr int kFields = PageField_struct::kFieldCount;

// A page-field record with the given flag bytes; marker values tell where each stored flag went.
QByteArray PageFieldRecord(quint8 version, const std::vector<quint8>& flags, quint8 textVersion = 1,
                           const QString& text = QString())
{
    // The number of flags is not stored, so the reader has to know it from the version. A wrong
    // count makes the record too short or leaves bytes over.
    CBinOStream out;
    out.WriteU8(version);
    out.WriteU8(textVersion);
    PutCDataPart(out);
    WriteBinString(out, text);
    for (quint8 f : flags)
        out.WriteU8(f);
    return out.TakeData();
}

// Stored flag i holds 100 + i, so that moved flags can be told from switched-on ones (1).
std::vector<quint8> Markers(int count)
{
    // For 146 flags the highest marker is 245, which fits a quint8. Beyond 156 flags the values
    // would wrap to 0 and 1 and could pass for switched-on flags.
    std::vector<quint8> v;
    for (int i = 0; i < count; ++i)
        v.push_back(quint8(100 + i));
    return v;
}

std::vector<int> Fields(const CDB_PageField& f, int first, int last)
{
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back(f.m_arFields[i]);
    return v;
}

// value0 is the marker of the stored flag expected at first: Range(118, 128, 148) says that stored
// flags 48 to 58 are now at 118 to 128.
std::vector<int> Range(int first, int last, int value0)
{
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back(value0 + (i - first));
    return v;
}

std::vector<int> Ones(int n) { return std::vector<int>(size_t(n), 1); }

// The part of an old page-setup record after its page fields.
struct OldSetup {
    quint8 version;
    std::vector<quint8> parts; // stored part bytes
    bool withCount;
};

QByteArray PageSetupRecord(const OldSetup& s, const QString& title = QStringLiteral("Report"))
{
    CBinOStream out;
    out.WriteU8(s.version);
    // The embedded page-field record is version 15 whatever s.version says, so these records try
    // the part mapping and not the moving of page flags.
    out.WriteBytes(PageFieldRecord(15, std::vector<quint8>(kFields, 1)));
    WriteBinString(out, title);
    for (int i = 0; i < 3; ++i)
        out.WriteI32(7 + i);
    out.WriteU8(0);                             // logo
    out.WriteU8(1);                             // first-page logo
    out.WriteU8(1);                             // first page different
    // Gives 0, 1, 0, 1, 0, 1 and, from version 3 on, a seventh 0. A new object has the seventh
    // flag on, so a 0 after reading must come from the record.
    for (int i = 0; i < (s.version > 2 ? 7 : 6); ++i)
        out.WriteU8(i % 2);                     // project information flags
    if (s.withCount)
        out.WriteI32(qint32(s.parts.size()));
    for (quint8 p : s.parts)
        out.WriteU8(p);
    // The values depend on the slot, so a mix-up shows: slot 2 has font height -12, slot 1 the
    // colour 0x0000FF + 1 = 0x100.
    for (int slot = 0; slot < 4; ++slot) {
        WriteBinDouble(out, 0.02 + slot);
        WriteBinString(out, QStringLiteral("Slot %1").arg(slot));
        LogFont_struct font;
        font.lfHeight = -10 - slot;
        font.Write(out);
        out.WriteI32(slot);
        out.WriteI32(0x0000FF + slot);
    }
    return out.TakeData();
}

// Gives each test a new page field and page setup. Both are made in m_DB, so a change to either
// shows in m_DB.IsChanged().
class PageSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Field = Make<CDB_PageField>(m_DB, "CDB_PageField", "PAGE_FIELD");
        m_Setup = Make<CDB_PageSetup>(m_DB, "CDB_PageSetup", "PAGE_SETUP");
        ASSERT_TRUE(m_Field && m_Setup);
    }
    void TearDown() override
    {
        // The switches belong to AppServices() and not to the fixture, so they would carry over
        // into the next test. ProductFamilySwitchesDecideFirst ends with ControlValve off;
        // TearDown also runs after a failed ASSERT.
        for (int c = 0; c < int(ProductCategory::Count); ++c)
            AppServices().SetProductCategorySwitch(ProductCategory(c), 1);
    }

    CDataBase m_DB;
    CDB_PageField* m_Field = nullptr;
    CDB_PageSetup* m_Setup = nullptr;
};

} // namespace

TEST_F(PageSetupTest, NewObjectsHavePresetOneAndMarkTheDatabase)
{
    // SetUp has already created objects in m_DB. A separate database, reset just before, ties the
    // mark to the creation of F.
    CDataBase db;
    db.ResetChanged();
    auto* f = Make<CDB_PageField>(db, "CDB_PageField", "F");
    EXPECT_TRUE(db.IsChanged());
    EXPECT_FALSE(f->GetField(epfNONE));
    for (int i = 1; i < kFields; ++i)
        EXPECT_TRUE(f->GetField(PageField_enum(i))) << i;
    EXPECT_FALSE(f->GetField(PageField_enum(-1)));
    EXPECT_FALSE(f->GetField(epfLAST));

    EXPECT_EQ(m_Setup->GetTitle(), QString());
    EXPECT_TRUE(m_Setup->IsLogo());
    EXPECT_TRUE(m_Setup->IsFirstPageLogo());
    EXPECT_FALSE(m_Setup->IsFirstPageDifferent());
    EXPECT_TRUE(m_Setup->IsInfoShown(6));
    EXPECT_DOUBLE_EQ(m_Setup->GetMargin(3), 0.01);
    EXPECT_EQ(m_Setup->GetFont(0).lfHeight, 12);
    EXPECT_EQ(m_Setup->GetFont(0).lfFaceName, QStringLiteral("Arial"));
}

TEST_F(PageSetupTest, Presets)
{
    CDB_PageField* other = Make<CDB_PageField>(m_DB, "CDB_PageField", "OTHER");
    other->SetPreset(2);
    EXPECT_TRUE(other->IsSame(m_Field)); // 2 gives what 1 gives
    EXPECT_FALSE(m_Field->IsSame(nullptr));

    struct Case {
        int preset;
        std::vector<int> off; // every other flag is on
        bool allOff;
    };
    // Flag 0 is cleared by preset 3 but stays on under 4. Presets 5 and -1 clear everything just
    // as 0 does.
    const Case cases[] = {
        {3, {0, 3, 22, 23, 122, 123}, false},
        {4, {3, 47, 62, 122, 123, 128, 129, 130, 131}, false},
        {0, {}, true},
        {5, {}, true},
        {-1, {}, true},
    };
    for (const Case& c : cases) {
        // Preset 5 follows preset 0 and leaves the same all-off flags, yet the mark is expected:
        // SetPreset marks the database even when no flag changes.
        m_DB.ResetChanged();
        m_Field->SetPreset(c.preset);
        EXPECT_TRUE(m_DB.IsChanged()) << c.preset;
        for (int i = 0; i < kFields; ++i) {
            const bool expected = !c.allOff && std::find(c.off.begin(), c.off.end(), i) == c.off.end();
            EXPECT_EQ(m_Field->GetField(PageField_enum(i)), expected) << "preset " << c.preset << " flag " << i;
        }
    }
    // The text is not part of the comparison.
    m_Field->SetPreset(1);
    other->SetString(QStringLiteral("other text"));
    EXPECT_TRUE(other->IsSame(m_Field));
    other->m_arFields[epfREMARK] = 0;
    EXPECT_FALSE(other->IsSame(m_Field));
}

TEST_F(PageSetupTest, PageFieldRoundTrips)
{
    m_Field->SetString(QStringLiteral("My fields"));
    m_Field->SetPreset(4);
    CDataBase binDb, textDb;
    auto* bin = BinaryRoundTrip<CDB_PageField>(*m_Field, binDb);
    ASSERT_TRUE(bin);
    EXPECT_TRUE(bin->IsSame(m_Field));
    EXPECT_EQ(bin->GetStoredText(), QStringLiteral("My fields"));
    // Two version bytes, 10 for the CData part, 4 for the text length, 9 characters of two bytes =
    // 18, then one byte per flag.
    EXPECT_EQ(RecordOf(*m_Field).size(), 1 + 1 + 10 + 4 + 18 + kFields);

    // The text form is that of the text alone.
    auto* text = TextRoundTrip<CDB_PageField>(*m_Field, textDb);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetStoredText(), QStringLiteral("My fields"));
}

TEST_F(PageSetupTest, OlderPageFieldsMoveTheirFlags)
{
    {   // Version 13: the first 63 flags stay, 63-85 are new, the former 63-122 are at 86-145.
        // 123 = 63 + 60: the last 60 stored flags move up 23 places. Stored flag 63, marker 163,
        // is expected at 86 and flag 122, marker 222, at 145.
        CBinIStream in(PageFieldRecord(13, Markers(123)));
        ASSERT_TRUE(m_Field->Read(in));
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(Fields(*m_Field, 0, 62), Range(0, 62, 100));
        EXPECT_EQ(Fields(*m_Field, 63, 85), Ones(23));
        EXPECT_EQ(Fields(*m_Field, 86, 145), Range(86, 145, 100 + 63));
    }
    {   // Version 14: only the ten flags 76-85 are new.
        CBinIStream in(PageFieldRecord(14, Markers(136)));
        ASSERT_TRUE(m_Field->Read(in));
        EXPECT_EQ(Fields(*m_Field, 0, 75), Range(0, 75, 100));
        EXPECT_EQ(Fields(*m_Field, 76, 85), Ones(10));
        EXPECT_EQ(Fields(*m_Field, 86, 145), Range(86, 145, 100 + 76));
    }
    {   // Version 1 through every step: its balancing-valve block ends at 37-52, its article
        // and sale block at 118-128.
        CBinIStream in(PageFieldRecord(1, Markers(59)));
        ASSERT_TRUE(m_Field->Read(in));
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(Fields(*m_Field, 0, 3), Range(0, 3, 100));
        EXPECT_EQ(Fields(*m_Field, 37, 52), Range(37, 52, 104));
        EXPECT_EQ(Fields(*m_Field, 118, 128), Range(118, 128, 148));
        // The version 14 block left markers in these flags of the same object, so the 1s show that
        // Read switches new flags on itself and does not just leave them alone.
        EXPECT_EQ(Fields(*m_Field, 4, 36), Ones(33));
    }
    {   // Version 15 is read as stored.
        CBinIStream in(PageFieldRecord(15, Markers(146)));
        ASSERT_TRUE(m_Field->Read(in));
        EXPECT_EQ(Fields(*m_Field, 0, 145), Range(0, 145, 100));
    }
    // Every older version reads exactly its own number of flag bytes.
    const int stored[] = {59, 70, 75, 86, 87, 88, 90, 108, 125, 117, 118, 116, 123, 136, 146};
    // stored[v - 1] is the count of version v. It does not grow steadily: version 9 has 125 flags,
    // version 10 has 117.
    for (int v = 1; v <= 15; ++v) {
        QByteArray bytes = PageFieldRecord(quint8(v), std::vector<quint8>(size_t(stored[v - 1]), 0));
        CBinIStream exact(bytes);
        EXPECT_TRUE(m_Field->Read(exact)) << v;
        EXPECT_TRUE(exact.AtEnd()) << v;
        // One byte less must fail. With the AtEnd check above, this fixes the count from both
        // sides.
        bytes.chop(1);
        CBinIStream shortIn(bytes);
        EXPECT_FALSE(m_Field->Read(shortIn)) << v;
    }
}

TEST_F(PageSetupTest, RefusedPageFieldRecords)
{
    m_Field->SetPreset(1);
    const std::pair<const char*, QByteArray> bad[] = {
        {"version 0", PageFieldRecord(0, Markers(59))},
        {"version 16", PageFieldRecord(16, Markers(146))},
        {"text version 2", PageFieldRecord(15, Markers(146), 2)},
        {"text of 10000 characters", PageFieldRecord(15, Markers(146), 1, QString(10000, u'x'))},
    };
    for (const auto& [what, bytes] : bad) {
        CBinIStream in(bytes);
        EXPECT_FALSE(m_Field->Read(in)) << what;
        // A flag taken from the refused record would hold the marker 105, so a 1 shows that it was
        // not copied before the refusal.
        EXPECT_EQ(m_Field->m_arFields[5], 1) << what; // the flags are kept
    }
}

TEST_F(PageSetupTest, PageSetupRoundTrips)
{
    m_Setup->SetString(QStringLiteral("Layout"));
    m_Setup->SetPreset(3);
    m_Setup->SetTitle(QStringLiteral("Balancing report"));
    m_Setup->SetOption(2, 42);
    m_Setup->SetLogo(false);
    m_Setup->SetFirstPageDifferent(true);
    m_Setup->m_arInfo[4] = 0;
    m_Setup->m_arParts[11] = 0;
    LogFont_struct font;
    font.lfHeight = -20;
    font.lfWeight = 700;
    font.lfFaceName = QStringLiteral("DejaVu Serif");
    for (int i = 0; i < 4; ++i) {
        m_Setup->SetMargin(i, 0.015 * (i + 1));
        m_Setup->SetText(i, QStringLiteral("Page &p of &n, slot %1").arg(i));
        m_Setup->SetFont(i, font);
        m_Setup->SetAlignment(i, i + 1);
        m_Setup->SetFontColor(i, 0x102030 + i);
    }
    CDataBase binDb;
    auto* bin = BinaryRoundTrip<CDB_PageSetup>(*m_Setup, binDb);
    ASSERT_TRUE(bin);
    EXPECT_EQ(bin->GetStoredText(), QStringLiteral("Layout"));
    EXPECT_TRUE(bin->IsSame(m_Setup));
    EXPECT_EQ(bin->GetTitle(), QStringLiteral("Balancing report"));
    EXPECT_EQ(bin->GetOption(2), 42);
    EXPECT_FALSE(bin->IsLogo());
    EXPECT_TRUE(bin->IsFirstPageDifferent());
    EXPECT_FALSE(bin->IsInfoShown(4));
    EXPECT_EQ(bin->m_arParts[11], 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bin->m_arSlots[i], m_Setup->m_arSlots[i]) << i;
        EXPECT_EQ(bin->GetFont(i).lfFaceName, QStringLiteral("DejaVu Serif"));
    }

    CDataBase textDb;
    auto* text = TextRoundTrip<CDB_PageSetup>(*m_Setup, textDb);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetStoredText(), QStringLiteral("Layout"));
}

TEST_F(PageSetupTest, OlderPageSetupsMapTheirPartFlags)
{
    // b0..b13 as stored bytes 10, 11, 12 ...; unnamed parts keep their value (true here).
    auto bytes = [](int n) {
        // Bytes from 10 up cannot be mistaken for the starting value 1, so an expected value names
        // its source: 12 is the third stored byte.
        std::vector<quint8> v;
        for (int i = 0; i < n; ++i)
            v.push_back(quint8(10 + i));
        return v;
    };
    struct Case {
        OldSetup setup;
        std::vector<int> parts;
        // 1 up to version 2, whose records have six information flags and leave the seventh on; 0
        // from version 3, where a 0 is stored.
        int seventhInfo;
    };
    // The parts column lists m_arParts[0] to [13]. In version 1, b0 goes to part 2, b1 to 3, b2 to
    // 7, b3 to 5 and b4 to 8; the other parts stay 1. Versions 4 and 5 hold parts 11 and 12 in
    // reverse order: version 5 puts 18 at 11 and 17 at 12. Version 6 drops b0, b4 and b6, version
    // 7 drops b6, and version 8 has no byte for part 6. Version 9 is in direct order.
    const Case cases[] = {
        {{1, bytes(5), false}, {1, 1, 10, 11, 1, 13, 1, 12, 14, 1, 1, 1, 1, 1}, 1},
        {{2, bytes(6), false}, {1, 1, 10, 11, 1, 13, 1, 12, 14, 15, 1, 1, 1, 1}, 1},
        {{3, bytes(6), false}, {1, 1, 10, 11, 1, 13, 1, 12, 14, 15, 1, 1, 1, 1}, 0},
        // The sixth byte of version 4 is dropped.
        {{4, bytes(10), true}, {1, 1, 10, 11, 1, 13, 1, 12, 14, 16, 17, 19, 18, 1}, 0},
        {{5, bytes(9), true}, {1, 1, 10, 11, 1, 13, 1, 12, 14, 15, 16, 18, 17, 1}, 0},
        {{6, bytes(12), true}, {1, 1, 11, 12, 1, 13, 1, 15, 17, 18, 19, 20, 21, 1}, 0},
        {{7, bytes(13), true}, {10, 11, 12, 13, 1, 14, 1, 15, 17, 18, 19, 20, 21, 22}, 0},
        {{8, bytes(13), true}, {10, 11, 12, 13, 14, 15, 1, 16, 17, 18, 19, 20, 21, 22}, 0},
        {{9, bytes(14), true}, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, 0},
        // More than 14 bytes: the rest is read and dropped.
        {{9, bytes(20), true}, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << int(c.setup.version) << ", " << c.setup.parts.size()
                                        << " bytes");
        // Each case needs a new object: the expected 1s are untouched starting values, and a
        // reused object would still hold the bytes of the case before.
        CDataBase db;
        auto* s = Make<CDB_PageSetup>(db, "CDB_PageSetup", "OLD");
        CBinIStream in(PageSetupRecord(c.setup));
        ASSERT_TRUE(s->Read(in));
        // This matters for the 20-byte case too: if the six surplus bytes were not consumed, the
        // slots would be read from the wrong place.
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(std::vector<int>(s->m_arParts, s->m_arParts + 14), c.parts);
        EXPECT_EQ(s->m_arInfo[6], c.seventhInfo);
        EXPECT_EQ(s->m_arInfo[1], 1);
        EXPECT_EQ(s->GetTitle(), QStringLiteral("Report"));
        EXPECT_EQ(s->GetOption(0), 7);
        EXPECT_FALSE(s->IsLogo());
        EXPECT_TRUE(s->IsFirstPageDifferent());
        EXPECT_EQ(s->GetText(3), QStringLiteral("Slot 3"));
        EXPECT_EQ(s->GetFont(2).lfHeight, -12);
        EXPECT_EQ(s->GetFontColor(1), 0x100);
    }
}

TEST_F(PageSetupTest, RefusedPageSetupRecords)
{
    m_Setup->SetTitle(QStringLiteral("Kept"));
    // A complete version 9 record. Without its last byte the colour of slot 3 is cut short, so
    // Read fails at the very end, and even then the title Report must not have replaced Kept.
    QByteArray tooLongText = PageSetupRecord({9, std::vector<quint8>(14, 1), true});
    const std::pair<const char*, QByteArray> bad[] = {
        {"version 10", PageSetupRecord({10, std::vector<quint8>(14, 1), true})},
        {"version 0", PageSetupRecord({0, std::vector<quint8>(14, 1), true})},
        {"title of 40 characters", PageSetupRecord({9, std::vector<quint8>(14, 1), true}, QString(40, u't'))},
        {"short record", tooLongText.left(tooLongText.size() - 1)},
    };
    for (const auto& [what, bytes] : bad) {
        CBinIStream in(bytes);
        EXPECT_FALSE(m_Setup->Read(in)) << what;
        EXPECT_EQ(m_Setup->GetTitle(), QStringLiteral("Kept")) << what;
    }
    // A part count beyond the record, and a slot text of 251 characters.
    QByteArray hostile = PageSetupRecord({9, {}, true});
    // Per slot: margin 8, text length 4, the 6 characters of a text like Slot 0 in 12 bytes, the
    // font, alignment 4 and colour 4. With no part bytes stored, the count lies directly before
    // the slots.
    const qsizetype slotBytes = 4 * (8 + 4 + 2 * 6 + LogFont_struct::kRecordBytes + 4 + 4);
    const qsizetype countPos = hostile.size() - slotBytes - 4;
    // Guards the offset: an empty list has count 0, so other bytes here mean that the sizes above
    // no longer match PageSetupRecord.
    ASSERT_EQ(hostile.mid(countPos, 4), QByteArray(4, '\0'));
    // Taken low byte first, this is 2147483647, the largest signed 32-bit value.
    hostile.replace(countPos, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    CBinIStream hin(hostile);
    EXPECT_FALSE(m_Setup->Read(hin));
    EXPECT_EQ(m_Setup->GetTitle(), QStringLiteral("Kept"));

    CDataBase db;
    auto* s = Make<CDB_PageSetup>(db, "CDB_PageSetup", "S");
    // Set directly because SetText cuts at 250 characters. Read refuses 251 and takes 250, so its
    // limit matches the setter's.
    s->m_arSlots[0].m_Text = QString(251, u'x');
    CBinIStream lin(RecordOf(*s));
    EXPECT_FALSE(m_Setup->Read(lin));
    s->m_arSlots[0].m_Text = QString(250, u'x');
    CBinIStream okIn(RecordOf(*s));
    EXPECT_TRUE(m_Setup->Read(okIn));
}

TEST_F(PageSetupTest, ProductFamilySwitchesDecideFirst)
{
    for (int i = 0; i < 14; ++i)
        EXPECT_TRUE(m_Setup->IsFieldShown(i)) << i;
    EXPECT_FALSE(m_Setup->IsFieldShown(14));
    EXPECT_FALSE(m_Setup->IsFieldShown(-1));

    struct Case {
        ProductCategory off;
        std::vector<int> hidden;
    };
    // DpcBcv governs parts 4 and 6. ControlValve and Picv share part 5, so neither hides it alone
    // and their lists are empty.
    const Case cases[] = {
        {ProductCategory::AirVentSeparator, {0}}, {ProductCategory::PressureMaintenance, {1}},
        {ProductCategory::DpController, {3}},     {ProductCategory::DpcBcv, {4, 6}},
        {ProductCategory::Trv, {7}},              {ProductCategory::Hub, {8}},
        {ProductCategory::ControlValve, {}},      {ProductCategory::Picv, {}},
    };
    for (const Case& c : cases) {
        AppServices().SetProductCategorySwitch(c.off, 0);
        for (int i = 0; i < 14; ++i) {
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), i) != c.hidden.end();
            EXPECT_EQ(m_Setup->IsFieldShown(i), !hidden) << "family " << int(c.off) << " part " << i;
        }
        // Keeps one family off at a time. Otherwise ControlValve would still be off in the Picv
        // turn, and part 5 would be hidden against its empty list.
        AppServices().SetProductCategorySwitch(c.off, 1);
    }
    // Control valves: either family lets the stored flag decide; both off hide the list.
    AppServices().SetProductCategorySwitch(ProductCategory::ControlValve, 0);
    EXPECT_TRUE(m_Setup->IsFieldShown(5));
    AppServices().SetProductCategorySwitch(ProductCategory::Picv, 0);
    EXPECT_FALSE(m_Setup->IsFieldShown(5));
    // With Picv offered again the switches no longer hide part 5, so the next result comes from
    // the stored flag.
    AppServices().SetProductCategorySwitch(ProductCategory::Picv, 1);
    m_Setup->m_arParts[5] = 0;
    EXPECT_FALSE(m_Setup->IsFieldShown(5));
    // A family that is offered leaves the stored flag to decide.
    m_Setup->m_arParts[2] = 0;
    m_Setup->m_arParts[8] = 0;
    EXPECT_FALSE(m_Setup->IsFieldShown(2));
    EXPECT_FALSE(m_Setup->IsFieldShown(8));
}

TEST_F(PageSetupTest, SettersMarkEveryChange)
{
    LogFont_struct bold;
    bold.lfWeight = 700;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The first call of a step must change something. The different first page starts off, so its
    // on step has to come before its off step.
    const Step steps[] = {
        {"title", [&] { m_Setup->SetTitle(QStringLiteral("T")); }},
        {"option", [&] { m_Setup->SetOption(1, 3); }},
        {"logo", [&] { m_Setup->SetLogo(false); }},
        {"first-page logo", [&] { m_Setup->SetFirstPageLogo(false); }},
        {"first page different on", [&] { m_Setup->SetFirstPageDifferent(true); }},
        {"first page different off", [&] { m_Setup->SetFirstPageDifferent(false); }},
        {"margin", [&] { m_Setup->SetMargin(2, 0.02); }},
        {"text", [&] { m_Setup->SetText(1, QStringLiteral("Footer")); }},
        {"font", [&] { m_Setup->SetFont(3, bold); }},
        {"alignment", [&] { m_Setup->SetAlignment(0, 2); }},
        {"colour", [&] { m_Setup->SetFontColor(0, 0xFF); }},
    };
    for (const Step& s : steps) {
        m_DB.ResetChanged();
        s.change();
        EXPECT_TRUE(m_DB.IsChanged()) << s.what;
        m_DB.ResetChanged();
        s.change(); // the same value again is no change
        EXPECT_FALSE(m_DB.IsChanged()) << s.what;
    }
    EXPECT_FALSE(m_Setup->IsFirstPageDifferent());
    EXPECT_EQ(m_Setup->GetFont(3).lfWeight, 700);

    // Limits, and indexes out of range.
    m_Setup->SetTitle(QString(45, u'a'));
    EXPECT_EQ(m_Setup->GetTitle().size(), 39);
    m_DB.ResetChanged();
    m_Setup->SetTitle(QString(46, u'a')); // the same 39 characters
    EXPECT_FALSE(m_DB.IsChanged());
    m_Setup->SetText(0, QString(300, u'b'));
    EXPECT_EQ(m_Setup->GetText(0).size(), 250);
    m_DB.ResetChanged();
    // Options end at index 2, slots at 3. Setters given an index outside that range change nothing
    // and leave no mark; the getters below answer 0 or an empty text.
    m_Setup->SetOption(3, 1);
    m_Setup->SetMargin(4, 1);
    m_Setup->SetText(-1, QStringLiteral("x"));
    m_Setup->SetFontColor(4, 1);
    EXPECT_FALSE(m_DB.IsChanged());
    EXPECT_EQ(m_Setup->GetOption(3), 0);
    EXPECT_EQ(m_Setup->GetText(4), QString());
}

TEST_F(PageSetupTest, CopyTo)
{
    m_Setup->SetString(QStringLiteral("Source text"));
    m_Setup->SetPreset(4);
    m_Setup->SetTitle(QStringLiteral("Copied"));
    m_Setup->SetOption(0, 5);
    m_Setup->SetFirstPageLogo(false);
    m_Setup->m_arInfo[0] = 0;
    m_Setup->m_arParts[13] = 0;
    m_Setup->SetText(2, QStringLiteral("Header"));
    m_Setup->SetFontColor(2, 0xABCDEF);

    CDataBase db;
    auto* target = Make<CDB_PageSetup>(db, "CDB_PageSetup", "TARGET");
    target->SetString(QStringLiteral("Target text"));
    // On in the target and off in the source, so the copy has to clear a flag as well as set
    // values.
    target->SetFirstPageDifferent(true);
    db.ResetChanged();
    m_Setup->CopyTo(target);
    EXPECT_TRUE(db.IsChanged());
    EXPECT_EQ(target->GetStoredText(), QStringLiteral("Target text"));
    EXPECT_TRUE(target->IsSame(m_Setup));
    EXPECT_EQ(target->GetTitle(), QStringLiteral("Copied"));
    EXPECT_FALSE(target->IsFirstPageDifferent());
    EXPECT_FALSE(target->IsFirstPageLogo());
    EXPECT_EQ(target->GetOption(0), 5);
    EXPECT_FALSE(target->IsInfoShown(0));
    EXPECT_EQ(target->m_arParts[13], 0);
    EXPECT_EQ(target->GetText(2), QStringLiteral("Header"));
    EXPECT_EQ(target->GetFontColor(2), 0xABCDEF);

    db.ResetChanged();
    m_Setup->CopyTo(target);
    EXPECT_FALSE(db.IsChanged());

    // Only the first-page-different flag differs, and it is cleared: still a change.
    target->SetFirstPageDifferent(true);
    db.ResetChanged();
    m_Setup->CopyTo(target);
    EXPECT_TRUE(db.IsChanged());
    // A null target must be accepted; the check is simply that the call returns.
    m_Setup->CopyTo(nullptr);
}
