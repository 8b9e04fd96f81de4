// The project dialogs: the list of problems found when a project opens, over a small catalogue
// and a project of the test's own.
#include "dialogs_support.h"

#include "catalogue/accessory.h"
#include "catalogue/multistring.h"
#include "catalogue/product.h"
#include "core/table.h"
#include "network/registernetwork.h"
#include "project/hydromodbase.h"
#include "dialogs/project/dlgpassword.h"
#include "dialogs/project/dlgpastehm.h"
#include "dialogs/project/dlgref.h"
#include "dialogs/project/dlgribbondatetime.h"
#include "dialogs/project/dlgtip.h"
#include "dialogs/project/dlgwblopeninginfo.h"
#include "dialogs/project/dlgwizcircuitframe.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "project/sselpmaint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPasswordDigestor>
#include <QProcess>
#include <QPushButton>
#include <QTimeEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <stdexcept>

namespace {
// Fills the fixture's catalogue with products in a chosen state and the project's tables with
// selections that refer to them. The dialog's Scan then finds the problems by following those
// references.
class OpeningCheckTest : public DialogsTest {
protected:
    // A catalogue object of the class, deleted or not offered when asked.
    CData* Product(const QString& className, const QString& ID, bool deleted = false, bool available = true)
    {
        // The new object is entered in the root table and then marked. Being deleted and not being
        // available are separate marks, so a product can carry both and be reported for each.
        CData* product = m_Catalogue.MakeObject(className, ID);
        EXPECT_NE(product, nullptr) << className.toStdString();
        m_Catalogue.GetpRootTable()->Insert(product->GetIDPtr(), true);
        product->SetDeleted(deleted);
        product->SetAvailable(available);
        return product;
    }
    template <class T>
    T* Record(const char* tableID, const char* className, int quantity)
    {
        // T and className have to name matching classes, since a mismatch makes the cast null. The
        // record is then put in the project table tableID with its quantity, which is what the
        // dialog adds up.
        auto* record = dynamic_cast<T*>(m_Project.MakeObject(QLatin1String(className)));
        EXPECT_NE(record, nullptr);
        record->GetpSelInfos()->SetQuantity(quantity);
        static_cast<CTable*>(m_Project.Get(QLatin1String(tableID)).MP)->Insert(record->GetIDPtr(), true);
        return record;
    }
    CDS_SSelBv* Valve(const QString& productID, int quantity, bool direct = false)
    {
        auto* sel = Record<CDS_SSelBv>("REGVALV_TAB", "CDS_SSelBv", quantity);
        // The ID is looked up in the catalogue, so the product should be made before its valve.
        // For a reference to a product the catalogue lacks, a test sets the pointer itself.
        sel->SetProductIDPtr(m_Catalogue.Get(productID));
        sel->SetDirectSelection(direct);
        return sel;
    }
    // The rows the dialog lists: its cells joined by "|".
    static QStringList Rows(const CDlgWBLOpeningInfo& dialog)
    {
        QStringList rows;
        for (const auto& line : dialog.GetLines())
            rows.append(line->aTexts.join(u'|'));
        return rows;
    }
};
} // namespace

TEST_F(OpeningCheckTest, ACleanProjectShowsNothing)
{
    Product(QStringLiteral("CDB_KelProduct"), QStringLiteral("BV_OK"));
    Valve(QStringLiteral("BV_OK"), 3);
    // Making the selection may mark the project as unsaved. The mark is cleared so that the last
    // check shows only what the dialog did.
    m_Project.ClearUnsaved();
    CDlgWBLOpeningInfo dialog;
    EXPECT_FALSE(dialog.Scan(&m_Project));
    dialog.CheckSelections(&m_Project); // would block on a shown dialog
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(m_Project.IsUnsaved());
}

TEST_F(OpeningCheckTest, ADeletedValveIsCountedByPlace)
{
    Product(QStringLiteral("CDB_KelProduct"), QStringLiteral("BV_OLD"), true);
    // The two individual selections share one row with 2 + 3 = 5 pieces. The direct selection of
    // the same product gets a row of its own with 1, because the place is part of what tells rows
    // apart.
    Valve(QStringLiteral("BV_OLD"), 2);
    Valve(QStringLiteral("BV_OLD"), 3);
    Valve(QStringLiteral("BV_OLD"), 1, true);
    m_Project.ResetChanged();
    m_Project.ClearUnsaved();
    CDlgWBLOpeningInfo dialog;
    // Has to be scheduled before CheckSelections, which blocks while the dialog is shown. The
    // timer fires in the dialog's own event loop, looks at the open window and accepts it, which
    // lets the call return.
    QTimer::singleShot(0, &dialog, [&dialog] {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Problems detected!"));
        EXPECT_TRUE(dialog.GetDetails()->toPlainText().startsWith(QStringLiteral("Product with ID BV_OLD does not exist")));
        dialog.accept();
    });
    dialog.CheckSelections(&m_Project);
    const QString name = dynamic_cast<CDB_Product*>(m_Catalogue.Get(QStringLiteral("BV_OLD")).MP)->GetName();
    EXPECT_EQ(Rows(dialog), (QStringList{QStringLiteral("Deleted product|Individual selection|%1|BV_OLD|5").arg(name),
                                         QStringLiteral("Deleted product|Direct selection|%1|BV_OLD|1").arg(name)}));
    // The check informs only.
    EXPECT_FALSE(m_Project.IsUnsaved());
}

