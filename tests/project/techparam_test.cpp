/*
 * Checks CDS_TechnicalParameter, a set of numbered fields described by a table, in the forms it
 * takes: getters and setters, binary records of current and older versions, the text body, copying
 * and comparing. Most tests create the object in the fixture's database, fill it or read into it,
 * and walk through the fields from 1 to kFieldCount, so that a field added to the table is covered
 * without a new line here. Lookups of currencies and pipe series go through global databases,
 * which a test has to set before the call and which are taken back after it.
 */
#include "project/techparam.h"

#include "catalogue/catalogue_support.h"
#include "catalogue/pricelist.h"
#include "catalogue/product.h"
#include "catalogue/techparams.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/table.h"
#include "core/test_support.h"
#include "project/datastruct.h"
#include "project/registerproject.h"
#include "project_support.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using TP = CDS_TechnicalParameter;

namespace {
// The maker's defaults as the catalogue ships them.
const char* const kShippedFragment = TARVELLO_FIXTURES_DIR "/../../tools/catalogue/Keldb/40-paramtech.txt";

// Gives each test a fresh database and helpers to create, fill, write and read a parameter object.
// The classes are registered before anything is created, because objects are made by class name.
class TechParamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProjectClasses();
        db.Init();
    }
    // Tests hand over catalogues that are their own local variables. Without this reset the global
    // pointer would still lead to a destroyed database in the next test.
    void TearDown() override { SetCatalogueDatabase(nullptr); }

    // Gives null if the object can't be created or is of another class. The database keeps the
    // object, so the pointer stays usable after the local reference is gone. The default ID is the
    // one under which the project and the products look for their parameters.
    TP* Create(CDataBase& in, const QString& ID = QStringLiteral("PARAM_TECH"))
    {
        IDPTR ref;
        return in.CreateObject(ref, QStringLiteral("CDS_TechnicalParameter"), ID) ? dynamic_cast<TP*>(ref.MP) : nullptr;
    }
    // Every field given a value of its own, far from its default.
    static void FillDistinct(TP& p)
    {
        for (int f = 1; f <= TP::kFieldCount; ++f) {
            const auto field = TP::Field(f);
            // Texts become "ID_" and the field number, numbers 100 plus the field number, so two
            // swapped fields show up: field 67 holds "ID_67", field 54 holds 154. Doubles get a
            // further 0.25, which an integer could not hold. The application types keep three bits
            // only and therefore get 5.
            if (TP::Describe(field).type == TP::Type::String)
                p.SetText(field, QStringLiteral("ID_%1").arg(f));
            else
                p.SetValue(field, f == TP::ePMAppTypes ? 5 : 100 + f + (TP::Describe(field).type == TP::Type::F64 ? 0.25 : 0));
        }
        // The margin is no numbered field, so the loop does not reach it.
        p.SetPicvDpMargin(123);
    }
    QByteArray Record(const TP& p)
    {
        CBinOStream out;
        p.Write(out);
        return out.Data();
    }
    // True only if the reader accepts the record and has used it up to its last byte; bytes left
    // over count as a failure, which reveals a layout that is too short.
    static bool ReadInto(TP& p, const QByteArray& bytes)
    {
        CBinIStream in(bytes);
        return p.Read(in) && in.AtEnd();
    }

    CDataBase db;
};

// A record of an older version laid out from the field table: the fields that version had,
// with the extra double that versions below 16 kept after field 3.
QByteArray OldRecord(int version, const std::function<double(int)>& value)
{
    CBinOStream out;
    // The version byte comes first because the reader decides by it which fields follow.
    out.WriteU8(quint8(version));
    PutCDataPart(out);
    for (int f = 1; f <= TP::kFieldCount; ++f) {
        const TP::FieldDesc& d = TP::Describe(TP::Field(f));
        // A field is in the record from the version in which it was introduced. The default pipe
        // series, field 33, thus appears in a version 7 record and is missing in version 6.
        if (d.since <= version) {
            switch (d.type) {
            case TP::Type::F64:
                out.WriteDouble(value(f));
                break;
            case TP::Type::I32:
                out.WriteI32(qint32(value(f)));
                break;
            case TP::Type::U8:
                out.WriteU8(quint8(value(f)));
                break;
            case TP::Type::String:
                // Texts do not ask the callback; they carry their field number, for example "S33".
                WriteBinString(out, QStringLiteral("S%1").arg(f));
                break;
            }
        }
        // A reader that forgot to skip this value would take -999 for field 4 and shift everything
        // behind it.
        if (f == TP::eValvMaxDp && version < 16)
            out.WriteDouble(-999);
    }
    return out.Data();
}

} // namespace

