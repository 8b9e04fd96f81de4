// The user tables a start adds, and the catalogue's regional switches.
#include "app_support.h"

#include "catalogue/catalogue_compile.h"
#include "catalogue/pagesetup.h"
#include "project/persistdata.h"

namespace {

// Returns the IDs of the table's direct children in the order the table holds them. A missing
// table, or an object that is no CTable, fails the cast and gives an empty list, so an empty
// result does not tell an absent table from an empty one.
QStringList ChildIDs(CDataBase& db, const QString& tableID)
{
    QStringList ids;
    if (auto* t = dynamic_cast<CTable*>(db.Get(tableID).MP))
        for (int i = 0; i < t->GetChildren().GetCount(); ++i)
            ids.append(t->GetChildren().At(i)->GetID());
    return ids;
}

// Makes the condition under the given table and writes its three temperatures straight into the
// object. The callers give kelvins that match the ID: in RAD_75_65_20 the 75 is 348.15 - 273.15.
// Nothing but the temperatures is set here.
CDB_RadNomCond* AddCondition(CDataBase& db, CTable* table, const QString& ID, double t0, double t1, double t2)
{
    auto* c = static_cast<CDB_RadNomCond*>(MakeObject(db, table, QStringLiteral("CDB_RadNomCond"), ID));
    c->m_dNomTemp[0] = t0, c->m_dNomTemp[1] = t1, c->m_dNomTemp[2] = t2;
    return c;
}

} // namespace

TEST_F(AppDataTest, ANewUserDatabaseGetsEveryTableWithItsDefaults)
{
    CTable* conditions = RootTable(Catalogue(), QStringLiteral("RADNOMCOND_TAB"));
    // The 75 condition is added before the 55 one, yet the user's table is expected to list 55
    // first: the children come in ID order, not in the order of their making.
    AddCondition(Catalogue(), conditions, QStringLiteral("RAD_75_65_20"), 348.15, 338.15, 293.15);
    AddCondition(Catalogue(), conditions, QStringLiteral("RAD_55_45_20"), 328.15, 318.15, 293.15);
    // The price switch decides the page fields: ORDER and TECHNICAL_LONG are expected only when
    // prices are used, the other two in both cases.
    const struct {
        const char* priceUsed;
        QStringList fields; // in ID order
    } cases[] = {
        {"true", {QStringLiteral("COMPLETE"), QStringLiteral("ORDER"), QStringLiteral("TECHNICAL_LONG"), QStringLiteral("TECHNICAL_SHORT")}},
        {"false", {QStringLiteral("COMPLETE"), QStringLiteral("TECHNICAL_SHORT")}},
    };
    for (const auto& c : cases) {
        // Each case needs a user database without tables, because existing ones are left as they
        // are and the second case would otherwise still show the first one's four fields.
        // ResetChanged then clears the mark, so that IsChanged below answers for
        // CreateMissingUserTables.
        ASSERT_TRUE(User().Init());
        User().ResetChanged();
        SetSwitches({QStringLiteral("4.6.1.0"), QStringLiteral("test"), QStringLiteral("Price Used=") + QLatin1String(c.priceUsed)});
        // The settings must be loaded before the tables are made, since the page fields depend on
        // the price switch read here.
        ASSERT_TRUE(m_App->LoadRegionalSettings());
        m_App->CreateMissingUserTables();

        EXPECT_TRUE(User().IsChanged());
        EXPECT_EQ(ChildIDs(User(), QStringLiteral("{ROOT_TABLE}")),
                  QStringList({QStringLiteral("GLOSSARY_TAB"), QStringLiteral("PAGE_FIELD_TAB"), QStringLiteral("PAGE_SETUP_TAB"),
                               QStringLiteral("RADNOMCOND_TAB"), QStringLiteral("VARIOUS_TAB")}));
        EXPECT_EQ(static_cast<CTable*>(User().Get(QStringLiteral("RADNOMCOND_TAB")).MP)->GetRawName(),
                  QStringLiteral("Radiator nominal conditions"));
        EXPECT_EQ(ChildIDs(User(), QStringLiteral("PAGE_FIELD_TAB")), c.fields) << c.priceUsed;
        auto* complete = dynamic_cast<CDB_PageField*>(User().Get(QStringLiteral("COMPLETE")).MP);
        ASSERT_TRUE(complete);
        EXPECT_EQ(complete->GetStoredText(), QStringLiteral("Complete"));
        EXPECT_TRUE(complete->GetField(epfFIRSTREF));
        auto* shortField = dynamic_cast<CDB_PageField*>(User().Get(QStringLiteral("TECHNICAL_SHORT")).MP);
        ASSERT_TRUE(shortField);
        EXPECT_EQ(shortField->GetStoredText(), QStringLiteral("Technical (short)"));

        // The gateway's parameters are told apart by position alone, so the count and each index
        // are checked: 0 and 1 hold the texts true and false, 4 holds 21, 7 holds 80, and the
        // others are present but empty.
        auto* gateway = dynamic_cast<CDB_MultiString*>(User().Get(QStringLiteral("FTPGATEWAY_PAR")).MP);
        ASSERT_TRUE(gateway);
        const QStringList defaults = {QStringLiteral("true"), QStringLiteral("false"), QString(), QString(),
                                      QStringLiteral("21"), QString(), QString(), QStringLiteral("80")};
        EXPECT_EQ(gateway->GetCount(), 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(gateway->GetString(i), defaults[i]) << i;
        EXPECT_TRUE(dynamic_cast<CDS_UserRef*>(User().Get(QStringLiteral("USER_REF")).MP));
        EXPECT_EQ(ChildIDs(User(), QStringLiteral("VARIOUS_TAB")), QStringList({QStringLiteral("FTPGATEWAY_PAR"), QStringLiteral("USER_REF")}));

        // The catalogue's radiator conditions: same IDs, values and catalogue mark.
        EXPECT_EQ(ChildIDs(User(), QStringLiteral("RADNOMCOND_TAB")), QStringList({QStringLiteral("RAD_55_45_20"), QStringLiteral("RAD_75_65_20")}));
        auto* copy = dynamic_cast<CDB_RadNomCond*>(User().Get(QStringLiteral("RAD_75_65_20")).MP);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetNomTemp(0), 348.15);
        EXPECT_EQ(copy->GetNomTemp(2), 293.15);
        EXPECT_EQ(copy->m_bFlag, 1);
    }
}

