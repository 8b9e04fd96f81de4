/*
 * Checks that table records are read by the rules of the database version, and that CTableHM
 * writes and dumps its own state. TableRecord yields the plain table bytes; the first test puts a
 * version byte before them and a flag after them as the case asks, then reads the result into a
 * fresh object. The database must be given its version before the read, because the same bytes are
 * laid out differently in old databases.
 */
#include "project/tablehm.h"
#include "core/binstream.h"
#include "project_support.h"

namespace {
// The table part as its writer gives it, for hand-built records.
QByteArray TableRecord(CDataBase& db, const QString& name)
{
    IDPTR ref;
    EXPECT_TRUE(db.CreateObject(ref, "CTable", "PLAIN_" + name));
    static_cast<CTable*>(ref.MP)->SetName(name);
    CBinOStream out;
    ref.MP->Write(out);
    return out.TakeData();
}
} // namespace

TEST(ModuleTables, RecordsByDatabaseVersion)
{
    RegisterProjectClasses();
    CKelDatastruct db;
    const QByteArray table = TableRecord(db, "Piping Table");
    auto bytes = [&](std::initializer_list<int> before, std::initializer_list<int> after) {
        CBinOStream out;
        for (int b : before)
            out.WriteU8(quint8(b));
        out.WriteBytes(table);
        for (int b : after)
            out.WriteU8(quint8(b));
        return out.TakeData();
    };
    struct Case {
        const char* name;
        const char* cls;
        const char* dbVersion;
        QByteArray record;
        bool reads, diversity;
    } cases[] = {
        {"version 2 with its flag", "CTableHM", "4029", bytes({2}, {1}), true, true},
        {"version 1 without flag", "CTableHM", "4029", bytes({1}, {}), true, false},
        {"no version byte in old databases: version 1", "CTableHM", "400", bytes({}, {}), true, false},
        {"version 3", "CTableHM", "4029", bytes({3}, {1}), false, false},
        {"version 0", "CTableHM", "4029", bytes({0}, {1}), false, false},
        {"flag cut off", "CTableHM", "4029", bytes({2}, {}), false, false},
        {"instrument table version 1", "CDS_QMTable", "4030", bytes({1}, {}), true, false},
        {"instrument table, old database", "CDS_LogTable", "300", bytes({}, {}), true, false},
        {"instrument table version 2", "CDS_HMXTable", "4030", bytes({2}, {}), false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.SetVersion(c.dbVersion);
        IDPTR ref;
        // One database serves the whole loop, so the counter gives each object an ID of its own,
        // T0 to T8.
        ASSERT_TRUE(db.CreateObject(ref, c.cls, QString("T%1").arg(n++)));
        auto* t = static_cast<CTable*>(ref.MP);
        CBinIStream in(c.record);
        EXPECT_EQ(t->Read(in), c.reads);
        if (!c.reads)
            continue;
        EXPECT_EQ(t->GetRawName(), QString("Piping Table"));
        // Tables of other classes have no diversity flags to compare and end their case here.
        if (auto* hm = dynamic_cast<CTableHM*>(t)) {
            EXPECT_EQ(hm->IsDiversityExist(), c.diversity);
            // The record holds one flag only, so after a read the active one is off even where
            // diversity exists.
            EXPECT_FALSE(hm->IsDiversityActive());
            // What it writes reads back in a current database.
            db.SetVersion("4029");
            CBinOStream out;
            hm->Write(out);
            // Version 2 is written whatever was read: a version 1 record without flag comes back
            // with a leading 2 and a trailing 0.
            EXPECT_EQ(out.Data(), bytes({2}, {c.diversity ? 1 : 0}));
        }
    }
}

TEST(ModuleTables, DumpNamesTheTableAndItsFlags)
{
    RegisterProjectClasses();
    CKelDatastruct db;
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, "CTableHM", "PIPING_TAB"));
    auto* hm = static_cast<CTableHM*>(ref.MP);
    hm->SetName("Piping Table");
    hm->SetDiversityExist(true);
    CBinOStream out;
    // The 1 asks for one level of indentation, seen as the single tab before each line of text.
    hm->DropData(out, 1);
    EXPECT_EQ(out.Data(), QByteArray("\tTABLEHM \"Piping Table\" {ID = PIPING_TAB}\n\tm_fDiversityExist = true\n"
                                     "\tm_fDiversityActive = false\n\n"));
}
