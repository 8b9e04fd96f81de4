// The older instrument's plant panel: the received plants listed and ticked by clicks, a first
// import replacing the network, a second merging into it, and the plant's fluid, against the
// emulated instrument.

#include "kordel/kordel_support.h"

#include "helpers/cataloguetext.h"
#include "network/components/bv.h"
#include "network/components/termunit.h"

#include "network/components/measdata.h"
#include "project/prjparams.h"
#include "project/waterchar.h"
#include "instruments/kordel/panelkordellog.h"
#include "instruments/kordel/panelkordelplant.h"

#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

namespace {

// One circuit of a stored plant: parent, uid, position, name, type, size, design flow (m3/h),
// measured flow, measured Dp, second Dp, first opening, opening result, first Dp, balancing
// flow, coefficient and its kind.
struct SCircuit {
    QStringList lines;
};
SCircuit Circuit(const QString& parent, const QString& uid, const QString& pos, const QString& name, const QString& coefficient = QStringLiteral("2.50"),
                 const QString& kind = QStringLiteral("0"))
{
    return {{parent, uid, pos, name, QStringLiteral("KBV"), QStringLiteral("20"), QStringLiteral("0.36"), QStringLiteral("0"),
             QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
             QStringLiteral("0"), coefficient, kind}};
}
// The circuit with the instrument's valve type and size texts.
SCircuit WithValve(SCircuit c, const QString& type, const QString& size)
{
    c.lines[4] = type;
    c.lines[5] = size;
    return c;
}
// A store of one plant whose circuits form one group, without loggings.
QString PlantStore(const QString& name, const QStringList& head, const QList<SCircuit>& circuits)
{
    QStringList lines{QStringLiteral("PLANTS"), name};
    lines << head << QStringLiteral("0.10");
    for (const SCircuit& c : circuits)
        lines << c.lines;
    lines << QString() << QString() << QString() << QStringLiteral("LOGS") << QString();
    return lines.join(u'\n') + u'\n';
}
const QStringList kWaterHead{QStringLiteral("2009.03.17"), QStringLiteral("14:05:09"), QStringLiteral("WATER"), QStringLiteral("20.00"),
                             QStringLiteral("0.00")};

class KordelPlantPanelTest : public KordelWizardTest {
protected:
    CTable* Table(const char* id) { return Project().GetTable(QLatin1String(id)); }
    QTreeWidget* List() { return m_pWizard->GetPlantPanel()->GetList(); }
    // The emulator on the store text (the fixture store when empty).
    void StartOnStore(const QString& text, QStringList arguments = {})
    {
        Compatibility("1", "STD");
        QString store = m_Dir.filePath(QStringLiteral("plants"));
        if (text.isEmpty()) {
            store = FixtureStore(m_Dir);
        } else {
            QFile f(store);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toUtf8());
        }
        ASSERT_FALSE(store.isEmpty());
        arguments << QStringLiteral("--store") << store;
        StartEmulator(arguments);
    }
    // A collection of the jobs, then Next to the plant panel.
    void ReachPlantPanel(std::initializer_list<int> jobs)
    {
        Open();
        ASSERT_NO_FATAL_FAILURE(RunJobs(jobs));
        ASSERT_TRUE(WaitCompleted());
        Next();
        ASSERT_EQ(m_pWizard->GetCurrentIndex(), 3);
        m_Boxes.clear();
    }
    QRect CheckBox(QTreeWidgetItem* item)
    {
        QStyleOptionViewItem opt;
        opt.initFrom(List());
        opt.rect = List()->visualItemRect(item);
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        return List()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, List());
    }
    void ClickAt(QPoint at)
    {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
        Settle();
    }
    // Ticks the plant of the name by a click on its box.
    void Tick(const QString& name)
    {
        const QList<QTreeWidgetItem*> found = List()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        ClickAt(CheckBox(found.front()).center());
        ASSERT_EQ(found.front()->checkState(0), Qt::Checked);
    }
    // The modules of the table by position.
    QList<CDS_HydroMod*> Modules(CTable* table)
    {
        QList<CDS_HydroMod*> modules;
        for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext()) {
            if (auto* hm = dynamic_cast<CDS_HydroMod*>(p.MP))
                modules << hm;
        }
        std::sort(modules.begin(), modules.end(), [](CDS_HydroMod* a, CDS_HydroMod* b) { return a->GetPos() < b->GetPos(); });
        return modules;
    }
    CDS_HydroMod* ByUid(int uid) { return dynamic_cast<CDS_HydroMod*>(Project().FindHMByUid(quint16(uid), Table("PIPING_TAB"))); }
    QString ProjectName()
    {
        const auto* ref = dynamic_cast<const CDB_MultiString*>(Project().Get(QStringLiteral("PROJECT_REF")).MP);
        return ref ? ref->GetString(0) : QString();
    }
    const CWaterChar& Fluid() { return *dynamic_cast<CDS_WaterCharacteristic*>(Project().Get(QStringLiteral("PROJ_WC")).MP)->GetpWC(); }
    int Plants() { return Table("TMPSAVEDATA_TAB")->GetItemCount(QStringLiteral("CDB_MultiString")); }
    // The fixture catalogue read into the empty one: the schemes SP and DC_BV, and the
    // instrument's valve KBV_15 (type "KBV", size "15", inch size "1/2").
    void ReadFixtureCatalogue()
    {
        QFile source(QStringLiteral(TARVELLO_FIXTURES_DIR "/kordel/kordel_catalogue.txt"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        ASSERT_EQ(ReadCatalogueLines(Catalogue(), QString::fromUtf8(source.readAll())), QStringLiteral("END"));
        ASSERT_TRUE(Catalogue().Get(QStringLiteral("KBV_15")).MP);
        ASSERT_TRUE(Catalogue().Get(QStringLiteral("DC_BV")).MP);
    }
    // The instrument started again on another store: what it holds after work on site.
    void RestartOnStore(const QString& text)
    {
        m_pWizard.reset();
        m_pEmulator.reset();
        const QString store = m_Dir.filePath(QStringLiteral("plants-later"));
        QFile f(store);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        f.close();
        ASSERT_NO_FATAL_FAILURE(StartEmulator({QStringLiteral("--store"), store}));
    }
    // A plants-only collection with the plant ticked and Finish.
    void CollectAndFinish(const QString& plant)
    {
        m_pWizard.reset();
        ASSERT_NO_FATAL_FAILURE(ReachPlantPanel({1}));
        ASSERT_NO_FATAL_FAILURE(Tick(plant));
        Click(m_pWizard->GetFinishButton());
        ASSERT_FALSE(m_pWizard->isVisible());
    }
    CDS_HydroMod* Named(const QString& name) { return dynamic_cast<CDS_HydroMod*>(Project().FindHydroMod(name, Table("PIPING_TAB"), nullptr, 2)); }
    // The fixture's "Boiler house" imported by a plants-only collection, answering 22193 with OK.
    void ImportBoilerHouse()
    {
        ASSERT_NO_FATAL_FAILURE(ReachPlantPanel({1}));
        ASSERT_NO_FATAL_FAILURE(Tick(QStringLiteral("Boiler house")));
        Click(m_pWizard->GetFinishButton());
        ASSERT_FALSE(m_pWizard->isVisible());
    }
};

TEST_F(KordelPlantPanelTest, TheLaterPlantFirstAndOneTickedAtATime)
{
    ASSERT_NO_FATAL_FAILURE(StartOnStore(QString()));
    ASSERT_NO_FATAL_FAILURE(ReachPlantPanel({1}));
    EXPECT_TRUE(Control<QPlainTextEdit>(m_pWizard->GetPlantPanel(), CPanelKordelPlant::IDC_INFO_PLANT)
                    ->toPlainText()
                    .startsWith(QStringLiteral("Select the plant to be loaded")));
    ASSERT_EQ(List()->topLevelItemCount(), 2);
    QTreeWidgetItem* office = List()->topLevelItem(0);
    QTreeWidgetItem* boiler = List()->topLevelItem(1);
    EXPECT_EQ(office->text(0), QStringLiteral("Office"));
    EXPECT_EQ(office->text(1), QStringLiteral("1"));
    EXPECT_EQ(office->text(2), QStringLiteral("02/11/10 @ 09:30:00"));
    EXPECT_EQ(boiler->text(0), QStringLiteral("Boiler house"));
    EXPECT_EQ(boiler->text(1), QStringLiteral("3"));
    EXPECT_EQ(boiler->text(2), QStringLiteral("17/03/09 @ 14:05:09"));
    EXPECT_EQ(office->checkState(0), Qt::Unchecked);
    EXPECT_EQ(boiler->checkState(0), Qt::Unchecked);
    ASSERT_FALSE(m_pWizard->grab().isNull());
    ASSERT_NO_FATAL_FAILURE(ExpectColumnsWholeAndShared(List(), {40, 30, 30}));
    // Plants only: the right-most button reads Finish, no Next.
    EXPECT_EQ(m_pWizard->GetFinishButton()->text(), QStringLiteral("Finish"));
    EXPECT_FALSE(m_pWizard->GetNextButton()->isVisible());
    // A click on the label does not tick; on the box it does, and unticks the other.
    const QRect box = CheckBox(office);
    ClickAt(QPoint(box.right() + 30, box.center().y()));
    EXPECT_EQ(office->checkState(0), Qt::Unchecked);
    ClickAt(box.center());
    EXPECT_EQ(office->checkState(0), Qt::Checked);
    ClickAt(CheckBox(boiler).center());
    EXPECT_EQ(boiler->checkState(0), Qt::Checked);
    EXPECT_EQ(office->checkState(0), Qt::Unchecked);
    ClickAt(CheckBox(boiler).center());
    EXPECT_EQ(boiler->checkState(0), Qt::Unchecked);
}

TEST_F(KordelPlantPanelTest, DatesOutsideTheRangesShowADash)
{
    const struct {
        const char* date;
        const char* time;
        const char* shown;
    } cases[] = {
        {"2009.03.17", "14:05:09", "17/03/09 @ 14:05:09"},
        {"2001.03.17", "14:05:09", "-"},
        {"2009.03.17", "24:00:00", "-"},
        {"2009.13.01", "10:00:00", "-"},
        {"2009.03.17", "10:60:00", "-"},
        {"3000.01.01", "10:00:00", "-"},
        {"2009-03-17", "10:00:00", "-"},
        {"2009.03.17", "", "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPanelKordelPlant::PlantStamp(QLatin1String(c.date), QLatin1String(c.time)), QLatin1String(c.shown)) << c.date << " " << c.time;
}

TEST_F(KordelPlantPanelTest, AFirstImportAsksThenReplacesTheNetwork)
{
    ASSERT_NO_FATAL_FAILURE(StartOnStore(QString()));
    CTable* piping = Table("PIPING_TAB");
    AddModule(Project(), piping, QStringLiteral("Old"), 1, true, 0);
    const QString before = ProjectName();
    ASSERT_NO_FATAL_FAILURE(ReachPlantPanel({1}));
    ASSERT_NO_FATAL_FAILURE(Tick(QStringLiteral("Boiler house")));
    // Cancel keeps the panel and the project.
    m_Answers[22193] = IDCANCEL;
    Click(m_pWizard->GetFinishButton());
    EXPECT_EQ(AskedIds(), QList<int>{22193});
    EXPECT_TRUE(m_Boxes.back().text.contains(QStringLiteral("'%1'").arg(before))) << m_Boxes.back().text.toStdString();
    EXPECT_TRUE(m_Boxes.back().text.contains(QStringLiteral("'Boiler house'")));
    EXPECT_TRUE(m_pWizard->isVisible());
    EXPECT_EQ(ProjectName(), before);
    ASSERT_EQ(Modules(piping).size(), 1);
    EXPECT_EQ(Plants(), 2);
    // OK replaces the network by the plant.
    m_Answers[22193] = IDOK;
    Click(m_pWizard->GetFinishButton());
    EXPECT_FALSE(m_pWizard->isVisible());
    EXPECT_EQ(ProjectName(), QStringLiteral("Boiler house"));
    EXPECT_EQ(Plants(), 0);
    EXPECT_EQ(Table("TMPSAVEDATA_TAB")->GetItemCount(), 0);
    const QList<CDS_HydroMod*> modules = Modules(piping);
    ASSERT_EQ(modules.size(), 2);
    EXPECT_EQ(modules[0]->GetHMName(), QStringLiteral("A"));
    EXPECT_EQ(modules[0]->GetPos(), 1);
    EXPECT_TRUE(modules[0]->IsaModule());
    EXPECT_EQ(modules[1]->GetHMName(), QStringLiteral("B"));
    EXPECT_EQ(modules[1]->GetPos(), 2);
    const QList<CDS_HydroMod*> a = Modules(modules[0]);
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0]->GetHMName(), QStringLiteral("Radiators"));
    EXPECT_EQ(a[0]->GetUid(), 2);
    EXPECT_EQ(a[0]->GetLevel(), 1);
    EXPECT_EQ(a[0]->GetKordelType(), QStringLiteral("KBV"));
    EXPECT_EQ(a[0]->GetVDescrType(), int(CDS_HydroMod::edt_KordelSizeValve));
    EXPECT_NEAR(a[0]->GetQ(), 0.36 / 3600.0, 1e-12);
    // The instrument's balancing measurements in base units.
    const CDS_HydroMod::CMeasData* m = a[0]->FindLastMeasData();
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->m_dKelBalMeasDp_1, 11000.0, 1e-6);
    EXPECT_NEAR(m->m_dKelBalOpening_1, 3.0, 1e-12);
    EXPECT_NEAR(m->m_DpPVKelBal, 12000.0, 1e-6);
    EXPECT_NEAR(m->m_dMeasDp, 10000.0, 1e-6);
    EXPECT_NEAR(m->m_qf, 0.352 / 3600.0, 1e-12);
    EXPECT_TRUE(m->m_QMType & CDS_HydroMod::CMeasData::QMFlow);
    EXPECT_EQ(a[1]->GetHMName(), QStringLiteral("Floor"));
    EXPECT_EQ(a[1]->GetPos(), 2);
    const QList<CDS_HydroMod*> b = Modules(modules[1]);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0]->GetVDescrType(), int(CDS_HydroMod::edt_KvCv));
    EXPECT_NEAR(b[0]->GetKvCv(), 4.0, 1e-12);
    // The parents numbered after the highest circuit number.
    EXPECT_GE(modules[0]->GetUid(), 6);
    EXPECT_GE(modules[1]->GetUid(), 6);
    EXPECT_NE(modules[0]->GetUid(), modules[1]->GetUid());
    EXPECT_EQ(Fluid().GetAdditID(), QStringLiteral("WATER"));
    EXPECT_NEAR(Fluid().GetTemp(), 20.0, 1e-9);
}

