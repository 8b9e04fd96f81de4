#pragma once
// Helpers shared by the project tests: a project with its classes registered, application
// services whose message boxes answer from a script, small pipe databases, and catalogues read
// from the shipped master fragments.

#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/table.h"
#include "core/test_support.h"
#include "core/units.h"
#include "project/datastruct.h"
#include "project/pipetable.h"
#include "project/registerproject.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QStringList>
#include <deque>
#include <initializer_list>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

// Water at 20 degC, as a new information record holds it (kg/m3).
constexpr double kRho = 998.2;

// The bytes of what the object writes (a record, a curve).
template <class T>
QByteArray Bytes(const T& object)
{
    CBinOStream out;
    object.Write(out);
    return out.TakeData();
}

// Installed while it lives: message boxes answer the scripted buttons in turn (the box's first
// button once the script is used up) and record the text ids they were asked with.
class ScriptedServices : public CAppServices {
public:
    explicit ScriptedServices(std::deque<int> answers = {}) : m_Answers(std::move(answers)) { SetAppServices(this); }
    ~ScriptedServices() override { SetAppServices(nullptr); }

    int MessageBoxById(int textId, int type, int) override
    {
        m_Asked.append(textId);
        if (m_Answers.empty())
            return DefaultMessageBoxAnswer(type);
        const int answer = m_Answers.front();
        m_Answers.pop_front();
        return answer;
    }
    const QList<int>& Asked() const { return m_Asked; }

private:
    std::deque<int> m_Answers;
    QList<int> m_Asked;
};

// A new project with every project class registered.
inline void NewProject(CKelDatastruct& project)
{
    RegisterProjectClasses();
    ASSERT_TRUE(project.Init());
}

inline CData* MakeObject(CDataBase& db, CTable* parent, const QString& cls, const QString& id)
{
    IDPTR ref;
    if (!db.CreateObject(ref, cls, id))
        return nullptr;
    if (parent)
        parent->Insert(ref, true);
    return ref.MP;
}

// Adds to the database's PIPE_TAB a series of the given pipes (fixed ones are catalogue series).
inline CTable* AddPipeSeries(CDataBase& db, const QString& seriesID, const QStringList& pipeIDs, bool fixed = false)
{
    RegisterProjectClasses();
    auto* series = static_cast<CTable*>(MakeObject(db, GetPipeTable(&db, true), QStringLiteral("CTable"), seriesID));
    if (!series)
        return nullptr;
    for (const QString& id : pipeIDs) {
        auto* pipe = static_cast<CDB_Pipe*>(MakeObject(db, series, QStringLiteral("CDB_Pipe"), id));
        if (pipe) {
            pipe->SetFixed(fixed ? 1 : 0);
            pipe->SetDi(0.02);
        }
    }
    return series;
}

// The IDs of the series of the database's PIPE_TAB, in ID order.
inline QStringList PipeSeriesIDs(CDataBase& db)
{
    QStringList ids;
    CTable* pipes = GetPipeTable(&db, false);
    if (!pipes)
        return ids;
    for (int i = 0; i < pipes->GetChildren().GetCount(); ++i)
        ids.append(pipes->GetChildren().At(i)->GetID());
    return ids;
}

// Every object of the database as "ID:class", in ID order.
inline QStringList Objects(CDataBase& db)
{
    QStringList out;
    for (int i = 0; i < db.GetIndex().GetCount(); ++i)
        out.append(db.GetIndex().At(i)->GetID() + u':' + db.GetIndex().At(i)->GetClassName());
    return out;
}

// Installs the catalogue, the user pipe database and the project for the test's duration.
struct InstalledDatabases {
    InstalledDatabases(CDataBase* catalogue, CDataBase* userPipes, CDataBase* project = nullptr)
    {
        SetCatalogueDatabase(catalogue);
        SetUserPipeDatabase(userPipes);
        SetProjectDatabase(project);
    }
    ~InstalledDatabases()
    {
        SetCatalogueDatabase(nullptr);
        SetUserPipeDatabase(nullptr);
        SetProjectDatabase(nullptr);
    }
};

