// Stored selections: the selection information and accessory list, every kind's record (current
// and hand-built older forms), the control-set lookup, copying, comparing and numbering.

#include "catalogue/ruledtable.h"
#include "core/binstream.h"
#include "core/numformat.h"
#include "core/readreport.h"
#include "project/projectfile.h"
#include "project/ssel.h"
#include "project/sselctrl.h"
#include "project/sseldpc.h"
#include "project/sselradset.h"
#include "project_support.h"

#include <functional>
#include <memory>

// Builds stored selections in a project, writes them to bytes, reads those bytes into other
// objects and compares the results, so that both the present record layouts and the older ones
// stay readable. Make creates the objects, Fill gives them common content, Bytes serialises one
// and ReadInto loads a record into another object. Older records are put together field by field
// on a CBinOStream, where the order of the writes is the layout under test. References are
// resolved against the catalogue, the project and the user pipe database, so the IDs used must
// exist there unless a case is about an unknown one. Tests that switch the global catalogue or
// project database set it back at their end.
TEST_F(StoredSelection, InformationSettersMarkOnlyOnChange)
{
    auto* s = Make("CDS_SSelBv");
    CSelectedInfos& infos = *s->GetpSelInfos();
    // Each setter runs twice with the same value: the first call has to mark the project as
    // changed, the second must leave it unmarked. A value here must therefore differ from the one
    // a new selection starts with. The values stay set and are used again by the CopyTo checks
    // below.
    const std::pair<const char*, std::function<void()>> setters[] = {
        {"reference", [&] { infos.SetReference(1, "A"); }}, {"quantity", [&] { infos.SetQuantity(5); }},
        {"price", [&] { infos.SetPrice(1.5); }},            {"remark", [&] { infos.SetRemark("r"); }},
        {"temporary index", [&] { infos.SetTempIndex(7); }}, {"row", [&] { infos.SetRowIndex(3); }},
    };
    for (const auto& [name, set] : setters) {
        SCOPED_TRACE(name);
        m_Project.ResetChanged();
        set();
        EXPECT_TRUE(m_Project.IsChanged());
        m_Project.ResetChanged();
        set();
        EXPECT_FALSE(m_Project.IsChanged());
    }
    // Index 2 lies outside the two references 0 and 1, so the call must do nothing: 0 stays empty
    // and 1 keeps its "A".
    infos.SetReference(2, "ignored");
    EXPECT_EQ(infos.GetReference(0), QString());
    EXPECT_EQ(infos.GetReference(1), QString("A"));

    // The temporary index stays behind; the fluid goes along without IDs over 23 characters.
    auto* t = Make("CDS_SSelBv", "SEL_2");
    infos.GetWC().Copy(Glycol());
    infos.CopyTo(*t->GetpSelInfos());
    // The source holds 7 here, so 0 shows that the target kept its own value, while quantity 5 and
    // row 3 did come across.
    EXPECT_EQ(t->GetpSelInfos()->GetTempIndex(), 0);
    EXPECT_EQ(t->GetpSelInfos()->GetQuantity(), 5);
    EXPECT_EQ(t->GetpSelInfos()->GetRowIndex(), 3);
    EXPECT_TRUE(t->GetpSelInfos()->GetWC().IsEqual(Glycol()));
}

TEST_F(StoredSelection, InformationRecordReadsBothVersionsAndRefusesBadOnes)
{
    CBinOStream v1;
    InfosV1(v1, 9);
    CSelectedInfos infos(nullptr);
    // The target starts with glycol so that the water check below proves something: a Read that
    // left the fluid alone for a version 1 record would still show glycol.
    infos.GetWC().Copy(Glycol());
    CBinIStream in(v1.TakeData());
    ASSERT_TRUE(infos.Read(in));
    EXPECT_EQ(infos.GetRowIndex(), 9);
    EXPECT_EQ(infos.GetRemark(), QString("old"));
    EXPECT_TRUE(infos.GetWC().IsEqual(CWaterChar())); // water at 20 degC

    // Builds a record, reads it into a target whose quantity is 42 and returns what Read answered.
    // The 42 must survive a refused record, so Read may not store fields in the target before the
    // whole record has proved readable.
    auto bad = [](const std::function<void(CBinOStream&)>& build) {
        CBinOStream o;
        build(o);
        CSelectedInfos target(nullptr);
        target.SetQuantity(42);
        CBinIStream in(o.TakeData());
        const bool ok = target.Read(in);
        EXPECT_EQ(target.GetQuantity(), 42); // unchanged
        return ok;
    };
    // Versions 1 and 2 are the known ones; 3 and 0 lie just outside on either side.
    EXPECT_FALSE(bad([](CBinOStream& o) { o.WriteU8(3); }));
    EXPECT_FALSE(bad([](CBinOStream& o) { o.WriteU8(0); }));
    // 1024 characters is one more than a text may have; the last record of this test passes with
    // 1023.
    EXPECT_FALSE(bad([](CBinOStream& o) { o.WriteU8(1); Str(o, QString(1024, u'x')); }));
    // The quantity 1 is present before the record ends, yet the target must still show 42 and not
    // a half-read 1.
    EXPECT_FALSE(bad([](CBinOStream& o) { o.WriteU8(2); Str(o, "a"); Str(o, "b"); o.WriteI32(1); })); // short
    // The accepted counterpart at the text limit. Its own quantity is 42, so the unchanged check
    // inside the helper holds for this successful read too.
    EXPECT_TRUE(bad([](CBinOStream& o) { o.WriteU8(1); Str(o, QString(1023, u'x')); Str(o, ""); o.WriteI32(42); o.WriteDouble(0); Str(o, ""); o.WriteI32(0); }));
}

