// A module's measured data: defaults, the values derived from the stored ones and the catalogue,
// the project record of every version, and the instrument's pipe and terminal-unit records.

#include "network_support.h"
#include "catalogue/valves.h"
#include "network/components/measdata.h"

#include <cmath>

using namespace network_test;

namespace {
using MD = CDS_HydroMod::CMeasData;

// The network fixture with a balancing valve "BV_LIN" whose Kv equals its setting from 0 to 4.
class MeasData : public NetworkTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first because the lines after it already use m_Catalogue and Add.
        NetworkTest::SetUp();
        // The last rows of the text pair a setting with its Kv: 0 gives 0, 2 gives 2, 4 gives 4.
        // With this line through the origin a test can choose a Kv by writing it as the opening.
        ReadObjects(m_Catalogue, QStringLiteral("new:CDB_ValveCharacteristic(VC_LIN)->\n{\n{\n0\n1\n}\n0\n0\n1\n0\\0\n2\\2\n4\\4\n}\n"));
        IDPTR ref;
        ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_RegulatingValve"), QStringLiteral("BV_LIN")));
        static_cast<CDB_RegulatingValve*>(ref.MP)->SetCharactID(QStringLiteral("VC_LIN"));
        // Checks that the valve finds its characteristic by ID. If it did not, the flow tests
        // would fail later with a less telling message.
        ASSERT_TRUE(static_cast<CDB_RegulatingValve*>(ref.MP)->GetValveCharacteristic());
        m_pHM = Add(nullptr, 1);
    }
    MD* New() { return m_pHM->CreateMeasData(); }
    CDS_HydroMod* m_pHM = nullptr;
};

// The fields of a record of the version, as the older writers wrote them; newer: m_Instrument 1
// (then the exchange records follow when the version has them).
QByteArray Record(int version, bool newer)
{
    // The stream has no field names or tags, so the order and width of these writes are the
    // format. Distinct values are used for many fields so that a reader that slips by one field
    // shows up in the checks.
    CBinOStream out;
    out.WriteU8(quint8(version));
    out.WriteI32(1000);             // m_MeasDateAndTime
    out.WriteI32(newer ? 1 : 0);    // m_Instrument
    out.WriteI32(MD::QMDp);         // m_QMType
    out.WriteI32(MD::InPrimary);    // m_Locate
    out.WriteI32(MD::Kvmode);       // m_Mode
    WriteBinString(out, QStringLiteral("BV_LIN"));
    for (double v : {2.5, 10000.0, 1.5})
        out.WriteDouble(v);
    // Versions up to 4 hold three temperatures, without sensor 0. Starting at 1 keeps each value
    // tied to its index: 11, 12 and 13 go to sensors 1 to 3, and m_dT[3] is 13 in every version.
    for (int i = version <= 4 ? 1 : 0; i < 4; ++i)
        out.WriteDouble(10.0 + i);
    // The two sensor indices, read back as m_UsedDTSensor: first 2, then 0.
    out.WriteI32(2);
    out.WriteI32(0);
    for (double v : {0.001, 3.0, 10.0})
        out.WriteDouble(v);
    // Two doubles that end with version 3. Versions 4 and later go straight on to the balancing
    // state.
    if (version <= 3)
        for (double v : {77.0, 88.0})
            out.WriteDouble(v);
    // The balancing state is a one-byte flag up to version 2 and a four-byte enum value
    // afterwards. A set flag is expected to read as ekelbmKelBalPlus.
    if (version <= 2)
        out.WriteU8(1);
    else
        out.WriteI32(MD::ekelbmForced);
    out.WriteU8(1);
    for (double v : {1.1, 2.2, 3.3, 4.4, 5.5, 0.002, 0.003})
        out.WriteDouble(v);
    // 990 differs from the 998.2 of a new record, so the density check proves that the fluid came
    // from the bytes and not from the constructor.
    CWaterChar wc;
    wc.SetDens(990.0);
    wc.Write(out);
    // A version 1 record stops at the fluid. For it the newer argument changes only m_Instrument,
    // since no exchange records follow.
    if (version >= 2) {
        out.WriteDouble(6.6);
        out.WriteDouble(7.7);
        // The exchange records lie between two plain doubles and have no marker of their own here.
        // The stored instrument is what tells whether they follow, and a wrong choice would shift
        // the 8.8 and the date.
        if (newer) {
            CHMXPipe distribution(nullptr), circuit(nullptr);
            distribution.SetLength(12.0);
            circuit.SetLength(3.0);
            distribution.Write(out);
            circuit.Write(out);
            CHMXTU unit;
            unit.SetDp(9000.0);
            unit.Write(out);
        }
        out.WriteDouble(8.8);
        if (version >= 3)
            out.WriteI32(2000);
    }
    return out.TakeData();
}
} // namespace

