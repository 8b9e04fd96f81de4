#pragma once
// Helpers of the network tests: a small catalogue (nominal sizes, two scheme categories and a
// few circuit schemes) installed as the process-wide catalogue, a new project with the network
// classes registered and its calculation unfrozen, and modules made through the factory; the
// same over the shipped catalogue, compiled once per test program; a module that records the
// change events it gets; for the pipe segments, the shipped pipe series and a few fittings; the
// shipped catalogue with its pipe series as user pipes; a recorder of the calculation output.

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

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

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
    CountingHM* AddCounting(CTable* parent, int pos) { return static_cast<CountingHM*>(Add(parent, pos, "CountingHM")); }

    CKelDatastruct m_Project;
    CAppServices m_Services;
    CTable* m_pPiping = nullptr;
};

// The shipped sources compiled once for the test program (the build writes beside its sources,
// so a copy is compiled), installed as the catalogue under a new project.
class ShippedNetwork : public ProjectTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterNetworkClasses();
        s_pDir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_pDir->isValid());
        ASSERT_TRUE(CopyShippedSources(s_pDir->path()));
        s_pDB = std::make_unique<CKelDatabase>();
        SCompileReport report;
        s_bCompiled = CompileCatalogue(*s_pDB, s_pDir->path(), report);
    }
    static void TearDownTestSuite()
    {
        s_pDB.reset();
        s_pDir.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_bCompiled);
        SetCatalogueDatabase(s_pDB.get());
        SetUpProject();
    }
    static IDPTR Ref(const char* ID) { return FollowRef(QLatin1String(ID), s_pDB.get()); }

    static inline std::unique_ptr<QTemporaryDir> s_pDir;
    static inline std::unique_ptr<CKelDatabase> s_pDB;
    static inline bool s_bCompiled = false;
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
        text += QStringLiteral("END\n");
        QString t = text;
        t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        CBinOStream bytes;
        bytes.WriteU16(0xFEFF);
        bytes.WriteUtf16(t);
        CBinIStream in(bytes.TakeData());
        int counter = 0;
        ASSERT_EQ(m_Catalogue.ReadTextObjects(in, counter), QStringLiteral("END"));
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
