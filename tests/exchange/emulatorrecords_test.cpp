// The emulated instrument's own records (tools/emulators/vantrix) against the program's exchange
// library, each read with the other's reader: the program reads the emulator-written keldsx.vtr
// whole, every logging, channel and quick measurement with the values the emulator wrote, and
// writes it again byte for byte; the emulator reads whole what the program writes and writes it
// again byte for byte; the emulator's clean-up leaves what the program's own deletion leaves.

#include "exchange_support.h"

#include "exchangefile.h"
#include "helpers/shippedcopy.h"
#include "selection/keldatabase.h"
#include "instruments/exchange/logdatax.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>

using namespace exchange_test;

namespace {
// A failed write is recorded as a test failure, yet the bytes gathered so far are still returned,
// so the comparison that follows runs too.
QByteArray ProgramWrites(CDataBase& db)
{
    CBinOStream out;
    EXPECT_TRUE(db.Write(out));
    return out.Data();
}

// Unlike ProgramWrites this reports nothing itself: the result goes back to the caller, which
// wraps it in ASSERT_TRUE because nothing after a failed read is worth comparing.
bool ProgramReads(CDataBase& db, const QByteArray& bytes)
{
    CBinIStream in(bytes);
    return db.Read(in);
}

// The children of a table of the program's database, in its order.
QList<CData*> Children(CDataBase& db, const char* table)
{
    // The pointers are gathered into a list of their own, so a caller may delete the children
    // while it walks the list, as the clean-up test does. A name that does not lead to a CTable
    // gives an empty list, which the callers catch by comparing sizes.
    QList<CData*> out;
    if (auto* t = dynamic_cast<CTable*>(db.Get(QLatin1String(table)).MP))
        for (int i = 0; i < t->GetChildren().GetCount(); ++i)
            out << t->GetChildren().At(i);
    return out;
}

// The lengths of the emulator's lists decide how many coefficients and abscissae are compared. The
// values must be equal exactly, without a tolerance, since storing a curve must not change it.
void ExpectSameCurve(const CFunctionCurve& c, const emu::SCurve& e)
{
    EXPECT_EQ(c.GetKind(), e.kind);
    EXPECT_EQ(c.GetIdentifier(), e.identifier);
    EXPECT_EQ(c.GetCount(), e.count);
    EXPECT_EQ(c.GetParameter(), e.parameter);
    EXPECT_EQ(c.GetFlag1(), e.flag1);
    EXPECT_EQ(c.GetFlag2(), e.flag2);
    for (int i = 0; i < e.coefficients.size(); ++i)
        EXPECT_EQ(c.GetCoefficient(i), e.coefficients[i]) << "coefficient " << i;
    for (int i = 0; i < e.abscissae.size(); ++i)
        EXPECT_EQ(c.GetAbscissa(i), e.abscissae[i]) << "abscissa " << i;
}

// Every channel number 0-5: present in both or in neither, with the same kind, samples, curve,
// flags and sources.
void ExpectSameChannels(const CDS_LogDataX& log, const emu::SLogging& e)
{
    for (int n = 0; n <= 5; ++n) {
        SCOPED_TRACE("channel " + std::to_string(n));
        const CDS_LogDataX::CChan* c = log.FindChannel(n);
        const emu::SChannel* ec = e.Channel(n);
        // Presence has to agree before anything else is looked at: after this line a null c means
        // a null ec as well, so the skip below is enough to protect both pointers. A mismatch
        // leaves this helper but not the test that called it.
        ASSERT_EQ(c != nullptr, ec != nullptr);
        if (!c)
            continue;
        EXPECT_EQ(c->m_iKind, ec->kind);
        EXPECT_EQ(c->m_iNumber, ec->number);
        // The emulator's side decides which class the program's channel must have: one with raw
        // samples and a curve of its own, or one that merely lists the channels it is made from.
        if (ec->Measured()) {
            const auto* p = dynamic_cast<const CDS_LogDataX::CPhysChan*>(c);
            ASSERT_TRUE(p);
            EXPECT_EQ(p->m_uCount, quint32(ec->raw.size()));
            EXPECT_EQ(p->m_ucSensor, ec->sensor);
            EXPECT_EQ(p->m_sZero, ec->zero);
            // The program's sample array may be longer than the number of samples in use, so just
            // the leading part is compared. This check must come before std::equal, which would
            // otherwise read past the end of a shorter array.
            ASSERT_GE(p->m_arRaw.size(), size_t(ec->raw.size()));
            EXPECT_TRUE(std::equal(ec->raw.cbegin(), ec->raw.cend(), p->m_arRaw.cbegin()));
            EXPECT_EQ(p->m_arFlags.left(ec->raw.size()), ec->flags);
            ExpectSameCurve(p->m_Curve, ec->curve);
        } else {
            const auto* l = dynamic_cast<const CDS_LogDataX::CLogChan*>(c);
            ASSERT_TRUE(l);
            // The two source lists are copied into the same list type so that they can be compared
            // as a whole; number and order of the sources both count.
            EXPECT_EQ(QList<int>(l->m_arSources.begin(), l->m_arSources.end()),
                      QList<int>(ec->sources.cbegin(), ec->sources.cend()));
        }
    }
}

void ExpectSameLogging(const CDS_LogDataX& log, const emu::SLogging& e)
{
    SCOPED_TRACE(e.name.toStdString());
    EXPECT_EQ(log.GetRawMode(), e.mode);
    EXPECT_EQ(log.GetName(), e.name);
    EXPECT_EQ(log.GetDescription(), e.description);
    EXPECT_EQ(log.GetPlantName(), e.plant);
    EXPECT_EQ(log.GetModuleName(), e.module);
    // The valve index is compared as an unsigned byte: a -1 on the emulator's side has to come
    // back as 255 on the program's.
    EXPECT_EQ(log.GetValveIndex(), e.valveIndex & 0xff);
    // GetTimeBase returns the interval and hands the start time back through the pointer, so start
    // may be checked only after the call.
    qint32 start = 0;
    EXPECT_EQ(log.GetTimeBase(&start), e.interval);
    EXPECT_EQ(start, e.start);
    EXPECT_EQ(log.GetCount(), e.Count());
    // A catalogue valve names its product; one given by its Kv shows "Kv = ...".
    EXPECT_EQ(log.GetValveDescription().contains(QLatin1Char('=')), e.valveProduct == 0) << log.GetValveDescription().toStdString();
    // Density, viscosity and specific heat are left out on purpose, because reading can replace
    // them with catalogue values; TakeOverFluidProperties compares those with a tolerance.
    EXPECT_EQ(log.GetFluid(-1).GetAdditID(), e.fluid.additive);
    EXPECT_EQ(log.GetFluid(-1).GetTemp(), e.fluid.temperature);
    ExpectSameChannels(log, e);
}

// Floating-point fields are compared exactly too. Both sides stand for the same stored record, so
// even a rounding difference would mean that a value was converted on the way.
void ExpectSameMeasurement(const CDS_HydroModX::CMeasData& m, const emu::SMeasurement& e)
{
    EXPECT_EQ(m.m_Loc, e.location);
    EXPECT_EQ(m.m_iRefTemp, e.refTemp);
    EXPECT_EQ(m.m_MeasDate, e.measDate);
    EXPECT_EQ(m.m_BalDate, e.balDate);
    EXPECT_EQ(m.m_QMFlags, e.flags);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.m_dT[i], e.t[i]) << "temperature " << i;
    EXPECT_EQ(m.m_UsedDTSensor[0], e.sensors[0]);
    EXPECT_EQ(m.m_UsedDTSensor[1], e.sensors[1]);
    EXPECT_EQ(m.m_dMeasDp, e.dp);
    EXPECT_EQ(m.m_dMeasDpl, e.dpl);
    EXPECT_EQ(m.m_eBalanced, e.balanced);
    EXPECT_EQ(m.m_iBalState, e.balState);
}

