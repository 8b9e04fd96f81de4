// The ribbon's lists on the real frame: the product-category gallery by the regional switches,
// the unit, language and redundancy combos, the choice of the language and the user guide; and
// what the Home combos show a person.

#include "app_support.h"

#include "platform/ui/desktopopen.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QToolButton>

namespace {


// Both images as the same format, for a pixel comparison.
QImage Normalised(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

} // namespace

// Fills the one gallery again for each set of switches and compares items, pictures, tips and
// captions with the case.
TEST_F(RibbonFrameTest, TheGalleryOffersTheCategoriesOfTheRegionalSwitches)
{
    // Hubs need their scheme pictures beside the program.
    ASSERT_TRUE(QDir().mkpath(m_App->GetProgramFolder() + "OSTRELL"));
    ASSERT_TRUE(WriteFileBytes(m_App->GetProgramFolder() + "OSTRELL/manifest.txt", "# none\n"));
    const QStringList everything = {"AirVSep Used=true", "PressMaint Used=true", "DpC Used=true",    "PICv Used=true",
                                    "DpCBCV Used=true",  "Cv Used=true",         "Cv Family=brazil", "ShutOffV Used=true",
                                    "Hub Used=true",     "Trv Used=true"};
    const struct {
        const char* name;
        QStringList switches;
        // The expected categories in display order, which is not the order of their numbers. Each
        // number also picks the picture in list 13, and tips runs parallel to this list.
        QList<long> keys;
        QList<int> tips;
        QList<int> captions; // 0: a group without caption
    } cases[] = {
        {"every switch off", {}, {0, 3}, {22577, 22581}, {0}},
        {"every switch on, control valves of the family brazil",
         everything,
         {8, 9, 0, 1, 3, 6, 10, 5, 11, 7, 2},
         {23927, 24010, 22577, 22578, 22581, 22982, 24643, 22762, 24669, 22579, 22580},
         {23145, 23146, 23147}},
        {"control valves of another family", {"Cv Used=true", "Cv Family=Europe"}, {0, 3, 4}, {22577, 22581, 22762}, {23146}},
        {"separators alone", {"AirVSep Used=true"}, {8, 0, 3}, {23927, 22577, 22581}, {23145, 0}},
        {"radiator valves alone", {"Trv Used=true"}, {0, 3, 2}, {22577, 22581, 22580}, {0, 23147}},
        {"pressure-independent valves caption the middle group", {"PICv Used=true"}, {0, 3, 6}, {22577, 22581, 22982}, {23146}},
    };
    const CImageList* list13 = m_Images->GetImageList(13);
    ASSERT_TRUE(list13);
    CMFCRibbonGalleryEx* gallery = m_Frame->GetRibbonProductGallery();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetRegionalSwitches(c.switches);
        m_Frame->FillProductGallery();
        // Each fill has to replace the former items, as the expected count does not grow from case
        // to case. It is also the bound for the indexes into keys and tips.
        ASSERT_EQ(gallery->GetCount(), c.keys.size());
        for (int i = 0; i < gallery->GetCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(gallery->GetItemCategory(i), c.keys[i]);
            EXPECT_EQ(gallery->GetItemButton(i)->toolTip(), Text(c.tips[i]));
            // The item shows image n of list 13, n its category.
            EXPECT_EQ(Normalised(gallery->GetItemButton(i)->icon().pixmap(list13->GetImageSize()).toImage()),
                      Normalised(list13->GetImage(int(c.keys[i]))));
        }
        // One index past the end gives 0, which is a real category as well, so an index has to be
        // checked against the count and not by this result.
        EXPECT_EQ(gallery->GetItemCategory(gallery->GetCount()), 0);
        // Groups without items are left out: separators alone give two groups, the first with its
        // caption and the middle one without.
        ASSERT_EQ(gallery->GetGroupCount(), c.captions.size());
        for (int g = 0; g < gallery->GetGroupCount(); ++g)
            EXPECT_EQ(gallery->GetGroupName(g), c.captions[g] ? Text(c.captions[g]) : QString()) << g;
    }
}