TEST_F(OpeningCheckTest, RowsComeByKindPlaceAndIdWithDeletedBeforeNotAvailable)
{
    Product(QStringLiteral("CDB_KelProduct"), QStringLiteral("B_BOTH"), true, false);
    Product(QStringLiteral("CDB_KelProduct"), QStringLiteral("A_GONE"), true);
    // The valves are entered with B before A and direct before individual, so the expected order
    // cannot come from the order of entry.
    Valve(QStringLiteral("B_BOTH"), 1);
    Valve(QStringLiteral("A_GONE"), 1, true);
    Valve(QStringLiteral("A_GONE"), 1);
    // A reference whose ID the catalogue no longer holds.
    auto* lost = Valve(QString(), 1);
    // Carries an ID alone and no catalogue object, which is what makes the product undefined and
    // not merely deleted.
    IDPTR missing;
    missing.SetID(QStringLiteral("C_LOST"));
    lost->SetProductIDPtr(missing);
    CDlgWBLOpeningInfo dialog;
    ASSERT_TRUE(dialog.Scan(&m_Project));
    // Scan only collects the problems; the rows exist once the list is filled from them.
    dialog.FillProblemList();
    // Keeps the kind, the place and the ID of each row and leaves out the name and the count,
    // which this test does not concern.
    QStringList kinds;
    for (const QString& row : Rows(dialog))
        kinds.append(row.section(u'|', 0, 1) + u'|' + row.section(u'|', 3, 3));
    EXPECT_EQ(kinds, (QStringList{
                         QStringLiteral("Undefined product|Individual selection|C_LOST"),
                         QStringLiteral("Deleted product|Individual selection|A_GONE"),
                         QStringLiteral("Deleted product|Individual selection|B_BOTH"),
                         QStringLiteral("Deleted product|Direct selection|A_GONE"),
                         QStringLiteral("Product not available|Individual selection|B_BOTH"),
                     }));
}

// For a quantity of 4, a distributed accessory counts 4 and one that is not counts 1; by pair
// doubles either, giving 8 and 2.
TEST_F(OpeningCheckTest, AccessoriesCountByPairAndDistributed)
{
    auto* accessory = static_cast<CDB_Accessory*>(Product(QStringLiteral("CDB_Accessory"), QStringLiteral("ACC_OLD"), true));
    const struct {
        bool byPair, distributed;
        int count;
    } cases[] = {{true, false, 2}, {false, true, 4}, {true, true, 8}, {false, false, 1}};
    for (const auto& c : cases) {
        CAccessoryList list;
        list.AddEntry(0, {accessory->GetIDPtr(), 0, c.byPair, c.distributed});
        // A new dialog for each case, since problems found earlier would otherwise be added to the
        // count of the next.
        CDlgWBLOpeningInfo dialog;
        EXPECT_TRUE(dialog.CheckAccessories(list, CDlgWBLOpeningInfo::PlaceIndividual, 4));
        EXPECT_EQ(dialog.GetProblems(CDlgWBLOpeningInfo::Deleted).at(0).at(QStringLiteral("ACC_OLD")).iCount, c.count)
            << c.byPair << c.distributed;
    }
    // A list entry that holds no accessory is skipped.
    CAccessoryList other;
    // PARAM_TECH is a real catalogue object but no accessory, so the entry's type decides here and
    // not a missing object.
    other.AddEntry(0, {m_Catalogue.Get(QStringLiteral("PARAM_TECH")), 0, false, false});
    CDlgWBLOpeningInfo dialog;
    EXPECT_FALSE(dialog.CheckAccessories(other, CDlgWBLOpeningInfo::PlaceIndividual, 4));
}

TEST_F(OpeningCheckTest, PressureMaintenanceCountsVesselsByTheirNumber)
{
    Product(QStringLiteral("CDB_KelProduct"), QStringLiteral("VESSEL"), true);
    Product(QStringLiteral("CDB_KelProduct"), QStringLiteral("SECONDARY"), true);
    auto* pm = dynamic_cast<CDS_SSelPMaint*>(m_Project.MakeObject(QStringLiteral("CDS_SSelPMaint")));
    ASSERT_NE(pm, nullptr);
    // The main vessel counts the quantity times the vessel number, 3 x 2 = 6. The secondary vessel
    // counts once for each selection, so it stays at 3.
    pm->GetpSelInfos()->SetQuantity(3);
    pm->SetVesselNumber(2);
    pm->SetVesselIDPtr(m_Catalogue.Get(QStringLiteral("VESSEL")));
    pm->SetSecondaryVesselIDPtr(m_Catalogue.Get(QStringLiteral("SECONDARY")));
    static_cast<CTable*>(m_Project.Get(QStringLiteral("PRESSMAINT_TAB")).MP)->Insert(pm->GetIDPtr(), true);
    CDlgWBLOpeningInfo dialog;
    ASSERT_TRUE(dialog.Scan(&m_Project));
    const auto& deleted = dialog.GetProblems(CDlgWBLOpeningInfo::Deleted).at(CDlgWBLOpeningInfo::PlaceIndividual);
    EXPECT_EQ(deleted.at(QStringLiteral("VESSEL")).iCount, 6);
    EXPECT_EQ(deleted.at(QStringLiteral("SECONDARY")).iCount, 3);
}

TEST_F(OpeningCheckTest, ColumnsOutsideTheCountAreRefused)
{
    CDlgWBLOpeningInfo dialog;
    // A scan without a project is accepted. The five columns are numbered 0 to 4, so 4 is the last
    // that takes a text, and both 5 and -1 throw.
    dialog.Scan(nullptr);
    EXPECT_NO_THROW(dialog.SetCellText(4, QStringLiteral("1")));
    EXPECT_THROW(dialog.SetCellText(5, QString()), std::invalid_argument);
    EXPECT_THROW(dialog.SetColumnHeader(-1, 23047), std::invalid_argument);
}

