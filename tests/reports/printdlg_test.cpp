/*
 * Drives the print window as a user would, mostly with mouse clicks, button clicks and window
 * messages, and checks what it offers, ticks, draws and prints. A test first fills the project,
 * then calls Open(), because the window reads the project when it opens; content added later shows
 * up after a WM_USER_NEWDOCUMENT message. Results are read from the tree, the buttons and the
 * picture id, from the print kind, module list and command count kept by m_View, and from the text
 * of the PDF. Where a test sets PrintTo to null it looks at the recorded commands instead of the
 * PDF. The application printer, the settings, the registered callbacks and the project database
 * outlive a single window, so several tests put them back by hand.
 */
#include "reports/printdlg_support.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTest>
#include <QRadioButton>

#include "core/appservices.h"
#include "core/binstream.h"
#include "platform/settings.h"
#include "reports/views/rviewchart.h"
#include "ui/rcimagemanager.h"

// The counterpart of TV_DECLARE_CLASS in the header. It stands in a source file because a header
// can be included by several. SetUp registers the class with the factory, which lets AddLog create
// a record by its class name.
TV_IMPLEMENT_CLASS(CTestLogRecord)

namespace {
constexpr int kProject = CDlgPrint::OutputProject;
} // namespace

// The fixture's project starts with neither modules nor log records, so the list of outputs and
// the tree both stay empty. The disabled buttons alone would not stop a print, which is why
// PrintSelection is called directly as well.
TEST_F(PrintDialogTest, ProjectWithoutContentOffersNothingAndPrintsNothing)
{
    Open();
    EXPECT_TRUE(Outputs().isEmpty());
    EXPECT_EQ(m_Dialog.GetTree()->topLevelItemCount(), 0);
    EXPECT_FALSE(m_Dialog.GetPrintButton()->isEnabled());
    EXPECT_FALSE(m_Dialog.GetPreviewButton()->isEnabled());
    // The frame's print command runs the selection anyway: nothing is printed.
    m_Dialog.PrintSelection(0);
    EXPECT_EQ(m_View.PrintCommands, 0);
    EXPECT_EQ(m_Pdf.Text(), QString());
}

// The window opens with a log record as the sole content, then gets a module and a product page
// while it is open. The order expected afterwards is fixed: "Logged data" was there first and
// still comes last.
TEST_F(PrintDialogTest, OutputsAreOfferedOnlyWithContentInTheirOrder)
{
    AddLog(QStringLiteral("Pump log"));
    Open();
    // An empty network and no hub table: no "Project".
    EXPECT_EQ(Outputs(), QStringList{"Logged data"});
    ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 1);
    StandInProductContainer products;
    // Each pair is a page number and its count of pages, so {2, 1} gives page 2 one page. That is
    // enough for "Selected products" to be offered.
    products.PageCounts = {{2, 1}};
    SendWindowMessage(&m_Dialog, WM_USER_NEWDOCUMENT);
    EXPECT_EQ(Outputs(), (QStringList{"Project", "Selected products", "Logged data"}));
    // The current output after the rebuild is "Project", although "Logged data" was the single
    // output offered before.
    EXPECT_EQ(m_Dialog.GetOutput(), kProject);
}

// In this layout a left click toggles the clicked module and leaves its parent and children alone.
// The exception is the network root, which has a test of its own.
TEST_F(PrintDialogTest, CircuitTablesCheckOnlyTheClickedItemAndSelectAllChecksEverything)
{
    CDS_HydroMod* root = ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 2);
    // West wing is created first but gets position 2, and East wing is created second with
    // position 1. East wing as child 0 therefore proves that the tree is sorted by position and
    // not by the order of insertion.
    ModuleWithCircuits(root, QStringLiteral("West wing"), 2, 1);
    ModuleWithCircuits(root, QStringLiteral("East wing"), 1, 1);
    Open();
    ASSERT_EQ(m_Dialog.GetLayout(), int(CDlgPrint::IDC_CIRCUITTABLES));
    // Modules only, by position; circuits are no items.
    ASSERT_NE(Item(QStringLiteral("Hydraulic Network")), nullptr);
    EXPECT_EQ(Item(QStringLiteral("Boiler room.1")), nullptr);
    EXPECT_EQ(Item(QStringLiteral("Boiler room"))->child(0)->text(0), QStringLiteral("East wing"));
    EXPECT_FALSE(m_Dialog.GetPrintButton()->isEnabled());

    Click(QStringLiteral("Boiler room"));
    EXPECT_EQ(Checked(), QStringList{"Boiler room"});
    EXPECT_TRUE(m_Dialog.GetPrintButton()->isEnabled());
    Click(QStringLiteral("West wing"));
    // Checked() walks the tree from the top, so this list follows the tree and not the order of
    // the clicks.
    EXPECT_EQ(Checked(), (QStringList{"Boiler room", "West wing"}));
    // A second click toggles back.
    Click(QStringLiteral("West wing"));
    EXPECT_EQ(Checked(), QStringList{"Boiler room"});

    qobject_cast<QAbstractButton*>(m_Dialog.GetDlgItem(CDlgPrint::IDC_SELECTALL))->click();
    // Select all includes the network root as well as the three modules, so four texts are
    // expected.
    EXPECT_EQ(Checked(), (QStringList{"Hydraulic Network", "Boiler room", "East wing", "West wing"}));
    qobject_cast<QAbstractButton*>(m_Dialog.GetDlgItem(CDlgPrint::IDC_UNSELECTALL))->click();
    EXPECT_TRUE(Checked().isEmpty());
    EXPECT_FALSE(m_Dialog.GetPreviewButton()->isEnabled());
}

