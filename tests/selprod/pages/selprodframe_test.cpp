// The selected products in the real frame: the Results tab shows right view 9 with the pane.

#include "app/app_support.h"

#include "app/lefttabctrl.h"
#include "app/lefttabselp.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/registercatalogue.h"
#include "core/binstream.h"
#include "core/numformat.h"
#include "core/units.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "platform/ui/ssgrid.h"
#include "reports/print/dlgpagefield.h"
#include "selprod/gaeb/gaeb90.h"
#include "selprod/pages/selprodpagepipelist.h"
#include "selprod/pane/registerselprodui.h"
#include "selprod/pane/rviewselprod.h"
#include "selprod/pane/selproddockpane.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The frame with the selected-products windows and the shipped pipe series as user pipes.
class SelProdFrameTest : public FrameTest {
protected:
    void PrepareDatabases() override
    {
        RegisterCatalogueClasses();
        RegisterSelProdWindows();
        QFile file(QStringLiteral(TARVELLO_DATA_DIR "/DATA/Pipedb.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        CBinOStream bytes;
        bytes.WriteU16(0xFEFF);
        bytes.WriteUtf16(QStringLiteral("new:CTable(ROOT_TABLE)\r\n{\r\n\"Root\"\r\n}\r\nEND\r\n"));
        CBinIStream root(bytes.TakeData());
        int counter = 0;
        EXPECT_EQ(m_Pipes.ReadTextObjects(root, counter), QStringLiteral("END"));
        CBinIStream pipes(file.readAll());
        // A file of its own: its lines are counted from 0 (the byte-order mark only there).
        counter = 0;
        EXPECT_TRUE(m_Pipes.ReadTextObjects(pipes, counter).isNull());
        ASSERT_TRUE(m_Pipes.Get(QStringLiteral("STEEL_GEN_20")).MP);
        SetUserPipeDatabase(&m_Pipes);
        // A catalogue of one valve, for the selections a test stores.
        CBinOStream rootBytes;
        rootBytes.WriteU16(0xFEFF);
        rootBytes.WriteUtf16(QStringLiteral("new:CTable(ROOT_TABLE)\r\n{\r\n\"Root\"\r\n}\r\nEND\r\n"));
        CBinIStream catalogueIn(rootBytes.TakeData());
        counter = 0;
        EXPECT_EQ(m_Catalogue.ReadTextObjects(catalogueIn, counter), QStringLiteral("END"));
        IDPTR valve;
        ASSERT_TRUE(m_Catalogue.CreateObject(valve, QStringLiteral("CDB_KelProduct"), QStringLiteral("FICTIONAL_BV_15")));
        static_cast<CDB_KelProduct*>(valve.MP)->SetReference(QStringLiteral("52 000-015"));
        static_cast<CDB_KelProduct*>(valve.MP)->SetName(QStringLiteral("Fictional valve 15"));
        m_pPreviousCatalogue = GetCatalogueDatabase();
        SetCatalogueDatabase(&m_Catalogue);
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        SetCatalogueDatabase(m_pPreviousCatalogue);
        SetUserPipeDatabase(nullptr);
        RegisterRightView(CRViewSelProd::kRightViewIndex, {});
    }
    void AddCircuit(int pos, double length)
    {
        IDPTR ref;
        ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HydroMod")));
        m_Project.GetTable(QStringLiteral("PIPING_TAB"))->Insert(ref, true);
        auto* hm = static_cast<CDS_HydroMod*>(ref.MP);
        hm->SetPos(pos);
        hm->SetModule(false);
        hm->CreatePipes(false, ePipePrim);
        hm->GetpCircuitPipe()->SetIDPtr(FollowRef(QStringLiteral("STEEL_GEN_20"), &m_Pipes), false);
        hm->GetpCircuitPipe()->SetLength(length, false);
    }
    // A stored balancing-valve selection of the catalogue's valve.
    void StoreValveSelection(int quantity)
    {
        IDPTR ref;
        ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelBv")));
        m_Project.GetTable(QStringLiteral("REGVALV_TAB"))->Insert(ref, true);
        auto* bv = static_cast<CDS_SSelBv*>(ref.MP);
        bv->SetProductIDPtr(m_Catalogue.Get(QStringLiteral("FICTIONAL_BV_15")));
        bv->GetpSelInfos()->SetQuantity(quantity);
    }
    // A click on the left pane's tab of the index, where the user sees it.
    static void ClickLeftTab(int index)
    {
        QTabBar* bar = GetDlgLTtabctrl()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
    }
    // The page of the number when the pane shows it in a tab; null otherwise.
    static CSelProdPageBase* ShownPage(CSelProdDockPane* pane, int pageNumber)
    {
        CSelProdPageBase* page = pane->GetPage(pageNumber);
        return page && pane->GetTabs()->indexOf(page) >= 0 ? page : nullptr;
    }
    CDataBase m_Pipes;
    CDataBase m_Catalogue;
    CDataBase* m_pPreviousCatalogue = nullptr;
};

} // namespace

TEST_F(SelProdFrameTest, ResultsTabShowsThePipeListOfTheNetwork)
{
    AddCircuit(1, 4);
    AddCircuit(2, 6);
    m_Project.Modified();
    m_Frame->resize(1200, 800);
    m_Frame->show();
    GetDlgLTtabctrl()->setCurrentIndex(2);
    auto* view = dynamic_cast<CRViewSelProd*>(m_Frame->GetExistingRightView(CRViewSelProd::kRightViewIndex));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), CRViewSelProd::kRightViewIndex);
    QTabWidget* tabs = view->GetPane()->GetTabs();
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Pipe list"));
    auto* page = dynamic_cast<CSelProdPagePipeList*>(view->GetPane()->GetPage(10));
    ASSERT_NE(page, nullptr);
    CSSheet* grid = page->GetSheet()->GetSSheetPointer();
    EXPECT_EQ(grid->GetCellText(4, 6), QString(FormatPhysValue(PHYS_LENGTH, 10, false)));
    EXPECT_EQ(grid->GetCellText(3, 7), QString()) << "one row for the one size";
}