TEST_F(StoredSelection, AccessoryListKeepsCategoryOrderAndDuplicates)
{
    CAccessoryList list;
    // Category -1 stands for all categories in GetCount, GetFirst, GetNext and Remove; as a result
    // it means not found or end of list.
    EXPECT_EQ(list.GetCount(-1), 0);
    EXPECT_EQ(list.GetCategory(Ref("ACC_MP_PAIR")), -1);
    EXPECT_FALSE(list.Add(Ref("CV_KV2_15_04"), 0)); // a valve is no accessory
    EXPECT_TRUE(list.Add(Ref("ACC_CABLE5"), 2));
    EXPECT_TRUE(list.Add(Ref("ADP_CV_M30"), 0, nullptr, true)); // adapter test overrides the category
    // The same flag moves this one the other way: it is no adapter, so it lands in category 0
    // although 2 was passed.
    EXPECT_TRUE(list.Add(Ref("ACC_MP_EXT"), 2, nullptr, true));
    // The same accessory twice is accepted and kept as two entries, which is why category 0 ends
    // up with three.
    EXPECT_TRUE(list.Add(Ref("ACC_MP_PAIR"), 0));
    EXPECT_TRUE(list.Add(Ref("ACC_MP_PAIR"), 0));
    auto* rules = dynamic_cast<CDB_RuledTableBase*>(Ref("ACTACC_TEA").MP);
    ASSERT_NE(rules, nullptr);
    EXPECT_TRUE(list.Add(Ref("ACC_CABLE10"), 2, rules));

    QStringList seen;
    // GetNext receives just the category, so the position is remembered between calls and a second
    // walk over the same list must not start inside this loop. The end is an entry with category
    // -1, not a null pointer.
    for (auto e = list.GetFirst(-1); e.Category != -1; e = list.GetNext(-1)) {
        EXPECT_NE(e.IDPtr.MP, nullptr);
        seen << QStringLiteral("%1:%2").arg(e.Category).arg(e.IDPtr.ID);
    }
    // Sorted by category, and within a category by order of adding: ACC_CABLE5 stands before
    // ACC_CABLE10 because it was added first, where sorting by text would swap them.
    EXPECT_EQ(seen, (QStringList{"0:ACC_MP_EXT", "0:ACC_MP_PAIR", "0:ACC_MP_PAIR", "1:ADP_CV_M30", "2:ACC_CABLE5", "2:ACC_CABLE10"}));
    // 3 + 1 + 2 entries make the 6 for category -1. Other values without entries, negative ones
    // included, give 0.
    const int counts[][2] = {{-1, 6}, {0, 3}, {1, 1}, {2, 2}, {3, 0}, {-2, 0}};
    for (const auto& [category, count] : counts)
        EXPECT_EQ(list.GetCount(category), count) << category;
    EXPECT_EQ(list.GetFirst(1).IDPtr.ID, QString("ADP_CV_M30"));
    // Category 1 has a single entry, so the walk ends at once and does not run on into category 2.
    EXPECT_EQ(list.GetNext(1).Category, -1);
    const auto none = list.GetFirst(3);
    EXPECT_EQ(none.Category, -1);
    EXPECT_TRUE(none.IDPtr.IsEmpty());
    EXPECT_EQ(list.GetCategory(Ref("ACC_CABLE10")), 2);

    // Written and read back whole; without a version byte the flags are false.
    CBinOStream out;
    list.Write(out);
    CAccessoryList back;
    CBinIStream in(out.Data());
    ASSERT_TRUE(back.Read(in, true));
    // The lists are compared by writing the copy again: equal bytes cover order, duplicates,
    // categories and flags in one go.
    CBinOStream again;
    back.Write(again);
    EXPECT_EQ(again.Data(), out.Data());

    // The older layout is a count, then a category and an ID for the entry, with no flags.
    CBinOStream v1;
    v1.WriteI32(1);
    v1.WriteI32(2);
    Str(v1, "ACC_CABLE10");
    CBinIStream in1(v1.TakeData());
    // back still holds six entries, the first of category 0. Finding category 2 at the front
    // afterwards shows that Read replaces the content and does not add to it.
    ASSERT_TRUE(back.Read(in1, false));
    const auto e = back.GetFirst();
    EXPECT_EQ(e.Category, 2);
    EXPECT_FALSE(e.ByPair || e.Distributed);

    CAccessoryList target;
    target.Add(Ref("ACC_MP_PAIR"), 0);
    // CopyTo appends: the one entry already in the target and the three copied ones make 4 in
    // category 0.
    list.CopyTo(target);
    EXPECT_EQ(target.GetCount(0), 4);
    // Takes out all four entries of category 0, duplicates included, and leaves 1 + 2 = 3 in the
    // other categories.
    target.Remove(0);
    EXPECT_EQ(target.GetCount(-1), 3);
    // A category without entries is accepted and changes nothing.
    target.Remove(5);
    EXPECT_EQ(target.GetCount(-1), 3);
    target.Remove(-1);
    EXPECT_EQ(target.GetCount(-1), 0);
}