// "Hydraulic Network" stands for no module of its own but for the whole network: its tick is
// every module's, and taken away again with them; a module's tick stays its own.
TEST_F(PrintDialogTest, TickingTheNetworkRootTicksEveryModuleBelowIt)
{
    CDS_HydroMod* root = ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 2);
    ModuleWithCircuits(root, QStringLiteral("West wing"), 2, 1);
    ModuleWithCircuits(root, QStringLiteral("East wing"), 1, 1);
    Open();
    Click(QStringLiteral("Hydraulic Network"));
    EXPECT_EQ(Checked(), (QStringList{"Hydraulic Network", "Boiler room", "East wing", "West wing"}));
    EXPECT_TRUE(m_Dialog.GetPrintButton()->isEnabled());
    // Unticking one module does not untick the root, so the root's tick does not prove that all
    // modules are ticked.
    Click(QStringLiteral("East wing"));
    EXPECT_EQ(Checked(), (QStringList{"Hydraulic Network", "Boiler room", "West wing"}));
    // The root is ticked while East wing is not. The click follows the root's own state: it goes
    // from ticked to unticked and clears the remaining modules, rather than first filling in the
    // missing one.
    Click(QStringLiteral("Hydraulic Network"));
    EXPECT_TRUE(Checked().isEmpty());
    EXPECT_FALSE(m_Dialog.GetPrintButton()->isEnabled());
    Click(QStringLiteral("Hydraulic Network"));
    EXPECT_EQ(Checked(), (QStringList{"Hydraulic Network", "Boiler room", "East wing", "West wing"}));
}

// The ticks of the modules are the project's: Close and a new window finds them ticked with
// Print enabled, the project has changed, and a module's record keeps its tick.
TEST_F(PrintDialogTest, ModuleTicksPresetTheNextWindowAndGoWithTheRecord)
{
    CDS_HydroMod* root = ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 1);
    CDS_HydroMod* west = ModuleWithCircuits(root, QStringLiteral("West wing"), 1, 1);
    // Building the modules may already have marked the project as changed. Both marks are cleared
    // so that IsChanged() further down can come from the click alone.
    m_Project.ResetChanged();
    m_Project.ClearUnsaved();
    Open();
    Click(QStringLiteral("West wing"));
    ASSERT_EQ(Checked(), QStringList{"West wing"});
    EXPECT_TRUE(m_Project.IsChanged());
    QPushButton* close = qobject_cast<QPushButton*>(m_Dialog.GetDlgItem(CDlgPrint::IDC_CLOSE));
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
    EXPECT_FALSE(m_Dialog.isVisible());

    // A second window that shares nothing with m_Dialog but the project database, so a tick found
    // here must have been stored in the project.
    CDlgPrint next;
    ASSERT_TRUE(next.OnInitDialog());
    next.show();
    QStringList ticked;
    for (QTreeWidgetItemIterator it(next.GetTree()); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked)
            ticked << (*it)->text(0);
    EXPECT_EQ(ticked, QStringList{"West wing"});
    EXPECT_TRUE(next.GetPrintButton()->isEnabled());
    next.close();

    // The record out and back, and a record of the version before the tick reads unticked.
    CBinOStream out;
    // The qualified name calls the Write of CDS_HydroMod itself, without virtual dispatch.
    west->CDS_HydroMod::Write(out);
    const QByteArray bytes = out.TakeData();
    // The tick is the last byte of the record and the version is the first. Cutting one byte and
    // setting the version to 8 therefore gives a valid older record: n bytes become n - 1. A field
    // written after the tick would break this construction.
    QByteArray older = bytes.left(bytes.size() - 1);
    older[0] = char(8);
    for (const auto& [record, tick] : {std::pair{bytes, true}, std::pair{older, false}}) {
        CDS_HydroMod* read = Add(root, QStringLiteral("Read"), 5, false);
        // The flag starts as the opposite of what is expected, so Read must really set it. For the
        // older record this means that a missing tick is read as false and does not keep the
        // previous value.
        read->SetPrintFlag(!tick);
        CBinIStream in(record);
        ASSERT_TRUE(read->Read(in));
        // Nothing may be left over for either version: a reader that takes a byte too few would
        // shift whatever follows the record in a stream.
        EXPECT_EQ(in.Remaining(), 0);
        EXPECT_EQ(read->IsPrintFlag(), tick);
    }
}