TEST_F(RibbonFrameTest, WithoutImageList13TheGalleryStaysEmpty)
{
    QList<SImageListDesc> rows;
    for (const SImageListDesc& row : CRCImageManager::ProgramTable())
        if (row.id != 13)
            rows.append(row);
    // The frame is destroyed before its image manager is replaced; Rebuild then makes a frame with
    // the reduced lists.
    m_Frame.reset();
    m_Images = std::make_unique<CRCImageManager>(rows);
    Rebuild();
    EXPECT_EQ(m_Frame->GetRibbonProductGallery()->GetCount(), 0);
    EXPECT_EQ(m_Frame->GetRibbonProductGallery()->GetGroupCount(), 0);
}

TEST_F(RibbonFrameTest, TheUnitCombosListTheUnitsWithTheUsersSelected)
{
    CUnitDatabase& units = *GetUnitDB();
    // The units must be chosen before Rebuild, because the combos are expected to have them
    // selected once the frame is built.
    units.SetDefaultUnitIndex(PHYS_FLOW, 2);
    units.SetDefaultUnitIndex(PHYS_TEMP, 1);
    Rebuild();
    for (const auto& [id, quantity] : {std::pair{9001, int(PHYS_FLOW)}, std::pair{9002, int(PHYS_DIFFPRESS)}, std::pair{9003, int(PHYS_TEMP)}}) {
        SCOPED_TRACE(id);
        const auto* combo = Combo<CRibbonComboBox>(id);
        ASSERT_TRUE(combo);
        QStringList names;
        for (int i = 0; i < units.GetUnitCount(quantity); ++i)
            names.append(units.GetUnit(quantity, i).GetName());
        EXPECT_EQ(Items(combo), names);
        // Every item carries the quantity and not the unit's index; the index is the item's
        // position in the list.
        for (int i = 0; i < combo->GetCount(); ++i)
            EXPECT_EQ(combo->GetItemData(i), quantity);
        EXPECT_EQ(combo->GetCurSel(), units.GetDefaultUnitIndex(quantity));
    }
    // Compares with the number set above, so the test does not rest only on what the database says
    // of itself.
    EXPECT_EQ(Combo<CRibbonComboBox>(9001)->GetCurSel(), 2);
    // The database is reached through a global function, so the changed units would otherwise last
    // beyond this test.
    units.ResetDefaultUnits();
}

