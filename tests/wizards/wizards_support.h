#pragma once
// The one fixture header of the wizard tests. WizardFrameTest: a wizard frame with test panels
// that record what the frame asks them and answer as told. CircuitPanelTest: the circuit
// wizard's frame with its registered panels over a new project, on the shipped catalogue
// (compiled once for the suite) or on a small catalogue of the test's own schemes, pictures from
// the shipped artwork. CircuitSheetTest: the component sheet over modules of the test's own
// schemes and box lists. The English texts of the build are the program's texts. Everything
// process-wide is given back at the end of each test.

#include "core/binstream.h"
#include "helpers/shippedcopy.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/registercatalogue.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "core/xmltab.h"
#include "ui/extedit.h"
#include "dialogs/project/dlgwizcircuitframe.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "network_ui/schemes/schemelibrary.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/ssgrid.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "project/registerproject.h"
#include "reports/print/printsources.h"
#include "selection/keldatabase.h"
#include "wizards/circuit/panelcirc1.h"
#include "wizards/circuit/registerwizards.h"
#include "wizards/circuit/sheetpanelcirc1.h"
#include "wizards/circuit/sheetpanelcirc2.h"
#include "wizards/frame/dlgwizard.h"
#include "wizards/frame/wizardmanager.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The program's texts from the build's English table.
class WizardTextServices : public CAppServices {
public:
    WizardTextServices()
    {
        CXmlRcTab table;
        table.Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        for (const auto& [id, text] : table.GetTexts())
            SetLocalizedString(id, text);
        SetAppServices(this);
    }
    ~WizardTextServices() override { SetAppServices(nullptr); }
};

// A panel that answers the frame as told and counts its calls.
class CTestWizPanel : public CDlgWizard {
public:
    explicit CTestWizPanel(QWidget* parent = nullptr) : CDlgWizard(900, parent) {}
    // With withControls: an information text (1031) and a Cancel button (IDCANCEL) of its own.
    bool OnInitDialog() override
    {
        if (withControls) {
            auto* info = new CExtEdit(this);
            info->setProperty("controlId", int(IDC_INFO));
            cancel = new QPushButton(QStringLiteral("Cancel"), this);
            cancel->setProperty("controlId", int(IDCANCEL));
            cancel->move(0, 40);
        }
        return CDlgWizard::OnInitDialog();
    }
    bool OnFirstActivate() override
    {
        ++firstActivations;
        return activates;
    }
    bool OnActivate() override
    {
        ++activations;
        return activates;
    }
    bool OnActivated() override
    {
        ++activated;
        return CDlgWizard::OnActivated();
    }
    int OnNext() override
    {
        ++nexts;
        return nextAnswer;
    }
    int OnFinish() override
    {
        ++finishes;
        return finishAnswer;
    }
    void OnLeave() override { ++leaves; }
    int GetButtons() override { return buttons; }
    void Resize(const QRect& client) override { resized.push_back(client); }
    void GetMinMaxInfo(QSize& minimum, QSize&) override { minimum = minimumSize; }

    bool withControls = false;
    QPushButton* cancel = nullptr;
    bool activates = true;
    int nextAnswer = 1;
    int finishAnswer = 1;
    int buttons = WIZ_AUTO;
    QSize minimumSize{100, 80};
    int firstActivations = 0, activations = 0, activated = 0, nexts = 0, finishes = 0, leaves = 0;
    std::vector<QRect> resized;
};

// A second circuit panel that counts the removals of the circuit it stands for.
class CTestCircuitCreator : public CTestWizPanel, public IWizCircuitCreator {
public:
    using CTestWizPanel::CTestWizPanel;
    void DeleteCircuit() override { ++deleted; }
    int deleted = 0;
};

// A frame that counts its end and can refuse it.
class CTestWizFrame : public CWizardManager {
public:
    CTestWizFrame() : CWizardManager(22340, 388) {}
    bool CanFinish() override { return canFinish; }
    void OnEnd() override { ++ends; }
    using CWizardManager::OnBnClickedFinish;
    bool canFinish = true;
    int ends = 0;
};

class WizardFrameTest : public ::testing::Test {
protected:
    // A frame of count panels, the panels its children; not shown yet.
    void Make(int count, QSize size = QSize(500, 400))
    {
        m_pFrame = std::make_unique<CTestWizFrame>();
        m_pFrame->resize(size);
        for (int i = 0; i < count; ++i) {
            m_Panels.push_back(new CTestWizPanel(m_pFrame.get()));
            m_pFrame->AddPanel(m_Panels.back(), i);
        }
    }
    void Show()
    {
        m_pFrame->show();
        QCoreApplication::processEvents();
    }
    bool Shows(QPushButton* button) const { return !button->isHidden(); }
    int Current() const { return m_pFrame->GetCurrentIndex(); }