// ---- Fake modules: the project data store's view of a hydronic module, registered under the
// module class name until the network model brings its own.
#include "core/classfactory.h"
#include "project/hydromodbase.h"

class FakeHydroMod : public CHydroModBase {
public:
    FakeHydroMod(CDataBase* pDB, const QString& ID) : CHydroModBase(pDB, ID) {}
    static CData* NewObject(CDataBase* pDB, const QString& ID) { return new FakeHydroMod(pDB, ID); }
    QString GetClassName() const override { return m_Class; }

    QString GetHMName() const override { return m_Name; }
    QString GetDescription() const override { return m_Description; }
    void SetHMName(const QString& n) override { Set(m_Name, n.left(kMaxHMName)); }
    int GetLevel() const override { return m_Level; }
    void SetLevel(int v) override { Set(m_Level, v); }
    quint16 GetUid() const override { return m_Uid; }
    void SetUid(quint16 v) override { Set(m_Uid, v); }
    int GetPos() const override { return m_Pos; }
    void SetPos(int v) override { Set(m_Pos, v); }
    bool IsaModule() const override { return m_bModule; }
    QString GetKordelType() const override { return m_Type; }
    void SetKordelType(const QString& t) override { Set(m_Type, t.left(15)); }
    QString GetKordelSize() const override { return m_Size; }
    void SetKordelSize(const QString& t) override { Set(m_Size, t.left(15)); }
    void SetModule(bool b) override { Set(m_bModule, b); }

    // The network-wide view: plain fields the tests set.
    bool IsHMCalc() const override { return m_bCalc; }
    bool IsConstantFlow() const override { return m_bConstantFlow; }
    double GetQ() const override { return m_q; }
    bool SetQ(double q) override { Set(m_q, q); return true; }
    double GetDiversityFactor() const override { return m_df; }
    int GetVDescrType() const override { return m_iVDescrType; }
    double GetKvCv() const override { return m_dKvCv; }
    bool IsCategPDG() const override { return m_bPDG; }
    bool IsInjectionCircuit() const override { return m_bInjection; }
    void ComputeAll() override { ++m_iComputed; }
    bool ConvertToHMCalc(bool lockValves) override { m_iConverted = lockValves ? 2 : 1; return true; }
    SHMCheckView GetCheckView() const override { return m_View; }