// A right click drops the other ticks and toggles the item under the mouse. Boiler room and East
// wing are ticked by left clicks first, so that there is something to drop.
TEST_F(PrintDialogTest, RightClickMakesTheItemTheOnlyCheckedOne)
{
    CDS_HydroMod* root = ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 1);
    ModuleWithCircuits(root, QStringLiteral("East wing"), 1, 1);
    ModuleWithCircuits(root, QStringLiteral("West wing"), 2, 1);
    Open();
    Click(QStringLiteral("Boiler room"));
    Click(QStringLiteral("East wing"));
    Click(QStringLiteral("West wing"), true);
    EXPECT_EQ(Checked(), QStringList{"West wing"});
    // Toggled: a right click on the only checked item leaves nothing checked.
    Click(QStringLiteral("West wing"), true);
    EXPECT_TRUE(Checked().isEmpty());
}

// Follows the ticks all the way to paper: the ticked items become the module list of the print
// view, and the PDF holds their names together with the text from the page setup.
TEST_F(PrintDialogTest, PrintOfTwoModulesWritesTheirPagesWithHeaderAndFooter)
{
    m_pPageSetup->SetText(1, QStringLiteral("Pump station east"));
    CDS_HydroMod* root = ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 2);
    ModuleWithCircuits(root, QStringLiteral("East wing"), 1, 2);
    ModuleWithCircuits(nullptr, QStringLiteral("Garage"), 2, 1);
    Open();
    Click(QStringLiteral("East wing"));
    Click(QStringLiteral("Garage"));
    m_Dialog.GetPrintButton()->click();

    EXPECT_EQ(m_Dialog.GetTargetView(), &m_View);
    // East wing is listed without its parent Boiler room, which was not ticked. For the same
    // reason the parent's circuit "Boiler room.1" must be missing from the PDF below.
    EXPECT_EQ(Names(m_View.GetModuleList()), (QStringList{"East wing", "Garage"}));
    const QString text = m_Pdf.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("East wing"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Garage")));
    EXPECT_FALSE(text.contains(QStringLiteral("Boiler room.1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pump station east")));
}

TEST_F(PrintDialogTest, PrintFromThePreviewPrintsTheDialogsCurrentChoice)
{
    RegisterReportsLibrary();
    ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 1);
    ModuleWithCircuits(nullptr, QStringLiteral("Garage"), 2, 1);
    Open();
    Click(QStringLiteral("Boiler room"));
    m_View.PrintTo = nullptr; // the preview's pass only
    m_Dialog.GetPreviewButton()->click();
    // The dialog is set as the receiver of the preview's print request. This link is what makes
    // Print in the preview use the choice in the dialog and not the pages on show.
    EXPECT_EQ(m_Form.GetPrintNotification(), &m_Dialog);
    // The preview is a top-level window of its own, so it is searched for among the application's
    // visible windows. TearDown closes it the same way.
    CMyPreviewViewEx* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<CMyPreviewViewEx*>(w); p && p->isVisible())
            preview = p;
    ASSERT_NE(preview, nullptr);
    QApplication::processEvents();
    EXPECT_GE(preview->GetPageCount(), 1);

    // The choice changes behind the preview; its Print prints the new one.
    Click(QStringLiteral("Garage"), true);
    m_View.PrintTo = &m_Pdf.Printer();
    preview->GetButton(CMyPreviewViewEx::ID_PREVIEW_PRINT)->trigger();
    EXPECT_EQ(Names(m_View.GetModuleList()), QStringList{"Garage"});
    const QString text = m_Pdf.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("Garage"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Boiler room")));
}

