// The binary database file: layout, old forms, renames, the quick check and hostile input.

#include "objects_support.h"

#include "core/appservices.h"
#include "core/binstream.h"
#include "core/classfactory.h"
#include "core/database.h"
#include "core/moduleversion.h"
#include "core/table.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace {

CTable* MakeChildTable(CDataBase& db, const QString& id, CTable* parent)
{
    CTable* t = MakeTable(db, id);
    parent->Insert(t->GetIDPtr(), true);
    return t;
}

QByteArray Utf16(const QString& s)
{
    CBinOStream o;
    o.WriteUtf16(s);
    return o.Data();
}

QByteArray Serialized(CDataBase& db)
{
    CBinOStream o;
    db.Write(o);
    return o.Data();
}

// A small tree: root > A_TAB > {B, Z_LATE (sorts after its table)}, root > ORD (ordered) > B.
void Fill(CDataBase& db)
{
    CTable* a = MakeChildTable(db, "A_TAB", db.GetpRootTable());
    a->Insert(Make(db, "Z_LATE")->GetIDPtr(), true);
    CData* b = Make(db, "B");
    a->Insert(b->GetIDPtr(), true);
    IDPTR ord;
    db.CreateObject(ord, "CTableOrdered", "ORD");
    static_cast<CTableOrdered*>(ord.MP)->SetOrder(3);
    db.GetpRootTable()->Insert(ord, true);
    static_cast<CTable*>(ord.MP)->Insert(b->GetIDPtr(), true);
    b->SetHidden(true);
}

// Registers a stand-in class under a name the object store renames to, when nobody did.
void EnsureClass(const char* name)
{
    if (!CClassFactory::Instance().IsRegistered(name))
        CClassFactory::Instance().Register(name, &CTable::NewObject);
}

// One object record in the current form.
void Record(CBinOStream& o, quint16 recordVersion, const QString& cls, const QString& id)
{
    o.WriteU8('&');
    o.WriteU16(recordVersion);
    WriteBinString(o, cls);
    WriteBinString(o, id);
}

QByteArray ProjectFileWith(quint16 recordVersion, const QString& cls, const QString& id)
{
    CDataBase db;
    QByteArray head = Serialized(db);
    // Keep signature and header, replace the records.
    const QByteArray root = Utf16("{ROOT_TABLE}");
    head.chop(1 + 4 + root.size());
    const qsizetype firstRecord = head.indexOf('&', 92);
    head.truncate(firstRecord);
    CBinOStream o;
    o.WriteBytes(head);
    Record(o, recordVersion, "CTable", "{ROOT_TABLE}");
    db.GetpRootTable()->Write(o);
    Record(o, recordVersion, cls, id);
    CData plain(&db, "X");
    CTable(&db, "Y").Write(o);
    o.WriteU8('#');
    WriteBinString(o, "{ROOT_TABLE}");
    return o.Data();
}

} // namespace

TEST(DbFile, StringPrimitivesCheckTheCapacity)
{
    for (int n : {23, 24, -1}) {
        CBinOStream o;
        o.WriteI32(n);
        o.WriteUtf16(QString(qMax(n, 0), 'x'));
        CBinIStream in(o.Data());
        QString s = "old";
        EXPECT_EQ(ReadBinString(in, s, 23), n == 23) << n;
        EXPECT_EQ(s.size(), n == 23 ? 23 : 0);
    }
    CBinOStream o;
    o.WriteI32(1000000);
    CBinIStream in(o.Data());
    QString s;
    EXPECT_FALSE(ReadBinWString(in, s)); // a count past what remains never allocates
    CBinOStream d;
    WriteBinDouble(d, -1.25e-300);
    CBinIStream din(d.Data());
    double v = 0;
    ASSERT_TRUE(ReadBinDouble(din, v));
    EXPECT_EQ(v, -1.25e-300);
    EXPECT_FALSE(ReadBinDouble(din, v));
}

