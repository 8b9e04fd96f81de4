/*
 * Runs a modeless window that gives chosen modules of the piping network a diversity factor and
 * recalculates the network. The container shows one root module as a tree with check boxes, plus a
 * slider that checks whole levels; the dialog around it handles the choice of root, the entry of
 * the factor and the buttons. Opening records the factors of the network, Apply writes the entered
 * one to the deepest checked modules, and Cancel writes the recorded ones back. Modules are
 * remembered by ID and looked up at each use, and -1.0 stands for no factor. Closing is reported
 * to the main frame by a message.
 */
#include "dialogs/tools/dlgdiversityfactor.h"

#include "app/lefttabctrl.h"
#include "app/mainframe.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "network/module/hydromod.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "ui/extcombobox.h"
#include "ui/hmtreelistctrl.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int kDfIdsCaption = 23583;
constexpr int kDfIdsEditable = 23586;
constexpr int kDfIdsApply = 23587;
constexpr int kDfIdsCancel = 23588;
constexpr int kDfIdsRange = 23590;
constexpr int kDfIdsNoModule = 23591;
constexpr int kDfIdsNoFactor = 23592;
constexpr int kDfIdsReadOnly = 23604;
constexpr int kDfIdsFullFlow = 23647;
constexpr int kDfIdsDiversity = 23648;
constexpr int kDfIdsReset = 23676;
constexpr int kDfIdsClose = 21688;
constexpr int kDfIdsInvalid = 21467;
constexpr int kDfIdsNegative = 21468;
constexpr int kDfIdsFactorLabel = 23589;
// The selected-products tab of the left pane and the diversity page.
constexpr int kDfSelProdTab = 2;
constexpr int kDfDiversityPage = 11;
// The slider's height and the gap to the tree below it (pixels).
constexpr int kDfSliderHeight = 25;
constexpr int kDfTreeTop = 27;

QString DfText(int id) { return AppServices().LoadLocalizedString(id); }

// Items keep their module's ID (the network may change while the window is open); the module
// is looked up again on each use, null once gone.
constexpr int kDfModuleIDRole = Qt::UserRole + 16;

CDS_HydroMod* ItemModule(const QTreeWidgetItem* item)
{
    CDataBase* project = GetProjectDatabase();
    const QString ID = item ? item->data(0, kDfModuleIDRole).toString() : QString();
    return project && !ID.isEmpty() ? dynamic_cast<CDS_HydroMod*>(project->Get(ID).MP) : nullptr;
}

// The tree's state image is the real check state, and a value other than 1 counts as unchecked.
// Qt's own check box is just a display of it, brought into line by ShowChecks.
bool IsItemChecked(const QTreeWidgetItem* item) { return CHMTreeListCtrl::GetStateImage(item) == 1; }

// Every item, depth first (children before the next sibling).
void ForEachItem(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*, int)>& visit, int level = 0)
{
    visit(item, level);
    for (int i = 0; i < item->childCount(); ++i)
        ForEachItem(item->child(i), visit, level + 1);
}

// Every module below (and with) the module, depth first, circuits included.
void ForEachModule(CDS_HydroMod* module, const std::function<void(CDS_HydroMod*)>& visit)
{
    visit(module);
    const CDataIndex& children = module->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i)
        if (auto* child = dynamic_cast<CDS_HydroMod*>(children.At(i)))
            ForEachModule(child, visit);
}

CTable* NetworkTable(CKelDatastruct* project)
{
    return project ? project->GetTable(QStringLiteral("PIPING_TAB")) : nullptr;
}

// A legend square of one colour.
class CLegendSquare : public QWidget {
public:
    CLegendSquare(quint32 bgr, QWidget* parent) : QWidget(parent), m_Colour(GridResolveColor(bgr, true)) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.setBrush(m_Colour);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size.
        // Reducing 16 by 16 to 15 by 15 keeps the outline on pixels 0 to 15, inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_Colour;
};

// The instructions: shown, never selected or clicked.
class CInstructionText : public QTextEdit {
public:
    explicit CInstructionText(QWidget* parent) : QTextEdit(parent)
    {
        setReadOnly(true);
        setTextInteractionFlags(Qt::NoTextInteraction);
        // No scroll bars are needed because the dialog's UpdateState sets the height to fit the
        // text.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        viewport()->setCursor(Qt::ArrowCursor);
    }

protected:
    void mousePressEvent(QMouseEvent*) override {}
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
};

} // namespace

