// The direct selection's description rows: article-number lines, characteristics, the set block.
#include "dirsel/dirsel_support.h"

namespace {
// The red part sits in the lowest byte, so this is pure red when compared with GetCellTextColor;
// read as RRGGBB it would be blue.
constexpr quint32 kRowRed = 0x0000FF;
}

// The number and text columns both start at row 0 and fill independently, so row 1 holds the
// second article number beside the first characteristic, Kvs.
TEST_F(DirSelTest, ArticleOfTwoNumbersTakesTwoRowsTheFirstBold)
{
    CDlgDirSel& dlg = Open();
    CExtListCtrl* list = dlg.GetSelectionList();
    dlg.WriteProductRows(Object<CDB_Product>("CV_20"), list);
    const QStringList numbers = Column(list, 0);
    // The text column is longer than the two numbers, so just the first two rows of column 0 are
    // compared.
    EXPECT_EQ(numbers.mid(0, 2), QStringList({"CV-20", "KIT-20"}));
    EXPECT_TRUE(list->IsCellBold(0, 0));
    EXPECT_FALSE(list->IsCellBold(1, 0));
    EXPECT_EQ(list->GetCellTextColor(0, 0, false), 0u);
    const QStringList texts = Column(list, 1);
    EXPECT_EQ(texts.value(0), QStringLiteral("Valve CV 20"));
    EXPECT_EQ(texts.value(1), QStringLiteral("Kvs : ") + FormatPhysValue(PHYS_VALVCOEFF, 4.0, false));
    EXPECT_TRUE(texts.contains(QStringLiteral("Body Material : Bronze")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Connection : Thread")));
    // One empty row closes the block after the longer column.
    EXPECT_EQ(list->topLevelItemCount(), texts.lastIndexOf(QString()) + 1);
    // The count above holds when the last empty text has index count - 1, for example 7 in a list
    // of 8 rows; this line reads that row directly.
    EXPECT_TRUE(list->topLevelItem(list->topLevelItemCount() - 1)->text(1).isEmpty());
}

TEST_F(DirSelTest, DerivedControlValveShowsNoKvsButItsRangeabilityAndLeakage)
{
    CDlgDirSel& dlg = Open();
    dlg.WriteProductRows(Object<CDB_Product>("PICV_15"), dlg.GetInfoList());
    const QStringList texts = Column(dlg.GetInfoList(), 1);
    // Joining the rows lets one substring search cover the whole column. QStringList::contains,
    // used for the rangeability below, needs a complete row to match.
    EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("Kvs :")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Rangeability : >100"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("Leakage : "))) << texts.join(u'|').toStdString();
}

// Loads a table that maps ACC-LOOSE to L-77, then describes the same accessory under both settings
// of HideKelArt. The expected LP-L-77 is the prefix LP- joined to the mapped number, without the
// blank that follows the equals sign in the LocPrefix switch.
TEST_F(DirSelTest, LocalNumberStandsAloneOnlyWhileTheMakersIsHidden)
{
    QFile numbers(m_Dir.filePath(QStringLiteral("LanTab.txt")));
    ASSERT_TRUE(numbers.open(QIODevice::WriteOnly));
    numbers.write(Utf16File(QStringLiteral("ACC-LOOSE;L-77\n")));
    // The file must be closed before Load opens it by name, or buffered bytes might not be on disk
    // yet.
    numbers.close();
    GetLocArtNumTab().Load(numbers.fileName());
    const struct {
        const char* hide;
        QStringList rows;
        // One flag for each number row. The first case has a single flag because its second row is
        // empty and its style is not checked.
        std::vector<bool> bold;
    } cases[] = {
        {"HideKelArt=true", {"LP-L-77", ""}, {true}},
        {"HideKelArt=false", {"ACC-LOOSE", "LP-L-77"}, {true, false}},
    };
    for (const auto& c : cases) {
        // The switches are set before the dialog is made, since SetSwitches stores them in the
        // catalogue and reloads the regional settings.
        SetSwitches({QStringLiteral("Cv Used=true"), QStringLiteral("LAN Used=true"), QString::fromLatin1(c.hide),
                     QStringLiteral("LocPrefix= LP-")});
        // Open replaces the dialog, so each case writes into an empty list from row 0; a list
        // pointer kept from the previous case would dangle.
        CDlgDirSel& dlg = Open();
        CExtListCtrl* list = dlg.GetSelectionList();
        dlg.WriteAccessoryRows(Object<CDB_Accessory>("ACC_LOOSE"), list);
        EXPECT_EQ(Column(list, 0).mid(0, 2), c.rows) << c.hide;
        for (size_t i = 0; i < c.bold.size(); ++i)
            EXPECT_EQ(list->IsCellBold(int(i), 0), c.bold[i]) << c.hide << " row " << i;
    }
}

TEST_F(DirSelTest, DeletedAccessoryIsRedWithItsStatusRow)
{
    CDlgDirSel& dlg = Open();
    CExtListCtrl* list = dlg.GetSelectionList();
    dlg.WriteAccessoryRows(Object<CDB_Accessory>("ACC_DEL"), list);
    // Comparing whole columns also fixes the row count at three: the number, the status beside the
    // second description line, and the closing empty row.
    EXPECT_EQ(Column(list, 0), QStringList({"ACC-DEL", "(deleted)", ""}));
    EXPECT_EQ(Column(list, 1), QStringList({"Deleted cap", "A cap in the box", ""}));
    // Only the number column is red; the text column keeps colour 0 in the same rows.
    for (int row : {0, 1}) {
        EXPECT_EQ(list->GetCellTextColor(row, 0, false), kRowRed) << row;
        EXPECT_TRUE(list->IsCellBold(row, 0)) << row;
        EXPECT_EQ(list->GetCellTextColor(row, 1, false), 0u) << row;
    }
}

TEST_F(DirSelTest, AccessoryBlockReservesTwoRowsBeforeItsEmptyRow)
{
    CDlgDirSel& dlg = Open();
    CExtListCtrl* list = dlg.GetSelectionList();
    dlg.WriteAccessoryRows(Object<CDB_Accessory>("ACC_LOOSE"), list);
    dlg.WriteAdapterRows(Object<CDB_Accessory>("ADP_1"), list);
    // ACC-LOOSE fills one number row but still takes two plus the empty one, so the adapter,
    // appended to the same list, starts at index 3 and takes three rows itself.
    EXPECT_EQ(Column(list, 0), QStringList({"ACC-LOOSE", "", "", "ADP-1", "", ""}));
}

// Nothing is checked here, so the actuator is described on its own. The set test below writes the
// same ACT_E with a valve checked and gets Close-off Dp in place of Max Force.
TEST_F(DirSelTest, ElectricActuatorWithoutOutputSignalsShowsAHyphen)
{
    CDlgDirSel& dlg = Open();
    dlg.WriteActuatorRows(Object<CDB_Actuator>("ACT_E"), dlg.GetInfoList());
    const QStringList texts = Column(dlg.GetInfoList(), 1);
    EXPECT_EQ(texts.mid(0, 2), QStringList({"Motor E", "Electric actuator"}));
    EXPECT_TRUE(texts.contains(QStringLiteral("Output Signal :    -"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("IP auto(man.) : IP54")));
    // Without a checked valve: its own force.
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("Max Force : "))) << texts.join(u'|').toStdString();
}

TEST_F(DirSelTest, CheckedValveAndActuatorOfASetBeginTheSelectionWithTheSet)
{
    // The derived type is needed here because it opens the checked handles that the test assigns
    // below.
    CheckingDirSel& dlg = Open();
    ChooseFamily({"Balancing and control", "Control valve sets", "Two-way control valves", "Valve family CV"});
    const QString valveText = QStringLiteral("Valve CV 15 - Kvs = ") + FormatPhysValue(PHYS_VALVCOEFF, 2.5, true);
    QTreeWidgetItem* valve = Find(dlg.GetArticleTree(), {valveText});
    QTreeWidgetItem* actuator = Find(dlg.GetArticleTree(), {valveText, "Compatible actuators", "Motor E [ACT-E]"});
    // The actuator's path starts with the valve's text, so finding the actuator proves the valve
    // was found too.
    ASSERT_NE(actuator, nullptr);
    // The handles are set directly, without clicks, so what the rows show depends on these two
    // assignments and the chosen set category.
    dlg.m_hCheckedProduct = valve;
    dlg.m_hCheckedActuator = actuator;
    auto* cv = Object<CDB_Product>("CV_15");
    dlg.WriteProductRows(cv, dlg.GetSelectionList());
    const QStringList numbers = Column(dlg.GetSelectionList(), 0);
    const QStringList texts = Column(dlg.GetSelectionList(), 1);
    // Rows 0 and 1 are the set's own block and row 2 its empty row. The valve follows at row 3
    // with a hyphen for its number.
    EXPECT_EQ(numbers.mid(0, 4), QStringList({"SET-CV15-E", "", "", "-"}));
    EXPECT_EQ(texts.mid(0, 4), QStringList({"Set CV 15 with E", "(Set)", "", "Valve CV 15"}));
    // The valve's "-" has no style, the set's number has.
    EXPECT_TRUE(dlg.GetSelectionList()->IsCellBold(0, 0));
    EXPECT_FALSE(dlg.GetSelectionList()->IsCellBold(3, 0));
    // The info list shows the valve alone; with the valve checked the actuator's lines follow it.
    dlg.WriteProductRows(cv, dlg.GetInfoList());
    EXPECT_EQ(Column(dlg.GetInfoList(), 0).value(0), QStringLiteral("-"));
    EXPECT_EQ(Column(dlg.GetInfoList(), 1).value(0), QStringLiteral("Valve CV 15"));
    // The Write methods append to the list, so without this the valve's rows would be mixed into
    // the actuator's texts.
    dlg.GetInfoList()->clear();
    dlg.WriteActuatorRows(Object<CDB_Actuator>("ACT_E"), dlg.GetInfoList());
    const QStringList actuatorTexts = Column(dlg.GetInfoList(), 1);
    EXPECT_FALSE(actuatorTexts.join(u'|').contains(QStringLiteral("Max Force")));
    EXPECT_TRUE(actuatorTexts.join(u'|').contains(QStringLiteral("Close-off Dp : "))) << actuatorTexts.join(u'|').toStdString();
}

TEST_F(DirSelTest, VesselIsDescribedByItsPressureVolumeAndSizes)
{
    CDlgDirSel& dlg = Open();
    dlg.WriteProductRows(Object<CDB_Product>("V_B"), dlg.GetInfoList());
    QStringList labels;
    for (const QString& text : Column(dlg.GetInfoList(), 1))
        labels.append(text.section(u':', 0, 0));
    EXPECT_EQ(labels, QStringList({"Vessel V_B", "Max. Pressure", "Nominal volume", "Factory p0", "Height", "Diameter", "Weight",
                                   "Temp. range", ""}));
    // Index 2 is the place of Nominal volume in the labels above.
    EXPECT_EQ(Column(dlg.GetInfoList(), 1).value(2), QStringLiteral("Nominal volume: ") + FormatPhysValue(PHYS_VOLUME, 0.008, true));
}