TEST_F(MeasData, ANewRecordIsWaterUnmeasuredWithEmptyExchangeRecords)
{
    const MD* md = New();
    // -273.15 degC, absolute zero, stands for a temperature that was not measured.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(md->m_dT[i], -273.15);
    EXPECT_EQ(md->m_UsedDTSensor[0], -1);
    EXPECT_EQ(md->m_UsedDTSensor[1], -1);
    EXPECT_EQ(md->m_WaterChar.GetAdditID(), QStringLiteral("WATER"));
    EXPECT_DOUBLE_EQ(md->m_WaterChar.GetDens(), 998.2);
    ASSERT_TRUE(md->GetDistribPipeX() && md->GetCircuitPipeX() && md->GetTermUnitX());
    EXPECT_EQ(md->GetDistribPipeX()->GetLoc(), CHMXPipe::epipeUnset);
    EXPECT_FALSE(md->GetTermUnitX()->IsAttached());
    EXPECT_EQ(md->GetMeasFlow(), 0.0);
    // Indices just past either end of the four sensors give the unmeasured value instead of
    // reading outside the array.
    EXPECT_EQ(md->GetT(4), -273.15);
    EXPECT_EQ(md->GetT(-1), -273.15);
    EXPECT_TRUE(md->GetIDPtr().IsEmpty());
    EXPECT_EQ(m_pHM->FindLastMeasData(), md);
}