// Compares one module without descending: of the children just the number is checked, so a caller
// that wants them compared has to call this for each of them. Measurements and valves are matched
// by location, 1 to 3.
void ExpectSameModule(const CDS_HydroModX& m, const emu::SModule& e)
{
    SCOPED_TRACE(e.name.toStdString());
    EXPECT_EQ(m.GetHMName(), e.name);
    EXPECT_EQ(m.GetQMID(), e.qmID);
    EXPECT_EQ(m.GetSchemeIDPtr().ID, e.scheme);
    EXPECT_EQ(m.GetCircuitKind(), e.kind);
    EXPECT_EQ(m.GetChildren().GetCount(), e.table.children.size());
    for (int loc = 1; loc <= 3; ++loc) {
        const CDS_HydroModX::CMeasData* meas = m.GetMeasData(loc);
        // Both sides must have the measurement or both must lack it. That makes the lookup by
        // value below sound, as it would quietly give a default record for a location that is not
        // there. The valves are handled the same way.
        ASSERT_EQ(meas != nullptr, e.measurements.contains(loc)) << "measurement " << loc;
        if (meas)
            ExpectSameMeasurement(*meas, e.measurements.value(loc));
        const CDS_HydroModX::CBV* bv = m.GetValve(loc);
        ASSERT_EQ(bv != nullptr, e.valves.contains(loc)) << "valve " << loc;
        if (!bv)
            continue;
        const emu::SValve v = e.valves.value(loc);
        EXPECT_EQ(bv->GetMode(), v.mode);
        EXPECT_EQ(bv->m_dKv, v.kv);
        EXPECT_EQ(bv->GetProductIDText(), v.product);
        EXPECT_EQ(bv->m_dMeasDpV, v.measDp);
        EXPECT_EQ(bv->m_iMeasDateV, v.measDate);
        EXPECT_EQ(bv->GetDesignQ(), v.designQ);
    }
}

