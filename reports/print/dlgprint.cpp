/*
 * Runs the modeless print window: the user picks an output, ticks entries in a tree, picks a page
 * layout and sends the result to print or preview. The output list is built from what the project
 * holds, and each change of output refills the tree, the layout radios, the picture and the button
 * states. Tree clicks are not applied at once but posted back to the dialog, which then changes
 * the checks and, for modules and product pages, the project data behind them. Printing reads the
 * checked items, tells a report view what to show and remembers that view as the target. During a
 * preview the dialog receives the print calls from the form view and passes them on to that
 * target.
 */
#include "reports/print/dlgprint.h"

#include "app/dlgdispref.h"
#include "app/dlgheader.h"
#include "catalogue/pagesetup.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "platform/settings.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/hydromodbase.h"
#include "reports/print/printsources.h"
#include "reports/print/rviewproj.h"
#include "reports/views/rviewchart.h"
#include "reports/printjob.h"
#include "reports/views/loginfo.h"
#include "reports/views/rviewsheets.h"
#include "ui/ctrlmessages.h"
#include "ui/exttreectrl.h"
#include "ui/formviewex.h"
#include "ui/imagelist.h"
#include "ui/rcimagemanager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kIdsPrintCaption = 22198;
constexpr int kIdsOutputLabel = 22239;
constexpr int kIdsProjectGroup = 22419;
constexpr int kIdsLoggedRoot = 22221;
constexpr int kIdsDataList = 22083;
constexpr int kIdsPreview = 22449;
constexpr int kIdsPrint = 22386;
constexpr int kIdsClose = 21688;
constexpr int kIdsInfoPage = 22549;
constexpr int kIdsInfoPageTip = 22550;
const char* const kSection = "DialogPrint";

// Item data: what the item stands for, and its number for the posted check message.
constexpr int kDataRole = Qt::UserRole;
// Holds the running number given out by ItemNumber. Qt::UserRole + 2, used without a name further
// down, holds the page number of a product item or the index into m_LogData of a logged-data item.
constexpr int kNumberRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 4;
// An item listed for what it will be, but not to be chosen yet (its children may be).

// Images of the tree (normal; the selected one is the next): those of image set 7.
constexpr int kImageModule = 6;
constexpr int kImageCircuit = 25;
constexpr int kImageLoggedRoot = 10;
constexpr int kImageLogRecord = 12;
constexpr int kImageDataList = 16;
constexpr int kImageQuickMeas = 20;
constexpr int kTreeImageSet = 7;
constexpr int kFamilyImageSet = 6;
// The family icons of set 6 in the order they are appended.
constexpr int kFamilyIcons[] = {9, 10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13};

// The roots "Project" can show: title, image, table.
struct SProjectRoot {
    int title;
    int image;
    const char* table;
};
// A title is the text id shown in the tree, and the table name is the key the project is asked
// for. Entry 0 is also used on its own as the single root of the layouts other than the circuit
// tables, so it has to stay the PIPING_TAB entry.
constexpr SProjectRoot kProjectRoots[] = {{22085, 4, "PIPING_TAB"}, {22732, 29, "SELHUB_TAB"}};

// The product pages in the order offered, with their titles and family icons.
struct SProductPage {
    int page;
    int title;
    int familyIcon;
};
// Page 11 is not in the table, so it is never listed, and ChooseSelectedProducts leaves its part
// at 0. The page number is also the index into m_arParts of the page setup, so each one must be
// below kPartCount.
constexpr SProductPage kProductPages[] = {{0, 23949, 9}, {1, 24103, 10}, {2, 21881, 0}, {3, 21882, 1},
                                          {4, 24713, 13}, {7, 21941, 2}, {5, 22849, 8}, {6, 24689, 12},
                                          {8, 22665, 3}, {9, 22214, 5}, {10, 22739, 7}, {12, 21884, 6},
                                          {13, 24499, 11}};
constexpr int kTenderTextPage = 13;

QString PrintText(int id) { return AppServices().LoadLocalizedString(id); }

// Gives null for no project, an unknown key or an object that is not a table, so callers need only
// one null check.
CTable* ProjectTable(CDataBase* project, const char* ID)
{
    return project ? dynamic_cast<CTable*>(project->Get(QLatin1String(ID)).MP) : nullptr;
}

bool HasChild(CTable* table)
{
    return table && table->GetFirst().MP;
}

CHydroModBase* AsModuleBase(CData* object) { return dynamic_cast<CHydroModBase*>(object); }

// Roots carry a null pointer or no data, and both come back as null; that is how the rest of the
// dialog tells a root from a module. The pointer travels as void*, so it must be stored as CData*
// and not as a pointer to a derived class, or the cast back could give a wrong address.
CData* ItemObject(const QTreeWidgetItem* item)
{
    return item ? static_cast<CData*>(item->data(0, kDataRole).value<void*>()) : nullptr;
}

// An item whose box the tree does not toggle itself: every check goes through the posted 2827.
template <class Parent> QTreeWidgetItem* NewItem(Parent* parent, const QString& text)
{
    auto* item = new QTreeWidgetItem(parent, QStringList(text));
    // Qt still draws the box, because a check state is set on the item; only its own toggling by
    // mouse and keyboard is switched off.
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    return item;
}

bool IsChecked(const QTreeWidgetItem* item) { return item->checkState(0) == Qt::Checked; }

// Looks below unchecked items too, because a module can be ticked while its parent is not.
bool AnyChecked(const QTreeWidgetItem* item)
{
    if (IsChecked(item))
        return true;
    for (int i = 0; i < item->childCount(); ++i)
        if (AnyChecked(item->child(i)))
            return true;
    return false;
}

void ExpandAll(QTreeWidgetItem* item, bool expand)
{
    item->setExpanded(expand);
    for (int i = 0; i < item->childCount(); ++i)
        ExpandAll(item->child(i), expand);
}

QToolButton* SmallButton(QWidget* parent, int id, int tip, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    SetDlgCtrlID(button, id);
    button->setToolTip(PrintText(tip));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    return button;
}

// One runner shared by all print dialogs, created on first use. While it is empty, OnPrinterSetup
// shows Qt's own page setup dialog.
CDlgPrint::PrinterSetupRunner& SetupRunner()
{
    static CDlgPrint::PrinterSetupRunner runner;
    return runner;
}