    WizardTextServices m_Texts;
    std::unique_ptr<CTestWizFrame> m_pFrame;
    std::vector<CTestWizPanel*> m_Panels;
};

// A scheme of the test catalogue: its codes (balancing, control-valve type, terminal unit,
// control-valve function), the four location codes and the anchor points.
struct SWizScheme {
    const char* id;
    const char* categ = "CAT_A";
    int balancing = 1, cvType = 1, terminalUnit = 1, cvFunction = 0;
    int dpStab = 0, mvLoc = 0, dpcLoc = 0, cvLoc = 0;
    const char* anchors = "BV_P";
};

class CircuitPanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterCatalogueClasses();
        RegisterProjectClasses();
        RegisterNetworkClasses();
        s_bCompiled = CompileShippedCopy(s_pDir, s_pShipped);
        // The category names as the user reads them.
        GetIdsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/KELdbST.xml"), QStringLiteral("en"));
    }
    static void TearDownTestSuite()
    {
        GetIdsTab().Load(s_pDir->filePath(QStringLiteral("none.xml")), QStringLiteral("en"));
        s_pShipped.reset();
        s_pDir.reset();
    }
    void SetUp() override
    {
        m_pPreviousCatalogue = GetCatalogueDatabase();
        m_pPreviousProject = GetProjectDatabase();
        m_pPreviousPrintSheets = GetProjectPrintSheets();
        ASSERT_TRUE(m_Project.Init());
        SetProjectDatabase(&m_Project);
        RegisterWizardsLibrary();
    }
    void TearDown() override
    {
        m_pFrame.reset();
        RegisterWizCircuitPanels({});
        RegisterProjectPrintSheets(m_pPreviousPrintSheets);
        SetProjectDatabase(m_pPreviousProject);
        SetCatalogueDatabase(m_pPreviousCatalogue);
    }

    // The shipped catalogue as the program's.
    void UseShipped()
    {
        ASSERT_TRUE(s_bCompiled);
        SetpKELDB(s_pShipped.get());
    }
    // A catalogue of categories CAT_A (order 1) and CAT_B (order 2) and the schemes, in ID order,
    // as the program's; it has no Dp controller.
    void UseSchemes(const std::vector<SWizScheme>& schemes)
    {
        QString text = QStringLiteral("new:CTable(CIRCSCHCAT_TAB)\n{\n\"Categories\"\n}\n"
                                      "new:CTable(CIRCSCHEME_TAB)\n{\n\"Schemes\"\n}\n");
        for (const auto& [id, order] : {std::pair{"CAT_A", 1}, std::pair{"CAT_B", 2}})
            text += QStringLiteral("new:CDB_CircSchemeCateg(%1)->CIRCSCHCAT_TAB\n{\n%2\n\"%1\"\n\"\"\n0\n0\n0\n0\n0\n}\n")
                        .arg(QLatin1String(id))
                        .arg(order);
        for (const SWizScheme& s : schemes)
            text += QStringLiteral("new:CDB_CircuitScheme(%1)->CIRCSCHEME_TAB\n{\n%2\n\"\"\n\"\"\n%3\n%4\n%5\n%6\nNO_ID\n%7\n%8\n%9\n%10\n0\n%11\n}\n")
                        .arg(QLatin1String(s.id), QLatin1String(s.categ))
                        .arg(s.balancing)
                        .arg(s.cvType)
                        .arg(s.terminalUnit)
                        .arg(s.cvFunction)
                        .arg(s.dpStab)
                        .arg(s.mvLoc)
                        .arg(s.dpcLoc)
                        .arg(s.cvLoc)
                        .arg(QLatin1String(s.anchors));
        ReadSnippet(m_Small, text);
        SetpKELDB(&m_Small);
    }

    CTable* Piping() { return m_Project.GetTable(QStringLiteral("PIPING_TAB")); }
    CDS_HydroMod* AddModule(CTable* parent, const char* name, int pos, bool module)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HydroMod")));
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        if (!hm)
            return nullptr;
        parent->Insert(ref, true);
        auto* up = dynamic_cast<CDS_HydroMod*>(parent);
        hm->SetLevel(up ? up->GetLevel() + 1 : 0);
        hm->SetPos(pos);
        hm->SetHMName(QLatin1String(name));
        hm->SetModule(module);
        return hm;
    }
    CPrjParams* Params() { return m_Project.GetpPrjParams()->GetpPrjParams(); }

    // The wizard on the target in the mode, shown on its first panel.
    void Open(CTable* target, int mode = CDlgWizCircuit::InsertCreate, QSize size = QSize(900, 700))
    {
        m_pFrame = std::make_unique<CDlgWizCircuitFrame>();
        m_pFrame->Setup(target, mode, nullptr);
        ASSERT_NE(Panel(), nullptr);
        Panel()->SetPictureLibrary(m_pLibrary.get());
        m_pFrame->resize(size);
        m_pFrame->show();
        QCoreApplication::processEvents();
    }
    CPanelCirc1* Panel() const { return m_pFrame ? dynamic_cast<CPanelCirc1*>(m_pFrame->GetFirstPanel()) : nullptr; }
    CSSheetPanelCirc1* Sheet() const { return Panel()->GetSheet(); }
    template <class W>
    W* Item(int id) const
    {
        return qobject_cast<W*>(Panel()->GetDlgItem(id));
    }
    void Click(int id) { Item<QAbstractButton>(id)->click(); }
    // The IDs of the schemes offered, in display order.
    QStringList Offered() const
    {
        QStringList out;
        for (const auto& desc : Sheet()->GetSchemes())
            out.append(desc.scheme->GetID());
        return out;
    }

    static void ReadSnippet(CDataBase& db, const QString& text)
    {
        QString t = text;
        t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        CBinOStream bytes;
        bytes.WriteU16(0xFEFF);
        bytes.WriteUtf16(t + QStringLiteral("END\r\n"));
        CBinIStream in(bytes.TakeData());
        int counter = 0;
        ASSERT_EQ(db.ReadTextObjects(in, counter), QStringLiteral("END"));
    }

    static inline std::unique_ptr<QTemporaryDir> s_pDir;
    static inline std::unique_ptr<CKelDatabase> s_pShipped;
    static inline bool s_bCompiled = false;

    WizardTextServices m_Texts;
    CKelDatastruct m_Project;
    CKelDatabase m_Small;
    std::unique_ptr<CSchemePictureLibrary> m_pLibrary = std::make_unique<CSchemePictureLibrary>([](const QString& name) {
        const QString file = QStringLiteral(TARVELLO_DATA_DIR "/IMVORA/") + name + QStringLiteral(".png");
        return QFile::exists(file) ? file : QString();
    });
    std::unique_ptr<CDlgWizCircuitFrame> m_pFrame;
    CDataBase* m_pPreviousCatalogue = nullptr;
    CDataBase* m_pPreviousProject = nullptr;
    IProjectPrintSheets* m_pPreviousPrintSheets = nullptr;
};