// ---- The tree container --------------------------------------------------------------------

CDlgTreeContainer::CDlgTreeContainer(QWidget* parent)
    : QWidget(parent), m_pSlider(new QSlider(Qt::Horizontal, this)), m_pTree(new CHMTreeListCtrl(this))
{
    SetDlgCtrlID(m_pSlider, IDC_SLIDER);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setTickInterval(1);
    m_pSlider->setPageStep(1);
    m_pSlider->setFixedHeight(kDfSliderHeight);
    SetDlgCtrlID(m_pTree, IDC_TREE);
    m_pTree->setHeaderHidden(true);
    m_pTree->m_bDragAnyItem = false;
    // This slot changes the checks in the tree, so code that moves the slider to match the tree
    // has to block the slider's signals first.
    connect(m_pSlider, &QSlider::valueChanged, this, &CDlgTreeContainer::OnSliderMoved);
    connect(m_pTree, &QTreeWidget::itemChanged, this, &CDlgTreeContainer::OnItemChanged);
    connect(m_pTree, &QTreeWidget::itemExpanded, this, [this] { LayoutSlider(); });
    connect(m_pTree, &QTreeWidget::itemCollapsed, this, [this] { LayoutSlider(); });
    connect(m_pTree->horizontalScrollBar(), &QScrollBar::valueChanged, this, &CDlgTreeContainer::FollowTreeScroll);
    setMinimumHeight(200);
}

void CDlgTreeContainer::resizeEvent(QResizeEvent*)
{
    // The children are placed by hand, not by a layout. The lower bound of 0 keeps the tree's
    // height from going negative while the container is shorter than the slider strip.
    m_pTree->setGeometry(0, kDfTreeTop, width(), std::max(0, height() - kDfTreeTop));
    LayoutSlider();
}

CDS_HydroMod* CDlgTreeContainer::GetRootModule() const
{
    CDataBase* project = GetProjectDatabase();
    return project && !m_RootID.isEmpty() ? dynamic_cast<CDS_HydroMod*>(project->Get(m_RootID).MP) : nullptr;
}

// Returns the factor found in the new tree, or -1.0 if there is none. A null module also gives
// -1.0 and leaves the present tree as it is.
double CDlgTreeContainer::SetRootModule(CDS_HydroMod* module)
{
    if (!module)
        return -1.0;
    m_RootID = module->GetID();
    return RebuildTree();
}

// Circuits are walked through, but just the IDs of real modules are collected. The result serves
// as a fingerprint of the network: RebuildTree stores it, and the dialog compares it on activation
// to see whether modules came or went. A null root gives an empty set.
std::set<QString> CDlgTreeContainer::ModulesBelow(CDS_HydroMod* root)
{
    std::set<QString> IDs;
    if (root)
        ForEachModule(root, [&](CDS_HydroMod* m) {
            if (m->IsaModule())
                IDs.insert(m->GetID());
        });
    return IDs;
}

// Fills the tree from the network and derives the checks from the factors the modules hold. It
// returns the factor met last in tree order: with 0.8 on one module and 0.6 on a later one the
// result is 0.6. Notifications stay off throughout, since filling and colouring items would
// otherwise arrive in OnItemChanged as if the user had clicked.
double CDlgTreeContainer::RebuildTree()
{
    CDS_HydroMod* root = GetRootModule();
    m_bNotify = false;
    m_pTree->clear();
    m_BuiltModules.clear();
    double found = -1.0;
    if (root) {
        m_pTree->FillTree(root, root->GetHMName(), true);
        m_BuiltModules = ModulesBelow(root);
        QTreeWidgetItem* top = m_pTree->topLevelItem(0);
        top->setExpanded(true);
        // The IDs have to be on the items before the next pass, because ItemModule finds a module
        // through them.
        ForEachItem(top, [](QTreeWidgetItem* item, int) {
            if (const CData* module = CHMTreeListCtrl::GetItemParameter(item))
                item->setData(0, kDfModuleIDRole, module->GetID());
        });
        ForEachItem(top, [&](QTreeWidgetItem* item, int) {
            const CDS_HydroMod* module = ItemModule(item);
            if (!module || module->GetDiversityFactor() == -1.0)
                return;
            m_pTree->SetStateImage(item, 1);
            m_pTree->CheckParentsAndChildren(item, true, false, true, false);
            found = module->GetDiversityFactor();
        });
    }
    ShowChecks();
    // The range must be set before the position: a slider clamps its value, so a position of 3
    // would be cut to 1 if the previous tree's range ended there.
    LayoutSlider();
    SyncSliderToChecks();
    m_bNotify = true;
    return found;
}

