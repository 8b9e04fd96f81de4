/*
 * Exercises the stored selection records: writing and reading them back, reading older layouts,
 * refusing damaged bytes, copying, comparing, and deleting empty ones from a project. The Fill
 * helpers follow the class layers, so FillDpC and FillRadSet first run FillHydro, which first runs
 * FillThing. Make creates an object by class name, the Fill helper gives it recognisable values,
 * Bytes turns it into a record, and ReadAs builds a second object from such bytes. Several tests
 * rely on the exact numbers the helpers assign, so a change there must be carried into the
 * expected values.
 */
#include "project/legacysel.h"
#include "project_support.h"

#include "core/binstream.h"

#include <functional>

namespace {

// A new object of the class read from the bytes; null when the read fails.
CData* ReadAs(CDataBase& db, const QString& cls, const QByteArray& bytes, const QString& ID = QStringLiteral("R"))
{
    // A refused creation and a failed read both end in null, so a test that expects null has to
    // make sure that the creation itself can succeed.
    IDPTR ref;
    if (!db.CreateObject(ref, cls, ID))
        return nullptr;
    CBinIStream in(bytes);
    return ref.MP->Read(in) ? ref.MP : nullptr;
}

// The classes are registered before the creation because CreateObject finds them by name. Tests
// call this several times, so registering again must do no harm. The result is null both when the
// creation fails and when the object is not a T, so callers check it before use.
template <class T>
T* Make(CDataBase& db, const QString& cls, const QString& ID)
{
    RegisterProjectClasses();
    IDPTR ref;
    return db.CreateObject(ref, cls, ID) ? dynamic_cast<T*>(ref.MP) : nullptr;
}

// Every field of the CDS_SelThing part away from its construction value.
void FillThing(CDS_SelThing& r)
{
    // A user fluid reads back as it was without a catalogue.
    r.SetAdditFamID(QStringLiteral("OTHER_ADDIT"));
    r.SetAdditID(QStringLiteral("OTHER_FLUID"));
    r.SetTemp(55.0);
    r.SetProductID(QStringLiteral("BV_15"));
    r.SetModuleLink(QStringLiteral("MODULE_7"));
    // The three texts have different lengths and contents, so a reader that swaps two of them
    // produces other bytes when the object is written again.
    r.SetTextA(QStringLiteral("A"));
    r.SetTextB(QStringLiteral("BB"));
    r.SetTextC(QStringLiteral("CCC"));
    r.SetReference(0, QStringLiteral("Ref one"));
    r.SetReference(1, QStringLiteral("Ref two"));
    r.SetQuantity(3);
    r.SetPrice(12.5);
    r.SetRemark(QStringLiteral("remark"));
    r.SetRowNumber(4);
}

// Takes the CDS_SelHydroThing layer and, through FillThing, the part below it. The fields are set
// directly, so no setter adjusts the values on the way.
void FillHydro(CDS_SelHydroThing& r)
{
    FillThing(r);
    r.m_dQ = 0.25;
    r.m_dDp2 = 1500;
    r.m_dSetting = 2.5;
    r.m_ucSwitch1 = 1;
    r.m_ucSwitch2 = 2;
    r.SetPipeNames(QStringLiteral("DN 20"), QStringLiteral("Steel"));
    r.m_dLinDp = 100;
    r.m_ucLinDpFlag = 1;
    r.m_dU = 0.7;
    r.m_ucUFlag = 1;
    r.m_ucTpFlag = 1;
}

// The two m_dManBv values belong to the CDS_SelManBv layer between this class and the hydronic
// one. FillHydro does not reach them, so they are set here.
void FillDpC(CDS_SelDpC& r)
{
    FillHydro(r);
    r.m_dManBv1 = 7;
    r.m_dManBv2 = 8;
    r.SetDpCID(QStringLiteral("DPC_20"));
    // Each field gets ten times its place in the list: m_dD1 is 10, m_dBranchDp 40, m_dD6 60,
    // m_dCvKvs 70, m_dD8 80 and m_dD9 90. RecordsKeepTheirFieldOrder expects these numbers, so a
    // field inserted in the middle shifts them.
    int i = 1;
    for (double* d : {&r.m_dD1, &r.m_dD2, &r.m_dD3, &r.m_dBranchDp, &r.m_dD5, &r.m_dD6, &r.m_dCvKvs, &r.m_dD8, &r.m_dD9})
        *d = 10.0 * i++;
    r.m_ucS1 = 1, r.m_ucS2 = 2, r.m_ucS3 = 3;
    r.m_iStabMode = 1;
    r.m_iMvLoc = 1;
}

void FillRadSet(CDS_SelRadSet& r)
{
    FillHydro(r);
    r.SetSecondID(QStringLiteral("TRV_10"));
    r.m_ucR1 = 1, r.m_ucR3 = 3, r.m_ucR4 = 4;
    r.m_iReturnMode = 1;
    // Counts up from 101: m_dSupplyDp is 101, m_dSetSetting 103, m_dV4 104 and m_dV13 113. From
    // m_dV4 on, the last two digits match the field's number, which makes a wrong order in the
    // record easy to read.
    int i = 1;
    for (double* d : {&r.m_dSupplyDp, &r.m_dDpSel, &r.m_dSetSetting, &r.m_dV4, &r.m_dV5, &r.m_dV6, &r.m_dV7, &r.m_dV8,
                      &r.m_dV9, &r.m_dV10, &r.m_dV11, &r.m_dV12, &r.m_dV13})
        *d = 100.0 + i++;
}

// The doubles at the end of a record, first to last.
std::vector<double> TailDoubles(const QByteArray& bytes, int count)
{
    // A double takes eight bytes, so a count of 3 reads the last 24 bytes. This holds just for
    // records that end in doubles with nothing behind them.
    CBinIStream in(bytes.right(8 * count));
    std::vector<double> v(static_cast<size_t>(count));
    for (double& d : v)
        in.ReadDouble(d);
    return v;
}
} // namespace