TEST_F(PrintDialogTest, ThePreviewOpensOverMostOfTheScreenWithAWholePageInView)
{
    RegisterReportsLibrary();
    ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 1);
    Open();
    Click(QStringLiteral("Boiler room"));
    m_View.PrintTo = nullptr;
    QTest::mouseClick(m_Dialog.GetPreviewButton(), Qt::LeftButton);
    CMyPreviewViewEx* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<CMyPreviewViewEx*>(w); p && p->isVisible())
            preview = p;
    ASSERT_NE(preview, nullptr);
    QApplication::processEvents();
    // Not the size of its toolbars in the screen's corner: most of the screen, within it.
    const QRect area = preview->screen()->availableGeometry();
    // Three quarters in each direction: an available area of 1920 by 1080 asks for at least 1440
    // by 810.
    EXPECT_GE(preview->width(), area.width() * 3 / 4);
    EXPECT_GE(preview->height(), area.height() * 3 / 4);
    EXPECT_TRUE(area.contains(preview->geometry())) << preview->geometry().x() << "," << preview->geometry().y();
    // geometry() does not include the window frame, so the top has to lie strictly below the top
    // of the area to leave room for the title bar.
    EXPECT_GT(preview->geometry().top(), area.top());
    EXPECT_EQ(preview->GetPreviewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);
}

// Here the ticks behave like radio buttons: the window opens with "Logged Data" ticked, and each
// click moves the single tick. The picture changes with it, from 513 for the group to 510 for a
// record.
TEST_F(PrintDialogTest, LoggedDataKeepsExactlyOneItemAndThePictureFollowsItsKind)
{
    AddLog(QStringLiteral("Pump log"));
    Open();
    ASSERT_EQ(m_Dialog.GetOutput(), int(CDlgPrint::OutputLoggedData));
    EXPECT_EQ(Checked(), QStringList{"Logged Data"});
    EXPECT_EQ(m_Dialog.GetPictureId(), 513);
    ASSERT_NE(Item(QStringLiteral("Pump log")), nullptr);
    Click(QStringLiteral("Pump log"));
    EXPECT_EQ(Checked(), QStringList{"Pump log"});
    EXPECT_EQ(m_Dialog.GetPictureId(), 510);

    Click(QStringLiteral("Data list"));
    EXPECT_EQ(Checked(), QStringList{"Data list"});
    Click(QStringLiteral("Logged Data"));
    EXPECT_EQ(Checked(), QStringList{"Logged Data"});
    Click(QStringLiteral("Data list"));
    m_View.PrintTo = nullptr;
    m_Dialog.GetPrintButton()->click();
    EXPECT_EQ(m_View.GetPrintKind(), CRViewProj::EPrintKind::LoggedData);
    EXPECT_EQ(m_View.PrintCommands, 1);
}

namespace {
// The chart view with its print command counted instead of run.
class CountingChartView : public CRViewChart {
public:
    int Prints = 0;
    // The comma expression counts the call and then returns true, so the dialog sees a print that
    // succeeded.
    bool FilePrint() override { return ++Prints, true; }
};
} // namespace

// A ticked log record goes to the chart view instead of the project view: one print is counted on
// the chart and none on m_View. The entry "Data list" in the test before goes to m_View.
TEST_F(PrintDialogTest, ACheckedChartIsShownAndPrintedByTheChartView)
{
    AddLog(QStringLiteral("Pump log"));
    CountingChartView chart;
    m_Dialog.SetChartView(&chart);
    Open();
    Click(QStringLiteral("Pump log"));
    m_View.PrintTo = nullptr;
    m_Dialog.GetPrintButton()->click();
    EXPECT_EQ(chart.Prints, 1);
    EXPECT_EQ(m_View.PrintCommands, 0);
    EXPECT_EQ(m_Dialog.GetTargetView(), &chart);
    // The chart is a local and is destroyed before m_Dialog, a member of the fixture, so the
    // dialog must let go of the pointer here.
    m_Dialog.SetChartView(nullptr);
}