TEST_F(RibbonFrameTest, TheLanguageComboListsLanguagesByNumberWithTheOneInUseSelected)
{
    CKelDatabase& catalogue = *m_App->GetpTADB();
    auto* languages = dynamic_cast<CTable*>(catalogue.Get("LANG_TAB").MP);
    const struct {
        const char* name;
        const char* inUse;
        // Changes the catalogue before the combo is filled. Nothing undoes the change between
        // cases, so the case that adds objects comes last.
        std::function<void()> change;
        QStringList items;
        int selected;
    } cases[] = {
        {"by number", "en", [] {}, {"English", "Deutsch", "Francais"}, 0},
        {"the language in use, letter case ignored", "DE", [] {}, {"English", "Deutsch", "Francais"}, 1},
        {"a language not offered", "it", [] {}, {"English", "Deutsch", "Francais"}, 0},
        {"a first ID that is no number sorts as 0; the last match wins; other classes are skipped", "en",
         [&] {
             auto* e = static_cast<CDB_StringID*>(MakeObject(catalogue, languages, "CDB_StringID", "LANG_EN2"));
             // The ID "x1" counts as 0 and puts this entry in front of English. Both match "en" in
             // the second ID, at the indexes 0 and 1, and the later one is selected.
             e->SetString("English (GB)");
             e->SetID1("x1");
             e->SetID2("EN");
             static_cast<CDB_String*>(MakeObject(catalogue, languages, "CDB_String", "LANG_NOTE"))->SetString("note");
         },
         {"English (GB)", "English", "Deutsch", "Francais"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        settings::WriteProfileString("Language", "Language", c.inUse);
        ASSERT_TRUE(m_App->LoadRegionalSettings());
        auto* combo = Combo<CRibbonComboBox>(9011);
        // The same combo is filled in every case, so old items have to be removed first for the
        // list to match.
        m_Frame->FillLanguageCombo(combo);
        EXPECT_EQ(Items(combo), c.items);
        EXPECT_EQ(combo->GetCurSel(), c.selected);
    }
}

TEST_F(RibbonFrameTest, ChoosingAnotherLanguageAsksToRestartAndKeepsTheOneInUse)
{
    int restarts = 0;
    bool restartWorks = true;
    // Captures by reference, so each case can set the result through restartWorks and the calls
    // add up in restarts.
    m_Frame->SetRestartFunction([&] {
        ++restarts;
        return restartWorks;
    });
    m_Frame->show();
    // The elements take their commands' state once the loop runs.
    QApplication::processEvents();
    auto* combo = Combo<CRibbonComboBox>(9011);
    const auto choose = [&](const QString& text) {
        const int index = Items(combo).indexOf(text);
        // Leaves only the lambda when the text is missing; the checks of the case then still run.
        ASSERT_GE(index, 0) << qPrintable(text);
        combo->GetCombo()->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the test sends it itself.
        emit combo->GetCombo()->activated(index);
    };
    const struct {
        const char* name;
        const char* item;
        QList<int> answers;
        bool works;
        QList<int> boxes;
        const char* chosen;
        // A running total over the cases, not a number for each. The cases build on one another,
        // since the language chosen in one is the starting point of the next.
        int restarts;
        bool open;
    } cases[] = {
        {"the language in use does nothing", "English", {}, true, {}, "en", 0, true},
        {"No keeps the program in the old language", "Deutsch", {IDNO}, true, {23119}, "de", 0, true},
        {"the chosen one again does nothing", "Deutsch", {}, true, {}, "de", 0, true},
        {"Yes without a new copy keeps the window", "Francais", {IDYES}, false, {23119}, "fr", 1, true},
        {"Yes restarts and closes", "English", {IDYES}, true, {23119}, "en", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Boxes.clear();
        m_Answers.assign(c.answers.begin(), c.answers.end());
        restartWorks = c.works;
        choose(QString::fromLatin1(c.item));
        EXPECT_EQ(AskedIds(), c.boxes);
        EXPECT_EQ(m_App->GetChosenLanguage(), QLatin1String(c.chosen));
        // The language in use stays "en" throughout, while the question depends on the chosen one:
        // in the last case English is asked about although the program still runs in it.
        EXPECT_EQ(m_App->GetLanguage(), "en");
        EXPECT_EQ(restarts, c.restarts);
        EXPECT_EQ(m_Frame->isVisible(), c.open);
    }
}

TEST_F(RibbonFrameTest, TheRedundancyComboListsTheCataloguesChoices)
{
    CRibbonComboBox* combo = m_Frame->GetRibbonRedundancyCombo();
    EXPECT_EQ(Items(combo), (QStringList{"No redundancy", "Pumps"}));
    // The item data is the address of the catalogue's object, stored as an integer.
    EXPECT_EQ(combo->GetItemData(1), reinterpret_cast<qintptr>(m_App->GetpTADB()->Get("PM_RED_PUMP").MP));
    EXPECT_EQ(combo->GetCurSel(), 0);
}

TEST_F(FrameTest, WithoutCatalogueTablesTheLanguageAndRedundancyCombosStayAsTheyAre)
{
    CRibbonComboBox* redundancy = m_Frame->GetRibbonRedundancyCombo();
    EXPECT_EQ(redundancy->GetCount(), 0);
    redundancy->AddItem("kept");
    m_Frame->FillRedundancyCombo(redundancy);
    // Without the table the function returns before it touches the list, so the item added by hand
    // is still there.
    EXPECT_EQ(redundancy->GetCount(), 1);
    auto* language = dynamic_cast<CRibbonComboBox*>(m_Frame->GetRibbonBar()->FindByID(9011));
    language->AddItem("gone");
    m_Frame->FillLanguageCombo(language);
    // The language combo is emptied first and only then filled, so here the item added by hand is
    // lost.
    EXPECT_EQ(language->GetCount(), 0);
}

// Lays out guide files for each case and checks the path found, what is handed to the desktop and
// which message appears.
TEST_F(RibbonFrameTest, TheUserGuideIsFoundInTheLanguageInUseElseInEnglishAndOpenedByTheDesktop)
{
    const QString help = m_App->GetProgramFolder() + "documents/Tarvello/Help/";
    const auto guide = [&](const QString& language) { return help + language + "/Tarvello User Guide.pdf"; };
    QList<QUrl> opened;
    bool opens = true;
    // The opener refers to local variables of this test, so it has to be taken out again before
    // the test ends.
    SetDesktopOpener([&](const QUrl& url) {
        opened.append(url);
        return opens;
    });
    const struct {
        const char* name;
        QStringList guides;  // languages with a guide
        QStringList folders; // languages whose guide name is a folder
        const char* language;
        const char* found;   // empty: none
        bool opens;
        QList<int> boxes;
    } cases[] = {
        {"none", {}, {}, "de", "", true, {}},
        {"only in English", {"en"}, {}, "de", "en", true, {}},
        {"in the language in use", {"en", "de"}, {}, "de", "de", true, {}},
        {"a folder of the guide's name is no guide", {"en"}, {"de"}, "de", "en", true, {}},
        {"the desktop cannot open it", {"en"}, {}, "en", "en", false, {22215}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the guides of the case before, which could otherwise be found as a fallback.
        QDir(help).removeRecursively();
        for (const QString& language : c.guides) {
            ASSERT_TRUE(QDir().mkpath(help + language));
            ASSERT_TRUE(WriteFileBytes(guide(language), "%PDF-1.4\n"));
        }
        for (const QString& language : c.folders)
            ASSERT_TRUE(QDir().mkpath(guide(language)));
        settings::WriteProfileString("Language", "Language", c.language);
        ASSERT_TRUE(m_App->LoadRegionalSettings());
        const QString expected = *c.found ? guide(QLatin1String(c.found)) : QString();
        EXPECT_EQ(GetUserGuidePath(), expected);

        m_Boxes.clear();
        opened.clear();
        opens = c.opens;
        m_Frame->OnUserManual();
        // Without a guide nothing is opened and no message appears; a message comes only when the
        // desktop fails to open a guide that was found.
        EXPECT_EQ(opened, expected.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl::fromLocalFile(expected)});
        EXPECT_EQ(AskedIds(), c.boxes);
    }
    SetDesktopOpener({});
    // The ribbon's button runs it.
    EXPECT_TRUE(HasCommandHandler(m_Frame->FindCommand(9054)));
}

TEST_F(RibbonFrameTest, TheHomeCombosShowTheDefaultPipeSeriesAndTheUsersUnits)
{
    GetUnitDB()->SetDefaultUnitIndex(PHYS_FLOW, 1);
    Rebuild();
    // Started after Rebuild so that the pipe series combo shows the default of a new project.
    m_Doc->OnFileNew();
    m_Frame->resize(1400, 800);
    m_Frame->show();
    QApplication::processEvents();
    // What each combo shows, drawn as a person sees it, against a plain combo box that holds
    // only the text it should show.
    const auto rendered = [](QComboBox* box) { return Normalised(box->grab().toImage()); };
    const struct {
        int id;
        QString shown;
    } rows[] = {
        {9061, "Steel"},
        {9001, GetUnitDB()->GetUnit(PHYS_FLOW, 1).GetName()},
        {9002, GetUnitDB()->GetDefaultUnitName(PHYS_DIFFPRESS)},
        {9003, GetUnitDB()->GetDefaultUnitName(PHYS_TEMP)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        QComboBox* box = Combo<CRibbonComboBox>(r.id)->GetCombo();
        // A hidden combo could not be compared as a person sees it, so the test stops here.
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(box->currentText(), r.shown);
        // Shares the parent, and below the font and size of the real combo, so that the text is
        // the only thing left that could differ in the pictures.
        QComboBox reference(box->parentWidget());
        reference.addItem(r.shown);
        reference.setFont(box->font());
        reference.setFixedSize(box->size());
        reference.move(0, 0);
        reference.show();
        EXPECT_EQ(rendered(box), rendered(&reference));
        // Another text would show otherwise.
        reference.setItemText(0, r.shown + "x");
        // The counter-check: it shows that the comparison notices one more letter and that the
        // equality above is not just two blank pictures.
        EXPECT_NE(rendered(box), rendered(&reference));
    }
    GetUnitDB()->ResetDefaultUnits();
}
