/*
 * Lets the user maintain the pipe series of the user pipe database: a checkable tree of series,
 * the pipes of the chosen one, and the values of the chosen pipe. Tree and list items carry raw
 * pointers to the database objects, and edits go straight into those objects; the backup taken in
 * OnInitDialog is what reject() copies back. Choosing a series leads to FillPipeList, choosing a
 * pipe to ShowPipe, and structural changes rebuild everything through FillSeriesTree. m_bFilling
 * keeps signals of programmatic changes from being taken for user input, and m_bModified decides
 * whether closing asks a question first.
 */
#include "dialogs/tools/dlgcustpipe.h"

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/pipe.h"
#include "catalogue/thing.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/letters.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "platform/settings.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/pipetable.h"
#include "project/prjparams.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/imagelist.h"
#include "ui/numedit.h"
#include "ui/xgroupbox.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {
const QString kPipeSeriesSection = QStringLiteral("Pipe Series");
const QString kDefaultSeriesKey = QStringLiteral("Default Pipe Series");
const QString kPipeClass = QStringLiteral("CDB_Pipe");
const QString kSeriesClass = QStringLiteral("CTable");
// The absolute zero in the SI unit of temperatures (degC).
// The minimum temperature of every new pipe (degC).
constexpr double kNewPipeTmin = -50.0;
constexpr int kLastUniqueNumber = 99;
constexpr int kIdsTemplateMissing = 21759;
// Rows of the four value edits: their quantity, label text and control ids.
struct SValueRow {
    int quantity;
    int labelText;
    int labelId, editId, unitId;
};
// The position in this table is also the index into m_pValueLabels, m_pValues and m_pUnits, and
// the kRow constants below name it. Rows and constants must therefore be reordered together.
constexpr SValueRow kValueRows[4] = {
    {PHYS_DIAMETER, 21739, CDlgCustPipe::IDC_STATIC_DI, CDlgCustPipe::IDC_EDIT_DI, CDlgCustPipe::IDC_UNIT_DI},
    {PHYS_ROUGHNESS, 21740, CDlgCustPipe::IDC_STATIC_ROUGHNESS, CDlgCustPipe::IDC_EDIT_ROUGHNESS,
     CDlgCustPipe::IDC_UNIT_ROUGHNESS},
    {PHYS_PRESSURE, 21741, CDlgCustPipe::IDC_STATIC_PMAX, CDlgCustPipe::IDC_EDIT_PMAX, CDlgCustPipe::IDC_UNIT_PMAX},
    {PHYS_TEMP, 21742, CDlgCustPipe::IDC_STATIC_TMAX, CDlgCustPipe::IDC_EDIT_TMAX, CDlgCustPipe::IDC_UNIT_TMAX},
};
enum { kRowDi = 0, kRowRoughness, kRowPmax, kRowTmax };

QString CustPipeText(int id) { return AppServices().LoadLocalizedString(id); }
// A menu text: the command string up to its newline (the rest is the ribbon's tooltip).
QString CustPipeMenuText(int id) { return CustPipeText(id).section(u'\n', 0, 0); }

QString ShownValue(int quantity, double si) { return FormatDouble(ConvertSIToUser(quantity, si), 4, 0, true); }

// The item holds the address of the series as a number and owns nothing. A null item or one
// without data gives null. After a series is deleted the tree has to be refilled, or its item
// would keep an address that is no longer valid.
CTable* SeriesOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<CTable*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}
CDB_Pipe* PipeOf(const QListWidgetItem* item)
{
    return item ? reinterpret_cast<CDB_Pipe*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

// The available, not deleted children of a class, in ID order.
template <class T>
std::vector<T*> LiveChildren(const CTable* table, bool selectableOnly)
{
    std::vector<T*> out;
    if (!table)
        return out;
    const CDataIndex& children = table->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        auto* child = dynamic_cast<T*>(children.At(i));
        if (!child || child->IsDeleted() || !child->IsAvailable(0))
            continue;
        // FillPipeList is the caller that asks for selectable children; the tree, the show and
        // hide actions and the export take them whatever IsSelectable says.
        if (selectableOnly && !child->IsSelectable(0))
            continue;
        out.push_back(child);
    }
    return out;
}

// The first pipe of a series in ID order; null for none.
CDB_Pipe* FirstPipe(const CTable* series)
{
    if (!series)
        return nullptr;
    // No filter on deleted or unavailable pipes here, unlike LiveChildren.
    const CDataIndex& children = series->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i)
        if (auto* pipe = dynamic_cast<CDB_Pipe*>(children.At(i)))
            return pipe;
    return nullptr;
}

// A series counts as fixed when its first pipe is fixed; the other pipes are not looked at. A
// series without pipes is therefore not fixed and can be renamed or deleted.
bool IsFixedPipeSeries(const CTable* series)
{
    const CDB_Pipe* first = FirstPipe(series);
    return first && first->IsFixed();
}

std::vector<CDB_Pipe*> PipesByDiameter(const CTable* series, bool selectableOnly)
{
    std::vector<CDB_Pipe*> pipes = LiveChildren<CDB_Pipe>(series, selectableOnly);
    // The stable sort leaves pipes of equal inner diameter in the order LiveChildren delivered
    // them, so the list does not shuffle between two fills.
    std::stable_sort(pipes.begin(), pipes.end(),
                     [](const CDB_Pipe* a, const CDB_Pipe* b) { return a->GetDi() < b->GetDi(); });
    return pipes;
}

// The modules of a table and, below those that hold circuits, of theirs.
template <class F>
bool AnyModule(const CTable* table, const F& test)
{
    if (!table)
        return false;
    const CDataIndex& children = table->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        auto* module = dynamic_cast<CDS_HydroMod*>(children.At(i));
        if (!module)
            continue;
        // The module itself is tested before its children, and the first true ends the whole
        // search. A visitor that has to reach all modules, as in CollectUsedSeries and
        // RestoreBackup, returns false for each one.
        if (test(module))
            return true;
        if (module->IsaModule() && AnyModule(module, test))
            return true;
    }
    return false;
}

// The circuit and the two distribution segments: the pipes the project uses.
std::vector<CPipes*> UsedSegments(const CDS_HydroMod* module)
{
    std::vector<CPipes*> out;
    for (CPipes* p : {module->GetpCircuitPipe(), module->GetpDistrSupplyPipe(), module->GetpDistrReturnPipe()})
        if (p)
            out.push_back(p);
    return out;
}
} // namespace

CDlgCustPipe::CDlgCustPipe(QWidget* parent)
    : CDialogExt(kTemplate, parent), m_pGroup(new CXGroupBox(this, IDC_GROUP)), m_pSeriesLabel(new QLabel(m_pGroup)),
      m_pTree(new QTreeWidget(m_pGroup)), m_pPipesLabel(new QLabel(m_pGroup)), m_pList(new QListWidget(m_pGroup)),
      m_pSizeLabel(new QLabel(m_pGroup)), m_pSize(new CExtComboBox(m_pGroup)), m_pShowAll(new QPushButton(m_pGroup)),
      m_pHideUnused(new QPushButton(m_pGroup)), m_pDefault(new QPushButton(m_pGroup)),
      m_pCreate(new QPushButton(m_pGroup)), m_pDelete(new QPushButton(m_pGroup)), m_pExport(new QPushButton(this)),
      m_pOK(new QPushButton(this)),
      m_pCancel(new QPushButton(this))
{
    for (int i = 0; i < 4; ++i) {
        m_pValueLabels[i] = new QLabel(m_pGroup);
        m_pValues[i] = new QLineEdit(m_pGroup);
        m_pUnits[i] = new QLabel(m_pGroup);
    }
    m_Backup.Init();
    BuildControls();
    ConnectControls();
}

