/*
 * Writes small object trees and single values as text, then compares the output with the expected
 * characters or reads it back and compares the results. The round trip goes from one database
 * through the main-file helper into a second database, whose objects are matched one by one
 * against the first. Tests that create objects by class name register the test classes first. The
 * number test also changes the process-wide default locale and sets the C locale once its double
 * checks are done.
 */
#include "core/database.h"
#include "core/table.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "test_classes.h"
#include "test_support.h"

#include <QLocale>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Two bytes make one QChar, taken in the machine's own byte order. A byte order mark at the front
// would stay in the string as its first character.
QString Utf16(const QByteArray& bytes)
{
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

CBinIStream LineStream(const QString& line) { return Utf16Stream(line + u'\n'); }

// Writes every object of the tree, parents before their children, as a main file.
QByteArray WriteMainFile(const CDataBase& db)
{
    CBinOStream out;
    // The byte order mark is written once, ahead of the header; everything after it is only
    // appended.
    out.WriteU16(0xFEFF);
    out.WriteUtf16(QStringLiteral("KELDB(%1)").arg(db.GetVersion()));
    // The lambda calls itself, which needs a named std::function; it captures that name by
    // reference, so it must not outlive this function.
    std::function<void(const CData*)> walk = [&](const CData* p) {
        p->WriteText(out, QString());
        if (!p->IsTable())
            return;
        // The cast relies on the IsTable() test above; leaves have already returned, which also
        // ends the recursion.
        const CDataIndex& children = static_cast<const CTable*>(p)->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i)
            walk(children.At(i));
    };
    walk(db.GetpRootTable());
    // The closing line has the form of the header but carries the root table's ID in place of the
    // version. The round trip below checks that the reader ends up with the same root.
    out.WriteUtf16(QStringLiteral("\r\nKELDB(%1)\r\n").arg(db.GetpRootTable()->GetID()));
    return out.TakeData();
}
} // namespace

TEST(TextWriter, ValueAndHeaderLines)
{
    RegisterTestClasses();
    CBinOStream out;
    // The flag puts the value in quotes and the third argument is the indent. The line break is
    // written before the value, not after it, so the output has no line end of its own.
    WriteTextValue(out, QStringLiteral("Name"), QStringLiteral("\t"), true);
    EXPECT_EQ(Utf16(out.Data()), QStringLiteral("\r\n\t\"Name\""));

    CDataBase db;
    IDPTR tab, pipe, loose;
    ASSERT_TRUE(db.CreateObject(tab, QStringLiteral("CTable"), QStringLiteral("PIPE_TAB")));
    ASSERT_TRUE(db.CreateObject(pipe, QStringLiteral("CTestItem"), QStringLiteral("PIPE_1")));
    ASSERT_TRUE(db.CreateObject(loose, QStringLiteral("CData"), QStringLiteral("LOOSE")));
    static_cast<CTable*>(tab.MP)->Insert(pipe, true);
    // This flag is what puts "\1" behind the ID in the header line; LOOSE below does not have it
    // and shows its bare ID.
    pipe.MP->SetExistInInstrument(true);
    out.Clear();
    // The qualified call goes to CData's own version even if the object's class overrides it, so
    // only the header line is compared. The indent passed in does not appear in that line.
    pipe.MP->CData::WriteText(out, QStringLiteral("\t"));
    EXPECT_EQ(Utf16(out.Data()), QStringLiteral("\r\n\r\nnew:CTestItem(PIPE_1\\1)->PIPE_TAB"));
    out.Clear();
    // LOOSE was never inserted in a table, so nothing follows the arrow.
    loose.MP->WriteText(out, QString());
    EXPECT_EQ(Utf16(out.Data()), QStringLiteral("\r\n\r\nnew:CData(LOOSE)->"));
}