namespace {
// Days from 30 December 1899 of a date and time.
SMeasurementDate DayOf(int year, int month, int day, int hour = 0)
{
    // Uses the dialog's own conversion, so the bounds and the interval handed to it have exactly
    // the form it works with.
    return CDlgRibbonDateTime::FromDateTime(QDateTime(QDate(year, month, day), QTime(hour, 0)));
}
QString Shown(const SMeasurementDate& d) { return CDlgRibbonDateTime::ToDateTime(d).toString(Qt::ISODate); }
} // namespace

TEST_F(DialogsTest, DateIntervalKeepsAStartBeforeTheEndWithinTheBounds)
{
    const SMeasurementDate earliest = DayOf(2024, 1, 1), latest = DayOf(2024, 12, 31, 18);
    const SMeasurementDate start = DayOf(2024, 3, 1), end = DayOf(2024, 4, 1);
    // Typed values outside the bounds are brought to the nearest bound, while an interval whose
    // start is not before its end is dropped as a whole and the old one kept.
    const struct {
        QDateTime from, to; // typed; null: as shown
        bool reset;
        QString start, end;
    } cases[] = {
        {QDateTime(QDate(2024, 5, 1), QTime(8, 30, 15)), QDateTime(QDate(2024, 6, 1), QTime(9, 0)), false, "2024-05-01T08:30:15",
         "2024-06-01T09:00:00"},
        {QDateTime(QDate(2024, 5, 1), QTime(8, 0)), QDateTime(QDate(2024, 5, 1), QTime(8, 0)), false, "2024-03-01T00:00:00",
         "2024-04-01T00:00:00"}, // equal: nothing changes
        {QDateTime(QDate(2024, 6, 1), QTime(0, 0)), QDateTime(QDate(2024, 5, 1), QTime(0, 0)), false, "2024-03-01T00:00:00",
         "2024-04-01T00:00:00"}, // reversed: nothing changes
        {QDateTime(QDate(2023, 6, 1), QTime(0, 0)), QDateTime(QDate(2025, 1, 1), QTime(0, 0)), false, "2024-01-01T00:00:00",
         "2024-12-31T18:00:00"}, // clamped to the bounds
        {QDateTime(), QDateTime(), true, "2024-01-01T00:00:00", "2024-12-31T18:00:00"},
    };
    for (const auto& c : cases) {
        CDlgRibbonDateTime dialog(start, end, earliest, latest);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change the date interval"));
        if (c.reset)
            static_cast<QPushButton*>(dialog.GetItem(CDlgRibbonDateTime::IDC_RESET))->click();
        // The date and the time of each end have separate pickers, so four values are set. In the
        // reset case the times are null and the pickers keep what the button put there.
        if (c.from.isValid()) {
            static_cast<QDateEdit*>(dialog.GetItem(CDlgRibbonDateTime::IDC_STARTDATE))->setDate(c.from.date());
            static_cast<QTimeEdit*>(dialog.GetItem(CDlgRibbonDateTime::IDC_STARTTIME))->setTime(c.from.time());
            static_cast<QDateEdit*>(dialog.GetItem(CDlgRibbonDateTime::IDC_ENDDATE))->setDate(c.to.date());
            static_cast<QTimeEdit*>(dialog.GetItem(CDlgRibbonDateTime::IDC_ENDTIME))->setTime(c.to.time());
        }
        // Accepting closes the dialog even when the typed interval is refused, so the result does
        // not tell whether anything changed; only the start and the end do.
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Shown(dialog.GetStart()), c.start) << c.from.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(Shown(dialog.GetEnd()), c.end) << c.to.toString(Qt::ISODate).toStdString();
    }
    // Cancel keeps the interval whatever the pickers show.
    CDlgRibbonDateTime dialog(start, end, earliest, latest);
    // Reset moves the pickers to the bounds first, so that there is a change for the cancelling to
    // discard.
    static_cast<QPushButton*>(dialog.GetItem(CDlgRibbonDateTime::IDC_RESET))->click();
    dialog.reject();
    EXPECT_EQ(Shown(dialog.GetStart()), QStringLiteral("2024-03-01T00:00:00"));
}

namespace {
// A tip table of its own (entry 0 and tips 1 to 4), the process's given back at the end.
class TipTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // The table is shared by the whole process and Load replaces its contents, so a copy is
        // taken first for TearDown to put back.
        m_Saved = GetTipsTab();
        ASSERT_TRUE(m_Dir.isValid());
        const QString path = m_Dir.filePath(QStringLiteral("tips.xml"));
        QString xml = QStringLiteral("<root>\n<code>en</code>\n");
        for (int i = 0; i < 5; ++i)
            xml += QStringLiteral("<string><IDnr>%1</IDnr><en>Tip %2</en></string>\n").arg(100 + i).arg(i);
        xml += QStringLiteral("</root>\n");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is UTF-16 in little-endian order, which this mark announces. The text itself is
        // written straight from the string's memory, two bytes for each unit, so it matches the
        // mark on a little-endian machine.
        file.write("\xff\xfe", 2);
        file.write(reinterpret_cast<const char*>(xml.utf16()), xml.size() * 2);
        file.close();
        ASSERT_GT(GetTipsTab().Load(path, QStringLiteral("en")), 0);
        ASSERT_EQ(GetTipsTab().GetCount(), 5);
    }
    void TearDown() override
    {
        GetTipsTab() = m_Saved;
        DialogsTest::TearDown();
    }
    // The fallback of -1 is no tip number, so a key that was never written can be told from a
    // stored value.
    static int Stored(const char* key, int fallback = -1)
    {
        return settings::GetProfileInt(QStringLiteral("Tip"), QLatin1String(key), fallback);
    }
    CXmlRcTab m_Saved;
    QTemporaryDir m_Dir;
};
} // namespace