// Copies the state images into the visible check boxes and background colours for the whole tree.
// The notify flag is saved and put back rather than set to true, so callers that have switched it
// off stay undisturbed.
void CDlgTreeContainer::ShowChecks()
{
    const bool notify = m_bNotify;
    m_bNotify = false;
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) {
        QTreeWidgetItem* item = *it;
        const bool checked = IsItemChecked(item);
        // A state without check has no box of its own: the box shows unchecked here.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        item->setBackground(0, GridResolveColor(checked ? kCheckedColour : kUncheckedColour, true));
    }
    m_bNotify = notify;
}

void CDlgTreeContainer::OnItemChanged(QTreeWidgetItem* item)
{
    if (!m_bNotify || !item)
        return;
    const bool checked = item->checkState(0) == Qt::Checked;
    // itemChanged also fires for texts, flags and colours. Comparing the box with the state image
    // lets through just a real change of the check.
    if (checked == IsItemChecked(item))
        return;
    m_bNotify = false;
    m_pTree->SetStateImage(item, checked ? 1 : 0);
    if (checked)
        m_pTree->CheckParentsAndChildren(item, true, false, true, false);
    else
        m_pTree->CheckParentsAndChildren(item, false, true, false, false);
    m_bNotify = true;
    ShowChecks();
    SyncSliderToChecks();
}

void CDlgTreeContainer::LayoutSlider()
{
    QTreeWidgetItem* top = m_pTree->topLevelItem(0);
    if (!top)
        return;
    const int d = std::max(0, m_pTree->GetMaxDepth(true));
    // Changing the range can move the value, and the resulting signal would check or uncheck
    // levels in the tree.
    const QSignalBlocker block(m_pSlider);
    // Position n stands for levels 0 to n - 1 checked and 0 for none, so there is one more
    // position than levels below the root. With d = 2 the range is 0 to 3.
    m_pSlider->setRange(0, d + 1);
    // The thumb's centre at 0 over the root's left edge, one tick per indentation level.
    const QRect rootRect = m_pTree->visualItemRect(top);
    // The item's rectangle is already shifted by the horizontal scroll, so adding the scroll value
    // gives the root's unscrolled position. That is kept as the origin, and FollowTreeScroll then
    // needs just one subtraction.
    const int rootLeft = m_pTree->x() + m_pTree->viewport()->x() + rootRect.left() + m_pTree->horizontalScrollBar()->value();
    // The 26 pixels are 13 on either side of the ticks, matching the 13 taken off for the origin.
    // With an indentation of 20 and d = 2 the width is 20 * 3 + 26 = 86, which leaves 60 pixels
    // for three steps of 20.
    const int width = m_pTree->indentation() * (d + 1) + 26;
    m_iSliderOrigin = rootLeft - 13;
    m_pSlider->setGeometry(m_iSliderOrigin - m_pTree->horizontalScrollBar()->value(), 0, width, kDfSliderHeight);
}

void CDlgTreeContainer::FollowTreeScroll(int value)
{
    m_pSlider->move(m_iSliderOrigin - value, m_pSlider->y());
}

// Places the slider at the deepest level whose items are all checked. If levels 0 and 1 are
// complete and level 2 is partly checked, the position is 2. The map runs in ascending order, so
// the deepest complete level wins even when a level above it has gaps; an empty tree gives 0.
void CDlgTreeContainer::SyncSliderToChecks()
{
    std::map<int, bool> full; // level -> every item checked
    if (QTreeWidgetItem* top = m_pTree->topLevelItem(0))
        ForEachItem(top, [&](QTreeWidgetItem* item, int level) {
            const auto it = full.find(level);
            full[level] = (it == full.end() || it->second) && IsItemChecked(item);
        });
    int position = 0;
    for (const auto& [level, allChecked] : full)
        if (allChecked)
            position = level + 1;
    const QSignalBlocker block(m_pSlider);
    m_pSlider->setValue(position);
    // The next user move is judged as deeper or shallower against this value, so it has to follow
    // positions set from code too.
    m_iLastSliderPos = position;
}