TEST_F(PrintDialogTest, LandscapeInPrinterSetupSwitchesThePictureAtOnce)
{
    QPrinter* printer = ApplicationPrinter();
    // The application's printer is shared beyond this test, so its orientation is kept and put
    // back at the end.
    const QPageLayout::Orientation before = printer->pageLayout().orientation();
    printer->setPageOrientation(QPageLayout::Portrait);
    ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 1);
    Open();
    EXPECT_EQ(m_Dialog.GetPictureId(), 505);
    // The runner stands in for the printer setup dialog, which would otherwise wait for a user. It
    // turns the page to landscape and returns whether that worked; the picture then goes from 505
    // to 502. TearDown removes the runner.
    CDlgPrint::SetPrinterSetupRunner([](QPrinter* p) { return p->setPageOrientation(QPageLayout::Landscape); });
    qobject_cast<QAbstractButton*>(m_Dialog.GetDlgItem(CDlgPrint::IDC_PRINTERSETUP))->click();
    EXPECT_EQ(m_Dialog.GetPictureId(), 502);
    printer->setPageOrientation(before);
}

TEST_F(PrintDialogTest, ProductPagesOfferTenderTextOnlyWithTenderTextsAndPageElevenNever)
{
    StandInProductContainer products;
    products.PageCounts = {{2, 1}, {7, 1}, {11, 1}, {13, 1}};
    // The stored page flag presets the tick: with 0 for page 7, "Trv" starts unticked, which the
    // loop checks in both passes.
    m_pPageSetup->m_arParts[7] = 0;
    const CRCImageManager images;
    Open();
    // The order matters: the last pass leaves the tender texts switched on, and the icon check
    // after the loop needs the "Tender Text" item.
    for (const bool tender : {false, true}) {
        m_Services.SetTenderTextUsed(tender);
        SendWindowMessage(&m_Dialog, WM_USER_NEWDOCUMENT);
        ASSERT_TRUE(m_Dialog.SelectOutput(CDlgPrint::OutputSelProducts));
        QStringList pages;
        for (int i = 0; i < m_Dialog.GetTree()->topLevelItemCount(); ++i)
            pages << m_Dialog.GetTree()->topLevelItem(i)->text(0);
        // Page 13 appears as "Tender Text" in the second pass alone. Page 11 has a page in
        // PageCounts too, yet is missing from both lists.
        EXPECT_EQ(pages, tender ? (QStringList{"Balancing valves", "Trv", "Tender Text"}) : (QStringList{"Balancing valves", "Trv"}));
        EXPECT_EQ(Checked().contains(QStringLiteral("Trv")), false);
    }
    // Each page with its family's icon, appended after the 31 tree images in a fixed order.
    EXPECT_EQ(CDlgPrint::GetItemImage(Item(QStringLiteral("Balancing valves"))), 33);
    EXPECT_EQ(CDlgPrint::GetItemImage(Item(QStringLiteral("Tender Text"))), 42);
    // The checks become the page flags when printing.
    Click(QStringLiteral("Trv"));
    // Both clicks toggle: "Trv" goes from unticked to ticked and its flag becomes 1, while
    // "Balancing valves" goes from ticked to unticked and its flag becomes 0.
    Click(QStringLiteral("Balancing valves"));
    m_View.PrintTo = nullptr;
    m_Dialog.PrintSelection(false);
    EXPECT_EQ(m_pPageSetup->m_arParts[7], 1);
    EXPECT_EQ(m_pPageSetup->m_arParts[2], 0);
    EXPECT_EQ(m_pPageSetup->m_arParts[11], 0);
    EXPECT_EQ(m_View.GetPrintKind(), CRViewProj::EPrintKind::SelectedProducts);
}

TEST_F(PrintDialogTest, NewDocumentRebuildsTheTreeFromTheNewProject)
{
    ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 1);
    AddLog(QStringLiteral("Pump log"));
    Open();
    Click(QStringLiteral("Boiler room"));
    // Another project: other modules, no logging.
    CKelDatastruct other;
    ASSERT_TRUE(other.Init());
    SetProjectDatabase(&other);
    IDPTR ref;
    ASSERT_TRUE(other.CreateObject(ref, QStringLiteral("CDS_HydroMod")));
    auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
    other.GetTable(QStringLiteral("PIPING_TAB"))->Insert(ref, true);
    hm->SetHMName(QStringLiteral("Chiller plant"));
    // The tree lists modules and leaves circuits out, so without this flag the new entry would not
    // count as a module.
    hm->SetModule(true);
    hm->SetPos(1);
    SendWindowMessage(&m_Dialog, WM_USER_NEWDOCUMENT);
    EXPECT_EQ(Outputs(), QStringList{"Project"});
    EXPECT_EQ(Item(QStringLiteral("Boiler room")), nullptr);
    ASSERT_NE(Item(QStringLiteral("Chiller plant")), nullptr);
    EXPECT_TRUE(Checked().isEmpty());
    // The other project is a local. The fixture's project is put back and the window rebuilt
    // before it goes, so that the tree does not keep items of a destroyed project.
    SetProjectDatabase(&m_Project);
    SendWindowMessage(&m_Dialog, WM_USER_NEWDOCUMENT);
}

