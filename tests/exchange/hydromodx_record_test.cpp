// The instrument module record: a new record, its stored form written and read back, every
// older version as an older instrument wrote it, the hostile files refused, and the copies.

#include "exchange_support.h"

#include <functional>

using namespace exchange_test;

namespace {

// Every optional record filled with values that differ from the defaults.
void Fill(CDS_HydroModX& m)
{
    m.SetHMName(QStringLiteral("Riser 2"));
    m.SetDescription(QStringLiteral("north wing"));
    m.SetPos(3);
    m.SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
    m.SetSourceHMID(QStringLiteral("HM_SOURCE"));
    m.SetCirIndex(true);
    m.SetModule(true);
    m.SetUid(77);
    // The scheme is looked up in the catalogue by its ID, so Fill needs a catalogue that holds
    // W2_DPC. The copy test later expects this ID on the target.
    m.StoreSchemeIDPtr(FollowRef(QStringLiteral("W2_DPC"), GetCatalogueDatabase()));
    m.m_ReturnType = 1;
    m.m_dQSec = 0.002;
    m.m_dTsSec = 70;
    m.m_dTrSec = 40;
    m.m_strQMID = QStringLiteral("QM-1");
    m.m_sReserved16 = -5;
    m.m_dValvMinDp = 4000;
    m.m_ucExportFlags = 3;
    m.m_dDesignQ = 0.0011;
    // A new record already holds measurement 1, so asking for 2 adds a second one. Key 3 stays
    // free, which the copy test uses for a measurement the source lacks.
    CDS_HydroModX::CMeasData* m2 = m.GetOrCreateMeasData(2);
    m2->m_MeasDate = 1236952800;
    m2->m_dT[2] = 55.5;
    m2->m_UsedDTSensor[0] = 1;
    m2->m_iRefTemp = 2;
    m2->m_eBalanced = 5;
    // The numbers grow with the location, so a valve that ends up in the wrong place shows in its
    // values: location 2 gets Kv 1.5 * 2 = 3.0 and a design flow of 0.0002. Only location 3 is
    // made with mode 2.
    for (int loc : {1, 2, 3}) {
        CDS_HydroModX::CBV* bv = m.GetOrCreateValve(loc, loc == 3 ? 2 : 0);
        bv->SetProductID(QStringLiteral("BV_LIN"));
        bv->SetDesignQ(0.0001 * loc);
        // The valve's own mode is handed back with the Kv, so location 3 keeps the mode 2 it was
        // created with.
        bv->SetKv(1.5 * loc, bv->m_Mode);
        bv->m_dBalValue = loc;
        // The length is given explicitly, so the three letters are stored without the terminating
        // zero.
        bv->SetBlob("xyz", 3);
    }
    m.GetOrCreateDpC(1)->m_iDpCParam2 = 1;
    m.GetOrCreateCv(4)->SetProductID(QStringLiteral("BCV_15"));
    m.GetOrCreateShutoffValve(0)->SetDesignQ(0.003);
    m.GetOrCreateShutoffValve(1)->SetDesignQ(0.004);
    for (int i = 0; i < 4; ++i)
        m.GetOrCreatePipe(i)->SetLength(10.0 + i);
    m.GetOrCreateTerminalUnit()->SetDp(9000);
}

} // namespace

// Looks at a record straight after its creation, then asks for parts just outside each range. The
// creating calls must return null there as well, so callers have to check their result when an
// index comes from outside.
TEST_F(ExchangeTest, NewRecordHasOneClearedPrimaryMeasurementAndTheDefaults)
{
    CDS_HydroModX* m = Add();
    EXPECT_DOUBLE_EQ(m->m_dValvMinDp, 3000.0);
    ASSERT_EQ(m->MeasDataMap().size(), 1u);
    const CDS_HydroModX::CMeasData* m1 = m->GetMeasData(1);
    ASSERT_TRUE(m1);
    EXPECT_EQ(m1->m_Loc, 1);
    // Absolute zero in degC stands for "not measured", because 0 would be a possible reading.
    for (double t : m1->m_dT)
        EXPECT_DOUBLE_EQ(t, -273.15);
    EXPECT_EQ(m1->m_UsedDTSensor[0], -1);
    EXPECT_EQ(m1->m_iRefTemp, -1);
    EXPECT_TRUE(m->Valves().empty());
    for (int i : {0, 1})
        EXPECT_FALSE(m->GetShutoffValve(i));
    // Indexes outside the arrays are no record, and create none.
    EXPECT_FALSE(m->GetShutoffValve(2));
    EXPECT_FALSE(m->GetShutoffValve(-1));
    EXPECT_FALSE(m->GetPipe(4));
    EXPECT_FALSE(m->GetPipe(-1));
    EXPECT_FALSE(m->GetOrCreatePipe(4));
    EXPECT_FALSE(m->GetOrCreateShutoffValve(2));
    // Valve locations count from 1 to 3, unlike the pipes (0 to 3) and the shut-off valves (0 and
    // 1), so 0 is out of range here.
    EXPECT_FALSE(m->GetOrCreateValve(0, 0));
    EXPECT_FALSE(m->GetOrCreateValve(4, 0));
}