// Goes from the built-in defaults to the getters that choose among fields. The order matters,
// because later checks build on values set earlier, such as the application type.
TEST_F(TechParamTest, DefaultsAndSimpleGetters)
{
    TP* p = Create(db);
    ASSERT_TRUE(p);
    const struct {
        TP::Field field;
        double value;
    } numbers[] = {{TP::eValvMinDp, 3000}, {TP::eValvRefDp, 6000},        {TP::eSizeShift, -2},
                   {TP::ePipeMinVel, 0.3}, {TP::eCvMinAuthCstFlow, 0.5},  {TP::ePICvHide, 1},
                   {TP::eFurtherValue2, -0.1}, {TP::eProjectType, 2},     {TP::eApplicationType, 2},
                   {TP::ePMBreakTank, 1},  {TP::ePMAppTypes, 7},          {TP::eWaterHardness, 1.78324958},
                   {TP::eDpCBCVDpcmin, 3000}, {TP::eVesselSelectionRangePercentage, 0}};
    for (const auto& c : numbers)
        EXPECT_DOUBLE_EQ(p->GetValue(c.field), c.value) << TP::Describe(c.field).name;
    EXPECT_EQ(p->GetCurrencyID(), QStringLiteral("CURRENCY_EUR"));
    EXPECT_EQ(p->GetPMNormID(), QStringLiteral("PM_NORM_EN12828"));
    EXPECT_TRUE(p->GetDefaultPipeSerieID().isEmpty());
    EXPECT_EQ(p->GetPicvDpMargin(), 15000.0);
    // Some fields can be named in the registry and carry a key; the others have a null pointer
    // there, not an empty text.
    EXPECT_STREQ(TP::Describe(TP::eCvUseDpCPBand).registryKey, "CvUseDpCPBand");
    EXPECT_EQ(TP::Describe(TP::eValvRefDp).registryKey, nullptr);

    const struct {
        // A type without limits of its own, the empty one included, gets the general 3000 and
        // 200000.
        const char* type;
        double minDp, maxDp;
    } valves[] = {{"RVTYPE_VV", 2000, 10000}, {"RVTYPE_FO", 2000, 6000}, {"RVTYPE_BV", 3000, 200000}, {"", 3000, 200000}};
    // Moved away from its default so that the check proves the getter reads the field; the row for
    // RVTYPE_FO still says 2000 and is replaced by 2500 in the loop.
    p->SetValue(TP::eFoMinDp, 2500);
    for (const auto& c : valves) {
        const double expectedMin = QLatin1String(c.type) == QLatin1String("RVTYPE_FO") ? 2500 : c.minDp;
        EXPECT_EQ(p->GetValveMinDp(QString::fromLatin1(c.type)), expectedMin) << c.type;
        EXPECT_EQ(p->GetValveTypeMaxDp(QString::fromLatin1(c.type)), c.maxDp) << c.type;
    }

    // A product's own largest Dp counts first, then the limit of its type.
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_KelProduct"), QStringLiteral("VV_15")));
    auto* product = dynamic_cast<CDB_KelProduct*>(ref.MP);
    ASSERT_TRUE(product);
    product->SetTypeID(QStringLiteral("RVTYPE_VV"));
    // Without a product the general limit applies. With one, its own 150000 counts even though it
    // lies above the 10000 of its type.
    EXPECT_EQ(p->GetValveMaxDp(nullptr), 200000.0);
    EXPECT_EQ(p->GetValveMaxDp(product), 10000.0);
    product->SetDpmax(150000);
    EXPECT_EQ(p->GetValveMaxDp(product), 150000.0);

    // The individual selections' DT follows the application type, for reading and writing.
    EXPECT_EQ(p->GetDefaultISDT(), 6.0);
    p->SetDefaultISDT(7);
    EXPECT_EQ(p->GetValue(TP::eDefaultISCoolingDT), 7.0);
    p->SetValue(TP::eApplicationType, 4);
    EXPECT_EQ(p->GetDefaultISDT(), 20.0);
    p->SetDefaultISDT(25);
    EXPECT_EQ(p->GetValue(TP::eDefaultISHeatingDT), 25.0);
    EXPECT_EQ(p->GetValue(TP::eDefaultISCoolingDT), 7.0);

    // Only the single values 1, 2 and 4 have a text; everything else gives 0, a combination such
    // as 3 too.
    const int appTexts[][2] = {{1, 10242}, {2, 10243}, {4, 10245}, {3, 0}, {0, 0}};
    for (const auto& c : appTexts)
        EXPECT_EQ(TP::GetAppTypeTextID(c[0]), c[1]) << c[0];
    const int pointTexts[][2] = {{1, 24069}, {0, 24070}, {2, 0}, {-1, 0}};
    for (const auto& c : pointTexts)
        EXPECT_EQ(TP::GetPressPointTextID(c[0]), c[1]) << c[0];

    // Integers are stored truncated; bytes stay within a byte.
    p->SetValue(TP::eSizeShift, -1.9);
    EXPECT_EQ(p->GetValue(TP::eSizeShift), -1.0);
    p->SetValue(TP::ePMBreakTank, 300);
    EXPECT_EQ(p->GetValue(TP::ePMBreakTank), 255.0);

    // The catalogue products find it through their interface and the project through its getter.
    p->SetValue(TP::eCvUseDpCPBand, 1);
    const ITechParams* tech = FindTechParams(&db);
    ASSERT_TRUE(tech);
    EXPECT_EQ(tech->GetCvUseDpCPBand(), 1);
    EXPECT_EQ(tech->GetDpCBCVDpcmin(), 3000.0);
    EXPECT_EQ(CKelDatastruct::GetpTechParams(&db), p);
    EXPECT_EQ(CKelDatastruct::GetpTechParams(nullptr), nullptr);
    CDataBase empty;
    empty.Init();
    // |
    EXPECT_EQ(CKelDatastruct::GetpTechParams(&empty), nullptr);
}