void CDlgTreeContainer::OnSliderMoved(int position)
{
    if (position == m_iLastSliderPos)
        return;
    QTreeWidgetItem* top = m_pTree->topLevelItem(0);
    if (top) {
        // Deeper: the widest item of the level revealed; shallower: the first of its level.
        const int level = position > m_iLastSliderPos ? position - 1 : std::max(position - 1, 0);
        QTreeWidgetItem* reveal = nullptr;
        int widest = -1;
        ForEachItem(top, [&](QTreeWidgetItem* item, int itemLevel) {
            if (itemLevel != level)
                return;
            const int w = m_pTree->visualItemRect(item).right();
            if (position > m_iLastSliderPos ? w > widest : !reveal)
                reveal = item, widest = w;
        });
        if (reveal)
            m_pTree->scrollToItem(reveal);
    }
    m_iLastSliderPos = position;
    m_bNotify = false;
    // Position 3 checks down to level 2, while position 0 passes -1, which lies above the root.
    // The slider is the source here, so it is not synchronised again afterwards.
    m_pTree->CheckToLevel(position - 1, true, true);
    m_bNotify = true;
    ShowChecks();
    m_pTree->viewport()->update();
}

// An item counts when it is checked and none of its direct children is. With a root, its child A
// and A's child A1 checked but A2 not, the result is A1 alone. The return statements leave just
// the visit of one item, and the walk goes on. The pointers are for immediate use, since the
// network may change later.
std::vector<CDS_HydroMod*> CDlgTreeContainer::GetDeepestCheckedModules() const
{
    std::vector<CDS_HydroMod*> modules;
    if (QTreeWidgetItem* top = m_pTree->topLevelItem(0))
        ForEachItem(top, [&](QTreeWidgetItem* item, int) {
            if (!IsItemChecked(item))
                return;
            for (int i = 0; i < item->childCount(); ++i)
                if (IsItemChecked(item->child(i)))
                    return;
            if (CDS_HydroMod* module = ItemModule(item))
                modules.push_back(module);
        });
    return modules;
}

// ---- The dialog ----------------------------------------------------------------------------

CDlgDiversityFactor::CDlgDiversityFactor(QWidget* parent) : CDialogExt(kDialogId, parent)
{
    setWindowFlag(Qt::Window, true);
    setModal(false);
    BuildControls();
}

void CDlgDiversityFactor::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    m_pCombo = new CExtComboBox(this);
    SetDlgCtrlID(m_pCombo, IDC_ROOTCOMBO);
    layout->addWidget(m_pCombo);
    m_pContainer = new CDlgTreeContainer(this);
    SetDlgCtrlID(m_pContainer, IDC_TREEFRAME);
    layout->addWidget(m_pContainer, 1);
    // The text id doubles as the label's control id; OnInitDialog uses it to put the localised
    // text in.
    const auto legend = [&](int squareId, quint32 colour, int textId) {
        auto* row = new QHBoxLayout;
        auto* square = new CLegendSquare(colour, this);
        SetDlgCtrlID(square, squareId);
        auto* label = new QLabel(this);
        SetDlgCtrlID(label, textId);
        row->addWidget(square);
        row->addWidget(label, 1);
        layout->addLayout(row);
    };
    legend(IDC_LEGENDFULL, kLegendFull, IDC_TEXTFULL);
    legend(IDC_LEGENDDIVERSITY, kLegendDiversity, IDC_TEXTDIVERSITY);
    m_pText = new CInstructionText(this);
    SetDlgCtrlID(m_pText, IDC_RICHEDIT);
    layout->addWidget(m_pText);
    // The factor's row sits 7 pixels below the instructions.
    layout->addSpacing(7);
    auto* factorRow = new QHBoxLayout;
    m_pFactorLabel = new QLabel(this);
    SetDlgCtrlID(m_pFactorLabel, IDC_FACTORLABEL);
    m_pFactor = new QLineEdit(this);
    SetDlgCtrlID(m_pFactor, IDC_FACTOR);
    m_pReset = new QPushButton(this);
    SetDlgCtrlID(m_pReset, IDC_RESET);
    factorRow->addWidget(m_pFactorLabel);
    factorRow->addWidget(m_pFactor);
    factorRow->addWidget(m_pReset);
    layout->addLayout(factorRow);
    auto* buttons = new QHBoxLayout;
    m_pApply = new QPushButton(this);
    SetDlgCtrlID(m_pApply, IDC_APPLY);
    m_pCancel = new QPushButton(this);
    SetDlgCtrlID(m_pCancel, IDC_CANCEL);
    m_pClose = new QPushButton(this);
    SetDlgCtrlID(m_pClose, IDC_CLOSE);
    buttons->addStretch(1);
    for (QPushButton* b : {m_pApply, m_pCancel, m_pClose}) {
        // Dialog push buttons are auto-default unless told otherwise, and Return in the factor
        // field would then press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    m_pReset->setAutoDefault(false);
    layout->addLayout(buttons);
    connect(m_pApply, &QPushButton::clicked, this, &CDlgDiversityFactor::OnApply);
    connect(m_pReset, &QPushButton::clicked, this, &CDlgDiversityFactor::OnReset);
    connect(m_pCancel, &QPushButton::clicked, this, &CDlgDiversityFactor::OnCancel);
    connect(m_pClose, &QPushButton::clicked, this, &CDlgDiversityFactor::OnClose);
    connect(m_pFactor, &QLineEdit::textChanged, this, &CDlgDiversityFactor::OnFactorChanged);
    connect(m_pCombo, &QComboBox::activated, this, &CDlgDiversityFactor::OnRootModuleSelected);
    resize(420, 620);
}

