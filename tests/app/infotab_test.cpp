// The Info tab on the real frame: the documentation tree built from index files of the test's
// making, the pages its items show, notification 2828 and the tab's activation.

#include "app/docdb.h"
#include "app/lefttabctrl.h"
#include "app/lefttabinfo.h"
#include "app/rviewinfo.h"
#include "app/toolsdockablepane.h"
#include "app_support.h"
#include "catalogue/actuator.h"
#include "catalogue/product.h"
#include "core/files.h"
#include "platform/ui/desktopopen.h"
#include "selection/keldatabase.h"

#include <QDockWidget>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

class InfoTabTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        m_App->CreateDatabases();
        SetProjectDatabase(&m_Project);
        m_Frame->CreateRightViews();
        // The information view and the Info tab are made when they are first asked for.
        ASSERT_NE(m_Frame->GetRightView(CMainFrame::kViewInfo), nullptr);
        ASSERT_NE(GetRViewInfo(), nullptr);
        m_Tab = dynamic_cast<CDlgLeftTabInfo*>(m_Frame->GetLeftTabCtrl()->GetTabDialog(3));
        ASSERT_NE(m_Tab, nullptr);
        ASSERT_EQ(GetDlgLeftTabInfo(), m_Tab);
        // Documents are handed to the desktop: recorded, never opened.
        SetDesktopOpener([this](const QUrl& url) {
            m_Opened.append(url.toLocalFile());
            return true;
        });
        m_App->SetDocLanguage(QStringLiteral("en"));
    }
    void TearDown() override
    {
        SetDesktopOpener({});
        FrameTest::TearDown();
    }
    QString DocFolder() const { return GetDocumentsFolder() + QStringLiteral("/Tarvello/Doc/"); }
    // The tree built from the index text (the application's index, read from its file).
    void Fill(const QByteArray& index)
    {
        const QString path = DocFolder() + QStringLiteral("en/docdb.csv");
        ASSERT_TRUE(QDir().mkpath(DocFolder() + QStringLiteral("en")));
        ASSERT_TRUE(WriteFileBytes(path, index));
        m_App->GetDocDB().SetPath(path);
        m_Tab->FillTree();
    }
    void FillFixture()
    {
        const QByteArray bytes = ReadFileBytes(QStringLiteral(TARVELLO_FIXTURES_DIR "/Doc/en/docdb.csv"));
        ASSERT_FALSE(bytes.isEmpty());
        Fill(bytes);
    }
    // The tree as text: one line per item, indented by its depth, with its image.
    QStringList Outline() const
    {
        QStringList lines;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            lines << QString(depth * 2, u' ') + item->text(0) + QStringLiteral(" [%1]").arg(CDlgLeftTabInfo::ItemImage(item));
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < m_Tab->GetTree()->topLevelItemCount(); ++i)
            walk(m_Tab->GetTree()->topLevelItem(i), 0);
        return lines;
    }
    QTreeWidgetItem* ItemOf(const QString& text) const
    {
        const QList<QTreeWidgetItem*> found = m_Tab->GetTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    QString Shown() const { return GetRViewInfo()->GetRequestedPath(); }

    CDlgLeftTabInfo* m_Tab = nullptr;
    QStringList m_Opened;
};

} // namespace