CDlgCustPipe::~CDlgCustPipe() = default;

void CDlgCustPipe::BuildControls()
{
    SetDlgCtrlID(m_pSeriesLabel, IDC_STATIC_SERIES);
    SetDlgCtrlID(m_pTree, IDC_TREE_SERIES);
    SetDlgCtrlID(m_pPipesLabel, IDC_STATIC_PIPES);
    SetDlgCtrlID(m_pList, IDC_LIST_PIPES);
    SetDlgCtrlID(m_pSizeLabel, IDC_STATIC_SIZE);
    SetDlgCtrlID(m_pSize, IDC_COMBO_SIZE);
    for (int i = 0; i < 4; ++i) {
        SetDlgCtrlID(m_pValueLabels[i], kValueRows[i].labelId);
        SetDlgCtrlID(m_pValues[i], kValueRows[i].editId);
        SetDlgCtrlID(m_pUnits[i], kValueRows[i].unitId);
        m_pValues[i]->installEventFilter(this);
    }
    SetDlgCtrlID(m_pShowAll, IDC_BUTTON_SHOWALL);
    SetDlgCtrlID(m_pHideUnused, IDC_BUTTON_HIDEUNUSED);
    SetDlgCtrlID(m_pDefault, IDC_BUTTON_DEFAULT);
    SetDlgCtrlID(m_pCreate, IDC_BUTTON_CREATE);
    SetDlgCtrlID(m_pDelete, IDC_BUTTON_DELETE);
    SetDlgCtrlID(m_pExport, IDC_BUTTON_EXPORT);
    SetDlgCtrlID(m_pOK, IDOK);
    SetDlgCtrlID(m_pCancel, IDCANCEL);
    m_pExport->setText(QStringLiteral("Exp. Txt"));
    m_pExport->hide();
    // Return in an edit must not reach OK: no default button.
    for (QPushButton* b : {m_pShowAll, m_pHideUnused, m_pDefault, m_pCreate, m_pDelete, m_pExport, m_pOK, m_pCancel})
        b->setAutoDefault(false);

    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(false);
    m_pTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTree->installEventFilter(this);
    // Mouse presses arrive at the viewport and focus changes at the view itself, so eventFilter
    // has to watch both objects; the same holds for the list below.
    m_pTree->viewport()->installEventFilter(this);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pList->installEventFilter(this);
    m_pList->viewport()->installEventFilter(this);

    LayOutControls();
}

void CDlgCustPipe::LayOutControls()
{
    // Three columns: series, pipes and pipe values. The views span rows 1 to 7, which leaves row 8
    // for the buttons that act on them.
    auto* inner = new QGridLayout(m_pGroup);
    inner->setContentsMargins(10, 22, 10, 8);
    auto* seriesButtons = new QHBoxLayout;
    seriesButtons->addWidget(m_pShowAll);
    seriesButtons->addWidget(m_pHideUnused);
    seriesButtons->addWidget(m_pDefault, 1);
    inner->addWidget(m_pSeriesLabel, 0, 0);
    inner->addWidget(m_pTree, 1, 0, 7, 1);
    inner->addLayout(seriesButtons, 8, 0);
    inner->addWidget(m_pPipesLabel, 0, 1);
    inner->addWidget(m_pList, 1, 1, 7, 1);
    auto* edits = new QGridLayout;
    edits->addWidget(m_pSizeLabel, 0, 0);
    edits->addWidget(m_pSize, 0, 1, 1, 2);
    for (int i = 0; i < 4; ++i) {
        edits->addWidget(m_pValueLabels[i], i + 1, 0);
        edits->addWidget(m_pValues[i], i + 1, 1);
        edits->addWidget(m_pUnits[i], i + 1, 2);
    }
    edits->setRowStretch(5, 1);
    auto* pipeButtons = new QHBoxLayout;
    pipeButtons->addWidget(m_pCreate);
    pipeButtons->addWidget(m_pDelete);
    inner->addLayout(edits, 1, 2, 7, 1);
    inner->addLayout(pipeButtons, 8, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pExport);
    buttons->addStretch(1);
    buttons->addWidget(m_pOK);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGroup, 1);
    layout->addLayout(buttons);
    resize(720, 380);
}

void CDlgCustPipe::ConnectControls()
{
    // Clearing and refilling the tree also changes the current item. Without the m_bFilling test
    // the pipe list would be rebuilt from a half-filled tree.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_bFilling)
            return;
        UpdateDefaultButton();
        FillPipeList();
    });
    // A click in the tree puts the buttons back on the series.
    connect(m_pTree, &QTreeWidget::itemClicked, this, [this] { UpdateButtons(); });
    // No m_bFilling test is needed here, because OnTreeItemChanged makes it itself.
    connect(m_pTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { OnTreeItemChanged(item); });
    connect(m_pList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!m_bFilling)
            ShowPipe(PipeOf(item));
    });
    // Clicking the pipe that is already current sends no currentItemChanged. This second
    // connection still brings the Create and Delete buttons back to the pipe after a click in the
    // tree had put them on the series.
    connect(m_pList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ShowPipe(PipeOf(item)); });
    connect(m_pList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_bFilling)
            OnPipeRenamed(item);
    });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // showing a pipe in ShowPipe does not write a size back into it.
    connect(m_pSize, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnSizeChange(i); });
    connect(m_pShowAll, &QPushButton::clicked, this, [this] { OnShowAll(); });
    connect(m_pHideUnused, &QPushButton::clicked, this, [this] { OnHideUnused(); });
    connect(m_pDefault, &QPushButton::clicked, this, [this] { OnSetDefault(); });
    // One button serves two purposes: the mode last set by SetButtons, which also chose its
    // caption, decides whether a series or a pipe is made. The Delete button below works the same
    // way with its own mode.
    connect(m_pCreate, &QPushButton::clicked, this, [this] {
        if (m_iCreateMode == kSeriesMode)
            CreateSeries();
        else
            CreatePipe();
    });
    connect(m_pDelete, &QPushButton::clicked, this, [this] {
        if (m_iDeleteMode == kSeriesMode)
            DeleteSeries();
        else
            DeletePipe();
    });
    connect(m_pExport, &QPushButton::clicked, this, [this] {
        const QString path =
            RunFileDialog(this, true, QStringLiteral("Text|*.txt||"), QStringLiteral("txt"), QString());
        if (!path.isEmpty())
            ExportText(path);
    });
    connect(m_pOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_pTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { RunContextMenu(m_pTree->viewport(), at, true); });
    connect(m_pList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { RunContextMenu(m_pList->viewport(), at, false); });
}