// The body of a page-layout picture between its header and footer lines.
void DrawLayoutBody(QPainter& p, int gifId, int w, int h)
{
    const QColor ink(40, 90, 160);
    switch (gifId) {
    case 502: case 505: case 501: // tables: a title band and rows
        p.fillRect(6, 14, w / 2, 5, ink);
        // Rows stop 14 pixels above the bottom edge, clear of the footer line that begins 10
        // pixels above it. At a height of 85 they run at 23, 28 and so on to 68, which makes ten
        // rows.
        for (int y = 23; y < h - 14; y += 5)
            p.drawLine(6, y, w - 7, y);
        break;
    case 503: case 504: // a circuit: a box and its rows
        p.drawRect(6, 14, w / 3, h / 4);
        for (int y = 16 + h / 4; y < h - 14; y += 6)
            p.drawLine(6, y, w - 7, y);
        break;
    case 506: case 507: case 508: case 509: { // a tree of cards
        // Pictures 506 and 507 get cards based on 10 pixels and 508 and 509 on 6, so the condensed
        // tree is told apart by its smaller cards.
        const int card = gifId <= 507 ? 10 : 6;
        p.fillRect(w / 2 - card, 16, 2 * card, card, ink);
        for (int i = 0; i < 3; ++i) {
            // Spreads three cards over the width. For a portrait picture 85 wide, x becomes 8, 31
            // and 54; with a card size of 10 each card is 16 wide, so the last ends at 70 and none
            // overlap.
            const int x = 8 + i * (w - 16) / 3;
            p.drawLine(w / 2, 16 + card, x + card, 30 + card);
            p.fillRect(x, 30 + card, 2 * card - 4, card, ink.lighter(140));
        }
        break;
    }
    case 510: case 511: { // a chart
        p.drawLine(10, h - 16, w - 8, h - 16);
        p.drawLine(10, 16, 10, h - 16);
        p.setPen(QPen(ink, 2));
        QPointF last(10, h - 20);
        for (int x = 14; x < w - 8; x += 6) {
            // The sine is scaled to between 10 and 90 percent of the band from 20 to h - 20. At a
            // height of 85 the curve stays between 24.5 and 60.5, above the axis at 69.
            const QPointF next(x, 20 + (h - 40) * (0.5 + 0.4 * std::sin(x / 9.0)));
            p.drawLine(last, next);
            last = next;
        }
        break;
    }
    case 512: case 513: // a list of measurements
        p.fillRect(6, 14, w - 12, 4, ink);
        for (int y = 22; y < h - 14; y += 4)
            p.drawLine(6, y, w - 7, y);
        break;
    default: // the product list
        for (int y = 16; y < h - 14; y += 8)
            p.fillRect(6, y, w - 12, 3, ink.lighter(150));
        break;
    }
}

} // namespace

void CDlgPrint::SetPrinterSetupRunner(PrinterSetupRunner runner) { SetupRunner() = std::move(runner); }

CDlgPrint::CDlgPrint(QWidget* parent) : CDialogExt(IDD, parent)
{
    // The dialog is shown beside the main window and not run with exec, so the project can change
    // while it is open; OnNewDocument deals with that.
    setModal(false);
    BuildControls();
}

CDlgPrint::~CDlgPrint() = default;

void CDlgPrint::BuildControls()
{
    m_pOutputLabel = new QLabel(this);
    SetDlgCtrlID(m_pOutputLabel, IDC_OUTPUTLABEL);
    m_pOutput = new QComboBox(this);
    SetDlgCtrlID(m_pOutput, IDC_OUTPUT);
    m_pTree = new CExtTreeCtrl(this);
    SetDlgCtrlID(m_pTree, IDC_TREE);
    m_pTree->setHeaderHidden(true);
    m_pTree->setMinimumSize(260, 300);
    // Mouse events of an item view arrive at its viewport and not at the tree widget, so
    // eventFilter has to be installed there to see the clicks.
    m_pTree->viewport()->installEventFilter(this);

    m_pExpandAll = SmallButton(this, IDC_EXPANDALL, 22241, QStyle::SP_ArrowDown);
    m_pCollapseAll = SmallButton(this, IDC_COLLAPSEALL, 22273, QStyle::SP_ArrowUp);
    m_pSelectAll = SmallButton(this, IDC_SELECTALL, 22274, QStyle::SP_DialogApplyButton);
    m_pUnselectAll = SmallButton(this, IDC_UNSELECTALL, 22308, QStyle::SP_DialogCancelButton);
    m_pHeader = SmallButton(this, IDC_HEADER, 22551, QStyle::SP_FileDialogDetailedView);
    m_pProjectInfo = SmallButton(this, IDC_PROJECTINFO, 22552, QStyle::SP_FileDialogInfoView);
    m_pPrinterSetup = SmallButton(this, IDC_PRINTERSETUP, 22553, QStyle::SP_DesktopIcon);

    m_pInfoPage = new QCheckBox(this);
    SetDlgCtrlID(m_pInfoPage, IDC_INFOPAGE);
    m_pLayoutGroup = new QGroupBox(this);
    SetDlgCtrlID(m_pLayoutGroup, IDC_LAYOUTGROUP);
    auto radio = [this](int id) {
        auto* button = new QRadioButton(m_pLayoutGroup);
        SetDlgCtrlID(button, id);
        // Connected to clicked and not to toggled, so setChecked from code does not run the
        // handler. Code that changes the radio must refill the tree itself, as SelectLayout does.
        connect(button, &QRadioButton::clicked, this, [this, id] { OnLayoutClicked(id); });
        return button;
    };
    m_pCircuitTables = radio(IDC_CIRCUITTABLES);
    m_pDetailed = radio(IDC_DETAILEDCIRCUITS);
    m_pStructure = radio(IDC_STRUCTURE);
    m_pCondensed = radio(IDC_CONDENSED);
    auto* groupLayout = new QVBoxLayout(m_pLayoutGroup);
    for (QRadioButton* button : {m_pCircuitTables, m_pDetailed, m_pStructure, m_pCondensed})
        groupLayout->addWidget(button);

    m_pPicture = new QLabel(this);
    SetDlgCtrlID(m_pPicture, IDC_PICTURE);
    // Picture 500 is 85 by 120 and 501 is 120 by 85, so the label gets 120 by 120. Either
    // orientation then fits, and the dialog does not change its size when the picture changes.
    m_pPicture->setFixedSize(LayoutPicture(500).size().expandedTo(LayoutPicture(501).size()));
    m_pPicture->setAlignment(Qt::AlignCenter);
    m_pPreview = new QPushButton(this);
    SetDlgCtrlID(m_pPreview, IDC_PREVIEW);
    m_pPrint = new QPushButton(this);
    SetDlgCtrlID(m_pPrint, IDC_PRINT);
    m_pPrint->setDefault(true);
    m_pClose = new QPushButton(this);
    SetDlgCtrlID(m_pClose, IDC_CLOSE);
    LayOutControls();
    ConnectControls();
}

void CDlgPrint::LayOutControls()
{
    auto* treeButtons = new QHBoxLayout;
    for (QToolButton* b : {m_pExpandAll, m_pCollapseAll, m_pSelectAll, m_pUnselectAll})
        treeButtons->addWidget(b);
    treeButtons->addStretch();
    for (QToolButton* b : {m_pHeader, m_pProjectInfo, m_pPrinterSetup})
        treeButtons->addWidget(b);
    auto* left = new QVBoxLayout;
    left->addWidget(m_pOutputLabel);
    left->addWidget(m_pOutput);
    left->addLayout(treeButtons);
    left->addWidget(m_pTree, 1);
    left->addWidget(m_pInfoPage);
    auto* right = new QVBoxLayout;
    right->addWidget(m_pLayoutGroup);
    right->addWidget(m_pPicture, 0, Qt::AlignHCenter);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pPreview);
    buttons->addWidget(m_pPrint);
    buttons->addWidget(m_pClose);
    auto* grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addLayout(buttons, 1, 0, 1, 2);
}

