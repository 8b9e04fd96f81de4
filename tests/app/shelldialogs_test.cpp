// The shell's own dialogs: update properties, product documentation update and the about box,
// on the real widgets over a temporary profile.
#include "app_support.h"

#include "app/aboutdlg.h"
#include "app/dlgdocs.h"
#include "app/dlggateway.h"
#include "catalogue/values.h"
#include "core/files.h"
#include "core/moduleversion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

namespace {
// The fixture the dialog tests share. CDlgGateway's settings end up in two places, the
// FTPGATEWAY_PAR object of the user database and the updater's settings key, so Gateway() and
// Updater() each read one of them back. A test puts profile, catalogue and settings in place
// before it makes its dialog, because the gateway dialog shows the stored state as soon as it is
// constructed and the documentation dialog after Init().
class ShellDialogTest : public AppDataTest {
protected:
    // The base set-up comes first, since the application object and the temporary folder are used
    // from here on. A failed ASSERT leaves SetUp at once, and the test body is then not run.
    void SetUp() override
    {
        AppDataTest::SetUp();
        m_App->CreateMissingUserTables();
        ASSERT_TRUE(settings::CreateKey(m_App->UpdaterSectionKey())); // as the start-up leaves it
        // A documents folder of the test's own (the fixture's config folder holds the user dirs).
        QDir().mkpath(m_Dir.filePath(QStringLiteral("config")));
        QFile dirs(m_Dir.filePath(QStringLiteral("config/user-dirs.dirs")));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        // The value is a quoted absolute path, and encodeName turns it into the bytes the file
        // system uses for file names.
        dirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(m_Dir.filePath(QStringLiteral("documents"))) + "\"\n");
        // Closed before the folder is asked for, so that the buffered line is on disk when the
        // file is read.
        dirs.close();
        // Stops the test when the redirection did not take. Later tests create files below
        // GetDocumentsFolder(), which would otherwise land in a real documents folder.
        ASSERT_EQ(GetDocumentsFolder(), m_Dir.filePath(QStringLiteral("documents")));
    }
    // Looks the object up anew at each call, so it shows what a dialog has just stored. The object
    // must exist with this type, as the cast is dereferenced directly. The tests read text 0 as
    // the update mode, 1 as the proxy flag, 5 as the HTTP gateway name and 7 as the HTTP port.
    CDB_MultiString& Gateway() { return *dynamic_cast<CDB_MultiString*>(User().Get(QStringLiteral("FTPGATEWAY_PAR")).MP); }
    QString Updater(const QString& name) const
    {
        return settings::ReadKeyValue(m_App->UpdaterSectionKey(), name).value_or(QStringLiteral("<none>"));
    }
    // Finds a control by its id in either dialog class. Whatever is not a CDlgGateway is taken for
    // a CDlgDocs without a check, so no third kind of dialog may be passed. The result is null
    // when the control is not a T.
    template <class T>
    static T* Item(const QDialog& dialog, int id)
    {
        if (auto* gateway = dynamic_cast<const CDlgGateway*>(&dialog))
            return qobject_cast<T*>(gateway->GetItem(id));
        return qobject_cast<T*>(static_cast<const CDlgDocs&>(dialog).GetItem(id));
    }
    // OK as the user presses it: the button takes the focus.
    static void PressOk(QDialog& dialog, QPushButton* ok)
    {
        Show(dialog);
        ok->setFocus();
        // The click is delivered synchronously, so the dialog's result and the stored values can
        // be checked as soon as this returns.
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    // Waits until the window is active, because a widget gets the keyboard focus only in an active
    // window. A timeout is recorded as a failure but the test goes on.
    static void Show(QDialog& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // The languages of the catalogue: number, name, code.
    void AddLanguages(const QList<std::tuple<int, QString, QString>>& languages, const QStringList& delivered)
    {
        CTable* table = RootTable(Catalogue(), QStringLiteral("LANG_TAB"));
        int n = 0;
        for (const auto& [number, name, code] : languages) {
            // The object is named by a running count, not by the language number: {2, "Deutsch",
            // "de"} given first becomes LANG_1 with "2" as its first id and "de" as its second.
            auto* entry = static_cast<CDB_StringID*>(
                MakeObject(Catalogue(), table, QStringLiteral("CDB_StringID"), QStringLiteral("LANG_%1").arg(++n)));
            entry->SetString(name);
            entry->SetID1(QString::number(number));
            entry->SetID2(code);
        }
        auto* version = static_cast<CDB_MultiString*>(MakeObject(Catalogue(), RootTable(Catalogue(), QStringLiteral("VERSION_INFO_TAB")),
                                                                 QStringLiteral("CDB_MultiString"), QStringLiteral("VERSION_LANGUAGE")));
        // One text per delivered language, from index 0. With an empty list VERSION_LANGUAGE
        // exists but gets no text.
        for (int i = 0; i < delivered.size(); ++i)
            version->SetString(i, delivered[i]);
    }
    // Returns the codes in the order the tree shows them, so a comparison with a list also checks
    // the sorting. Only top-level items are visited.
    static QStringList TreeCodes(const CDlgDocs& dialog, bool checkedOnly)
    {
        QStringList codes;
        for (int i = 0; i < dialog.GetTree()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dialog.GetTree()->topLevelItem(i);
            if (!checkedOnly || item->checkState(0) == Qt::Checked)
                codes.append(item->data(0, Qt::UserRole).toString());
        }
        return codes;
    }
    // Draws the widget into an image and compares each pixel with the top left one, stopping at
    // the first difference. A widget of one single colour counts as blank, and so does an empty
    // image.
    static bool NotBlank(QWidget& w)
    {
        const QImage image = w.grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0))
                    return true;
        return false;
    }
};
} // namespace