int CDlgCustPipe::Display()
{
    Prepare(GetpKELDB());
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CDlgCustPipe::showEvent(QShowEvent* e)
{
    OnInitDialog();
    CDialogExt::showEvent(e);
}

void CDlgCustPipe::SetTexts()
{
    setWindowTitle(CustPipeText(21737));
    m_pSeriesLabel->setText(CustPipeText(21735));
    m_pPipesLabel->setText(CustPipeText(21736));
    m_pSizeLabel->setText(CustPipeText(21738));
    m_pDefault->setText(CustPipeText(22747));
    m_pOK->setText(CustPipeText(21932));
    m_pCancel->setText(CustPipeText(21933));
    m_pShowAll->setToolTip(CustPipeText(22746));
    m_pHideUnused->setToolTip(CustPipeText(22745));
    for (int i = 0; i < 4; ++i) {
        m_pValueLabels[i]->setText(CustPipeText(kValueRows[i].labelText));
        const CUnitDatabase* units = GetUnitDB();
        m_pUnits[i]->setText(units ? units->GetDefaultUnitName(kValueRows[i].quantity) : QString());
    }
    if (const CImageList* list = SharedImageList(3))
        m_pGroup->SetImageListIcon(list, 6);
    if (const CImageList* list = SharedImageList(0)) {
        m_pShowAll->setIcon(list->GetIcon(13));
        m_pHideUnused->setIcon(list->GetIcon(14));
    }
}

bool CDlgCustPipe::OnInitDialog()
{
    if (m_bInitialized)
        return true;
    CDialogExt::OnInitDialog();
    // showEvent calls this function at each showing. The flag lets the first call do the work, so
    // a later showing neither replaces the backup nor refills the tree.
    m_bInitialized = true;
    SetTexts();
    m_pUserDB = GetUserPipeDatabase();
    m_pTech = CKelDatastruct::GetpTechParams(GetProjectDatabase());
    m_bModified = false;
    // The backup has to be taken before FillSeriesTree, because that already writes hidden flags
    // into the pipes of the user database.
    m_Backup.DeletePipeTable(nullptr);
    m_Backup.CopyPipeTable(m_pUserDB, false);
    if (!SharedImageList(2))
        return true; // no tree images: the dialog shows without content
    m_pSize->setCurrentIndex(-1);
    m_pSize->setEnabled(false);
    // A little more room than a plain row, for the check box and the default mark.
    const int icon = m_pTree->iconSize().height() > 0 ? m_pTree->iconSize().height() : 16;
    m_iItemHeight = int(1.2 * std::max(m_pTree->fontMetrics().height(), icon));
    ClearPipeValues();
    SetPipeEditable(false);
    FillSeriesTree();
    // Kept apart from the table backup, since the default series lives in the project's technical
    // parameters and not in the pipe table. RestoreBackup puts it back from here.
    m_InitialDefault = DefaultSeriesID();
    FillSizeCombo();
    // The list is gathered once, at opening. CanBeUnselected relies on it for as long as the
    // dialog is open.
    m_UsedSeries.clear();
    CollectUsedSeries(ProjectTable("PIPING_TAB"));
    return true;
}

QString CDlgCustPipe::DefaultSeriesID() const { return m_pTech ? m_pTech->GetDefaultPipeSerieID() : QString(); }

CTable* CDlgCustPipe::ProjectTable(const char* ID) const
{
    CDataBase* project = GetProjectDatabase();
    return project ? dynamic_cast<CTable*>(project->Get(QString::fromLatin1(ID)).MP) : nullptr;
}

void CDlgCustPipe::FillSizeCombo()
{
    m_pSize->clear();
    CTable* sizes = m_pProduct ? dynamic_cast<CTable*>(m_pProduct->Get(QStringLiteral("DN_TAB")).MP) : nullptr;
    std::vector<std::pair<int, CDB_StringID*>> ordered;
    for (CDB_StringID* entry : LiveChildren<CDB_StringID>(sizes, false)) {
        // Sizes are ordered by the number in their ID, so 20 comes before 100, which a text
        // comparison would reverse. An ID that gives no number counts as 0.
        int number = 0;
        if (!entry->GetIDAsInt(0, number))
            number = 0;
        ordered.emplace_back(number, entry);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The item data is the address of the size entry; OnSizeChange reads it back to get the ID, so
    // the shown text is not parsed.
    for (const auto& [number, entry] : ordered)
        m_pSize->addItem(entry->GetString(), QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
    m_pSize->setCurrentIndex(-1);
}

// Adds the IDs of the series whose pipes the modules of the table use, without duplicates and on
// top of what the list already holds. The entry kAlwaysShown is put in even when the table is
// null, which keeps that series from being hidden.
void CDlgCustPipe::CollectUsedSeries(CTable* pTable)
{
    const QString always = QString::fromLatin1(kAlwaysShown);
    if (!m_UsedSeries.contains(always))
        m_UsedSeries.append(always);
    AnyModule(pTable, [this](const CDS_HydroMod* module) {
        for (const CPipes* segment : UsedSegments(module)) {
            const CDB_Pipe* pipe = segment->GetpPipe();
            // A segment without a pipe, or a pipe that belongs to no table, adds nothing.
            const CTable* series = pipe ? pipe->GetOwnerTable() : nullptr;
            if (series && !m_UsedSeries.contains(series->GetID()))
                m_UsedSeries.prepend(series->GetID());
        }
        return false;
    });
}

bool CDlgCustPipe::IsPipeUsed(const IDPTR& series, const IDPTR& pipe, CTable* pTable)
{
    return AnyModule(pTable, [&](const CDS_HydroMod* module) {
        for (const CPipes* segment : UsedSegments(module))
            if (segment->UsesPipe(series, pipe))
                return true;
        return false;
    });
}

// Deletion asks both project tables, so a pipe in use in either one is kept. DeleteSeries passes
// an empty pipe reference together with the series.
bool CDlgCustPipe::IsUsedInProject(const IDPTR& series, const IDPTR& pipe) const
{
    return IsPipeUsed(series, pipe, ProjectTable("PIPING_TAB")) || IsPipeUsed(series, pipe, ProjectTable("SELHUB_TAB"));
}

QString CDlgCustPipe::MakeNewID(bool series)
{
    return MakeTimeStampID() + (series ? QStringLiteral("_UPIPS") : QStringLiteral("_UPIPE"));
}

// Tries the numbers 1 to 99 after the base and returns the first name not shown in the tree or the
// list, or an empty string when all are taken; the callers then create nothing. With "_ 1" and
// "_10" already there, the next name is "_ 2".
QString CDlgCustPipe::MakeUniqueName(const QString& base, bool series) const
{
    QStringList taken;
    if (series)
        for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
            taken << m_pTree->topLevelItem(i)->text(0);
    else
        for (int i = 0; i < m_pList->count(); ++i)
            taken << m_pList->item(i)->text();
    for (int n = 1; n <= kLastUniqueNumber; ++n) {
        // The space pads single digits, so that "_ 9" sorts before "_10" when names are compared
        // as text, as the tree does. The number is put into the suffix alone, so a percent sign in
        // the base stays as it is.
        const QString name = base + (n < 10 ? QStringLiteral("_ %1") : QStringLiteral("_%1")).arg(n);
        if (!taken.contains(name))
            return name;
    }
    return QString();
}

QIcon CDlgCustPipe::SeriesIcon(bool fixed, bool isDefault) const
{
    const CImageList* list = SharedImageList(2);
    if (!list)
        return QIcon();
    QImage image = list->GetImage(fixed ? kImageFixedSeries : kImageUserSeries);
    if (isDefault && !image.isNull()) {
        // QPainter cannot draw on some formats, such as images with a colour table, so the image
        // is converted first. The drawing goes to this local image and leaves the one in the
        // shared list unmarked.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.drawImage(0, 0, list->GetImage(kImageDefaultOverlay));
    }
    return QIcon(QPixmap::fromImage(image));
}

// Rebuilds the tree from the database and selects the series with the given name; a null name
// selects the first row. Since the old items are destroyed, item pointers held by a caller are
// invalid afterwards, while names and database pointers can still be used.
void CDlgCustPipe::FillSeriesTree(const QString& select)
{
    m_bFilling = true;
    m_pTree->clear();
    m_pList->clear();
    m_dDi = m_dRoughness = m_dTmax = m_dPmax = 0;
    SetButtons(kSeriesMode, kSeriesMode, true);
    std::vector<CTable*> series = LiveChildren<CTable>(GetPipeTable(m_pUserDB, false), false);
    std::stable_sort(series.begin(), series.end(),
                     [](const CTable* a, const CTable* b) { return a->GetName() < b->GetName(); });
    const QString defaultID = DefaultSeriesID();
    for (CTable* s : series) {
        const std::vector<CDB_Pipe*> pipes = LiveChildren<CDB_Pipe>(s, false);
        // Every pipe takes its series' flag; a series whose pipes are all gone is not listed.
        for (CDB_Pipe* pipe : pipes)
            pipe->SetHidden(s->IsHidden());
        // Two kinds of series without usable pipes are told apart. One with no pipe objects at
        // all, such as a series just created, stays listed so that pipes can be added; one whose
        // pipes exist but are deleted or unavailable is left out.
        const bool empty = !s->HasChildOfClass(kPipeClass);
        if (!empty && pipes.empty())
            continue;
        const bool shown = empty || !pipes.front()->IsHidden();
        const bool fixed = IsFixedPipeSeries(s);
        auto* item = new QTreeWidgetItem(m_pTree, QStringList(s->GetName()));
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(s)));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                       (fixed ? Qt::NoItemFlags : Qt::ItemIsEditable));
        item->setCheckState(0, shown ? Qt::Checked : Qt::Unchecked);
        // The default mark needs a series that has pipes and is shown, so a hidden default series
        // has no mark.
        item->setIcon(0, SeriesIcon(fixed, !empty && shown && CompareID(s->GetID(), defaultID) == 0));
        item->setSizeHint(0, QSize(-1, m_iItemHeight));
    }
    QTreeWidgetItem* chosen = nullptr;
    for (int i = 0; i < m_pTree->topLevelItemCount() && !chosen; ++i)
        if (select.isNull() || m_pTree->topLevelItem(i)->text(0) == select)
            chosen = m_pTree->topLevelItem(i);
    // The guard has to be lifted before setCurrentItem: the currentItemChanged handler is what
    // updates the default button and fills the pipe list for the chosen series.
    m_bFilling = false;
    if (chosen)
        m_pTree->setCurrentItem(chosen);
    m_pTree->setFocus();
    // Filling the list may have switched the Create button to pipes for an empty series. The
    // rebuilt tree starts with both buttons on the series, and a caller that wants something else
    // sets it afterwards, as CreateSeries does.
    SetButtons(kSeriesMode, kSeriesMode, true);
    // With nothing to select no signal arrives, so the list and the default button are brought up
    // to date by hand.
    if (!chosen) {
        UpdateDefaultButton();
        FillPipeList();
    }
}