void CDlgPrint::ConnectControls()
{
    // Until OnInitDialog has finished, it fills the tree itself in its own order, so a change of
    // the index is ignored here.
    connect(m_pOutput, &QComboBox::currentIndexChanged, this, [this] {
        if (m_bInitialised)
            OnOutputChanged();
    });
    connect(m_pExpandAll, &QToolButton::clicked, this, [this] {
        for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
            ExpandAll(m_pTree->topLevelItem(i), true);
    });
    connect(m_pCollapseAll, &QToolButton::clicked, this, [this] {
        for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
            ExpandAll(m_pTree->topLevelItem(i), false);
    });
    connect(m_pSelectAll, &QToolButton::clicked, this, [this] { SetAllChecks(true); });
    connect(m_pUnselectAll, &QToolButton::clicked, this, [this] { SetAllChecks(false); });
    connect(m_pInfoPage, &QCheckBox::clicked, this, &CDlgPrint::OnInfoPageToggled);
    connect(m_pHeader, &QToolButton::clicked, this, &CDlgPrint::OnEditHeader);
    connect(m_pProjectInfo, &QToolButton::clicked, this, &CDlgPrint::OnEditProjectInfo);
    connect(m_pPrinterSetup, &QToolButton::clicked, this, &CDlgPrint::OnPrinterSetup);
    connect(m_pPreview, &QPushButton::clicked, this, [this] { PrintSelection(true); });
    connect(m_pPrint, &QPushButton::clicked, this, [this] { PrintSelection(false); });
    // The dialog is hidden first and the main window is told by a posted message, so the receiver
    // acts after this click handler has returned.
    connect(m_pClose, &QPushButton::clicked, this, [this] {
        reject();
        PostWindowMessage(Frame() ? static_cast<QWidget*>(Frame()) : parentWidget(), WM_USER_PRINTDIALOGCLOSED);
    });
}

bool CDlgPrint::OnInitDialog()
{
    // 1. Texts.
    SetTitleById(kIdsPrintCaption);
    m_pOutputLabel->setText(PrintText(kIdsOutputLabel));
    m_pLayoutGroup->setTitle(PrintText(kIdsProjectGroup));
    m_pCircuitTables->setText(PrintText(22447));
    m_pDetailed->setText(PrintText(22448));
    m_pStructure->setText(PrintText(22446));
    m_pCondensed->setText(PrintText(22467));
    m_pInfoPage->setText(PrintText(kIdsInfoPage));
    m_pInfoPage->setToolTip(PrintText(kIdsInfoPageTip));
    BuildImageList();
    m_pPreview->setText(PrintText(kIdsPreview));
    m_pPrint->setText(PrintText(kIdsPrint));
    m_pClose->setText(PrintText(kIdsClose));
    // The size has to be settled before the position is worked out below, because centring uses
    // the dialog's own rectangle.
    adjustSize();

    // 2. Position only: the saved corner, else centred on the main window; off every screen,
    // centred.
    const QWidget* main = Frame() ? static_cast<QWidget*>(Frame()) : parentWidget();
    // Example: with the main window centred at (800, 450) and a dialog of 600 by 400, whose centre
    // is (299, 199), the default corner is (501, 251). Each saved coordinate replaces its default
    // on its own.
    QPoint corner = main ? main->frameGeometry().center() - rect().center() : pos();
    corner.setX(settings::GetProfileInt(QLatin1String(kSection), QStringLiteral("ScreenXPos"), corner.x()));
    corner.setY(settings::GetProfileInt(QLatin1String(kSection), QStringLiteral("ScreenYPos"), corner.y()));
    move(corner);
    // Only the dialog's centre is tested, so a window that hangs partly over a screen edge keeps
    // its saved place. This matters when the position was saved with a monitor that is no longer
    // attached.
    if (!QGuiApplication::screenAt(frameGeometry().center())) {
        const QRect around = main ? main->frameGeometry() : QGuiApplication::primaryScreen()->availableGeometry();
        move(around.center() - rect().center());
    }

    // 3. The first-page flag and the product tree's item height.
    if (CDB_PageSetup* setup = PageSetup())
        m_pInfoPage->setChecked(setup->IsInfoShown(6));
    // One fifth more than the font height, cut to whole pixels: 16 gives 19. It has to be set
    // before the trees are filled, since FillSelectedProducts puts it into each item.
    m_iItemHeight = int(m_pTree->fontMetrics().height() * 1.2);

    // 4. The outputs, the first one's tree, "Circuit tables".
    BuildOutputList();
    FillTreeForOutput();
    m_pCircuitTables->setChecked(true);
    if (GetOutput() == OutputProject)
        FillProjectTree(IDC_CIRCUITTABLES);
    UpdatePicture();
    // From here on a new output refills the tree and a move of the window is saved. Set earlier,
    // the placing of the window above could be saved as if the user had moved it.
    m_bInitialised = true;
    return true;
}

void CDlgPrint::BuildImageList()
{
    // The map belongs to the image list made below; with no list it stays empty, and product items
    // are then shown without icons.
    m_FamilyImage.clear();
    const CRCImageManager* images = GetRCImageManager();
    m_pImages = images ? images->CreateImageList(kTreeImageSet, false) : nullptr;
    if (!m_pImages)
        return;
    if (const CImageList* families = images->GetImageList(kFamilyImageSet)) {
        for (int icon : kFamilyIcons) {
            const QImage image = families->GetImage(icon);
            if (image.isNull())
                continue;
            // The index is taken before the image is added, so it is the one the new image gets.
            // If the list starts with 40 images, icon 9 becomes 40 and icon 10 becomes 41; an icon
            // that cannot be loaded takes no place and is not entered in the map.
            m_FamilyImage[icon] = m_pImages->GetImageCount();
            m_pImages->Add(image.scaled(m_pImages->GetImageSize()));
        }
    }
    m_pTree->setIconSize(m_pImages->GetImageSize());
}

void CDlgPrint::SetItemImage(QTreeWidgetItem* item, int image) const
{
    // The number is stored even when no icon can be set, for instance -1 for a product without a
    // family image, so GetItemImage reports what was asked for.
    item->setData(0, kImageRole, image);
    if (m_pImages && image >= 0 && image < m_pImages->GetImageCount())
        item->setIcon(0, QIcon(m_pImages->GetIcon(image)));
}

int CDlgPrint::GetItemImage(const QTreeWidgetItem* item)
{
    return item && item->data(0, kImageRole).isValid() ? item->data(0, kImageRole).toInt() : -1;
}

// Null when the parent is some other widget. Callers then use the plain parent for placing and
// messages, and do without views.
CMainFrame* CDlgPrint::Frame() const { return qobject_cast<CMainFrame*>(parentWidget()); }

CDB_PageSetup* CDlgPrint::PageSetup() const
{
    // Looked up on each call and not kept, so after a change of project the dialog works with the
    // new page setup.
    CDataBase* project = GetProjectDatabase();
    return project ? dynamic_cast<CDB_PageSetup*>(project->Get(QStringLiteral("PARAM_PAGESETUP")).MP) : nullptr;
}