TEST_F(AppDataTest, ExistingUserTablesKeepTheirContents)
{
    // A user.db of an older version: its own page fields (no ORDER), an empty radiator table,
    // no various parameters, and its pipes still in PIPE_TAB.
    CTable* fields = RootTable(User(), QStringLiteral("PAGE_FIELD_TAB"));
    // COMPLETE is the table's only field although prices are switched on below. A new table would
    // get four fields, so finding this one alone afterwards shows that an existing table is not
    // topped up.
    MakeObject(User(), fields, QStringLiteral("CDB_PageField"), QStringLiteral("COMPLETE"));
    // The table exists but is empty, while the catalogue has a condition to offer. Its presence
    // alone must keep the copy away, whatever it contains.
    RootTable(User(), QStringLiteral("RADNOMCOND_TAB"));
    AddPipeSeries(User(), QStringLiteral("OLD_SERIES"), {QStringLiteral("OLD_15")});
    AddCondition(Catalogue(), RootTable(Catalogue(), QStringLiteral("RADNOMCOND_TAB")), QStringLiteral("RAD_75_65_20"), 348.15, 338.15, 293.15);
    AddPipeSeries(Catalogue(), QStringLiteral("CAT_STEEL"), {QStringLiteral("CAT_15"), QStringLiteral("CAT_20")}, true);
    SetSwitches({QStringLiteral("4.6.1.0"), QStringLiteral("test"), QStringLiteral("Price Used=true")});
    ASSERT_TRUE(m_App->LoadRegionalSettings());

    m_App->CreateMissingUserTables();
    EXPECT_EQ(ChildIDs(User(), QStringLiteral("PAGE_FIELD_TAB")), QStringList({QStringLiteral("COMPLETE")}));
    EXPECT_TRUE(ChildIDs(User(), QStringLiteral("RADNOMCOND_TAB")).isEmpty());
    // Get searches by ID and not by table, so this also rules out a copy placed elsewhere in the
    // user database.
    EXPECT_FALSE(User().Get(QStringLiteral("RAD_75_65_20")).MP);
    EXPECT_TRUE(User().Get(QStringLiteral("FTPGATEWAY_PAR")).MP); // VARIOUS_TAB was missing
    // The old pipe table moved to the user pipe database, beside the catalogue's series.
    EXPECT_FALSE(GetPipeTable(&User(), false));
    // One series comes from each source: CAT_STEEL was put only into the catalogue and OLD_SERIES
    // only into the user database. Finding both in Pipes() shows that the move does not replace
    // the catalogue's series, nor the reverse.
    EXPECT_EQ(PipeSeriesIDs(Pipes()), QStringList({QStringLiteral("CAT_STEEL"), QStringLiteral("OLD_SERIES")}));
    EXPECT_TRUE(ChildIDs(Pipes(), QStringLiteral("CAT_STEEL")).contains(QStringLiteral("CAT_20")));
}