TEST_F(InfoTabTest, BuildsTheTreeOfTheDocumentationLanguage)
{
    const QString root = m_App->LoadLocalizedString(21636);
    ASSERT_EQ(root, QStringLiteral("Norvellia Product Information"));
    // Only the header: the root alone, and the default page.
    Fill("Key;Ref;en;fr\n");
    EXPECT_EQ(Outline(), QStringList{root + QStringLiteral(" [0]")});
    EXPECT_EQ(Shown(), CDlgLeftTabInfo::DefaultPage());

    // The fixture: the empty folder goes, a document without English text has no item, the
    // root and its first child are open.
    FillFixture();
    EXPECT_EQ(Outline(), QStringList({root + QStringLiteral(" [1]"), QStringLiteral("  Balancing valves [1]"),
                                      QStringLiteral("    cat_bv_en.pdf [2]"), QStringLiteral("    qrs_bv_en.pdf [2]"),
                                      QStringLiteral("  Actuators [0]"), QStringLiteral("    cat_act_en.pdf [2]")}));
    CDocDB& db = m_App->GetDocDB();
    EXPECT_EQ(m_Tab->FindItem(db.GetRecord(2)->item), ItemOf(QStringLiteral("cat_bv_en.pdf")));
    EXPECT_EQ(db.GetRecord(4)->item, 0u); // the empty folder's item went
    EXPECT_EQ(db.GetRecord(7)->item, 0u); // no English text
    EXPECT_EQ(ItemOf(QStringLiteral("qrs_bv_en.pdf"))->data(0, CDlgLeftTabInfo::DataRole).value<quintptr>(), 3u);
    EXPECT_EQ(ItemOf(QStringLiteral("Actuators"))->data(0, CDlgLeftTabInfo::DataRole).value<quintptr>(), 0u);
    // Collapsing and expanding a folder changes its image.
    QTreeWidgetItem* actuators = ItemOf(QStringLiteral("Actuators"));
    actuators->setExpanded(true);
    EXPECT_EQ(CDlgLeftTabInfo::ItemImage(actuators), 1);
    actuators->setExpanded(false);
    EXPECT_EQ(CDlgLeftTabInfo::ItemImage(actuators), 0);

    // A language the index lacks uses the "en" column; German has its own.
    m_App->SetDocLanguage(QStringLiteral("it"));
    m_Tab->FillTree();
    EXPECT_EQ(Outline().size(), 6);
    EXPECT_NE(ItemOf(QStringLiteral("cat_act_en.pdf")), nullptr);
    m_App->SetDocLanguage(QStringLiteral("de"));
    m_Tab->FillTree();
    EXPECT_NE(ItemOf(QStringLiteral("qrs_act_de.pdf")), nullptr);
    EXPECT_EQ(ItemOf(QStringLiteral("qrs_bv_en.pdf")), nullptr);

    // Keys that name no earlier entry: beside the item made before; the first under the root.
    m_App->SetDocLanguage(QStringLiteral("en"));
    Fill("Key;Ref;en\nx;11;first\n0;kel_a;Folder\nkel_a;12;inside\ny;13;beside\n");
    EXPECT_EQ(Outline(), QStringList({root + QStringLiteral(" [1]"), QStringLiteral("  first [2]"), QStringLiteral("  Folder [0]"),
                                      QStringLiteral("    inside [2]"), QStringLiteral("    beside [2]")}));
}

TEST_F(InfoTabTest, AnItemShowsItsPageInsideTheDocumentationFolder)
{
    FillFixture();
    m_Tab->GetTree()->setCurrentItem(ItemOf(QStringLiteral("cat_bv_en.pdf")));
    EXPECT_EQ(Shown(), DocFolder() + QStringLiteral("en/cat/cat_bv_en.pdf"));
    // A folder and the root show the default page.
    for (const char* text : {"Balancing valves", "Norvellia Product Information"}) {
        m_Tab->GetTree()->setCurrentItem(ItemOf(QLatin1String(text)));
        EXPECT_EQ(Shown(), CDlgLeftTabInfo::DefaultPage()) << text;
    }
    // The page of an existing document goes to the desktop; an HTML page stays in the view.
    ASSERT_TRUE(QDir().mkpath(DocFolder() + QStringLiteral("en/cat")));
    ASSERT_TRUE(WriteFileBytes(DocFolder() + QStringLiteral("en/cat/cat_bv_en.pdf"), "%PDF-1.4\n"));
    ASSERT_TRUE(WriteFileBytes(DocFolder() + QStringLiteral("en/cat/sheet.htm"), "<p>sheet</p>"));
    m_Tab->GetTree()->setCurrentItem(ItemOf(QStringLiteral("qrs_bv_en.pdf")));
    m_Tab->GetTree()->setCurrentItem(ItemOf(QStringLiteral("cat_bv_en.pdf")));
    EXPECT_EQ(m_Opened, QStringList{QFileInfo(DocFolder() + QStringLiteral("en/cat/cat_bv_en.pdf")).absoluteFilePath()});

    // Names from the index that would leave the folder show the default page.
    const struct {
        const char* index;
        const char* title;
    } refused[] = {
        {"Key;Ref;en\n0;1;../../secret.htm\n", "../../secret.htm"},
        {"Key;Ref;en\n0;1;/etc/passwd\n", "/etc/passwd"},
        {"Key;Ref;..\n0;1;sheet.htm\n", "sheet.htm"},
        {"Key;Ref;en\n0;1;a\\b.htm\n", "a\\b.htm"},
    };
    for (const auto& r : refused) {
        Fill(r.index);
        m_Tab->GetTree()->setCurrentItem(ItemOf(QLatin1String(r.title)));
        EXPECT_EQ(Shown(), CDlgLeftTabInfo::DefaultPage()) << r.index;
    }
    Fill("Key;Ref;en\n0;1;sheet.htm\n");
    m_Tab->GetTree()->setCurrentItem(ItemOf(QStringLiteral("sheet.htm")));
    EXPECT_EQ(GetRViewInfo()->GetShownPage(), QFileInfo(DocFolder() + QStringLiteral("en/cat/sheet.htm")).absoluteFilePath());
    EXPECT_TRUE(GetRViewInfo()->GetBrowser()->toPlainText().contains(QStringLiteral("sheet")));
}

