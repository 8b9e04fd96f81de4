// The shipped pipe series, fluids, fittings, radiator conditions and circuit schemes, read from
// their master fragments the way the catalogue build reads the generated sources.

#include "catalogue/circuitscheme.h"
#include "catalogue/controlprops.h"
#include "catalogue/pipe.h"
#include "catalogue/values.h"
#include "catalogue_support.h"
#include "core/anchorpt.h"
#include "core/table.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <climits>
#include <map>
#include <set>

namespace {
QString MastersDir() { return FixturesDir() + QStringLiteral("/../../tools/catalogue/"); }

QString ReadMaster(const QString& relative)
{
    QFile f(MastersDir() + relative);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(f.readAll());
    if (!text.endsWith(u'\n'))
        text += u'\n';
    return text;
}

// The fragments of a source in file-name order, as the source generator joins them.
QString JoinFolder(const QString& folder)
{
    QString text;
    const QStringList names = QDir(MastersDir() + folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        text += ReadMaster(folder + u'/' + name);
    return text;
}

// The shared lookup tables when the main file's fragment is there; otherwise the root table and
// the sizes as the catalogue numbers them (size key 1 for DN 10, consecutive).
QString Lookups()
{
    const QString shared = ReadMaster(QStringLiteral("Keldb/10-lookups.txt"));
    if (!shared.isEmpty())
        return shared;
    QString text = QStringLiteral("new:CTable(ROOT_TABLE)\n{\n\"Root\"\n}\nnew:CTable(DN_TAB)->ROOT_TABLE\n{\n\"Sizes\"\n}\n");
    const int sizes[] = {10, 15, 20, 25, 32, 40, 50, 65, 80, 100, 125, 150, 200, 250, 300};
    int key = 1;
    for (int dn : sizes)
        text += QStringLiteral("new:CDB_StringID(DN_%1)->DN_TAB\n{\n{\n\"DN %1\"\n}\n%2\n%1\n}\n").arg(dn).arg(key++);
    return text;
}

class ShippedCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogueClasses();
        m_pPrevious = GetCatalogueDatabase();
        SetCatalogueDatabase(&db);
        WarningCapture warnings;
        const QString main = QStringLiteral("KELDB(TEST-1.0)\n") + Lookups() + ReadMaster(QStringLiteral("Keldb/20-fluids.txt"))
                             + ReadMaster(QStringLiteral("Keldb/25-schemes.txt")) + QStringLiteral("KELDB(ROOT_TABLE)\n");
        CBinIStream in = Utf16Stream(main);
        db.ReadText(in);
        CBinIStream pipes = Utf16Stream(JoinFolder(QStringLiteral("Pipedb")));
        int counter = 0;
        leftover = db.ReadTextObjects(pipes, counter);
        db.ClearConstants();
        messages = warnings.Get();
    }
    void TearDown() override { SetCatalogueDatabase(m_pPrevious); }

    template <typename T>
    T* Get(const QString& ID)
    {
        return dynamic_cast<T*>(db.Get(ID).MP);
    }
    template <typename T>
    std::vector<T*> Children(const QString& tableID)
    {
        std::vector<T*> out;
        auto* table = Get<CTable>(tableID);
        if (!table)
            return out;
        for (int i = 0; i < table->GetChildren().GetCount(); ++i)
            if (auto* p = dynamic_cast<T*>(table->GetChildren().At(i)))
                out.push_back(p);
        return out;
    }

    CDataBase db;
    QString leftover;
    QStringList messages;

private:
    CDataBase* m_pPrevious = nullptr;
};

double Density(CDB_AdditCharacteristic* c, double concentration, double t, int* status = nullptr)
{
    double rho = 0, nu = 0, cp = 0, pv = 0;
    const int s = c->GetAdditProp(concentration, t, rho, nu, cp, pv);
    if (status)
        *status = s;
    return rho;
}
} // namespace

