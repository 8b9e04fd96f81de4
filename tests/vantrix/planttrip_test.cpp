// A plant's trip through both panels as a user makes it: two modules with five circuits, one of
// them boxed, ticked and uploaded to the emulated instrument, measured there, and downloaded into
// the project it came from and into a new project.
#include "vantrixpanels_support.h"

#include "core/binstream.h"
#include "instruments/exchange/networkexchange.h"
#include "instruments/vantrix/link/instrumentcommands.h"

namespace {
constexpr qint32 kMeasured = 1236952800; // 13 March 2009, 14:00

class PlantTripPanels : public VantrixPanelsTest {
protected:
    // A with circuits A.1 to A.3, B with B.1 and B.2; an instrument holding no plant yet.
    void MakePlant()
    {
        CDS_HydroMod* a = Module("A", "DC_BV", true, nullptr, 1);
        CDS_HydroMod* b = Module("B", "DC_BV", true, nullptr, 2);
        ASSERT_TRUE(a && b);
        for (int i = 1; i <= 3; ++i)
            Module(qPrintable(QStringLiteral("A.%1").arg(i)), "DC_BV", false, a, i);
        for (int i = 1; i <= 2; ++i)
            Module(qPrintable(QStringLiteral("B.%1").arg(i)), "DC_BV", false, b, i);
        CKelDataStructX empty;
        ASSERT_TRUE(empty.CreateTables());
        ASSERT_TRUE(Save(empty, InstrumentFile(QStringLiteral("keldsx.vtr"))));
        ASSERT_TRUE(WriteMeta({}));
    }
    template <typename T>
    T* Current() const
    {
        auto* entry = m_pWizard->GetCurrentEntry();
        return entry ? dynamic_cast<T*>(entry->panel) : nullptr;
    }
    // Every project module by name, with its class and the names of its children.
    std::map<QString, std::pair<QString, QStringList>> Tree()
    {
        std::map<QString, std::pair<QString, QStringList>> out;
        for (const auto& [name, m] : ProjectModules()) {
            out[name].first = m->GetClassName();
            if (auto* owner = dynamic_cast<CDS_HydroMod*>(m->GetOwnerTable()))
                out[owner->GetHMName()].second << name;
        }
        return out;
    }
    // Upload: A and B ticked, B boxed, the preview looked at, sent.
    void Upload()
    {
        ASSERT_TRUE(OpenPanel(CDlgPanelVantrixStart::IDC_UPLOAD, CDlgWizVantrix::kUploadPanel));
        auto* panel = Current<CDlgPanelVantrixUpload>();
        ASSERT_TRUE(panel);
        CHMTreeListCtrl* tree = panel->GetProjectTree();
        for (const char* name : {"A", "B"}) {
            QTreeWidgetItem* item = Find(tree, QLatin1String(name));
            ASSERT_TRUE(item) << name;
            ClickAt(tree, tree->GetStateImageRect(item));
        }
        ClickAt(tree, tree->GetColumnImageRect(Find(tree, QStringLiteral("B")), 1));
        ASSERT_TRUE(panel->GetPreviewButton()->isEnabled());
        Click(panel->GetPreviewButton());
        QTreeWidgetItem* b = Find(panel->GetPreviewTree(), QStringLiteral("B"));
        ASSERT_TRUE(b && Find(panel->GetPreviewTree(), QStringLiteral("A.3")));
        EXPECT_EQ(b->childCount(), 0) << "the boxed module goes alone";
        ClickNext();
        ASSERT_TRUE(BackOnStart());
    }
    // The instrument measures A.2 and B an hour apart in the plant file it received.
    void MeasureOnSite()
    {
        QStringList files = QDir(Instrument()).entryList({QStringLiteral("*.vtr")}, QDir::Files);
        files.removeAll(QStringLiteral("keldsx.vtr"));
        ASSERT_EQ(files.size(), 1);
        const QString path = InstrumentFile(files[0]);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        bytes.chop(2); // the trailer
        CKelDataStructX x;
        CBinIStream in(bytes);
        ASSERT_TRUE(x.Read(in));
        int measured = 0;
        std::function<void(CTable&)> walk = [&](CTable& t) {
            for (int i = 0; i < t.GetChildren().GetCount(); ++i) {
                auto* m = dynamic_cast<CDS_HydroModX*>(t.GetChildren().At(i));
                if (!m)
                    continue;
                if (m->GetHMName() == QLatin1String("A.2") || m->GetHMName() == QLatin1String("B"))
                    m->GetOrCreateMeasData(1)->m_MeasDate = kMeasured + (m->GetHMName() == QLatin1String("B") ? 3600 : 0), ++measured;
                walk(*m);
            }
        };
        walk(*static_cast<CTable*>(x.Get(QStringLiteral("PIPING_TAB")).MP));
        ASSERT_EQ(measured, 2);
        ASSERT_TRUE(Save(x, path));
        ASSERT_EQ(AppendCrc16Trailer(path), instrument::kDone);
    }
    // Download of the plant "Open project".
    void Download()
    {
        ASSERT_TRUE(OpenPanel(CDlgPanelVantrixStart::IDC_DOWNLOAD, CDlgWizVantrix::kDownloadPanel));
        auto* panel = Current<CDlgPanelVantrixDownload>();
        ASSERT_TRUE(panel);
        QTreeWidget* plants = panel->GetPlantsTree();
        ASSERT_TRUE(WaitUntil([&] { return Find(plants, QStringLiteral("Open project")) != nullptr; }, 15000));
        QTreeWidgetItem* item = Find(plants, QStringLiteral("Open project"));
        ClickAt(plants, CheckBox(plants, item));
        ASSERT_EQ(item->checkState(0), Qt::Checked);
        ClickNext();
        ASSERT_TRUE(BackOnStart());
    }
    void ExpectMeasurementPeriod()
    {
        qint64 first = 0, last = 0;
        ASSERT_TRUE(GetProjectMeasDateRange(*Project().GetTable(QStringLiteral("PIPING_TAB")), first, last));
        EXPECT_EQ(first, kMeasured);
        EXPECT_EQ(last, kMeasured + 3600);
    }
};
} // namespace

