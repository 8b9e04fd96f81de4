#pragma once
// Helpers of the network tests: a small catalogue (nominal sizes, two scheme categories and a
// few circuit schemes) installed as the process-wide catalogue, a new project with the network
// classes registered and its calculation unfrozen, and modules made through the factory; the
// same over the shipped catalogue, compiled once per test program; a module that records the
// change events it gets; for the pipe segments, the shipped pipe series and a few fittings; the
// shipped catalogue with its pipe series as user pipes; a recorder of the calculation output.

#include "helpers/shippedsuite.h"
#include "helpers/qstringprint.h"
#include "catalogue/catalogue_compile.h"
#include "catalogue/pipe.h"
#include "catalogue/values.h"
#include "core/classfactory.h"
#include "core/appservices.h"
#include "core/test_support.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "core/textdb.h"
#include "core/xmltab.h"
#include "helpers/cataloguetext.h"
#include "helpers/shippedcopy.h"
#include "network/components/bv.h"
#include "network/components/components.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"
#include "network/components/pump.h"
#include "network/components/termunit.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "project/datastruct.h"
#include "project/hmoutput.h"
#include "project/prjparams.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

#include <memory>
#include <vector>


namespace network_test {

// Category: order, name, description, four codes, injection flag.
inline QString CategoryText(const char* id, int injection)
{
    return QStringLiteral("new:CDB_CircSchemeCateg(%1)->\n{\n1\n\"N\"\n\"D\"\n1\n1\n1\n0\n%2\n}\n")
        .arg(QLatin1String(id))
        .arg(injection);
}
inline QString SchemeText(const char* id, const char* categ)
{
    return QStringLiteral("new:CDB_CircuitScheme(%1)->\n{\n%2\n\"\"\n\"\"\n1\n0\n0\n0\nNO_ID\n0\n0\n0\n0\n2\nSV\n}\n")
        .arg(QLatin1String(id), QLatin1String(categ));
}

// Records the change events it gets (the component with each); answers as a hub when asked to.
class CountingHM : public CDS_HydroMod {
public:
    CountingHM(CDataBase* pDB, const QString& ID) : CDS_HydroMod(pDB, ID) {}
    static CData* NewObject(CDataBase* pDB, const QString& ID) { return new CountingHM(pDB, ID); }
    QString GetClassName() const override { return QStringLiteral("CountingHM"); }
    bool IsHub() const override { return m_bHub; }
    void OnComponentChanged(ChangeEvent event, void* pComponent) override
    {
        events.push_back(event);
        components.push_back(pComponent);
        CDS_HydroMod::OnComponentChanged(event, pComponent);
    }
    bool m_bHub = false;
    std::vector<ChangeEvent> events;
    std::vector<void*> components;
};

// The network classes and CountingHM registered, a new project installed with its calculation
// unfrozen; the catalogue is the derived fixture's.
class ProjectTest : public ::testing::Test {
protected:
    void SetUpProject()
    {
        RegisterNetworkClasses();
        CClassFactory::Instance().Register(QStringLiteral("CountingHM"), &CountingHM::NewObject);
        ASSERT_TRUE(m_Project.Init());
        SetProjectDatabase(&m_Project);
        m_Services.SetLocalizedString(22222, QStringLiteral("Named"));
        SetAppServices(&m_Services);
        m_Project.GetpPrjParams()->SetFreezeHMCalc(false);
        m_pPiping = m_Project.GetTable(QStringLiteral("PIPING_TAB"));
        ASSERT_TRUE(m_pPiping);
    }
    void TearDown() override
    {
        SetAppServices(nullptr);
        SetProjectDatabase(nullptr);
        SetCatalogueDatabase(nullptr);
    }