TEST(DbFile, StringReadsReuseTheTextButGiveExactlyWhatWasStored)
{
    CBinOStream o;
    for (const QString& t : {QStringLiteral("a longer first text"), QStringLiteral("short"), QString()})
        WriteBinString(o, t);
    o.WriteI32(30); // more than the capacity below
    o.WriteUtf16(QString(30, u'y'));
    CBinIStream in(o.Data());
    QString s;
    ASSERT_TRUE(ReadBinString(in, s, 23));
    EXPECT_EQ(s, QStringLiteral("a longer first text"));
    const QString kept = s; // a text shared with another is never written into
    ASSERT_TRUE(ReadBinString(in, s, 23));
    EXPECT_EQ(s, QStringLiteral("short"));
    EXPECT_EQ(kept, QStringLiteral("a longer first text"));
    ASSERT_TRUE(ReadBinString(in, s, 23));
    EXPECT_TRUE(s.isEmpty());
    EXPECT_FALSE(s.isNull()); // a stored empty text reads as empty, not as missing
    EXPECT_FALSE(ReadBinString(in, s, 23));
    EXPECT_TRUE(s.isEmpty());
}

// An empty text read is empty and not null whatever the target held before (nothing, a text of
// the stream's pool, a buffer of its own), and the target stays an ordinary text to change.
TEST(DbFile, EmptyTextsReadAsEmptyWhateverTheTargetHeld)
{
    CBinOStream o;
    WriteBinString(o, QStringLiteral("pooled"));
    WriteBinString(o, QString());
    o.WriteU16(0); // a zero-padded field of two units holding nothing
    o.WriteU16(0);
    CBinIStream pool(o.Data());
    QString pooled;
    ASSERT_TRUE(ReadBinString(pool, pooled, 23));
    for (int start = 0; start < 3; ++start) {
        CBinIStream in(o.Data());
        QString skipped;
        ASSERT_TRUE(ReadBinString(in, skipped, 23));
        const auto target = [&] { return start == 1 ? pooled : start == 2 ? QString(40, u'z') : QString(); };
        QString s = target();
        QString padded = target();
        ASSERT_TRUE(ReadBinString(in, s, 23));
        EXPECT_TRUE(s.isEmpty()) << start;
        EXPECT_FALSE(s.isNull()) << start;
        s += u'q';
        EXPECT_EQ(s, QStringLiteral("q"));
        ASSERT_TRUE(in.ReadPaddedChars(padded, 2));
        EXPECT_TRUE(padded.isEmpty()) << start;
        EXPECT_FALSE(padded.isNull()) << start;
    }
    EXPECT_EQ(pooled, QStringLiteral("pooled"));
}

// A text its reader gives back to the stream is emptied; its copies (held by objects) stay as
// read after the stream has gone, whether the text lay in the stream's current block or in an
// earlier one, and the blocks are freed once the last copy goes (the sanitizer build sees both a
// reference given back too often and one never released).
TEST(DbFile, TextsGivenBackToTheirStreamLeaveTheirCopiesAsRead)
{
    constexpr int kCount = 5000; // several blocks
    CBinOStream o;
    for (int i = 0; i < kCount; ++i)
        WriteBinString(o, QStringLiteral("ID_%1").arg(i));
    std::vector<QString> copies;
    {
        CBinIStream in(o.Data());
        QString id;
        for (int i = 0; i < kCount; ++i) {
            ASSERT_TRUE(ReadBinString(in, id, kBinIDCapacity));
            copies.push_back(id);
            if (i % 3 != 0) {
                in.GiveBack(id);
                EXPECT_TRUE(id.isEmpty());
            }
        }
        QString fresh = QStringLiteral("not from the stream");
        in.GiveBack(fresh);
        EXPECT_TRUE(fresh.isEmpty());
    }
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(copies[size_t(i)], QStringLiteral("ID_%1").arg(i));
}

