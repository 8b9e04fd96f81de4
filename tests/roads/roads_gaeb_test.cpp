// The GAEB road, walked as a new user walks it: a control valve with its actuator selected and
// stored, then the bill of quantities written from the Results tab as D81 and D82 and read
// back record by record.
#include "roads/roadhelpers.h"
#include "roads/roadsteps.h"

#include "app/mainframe.h"
#include "catalogue/actuator.h"
#include "catalogue/product.h"
#include "core/table.h"
#include "project/datastruct.h"
#include "project/sselctrl.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

using namespace road;

namespace {

// The file's records: 80 characters each, ended by CR LF; empty when the file is not so made.
QList<QByteArray> GaebRecords(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QList<QByteArray> records;
    // The step of 82 is 80 columns plus CR LF, so a file of 164 bytes gives two records. A cut-off
    // last piece comes out shorter than 82 and fails the size test below.
    for (qsizetype at = 0; at < bytes.size(); at += 82) {
        const QByteArray record = bytes.mid(at, 82);
        // One bad record discards the whole file, so a caller never sees a partly read bill. An
        // empty file, or one that can't be opened, gives the same empty list.
        if (record.size() != 82 || !record.endsWith("\r\n"))
            return {};
        records << record.left(80);
    }
    return records;
}

// Columns from..to of the record, counted from 1.
QByteArray Columns(const QByteArray& record, int from, int to) { return record.mid(from - 1, to - from + 1); }

// One position gathered from several records: 21 opens it with the quantity, 22 adds the prices,
// 25 the short text, and each 26 counts one long text line.
struct SPosition {
    qint64 quantity = 0;    // thousandths
    // The -1 keeps a missing price record apart from a price of zero; the D81 check at the end of
    // the test relies on it.
    qint64 unitCents = -1;  // -1 without price record
    qint64 totalCents = -1;
    QByteArray shortText;
    int longLines = 0;
};

// The positions of a bill whose frame (00, 01, 02, 08, the line numbers, 99) is checked on the
// way; the sum and count of record 99 are returned.
std::vector<SPosition> ReadBill(const QList<QByteArray>& records, bool d82, qint64* sum, int* count)
{
    std::vector<SPosition> positions;
    EXPECT_GE(records.size(), 5);
    // EXPECT_GE only notes the failure, and ASSERT can't be used in a function that returns a
    // value. This return protects the fixed indexes below; sum and count then keep what the caller
    // put in.
    if (records.size() < 5)
        return positions;
    // Columns 75 to 80 number the records without a gap from 1, so index 0 must carry "000001".
    for (int i = 0; i < records.size(); ++i)
        EXPECT_EQ(Columns(records[i], 75, 80), QByteArray::number(i + 1).rightJustified(6, '0')) << i;
    EXPECT_EQ(Columns(records[0], 1, 2), "00");
    EXPECT_EQ(Columns(records[0], 11, 12), d82 ? "82" : "81");
    EXPECT_EQ(Columns(records[0], 13, 13), "L");
    EXPECT_EQ(Columns(records[0], 63, 66), "PP00");
    EXPECT_EQ(Columns(records[0], 67, 73), "0000090");
    EXPECT_EQ(Columns(records[1], 1, 22), "01Leistungsverzeichnis");
    EXPECT_EQ(Columns(records[1], 43, 50), QDate::currentDate().toString(QStringLiteral("dd.MM.yy")).toLatin1());
    EXPECT_EQ(Columns(records[1], 72, 72), d82 ? "X" : " ");
    EXPECT_EQ(Columns(records[2], 1, 9), "02Projekt");
    EXPECT_EQ(Columns(records[3], 1, 5), "08EUR");
    EXPECT_EQ(Columns(records[3], 9, 12), "Euro");
    // Starts behind the four head records and stops before the last one, which is checked as
    // record 99 after the loop.
    for (int i = 4; i + 1 < records.size(); ++i) {
        const QByteArray type = Columns(records[i], 1, 2);
        if (type == "21") {
            SPosition p;
            // The position is pushed only further down, so size() + 1 is its own number. It is
            // right-aligned in two columns with two blanks behind: the first reads " 1  ", the
            // tenth "10  ".
            EXPECT_EQ(Columns(records[i], 3, 6), QByteArray::number(int(positions.size()) + 1).rightJustified(2, ' ') + "  ");
            EXPECT_EQ(Columns(records[i], 12, 14), "NNN");
            p.quantity = Columns(records[i], 24, 34).toLongLong();
            EXPECT_EQ(Columns(records[i], 35, 38), "Stck");
            positions.push_back(p);
        } else if (type == "22") {
            EXPECT_TRUE(d82);
            // A price without a position has nothing to belong to. The break leaves the for loop,
            // not just this branch, so the remaining positions go unread while record 99 is still
            // evaluated.
            if (positions.empty())
                break;
            positions.back().unitCents = Columns(records[i], 13, 22).toLongLong();
            positions.back().totalCents = Columns(records[i], 25, 36).toLongLong();
        } else if (type == "25") {
            // The text is trimmed, so a record 25 of blanks counts as no short text and fails the
            // caller's isEmpty check.
            if (!positions.empty())
                positions.back().shortText = Columns(records[i], 3, 72).trimmed();
        } else if (type == "26") {
            // Long text may stand only in columns 6 to 60; the columns on both sides, up to the
            // record number, must be blank.
            EXPECT_EQ(Columns(records[i], 3, 5), "   ");
            EXPECT_EQ(Columns(records[i], 61, 74), QByteArray(14, ' '));
            if (!positions.empty())
                ++positions.back().longLines;
        } else {
            ADD_FAILURE() << "record " << i + 1 << " of type " << type.toStdString();
        }
    }
    const QByteArray& end = records.back();
    EXPECT_EQ(Columns(end, 1, 2), "99");
    *sum = Columns(end, 3, 14).toLongLong();
    *count = Columns(end, 70, 74).trimmed().toInt();
    return positions;
}

} // namespace

