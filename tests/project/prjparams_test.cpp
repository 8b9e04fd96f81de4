/*
 * Checks the default selections of a project, held in CPrjParams, and the CDS_ProjectParams object
 * around them. The fixture installs a small catalogue and a project, because SetID accepts an ID
 * only if the database for that index knows it. Record builds the bytes of older and damaged
 * versions by hand, while the current layout comes from Write. Across the tests the same rule
 * returns: a read that fails leaves the object as it was.
 */
#include "project/prjparams.h"

#include "catalogue/values.h"
#include "core/binstream.h"
#include "project_support.h"

#include <functional>
#include <vector>

namespace {
using P = CPrjParams;

// A catalogue (also the user pipe database) holding "ID_0" ... "ID_99", sizes DN_50 (7) and
// DN_65 (8) and two connections reaching down to DN 50 and to DN 65; and a project.
class PrjParamsTest : public ::testing::Test {
protected:
    // The classes must be registered before objects are created by name. The catalogue is filled
    // before the project is made, so its entries are there for any lookup.
    void SetUp() override
    {
        RegisterProjectClasses();
        ASSERT_TRUE(m_Catalogue.Init());
        for (int i = 0; i < 100; ++i)
            Entry(QStringLiteral("ID_%1").arg(i), QString::number(i));
        Entry(QStringLiteral("DN_50"), QStringLiteral("7"));
        Entry(QStringLiteral("DN_65"), QStringLiteral("8"));
        // Numbers that are not clean digits: the space is skipped and reading stops at the
        // letters, giving -12, while letters alone give 0.
        Entry(QStringLiteral("VERS_X"), QStringLiteral(" -12abc"));
        Entry(QStringLiteral("VERS_Y"), QStringLiteral("abc"));
        Connection(QStringLiteral("CONN_50"), QStringLiteral("DN_50"));
        Connection(QStringLiteral("CONN_65"), QStringLiteral("DN_65"));
        NewProject(m_Project);
        m_pParams = m_Project.GetpPrjParams();
        ASSERT_TRUE(m_pParams);
    }
    // A failed ASSERT_TRUE leaves just this helper, not the calling test, and it requires the
    // function to return void.
    void Entry(const QString& ID, const QString& number)
    {
        IDPTR ref;
        ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_StringID"), ID));
        static_cast<CDB_StringID*>(ref.MP)->SetID1(number);
    }
    void Connection(const QString& ID, const QString& size2)
    {
        IDPTR ref;
        ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_Connect"), ID));
        static_cast<CDB_Connect*>(ref.MP)->SetSize2ID(size2);
    }
    // This list belongs to the project, so a change to it marks the project as changed.
    P& Prj() { return *m_pParams->GetpPrjParams(); }

    // A CPrjParams record of a version, with the texts stored and the values after them.
    static QByteArray Record(int version, const std::vector<QString>& texts, qint32 further = 5, qint32 onOff = 0)
    {
        CBinOStream out;
        out.WriteU8(quint8(version));
        // Versions 1 to 3 store no count, so the caller must pass exactly as many texts as the
        // version expects. Otherwise the reader would take a text for a number or the reverse.
        if (version >= 4)
            out.WriteI32(qint32(texts.size()));
        for (const QString& t : texts)
            WriteBinString(out, t);
        out.WriteI32(further);
        out.WriteI32(onOff);
        // The tail grows with the version: two bytes and an integer from version 8 on, and one
        // more byte from version 9 on.
        if (version >= 8) {
            out.WriteU8(0);
            out.WriteU8(1);
            out.WriteI32(2);
        }
        if (version >= 9)
            out.WriteU8(1);
        return out.Data();
    }
    static std::vector<QString> Texts(int count)
    {
        std::vector<QString> t;
        for (int i = 0; i < count; ++i)
            t.push_back(QStringLiteral("ID_%1").arg(i));
        return t;
    }