TEST_F(StoredSelection, EveryKindRoundTripsWithItsReferencesFluidPipeAndAccessories)
{
    const struct {
        const char* cls;
        int kind;
        // Sets what the kind has beyond its base classes; left empty where nothing more is set.
        std::function<void(CDS_SSel&)> own;
    } kinds[] = {
        {"CDS_SSel", 10, {}},
        {"CDS_SSelBv", 1, {}},
        {"CDS_SSelSv", 9, {}},
        {"CDS_SSelAirVentSeparator", 7, {}},
        {"CDS_SSelCtrl", 10, {}},
        {"CDS_SSelCv", 2, [](CDS_SSel& s) { auto& c = dynamic_cast<CDS_SSelCv&>(s); c.SetKvs(1.6); c.SetCvDp(5000); c.SetKvsDpUsed(true); c.SetKvsChosen(true); }},
        {"CDS_SSelPICv", 4, [](CDS_SSel& s) { dynamic_cast<CDS_SSelPICv&>(s).SetDpMax(40000); }},
        {"CDS_SSelBCv", 0, {}},
        {"CDS_SSelDpCBCV", 8, [](CDS_SSel& s) {
             // A cast to a reference throws on a wrong type, so a class created under the wrong
             // name fails here and does not lead to a null access.
             auto& d = dynamic_cast<CDS_SSelDpCBCV&>(s);
             d.SetDpToStabilize(20000);
             d.SetDpMin(8000);
             d.SetWithSV(1);
             d.SetSVIDPtr(Ref("HUBSV_15"));
             d.GetSVAccessoryList().Add(Ref("ACC_MP_EXT"), 0);
         }},
        {"CDS_SSelDpC", 3, [](CDS_SSel& s) {
             auto& d = dynamic_cast<CDS_SSelDpC&>(s);
             d.SetDpStab(1);
             d.SetKvsCv(1.6);
             d.SetDpCIDPtr(Ref("DPC_DS15_A"));
             d.GetDpCAccessoryList().Add(Ref("ACC_MP_EXT"), 0);
         }},
        {"CDS_SSelRadSet", 5, [](CDS_SSel& s) {
             auto& r = dynamic_cast<CDS_SSelRadSet&>(s);
             r.SetReturnValveIDPtr(Ref("MV_DS15"));
             r.SetActuatorIDPtr(Ref("TEA_24NC"));
             r.SetInsertName("insert");
             r.GetRVAccessoryList().Add(Ref("ACC_MP_EXT"), 0);
         }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.cls);
        // The same ID is used on every pass, which works because both objects are deleted at the
        // end of the loop body.
        auto* s = Make(k.cls, "SEL_1");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetClassName(), QString(k.cls));
        EXPECT_EQ(s->GetSelectionKind(), k.kind);
        Fill(*s);
        // Reaches CDS_SSelCtrl and whatever derives from it, so the actuator part is filled
        // without naming those kinds in the table.
        if (auto* c = dynamic_cast<CDS_SSelCtrl*>(s)) {
            c->Set2w3w(2);
            c->SetCtrlType(1);
            c->SetActrIDPtr(Ref("EML_S24_3P"));
            c->SetFailSafe(1);
            c->SetCtrlSetSelectable(0);
            c->SetActrPowerSupplyIDPtr(Ref("FAM_CV_KV2"));
            c->GetActrAccessoryList().Add(Ref("ACC_CABLE10"), 0);
        }
        // Calling an empty std::function throws, hence the test before the call.
        if (k.own)
            k.own(*s);
        const QByteArray bytes = Bytes(*s);
        CDS_SelProd* back = ReadInto(k.cls, bytes);
        ASSERT_NE(back, nullptr);
        // Writing the read object again covers fields that have no expectation of their own below.
        // It cannot notice a field that is missing from both Write and Read.
        EXPECT_EQ(Bytes(*back), bytes);
        auto* b = dynamic_cast<CDS_SSel*>(back);
        EXPECT_EQ(b->GetSelectionKind(), k.kind);
        // Pointers are compared here, not ID texts, so the references must have been resolved to
        // the very same catalogue and project objects after reading.
        EXPECT_EQ(b->GetProductIDPtr().MP, Ref("CV_KV2_15_04").MP);
        EXPECT_EQ(b->GetProjectLinkIDPtr().MP, m_Project.Get("PIPING_TAB").MP);
        EXPECT_TRUE(b->GetpSelInfos()->GetWC().IsEqual(Glycol()));
        EXPECT_EQ(b->GetpSelPipe()->GetpPipe(), m_UserPipes.Get("MY_20").MP);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(b->GetAccessoryList().GetCount(c), 1) << c;
        // The air vent separator answers -1 for its setting, where the other kinds give back the
        // 2.5 from Fill.
        EXPECT_EQ(b->GetSetting(), QString(k.cls) == "CDS_SSelAirVentSeparator" ? -1.0 : 2.5);
        // Both references are fetched before the first deletion, since s and back must not be used
        // once their objects are gone.
        IDPTR r1 = s->GetIDPtr(), r2 = back->GetIDPtr();
        m_Project.DeleteObject(r1, true);
        m_Project.DeleteObject(r2, true);
    }
}