    // Copies, moves and creation: plain fields, and what was asked of the module.
    // The common copy takes the flow, the description and (when asked) the name; the kind's own
    // copy the same, and each copy tells the target which of them ran.
    void CopyModuleData(CHydroModBase* pTarget, const SCopyFlags& f) const override { CopyInto(pTarget, f, "common"); }
    void CopyKindData(CHydroModBase* pTarget, const SCopyFlags& f) const override
    {
        if (m_Class == QLatin1String("CDS_Hm2W"))
            CopyInto(pTarget, f, "kind");
        else
            CHydroModBase::CopyKindData(pTarget, f);
    }
    QString GetSchemeID() const override { return m_SchemeRef.ID; }
    IDPTR GetSchemeIDPtr() const override { return m_SchemeRef; }
    void SetSchemeID(const QString& ID) override
    {
        m_Log.append(QStringLiteral("scheme ") + ID);
        if (!ID.isEmpty())
            m_SchemeRef.SetID(ID);
    }
    void StoreSchemeIDPtr(const IDPTR& scheme) override { m_SchemeRef = scheme; }
    void ApplyScheme(const IDPTR& scheme, bool flag, bool create) override
    {
        m_Log.append(QStringLiteral("apply %1 %2 %3").arg(scheme.ID).arg(int(flag)).arg(int(create)));
        m_SchemeRef = scheme;
        // The kinds' schemes bring a control valve.
        if (create && m_Class != QLatin1String("CDS_HydroMod"))
            m_bHasCv = true;
    }
    QString GetBalTypeID() const override { return m_BalType; }
    void PrepareHub(const QString& balType) override { m_Log.append(QStringLiteral("hub ") + balType); }
    void SetReturnType(int t) override { m_iReturnType = t; }
    void SetHMCalc(bool b) override { Set(m_bCalc, b); }
    void SetDescription(const QString& t) override { Set(m_Description, t); }
    QString GetRemL1() const override { return m_RemL1; }
    void SetRemL1(const QString& t) override { Set(m_RemL1, t); }
    bool IsRecomputeEnabled() const override { return m_bRecompute; }
    void EnableRecompute(bool b) override
    {
        m_bRecompute = b;
        m_Log.append(b ? QStringLiteral("recompute on") : QStringLiteral("recompute off"));
    }
    bool CreateTermUnit() override
    {
        if (m_bHasPart[0])
            return false;
        m_bHasPart[0] = true;
        return true;
    }
    void SetTermUnitDefinedWithoutData(bool b) override { m_bTermUnitWithoutData = b; }
    bool HasControlValve() const override { return m_bHasCv; }
    int GetCvCtrlType() const override { return m_iCvCtrlType; }
    void SetCvCtrlType(int t) override { m_iCvCtrlType = t; }
    bool IsCvFromCatalogue() const override { return m_bCvFromCatalogue; }
    void SetCvFromCatalogue(bool b) override { Set(m_bCvFromCatalogue, b); }
    void ClearCvProduct() override { m_bCvProduct = false; }
    double GetSecSupplyTemp() const override { return m_dSecSupply; }
    double GetSecReturnTemp() const override { return m_dSecReturn; }
    void SetSecSupplyTemp(double t) override { m_dSecSupply = t; m_Log.append(QStringLiteral("supply")); }
    void SetSecReturnTemp(double t) override { m_dSecReturn = t; m_Log.append(QStringLiteral("return")); }
    bool HasHMPart(EHMPart p) const override { return m_bHasPart[int(p)]; }
    void CopyHMPartTo(EHMPart p, CHydroModBase* pTarget) const override
    {
        static_cast<FakeHydroMod*>(pTarget)->m_iPartValue[int(p)] = m_iPartValue[int(p)];
    }
    bool IsHMPipeLocked(EHMPart p) const override { return m_bLocked[int(p)]; }
    void SetHMPipeLock(EHMPart p, bool b) override { m_bLocked[int(p)] = b; }
    void ClearHMPipe(EHMPart p) override { m_bCleared[int(p)] = true; }
    // The valve data the conversion of older contents reads and writes.
    bool HasPrimaryBv() const override { return !m_BvID.isNull(); }
    IDPTR GetPrimaryBvIDPtr() const override { return FollowRef(m_BvID, GetCatalogueDatabase()); }
    double GetPrimaryBvSetting() const override { return m_dBvSetting; }
    bool IsCvPresettable() const override { return m_bCvPresettable; }
    IDPTR GetCvIDPtr() const override { return FollowRef(m_CvID, GetCatalogueDatabase()); }
    double GetCvSetting() const override { return m_dCvSetting; }
    double GetPresetting() const override { return m_dPresetting; }
    void SetPresetting(double v) override { Set(m_dPresetting, v); }
    IDPTR GetKordelValveIDPtr() const override { return FollowRef(m_KordelValveID, GetCatalogueDatabase()); }
    void SetKordelValveID(const QString& ID) override { Set(m_KordelValveID, ID); }
    QString GetDeprecatedSelThingID() const override { return m_DeprecatedID; }
    bool SetLastMeasDataValveID(const QString& ID) override
    {
        if (m_MeasValveID.isNull())
            return false;
        Set(m_MeasValveID, ID);
        return true;
    }