void CDlgCustPipe::FillPipeList()
{
    m_bFilling = true;
    m_pList->clear();
    m_pSize->setCurrentIndex(-1);
    ClearPipeValues();
    SetPipeEditable(false);
    const CTable* series = GetSelectedSeries();
    // Sorted by diameter and not by name, so the row of a pipe can differ after a refill;
    // CreatePipe therefore looks its new pipe up by address.
    for (CDB_Pipe* pipe : PipesByDiameter(series, true)) {
        auto* item = new QListWidgetItem(pipe->GetName(), m_pList);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(pipe)));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                       (pipe->IsFixed() ? Qt::NoItemFlags : Qt::ItemIsEditable));
    }
    // No pipe is chosen after a fill. The edits stay empty and read-only until ShowPipe runs for a
    // pipe.
    m_pList->setCurrentRow(-1);
    m_bFilling = false;
    UpdateButtons();
}

CTable* CDlgCustPipe::GetSelectedSeries() const { return SeriesOf(m_pTree->currentItem()); }

// The current item alone is not enough: a list item can be current without being selected, and
// then no pipe counts as chosen and edits have no target.
CDB_Pipe* CDlgCustPipe::GetSelectedPipe() const
{
    QListWidgetItem* item = m_pList->currentItem();
    return item && item->isSelected() ? PipeOf(item) : nullptr;
}

QLineEdit* CDlgCustPipe::GetpEdit(int id) const
{
    for (int i = 0; i < 4; ++i)
        if (kValueRows[i].editId == id)
            return m_pValues[i];
    return nullptr;
}

QPushButton* CDlgCustPipe::GetpButton(int id) const
{
    for (QPushButton* b : findChildren<QPushButton*>())
        if (GetDlgCtrlID(b) == id)
            return b;
    return nullptr;
}

// Mode and caption change together here, so the text on a button agrees with what its click does.
// Setting m_iCreateMode or m_iDeleteMode elsewhere would break that.
void CDlgCustPipe::SetButtons(int createMode, int deleteMode, bool enable)
{
    m_iCreateMode = createMode;
    m_iDeleteMode = deleteMode;
    m_pCreate->setText(CustPipeText(createMode == kSeriesMode ? 21526 : 21527));
    m_pDelete->setText(CustPipeText(deleteMode == kSeriesMode ? 21528 : 21529));
    m_pCreate->setEnabled(enable);
    m_pDelete->setEnabled(enable);
}

void CDlgCustPipe::UpdateButtons()
{
    const CTable* series = GetSelectedSeries();
    // Without the focus in the tree the buttons are left alone, since they may belong to the pipe
    // in the list.
    if (!series || !m_pTree->hasFocus())
        return;
    // For a series that has no pipe yet, Create offers a pipe as the next step, while Delete stays
    // on the series.
    if (FirstPipe(series))
        SetButtons(kSeriesMode, kSeriesMode, true);
    else
        SetButtons(kPipeMode, kSeriesMode, true);
}

void CDlgCustPipe::UpdateDefaultButton()
{
    const CTable* series = GetSelectedSeries();
    const CDB_Pipe* first = FirstPipe(series);
    // The button is open to a visible series with fixed pipes that is not the default yet. A first
    // pipe exists only when the series is not null, so the tests after it can use the series.
    m_pDefault->setEnabled(first && first->IsFixed() && !series->IsHidden() &&
                           CompareID(series->GetID(), DefaultSeriesID()) != 0);
}

void CDlgCustPipe::SetPipeEditable(bool editable)
{
    m_pSize->setEnabled(editable);
    for (QLineEdit* edit : m_pValues)
        edit->setReadOnly(!editable);
}

void CDlgCustPipe::ClearPipeValues()
{
    for (QLineEdit* edit : m_pValues)
        edit->clear();
}