CRViewProj* CDlgPrint::PrintView() const
{
    // An override set on the dialog goes before the frame's view. Without either the result is
    // null, and PrintSelection returns without doing anything.
    if (m_pPrintViewOverride)
        return m_pPrintViewOverride;
    return Frame() ? qobject_cast<CRViewProj*>(Frame()->GetExistingRightView(CRViewProj::kRightViewIndex)) : nullptr;
}

CFormViewEx* CDlgPrint::PreviewView() const
{
    if (m_pPreviewOverride)
        return m_pPreviewOverride;
    // Can change what the main window shows: when the active view is no form view, the general
    // view is activated and the active view is asked for again.
    CMainFrame* frame = Frame();
    if (!frame)
        return nullptr;
    if (auto* form = qobject_cast<CFormViewEx*>(frame->GetActiveView()))
        return form;
    // No form view shown: the general information, brought up to date.
    if (auto* general = qobject_cast<CRViewGen*>(frame->ActivateRightView(CRViewGen::kRightViewIndex)))
        general->Redraw();
    return qobject_cast<CFormViewEx*>(frame->GetActiveView());
}

// ---- Outputs and trees -------------------------------------------------------------------

void CDlgPrint::BuildOutputList()
{
    // With the signals blocked, filling the list does not refill the tree over and over. The
    // caller must do that afterwards, as OnInitDialog and OnNewDocument do.
    const QSignalBlocker block(m_pOutput);
    m_pOutput->clear();
    CDataBase* project = GetProjectDatabase();
    // The text id serves as the output code as well, so the item data can be compared directly
    // with the Output values.
    auto add = [this](int id) { m_pOutput->addItem(PrintText(id), id); };

    bool network = false;
    // One network table with content is enough. The order of the checks in this method is the
    // order in the list, and the first output found becomes the current one.
    for (const SProjectRoot& root : kProjectRoots)
        network = network || HasChild(ProjectTable(project, root.table));
    if (network)
        add(OutputProject);

    ISelProdPrintSource* source = GetSelProdPrintSource();
    ISelProdPrintContainer* container = source ? source->GetContainerForPrint() : nullptr;
    bool products = false;
    // FillForPrint has to succeed before the pages are asked for. FillSelectedProducts later reads
    // the same container without filling it again, so it relies on this call.
    if (container && container->FillForPrint())
        for (int page = 0; page < ISelProdPrintContainer::kPageCount && !products; ++page)
            products = container->IsPageNotEmpty(page);
    if (products)
        add(OutputSelProducts);

    bool logged = false;
    // Only an entry that is a log record counts, and not a subtable, by the same test
    // FillLoggedData uses. An output is thus not offered if its tree would have no record; the
    // walk ends at the first hit.
    if (CTable* table = ProjectTable(project, "LOGDATA_TAB"))
        for (IDPTR ref = table->GetFirst(); ref.MP && !logged; ref = table->GetNext())
            logged = !ref.MP->IsTable() && AsLog(ref.MP);
    if (logged)
        add(OutputLoggedData);

    if (HasChild(ProjectTable(project, "QUICKMEAS_TAB")))
        add(OutputQuickMeas);
    if (m_pOutput->count() > 0)
        m_pOutput->setCurrentIndex(0);
}

int CDlgPrint::GetOutput() const
{
    return m_pOutput->currentIndex() < 0 ? OutputNone : m_pOutput->currentData().toInt();
}

bool CDlgPrint::SelectOutput(int output)
{
    const int index = m_pOutput->findData(output);
    if (index < 0)
        return false;
    // Choosing the index that is already current sends no signal from the combo box, so the refill
    // is called directly. False means that the output is not offered for this project.
    if (index == m_pOutput->currentIndex())
        OnOutputChanged();
    else
        m_pOutput->setCurrentIndex(index);
    return true;
}

void CDlgPrint::OnOutputChanged()
{
    FillTreeForOutput();
    UpdatePicture();
}

void CDlgPrint::SetTreeButtonsVisible(bool expandCollapse, bool selectUnselect)
{
    m_pExpandAll->setVisible(expandCollapse);
    m_pCollapseAll->setVisible(expandCollapse);
    m_pSelectAll->setVisible(selectUnselect);
    m_pUnselectAll->setVisible(selectUnselect);
}

void CDlgPrint::FillTreeForOutput()
{
    // Everything is emptied and switched off first, and each output then enables what it needs.
    // IsStructureLayout depends on this, since it takes an enabled layout group as the sign that
    // the project output is shown.
    m_pTree->clear();
    m_pTree->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pExpandAll, m_pCollapseAll, m_pSelectAll, m_pUnselectAll,
                                                      m_pLayoutGroup, m_pPicture})
        w->setEnabled(false);
    SetTreeButtonsVisible(false, false);
    const int output = GetOutput();
    const bool filled = output != OutputNone;
    m_pTree->setEnabled(filled);
    for (QToolButton* b : {m_pExpandAll, m_pCollapseAll, m_pSelectAll, m_pUnselectAll})
        b->setEnabled(filled);
    switch (output) {
    case OutputSelProducts:
        FillSelectedProducts();
        break;
    case OutputProject: {
        m_pLayoutGroup->setEnabled(true);
        m_pPicture->setEnabled(true);
        const bool circuitMode = Frame() ? Frame()->IsHMCalcMode() : AppServices().IsCircuitCalcMode();
        m_pDetailed->setEnabled(circuitMode);
        m_pStructure->setEnabled(circuitMode);
        m_pCondensed->setEnabled(true);
        // A radio button keeps its check when it is disabled. Without this step a layout that
        // needs the circuit calculation would stay in force after that mode has been left.
        if (!m_pCircuitTables->isChecked() && !m_pDetailed->isEnabled())
            m_pCircuitTables->setChecked(true);
        FillProjectTree(m_pDetailed->isChecked() && m_pDetailed->isEnabled() ? IDC_DETAILEDCIRCUITS : IDC_CIRCUITTABLES);
        break;
    }
    case OutputLoggedData:
        FillLoggedData();
        break;
    case OutputQuickMeas:
        FillQuickMeasurements();
        break;
    default:
        break;
    }
    // Comes last, because the state of Print and Preview depends on the checks the fill methods
    // have just set.
    UpdatePrintButtons();
}

void CDlgPrint::FillSelectedProducts()
{
    ISelProdPrintSource* source = GetSelProdPrintSource();
    ISelProdPrintContainer* container = source ? source->GetContainerForPrint() : nullptr;
    const CDB_PageSetup* setup = PageSetup();
    if (!container)
        return;
    for (const SProductPage& p : kProductPages) {
        if (!container->IsPageNotEmpty(p.page))
            continue;
        // The tender text page needs more than content: it is offered only while the program uses
        // tender texts.
        if (p.page == kTenderTextPage && !AppServices().IsTenderTextUsed())
            continue;
        auto* item = NewItem(m_pTree, PrintText(p.title));
        item->setSizeHint(0, QSize(0, m_iItemHeight));
        const auto family = m_FamilyImage.find(p.familyIcon);
        SetItemImage(item, family == m_FamilyImage.end() ? -1 : family->second);
        item->setData(0, kDataRole, QVariant::fromValue<void*>(nullptr));
        item->setData(0, Qt::UserRole + 2, p.page);
        // The ticks come from the page setup, so they show the last choice stored there. Without a
        // page setup each page starts unticked.
        item->setCheckState(0, setup && setup->IsFieldShown(p.page) ? Qt::Checked : Qt::Unchecked);
    }
}