    bool m_bCalc = true, m_bConstantFlow = false, m_bPDG = false, m_bInjection = false;
    double m_q = 0.0, m_df = -1.0, m_dKvCv = 0.0;
    int m_iVDescrType = 0, m_iComputed = 0, m_iConverted = 0;
    SHMCheckView m_View;
    QString m_Class = QStringLiteral("CDS_HydroMod");
    QString m_Description, m_RemL1, m_BalType, m_CopiedBy;
    IDPTR m_SchemeRef;
    QStringList m_Log;
    int m_iReturnType = -1, m_iCvCtrlType = 0;
    bool m_bRecompute = true, m_bTermUnitWithoutData = false, m_bHasCv = false, m_bCvFromCatalogue = true;
    bool m_bCvProduct = true;
    double m_dSecSupply = -273.15, m_dSecReturn = -273.15;
    // By EHMPart: present, a value the part copies, locked, emptied.
    bool m_bHasPart[5] = {}, m_bLocked[5] = {}, m_bCleared[5] = {};
    int m_iPartValue[5] = {};
    // A null primary valve ID: no valve; a null measuring valve ID: no measuring data.
    QString m_BvID, m_CvID, m_KordelValveID, m_DeprecatedID, m_MeasValveID;
    double m_dBvSetting = 0.0, m_dCvSetting = 0.0, m_dPresetting = -1.0;
    bool m_bCvPresettable = false;

private:
    void CopyInto(CHydroModBase* pTarget, const SCopyFlags& f, const char* which) const
    {
        auto* t = static_cast<FakeHydroMod*>(pTarget);
        t->m_CopiedBy = QLatin1String(which);
        t->SetQ(m_q);
        t->SetDescription(m_Description);
        if (f.copyName)
            t->SetHMName(m_Name);
        t->m_Log.append(QStringLiteral("copy components %1").arg(int(f.withComponents)));
    }
    template <class T>
    void Set(T& field, const T& v)
    {
        if (field != v) {
            field = v;
            if (GetDB())
                GetDB()->Modified();
        }
    }
    QString m_Name, m_Type, m_Size;
    int m_Level = -1, m_Pos = -1;
    quint16 m_Uid = 0;
    bool m_bModule = true;
};

// The seven module classes of the network model.
inline const char* const kModuleClasses[] = {"CDS_HydroMod", "CDS_Hm2W",  "CDS_Hm2WInj",     "CDS_Hm3WInj",
                                             "CDS_Hm3W",     "CDS_HmHub", "CDS_HmHubStation"};
template <int I>
CData* NewFakeModuleKind(CDataBase* pDB, const QString& ID)
{
    auto* hm = new FakeHydroMod(pDB, ID);
    hm->m_Class = QLatin1String(kModuleClasses[I]);
    return hm;
}

// Fake modules under the seven module class names.
inline void RegisterFakeHydroMod()
{
    RegisterProjectClasses();
    using Fn = CData* (*)(CDataBase*, const QString&);
    static const Fn makers[] = {&NewFakeModuleKind<0>, &NewFakeModuleKind<1>, &NewFakeModuleKind<2>, &NewFakeModuleKind<3>,
                                &NewFakeModuleKind<4>, &NewFakeModuleKind<5>, &NewFakeModuleKind<6>};
    for (int i = 0; i < 7; ++i) {
        const QString name = QLatin1String(kModuleClasses[i]);
        if (!CClassFactory::Instance().IsRegistered(name))
            CClassFactory::Instance().Register(name, makers[i]);
    }
}