TEST_F(PlantTripPanels, TheBoxedPlantComesBackOntoItsModulesAndIntoANewProjectWithItsClassesAndDates)
{
    MakePlant();
    const auto before = Tree();
    const auto modules = ProjectModules();
    ASSERT_EQ(before.size(), 7u);
    StartEmulator();
    Connect();
    Upload();
    MeasureOnSite();

    // Into the project it came from: no question, every module found, none new, B keeps its circuits.
    Download();
    EXPECT_TRUE(m_Boxes.empty()) << BoxIds().size();
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(ProjectModules(), modules) << "the same module objects";
    ExpectMeasurementPeriod();

    // Into a new project: asked, then the modules are made with their classes, B alone.
    m_pWizard.reset();
    ASSERT_TRUE(Project().Init());
    SetRef(QStringLiteral("Another"));
    m_Answers[23242] = IDOK;
    Connect();
    Download();
    EXPECT_EQ(BoxIds(), QList<int> {23242});
    const auto made = Tree();
    EXPECT_EQ(made.size(), 5u);
    for (const char* name : {"A", "A.1", "A.2", "A.3", "B"}) {
        ASSERT_TRUE(made.count(QLatin1String(name))) << name;
        EXPECT_EQ(made.at(QLatin1String(name)).first, before.at(QLatin1String(name)).first) << name;
    }
    EXPECT_EQ(made.at(QStringLiteral("A")).second, before.at(QStringLiteral("A")).second);
    EXPECT_TRUE(made.at(QStringLiteral("B")).second.isEmpty());
    ExpectMeasurementPeriod();
}