TEST(LegacySelections, EachClassRoundTripsEveryField)
{
    // The fill function takes a CData so that one table can hold different classes. Its
    // static_cast is valid only because the object is created under the class name of the same
    // row.
    struct Case {
        const char* cls;
        std::function<void(CData&)> fill;
    };
    const Case cases[] = {
        {"CDS_SelThing", [](CData& r) { FillThing(static_cast<CDS_SelThing&>(r)); }},
        {"CDS_SelHydroThing", [](CData& r) { FillHydro(static_cast<CDS_SelHydroThing&>(r)); }},
        {"CDS_SelManBv",
         [](CData& r) {
             auto& bv = static_cast<CDS_SelManBv&>(r);
             FillHydro(bv);
             bv.m_dManBv1 = 1.5, bv.m_dManBv2 = 2.5;
         }},
        {"CDS_SelDpC", [](CData& r) { FillDpC(static_cast<CDS_SelDpC&>(r)); }},
        {"CDS_DirectSel",
         [](CData& r) {
             auto& d = static_cast<CDS_DirectSel&>(r);
             FillThing(d);
             d.m_ucSwitch = 0;
             // The second text has 1023 characters, so the round trip also covers a long string.
             d.SetArticle(QStringLiteral("ART_1"), QString(1023, u'x'));
         }},
        {"CDS_SelRadSet", [](CData& r) { FillRadSet(static_cast<CDS_SelRadSet&>(r)); }},
    };
    CKelDatastruct db;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // The prefixes S_ and B_ keep the source and the object read back apart in the one
        // database.
        CData* source = Make<CData>(db, QString::fromLatin1(c.cls), QStringLiteral("S_") + QLatin1String(c.cls).left(20));
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetClassName(), QLatin1String(c.cls));
        // The untouched object gives the baseline. If a fill function changed nothing that is
        // stored, the round trip below would compare two default records and prove little.
        const QByteArray empty = Bytes(*source);
        c.fill(*source);
        const QByteArray bytes = Bytes(*source);
        EXPECT_NE(bytes, empty);
        CData* back = ReadAs(db, QString::fromLatin1(c.cls), bytes, QStringLiteral("B_") + QLatin1String(c.cls).left(20));
        ASSERT_NE(back, nullptr);
        // A field that the reader loses or misplaces changes the bytes when the object is written
        // again, so this covers the record without naming its fields. The getters below then check
        // a few values directly.
        EXPECT_EQ(Bytes(*back), bytes);
        auto* thing = dynamic_cast<CDS_SelThing*>(back);
        ASSERT_NE(thing, nullptr);
        EXPECT_EQ(thing->GetModuleLink(), QStringLiteral("MODULE_7"));
        EXPECT_EQ(thing->GetTextA(), QStringLiteral("A"));
        EXPECT_EQ(thing->GetRowNumber(), 4);
        EXPECT_DOUBLE_EQ(thing->GetpWC()->GetTemp(), 55.0);
    }
}