bool CDlgDiversityFactor::OnInitDialog()
{
    CDialogExt::OnInitDialog();
    // Has to come before the user can apply anything, as this is the state Cancel returns to.
    RecordFactors();
    SetTitleById(kDfIdsCaption);
    SetDlgItemTextById(IDC_TEXTFULL, kDfIdsFullFlow);
    SetDlgItemTextById(IDC_TEXTDIVERSITY, kDfIdsDiversity);
    SetDlgItemTextById(IDC_APPLY, kDfIdsApply);
    SetDlgItemTextById(IDC_CANCEL, kDfIdsCancel);
    SetDlgItemTextById(IDC_CLOSE, kDfIdsClose);
    SetDlgItemTextById(IDC_RESET, kDfIdsReset);
    SetDlgItemTextById(IDC_FACTORLABEL, kDfIdsFactorLabel);
    FillModuleCombo();
    // Filling the combo from code does not emit activated, so the first root is loaded by an
    // explicit call.
    OnRootModuleSelected();
    return true;
}

CKelDatastruct* CDlgDiversityFactor::Project() const { return dynamic_cast<CKelDatastruct*>(GetProjectDatabase()); }

CDS_HydroMod* CDlgDiversityFactor::FindModule(const QString& ID) const
{
    CKelDatastruct* project = Project();
    return project && !ID.isEmpty() ? dynamic_cast<CDS_HydroMod*>(project->Get(ID).MP) : nullptr;
}

// Covers all roots and not just the selected one, because the user can switch roots between two
// uses of Apply. Modules without a factor are recorded with -1.0, so restoring also removes
// factors added since.
void CDlgDiversityFactor::RecordFactors()
{
    m_RecordedFactors.clear();
    CTable* network = NetworkTable(Project());
    if (!network)
        return;
    const CDataIndex& roots = network->GetChildren();
    for (int i = 0; i < roots.GetCount(); ++i)
        if (auto* root = dynamic_cast<CDS_HydroMod*>(roots.At(i)))
            ForEachModule(root, [&](CDS_HydroMod* m) { m_RecordedFactors[m->GetID()] = m->GetDiversityFactor(); });
}

void CDlgDiversityFactor::FillModuleCombo()
{
    m_pCombo->clear();
    // The map also sorts: roots with positions 3 and 1 are listed as 1, then 3. Roots with an
    // empty name are left out.
    std::map<int, CDS_HydroMod*> byPos; // a later root of the same position replaces the earlier
    if (CTable* network = NetworkTable(Project())) {
        const CDataIndex& roots = network->GetChildren();
        for (int i = 0; i < roots.GetCount(); ++i)
            if (auto* root = dynamic_cast<CDS_HydroMod*>(roots.At(i)); root && !root->GetHMName().isEmpty())
                byPos[root->GetPos()] = root;
    }
    for (const auto& [pos, root] : byPos)
        m_pCombo->addItem(root->GetHMName(), root->GetID());
    if (m_pCombo->count() > 0)
        m_pCombo->setCurrentIndex(0);
    m_pCombo->setEnabled(m_pCombo->count() >= 2);
}