void CDlgPrint::FillLoggedData()
{
    // The entries hold pointers to records, and the items hold only an index into this list. List
    // and tree are therefore always rebuilt together, and entry 0 belongs to the root.
    m_LogData.clear();
    m_LogData.push_back({LogRoot, nullptr});
    auto* root = NewItem(m_pTree, PrintText(kIdsLoggedRoot));
    root->setData(0, Qt::UserRole + 2, 0);
    root->setCheckState(0, Qt::Unchecked);
    SetItemImage(root, kImageLoggedRoot);
    if (CTable* table = ProjectTable(GetProjectDatabase(), "LOGDATA_TAB")) {
        for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext()) {
            auto* record = ref.MP->IsTable() ? nullptr : const_cast<CLog*>(AsLog(ref.MP));
            if (!record)
                continue;
            auto* chart = NewItem(root, record->GetName());
            // The index is read before the entry is pushed, so it points at the entry added just
            // below. The first record gets 1 for its chart and 2 for its data list, the second
            // gets 3 and 4.
            chart->setData(0, Qt::UserRole + 2, int(m_LogData.size()));
            chart->setCheckState(0, Qt::Unchecked);
            SetItemImage(chart, kImageLogRecord);
            m_LogData.push_back({LogChart, record});
            auto* list = NewItem(chart, PrintText(kIdsDataList));
            list->setData(0, Qt::UserRole + 2, int(m_LogData.size()));
            list->setCheckState(0, Qt::Unchecked);
            SetItemImage(list, kImageDataList);
            m_LogData.push_back({LogList, record});
        }
    }
    m_pTree->expandAll();
    // The summary is the choice at the start. Exactly one item is checked, as OnCheckItem keeps it
    // later, which is also why the buttons for selecting and unselecting all are hidden.
    root->setCheckState(0, Qt::Checked);
    SetTreeButtonsVisible(true, false);
}

void CDlgPrint::FillQuickMeasurements()
{
    CTable* table = ProjectTable(GetProjectDatabase(), "QUICKMEAS_TAB");
    if (!table)
        return;
    const QuickMeasurementTimeFn& timeOf = GetQuickMeasurementTime();
    CMainFrame* frame = Frame();
    for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext()) {
        // Only inside the ribbon's period, when the frame and the measurement's time are known.
        SMeasurementDate when;
        // A measurement whose time cannot be told is listed in any case; the period filters only
        // those with a valid date.
        if (frame && timeOf && timeOf(ref.MP, when) && when.bValid) {
            const SMeasurementDate start = frame->GetMeasurementPeriodStart();
            const SMeasurementDate end = frame->GetMeasurementPeriodEnd();
            // Both ends belong to the period, and an end that is not valid leaves that side open.
            // With a period from 100 to 110, day 99 is left out while 100 and 110 are listed.
            if ((start.bValid && when.dDays < start.dDays) || (end.bValid && when.dDays > end.dDays))
                continue;
        }
        const CHydroModBase* module = AsModuleBase(ref.MP);
        auto* item = NewItem(m_pTree, module ? module->GetHMName() : ref.MP->GetIDPtr().ID);
        item->setData(0, kDataRole, QVariant::fromValue<void*>(ref.MP));
        item->setCheckState(0, Qt::Checked);
        SetItemImage(item, kImageQuickMeas);
    }
}

// Rebuilds the tree for one layout but leaves the Print and Preview buttons alone, so callers have
// to update them when the checks may have changed.
void CDlgPrint::FillProjectTree(int layout)
{
    m_pTree->clear();
    CDataBase* project = GetProjectDatabase();
    if (layout == IDC_CIRCUITTABLES) {
        // The circuit tables can show both networks, each under its own root, and skip one without
        // content. The other layouts below work on the piping network alone and show its root even
        // if it is empty.
        for (const SProjectRoot& root : kProjectRoots) {
            CTable* table = ProjectTable(project, root.table);
            if (!HasChild(table))
                continue;
            auto* item = NewItem(m_pTree, PrintText(root.title));
            item->setData(0, kDataRole, QVariant::fromValue<void*>(nullptr));
            item->setCheckState(0, Qt::Unchecked);
            SetItemImage(item, root.image);
            FillNetwork(table, item, true);
            item->setExpanded(true);
        }
    } else {
        CTable* piping = ProjectTable(project, "PIPING_TAB");
        auto* item = NewItem(m_pTree, PrintText(kProjectRoots[0].title));
        item->setData(0, kDataRole, QVariant::fromValue<void*>(nullptr));
        item->setCheckState(0, Qt::Unchecked);
        SetItemImage(item, kProjectRoots[0].image);
        // The condensed and structure layouts list modules only, since they print from a start
        // module. The detailed layout lists the circuits as well.
        if (piping)
            FillNetwork(piping, item, layout == IDC_CONDENSED || layout == IDC_STRUCTURE);
        ExpandAll(item, true);
    }
    const bool structure = layout == IDC_STRUCTURE || layout == IDC_CONDENSED;
    // Structure layouts start from one module, so ticking all of them at once is not offered.
    SetTreeButtonsVisible(true, !structure);
    UpdatePicture();
}

void CDlgPrint::FillNetwork(CData* parent, QTreeWidgetItem* parentItem, bool modulesOnly)
{
    auto* table = dynamic_cast<CTable*>(parent);
    if (!table)
        return;
    // By position in the network, ascending.
    CRankList children;
    // The table is read to its end into a ranked list first, and items are made from that list.
    // The tree then follows the modules' positions and not their order in the table.
    for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext())
        if (CHydroModBase* child = AsModuleBase(ref.MP))
            children.Add(QString(), child->GetPos(), ref.MP, true, true);
    QString text;
    void* data = nullptr;
    for (int more = children.GetFirst(text, data); more; more = children.GetNext(text, data)) {
        // The list hands back a bare void*, which must become the same CData* that went in before
        // the dynamic cast to the module type can work.
        auto* child = static_cast<CData*>(data);
        CHydroModBase* module = AsModuleBase(child);
        if (!module->IsaModule() && modulesOnly)
            continue;
        auto* item = NewItem(parentItem, module->GetHMName());
        item->setData(0, kDataRole, QVariant::fromValue<void*>(child));
        // The tick shows the print flag stored in the project, so the last choice survives a
        // change of layout and the closing of the dialog.
        item->setCheckState(0, IsProjectPrinted(child) ? Qt::Checked : Qt::Unchecked);
        SetItemImage(item, module->IsaModule() ? kImageModule : kImageCircuit);
        // Only modules are entered. A circuit is a leaf, shown when modulesOnly is false.
        if (module->IsaModule()) {
            item->setExpanded(true);
            FillNetwork(child, item, modulesOnly);
        }
    }
    ExpandAll(parentItem, true);
}