TEST_F(StoredSelection, OlderRecordsReadAsTheyWereWritten)
{
    // Current records of the base classes, embedded below as the inner part of older outer
    // records. This works because a record begins with its own version byte and then holds its
    // base class's record, so an old outer version can enclose a current inner one.
    auto* ctrlForm = Make<CDS_SSelCtrl>("CDS_SSelCtrl", "FORM");
    Fill(*ctrlForm);
    ctrlForm->SetActrIDPtr(Ref("EML_S24_3P"));
    const QByteArray ctrlBytes = Bytes(*ctrlForm);
    auto* selProdForm = Make<CDS_SelProd>("CDS_SelProd", "FORM_SP");
    selProdForm->SetQ(0.002);
    const QByteArray selProdBytes = Bytes(*selProdForm);
    auto* sselForm = Make("CDS_SSel", "FORM_S");
    Fill(*sselForm);
    const QByteArray sselBytes = Bytes(*sselForm);

    {
        SCOPED_TRACE("CDS_SelProd v1: flow mode, no package");
        CBinOStream o;
        o.WriteU8(1);
        DataPart(o);
        o.WriteDouble(0.003);
        o.WriteU8(1);
        // Nine ID slots, with the type in the first. An empty text still takes its place, because
        // the reader goes by position.
        for (int i = 0; i < 9; ++i)
            Str(o, i == 0 ? QString("RVTYPE_BV") : QString());
        InfosV1(o, 2);
        Pipe(o, "MY_15");
        auto* p = ReadInto("CDS_SelProd", o.TakeData(), "V1");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetQ(), 0.003);
        EXPECT_EQ(p->GetFlowDef(), 0);
        EXPECT_FALSE(p->IsSelectedAsAPackage());
        EXPECT_TRUE(p->IsDirectSelection());
        EXPECT_EQ(p->GetTypeIDPtr().ID, QString("RVTYPE_BV"));
        EXPECT_EQ(p->GetSelectionKind(), 10);
        EXPECT_EQ(p->GetpSelInfos()->GetRowIndex(), 2);
    }
    {
        SCOPED_TRACE("CDS_SSel v2: bare list, adapter in category 1");
        CBinOStream o;
        o.WriteU8(2);
        o.WriteBytes(selProdBytes);
        o.WriteDouble(1500);
        // A bare list holds IDs without categories, so the category has to come from the accessory
        // itself. An ID the catalogue lacks is dropped without failing the read: three are written
        // and two arrive.
        BareList(o, {"ADP_CV_M30", "ACC_MP_PAIR", "NOT_THERE"});
        Str(o, "CV_KV2_15_04");
        o.WriteDouble(3.5);
        auto* s = dynamic_cast<CDS_SSel*>(ReadInto("CDS_SSel", o.TakeData(), "V2"));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetAccessoryList().GetCategory(Ref("ADP_CV_M30")), 1);
        EXPECT_EQ(s->GetAccessoryList().GetCategory(Ref("ACC_MP_PAIR")), 0);
        EXPECT_EQ(s->GetAccessoryList().GetCount(), 2);
        EXPECT_EQ(s->GetDp(), 1500);
        EXPECT_EQ(s->GetSetting(), 3.5);
    }
    {
        SCOPED_TRACE("CDS_SSelCtrl v2: set ID gives the package flag, no Dp or setting");
        auto* plain = Make<CDS_SelProd>("CDS_SelProd", "PLAIN");
        CBinOStream o;
        o.WriteU8(2);
        // Version 2 embeds a CDS_SelProd record directly and not a CDS_SSel one. Dp and setting
        // belong to CDS_SSel, so they have no source here and must read as 0.
        o.WriteBytes(Bytes(*plain));
        o.WriteI32(1);
        o.WriteI32(2);
        Str(o, "EML_S24_3P");
        Str(o, "CS_KV2_15_04_S3P");
        // Two lists follow each other, first the valve's accessories, then the actuator's.
        // Swapping them would put the adapter into the actuator's list and fail the counts below.
        BareList(o, {"ADP_CV_M30"});
        BareList(o, {"ACC_CABLE5"});
        Str(o, "CV_KV2_15_04");
        auto* c = dynamic_cast<CDS_SSelCtrl*>(ReadInto("CDS_SSelCtrl", o.TakeData(), "C2"));
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsSelectedAsAPackage(true));
        EXPECT_EQ(c->GetActrSetIDPtr().ID, QString("CS_KV2_15_04_S3P"));
        EXPECT_EQ(c->GetDp(), 0);
        EXPECT_EQ(c->GetSetting(), 0);
        EXPECT_EQ(c->Get2w3w(), 1);
        EXPECT_EQ(c->GetActuatorIDPtr().ID, QString("EML_S24_3P"));
        EXPECT_EQ(c->GetAccessoryList().GetCount(1), 1);
        EXPECT_EQ(c->GetActrAccessoryList().GetCount(0), 1);
    }
    {
        SCOPED_TRACE("CDS_SSelCtrl v3: no actuator");
        CBinOStream o;
        o.WriteU8(3);
        // From this version a whole CDS_SSel record is embedded, which is where the setting of 2.5
        // comes from.
        o.WriteBytes(sselBytes);
        o.WriteI32(0);
        o.WriteI32(0);
        // The list follows the two integers directly, with no actuator or set ID between them as
        // in version 2. The actuator must come out empty while its accessory list is still read.
        BareList(o, {"ACC_CABLE5"});
        Str(o, "CV_KV2_15_04");
        auto* c = dynamic_cast<CDS_SSelCtrl*>(ReadInto("CDS_SSelCtrl", o.TakeData(), "C3"));
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->GetActuatorIDPtr().IsEmpty());
        EXPECT_EQ(c->GetSetting(), 2.5);
        EXPECT_EQ(c->GetActrAccessoryList().GetCount(), 1);
    }
    {
        SCOPED_TRACE("CDS_SSelBCv v1: Dp and setting from its own fields");
        CBinOStream o;
        o.WriteU8(1);
        o.WriteBytes(ctrlBytes);
        o.WriteU8(0);
        // These two come after the embedded record and win over the values inside it: the setting
        // ends as 1.25, not as the 2.5 that Fill put into the inner record.
        o.WriteDouble(7000);
        o.WriteDouble(1.25);
        auto* b = dynamic_cast<CDS_SSelBCv*>(ReadInto("CDS_SSelBCv", o.TakeData(), "B1"));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetDp(), 7000);
        EXPECT_EQ(b->GetSetting(), 1.25);
    }
    // Neither version embeds a base class's record: the fields of all levels stand in one row, so
    // the reader has to take them apart itself and in exactly this order.
    for (int version : {1, 2}) {
        SCOPED_TRACE(QStringLiteral("CDS_SSelCv v%1: flat layout").arg(version).toStdString());
        CBinOStream o;
        o.WriteU8(quint8(version));
        DataPart(o);
        o.WriteDouble(0.0005);
        o.WriteDouble(1.6);
        o.WriteDouble(9000);
        o.WriteU8(1);
        o.WriteU8(0);
        o.WriteI32(2);
        o.WriteI32(1);
        o.WriteU8(0);
        // Eight ID slots, with the family in the second.
        for (int i = 0; i < 8; ++i)
            Str(o, i == 1 ? QString("FAM_CV_KV2") : QString());
        Str(o, "EML_S24_P");
        Str(o, "");
        // The project link is the one difference between the two versions. A reader that expected
        // it in version 1 would take the count of the following list for a text and be out of step
        // from there on.
        if (version == 2)
            Str(o, "PIPING_TAB");
        BareList(o, {"ADP_CV_M30"});
        BareList(o, {"ACC_CABLE5", "ACC_CABLE10"});
        InfosV1(o, 1);
        o.WriteU8(0);
        // The product ID comes after the information record in this layout, whereas the CDS_SSel
        // record above has it straight after the accessory list.
        Str(o, "CV_KV2_15_04");
        o.WriteDouble(0);
        o.WriteU8(0);
        Pipe(o, "MY_15");
        auto* c = dynamic_cast<CDS_SSelCv*>(ReadInto("CDS_SSelCv", o.TakeData(), QStringLiteral("CV%1").arg(version)));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetQ(), 0.0005);
        EXPECT_EQ(c->GetKvs(), 1.6);
        EXPECT_EQ(c->GetCvDp(), 9000);
        EXPECT_TRUE(c->IsKvsDpUsed());
        EXPECT_EQ(c->Get2w3w(), 2);
        EXPECT_EQ(c->GetFamilyIDPtr().ID, QString("FAM_CV_KV2"));
        EXPECT_EQ(c->GetProjectLinkIDPtr().ID, version == 2 ? QString("PIPING_TAB") : QString());
        EXPECT_EQ(c->GetActrAccessoryList().GetCount(), 2);
        EXPECT_EQ(c->GetProductIDPtr().ID, QString("CV_KV2_15_04"));
        EXPECT_EQ(c->GetpSelPipe()->GetpPipe(), m_UserPipes.Get("MY_15").MP);
        EXPECT_EQ(c->GetSelectionKind(), 2);
    }
    for (int version : {2, 3}) {
        SCOPED_TRACE(QStringLiteral("CDS_SSelPICv v%1").arg(version).toStdString());
        CBinOStream o;
        o.WriteU8(quint8(version));
        o.WriteBytes(ctrlBytes);
        Str(o, "FAM_CV_KV2");
        Str(o, "DN_15");
        // A number the reader has to step over: it must not turn up as DpMax, which is expected to
        // stay 0.
        o.WriteI32(77);
        // Version 3 adds whether the control set can be selected. Without the field the answer is
        // 1, so the 0 written here can be told apart from that default.
        if (version == 3)
            o.WriteI32(0);
        auto* p = dynamic_cast<CDS_SSelPICv*>(ReadInto("CDS_SSelPICv", o.TakeData(), QStringLiteral("PI%1").arg(version)));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetActrPowerSupplyIDPtr().ID, QString("FAM_CV_KV2"));
        EXPECT_EQ(p->GetActrInputSignalIDPtr().ID, QString("DN_15"));
        EXPECT_EQ(p->GetCtrlSetSelectable(), version == 3 ? 0 : 1);
        EXPECT_EQ(p->GetDpMax(), 0);
    }
    {
        SCOPED_TRACE("CDS_SSelDpCBCV v1: the two doubles");
        CBinOStream o;
        o.WriteU8(1);
        o.WriteBytes(ctrlBytes);
        // First the pressure to stabilise, then the minimum. The record ends there, so the
        // shut-off valve stays empty.
        o.WriteDouble(25000);
        o.WriteDouble(6000);
        auto* d = dynamic_cast<CDS_SSelDpCBCV*>(ReadInto("CDS_SSelDpCBCV", o.TakeData(), "D1"));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetDpToStabilize(), 25000);
        EXPECT_EQ(d->GetDpMin(), 6000);
        EXPECT_TRUE(d->GetSVIDPtr().IsEmpty());
    }
}