// A text read as a view is exactly what ReadBinString gives from the same bytes, wherever it lies
// (its units aligned in the bytes or not, the 8-bit form), and refuses what it refuses, leaving
// the stream at the same place; a kept view is a text of its own.
TEST(DbFile, TextsReadAsViewsAreTheTextsReadAsStrings)
{
    struct Case {
        const char* what;
        bool legacy;
        bool shifted; // one byte before the count, so the units lie at the other parity
        qint32 count;
        int stored; // units written after the count
        bool ok;
    };
    const Case cases[] = {
        {"aligned", false, false, 11, 11, true},
        {"not aligned", false, true, 11, 11, true},
        {"empty", false, true, 0, 0, true},
        {"at the capacity", false, false, 23, 23, true},
        {"over the capacity", false, true, 24, 24, false},
        {"negative count", false, false, -1, 0, false},
        {"count past the end", false, true, 9, 4, false},
        {"8-bit form", true, false, 11, 11, true},
        {"8-bit form, not aligned", true, true, 11, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = QString(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")).left(c.stored);
        CBinOStream o;
        if (c.shifted)
            o.WriteU8(7);
        o.WriteI32(c.count);
        if (c.legacy)
            o.WriteBytes(text.toLatin1());
        else
            o.WriteUtf16(text);
        o.WriteU8('#');
        CBinIStream asView(o.Data()), asString(o.Data());
        asView.SetLegacy(c.legacy);
        asString.SetLegacy(c.legacy);
        quint8 skipped = 0;
        if (c.shifted) {
            asView.ReadU8(skipped);
            asString.ReadU8(skipped);
        }
        QStringView view;
        QString string;
        EXPECT_EQ(ReadBinStringView(asView, view, 23), c.ok);
        EXPECT_EQ(ReadBinString(asString, string, 23), c.ok);
        EXPECT_EQ(view.toString(), string);
        EXPECT_EQ(view.isNull(), !c.ok);
        EXPECT_EQ(asView.Pos(), asString.Pos());
        EXPECT_EQ(asView.Fail(), asString.Fail());
        if (c.ok) {
            const QString kept = asView.Keep(view);
            EXPECT_EQ(kept, string);
            EXPECT_FALSE(kept.isNull());
            EXPECT_EQ(kept.constData()[kept.size()], QChar(0)); // terminated as every text
        }
    }
}

// Texts cut from a stream's shared blocks behave as texts of their own: they outlive the stream
// (the sanitizer build sees a use after free), are terminated, and a change to one, before or
// after the stream has gone, leaves every other as it was read. Texts of a copied stream are
// never cut from its original's block.
TEST(DbFile, TextsReadFromAStreamAreIndependentOfItAndOfEachOther)
{
    struct Case {
        const char* what;
        bool legacy;
        int count; // enough to fill several blocks
        int length;
    };
    const Case cases[] = {
        {"short texts over several blocks", false, 20000, 7},
        {"texts too long to share a block", false, 40, 3000},
        {"8-bit form", true, 3000, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto textOf = [&](int i) { return QString::number(i).rightJustified(c.length, u'0').left(c.length); };
        CBinOStream o;
        for (int i = 0; i < c.count; ++i) {
            const QString t = textOf(i);
            o.WriteI32(qint32(t.size()));
            if (c.legacy)
                o.WriteBytes(t.toLatin1());
            else
                o.WriteUtf16(t);
        }
        std::vector<QString> texts(size_t(c.count));
        QString copyFirst, copySecond;
        {
            auto in = std::make_unique<CBinIStream>(o.Data());
            in->SetLegacy(c.legacy);
            CBinIStream copy(*in);
            for (QString& t : texts)
                ASSERT_TRUE(ReadBinString(*in, t, 9999));
            ASSERT_TRUE(ReadBinString(copy, copyFirst, 9999));
            ASSERT_TRUE(ReadBinString(copy, copySecond, 9999));
            texts[1].append(u'!'); // while the stream still fills the block
            in.reset();
        }
        texts[2].append(QStringLiteral("?!")); // after it has gone
        texts[3][0] = u'x';
        for (int i = 0; i < c.count; ++i) {
            QString expected = textOf(i) + (i == 1 ? QStringLiteral("!") : i == 2 ? QStringLiteral("?!") : QString());
            if (i == 3)
                expected[0] = u'x';
            ASSERT_EQ(texts[size_t(i)], expected) << i;
            ASSERT_EQ(texts[size_t(i)].utf16()[texts[size_t(i)].size()], 0) << i;
        }
        EXPECT_EQ(copyFirst, textOf(0));
        EXPECT_EQ(copySecond, textOf(1));
        texts.clear();
        EXPECT_EQ(copySecond, textOf(1)); // alive on its own block
        // The only text left in its block is read into again, from another stream: its room is
        // what lies after it, not the whole block.
        for (int i = 0; i < 3; ++i) {
            CBinOStream longer;
            WriteBinString(longer, QString(c.length + 500 * i, u'z'));
            CBinIStream next(longer.Data());
            ASSERT_TRUE(ReadBinString(next, copySecond, 9999));
            EXPECT_EQ(copySecond, QString(c.length + 500 * i, u'z'));
        }
    }
}

TEST(DbFile, RoundTripKeepsObjectsTablesAndTheirLateChildren)
{
    CDataBase db;
    Fill(db);
    const QByteArray bytes = Serialized(db);
    // Version 4029 without a catalogue, the wide signature, '#' and the root ID at the end.
    EXPECT_EQ(quint8(bytes[0]) | (quint8(bytes[1]) << 8), 4029);
    EXPECT_EQ(bytes.mid(2, 4), QByteArray("&\0\xE9\0", 4));
    EXPECT_TRUE(bytes.endsWith(QByteArray("#") + QByteArray("\x0C\0\0\0", 4) + Utf16("{ROOT_TABLE}")));

    CDataBase back;
    CBinIStream in(bytes);
    ASSERT_TRUE(back.Read(in));
    EXPECT_FALSE(back.IsUnsaved());
    EXPECT_EQ(back.GetVersion(), QString("4029"));
    EXPECT_EQ(back.GetUniqueID(), db.GetUniqueID());
    EXPECT_EQ(back.GetObjectCount(), db.GetObjectCount());
    auto* a = dynamic_cast<CTable*>(back.Get("A_TAB").MP);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->Get("Z_LATE"), nullptr);
    EXPECT_NE(a->Get("B"), nullptr);
    EXPECT_EQ(back.GetpRootTable()->Get("A_TAB"), a);
    auto* ord = dynamic_cast<CTableOrdered*>(back.Get("ORD").MP);
    ASSERT_NE(ord, nullptr);
    EXPECT_EQ(ord->GetOrder(), 3);
    EXPECT_TRUE(back.Get("B").MP->IsHidden());
    // The owner list comes back reversed.
    EXPECT_EQ(back.Get("B").MP->GetOwners(), QStringList({"A_TAB", "ORD"}));
    EXPECT_EQ(Serialized(back).size(), bytes.size());
}

TEST(DbFile, FileVersionComesFromTheCatalogueVersionText)
{
    CDataBase catalogue;
    Make(catalogue, "KELDB_VERSION");
    SetCatalogueDatabase(&catalogue);
    SetCatalogueVersionTextFn([](const CData*, int i) { return i == 0 ? QString("4.5.2.1") : QString("Demo"); });
    AppServices().SetMarketKey("MKT0000001");
    AppServices().SetLocalizedString(22543, "v");
    AppServices().SetLocalizedString(21708, "DB version");
    CDataBase db;
    CBinOStream o;
    db.Write(o);
    EXPECT_EQ(quint8(o.Data()[0]) | (quint8(o.Data()[1]) << 8), 4521);
    CModuleVersion mv;
    ASSERT_TRUE(mv.GetFileVersionInfo("Tarvello.exe"));
    const QString expected = QStringLiteral("TarvelloMKT0000001(v%1.%2.%3.%4); Demo; DB version: 4.5.2.1\r\n")
                                 .arg(mv.Major()).arg(mv.Minor()).arg(mv.Build()).arg(mv.Revision());
    EXPECT_EQ(db.GetFileHeader().m_CreatorText, expected);

    CDataBase back;
    CBinIStream in(o.Data());
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.GetVersion(), QString("4521"));
    EXPECT_EQ(back.GetFileHeader().m_CreatorText, expected);
    SetCatalogueVersionTextFn(nullptr);
    SetCatalogueDatabase(nullptr);
}

// Each header field at the reader's limit comes back whole; one past it is cut to the limit, so
// the file still loads (a surrogate pair at the cut is dropped whole).
TEST(DbFile, HeaderFieldsAreWrittenWithinTheReadersLimits)
{
    const QString pair = QString::fromUtf16(u"\U0001F525");
    struct Case {
        const char* what;
        QString versionID, uniqueID, creator;
        QString versionBack, uniqueBack, creatorBack;
    } cases[] = {
        {"at the limits", QString(31, u'v'), QString(1023, u'u'), QString(1023, u'c'), QString(31, u'v'),
         QString(1023, u'u'), QString(1023, u'c')},
        {"one past", QString(32, u'v'), QString(1024, u'u'), QString(1024, u'c'), QString(31, u'v'),
         QString(1023, u'u'), QString(1023, u'c')},
        {"pair across the cut", QString(30, u'v') + pair, QString(1022, u'u') + pair, QString(1022, u'c') + pair,
         QString(30, u'v'), QString(1022, u'u'), QString(1022, u'c')},
    };
    for (const Case& c : cases) {
        CDBFileHeader h;
        h.m_VersionID = c.versionID;
        h.m_UniqueID = c.uniqueID;
        h.m_CreatorText = c.creator;
        CBinOStream o;
        h.Write(o);
        CDBFileHeader back;
        CBinIStream in(o.Data());
        ASSERT_TRUE(back.Read(in, 4029)) << c.what;
        EXPECT_EQ(back.m_VersionID, c.versionBack) << c.what;
        EXPECT_EQ(back.m_UniqueID, c.uniqueBack) << c.what;
        EXPECT_EQ(back.m_CreatorText, c.creatorBack) << c.what;
        EXPECT_EQ(in.Remaining(), 0) << c.what;
    }

    // A catalogue description of 1,000 characters makes a creator text past the limit: every
    // database saved while that catalogue is installed still loads.
    CDataBase catalogue;
    Make(catalogue, "KELDB_VERSION");
    SetCatalogueDatabase(&catalogue);
    SetCatalogueVersionTextFn([](const CData*, int i) { return i == 0 ? QString("4.5.2.1") : QString(1000, u'd'); });
    CDataBase db;
    Make(db, "A");
    CBinOStream o;
    ASSERT_TRUE(db.Write(o));
    EXPECT_GT(db.GetFileHeader().m_CreatorText.size(), 1023);
    CDataBase back;
    CBinIStream in(o.Data());
    EXPECT_TRUE(back.Read(in));
    EXPECT_TRUE(back.Get("A").MP);
    EXPECT_EQ(back.GetFileHeader().m_CreatorText, db.GetFileHeader().m_CreatorText.left(1023));
    SetCatalogueVersionTextFn(nullptr);
    SetCatalogueDatabase(nullptr);
}

TEST(DbFile, MissingRootAndBadSignatureFail)
{
    CDataBase db;
    QByteArray bytes = Serialized(db);
    const QByteArray root = Utf16("{ROOT_TABLE}");
    // Drop the root table's record: '#' then the ID of an object that is not there.
    const qsizetype rec = bytes.indexOf('&', 92);
    const qsizetype hash = bytes.size() - root.size() - 4 - 1;
    QByteArray noRecords = bytes.left(rec) + bytes.mid(hash);
    CDataBase target;
    Make(target, "KEEP");
    CBinIStream in(noRecords);
    EXPECT_FALSE(target.Read(in));
    EXPECT_NE(target.Get("KEEP").MP, nullptr);

    QByteArray badSig = bytes;
    badSig[5] = 'x';
    CBinIStream in2(badSig);
    EXPECT_FALSE(target.Read(in2));
    QByteArray zeroVersion = bytes;
    zeroVersion[0] = zeroVersion[1] = 0;
    CBinIStream in3(zeroVersion);
    EXPECT_FALSE(target.Read(in3));
    EXPECT_NE(target.Get("KEEP").MP, nullptr);
}

TEST(DbFile, LegacyEightBitFileLoads)
{
    CBinOStream o;
    o.WriteU16(1);
    o.WriteBytes(QByteArray("&\xE9'(\xA7\xE8!\xE7\xE0)-\xB5\0", 13));
    o.WriteU8(0xCC); // ignored
    o.WriteBytes(QByteArray("OLD", 3) + QByteArray(28, '\0'));
    auto str8 = [&](const QByteArray& s) {
        o.WriteI32(qint32(s.size()));
        o.WriteBytes(s);
    };
    auto tableRecord = [&](const QByteArray& id, const QByteArray& owner, const QList<QByteArray>& kids) {
        o.WriteU8('&');
        o.WriteU16(1);
        str8("CTable");
        str8(id);
        o.WriteU16(2); // table record
        o.WriteU16(1); // data record: no flags, fixed 16-byte owner IDs
        o.WriteI32(owner.isEmpty() ? 0 : -1);
        if (!owner.isEmpty()) {
            o.WriteBytes(owner.leftJustified(16, '\0'));
            o.WriteI32(0);
        }
        for (const QByteArray& k : kids) {
            o.WriteU8('&');
            str8(k);
        }
        o.WriteU8('#');
        str8("N\xE9");
    };
    tableRecord("{ROOT_TABLE}", "{ROOT_TABLE}", {"SUB_TAB"});
    tableRecord("SUB_TAB", "{ROOT_TABLE}", {});
    o.WriteU8('#');
    str8("{ROOT_TABLE}");

    CDataBase db;
    CBinIStream in(o.Data());
    ASSERT_TRUE(db.Read(in));
    EXPECT_TRUE(IsLegacyForm());
    auto* sub = dynamic_cast<CTable*>(db.Get("SUB_TAB").MP);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetRawName(), QString("N\u00E9"));
    EXPECT_EQ(sub->GetOwners(), QStringList({"{ROOT_TABLE}"}));
    EXPECT_EQ(db.GetpRootTable()->Get("SUB_TAB"), sub);
    EXPECT_EQ(db.GetFileHeader().m_VersionID, QString("OLD"));
    EXPECT_EQ(db.GetFileHeader().m_CreatorText, QString());
    SetLegacyForm(false);
}