// The program takes a catalogue fluid's density, viscosity and specific heat from its own
// catalogue at the stored temperature when it reads one: those of each fluid the emulator wrote
// come back close, the rest of the fluid as written. With them taken over, the emulator's file
// is what the program writes.
void TakeOverFluidProperties(emu::SFluid& written, const emu::SFluid& read)
{
    // What identifies the fluid must match exactly; the three derived properties may differ
    // relatively, by 0.1 % for density and specific heat and 1 % for viscosity. A density of 1000
    // may thus be off by 1.
    EXPECT_EQ(read.family, written.family);
    EXPECT_EQ(read.additive, written.additive);
    EXPECT_EQ(read.temperature, written.temperature);
    EXPECT_EQ(read.concentration, written.concentration);
    EXPECT_EQ(read.freezing, written.freezing);
    EXPECT_NEAR(read.density, written.density, written.density * 1e-3);
    EXPECT_NEAR(read.viscosity, written.viscosity, written.viscosity * 1e-2);
    EXPECT_NEAR(read.heat, written.heat, written.heat * 1e-3);
    // The overwriting comes after the checks, since afterwards both sides are equal by
    // construction and a comparison would prove nothing.
    written.density = read.density;
    written.viscosity = read.viscosity;
    written.heat = read.heat;
}

void TakeOverFluidProperties(emu::SExchangeFile& written, const emu::SExchangeFile& read)
{
    // Objects are paired by their ID, not by position, and the kinds must agree before the fluid
    // of either is touched. An object that exists only in read goes unnoticed here; the byte
    // comparison made by the callers finds it.
    for (emu::SObject& o : written.objects) {
        SCOPED_TRACE(o.id.toStdString());
        const emu::SObject* r = read.Find(o.id);
        ASSERT_TRUE(r && r->kind == o.kind);
        if (o.kind == emu::SObject::EKind::Fluid)
            TakeOverFluidProperties(o.fluid, r->fluid);
        else if (o.kind == emu::SObject::EKind::Logging)
            TakeOverFluidProperties(o.logging.fluid, r->logging.fluid);
    }
}

class EmulatorRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes before any test creates an exchange object by its class name or reads
        // one from a file.
        RegisterExchangeClasses();
        ASSERT_TRUE(CompileShippedCopy(m_Shipped, m_Catalogue));
        // The global setting gets a plain pointer; the catalogue remains owned by m_Catalogue.
        SetCatalogueDatabase(m_Catalogue.get());
    }
    // TearDown runs before the fixture's members are destroyed, so the global pointer is withdrawn
    // while the catalogue still exists.
    void TearDown() override { SetCatalogueDatabase(nullptr); }

    // keldsx.vtr as vantrix-samples writes it.
    QByteArray SampleExchangeFile()
    {
        // The folder disappears when this function returns, so the file is read into memory first
        // and the tests work on the bytes alone.
        QTemporaryDir dir;
        QProcess run;
        run.start(QStringLiteral(TARVELLO_DATA_DIR "/vantrix-samples"),
                  {dir.path(), QStringLiteral("--catalogue"), m_Shipped->filePath(QStringLiteral("DATA/KELDB.DB"))});
        EXPECT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0);
        EXPECT_EQ(run.readAllStandardError().toStdString(), ""); // the catalogue held its valve
        QFile file(dir.filePath(QStringLiteral("keldsx.vtr")));
        // If the file cannot be opened the result is an empty array, and it is left to the test to
        // stop on it.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The order of these two matters: members are destroyed in reverse, so the catalogue goes
    // before the temporary folder it was compiled from.
    std::unique_ptr<QTemporaryDir> m_Shipped;
    std::unique_ptr<CKelDatabase> m_Catalogue;
};
} // namespace