    // A module of the class under the parent (the network table when null) at the position;
    // Level follows the parent.
    CDS_HydroMod* Add(CTable* parent, int pos, const char* cls = "CDS_HydroMod")
    {
        if (!parent)
            parent = m_pPiping;
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QLatin1String(cls)));
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        if (!hm)
            return nullptr;
        parent->Insert(ref, true);
        auto* up = dynamic_cast<CDS_HydroMod*>(parent);
        hm->SetLevel(up ? up->GetLevel() + 1 : 0);
        hm->SetPos(pos);
        return hm;
    }
    CDS_TechnicalParameter* Tech() { return CKelDatastruct::GetpTechParams(&m_Project); }
    // The program's English texts of the build's DATA, as the services' texts.
    void LoadProgramTexts()
    {
        CXmlRcTab texts;
        texts.Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        for (const auto& [id, text] : texts.GetTexts())
            m_Services.SetLocalizedString(id, text);
    }
    CountingHM* AddCounting(CTable* parent, int pos) { return static_cast<CountingHM*>(Add(parent, pos, "CountingHM")); }

    CKelDatastruct m_Project;
    CAppServices m_Services;
    CTable* m_pPiping = nullptr;
};

// The shipped sources compiled once for the test program (the build writes beside its sources,
// so a copy is compiled), installed as the catalogue under a new project.
class ShippedNetwork : public ShippedSuite<ProjectTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterNetworkClasses();
        ShippedSuite<ProjectTest>::SetUpTestSuite();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_bCompiled);
        SetCatalogueDatabase(s_pDB.get());
        SetUpProject();
    }
    static IDPTR Ref(const char* ID) { return FollowRef(QLatin1String(ID), s_pDB.get()); }

};

// The shipped catalogue, whose pipe series serve as user pipe database, and the project's fluid
// at water of 998.2 kg/m3 and 1.004e-6 m2/s.
class ShippedPipeNetwork : public ShippedNetwork {
protected:
    static constexpr double kRho = 998.2;
    static constexpr double kNu = 1.004e-6;

    void SetUp() override
    {
        ShippedNetwork::SetUp();
        SetUserPipeDatabase(s_pDB.get());
        auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PROJ_WC")).MP);
        ASSERT_TRUE(wc);
        wc->SetDens(kRho);
        wc->SetKinVisc(kNu);
    }
    void TearDown() override
    {
        SetUserPipeDatabase(nullptr);
        ShippedNetwork::TearDown();
    }
    static IDPTR PipeRef(const char* ID) { return Ref(ID); }
};

// The calculation output as a list of the calls it got: "clear", "block", "release", or the
// message's id, kind, module name ("-" for none) and texts joined by '|'.
class RecordingSink : public CHMOutputSink {
public:
    RecordingSink() { SetHMOutputSink(this); }
    ~RecordingSink() override { SetHMOutputSink(nullptr); }
    void ClearData() override { calls.push_back(QStringLiteral("clear")); }
    void BlockOutput() override { calls.push_back(QStringLiteral("block")); }
    void ReleaseOutput() override { calls.push_back(QStringLiteral("release")); }
    bool AddMessage(int textId, int kind, CHydroModBase* pHM, const QStringList& texts) override
    {
        calls.push_back(QStringLiteral("%1 %2 %3 %4")
                            .arg(textId)
                            .arg(kind)
                            .arg(pHM ? pHM->GetHMName() : QStringLiteral("-"), texts.join(u'|')));
        return true;
    }
    std::vector<QString> calls;
};

class NetworkTest : public ProjectTest {
protected:
    void SetUp() override
    {
        RegisterNetworkClasses();
        QString text = CategoryText("CATEG_DIRECT", 0) + CategoryText("CATEG_INJ", 1);
        for (const char* id : {"DC_BV", "2WD_BV1", "3WD_BV", "PLAIN"})
            text += SchemeText(id, "CATEG_DIRECT");
        text += SchemeText("2WINJ", "CATEG_INJ");
        ASSERT_EQ(ReadCatalogueLines(m_Catalogue, text), QStringLiteral("END"));
        IDPTR dnTab;
        ASSERT_TRUE(m_Catalogue.CreateObject(dnTab, QStringLiteral("CTable"), QStringLiteral("DN_TAB")));
        for (auto [id, number] : {std::pair{"DN_15", "15"}, std::pair{"DN_50", "50"}}) {
            IDPTR size;
            ASSERT_TRUE(m_Catalogue.CreateObject(size, QStringLiteral("CDB_StringID"), QLatin1String(id)));
            static_cast<CDB_StringID*>(size.MP)->SetID1(QLatin1String(number));
            static_cast<CTable*>(dnTab.MP)->Insert(size, true);
        }
        SetCatalogueDatabase(&m_Catalogue);
        SetUpProject();
    }
    static void ReadObjects(CDataBase& db, const QString& text)
    {
        QString t = text;
        t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        CBinOStream bytes;
        bytes.WriteU16(0xFEFF);
        bytes.WriteUtf16(t + QStringLiteral("END\r\n"));
        CBinIStream in(bytes.TakeData());
        int counter = 0;
        ASSERT_EQ(db.ReadTextObjects(in, counter), QStringLiteral("END"));
    }
    CDataBase m_Catalogue;
};

} // namespace network_test