// A computation pass asks its database once: within it the parameters found at its start stand,
// other databases are asked as ever, and once it ends (inner passes first) a replaced
// "PARAM_TECH" is found again.
TEST_F(TechParamTest, APassKeepsItsDatabasesParametersAndEndsCleanly)
{
    // Two databases, each with its own parameters, are needed to see that a pass affects the one
    // it was made for and no other.
    TP* first = Create(db);
    ASSERT_TRUE(first);
    CDataBase other;
    other.Init();
    TP* others = Create(other);
    TP* replacement = nullptr;
    {
        // The pass lasts as long as this object lives, so the braces decide where it ends.
        const CKelDatastruct::CTechParamsPass pass(&db);
        EXPECT_EQ(CKelDatastruct::GetpTechParams(&db), first);
        EXPECT_EQ(CKelDatastruct::GetpTechParams(&other), others);
        {
            // A pass inside a pass must neither hide what the outer one found nor end it; the
            // checks for db inside and after this block show that.
            const CKelDatastruct::CTechParamsPass inner(&other);
            EXPECT_EQ(CKelDatastruct::GetpTechParams(&other), others);
            EXPECT_EQ(CKelDatastruct::GetpTechParams(&db), first);
        }
        EXPECT_EQ(CKelDatastruct::GetpTechParams(&db), first);
    }
    // The object may be deleted only now that both passes are over, since a pass keeps handing out
    // the parameters found at its start. From here on, first must not be used.
    IDPTR ref = first->GetIDPtr();
    ASSERT_TRUE(db.DeleteObject(ref, true));
    replacement = Create(db);
    ASSERT_TRUE(replacement);
    EXPECT_EQ(CKelDatastruct::GetpTechParams(&db), replacement);
    EXPECT_EQ(CKelDatastruct::GetpTechParams(&other), others);
}