// Shows the members and not the pipe itself, so it also brings back the last good values after an
// edit that must not count, as CommitEdit does for a fixed pipe.
void CDlgCustPipe::ShowValues()
{
    m_pValues[kRowDi]->setText(ShownValue(PHYS_DIAMETER, m_dDi));
    m_pValues[kRowRoughness]->setText(ShownValue(PHYS_ROUGHNESS, m_dRoughness));
    m_pValues[kRowPmax]->setText(ShownValue(PHYS_PRESSURE, m_dPmax));
    m_pValues[kRowTmax]->setText(ShownValue(PHYS_TEMP, m_dTmax));
}

void CDlgCustPipe::ShowPipe(CDB_Pipe* pPipe)
{
    if (!pPipe)
        return;
    m_dDi = pPipe->GetDi();
    m_dRoughness = pPipe->GetRoughness();
    m_dPmax = pPipe->GetPmax();
    m_dTmax = pPipe->GetTmax();
    ShowValues();
    // A size that is not in the combo gives -1, which leaves the combo blank.
    m_pSize->setCurrentIndex(m_pSize->findText(pPipe->GetSize(m_pProduct)));
    SetPipeEditable(!pPipe->IsFixed());
    // For a fixed pipe both buttons are disabled; a click in the tree brings them back for the
    // series.
    SetButtons(kPipeMode, kPipeMode, !pPipe->IsFixed());
}

// Returns true when si holds a usable SI value. Empty and partial texts fail without a message,
// while an invalid text or a temperature below absolute zero, such as -300 degC, is reported and
// the edit cleared. The caller must not use si after false, because a refused temperature has
// already been written to it.
bool CDlgCustPipe::ReadPipeValue(QLineEdit* edit, int quantity, double& si)
{
    double x = 0;
    const int read = ReadDoubleWnd(edit, x);
    if (read == PARSE_EMPTY)
        return false;
    if (read == PARSE_INVALID) {
        if (IsPartialNumber(edit->text(), quantity == PHYS_TEMP))
            return false;
        AppServices().MessageBoxById(21467, MB_OK | MB_ICONWARNING, 0);
        edit->clear();
        return false;
    }
    si = ConvertUserToSI(quantity, x);
    if (quantity == PHYS_TEMP && si < CDB_HydroThing::kAbsoluteZero) {
        AppServices().MessageBoxById(21469, MB_OK | MB_ICONWARNING, 0);
        edit->clear();
        return false;
    }
    return true;
}

// Writes the text of one value edit into the selected pipe. True means that the edit may be left,
// which includes the cases with no pipe, no series or an edit that is not one of the four; false
// means that the text was refused and the focus is back in the edit.
bool CDlgCustPipe::CommitEdit(QLineEdit* edit)
{
    CDB_Pipe* pipe = GetSelectedPipe();
    if (!pipe || !GetSelectedSeries())
        return true;
    int row = 0;
    while (row < 4 && m_pValues[row] != edit)
        ++row;
    if (row == 4)
        return true;
    if (pipe->IsFixed()) {
        ShowValues();
        return true;
    }
    double si = 0;
    if (!ReadPipeValue(edit, kValueRows[row].quantity, si)) {
        edit->setFocus();
        return false;
    }
    // The maximum temperature may be 0 or negative, for example -10 degC; diameter, roughness and
    // pressure must be above 0.
    if (row != kRowTmax && si <= 0) {
        AppServices().MessageBoxById(21468, MB_OK | MB_ICONWARNING, 0);
        edit->setFocus();
        edit->end(false);
        return false;
    }
    switch (row) {
    case kRowDi: pipe->SetDi(m_dDi = si); break;
    case kRowRoughness: pipe->SetRoughness(m_dRoughness = si); break;
    case kRowPmax:
        // The dialog has one pressure edit for two fields of the pipe. Both are set to the same
        // value here, as in CreatePipe, so a change to one place has to be made in the other too.
        pipe->SetPlow(si);
        pipe->SetPmax(m_dPmax = si);
        break;
    default: pipe->SetTmax(m_dTmax = si); break;
    }
    m_bModified = true;
    // The text is written again from the SI value, so the edit shows the number in the dialog's
    // own format and no longer as typed.
    edit->setText(ShownValue(kValueRows[row].quantity, si));
    return true;
}

void CDlgCustPipe::CommitFocusedEdit()
{
    for (QLineEdit* edit : m_pValues)
        if (edit->hasFocus())
            CommitEdit(edit);
}

void CDlgCustPipe::OnSizeChange(int position)
{
    CDB_Pipe* pipe = GetSelectedPipe();
    // A position below 0 means no choice, and a fixed pipe keeps its size even if the signal
    // arrives.
    if (position < 0 || !pipe || pipe->IsFixed() || !GetSelectedSeries())
        return;
    const auto* entry = reinterpret_cast<const CDB_StringID*>(m_pSize->itemData(position).value<quintptr>());
    if (!entry)
        return;
    pipe->SetSizeID(entry->GetID());
    m_bModified = true;
}

bool CDlgCustPipe::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        // When the focus goes to Cancel the value is not committed: a bad text would otherwise
        // bring up a message and pull the focus back just when the user wants to leave.
        for (QLineEdit* edit : m_pValues)
            if (watched == edit && QApplication::focusWidget() != m_pCancel)
                CommitEdit(edit);
    } else if (e->type() == QEvent::FocusIn) {
        // The default button belongs to the series: it is judged anew when the tree gets the focus
        // and disabled when the list does.
        if (watched == m_pTree)
            UpdateDefaultButton();
        else if (watched == m_pList)
            m_pDefault->setEnabled(false);
    } else if (e->type() == QEvent::MouseButtonPress &&
               (watched == m_pTree->viewport() || watched == m_pList->viewport())) {
        // A selection is about to change: the focused value goes in first.
        CommitFocusedEdit();
    }
    // Nothing is swallowed here; the watched widgets still get their events after the commit,
    // unless the base class decides otherwise.
    return CDialogExt::eventFilter(watched, e);
}

void CDlgCustPipe::RunContextMenu(QWidget* view, const QPoint& at, bool series)
{
    if (series) {
        QTreeWidgetItem* item = m_pTree->itemAt(at);
        if (item) {
            // The commands act on the current item, so the series under the mouse is made current
            // before the menu is built.
            m_pTree->setCurrentItem(item);
            UpdateButtons();
        }
    } else {
        QListWidgetItem* item = m_pList->itemAt(at);
        // A click beside an item is tried again near the left edge at the same height, so that it
        // still finds the row.
        if (!item)
            item = m_pList->itemAt(QPoint(10, at.y()));
        // The pipes of a fixed series get no menu at all.
        if (IsFixedPipeSeries(GetSelectedSeries()))
            return;
        if (item)
            m_pList->setCurrentItem(item);
        // Remembered for the rename command, which runs after the menu has closed; -1 stands for a
        // click on empty space.
        m_iMenuRow = item ? m_pList->row(item) : -1;
    }
    QMenu menu(this);
    if (series)
        BuildSeriesMenu(menu);
    else
        BuildPipeMenu(menu);
    if (QAction* chosen = menu.exec(view->mapToGlobal(at)))
        OnMenuCommand(chosen->data().toInt());
    if (!series)
        m_pList->setFocus();
}