TEST(DbFile, ClassRenamesOfOldFiles)
{
    EnsureClass("CTableHM");
    EnsureClass("CDS_SSelCv");
    EnsureClass("CDS_IndSelParameter");
    struct Case {
        bool project;
        quint16 recordVersion;
        QString cls, id, createdAs, createdID; // empty createdAs: the load fails
    } cases[] = {
        {false, 1, "CTable", "PIPING_TAB", "CTableHM", "PIPING_TAB"},
        {false, 4500, "CTable", "SELHUB_TAB", "CTableHM", "SELHUB_TAB"},
        {true, 4007, "CDS_SelCv", "SEL1", "CDS_SSelCv", "SEL1"},
        {true, 4008, "CDS_SelCv", "SEL1", "", ""},
        {false, 4007, "CDS_SelCv", "SEL1", "", ""},
        {true, 4014, "CDS_SSelParameter", "PARAM_SSEL", "CDS_IndSelParameter", "PARAM_INDSEL"},
        {true, 4015, "CTable", "PARAM_SSEL", "CTable", "PARAM_SSEL"},
    };
    struct Project : CDataBase {
        Project() { m_bProjectDatabase = true; }
    };
    for (const Case& c : cases) {
        std::unique_ptr<CDataBase> db(c.project ? static_cast<CDataBase*>(new Project) : new CDataBase);
        CBinIStream in(ProjectFileWith(c.recordVersion, c.cls, c.id));
        const bool ok = db->Read(in);
        EXPECT_EQ(ok, !c.createdAs.isEmpty()) << qPrintable(c.cls) << " " << c.recordVersion;
        if (ok) {
            CData* p = db->Get(c.createdID).MP;
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(c.createdAs == "CTable" || dynamic_cast<CTable*>(p));
        }
    }
}