// Writes a record with a distinct value in every field, reads it into a second object, then
// damages copies of it in different ways. A refused record must leave the target as it was, not
// half filled.
TEST_F(TechParamTest, CurrentRecordRoundTripsAndBadRecordsChangeNothing)
{
    TP* p = Create(db);
    TP* q = Create(db, QStringLiteral("OTHER"));
    ASSERT_TRUE(p && q);
    FillDistinct(*p);
    const QByteArray rec = Record(*p);
    ASSERT_EQ(quint8(rec[0]), TP::kVersion);
    ASSERT_TRUE(ReadInto(*q, rec));
    EXPECT_EQ(q->Compare(p), 0);
    EXPECT_EQ(q->GetText(TP::ePMNormID), QStringLiteral("ID_67"));
    EXPECT_EQ(q->GetValue(TP::eUseVesselPressureVolumeLimit), 154.0);

    TP* r = Create(db, QStringLiteral("THIRD"));
    ASSERT_TRUE(r);
    // One version below the lowest and one above the highest that is read; 26 is still accepted
    // further down.
    QByteArray v0 = rec, v27 = rec;
    v0[0] = 0;
    v27[0] = 27;
    // A hostile count for the last string (field 67) lies within the record's tail.
    QByteArray hostile = rec;
    const TP defaults(nullptr, QString());
    // The last text is encoded alone to find where it starts in the whole record. Changing the
    // fourth byte from there to 0x7f makes its count far larger than the bytes that remain.
    CBinOStream tail;
    WriteBinString(tail, QStringLiteral("ID_67"));
    const qsizetype at = rec.indexOf(tail.Data());
    ASSERT_GT(at, 0);
    hostile[at + 3] = char(0x7f);
    // The two cut records end one byte before the end and after 40 bytes. The same object takes
    // all five, which works only because each failure leaves it at its defaults.
    for (const QByteArray& bad : {v0, v27, rec.left(rec.size() - 1), rec.left(40), hostile}) {
        EXPECT_FALSE(ReadInto(*r, bad));
        EXPECT_EQ(r->Compare(&defaults), 0);
    }
}

// Feeds records of several earlier versions to the reader and checks what it fills in for missing
// fields and how it converts values whose meaning has changed.
TEST_F(TechParamTest, OldRecordsAreBroughtUpToDate)
{
    // The catalogue names the default pipe series that records older than version 7 lack.
    CDataBase catalogue;
    catalogue.Init();
    TP* shipped = Create(catalogue);
    ASSERT_TRUE(shipped);
    shipped->SetText(TP::eDefaultPipeSerieID, QStringLiteral("PIPE_STEEL"));
    // Has to be set before the read, because the missing series is looked up while the record is
    // being read.
    SetCatalogueDatabase(&catalogue);

    // Version 4, laid out by hand: fields 1, 3, the dropped double, 4 to 9, 11 to 14, 18 to 23,
    // 25 to 31.
    CBinOStream out;
    out.WriteU8(4);
    PutCDataPart(out);
    // Fields 1 and 3, then the value to be dropped, then fields 4 to 7. The 2100 must therefore
    // arrive as eFoMinDp and the 11000 as eVtriMaxDp.
    for (double v : {3100.0, 190000.0, -999.0, 2100.0, 6100.0, 2200.0, 11000.0})
        out.WriteDouble(v);
    // Fields 8 and 9, stored as whole numbers and not as doubles.
    out.WriteI32(1);
    out.WriteI32(-3);
    // Fields 11 to 14, 18 to 23, 25 and 26 in one run, as they are all doubles.
    for (double v : {20.0, 300.0, 0.5, 2.5, 0.3, 11000.0, 21.0, 75.0, 25000.0, 0.3, 2500.0, 12000.0})
        out.WriteDouble(v);
    out.WriteI32(0); // Kv series
    out.WriteDouble(6000);
    out.WriteI32(1); // DpC hidden
    out.WriteI32(0);
    out.WriteI32(1);
    TP* p = Create(db);
    ASSERT_TRUE(p);
    ASSERT_TRUE(ReadInto(*p, out.Data()));
    // Fields the record lacks are covered too. The reference Dp of 6000 and project type 2 are the
    // defaults, while the target values 160 and 1.5 lie midway between 20 and 300 and between 0.5
    // and 2.5, which the record does hold.
    const struct {
        TP::Field field;
        double value;
    } expected[] = {{TP::eValvMinDp, 3100},   {TP::eValvRefDp, 6000}, {TP::eValvMaxDp, 190000},  {TP::eFoMinDp, 2100},
                    {TP::eVtriMaxDp, 11000},  {TP::eSizeShiftAbove, 1}, {TP::eSizeShift, -3},    {TP::eMaxSizeShift, 4},
                    {TP::ePipeTargDp, 160},   {TP::ePipeTargVel, 1.5},  {TP::eCvMinAuthor, 0.3}, {TP::eCvMinAuthCstFlow, 0.5},
                    {TP::eCVMinDpProp, 12000}, {TP::eCVDefKvReynard, 0}, {TP::eDpCMinDp, 6000},  {TP::eDpCHide, 1},
                    {TP::eDpCMvFullyOpen, 1}, {TP::eProjectType, 2}};
    for (const auto& c : expected)
        EXPECT_DOUBLE_EQ(p->GetValue(c.field), c.value) << TP::Describe(c.field).name;
    EXPECT_EQ(p->GetDefaultPipeSerieID(), QStringLiteral("PIPE_STEEL"));
    EXPECT_EQ(p->GetCurrencyID(), QStringLiteral("CURRENCY_EUR"));

    // Without a catalogue the series stays empty; from version 7 on it is the record's own.
    SetCatalogueDatabase(nullptr);
    // The callback gives every number field its own number as value, so a field read from the
    // wrong place is seen at once.
    ASSERT_TRUE(ReadInto(*p, OldRecord(6, [](int f) { return f; })));
    EXPECT_TRUE(p->GetDefaultPipeSerieID().isEmpty());
    EXPECT_EQ(p->GetCurrencyID(), QStringLiteral("S32"));
    SetCatalogueDatabase(&catalogue);
    // The catalogue is set again on purpose: its series must not replace the one the record brings
    // along.
    ASSERT_TRUE(ReadInto(*p, OldRecord(7, [](int f) { return f; })));
    EXPECT_EQ(p->GetDefaultPipeSerieID(), QStringLiteral("S33"));
    EXPECT_EQ(p->GetValue(TP::ePipeTargDp), 15.0); // stored from version 5 on

    // Project and application types were stored 0, 1, 2 before version 22.
    const struct {
        // Before version 22 the stored 0, 1 and 2 become 1, 2 and 4, and anything else, such as 4
        // or -1, becomes 2. From version 22 on the number is taken as it stands, even 0 or 7.
        int version, stored;
        double expected;
    } types[] = {{14, 0, 1}, {21, 1, 2}, {21, 2, 4}, {21, 4, 2}, {21, -1, 2}, {22, 0, 0}, {22, 4, 4}, {26, 7, 7}};
    for (const auto& c : types) {
        ASSERT_TRUE(ReadInto(*p, OldRecord(c.version, [&](int f) {
            return f == TP::eProjectType || f == TP::eApplicationType ? c.stored : f;
        }))) << c.version;
        EXPECT_EQ(p->GetValue(TP::eProjectType), c.expected) << c.version << " " << c.stored;
        // Older records hold no application type yet, so the stored number can't be expected
        // there.
        if (c.version >= 19) {
            EXPECT_EQ(p->GetValue(TP::eApplicationType), c.expected) << c.version << " " << c.stored;
        }
    }
    // The extra double is gone from version 16 on.
    ASSERT_TRUE(ReadInto(*p, OldRecord(16, [](int f) { return f; })));
    // If the reader still skipped a double here, it would find the 5 of the next field.
    EXPECT_EQ(p->GetValue(TP::eFoMinDp), 4.0);
}