// ---- Creating and deleting -------------------------------------------------------------------

void CDlgCustPipe::CreateSeries()
{
    CTable* pipeTable = GetPipeTable(m_pUserDB, true);
    const QString name = MakeUniqueName(CustPipeText(21530), true);
    if (name.isEmpty() || !pipeTable)
        return;
    IDPTR ref;
    QString ID;
    // Draws new IDs until the user database holds no object under the one drawn, so that
    // CreateObject is not given an ID already in use.
    do
        ID = MakeNewID(true);
    while (m_pUserDB->Get(ID).MP);
    if (!m_pUserDB->CreateObject(ref, kSeriesClass, ID))
        return;
    m_bModified = true;
    auto* series = static_cast<CTable*>(ref.MP);
    series->SetName(name);
    // A series that cannot be put into the pipe table is deleted again, or it would stay in the
    // database without showing up in the tree.
    if (!pipeTable->Insert(ref, true)) {
        m_pUserDB->DeleteObject(ref, true);
        return;
    }
    // The order matters: the refill selects the new series by its unique name, and CreatePipe adds
    // its pipe to whatever series is selected.
    FillSeriesTree(name);
    SetButtons(kPipeMode, kSeriesMode, true);
    CreatePipe();
}

void CDlgCustPipe::CreatePipe()
{
    CTable* series = GetSelectedSeries();
    if (!series)
        return;
    // The starting values come from a template pipe in the user database. Without it a message is
    // shown and no pipe is made, so a series just created stays empty.
    const auto* model = dynamic_cast<const CDB_Pipe*>(m_pUserDB->Get(QString::fromLatin1(kTemplatePipe)).MP);
    if (!model) {
        AppServices().MessageBoxById(kIdsTemplateMissing, MB_OK | MB_ICONWARNING, 0);
        return;
    }
    const QString name = MakeUniqueName(CustPipeText(21531), false);
    if (name.isEmpty())
        return;
    IDPTR ref;
    QString ID;
    do
        ID = MakeNewID(false);
    while (m_pUserDB->Get(ID).MP);
    if (!m_pUserDB->CreateObject(ref, kPipeClass, ID))
        return;
    auto* pipe = static_cast<CDB_Pipe*>(ref.MP);
    // Not fixed, so that the user can edit, rename and delete the pipe; ShowPipe, CommitEdit and
    // DeletePipeAt all test this flag.
    pipe->SetFixed(0);
    pipe->SetName(name);
    pipe->SetDi(model->GetDi());
    pipe->SetRoughness(model->GetRoughness());
    pipe->SetTmax(model->GetTmax());
    pipe->SetTmin(kNewPipeTmin);
    pipe->SetPlow(model->GetPmax());
    pipe->SetPmax(model->GetPmax());
    pipe->SetSizeID(model->GetSizeID());
    pipe->SetAvailable(true);
    pipe->SetHidden(false);
    pipe->SetDeleted(false);
    if (!series->Insert(ref, true)) {
        m_pUserDB->DeleteObject(ref, true);
        return;
    }
    m_bModified = true;
    FillPipeList();
    // The refill sorts by diameter, so the new pipe can land in any row and is found by its
    // address.
    for (int row = 0; row < m_pList->count(); ++row)
        if (PipeOf(m_pList->item(row)) == pipe)
            m_pList->setCurrentRow(row);
    ShowPipe(pipe);
    m_pList->setFocus();
}

// With the application object the question contains the given name; the fallback shows the text by
// its ID alone.
int CDlgCustPipe::Ask(int textId, const QString& arg, int type) const
{
    if (QORApp)
        return QORApp->MessageBoxById(textId, arg, type);
    return AppServices().MessageBoxById(textId, type, 0);
}

QString CDlgCustPipe::InUseText(int textId, const QString& name)
{
    return CustPipeText(textId).replace(QStringLiteral("%s"), name) + u'\n' + CustPipeText(22976);
}

void CDlgCustPipe::ShowInUse(int textId, const QString& name) const
{
    if (QORApp)
        QORApp->MessageBoxText(QString(), InUseText(textId, name), MB_OK | MB_ICONWARNING);
    else
        AppServices().MessageBoxById(textId, MB_OK | MB_ICONWARNING, 0);
}