TEST_F(KordelPlantPanelTest, NoPlantTickedAsksWhetherToGoOn)
{
    ASSERT_NO_FATAL_FAILURE(StartOnStore(QString()));
    ASSERT_NO_FATAL_FAILURE(ReachPlantPanel({1}));
    m_Answers[22195] = IDNO;
    Click(m_pWizard->GetFinishButton());
    EXPECT_EQ(AskedIds(), QList<int>{22195});
    EXPECT_TRUE(m_pWizard->isVisible());
    EXPECT_EQ(Plants(), 2);
    m_Answers[22195] = IDYES;
    Click(m_pWizard->GetFinishButton());
    EXPECT_FALSE(m_pWizard->isVisible());
    EXPECT_EQ(Table("TMPSAVEDATA_TAB")->GetItemCount(), 0);
    EXPECT_TRUE(Modules(Table("PIPING_TAB")).isEmpty());
}

TEST_F(KordelPlantPanelTest, RecordsTheInstrumentLeavesOpen)
{
    // An empty parent name first, a blank circuit name, a number too large for the project, a
    // Cv, a partner valve of module A holding A's own record, and a module B holding a circuit
    // named B (a namesake inside B's own branch).
    ASSERT_NO_FATAL_FAILURE(StartOnStore(PlantStore(QStringLiteral("Site"), kWaterHead,
                                                    {Circuit(QStringLiteral("  "), QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("Loose")),
                                                     Circuit(QStringLiteral("PV_A"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("A"),
                                                             QStringLiteral("1"), QStringLiteral("2")),
                                                     Circuit(QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("Radiators")),
                                                     Circuit(QStringLiteral("A"), QStringLiteral("70000"), QStringLiteral("2"), QStringLiteral("   ")),
                                                     Circuit(QStringLiteral("B"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("B"))}),
                                         {QStringLiteral("--imperial"), QStringLiteral("1")}));
    ASSERT_NO_FATAL_FAILURE(ReachPlantPanel({1}));
    ASSERT_NO_FATAL_FAILURE(Tick(QStringLiteral("Site")));
    Click(m_pWizard->GetFinishButton());
    ASSERT_FALSE(m_pWizard->isVisible());
    const QList<CDS_HydroMod*> top = Modules(Table("PIPING_TAB"));
    QStringList names;
    for (CDS_HydroMod* hm : top)
        names << hm->GetHMName();
    // The pseudo module is gone and the positions after it closed up.
    EXPECT_EQ(names, (QStringList{"Loose", "A", "B"}));
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->GetLevel(), 0);
    EXPECT_EQ(top[0]->GetUid(), 4);
    // A took its partner valve's record: its number and the Kv of Cv 1.
    CDS_HydroMod* a = top[1];
    EXPECT_EQ(a->GetPos(), 2);
    EXPECT_EQ(a->GetUid(), 2);
    EXPECT_EQ(a->GetVDescrType(), int(CDS_HydroMod::edt_KvCv));
    EXPECT_NEAR(a->GetKvCv(), 0.864976092, 1e-9);
    const QList<CDS_HydroMod*> circuits = Modules(a);
    ASSERT_EQ(circuits.size(), 2);
    EXPECT_EQ(circuits[0]->GetVDescrType(), int(CDS_HydroMod::edt_KordelSizeInchValve));
    // The blank name became automatic; the number that does not fit came from the counter.
    EXPECT_TRUE(circuits[1]->GetHMName().startsWith(u'*')) << circuits[1]->GetHMName().toStdString();
    EXPECT_NE(circuits[1]->GetUid(), 0);
    EXPECT_LT(circuits[1]->GetUid(), 1000);
    EXPECT_NE(circuits[1]->GetUid(), 2);
    // B was not moved into its own circuit B.
    EXPECT_EQ(top[2]->GetPos(), 3);
    ASSERT_EQ(Modules(top[2]).size(), 1);
    EXPECT_EQ(Modules(top[2])[0]->GetLevel(), 1);
}

TEST_F(KordelPlantPanelTest, ModulesNestUnderTheirNamesakes)
{
    // The instrument's flat list of a project whose circuit "Pump" of "Dist" holds circuits.
    ASSERT_NO_FATAL_FAILURE(StartOnStore(PlantStore(QStringLiteral("Site"), kWaterHead,
                                                    {Circuit(QStringLiteral("Dist"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Pump")),
                                                     Circuit(QStringLiteral("Dist"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("Boiler")),
                                                     Circuit(QStringLiteral("Pump"), QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("Radiators"))})));
    ASSERT_NO_FATAL_FAILURE(ReachPlantPanel({1}));
    ASSERT_NO_FATAL_FAILURE(Tick(QStringLiteral("Site")));
    Click(m_pWizard->GetFinishButton());
    ASSERT_FALSE(m_pWizard->isVisible());
    const QList<CDS_HydroMod*> top = Modules(Table("PIPING_TAB"));
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top[0]->GetHMName(), QStringLiteral("Dist"));
    CDS_HydroMod* pump = ByUid(2);
    ASSERT_TRUE(pump);
    EXPECT_TRUE(pump->IsaModule());
    ASSERT_EQ(Modules(pump).size(), 1);
    EXPECT_EQ(Modules(pump)[0]->GetHMName(), QStringLiteral("Radiators"));
    EXPECT_EQ(Modules(pump)[0]->GetLevel(), 2);
}

TEST_F(KordelPlantPanelTest, TheSamePlantAgainMergesIntoTheCircuits)
{
    ASSERT_NO_FATAL_FAILURE(StartOnStore(QString()));
    ASSERT_NO_FATAL_FAILURE(ImportBoilerHouse());
    // On the PC: a circuit added to A; B's AHU given a catalogue valve of the instrument.
    CDS_HydroMod* a = Modules(Table("PIPING_TAB"))[0];
    CDS_HydroMod* added = AddModule(Project(), a, QStringLiteral("New on PC"), 3, false, 0);
    MakeObject(Catalogue(), RootTable(Catalogue(), QStringLiteral("REGVALV_TAB")), QStringLiteral("CDB_KelProduct"), QStringLiteral("KBV_40"));
    ByUid(5)->SetKordelValveID(QStringLiteral("KBV_40"));
    ASSERT_TRUE(ByUid(5)->GetKordelValveIDPtr().MP);
    // On the instrument: Floor moved to position 4, AHU dropped, a circuit added to A.
    ASSERT_EQ(m_pEmulator->Control("move 3 4"), QStringLiteral("ok"));
    ASSERT_EQ(m_pEmulator->Control("drop 5"), QStringLiteral("ok"));
    ASSERT_EQ(m_pEmulator->Control("add A Extra"), QStringLiteral("ok"));
    const int next = Project().GetpPrjParams()->GetNextModuleUid();
    m_pWizard.reset();
    ASSERT_NO_FATAL_FAILURE(ReachPlantPanel({1}));
    ASSERT_NO_FATAL_FAILURE(Tick(QStringLiteral("Boiler house")));
    Click(m_pWizard->GetFinishButton());
    EXPECT_EQ(AskedIds(), QList<int>{}); // merged without asking
    EXPECT_FALSE(m_pWizard->isVisible());
    EXPECT_EQ(ByUid(2)->GetTreatment(), int(CDS_HydroMod::ett_Kept));
    ASSERT_TRUE(ByUid(3));
    EXPECT_EQ(ByUid(3)->GetTreatment(), int(CDS_HydroMod::ett_Moved));
    // The earlier position stays with the module once the wizard has gone.
    m_pWizard.reset();
    EXPECT_EQ(ByUid(3)->GetTreatmentRef().iPos, 2);
    EXPECT_EQ(ByUid(3)->GetPos(), 4);
    EXPECT_EQ(ByUid(5), nullptr);
    // The PC's circuit stays, unmarked; the instrument's new circuit took its position 3, so it
    // goes after the highest (Floor's 4).
    const QList<CDS_HydroMod*> circuits = Modules(a);
    EXPECT_TRUE(circuits.contains(added));
    EXPECT_EQ(added->GetTreatment(), int(CDS_HydroMod::ett_None));
    EXPECT_EQ(added->GetPos(), 5);
    // The instrument's new circuit is added, numbered from the project's counter.
    CDS_HydroMod* extra = ByUid(next);
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->GetHMName(), QStringLiteral("Extra"));
    EXPECT_EQ(extra->GetOwnerTable(), a);
    EXPECT_EQ(extra->GetTreatment(), int(CDS_HydroMod::ett_Added));
    EXPECT_EQ(extra->GetPos(), 3);
    EXPECT_EQ(ByUid(2)->GetPos(), 1);
    // Outside calculation mode it is made without a scheme.
    EXPECT_TRUE(extra->GetSchemeIDPtr().ID.isEmpty());
    EXPECT_FALSE(extra->IsHMCalc());
    EXPECT_EQ(Modules(Table("PIPING_TAB")).size(), 2);
}

TEST_F(KordelPlantPanelTest, AMergeInCalculationModeMakesCalculationModulesAndRecomputes)
{
    ASSERT_NO_FATAL_FAILURE(ReadFixtureCatalogue());
    ASSERT_NO_FATAL_FAILURE(StartOnStore(QString()));
    ASSERT_NO_FATAL_FAILURE(ImportBoilerHouse());
    // On the PC the network is turned to calculation mode (the calculation running), and Floor's
    // balancing valve is the instrument's KBV_15, which the instrument's "KBV" "20" no longer
    // matches.
    Project().ConvertToHMCalcMode(nullptr, false);
    Project().GetpPrjParams()->SetFreezeHMCalc(false);
    ASSERT_EQ(Project().HasHydroModWithFlag(), 1);
    CDS_HydroMod* floor = ByUid(3);
    ASSERT_TRUE(floor->GetpBv() || floor->CreateBv(eBVprim));
    floor->GetpBv()->SetIDPtr(Catalogue().Get(QStringLiteral("KBV_15")));
    floor->SetKordelValveID(QStringLiteral("KBV_15"));
    ASSERT_TRUE(floor->GetpBv()->GetIDPtr().MP);
    CDS_HydroMod* a = Named(QStringLiteral("A"));
    ASSERT_TRUE(a);
    // On the instrument: a circuit made in A and a module C with a circuit of its own.
    ASSERT_NO_FATAL_FAILURE(RestartOnStore(PlantStore(QStringLiteral("Boiler house"), kWaterHead,
                                                      {Circuit(QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Radiators")),
                                                       Circuit(QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("Floor")),
                                                       Circuit(QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("Extra")),
                                                       Circuit(QStringLiteral("B"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("AHU")),
                                                       Circuit(QStringLiteral("C"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("Cooler"))})));
    const int next = Project().GetpPrjParams()->GetNextModuleUid();
    ASSERT_NO_FATAL_FAILURE(CollectAndFinish(QStringLiteral("Boiler house")));
    EXPECT_EQ(AskedIds(), QList<int>{});
    // The new parent module: scheme SP, a terminal unit, numbered in the order of the records
    // (after the circuit made in A).
    CDS_HydroMod* c = Named(QStringLiteral("C"));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->IsaModule());
    EXPECT_EQ(c->GetSchemeID(), QStringLiteral("SP"));
    EXPECT_TRUE(c->GetpTermUnit());
    EXPECT_EQ(c->GetUid(), next + 1);
    EXPECT_EQ(c->GetPos(), 3);
    EXPECT_EQ(c->GetLevel(), 0);
    EXPECT_EQ(c->GetTreatment(), int(CDS_HydroMod::ett_Added));
    // The instrument's new circuits: scheme DC_BV, their balancing valve without product, the
    // terminal unit carrying the instrument's design flow.
    const QList<CDS_HydroMod*> cooler = Modules(c);
    ASSERT_EQ(cooler.size(), 1);
    CDS_HydroMod* extra = ByUid(next);
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->GetHMName(), QStringLiteral("Extra"));
    EXPECT_EQ(cooler.front()->GetUid(), next + 2);
    EXPECT_EQ(extra->GetOwnerTable(), a);
    for (CDS_HydroMod* made : {cooler.front(), extra}) {
        SCOPED_TRACE(made->GetHMName().toStdString());
        EXPECT_EQ(made->GetSchemeID(), QStringLiteral("DC_BV"));
        ASSERT_TRUE(made->GetpBv());
        EXPECT_EQ(made->GetpBv()->GetIDPtr().MP, nullptr);
        EXPECT_TRUE(made->GetDescription().isEmpty());
        ASSERT_TRUE(made->GetpTermUnit());
        EXPECT_NEAR(made->GetpTermUnit()->GetQ(), 0.36 / 3600.0, 1e-12);
        EXPECT_FALSE(made->IsaModule());
        EXPECT_EQ(made->GetTreatment(), int(CDS_HydroMod::ett_Added));
        EXPECT_NE(made->GetUid(), 0);
    }
    EXPECT_EQ(cooler.front()->GetLevel(), 1);
    // Floor's valve no longer matches: its balancing valve loses the product.
    EXPECT_EQ(floor->GetTreatment(), int(CDS_HydroMod::ett_ValveModified));
    EXPECT_EQ(floor->GetTreatmentRef().product.ID, QStringLiteral("KBV_15"));
    EXPECT_EQ(floor->GetpBv()->GetIDPtr().MP, nullptr);
    EXPECT_EQ(floor->GetKordelValveIDPtr().MP, nullptr);
    // The network stays in calculation mode and was computed again: the new circuits' reference
    // flows are those the computation takes from their terminal units.
    EXPECT_EQ(Project().HasHydroModWithFlag(), 1);
    for (CDS_HydroMod* made : {cooler.front(), extra})
        EXPECT_NEAR(made->GetpTermUnit()->m_dReferenceQ, 0.36 / 3600.0, 1e-12) << made->GetHMName().toStdString();
}

TEST_F(KordelPlantPanelTest, TheCatalogueValveStaysOnlyWhileItsCodesMatch)
{
    // The catalogue's KBV_15: type "KBV", size "15", inch size "1/2".
    const struct {
        const char* type;
        const char* size;
        bool kept;
    } cases[] = {
        {"KBV", "15", true}, {"KBV", "1/2", true}, {"KBV", "20", false}, {"kbv", "15", false}, {"VDX", "15", false},
    };
    ASSERT_NO_FATAL_FAILURE(ReadFixtureCatalogue());
    QList<SCircuit> circuits;
    int uid = 2;
    for (const auto& c : cases) {
        circuits << WithValve(Circuit(QStringLiteral("A"), QString::number(uid), QString::number(uid - 1), QStringLiteral("V%1").arg(uid)),
                              QLatin1String(c.type), QLatin1String(c.size));
        ++uid;
    }
    ASSERT_NO_FATAL_FAILURE(StartOnStore(PlantStore(QStringLiteral("Site"), kWaterHead, circuits)));
    ASSERT_NO_FATAL_FAILURE(CollectAndFinish(QStringLiteral("Site")));
    // On the PC every circuit was given the catalogue's valve.
    for (int i = 2; i < uid; ++i) {
        ASSERT_TRUE(ByUid(i));
        ByUid(i)->SetKordelValveID(QStringLiteral("KBV_15"));
        ByUid(i)->SetVDescrType(CDS_HydroMod::edt_KELDBValve);
        ASSERT_TRUE(ByUid(i)->GetKordelValveIDPtr().MP);
    }
    ASSERT_NO_FATAL_FAILURE(CollectAndFinish(QStringLiteral("Site")));
    EXPECT_EQ(AskedIds(), QList<int>{});
    uid = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.size);
        CDS_HydroMod* hm = ByUid(uid);
        ASSERT_TRUE(hm);
        const CDS_HydroMod::STreatmentRef ref = hm->GetTreatmentRef();
        if (c.kept) {
            EXPECT_EQ(hm->GetTreatment(), int(CDS_HydroMod::ett_Kept));
            EXPECT_EQ(hm->GetKordelValveIDPtr().ID, QStringLiteral("KBV_15"));
            EXPECT_EQ(hm->GetVDescrType(), int(CDS_HydroMod::edt_KELDBValve));
            EXPECT_TRUE(ref.product.ID.isEmpty());
        } else {
            EXPECT_EQ(hm->GetTreatment(), int(CDS_HydroMod::ett_ValveModified));
            EXPECT_EQ(ref.product.ID, QStringLiteral("KBV_15"));
            EXPECT_EQ(hm->GetKordelValveIDPtr().MP, nullptr);
            // The instrument's size text describes the valve now.
            EXPECT_EQ(hm->GetVDescrType(), int(CDS_HydroMod::edt_KordelSizeValve));
        }
        EXPECT_EQ(hm->GetKordelType(), QLatin1String(c.type));
        ++uid;
    }
}

TEST_F(KordelPlantPanelTest, AMergeThatDoesNotFitLeavesTheTable)
{
    // The project already holds "Site" (numbered), but the instrument names a circuit number
    // above the project's counter.
    ASSERT_NO_FATAL_FAILURE(StartOnStore(PlantStore(QStringLiteral("Site"), kWaterHead,
                                                    {Circuit(QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("One")),
                                                     Circuit(QStringLiteral("A"), QStringLiteral("900"), QStringLiteral("2"), QStringLiteral("Two"))})));
    auto* ref = dynamic_cast<CDB_MultiString*>(Project().Get(QStringLiteral("PROJECT_REF")).MP);
    ref->SetString(0, QStringLiteral("Site"));
    CTable* piping = Table("PIPING_TAB");
    CDS_HydroMod* a = AddModule(Project(), piping, QStringLiteral("A"), 1, true, 0);
    CDS_HydroMod* one = AddModule(Project(), a, QStringLiteral("One"), 1, false, 0);
    one->SetUid(2);
    a->SetUid(3);
    Project().GetpPrjParams()->SetNextModuleUid(4);
    ASSERT_NO_FATAL_FAILURE(ReachPlantPanel({1}));
    ASSERT_NO_FATAL_FAILURE(Tick(QStringLiteral("Site")));
    Click(m_pWizard->GetFinishButton());
    EXPECT_EQ(AskedIds(), QList<int>{22196});
    EXPECT_FALSE(m_pWizard->isVisible()); // the wizard goes on
    EXPECT_EQ(Modules(piping), QList<CDS_HydroMod*>{a});
    EXPECT_EQ(Modules(a), QList<CDS_HydroMod*>{one});
    EXPECT_EQ(one->GetTreatment(), int(CDS_HydroMod::ett_None));
    EXPECT_EQ(Project().GetpPrjParams()->GetNextModuleUid(), 4);
    EXPECT_EQ(Project().GetTable(QStringLiteral("TMPPIPING_TAB")), nullptr);
    EXPECT_EQ(Project().Get(QStringLiteral("TMPPIPING_TAB")).MP, nullptr);
}

TEST_F(KordelPlantPanelTest, TheFluidIsTakenOnlyWhenItDiffers)
{
    // Each row starts from the fluid the row before left.
    const struct {
        const char* fluid;
        const char* a;
        const char* b;
        const char* additive; // the project's afterwards
        char what;            // 't' temperature, 'c' concentration, 'd' density
        double value;
        bool set;
        bool read;            // the wizard's copy follows
    } cases[] = {
        {"PROPYL_GLYC", "10.00", "30.0", "PROPYL_GLYC", 'c', 30.0, true, true},
        {"PROPYL_GLYC", "10.00", "30.015", "PROPYL_GLYC", 'c', 30.0, false, true}, // 0.05 % off
        {"PROPYL_GLYC", "10.00", "31", "PROPYL_GLYC", 'c', 31.0, true, true},
        {"WATER", "12,50", "0", "WATER", 't', 12.5, true, true},
        {"OTHER_FLUID", "1050", "2.5", "OTHER_FLUID", 'd', 1050.0, true, true},
        {"BRINE", "10", "30", "OTHER_FLUID", 'd', 1050.0, false, false},
        {"OTHER_FLUID", "nan", "2.5", "OTHER_FLUID", 'd', 1050.0, false, false},
        {"WATER", "1e400", "0", "OTHER_FLUID", 'd', 1050.0, false, false},
    };
    ASSERT_NO_FATAL_FAILURE(StartOnStore(QString()));
    Open();
    CPanelKordelPlant* panel = m_pWizard->GetPlantPanel();
    auto* record = static_cast<CDB_MultiString*>(MakeObject(Project(), Table("TMPSAVEDATA_TAB"), QStringLiteral("CDB_MultiString"), QString()));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fluid) + " " + c.a + " " + c.b);
        record->SetString(5, QLatin1String(c.fluid));
        record->SetString(6, QLatin1String(c.a));
        record->SetString(7, QLatin1String(c.b));
        m_pWizard->m_wcProject.SetAdditID(QStringLiteral("untouched"));
        EXPECT_EQ(panel->ApplyPlantFluid(record), c.set);
        const CWaterChar& wc = Fluid();
        EXPECT_EQ(wc.GetAdditID(), QLatin1String(c.additive));
        EXPECT_NEAR(c.what == 't' ? wc.GetTemp() : c.what == 'c' ? wc.GetPcWeight() : wc.GetDens(), c.value, 1e-9);
        EXPECT_EQ(m_pWizard->m_wcProject.GetAdditID() == wc.GetAdditID(), c.read);
    }
    EXPECT_NEAR(Fluid().GetKinVisc(), 2.5e-6, 1e-15);
}