class RoadGaeb : public RoadTest {};

TEST_F(RoadGaeb, AControlValveWithItsActuatorIsBilledAsD81AndD82)
{
    // The control valve for 500 l/h and 10 kPa, its recommended suggestion stored.
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Control valves")));
    QWidget* pane = GetMainFrame()->GetLeftPane();
    ASSERT_TRUE(TypeIntoFieldOfUnit(pane, QStringLiteral("l/h"), QStringLiteral("500")));
    // The pressure drop is given once its box is switched on and "Dp" is chosen.
    ASSERT_TRUE(ClickGroupSwitch(FieldOfUnit(pane, QStringLiteral("kPa"))));
    QAbstractButton* dp = FindButton(pane, QStringLiteral("Dp"));
    ASSERT_NE(dp, nullptr);
    Click(dp);
    ASSERT_TRUE(TypeIntoFieldOfUnit(pane, QStringLiteral("kPa"), QStringLiteral("10")));
    ClickButton(pane, QStringLiteral("Suggest"));
    Settle();
    std::vector<TSpread*> grids = ViewGrids();
    ASSERT_FALSE(grids.empty()) << Describe(pane).toStdString();
    // A null QPoint is (0, 0) and stands for "not found", here and for FindCell below.
    const QPoint recommended = FindColouredCell(grids.front(), kRecommendedGreen);
    ASSERT_FALSE(recommended.isNull()) << DescribeViewGrids().toStdString();
    ClickCell(grids.front(), recommended.x(), recommended.y());
    // The valve's actuators are offered below it: the first one clicked.
    TSpread* actuators = ViewGridShowing(QStringLiteral("Actuator"));
    ASSERT_NE(actuators, nullptr) << DescribeViewGrids().toStdString();
    const QPoint name = FindCell(actuators, QStringLiteral("Name"));
    ASSERT_FALSE(name.isNull()) << DescribeGrid(actuators).toStdString();
    // The first actuator stands two rows below the "Name" title. Its text is read before the click
    // and later compared with the stored actuator and the billed short texts.
    const QString actuator = CellText(actuators, name.x(), name.y() + 2);
    ASSERT_FALSE(actuator.isEmpty()) << DescribeGrid(actuators).toStdString();
    ClickCell(actuators, name.x(), name.y() + 2);
    QAbstractButton* select = FindButton(pane, QStringLiteral("Select"));
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(WaitUntilEnabled(select)) << DescribeViewGrids().toStdString();
    // Set up before Select is clicked, because the dialog appears in answer to that click; Done()
    // then shows that the handler ran.
    auto confirm = OnNextModal([](QWidget* dialog) {
        TypeIntoLabelled(dialog, QStringLiteral("First reference:"), QStringLiteral("AHU 1"));
        ClickButton(dialog, QStringLiteral("OK"));
    });
    Click(select);
    ASSERT_TRUE(confirm->Done());
    Settle();

    CTable* valves = Project()->GetTable(QStringLiteral("CTRLVALVE_TAB"));
    ASSERT_NE(valves, nullptr);
    ASSERT_EQ(valves->GetItemCount(), 1);
    // The cast gives null for a missing object as well as for one of another type, so the
    // assertion after it covers both.
    auto* stored = dynamic_cast<CDS_SSelCv*>(valves->GetFirst().MP);
    ASSERT_NE(stored, nullptr);
    const auto* valve = dynamic_cast<const CDB_Product*>(stored->GetProductIDPtr().MP);
    ASSERT_NE(valve, nullptr);
    const auto* storedActuator = dynamic_cast<const CDB_Actuator*>(stored->GetActuatorIDPtr().MP);
    ASSERT_NE(storedActuator, nullptr) << "stored without actuator";
    EXPECT_EQ(storedActuator->GetName(), actuator);

    // The bill, once without and once with prices, from the Results tab.
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Results")));
    QWidget* results = GetMainFrame()->GetLeftPane();
    // Index 0 holds the D81 bill and index 1 the D82 bill, in step with the loop variable d82;
    // sums and counts follow the same order.
    std::vector<SPosition> bills[2];
    qint64 sums[2] = {};
    int counts[2] = {};
    for (int d82 = 0; d82 < 2; ++d82) {
        const QString path = OutputPath(d82 ? QStringLiteral("Bill.d82") : QStringLiteral("Bill.d81"));
        QAbstractButton* button = FindButton(results, d82 ? QStringLiteral("D82") : QStringLiteral("D81"));
        ASSERT_NE(button, nullptr) << "no GAEB export in the Results tab\n" << Describe(results).toStdString();
        ASSERT_TRUE(button->isVisible());
        auto chosen = ChooseFileNext(path);
        Click(button);
        ASSERT_TRUE(chosen->Done());
        Settle();
        const QList<QByteArray> records = GaebRecords(path);
        ASSERT_FALSE(records.isEmpty()) << path.toStdString() << " is no bill of 80-column records";
        bills[d82] = ReadBill(records, d82 == 1, &sums[d82], &counts[d82]);
    }

    // The valve and its actuator, at least, one piece each, with their texts.
    for (int d82 = 0; d82 < 2; ++d82) {
        const std::vector<SPosition>& bill = bills[d82];
        // At least two, not exactly two: further positions are accepted, but they must pass the
        // same checks in the loop.
        ASSERT_GE(bill.size(), 2u);
        EXPECT_EQ(counts[d82], int(bill.size()));
        bool valveBilled = false, actuatorBilled = false;
        qint64 total = 0;
        for (const SPosition& p : bill) {
            EXPECT_EQ(p.quantity, 1000) << p.shortText.toStdString();
            EXPECT_FALSE(p.shortText.isEmpty());
            EXPECT_GE(p.longLines, 1) << "no long text for " << p.shortText.toStdString();
            // One match among the positions is enough, and the name may stand anywhere in the
            // short text.
            valveBilled = valveBilled || p.shortText.contains(valve->GetName().toUtf8());
            actuatorBilled = actuatorBilled || p.shortText.contains(actuator.toUtf8());
            if (d82) {
                EXPECT_GT(p.unitCents, 0) << p.shortText.toStdString();
                // The quantity is in thousandths, hence the division: 12345 cents times 1000 /
                // 1000 stays 12345.
                EXPECT_EQ(p.totalCents, p.unitCents * p.quantity / 1000);
                total += p.totalCents;
            } else {
                EXPECT_EQ(p.unitCents, -1);
            }
        }
        EXPECT_TRUE(valveBilled) << valve->GetName().toStdString();
        EXPECT_TRUE(actuatorBilled) << actuator.toStdString();
        // Record 99 of the D82 must equal the sum of the position totals added up here; the D81
        // has no prices and must state 0.
        EXPECT_EQ(sums[d82], d82 ? total : 0);
    }
    // Both bills come from the same stored selection, so prices must not change the number of
    // positions.
    EXPECT_EQ(bills[0].size(), bills[1].size());
    QuitProgramDiscarding();
}