TEST_F(PrintDialogTest, RenderedDialogShowsTheCircuitTablesLayoutPicture)
{
    QPrinter* printer = ApplicationPrinter();
    const QPageLayout::Orientation before = printer->pageLayout().orientation();
    // The picture depends on the orientation, and 505 is the portrait one, so the orientation is
    // set before the window opens.
    printer->setPageOrientation(QPageLayout::Portrait);
    const CRCImageManager images;
    ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 1);
    Open();
    Click(QStringLiteral("Boiler room"));
    EXPECT_EQ(CDlgPrint::GetItemImage(Item(QStringLiteral("Hydraulic Network"))), 4);
    EXPECT_EQ(CDlgPrint::GetItemImage(Item(QStringLiteral("Boiler room"))), 6);
    EXPECT_FALSE(Item(QStringLiteral("Boiler room"))->icon(0).isNull());
    const QImage image = m_Dialog.grab().toImage();
    image.save(QDir::temp().filePath(QStringLiteral("tarvello-print-dialog.png")));
    QLabel* picture = m_Dialog.GetPicture();
    // The label's place is converted to the dialog's coordinates, because the grabbed image covers
    // the whole dialog.
    const QRect area(picture->mapTo(&m_Dialog, QPoint(0, 0)), picture->size());
    // The portrait page schematic: a white page with ink, taller than wide.
    const QImage shown = image.copy(area);
    EXPECT_EQ(m_Dialog.GetPictureId(), 505);
    EXPECT_GT(InkIn(shown, shown.rect()), 200);
    const QPixmap page = CDlgPrint::LayoutPicture(505);
    EXPECT_GT(page.height(), page.width());
    // The condensed structure is always offered; the full one only in circuit-calculation mode.
    auto* condensed = qobject_cast<QRadioButton*>(m_Dialog.GetDlgItem(CDlgPrint::IDC_CONDENSED));
    auto* structure = qobject_cast<QRadioButton*>(m_Dialog.GetDlgItem(CDlgPrint::IDC_STRUCTURE));
    EXPECT_TRUE(condensed->isEnabled());
    EXPECT_EQ(structure->isEnabled(), AppServices().IsCircuitCalcMode());
    printer->setPageOrientation(before);
}

namespace {
// The owner of the window: records the window messages it gets.
class MessageRecorder : public QWidget {
public:
    bool event(QEvent* e) override
    {
        // AsWindowMessage gives null for ordinary events, which are not recorded. Either way the
        // event goes on to QWidget.
        if (CWindowMessage* message = AsWindowMessage(e))
            Messages << message->Message();
        return QWidget::event(e);
    }
    QList<quint32> Messages;
};
} // namespace

TEST_F(PrintDialogTest, CloseHidesTheWindowAndTellsItsOwnerWhichMayDeleteIt)
{
    MessageRecorder owner;
    QPointer<CDlgPrint> dialog = new CDlgPrint(&owner);
    ASSERT_TRUE(dialog->OnInitDialog());
    dialog->show();
    qobject_cast<QAbstractButton*>(dialog->GetDlgItem(CDlgPrint::IDC_CLOSE))->click();
    EXPECT_FALSE(dialog->isVisible());
    // Events are processed before the check, so a notification that is posted rather than sent has
    // arrived by then.
    QApplication::processEvents();
    EXPECT_EQ(owner.Messages, QList<quint32>{WM_USER_PRINTDIALOGCLOSED});
    // This owner records the message without deleting the window, so the test does it. If the
    // window were already gone, the QPointer would be null and the delete would do nothing.
    delete dialog.data();
}