namespace network_test {

// A controller text object: Kvm 2.5, the band type and band given, DpL 5 to 30 kPa, set points
// 5 kPa at 1 turn to 30 kPa at 9 turns; the product has that characteristic (or none).
inline QString ControllerText(const char* id, const char* characteristic)
{
    return QStringLiteral("new:CDB_DpController(%1)->\n{\n{\n{\n{\n{\n0\n1\n0\n0\n0\n0\n}\n1600000\\1600000\nNO_ID\n120\n-10\n}\n"
                          "\"A\"\n\"N\"\nNO_ID\nNO_ID\nNO_ID\nNO_ID\nNO_ID\n0\n\"\"\n\"\"\nNO_ID\n1\n0\n}\nNO_ID\nDN_15\nNO_ID\n"
                          "NO_ID\nNO_ID\n\"\"\n\"\"\n\"\"\n0\n\"\"\n0\n0\n0\n}\n%2\n#eDpCLoc_DownStream\n}\n")
        .arg(QLatin1String(id), QLatin1String(characteristic));
}

inline QString CharacteristicText(const char* id, int pbType, double pb)
{
    return QStringLiteral("new:CDB_DpCCharacteristic(%1)->\n{\n{\n0\n1\n}\n0.1\\2.5\n%2\n%3\n5000\\30000\n0\\0\n5000\\1\n30000\\9\n}\n")
        .arg(QLatin1String(id))
        .arg(pbType)
        .arg(pb);
}

// A shut-off valve text object of Kvs 4 at DN 15 (its curve's one opening).
inline QString ShutoffValveText(const char* id)
{
    return QStringLiteral("new:CDB_ValveCharacteristic(VC_%1)->\n{\n{\n1\n1\n}\n0\n0\n1\n0\\0\n1\\4\n}\n"
                          "new:CDB_ShutoffValve(%1)->\n{\n{\n{\n{\n{\n0\n1\n0\n0\n0\n0\n}\n1600000\\1600000\nNO_ID\n120\n-10\n}\n"
                          "\"A\"\n\"N\"\nNO_ID\nNO_ID\nNO_ID\nNO_ID\nNO_ID\n0\n\"\"\n\"\"\nNO_ID\n1\n0\n}\nNO_ID\nDN_15\nNO_ID\n"
                          "NO_ID\nNO_ID\n\"\"\n\"\"\n\"\"\n0\n\"\"\n0\n0\n0\n}\nVC_%1\n}\n")
        .arg(QLatin1String(id));
}


// The network fixture with the shipped pipe series "PIPE_TAB" (DATA\Pipedb.txt) as user pipe
// database, the fittings the modules connect with in the catalogue's "SINGULAR_TAB" (constant
// curves, except the straight tee, whose zeta falls linearly from 1 at a ratio 0 to 0 at 1), and
// water of 998.2 kg/m3 and 1.004e-6 m2/s as the project's fluid; the English texts of the segments.
class PipeTest : public NetworkTest {
protected:
    static constexpr double kRho = 998.2;
    static constexpr double kNu = 1.004e-6;