bool CDlgPrint::IsProjectPrinted(CData* module) const
{
    const CHydroModBase* hm = AsModuleBase(module);
    return hm && hm->IsPrintFlag();
}

void CDlgPrint::StorePrintFlag(CData* module, bool printed)
{
    CHydroModBase* hm = AsModuleBase(module);
    // Items without a module, such as the roots, end here. So does an unchanged flag, and the
    // project is not marked as modified when a click changes nothing.
    if (!hm || hm->IsPrintFlag() == printed)
        return;
    hm->SetPrintFlag(printed);
    // The ticks are project data: they preset the next print window and go with the file.
    if (CDataBase* project = GetProjectDatabase())
        project->Modified();
}

void CDlgPrint::ClearPrintFlags(CTable* table)
{
    if (!table)
        return;
    // Goes through the project's tables and not through the tree, so flags are cleared whatever
    // the tree shows at the moment.
    for (CHydroModBase* child : ModuleChildren(table)) {
        StorePrintFlag(child, false);
        ClearPrintFlags(child);
    }
}

int CDlgPrint::GetLayout() const
{
    for (QRadioButton* b : {m_pCircuitTables, m_pDetailed, m_pStructure, m_pCondensed})
        if (b->isChecked())
            return GetDlgCtrlID(b);
    return 0;
}

bool CDlgPrint::SelectLayout(int radioId)
{
    auto* button = qobject_cast<QRadioButton*>(GetDlgItem(radioId));
    // Refuses a layout the user could not click either. setChecked does not send clicked, so the
    // handler is called by hand afterwards.
    if (!button || !button->isEnabled() || !m_pLayoutGroup->isEnabled())
        return false;
    button->setChecked(true);
    OnLayoutClicked(radioId);
    return true;
}

void CDlgPrint::OnLayoutClicked(int radioId)
{
    if (radioId == IDC_STRUCTURE || radioId == IDC_CONDENSED) {
        // One start module at a time: every flag goes first.
        m_pPreview->setEnabled(false);
        m_pPrint->setEnabled(false);
        for (const SProjectRoot& root : kProjectRoots)
            ClearPrintFlags(ProjectTable(GetProjectDatabase(), root.table));
    }
    // A root's tick is stored nowhere (it stands for no module): it goes over to the new tree.
    QStringList tickedRoots;
    // Has to run before FillProjectTree, which deletes these items. Roots are remembered by their
    // text, because the new tree has new items.
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* root = m_pTree->topLevelItem(i); IsChecked(root) && !ItemObject(root))
            tickedRoots << root->text(0);
    FillProjectTree(radioId);
    if (radioId != IDC_STRUCTURE && radioId != IDC_CONDENSED)
        for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
            if (QTreeWidgetItem* root = m_pTree->topLevelItem(i); tickedRoots.contains(root->text(0)))
                root->setCheckState(0, Qt::Checked);
    // Print and Preview become available again only if the new tree has something checked.
    UpdatePrintButtons();
}

bool CDlgPrint::IsStructureLayout() const
{
    return m_pLayoutGroup->isEnabled() && (m_pStructure->isChecked() || m_pCondensed->isChecked());
}

// ---- Checks --------------------------------------------------------------------------------

qintptr CDlgPrint::ItemNumber(QTreeWidgetItem* item) const
{
    // Counts up across all print dialogs and gives no number twice; 0 stands for no item. A
    // message still waiting when the tree is refilled therefore finds no item, whereas a pointer
    // could by then belong to a new one.
    static qintptr next = 0;
    if (!item)
        return 0;
    if (!item->data(0, kNumberRole).isValid())
        item->setData(0, kNumberRole, qlonglong(++next));
    return qintptr(item->data(0, kNumberRole).toLongLong());
}

QTreeWidgetItem* CDlgPrint::ItemFromNumber(qintptr number) const
{
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it)
        if ((*it)->data(0, kNumberRole).isValid() && qintptr((*it)->data(0, kNumberRole).toLongLong()) == number)
            return *it;
    return nullptr;
}

void CDlgPrint::ClickItem(QTreeWidgetItem* item, bool right)
{
    if (!item)
        return;
    // Bit 0 carries the state before the click, and OnCheckItem sets the opposite. A left click on
    // a checked module in the circuit tables posts 1; a right click on an unchecked one posts
    // kExclusive alone. In the structure layouts each click is exclusive.
    quintptr wParam = IsChecked(item) ? 1 : 0;
    if (right || IsStructureLayout())
        wParam |= kExclusive;
    // Posted: the tree has finished with the click when the check changes.
    PostWindowMessage(this, WM_USER_CHECKITEM, wParam, ItemNumber(item));
}

bool CDlgPrint::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_pTree->viewport() && e->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        QTreeWidgetItem* item = m_pTree->itemAt(mouse->position().toPoint());
        // Icons, labels and boxes alike: anywhere on the item's row right of its indentation.
        if (item && mouse->position().x() >= m_pTree->visualItemRect(item).left())
            ClickItem(item, mouse->button() == Qt::RightButton);
    }
    // The event goes on to the tree, so selecting, expanding and scrolling work as usual.
    return CDialogExt::eventFilter(watched, e);
}

void CDlgPrint::OnCheckItem(quintptr wParam, QTreeWidgetItem* item)
{
    if (!item)
        return;
    const bool state = (wParam & 1) == 0;
    if (GetOutput() == OutputLoggedData) {
        // One logged-data item at a time.
        SetAllChecks(false);
        // Everything was cleared just before, so clicking the checked entry again leaves nothing
        // checked. The picture then stays as it is, and Print and Preview are switched off.
        SetCheck(item, state, false, false);
        UpdatePicture();
    } else {
        if (wParam & kExclusive)
            SetAllChecks(false);
        // A root of the circuit tables stands for no module of its own but for all below it.
        const bool whole = GetOutput() == OutputProject && !IsStructureLayout() && !ItemObject(item);
        // With whole set, ticking "Project" ticks each module below it and stores their flags. In
        // other cases only the clicked item changes, and its children keep their ticks.
        SetCheck(item, state, false, whole);
    }
    UpdatePrintButtons();
}

// Sets one item, or with siblings also those after it on the same level, and with children the
// whole branch below each. For project and product outputs the stored flags follow in the same
// step, so tree and project stay equal.
void CDlgPrint::SetCheck(QTreeWidgetItem* item, bool checked, bool siblings, bool children)
{
    // Items do not know their next sibling, so it is found by index in the parent or among the
    // top-level items. Asking past the last index gives null, which ends the loop.
    for (; item; item = siblings ? (item->parent() ? item->parent()->child(item->parent()->indexOfChild(item) + 1)
                                                   : m_pTree->topLevelItem(m_pTree->indexOfTopLevelItem(item) + 1))
                                 : nullptr) {
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        if (GetOutput() == OutputProject) {
            StorePrintFlag(ItemObject(item), checked);
        } else if (GetOutput() == OutputSelProducts) {
            CDB_PageSetup* setup = PageSetup();
            const int page = item->data(0, Qt::UserRole + 2).toInt();
            // The page is checked against the array before it is used as an index, and the project
            // is marked as modified only if the part really changes.
            if (setup && page >= 0 && page < PageSetup_struct::kPartCount && (setup->m_arParts[page] != 0) != checked) {
                setup->m_arParts[page] = checked ? 1 : 0;
                if (CDataBase* project = GetProjectDatabase())
                    project->Modified();
            }
        }
        // Starting at the first child with siblings on is enough to reach the whole branch.
        if (children && item->childCount() > 0)
            SetCheck(item->child(0), checked, true, true);
    }
}