// A component sheet that counts the network computations it asks for.
class CCountingCirc2Sheet : public CSSheetPanelCirc2 {
public:
    using CSSheetPanelCirc2::CSSheetPanelCirc2;
    int computes = 0;

protected:
    void ComputeNetwork() override
    {
        ++computes;
        CSSheetPanelCirc2::ComputeNetwork();
    }
};

// What the grid tells the sheet while the user edits a cell: edit mode on, the cell's text
// changed to the text typed, a key down (0: none), edit mode off with the changed flag.
inline void Circ2StartEdit(CSSheetPanelCirc2& sheet, int col, int row)
{
    CGridCellNotify on;
    on.Col = col, on.Row = row;
    emit sheet.EditModeOn(on);
}
inline void Circ2Type(CSSheetPanelCirc2& sheet, int col, int row, const QString& text)
{
    // The grid's editor open on the cell holds what is typed; otherwise the cell does.
    int active = 0, activeRow = 0;
    SSGetActiveCell(&sheet, &active, &activeRow);
    if (sheet.Editor() && active == col && activeRow == row)
        sheet.Editor()->setText(text);
    else
        sheet.SetData(col, row, text);
    sheet.OnEditChange(col, row);
}
inline void Circ2EndEdit(CSSheetPanelCirc2& sheet, int col, int row, bool changed, int key = 0)
{
    if (key) {
        CGridKeyNotify k;
        k.Key = key;
        emit sheet.KeyDown(k);
    }
    CGridEditEndNotify off;
    off.Col = col, off.Row = row, off.Changed = changed;
    emit sheet.EditModeOff(off);
}