TEST(DbFile, InstrumentSubsetWritesOnlyObjectsKnownToTheInstrument)
{
    CDataBase db;
    Make(db, "KNOWN")->SetExistInInstrument(true);
    CData* old = Make(db, "OLD_KORDEX");
    old->SetExistInInstrument(true);
    old->SetKordexVersion(0);
    Make(db, "UNKNOWN");
    db.GetpRootTable()->SetExistInInstrument(true);
    SetInstrumentSubsetMode(true);
    const QByteArray bytes = Serialized(db);
    SetInstrumentSubsetMode(false);
    CDataBase back;
    CBinIStream in(bytes);
    ASSERT_TRUE(back.Read(in));
    EXPECT_NE(back.Get("KNOWN").MP, nullptr);
    EXPECT_EQ(back.Get("OLD_KORDEX").MP, nullptr);
    EXPECT_EQ(back.Get("UNKNOWN").MP, nullptr);
}

TEST(DbFile, TruncatedOrDamagedFilesFailCleanlyAndChangeNothing)
{
    CDataBase src;
    Fill(src);
    const QByteArray good = Serialized(src);

    CDataBase target;
    Fill(target);
    Make(target, "ONLY_IN_TARGET");
    const QByteArray before = Serialized(target);

    for (qsizetype n = 0; n < good.size(); ++n) {
        CBinIStream in(good.left(n));
        ASSERT_FALSE(target.Read(in)) << "truncated at " << n;
    }
    EXPECT_EQ(Serialized(target), before);

    int loaded = 0;
    for (qsizetype pos = 0; pos < good.size(); ++pos) {
        for (quint8 mask : {quint8(0x01), quint8(0x80), quint8(0xFF)}) {
            QByteArray bad = good;
            bad[pos] = char(quint8(bad[pos]) ^ mask);
            CDataBase scratch;
            Make(scratch, "ONLY_IN_TARGET");
            const QByteArray was = Serialized(scratch);
            CBinIStream in(bad);
            if (scratch.Read(in))
                ++loaded;
            else
                ASSERT_EQ(Serialized(scratch), was) << "flip at " << pos;
        }
    }
    EXPECT_GT(loaded, 0); // flips inside names or flags still load
}