TEST(TextWriter, TablesReadBackToTheSameObjects)
{
    RegisterTestClasses();
    CDataBase db;
    db.SetVersion(QStringLiteral("4.5.2.1"));
    CTable* root = db.GetpRootTable();
    IDPTR fam, ord, item, plain;
    ASSERT_TRUE(db.CreateObject(fam, QStringLiteral("CTable"), QStringLiteral("FAM_TAB")));
    ASSERT_TRUE(db.CreateObject(ord, QStringLiteral("CTableOrdered"), QStringLiteral("ORD_TAB")));
    ASSERT_TRUE(db.CreateObject(item, QStringLiteral("CTestItem"), QStringLiteral("ITEM_1")));
    ASSERT_TRUE(db.CreateObject(plain, QStringLiteral("CData"), QStringLiteral("PLAIN")));
    root->Insert(fam, true);
    // Two spaces in a row show that the reader does not squeeze white space inside a name.
    static_cast<CTable*>(fam.MP)->SetName(QStringLiteral("Family  of valves"));
    static_cast<CTable*>(fam.MP)->Insert(ord, true);
    auto* ordered = static_cast<CTableOrdered*>(ord.MP);
    ordered->SetName(QStringLiteral("Ordered"));
    ordered->SetOrder(-7);
    ordered->Insert(item, true);
    ordered->Insert(plain, true);
    // The quotes belong to the value held in the member, and the check at the end expects them
    // back along with the two inner spaces.
    static_cast<CTestItem*>(item.MP)->m_Value = QStringLiteral("\"a  value\"");
    item.MP->SetExistInInstrument(true);

    CDataBase back;
    CBinIStream in(WriteMainFile(db));
    // Has to exist before ReadText so that the warnings of the read are collected.
    WarningCapture warnings;
    back.ReadText(in);
    EXPECT_TRUE(warnings.Get().isEmpty()) << qPrintable(warnings.Get().join(u'\n'));
    // Stops the test on a mismatch, because the loop below uses one index for both databases.
    ASSERT_EQ(back.GetObjectCount(), db.GetObjectCount());
    EXPECT_EQ(back.GetVersion(), QStringLiteral("4.5.2.1"));
    ASSERT_TRUE(back.GetpRootTable());
    EXPECT_EQ(back.GetpRootTable()->GetID(), root->GetID());
    // Objects are paired by their position in the two indexes; the ID comparison fails if the
    // orders differ.
    for (int i = 0; i < db.GetIndex().GetCount(); ++i) {
        const CData* a = db.GetIndex().At(i);
        const CData* b = back.GetIndex().At(i);
        EXPECT_EQ(a->GetID(), b->GetID());
        EXPECT_EQ(a->GetClassName(), b->GetClassName());
        EXPECT_EQ(a->IsExistInInstrument(), b->IsExistInInstrument()) << qPrintable(a->GetID());
        const QString ownerA = a->GetOwnerTable() ? a->GetOwnerTable()->GetID() : QString();
        const QString ownerB = b->GetOwnerTable() ? b->GetOwnerTable()->GetID() : QString();
        if (a != root) {
            EXPECT_EQ(ownerA, ownerB) << qPrintable(a->GetID());
        }
        if (a->IsTable()) {
            EXPECT_EQ(static_cast<const CTable*>(a)->GetRawName(), static_cast<const CTable*>(b)->GetRawName());
        }
    }
    // The cast gives null for a plain CTable, so it also proves that the ordered class was created
    // again.
    auto* ord2 = dynamic_cast<CTableOrdered*>(back.Get(QStringLiteral("ORD_TAB")).MP);
    ASSERT_TRUE(ord2);
    EXPECT_EQ(ord2->GetOrder(), -7);
    EXPECT_EQ(ord2->GetItemCount(), 2);
    EXPECT_EQ(static_cast<CTestItem*>(back.Get(QStringLiteral("ITEM_1")).MP)->m_Value, QStringLiteral("\"a  value\""));
}