TEST(LegacySelections, RecordsKeepTheirFieldOrder)
{
    CKelDatastruct db;
    auto* dpc = Make<CDS_SelDpC>(db, QStringLiteral("CDS_SelDpC"), QStringLiteral("DPC"));
    ASSERT_NE(dpc, nullptr);
    FillDpC(*dpc);
    const QByteArray dpcBytes = Bytes(*dpc);
    // Version 3, then the balancing-valve record's own version 1, the hydronic 1, the thing 3.
    ASSERT_GE(dpcBytes.size(), 4);
    // A class writes its own version byte and then the record of its base class. The versions of
    // the whole chain therefore stand together at the front, from CDS_SelDpC down to CDS_SelThing,
    // before any field value.
    EXPECT_EQ(quint8(dpcBytes[0]), 3);
    EXPECT_EQ(quint8(dpcBytes[1]), 1);
    EXPECT_EQ(quint8(dpcBytes[2]), 1);
    EXPECT_EQ(quint8(dpcBytes[3]), 3);
    // D8 (80) before D6 (60), then D9 (90).
    EXPECT_EQ(TailDoubles(dpcBytes, 3), (std::vector<double>{80, 60, 90}));

    auto* set = Make<CDS_SelRadSet>(db, QStringLiteral("CDS_SelRadSet"), QStringLiteral("SET"));
    ASSERT_NE(set, nullptr);
    FillRadSet(*set);
    // V13 before V10-V12.
    EXPECT_EQ(TailDoubles(Bytes(*set), 4), (std::vector<double>{113, 110, 111, 112}));
}

TEST(LegacySelections, OlderVersionsReadWithoutTheirMissingFields)
{
    CKelDatastruct db;
    RegisterProjectClasses();
    // A thing's record holds a complete fluid record right after its version byte. A default fluid
    // is written once here, and its bytes are put into the record built by hand.
    CDS_WaterCharacteristic fluid(&db, QStringLiteral("FLUID"));
    CBinOStream fluidOut;
    fluid.Write(fluidOut);
    auto text = [](CBinOStream& out, const QString& s) { WriteBinString(out, s); };

    // Version 1 of CDS_SelThing: no module link, eight dropped texts after the product ID, no
    // texts A-C.
    CBinOStream v1;
    v1.WriteU8(1);
    v1.WriteBytes(fluidOut.Data());
    text(v1, QStringLiteral("BV_15"));
    // The dropped texts are numbered so that a wrong count shows. If the reader skipped seven
    // instead of eight, reference 0 would come back as "dropped 7" and reference 1 as "Ref one".
    for (int i = 0; i < 8; ++i)
        text(v1, QStringLiteral("dropped %1").arg(i));
    text(v1, QStringLiteral("Ref one"));
    text(v1, QStringLiteral("Ref two"));
    v1.WriteI32(2);
    v1.WriteDouble(9.5);
    text(v1, QStringLiteral("remark"));
    v1.WriteI32(6);
    auto* thing = dynamic_cast<CDS_SelThing*>(ReadAs(db, QStringLiteral("CDS_SelThing"), v1.Data(), QStringLiteral("V1")));
    ASSERT_NE(thing, nullptr);
    EXPECT_TRUE(thing->GetModuleLink().isEmpty());
    EXPECT_EQ(thing->GetProductID(), QStringLiteral("BV_15"));
    EXPECT_EQ(thing->GetReference(0), QStringLiteral("Ref one"));
    EXPECT_EQ(thing->GetReference(1), QStringLiteral("Ref two"));
    EXPECT_EQ(thing->GetQuantity(), 2);
    EXPECT_EQ(thing->GetRemark(), QStringLiteral("remark"));
    EXPECT_EQ(thing->GetRowNumber(), 6);
    EXPECT_TRUE(thing->GetTextA().isEmpty() && thing->GetTextB().isEmpty() && thing->GetTextC().isEmpty());

    // Version 1 of CDS_SelDpC: eight dropped texts after the DpC ID and no D9.
    auto* current = Make<CDS_SelDpC>(db, QStringLiteral("CDS_SelDpC"), QStringLiteral("DPC3"));
    ASSERT_NE(current, nullptr);
    FillDpC(*current);
    CBinOStream manBv;
    // The qualified call writes just the CDS_SelManBv part, in its current version. Only the outer
    // layer is built as version 1, because each layer carries a version of its own.
    current->CDS_SelManBv::Write(manBv);
    CBinOStream dpcV1;
    dpcV1.WriteU8(1);
    dpcV1.WriteBytes(manBv.Data());
    text(dpcV1, QStringLiteral("DPC_20"));
    for (int i = 0; i < 8; ++i)
        text(dpcV1, QString());
    // This ninth empty text is not one of the eight dropped ones. It is the text that follows the
    // DpC ID in current records too.
    text(dpcV1, QString());
    for (double d : {1.0, 2.0, 3.0})
        dpcV1.WriteDouble(d);
    dpcV1.WriteU8(1);
    // The sixth double is m_dCvKvs, expected as 6.0 below. m_dD6 is not part of this run: it comes
    // last in the record, as 66.0 after m_dD8.
    for (double d : {4.0, 5.0, 6.0})
        dpcV1.WriteDouble(d);
    dpcV1.WriteI32(1);
    dpcV1.WriteI32(0);
    dpcV1.WriteU8(2);
    dpcV1.WriteU8(3);
    dpcV1.WriteDouble(8.0);
    dpcV1.WriteDouble(66.0);
    auto* dpc = dynamic_cast<CDS_SelDpC*>(ReadAs(db, QStringLiteral("CDS_SelDpC"), dpcV1.Data(), QStringLiteral("DPC1")));
    ASSERT_NE(dpc, nullptr);
    EXPECT_EQ(dpc->GetDpCID(), QStringLiteral("DPC_20"));
    EXPECT_DOUBLE_EQ(dpc->m_dD8, 8.0);
    EXPECT_DOUBLE_EQ(dpc->m_dD6, 66.0);
    // The bytes end after m_dD6, so m_dD9 keeps the zero of a new object.
    EXPECT_DOUBLE_EQ(dpc->m_dD9, 0.0);
    EXPECT_DOUBLE_EQ(dpc->m_dCvKvs, 6.0);
}