TEST_F(InfoTabTest, Message2828ShowsTheTabAndSelectsTheEntryOfTheReference)
{
    FillFixture();
    CDataBase& catalogue = *m_App->GetpTADB();
    auto* actuator = static_cast<CDB_Actuator*>(MakeObject(catalogue, catalogue.GetpRootTable(), QStringLiteral("CDB_Actuator"), QStringLiteral("ACT_1")));
    ASSERT_TRUE(actuator->SetKeyValue(QStringLiteral("CDB_Actuator::Reference=\"77 100-001\"")));
    auto* product = static_cast<CDB_Product*>(MakeObject(catalogue, catalogue.GetpRootTable(), QStringLiteral("CDB_KelProduct"), QStringLiteral("BV_1")));
    product->SetReference(QStringLiteral("52 852-115"));
    CDlgLTtabctrl* tabs = GetDlgLTtabctrl();
    ASSERT_NE(tabs, nullptr);

    const auto send = [&](quintptr wParam, const QString& ID) {
        tabs->ActivateTab(0);
        m_Tab->GetTree()->setCurrentItem(nullptr);
        SendWindowMessage(m_Tab, WM_USER_DISPLAYDOCUMENTATION, wParam, 0, std::make_shared<QString>(ID));
        EXPECT_EQ(tabs->GetCurrentTab(), 3);
        QTreeWidgetItem* item = m_Tab->GetTree()->currentItem();
        return item ? item->text(0) : QString();
    };
    EXPECT_EQ(send(0x10001, QStringLiteral("ACT_1")), QStringLiteral("cat_act_en.pdf"));
    EXPECT_EQ(Shown(), DocFolder() + QStringLiteral("en/cat/cat_act_en.pdf"));
    EXPECT_EQ(send(0, QStringLiteral("BV_1")), QStringLiteral("qrs_bv_en.pdf"));
    EXPECT_EQ(send(1, QStringLiteral("BV_1")), QStringLiteral("qrs_bv_en.pdf")); // the low word is the sheet's kind
    EXPECT_TRUE(send(0x10000, QStringLiteral("BV_1")).isEmpty()); // a product is no actuator
    EXPECT_TRUE(send(0x20000, QStringLiteral("ACT_1")).isEmpty());
    EXPECT_TRUE(send(0, QStringLiteral("NO_SUCH_ID")).isEmpty());
    EXPECT_TRUE(send(0, QString()).isEmpty());
    // The catalogue now knows which products have documentation.
    EXPECT_TRUE(actuator->HasDocumentation());
    EXPECT_TRUE(product->HasDocumentation());
}

TEST_F(InfoTabTest, ActivationShowsTheDocumentationAndEnterOrEscapeCloseNothing)
{
    FillFixture();
    CDlgLTtabctrl* tabs = GetDlgLTtabctrl();
    ASSERT_NE(tabs, nullptr);
    tabs->ActivateTab(0);
    m_Tab->GetTree()->setCurrentItem(ItemOf(QStringLiteral("cat_bv_en.pdf")));
    m_Frame->ActivateRightView(CMainFrame::kViewStartPage);
    tabs->ActivateTab(3);
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), CMainFrame::kViewInfo);
    EXPECT_EQ(m_Frame->GetLeftPane()->windowTitle(), m_App->LoadLocalizedString(23996));
    EXPECT_EQ(Shown(), DocFolder() + QStringLiteral("en/cat/cat_bv_en.pdf"));
    // Tools-pane record 3: the pane hidden, its context menu allowed, everything else off.
    const CToolsDockablePane::STabSettings* record = m_Frame->GetToolsPane()->PeekTabSettings(3);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->bVisible);
    EXPECT_EQ(record->iAutoHide, 0);
    EXPECT_EQ(record->iGripper, 0);
    EXPECT_FALSE(record->bMaximized);
    EXPECT_TRUE(record->bContextMenu);
    for (bool visible : record->bTabVisible)
        EXPECT_FALSE(visible);

    m_Frame->show();
    QSignalSpy rejected(m_Tab, &QDialog::rejected);
    QSignalSpy accepted(m_Tab, &QDialog::accepted);
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_Tab, &press);
    }
    EXPECT_EQ(rejected.count() + accepted.count(), 0);
    EXPECT_TRUE(m_Tab->isVisible());

    // The tree fills the tab but the logo's strip.
    m_Tab->resize(275, 600);
    const int strip = int((m_Tab->GetLogoRect().height() * 1.5 + 6) * m_Tab->logicalDpiY() / 96.0);
    EXPECT_EQ(m_Tab->GetTree()->geometry(), QRect(0, 0, 275, 600 - strip));
}