// The emulator's reading of its own file supplies the expected values and the program's reading of
// the same bytes is held against it, first object by object, which names the field that differs,
// then as a whole file.
TEST_F(EmulatorRecords, TheProgramReadsTheSampleExchangeFileWholeAndWritesItAgain)
{
    const QByteArray written = SampleExchangeFile();
    emu::SExchangeFile expected;
    ASSERT_TRUE(emu::ReadExchangeFile(written, expected));
    CKelDataStructX exchange;
    ASSERT_TRUE(ProgramReads(exchange, written));

    // A logging of every mode, each channel of its mode with the samples the emulator wrote.
    const QList<const emu::SLogging*> logs = expected.Loggings();
    const QList<CData*> read = Children(exchange, "LOGGEDDATA_TAB");
    ASSERT_EQ(read.size(), logs.size());
    // Comparing the loggings pairwise would also pass if the sample lacked a mode; collecting the
    // modes proves that all seven, 0 to 6, were really exercised.
    QSet<int> modes;
    for (int i = 0; i < logs.size(); ++i) {
        auto* log = dynamic_cast<CDS_LogDataX*>(read[i]);
        ASSERT_TRUE(log);
        modes.insert(log->GetMode());
        ExpectSameLogging(*log, *logs[i]);
    }
    EXPECT_EQ(modes, (QSet<int>{0, 1, 2, 3, 4, 5, 6}));

    // Quick measurements that together measure every quantity, each with its values.
    const QList<const emu::SModule*> quick = expected.QuickMeasurements();
    const QList<CData*> measured = Children(exchange, "QUICKMEAS_TAB");
    ASSERT_EQ(measured.size(), quick.size());
    qint32 quantities = 0;
    for (int i = 0; i < quick.size(); ++i) {
        auto* m = dynamic_cast<CDS_HydroModX*>(measured[i]);
        ASSERT_TRUE(m);
        ExpectSameModule(*m, *quick[i]);
        // The flags of all quick measurements are joined bit by bit; one without a record at
        // location 1 adds nothing. The final comparison is for equality, so an unexpected extra
        // flag fails as well as a missing quantity.
        quantities |= m->GetMeasData(1) ? m->GetMeasData(1)->m_QMFlags : 0;
    }
    EXPECT_EQ(quantities, emu::kQMDp | emu::kQMFlow | emu::kQMTemp | emu::kQMPower | emu::kQMDpl);

    // The network's circuits keep their schemes, kinds and measurements.
    const QList<CData*> top = Children(exchange, "PIPING_TAB");
    ASSERT_EQ(top.size(), 1);
    auto* riser = dynamic_cast<CDS_HydroModX*>(top[0]);
    ASSERT_TRUE(riser);
    ExpectSameModule(*riser, expected.Find(QStringLiteral("HMX_RISER"))->module);
    // ExpectSameModule only counts children, so the riser's circuits are compared here one by one,
    // each looked up by its ID in the emulator's reading.
    for (int i = 0; i < riser->GetChildren().GetCount(); ++i) {
        auto* c = dynamic_cast<CDS_HydroModX*>(riser->GetChildren().At(i));
        ASSERT_TRUE(c);
        ExpectSameModule(*c, expected.Find(c->GetID())->module);
    }

    // Nothing else the program read differs from what it was given.
    const QByteArray again = ProgramWrites(exchange);
    // The program's output is read back just to learn which fluid properties it put in. These go
    // into expected before it is written; without that step the bytes would differ wherever the
    // catalogue's values do. Hex text makes a difference readable in the failure message.
    emu::SExchangeFile rewritten;
    ASSERT_TRUE(emu::ReadExchangeFile(again, rewritten));
    TakeOverFluidProperties(expected, rewritten);
    EXPECT_EQ(again.toHex().toStdString(), emu::WriteExchangeFile(expected).toHex().toStdString());
}