TEST_F(StoredSelection, BadRecordsFailTheirRead)
{
    auto* sv = Make("CDS_SSelSv", "SRC");
    Fill(*sv);
    const QByteArray good = Bytes(*sv);
    auto* dpc = Make<CDS_SSelDpCBCV>("CDS_SSelDpCBCV", "SRC_D");
    Fill(*dpc);
    dpc->GetSVAccessoryList().Add(Ref("ACC_MP_EXT"), 0);
    const QByteArray goodDpc = Bytes(*dpc);
    // Offsets into the records: the kind's byte, then CDS_SSel's, then CDS_SelProd's.
    const struct {
        const char* name;
        const char* cls;
        // Called when the case's turn comes. The cases that change a byte work on their own copy
        // of the good record, so the original stays whole for the later cases and for the check
        // after the loop.
        std::function<QByteArray()> bytes;
    } cases[] = {
        {"kind version 2", "CDS_SSelSv", [&] { QByteArray b = good; b[0] = 2; return b; }},
        {"CDS_SSel version 5", "CDS_SSelSv", [&] { QByteArray b = good; b[1] = 5; return b; }},
        {"CDS_SelProd version 4", "CDS_SSelSv", [&] { QByteArray b = good; b[2] = 4; return b; }},
        {"cut short", "CDS_SSelSv", [&] { return good.left(good.size() - 3); }},
        {"CDS_SSelCv version 4", "CDS_SSelCv", [] { return QByteArray(1, 4); }},
        {"CDS_SSelPICv version 6", "CDS_SSelPICv", [] { return QByteArray(1, 6); }},
        {"CDS_SSelBCv version 0", "CDS_SSelBCv", [] { return QByteArray(1, 0); }},
        {"CDS_SSelDpCBCV version 3", "CDS_SSelDpCBCV", [] { return QByteArray(1, 3); }},
        {"CDS_SSelCtrl version 7", "CDS_SSelCtrl", [] { return QByteArray(1, 7); }},
        {"shut-off accessories cut", "CDS_SSelDpCBCV", [&] { return goodDpc.left(goodDpc.size() - 2); }},
        {"an ID over 23 characters", "CDS_SelProd", [] {
             CBinOStream o;
             o.WriteU8(1);
             DataPart(o);
             o.WriteDouble(0);
             o.WriteU8(0);
             // 24 characters is one more than an ID may have. What precedes it is well formed, so
             // the read gets as far as this text.
             Str(o, QString(24, u'X'));
             return o.TakeData();
         }},
        {"a bare list longer than the record", "CDS_SSel", [&] {
             auto* p = Make<CDS_SelProd>("CDS_SelProd", "SP");
             CBinOStream o;
             o.WriteU8(2);
             o.WriteBytes(Bytes(*p));
             o.WriteDouble(0);
             // Announces 2147483647 entries and then ends, so the read has to fail on the missing
             // data and may not trust the count.
             o.WriteI32(0x7FFFFFFF);
             return o.TakeData();
         }},
        {"an information record of an unknown version", "CDS_SelProd", [] {
             // What follows would read as the rest of the record once out of step.
             CBinOStream o;
             o.WriteU8(1);
             DataPart(o);
             o.WriteDouble(0);
             o.WriteU8(0);
             for (int i = 0; i < 9; ++i)
                 Str(o, "");
             o.WriteU8(9);
             Pipe(o, "");
             return o.TakeData();
         }},
        {"a pipe record that does not read", "CDS_SelProd", [] {
             CBinOStream o;
             o.WriteU8(1);
             DataPart(o);
             o.WriteDouble(0);
             o.WriteU8(0);
             for (int i = 0; i < 9; ++i)
                 Str(o, "");
             // A good information record, so that the failure belongs to the pipe record after it.
             InfosV1(o, 0);
             o.WriteU8(1);
             Str(o, QString(30, u'P'));
             return o.TakeData();
         }},
        {"an information text over 1023 characters", "CDS_SelProd", [] {
             CBinOStream o;
             o.WriteU8(1);
             DataPart(o);
             o.WriteDouble(0);
             o.WriteU8(0);
             for (int i = 0; i < 9; ++i)
                 Str(o, "");
             o.WriteU8(1);
             Str(o, QString(1024, u'r'));
             return o.TakeData();
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the stream, which is handed a pointer to it, so that the report is
        // destroyed after the stream.
        CReadReport report;
        CBinIStream in(c.bytes());
        in.SetReport(&report);
        // The objects stay in the project, so every case needs an ID of its own.
        auto* p = Make<CDS_SelProd>(c.cls, QStringLiteral("BAD_%1").arg(n++));
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->Read(in));
    }
    CBinIStream in(good);
    // The unaltered bytes still read, which ties the failures above to the changes made to them.
    EXPECT_NE(ReadInto("CDS_SSelSv", good, "OK"), nullptr);

    // In a file: the read fails and the project stays as it was.
    auto* inTable = Make("CDS_SSelBv", "IN_FILE", "REGVALV_TAB");
    Fill(*inTable);
    CBinOStream file;
    ASSERT_TRUE(m_Project.Write(file));
    QByteArray bytes = file.TakeData();
    // The remark "with care" in UTF-16 with the low byte first: 9 characters, 18 bytes. The length
    // is given because the literal contains zero bytes, at the first of which a plain C string
    // would end.
    const QByteArray remark = QByteArray("w\0i\0t\0h\0 \0c\0a\0r\0e\0", 18);
    const qsizetype at = bytes.indexOf(remark);
    // Fails when the text is not found (-1) and also makes sure that the bytes changed below lie
    // inside the file.
    ASSERT_GT(at, 4);
    bytes[at - 4] = char(0xFF); // the remark's count beyond every limit
    bytes[at - 3] = char(0xFF);
    CKelDatastruct other;
    NewProject(other);
    // Counted after NewProject, so that the comparison shows whether the failed read left any
    // object behind.
    const int before = other.GetObjectCount();
    CBinIStream fin(bytes);
    EXPECT_FALSE(other.Read(fin));
    EXPECT_EQ(other.GetObjectCount(), before);
}

TEST_F(StoredSelection, ControlSetFollowsValveAndActuatorInTheKindsTable)
{
    auto* cv = Make<CDS_SSelCv>("CDS_SSelCv");
    cv->SetProductIDPtr(Ref("CV_KV2_15_04"));
    cv->SetActrIDPtr(Ref("EML_S24_3P"));
    cv->SetSelectedAsAPackage(true);
    EXPECT_EQ(cv->GetActrSetIDPtr().ID, QString("CS_KV2_15_04_S3P"));
    EXPECT_NE(cv->GetActrSetIDPtr().MP, nullptr);
    cv->SetActrIDPtr(Ref("EML_S24_P"));
    EXPECT_EQ(cv->GetActrSetIDPtr().ID, QString("CS_KV2_15_04_S3P")); // cached until cleared
    // Setting another actuator does not drop the set found earlier, so a caller that changes it
    // has to clear the set as well. Here the answer then moves from the set ending in S3P to the
    // one ending in SP.
    cv->ClearActrSetIDPtr();
    EXPECT_EQ(cv->GetActrSetIDPtr().ID, QString("CS_KV2_15_04_SP"));
    EXPECT_TRUE(cv->IsSelectedAsAPackage(true));
    // The cache is never written.
    auto* back = dynamic_cast<CDS_SSelCv*>(ReadInto("CDS_SSelCv", Bytes(*cv)));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetActrSetIDPtr().ID, QString("CS_KV2_15_04_SP"));

    auto* picv = Make<CDS_SSelPICv>("CDS_SSelPICv", "PICV");
    picv->SetProductIDPtr(Ref("PICV_PI_15LF"));
    picv->SetActrIDPtr(Ref("TEA_24PNC"));
    picv->SetSelectedAsAPackage(true);
    EXPECT_EQ(picv->GetActrSetIDPtr().ID, QString("PS_PI_15LF_TP"));

    // A catalogue without PICVACTSET_TAB: no set, the package test with verify fails, and the
    // next call looks again once the table is back.
    picv->ClearActrSetIDPtr();
    CDataBase bare;
    // The global catalogue now refers to a local object, so it must be set back before the test
    // ends. The checks in between are EXPECTs, which do not leave the function early as an ASSERT
    // would.
    SetCatalogueDatabase(&bare);
    EXPECT_TRUE(picv->GetActrSetIDPtr().IsEmpty());
    // With false the stored flag alone decides; with true a matching set must be found too.
    EXPECT_TRUE(picv->IsSelectedAsAPackage(false));
    EXPECT_FALSE(picv->IsSelectedAsAPackage(true));
    SetCatalogueDatabase(s_pCatalogue.get());
    EXPECT_TRUE(picv->IsSelectedAsAPackage(true));
}