// Reads the text the catalogue is built from and compares every field with a new object, so a
// changed default in the code or in the text alone makes it fail.
TEST_F(TechParamTest, ShippedBodyReadsAsTheDefaultsWithSteelPipes)
{
    const QString fragment = ReadFile(kShippedFragment);
    ASSERT_FALSE(fragment.isEmpty()) << kShippedFragment;
    // Must exist before the text is read in order to catch its warnings.
    WarningCapture warnings;
    ReadMain(db, fragment);
    const TP* p = CKelDatastruct::GetpTechParams(&db);
    ASSERT_TRUE(p);
    EXPECT_TRUE(warnings.Get().isEmpty()) << qPrintable(warnings.Get().join(u'\n'));
    EXPECT_EQ(p->GetOwnerTable() ? p->GetOwnerTable()->GetID() : QString(), QStringLiteral("PARAM_TAB"));
    // The reader takes heating for the project and the individual selections.
    TP expected(nullptr, QString());
    expected.SetValue(TP::eProjectType, 1);
    expected.SetValue(TP::eApplicationType, 1);
    expected.SetText(TP::eDefaultPipeSerieID, QStringLiteral("STEEL_GEN"));
    // Number and text are both compared for each field, whatever its type, so no case by type is
    // needed.
    for (int f = 1; f <= TP::kFieldCount; ++f) {
        const auto field = TP::Field(f);
        EXPECT_EQ(p->GetValue(field), expected.GetValue(field)) << TP::Describe(field).name;
        EXPECT_EQ(p->GetText(field), expected.GetText(field)) << TP::Describe(field).name;
    }
}