void CDlgDiversityFactor::OnRootModuleSelected()
{
    m_RootID = m_pCombo->currentIndex() >= 0 ? m_pCombo->currentData().toString() : QString();
    double found = -1.0;
    if (CDS_HydroMod* root = FindModule(m_RootID)) {
        found = m_pContainer->SetRootModule(root);
    } else {
        m_pContainer->GetTree()->clear();
    }
    // The edit shows the factor, but the change it makes resets the entered factor: a shown
    // factor must be typed again before it is applied.
    m_dEnteredFactor = found;
    m_pFactor->setText(found == -1.0 ? QString() : QString::asprintf("%.2f", found));
    // Comes last because the change of text above may have switched Apply off. Here it is enabled
    // again by edit mode alone, and OnApply reports a missing factor itself.
    UpdateState();
}

void CDlgDiversityFactor::OnFactorChanged()
{
    m_dEnteredFactor = -1.0;
    if (m_pFactor->hasFocus()) {
        double value = 0;
        const int read = ParseDouble(m_pFactor->text(), value);
        int message = 0;
        if (read == PARSE_INVALID)
            message = kDfIdsInvalid;
        else if (read == PARSE_VALID && value < 0)
            message = kDfIdsNegative;
        else if (read == PARSE_VALID && value > 1)
            message = kDfIdsRange;
        else if (read == PARSE_VALID)
            m_dEnteredFactor = value;
        if (message) {
            AppServices().MessageBoxById(message, MB_OK, 0);
            m_pFactor->setFocus();
        }
    }
    // A typed 0 is stored without a message but keeps Apply off, so on the way to 0.5 the button
    // comes on when the value rises above 0.
    m_pApply->setEnabled(m_dEnteredFactor > 0);
}

void CDlgDiversityFactor::OnApply()
{
    if (!m_pContainer->GetTree()->IsAnyItemChecked()) {
        AppServices().MessageBoxById(kDfIdsNoModule, MB_OK, 0);
        m_pFactor->setFocus();
        return;
    }
    if (m_dEnteredFactor == -1.0) {
        AppServices().MessageBoxById(kDfIdsNoFactor, MB_OK, 0);
        m_pFactor->setFocus();
        return;
    }
    ApplyToCheckedModules();
    // From here on Cancel has something to undo: OnCancel tests this flag before restoring, and
    // UpdateState enables the button by it.
    m_bApplied = true;
    m_pCancel->setEnabled(true);
}

void CDlgDiversityFactor::ApplyToCheckedModules()
{
    CDS_HydroMod* root = m_pContainer->GetRootModule();
    if (!root || !m_pContainer->GetTree()->topLevelItem(0))
        return;
    // The whole tree is reset before the factors are set, as a later reset would also hit the new
    // ones. The calculation follows once for all targets, and its block ends the wait cursor
    // before the pages are refreshed.
    const std::vector<CDS_HydroMod*> targets = m_pContainer->GetDeepestCheckedModules();
    CDS_HydroMod::ResetDiversityTree(root);
    for (CDS_HydroMod* module : targets)
        module->SetDiversityFactor(m_dEnteredFactor);
    {
        const CWaitCursor wait;
        root->ComputeAll();
    }
    RefreshSelectedProducts(true);
}

// With showPage, used after Apply, the user is taken to the diversity page. Without it, used by
// Cancel, the tab stays as it is and the pages are just refreshed if their view exists.
void CDlgDiversityFactor::RefreshSelectedProducts(bool showPage)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    if (showPage)
        if (CDlgLTtabctrl* tabs = frame->GetLeftTabCtrl(); tabs && tabs->currentIndex() != kDfSelProdTab)
            tabs->ActivateTab(kDfSelProdTab);
    auto* pages = dynamic_cast<CSelProdPages*>(frame->GetExistingRightView(CMainFrame::kViewSelectedProducts));
    if (!pages)
        return;
    pages->RefreshPages();
    if (showPage)
        pages->ActivatePage(kDfDiversityPage);
}