TEST_F(ShellDialogTest, GatewayOpensOnTheDefaultsAndKeepsWhatOkStored)
{
    {
        // This dialog lives in its own block, so it is gone before the stored values are read and
        // the second dialog is made.
        CDlgGateway dialog;
        EXPECT_TRUE(Item<QRadioButton>(dialog, CDlgGateway::IDC_RADIOSTARTUP)->isChecked()); // "Auto Update" absent
        EXPECT_FALSE(Item<QCheckBox>(dialog, CDlgGateway::IDC_CHECKPROXY)->isChecked());
        EXPECT_FALSE(Item<QLineEdit>(dialog, CDlgGateway::IDC_HTTPNAME)->isEnabled());
        EXPECT_EQ(Item<QLineEdit>(dialog, CDlgGateway::IDC_HTTPPORT)->text(), QStringLiteral("80"));
        EXPECT_EQ(Item<QLineEdit>(dialog, CDlgGateway::IDC_FTPPORT)->text(), QStringLiteral("21"));
        EXPECT_TRUE(NotBlank(dialog));

        QTest::mouseClick(Item<QRadioButton>(dialog, CDlgGateway::IDC_RADIOFIXEDTIME), Qt::LeftButton);
        EXPECT_FALSE(Item<QRadioButton>(dialog, CDlgGateway::IDC_RADIOSTARTUP)->isChecked());
        Item<QCheckBox>(dialog, CDlgGateway::IDC_CHECKPROXY)->setChecked(true);
        EXPECT_TRUE(Item<QLineEdit>(dialog, CDlgGateway::IDC_HTTPNAME)->isEnabled());
        Item<QLineEdit>(dialog, CDlgGateway::IDC_HTTPNAME)->setText(QStringLiteral("proxy.example"));
        Item<QLineEdit>(dialog, CDlgGateway::IDC_HTTPPORT)->setText(QStringLiteral("8080"));
        PressOk(dialog, Item<QPushButton>(dialog, IDOK));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // The chosen mode is stored in two spellings: the word "fixedtime" in the user database and
    // the number 2 for the updater.
    EXPECT_EQ(Gateway().GetString(0), QStringLiteral("fixedtime"));
    EXPECT_EQ(Gateway().GetString(1), QStringLiteral("true"));
    EXPECT_EQ(Gateway().GetString(5), QStringLiteral("proxy.example"));
    EXPECT_EQ(Gateway().GetString(7), QStringLiteral("8080"));
    EXPECT_EQ(Updater(QStringLiteral("Auto Update")), QStringLiteral("2"));
    EXPECT_EQ(Updater(QStringLiteral("Gateway used")), QStringLiteral("1"));
    EXPECT_EQ(Updater(QStringLiteral("HTTP Gateway Name")), QStringLiteral("proxy.example"));
    EXPECT_EQ(Updater(QStringLiteral("HTTP Port")), QStringLiteral("8080"));
    // The port was never touched, yet OK writes the default shown in the field as well.
    EXPECT_EQ(Updater(QStringLiteral("Ftp Port")), QStringLiteral("21"));
    // The passwords are the secret store's: the dialog writes none.
    EXPECT_EQ(Updater(QStringLiteral("HTTP Gateway Password")), QStringLiteral("<none>"));
    EXPECT_EQ(Updater(QStringLiteral("Ftp Gateway Password")), QStringLiteral("<none>"));

    // A fresh dialog has nothing but the stored values to go by, so this proves the round trip
    // from OK back to the controls.
    CDlgGateway again;
    EXPECT_TRUE(Item<QRadioButton>(again, CDlgGateway::IDC_RADIOFIXEDTIME)->isChecked());
    EXPECT_EQ(Item<QLineEdit>(again, CDlgGateway::IDC_HTTPNAME)->text(), QStringLiteral("proxy.example"));
}

TEST_F(ShellDialogTest, GatewayModeOutsideItsRangeChecksNoRadioAndOkStoresNever)
{
    // 5 matches none of the three radios, so none is checked. OK then finds no choice and stores
    // "never", which is "false" in the user database and 0 for the updater, replacing the 5.
    ASSERT_TRUE(settings::WriteKeyValue(m_App->UpdaterSectionKey(), QStringLiteral("Auto Update"), QStringLiteral("5")));
    CDlgGateway dialog;
    for (int id : {CDlgGateway::IDC_RADIOSTARTUP, CDlgGateway::IDC_RADIOFIXEDTIME, CDlgGateway::IDC_RADIONEVER})
        EXPECT_FALSE(Item<QRadioButton>(dialog, id)->isChecked()) << id;
    PressOk(dialog, Item<QPushButton>(dialog, IDOK));
    EXPECT_EQ(Gateway().GetString(0), QStringLiteral("false"));
    EXPECT_EQ(Updater(QStringLiteral("Auto Update")), QStringLiteral("0"));
}

TEST_F(ShellDialogTest, GatewayEnterInAFieldAndCancelStoreNothingButDisabledTextsAreStoredByOk)
{
    CDlgGateway dialog;
    Show(dialog);
    QLineEdit* port = Item<QLineEdit>(dialog, CDlgGateway::IDC_HTTPPORT);
    Item<QCheckBox>(dialog, CDlgGateway::IDC_CHECKPROXY)->setChecked(true);
    port->setFocus();
    port->setText(QStringLiteral("3128"));
    // Return in a field must not act as OK: the dialog stays open and neither place changes. The
    // user database still holds its default port 80, while the updater's key has no port at all
    // until OK is pressed.
    QTest::keyClick(port, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Gateway().GetString(7), QStringLiteral("80"));
    EXPECT_EQ(Updater(QStringLiteral("HTTP Port")), QStringLiteral("<none>"));
    dialog.reject();
    EXPECT_EQ(Gateway().GetString(7), QStringLiteral("80"));
    EXPECT_EQ(Gateway().GetString(1), QStringLiteral("false"));

    // The first dialog was cancelled with its proxy box checked. This one therefore opens with the
    // box clear and the name field disabled.
    CDlgGateway off;
    Item<QLineEdit>(off, CDlgGateway::IDC_HTTPNAME)->setText(QStringLiteral("kept.example")); // disabled, still stored
    PressOk(off, Item<QPushButton>(off, IDOK));
    EXPECT_EQ(Gateway().GetString(1), QStringLiteral("false"));
    EXPECT_EQ(Gateway().GetString(5), QStringLiteral("kept.example"));
}

TEST(GatewayAddressTest, OnlyADottedIpv4AddressCountsAsOne)
{
    const struct {
        const char* text;
        bool address;
    } cases[] = {
        {"192.168.1.10", true}, {"0.0.0.0", true}, {"256.1.1.1", false}, {"10.0.0", false},
        {"proxy.example.com", false}, {"1.2.3.4.5", false}, {"", false}, {"::1", false},
        {"1.2.3.", false}, {".1.2.3", false}, {"1..2.3", false}, {"1000.1.1.1", false}, {"1.2.3.-4", false},
        {"1.2.3.4x", false}, {"255.255.255.255", true}, {" 10.1.2.3 ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDlgGateway::IsIpAddress(QLatin1String(c.text)), c.address) << c.text;
}

TEST_F(ShellDialogTest, DocumentationTreeChecksFromTheProfileOrTheDeliveredLanguages)
{
    // The numbers are given out of order on purpose. The tree sorts by number, so 1, 2 and 4 come
    // out as en, de, fr, and the regional EN-AU is left out. The combo sorts by name: Deutsch 0,
    // English 1, English (Australia) 2, Francais 3.
    AddLanguages({{2, QStringLiteral("Deutsch"), QStringLiteral("de")}, {1, QStringLiteral("English"), QStringLiteral("en")},
                  {3, QStringLiteral("English (Australia)"), QStringLiteral("EN-AU")}, {4, QStringLiteral("Francais"), QStringLiteral("fr")}},
                 {QStringLiteral("EN"), QStringLiteral("fr")});
    settings::WriteProfileInt(QStringLiteral("Documentation"), QStringLiteral("de"), 1);
    {
        CDlgDocs dialog;
        dialog.Init(0);
        EXPECT_EQ(TreeCodes(dialog, false), (QStringList{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr")}));
        // Only the profile's flag counts here: en and fr are delivered but stay unchecked.
        EXPECT_EQ(TreeCodes(dialog, true), QStringList{QStringLiteral("de")});
        EXPECT_EQ(dialog.GetCombo()->count(), 4); // "en-au" only in the combo
        EXPECT_EQ(dialog.GetCombo()->findData(QStringLiteral("EN-AU")), 2); // sorted by name
        // Asks whether the group would be visible if the dialog were shown. The dialog is not
        // shown here, so isVisible() would be false whatever Init() did.
        EXPECT_FALSE(dialog.GetItem(CDlgDocs::IDC_VANTRIXGROUP)->isVisibleTo(&dialog));
    }
    CDlgDocs install;
    // In the installation mode the checks come from the delivered languages instead of the
    // profile. "EN" ticks "en", so the codes are compared without regard to case.
    install.Init(1);
    EXPECT_EQ(TreeCodes(install, true), (QStringList{QStringLiteral("en"), QStringLiteral("fr")}));
    // Opening in the installation mode resets every flag and switches the instrument files on.
    EXPECT_EQ(settings::GetProfileInt(QStringLiteral("Documentation"), QStringLiteral("de"), -1), 0);
    // The default of -1 tells a flag that was written from one that is missing.
    EXPECT_EQ(settings::GetProfileInt(QStringLiteral("Vantrix"), QStringLiteral("Maintain files"), -1), 1);
    EXPECT_FALSE(install.GetItem(IDCANCEL)->isVisibleTo(&install));
    EXPECT_TRUE(install.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ShellDialogTest, DocumentationOkWritesTheFlagsAndChangesTheLanguageOnlyWhenChosen)
{
    AddLanguages({{1, QStringLiteral("English"), QStringLiteral("en")}, {2, QStringLiteral("Deutsch"), QStringLiteral("de")}}, {});
    m_App->SetDocLanguage(QStringLiteral("en"));
    // Kept to show later that OK without a choice in the combo leaves the documentation database
    // where it was.
    const QString path = m_App->GetDocDB().GetPath();
    {
        CDlgDocs dialog;
        dialog.Init(0);
        // The tree needs to be laid out before the rectangle of a row can be asked for.
        dialog.show();
        // A click on a name toggles like a click on its box.
        QTreeWidgetItem* german = dialog.GetTree()->topLevelItem(1);
        const QRect row = dialog.GetTree()->visualItemRect(german);
        // The point lies 5 pixels inside the right end of the row, away from the check box. The
        // rectangle is in viewport coordinates, so the click goes to the viewport and not to the
        // tree itself.
        QTest::mouseClick(dialog.GetTree()->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 5, row.center().y()));
        EXPECT_EQ(german->checkState(0), Qt::Checked);
        dialog.accept();
    }
    EXPECT_EQ(settings::GetProfileInt(QStringLiteral("Documentation"), QStringLiteral("de"), -1), 1);
    // An unchecked language is written as 0, not left out.
    EXPECT_EQ(settings::GetProfileInt(QStringLiteral("Documentation"), QStringLiteral("en"), -1), 0);
    EXPECT_EQ(m_App->GetDocLanguage(), QStringLiteral("en"));
    EXPECT_EQ(m_App->GetDocDB().GetPath(), path);

    CDlgDocs choose;
    choose.Init(0);
    const int german = choose.GetCombo()->findData(QStringLiteral("de"));
    choose.GetCombo()->setCurrentIndex(german);
    // Setting the index from code does not emit activated(), which QComboBox sends only when the
    // user picks an entry. The test sends it itself to stand for that pick.
    emit choose.GetCombo()->activated(german);
    choose.accept();
    EXPECT_EQ(m_App->GetDocLanguage(), QStringLiteral("de"));
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("Language"), QStringLiteral("Documentation")), QStringLiteral("de"));
    EXPECT_TRUE(m_App->GetDocDB().GetPath().endsWith(QStringLiteral("/Tarvello/Doc/de/docdb.csv")));
}

TEST_F(ShellDialogTest, DocumentationInstallationStartsTheUpdaterOnlyWhenTheShareIsFound)
{
    QDir().mkpath(m_Dir.filePath(QStringLiteral("media/a/b/kelvo_software_2026")));
    QDir().mkpath(m_Dir.filePath(QStringLiteral("media/kit")));
    // The search goes down through subfolders and matches the start of a folder name:
    // "kelvo_software" finds kelvo_software_2026 two levels below media. Case matters, and no
    // match gives an empty string.
    EXPECT_EQ(CDlgDocs::FindFolder(m_Dir.filePath(QStringLiteral("media")), QStringLiteral("kelvo_software")),
              m_Dir.filePath(QStringLiteral("media/a/b/kelvo_software_2026")));
    EXPECT_EQ(CDlgDocs::FindFolder(m_Dir.filePath(QStringLiteral("media")), QStringLiteral("KELVO_SOFTWARE")), QString());
    for (const bool withSource : {false, true}) {
        SCOPED_TRACE(withSource);
        settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Source Directory"),
                                     withSource ? m_Dir.filePath(QStringLiteral("media/kit/")) : QString());
        // Declared before the dialog, because the runner given to the dialog keeps a reference to
        // it and the dialog is destroyed first.
        std::vector<QStringList> runs;
        CDlgDocs dialog;
        // The runner takes the place of a real program start: it notes the arguments and reports
        // success.
        dialog.SetProgramRunner([&](const QString& program, const QStringList& arguments) {
            EXPECT_TRUE(program.endsWith(QStringLiteral("/morvady")));
            runs.push_back(arguments);
            return true;
        });
        dialog.Init(1);
        EXPECT_EQ(dialog.IsShareFound(), withSource);
        EXPECT_EQ(dialog.GetItem(CDlgDocs::IDC_CHECKINSTALL)->isVisibleTo(&dialog), withSource);
        dialog.accept();
        // With the share found there is exactly one start, with "DocInstall" as its only argument.
        // Without it accept() starts nothing.
        EXPECT_EQ(runs, withSource ? std::vector<QStringList>{{QStringLiteral("DocInstall")}} : std::vector<QStringList>{});
    }
}

// A catalogue that names no instrument firmware says so as the other lines do, not with the
// bare frame of a firmware text.
TEST_F(ShellDialogTest, AboutShowsADashForACatalogueWithoutInstrumentFirmware)
{
    SetSwitches({QStringLiteral("4.6.1.0"), QStringLiteral("EU")});
    EXPECT_EQ(CAboutDlg::InformationText().split(QStringLiteral("\r\n")).value(5),
              QStringLiteral("Compatible version of Kordel: -"));
    auto* kordel = static_cast<CDB_MultiString*>(MakeObject(Catalogue(), RootTable(Catalogue(), QStringLiteral("VERSION_INFO_TAB")),
                                                            QStringLiteral("CDB_MultiString"), QStringLiteral("KORDEL_COMPATIBIL")));
    kordel->SetString(0, QStringLiteral("1"));
    kordel->SetString(1, QStringLiteral("STD"));
    // The texts of the object are joined by a blank and put behind the fixed "QK**." frame, so "1"
    // and "STD" read as "QK**.1 STD".
    EXPECT_EQ(CAboutDlg::InformationText().split(QStringLiteral("\r\n")).value(5),
              QStringLiteral("Compatible version of Kordel: QK**.1 STD"));
}

TEST_F(ShellDialogTest, AboutShowsTheVersionAndTheInformationBlock)
{
    SetSwitches({QStringLiteral("4.6.1.0"), QStringLiteral("EU")});
    auto* kordel = static_cast<CDB_MultiString*>(MakeObject(Catalogue(), RootTable(Catalogue(), QStringLiteral("VERSION_INFO_TAB")),
                                                            QStringLiteral("CDB_MultiString"), QStringLiteral("KORDEL_COMPATIBIL")));
    kordel->SetString(0, QStringLiteral("3.1"));
    kordel->SetString(1, QStringLiteral("3.2"));
    RegisterModuleVersion(QStringLiteral("Tarvello"), 4, 2, 13, 1);
    EXPECT_EQ(CAboutDlg::VersionText(), QStringLiteral("v4.2.13.1"));
    // Taken out again so that the registered version does not reach a later test.
    UnregisterModuleVersion(QStringLiteral("Tarvello"));

    // A default-constructed QLocale is a copy of the current default. It is put back after each
    // loop, since the default holds for the whole process.
    const QLocale old;
    const struct {
        const char* installed;
        const char* shown;
    } dates[] = {{"12/31/2015", "31/12/2015"}, {"yesterday", "-"}, {"", "-"}};
    // The installation date is stored month first whatever the locale: 12/31/2015 shows as
    // 31/12/2015 under all three. A text that is no date, or none at all, gives a dash.
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
                                 QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        for (const auto& d : dates) {
            settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Installation Date"), QLatin1String(d.installed));
            EXPECT_TRUE(CAboutDlg::InformationText().startsWith(QStringLiteral("Installation date: ") + QLatin1String(d.shown) + QStringLiteral("\r\n")))
                << d.installed << " " << qPrintable(locale.name());
        }
    }
    QLocale::setDefault(old);
    // The last update is shown as stored when it reads as a date of the user's locale.
    ASSERT_TRUE(settings::WriteKeyValue(m_App->UpdaterSectionKey(), QStringLiteral("Last Update"), QStringLiteral("not a date")));
    const QStringList lines = CAboutDlg::InformationText().split(QStringLiteral("\r\n"));
    // Fatal on purpose, as the lines are read by index below.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[1], QStringLiteral("Last update: -"));
    EXPECT_EQ(lines[2], QStringLiteral("DB area: EU"));
    EXPECT_EQ(lines[3], QStringLiteral("DB version: 4.6.1.0"));
    EXPECT_EQ(lines[4], QStringLiteral("Vantrix available software version: -")); // no file list
    EXPECT_EQ(lines[5], QStringLiteral("Compatible version of Kordel: QK**.3.1 3.2"));
    // What the updater writes (day first) reads back in every locale, the C locale's month-first
    // form included; another locale's form of a date still reads.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                 QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        // 28 cannot be a month, so this date reads only with the day first, even where the locale
        // puts the month first.
        ASSERT_TRUE(settings::WriteKeyValue(m_App->UpdaterSectionKey(), QStringLiteral("Last Update"), QStringLiteral("28/12/2026")));
        EXPECT_EQ(CAboutDlg::InformationText().split(QStringLiteral("\r\n"))[1], QStringLiteral("Last update: 28/12/2026"))
            << qPrintable(locale.name());
    }
    QLocale::setDefault(old);
    // The locale's long form is read back too and shown in the fixed day-first form with leading
    // zeros: 7 March 2026 becomes 07/03/2026.
    const QString today = QLocale().toString(QDate(2026, 3, 7), QLocale::LongFormat);
    ASSERT_TRUE(settings::WriteKeyValue(m_App->UpdaterSectionKey(), QStringLiteral("Last Update"), today));
    EXPECT_EQ(CAboutDlg::InformationText().split(QStringLiteral("\r\n"))[1], QStringLiteral("Last update: 07/03/2026"));

    CAboutDlg dialog;
    EXPECT_TRUE(NotBlank(dialog));
}

// The updater asks for the release notes where it keeps its settings: the start-up shows them
// once from there and clears the request there.
TEST_F(ShellDialogTest, TheReleaseNotesShowOnceWhenTheUpdaterAsksForThem)
{
    const QString help = GetDocumentsFolder() + QStringLiteral("/Tarvello/Help");
    ASSERT_TRUE(QDir().mkpath(help));
    QFile page(help + QStringLiteral("/NewIn.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>What's new</h1></body></html>");
    page.close();
    // The profile's own entry says 0 while the updater's key says 1, so the notes show only if the
    // request is read from the updater's key.
    settings::WriteProfileInt(QStringLiteral("Morvady"), QStringLiteral("Show NewIn"), 0);
    // As Morvady writes it after an update.
    ASSERT_TRUE(settings::WriteKeyValue(m_App->UpdaterSectionKey(), QStringLiteral("Show NewIn"), QStringLiteral("1")));
    int shown = 0;
    // ShowWhatsNew() blocks in the viewer's own event loop, so the closing has to be queued before
    // the call. The timer fires once that loop runs, counts the window and rejects it.
    const auto closeViewer = [&] {
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ++shown;
                static_cast<QDialog*>(w)->reject();
            }
        });
    };
    closeViewer();
    EXPECT_TRUE(m_App->ShowWhatsNew(true));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(settings::ReadKeyValue(m_App->UpdaterSectionKey(), QStringLiteral("Show NewIn")).value_or(QString()),
              QStringLiteral("0"));
    // No closing is queued for this call, because it has to return without opening a window now
    // that the request is cleared.
    EXPECT_FALSE(m_App->ShowWhatsNew(true));
    EXPECT_EQ(shown, 1);
    // Saved by a worker, so that the window does not wait for the disk: the file has it soon.
    const auto saved = [] {
        QFile f(settings::FilePath());
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("Show NewIn=0");
    };
    // Looks at the file up to 100 times, 20 ms apart, so it waits about two seconds at most.
    for (int i = 0; i < 100 && !saved(); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(saved()) << settings::FilePath().toStdString();
}

