/*
 * Tests four special kinds of control valve, each tied by ID to a characteristic of its own class
 * that answers most of its queries. The fixture first reads the characteristics, then one or two
 * valves of each kind that refer to them. The tests then ask for flows, settings and pressure
 * differences, change references through key lines, and send the valves through text and binary
 * form. Failed numeric queries are expected to answer -1. Technical parameters are absent until a
 * test creates them, and one query depends on them.
 */
#include "catalogue/controlprops.h"
#include "catalogue/cvkinds.h"
#include "catalogue/specialchar.h"
#include "catalogue/techparams.h"
#include "core/classfactory.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/units.h"
#include "catalogue_support.h"

#include <cstdint>

namespace {

// The project's technical parameters as the product database holds them in "PARAM_TECH".
class CTestTechParams : public CData, public ITechParams {
    TV_DECLARE_CLASS(CTestTechParams)
public:
    CTestTechParams(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    std::int32_t GetCvUseDpCPBand() const override { return 0; }
    // Answers from the field, so a test can change the value between two queries on the same
    // object.
    double GetDpCBCVDpcmin() const override { return m_dDpcmin; }
    // Zero counts as not set: GetDpExcess answers -1 for it.
    double m_dDpcmin = 0;
};
TV_IMPLEMENT_CLASS(CTestTechParams)

const char* const kKindChars = R"(new:CDB_PICVCharacteristic(PICV_CURVE)->CV_SUPPORT
{
{
{
0
1
}
0
0
1
0\0.5
4\2
}
1.5
20000
0.0005
2
1\0.0001\15000
3\0.0004\25000
}
new:CDB_PICVCharacteristic(PICV_PLAIN)->CV_SUPPORT
{
{
{
0
0
}
0
0
1
0\0.5
4\2
}
3.6
20000
0.002
0
}
new:CDB_ThermoCharacteristic(THERMO)->CV_SUPPORT
{
{
{
1
1
}
0
0
1
1\0.1
6\0.9
}
1\0.05
6\0.45
}
new:CDB_FLCVCharacteristic(FLCV)->CV_SUPPORT
{
{
{
0
1
}
0
0
1
1\0.5
4\2
}
7
10000
0.0001
0.0003
20000
0.0002
0.0005
1\0.0001
4\0.0006
}
// the controller's rise is 30 kPa over the whole flow range
new:CDB_Curve(DPK_CURVE)->CV_SUPPORT
{
1
0.0001\30000
0.0004\30000
}
new:CDB_Curve(KVC_CURVE)->CV_SUPPORT
{
1
1\0.5
5\3
}
new:CDB_DpCBCVCharacteristic(DPCBCV)->CV_SUPPORT
{
{
{
0
0
}
0
0
1
1\0.5
5\3
}
3
0.0001
0.0004
5000
DPK_CURVE
KVC_CURVE
}
new:CTableSet(PICVACTSET_TAB)->ROOT_TABLE
{
"PICV sets"
}
new:CTableSet(CVACTSET_TAB)->ROOT_TABLE
{
"Sets"
}
)";

// A kind's body: the control valve's block, then the kind's own lines.
QString KindObject(const char* cls, const char* ID, const char* table, const CvFields& f, const QString& own)
{
    // The header names class, ID and parent table and opens the outer block. The own lines must
    // come in the order the class reads them, so a kind with a description passes two lines in one
    // string. Only the header goes through arg, so a percent sign in the own lines stays as it is.
    return QStringLiteral("new:%1(%2)->%3\n{\n").arg(QLatin1String(cls), QLatin1String(ID), QLatin1String(table)) +
           ControlValveBlock(f) + own + QStringLiteral("\n}\n");
}

// Gives each test the catalogue with six valves: PICV_C with and PICV_P without a Qmax curve, one
// TRV, one FLCV_V, and DPCBCV_V with and DPCBCV_NONE without a characteristic.
class KindsTest : public CvCatalogue {
protected:
    void SetUp() override
    {
        // Has to come first: it creates CV_SUPPORT, CP_CV, VC_CURVE and the valve tables that the
        // objects below name.
        CvCatalogue::SetUp();
        // The factory is one instance shared by all tests of the process, so from the second test
        // on the class is already registered.
        if (!CClassFactory::Instance().IsRegistered(QStringLiteral("CTestTechParams")))
            CClassFactory::Instance().Register(QStringLiteral("CTestTechParams"), &CTestTechParams::NewObject);
        ReadObjects(db, QString::fromUtf8(kKindChars));
        CvFields f;
        // The same fields serve all valves in turn. CP_CV stays set throughout, while the plain
        // characteristic is VC_CURVE for the flow-limited valve alone and is reset before the last
        // two are built.
        f.ctrlPropID = QStringLiteral("CP_CV");
        QString text = KindObject("CDB_PIControlValve", "PICV_C", "PICTRLVALV_TAB", f, QStringLiteral("PICV_CURVE"));
        text += KindObject("CDB_PIControlValve", "PICV_P", "PICTRLVALV_TAB", f, QStringLiteral("PICV_PLAIN"));
        text += KindObject("CDB_ThermostaticValve", "TRV", "TRVALV_TAB", f, QStringLiteral("THERMO\n\"IDS_TRV_DESC\""));
        f.charactID = QStringLiteral("VC_CURVE");
        text += KindObject("CDB_FlowLimitedControlValve", "FLCV_V", "CTRLVALV_TAB", f, QStringLiteral("FLCV\n\"IDS_FLCV\""));
        f.charactID = QStringLiteral("NO_ID");
        text += KindObject("CDB_DpCBCValve", "DPCBCV_V", "DPCBALCTRLVALV_TAB", f, QStringLiteral("DPCBCV"));
        text += KindObject("CDB_DpCBCValve", "DPCBCV_NONE", "DPCBALCTRLVALV_TAB", f, QStringLiteral("NO_ID"));
        ReadObjects(db, text);
    }

