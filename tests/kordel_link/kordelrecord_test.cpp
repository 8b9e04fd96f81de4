// The older instrument's records as they go on the wire, and the fields of their data.

#include "kordel_link/kordel_link_support.h"
#include "instruments/kordel/link/kordelrecord.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Pins the exact records sent to the instrument and the helpers that build and parse their fields.
// Wire puts a command and its data through KordelRecord and then KordelRecordWire, which turns the
// data bytes into hex and adds the checksum. The expected strings are literal, so a change in
// padding, field order or letter case shows up as a different record. The data builders and
// parsers are also called directly with text that is too long, characters outside the instrument's
// set, a negative value and bad hex.
QByteArray Wire(quint8 command, const QByteArray& data = {})
{
    return KordelRecordWire(KordelRecord(command, data));
}

TEST(KordelRecord, WireFormsOfTheCommands)
{
    const KordelValve circuit = ExampleValve();
    // A wire record is a colon, then in hex the data length, two zero bytes, the command, the data
    // and a checksum that brings the byte sum to zero modulo 256. For the plant request 02 + 88 +
    // 33 + 30 = ED, so the checksum is 13.
    const struct {
        const char* what;
        QByteArray wire;
        QByteArray expected;
    } cases[] = {
        {"identify", Wire(kordel::CmdIdentify), ":000000857B"},
        {"plant request", Wire(kordel::CmdSendPlants, kordel::PlantRequestData()), ":02000088333013"},
        {"logged-data request", Wire(kordel::CmdSendLogs, kordel::LogRequestData()), ":03000089333033DE"},
        {"erase plants", Wire(kordel::CmdErasePlants), ":000000867A"},
        {"erase logs", Wire(kordel::CmdEraseLogs), ":0000008779"},
        {"module PV_Pump", Wire(kordel::CmdModuleStart, KordelModuleData(QStringLiteral("PV_Pump"))),
         ":0B00009150565F50756D70202020005D"},
        {"replace A", Wire(kordel::CmdReplacePlant, KordelReplaceData(QStringLiteral("A"))),
         ":1500009341" + QByteArray(40, '0') + "17"},
        {"header Test, water at 20 degrees",
         Wire(kordel::CmdProjectHeader, KordelHeaderData(QStringLiteral("Test"), QStringLiteral("WATER"),
                                                         KordelNumber(20, 2), KordelNumber(0, 2))),
         ":380000900154657374" + QByteArray(34, '0')
             + "57415445522020202020200032302E3030202020202000302E30302020202020200046"},
        {"valve Circ1", Wire(kordel::CmdValve, KordelValveData(circuit)),
         ":370000920000050143697263312020202020004B42562020202020202020203135202020203336302E30302020202000322E35302020"
         "2020202000CA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.wire, c.expected) << c.what;
}

TEST(KordelRecord, EveryRecordSumsToZeroAndHasItsLength)
{
    // 255 is the largest length that the one-byte field can state.
    for (int n : {0, 1, 55, 255}) {
        const QByteArray wire = Wire(0x92, QByteArray(n, char(0xA7)));
        // Colon 1, length 2, zero bytes 4, command 2 and checksum 2 make 11 characters; 55 data
        // bytes therefore give 121.
        ASSERT_EQ(wire.size(), 11 + 2 * n);
        quint8 sum = 0;
        // Starts behind the colon and includes the checksum.
        for (int i = 1; i < wire.size(); i += 2)
            sum = quint8(sum + wire.mid(i, 2).toUInt(nullptr, 16));
        EXPECT_EQ(sum, 0) << n;
        EXPECT_EQ(wire, wire.toUpper());
    }
}

// A prepared record has its nine-character head in hex already but its data still raw, and the raw
// byte count must match the length field.
TEST(KordelRecord, MalformedPreparedRecordsGiveNoWire)
{
    EXPECT_TRUE(KordelRecordWire(":020000883").isEmpty());   // one data byte short
    EXPECT_TRUE(KordelRecordWire(":02000088333").isEmpty()); // one too many
    EXPECT_EQ(KordelRecordWire(":02000088" "30"), QByteArray(":02000088333013")); // the raw bytes '3' and '0'
    EXPECT_EQ(KordelRecordWire(":00000085"), QByteArray(":000000857B"));
    EXPECT_TRUE(KordelRecordWire("000000085").isEmpty());  // no colon
    EXPECT_TRUE(KordelRecordWire(":0G000085").isEmpty());  // no hex length
    EXPECT_TRUE(KordelRecordWire(QByteArray()).isEmpty());
}

TEST(KordelRecord, CharactersTheInstrumentCannotShowTravelAsQuestionMarks)
{
    const QByteArray data = KordelModuleData(QString::fromUtf8("\u0141\u00FC\u20AC_A"));
    EXPECT_EQ(data.left(4), QByteArray("?\xFC?_"));
    EXPECT_EQ(data[4], 'A');
    // The name field is ten characters padded with spaces, then the terminator.
    EXPECT_EQ(data[10], '\0');
    // A name longer than the field: cut, the field still terminated.
    const QByteArray cut = KordelReplaceData(QString(30, u'N'));
    EXPECT_EQ(cut, QByteArray(20, 'N') + '\0');
}

TEST(KordelRecord, NumbersKeepTheDotUnderACommaLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(KordelNumber(20, 2), QStringLiteral("20.00"));
    EXPECT_EQ(KordelNumber(0.35, 3), QStringLiteral("0.350"));
    QLocale::setDefault(before);
}

TEST(KordelRecord, NegativePresettingTravelsAsZero)
{
    KordelValve valve;
    valve.presetting = -3;
    // The last 11 bytes of the 55-byte valve data hold the presetting: ten characters and the
    // terminator.
    EXPECT_EQ(KordelValveData(valve).mid(44, 11), QByteArray("0.00       ").left(10) + '\0');
}

TEST(KordelRecord, HexBytesAndWidenedBytes)
{
    EXPECT_EQ(ParseHexBytes(u"0105FF", 3), 0x0105FFu);
    EXPECT_EQ(ParseHexBytes(u"01", 2), 0u);  // too short
    EXPECT_EQ(ParseHexBytes(u"0X", 1), 0u);  // no hex
    // The literal is split because \xE9A would be read as one hex escape.
    EXPECT_EQ(BytesToText("\xFC\xE9""A", 3), QString::fromUtf8("\u00FC\u00E9A")); // never UTF-8
    EXPECT_EQ(BytesToText("AB\0C", -1), QStringLiteral("AB"));
}

} // namespace