// A module inserted into the parent (a module or a module table) with its position and name;
// a plain circuit when module is false.
inline FakeHydroMod* AddModule(CDataBase& db, CTable* parent, const QString& ID, int pos, const QString& name,
                               bool module = true, const QString& cls = QStringLiteral("CDS_HydroMod"))
{
    RegisterFakeHydroMod();
    auto* hm = static_cast<FakeHydroMod*>(MakeObject(db, parent, cls, ID));
    if (!hm)
        return nullptr;
    hm->SetPos(pos);
    hm->SetHMName(name);
    hm->SetModule(module);
    const auto* owner = AsHydroMod(parent);
    hm->SetLevel(owner ? owner->GetLevel() + 1 : 0);
    return hm;
}
// A text file as UTF-8 (a master fragment of the shipped catalogue), empty when unreadable.
inline QString ReadFile(const char* path)
{
    QFile f(QString::fromUtf8(path));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A main file holding the parameter table and the given objects.
inline void ReadMain(CDataBase& target, const QString& objects)
{
    const QString text = QStringLiteral("KELDB(TEST)\nnew:CTable(ROOT_TABLE)\n{\n\"Root\"\n}\n"
                                        "new:CTable(PARAM_TAB)->ROOT_TABLE\n{\n\"Parameters\"\n}\n") +
                         objects + QStringLiteral("\nKELDB(ROOT_TABLE)\n");
    CBinIStream in(Utf16File(text));
    target.ReadText(in);
}

// The master fragment of the shipped catalogue under tools/catalogue/ ("Keldb/20-fluids.txt").
#define TV_CATALOGUE_MASTER(relative) TARVELLO_SOURCE_DIR "/tools/catalogue/" relative

// Sets the current unit of each quantity by name while it lives; the previous ones come back.
class ScopedUnits {
public:
    ScopedUnits(std::initializer_list<std::pair<int, const char*>> units)
    {
        CUnitDatabase& db = CreateUnitDB();
        for (const auto& [quantity, name] : units) {
            for (int i = 0; i < db.GetUnitCount(quantity); ++i) {
                if (db.GetUnit(quantity, i).GetName() == QString::fromUtf8(name))
                    m_Previous.push_back({quantity, db.SetDefaultUnitIndex(quantity, i)});
            }
        }
    }
    ~ScopedUnits()
    {
        for (auto it = m_Previous.rbegin(); it != m_Previous.rend(); ++it)
            CreateUnitDB().SetDefaultUnitIndex(it->first, it->second);
    }

private:
    std::vector<std::pair<int, int>> m_Previous;
};

// ---- Profile sections a test uses, emptied when it starts and when it ends.
#include "platform/settings.h"

class ProfileSections {
public:
    explicit ProfileSections(QStringList sections) : m_Sections(std::move(sections)) { Clear(); }
    ~ProfileSections() { Clear(); }
    void Clear() const
    {
        for (const QString& s : m_Sections)
            for (const QString& name : settings::ProfileValueNames(s))
                settings::RemoveProfileValue(s, name);
    }
    // Every value of a section as text.
    static QMap<QString, QString> Values(const QString& section)
    {
        QMap<QString, QString> values;
        for (const QString& name : settings::ProfileValueNames(section))
            values.insert(name, settings::GetProfileString(section, name));
        return values;
    }

private:
    QStringList m_Sections;
};

// ---- Stored selections: the shipped catalogue, compiled once for the suite, with a user pipe
// database holding one series; both installed while a test runs.
#include "catalogue/catalogue_compile.h"
#include "core/binstream.h"
#include "project/ssel.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

// The shipped catalogue, compiled once for the suite, with a user pipe database holding one
// series; both installed while a test runs.
class StoredSelection : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterProjectClasses();
        s_pDir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(CopyShippedSources(s_pDir->path()));
        s_pCatalogue = std::make_unique<CDataBase>();
        SCompileReport report;
        s_bCompiled = CompileCatalogue(*s_pCatalogue, s_pDir->path(), report);
    }
    static void TearDownTestSuite()
    {
        s_pCatalogue.reset();
        s_pDir.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_bCompiled);
        AddPipeSeries(m_UserPipes, "MY_SERIES", {"MY_15", "MY_20"});
        m_pInstalled = std::make_unique<InstalledDatabases>(s_pCatalogue.get(), &m_UserPipes, &m_Project);
        NewProject(m_Project);
    }
    void TearDown() override { m_pInstalled.reset(); }

    static IDPTR Ref(const QString& ID) { return s_pCatalogue->Get(ID); }

    template <typename T = CDS_SSel>
    T* Make(const QString& cls, const QString& ID = QStringLiteral("SEL_1"), const QString& table = QString())
    {
        return dynamic_cast<T*>(MakeObject(m_Project, table.isEmpty() ? nullptr : m_Project.GetTable(table), cls, ID));
    }

    // Ethylene glycol at 30 % and 40 degC.
    static CWaterChar Glycol()
    {
        CWaterChar wc;
        wc.SetAdditFamID(QStringLiteral("GLYCOL_ADDIT"));
        wc.SetAdditID(QStringLiteral("ETHYL_GLYC"));
        EXPECT_TRUE(wc.UpdateFluidProps(40, 30));
        return wc;
    }

    // A record with every shared field set: choices, the product, a glycol fluid, a pipe of the
    // user series and an accessory in each of the three categories.
    void Fill(CDS_SSel& s)
    {
        s.SetQ(0.001);
        s.SetFlowDef(1);
        s.SetPower(12000);
        s.SetDT(10);
        s.SetSelectedAsAPackage(true);
        s.SetTypeIDPtr(Ref("RVTYPE_BV"));
        s.SetFamilyIDPtr(Ref("FAM_CV_KV2"));
        s.SetPipeSizeIDPtr(Ref("DN_15"));
        s.SetProjectLinkIDPtr(m_Project.Get("PIPING_TAB"));
        s.SetDp(3000);
        s.SetSetting(2.5);
        s.SetProductIDPtr(Ref("CV_KV2_15_04"));
        CSelectedInfos& infos = *s.GetpSelInfos();
        infos.SetReference(0, "Riser 1");
        infos.SetReference(1, "Floor 2");
        infos.SetQuantity(3);
        infos.SetPrice(81.5);
        infos.SetRemark("with care");
        infos.SetRowIndex(4);
        infos.GetWC().Copy(Glycol());
        s.GetpSelPipe()->PipeIDPtr = m_UserPipes.Get("MY_20");
        s.GetpSelPipe()->U = 0.7;
        EXPECT_TRUE(s.GetAccessoryList().Add(Ref("ACC_MP_PAIR"), 0));
        EXPECT_TRUE(s.GetAccessoryList().Add(Ref("ADP_CV_M30"), 1));
        EXPECT_TRUE(s.GetAccessoryList().Add(Ref("ACC_CABLE5"), 2));
    }

    static QByteArray Bytes(const CData& d)
    {
        CBinOStream out;
        d.Write(out);
        return out.TakeData();
    }
    // Reads the bytes into a new record of the class; null when the read fails.
    template <typename T = CDS_SelProd>
    T* ReadInto(const QString& cls, const QByteArray& bytes, const QString& ID = QStringLiteral("BACK"))
    {
        auto* p = Make<T>(cls, ID);
        CBinIStream in(bytes);
        return p && p->Read(in) ? p : nullptr;
    }

    // Builders of hand-made older records.
    static void Str(CBinOStream& o, const QString& s) { WriteBinString(o, s); }
    static void DataPart(CBinOStream& o)
    {
        CData d(nullptr, QStringLiteral("X"));
        d.Write(o);
    }
    static void InfosV1(CBinOStream& o, int row)
    {
        o.WriteU8(1);
        Str(o, "R1");
        Str(o, "R2");
        o.WriteI32(2);
        o.WriteDouble(10.0);
        Str(o, "old");
        o.WriteI32(row);
    }
    static void Pipe(CBinOStream& o, const QString& ID)
    {
        CSelectPipe p;
        p.PipeIDPtr.SetID(ID);
        p.Write(o);
    }
    static void BareList(CBinOStream& o, const QStringList& IDs)
    {
        o.WriteI32(int(IDs.size()));
        for (const QString& id : IDs)
            Str(o, id);
    }

    static inline std::unique_ptr<QTemporaryDir> s_pDir;
    static inline std::unique_ptr<CDataBase> s_pCatalogue;
    static inline bool s_bCompiled = false;
    CDataBase m_UserPipes;
    CKelDatastruct m_Project;
    std::unique_ptr<InstalledDatabases> m_pInstalled;
};