void CDlgPrint::SetAllChecks(bool checked)
{
    // Starting at the first root with siblings and children on covers the whole tree. With an
    // empty tree only the buttons are updated.
    if (m_pTree->topLevelItemCount() > 0)
        SetCheck(m_pTree->topLevelItem(0), checked, true, true);
    UpdatePrintButtons();
}

void CDlgPrint::UpdatePrintButtons()
{
    bool any = false;
    for (int i = 0; i < m_pTree->topLevelItemCount() && !any; ++i)
        any = AnyChecked(m_pTree->topLevelItem(i));
    m_pPrint->setEnabled(any);
    m_pPreview->setEnabled(any);
}

// ---- Picture -------------------------------------------------------------------------------

void CDlgPrint::UpdatePicture()
{
    // The page orientation picks one picture of each pair, which is why OnPrinterSetup calls this
    // method again. Without a printer portrait is used.
    QPrinter* printer = ApplicationPrinter();
    const bool landscape = printer && printer->pageLayout().orientation() == QPageLayout::Landscape;
    int id = 500;
    switch (GetOutput()) {
    case OutputSelProducts:
        id = landscape ? 501 : 500;
        break;
    case OutputProject:
        if (m_pCircuitTables->isChecked())
            id = landscape ? 502 : 505;
        else if (m_pDetailed->isChecked())
            id = landscape ? 504 : 503;
        else if (m_pStructure->isChecked())
            id = landscape ? 507 : 506;
        else if (m_pCondensed->isChecked())
            id = landscape ? 509 : 508;
        break;
    case OutputLoggedData: {
        const QList<QTreeWidgetItem*> checked = CheckedItems(false);
        // With nothing checked the picture stays.
        if (checked.isEmpty())
            return;
        // The index leads to the kind of entry: a chart gets its own picture, while the summary
        // and a data list share the one for lists.
        const int index = checked.front()->data(0, Qt::UserRole + 2).toInt();
        const bool chart = index >= 0 && index < m_LogData.size() && m_LogData[index].kind == LogChart;
        id = chart ? (landscape ? 511 : 510) : (landscape ? 512 : 513);
        break;
    }
    default:
        break;
    }
    m_iPictureId = id;
    m_pPicture->setPixmap(LayoutPicture(id));
}

QPixmap CDlgPrint::LayoutPicture(int gifId)
{
    // The landscape member of each pair of the layout table.
    const bool landscape = gifId == 501 || gifId == 502 || gifId == 504 || gifId == 507 || gifId == 509
                           || gifId == 511 || gifId == 512;
    // Same sheet, turned: 120 by 85 for landscape and 85 by 120 for portrait. The flag must agree
    // with the ids UpdatePicture chooses, or the picture shows the wrong orientation.
    const QSize size = landscape ? QSize(120, 85) : QSize(85, 120);
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    // Header and footer lines, then where the layout puts its parts.
    p.fillRect(6, 5, size.width() - 12, 5, QColor(180, 180, 180));
    p.fillRect(6, size.height() - 10, size.width() - 12, 4, QColor(180, 180, 180));
    DrawLayoutBody(p, gifId, size.width(), size.height());
    return picture;
}

// ---- Printing ------------------------------------------------------------------------------

void CDlgPrint::CollectChecked(QTreeWidgetItem* item, QList<QTreeWidgetItem*>& out, bool& first) const
{
    // With first set, the very first item visited is taken whether checked or not, and the flag is
    // then cleared for the rest of the walk. If "Project" is unchecked and only module B below it
    // is checked, the result is "Project" and B.
    if (first) {
        out << item;
        first = false;
    } else if (IsChecked(item)) {
        out << item;
    }
    for (int i = 0; i < item->childCount(); ++i)
        CollectChecked(item->child(i), out, first);
}

QList<QTreeWidgetItem*> CDlgPrint::CheckedItems(bool withFirstRoot) const
{
    QList<QTreeWidgetItem*> items;
    bool first = withFirstRoot;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        CollectChecked(m_pTree->topLevelItem(i), items, first);
    return items;
}

int CDlgPrint::CollectInto(CRankList& list, bool withFirstRoot) const
{
    list.PurgeAll();
    const QList<QTreeWidgetItem*> items = CheckedItems(withFirstRoot);
    // The running index is the rank, so the list keeps the order of the tree from top to bottom. A
    // checked root goes in with a null object.
    for (int i = 0; i < items.size(); ++i)
        list.Add(items[i]->text(0), i, ItemObject(items[i]), true, true);
    return int(items.size());
}

CRViewChart* CDlgPrint::ChartView() const
{
    if (m_pChartViewOverride)
        return m_pChartViewOverride;
    return Frame() ? qobject_cast<CRViewChart*>(Frame()->GetExistingRightView(CRViewChart::kRightViewIndex)) : nullptr;
}

// Prepares the view that can show the checked entry and returns it as the print target; null means
// there is nothing to print. A chart is printed by the chart view, the summary and a data list by
// the project view.
CRScrollView* CDlgPrint::ChooseLoggedData(CRViewProj* view)
{
    const QList<QTreeWidgetItem*> items = CheckedItems(false);
    if (items.isEmpty())
        return nullptr;
    const int index = items.front()->data(0, Qt::UserRole + 2).toInt();
    if (index < 0 || index >= m_LogData.size())
        return nullptr;
    const SLogEntry entry = m_LogData[index];
    switch (entry.kind) {
    case LogRoot:
        view->SetLoggedDataSummary(false);
        return view;
    case LogList:
        view->SetLoggedData(false);
        view->SetLoggedDataRecord(entry.record);
        return view;
    case LogChart:
        if (CRViewChart* chart = ChartView()) {
            chart->ShowLoggedData(entry.record);
            return chart;
        }
        return nullptr;
    default:
        return nullptr;
    }
}

void CDlgPrint::ChooseSelectedProducts(CRViewProj* view)
{
    if (CDB_PageSetup* setup = PageSetup()) {
        // A copy of the stored parts, compared after the rewrite, so that printing with the same
        // pages does not mark the project as modified.
        quint8 before[PageSetup_struct::kPartCount];
        std::copy(std::begin(setup->m_arParts), std::end(setup->m_arParts), before);
        // Pages 0..13 from the tree; the ones not offered are not printed.
        std::fill(std::begin(setup->m_arParts), std::end(setup->m_arParts), quint8(0));
        for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = m_pTree->topLevelItem(i);
            // Here a product item's number is its page, so this method may run only while the
            // product tree is shown. Clearing before this loop also switches off parts whose page
            // has no item.
            setup->m_arParts[item->data(0, Qt::UserRole + 2).toInt()] = IsChecked(item) ? 1 : 0;
        }
        if (!std::equal(std::begin(before), std::end(before), std::begin(setup->m_arParts)))
            if (CDataBase* project = GetProjectDatabase())
                project->Modified();
    }
    view->SetSelectedProducts(false);
}