// The view's GAEB export writes the article list its pane holds to the file the user chose.
TEST_F(SelProdFrameTest, TheViewWritesItsPanesArticleListAsAGaebFile)
{
    AddCircuit(1, 4);
    m_Project.Modified();
    m_Frame->resize(1200, 800);
    m_Frame->show();
    GetDlgLTtabctrl()->setCurrentIndex(2);
    auto* view = dynamic_cast<CRViewSelProd*>(m_Frame->GetExistingRightView(CRViewSelProd::kRightViewIndex));
    ASSERT_NE(view, nullptr);
    CArticleGroupList& list = view->GetPane()->GetArticleGroupList();
    auto group = std::make_unique<CArticleGroup>();
    CArticleInfo valve;
    valve.SetID(QStringLiteral("FICTIONAL_VALVE"));
    valve.SetArticleNumber(QStringLiteral("52 000-020"));
    valve.SetDescription(QStringLiteral("Fictional valve DN 20"));
    valve.SetPrice(10);
    valve.SetQuantity(3);
    group->AddArticle(&valve, false);
    list.Add(group.release());
    const qsizetype items = qsizetype(CollectGaebItems(list).size());

    const QString path = ProjectFolder() + QStringLiteral("bill.d82");
    m_Files.push_back(path);
    view->ExportGaeb(true);
    const QByteArray file = Read(path);
    ASSERT_EQ(file.size() % 82, 0);
    const QByteArray last = file.right(82);
    EXPECT_TRUE(last.startsWith("99")) << last.constData();
    EXPECT_EQ(last.mid(69, 5), QByteArray::number(items).rightJustified(5, '0'));
    EXPECT_TRUE(file.contains("25Fictional valve DN 20 "));
    EXPECT_TRUE(m_Boxes.empty());
}

// The pane lies over the view area: from the left pane's right edge, under the ribbon, down to the
// status bar, however the frame is sized, and goes when another view comes.
TEST_F(SelProdFrameTest, ThePaneFollowsTheFrameAndLeavesWithTheResultsTab)
{
    AddCircuit(1, 4);
    m_Project.Modified();
    m_Frame->resize(1200, 800);
    m_Frame->show();
    GetDlgLTtabctrl()->setCurrentIndex(2);
    auto* view = dynamic_cast<CRViewSelProd*>(m_Frame->GetExistingRightView(CRViewSelProd::kRightViewIndex));
    ASSERT_NE(view, nullptr);
    CSelProdDockPane* pane = view->GetPane();
    ASSERT_TRUE(pane->isVisible());
    for (QSize size : {QSize(1200, 800), QSize(1500, 900), QSize(1000, 700)}) {
        m_Frame->resize(size);
        QApplication::processEvents();
        const QRect left = m_Frame->GetLeftPane()->geometry();
        const QRect ribbon = m_Frame->menuWidget()->geometry();
        EXPECT_EQ(pane->parentWidget(), m_Frame.get());
        // The view area begins beside the left pane, past the divider between them.
        EXPECT_EQ(pane->x(), m_Frame->centralWidget()->x()) << size.width();
        EXPECT_GT(pane->x(), left.right()) << size.width();
        EXPECT_EQ(pane->y(), ribbon.bottom() + 1);
        EXPECT_EQ(pane->width(), m_Frame->centralWidget()->width());
        EXPECT_EQ(pane->height(), m_Frame->height() - ribbon.height() - m_Frame->statusBar()->height());
    }
    if (const QByteArray out = qgetenv("TARVELLO_RENDER_DIR"); !out.isEmpty())
        m_Frame->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/selprodframe.png"));
    GetDlgLTtabctrl()->setCurrentIndex(0);
    EXPECT_FALSE(pane->isVisible());
    GetDlgLTtabctrl()->setCurrentIndex(2);
    EXPECT_TRUE(pane->isVisible());
}