TEST_F(TipTest, TheNextTipIsRememberedAndWrapsAround)
{
    // Tips run from 1 to 4 and entry 0 is not one of them. Tip 4 is shown and 1 stored as the
    // next; 0 and 9 are out of range, so tip 1 is shown and 2 stored.
    const struct {
        int current, shown, stored;
    } cases[] = {{4, 4, 1}, {9, 1, 2}, {0, 1, 2}, {1, 1, 2}};
    for (const auto& c : cases) {
        settings::WriteProfileInt(QStringLiteral("Tip"), QStringLiteral("CurrentTip"), c.current);
        {
            CDlgTip dialog;
            EXPECT_EQ(dialog.GetTipText(), QStringLiteral("Tip %1").arg(c.shown)) << c.current;
        }
        // Read after the block has ended the dialog, so the number is the one a later start of the
        // program would find.
        EXPECT_EQ(Stored("CurrentTip"), c.stored) << c.current;
    }
    // Next Tip walks on and wraps past the last.
    settings::WriteProfileInt(QStringLiteral("Tip"), QStringLiteral("CurrentTip"), 3);
    // Starts at tip 3, so the first click reaches the last tip and the second has to pass over
    // entry 0 to tip 1.
    CDlgTip dialog;
    static_cast<QPushButton*>(dialog.GetItem(CDlgTip::IDC_NEXTTIP))->click();
    EXPECT_EQ(dialog.GetTipText(), QStringLiteral("Tip 4"));
    static_cast<QPushButton*>(dialog.GetItem(CDlgTip::IDC_NEXTTIP))->click();
    EXPECT_EQ(dialog.GetTipText(), QStringLiteral("Tip 1"));
}

// The shipped tips: the dialog opens with the first tip, and Next Tip shows each other tip once
// before it comes back to the first.
TEST_F(TipTest, TheShippedTipsOpenWithATipAndNextShowsTheNext)
{
    // Replaces the small table from SetUp with the shipped one; TearDown still restores the
    // process's own. More than two entries are needed for Next Tip to have another tip to show.
    ASSERT_GT(GetTipsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorTips.xml"), QStringLiteral("en")), 2);
    const int count = GetTipsTab().GetCount();
    settings::WriteProfileInt(QStringLiteral("Tip"), QStringLiteral("CurrentTip"), 1);
    CDlgTip dialog;
    dialog.show();
    QPushButton* next = nullptr;
    // The button is found by its translated text and not by its ID, so the test follows what a
    // user sees.
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == AppServices().LoadLocalizedString(21930))
            next = b;
    ASSERT_TRUE(next);
    ASSERT_TRUE(next->isVisible());
    QStringList seen{dialog.GetTipText()};
    // Tip 1 is already shown and entry 0 does not count, so count - 2 clicks see all tips once:
    // with 5 entries, 3 clicks and 4 tips.
    for (int i = 2; i < count; ++i) {
        QTest::mouseClick(next, Qt::LeftButton);
        seen << dialog.GetTipText();
    }
    for (const QString& tip : seen)
        EXPECT_GE(tip.size(), 20) << qPrintable(tip);
    // A set drops repeated texts, so its size equals the number of tips only if no tip was shown
    // twice on the way round.
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), count - 1);
    EXPECT_FALSE(seen.contains(GetTipsTab().GetTextAt(0)));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(dialog.GetTipText(), seen.first());
}

TEST_F(TipTest, OnlyCloseStoresTheStartUpChoice)
{
    // Nothing is stored yet, so this checks the default: tips are shown.
    EXPECT_TRUE(CDlgTip::IsShownAtStartup());
    {
        CDlgTip dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tip of the Day"));
        auto* box = static_cast<QCheckBox*>(dialog.GetItem(CDlgTip::IDC_STARTUP));
        EXPECT_TRUE(box->isChecked());
        box->setChecked(false);
        static_cast<QPushButton*>(dialog.GetItem(IDOK))->click();
    }
    // The stored value is the reverse of the box: 1 means that the tips are not shown at start-up.
    EXPECT_EQ(Stored("StartUp"), 1);
    EXPECT_FALSE(CDlgTip::IsShownAtStartup());
    {
        CDlgTip dialog;
        static_cast<QCheckBox*>(dialog.GetItem(CDlgTip::IDC_STARTUP))->setChecked(true);
        dialog.reject(); // Escape
    }
    // The box was ticked again, but the dialog was left by Escape, so the earlier choice still
    // stands.
    EXPECT_EQ(Stored("StartUp"), 1);
    EXPECT_EQ(Stored("CurrentTip"), 3); // both dialogs advanced it
}