// ---- Older project files: hand-built records of the older selection classes, written under
// any file version, on the shipped catalogue with a few articles of its own.
#include "catalogue/controlprops.h"
#include "catalogue/product.h"
#include "project/legacysel.h"

// The project as a file of the version: the version in the signature and in every record, the
// header, then every object in its own record form.
inline QByteArray ProjectFileOfVersion(CKelDatastruct& project, int version)
{
    project.SetVersion(QString::number(version));
    CBinOStream out;
    project.WriteSignature(out, version);
    project.WriteHeader(out);
    project.WriteObjects(out);
    return out.TakeData();
}

class OlderProject : public StoredSelection {
protected:
    // Besides the shipped catalogue: Dp controllers under older and current article IDs, the
    // three-way control valves on-off, second connections on a radiator valve and a balancing
    // valve, and a fluid at the catalogue's root.
    static void SetUpTestSuite()
    {
        StoredSelection::SetUpTestSuite();
        if (!s_bCompiled)
            return;
        CTable* dpcs = dynamic_cast<CTable*>(Ref("DPCONTR_TAB").MP);
        for (const char* id : {"RZ45_020L", "RZ45_020K", "RZ45_0J0J", "RZ45_0J0I", "RZ45_030N", "RZ45_040P", "RZ45_040O"})
            MakeObject(*s_pCatalogue, dpcs, "CDB_DpController", id);
        if (auto* props = dynamic_cast<CDB_ControlProperties*>(Ref("CP_CV_3W").MP))
            props->SetValue(2, 1);
        for (const char* id : {"TRV_TV_15_STR", "VRK_15"})
            if (auto* p = dynamic_cast<CDB_KelProduct*>(Ref(id).MP))
                p->SetConn2ID(QStringLiteral("CONN_ISO7_12F"));
        MakeObject(*s_pCatalogue, s_pCatalogue->GetpRootTable(), "CDS_WaterCharacteristic", "CATALOGUE_WC");
    }
    // The user's series "MY_SERIES" shows as "Steel" and its pipe MY_20 as "DN 20".
    void SetUp() override
    {
        StoredSelection::SetUp();
        static_cast<CTable*>(m_UserPipes.Get("MY_SERIES").MP)->SetName("Steel");
        static_cast<CDB_Pipe*>(m_UserPipes.Get("MY_20").MP)->SetName("DN 20");
    }