// Writes a filled object as text, reads that into another database and compares field by field,
// allowing for what the text form does not carry.
TEST_F(TechParamTest, TextWriterWritesWhatTheReaderReads)
{
    TP* p = Create(db);
    ASSERT_TRUE(p);
    FillDistinct(*p);
    p->SetText(TP::eDefaultPipeSerieID, QString()); // an empty text keeps its line
    CBinOStream out;
    p->WriteText(out, QString());
    // The writer puts out two bytes per character, hence the cast to QChar and half the byte count
    // as length.
    QString text = QString(reinterpret_cast<const QChar*>(out.Data().constData()), out.Data().size() / 2);
    ASSERT_TRUE(text.contains(QStringLiteral("new:CDS_TechnicalParameter(PARAM_TECH)->"))) << qPrintable(text);

    CDataBase target;
    // The object was created without an owner table, so nothing follows the arrow. The reader is
    // given PARAM_TAB as the owner to put it in.
    ReadMain(target, text.replace(QStringLiteral("(PARAM_TECH)->"), QStringLiteral("(PARAM_TECH)->PARAM_TAB")));
    const TP* back = CKelDatastruct::GetpTechParams(&target);
    ASSERT_TRUE(back);
    for (int f = 1; f <= TP::kFieldCount; ++f) {
        const auto field = TP::Field(f);
        // Most fields come back as written. Project and application type are read as 1 whatever
        // the text says, and four fields are not in the text and keep their defaults.
        double want = p->GetValue(field);
        if (field == TP::eProjectType || field == TP::eApplicationType)
            want = 1;
        else if (field == TP::eFurtherValue1 || field == TP::eFurtherValue2 || field == TP::eMvWithSameSize ||
                 field == TP::eCvUseDpCPBand)
            want = TP(nullptr, QString()).GetValue(field); // not in the text body
        EXPECT_EQ(back->GetValue(field), want) << TP::Describe(field).name;
        EXPECT_EQ(back->GetText(field), p->GetText(field)) << TP::Describe(field).name;
    }
}

TEST_F(TechParamTest, TextBodyConstantsMaskAndBadLines)
{
    QString fragment = ReadFile(kShippedFragment);
    ASSERT_FALSE(fragment.isEmpty());
    // The application-types line as a constant expression over more than three bits, and a
    // line that is no number.
    const qsizetype at = fragment.indexOf(QStringLiteral("\t7 "));
    ASSERT_GT(at, 0);
    fragment.replace(at, 3, QStringLiteral("\t#PM_HEAT|#PM_HIGH "));
    fragment.replace(QStringLiteral("\t6000 "), QStringLiteral("\tsix "));
    WarningCapture warnings;
    // The constants are defined ahead of the fragment, since its changed line refers to them. 1
    // and 24 combine to 25, binary 11001, whose lowest three bits are 1.
    ReadMain(db, QStringLiteral("##PM_HEAT=1\n##PM_HIGH=24\n") + fragment);
    const TP* p = CKelDatastruct::GetpTechParams(&db);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetValue(TP::ePMAppTypes), 1.0); // 25 masked to its lowest three bits
    // An unreadable number leaves the default in place, and the warning names the field by its
    // description.
    EXPECT_EQ(p->GetValue(TP::eValvRefDp), 6000.0);
    EXPECT_TRUE(warnings.Contains(QStringLiteral("balancing valve reference Dp")));
    EXPECT_EQ(p->GetValue(TP::eFoMaxDp), 6000.0); // the lines after it are still in place
    EXPECT_EQ(p->GetValue(TP::eVesselSelectionRangePercentage), 0.0);
}