    CDataBase m_Catalogue;
    CKelDatastruct m_Project;
    // Declared after the databases it points to, so it is destroyed before them.
    InstalledDatabases m_Installed{&m_Catalogue, &m_Catalogue, &m_Project};
    CDS_ProjectParams* m_pParams = nullptr;
};

TEST_F(PrjParamsTest, SetIDTakesOnlyKnownObjectsAndMarksOnlyAChange)
{
    EXPECT_EQ(P::GetKey(P::BvAbv50ConnectID), QStringLiteral("BvAbv50ConnectID"));
    EXPECT_EQ(P::GetKey(P::DpCBCValveAbv50PNID), QStringLiteral("DpCBCValveAbv50PNID"));
    EXPECT_TRUE(P::GetKey(35).isEmpty());
    // The flag tells that SetID was called with an ID, not that one was accepted, as the refused
    // NOWHERE shows below.
    EXPECT_FALSE(Prj().IsIDOffered());

    Prj().SetID(P::BvBlw65VersionID, QStringLiteral("NOWHERE"));
    EXPECT_TRUE(Prj().GetIDStr(P::BvBlw65VersionID).isEmpty());
    EXPECT_TRUE(Prj().IsIDOffered()) << "offered, though refused";

    // The number is read like a C integer.
    Prj().SetID(P::BvBlw65VersionID, QStringLiteral("VERS_X"));
    EXPECT_EQ(Prj().GetIDNum(P::BvBlw65VersionID), -12);
    EXPECT_EQ(Prj().GetID(P::BvBlw65VersionID).MP, m_Catalogue.Get(QStringLiteral("VERS_X")).MP);
    Prj().SetID(P::BvBlw65VersionID, QStringLiteral("VERS_Y"));
    EXPECT_EQ(Prj().GetIDNum(P::BvBlw65VersionID), 0);

    m_Project.ResetChanged();
    // Neither the ID already held nor an empty one counts as a change. An empty ID therefore does
    // not clear the entry.
    Prj().SetID(P::BvBlw65VersionID, QStringLiteral("VERS_Y"));
    Prj().SetID(P::BvBlw65VersionID, QString());
    EXPECT_FALSE(m_Project.IsChanged());
    Prj().SetID(P::BvBlw65VersionID, QStringLiteral("ID_3"));
    EXPECT_TRUE(m_Project.IsChanged());

    // Above DN 50 a connection must not reach down to DN 50.
    for (int index : {int(P::BvAbv50ConnectID), int(P::DpCAbv50ConnectID), int(P::CvAbv50ConnectID)}) {
        Prj().SetID(index, QStringLiteral("CONN_50"));
        EXPECT_TRUE(Prj().GetIDStr(index).isEmpty()) << index;
        Prj().SetID(index, QStringLiteral("CONN_65"));
        EXPECT_EQ(Prj().GetIDStr(index), QStringLiteral("CONN_65")) << index;
    }
    // The same connection is accepted at an index below DN 65, so the refusal above depends on the
    // index and not on the object.
    Prj().SetID(P::BvBlw65ConnectID, QStringLiteral("CONN_50"));
    EXPECT_EQ(Prj().GetIDStr(P::BvBlw65ConnectID), QStringLiteral("CONN_50"));

    // Pipe series come from the user pipe database.
    CDataBase pipes;
    // This database holds no ID_1, so the ID is refused here although the catalogue has it.
    ASSERT_TRUE(pipes.Init());
    SetUserPipeDatabase(&pipes);
    Prj().SetID(P::PipeCircSerieID, QStringLiteral("ID_1"));
    EXPECT_TRUE(Prj().GetIDStr(P::PipeCircSerieID).isEmpty());
    // The catalogue has to be put back because pipes is destroyed at the end of this test, and the
    // installed pointer would otherwise outlive it.
    SetUserPipeDatabase(&m_Catalogue);

    // Outside 0..84: refused.
    Prj().SetID(85, QStringLiteral("ID_1"));
    Prj().SetID(-1, QStringLiteral("ID_1"));
    EXPECT_TRUE(Prj().GetIDStr(85).isEmpty());
    EXPECT_EQ(Prj().GetID(-1), _NULL_IDPTR);
}

TEST_F(PrjParamsTest, RecordsOfEveryVersion)
{
    struct Case {
        const char* what;
        int version;
        int stored;
        std::function<QString(int)> expected; // the entry of an index
        int onOff;
    };
    // Expects ID_i at each index up to last and nothing after it.
    auto same = [](int last) { return [last](int i) { return i <= last ? QStringLiteral("ID_%1").arg(i) : QString(); }; };
    // Versions 2 and 5 drop the stored texts 16 to 23 and move the later ones down by eight, so
    // index 20 holds ID_28. The record stores an on-off value of 0 in each case; versions 1 and 2
    // read it as 1, the later ones as 0.
    const Case cases[] = {
        {"v1: 16 texts, zero meaning on-off", 1, 16, same(15), 1},
        {"v2: 32 texts", 2, 32,
         [](int i) { return i < 16 ? QStringLiteral("ID_%1").arg(i) : i < 24 ? QStringLiteral("ID_%1").arg(i + 8) : QString(); }, 1},
        {"v5: 32 texts, 16-23 dropped", 5, 32,
         [](int i) { return i < 16 ? QStringLiteral("ID_%1").arg(i) : i < 24 ? QStringLiteral("ID_%1").arg(i + 8) : QString(); }, 0},
        {"v6: ends after index 53", 6, 54, same(53), 0},
        {"v7: ends after index 54", 7, 55, same(54), 0},
        {"v11: texts beyond 84 dropped", 11, 90, same(84), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        P params(nullptr);
        std::vector<QString> texts = Texts(c.stored);
        // Versions 1 and 2 store no count and are cut where their list ends.
        CBinIStream in(Record(c.version, texts, 5, 0));
        ASSERT_TRUE(params.Read(in));
        // The reader must stop exactly at the end, because inside CDS_ProjectParams further fields
        // follow this record.
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(params.GetVersion(), c.version);
        for (int i = 0; i < P::kIDCount; ++i) {
            // Indexes 33 to 37 are left out of the comparison; index 35, for one, has no key.
            if (i >= 33 && i <= 37)
                continue;
            ASSERT_EQ(params.GetIDStr(i), c.expected(i)) << i;
        }
        EXPECT_EQ(params.GetFurtherSwitch(), 5);
        EXPECT_EQ(params.GetOnOffControl(), c.onOff);
    }

    // v11 round trip, with the values behind the texts.
    P written(nullptr);
    written.SetID(P::SepTypeID, QStringLiteral("ID_9"));
    written.SetActuatorFailSafe(2);
    written.SetActuatorSelectedByPackage(false);
    written.SetHMCalcMode(1);
    CBinOStream out;
    written.Write(out);
    P read(nullptr);
    CBinIStream in(out.Data());
    ASSERT_TRUE(read.Read(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read.GetIDStr(P::SepTypeID), QStringLiteral("ID_9"));
    EXPECT_EQ(read.GetActuatorFailSafe(), 2);
    EXPECT_FALSE(read.IsActuatorSelectedByPackage());
    EXPECT_EQ(read.GetHMCalcMode(), 1);
}

TEST_F(PrjParamsTest, DamagedRecordsFailAndChangeNothing)
{
    // Byte 0 is the version and bytes 1 to 4 are the count, lowest byte first. 0x7F in byte 1
    // announces 127 texts where two follow, and 0x80 in byte 4 sets the sign bit.
    QByteArray tooMany = Record(11, Texts(2));
    tooMany[1] = char(0x7F); // a count far beyond the bytes left
    QByteArray negative = Record(11, Texts(2));
    negative[4] = char(0x80);
    QByteArray longID = Record(11, {QString(24, u'X')});
    const QByteArray full = Record(11, Texts(85));
    // The shortened records fail at different depths. One lacks just its last byte, after 85 valid
    // texts. The other ends at 40 bytes: five for version and count and twelve for each text, so
    // the third text would end at 41.
    const QByteArray records[] = {Record(0, {}), Record(12, Texts(85)), tooMany, negative, longID, full.left(full.size() - 1),
                                  full.left(40)};
    for (const QByteArray& bytes : records) {
        P params(nullptr);
        // Set before the read, so a reader that stores values as it goes would show up here. The
        // values must be taken over only once the whole record has been read.
        params.SetID(P::BvBlw65TypeID, QStringLiteral("ID_50"));
        CBinIStream in(bytes);
        EXPECT_FALSE(params.Read(in));
        EXPECT_EQ(params.GetIDStr(P::BvBlw65TypeID), QStringLiteral("ID_50"));
        EXPECT_EQ(params.GetVersion(), P::kVersion);
        EXPECT_EQ(params.GetOnOffControl(), 1);
    }
}

TEST_F(PrjParamsTest, CopyToKeepsWhatTheSourceLacks)
{
    Prj().SetID(P::BvBlw65TypeID, QStringLiteral("ID_1"));
    Prj().SetID(P::SepTypeID, QStringLiteral("ID_2"));
    P empty(nullptr);
    // An empty entry in the source leaves the target's entry alone, but the on-off value has no
    // empty state and is copied even when it is 0.
    empty.SetOnOffControl(0);
    empty.CopyTo(&Prj());
    EXPECT_EQ(Prj().GetIDStr(P::BvBlw65TypeID), QStringLiteral("ID_1"));
    EXPECT_EQ(Prj().GetIDStr(P::SepTypeID), QStringLiteral("ID_2"));
    EXPECT_EQ(Prj().GetOnOffControl(), 0);

    P source(nullptr);
    source.SetID(P::SepTypeID, QStringLiteral("ID_3"));
    source.CopyTo(&Prj());
    EXPECT_EQ(Prj().GetIDStr(P::SepTypeID), QStringLiteral("ID_3"));
}

TEST_F(PrjParamsTest, ProjectParamsRecord)
{
    m_pParams->SetNextModuleUid(41);
    m_pParams->SetSafetyFactor(1.2);
    m_pParams->SetKordelCompatible(true);
    Prj().SetID(P::DpCBlw65PNID, QStringLiteral("ID_7"));
    CBinOStream out;
    m_pParams->Write(out);

    struct Case {
        const char* version;
        bool kordel;
    };
    // The project's file version decides whether the stored flag counts: from 4017 on it is used,
    // and for 4016 it reads as false although the bytes say true. SetVersion must therefore come
    // before Read.
    for (const Case& c : {Case{"4029", true}, Case{"4017", true}, Case{"4016", false}}) {
        SCOPED_TRACE(c.version);
        CKelDatastruct other;
        NewProject(other);
        other.SetVersion(QString::fromLatin1(c.version));
        CDS_ProjectParams* target = other.GetpPrjParams();
        CBinIStream in(out.Data());
        ASSERT_TRUE(target->Read(in));
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(target->GetNextModuleUid(), 41);
        EXPECT_DOUBLE_EQ(target->GetSafetyFactor(), 1.2);
        EXPECT_EQ(target->IsKordelCompatible(), c.kordel);
        EXPECT_EQ(target->GetpPrjParams()->GetIDStr(P::DpCBlw65PNID), QStringLiteral("ID_7"));
    }

    // Version 1 ends after the counter.
    CBinOStream v1;
    v1.WriteU8(1);
    // The qualified call writes just the CData part, which stands between the version byte and the
    // counter.
    static_cast<const CData*>(m_pParams)->CData::Write(v1);
    v1.WriteU16(9);
    CBinIStream in1(v1.Data());
    ASSERT_TRUE(m_pParams->Read(in1));
    EXPECT_EQ(m_pParams->GetNextModuleUid(), 9);
    // The version 1 record has no safety factor, so the value set at the start of the test stays.
    EXPECT_DOUBLE_EQ(m_pParams->GetSafetyFactor(), 1.2);

    // A damaged defaults record fails the whole object, which stays as it was.
    QByteArray damaged = out.Data();
    // The version 1 record has the same beginning as the current one: version, CData part and
    // counter. Its size is therefore the offset of the defaults, and the next check confirms it
    // before that byte is damaged.
    const qsizetype prj = v1.Size(); // the defaults follow the counter
    ASSERT_EQ(damaged[prj], char(CPrjParams::kVersion));
    damaged[prj] = char(0);
    CBinIStream bad(damaged);
    EXPECT_FALSE(m_pParams->Read(bad));
    // The damaged bytes carry counter 41 ahead of the broken part. Still having 9 shows that the
    // counter was not taken over before the failure.
    EXPECT_EQ(m_pParams->GetNextModuleUid(), 9);

    // Copy onto another project's parameters.
    CKelDatastruct other;
    NewProject(other);
    m_pParams->Copy(other.GetpPrjParams());
    EXPECT_EQ(other.GetpPrjParams()->GetNextModuleUid(), 9);
    EXPECT_TRUE(other.GetpPrjParams()->IsKordelCompatible());
    EXPECT_EQ(other.GetpPrjParams()->GetpPrjParams()->GetIDStr(P::DpCBlw65PNID), QStringLiteral("ID_7"));
}

TEST_F(PrjParamsTest, TheCalculationSwitchesComeBackAsTheyWereWritten)
{
    // The four combinations include the two where the switches differ, so a reader that swapped
    // them would fail.
    for (const auto& [freeze, autoCheck] : {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}, std::pair{true, true}}) {
        SCOPED_TRACE(testing::Message() << "freeze " << freeze << ", check " << autoCheck);
        m_pParams->SetFreezeHMCalc(freeze);
        m_pParams->SetAutoCheckHM(autoCheck);
        CBinOStream out;
        m_pParams->Write(out);
        CKelDatastruct other;
        NewProject(other);
        CDS_ProjectParams* target = other.GetpPrjParams();
        // The opposite of what was written, so that a switch left alone shows.
        target->SetFreezeHMCalc(!freeze);
        target->SetAutoCheckHM(!autoCheck);
        // Calling the setters does not count as stored; the flag becomes true by reading a record
        // that holds the switches.
        EXPECT_FALSE(target->HasStoredSwitches());
        CBinIStream in(out.Data());
        ASSERT_TRUE(target->Read(in));
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(target->IsFreezeHMCalc(), freeze);
        EXPECT_EQ(target->IsAutoCheckHM(), autoCheck);
        EXPECT_TRUE(target->HasStoredSwitches());
    }

    // A record of version 4 stores neither: both keep what they were, the freeze left to the
    // opening rule.
    CBinOStream v4;
    v4.WriteU8(4);
    static_cast<const CData*>(m_pParams)->CData::Write(v4);
    v4.WriteU16(3);
    // The nested defaults are written in their current version, since they carry their own version
    // byte independent of the outer 4.
    m_pParams->GetpPrjParams()->Write(v4);
    WriteBinDouble(v4, 1.05);
    v4.WriteU8(0);
    CKelDatastruct old;
    NewProject(old);
    CDS_ProjectParams* target = old.GetpPrjParams();
    target->SetFreezeHMCalc(false);
    CBinIStream in(v4.Data());
    ASSERT_TRUE(target->Read(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(target->IsFreezeHMCalc());
    EXPECT_FALSE(target->HasStoredSwitches());

    // A version-5 record cut after the freeze fails and changes nothing.
    CBinOStream whole;
    m_pParams->Write(whole);
    CBinIStream cut(whole.Data().left(whole.Size() - 1));
    EXPECT_FALSE(target->Read(cut));
    // The counter 3 comes from the version 4 record read before, so the cut record has not
    // replaced it.
    EXPECT_EQ(target->GetNextModuleUid(), 3);
    EXPECT_FALSE(target->HasStoredSwitches());
}

} // namespace