TEST_F(StoredSelection, CopyGoesOnlyToItsOwnClass)
{
    auto* bv = Make("CDS_SSelBv", "BV");
    Fill(*bv);
    auto* sv = Make("CDS_SSelSv", "SV");
    const QByteArray before = Bytes(*sv);
    // Copying to another class is refused silently: no result tells the caller, and the target's
    // bytes must stay the same.
    bv->Copy(sv);
    EXPECT_EQ(Bytes(*sv), before);

    auto* bv2 = Make("CDS_SSelBv", "BV2");
    // Put in beforehand to show that Copy replaces the accessories. CAccessoryList::CopyTo alone
    // would append and give 1 + 3 = 4, not the 3 expected below.
    bv2->GetAccessoryList().Add(Ref("ACC_CABLE10"), 0);
    bv->Copy(bv2);
    EXPECT_EQ(Bytes(*bv2).mid(40), Bytes(*bv).mid(40)); // all but the stored-object part's owners
    EXPECT_EQ(bv2->GetAccessoryList().GetCount(), 3);
    EXPECT_EQ(bv2->GetSelectionKind(), 1);

    auto* sep = Make("CDS_SSelAirVentSeparator", "SEP");
    bv->Copy(sep); // another class: nothing
    auto* sep2 = Make("CDS_SSelAirVentSeparator", "SEP2");
    sep2->SetSetting(4);
    Fill(*sep2);
    sep2->Copy(sep);
    EXPECT_EQ(sep->GetSetting(), -1.0);
    // The flow from Fill shows that the copy did take place; the -1 above would also be seen on an
    // untouched separator.
    EXPECT_EQ(sep->GetQ(), 0.001);

    auto* cv = Make<CDS_SSelCv>("CDS_SSelCv", "CV");
    Fill(*cv);
    cv->SetActrIDPtr(Ref("EML_S24_3P"));
    cv->SetKvs(2.5);
    auto* cv2 = Make<CDS_SSelCv>("CDS_SSelCv", "CV2");
    cv->Copy(cv2);
    EXPECT_EQ(cv2->GetActuatorIDPtr().ID, QString("EML_S24_3P"));
    EXPECT_EQ(cv2->GetKvs(), 2.5);
    EXPECT_EQ(cv2->IsSelectedAsAPackage(), true);
}

