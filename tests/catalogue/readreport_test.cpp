// The readers themselves report a refused line with its file and line, without the compiler.

#include "core/test_support.h"
#include "catalogue_support.h"

#include <gtest/gtest.h>


namespace {

TEST(ReadReport, RefusedLinesOfACatalogueSourceNameFileAndLine)
{
    const struct {
        const char* source;
        const char* expected; // the start of the only message
    } cases[] = {
        {"new:CDB_NoSuchClass(X)->\n{\n}\n",
         "DATA/Keldb_CV.txt:1: object \"new:CDB_NoSuchClass(X)->\" refused (unknown class)"},
        {"// a curve\nnew:CDB_Curve(C)->\n{\n1\n0\\1\nx\\y\n}\n", "DATA/Keldb_CV.txt:6: curve C point \"x\\y\""},
        {"new:CDB_ValveCharacteristic(V)->\n{\n{\n0\n0\n}\n0\n0\n4\n0\\1\\1\\1\\1\n1\\2\\1\n}\n",
         "DATA/Keldb_CV.txt:11: characteristic point \"1\\2\\1\" needs 5 numbers"},
        {"new:CDB_PriceList(PRICE_LIST)->\n{\n4711\n}\n",
         "DATA/Keldb_CV.txt:3: Error when reading price list in line 3 - Price is not correct"},
    };
    for (const auto& c : cases) {
        CDataBase db;
        CReadReport report(QStringLiteral("DATA/Keldb_CV.txt"));
        WarningCapture log;
        ReadObjects(db, QString::fromUtf8(c.source), &report);
        ASSERT_EQ(report.Lines().size(), 1) << c.source << qPrintable(report.Lines().join(u'\n'));
        EXPECT_TRUE(report.Lines()[0].startsWith(QString::fromUtf8(c.expected))) << qPrintable(report.Lines()[0]);
        // The sink is the only way out: nothing reaches the log besides.
        EXPECT_TRUE(log.Get().isEmpty()) << qPrintable(log.Get().join(u'\n'));
    }
}

} // namespace