TEST_F(AppDataTest, RegionalSwitchesMatchTheirWholeKeyAndOnlyTrueCounts)
{
    // The list below switches the hubs on, and loading fails when their pictures are missing, so
    // they have to be in place first.
    ShipHubPictures();
    // The longer keys stand ahead of the shorter ones they contain, with the opposite value: a
    // search for "Price Used" anywhere in the text would stop at "Hub Price Used=true" and answer
    // true. The remaining lines vary the value's case, the separator and the blanks.
    SetSwitches({QStringLiteral("4.6.1.0"), QStringLiteral("test"), QStringLiteral("Hub Price Used=true"),
                 QStringLiteral("Price Used=false"), QStringLiteral("PICv Used=true"), QStringLiteral("Cv Used=false"),
                 QStringLiteral("Cv Family=Standard"), QStringLiteral("DpC Used=TRUE"), QStringLiteral("DpCBCV Used=yes"),
                 QStringLiteral("Hub Used : True"), QStringLiteral("Trv Used"), QStringLiteral("LAN Used=true"),
                 QStringLiteral("LocPrefix= Loc-"), QStringLiteral("AutoSaving=true"), QStringLiteral("GAEBExport=true ")});
    ASSERT_TRUE(m_App->LoadRegionalSettings());
    // The getters run while this table is being built, so it must stay after LoadRegionalSettings;
    // the loop below only compares stored results.
    const struct {
        const char* what;
        bool value;
        bool expected;
    } flags[] = {
        {"Price Used after Hub Price Used", m_App->IsPriceUsed(), false},
        {"Hub Price Used", m_App->IsHubPriceUsed(), true},
        {"Cv Used after PICv Used", m_App->IsCvUsed(), false},
        {"PICv Used", m_App->IsPICvUsed(), true},
        {"TRUE counts", m_App->IsDpCUsed(), true},
        {"yes does not", m_App->IsDpCBCVUsed(), false},
        {"Hub Used", m_App->IsHubUsed(), true},
        {"no separator", m_App->IsTrvUsed(), false},
        {"absent", m_App->IsShutOffVUsed(), false},
        {"LAN Used", m_App->IsLANUsed(), true},
        {"AutoSaving", m_App->IsAutoSavingSwitch(), true},
        {"a trailing blank", m_App->IsGAEBExportUsed(), false},
        {"TenderText absent", m_App->IsTenderTextUsed(), false},
    };
    for (const auto& f : flags)
        EXPECT_EQ(f.value, f.expected) << f.what;
    // The family is turned to lower case, whereas the prefix keeps its capital and loses only the
    // blank after the equals sign.
    EXPECT_EQ(m_App->GetCvFamily(), QStringLiteral("standard"));
    EXPECT_EQ(m_App->GetLocPrefix(), QStringLiteral("Loc-"));
    EXPECT_TRUE(m_App->IsLocalArtNumUsed());
    // The families as every library asks for them.
    EXPECT_EQ(m_App->GetProductCategorySwitch(ProductCategory::ControlValve), 0);
    // Asked by category, the same switches answer as numbers: "PICv Used=true" gives 1, "DpCBCV
    // Used=yes" gives 0, and a family without a line in the list gives 0 too.
    EXPECT_EQ(m_App->GetProductCategorySwitch(ProductCategory::Picv), 1);
    EXPECT_EQ(m_App->GetProductCategorySwitch(ProductCategory::DpcBcv), 0);
    EXPECT_EQ(m_App->GetProductCategorySwitch(ProductCategory::Hub), 1);
    EXPECT_EQ(m_App->GetProductCategorySwitch(ProductCategory::AirVentSeparator), 0);
    // The hub pictures by the library's exact name only.
    EXPECT_TRUE(m_App->IsHubLibraryLoaded());
    // The handle is a folder path ending in a slash, built on the program folder. The name is
    // compared with its case, and an unknown name gives an empty string.
    EXPECT_EQ(m_App->GetLoadedDllHandle(QStringLiteral("Ostrell.dll")), m_App->GetProgramFolder() + QStringLiteral("OSTRELL/"));
    EXPECT_TRUE(m_App->GetLoadedDllHandle(QStringLiteral("ostrell.dll")).isEmpty());
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(AppDataTest, RegionalSettingsFailWithoutVersionRecordOrHubPictures)
{
    // No version record: false, silently.
    EXPECT_FALSE(m_App->LoadRegionalSettings());
    EXPECT_TRUE(m_Boxes.empty());
    // Hubs on without their pictures: 22279, and the switches after "Hub Used" are not read.
    SetSwitches({QStringLiteral("4.6.1.0"), QStringLiteral("test"), QStringLiteral("Hub Used=true"), QStringLiteral("Trv Used=true")});
    EXPECT_FALSE(m_App->LoadRegionalSettings());
    EXPECT_EQ(AskedIds(), QList<int>({22279}));
    // The list does say "Trv Used=true", so false shows that loading stopped at the hubs. A failed
    // load therefore leaves later switches unset.
    EXPECT_FALSE(m_App->IsTrvUsed());
    EXPECT_FALSE(m_App->IsHubLibraryLoaded());
}

TEST_F(AppDataTest, LanguagesComeLowerCaseFromTheProfileAndAreWrittenBack)
{
    // The catalogue's own language serves as the fallback: the first case has no profile entry and
    // is expected to end up with this FR as "fr".
    auto* lang = static_cast<CDB_MultiString*>(MakeObject(Catalogue(), Catalogue().GetpRootTable(), QStringLiteral("CDB_MultiString"),
                                                          QStringLiteral("VERSION_LANGUAGE")));
    lang->SetString(0, QStringLiteral("FR"));
    SetSwitches({QStringLiteral("4.6.1.0")});
    const struct {
        const char* profile; // null: absent
        const char* documentation;
        QString language;
    } cases[] = {{nullptr, nullptr, QStringLiteral("fr")}, {"EN", "De", QStringLiteral("en")}};
    for (const auto& c : cases) {
        // Loading writes the language into the profile, so an entry from an earlier load has to go
        // before a case can count as absent.
        settings::RemoveProfileValue(QStringLiteral("Language"), QStringLiteral("Language"));
        if (c.profile)
            settings::WriteProfileString(QStringLiteral("Language"), QStringLiteral("Language"), QLatin1String(c.profile));
        if (c.documentation)
            settings::WriteProfileString(QStringLiteral("Language"), QStringLiteral("Documentation"), QLatin1String(c.documentation));
        ASSERT_TRUE(m_App->LoadRegionalSettings());
        EXPECT_EQ(m_App->GetLanguage(), c.language);
        EXPECT_EQ(m_App->GetChosenLanguage(), c.language);
        // The profile receives the normalised text: "EN" comes back as "en", and the fallback "fr"
        // is stored even though no entry existed before.
        EXPECT_EQ(settings::GetProfileString(QStringLiteral("Language"), QStringLiteral("Language")), c.language);
    }
    // This value comes from the last case, whose "De" was written to the profile; the first case
    // wrote no documentation language.
    EXPECT_EQ(m_App->GetDocLanguage(), QStringLiteral("de"));
    m_App->SetChosenLanguage(QStringLiteral("IT"));
    EXPECT_EQ(m_App->GetChosenLanguage(), QStringLiteral("it"));
    EXPECT_EQ(m_App->GetLanguage(), QStringLiteral("en")); // fixed for the run
}

TEST_F(AppDataTest, TheShippedCatalogueOffersEveryFamily)
{
    // The directory is deleted when this object goes out of scope, so it has to live until the
    // catalogue has been compiled from it.
    QTemporaryDir sources;
    ASSERT_TRUE(CopyShippedSources(sources.path()));
    SCompileReport report;
    ASSERT_TRUE(CompileCatalogue(Catalogue(), sources.path(), report));
    // The shipped installation, with its hub pictures.
    m_App->SetProgramFolder(QStringLiteral(TARVELLO_DATA_DIR "/"));
    // The catalogue and the program folder must both be set by now: the switches come from the
    // first and the hub pictures are looked for under the second. On failure the number of
    // messages asked is printed.
    ASSERT_TRUE(m_App->LoadRegionalSettings()) << AskedIds().size();
    // The loop runs up to Count, so a family added before it is checked without a change here, as
    // long as the enumerators run from 0 without gaps.
    for (int c = 0; c < int(ProductCategory::Count); ++c)
        EXPECT_EQ(m_App->GetProductCategorySwitch(ProductCategory(c)), 1) << c;
    EXPECT_TRUE(m_App->IsShutOffVUsed());
    EXPECT_TRUE(m_App->IsPriceUsed());
    EXPECT_TRUE(m_App->IsHubLibraryLoaded());
}