TEST_F(KordelPlantPanelTest, PlantsAndLoggingsLeadFromTheImportToTheLogPanel)
{
    ASSERT_NO_FATAL_FAILURE(StartOnStore(QString()));
    ASSERT_NO_FATAL_FAILURE(ReachPlantPanel({1, 2}));
    // Both asked: Next imports, the right-most button is a disabled Cancel.
    EXPECT_EQ(m_pWizard->GetFinishButton()->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(m_pWizard->GetFinishButton()->isEnabled());
    ASSERT_NO_FATAL_FAILURE(Tick(QStringLiteral("Office")));
    Next();
    EXPECT_EQ(AskedIds(), QList<int>{22193});
    ASSERT_EQ(m_pWizard->GetCurrentIndex(), 4);
    EXPECT_EQ(ProjectName(), QStringLiteral("Office"));
    EXPECT_EQ(Fluid().GetAdditID(), QStringLiteral("PROPYL_GLYC"));
    QTreeWidget* logs = m_pWizard->GetLogPanel()->GetList();
    ASSERT_EQ(logs->topLevelItemCount(), 3);
    Click(m_pWizard->GetFinishButton());
    EXPECT_FALSE(m_pWizard->isVisible());
    EXPECT_EQ(Table("LOGDATA_TAB")->GetItemCount(QStringLiteral("CDS_LoggedData")), 3);
}

TEST_F(KordelPlantPanelTest, OnlyLoggingsPassThePlantPanel)
{
    ASSERT_NO_FATAL_FAILURE(StartOnStore(QString()));
    Open();
    ASSERT_NO_FATAL_FAILURE(RunJobs({2}));
    ASSERT_TRUE(WaitCompleted());
    Next();
    EXPECT_EQ(m_pWizard->GetCurrentIndex(), 4);
    EXPECT_EQ(Plants(), 0);
}

} // namespace