TEST(LegacySelections, DamagedRecordsFailTheRead)
{
    CKelDatastruct db;
    auto* good = Make<CDS_SelRadSet>(db, QStringLiteral("CDS_SelRadSet"), QStringLiteral("GOOD"));
    ASSERT_NE(good, nullptr);
    FillRadSet(*good);
    const QByteArray bytes = Bytes(*good);
    // One byte is changed in each copy, so everything else in the record stays valid and the
    // refusal can be traced to that byte.
    QByteArray badVersion = bytes;
    badVersion[0] = char(3);
    QByteArray badBase = bytes;
    badBase[1] = char(2); // the hydronic record has only version 1
    // A reference of 39 characters where 38 are the limit: the count of reference 1.
    auto* longRef = Make<CDS_SelThing>(db, QStringLiteral("CDS_SelThing"), QStringLiteral("LONG"));
    ASSERT_NE(longRef, nullptr);
    longRef->SetReference(0, QString(38, u'r'));
    QByteArray overLimit = Bytes(*longRef);
    // The length is passed explicitly because the bytes contain zeros, at which a C string would
    // end. 0x26 is 38, stored with the lowest byte first.
    const QByteArray count38("\x26\x00\x00\x00", 4);
    // The search finds the count in front of reference 0. A result of -1 would mean that it is not
    // there, and position 0 belongs to the version byte, so the next check asks for more than 0.
    const qsizetype at = overLimit.indexOf(count38);
    ASSERT_GT(at, 0);
    overLimit.replace(at, 4, QByteArray("\x27\x00\x00\x00", 4));
    // The count now says 39 (0x27), so one more character of two bytes is added. Without it the
    // reader would take the following bytes as text, and the failure might come from the shifted
    // data instead of the limit.
    overLimit.insert(at + 4, QByteArray("r\0", 2));
    struct Case {
        const char* what;
        const char* cls;
        QByteArray bytes;
    };
    // Taking away three bytes ends the radiator set record inside its last double, which needs
    // eight.
    const Case cases[] = {
        {"version out of range", "CDS_SelRadSet", badVersion},
        {"base record of an unknown version", "CDS_SelRadSet", badBase},
        {"cut short", "CDS_SelRadSet", bytes.left(bytes.size() - 3)},
        {"text over its limit", "CDS_SelThing", overLimit},
        {"empty", "CDS_SelDpC", QByteArray()},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets an ID of its own, BAD0 to BAD4, so no case depends on an object left by
        // an earlier one.
        EXPECT_EQ(ReadAs(db, QString::fromLatin1(c.cls), c.bytes, QStringLiteral("BAD%1").arg(n++)), nullptr);
    }
    // The setters keep every text within what the reader takes.
    EXPECT_NE(ReadAs(db, QStringLiteral("CDS_SelThing"), Bytes(*longRef), QStringLiteral("OK38")), nullptr);
    // The setter cuts 60 characters to 38, the same limit that the reader applies, so what it
    // stores can be read again.
    longRef->SetReference(0, QString(60, u'r'));
    EXPECT_EQ(longRef->GetReference(0).size(), 38);
}