    void SetUp() override
    {
        NetworkTest::SetUp();
        QString fittings = QStringLiteral("new:CTable(SINGULAR_TAB)\n{\n\"Fittings\"\n}\n");
        for (auto [id, kind, points] : {std::tuple{"SINGUL_NONE", 0, "0\\0\n10\\0"}, std::tuple{"ELBOW_90", 0, "0\\0.5\n10\\0.5"},
                                        std::tuple{"TEE_DZA", 0, "0\\1.5\n10\\1.5"}, std::tuple{"TEE_DZB", 1, "0\\1\n1\\0\n2\\0"}})
            fittings += QStringLiteral("new:CDB_Singularity(%1)->SINGULAR_TAB\n{\n\"%1\"\n%2\n%3\n}\n")
                            .arg(QLatin1String(id))
                            .arg(kind)
                            .arg(QLatin1String(points));
        ReadObjects(m_Catalogue, fittings);
        QFile file(QStringLiteral(TARVELLO_DATA_DIR "/DATA/Pipedb.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ReadObjects(m_Pipes, QStringLiteral("new:CTable(ROOT_TABLE)\n{\n\"Root\"\n}\n"));
        CBinIStream pipes(file.readAll());
        int counter = 0;
        m_Pipes.ReadTextObjects(pipes, counter);
        ASSERT_TRUE(Pipe("STEEL_GEN_20"));
        SetUserPipeDatabase(&m_Pipes);
        auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PROJ_WC")).MP);
        ASSERT_TRUE(wc);
        wc->SetDens(kRho);
        wc->SetKinVisc(kNu);
        for (auto [id, text] : {std::pair{22501, "Dp="}, std::pair{22502, "Kv="}, std::pair{22503, "Cv="},
                                std::pair{22504, "z="}, std::pair{22505, "Dpref="}, std::pair{22506, "Qref="},
                                std::pair{22961, "Equiv. length="}, std::pair{23629, "By QRef/DpRef"},
                                std::pair{23630, "By zeta"}, std::pair{23631, "By same pipe length"},
                                std::pair{23632, "By Kv"}, std::pair{23633, "By Cv"},
                                std::pair{23654, "%1 for connection"}, std::pair{23655, "%1 singularities"},
                                std::pair{23656, "No singularity"}})
            m_Services.SetLocalizedString(id, QLatin1String(text));
    }
    void TearDown() override
    {
        SetUserPipeDatabase(nullptr);
        NetworkTest::TearDown();
    }
    IDPTR PipeRef(const char* ID) { return FollowRef(QLatin1String(ID), &m_Pipes); }
    CDB_Pipe* Pipe(const char* ID) { return dynamic_cast<CDB_Pipe*>(PipeRef(ID).MP); }
    CTable* Series(const char* ID) { return dynamic_cast<CTable*>(PipeRef(ID).MP); }
    // A circuit (not a module) at the position with circuit and distribution supply pipes.
    CDS_HydroMod* Circuit(CTable* parent, int pos, int returnType = 0)
    {
        CDS_HydroMod* hm = Add(parent, pos);
        hm->SetModule(false);
        hm->SetReturnType(returnType);
        hm->CreatePipes(false, ePipePrim | ePipeDistS | ePipeDistR);
        return hm;
    }
    // The segment carries the pipe and the flow.
    static void Load(CPipes* p, const IDPTR& pipe, double q)
    {
        p->SetIDPtr(pipe, false);
        p->SetRealQ(q);
    }
    static double Velocity(const CDB_Pipe* p, double q) { return q / (M_PI / 4 * p->GetDi() * p->GetDi()); }
    static double Zeta(double zeta, double v) { return zeta * kRho * v * v / 2; }

    CDataBase m_Pipes;
};

} // namespace network_test

#include "network/hmxpipe.h"
#include "network/module/hydromodx.h"

#include <functional>
#include <map>

namespace network_test {

// The instrument's record of a module, filled by hand: every value a test sets is what the
// module reads; the setters the module calls store into the same fields.
class HandFilledHmx : public IHydroModX {
public:
    struct Valve : IValve {
        IDPTR GetIDPtr() const override { return product; }
        double GetQ() const override { return q; }
        double GetFirstSetting() const override { return first; }
        double GetSecondSetting() const override { return second; }
        bool IsKvMode() const override { return kvMode; }
        double GetKv() const override { return kv; }
        double GetBalOpening1() const override { return balOpening1; }
        double GetBalMeasDp1() const override { return balDp1; }
        double GetBalOpeningResult() const override { return balResult; }
        void SetIDAndOwner(const QString& ID, bool mode) override { product = IDPTR(), product.ID = ID, kvMode = mode; }
        void SetQ(double v) override { q = v; }
        void SetFirstSetting(double s) override { first = s < 0 ? 0 : s; }
        void SetSecondSetting(double s) override { second = s < 0 ? 0 : s; }
        void SetKvMode(bool b) override { kvMode = b; }
        void SetKv(double v) override { kv = v; }
        IDPTR product;
        double q = 0, first = 0, second = 0, kv = 0, balOpening1 = 0, balDp1 = 0, balResult = 0;
        bool kvMode = false;
    };
    struct Cv : ICvRecord {
        IDPTR GetIDPtr() const override { return product; }
        double GetQ() const override { return q; }
        double GetFirstSetting() const override { return first; }
        double GetSecondSetting() const override { return second; }
        bool IsKvMode() const override { return kvMode; }
        int GetLocation() const override { return location; }
        void SetProductID(const QString& ID) override { product = IDPTR(), product.ID = ID; }
        void SetQ(double v) override { q = v; }
        void SetFirstSetting(double s) override { first = s; }
        void SetSecondSetting(double s) override { second = s; }
        void SetBlock(const QByteArray& b) override { block = b; }
        QByteArray GetBlock() const override { return block; }
        IDPTR product;
        double q = 0, first = 0, second = 0;
        bool kvMode = false;
        int location = 1;
        QByteArray block;
    };
    struct DpC : IDpCRecord {
        IDPTR GetIDPtr() const override { return product; }
        bool IsMvSecondary() const override { return mvSecondary; }
        void SetProductID(const QString& ID) override { product = IDPTR(), product.ID = ID; }
        void SetDpStabilizedOnCv(bool b) override { onCv = b; }
        void SetMvSecondary(bool b) override { mvSecondary = b; }
        IDPTR product;
        bool onCv = false, mvSecondary = false;
    };
    struct Sv : ISvRecord {
        IDPTR GetIDPtr() const override { return product; }
        void SetProductID(const QString& ID) override { product = IDPTR(), product.ID = ID; }
        void SetQ(double v) override { q = v; }
        IDPTR product;
        double q = 0;
    };
    struct Meas : IMeasRecord {
        qint32 GetMeasDate() const override { return measDate; }
        qint32 GetBalDate() const override { return balDate; }
        qint32 GetQMType() const override { return qmType; }
        double GetMeasDp() const override { return dp; }
        double GetMeasDpl() const override { return dpl; }
        bool IsCompleted() const override { return completed; }
        qint32 GetBalMethod() const override { return method; }
        double GetBalMeasDp2() const override { return balDp2; }
        double GetBalDistribDp() const override { return distribDp; }
        double GetBalCircuitDp() const override { return circuitDp; }
        qint32 measDate = 0, balDate = 0, qmType = 0, method = 0;
        double dp = 0, dpl = 0, balDp2 = 0, distribDp = 0, circuitDp = 0;
        bool completed = false;
        double t[4] = {-273.15, -273.15, -273.15, -273.15};
        int used[2] = {4, 4};
        int ref = 3;
        // The valve measured: 0 none, 1 the valve of the location, 2 the control valve.
        int measured = 1;
    };