TEST(DbFile, SaveAndLoadFilesSafely)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("p.wbl");
    CDataBase db;
    Fill(db);
    ASSERT_TRUE(db.SaveFile(path));
    const QByteArray first = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    struct Failing : CDataBase {
        bool Write(CBinOStream& out) override
        {
            CDataBase::Write(out);
            return false;
        }
    } failing;
    EXPECT_FALSE(failing.SaveFile(path));
    EXPECT_FALSE(db.SaveFile(QDir(dir.path()).filePath("missing/p.wbl")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"p.wbl"}));

    CDataBase back;
    EXPECT_TRUE(back.LoadFile(path));
    EXPECT_NE(back.Get("Z_LATE").MP, nullptr);
    EXPECT_FALSE(back.LoadFile(QDir(dir.path()).filePath("none.wbl")));
    QFile empty(QDir(dir.path()).filePath("empty.wbl"));
    empty.open(QIODevice::WriteOnly);
    empty.close();
    EXPECT_FALSE(back.LoadFile(empty.fileName()));
    EXPECT_NE(back.Get("Z_LATE").MP, nullptr);
}

// A project database writes only what its own header check accepts and reads only its own root
// table as the root; another database keeps the root its file names (a catalogue's "ROOT_TABLE").
TEST(DbFile, AProjectSavesOnlyAFileItsHeaderCheckAcceptsAndReadsOnlyItsOwnRoot)
{
    struct ProjectDb : CDataBase {
        ProjectDb() { m_bProjectDatabase = true; }
    };
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("p.wbl");
    ProjectDb project;
    Fill(project);
    project.SetVersion("4029");
    ASSERT_TRUE(project.SaveFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();
    EXPECT_EQ(CheckDbFileHeader(path), 0);
    // Saved through a link, the file it leads to is written and the link stays.
    const QString link = QDir(dir.path()).filePath("link.wbl");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(project.SaveFile(link));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile::remove(link);

    // Written by a "newer" program, the file would be refused as such: not saved.
    project.SetVersion("4100");
    EXPECT_FALSE(project.SaveFile(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first);
    f.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"p.wbl"}));

    // A file ending with another table as its root.
    CDataBase other;
    MakeChildTable(other, "ROOT_TABLE", other.GetpRootTable())->Insert(Make(other, "ITEM")->GetIDPtr(), true);
    QByteArray bytes = Serialized(other);
    CBinOStream rootTail, otherTail;
    rootTail.WriteU8('#');
    WriteBinString(rootTail, "{ROOT_TABLE}");
    otherTail.WriteU8('#');
    WriteBinString(otherTail, "ROOT_TABLE");
    ASSERT_TRUE(bytes.endsWith(rootTail.Data()));
    bytes.chop(rootTail.Size());
    bytes += otherTail.Data();
    CDataBase plain;
    CBinIStream in(bytes);
    ASSERT_TRUE(plain.Read(in));
    EXPECT_EQ(plain.GetpRootTable()->GetID(), QString("ROOT_TABLE"));
    ProjectDb refusing;
    Make(refusing, "KEEP");
    CBinIStream in2(bytes);
    EXPECT_FALSE(refusing.Read(in2));
    EXPECT_NE(refusing.Get("KEEP").MP, nullptr);
}