TEST_F(StoredSelection, CompareByProductNameSizeAndArticle)
{
    auto* a = Make("CDS_SSelBv", "A");
    auto* b = Make("CDS_SSelBv", "B");
    a->SetProductIDPtr(Ref("HUBBV_15"));
    b->SetProductIDPtr(Ref("HUBBV_20"));
    // The sign follows the direction of the call: -1 for 15 against 20, 1 when swapped, and 0 for
    // a selection against itself.
    EXPECT_EQ(a->Compare(b, 40), -1);
    EXPECT_EQ(b->Compare(a, 40), 1);
    EXPECT_EQ(a->Compare(a, 40), 0);
    EXPECT_EQ(a->Compare(b, 118), CompareText(Ref("HUBBV_15").MP->GetArtNum(), Ref("HUBBV_20").MP->GetArtNum()));
    // A missing partner counts as equal and must not be accessed.
    EXPECT_EQ(a->Compare(nullptr, 39), 0);

    // A product without size entry.
    CDataBase own;
    IDPTR bare;
    ASSERT_TRUE(own.CreateObject(bare, "CDB_KelProduct", "NO_SIZE"));
    b->SetProductIDPtr(bare);
    // When one side has no size, both directions answer 0, so neither is put before the other.
    EXPECT_EQ(a->Compare(b, 40), 0);
    EXPECT_EQ(b->Compare(a, 40), 0);

    // Other keys: the information records.
    a->GetpSelInfos()->SetQuantity(2);
    b->GetpSelInfos()->SetQuantity(5);
    a->GetpSelInfos()->SetReference(0, "B");
    b->GetpSelInfos()->SetReference(0, "A");
    // The two keys rank the same pair in opposite ways: quantity 2 is below 5 and gives -1, while
    // reference "B" is after "A" and gives 1.
    EXPECT_EQ(a->Compare(b, 124), -1);
    EXPECT_EQ(a->Compare(b, 1), 1);
}