// Writes the factors without recalculating, which is left to the caller. Modules added since the
// recording are not in the map and keep their factor.
void CDlgDiversityFactor::RestoreFactors()
{
    // A module that is gone since the opening is skipped.
    for (const auto& [ID, factor] : m_RecordedFactors)
        if (CDS_HydroMod* module = FindModule(ID))
            module->SetDiversityFactor(factor);
}

void CDlgDiversityFactor::OnCancel()
{
    if (m_bApplied) {
        const CWaitCursor wait;
        RestoreFactors();
        // The recorded factors span all roots, so the whole installation is calculated and not
        // just the selected root.
        if (CKelDatastruct* project = Project())
            project->ComputeAllInstallation();
        RefreshSelectedProducts(false);
    }
    PostClosed();
}

void CDlgDiversityFactor::OnClose() { PostClosed(); }

void CDlgDiversityFactor::PostClosed()
{
    // closeEvent can arrive here twice, first through OnCancel and then by its own call. The flag
    // lets one message out.
    if (m_bClosing)
        return;
    m_bClosing = true;
    if (CMainFrame* frame = GetMainFrame())
        PostWindowMessage(frame, WM_USER_DIVERSITYFACTORCLOSED);
    else
        hide();
}

void CDlgDiversityFactor::OnReset()
{
    // Clearing the text runs OnFactorChanged, which drops the entered factor as well.
    m_pFactor->clear();
    CDS_HydroMod* root = m_pContainer->GetRootModule();
    if (!root)
        return;
    CDS_HydroMod::ResetDiversityTree(root);
    {
        const CWaitCursor wait;
        root->ComputeAll();
    }
    // The tree takes its checks from the modules' factors, so it is rebuilt after the reset.
    m_pContainer->RebuildTree();
}

bool CDlgDiversityFactor::IsEditable() const
{
    CMainFrame* frame = GetMainFrame();
    CKelDatastruct* project = Project();
    const CDS_ProjectParams* params = project ? project->GetpPrjParams() : nullptr;
    // Missing project parameters count as not frozen, whereas a missing main frame makes the
    // window read-only.
    return frame && frame->IsHMCalcMode() && !(params && params->IsFreezeHMCalc());
}

void CDlgDiversityFactor::UpdateState()
{
    const bool editable = IsEditable();
    m_pContainer->setEnabled(editable);
    m_pText->setPlainText(DfText(editable ? kDfIdsEditable : kDfIdsReadOnly));
    QTextCursor all(m_pText->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    // Setting the plain text replaces the document's content, so the justified alignment is
    // applied again each time.
    all.mergeBlockFormat(justified);
    // As high as its text in its width.
    m_pText->document()->setTextWidth(m_pText->viewport()->width());
    // The document's height depends on the text width set just before, so the two steps cannot be
    // swapped.
    m_pText->setFixedHeight(int(m_pText->document()->size().height()) + 4);
    m_pFactor->setEnabled(editable);
    m_pApply->setEnabled(editable);
    m_pCancel->setEnabled(m_bApplied);
    update();
}

void CDlgDiversityFactor::reject()
{
    // Escape acts as the title-bar close.
    close();
}

void CDlgDiversityFactor::closeEvent(QCloseEvent* e)
{
    // The window does not close by itself; the message from PostClosed leaves that to the main
    // frame. QDialog's own handler is not called, since it would call reject, which leads back to
    // close.
    e->ignore();
    // The close turns into Cancel while Cancel is enabled (the factors of the opening return).
    if (m_pCancel->isEnabled())
        OnCancel();
    PostClosed();
}

void CDlgDiversityFactor::changeEvent(QEvent* e)
{
    CDialogExt::changeEvent(e);
    // The network may have changed while another window was active.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()
        && m_pContainer->GetBuiltModules() != CDlgTreeContainer::ModulesBelow(FindModule(m_RootID))) {
        FillModuleCombo();
        // Refilling selects the first entry, but m_RootID still holds the former root because no
        // activated signal was sent. It is selected again if it still exists; otherwise the first
        // root takes its place.
        const int index = m_pCombo->findData(m_RootID);
        if (index >= 0)
            m_pCombo->setCurrentIndex(index);
        OnRootModuleSelected();
    }
}