// Message 2878 writes the workbook to its path without asking and says where in the status bar.
TEST_F(SelProdFrameTest, TheWorkbookGoesToTheGivenPathAndTheStatusBarNamesIt)
{
    AddCircuit(1, 4);
    m_Project.Modified();
    m_Frame->show();
    GetDlgLTtabctrl()->setCurrentIndex(2);
    const QString path = ProjectFolder() + QStringLiteral("products.xlsx");
    SendWindowMessage(m_Frame.get(), WM_USER_EXPORTSELPRODTO, 0, 0, std::make_shared<QString>(path));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(m_Dialogs.empty()) << "no file dialog";
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_TRUE(m_Frame->GetPromptText().contains(path)) << m_Frame->GetPromptText().toStdString();
}

// A listed selection, then a new project (Ctrl+N, not saved): the Results tab shown again lists
// the new project, and nothing of the pages reaches back into the one that went.
TEST_F(SelProdFrameTest, ANewProjectLeavesNothingOfTheOldOneInTheResultsTab)
{
    StoreValveSelection(2);
    m_Project.Modified();
    m_Frame->resize(1200, 800);
    m_Frame->show();
    m_Frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_Frame.get()));
    ClickLeftTab(2);
    auto* view = dynamic_cast<CRViewSelProd*>(m_Frame->GetExistingRightView(CRViewSelProd::kRightViewIndex));
    ASSERT_NE(view, nullptr);
    CSelProdDockPane* pane = view->GetPane();
    CSelProdPageBase* page = ShownPage(pane, 2);
    ASSERT_NE(page, nullptr) << "the valve is listed";
    ASSERT_EQ(page->GetSelectedCount(), 1) << "its block is the focused one";

    m_Answers.push_back(IDNO);
    QTest::keyClick(m_Frame.get(), Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(m_Project.GetTable(QStringLiteral("REGVALV_TAB"))->GetItemCount(), 0) << "a new project";

    ClickLeftTab(0);
    ClickLeftTab(2);
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), CRViewSelProd::kRightViewIndex);
    EXPECT_EQ(ShownPage(pane, 2), nullptr);
    // A selection of the new project is listed as usual.
    StoreValveSelection(3);
    ClickLeftTab(0);
    ClickLeftTab(2);
    page = ShownPage(pane, 2);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSelectedCount(), 1);
}

// "Format columns..." of the Results tab opens the displayed-fields dialog over the frame; its OK
// takes the choice and the tab shows the pages again.
TEST_F(SelProdFrameTest, FormatColumnsOpensTheDisplayedFieldsDialog)
{
    RegisterDisplayedFieldsDialog(&RunDisplayedFieldsDialog);
    AddCircuit(1, 4);
    m_Project.Modified();
    m_Frame->resize(1200, 800);
    m_Frame->show();
    GetDlgLTtabctrl()->setCurrentIndex(2);
    auto* tab = dynamic_cast<CDlgLeftTabSelP*>(m_Frame->GetLeftTabCtrl()->GetTabDialog(2));
    ASSERT_NE(tab, nullptr);
    QPushButton* button = tab->GetFormatColumnsButton();
    ASSERT_TRUE(button->isVisible());
    QString caption;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CDlgPageField*>(QApplication::activeModalWidget());
        if (!dialog || !caption.isNull())
            return;
        caption = dialog->windowTitle();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* ok = nullptr;
        for (QAbstractButton* b : buttons->buttons())
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                ok = qobject_cast<QPushButton*>(b);
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
    });
    hand.start(1);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    hand.stop();
    RegisterDisplayedFieldsDialog({});
    EXPECT_FALSE(caption.isNull()) << "the dialog showed";
    EXPECT_TRUE(m_Boxes.empty()) << m_Boxes.front().text.toStdString();
    EXPECT_FALSE(m_Project.IsChanged()) << "the pages were shown anew";
}
