// The maintainers' reports: the filter view of the catalogue, and the documentation cross-check
// of one language's documentation tree, built in a temporary folder.

#include "app_support.h"

#include "app/maintreports.h"
#include "catalogue/actuator.h"
#include "catalogue/catalogue_compile.h"
#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/readreport.h"

namespace {

// A report's expected bytes: UTF-16LE without byte-order mark, each LF preceded by a CR.
QByteArray ReportBytes(QString text)
{
    // The text must come in with bare line feeds; one that already had carriage returns would get
    // them twice.
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    QByteArray bytes;
    for (QChar c : text) {
        // The low byte goes first whatever the machine's own order, so "T" becomes 54 00 in
        // hexadecimal.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The header has no line break at its end. In this report each product line brings its own break
// in front, so the file does not end with one.
const QString kFilterHeader =
    QStringLiteral("Table;NameID[From-To];TypeID;FamilyID;ConnectionID;VersionID;PN;SizeID[From-To];ProdPicID;d.;a.;h.;p.");

// The fixture builds small catalogues in which a product differs from the others only where a test
// says so. The default values are thus what makes products fold, and a new test has to change one
// of them to open another group.
class MaintenanceReports : public AppDataTest {
protected:
    void SetUp() override
    {
        AppDataTest::SetUp();
        m_pSizes = RootTable(Catalogue(), QStringLiteral("SIZE_TAB"));
    }
    // A size whose key is its number (DN_15 has the key 15).
    QString Size(int key)
    {
        const QString ID = QStringLiteral("DN_%1").arg(key);
        // A size is made on first use and shared afterwards, so many products can ask for size 15
        // without a second object of the same ID.
        if (!Catalogue().Get(ID).MP) {
            auto* size = static_cast<CDB_StringID*>(MakeObject(Catalogue(), m_pSizes, QStringLiteral("CDB_StringID"), ID));
            // The key is kept as text. It is the number the size range goes by, and not the ID or
            // the order of making.
            size->SetID1(QString::number(key));
        }
        return ID;
    }
    // A catalogue product of the table, alike with every other made here unless changed; size
    // key 0 gives none.
    CDB_KelProduct* Product(const QString& tableID, const QString& ID, int sizeKey)
    {
        auto* p = static_cast<CDB_KelProduct*>(
            MakeObject(Catalogue(), RootTable(Catalogue(), tableID), QStringLiteral("CDB_KelProduct"), ID));
        // Name and picture follow the ID and so differ for each product. They do not keep products
        // apart in the filter view, and they let an expected line show which product supplied each
        // end and the picture.
        p->SetName(ID + QStringLiteral(" name"));
        p->SetTypeID(QStringLiteral("TYP"));
        p->SetFamilyID(QStringLiteral("FAM"));
        p->SetConnectID(QStringLiteral("CONN"));
        p->SetVersionID(QStringLiteral("VER"));
        p->SetProdImgID(QStringLiteral("PIC_") + ID);
        // Without a size the product still joins its group but has no say in the range.
        if (sizeKey > 0)
            p->SetSizeID(Size(sizeKey));
        return p;
    }
    QString FilterView()
    {
        const QString path = m_Dir.path() + QStringLiteral("/FilterView.txt");
        EXPECT_TRUE(WriteFilterView(Catalogue(), path));
        const QByteArray bytes = ReadFileBytes(path);
        // fromUtf16 counts 16-bit units, hence half the number of bytes. The carriage returns stay
        // in the text, so an expectation compared with it spells them out.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    }

    CTable* m_pSizes = nullptr;
};

TEST_F(MaintenanceReports, FilterViewFoldsAlikeProductsIntoOneLineWithTheirSizeRange)
{
    // Five alike products whose size keys 3 to 7 do not follow their IDs.
    const int keys[] = {5, 3, 7, 4, 6};
    // The keys go to V1 to V5 in turn. The smallest, 3, lands on V2 and the largest, 7, on V3,
    // which gives the name range from V2 to V3. The picture is that of V5, the last product of the
    // group.
    for (int i = 0; i < 5; ++i)
        Product(QStringLiteral("VALVE_TAB"), QStringLiteral("V%1").arg(i + 1), keys[i]);
    // The report shows the table's name and not its ID.
    static_cast<CTable*>(Catalogue().Get(QStringLiteral("VALVE_TAB")).MP)->SetName(QStringLiteral("Valves"));
    const QString path = m_Dir.path() + QStringLiteral("/FilterView.txt");
    ASSERT_TRUE(WriteFilterView(Catalogue(), path));
    EXPECT_EQ(ReadFileBytes(path),
              ReportBytes(kFilterHeader + QStringLiteral("\nValves;[V2 name - V3 name];TYP;FAM;CONN;VER;;[DN_3 - DN_7];PIC_V5;0;1;0;0")));
}

TEST_F(MaintenanceReports, FilterViewOpensAGroupPerDifferenceAndNamesTheLastProductsTable)
{
    // A: alike across two tables; the no-size one never sets an end; B differs in priority
    // only; C is deleted and hidden; the last group has its line too.
    Product(QStringLiteral("T1_TAB"), QStringLiteral("A1"), 20);
    // No size, so this product may become neither end of the range, not even as a smallest value
    // of 0.
    Product(QStringLiteral("T1_TAB"), QStringLiteral("A2"), 0);
    Product(QStringLiteral("T1_TAB"), QStringLiteral("A3"), 15);
    Product(QStringLiteral("T1_TAB"), QStringLiteral("B1"), 25)->SetPriorityLevel(2);
    // A4 joins the group of A1 although B1 lies between them and its table is another. A product
    // is therefore compared with the groups already open and not just with its neighbour. The
    // range then runs from A3 with 15 to A4 with 32.
    Product(QStringLiteral("T2_TAB"), QStringLiteral("A4"), 32);
    CDB_KelProduct* c = Product(QStringLiteral("T2_TAB"), QStringLiteral("C1"), 0);
    c->SetDeleted(true);
    c->SetHidden(true);
    static_cast<CTable*>(Catalogue().Get(QStringLiteral("T1_TAB")).MP)->SetName(QStringLiteral("Table one"));
    static_cast<CTable*>(Catalogue().Get(QStringLiteral("T2_TAB")).MP)->SetName(QStringLiteral("Table two"));
    // The lines stand in the order in which the groups were opened. The last four columns are
    // deleted, available, hidden and priority, so C1 ends in 1;1;1;0. With no size in its group,
    // its size range is empty while both name ends are its own.
    EXPECT_EQ(FilterView(), kFilterHeader + QStringLiteral("\r\nTable two;[A3 name - A4 name];TYP;FAM;CONN;VER;;[DN_15 - DN_32];PIC_A4;0;1;0;0"
                                                           "\r\nTable one;[B1 name - B1 name];TYP;FAM;CONN;VER;;[DN_25 - DN_25];PIC_B1;0;1;0;2"
                                                           "\r\nTable two;[C1 name - C1 name];TYP;FAM;CONN;VER;;[ - ];PIC_C1;1;1;1;0"));
}

TEST_F(MaintenanceReports, ProductsAreAlikeOnlyWhenEveryFoldedValueIsEqual)
{
    // Each case changes a single value, so a comparison that forgot this value fails under its own
    // name.
    const struct {
        const char* what;
        std::function<void(CDB_KelProduct&)> change;
    } cases[] = {
        {"type", [](CDB_KelProduct& p) { p.SetTypeID(QStringLiteral("TYP_2")); }},
        {"family", [](CDB_KelProduct& p) { p.SetFamilyID(QStringLiteral("FAM_2")); }},
        {"connection", [](CDB_KelProduct& p) { p.SetConnectID(QStringLiteral("CONN_2")); }},
        {"version", [](CDB_KelProduct& p) { p.SetVersionID(QStringLiteral("VER_2")); }},
        {"deleted", [](CDB_KelProduct& p) { p.SetDeleted(true); }},
        {"available", [](CDB_KelProduct& p) { p.SetAvailable(false); }},
        {"hidden", [](CDB_KelProduct& p) { p.SetHidden(true); }},
        {"priority", [](CDB_KelProduct& p) { p.SetPriorityLevel(1); }},
    };
    CDB_KelProduct* base = Product(QStringLiteral("T_TAB"), QStringLiteral("BASE"), 15);
    // Another ID, name, picture and size, and still alike: none of these takes part in the
    // comparison.
    CDB_KelProduct* same = Product(QStringLiteral("T_TAB"), QStringLiteral("SAME"), 20);
    EXPECT_TRUE(AreProductsAlike(*base, *same));
    int n = 0;
    for (const auto& c : cases) {
        // A fresh product for each case keeps the changes from adding up. It has the size of the
        // base product, so the changed value is the one difference that can count.
        CDB_KelProduct* p = Product(QStringLiteral("T_TAB"), QStringLiteral("OTHER%1").arg(++n), 15);
        c.change(*p);
        EXPECT_FALSE(AreProductsAlike(*base, *p)) << c.what;
    }
}

// ---- The documentation cross-check ------------------------------------------------------

class DocCrossCheck : public MaintenanceReports {
protected:
    // Builds one small catalogue and file tree that serves both directions of the check: documents
    // without a file, and files without a document. A change to one entry can therefore alter the
    // expected text of several tests.
    void SetUp() override
    {
        MaintenanceReports::SetUp();
        // The closing slash is needed, because folder and file names are appended to the root
        // directly.
        m_Root = m_Dir.path() + QStringLiteral("/doc/");
        CTable* tree = RootTable(Catalogue(), QStringLiteral("DOCTREE_TAB"));
        m_pCat = static_cast<CTable*>(MakeObject(Catalogue(), tree, QStringLiteral("CTable"), QStringLiteral("DOC_CAT_TAB")));
        m_pQrs = static_cast<CTable*>(MakeObject(Catalogue(), tree, QStringLiteral("CTable"), QStringLiteral("DOC_QRS_TAB")));
        Doc(m_pCat, "DOC_TEN", "ten.pdf");       // missing in both languages, referred to by ten products
        Doc(m_pCat, "DOC_FOUR", "four.pdf");     // only with four characters before ".pdf"
        Doc(m_pCat, "DOC_ONLYEN", "onlyen.pdf"); // only in "en"
        Doc(m_pCat, "DOC_DE", "sub\\local.pdf"); // in the language's folder; its folder is dropped
        Doc(m_pCat, "DOC_TWO", "two.pdf");       // names one of two files of its short name
        Doc(m_pCat, "DOC_NONAME", "");           // no file name: checked, no line
        Doc(m_pQrs, "DOC_QRS", "quick.pdf");     // a missing quick-reference sheet
        Doc(m_pQrs, "DOC_ACT", "drive.pdf");     // an actuator's sheet, missing
        Doc(m_pQrs, "DOC_HIDDEN", "gone.pdf");   // referred to by an unavailable product only
        // The number is padded to two digits, P01 to P10, so the order by ID is also the order by
        // number. P01 is then the first product to refer to the document of ten.
        for (int i = 1; i <= 10; ++i)
            Product(QStringLiteral("PROD_TAB"), QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), 15)
                ->SetCatFileID(QStringLiteral("DOC_TEN"));
        // P01 now refers to two documents and gets a line for each, the catalogue sheet before the
        // quick-reference sheet.
        static_cast<CDB_KelProduct*>(Catalogue().Get(QStringLiteral("P01")).MP)->SetQrsFileID(QStringLiteral("DOC_QRS"));
        Product(QStringLiteral("PROD_TAB"), QStringLiteral("P11"), 15)->SetCatFileID(QStringLiteral("DOC_FOUR"));
        Product(QStringLiteral("PROD_TAB"), QStringLiteral("P12"), 15)->SetCatFileID(QStringLiteral("DOC_ONLYEN"));
        Product(QStringLiteral("PROD_TAB"), QStringLiteral("P13"), 15)->SetCatFileID(QStringLiteral("DOC_DE"));
        // NO_ID names no document in the catalogue. Such a reference is passed over without a
        // line.
        Product(QStringLiteral("PROD_TAB"), QStringLiteral("P14"), 15)->SetCatFileID(QStringLiteral("NO_ID"));
        Product(QStringLiteral("PROD_TAB"), QStringLiteral("P15"), 15)->SetCatFileID(QStringLiteral("DOC_NONAME"));
        CDB_KelProduct* hidden = Product(QStringLiteral("PROD_TAB"), QStringLiteral("P16"), 15);
        hidden->SetQrsFileID(QStringLiteral("DOC_HIDDEN"));
        // An unavailable product is not checked, so its missing sheet does not appear in the
        // report.
        hidden->SetAvailable(false);
        // Walked after PROD_TAB: the document of ten is already checked.
        auto* actuator = static_cast<CDB_Actuator*>(MakeObject(Catalogue(), RootTable(Catalogue(), QStringLiteral("ZACT_TAB")),
                                                               QStringLiteral("CDB_Actuator"), QStringLiteral("ACT1")));
        // The field is set by a text of class, field and value. The assertion stops the setup if
        // the text is not accepted, since the actuator's line would otherwise be absent for the
        // wrong reason.
        ASSERT_TRUE(actuator->SetKeyValue(QStringLiteral("CDB_Actuator::CatFileID=DOC_TEN")));
        ASSERT_TRUE(actuator->SetKeyValue(QStringLiteral("CDB_Actuator::QrsFileID=DOC_ACT")));

        // A shipped name is the document's short name, three characters such as "_de", and ".pdf".
        // The tree holds one file for each odd case: a four-character ending, a leading
        // underscore, a short name used twice, a file that is no PDF and one that exists only in
        // English.
        for (const char* file : {"de/cat/four_dee.pdf", "de/cat/local_de.pdf", "de/cat/orphan_de.pdf", "de/cat/_lead.pdf",
                                 "de/cat/two_de.pdf", "de/cat/two_fr.pdf", "de/cat/readme.txt", "en/cat/onlyen_en.pdf"})
            Ship(QLatin1String(file));
    }
    void Doc(CTable* table, const char* ID, const char* file)
    {
        auto* doc = static_cast<CDB_Doc*>(MakeObject(Catalogue(), table, QStringLiteral("CDB_Doc"), QLatin1String(ID)));
        // String 0 of a document is its ID and string 1 its file name.
        doc->SetString(0, QLatin1String(ID));
        doc->SetString(1, QLatin1String(file));
    }
    void Ship(const QString& relative)
    {
        // The folders are made on demand, as writing a file does not create them here.
        QDir().mkpath(QFileInfo(m_Root + relative).absolutePath());
        ASSERT_TRUE(WriteFileBytes(m_Root + relative, "%PDF"));
    }
    QByteArray Report(const char* name) const { return ReadFileBytes(m_Root + QLatin1String(name)); }

    QString m_Root;
    CTable* m_pCat = nullptr;
    CTable* m_pQrs = nullptr;
};

TEST_F(DocCrossCheck, MissingFilesAreReportedOnceUnderTheirFirstProductAndAppended)
{
    const QString en = m_Root + QStringLiteral("en/");
    // P01 comes first with its two documents, then P11, then the actuator, whose reference to
    // DOC_TEN adds no second line. P12 is absent because its file exists in English, and P13
    // because local_de.pdf is found once the entry's folder is dropped. The question marks stand
    // for the three characters before ".pdf", so four_dee.pdf does not fit. The single arg() call
    // fills all four places marked %1.
    const QString lines = QStringLiteral("de;\\cat\\;P01;DOC_TEN;Not Found;%1cat/ten???.pdf\n"
                                         "de;\\qrs\\;P01;DOC_QRS;Not Found;%1qrs/quick???.pdf\n"
                                         "de;\\cat\\;P11;DOC_FOUR;Not Found;%1cat/four???.pdf\n"
                                         "de;\\qrs\\;ACT1;DOC_ACT;Not Found;%1qrs/drive???.pdf\n")
                              .arg(en);
    const QString header = QStringLiteral("Language;Type;Product ID;Doc ID;en;filename\n");
    ASSERT_TRUE(ListMissingDocFiles(Catalogue(), m_Root, QStringLiteral("de")));
    EXPECT_EQ(Report("DocDBMissingFiles.txt"), ReportBytes(header + lines));
    // A second run appends without a second header.
    ASSERT_TRUE(ListMissingDocFiles(Catalogue(), m_Root, QStringLiteral("de")));
    // The header belongs to a new file only. The lines are added again even though they are the
    // same, so the report is a log of runs and not a set of findings.
    EXPECT_EQ(Report("DocDBMissingFiles.txt"), ReportBytes(header + lines + lines));
}

TEST_F(DocCrossCheck, FilesWithoutEntryAreReportedByShortNameAndAppended)
{
    // four_dee, local_de and the first two_ are named by entries; the rest is reported in
    // the folder's order, a name whose only '_' comes first uncut.
    const QString lines = QStringLiteral("de;_lead.pdf\nde;orphan\nde;two\n");
    // A file is cut at its underscore before the comparison: orphan_de.pdf becomes "orphan", which
    // no entry names. Two files shorten to "two" but one entry can account for only one of them,
    // so the other is listed. The text file and the English folder add nothing.
    ASSERT_TRUE(ListDocFilesWithoutEntry(Catalogue(), m_Root, QStringLiteral("de")));
    EXPECT_EQ(Report("DocDBMissingDBEntry.txt"), ReportBytes(QStringLiteral("Language;filename\n") + lines));
    ASSERT_TRUE(ListDocFilesWithoutEntry(Catalogue(), m_Root, QStringLiteral("de")));
    // As with the other report, the second run adds its lines and no header.
    EXPECT_EQ(Report("DocDBMissingDBEntry.txt"), ReportBytes(QStringLiteral("Language;filename\n") + lines + lines));
}

TEST_F(DocCrossCheck, ALanguageCodeThatIsNoPlainNameIsNotSearched)
{
    // The code becomes part of a path. Empty text, the parent folder and names with either kind of
    // slash would lead out of the language's own folder, so both reports refuse them.
    for (const char* language : {"", "..", "../de", "de/..", "a/b", "a\\b"}) {
        EXPECT_FALSE(IsPlainLanguageCode(QLatin1String(language))) << language;
        EXPECT_FALSE(ListMissingDocFiles(Catalogue(), m_Root, QLatin1String(language))) << language;
        EXPECT_FALSE(ListDocFilesWithoutEntry(Catalogue(), m_Root, QLatin1String(language))) << language;
    }
    // The refusal comes before a report is begun: not even a file with just the header is left
    // behind.
    EXPECT_FALSE(QFileInfo::exists(m_Root + QStringLiteral("DocDBMissingFiles.txt")));
    EXPECT_FALSE(QFileInfo::exists(m_Root + QStringLiteral("DocDBMissingDBEntry.txt")));
    // A hyphen is allowed, so regional codes pass.
    EXPECT_TRUE(IsPlainLanguageCode(QStringLiteral("en-GB")));
}

TEST_F(DocCrossCheck, TheApplicationWritesBothReportsIntoTheRootItIsGiven)
{
    ASSERT_TRUE(m_App->CrossVerifyDocDB(QStringLiteral("de"), m_Root));
    // The beginnings are enough here, as the lines themselves are covered by the tests of the two
    // functions.
    EXPECT_TRUE(Report("DocDBMissingFiles.txt").startsWith(ReportBytes(QStringLiteral("Language;Type;"))));
    EXPECT_TRUE(Report("DocDBMissingDBEntry.txt").startsWith(ReportBytes(QStringLiteral("Language;filename\n"))));
    // The code is checked on this way in as well, and the refusal reaches the caller as false.
    EXPECT_FALSE(m_App->CrossVerifyDocDB(QStringLiteral("../de"), m_Root));
}

// ---- The application object's catalogue outputs ------------------------------------------

TEST_F(MaintenanceReports, InstrumentDatabaseHoldsTheInstrumentsObjectsAndKeepsAutosave)
{
    // The instrument knows one size, its table and the root table.
    Catalogue().Get(Size(15)).MP->SetExistInInstrument(true);
    // The table and the root are marked along with the size.
    m_pSizes->SetExistInInstrument(true);
    Catalogue().GetpRootTable()->SetExistInInstrument(true);
    // This size is made but not marked, so it must be absent from the written subset.
    Size(20);
    ASSERT_TRUE(QDir().mkpath(m_App->GetProgramFolder() + QStringLiteral("DATA")));
    const QString path = m_App->GetProgramFolder() + QStringLiteral("DATA/KELDB.xdb");
    // Autosave is switched on first, so the checks after a good and a failed write can show that
    // it is on again in both cases.
    m_App->SetAutoSave(true);
    ASSERT_TRUE(m_App->WriteInstrumentDatabase());
    EXPECT_TRUE(m_App->IsAutoSave());
    // The file is loaded into a database of its own, so the checks see what was written and not
    // the catalogue in memory.
    CDataBase subset;
    ASSERT_TRUE(subset.LoadFile(path));
    EXPECT_TRUE(subset.Get(QStringLiteral("DN_15")).MP);
    EXPECT_FALSE(subset.Get(QStringLiteral("DN_20")).MP);
    // A folder in the file's place: false, autosave still on, the folder left.
    ASSERT_TRUE(QFile::remove(path));
    // A folder under the file's name makes the write fail without any change to access rights.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(m_App->WriteInstrumentDatabase());
    EXPECT_TRUE(m_App->IsAutoSave());
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(MaintenanceReports, ChartControlIsAvailableWithoutAnyFile)
{
    // The folder's entries are compared before and after, which proves that the registration
    // neither needs a file placed there nor leaves one.
    const QStringList before = QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_TRUE(m_App->RegisterChartControl());
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

} // namespace