TEST_F(ShippedCatalogue, ReadsWithoutRefusalAndItsReferencesHold)
{
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(leftover.isNull()) << qPrintable(leftover);
    ASSERT_TRUE(db.GetpRootTable());
    IDPTR failed;
    EXPECT_TRUE(db.CheckReferences(failed)) << qPrintable(failed.ID);

    // The objects other parts of the program look up by ID, each in its table.
    struct Expected {
        const char *ID, *className, *table;
    } expected[] = {
        {"PIPE_TAB", "CTable", "ROOT_TABLE"},           {"STEEL_GEN", "CTable", "PIPE_TAB"},
        {"STEEL_GEN_25", "CDB_Pipe", "STEEL_GEN"},      {"COPPER", "CTable", "PIPE_TAB"},
        {"PEX_S5", "CTable", "PIPE_TAB"},               {"ADDITIVE_TAB", "CTable", "ROOT_TABLE"},
        {"WATER_ADDIT", "CTable", "ADDITIVE_TAB"},      {"WATER", "CDB_StringID", "WATER_ADDIT"},
        {"GLYCOL_ADDIT", "CTable", "ADDITIVE_TAB"},     {"ETHYL_GLYC", "CDB_StringID", "GLYCOL_ADDIT"},
        {"PROPYL_GLYC", "CDB_StringID", "GLYCOL_ADDIT"}, {"OTHER_ADDIT", "CTable", "ADDITIVE_TAB"},
        {"SINGULAR_TAB", "CTable", "ROOT_TABLE"},       {"SINGUL_NONE", "CDB_Singularity", "SINGULAR_TAB"},
        {"ELBOW_90", "CDB_Singularity", "SINGULAR_TAB"}, {"TEE_DZA", "CDB_Singularity", "SINGULAR_TAB"},
        {"TEE_DZB", "CDB_Singularity", "SINGULAR_TAB"},  {"RADNOMCOND_TAB", "CTable", "ROOT_TABLE"},
        {"CIRCSCHCAT_TAB", "CTable", "ROOT_TABLE"},     {"CIRCSCHEME_TAB", "CTable", "ROOT_TABLE"},
        {"CIRCSCHBOXES_TAB", "CTable", "ROOT_TABLE"},   {"SCHCATEG_SP", "CDB_CircSchemeCateg", "CIRCSCHCAT_TAB"},
        {"SCHCATEG_PDG", "CDB_CircSchemeCateg", "CIRCSCHCAT_TAB"},
        {"SCHCATEG_DC", "CDB_CircSchemeCateg", "CIRCSCHCAT_TAB"},
        {"SCHCATEG_PUMP", "CDB_CircSchemeCateg", "CIRCSCHCAT_TAB"},
        {"SCHCATEG_2WD", "CDB_CircSchemeCateg", "CIRCSCHCAT_TAB"},
        {"SCHCATEG_3WD", "CDB_CircSchemeCateg", "CIRCSCHCAT_TAB"},
        {"SCHCATEG_3WINJ_MIX", "CDB_CircSchemeCateg", "CIRCSCHCAT_TAB"},
        {"SCHCATEG_3WINJ_DB", "CDB_CircSchemeCateg", "CIRCSCHCAT_TAB"},
        {"SP", "CDB_CircuitScheme", "CIRCSCHEME_TAB"},  {"DC_BV", "CDB_CircuitScheme", "CIRCSCHEME_TAB"},
        {"DC_DP11", "CDB_CircuitScheme", "CIRCSCHEME_TAB"}, {"2WD_BV1", "CDB_CircuitScheme", "CIRCSCHEME_TAB"},
        {"2WD_BV3", "CDB_CircuitScheme", "CIRCSCHEME_TAB"}, {"2WD_DPCBCV", "CDB_CircuitScheme", "CIRCSCHEME_TAB"},
        {"PUMP", "CDB_CircuitScheme", "CIRCSCHEME_TAB"},
    };
    for (const Expected& e : expected) {
        CData* p = db.Get(QString::fromLatin1(e.ID)).MP;
        ASSERT_TRUE(p) << e.ID;
        EXPECT_EQ(p->GetClassName(), QString::fromLatin1(e.className)) << e.ID;
        ASSERT_TRUE(p->GetOwnerTable()) << e.ID;
        EXPECT_EQ(p->GetOwnerTable()->GetID(), QString::fromLatin1(e.table)) << e.ID;
    }

    // Every text key the fragments use has its English text.
    QSet<QString> listed;
    const QStringList lines = ReadMaster(QStringLiteral("KELdbST-pipes.txt")).split(u'\n');
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("IDS_")) && line.contains(u'\t') && !line.section(u'\t', 1).isEmpty())
            listed.insert(line.section(u'\t', 0, 0));
    const QString sources = JoinFolder(QStringLiteral("Pipedb")) + ReadMaster(QStringLiteral("Keldb/20-fluids.txt"))
                            + ReadMaster(QStringLiteral("Keldb/25-schemes.txt"));
    static const QRegularExpression keys(QStringLiteral("\"(IDS_[A-Z0-9_]+)\""));
    int used = 0;
    for (auto it = keys.globalMatch(sources); it.hasNext(); ++used) {
        const QString k = it.next().captured(1);
        EXPECT_TRUE(listed.contains(k)) << qPrintable(k);
    }
    EXPECT_GT(used, 100);
}