namespace {

TEST_F(KordelPlantPanelTest, AFluidThatCannotExistIsReportedAndTheProjectKeepsItsOwn)
{
    for (const char* fixture : {"older-plants-other-fluid-zero.txt", "older-plants-water-500-below.txt"}) {
        SCOPED_TRACE(fixture);
        TearDown();
        SetUp();
        const QString store = StoreFromReplies(QLatin1String(fixture));
        ASSERT_FALSE(store.isEmpty());
        ASSERT_NO_FATAL_FAILURE(StartOnStore(store));
        CWaterChar before;
        before.Copy(Fluid());
        ASSERT_NO_FATAL_FAILURE(ReachPlantPanel({1}));
        ASSERT_NO_FATAL_FAILURE(Tick(QStringLiteral("Boiler house")));
        Click(m_pWizard->GetFinishButton());
        EXPECT_FALSE(m_pWizard->isVisible());
        // The plant came in, its fluid did not.
        EXPECT_EQ(ProjectName(), QStringLiteral("Boiler house"));
        EXPECT_TRUE(Fluid().IsEqual(before)) << Fluid().GetAdditID().toStdString() << " " << Fluid().GetTemp() << " degC, "
                                             << Fluid().GetDens() << " kg/m3";
        EXPECT_TRUE(m_pWizard->m_wcProject.IsEqual(before));
        const auto told = std::find_if(m_Boxes.begin(), m_Boxes.end(), [](const auto& b) { return b.id == 26760; });
        EXPECT_NE(told, m_Boxes.end()) << "no message";
        if (told != m_Boxes.end()) {
            EXPECT_TRUE(told->text.contains(QStringLiteral("\"Boiler house\""))) << told->text.toStdString();
        }
    }
}

} // namespace