TEST_F(MeasData, FlowOpeningPowerKvAndDesignDpFollowTheStoredValues)
{
    const double rho = 998.2;
    struct Case {
        const char* what;
        int instrument, mode;
        const char* pid;
        double kv, opening, dp, designQ;
        double flow, designDp;
        bool kvText;
    };
    // Kv is the flow in m3/h at 1 bar for water of density 1000. In SI units that becomes Kv /
    // 36000 * sqrt(Dp / rho), where 36000 is 3600 s/h times 10 from the pressure and density
    // units.
    const double kvFlow = 4.0 / 36000.0 * std::sqrt(20000.0 / rho); // 4.9735e-4
    // The characteristic turns opening 2 into Kv 2, so the flow is half that of Kv 4 at the same
    // Dp.
    const double charFlow = 2.0 / 36000.0 * std::sqrt(20000.0 / rho);
    // The same law solved for Dp. With 0.0005 m3/s and Kv 2 it is 998.2 * (18 / 2)^2, about 80854
    // Pa; with Kv 4 the factor is 4.5^2 and the result about 20214 Pa.
    const double designDp = rho * std::pow(36000.0 * 0.0005 / 2.0, 2);
    // The last three rows are the edges. A closed valve has Kv 0 and must give a design Dp of 0
    // rather than a division by zero, a missing Dp gives no flow, and a valve absent from the
    // catalogue gives zeros and an empty Kv text.
    const Case cases[] = {
        {"Kv mode", 1, MD::Kvmode, "", 4.0, 0.0, 20000.0, 0.0005, kvFlow, rho * std::pow(36000.0 * 0.0005 / 4.0, 2), true},
        {"catalogue valve", 1, MD::Kelmode, "BV_LIN", 0.0, 2.0, 20000.0, 0.0005, charFlow, designDp, true},
        {"closed valve", 1, MD::Kelmode, "BV_LIN", 0.0, 0.0, 20000.0, 0.0, 0.0, 0.0, true},
        {"no Dp", 1, MD::Kvmode, "", 4.0, 0.0, 0.0, 0.0, 0.0, 0.0, true},
        {"unknown valve", 1, MD::Kelmode, "NO_SUCH", 0.0, 2.0, 20000.0, 0.0005, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MD* md = New();
        md->m_Instrument = c.instrument;
        md->m_Mode = c.mode;
        md->m_KelPID = QLatin1String(c.pid);
        md->m_dKv = c.kv;
        md->m_dCurOpening = c.opening;
        // The measured flow and the design Dp are both expected from the same opening, so one Kv
        // per row serves both formulas.
        md->m_dDesignOpening = c.opening;
        md->m_dMeasDp = c.dp;
        md->m_dDesignQ = c.designQ;
        EXPECT_NEAR(md->GetMeasFlow(), c.flow, 1e-12);
        EXPECT_NEAR(md->GetDesignDp(), c.designDp, 1e-6);
        EXPECT_EQ(md->GetKvText().isEmpty(), !c.kvText);
    }
    // Pins the formula to a number worked out apart from it: sqrt(20000 / 998.2) is 4.476, times 4
    // / 36000.
    EXPECT_NEAR(kvFlow, 4.9735e-4, 1e-8);
}

TEST_F(MeasData, TheOlderInstrumentGivesItsFlowAndResultingOpening)
{
    MD* md = New();
    // With the instrument left at its default, the stored flow is returned as it is; no Kv or Dp
    // is set here.
    md->m_qf = 0.002;
    md->m_dKelBalOpeningResult = 2.7;
    md->m_dCurOpening = 1.0;
    EXPECT_EQ(md->GetMeasFlow(), 0.002);
    EXPECT_EQ(md->GetOpening(), 2.7);
    // The same record now answers with the current opening 1.0 instead of the balancing result
    // 2.7: the instrument alone selects the source.
    md->m_Instrument = MD::VANTRIX;
    EXPECT_EQ(md->GetOpening(), 1.0);
}

TEST_F(MeasData, PowerUsesTheDifferenceOfTheTwoSensors)
{
    MD* md = New();
    md->m_qf = 0.001;
    // By index the temperatures are 50 for sensor 0, 10 for sensor 1 and 70 for sensor 2, so each
    // pair in the table below has its own difference.
    md->m_dT[MD::DTSonHH] = 70.0;
    md->m_dT[MD::DTS2onDPS] = 50.0;
    md->m_dT[MD::DTS1onDPS] = 10.0;
    struct Case {
        int a, b;
        double power;
    };
    // Density times the specific heat of water, in J/(m3 K). At 0.001 m3/s and 20 K it gives about
    // 83489 W.
    const double rhoCp = 998.2 * 4182.0;
    // The pairs {2, 0} and {0, 2} expect the same positive power, so the order of the sensors does
    // not matter. A sensor paired with itself gives 0.
    const Case cases[] = {{2, 0, 0.001 * 20.0 * rhoCp}, {0, 2, 0.001 * 20.0 * rhoCp}, {2, 1, 0.001 * 60.0 * rhoCp}, {2, 2, 0.0}};
    for (const Case& c : cases) {
        md->m_UsedDTSensor[0] = c.a;
        md->m_UsedDTSensor[1] = c.b;
        EXPECT_NEAR(md->GetMeasPower(), c.power, 1e-6) << c.a << " " << c.b;
    }
    // An undefined sensor counts as -273.15 degC.
    md->m_UsedDTSensor[0] = -1;
    md->m_UsedDTSensor[1] = 2;
    EXPECT_NEAR(md->GetMeasPower(), 0.001 * (70.0 + 273.15) * rhoCp, 1e-6);
}

TEST_F(MeasData, RecordsOfEveryVersionRead)
{
    struct Expect {
        int version;
        bool newer;
        double t0;
        int balanced;
        qint32 balDate;
        double dpl;
        bool pipes; // exchange records read from the record
    };
    // The rows sit on both sides of each format change: the date and the enum state begin with
    // version 3, sensor 0 with version 5. Where a record lacks a field, the value of a new record
    // is expected.
    const Expect cases[] = {
        {1, true, -273.15, MD::ekelbmKelBalPlus, 0, 0.0, false}, {2, false, -273.15, MD::ekelbmKelBalPlus, 0, 8.8, false},
        {2, true, -273.15, MD::ekelbmKelBalPlus, 0, 8.8, true},  {3, true, -273.15, MD::ekelbmForced, 2000, 8.8, true},
        {4, true, -273.15, MD::ekelbmForced, 2000, 8.8, true},   {5, true, 10.0, MD::ekelbmForced, 2000, 8.8, true},
        {6, true, 10.0, MD::ekelbmForced, 2000, 8.8, true},      {6, false, 10.0, MD::ekelbmForced, 2000, 8.8, false},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(QStringLiteral("version %1 newer %2").arg(e.version).arg(e.newer).toStdString());
        MD* md = New();
        CBinIStream in(Record(e.version, e.newer));
        ASSERT_TRUE(md->Read(in));
        // Reaching the end exactly shows that the reader took neither too few nor too many bytes,
        // which field checks alone could miss for the last fields.
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(md->m_MeasDateAndTime, 1000);
        EXPECT_EQ(md->m_KelPID, QStringLiteral("BV_LIN"));
        EXPECT_EQ(md->m_dT[0], e.t0);
        EXPECT_EQ(md->m_dT[3], 13.0);
        EXPECT_EQ(md->m_UsedDTSensor[0], 2);
        EXPECT_EQ(md->m_dDesignDT, 10.0);
        EXPECT_EQ(md->m_eBalanced, e.balanced);
        EXPECT_TRUE(md->m_bKelBalMeasCompleted);
        EXPECT_EQ(md->m_DpPVKelBal, 5.5);
        EXPECT_EQ(md->m_qKelBal1, 0.003);
        EXPECT_DOUBLE_EQ(md->m_WaterChar.GetDens(), 990.0);
        EXPECT_EQ(md->m_dKelBalDistribDp, e.version >= 2 ? 6.6 : 0.0);
        EXPECT_EQ(md->m_dMeasDpl, e.dpl);
        EXPECT_EQ(md->m_KelBalDateAndTime, e.balDate);
        if (e.version == 1) {
            // Ends after the fluid: the exchange records stay as constructed.
            ASSERT_TRUE(md->GetDistribPipeX());
            EXPECT_EQ(md->GetDistribPipeX()->GetLength(), 0.0);
        } else if (!e.pipes) {
            // Reading a record without exchange data removes the distribution pipe made by the
            // constructor, while the circuit pipe stays. Callers must therefore test the pointer.
            EXPECT_FALSE(md->GetDistribPipeX());
            EXPECT_TRUE(md->GetCircuitPipeX());
        } else {
            ASSERT_TRUE(md->GetDistribPipeX() && md->GetCircuitPipeX() && md->GetTermUnitX());
            EXPECT_EQ(md->GetDistribPipeX()->GetLength(), 12.0);
            EXPECT_EQ(md->GetCircuitPipeX()->GetLength(), 3.0);
            EXPECT_EQ(md->GetTermUnitX()->GetDp(), 9000.0);
        }
    }
}

TEST_F(MeasData, BadRecordsAreRefused)
{
    QByteArray badVersion = Record(6, true);
    // The first byte is the version. Versions 1 to 6 are read, so 7 and 0 are the nearest values
    // outside the range.
    badVersion[0] = 7;
    QByteArray zero = Record(6, true);
    zero[0] = 0;
    // The fluid record (90 bytes of water) comes before two doubles, Dpl and the balancing date.
    QByteArray badFluid = Record(6, false);
    // 28 is the tail after the fluid: two doubles (16), Dpl (8) and the date (4). Going back 90
    // more reaches the first byte of the fluid record.
    const qsizetype fluidAt = badFluid.size() - 28 - 90;
    badFluid[fluidAt] = 9;
    // The distribution pipe (45 bytes without ID) comes before the circuit pipe and the unit.
    QByteArray badPipe = Record(6, true);
    // From the end back: 12 bytes for Dpl and the date, 21 for the unit, and two pipes of 45 each,
    // so the distribution pipe starts 123 bytes before the end.
    const qsizetype pipeAt = badPipe.size() - 12 - (1 + 8 + 8 + 4) - 2 * (1 + 4 + 4 + 32 + 4);
    badPipe[pipeAt] = 4;
    // Forty bytes end the record well before its fluid, in the middle of the plain fields.
    const QByteArray cut = Record(6, true).left(40);
    for (const QByteArray& bytes : {badVersion, zero, badFluid, badPipe, cut}) {
        MD* md = New();
        CBinIStream in(bytes);
        EXPECT_FALSE(md->Read(in));
    }
}

TEST_F(MeasData, RecordsRoundTripWithTheirExchangeRecords)
{
    for (bool newer : {false, true}) {
        SCOPED_TRACE(newer);
        MD* md = New();
        md->m_Instrument = newer ? MD::VANTRIX : MD::KORDEL;
        md->m_KelBalDateAndTime = 77;
        md->m_dMeasDpl = 1234.0;
        md->m_dT[0] = 21.5;
        md->GetDistribPipeX()->SetPipeID(QStringLiteral("STEEL_20"));
        md->GetDistribPipeX()->SetQ(0.0004);
        const char block[] = {1, 2, 3};
        // The circuit pipe takes three bytes of the block and the unit only two, so a mixed-up or
        // wrongly sized blob is noticed.
        md->GetCircuitPipeX()->SetBlob(block, 3);
        md->GetTermUnitX()->SetDp(8000.0);
        md->GetTermUnitX()->SetBlob(block, 2);
        CBinOStream out;
        md->Write(out);
        MD* back = New();
        CBinIStream in(out.TakeData());
        ASSERT_TRUE(back->Read(in));
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(back->m_KelBalDateAndTime, 77);
        EXPECT_EQ(back->m_dMeasDpl, 1234.0);
        EXPECT_EQ(back->m_dT[0], 21.5);
        // For the older instrument the pipe values set above are not stored, and reading leaves no
        // distribution pipe to compare.
        if (!newer) {
            EXPECT_FALSE(back->GetDistribPipeX());
            continue;
        }
        ASSERT_TRUE(back->GetDistribPipeX());
        EXPECT_EQ(back->GetDistribPipeX()->GetPipeID(), QStringLiteral("STEEL_20"));
        EXPECT_EQ(back->GetDistribPipeX()->GetQ(), 0.0004);
        EXPECT_EQ(back->GetCircuitPipeX()->GetBlob(), QByteArray(block, 3));
        EXPECT_EQ(back->GetTermUnitX()->GetDp(), 8000.0);
        EXPECT_EQ(back->GetTermUnitX()->GetBlob(), QByteArray(block, 2));
    }
}

TEST_F(MeasData, TheDumpNamesEveryMember)
{
    MD* md = New();
    md->m_Instrument = MD::VANTRIX;
    // Two flags joined match no single name, so the dump is expected to leave the text after
    // m_QMType empty.
    md->m_QMType = MD::QMDp | MD::QMTemp;
    md->m_Locate = MD::InSecondary;
    // Only the first of the two is set. The dump counts them from 1 and writes the remaining -1 as
    // undefined.
    md->m_UsedDTSensor[0] = 2;
    md->m_eBalanced = MD::ekelbmForced;
    // Removes the pipe to reach the dump's branch for a missing one, while the circuit pipe shows
    // the normal form.
    md->SetDistribPipeX(nullptr);
    CBinOStream out;
    md->DropData(out, 1);
    const QString text = QString::fromLatin1(out.Data());
    for (const char* expected :
         {"\tm_Instrument = VANTRIX\n", "\tm_QMType = \n", "\tm_Locate = InSecondary\n", "\tm_Mode = Kelmode\n",
          "\tm_UsedDTSensor = 1: DTSonHH; 2: undefined\n", "\tm_eBalanced = ekelbmForced\n",
          "\tm_bKelBalMeasCompleted = false\n", "\tDistribution pipe is not defined\n",
          "\tCircuit pipe = ID: ; Location: epipeOnDistribution; RLin: 0.000000;", "; Parent: unknown\n",
          "\tTerminal unit = Dp: ", "\tm_qKelBal1 (Kordel specific) = "})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    // The 24-character asctime form of the two times.
    const qsizetype at = text.indexOf(QStringLiteral("m_MeasDateAndTime = ")) + 20;
    // The 20 added above is the length of the searched label, so the distance to the line end is
    // the time text alone. The newline that asctime appends is not counted in the 24.
    EXPECT_EQ(text.indexOf(QLatin1Char('\n'), at) - at, 24);
}