TEST_F(TechParamTest, CopyAndCompare)
{
    TP* p = Create(db);
    CDataBase other;
    other.Init();
    TP* q = Create(other);
    ASSERT_TRUE(p && q);
    FillDistinct(*p);
    other.ResetChanged();
    // Copy goes from the object it is called on into its argument, so it is the target's database
    // that must be marked as changed.
    p->Copy(q);
    EXPECT_TRUE(other.IsChanged());
    EXPECT_EQ(q->GetPicvDpMargin(), 123.0);
    EXPECT_EQ(q->Compare(p), 0);
    EXPECT_EQ(p->Compare(q), 0);
    q->SetPicvDpMargin(1); // held in memory only, not compared
    EXPECT_EQ(q->Compare(p), 0);

    // Field 70 is copied masked to its three bits.
    p->SetValue(TP::ePMAppTypes, 13);
    p->Copy(q);
    EXPECT_EQ(q->GetValue(TP::ePMAppTypes), 5.0);

    // A null target and one of another class must both be put up with; Compare answers -1 for
    // them.
    p->Copy(nullptr);
    CData* root = db.Get(QStringLiteral("{ROOT_TABLE}")).MP;
    ASSERT_TRUE(root);
    p->Copy(root);
    EXPECT_EQ(p->Compare(nullptr), -1);
    EXPECT_EQ(p->Compare(root), -1);

    // Every single field counts.
    for (int f = 1; f <= TP::kFieldCount; ++f) {
        const auto field = TP::Field(f);
        // Undoes the change of the round before, so that exactly one field differs at each
        // comparison.
        p->Copy(q);
        // p still holds 13 here, but the copy delivers only 5. Without this line the two objects
        // would differ before the field under test is touched.
        q->SetValue(TP::ePMAppTypes, p->GetValue(TP::ePMAppTypes));
        ASSERT_EQ(q->Compare(p), 0);
        // Texts and numbers need different changes, as a setter of the wrong kind has no effect on
        // a field.
        if (TP::Describe(field).type == TP::Type::String)
            q->SetText(field, q->GetText(field) + u'x');
        else
            q->SetValue(field, q->GetValue(field) + 1);
        EXPECT_EQ(q->Compare(p), -1) << TP::Describe(field).name;
    }
}

TEST_F(TechParamTest, SettersMarkTheDatabaseOnlyForANewValue)
{
    TP* p = Create(db);
    ASSERT_TRUE(p);
    const struct {
        TP::Field field;
        // The comparison is made with the value as it would be stored: -2.4 is truncated to the -2
        // already there and so counts as no change.
        double same, other; // the stored value as given, and a new one
    } numbers[] = {{TP::eValvMinDp, 3000, 3100}, {TP::eSizeShift, -2.4, -3}, {TP::ePMBreakTank, 1, 0}};
    for (const auto& c : numbers) {
        db.ResetChanged();
        p->SetValue(c.field, c.same);
        EXPECT_FALSE(db.IsChanged()) << TP::Describe(c.field).name;
        p->SetValue(c.field, c.other);
        EXPECT_TRUE(db.IsChanged()) << TP::Describe(c.field).name;
        EXPECT_EQ(p->GetValue(c.field), c.other);
    }
    // All three calls must leave the database unmarked: the first repeats the stored text, the
    // other two address a field of the other type.
    db.ResetChanged();
    p->SetText(TP::eCurrencyID, QStringLiteral("CURRENCY_EUR"));
    p->SetValue(TP::eCurrencyID, 5); // a text field takes no number
    p->SetText(TP::eValvMinDp, QStringLiteral("x")); // nor a number field a text
    EXPECT_FALSE(db.IsChanged());
    p->SetText(TP::eCurrencyID, QStringLiteral("CURRENCY_GBP"));
    EXPECT_TRUE(db.IsChanged());
    db.ResetChanged();
    // The setter that picks its field by the application type has to follow the same rule.
    p->SetDefaultISDT(p->GetDefaultISDT());
    EXPECT_FALSE(db.IsChanged());
}

TEST_F(TechParamTest, CurrencyOfTheCatalogue)
{
    CDataBase catalogue;
    catalogue.Init();
    // The shipped currency table, from the lookups of the catalogue.
    const QString lookups = ReadFile(TV_CATALOGUE_MASTER("Keldb/10-lookups.txt"));
    // Only the currency table is cut out, from its first line to the next separator comment, so
    // the catalogue holds no other lookups.
    const qsizetype from = lookups.indexOf(QStringLiteral("new:CTable(CURRENCY_TAB)"));
    ASSERT_GT(from, 0);
    ReadMain(catalogue, lookups.mid(from, lookups.indexOf(QStringLiteral("\n// ----"), from) - from));
    TP* p = Create(db);
    ASSERT_TRUE(p);
    // The currency ID is set by default already; what is missing is the database to look it up in.
    EXPECT_EQ(p->GetCurrency(), nullptr); // no catalogue yet
    EXPECT_EQ(p->GetCurrencyText(), QString());
    SetCatalogueDatabase(&catalogue);
    ASSERT_TRUE(p->GetCurrency());
    EXPECT_EQ(p->GetCurrency()->GetID(), QStringLiteral("CURRENCY_EUR"));
    EXPECT_EQ(p->GetCurrencyText(), QStringLiteral("EUR"));
    p->SetText(TP::eCurrencyID, QStringLiteral("CURRENCY_GBP"));
    EXPECT_EQ(p->GetCurrencyText(), QStringLiteral("GBP"));
    // An ID outside the currency table, or none, names no currency.
    for (const char* ID : {"CURRENCY_XYZ", "DN_15", ""}) {
        // The ID itself is stored without being checked; only the lookup finds that no currency
        // belongs to it.
        p->SetText(TP::eCurrencyID, QString::fromLatin1(ID));
        EXPECT_EQ(p->GetCurrency(), nullptr) << ID;
        EXPECT_EQ(p->GetCurrencyText(), QString()) << ID;
    }
}