void CDlgCustPipe::DeletePipe()
{
    CTable* series = GetSelectedSeries();
    CDB_Pipe* pipe = GetSelectedPipe();
    if (!series || !pipe)
        return;
    const int row = m_pList->currentRow();
    if (Ask(21534, m_pList->item(row)->text(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Asked after the user has confirmed, and before m_bModified is set, so a refused deletion
    // leaves the dialog as unmodified as it was.
    if (IsUsedInProject(series->GetIDPtr(), pipe->GetIDPtr())) {
        ShowInUse(22975, pipe->GetName());
        return;
    }
    m_bModified = true;
    DeletePipeAt(row);
    // The series survives even when its last pipe is gone. It stays in the tree as an empty one,
    // and accept() offers to remove it.
    FillSeriesTree(series->GetName());
}

bool CDlgCustPipe::DeletePipeAt(int row)
{
    QListWidgetItem* item = m_pList->item(row);
    CDB_Pipe* pipe = PipeOf(item);
    if (!pipe)
        return false;
    if (pipe->IsFixed()) {
        AppServices().MessageBoxById(21532, MB_OK | MB_ICONWARNING, 0);
        return false;
    }
    // The reference is copied first because it is needed after the pipe has left its series. The
    // pipe is taken out of the series before it is deleted, so the series does not keep a child
    // that is gone.
    IDPTR ref = pipe->GetIDPtr();
    if (CTable* series = pipe->GetOwnerTable())
        series->Remove(ref);
    m_pUserDB->DeleteObject(ref, false);
    // The row stays and just loses its pointer, so the row numbers in the loop of DeleteSeries
    // remain right and PipeOf gives null for it.
    item->setData(Qt::UserRole, QVariant());
    return true;
}

void CDlgCustPipe::DeleteSeries()
{
    CTable* series = GetSelectedSeries();
    if (!series)
        return;
    if (Ask(21533, series->GetName(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (IsUsedInProject(series->GetIDPtr(), IDPTR())) {
        ShowInUse(22974, series->GetName());
        return;
    }
    m_bModified = true;
    // The loop stops at the first pipe that cannot be deleted, for instance a fixed one; pipes
    // deleted before it stay deleted.
    bool all = true;
    for (int row = 0; row < m_pList->count() && all; ++row)
        all = DeletePipeAt(row);
    // The list holds selectable pipes only, so the series is asked once more whether it still has
    // others. It is removed only when none is left.
    if (all && !series->HasChildOfClass(kPipeClass)) {
        IDPTR ref = series->GetIDPtr();
        if (CTable* pipeTable = GetPipeTable(m_pUserDB, false))
            pipeTable->Remove(ref);
        m_pUserDB->DeleteObject(ref, false);
    }
    FillSeriesTree();
}

// ---- Renaming, showing, hiding and the default ---------------------------------------------

void CDlgCustPipe::OnTreeItemChanged(QTreeWidgetItem* item)
{
    CTable* series = SeriesOf(item);
    if (m_bFilling || !series)
        return;
    // The tree reports text, check box and other item changes through the same signal. A text that
    // differs from the series' name means a rename; what is left is a check box, and it matters
    // only if it disagrees with the series' flag.
    if (item->text(0) != series->GetName()) {
        OnSeriesRenamed(item);
        return;
    }
    const bool shownNow = item->checkState(0) == Qt::Checked;
    if (shownNow == !series->IsHidden())
        return;
    // Handled once the click is over, as the tree's own check-box notification would be.
    PostWindowMessage(this, WM_USER_SELECTSERIES, shownNow ? 0 : 1, m_pTree->indexOfTopLevelItem(item));
}

void CDlgCustPipe::OnSeriesRenamed(QTreeWidgetItem* item)
{
    CTable* series = SeriesOf(item);
    const QString name = item->text(0).trimmed();
    bool taken = false;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        taken = taken || (m_pTree->topLevelItem(i) != item && m_pTree->topLevelItem(i)->text(0) == name);
    // A clashing or empty name, or a catalogue series, keeps the old name.
    if (!IsFixedPipeSeries(series) && !name.isEmpty() && !taken)
        series->SetName(name);
    const QString selected = series->GetName();
    // The refill destroys all tree items, including the one whose change is being reported, so it
    // waits until the signal has returned. The name is captured by value because the item will be
    // gone by then.
    QMetaObject::invokeMethod(this, [this, selected] { FillSeriesTree(selected); }, Qt::QueuedConnection);
}

void CDlgCustPipe::OnPipeRenamed(QListWidgetItem* item)
{
    CDB_Pipe* pipe = PipeOf(item);
    CTable* series = GetSelectedSeries();
    if (!pipe || !series)
        return;
    const QString name = item->text().trimmed();
    bool taken = false;
    for (int i = 0; i < m_pList->count(); ++i)
        taken = taken || (m_pList->item(i) != item && m_pList->item(i)->text() == name);
    // The same rules as for a series: a fixed pipe, an empty name or a name already in the list
    // keeps the old one, and the queued refill brings the old text back.
    if (!pipe->IsFixed() && !name.isEmpty() && !taken)
        pipe->SetName(name);
    const QString selected = series->GetName();
    QMetaObject::invokeMethod(this, [this, selected] { FillSeriesTree(selected); }, Qt::QueuedConnection);
}

// The default series, the series used at opening and the one under kAlwaysShown cannot be hidden.
// All other series can, including one that was created in this dialog.
bool CDlgCustPipe::CanBeUnselected(const CTable* pSeries) const
{
    return pSeries && CompareID(pSeries->GetID(), DefaultSeriesID()) != 0 && !m_UsedSeries.contains(pSeries->GetID());
}

// The flag is kept on the series and on its pipes, and the two have to agree; FillSeriesTree
// copies the series' flag to the pipes again at each fill.
void CDlgCustPipe::SetSeriesHidden(CTable* pSeries, bool hidden)
{
    for (CDB_Pipe* pipe : LiveChildren<CDB_Pipe>(pSeries, false))
        pipe->SetHidden(hidden);
    pSeries->SetHidden(hidden);
}

void CDlgCustPipe::OnSelectSeries(int row, bool hide)
{
    // The row comes from a posted message, and the tree may have been rebuilt in between. A row
    // that no longer exists gives a null series and is ignored.
    QTreeWidgetItem* item = m_pTree->topLevelItem(row);
    CTable* series = SeriesOf(item);
    if (!series)
        return;
    // Setting the check box sends itemChanged, which would post the same message again; the guard
    // stops that.
    m_bFilling = true;
    if (!hide || CanBeUnselected(series)) {
        SetSeriesHidden(series, hide);
        item->setCheckState(0, hide ? Qt::Unchecked : Qt::Checked);
        m_bFilling = false;
        m_pTree->setCurrentItem(item);
        // Called directly because setCurrentItem sends no signal when the row was already the
        // current one, and the flags just changed can alter which pipes are listed.
        FillPipeList();
        UpdateDefaultButton();
        return;
    }
    // The hiding was refused, so the box the user has cleared is ticked again to match the series.
    item->setCheckState(0, Qt::Checked);
    m_bFilling = false;
}

void CDlgCustPipe::OnShowAll()
{
    for (CTable* series : LiveChildren<CTable>(GetPipeTable(m_pUserDB, false), false))
        SetSeriesHidden(series, false);
    FillSeriesTree();
}

void CDlgCustPipe::OnHideUnused()
{
    const CTable* selected = GetSelectedSeries();
    // Taken before the refill so that the same series is selected afterwards, even if it is now
    // hidden. With no selection the name is null and the first row is chosen.
    const QString name = selected ? selected->GetName() : QString();
    for (CTable* series : LiveChildren<CTable>(GetPipeTable(m_pUserDB, false), false))
        if (CanBeUnselected(series))
            SetSeriesHidden(series, true);
    FillSeriesTree(name);
}

void CDlgCustPipe::OnSetDefault()
{
    CTable* series = GetSelectedSeries();
    if (!IsFixedPipeSeries(series))
        return;
    SetDefaultPipeSeries(series->GetID());
    FillSeriesTree(series->GetName());
}

// Writes the default to the technical parameters, to the circuit and the two distribution entries
// of the project parameters, and to the profile. Parts that do not exist are skipped.
// RestoreBackup calls it with the old ID, so a new place to store the default belongs here to be
// undone as well.
void CDlgCustPipe::SetDefaultPipeSeries(const QString& ID)
{
    if (m_pTech)
        m_pTech->SetText(CDS_TechnicalParameter::eDefaultPipeSerieID, ID);
    if (auto* project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase()))
        if (CDS_ProjectParams* params = project->GetpPrjParams())
            for (int index :
                 {CPrjParams::PipeCircSerieID, CPrjParams::PipeDistSupplySerieID, CPrjParams::PipeDistReturnSerieID})
                params->GetpPrjParams()->SetID(index, ID);
    for (const char* key : {"PipeCircSerieID", "PipeDistSupplySerieID", "PipeDistReturnSerieID"})
        settings::WriteProfileString(QStringLiteral("DialogTechParam"), QString::fromLatin1(key), ID);
}

// ---- Context menus -------------------------------------------------------------------------

void CDlgCustPipe::BuildSeriesMenu(QMenu& menu) const
{
    const CTable* series = GetSelectedSeries();
    const QTreeWidgetItem* item = m_pTree->currentItem();
    const bool fixed = IsFixedPipeSeries(series);
    const bool checked = item && item->checkState(0) == Qt::Checked;
    const auto add = [&menu](int command) {
        QAction* action = menu.addAction(CustPipeMenuText(command));
        action->setData(command);
        return action;
    };
    if (series && !fixed)
        add(ID_SERIES_RENAME);
    if (series && CanBeUnselected(series))
        add(checked ? ID_SERIES_HIDE : ID_SERIES_SHOW);
    // The default command is listed for shown series only, and greyed out when the series is the
    // default already or its first pipe is not fixed.
    if (series && checked) {
        const CDB_Pipe* first = FirstPipe(series);
        const bool already = CompareID(series->GetID(), DefaultSeriesID()) == 0;
        add(ID_SERIES_DEFAULT)->setEnabled(!already && first && first->IsFixed());
    }
    if (series && !fixed)
        add(ID_SERIES_DELETE);
    add(ID_SERIES_ADD);
}

void CDlgCustPipe::BuildPipeMenu(QMenu& menu) const
{
    const CDB_Pipe* pipe = GetSelectedPipe();
    const auto add = [&menu](int command, bool enabled) {
        QAction* action = menu.addAction(CustPipeMenuText(command));
        action->setData(command);
        action->setEnabled(enabled);
    };
    if (pipe) {
        add(ID_PIPE_RENAME, !pipe->IsFixed());
        add(ID_PIPE_DELETE, !pipe->IsFixed());
    }
    // With no pipe selected, a selected series is enough to add one.
    add(ID_PIPE_ADD, pipe ? !pipe->IsFixed() : GetSelectedSeries() != nullptr);
}

void CDlgCustPipe::OnMenuCommand(int command)
{
    QTreeWidgetItem* item = m_pTree->currentItem();
    switch (command) {
    case ID_SERIES_RENAME:
        if (item)
            m_pTree->editItem(item);
        break;
    case ID_SERIES_SHOW:
    case ID_SERIES_HIDE:
        if (item) {
            const bool hide = command == ID_SERIES_HIDE;
            // The box is changed under the guard and the message posted once, so the menu takes
            // the same path as a click on the box. OnSelectSeries has the last word and ticks the
            // box again if the series must stay shown.
            m_bFilling = true;
            item->setCheckState(0, hide ? Qt::Unchecked : Qt::Checked);
            m_bFilling = false;
            PostWindowMessage(this, WM_USER_SELECTSERIES, hide ? 1 : 0, m_pTree->indexOfTopLevelItem(item));
        }
        break;
    case ID_SERIES_DEFAULT: OnSetDefault(); break;
    case ID_SERIES_DELETE: DeleteSeries(); break;
    case ID_SERIES_ADD: CreateSeries(); break;
    case ID_PIPE_RENAME:
        // Falls back to the current row when the menu was not opened on a pipe; if there is none
        // either, item() gives null and nothing is edited.
        if (QListWidgetItem* row = m_pList->item(m_iMenuRow >= 0 ? m_iMenuRow : m_pList->currentRow()))
            m_pList->editItem(row);
        break;
    case ID_PIPE_DELETE: DeletePipe(); break;
    case ID_PIPE_ADD: CreatePipe(); break;
    default: break;
    }
}

bool CDlgCustPipe::event(QEvent* e)
{
    if (const CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_SELECTSERIES) {
        // The row travels in LParam and the wish to hide in WParam, 1 for hide and 0 for show, as
        // both senders in this dialog post them.
        OnSelectSeries(int(m->LParam()), m->WParam() != 0);
        return true;
    }
    return CDialogExt::event(e);
}

// ---- OK, Cancel and the export -------------------------------------------------------------

bool CDlgCustPipe::RemoveEmptySeries(bool remove)
{
    CTable* pipeTable = GetPipeTable(m_pUserDB, false);
    bool found = false;
    // The loop runs over a separate vector of pointers, so removing a series from the pipe table
    // does not disturb it. With remove false the first empty series settles the answer and nothing
    // is changed.
    for (CTable* series : LiveChildren<CTable>(pipeTable, false)) {
        if (series->HasChildOfClass(kPipeClass))
            continue;
        found = true;
        if (!remove)
            break;
        IDPTR ref = series->GetIDPtr();
        pipeTable->Remove(ref);
        m_pUserDB->DeleteObject(ref, false);
    }
    return found;
}

void CDlgCustPipe::accept()
{
    // Return in an edit or the tree closes nothing.
    if (focusWidget() != m_pOK)
        return;
    settings::WriteProfileString(kPipeSeriesSection, kDefaultSeriesKey, DefaultSeriesID());
    // Visibility is stored per series under its ID, 1 for shown and 0 for hidden, the reverse of
    // the hidden flag.
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        if (const CTable* series = SeriesOf(m_pTree->topLevelItem(i)))
            settings::WriteProfileInt(kPipeSeriesSection, series->GetID(), series->IsHidden() ? 0 : 1);
    // The question about empty series comes up only after a change in this dialog. Any answer but
    // yes keeps the dialog open, so the user can still add pipes.
    if (m_bModified && RemoveEmptySeries(false)) {
        if (AppServices().MessageBoxById(21536, MB_YESNO | MB_ICONQUESTION, 0) != IDYES)
            return;
        RemoveEmptySeries(true);
    }
    CDialogExt::accept();
    // With a main frame the ribbon is refreshed and the frame's descendants are told about the
    // change; without one the top window above the parent takes its place, and with no parent
    // either nobody is told.
    QWidget* main = GetMainFrame();
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdateRibbonPipeSeries();
    else if (parentWidget())
        main = parentWidget()->window();
    if (main)
        SendMessageToDescendants(main, WM_USER_PIPECHANGE, 1, 0);
}

void CDlgCustPipe::RestoreBackup()
{
    // The table is emptied before the copy goes back, so series and pipes added in the dialog do
    // not survive. The default is restored separately because it is not part of the table.
    m_Backup.DeletePipeTable(m_pUserDB);
    m_Backup.CopyPipeSeriesOf(m_pUserDB, false);
    SetDefaultPipeSeries(m_InitialDefault);
    // The modules look their pipes up again in the restored table.
    const auto resolve = [](const CDS_HydroMod* module) {
        for (const CPipes* segment : UsedSegments(module))
            segment->GetIDPtr();
        return false;
    };
    AnyModule(ProjectTable("PIPING_TAB"), resolve);
    AnyModule(ProjectTable("SELHUB_TAB"), resolve);
}

void CDlgCustPipe::reject()
{
    if (m_bModified && AppServices().MessageBoxById(21535, MB_YESNO | MB_ICONQUESTION, 0) != IDYES)
        return;
    // Runs even when m_bModified is false, because showing, hiding and setting the default do not
    // set it and still have to be undone. Before OnInitDialog there is no backup, and restoring
    // would empty the user's pipe table.
    if (m_bInitialized)
        RestoreBackup();
    CDialogExt::reject();
}

bool CDlgCustPipe::ExportText(const QString& path)
{
    const QFileInfo chosen(path);
    // The last suffix is replaced by .txt: "pipes.v2.csv" becomes "pipes.v2.txt".
    const QString target = chosen.dir().filePath(chosen.completeBaseName() + QStringLiteral(".txt"));
    CBinOStream out;
    // The two bytes are the UTF-16 little-endian byte order mark and have to come before
    // everything else in the file.
    out.WriteBytes("\xff\xfe", 2);
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        const CTable* series = SeriesOf(m_pTree->topLevelItem(i));
        // Hidden series are left out together with their pipes. For the others the pipes follow
        // their series in order of diameter.
        if (!series || series->IsHidden())
            continue;
        series->WriteText(out, QString());
        for (const CDB_Pipe* pipe : PipesByDiameter(series, false))
            pipe->WriteText(out, QString());
    }
    out.WriteUtf16(QStringLiteral("\r\n"));
    // Written beside the target and renamed over it: a failure leaves the old file whole.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QSaveFile file(target);
    // The commit is reached only when all bytes were taken; a short write ends the chain before it
    // and the result is false.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(out.Data()) == out.Data().size() && file.commit();
    QApplication::restoreOverrideCursor();
    return written;
}