TEST_F(ShippedCatalogue, PipeSeriesHaveRealDimensions)
{
    struct Series {
        const char* ID;
        int pipes;
        double roughness, smallestBore, largestBore;
    } series[] = {
        {"STEEL_GEN", 12, 4.5e-5, 0.0126, 0.1551}, // EN 10255 M, DN 10 .. DN 150
        {"COPPER", 13, 1.5e-6, 0.008, 0.103},      // EN 1057, 10 x 1 .. 108 x 2.5
        {"PEX_S5", 10, 7e-6, 0.013, 0.090},        // EN ISO 15875 S 5 (SDR 11), 16 x 1.5 .. 110 x 10
    };
    for (const Series& s : series) {
        const std::vector<CDB_Pipe*> pipes = Children<CDB_Pipe>(QString::fromLatin1(s.ID));
        ASSERT_EQ(int(pipes.size()), s.pipes) << s.ID;
        std::map<double, CDB_Pipe*> byBore;
        for (CDB_Pipe* p : pipes) {
            EXPECT_EQ(p->GetRoughness(), s.roughness) << qPrintable(p->GetID());
            EXPECT_NE(p->GetFixed(), 0) << qPrintable(p->GetID()) << ": catalogue series are fixed";
            EXPECT_TRUE(p->IsAvailable()) << qPrintable(p->GetID());
            EXPECT_GT(p->GetSizeKey(), 0) << qPrintable(p->GetID());
            EXPECT_FALSE(p->GetName().isEmpty());
            EXPECT_GT(p->GetPmax(), 0.0);
            EXPECT_GT(p->GetTmax(), 90.0);
            byBore[p->GetDi()] = p;
        }
        ASSERT_EQ(int(byBore.size()), s.pipes) << s.ID << ": two pipes of one bore";
        EXPECT_DOUBLE_EQ(byBore.begin()->first, s.smallestBore) << s.ID;
        EXPECT_DOUBLE_EQ(byBore.rbegin()->first, s.largestBore) << s.ID;
        // A larger bore never has a smaller size key: the pipe suggestions count in size keys.
        int key = 0;
        for (const auto& [bore, p] : byBore) {
            EXPECT_GE(p->GetSizeKey(), key) << qPrintable(p->GetID());
            key = p->GetSizeKey();
        }
    }
    // The user pipe dialog copies its new pipes from STEEL_GEN_25.
    auto* p = Get<CDB_Pipe>(QStringLiteral("STEEL_GEN_25"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetSizeID(), QStringLiteral("DN_25"));
    EXPECT_DOUBLE_EQ(p->GetDi(), 0.0273);
}

TEST_F(ShippedCatalogue, SteelPipeDn25PressureDropIsPlausible)
{
    // 1 m3/h of water at 20 degC in a 27.3 mm bore: v = 0.475 m/s, Re = 12 900, k/d = 0.00165,
    // Colebrook lambda = 0.0316, so R = lambda / d * rho v^2 / 2 = 130 Pa/m; the usual design
    // tables for medium steel tube give 120-140 Pa/m at this flow.
    auto* p = Get<CDB_Pipe>(QStringLiteral("STEEL_GEN_25"));
    ASSERT_TRUE(p);
    const double dp = p->GetLinDp(1.0 / 3600.0, 998.2, 1.004e-6);
    EXPECT_NEAR(dp, 130.1, 1.0);
    EXPECT_GT(dp, 100.0);
    EXPECT_LT(dp, 200.0);

    // The same flow in a copper 28 x 1 (26 mm bore, smooth) and a PE-X 32 x 2.9 (26.2 mm) tube:
    // a little more than in the rougher but wider steel bore, and both within a design range.
    for (const char* ID : {"COPPER_28", "PEX_S5_32"}) {
        auto* q = Get<CDB_Pipe>(QString::fromLatin1(ID));
        ASSERT_TRUE(q) << ID;
        const double r = q->GetLinDp(1.0 / 3600.0, 998.2, 1.004e-6);
        EXPECT_GT(r, 120.0) << ID;
        EXPECT_LT(r, 160.0) << ID;
    }
}

TEST_F(ShippedCatalogue, FluidTablesGivePublishedProperties)
{
    // Every additive names its property table (the user-described fluid has none).
    for (const char* family : {"WATER_ADDIT", "GLYCOL_ADDIT"})
        for (CDB_StringID* additive : Children<CDB_StringID>(QString::fromLatin1(family)))
            EXPECT_TRUE(Get<CDB_AdditCharacteristic>(additive->GetID1())) << qPrintable(additive->GetID());

    auto* water = Get<CDB_AdditCharacteristic>(QStringLiteral("WATER_CHAR"));
    auto* eg = Get<CDB_AdditCharacteristic>(QStringLiteral("ETHYL_GLYC_CHAR"));
    auto* pg = Get<CDB_AdditCharacteristic>(QStringLiteral("PROPYL_GLYC_CHAR"));
    ASSERT_TRUE(water && eg && pg);

    // Water: the program's defaults at 20 degC, freezing at 0, tabulated up to 150 degC, boiling
    // at 101.325 kPa at 100 degC.
    EXPECT_FALSE(water->IsConcentrationDependent());
    double rho = 0, nu = 0, cp = 0, pv = 0;
    EXPECT_EQ(water->GetAdditProp(0, 20, rho, nu, cp, pv), ADDIT_INTERPOLATED);
    EXPECT_NEAR(rho, 998.2, 0.1);
    EXPECT_NEAR(nu, 1.004e-6, 0.005e-6);
    EXPECT_NEAR(cp, 4182.0, 5.0);
    EXPECT_DOUBLE_EQ(water->GetFreezingPoint(0), 0.0);
    EXPECT_DOUBLE_EQ(water->GetMaxTemp(0), 150.0);
    water->GetAdditProp(0, 100, rho, nu, cp, pv);
    EXPECT_NEAR(pv, 101325.0, 200.0);
    EXPECT_NEAR(rho, 958.4, 0.3);

    // Glycols at 30 % by mass and 20 degC: about 1040 kg/m3 (ethylene) and 1025 kg/m3
    // (propylene); freezing points -14.1 and -12.7 degC.
    struct Glycol {
        CDB_AdditCharacteristic* c;
        double rho30at20, freezing30, freezing50;
    } glycols[] = {{eg, 1039.0, -14.1, -33.8}, {pg, 1024.7, -12.7, -33.5}};
    for (const Glycol& g : glycols) {
        EXPECT_TRUE(g.c->IsConcentrationDependent());
        int status = 0;
        EXPECT_NEAR(Density(g.c, 30, 20, &status), g.rho30at20, 3.0) << qPrintable(g.c->GetID());
        EXPECT_EQ(status, ADDIT_INTERPOLATED);
        EXPECT_DOUBLE_EQ(g.c->GetFreezingPoint(30), g.freezing30);
        EXPECT_DOUBLE_EQ(g.c->GetFreezingPoint(50), g.freezing50);
        EXPECT_DOUBLE_EQ(g.c->GetMaxConcentration(), 60.0);
        EXPECT_DOUBLE_EQ(g.c->GetMaxTemp(30), 120.0);
        // No glycol at all is water; more glycol is denser and more viscous, warmer is lighter.
        EXPECT_NEAR(Density(g.c, 0, 20), 998.2, 0.1);
        EXPECT_GT(Density(g.c, 40, 20), Density(g.c, 30, 20));
        EXPECT_LT(Density(g.c, 30, 80), Density(g.c, 30, 20));
        double nu30 = 0, nu50 = 0, cp30 = 0;
        g.c->GetAdditProp(30, 20, rho, nu30, cp30, pv);
        g.c->GetAdditProp(50, 20, rho, nu50, cp, pv);
        EXPECT_GT(nu50, nu30);
        EXPECT_GT(nu30, 1.5e-6);
        EXPECT_LT(nu30, 3.0e-6);
        EXPECT_GT(cp30, 3600.0);
        EXPECT_LT(cp30, 4000.0);
        // Below the freezing point the values of the freezing point come back, flagged.
        EXPECT_DOUBLE_EQ(Density(g.c, 30, -30, &status), Density(g.c, 30, g.freezing30));
        EXPECT_EQ(status, ADDIT_BELOW);
        EXPECT_EQ(g.c->GetAdditProp(70, 20, rho, nu, cp, pv), ADDIT_OUTSIDE);
    }
    // Between tabulated concentrations the values blend.
    const double rho35 = Density(eg, 35, 20);
    EXPECT_GT(rho35, Density(eg, 30, 20));
    EXPECT_LT(rho35, Density(eg, 40, 20));
}

TEST_F(ShippedCatalogue, FittingsAndRadiatorConditions)
{
    struct Fitting {
        const char* ID;
        int kind;
        double atOne;
    } fittings[] = {{"SINGUL_NONE", 0, 0.0}, {"ELBOW_90", 0, 0.5}, {"TEE_DZA", 1, 1.8}, {"TEE_DZB", 1, 0.0}};
    for (const Fitting& f : fittings) {
        auto* s = Get<CDB_Singularity>(QString::fromLatin1(f.ID));
        ASSERT_TRUE(s) << f.ID;
        EXPECT_EQ(s->m_iKind, f.kind) << f.ID;
        EXPECT_EQ(s->m_iN, 1) << f.ID;
        EXPECT_NEAR(s->GetValue(1.0), f.atOne, 1e-9) << f.ID;
    }
    // A tee's loss grows as the passage takes a smaller share of the combined flow.
    auto* branch = Get<CDB_Singularity>(QStringLiteral("TEE_DZA"));
    auto* straight = Get<CDB_Singularity>(QStringLiteral("TEE_DZB"));
    ASSERT_TRUE(branch && straight);
    EXPECT_GT(branch->GetValue(0.5), branch->GetValue(1.0));
    EXPECT_GT(straight->GetValue(0.5), straight->GetValue(0.8));
    for (CDB_Singularity* s : Children<CDB_Singularity>(QStringLiteral("SINGULAR_TAB")))
        EXPECT_GE(s->GetValue(0.3), 0.0) << qPrintable(s->GetID());

    const std::vector<CDB_RadNomCond*> conditions = Children<CDB_RadNomCond>(QStringLiteral("RADNOMCOND_TAB"));
    ASSERT_EQ(conditions.size(), 4u);
    std::set<std::vector<double>> temps;
    for (CDB_RadNomCond* c : conditions)
        temps.insert({c->GetNomTemp(0), c->GetNomTemp(1), c->GetNomTemp(2)});
    EXPECT_EQ(temps, (std::set<std::vector<double>>{{75, 65, 20}, {90, 70, 20}, {70, 55, 20}, {55, 45, 20}}));
}

TEST_F(ShippedCatalogue, CircuitSchemesHaveDefinedCodesAnchorsAndBoxes)
{
    // A misspelt constant reads as INT_MAX.
    const std::vector<CDB_CircSchemeCateg*> categories = Children<CDB_CircSchemeCateg>(QStringLiteral("CIRCSCHCAT_TAB"));
    ASSERT_GE(categories.size(), 9u);
    for (CDB_CircSchemeCateg* c : categories)
        for (int v : c->m_iCode)
            EXPECT_NE(v, INT_MAX) << qPrintable(c->GetID());
    const std::vector<CDB_CircuitScheme*> schemes = Children<CDB_CircuitScheme>(QStringLiteral("CIRCSCHEME_TAB"));
    ASSERT_GE(schemes.size(), 15u);

    // The rows the component sheet draws a box with at most, by box index: balancing valves 9
    // (the primary one 10 beside a Dp controller), the shut-off valve 7, the pump 4; the catalogue
    // control valve 8, one more when presettable and one more in the three-way injection layout
    // (category code 4 is 3). The sheet's picture takes columns 7 to 10, rows 4 to 31.
    const int heights[16] = {4, 6, 6, 8, 8, 9, 9, 8, 3, 4, 9, 6, 3, 6, 7, 8};
    const auto height = [&heights](const CDB_CircuitScheme* s, int box) {
        if (box == 4)
            return heights[box] + (s->m_iCodeA[3] >= 2 ? 1 : 0) + (s->GetSchemeCateg() && s->GetSchemeCateg()->m_iCode[3] == 3 ? 1 : 0);
        return heights[box] + (box == 5 && s->IsAnchorPtExist(CAnchorPt::DpC) ? 1 : 0);
    };
    for (CDB_CircuitScheme* s : schemes) {
        for (int v : s->m_iCodeA)
            EXPECT_NE(v, INT_MAX) << qPrintable(s->GetID());
        for (int v : s->m_iCodeB)
            EXPECT_NE(v, INT_MAX) << qPrintable(s->GetID());
        EXPECT_GT(s->GetAnchorPtCount(), 0) << qPrintable(s->GetID());
        EXPECT_FALSE(s->GetName().isEmpty());
        EXPECT_FALSE(s->GetSchCategName().isEmpty());
        std::set<std::pair<int, int>> used;
        for (int box = 0; box < 16; ++box) {
            const auto [column, row] = s->GetMultiPairItem(box);
            if (column == 0 && row == 0)
                continue;
            // Four columns right of a spacer column (1, 6, 11).
            EXPECT_TRUE((column == 2 || column == 7 || column == 12) && row >= 1 && row + height(s, box) - 1 <= 39)
                << qPrintable(s->GetID()) << " box " << box;
            for (int r = row; r < row + height(s, box); ++r) {
                EXPECT_TRUE(used.insert({column, r}).second) << qPrintable(s->GetID()) << ": boxes overlap at box " << box;
                EXPECT_FALSE(column == 7 && r >= 4 && r <= 31) << qPrintable(s->GetID()) << ": box " << box << " under the picture";
            }
        }
    }

    auto* bv1 = Get<CDB_CircuitScheme>(QStringLiteral("2WD_BV1"));
    ASSERT_TRUE(bv1);
    EXPECT_TRUE(bv1->IsAnchorPtExist(CAnchorPt::BV_P));
    EXPECT_FALSE(bv1->IsAnchorPtOptional(CAnchorPt::BV_P));
    EXPECT_TRUE(bv1->IsAnchorPtExist(CAnchorPt::CV_P));
    EXPECT_TRUE(bv1->IsAnchorPtOptional(CAnchorPt::SV));
    auto* picv = Get<CDB_CircuitScheme>(QStringLiteral("2WD_PICV"));
    ASSERT_TRUE(picv);
    EXPECT_TRUE(picv->IsAnchorPtExist(CAnchorPt::PICV));
    EXPECT_FALSE(picv->IsAnchorPtExist(CAnchorPt::CV_P));
    auto* pump = Get<CDB_CircuitScheme>(QStringLiteral("PUMP"));
    ASSERT_TRUE(pump);
    EXPECT_TRUE(pump->IsAnchorPtExist(CAnchorPt::PUMP));
    EXPECT_TRUE(pump->IsAnchorPtExist(CAnchorPt::BV_P)) << "the pump's partner valve";

    // Injection categories carry the flag; the others do not.
    for (CDB_CircSchemeCateg* c : categories)
        EXPECT_EQ(c->m_bFlag, c->GetID().contains(QLatin1String("INJ"))) << qPrintable(c->GetID());

    // Moving the measuring valve of a Dp controller that holds the branch finds the scheme that
    // differs only in that location.
    int partnered = 0;
    for (CDB_CircuitScheme* s : schemes) {
        if (!s->IsAnchorPtExist(CAnchorPt::DpC) || s->m_iCodeB[0] != 0)
            continue;
        bool found = false;
        for (CDB_CircuitScheme* t : schemes)
            found = found
                    || (t != s && t->GetSchemeCateg() == s->GetSchemeCateg()
                        && std::equal(std::begin(t->m_iCodeA), std::end(t->m_iCodeA), std::begin(s->m_iCodeA))
                        && t->m_iCodeB[0] == s->m_iCodeB[0] && t->m_iCodeB[2] == s->m_iCodeB[2]
                        && t->m_iCodeB[3] == s->m_iCodeB[3] && t->m_iCodeB[1] != s->m_iCodeB[1]);
        EXPECT_TRUE(found) << qPrintable(s->GetID());
        ++partnered;
    }
    EXPECT_GE(partnered, 4);
}