namespace {
// A module with every kind of valve, its four pipes, its terminal unit and a secondary
// measurement, in the program's network table.
CDS_HydroModX* AddEveryPartModule(CKelDataStructX& exchange)
{
    // Returns null when the table is missing or the object cannot be created. Otherwise the module
    // sits in the exchange's network table, and the pointer is good for as long as the exchange
    // keeps it there.
    IDPTR ref;
    auto* network = dynamic_cast<CTable*>(exchange.Get(QStringLiteral("PIPING_TAB")).MP);
    if (!network || !exchange.CreateObject(ref, CDS_HydroModX::StaticClassName()))
        return nullptr;
    network->Insert(ref, true);
    auto* module = static_cast<CDS_HydroModX*>(ref.MP);
    module->SetHMName(QStringLiteral("Every part"));
    module->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
    module->SetSchemeForKind(nullptr, 3, 1, 0, true, true, true);
    module->GetOrCreateValve(3, CDS_HydroModX::CBV::eKv)->m_dKv = 4.0;
    module->GetOrCreateDpC(2)->m_iDpCParam2 = 1;
    module->GetOrCreateCv(1);
    module->GetOrCreateShutoffValve(0);
    module->SetFlow(0.0005);
    // Each pipe gets its own length (5, 6, 7, 8) and its own linear resistance (20, 40, 60, 80),
    // so pipes swapped in the file would be noticed.
    for (int p = 0; p < 4; ++p) {
        CHMXPipe* pipe = module->GetOrCreatePipe(p);
        pipe->SetLength(5.0 + p);
        pipe->SetRLin(20.0 * (p + 1));
        pipe->SetQ(0.0005);
        // The length of 4 leaves out the literal's closing zero; the test expects exactly these
        // four bytes back.
        pipe->SetBlob("pipe", 4);
    }
    module->GetOrCreateTerminalUnit()->SetDp(3000);
    module->GetOrCreateTerminalUnit()->SetBlob("unit", 4);
    CDS_HydroModX::CMeasData* meas = module->GetOrCreateMeasData(2);
    meas->m_MeasDate = 1236952800;
    meas->m_QMFlags = CDS_HydroModX::QMDpFlag | CDS_HydroModX::QMDplFlag;
    meas->m_dMeasDp = 6000;
    meas->m_dMeasDpl = 11000;
    meas->m_iBalState = 3;
    meas->m_eBalanced = 5;
    return module;
}

// Three quick measurements on a Kv, the first two one pair, together of every quantity.
void AddQuickMeasurements(CKelDataStructX& exchange)
{
    auto* table = dynamic_cast<CTable*>(exchange.Get(QStringLiteral("QUICKMEAS_TAB")).MP);
    // Dp with temperature, flow with power, and Dp with Dpl: joined, the three sets of flags cover
    // all five quantities.
    const qint32 kinds[] = {CDS_HydroModX::QMDpFlag | CDS_HydroModX::QMTempFlag, CDS_HydroModX::QMFlowFlag | CDS_HydroModX::QMPowerFlag,
                            CDS_HydroModX::QMDpFlag | CDS_HydroModX::QMDplFlag};
    IDPTR ref;
    // A missing table or a failed creation ends the loop silently; the test notices by the number
    // of measurements it finds.
    for (int i = 0; table && i < 3 && exchange.CreateObject(ref, CDS_HydroModX::StaticClassName()); ++i) {
        table->Insert(ref, true);
        auto* qm = static_cast<CDS_HydroModX*>(ref.MP);
        qm->SetHMName(QStringLiteral("Quick %1").arg(i));
        // Integer division makes the pair: i = 0 and 1 both give QM-0, while i = 2 gives QM-1.
        qm->SetQMID(QStringLiteral("QM-%1").arg(i / 2));
        qm->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
        qm->SetKvMode(2.0 + i);
        CDS_HydroModX::CMeasData* d = qm->GetMeasData(1);
        d->m_MeasDate = 1236952800 + 3600 * i;
        d->m_QMFlags = kinds[i];
        d->m_dMeasDp = 7000 + 100 * i;
        // Only the third measurement carries the Dpl flag, so only that one gets a value for it.
        d->m_dMeasDpl = i == 2 ? 13000 : 0;
        d->m_dT[1] = 60.0 + i;
        d->m_dT[2] = 45.0 + i;
        d->m_UsedDTSensor[0] = 1;
        d->m_UsedDTSensor[1] = 2;
    }
}

// A mixture whose properties are all set by hand. Each call builds the same values, so a test can
// compare what it reads with a second copy instead of keeping the first.
CWaterChar Glycol()
{
    CWaterChar glycol;
    glycol.SetAdditFamID(QStringLiteral("GLYCOL_ADDIT"));
    glycol.SetAdditID(QStringLiteral("PROPYL_GLYC"));
    glycol.SetTemp(40.0);
    glycol.SetPcWeight(30.0);
    glycol.SetDens(1020.5);
    glycol.SetKinVisc(2.1e-6);
    glycol.SetSpecifHeat(3800.0);
    glycol.SetTfreez(-12.0);
    return glycol;
}

// A measured channel's curve (a table over unsigned readings for the Dp of mode 4, with a zero
// reading) and its samples.
void FillChannel(CDS_LogDataX::CChan& c, int mode)
{
    const int n = c.m_iNumber;
    CFunctionCurve::SDescription curve;
    // Only channel 0 of mode 4 gets the table; all other filled channels get a polynomial, so both
    // kinds of curve pass through the file. The upper abscissa, 65535, fits just an unsigned
    // 16-bit reading and would show a sign error.
    curve.kind = mode == 4 && n == 0 ? CFunctionCurve::ekUnsignedTable : CFunctionCurve::ekPolynomial;
    curve.parameter = n == 0 ? 0 : 3;
    curve.count = 2;
    curve.coefficients = {0.0, n == 0 ? 100.0 : 0.01};
    curve.abscissae = {0, 65535};
    c.SetCurve(curve);
    // The cast also serves as a filter: the zero reading belongs to CPhysChan, so a channel of
    // another class is passed over.
    if (auto* p = dynamic_cast<CDS_LogDataX::CPhysChan*>(&c); p && mode == 4)
        p->m_sZero = 12;
    // The number of samples depends on the mode, 40 for mode 0 up to 46 for mode 6, so loggings
    // cannot be confused. Channel 0 climbs from -30000 in steps of 1500; from i = 42, first
    // reached in mode 3, the cast to 16 bits wraps and 33000 is stored as -32536. Channels 1 and 2
    // rise by 10 and 20 a sample.
    for (int i = 0; i < 40 + mode; ++i)
        c.AddSample(qint16(n == 0 ? -30000 + 1500 * i : 5000 + 10 * i * n));
}

// A logging of every mode (mode 3 of probe 2, mode 5 in another fluid).
void AddLoggings(CKelDataStructX& exchange)
{
    auto* table = dynamic_cast<CTable*>(exchange.Get(QStringLiteral("LOGGEDDATA_TAB")).MP);
    IDPTR ref;
    for (int mode = 0; table && mode <= 6 && exchange.CreateObject(ref, CDS_LogDataX::StaticClassName()); ++mode) {
        table->Insert(ref, true);
        auto* log = static_cast<CDS_LogDataX*>(ref.MP);
        EXPECT_TRUE(log->CreateChannels(mode, mode == 3 ? 2 : 1));
        log->SetName(QStringLiteral("Program logging %1").arg(mode));
        log->SetTexts(QStringLiteral("Made by the program"), QStringLiteral("Its plant"), QStringLiteral("Its module"));
        // Start and interval differ per mode: mode 2, for instance, starts 1200 after mode 0 and
        // has an interval of 32 instead of 30.
        log->SetTimeBase(1237000000 + 600 * mode, quint16(30 + mode));
        // The valve is given by its Kv, not by a product, which is the case where
        // ExpectSameLogging looks for an equals sign in the description.
        log->SetValve(false, 0, 1.5 + mode);
        if (mode == 5)
            log->SetFluid(Glycol());
        // Not every mode has all of these channels, hence the test for null; channels numbered 3
        // and above receive neither curve nor samples here.
        for (int n = 0; n <= 2; ++n)
            if (CDS_LogDataX::CChan* c = log->FindChannel(n))
                FillChannel(*c, mode);
    }
}
} // namespace