TEST(CheckDbFileHeader, ReturnCodes)
{
    auto withID = [](const QString& id, bool rootTail) {
        CBinOStream o;
        CDataBase db;
        db.WriteSignature(o, 4029);
        CDBFileHeader h;
        h.m_VersionID = id;
        h.Write(o);
        o.WriteU8('#');
        WriteBinString(o, rootTail ? "{ROOT_TABLE}" : "{ROOT_TABLX}");
        return o.Data();
    };
    struct Case {
        QByteArray bytes;
        int expected;
    } cases[] = {
        {withID("4029", true), 0},
        {withID("4030", true), -2},
        {withID("4029", false), -1},
        // The root table's ID as the last bytes is not enough: '#' and its count come before it.
        {withID("4029", true).chopped(29) + Utf16("{ROOT_TABLE}"), -1},
        {withID("4029", true).chopped(29) + '#' + QByteArray("\x0d\0\0\0", 4) + Utf16("X{ROOT_TABLE}"), -1},
        {withID("", true), 0},
        {QByteArray("\x01\x00&\xE9'(\xA7\xE8!\xE7\xE0)-\xB5\0\0", 16) + QByteArray("3000") + QByteArray(60, '\0'), 1},
        {QByteArray(40, 'x'), -1},
        {QByteArray(), -1},
    };
    for (const Case& c : cases) {
        CBinIStream in(c.bytes);
        EXPECT_EQ(CheckDbFileHeader(in), c.expected) << c.bytes.toHex().left(40).constData();
    }
    SetLegacyForm(false);
}