TEST_F(StoredSelection, NumberNewSelectionsContinuesAfterTheHighestRow)
{
    m_Project.ResetChanged();
    m_Project.NumberNewSelections("CDS_SSelBv");
    // With nothing to number, the project must not be marked as changed.
    EXPECT_FALSE(m_Project.IsChanged());

    // Row 0 means not yet numbered. The highest row is 5, so the two zeros become 6 and 7 in table
    // order; rows already given stay, and the gap at 3 and 4 is not filled.
    const int rows[] = {1, 0, 2, 5, 0};
    std::vector<CDS_SSel*> sels;
    for (int i = 0; i < 5; ++i) {
        sels.push_back(Make("CDS_SSelBv", QStringLiteral("S%1").arg(i), "REGVALV_TAB"));
        sels.back()->GetpSelInfos()->SetRowIndex(rows[i]);
    }
    m_Project.NumberNewSelections("CDS_SSelBv");
    const int expected[] = {1, 6, 2, 5, 7};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sels[i]->GetpSelInfos()->GetRowIndex(), expected[i]) << i;

    auto* cv = Make("CDS_SSelCv", "CV", "CTRLVALVE_TAB");
    // The class name is unknown and no table is named, so nothing is numbered. Naming the table in
    // the second call is enough, and counting then starts at 1 because no row is taken.
    m_Project.NumberNewSelections("CDS_SSelUnknown");
    EXPECT_EQ(cv->GetpSelInfos()->GetRowIndex(), 0);
    m_Project.NumberNewSelections("CDS_SSelUnknown", "CTRLVALVE_TAB");
    EXPECT_EQ(cv->GetpSelInfos()->GetRowIndex(), 1);
}

TEST_F(StoredSelection, CreatedByNameWithTheirKind)
{
    // The three general classes share kind 10, so that number does not identify a class, whereas
    // the other kinds in this table are all different.
    const std::pair<const char*, int> names[] = {
        {"CDS_SelProd", 10}, {"CDS_SSel", 10}, {"CDS_SSelCtrl", 10}, {"CDS_SSelCv", 2}, {"CDS_SSelBv", 1},
        {"CDS_SSelSv", 9}, {"CDS_SSelAirVentSeparator", 7}, {"CDS_SSelPICv", 4}, {"CDS_SSelBCv", 0}, {"CDS_SSelDpCBCV", 8},
        {"CDS_SSelDpC", 3}, {"CDS_SSelRadSet", 5},
    };
    int n = 0;
    for (const auto& [name, kind] : names) {
        auto* p = Make<CDS_SelProd>(name, QStringLiteral("N%1").arg(n++));
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->GetClassName(), QString(name));
        EXPECT_EQ(p->GetSelectionKind(), kind) << name;
    }
}

TEST_F(StoredSelection, PipeFromTheFilesOwnSeriesSurvivesOpeningWithYesAndSaving)
{
    ScriptedServices services({IDYES});
    // The file brings PRJ_SERIES, which the user pipe database lacks.
    QTemporaryDir dir;
    const QString path = dir.filePath("p.wbl");
    {
        // The block closes the file and destroys the project that wrote it before the file is
        // opened again, so nothing below can rely on the objects in memory.
        CKelDatastruct project;
        NewProject(project);
        AddPipeSeries(project, "PRJ_SERIES", {"PRJ_15"});
        IDPTR ref;
        ASSERT_TRUE(project.CreateObject(ref, "CDS_SSelBv", "SEL_P"));
        project.GetTable("REGVALV_TAB")->Insert(ref, true);
        auto* s = dynamic_cast<CDS_SSelBv*>(ref.MP);
        // Refers to the pipe inside the project itself, which is the situation a file with its own
        // series brings along.
        s->GetpSelPipe()->PipeIDPtr = project.Get("PRJ_15");
        project.SetVersion("4029");
        CBinOStream out;
        ASSERT_TRUE(project.Write(out));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(out.TakeData());
    }
    CKelDatastruct opened;
    // The opened project becomes the global one for the steps below. The last line of the test
    // puts the fixture's project back before this local object is destroyed.
    SetProjectDatabase(&opened);
    ASSERT_EQ(OpenProjectFile(opened, path), ProjectOpenResult::Opened);
    ASSERT_NE(m_UserPipes.Get("PRJ_15").MP, nullptr);
    auto* s = dynamic_cast<CDS_SSelBv*>(opened.Get("SEL_P").MP);
    ASSERT_NE(s, nullptr);
    // After opening, the selection must point to the pipe in the user database and no longer to
    // the copy that came with the file.
    EXPECT_EQ(s->GetpSelPipe()->GetpPipe(), m_UserPipes.Get("PRJ_15").MP);

    ASSERT_TRUE(SaveProjectFile(opened, path));
    CKelDatastruct again;
    ASSERT_EQ(OpenProjectFile(again, path), ProjectOpenResult::Opened);
    auto* s2 = dynamic_cast<CDS_SSelBv*>(again.Get("SEL_P").MP);
    ASSERT_NE(s2, nullptr);
    // Both the ID text and the resolved pointer are checked: the text shows that saving kept the
    // reference, the pointer that the second opening found the pipe in the user database.
    EXPECT_EQ(s2->GetpSelPipe()->PipeIDPtr.ID, QString("PRJ_15"));
    EXPECT_EQ(s2->GetpSelPipe()->GetpPipe(), m_UserPipes.Get("PRJ_15").MP);
    SetProjectDatabase(&m_Project);
}