TEST_F(DialogsTest, PasswordsAreCheckedAgainstSaltedHashes)
{
    // The stored text has four parts separated by "$": the scheme, the number of iterations, the
    // salt and the key. Scheme and count stay readable, so a check can repeat the same derivation.
    const QString first = CDlgPassword::HashPassword(QStringLiteral("Open Sesame"), QByteArrayLiteral("salt-one"), 1000);
    EXPECT_TRUE(first.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_FALSE(first.contains(QStringLiteral("Sesame")));
    // An empty entry is refused even against the hash of an empty text, and an empty stored text
    // matches nothing. Changing the iteration count within a stored text also breaks the match,
    // although the key part is the same.
    const struct {
        const char* typed;
        QString stored;
        bool match;
    } cases[] = {
        {"Open Sesame", first, true},
        {"open sesame", first, false}, // case counts
        {"", CDlgPassword::HashPassword(QString(), QByteArrayLiteral("salt"), 1000), false},
        {"Open Sesame", QString(), false},
        {"Open Sesame", QStringLiteral("Open Sesame"), false}, // a clear text is no hash
        {"Open Sesame", QString(first).replace(QStringLiteral("$1000$"), QStringLiteral("$10$")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDlgPassword::VerifyPassword(QLatin1String(c.typed), c.stored), c.match) << c.typed << " " << c.stored.toStdString();

    // The catalogue's texts come from the maintainers' tool: its form is the one checked here.
    QProcess tool;
    // The tool gets the same text, count and salt as the first hash above. With equal input the
    // derivation is repeatable, so the whole output can be compared and not just verified.
    tool.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TARVELLO_SOURCE_DIR "/tools/hash_password.py"), QStringLiteral("Open Sesame"),
                                                    QStringLiteral("1000"), QStringLiteral("salt-one")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    // Removes the line end that the tool's output may carry, which would otherwise make the
    // comparison fail.
    const QString made = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    EXPECT_EQ(made, first);
    EXPECT_TRUE(CDlgPassword::VerifyPassword(QStringLiteral("Open Sesame"), made));
}

// The derived key is PBKDF2-HMAC-SHA-256's: the published vector, and Qt's derivation for keys
// longer than the hash's block and salts of every kind.
TEST(PasswordHashTest, KeyIsPbkdf2HmacSha256)
{
    // Takes what follows the third "$", the derived key, and decodes it from Base64 so that the
    // raw bytes are compared.
    const auto key = [](const QString& stored) { return QByteArray::fromBase64(stored.section(u'$', 3).toLatin1()); };
    EXPECT_EQ(key(CDlgPassword::HashPassword(QStringLiteral("password"), QByteArrayLiteral("salt"), 4096)).toHex(),
              QByteArrayLiteral("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"));
    // The second password is 100 characters but 200 bytes in UTF-8, more than SHA-256's block of
    // 64 bytes, so HMAC hashes it first. The others cover an empty password, a single iteration, a
    // long salt and salts with zero bytes.
    const struct {
        QString password;
        QByteArray salt;
        int iterations;
    } cases[] = {
        {QStringLiteral("Open Sesame"), QByteArrayLiteral("salt-one"), 1000},
        {QString(100, u'\u00FC'), QByteArray(3, '\0'), 1001},
        {QString(), QByteArray(200, 'x'), 1},
        {QStringLiteral("p\u20ACss"), QByteArrayLiteral("\xFF\x00\x01"), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key(CDlgPassword::HashPassword(c.password, c.salt, c.iterations)),
                  QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, c.password.toUtf8(), c.salt, c.iterations, 32))
            << c.password.size() << " " << c.iterations;
}

TEST_F(DialogsTest, PasswordSwitchesTheModeOffOnOpeningAndOnByTheFirstOrSecondText)
{
    auto* record = static_cast<CDB_MultiString*>(m_Catalogue.MakeObject(QStringLiteral("CDB_MultiString"), QStringLiteral("PASSWORD_PARAM")));
    ASSERT_NE(record, nullptr);
    // Text 0 holds the hash that opens the hidden products together with everything, text 1 the
    // one that opens them with the radiator sets.
    record->SetString(0, CDlgPassword::HashPassword(QStringLiteral("all"), QByteArrayLiteral("s0"), 1000));
    record->SetString(1, CDlgPassword::HashPassword(QStringLiteral("radsets"), QByteArrayLiteral("s1"), 1000));
    const struct {
        const char* typed;
        bool hidden, everything, radiatorSets;
    } cases[] = {{"all", true, true, false}, {"radsets", true, false, true}, {"wrong", false, false, false}, {"", false, false, false}};
    for (const auto& c : cases) {
        // Both modes are switched on before each dialog, so the checks after the constructor prove
        // that opening it switched them off, and not that they were off already.
        m_Services.SetHiddenProductsMode(true);
        m_Catalogue.SetShowEverything(true);
        // Left on by an earlier second password before a wrong one; off before the others.
        m_Services.SetProductCategorySwitch(ProductCategory::Trv, QLatin1String(c.typed) == QLatin1String("wrong") ? 1 : 0);
        // Taken before the dialog is made, so the comparison counts only the reading that opening
        // causes.
        const int read = m_Services.OptionsRead;
        CDlgPassword dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Type your password"));
        EXPECT_FALSE(m_Services.IsHiddenProductsMode());
        EXPECT_FALSE(m_Catalogue.IsShowEverything());
        EXPECT_EQ(m_Services.OptionsRead, read + 1) << "opening reads the catalogue's switches again";
        EXPECT_EQ(m_Services.GetProductCategorySwitch(ProductCategory::Trv), 0) << c.typed;
        EXPECT_EQ(dialog.GetEdit()->echoMode(), QLineEdit::Password);
        dialog.GetEdit()->setText(QLatin1String(c.typed));
        // The typed text is compared with the stored hashes here. A wrong or empty one changes
        // nothing, so the modes stay off as opening left them.
        dialog.accept();
        EXPECT_TRUE(dialog.GetEdit()->text().isEmpty()); // the typed text is not kept
        EXPECT_EQ(m_Services.IsHiddenProductsMode(), c.hidden) << c.typed;
        EXPECT_EQ(m_Catalogue.IsShowEverything(), c.everything) << c.typed;
        EXPECT_EQ(m_Services.GetProductCategorySwitch(ProductCategory::Trv), c.radiatorSets ? 1 : 0) << c.typed;
    }
    // Cancel leaves the mode off.
    m_Services.SetHiddenProductsMode(true);
    CDlgPassword dialog;
    // Opening has already switched the mode off, and cancelling does not restore what was on
    // before.
    dialog.reject();
    EXPECT_FALSE(m_Services.IsHiddenProductsMode());
}

// The title bar shows "Type your password" whole: the dialog is at least as wide as its title
// in the bold title font and the frame's icon and three buttons, each a title bar high.
TEST_F(DialogsTest, ThePasswordDialogIsAsWideAsItsTitleNeeds)
{
    CDlgPassword dialog;
    dialog.show();
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    // Icon and three buttons are taken as four squares of the title bar's height, the font's
    // height plus 10. With a title of 150 pixels and a font 16 high that is 150 + 4 x 26 = 254.
    const int needed = fm.horizontalAdvance(dialog.windowTitle()) + 4 * (fm.height() + 10);
    EXPECT_GE(dialog.width(), needed) << "the title needs " << needed;
    EXPECT_GE(dialog.minimumWidth(), needed) << "and the dialog keeps it when the user narrows it";
}

namespace {
// A user database with the designer's references beside the fixture's project.
class ReferencesTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // The user database is separate from the fixture's project, so the tests can tell which of
        // the two a dialog has written to.
        ASSERT_TRUE(m_User.Init());
        m_pUserRef = dynamic_cast<CDB_MultiString*>(m_User.MakeObject(QStringLiteral("CDS_UserRef"), QStringLiteral("USER_REF")));
        ASSERT_NE(m_pUserRef, nullptr);
        m_pUserRef->SetString(0, QStringLiteral("Ann Designer"));
        m_pUserRef->SetString(4, QStringLiteral("Lyon"));
        SetUserDatabase(&m_User);
        m_pProjectRef = dynamic_cast<CDB_MultiString*>(m_Project.Get(QStringLiteral("PROJECT_REF")).MP);
        ASSERT_NE(m_pProjectRef, nullptr);
        m_pProjectRef->SetString(0, QStringLiteral("Boiler room"));
        // The texts written above count as changes, so both databases are cleaned before a test
        // begins.
        Clean();
    }
    void TearDown() override
    {
        // The pointer was handed to a free function and m_User ends with the fixture, so it is
        // withdrawn first; otherwise it would point to a destroyed database.
        SetUserDatabase(nullptr);
        DialogsTest::TearDown();
    }
    void Clean()
    {
        // Both the change marks and the unsaved state are cleared, so that an unsaved database
        // afterwards is the work of the dialog under test. The cast gives the two list entries one
        // common pointer type.
        for (CDataBase* db : {static_cast<CDataBase*>(&m_Project), &m_User}) {
            db->ResetChanged();
            db->ClearUnsaved();
        }
    }
    // OK as the user presses it: the button has the focus.
    static void PressOk(QDialog& dialog, QPushButton* ok)
    {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // The focus matters: accepting while a field has it closes nothing, as the test of the
        // copied references shows. It is set only once the window is active, when it takes effect.
        ok->setFocus();
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    CDataBase m_User;
    CDB_MultiString* m_pUserRef = nullptr;
    CDB_MultiString* m_pProjectRef = nullptr;
};
} // namespace

TEST_F(ReferencesTest, ProjectInformationStoresOnlyWhatChanged)
{
    const struct {
        // Null leaves the field untouched, the second case types the same text again, and the
        // third differs in case only, which has to count as a change.
        const char* typed; // into the project's name
        bool modified;
    } cases[] = {{nullptr, false}, {"Boiler room", false}, {"BOILER ROOM", true}};
    for (const auto& c : cases) {
        m_pProjectRef->SetString(0, QStringLiteral("Boiler room"));
        Clean();
        CDlgRef dialog;
        auto* name = static_cast<QLineEdit*>(dialog.GetEdit(false, 0));
        EXPECT_EQ(name->text(), QStringLiteral("Boiler room"));
        EXPECT_EQ(name->maxLength(), AppServices().GetMaxNameLength());
        if (c.typed)
            name->setText(QLatin1String(c.typed));
        PressOk(dialog, dialog.GetOkButton());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(m_Project.IsUnsaved(), c.modified) << (c.typed ? c.typed : "-");
        EXPECT_FALSE(m_User.IsUnsaved());
    }
    // The last case was the changed one, so its text is what the project still holds after the
    // loop.
    EXPECT_EQ(m_pProjectRef->GetString(0), QStringLiteral("BOILER ROOM"));
}

TEST_F(ReferencesTest, CopiedReferencesReachTheProjectOnlyOnOk)
{
    // Cancel comes first, while the project's copy is still empty. After the pass with OK it would
    // hold the town already, and the cancelled pass could not show that nothing was written.
    for (const bool ok : {false, true}) {
        Clean();
        CDlgRef dialog;
        dialog.GetCopyButton()->click();
        EXPECT_EQ(static_cast<QLineEdit*>(dialog.GetEdit(true, 4))->text(), QStringLiteral("Lyon"));
        // Enter in a field closes nothing.
        dialog.show();
        dialog.GetEdit(true, 4)->setFocus();
        // Stands for Enter while a field has the focus. The dialog must stay open, and the pass
        // with OK then shows that the button does close it.
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        if (ok)
            PressOk(dialog, dialog.GetOkButton());
        else
            dialog.reject();
        auto* projectUser = dynamic_cast<CDB_MultiString*>(m_Project.Get(QStringLiteral("USER_REF")).MP);
        ASSERT_NE(projectUser, nullptr);
        EXPECT_EQ(projectUser->GetString(4), ok ? QStringLiteral("Lyon") : QString());
        EXPECT_EQ(m_Project.IsUnsaved(), ok);
    }
}

TEST_F(ReferencesTest, UserReferencesWriteTheUserDatabase)
{
    CDlgUserRef dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("User references"));
    EXPECT_EQ(static_cast<QLineEdit*>(dialog.GetEdit(0))->text(), QStringLiteral("Ann Designer"));
    // The field cuts a longer text to 2500 characters as it is set, so the excess is gone before
    // OK is pressed.
    static_cast<QPlainTextEdit*>(dialog.GetEdit(9))->setPlainText(QString(3000, u'x'));
    EXPECT_EQ(static_cast<QPlainTextEdit*>(dialog.GetEdit(9))->toPlainText().size(), 2500);
    static_cast<QLineEdit*>(dialog.GetEdit(5))->setText(QStringLiteral("France"));
    PressOk(dialog, dialog.GetOkButton());
    EXPECT_EQ(m_pUserRef->GetString(5), QStringLiteral("France"));
    EXPECT_TRUE(m_User.IsUnsaved());
    EXPECT_FALSE(m_Project.IsUnsaved());
}

