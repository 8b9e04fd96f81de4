// The stored font record of page headers and footers.

#include "catalogue/logfont.h"

#include "core/binstream.h"

#include <gtest/gtest.h>

namespace {

// The negative height and the escapement above 255 need more than one byte to come back right;
// fields not set here keep their defaults.
LogFont_struct Sample()
{
    LogFont_struct lf;
    lf.lfHeight = -16;
    lf.lfWidth = 7;
    lf.lfEscapement = 900;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfCharSet = 238;
    lf.lfPitchAndFamily = 0x22; // variable pitch, sans serif
    lf.lfFaceName = QStringLiteral("DejaVu Sans");
    return lf;
}

} // namespace

TEST(LogFontRecord, RecordLayout)
{
    const LogFont_struct def;
    EXPECT_EQ(def.lfHeight, 12);
    EXPECT_EQ(def.lfFaceName, QStringLiteral("Arial"));

    CBinOStream out;
    Sample().Write(out);
    const QByteArray bytes = out.Data();
    // Five 4-byte integers fill bytes 0 to 19, eight single bytes 20 to 27, and 32 UTF-16 units of
    // the name 28 to 91, which makes 92 bytes.
    ASSERT_EQ(bytes.size(), LogFont_struct::kRecordBytes);
    EXPECT_EQ(bytes.left(4), QByteArray("\xF0\xFF\xFF\xFF", 4)); // -16, little-endian
    EXPECT_EQ(quint8(bytes[20]), 1);                               // italic
    EXPECT_EQ(quint8(bytes[23]), 238);                             // character set
    EXPECT_EQ(bytes.mid(28, 4), QByteArray("D\0e\0", 4));
    // "DejaVu Sans" has 11 characters, or 22 bytes, so its terminator starts at byte 50.
    EXPECT_EQ(bytes.mid(28 + 22, 2), QByteArray("\0\0", 2)); // terminator after the name

    LogFont_struct back;
    CBinIStream in(bytes);
    ASSERT_TRUE(back.Read(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back, Sample());

    // A name of 32 units without terminator keeps 31; writing never loses the terminator.
    QByteArray full = bytes;
    for (int i = 0; i < 32; ++i) {
        full[28 + 2 * i] = 'x';
        full[29 + 2 * i] = 0;
    }
    CBinIStream fin(full);
    ASSERT_TRUE(back.Read(fin));
    EXPECT_EQ(back.lfFaceName, QString(31, u'x'));

    // One byte short of the 92, so Read has to refuse the record without touching the target.
    CBinIStream shortIn(bytes.left(91));
    EXPECT_FALSE(back.Read(shortIn));
    EXPECT_EQ(back.lfFaceName, QString(31, u'x')); // unchanged
}

TEST(LogFontRecord, LegacyFormNarrowFaceName)
{
    CBinOStream out;
    out.WriteI32(-13);
    // The fourth of these integers is the weight; the three before it stay 0.
    for (int i = 0; i < 4; ++i)
        out.WriteI32(i == 3 ? 400 : 0);
    for (int i = 0; i < 8; ++i)
        out.WriteU8(0);
    // The legacy name takes 32 single bytes, padded with zeros, and 0xE9 must come back as U+00E9.
    QByteArray face("Courier New\xE9");
    face.resize(32, '\0');
    out.WriteBytes(face);
    // Reading this byte next proves that Read took exactly 20 + 8 + 32 = 60 bytes and not the 92
    // of the wide form.
    out.WriteU8(0x77); // the next field
    CBinIStream in(out.Data());
    in.SetLegacy(true);
    LogFont_struct lf;
    ASSERT_TRUE(lf.Read(in));
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfFaceName, QStringLiteral("Courier New\u00E9"));
    quint8 next = 0;
    ASSERT_TRUE(in.ReadU8(next));
    EXPECT_EQ(next, 0x77);
}