// What the program writes of its own: quick measurements, loggings of every mode, a module with
// every part.
TEST_F(EmulatorRecords, TheEmulatorReadsWhatTheProgramWritesWholeAndWritesItAgain)
{
    CKelDataStructX exchange;
    // The tables must exist before the helpers run, since they look them up by name and add
    // nothing when they are not found.
    ASSERT_TRUE(exchange.CreateTables());
    CDS_HydroModX* module = AddEveryPartModule(exchange);
    ASSERT_TRUE(module);
    AddQuickMeasurements(exchange);
    AddLoggings(exchange);
    const CWaterChar glycol = Glycol();
    const QByteArray written = ProgramWrites(exchange);

    emu::SExchangeFile got;
    ASSERT_TRUE(emu::ReadExchangeFile(written, got));
    const QList<const emu::SLogging*> logs = got.Loggings();
    const QList<CData*> made = Children(exchange, "LOGGEDDATA_TAB");
    // Fixed numbers are asserted on both sides because AddLoggings can stop early without a word;
    // comparing just the two sizes would pass with no loggings at all.
    ASSERT_EQ(logs.size(), 7);
    ASSERT_EQ(made.size(), 7);
    for (int i = 0; i < 7; ++i)
        ExpectSameLogging(*static_cast<CDS_LogDataX*>(made[i]), *logs[i]);
    // These checks go against the values the helpers put in, so they also catch an error that the
    // program's objects and the emulator's reading would share.
    EXPECT_EQ(logs[5]->fluid.additive, glycol.GetAdditID());
    EXPECT_EQ(logs[5]->fluid.density, glycol.GetDens());
    EXPECT_EQ(logs[3]->Channel(emu::kChanT2) != nullptr, true) << "the logging of probe 2";
    EXPECT_EQ(logs[4]->Channel(emu::kChanDp)->zero, 12);
    EXPECT_EQ(logs[4]->Channel(emu::kChanDp)->curve.abscissae, (QList<quint16>{0, 65535}));
    const QList<const emu::SModule*> quick = got.QuickMeasurements();
    const QList<CData*> measured = Children(exchange, "QUICKMEAS_TAB");
    ASSERT_EQ(quick.size(), 3);
    for (int i = 0; i < 3; ++i)
        ExpectSameModule(*static_cast<CDS_HydroModX*>(measured[i]), *quick[i]);
    const emu::SObject* every = got.Find(module->GetID());
    ASSERT_TRUE(every && every->kind == emu::SObject::EKind::Module);
    ExpectSameModule(*module, every->module);
    // ExpectSameModule does not look at these parts, nor at the pipes, so they are checked here
    // separately.
    EXPECT_TRUE(every->module.dpc && every->module.cv && every->module.shutoff[0] && every->module.terminalUnit);
    for (int p = 0; p < 4; ++p) {
        ASSERT_TRUE(every->module.pipes[p]) << "pipe " << p;
        EXPECT_EQ(every->module.pipes[p]->length, 5.0 + p);
        EXPECT_EQ(every->module.pipes[p]->blob, QByteArray("pipe"));
    }
    EXPECT_EQ(every->module.terminalUnit->dp, 3000);
    EXPECT_EQ(every->module.terminalUnit->blob, QByteArray("unit"));

    // No fluid properties are taken over this time: the emulator writes back what it read from
    // these very bytes, so the result must match as it stands.
    EXPECT_EQ(emu::WriteExchangeFile(got).toHex().toStdString(), written.toHex().toStdString());
}