TEST(LegacySelections, CopyChecksTheClassAndRenumbers)
{
    CKelDatastruct db;
    auto* bv = Make<CDS_SelManBv>(db, QStringLiteral("CDS_SelManBv"), QStringLiteral("BV"));
    auto* set = Make<CDS_SelRadSet>(db, QStringLiteral("CDS_SelRadSet"), QStringLiteral("SET"));
    auto* setCopy = Make<CDS_SelRadSet>(db, QStringLiteral("CDS_SelRadSet"), QStringLiteral("SET2"));
    auto* direct = Make<CDS_DirectSel>(db, QStringLiteral("CDS_DirectSel"), QStringLiteral("DIRECT"));
    auto* plain = Make<CDS_SelThing>(db, QStringLiteral("CDS_SelThing"), QStringLiteral("PLAIN"));
    ASSERT_TRUE(bv && set && setCopy && direct && plain);
    FillHydro(*bv);

    // A balancing valve into a radiator set: nothing at all.
    const QByteArray setBefore = Bytes(*set);
    // Clears the mark left by creating and filling the objects, so that the flag afterwards tells
    // about Copy alone.
    db.ClearUnsaved();
    // Copy goes from the object it is called on into its argument.
    bv->Copy(set);
    EXPECT_EQ(Bytes(*set), setBefore);
    EXPECT_FALSE(db.IsUnsaved());

    // A direct selection into a plain record: the CDS_SelThing part, the row renumbered.
    FillThing(*direct);
    direct->SetArticle(QStringLiteral("ART"), QStringLiteral("text"));
    direct->SetTmpIndex(5);
    direct->Copy(plain);
    EXPECT_EQ(plain->GetProductID(), QStringLiteral("BV_15"));
    EXPECT_EQ(plain->GetReference(1), QStringLiteral("Ref two"));
    EXPECT_DOUBLE_EQ(plain->GetpWC()->GetTemp(), 55.0);
    EXPECT_EQ(plain->GetTmpIndex(), 5);
    // FillThing gave the source row number 4. The target gets 0 instead, while the temporary index
    // 5 is taken over.
    EXPECT_EQ(plain->GetRowNumber(), 0);
    EXPECT_TRUE(db.IsUnsaved());

    // A radiator set into another: V10-V12 and the supply valve come along.
    FillRadSet(*set);
    set->Copy(setCopy);
    EXPECT_DOUBLE_EQ(setCopy->m_dV10, set->m_dV10);
    EXPECT_DOUBLE_EQ(setCopy->m_dV11, set->m_dV11);
    EXPECT_DOUBLE_EQ(setCopy->m_dV12, set->m_dV12);
    EXPECT_EQ(setCopy->GetSecondID(), QStringLiteral("TRV_10"));
    EXPECT_EQ(setCopy->m_PipeSeriesName, set->m_PipeSeriesName);
    EXPECT_EQ(setCopy->GetRowNumber(), 0);

    // Unchanged values leave an unmodified target unmodified.
    db.ClearUnsaved();
    set->Copy(setCopy);
    EXPECT_FALSE(db.IsUnsaved());
}