namespace {
// The network of the fixture's project with modules and circuits of its own.
class NetworkDialogTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // The network classes have to be registered before Module asks the project to make a
        // CDS_HydroMod by its class name.
        RegisterNetworkClasses();
        m_pNetwork = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("PIPING_TAB")).MP);
        ASSERT_NE(m_pNetwork, nullptr);
    }
    // Makes an entry of the given table at position pos, a module or, with module false, a
    // circuit. A module is itself a table, so it can be passed as the table for further entries.
    CHydroModBase* Module(CTable* in, const char* name, int pos, bool module)
    {
        auto* hm = dynamic_cast<CHydroModBase*>(m_Project.MakeObject(QStringLiteral("CDS_HydroMod")));
        EXPECT_NE(hm, nullptr);
        hm->SetHMName(QLatin1String(name));
        hm->SetPos(pos);
        hm->SetModule(module);
        in->Insert(hm->GetIDPtr(), true);
        return hm;
    }
    CTable* m_pNetwork = nullptr;
};
} // namespace

TEST_F(NetworkDialogTest, ACircuitOfTheTargetCanBecomeThePartnerValve)
{
    CHydroModBase* copied = Module(m_pNetwork, "Copied", 9, true);
    CHydroModBase* target = Module(m_pNetwork, "Floor 1", 1, true);
    // Radiator B is entered before Radiator A but has the later position, so the list can only
    // show A first if it is sorted by position. The riser is a module and must not be listed.
    CHydroModBase* second = Module(target, "Radiator B", 2, false);
    Module(target, "Radiator A", 1, false);
    Module(target, "Riser", 3, true);
    CDlgPasteHM dialog;
    // The target holds positions 1 to 3, so 4 means after the last entry, and is also the highest
    // position the spin box allows.
    dialog.Prepare(copied, target, 4);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Paste Hydraulic Module"));
    EXPECT_EQ(static_cast<QLabel*>(dialog.GetItem(CDlgPasteHM::IDC_TEXT))->text(),
              QStringLiteral("Indicate where you want to paste the copied module 'Copied' into the module 'Floor 1'."));
    auto* spin = static_cast<QSpinBox*>(dialog.GetItem(CDlgPasteHM::IDC_SPIN));
    auto* circuits = static_cast<QComboBox*>(dialog.GetItem(CDlgPasteHM::IDC_CIRCUITS));
    EXPECT_EQ(spin->value(), 4); // appends
    EXPECT_EQ(spin->maximum(), 4);
    ASSERT_EQ(circuits->count(), 2); // circuits only, by position
    EXPECT_EQ(circuits->itemText(0), QStringLiteral("Radiator A"));
    EXPECT_FALSE(circuits->isEnabled());
    static_cast<QRadioButton*>(dialog.GetItem(CDlgPasteHM::IDC_PARTNER))->click();
    EXPECT_TRUE(circuits->isEnabled());
    EXPECT_FALSE(spin->isEnabled());
    circuits->setCurrentIndex(1);
    // Choosing a circuit moves the spin box to that circuit's position, although the user can no
    // longer change it by hand.
    EXPECT_EQ(spin->value(), 2);
    dialog.accept();
    // With the partner choice the circuit itself becomes the target and not the module that holds
    // it.
    EXPECT_EQ(dialog.GetTarget(), second);
    EXPECT_EQ(dialog.GetPosition(), 2);

    // The first choice keeps the target and takes the position.
    CDlgPasteHM insert;
    insert.Prepare(copied, target, 4);
    static_cast<QSpinBox*>(insert.GetItem(CDlgPasteHM::IDC_SPIN))->setValue(3);
    insert.accept();
    EXPECT_EQ(insert.GetTarget(), target);
    EXPECT_EQ(insert.GetPosition(), 3);
}