// Finding the default series is more than a lookup: it also makes the series and its pipes
// visible, and thereby changes the user's pipe database.
TEST_F(TechParamTest, DefaultPipeSeriesIsFoundAndShownInTheUserPipeDatabase)
{
    ReadMain(db, ReadFile(kShippedFragment));
    TP* p = CKelDatastruct::GetpTechParams(&db);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->GetDefaultPipeSerieID(), QStringLiteral("STEEL_GEN"));
    EXPECT_EQ(p->GetDefaultPipeSeries().MP, nullptr); // no user pipe database

    CDataBase userPipes;
    userPipes.Init();
    CTable* steel = AddPipeSeries(userPipes, QStringLiteral("STEEL_GEN"), {QStringLiteral("STEEL_15"), QStringLiteral("STEEL_20")}, true);
    AddPipeSeries(userPipes, QStringLiteral("COPPER"), {QStringLiteral("CU_15")});
    ASSERT_TRUE(steel);
    steel->SetName(QStringLiteral("Steel, medium series"));
    // The table and each pipe are hidden first, so that their being visible later can only come
    // from the lookup.
    steel->SetHidden(true);
    for (int i = 0; i < steel->GetChildren().GetCount(); ++i)
        steel->GetChildren().At(i)->SetHidden(true);
    // Created after userPipes, whose address it takes, and therefore destroyed before it. No
    // catalogue is needed here.
    InstalledDatabases installed(nullptr, &userPipes);

    // Setting up the series has marked the database as changed; without the reset the check below
    // would prove nothing.
    userPipes.ResetChanged();
    const IDPTR found = p->GetDefaultPipeSeries();
    EXPECT_EQ(found.MP, steel);
    EXPECT_EQ(found.ID, QStringLiteral("STEEL_GEN"));
    EXPECT_FALSE(steel->IsHidden());
    for (int i = 0; i < steel->GetChildren().GetCount(); ++i)
        EXPECT_FALSE(steel->GetChildren().At(i)->IsHidden()) << i;
    EXPECT_TRUE(userPipes.IsChanged());
    EXPECT_EQ(p->GetDefaultPipeSeriesName(), QStringLiteral("Steel, medium series"));

    // An empty ID, an absent series and a pipe's ID give nothing.
    for (const char* ID : {"", "PEX_S5", "STEEL_15"}) {
        // STEEL_15 does exist in the database, but as a pipe within a series, so finding the ID
        // alone is not enough.
        p->SetText(TP::eDefaultPipeSerieID, QString::fromLatin1(ID));
        EXPECT_EQ(p->GetDefaultPipeSeries().MP, nullptr) << ID;
        EXPECT_EQ(p->GetDefaultPipeSeriesName(), QString()) << ID;
    }
}

// The limit is stored in Pa times m3 and converted for display by both units at once. 300000 Pa
// are 3 bar and one m3 is 1000 l, which gives 3000 bar.l.
TEST_F(TechParamTest, PressureVolumeLimitTextInTheUsersUnits)
{
    TP* p = Create(db);
    ASSERT_TRUE(p);
    const struct {
        const char *pressure, *volume;
        double limit;
        const char* text;
    } cases[] = {
        {"bar", "l", 300000, "3000 bar.l"},     {"Pa", "m3", 300000, "300000 Pa.m3"},
        {"mbar", "l", 300000, "3000000 mbar.l"}, {"psi", "Gal(US)", 300000, "11494.5 psi.Gal(US)"},
        {"bar", "l", 250000, "2500 bar.l"},     {"kPa", "m3", 1234.5, "1.2345 kPa.m3"},
    };
    for (const auto& c : cases) {
        // Lives for one round of the loop, so each case starts from its own pair of units.
        ScopedUnits units({{PHYS_PRESSURE, c.pressure}, {PHYS_VOLUME, c.volume}});
        p->SetValue(TP::ePressureVolumeLimit, c.limit);
        EXPECT_EQ(p->GetPressureVolumeLimitText(), QString::fromLatin1(c.text));
    }
}