    // The first call creates the parameter object and later ones change it in place. A test that
    // needs it absent must therefore query before calling this. The cast relies on the ID being
    // used for this class alone.
    void SetDpcmin(double v)
    {
        IDPTR ref = db.Get(QStringLiteral("PARAM_TECH"));
        if (!ref.MP) {
            ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CTestTechParams"), QStringLiteral("PARAM_TECH")));
        }
        static_cast<CTestTechParams*>(ref.MP)->m_dDpcmin = v;
    }
};

TEST_F(KindsTest, KindSlotsAndCharacteristics)
{
    auto* picv = Get<CDB_PIControlValve>("PICV_C");
    auto* trv = Get<CDB_ThermostaticValve>("TRV");
    auto* flcv = Get<CDB_FlowLimitedControlValve>("FLCV_V");
    auto* dpcbcv = Get<CDB_DpCBCValve>("DPCBCV_V");
    ASSERT_TRUE(picv && trv && flcv && dpcbcv);
    // Three kinds answer both questions with their own characteristic. The flow-limited valve has
    // two separate references: VC_CURVE from the control valve's block and FLCV from its own line.
    const struct {
        CDB_ControlValve* cv;
        bool pi, trv, fl, dpcb;
        const char* valveChar;
        const char* characteristic;
    } cases[] = {
        {picv, true, false, false, false, "PICV_CURVE", "PICV_CURVE"},
        {trv, false, true, false, false, "THERMO", "THERMO"},
        {flcv, false, false, true, false, "VC_CURVE", "FLCV"},
        {dpcbcv, false, false, false, true, "DPCBCV", "DPCBCV"},
    };
    for (const auto& c : cases) {
        const QString name = c.cv->GetClassName();
        // The control properties say "control valve", yet only the plain class answers so.
        EXPECT_FALSE(c.cv->IsCv()) << qPrintable(name);
        EXPECT_FALSE(c.cv->IsBCv()) << qPrintable(name);
        EXPECT_EQ(c.cv->IsPICv(), c.pi) << qPrintable(name);
        EXPECT_EQ(c.cv->IsTrv(), c.trv) << qPrintable(name);
        EXPECT_EQ(c.cv->IsFLCv(), c.fl) << qPrintable(name);
        EXPECT_EQ(c.cv->IsDpCBCv(), c.dpcb) << qPrintable(name);
        EXPECT_EQ(c.cv->GetValveCharacteristic(), db.Get(QLatin1String(c.valveChar)).MP) << qPrintable(name);
        EXPECT_EQ(c.cv->GetCharacteristic(), db.Get(QLatin1String(c.characteristic)).MP) << qPrintable(name);
        EXPECT_TRUE(c.cv->CrossCheck()) << qPrintable(name);
        // A characteristic lists the IDs of the valves that refer to it, so the reference must be
        // entered on both sides.
        EXPECT_TRUE(db.Get(QLatin1String(c.characteristic)).MP->GetOwners().contains(c.cv->GetID())) << qPrintable(name);
    }
    // Kvs from the slot-38 characteristic of each class.
    EXPECT_DOUBLE_EQ(picv->GetKvs(), 2);
    // The stored Kvs is 2.5 for all of them, yet the last value of the characteristic's curve
    // wins. For the flow-limited valve that is the 3.15 of VC_CURVE, not the 2 of FLCV.
    EXPECT_DOUBLE_EQ(trv->GetKvs(), 0.9);
    EXPECT_DOUBLE_EQ(flcv->GetKvs(), 3.15);
    EXPECT_EQ(picv->GetActrSetTab(), db.Get("PICVACTSET_TAB").MP);
    EXPECT_EQ(trv->GetActrSetTab(), db.Get("CVACTSET_TAB").MP);
}

TEST_F(KindsTest, PicvWithQmaxAndDpminCurve)
{
    auto* picv = Get<CDB_PIControlValve>("PICV_C");
    ASSERT_TRUE(picv);
    const CDB_PICVCharacteristic* ch = picv->GetPICVCharacteristic();
    ASSERT_TRUE(ch && ch->GetQmaxDpminCurve());
    // The body does hold 20000 for Fc, but with a Qmax curve present it is not given out. PICV_P,
    // which has no such curve, answers 20000.
    EXPECT_EQ(picv->GetFc(), -1.0);
    EXPECT_DOUBLE_EQ(picv->GetKvd(), 1.5);
    EXPECT_DOUBLE_EQ(picv->GetQmax(), 0.0005);
    // The largest setting is that of the last Qmax point, 3, although the Kv curve of the same
    // characteristic runs to 4.
    EXPECT_DOUBLE_EQ(picv->GetMaxSetting(), 3);
    // 0.0002 lies between the curve's 0.0001 at setting 1 and 0.0004 at setting 3, so both the
    // setting and its pressure, 15000 to 25000, must fall inside those ends.
    const double q = 0.0002;
    const double s = ch->GetSettingForQmax(q);
    ASSERT_GT(s, 1);
    ASSERT_LT(s, 3);
    // The expected value is read from column 1 of the same curve at the setting found, so the
    // check does not depend on how values between points are worked out.
    EXPECT_DOUBLE_EQ(picv->GetDpmin(q, 1000), ch->GetQmaxDpminCurve()->GetY(s, 1));
    EXPECT_GT(picv->GetDpmin(q, 1000), 15000);
    EXPECT_LT(picv->GetDpmin(q, 1000), 25000);
    EXPECT_DOUBLE_EQ(picv->GetPresetting(q, 1000, 1e-6), s);
    // Above what the curve reaches but within Qmax: the largest setting; above Qmax: -1.
    EXPECT_DOUBLE_EQ(picv->GetPresetting(0.00045, 1000, 1e-6), 3);
    EXPECT_EQ(picv->GetPresetting(0.0006, 1000, 1e-6), -1.0);
    EXPECT_EQ(picv->GetDpmin(0.0006, 1000), -1.0);
}

TEST_F(KindsTest, PicvWithoutCurve)
{
    auto* picv = Get<CDB_PIControlValve>("PICV_P");
    ASSERT_TRUE(picv);
    EXPECT_DOUBLE_EQ(picv->GetFc(), 20000);
    // 0.001 m3/s = 3.6 m3/h through a Kvd of 3.6 loses one bar, then Fc on top.
    EXPECT_DOUBLE_EQ(picv->GetDpmin(0.001, 1000), 120000);
    // Without a Qmax curve the limit comes from the Kv curve, whose last point is at setting 4.
    EXPECT_DOUBLE_EQ(picv->GetMaxSetting(), 4);
    // Fully open at Fc the valve passes Kv 2 at 0.2 bar: about 0.000248 m3/s.
    EXPECT_DOUBLE_EQ(picv->GetPresetting(0.0015, 1000, 1e-6), 4);
    const double s = picv->GetPresetting(0.0001, 1000, 1e-6);
    EXPECT_GT(s, 0);
    EXPECT_LT(s, 4);
    double qAtS = 0;
    // The way back: the flow at the setting found, with Fc across the valve, must be the flow
    // asked for.
    ASSERT_TRUE(picv->GetPICVCharacteristic()->GetFlow(&qAtS, 20000, s, 1000, 1e-6, 0));
    EXPECT_NEAR(qAtS, 0.0001, 1e-7);

    // Without characteristic every answer is -1.
    picv->SetPICVCharID(QStringLiteral("NO_ID"));
    for (double v : {picv->GetKvd(), picv->GetQmax(), picv->GetFc(), picv->GetMaxSetting(), picv->GetDpmin(0.001, 1000),
                     picv->GetPresetting(0.001, 1000, 1e-6)})
        EXPECT_EQ(v, -1.0);
}

TEST_F(KindsTest, DescriptionsAndKeyLines)
{
    ScopedIdsTab ids({{"IDS_TRV_DESC", "Radiator valve, straight"}});
    auto* trv = Get<CDB_ThermostaticValve>("TRV");
    auto* flcv = Get<CDB_FlowLimitedControlValve>("FLCV_V");
    ASSERT_TRUE(trv && flcv);
    EXPECT_EQ(trv->GetRawDescription(), "IDS_TRV_DESC");
    EXPECT_EQ(trv->GetDescription(), "Radiator valve, straight");
    EXPECT_EQ(flcv->GetDescription(), "IDS_FLCV"); // no translation: the key itself

    // The rows run on one valve and build on each other. Each description is the state after its
    // line, so the unknown key must leave the empty text of the row before. The last row also
    // clears the characteristic for the checks after the loop.
    const struct {
        const char* line;
        bool known;
        const char* description;
    } cases[] = {
        {"CDB_ThermostaticValve::Description=\"IDS_OTHER\"", true, "IDS_OTHER"},
        {"CDB_ThermostaticValve::Description=\"", true, ""},
        {"CDB_ThermostaticValve::Description=", true, ""},
        {"CDB_ThermostaticValve::Colour=red", false, ""},
        {"CDB_ThermostaticValve::ThermoCharID=NO_ID", true, ""},
    };
    for (const auto& c : cases) {
        QString line = QString::fromLatin1(c.line);
        EXPECT_EQ(trv->SetKeyValue(line), c.known) << c.line;
        EXPECT_EQ(trv->GetRawDescription(), QLatin1String(c.description)) << c.line;
    }
    EXPECT_EQ(trv->GetThermoCharacteristic(), nullptr);
    // Clearing the reference must also take the valve off the characteristic's list of owners.
    EXPECT_FALSE(db.Get("THERMO").MP->GetOwners().contains("TRV"));

    // Lines of another class go down the chain.
    QString kvs = QStringLiteral("CDB_ControlValve::Kvs=0.63");
    EXPECT_TRUE(flcv->SetKeyValue(kvs));
    // The line changes the stored value only; GetKvs goes by the characteristic while there is
    // one.
    EXPECT_DOUBLE_EQ(flcv->GetStoredKvs(), 0.63);
    QString id = QStringLiteral("CDB_FlowLimitedControlValve::FLCVCharID=NO_ID");
    EXPECT_TRUE(flcv->SetKeyValue(id));
    EXPECT_EQ(flcv->GetFLCVCharacteristic(), nullptr);
    // The two references are independent: clearing the valve's own one leaves the control valve's
    // in place.
    EXPECT_EQ(flcv->GetValveCharacteristic(), db.Get("VC_CURVE").MP);

    // The base has no characteristic, so the 5000 can only come from the DPCBCV named in the
    // derived body.
    ReadObjects(db, QStringLiteral("new:CDB_DpCBCValve(DPCBCV_KID)->DPCBALCTRLVALV_TAB\nInherited(DPCBCV_NONE)\n{\n"
                                   "CDB_DpCBCValve::DPCBCVCharID=DPCBCV\n}\n}\n"));
    auto* kid = Get<CDB_DpCBCValve>("DPCBCV_KID");
    ASSERT_TRUE(kid);
    EXPECT_DOUBLE_EQ(kid->GetDplmin(), 5000);
}

TEST_F(KindsTest, DpCBCValveQueries)
{
    auto* v = Get<CDB_DpCBCValve>("DPCBCV_V");
    auto* none = Get<CDB_DpCBCValve>("DPCBCV_NONE");
    ASSERT_TRUE(v && none);
    const double q = 0.0002;
    // 0.0002 m3/s is 0.72 m3/h; through a Kv of 3 that loses (0.72 / 3)^2 = 0.0576 bar, about 5760
    // Pa.
    const double dpOpen = CalcDpFromQKv(q, 3, 1000);
    EXPECT_DOUBLE_EQ(v->GetDpFullyOpen(q, 1000), dpOpen);
    // Zero flow or zero density gives no pressure loss to work out, hence -1 and not 0.
    EXPECT_EQ(v->GetDpFullyOpen(0, 1000), -1.0);
    EXPECT_EQ(v->GetDpFullyOpen(q, 0), -1.0);
    // The fully open loss, the controller's 30 kPa and the extra add up: about 5760 + 30000 + 2000
    // = 37760 Pa.
    EXPECT_NEAR(v->GetDpmin(q, 1000, 2000), dpOpen + 30000 + 2000, 1e-6);
    // A negative extra counts as none.
    EXPECT_DOUBLE_EQ(v->GetDpmin(q, 1000, -5000), v->GetDpmin(q, 1000, 0));
    // What the controller's 30 kPa leaves above the given pressure: 20000 for 10000, and -1 once
    // the given pressure is higher than the curve.
    EXPECT_NEAR(v->GetDpAbove(q, 10000), 20000, 1e-6);
    EXPECT_EQ(v->GetDpAbove(q, 40000), -1.0);
    // The open loss plus that remainder, about 25760 Pa; it fails in the same case.
    EXPECT_NEAR(v->GetDpReduced(q, 1000, 10000), dpOpen + 20000, 1e-6);
    EXPECT_EQ(v->GetDpReduced(q, 1000, 40000), -1.0);
    // The setting whose control-part Kv passes q at the 20 kPa above the set 10 kPa.
    const double s = v->GetSettingForQ(q, 1000, 10000);
    // 0.72 m3/h at 0.2 bar needs a Kv of about 1.61, which lies between 0.5 at setting 1 and 3 at
    // setting 5.
    EXPECT_GT(s, 1);
    EXPECT_LT(s, 5);
    // A set pressure equal to the controller's 30 kPa leaves nothing to drive the flow, so there
    // is no setting.
    EXPECT_EQ(v->GetSettingForQ(q, 1000, 30000), -1.0);
    EXPECT_DOUBLE_EQ(v->GetDplmin(), 5000);
    EXPECT_DOUBLE_EQ(v->GetQmax(), 0.0004);
    EXPECT_DOUBLE_EQ(v->GetMaxSetting(), 5);

    // Without characteristic: -1 everywhere, "x" for both ends of the range.
    for (double r : {none->GetDpFullyOpen(q, 1000), none->GetDpmin(q, 1000, 0), none->GetDplmin(), none->GetDpExcess(q),
                     none->GetDpAbove(q, 0), none->GetDpReduced(q, 1000, 0), none->GetSettingForQ(q, 1000, 0),
                     none->GetMaxSetting(), none->GetQmax()})
        EXPECT_EQ(r, -1.0);
    // The space after the bracket is part of the text, with or without the unit behind it.
    EXPECT_EQ(none->FormatDplRange(q, false), "[x-x] ");
    EXPECT_EQ(none->FormatDplRange(q, true), "[x-x] " + CreateUnitDB().GetDefaultUnitName(PHYS_DIFFPRESS));
}

TEST_F(KindsTest, DpExcessReadsTheTechnicalParameters)
{
    auto* v = Get<CDB_DpCBCValve>("DPCBCV_V");
    ASSERT_TRUE(v);
    const double q = 0.0002;
    EXPECT_EQ(v->GetDpExcess(q), -1.0); // no "PARAM_TECH" yet
    // The excess is the controller's 30000 less the parameter, so 10000 gives 20000. A parameter
    // of zero or below, one that leaves nothing (30000) or less than nothing (40000), and zero
    // flow all give -1.
    const struct {
        double dpcmin;
        double flow;
        double excess;
    } cases[] = {
        {10000, q, 20000}, {0, q, -1}, {-5, q, -1}, {30000, q, -1}, {40000, q, -1}, {10000, 0, -1},
    };
    for (const auto& c : cases) {
        // The valve stays the same while the parameter changes, so the parameter has to be read at
        // each query and not kept from the first.
        SetDpcmin(c.dpcmin);
        EXPECT_NEAR(v->GetDpExcess(c.flow), c.excess, 1e-6) << c.dpcmin << " " << c.flow;
    }
    SetDpcmin(10000);
    // Both ends are formatted by the same function the valve's text is compared with, so the check
    // does not depend on the unit or number format in use.
    const QString low = FormatPhysValue(PHYS_DIFFPRESS, 5000, false, -1, -1, true);
    const QString high = FormatPhysValue(PHYS_DIFFPRESS, v->GetDpExcess(q), false, -1, -1, true);
    EXPECT_EQ(v->FormatDplRange(q, false), "[" + low + "-" + high + "] ");
    // The excess becomes -1 and only the upper end turns into "x"; the lower end does not need the
    // parameters.
    SetDpcmin(0);
    EXPECT_EQ(v->FormatDplRange(q, false), "[" + low + "-x] ");
}

TEST_F(KindsTest, DpCBCValveResolvesAfterBinaryLoad)
{
    // A valve read from its record has resolved nothing; the first query must still answer.
    auto* v = Get<CDB_DpCBCValve>("DPCBCV_V");
    ASSERT_TRUE(v);
    const QByteArray record = RecordOf(*v);
    const double q = 0.0002;
    // Without it GetDpExcess would be -1 and fail the last check of the loop.
    SetDpcmin(10000);
    using Query = double (*)(const CDB_DpCBCValve*);
    // Function pointers take only lambdas without captures, so the flow is written out in each
    // one.
    const Query queries[] = {
        [](const CDB_DpCBCValve* p) { return p->GetDpFullyOpen(0.0002, 1000); },
        [](const CDB_DpCBCValve* p) { return p->GetDpmin(0.0002, 1000, 0); },
        [](const CDB_DpCBCValve* p) { return p->GetDplmin(); },
        [](const CDB_DpCBCValve* p) { return p->GetDpExcess(0.0002); },
        [](const CDB_DpCBCValve* p) { return p->GetDpAbove(0.0002, 10000); },
        [](const CDB_DpCBCValve* p) { return p->GetDpReduced(0.0002, 1000, 10000); },
        [](const CDB_DpCBCValve* p) { return p->GetSettingForQ(0.0002, 1000, 10000); },
    };
    int n = 0;
    // Each query gets a freshly loaded valve, because an earlier query could have resolved the
    // references and hidden one that does not. The counter also keeps the IDs apart; it has
    // already moved on when a failure prints it.
    for (Query query : queries) {
        auto* loaded = dynamic_cast<CDB_DpCBCValve*>(
            ReadRecord(db, QStringLiteral("CDB_DpCBCValve"), record, QStringLiteral("LOADED_%1").arg(n++)));
        ASSERT_TRUE(loaded);
        EXPECT_DOUBLE_EQ(query(loaded), query(v)) << n;
        // Equality alone would also pass if both valves failed with -1.
        EXPECT_NE(query(loaded), -1.0) << n;
    }
    (void)q;
}

TEST_F(KindsTest, TextAndBinaryRoundTrips)
{
    ReadObjects(copies, QString::fromUtf8(kCvSupport) + QString::fromUtf8(kKindChars));
    auto* trv = Get<CDB_ThermostaticValve>("TRV");
    ASSERT_TRUE(trv);
    // Quotes delimit the description in the text form, so inner ones are the case most easily lost
    // on the way.
    trv->SetDescription(QStringLiteral("IDS \"quoted\" text"));
    for (const char* ID : {"PICV_C", "PICV_P", "TRV", "FLCV_V", "DPCBCV_V", "DPCBCV_NONE"}) {
        const CData* p = db.Get(QLatin1String(ID)).MP;
        ASSERT_TRUE(p) << ID;
        const CData* text = TextRoundTrip(*p, copies);
        ASSERT_TRUE(text) << ID;
        EXPECT_EQ(text->GetClassName(), p->GetClassName());
        EXPECT_EQ(BodyText(*text), BodyText(*p)) << ID;
        // This database holds none of the characteristics, so equal records and bodies show that
        // the IDs survive even where nothing answers to them.
        CDataBase records;
        records.Init();
        const CData* bin = BinaryRoundTrip(*p, records);
        ASSERT_TRUE(bin) << ID;
        EXPECT_EQ(RecordOf(*bin), RecordOf(*p)) << ID;
        EXPECT_EQ(BodyText(*bin), BodyText(*p)) << ID;

        // Versions: the PICV reads 1 to 3, the others 1 only.
        QByteArray bytes = RecordOf(*p);
        const bool picv = p->IsClass(QStringLiteral("CDB_PIControlValve"));
        // The first byte of a record is the version. Only that byte is changed, so the same data
        // is offered under every version.
        for (quint8 version : {quint8(0), quint8(1), quint8(2), quint8(3), quint8(4)}) {
            bytes[0] = char(version);
            const bool ok = version == 1 || (picv && version <= 3 && version >= 1);
            EXPECT_EQ(ReadRecord(records, p->GetClassName(), bytes, QStringLiteral("V%1").arg(version)) != nullptr, ok)
                << ID << " version " << int(version);
        }
    }
}

TEST_F(KindsTest, CrossCheckCopyAndDropReferences)
{
    // Setting the key accepts any ID, be it an object of another class or one that does not exist.
    // The mistake only shows in CrossCheck.
    const struct {
        const char* ID;
        const char* line;
    } wrong[] = {
        {"PICV_C", "CDB_PIControlValve::PICVCharID=VC_CURVE"},
        {"TRV", "CDB_ThermostaticValve::ThermoCharID=PICV_CURVE"},
        {"FLCV_V", "CDB_FlowLimitedControlValve::FLCVCharID=THERMO"},
        {"DPCBCV_V", "CDB_DpCBCValve::DPCBCVCharID=MISSING"},
    };
    for (const auto& w : wrong) {
        auto* cv = Get<CDB_ControlValve>(w.ID);
        ASSERT_TRUE(cv) << w.ID;
        QString line = QString::fromLatin1(w.line);
        ASSERT_TRUE(cv->SetKeyValue(line)) << w.line;
        EXPECT_FALSE(cv->CrossCheck()) << w.line;
    }

    // PICV_P is used because the loop above has left PICV_C with a wrong characteristic.
    auto* picv = Get<CDB_PIControlValve>("PICV_P");
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_PIControlValve"), QStringLiteral("PICV_COPY")));
    auto* target = static_cast<CDB_PIControlValve*>(ref.MP);
    picv->Copy(target);
    EXPECT_EQ(target->GetPICVCharID(), "PICV_PLAIN");
    // Copying the ID also enters the copy as an owner of the characteristic.
    EXPECT_TRUE(db.Get("PICV_PLAIN").MP->GetOwners().contains("PICV_COPY"));
    EXPECT_EQ(static_cast<CData*>(target->GetCtrlProp()), db.Get("CP_CV").MP);
    // Only onto the same class: a thermostatic valve and a plain control valve keep what they had.
    auto* trv = Get<CDB_ThermostaticValve>("TRV");
    // The body text covers what the valve writes of itself, so one comparison shows that nothing
    // was taken over.
    const QString trvBefore = BodyText(*trv);
    picv->Copy(trv);
    EXPECT_EQ(BodyText(*trv), trvBefore);
    IDPTR plainRef;
    // The new valve starts without control properties. The source has CP_CV, so an ID that is
    // still empty shows that nothing was copied.
    ASSERT_TRUE(db.CreateObject(plainRef, QStringLiteral("CDB_ControlValve"), QStringLiteral("CV_COPY")));
    trv->Copy(plainRef.MP);
    EXPECT_TRUE(static_cast<CDB_ControlValve*>(plainRef.MP)->GetCtrlPropID().isEmpty());

    // Takes the copy off the owner list again while the object itself still exists.
    target->DropReferences();
    EXPECT_FALSE(db.Get("PICV_PLAIN").MP->GetOwners().contains("PICV_COPY"));
}

} // namespace