TEST(TextWriter, ValueHelpersReadBackExactly)
{
    QLocale::setDefault(QLocale(QLocale::German)); // the user's separator must not leak in
    // Covers both ends of the range, the smallest subnormal number and fractions without an exact
    // binary form. A German decimal comma would turn 1.5 into "1,5".
    const double doubles[] = {0.0, 1.5, -0.1, 1.0 / 3.0, 123456789.125, 6.02214076e23, DBL_MAX, DBL_MIN,
                              -DBL_MAX, 4.9e-324, -273.15, 1e-7};
    for (double d : doubles) {
        const QString text = FormatTextDouble(d);
        CBinIStream in = LineStream(text);
        int counter = 0;
        double back = 0;
        ASSERT_TRUE(ReadDbTextDouble(in, back, counter)) << qPrintable(text);
        // Equality is exact: 17 significant digits are enough to get any double back, which is why
        // 0.1 is expected as 0.10000000000000001.
        EXPECT_EQ(back, d) << qPrintable(text);
        // Inside a backslash list, numbers only.
        std::vector<double> values;
        // With false, DBL_MAX and DBL_MIN are written as digits instead of by name. The value is
        // listed twice so that the second one proves the separator was passed correctly.
        EXPECT_EQ(ReadDoubleArray(values, FormatTextDouble(d, false) + u'\\' + FormatTextDouble(d, false)), 2);
        EXPECT_EQ(values.at(1), d);
    }
    EXPECT_EQ(FormatTextDouble(DBL_MAX), QStringLiteral("DBL_MAX"));
    EXPECT_EQ(FormatTextDouble(DBL_MIN), QStringLiteral("DBL_MIN"));
    EXPECT_EQ(FormatTextDouble(0.1), QStringLiteral("0.10000000000000001"));
    QLocale::setDefault(QLocale::c());

    // The samples include no bit, the top bit alone and all 32 bits. The cast makes the comparison
    // unsigned. For 6, which is 4 + 2, the text is "110" without leading zeros.
    for (quint32 flags : {0u, 1u, 2u, 6u, 0x80000000u, 0xFFFFFFFFu, 0x12345678u})
        EXPECT_EQ(quint32(ParseBinaryString(FormatBinaryFlags(flags))), flags);
    EXPECT_EQ(FormatBinaryFlags(6), QStringLiteral("110"));

    CDataBase db;
    for (int word : {0, 5, -1, INT_MIN, INT_MAX, 0x40000000}) {
        CBinOStream out;
        WriteTextInt(out, word, QStringLiteral("\t"));
        // The written text starts with a line break and has none at its end, so a newline is
        // joined on. The reader therefore has to get past an empty line and a tab before it meets
        // the number.
        CBinIStream in(Utf16File(QString()) + out.Data() + Utf16File(QStringLiteral("\n"), false));
        int counter = 0;
        int back = 0;
        ASSERT_TRUE(ReadDbTextInt(in, back, counter));
        EXPECT_EQ(back, word);
        // INT_MIN is the hard case: its digits without the sign, 2147483648, do not fit in an int.
        EXPECT_EQ(db.EvalConstExpr(QString::number(word)), word);
    }

    CBinOStream out;
    WriteTextDouble(out, 2.5, QStringLiteral("\t"));
    WriteTextBinaryFlags(out, 5, QStringLiteral("\t"));
    EXPECT_EQ(Utf16(out.Data()), QStringLiteral("\r\n\t2.5\r\n\t101"));
}

TEST(TextWriter, DumpInWindows1252)
{
    RegisterTestClasses();
    CDataBase db;
    db.SetVersion(QStringLiteral("4.5"));
    IDPTR tab, item;
    ASSERT_TRUE(db.CreateObject(tab, QStringLiteral("CTable"), QStringLiteral("TAB")));
    ASSERT_TRUE(db.CreateObject(item, QStringLiteral("CTestItem"), QStringLiteral("IT\u00C9M")));
    db.GetpRootTable()->Insert(tab, true);
    static_cast<CTable*>(tab.MP)->Insert(item, true);
    static_cast<CTable*>(tab.MP)->SetName(QStringLiteral("Caf\u00E9 \u20AC"));
    CBinOStream out;
    db.Dump(out);
    // Each table level indents its contents by one more tab. The root has no name set and shows
    // its ID in the quotes, while TAB shows its name. The accented letters and the euro sign come
    // out as one byte each.
    const QByteArray expected = QByteArray("DATABASE VERSION IDENTIFICATOR is 4.5\n"
                                           "ROOT TABLE ID is {ROOT_TABLE}\n"
                                           "TABLE \"{ROOT_TABLE}\" {ID = {ROOT_TABLE}}\n"
                                           "\tTABLE \"Caf\xE9 \x80\" {ID = TAB}\n"
                                           "\t\tm_Identificator.ID = IT\xC9M\n"
                                           "\t\tm_bTable = false\n"
                                           "\t\tm_Deleted = false\n"
                                           "\t\tm_Available = true\n"
                                           "\t\tm_Hidden = false\n"
                                           "\t\tm_usKORDEXVer = 1\n"
                                           "\t\tm_bExistInVantrix = false\n\n"
                                           "\n\n");
    EXPECT_EQ(out.Data(), expected);

    // DeleteAll also clears the version and the root table, as the two lines expected below show.
    db.DeleteAll();
    out.Clear();
    db.Dump(out);
    EXPECT_EQ(out.Data(), QByteArray("DATABASE VERSION IDENTIFICATOR is \nThere is no ROOT TABLE.\n"));

    // Every character outside the code page gives its replacement byte.
    EXPECT_EQ(ToWindows1252(QStringLiteral("\u00E9\u20AC\u0100\u0080\u0081\u0178x") + QString::fromUcs4(U"\U0001F600")),
              QByteArray("\xE9\x80??\x81\x9Fx?"));
}