    IValve* GetValve(int code) override { return valves.count(code) ? &valves[code] : nullptr; }
    IValve* GetOrCreateBv(int code) override { return code >= 1 && code <= 3 ? &valves[code] : nullptr; }
    ICvRecord* GetCv() override { return hasCv ? &cv : nullptr; }
    ICvRecord* GetOrCreateCv(int location) override
    {
        if (!hasCv)
            cv.location = location;
        hasCv = true;
        return &cv;
    }
    IDpCRecord* GetDpC() override { return hasDpC ? &dpc : nullptr; }
    ISvRecord* GetSv(int index) override { return svs.count(index) ? &svs[index] : nullptr; }
    IDPTR GetSchemeIDPtr() const override { return scheme; }
    IDPTR GetWaterCharIDPtr() const override { return fluid; }
    QString GetName() const override { return name; }
    bool IsNameAuto() const override { return nameAuto; }
    QString GetDescription() const override { return description; }
    int GetPos() const override { return pos; }
    quint16 GetUid() const override { return uid; }
    bool IsModule() const override { return module; }
    bool IsCirIndex() const override { return cirIndex; }
    CHMXPipe* GetPipe(int index) override { return index >= 0 && index < 4 ? pipes[index].get() : nullptr; }
    CHMXTU* GetTerminalUnit() override { return unit.get(); }
    void MarkModified() override { ++modified; }
    IMeasRecord* GetMeasData(int location) override { return meas.count(location) ? &meas[location] : nullptr; }
    IValveData* GetMeasuringValve(int location) override
    {
        if (!meas.count(location))
            return nullptr;
        const int which = meas[location].measured;
        if (which == 2)
            return GetCv();
        return which == 1 ? GetValve(location) : nullptr;
    }
    double GetMeasTemperature(int location, int n) const override
    {
        return meas.count(location) && n >= 0 && n < 4 ? meas.at(location).t[n] : -273.15;
    }
    int GetTempIndex(int location, int role) const override
    {
        return meas.count(location) && (role == 0 || role == 1) ? meas.at(location).used[role] : 4;
    }
    int GetRefTempIndex(int location) const override { return meas.count(location) ? meas.at(location).ref : -1; }
    double ComputeFlow(int location) override { return flows.count(location) ? flows[location] : 0.0; }