// Writes a filled record, reads it into a second one and writes that again. Equal bytes cover the
// whole stored form at once; the single checks after it show that the values also arrived in the
// right members.
TEST_F(ExchangeTest, FullRecordReadsBackEqualAndAnEmptyOneWritesNineAbsentRecords)
{
    CDS_HydroModX* m = Add();
    Fill(*m);
    const QByteArray bytes = Bytes(*m);
    bool ok = false;
    auto back = ReadBack(bytes, &ok);
    ASSERT_TRUE(ok);
    // Written again, the record read back gives the same bytes: every field made the trip.
    EXPECT_EQ(Bytes(*back), bytes);
    EXPECT_EQ(back->GetHMName(), QString("Riser 2"));
    ASSERT_TRUE(back->GetMeasData(2));
    EXPECT_EQ(*back->GetMeasData(2), *m->GetMeasData(2));
    ASSERT_TRUE(back->GetValve(3));
    EXPECT_EQ(back->GetValve(3)->m_Mode, 2);
    EXPECT_EQ(back->GetValve(3)->GetBlob(), QByteArray("xyz"));
    ASSERT_TRUE(back->GetDpC());
    EXPECT_EQ(back->GetDpC()->m_iDpCParam2, 1);
    EXPECT_EQ(back->GetCv()->m_iCvParam, 4);
    EXPECT_DOUBLE_EQ(back->GetShutoffValve(1)->GetDesignQ(), 0.004);
    EXPECT_DOUBLE_EQ(back->GetPipe(3)->GetLength(), 13.0);
    EXPECT_DOUBLE_EQ(back->GetTerminalUnit()->GetDp(), 9000.0);
    // Run-time results are not stored.
    m->m_bAllBalanced = 1;
    // The bytes from before the change still match, so a result set at run time does not alter the
    // stored form.
    EXPECT_EQ(Bytes(*m), bytes);

    // An empty record is the writer's record with every presence byte 0.
    CDS_HydroModX empty(&m_Other, QStringLiteral("T"));
    // The comparison is byte for byte, so this name has to be the one ModuleBytes writes by
    // default.
    empty.SetHMName(QStringLiteral("M"));
    EXPECT_EQ(Bytes(empty), ModuleBytes{}.Build());
}

// Builds records of older versions with ModuleBytes and reads them with the current reader.
// Version 9 is checked field by field, then versions 1 to 17 are run with changing valve versions.
TEST_F(ExchangeTest, OlderVersionsReadTheirFields)
{
    // Version 9: one measurement with three temperatures.
    ModuleBytes v9;
    v9.version = 9;
    // The three old temperatures land in slots 0 to 2. Slot 3 has no stored value and must keep
    // the cleared -273.15.
    v9.temps = {20.5, 41.0, 35.5};
    bool ok = false;
    auto m = ReadBack(v9.Build(), &ok);
    ASSERT_TRUE(ok);
    const CDS_HydroModX::CMeasData* m1 = m->GetMeasData(1);
    ASSERT_TRUE(m1);
    EXPECT_DOUBLE_EQ(m1->m_dT[0], 20.5);
    EXPECT_DOUBLE_EQ(m1->m_dT[2], 35.5);
    EXPECT_DOUBLE_EQ(m1->m_dT[3], -273.15);
    EXPECT_DOUBLE_EQ(m1->m_dMeasDp, 1500.0);
    EXPECT_EQ(m1->m_MeasDate, 1000);

    // Every version reads; a version-1 valve base takes the measurement's date.
    for (int version = 1; version <= 17; ++version) {
        SCOPED_TRACE(version);
        ModuleBytes b;
        b.version = version;
        b.temps = {20.0};
        // The items are location, valve version, base version and product ID. The remainders by 3
        // and 4 pair each valve version with each base version within the first twelve records.
        // Record version 5 gives valve version 3 on base 2, which stores no opening, so 0 is
        // expected; version 2 gives valve version 3 on base 3 and expects 1; version 3 gives valve
        // version 1 and expects 7.
        b.valves = {{1, 1 + version % 3, 1 + version % 4, QStringLiteral("BV_LIN")}};
        auto r = ReadBack(b.Build(), &ok);
        ASSERT_TRUE(ok);
        ASSERT_TRUE(r->GetValve(1));
        // Base version 1 occurs when the record version is a multiple of 4, so below 10 this check
        // runs for 4 and 8.
        if (version < 10 && b.valves[0].baseVersion == 1) {
            EXPECT_EQ(r->GetValve(1)->m_iMeasDateV, 1000);
        }
        // Valves of versions 1 and 2 carry their balancing values after their own fields.
        EXPECT_DOUBLE_EQ(r->GetValve(1)->m_dBalOpening1, b.valves[0].version <= 2 ? 7.0 : b.valves[0].baseVersion >= 3 ? 1.0 : 0.0);
    }
}