TEST_F(ShellDialogTest, AboutReadsTheVantrixVersionOfAppBin)
{
    // The file list lies in a folder named by the sub-language key, so the path is built from the
    // application's current key.
    const QString folder = GetDocumentsFolder() + QStringLiteral("/Tarvello/vantrix/") + m_App->GetSubLanguageKey();
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto write = [&](const QString& lines) {
        QFile f(folder + QStringLiteral("/hft-vantrix.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes the text as UTF-16 in the machine's byte order, two bytes for each code unit and
        // without a byte order mark. Each call replaces the whole file.
        f.write(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2);
    };
    const QString tail = QStringLiteral(";12;1.0.0;01/01/2020-00:00:00;99.99.99;00000000;\r\n");
    // A list that names only fw.bin gives no version, although that entry has one: the dialog
    // looks for the APP.BIN entry.
    write(QStringLiteral("fw.bin;$DOCUMENTS\\Tarvello\\vantrix\\fw.bin;1.0.0") + tail);
    EXPECT_TRUE(CAboutDlg::InformationText().contains(QStringLiteral("Vantrix available software version: -\r\n")));
    write(QStringLiteral("APP.BIN;$DOCUMENTS\\Tarvello\\vantrix\\APP.BIN;2.1.3.4") + tail);
    // The version is the third field of the APP.BIN entry. The line end belongs to the expected
    // text, so a longer version would not pass.
    EXPECT_TRUE(CAboutDlg::InformationText().contains(QStringLiteral("Vantrix available software version: 2.1.3.4\r\n")));
}