    // An older record of the class in the project table, with a product, a glycol fluid and
    // every value the common part carries.
    template <class T = CDS_SelHydroThing>
    T* AddOld(const QString& cls, const QString& table, const QString& ID, const QString& product)
    {
        auto* r = dynamic_cast<T*>(MakeObject(m_Project, m_Project.GetTable(table), cls, ID));
        if (!r)
            return nullptr;
        r->SetProductID(product);
        r->SetFluid(Glycol());
        r->SetReference(0, "Riser " + ID);
        r->SetReference(1, "Floor 2");
        r->SetQuantity(3);
        r->SetPrice(81.5);
        r->SetRemark("old remark");
        r->SetRowNumber(7);
        if (auto* h = dynamic_cast<CDS_SelHydroThing*>(r)) {
            h->m_dQ = 0.0004;
            h->m_dDp2 = 4000;
            h->m_dSetting = 2.5;
            h->SetPipeNames("dn 20", "Steel");
            h->m_dLinDp = 120;
            h->m_ucLinDpFlag = 1;
            h->m_dU = 0.6;
            h->m_ucUFlag = 1;
            h->m_ucTpFlag = 1;
        }
        return r;
    }

    // Writes the project as a file of the version and opens it into m_Opened.
    void Reopen(int version)
    {
        const QByteArray bytes = ProjectFileOfVersion(m_Project, version);
        CBinIStream in(bytes);
        ASSERT_TRUE(m_Opened.Read(in));
    }

    // The children of a table of the opened project, of the class (any when empty).
    std::vector<CData*> Children(const QString& table, const QString& cls = QString())
    {
        std::vector<CData*> out;
        if (CTable* t = m_Opened.GetTable(table))
            for (int i = 0; i < t->GetChildren().GetCount(); ++i)
                if (cls.isEmpty() || t->GetChildren().At(i)->IsClass(cls))
                    out.push_back(t->GetChildren().At(i));
        return out;
    }
    // The first selection of the class in the table whose product (or DpC) ID is the ID.
    template <class T = CDS_SSel>
    T* FindSel(const QString& table, const QString& cls, const QString& productID)
    {
        for (CData* p : Children(table, cls)) {
            auto* s = dynamic_cast<T*>(p);
            if (s && s->GetProductIDPtr().ID == productID)
                return s;
        }
        return nullptr;
    }

    CKelDatastruct m_Opened;
};