TEST_F(PrintDialogTest, MovesAreRememberedAndTheNextWindowOpensThere)
{
    Open();
    const QPoint target = QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(40, 30);
    m_Dialog.move(target);
    QApplication::processEvents();
    // The default of -1 differs from the target, so a position that was never written cannot pass.
    EXPECT_EQ(settings::GetProfileInt(QStringLiteral("DialogPrint"), QStringLiteral("ScreenXPos"), -1), target.x());
    EXPECT_EQ(settings::GetProfileInt(QStringLiteral("DialogPrint"), QStringLiteral("ScreenYPos"), -1), target.y());
    CDlgPrint next;
    ASSERT_TRUE(next.OnInitDialog());
    EXPECT_EQ(next.pos(), target);
    // A place on no screen: centred instead.
    settings::WriteProfileInt(QStringLiteral("DialogPrint"), QStringLiteral("ScreenXPos"), -50000);
    CDlgPrint lost;
    ASSERT_TRUE(lost.OnInitDialog());
    // screenAt returns null for a point outside all screens. One bad coordinate is enough to test
    // this: the stored y is still the valid one.
    EXPECT_NE(QGuiApplication::screenAt(lost.frameGeometry().center()), nullptr);
}

TEST_F(PrintDialogTest, FrameCommandsMakeTheWindowOnceAndForgetItWhenItCloses)
{
    RegisterPrintDialog();
    ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 1);
    {
        CMainFrame frame;
        frame.GetCommand(9117)->trigger();
        QPointer<CDlgPrint> dialog = qobject_cast<CDlgPrint*>(frame.GetPrintWindow());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->GetOutput(), kProject);
        // The second trigger must find the existing window and not make another.
        frame.GetCommand(9117)->trigger();
        EXPECT_EQ(frame.GetPrintWindow(), dialog.data());
        // The print command prints the window's choice; with nothing checked, nothing.
        dialog->SetPrintView(&m_View);
        frame.GetCommand(ID_FILE_PRINT)->trigger();
        EXPECT_EQ(m_View.PrintCommands, 0);
        // The missing file shows that the printer was not even started, which a count of zero
        // commands alone would not tell.
        EXPECT_FALSE(QFile::exists(m_Pdf.Path()));
        dialog->SetAllChecks(true);
        frame.GetCommand(ID_FILE_PRINT)->trigger();
        EXPECT_EQ(m_View.PrintCommands, 1);
        EXPECT_TRUE(m_Pdf.Text().contains(QStringLiteral("Boiler room")));
        qobject_cast<QAbstractButton*>(dialog->GetDlgItem(CDlgPrint::IDC_CLOSE))->click();
        QApplication::processEvents();
        EXPECT_EQ(frame.GetPrintWindow(), nullptr);
        // The QPointer turns null when its object is destroyed, so this shows that the frame
        // deletes the window and does not merely forget it.
        EXPECT_TRUE(dialog.isNull());
    }
    // Takes the registration back, so that later tests do not get a print window from the frame.
    RegisterModelessWindow(CDlgPrint::IDD, nullptr);
}

TEST_F(PrintDialogTest, InformationPageBoxIsThePageSetupsFlagAndAChangeMarksTheProject)
{
    // SetUp switches the information page off, so it is switched on here. The click below then has
    // a ticked box to clear.
    m_pPageSetup->SetInfoShown(6, true);
    m_Project.ResetChanged();
    Open();
    auto* box = qobject_cast<QAbstractButton*>(m_Dialog.GetDlgItem(CDlgPrint::IDC_INFOPAGE));
    ASSERT_TRUE(box->isChecked());
    EXPECT_EQ(box->text(), QStringLiteral("Print project informations"));
    box->click();
    EXPECT_FALSE(m_pPageSetup->IsInfoShown(6));
    EXPECT_TRUE(m_Project.IsChanged());
}