TEST(CModuleVersion, KnowsOnlyModulesWithAVersion)
{
    CModuleVersion v;
    EXPECT_FALSE(v.GetFileVersionInfo("NoSuchLibrary.dll"));
    EXPECT_EQ(v.dwSignature, 0u);
    EXPECT_TRUE(v.GetFileVersionInfo("/opt/tarvello/TARVELLO.EXE"));
    EXPECT_EQ(v.dwSignature, CModuleVersion::kSignature);
    RegisterModuleVersion("Ostrell.dll", 2, 3, 4, 5);
    ASSERT_TRUE(v.GetFileVersionInfo("Ostrell.dll"));
    EXPECT_EQ(v.Major() * 1000 + v.Minor() * 100 + v.Build() * 10 + v.Revision(), 2345);
    UnregisterModuleVersion("Ostrell.dll");
    EXPECT_FALSE(v.GetFileVersionInfo("Ostrell.dll"));
}

namespace {
// A record whose writer does not keep to its reader: the reader refuses a negative count, and
// reads the extra value only for a count above 1 while the writer writes it for any count.
class CLopsided : public CData {
    TV_DECLARE_CLASS(CLopsided)
public:
    CLopsided(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    void Write(CBinOStream& out) const override
    {
        CData::Write(out);
        out.WriteI32(m_iCount);
        out.WriteI32(m_iExtra);
    }
    bool Read(CBinIStream& in) override
    {
        if (!CData::Read(in) || !in.ReadI32(m_iCount) || m_iCount < 0)
            return false;
        return m_iCount <= 1 || in.ReadI32(m_iExtra);
    }
    qint32 m_iCount = 2, m_iExtra = 0;
};
TV_IMPLEMENT_CLASS(CLopsided)

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}
} // namespace

// A save reads every record back from its own bytes: one its reader refuses, or reads only in
// part, fails the save, and the previous file stays as it was.
TEST(DbFile, ASaveWritesNoRecordThatDoesNotReadBackWhole)
{
    if (!CClassFactory::Instance().IsRegistered(CLopsided::StaticClassName()))
        RegisterClass<CLopsided>();
    struct ProjectDb : CDataBase {
        ProjectDb() { m_bProjectDatabase = true; }
    };
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("p.wbl");
    ProjectDb project;
    Fill(project);
    project.SetVersion("4029");
    auto* record = static_cast<CLopsided*>(Make(project, "LOPSIDED", CLopsided::StaticClassName()));
    project.GetpRootTable()->Insert(record->GetIDPtr(), true);
    ASSERT_TRUE(project.SaveFile(path)) << "a record written as it reads";
    const QByteArray first = FileBytes(path);
    {
        ProjectDb back;
        ASSERT_TRUE(back.LoadFile(path));
        ASSERT_NE(dynamic_cast<CLopsided*>(back.Get("LOPSIDED").MP), nullptr);
    }

    const int objects = project.GetIndex().GetCount();
    static QStringList logged;
    for (const qint32 count : {-1, 1}) {
        record->m_iCount = count;
        logged.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { logged << m; });
        const bool saved = project.SaveFile(path);
        qInstallMessageHandler(previous);
        EXPECT_FALSE(saved) << "a record of count " << count << " that does not read back is written";
        EXPECT_TRUE(logged.join(u'\n').contains(QStringLiteral("CLopsided \"LOPSIDED\""))) << qPrintable(logged.join(u'\n'));
        EXPECT_EQ(FileBytes(path), first);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"p.wbl"}));
        // The read back touched nothing of the database saved.
        EXPECT_EQ(project.GetIndex().GetCount(), objects);
        EXPECT_EQ(project.Get("LOPSIDED").MP, record);
    }
    // A plain database's save is held to the same rule.
    CDataBase plain;
    Fill(plain);
    plain.GetpRootTable()->Insert(Make(plain, "LOPSIDED", CLopsided::StaticClassName())->GetIDPtr(), true);
    static_cast<CLopsided*>(plain.Get("LOPSIDED").MP)->m_iCount = -1;
    EXPECT_FALSE(plain.SaveFile(path));
    EXPECT_EQ(FileBytes(path), first);
}