// The instrument's clean-up command leaves what the program's own deletion of the quick
// measurements and loggings leaves, byte for byte.
TEST_F(EmulatorRecords, TheCleanUpLeavesWhatTheProgramsDeletionLeaves)
{
    const QByteArray written = SampleExchangeFile();
    emu::SExchangeFile file;
    ASSERT_TRUE(emu::ReadExchangeFile(written, file));
    // Without measurements to remove, both sides would agree trivially and the test would show
    // nothing.
    ASSERT_FALSE(file.QuickMeasurements().isEmpty() || file.Loggings().isEmpty());
    file.ClearMeasurements();
    EXPECT_TRUE(file.QuickMeasurements().isEmpty() && file.Loggings().isEmpty());

    CKelDataStructX exchange;
    ASSERT_TRUE(ProgramReads(exchange, written));
    // Children returns a separate list, so deleting from the table does not disturb the loop.
    for (const char* table : {"QUICKMEAS_TAB", "LOGGEDDATA_TAB"})
        for (CData* child : Children(exchange, table))
            exchange.DeleteTree(child, true);
    const QByteArray left = ProgramWrites(exchange);
    emu::SExchangeFile programs;
    ASSERT_TRUE(emu::ReadExchangeFile(left, programs));
    // This also checks the objects left over: one that the program deleted but the emulator kept
    // is not found here and fails, while the opposite case shows in the byte comparison below.
    TakeOverFluidProperties(file, programs);
    EXPECT_EQ(emu::WriteExchangeFile(file).toHex().toStdString(), left.toHex().toStdString());
}