// The period runs from day 15 to day 25 and the measurements lie on days 10, 20 and 30, so
// "Inside" is the single one left. It is also ticked from the start.
TEST_F(PrintDialogTest, QuickMeasurementsOutsideTheRibbonsPeriodAreNotListed)
{
    CTable* quick = m_Project.GetTable(QStringLiteral("QUICKMEAS_TAB"));
    std::map<CData*, double> days;
    for (const auto& [name, day] : {std::pair{"Early", 10.0}, std::pair{"Inside", 20.0}, std::pair{"Late", 30.0}}) {
        IDPTR ref;
        ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HydroMod")));
        dynamic_cast<CDS_HydroMod*>(ref.MP)->SetHMName(QLatin1String(name));
        quick->Insert(ref, true);
        days[ref.MP] = day;
    }
    // The callback refers to the local map of days, so it must be unregistered before the test
    // ends.
    RegisterQuickMeasurementTime([&days](CData* measurement, SMeasurementDate& when) {
        when.dDays = days[measurement];
        return true;
    });
    {
        CMainFrame frame;
        // The period is set on the frame before OnInitDialog, since the list is filled there. The
        // dialog reaches the period through the frame it is given as its owner.
        frame.SetMeasurementPeriod(SMeasurementDate{15, true}, SMeasurementDate{25, true});
        auto* dialog = new CDlgPrint(&frame);
        ASSERT_TRUE(dialog->OnInitDialog());
        ASSERT_EQ(dialog->GetOutput(), int(CDlgPrint::OutputQuickMeas));
        ASSERT_EQ(dialog->GetTree()->topLevelItemCount(), 1);
        EXPECT_EQ(dialog->GetTree()->topLevelItem(0)->text(0), QStringLiteral("Inside"));
        EXPECT_EQ(dialog->GetTree()->topLevelItem(0)->checkState(0), Qt::Checked);
    }
    RegisterQuickMeasurementTime(nullptr);
}

TEST_F(PrintDialogTest, DetailedCircuitViewOnlyInCircuitCalculationModeListsCircuitsAndPrintsCircuitPages)
{
    CDS_HydroMod* root = ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 2);
    Open();
    // The layout is refused while the mode is off and accepted when it is on. The loop ends with
    // the mode on, which the rest of the test relies on.
    for (const bool mode : {false, true}) {
        m_Services.SetCircuitCalcMode(mode);
        SendWindowMessage(&m_Dialog, WM_USER_NEWDOCUMENT);
        EXPECT_EQ(m_Dialog.SelectLayout(CDlgPrint::IDC_DETAILEDCIRCUITS), mode);
    }
    EXPECT_EQ(m_Dialog.GetPictureId(), 503);
    ASSERT_NE(Item(QStringLiteral("Boiler room.2")), nullptr);
    Click(QStringLiteral("Boiler room"));
    m_View.PrintTo = nullptr;
    m_Dialog.GetPrintButton()->click();
    EXPECT_EQ(m_View.GetPrintKind(), CRViewProj::EPrintKind::CircuitPages);
    // The list holds the ticked module itself and not its two circuits, although this layout shows
    // them as items.
    EXPECT_EQ(m_View.GetModuleList(), QList<CData*>{root});
}

// The network root's tick is the user's: choosing another layout with the mouse, and back, finds
// it where it was, with Print still enabled; the structure layouts still start unticked.
TEST_F(PrintDialogTest, ALayoutChosenKeepsTheNetworksTick)
{
    ModuleWithCircuits(nullptr, QStringLiteral("Boiler room"), 1, 2);
    // The mode is set before the window opens, because the detailed and structure layouts are
    // disabled without it and choose() would fail on them.
    m_Services.SetCircuitCalcMode(true);
    Open();
    Click(QStringLiteral("Hydraulic Network"));
    ASSERT_EQ(Checked(), (QStringList{"Hydraulic Network", "Boiler room"}));
    const auto choose = [&](int id) {
        auto* button = qobject_cast<QRadioButton*>(m_Dialog.GetDlgItem(id));
        ASSERT_TRUE(button && button->isEnabled()) << id;
        // The click lands near the left edge, on the button's indicator, because a radio button
        // ignores clicks on the empty space to the right of its label.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
        QApplication::processEvents();
        ASSERT_TRUE(button->isChecked()) << id;
    };
    choose(CDlgPrint::IDC_DETAILEDCIRCUITS);
    // This layout also lists circuits, so the root is looked for within the list instead of
    // comparing the whole list.
    EXPECT_TRUE(Checked().contains(QStringLiteral("Hydraulic Network"))) << Checked().join(u',').toStdString();
    EXPECT_TRUE(m_Dialog.GetPrintButton()->isEnabled());
    choose(CDlgPrint::IDC_CIRCUITTABLES);
    EXPECT_EQ(Checked(), (QStringList{"Hydraulic Network", "Boiler room"}));
    EXPECT_TRUE(m_Dialog.GetPrintButton()->isEnabled());
    choose(CDlgPrint::IDC_STRUCTURE);
    EXPECT_TRUE(Checked().isEmpty());
    // Returning from the structure layout does not bring the earlier ticks back, unlike the return
    // from the detailed layout above: the empty choice made there carries over.
    choose(CDlgPrint::IDC_CIRCUITTABLES);
    EXPECT_TRUE(Checked().isEmpty()) << "nothing was ticked in the structure";
}
