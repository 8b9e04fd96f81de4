/*
 * Writes a project holding one nested table to a stream, checks the raw bytes at both ends, then
 * rebuilds the project from those same bytes and looks the nested objects up again.
 */
#include "project/datastruct.h"
#include "core/binstream.h"
#include "core/table.h"

#include <gtest/gtest.h>

TEST(ProjectFile, StartsWith4029AndEndsWithTheRootAndReadsBack)
{
    CKelDatastruct project;
    IDPTR t;
    ASSERT_TRUE(project.CreateObject(t, "CTable", "A_TAB"));
    project.GetpRootTable()->Insert(t, true);
    IDPTR late;
    ASSERT_TRUE(project.CreateObject(late, "CData", "Z_CHILD"));
    static_cast<CTable*>(t.MP)->Insert(late, true);

    project.SetVersion("4029"); // as the document's save does; a new project says "4030"
    CBinOStream out;
    ASSERT_TRUE(project.Write(out));
    const QByteArray& b = out.Data();
    EXPECT_EQ(quint8(b[0]) | (quint8(b[1]) << 8), 4029);
    CBinOStream tail;
    tail.WriteUtf16("{ROOT_TABLE}");
    EXPECT_TRUE(b.endsWith(tail.Data()));
    // The '#' stands five bytes ahead of the closing name, which leaves four bytes between the
    // two.
    EXPECT_EQ(b[b.size() - tail.Size() - 5], '#');

    CKelDatastruct back;
    CBinIStream in(b);
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.GetVersion(), QString("4029"));
    auto* table = dynamic_cast<CTable*>(back.Get("A_TAB").MP);
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->Get("Z_CHILD"), nullptr);
    EXPECT_EQ(CheckDbFileHeader(in = CBinIStream(b)), 0);
}