TEST_F(NetworkDialogTest, NoPartnerWithoutCircuitsOrForAnInstrumentValve)
{
    CHydroModBase* copied = Module(m_pNetwork, "Copied", 2, true);
    Module(m_pNetwork, "Riser", 1, true);
    {
        CDlgPasteHM dialog;
        // The network holds only modules at this point, so there is no circuit to become a partner
        // and the choice is disabled.
        dialog.Prepare(copied, m_pNetwork, 3);
        EXPECT_FALSE(dialog.GetItem(CDlgPasteHM::IDC_PARTNER)->isEnabled());
        EXPECT_TRUE(static_cast<QLabel*>(dialog.GetItem(CDlgPasteHM::IDC_TEXT))->text().endsWith(QStringLiteral("'Hydraulic Network'.")));
    }
    // A circuit now exists, so if the choice is still disabled below, the cause is the valve of
    // the copied module and not the lack of circuits.
    Module(m_pNetwork, "Circuit", 3, false);
    CData* valve = m_Catalogue.MakeObject(QStringLiteral("CDB_KelProduct"), QStringLiteral("KV_1"));
    ASSERT_NE(valve, nullptr);
    m_Catalogue.GetpRootTable()->Insert(valve->GetIDPtr(), true);
    copied->SetKordelValveID(QStringLiteral("KV_1"));
    // The valve was set by its ID alone. The test would prove nothing if that ID had not been
    // taken over, so it stops here in that case.
    ASSERT_FALSE(copied->GetKordelValveIDPtr().ID.isEmpty());
    CDlgPasteHM dialog;
    dialog.Prepare(copied, m_pNetwork, 4);
    EXPECT_FALSE(dialog.GetItem(CDlgPasteHM::IDC_PARTNER)->isEnabled());
    EXPECT_EQ(static_cast<QComboBox*>(dialog.GetItem(CDlgPasteHM::IDC_CIRCUITS))->count(), 0);
}