TEST(LegacySelections, CompareByKey)
{
    CKelDatastruct db;
    auto* a = Make<CDS_SelThing>(db, QStringLiteral("CDS_SelThing"), QStringLiteral("A"));
    auto* b = Make<CDS_SelThing>(db, QStringLiteral("CDS_SelThing"), QStringLiteral("B"));
    ASSERT_TRUE(a && b);
    a->SetReference(0, QStringLiteral("x"));
    // Quantity and price point in opposite directions, 2 against 5 and 9 against 3, so a key that
    // compared the wrong one of the two would return the opposite sign.
    a->SetQuantity(2), b->SetQuantity(5);
    a->SetPrice(9.0), b->SetPrice(3.0);
    a->SetProductID(QStringLiteral("NOT_IN_CATALOGUE")), b->SetProductID(QStringLiteral("NOR_THIS"));
    struct Case {
        int key;
        int expected;
    };
    // 1: a non-empty reference after an empty one; 40: products without sizes compare equal.
    for (const Case& c : {Case{1, 1}, Case{2, 0}, Case{124, -1}, Case{126, 1}, Case{40, 0}, Case{39, 0}, Case{118, 0}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(a->Compare(b, c.key), c.expected);
        // Swapping the operands must exactly negate the result. Sorting needs this symmetry, and
        // the zero cases must stay zero both ways.
        EXPECT_EQ(b->Compare(a, c.key), -c.expected);
    }
}

TEST(LegacySelections, DpCDescriptionIsBuiltAndStoredEmpty)
{
    CKelDatastruct db;
    auto* dpc = Make<CDS_SelDpC>(db, QStringLiteral("CDS_SelDpC"), QStringLiteral("DPC"));
    ASSERT_NE(dpc, nullptr);
    // The two modes become the two digits of the description: 1 and 0 give "10".
    dpc->m_iStabMode = 1;
    dpc->m_iMvLoc = 0;
    EXPECT_EQ(dpc->GetDescription(), QStringLiteral("10"));
    // The text after the DpC ID is empty: count 0.
    dpc->SetDpCID(QStringLiteral("D"));
    const QByteArray bytes = Bytes(*dpc);
    // The ten bytes are the count 1, the letter D in two bytes, and the count 0. The literal is
    // split before D because D is also a hex digit and would otherwise be read as part of the \x00
    // escape.
    const QByteArray idThenEmpty = QByteArray("\x01\x00\x00\x00" "D\x00" "\x00\x00\x00\x00", 10);
    EXPECT_GE(bytes.indexOf(idThenEmpty), 0);
}

TEST(LegacySelections, DeleteEmptyOldSelectionsKeepsWithdrawnProducts)
{
    CKelDatastruct project;
    NewProject(project);
    CTable* bvs = project.GetTable(QStringLiteral("REGVALV_TAB"));
    CTable* dpcs = project.GetTable(QStringLiteral("DPCONTR_TAB"));
    CTable* sets = project.GetTable(QStringLiteral("RADSET_TAB"));
    ASSERT_TRUE(bvs && dpcs && sets);
    auto add = [&](CTable* t, const char* cls, const char* id) {
        return MakeObject(project, t, QLatin1String(cls), QLatin1String(id));
    };
    add(bvs, "CDS_SelManBv", "BV_NONE");
    // An ID that no catalogue knows still counts as a selection, so this record must stay.
    static_cast<CDS_SelThing*>(add(bvs, "CDS_SelManBv", "BV_WITHDRAWN"))->SetProductID(QStringLiteral("WITHDRAWN_BV"));
    add(bvs, "CDS_SelThing", "THING_NONE"); // not a balancing-valve record
    auto* dpcNone = static_cast<CDS_SelDpC*>(add(dpcs, "CDS_SelDpC", "DPC_NONE"));
    // A product ID alone does not keep a CDS_SelDpC record. It is the DpC ID that decides, so this
    // one is deleted although its product is set.
    dpcNone->SetProductID(QStringLiteral("BV_OF_DPC"));
    static_cast<CDS_SelDpC*>(add(dpcs, "CDS_SelDpC", "DPC_WITHDRAWN"))->SetDpCID(QStringLiteral("WITHDRAWN_DPC"));
    add(sets, "CDS_SelRadSet", "SET_NONE");
    // For a radiator set the second ID is enough to keep the record; no product ID is set here.
    static_cast<CDS_SelRadSet*>(add(sets, "CDS_SelRadSet", "SET_WITHDRAWN"))->SetSecondID(QStringLiteral("WITHDRAWN_TRV"));

    EXPECT_EQ(project.DeleteEmptyOldSelections(), 3);
    for (const char* gone : {"BV_NONE", "DPC_NONE", "SET_NONE"})
        EXPECT_EQ(project.Get(QLatin1String(gone)).MP, nullptr) << gone;
    for (const char* kept : {"BV_WITHDRAWN", "THING_NONE", "DPC_WITHDRAWN", "SET_WITHDRAWN"})
        EXPECT_NE(project.Get(QLatin1String(kept)).MP, nullptr) << kept;
    // Three records were added to this table and BV_NONE is gone, which leaves BV_WITHDRAWN and
    // THING_NONE.
    EXPECT_EQ(bvs->GetChildren().GetCount(), 2);
}
