/*
 * Checks the three text-list records of a project: they come back as written, refuse another
 * version, and in CDS_PersistData keep the flag for old valves in step with text 0. The last test
 * follows that flag to its effect, where a deleted catalogue object becomes selectable while the
 * installed project shows old valves.
 */
#include "project/persistdata.h"
#include "core/binstream.h"
#include "core/readreport.h"
#include "project_support.h"

TEST(ReferenceRecords, RoundTripAndRefuseAnotherVersion)
{
    RegisterProjectClasses();
    CKelDatastruct db;
    for (const char* cls : {"CDS_ProjectRef", "CDS_UserRef", "CDS_PersistData"}) {
        SCOPED_TRACE(cls);
        IDPTR ref;
        ASSERT_TRUE(db.CreateObject(ref, cls, QStringLiteral("A_") + cls));
        auto* source = static_cast<CDB_MultiString*>(ref.MP);
        source->SetString(0, "true");
        // The accented letter makes the round trip cover text outside ASCII.
        source->SetString(5, QString::fromUtf8("Rue de l'Étang 7"));
        CBinOStream out;
        source->Write(out);
        const QByteArray bytes = out.TakeData();
        EXPECT_EQ(quint8(bytes[0]), 1);

        IDPTR back;
        ASSERT_TRUE(db.CreateObject(back, cls, QStringLiteral("B_") + cls));
        auto* target = static_cast<CDB_MultiString*>(back.MP);
        CBinIStream in(bytes);
        ASSERT_TRUE(target->Read(in));
        EXPECT_EQ(target->GetStrings(), source->GetStrings());

        // Version 2 is refused and the object keeps its texts.
        QByteArray v2 = bytes;
        v2[0] = 2;
        // Set after the bytes were taken, so this text differs from the one in the refused record
        // and would be overwritten if the read stored anything before failing.
        target->SetString(5, "kept");
        CBinIStream bad(v2);
        CReadReport report("p.wbl");
        bad.SetReport(&report);
        EXPECT_FALSE(target->Read(bad));
        EXPECT_EQ(report.Lines(), QStringList{QStringLiteral("p.wbl: %1 B_%1: record version 2 is not one this program reads").arg(cls)});
        EXPECT_EQ(target->GetString(5), QString("kept"));
    }
}

TEST(ReferenceRecords, PersistDataFlagFollowsTextZero)
{
    RegisterProjectClasses();
    CKelDatastruct db;
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, "CDS_PersistData", "PERSIST_DATA"));
    auto* p = static_cast<CDS_PersistData*>(ref.MP);
    EXPECT_FALSE(p->IsShowOldValves());
    struct Case {
        int flag;
        const char* text;
        bool shown;
    } cases[] = {{1, "true", true}, {0, "false", false}, {2, "false", false}, {-1, "false", false}};
    // Just the value 1 switches the flag on; 2 and -1 are stored as "false".
    for (const Case& c : cases) {
        p->SetShowOldValves(c.flag);
        EXPECT_EQ(p->GetString(0), QString(c.text)) << c.flag;
        EXPECT_EQ(p->IsShowOldValves(), c.shown) << c.flag;
    }
    // Reading sets the flag from the text: "true" only.
    for (const auto& [text, shown] : {std::pair{"true", true}, {"false", false}, {"yes", false}}) {
        IDPTR other;
        ASSERT_TRUE(db.CreateObject(other, "CDS_PersistData", QString("P_") + text));
        static_cast<CDB_MultiString*>(other.MP)->SetString(0, text);
        CBinOStream out;
        other.MP->Write(out);
        CBinIStream in(out.Data());
        // The same object reads the three records in turn, so "true" switches on a flag left off
        // by the loop above, and "false" switches it off again.
        ASSERT_TRUE(p->Read(in));
        EXPECT_EQ(p->IsShowOldValves(), shown) << text;
    }
}

TEST(ReferenceRecords, DeletedProductsAreSelectableWhileTheProjectShowsOldValves)
{
    CKelDatastruct project;
    NewProject(project);
    // IsSelectable receives no project, so the flag reaches it through the installed one. Declared
    // after project, this object is also destroyed before it.
    InstalledDatabases installed(nullptr, nullptr, &project);
    CDataBase catalogue;
    IDPTR ref;
    ASSERT_TRUE(catalogue.CreateObject(ref, "CData", "OLD_VALVE"));
    ref.MP->SetDeleted(true);
    EXPECT_FALSE(ref.MP->IsSelectable());
    auto* persist = static_cast<CDS_PersistData*>(project.Get("PERSIST_DATA").MP);
    // Clears the mark left by setting up the project, so that IsChanged below reports the switch.
    project.ResetChanged();
    persist->SetShowOldValves(1);
    EXPECT_TRUE(project.IsChanged());
    EXPECT_TRUE(ref.MP->IsSelectable());
    persist->SetShowOldValves(0);
    EXPECT_FALSE(ref.MP->IsSelectable());
}