// Reads the same combined valve at location 1 from a version 14 and a version 15 record, the two
// sides of the change. Only the older one has its valve turned into the control valve.
TEST_F(ExchangeTest, CombinedValveOfAnOldRecordBecomesTheControlValve)
{
    for (int version : {14, 15}) {
        SCOPED_TRACE(version);
        ModuleBytes b;
        b.version = version;
        b.scheme = QStringLiteral("DC_BV");
        b.valves = {{1, 3, 4, QStringLiteral("BCV_15")}};
        bool ok = false;
        auto m = ReadBack(b.Build(), &ok);
        ASSERT_TRUE(ok);
        if (version == 15) {
            // From version 15 on the record means what it says.
            EXPECT_TRUE(m->GetValve(1));
            EXPECT_FALSE(m->GetCv());
            continue;
        }
        // The valve is moved, not copied: location 1 must be empty afterwards, or the product
        // would appear twice in the module.
        EXPECT_FALSE(m->GetValve(1));
        ASSERT_TRUE(m->GetCv());
        const CDS_HydroModX::CCv& cv = *m->GetCv();
        EXPECT_EQ(cv.m_iCvParam, 1);
        EXPECT_EQ(cv.GetProductIDText(), QString("BCV_15"));
        // These numbers are the ones ModuleBytes writes for the valve at location 1. Finding them
        // on the control valve shows that design flow, measurement and balancing values moved
        // along with the product ID.
        EXPECT_DOUBLE_EQ(cv.GetDesignQ(), 0.0004);
        EXPECT_DOUBLE_EQ(cv.m_dMeasDpV, 9000.0);
        EXPECT_EQ(cv.m_iMeasDateV, 1234);
        EXPECT_DOUBLE_EQ(cv.m_dBalMeasDp1, 11000.0);
    }
    // A plain balancing valve stays where it is.
    ModuleBytes plain;
    plain.version = 14;
    plain.scheme = QStringLiteral("DC_BV");
    // Only the product ID differs from the version 14 record above, with the same scheme, so the
    // product decides whether the valve is moved.
    plain.valves = {{1, 3, 4, QStringLiteral("BV_LIN")}};
    bool ok = false;
    auto m = ReadBack(plain.Build(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(m->GetValve(1));
    EXPECT_FALSE(m->GetCv());
}

// Stores a scheme ID the catalogue does not hold, so the reader has to choose a scheme from the
// stored kind and, for kind 3, from the controller's first parameter.
TEST_F(ExchangeTest, SchemeMissingFromTheCatalogueIsChosenForTheStoredKind)
{
    struct Case {
        qint32 kind;
        // Left empty, no controller parameter is given to ModuleBytes.
        std::optional<qint32> dpc;
        const char* categ;
    };
    // Kind 3 is split by the parameter: 1 gives 2WD, 0 gives DC and 2 gives SP. Kinds 1 and 4 are
    // settled without it, and kinds outside the known ones, such as 9 or -1, fall back to SP, so a
    // category is found for each row.
    const Case cases[] = {
        {3, 1, "SCHCATEG_2WD"}, {3, 0, "SCHCATEG_DC"}, {3, 2, "SCHCATEG_SP"}, {1, {}, "SCHCATEG_DC"},
        {4, {}, "SCHCATEG_2WD"}, {0, {}, "SCHCATEG_SP"}, {9, {}, "SCHCATEG_SP"}, {-1, {}, "SCHCATEG_SP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ModuleBytes b;
        b.scheme = QStringLiteral("NOT_IN_CATALOGUE");
        b.kind = c.kind;
        b.dpcParam1 = c.dpc;
        bool ok = false;
        auto m = ReadBack(b.Build(), &ok);
        ASSERT_TRUE(ok);
        ASSERT_TRUE(m->GetSchemeCateg());
        EXPECT_EQ(m->GetSchemeCateg()->GetID(), QString(c.categ));
    }
    // Kind 3 with the controller's first parameter 1 finds the scheme of those attributes, and
    // its components are made.
    ModuleBytes b;
    b.scheme = QStringLiteral("GONE");
    b.kind = 3;
    b.dpcParam1 = 1;
    bool ok = false;
    auto m = ReadBack(b.Build(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(m->GetSchemeID(), QString("W2_DPC"));
    // The record itself stored no valves, so this one and the control valve can only come from the
    // scheme that was chosen.
    EXPECT_TRUE(m->GetValve(1));
    EXPECT_TRUE(m->GetCv());
    // The optional shut-off valve was not asked for.
    EXPECT_FALSE(m->GetShutoffValve(1));
}

// Each case spoils one thing in an otherwise readable record and expects the read to report
// failure. The unspoiled record is read at the end, so a reader that refused everything would not
// pass.
TEST_F(ExchangeTest, HostileRecordsAreRefused)
{
    // The array is taken by value, so the good record stays unchanged for the next case. Byte 0
    // holds the record version.
    auto withByte = [](QByteArray b, qsizetype at, char v) {
        b[at] = v;
        return b;
    };
    const QByteArray good = ModuleBytes{}.Build();
    ModuleBytes badMeas;
    // Each measurement is given as its key and its version. Keys 1 to 3 and versions 1 and 2 are
    // accepted, so this one fails by its version alone.
    badMeas.meas = {{1, 3}};
    ModuleBytes meas0;
    meas0.meas = {{1, 0}};
    ModuleBytes key0;
    key0.meas = {{0, 2}};
    ModuleBytes key4;
    key4.meas = {{4, 2}};
    ModuleBytes twice;
    twice.meas = {{2, 2}, {2, 2}};
    ModuleBytes huge;
    // The count is written as given, without that many measurements behind it. The reader must not
    // trust it as an amount to create.
    huge.measCount = 2000000;
    ModuleBytes negative;
    negative.valveCount = -3;
    ModuleBytes negativeMeas;
    negativeMeas.meas = {};
    negativeMeas.measCount = -1;
    ModuleBytes base5;
    base5.valves = {{1, 3, 5, QString()}};
    ModuleBytes bv4;
    bv4.valves = {{1, 4, 4, QString()}};
    ModuleBytes valveKey;
    valveKey.valves = {{7, 3, 4, QString()}};
    ModuleBytes valveTwice;
    valveTwice.valves = {{1, 3, 4, QString()}, {1, 3, 4, QString()}};
    ModuleBytes block;
    // The last item is the announced length of the valve's block, far more than the bytes that
    // follow.
    block.valves = {{1, 3, 4, QString(), 1000000}};
    ModuleBytes longID;
    longID.valves = {{1, 3, 4, QString(24, u'X')}};
    ModuleBytes fiveTemps;
    fiveTemps.version = 9;
    fiveTemps.temps = {1, 2, 3, 4, 5};
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"version 0", withByte(good, 0, 0)},
        {"version 18", withByte(good, 0, 18)},
        {"measurement version 3", badMeas.Build()},
        {"measurement version 0", meas0.Build()},
        {"measurement key 0", key0.Build()},
        {"measurement key 4", key4.Build()},
        {"measurement key twice", twice.Build()},
        {"2 000 000 measurements", huge.Build()},
        {"negative valve count", negative.Build()},
        {"negative measurement count", negativeMeas.Build()},
        {"valve base version 5", base5.Build()},
        {"balancing valve version 4", bv4.Build()},
        {"valve key 7", valveKey.Build()},
        {"valve key twice", valveTwice.Build()},
        {"block beyond the bytes", block.Build()},
        {"product ID of 24 characters", longID.Build()},
        {"five old temperatures", fiveTemps.Build()},
        {"cut short", good.left(good.size() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as true, so the check passes only if the read itself reports the failure.
        bool ok = true;
        ReadBack(c.bytes, &ok);
        EXPECT_FALSE(ok);
    }
    bool ok = false;
    ReadBack(good, &ok);
    EXPECT_TRUE(ok);
}

// Spoils the measurement count inside a complete exchange file and reads it into a database that
// already holds a module. A failed read must leave neither objects from the file nor changes to
// the module that was there.
TEST_F(ExchangeTest, ExchangeFileWithAHostileModuleLeavesTheDatabaseAsItWas)
{
    CDS_HydroModX* m = Add();
    m->SetHMName(QStringLiteral("UNIQUE_NAME_MARK"));
    CBinOStream out;
    ASSERT_TRUE(m_X.Write(out));
    QByteArray bytes = out.TakeData();
    // The measurement count follows the name, the empty description, kind, position, the two
    // empty IDs and two flag bytes.
    const QByteArray name = QByteArray::fromRawData(reinterpret_cast<const char*>(m->GetHMName().utf16()), 32);
    // An empty string takes only its 4 length bytes, so 5 * 4 + 2 = 22 bytes lie between the end
    // of the name and the count. A field added to the stored form before the count shifts this
    // position.
    const qsizetype at = bytes.indexOf(name) + name.size() + 4 + 4 + 4 + 4 + 4 + 1 + 1;
    // If the name is not found, indexOf gives -1 and the position becomes -1 + 32 + 22 = 53, which
    // stops the test here before other bytes are overwritten.
    ASSERT_GT(at, 100);
    // Written low byte first: 2000000 is 0x001E8480, so the bytes are 80, 84, 1E, 00.
    const qint32 count = 2000000;
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((count >> (8 * i)) & 0xFF);

    CKelDataStructX target;
    ASSERT_TRUE(target.CreateTables());
    CDS_HydroModX* kept = nullptr;
    {
        IDPTR ref;
        ASSERT_TRUE(target.CreateObject(ref, CDS_HydroModX::StaticClassName(), QStringLiteral("MINE")));
        kept = static_cast<CDS_HydroModX*>(ref.MP);
        kept->SetHMName(QStringLiteral("mine"));
    }
    // Counted after MINE was created, so the same number after the failed read means that nothing
    // was added or removed.
    const int objects = target.GetObjectCount();
    CBinIStream in(bytes);
    EXPECT_FALSE(target.Read(in));
    EXPECT_EQ(target.GetObjectCount(), objects);
    ASSERT_TRUE(target.Get(QStringLiteral("MINE")).MP);
    EXPECT_EQ(static_cast<CDS_HydroModX*>(target.Get(QStringLiteral("MINE")).MP)->GetHMName(), QString("mine"));
}

// Gives source and target different parts and checks after CopyTo which side wins. Pipes are
// merged, while shut-off valves and measurements missing from the source disappear from the
// target. CopyTree is then checked on a source with one child.
TEST_F(ExchangeTest, CopyReplacesValvesAndMeasurementsButKeepsTheTargetsOwnPipes)
{
    CDS_HydroModX* source = Add();
    Fill(*source);
    // The source now lacks pipe 3 and shut-off valve 0, both of which the target has. The first
    // must survive the copy and the second must not.
    source->RemovePipe(3);
    source->RemoveShutoffValve(0);
    CDS_HydroModX* target = Add();
    target->GetOrCreatePipe(3)->SetLength(42.0);
    target->GetOrCreateShutoffValve(0);
    target->GetOrCreateMeasData(3)->m_dMeasDp = 5.0;
    target->SetCirIndex(false);
    source->CopyTo(target);
    ASSERT_TRUE(target->GetPipe(3));
    EXPECT_DOUBLE_EQ(target->GetPipe(3)->GetLength(), 42.0);
    EXPECT_DOUBLE_EQ(target->GetPipe(2)->GetLength(), 12.0);
    // The target's own valves and measurements are replaced by the source's.
    EXPECT_FALSE(target->GetShutoffValve(0));
    EXPECT_FALSE(target->GetMeasData(3));
    EXPECT_EQ(*target->GetMeasData(2), *source->GetMeasData(2));
    EXPECT_EQ(target->GetValve(3)->m_Mode, 2);
    EXPECT_DOUBLE_EQ(target->GetValve(2)->m_dKv, 3.0);
    EXPECT_EQ(target->GetCv()->m_iCvParam, 4);
    EXPECT_EQ(target->GetDpC()->m_iDpCParam2, 1);
    EXPECT_EQ(target->GetSchemeID(), QString("W2_DPC"));
    // The index-circuit flag is the target's own.
    EXPECT_FALSE(target->IsCirIndex());
    EXPECT_EQ(target->m_uid, 77);

    // A tree copy makes new children, and resets the measurements when asked.
    CDS_HydroModX* child = Add(source);
    child->SetHMName(QStringLiteral("child"));
    // A value other than 0, so that the reset asked for by the second argument of CopyTree can be
    // seen in the copied child.
    child->GetOrCreateMeasData(1)->m_dMeasDp = 800;
    CDS_HydroModX* tree = Add();
    ASSERT_TRUE(source->CopyTree(tree, true));
    ASSERT_EQ(tree->GetChildren().GetCount(), 1);
    auto* copied = dynamic_cast<CDS_HydroModX*>(tree->GetChildren().At(0));
    ASSERT_TRUE(copied);
    EXPECT_NE(copied, child);
    EXPECT_EQ(copied->GetHMName(), QString("child"));
    EXPECT_DOUBLE_EQ(copied->GetMeasDp(1), 0.0);
    EXPECT_TRUE(copied->GetSourceHMID().isEmpty());
}

TEST_F(ExchangeTest, ClassesAreCreatedByTheirNames)
{
    for (const char* name : {"CDS_HydroModX", "CDS_PlantX"}) {
        SCOPED_TRACE(name);
        IDPTR ref;
        ASSERT_TRUE(m_Other.CreateObject(ref, QLatin1String(name), QLatin1String(name)));
        EXPECT_EQ(ref.MP->GetClassName(), QString(name));
    }
    // An instrument module is what the project's import and the quick-measurement sheet read.
    IDPTR ref;
    ASSERT_TRUE(m_Other.CreateObject(ref, QStringLiteral("CDS_HydroModX"), QStringLiteral("QM")));
    EXPECT_TRUE(dynamic_cast<IHydroModX*>(ref.MP));
    EXPECT_TRUE(AsQuickMeas(ref.MP));
    EXPECT_FALSE(AsQuickMeas(ref.MP)->GetNextInChain());
}

// Puts one catalogue product on one valve position at a time and changes the product's flags, so a
// position the search leaves out fails under its own name.
TEST_F(ExchangeTest, HiddenOrDeletedProductsAreFoundOnEveryValveOfTheModule)
{
    using Put = std::function<void(CDS_HydroModX&, const QString&)>;
    const std::vector<std::pair<const char*, Put>> valves = {
        {"DpC", [](CDS_HydroModX& m, const QString& id) { m.GetOrCreateDpC(0)->SetProductID(id); }},
        {"control valve", [](CDS_HydroModX& m, const QString& id) { m.GetOrCreateCv(4)->SetProductID(id); }},
        {"location 1", [](CDS_HydroModX& m, const QString& id) { m.GetOrCreateValve(1, 0)->SetProductID(id); }},
        {"location 3", [](CDS_HydroModX& m, const QString& id) { m.GetOrCreateValve(3, 2)->SetProductID(id); }},
        {"second shut-off", [](CDS_HydroModX& m, const QString& id) { m.GetOrCreateShutoffValve(1)->SetProductID(id); }},
    };
    CData* product = m_Catalogue.Get(QStringLiteral("BV_LIN")).MP;
    ASSERT_TRUE(product);
    for (const auto& [where, put] : valves) {
        for (int flag : {0, 1, 2}) { // none, hidden, deleted
            SCOPED_TRACE(std::string(where) + " " + std::to_string(flag));
            product->SetHidden(flag == 1);
            product->SetDeleted(flag == 2);
            // A new module for each pass keeps the product on a single valve; with a shared one,
            // an earlier position could supply the answer.
            CDS_HydroModX* m = Add();
            put(*m, QStringLiteral("BV_LIN"));
            bool hidden = false, deleted = false;
            m->HasHiddenOrDeletedProducts(hidden, deleted);
            EXPECT_EQ(hidden, flag == 1);
            EXPECT_EQ(deleted, flag == 2);
        }
    }
    // The flags sit on the catalogue's product, not on the module, so they are cleared before the
    // last check.
    product->SetHidden(false);
    product->SetDeleted(false);
    // A product the catalogue lacks is neither.
    CDS_HydroModX* m = Add();
    m->GetOrCreateValve(2, 0)->SetProductID(QStringLiteral("NO_SUCH"));
    bool hidden = false, deleted = false;
    m->HasHiddenOrDeletedProducts(hidden, deleted);
    EXPECT_FALSE(hidden || deleted);
}