    // A pipe record at the index, attached to this record.
    CHMXPipe* AddPipe(int index)
    {
        pipes[index] = std::make_unique<CHMXPipe>(this, index);
        return pipes[index].get();
    }

    IDPTR scheme, fluid;
    QString name, description;
    bool nameAuto = false, module = false, cirIndex = false;
    int pos = 1;
    quint16 uid = 0;
    std::map<int, Valve> valves;
    bool hasCv = false, hasDpC = false;
    Cv cv;
    DpC dpc;
    std::map<int, Sv> svs;
    std::unique_ptr<CHMXPipe> pipes[4];
    std::unique_ptr<CHMXTU> unit;
    std::map<int, Meas> meas;
    std::map<int, double> flows;
    int modified = 0;
};

} // namespace network_test

// The instrument's record of a module as far as the network fills it: its valves by code and
// its control valve.
namespace network_test {

class FakeHmx : public IHydroModX {
public:
    struct Valve : IValve {
        void SetIDAndOwner(const QString& ID, bool kvMode) override { id = ID, kv = kvMode; }
        void SetQ(double v) override { q.push_back(v); }
        void SetFirstSetting(double s) override { first = s; }
        void SetSecondSetting(double s) override { second = s; }
        void SetKvMode(bool b) override { kv = b; }
        void SetKv(double v) override { kvValue = v; }
        QString id;
        bool kv = false;
        std::vector<double> q;
        double first = -1, second = -1, kvValue = -1;
    };
    struct Cv : ICvRecord {
        void SetProductID(const QString& ID) override { id = ID; }
        void SetQ(double v) override { q = v; }
        void SetFirstSetting(double s) override { first = s; }
        void SetSecondSetting(double s) override { second = s; }
        void SetBlock(const QByteArray& b) override { block = b; }
        QByteArray GetBlock() const override { return block; }
        QString id;
        double q = -1, first = -1, second = -1;
        QByteArray block;
        int location = -1;
    };
    IValve* GetValve(int code) override { return valves.count(code) ? &valves[code] : nullptr; }
    IValve* GetOrCreateBv(int code) override { return code >= 1 && code <= 3 ? &valves[code] : nullptr; }
    ICvRecord* GetCv() override { return has ? &cv : nullptr; }
    ICvRecord* GetOrCreateCv(int location) override
    {
        if (!has)
            cv.location = location;
        has = true;
        return &cv;
    }
    std::map<int, Valve> valves;
    bool has = false;
    Cv cv;
};

// One m³/h in m³/s.
constexpr double kM3h = 1.0 / 3600;

// The bytes that write puts out.
inline QByteArray Bytes(const std::function<void(CBinOStream&)>& write)
{
    CBinOStream out;
    write(out);
    return out.TakeData();
}

} // namespace network_test