TEST_F(NetworkDialogTest, CircuitWizardCountsCircuitsOnlyWhenCreatingAndKeepsItsSize)
{
    CHydroModBase* module = Module(m_pNetwork, "Floor 1", 1, true);
    for (const int mode : {int(CDlgWizCircuit::InsertCreate), int(CDlgWizCircuit::InsertEdit)}) {
        CDlgWizCircuitFrame wizard;
        EXPECT_EQ(CDlgWizCircuitFrame::Current(), &wizard);
        // Creating is given the table that receives the circuits, editing the module itself. In
        // both modes the wizard then reports the network as its table, which for editing it has to
        // find from the module.
        wizard.Setup(mode == CDlgWizCircuit::InsertEdit ? module : m_pNetwork, mode, nullptr);
        wizard.Prepare();
        wizard.show();
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Circuit Wizard"));
        EXPECT_EQ(wizard.GetTable(), m_pNetwork);
        EXPECT_EQ(wizard.GetModule(), mode == CDlgWizCircuit::InsertEdit ? module : nullptr);
        // The spin box belongs to the second panel, so it is hidden in both modes until Next is
        // clicked.
        EXPECT_FALSE(wizard.GetCountSpin()->isVisible()); // panel 1
        wizard.GetNextButton()->click();
        EXPECT_EQ(wizard.GetActivePanel(), 1);
        EXPECT_FALSE(wizard.GetPrintButton()->isVisible());
        EXPECT_EQ(wizard.GetCountSpin()->isVisible(), mode == CDlgWizCircuit::InsertCreate) << mode;
        EXPECT_EQ(wizard.GetCircuitCount(), 1);
        wizard.GetCountSpin()->setValue(150);
        // The spin box limits the number, so 150 becomes 99.
        EXPECT_EQ(wizard.GetCircuitCount(), 99);
        // Each mode leaves another size, so the check after the loop can tell that the last one
        // was kept. Editing runs last and leaves 700 + 10 = 710.
        wizard.resize(700 + 10 * mode, 500);
    }
    // The wizard of the last pass has been destroyed, and with it the current one must be gone, or
    // callers would be given a dead window.
    EXPECT_EQ(CDlgWizCircuitFrame::Current(), nullptr);
    // It reopens with its last size.
    CDlgWizCircuitFrame wizard;
    EXPECT_TRUE(wizard.Setup(m_pNetwork, CDlgWizCircuit::InsertCreate, nullptr));
    // The remembered size is in force after Prepare, without the window being shown.
    wizard.Prepare();
    EXPECT_EQ(wizard.size(), QSize(710, 500));
}

TEST_F(NetworkDialogTest, TheCircuitWizardRefusesASetUpWithoutTargetOrOwnerAndASecondOne)
{
    CHydroModBase* module = Module(m_pNetwork, "Floor 1", 1, true);
    struct Case {
        CTable* target;
        int mode;
        bool ok;
    };
    // Without a target both modes are refused. The module is accepted for editing because it lies
    // in the network, which gives the wizard the owner it needs.
    for (const Case& c : {Case{nullptr, CDlgWizCircuit::InsertCreate, false}, Case{nullptr, CDlgWizCircuit::InsertEdit, false},
                          Case{module, CDlgWizCircuit::InsertEdit, true}}) {
        CDlgWizCircuitFrame wizard;
        EXPECT_EQ(wizard.Setup(c.target, c.mode, nullptr), c.ok) << c.mode;
        // A refused set-up must leave no panel behind, while an accepted one adds both.
        EXPECT_EQ(wizard.GetPanelCount(), c.ok ? 2 : 0) << c.mode;
        // Set up once: the panels are not added again.
        if (c.ok) {
            EXPECT_FALSE(wizard.Setup(c.target, c.mode, nullptr));
            EXPECT_EQ(wizard.GetPanelCount(), 2);
        }
    }
}