bool CDlgPrint::ChooseProject(CRViewProj* view)
{
    CRankList chosen(true);
    if (IsStructureLayout()) {
        // The start module: the first entry, or the second when the first is the network root.
        const QList<QTreeWidgetItem*> items = CheckedItems(true);
        // The root has no object, so normally the second entry, the ticked module, becomes the
        // start. With "Project" and B in the list, B is used; with the root alone, a null start is
        // passed on.
        CData* start = items.isEmpty() ? nullptr : ItemObject(items[0]);
        if (!start && items.size() > 1)
            start = ItemObject(items[1]);
        view->SetNetworkTree(dynamic_cast<CTable*>(start), false, m_pCondensed->isChecked());
        return true;
    }
    if (!m_pCircuitTables->isChecked() && !m_pDetailed->isChecked())
        return false;
    // Nothing checked is nothing to print (the view would start an empty job).
    if (CollectInto(chosen, false) == 0)
        return false;
    view->SetModulePages(&chosen, false);
    // The detailed layout uses the same chosen modules as the circuit tables and adds the circuit
    // pages on top, so the module pages are set first.
    if (m_pDetailed->isChecked())
        view->SetCircuitPages();
    return true;
}

void CDlgPrint::PrintSelection(bool preview)
{
    // Cleared first, so that after an early return no print call can reach the target of an
    // earlier job.
    m_pTarget = nullptr;
    CRViewProj* view = PrintView();
    if (!view)
        return;
    bool chosen = false;
    CRScrollView* target = view;
    switch (GetOutput()) {
    case OutputLoggedData:
        target = ChooseLoggedData(view);
        chosen = target != nullptr;
        break;
    case OutputSelProducts:
        ChooseSelectedProducts(view);
        chosen = true;
        break;
    case OutputProject:
        chosen = ChooseProject(view);
        break;
    case OutputQuickMeas: {
        CRankList measurements(true);
        chosen = CollectInto(measurements, false) > 0;
        if (chosen)
            view->SetQuickMeasurements(&measurements, false);
        break;
    }
    default:
        break;
    }
    if (!chosen)
        return;
    m_pTarget = target;
    // Printing runs in the target view itself. Only the preview goes through a form view and needs
    // the dialog as the link between the two.
    if (!preview) {
        target->FilePrint();
        return;
    }
    CFormViewEx* form = PreviewView();
    if (!form)
        return;
    // The dialog must be registered before the preview starts, since the calls the preview makes
    // are answered by the On... methods below, which pass them to m_pTarget.
    form->SetPrintNotification(this);
    form->StartPrintPreview();
}

// Without a target the answer is false, and the methods below do nothing.
bool CDlgPrint::OnPreparePrinting(CPrintInfo* info) { return m_pTarget && m_pTarget->OnPreparePrinting(info); }

void CDlgPrint::OnBeginPrinting(QPainter* dc, CPrintInfo* info)
{
    if (m_pTarget)
        m_pTarget->OnBeginPrinting(dc, info);
}

void CDlgPrint::OnPrint(QPainter* dc, CPrintInfo* info)
{
    if (m_pTarget)
        m_pTarget->OnPrint(dc, info);
}

void CDlgPrint::OnEndPrinting(QPainter* dc, CPrintInfo* info)
{
    if (m_pTarget)
        m_pTarget->OnEndPrinting(dc, info);
}

void CDlgPrint::OnEndPrintPreview(QPainter*, CPrintInfo*, QPoint, QWidget*) {}

// ---- The other buttons and messages --------------------------------------------------------

void CDlgPrint::OnInfoPageToggled(bool checked)
{
    CDB_PageSetup* setup = PageSetup();
    // Written only on a real difference, so setting the box to the value already stored does not
    // touch the page setup.
    if (setup && setup->IsInfoShown(6) != checked)
        setup->SetInfoShown(6, checked);
}

void CDlgPrint::OnEditHeader()
{
    if (CDB_PageSetup* setup = PageSetup()) {
        CDlgHeader dialog(this);
        dialog.DoModalForPageSetup(setup);
    }
}

void CDlgPrint::OnEditProjectInfo()
{
    CDlgDispRef dialog(this);
    dialog.exec();
}

void CDlgPrint::OnPrinterSetup()
{
    QPrinter* printer = ApplicationPrinter();
    if (!printer)
        return;
    if (SetupRunner()) {
        SetupRunner()(printer);
    } else {
        QPageSetupDialog dialog(printer, this);
        dialog.exec();
    }
    // The user may have turned the page, and each layout has its own picture for each orientation.
    UpdatePicture();
}

void CDlgPrint::OnNewDocument()
{
    // The old project's records and modules are gone: nothing of them is kept.
    m_LogData.clear();
    // The target was set up for the old project's selection, so it is dropped along with the
    // records and items that point into that project.
    m_pTarget = nullptr;
    m_pTree->clear();
    if (CDB_PageSetup* setup = PageSetup())
        m_pInfoPage->setChecked(setup->IsInfoShown(6));
    BuildOutputList();
    // BuildOutputList fills the combo box with its signals blocked, so the tree and the picture
    // for the new first output have to be refreshed here.
    OnOutputChanged();
}

bool CDlgPrint::event(QEvent* e)
{
    if (CWindowMessage* message = AsWindowMessage(e)) {
        if (message->Message() == WM_USER_CHECKITEM) {
            // The number is turned back into an item only now. If the tree was refilled in the
            // meantime, the result is null and OnCheckItem ignores the click.
            OnCheckItem(message->WParam(), ItemFromNumber(message->LParam()));
            return true;
        }
        if (message->Message() == WM_USER_NEWDOCUMENT) {
            OnNewDocument();
            return true;
        }
    }
    return CDialogExt::event(e);
}

void CDlgPrint::moveEvent(QMoveEvent* e)
{
    QDialog::moveEvent(e);
    // As a child of another widget the dialog has a position relative to its parent, which would
    // be useless as a saved screen corner.
    if (!m_bInitialised || !isWindow())
        return;
    // x() and y() include the window frame, as does the corner move() takes in OnInitDialog, so
    // the window does not drift from one opening to the next.
    settings::WriteProfileInt(QLatin1String(kSection), QStringLiteral("ScreenXPos"), x());
    settings::WriteProfileInt(QLatin1String(kSection), QStringLiteral("ScreenYPos"), y());
}

void RegisterPrintDialog()
{
    RegisterModelessWindow(CDlgPrint::IDD, [](QWidget* parent) -> QWidget* {
        auto* dialog = new CDlgPrint(parent);
        // The constructor only builds the controls; texts, position and tree come from this call,
        // so it has to follow before the dialog is handed out.
        dialog->OnInitDialog();
        return dialog;
    });
}