// A scheme of the component-sheet catalogue: its category, anchor points and the box anchors
// (box index to column and row; the others (0, 0)).
struct SCirc2Scheme {
    const char* id;
    const char* categ = "CAT_A";
    const char* anchors = "BV_P";
    std::vector<std::tuple<int, int, int>> boxes;
    int cvFunction = 1;
};

// CircuitSheetTest: modules of the test's own schemes, each placing its boxes, on a component
// sheet 1000 px wide. Categories: CAT_A a plain circuit, CAT_INJ an injection circuit and
// CAT_INJ3 a three-way injection circuit of the mixing kind (fourth code 3).
class CircuitSheetTest : public CircuitPanelTest {
protected:
    void SetUp() override
    {
        CircuitPanelTest::SetUp();
        m_Project.GetpPrjParams()->SetFreezeHMCalc(false);
    }
    void TearDown() override
    {
        m_pSheet.reset();
        CircuitPanelTest::TearDown();
    }
    void UseBoxes(const std::vector<SCirc2Scheme>& schemes)
    {
        ReadSnippet(m_Small, BoxesText(schemes));
        SetpKELDB(&m_Small);
    }
    static QString BoxesText(const std::vector<SCirc2Scheme>& schemes)
    {
        QString text = QStringLiteral("new:CTable(CIRCSCHCAT_TAB)\n{\n\"Categories\"\n}\n"
                                      "new:CTable(CIRCSCHEME_TAB)\n{\n\"Schemes\"\n}\n"
                                      "new:CTable(CIRCSCHBOXES_TAB)\n{\n\"Boxes\"\n}\n");
        for (const auto& [id, code3, flag] : {std::tuple{"CAT_A", 0, 0}, std::tuple{"CAT_INJ", 0, 1}, std::tuple{"CAT_INJ3", 3, 1}})
            text += QStringLiteral("new:CDB_CircSchemeCateg(%1)->CIRCSCHCAT_TAB\n{\n1\n\"%1\"\n\"\"\n0\n0\n0\n%2\n%3\n}\n")
                        .arg(QLatin1String(id))
                        .arg(code3)
                        .arg(flag);
        for (const SCirc2Scheme& s : schemes) {
            text += QStringLiteral("new:CDB_MultiPair(BOX_%1)->CIRCSCHBOXES_TAB\n{\n16\n").arg(QLatin1String(s.id));
            for (int box = 0; box < 16; ++box) {
                int col = 0, row = 0;
                for (const auto& [b, c, r] : s.boxes)
                    if (b == box)
                        col = c, row = r;
                text += QStringLiteral("%1\\%2\n").arg(col).arg(row);
            }
            text += QStringLiteral("}\nnew:CDB_CircuitScheme(%1)->CIRCSCHEME_TAB\n{\n%2\n\"\"\n\"\"\n1\n1\n1\n%3\nBOX_%1\n0\n0\n0\n1\n0\n%4\n}\n")
                        .arg(QLatin1String(s.id), QLatin1String(s.categ))
                        .arg(s.cvFunction)
                        .arg(QLatin1String(s.anchors));
        }
        return text;
    }
    // A module of the class on the scheme of the catalogue in use (the test's own or the shipped
    // one) at the level (its parent: the network when 0, else a module of level - 1), with pipes,
    // terminal unit and the components its scheme asks for.
    CDS_HydroMod* Module(const char* cls, const char* scheme, int level = 1)
    {
        CTable* parent = Piping();
        for (int l = 0; l < level; ++l)
            parent = AddModule(parent, l == 0 ? "ROOT" : "UP", 1, true);
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QLatin1String(cls)));
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        if (!hm)
            return nullptr;
        parent->Insert(ref, true);
        hm->SetLevel(level);
        hm->SetPos(1);
        hm->SetHMName(QStringLiteral("C1"));
        hm->SetSchemeIDPtr(GetpKELDB()->Get(QLatin1String(scheme)), true);
        hm->SetModule(false);
        hm->CreatePipes(false, ePipePrim | ePipeDistS | ePipeDistR | ePipeSec);
        hm->CreateTermUnit();
        return hm;
    }
    CSSheetPanelCirc2& Sheet(bool counting = false)
    {
        m_pSheet = counting ? std::make_unique<CCountingCirc2Sheet>() : std::make_unique<CSSheetPanelCirc2>();
        m_pSheet->Create(SS_WS_VISIBLE, QRect(0, 0, 1000, 800), nullptr, 1);
        return *m_pSheet;
    }
    CCountingCirc2Sheet& Counting() { return static_cast<CCountingCirc2Sheet&>(*m_pSheet); }
    std::unique_ptr<CSSheetPanelCirc2> m_pSheet;
};
