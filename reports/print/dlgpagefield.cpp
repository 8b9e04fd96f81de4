/*
 * Runs the choice of displayed fields as a set of one-byte flags that live in the project's page
 * setup and are mirrored by the check boxes of a tree. A click travels from the box through a
 * posted message to OnCheckItem, which applies the group rules, and then through ReadTree into the
 * flags; a chosen style goes the other way, from its own flags into the page setup and through
 * RefreshChecks into the boxes. Edits act on the live page setup at once, so the backup made in
 * OnInitDialog is what lets reject undo them. OnInitDialog must succeed before the dialog is
 * shown, which DoModal sees to. m_bRefreshing marks the code's own changes to the tree, so that
 * they are not taken for clicks.
 */
#include "reports/print/dlgpagefield.h"

#include "app/calccmds.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/pagesetup.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "ui/exttreectrl.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kIdsFieldsCaption = 21804;
constexpr int kIdsOverwrite = 21587;
constexpr int kIdsDelete = 21588;
// Two captions for the same field, epfCVINFOPRODUCTKV. The table names the first, and BuildTree
// puts the second in its place when the default unit of PHYS_VALVCOEFF is not the one with index
// 0.
constexpr int kIdsKvsOrFc = 23028;
constexpr int kIdsCvOrFc = 23029;
// OnInitDialog finds a leftover backup by this fixed name, so a changed name would leave backups
// stored under the old one undetected.
const char* const kBackupID = "PAGESETUP_BAK";
// The item data under this role is the field number, which is also the index into m_arFields.
// RefreshChecks and ReadTree use it without a range check, so each number in kRows must stay below
// kFieldCount.
constexpr int kFieldRole = Qt::UserRole;

// Which product family a group needs; the group with its children is there only when offered.
enum class EFamily { Always, AirVentSep, PressMaint, DpC, Cv, Trv, Price };

// One tree item: its depth, its flag index, its caption id and the family it depends on. BuildTree
// reads the family on level 1 rows alone and lets the rows below share the answer, so a family
// given to a level 2 or 3 row has no effect.
struct SFieldRow {
    int level;
    int field;
    int text;
    EFamily family = EFamily::Always;
};

// The tree in insertion order: level 1 the groups, 2 and 3 their children.
constexpr SFieldRow kRows[] = {
    {1, epfFIRSTREF, 21562}, {1, epfSECONDREF, 21563}, {1, epfWATERINFO, 21564},
    {1, epfSEPARATORAIRVENTINFO, 23959, EFamily::AirVentSep},
    {2, epfSEPARATORAIRVENTINFOPRODUCT, 21566}, {3, epfSEPARATORAIRVENTINFOPRODUCTNAME, 21570},
    {3, epfSEPARATORAIRVENTINFOPRODUCTDPP, 23960}, {3, epfSEPARATORAIRVENTINFOPRODUCTSIZE, 21573},
    {3, epfSEPARATORAIRVENTINFOPRODUCTCONNECTION, 21593}, {3, epfSEPARATORAIRVENTINFOPRODUCTVERSION, 21571},
    {3, epfSEPARATORAIRVENTINFOPRODUCTPN, 21594}, {2, epfSEPARATORAIRVENTTECHINFO, 21595},
    {3, epfSEPARATORAIRVENTTECHINFOFLOW, 21596}, {3, epfSEPARATORAIRVENTTECHINFODP, 21576},
    {1, epfORVATOINFO, 24501, EFamily::PressMaint},
    {2, epfORVATOINFOPRODUCT, 21566}, {3, epfORVATOINFOPRODUCTNAME, 21570},
    {3, epfORVATOINFOPRODUCTCONNECTION, 21593}, {3, epfORVATOINFOPRODUCTNOMINALVOLUME, 24503},
    {3, epfORVATOINFOPRODUCTMAXPRESSURE, 21594}, {3, epfORVATOINFOPRODUCTTEMPRANGE, 24504},
    {3, epfORVATOINFOPRODUCTWEIGHT, 24509}, {3, epfORVATOINFOPRODUCTMAXWEIGHT, 24510},
    {1, epfDROMELINFO, 24502, EFamily::PressMaint},
    {2, epfDROMELINFOPRODUCT, 21566}, {3, epfDROMELINFOPRODUCTNAME, 21570}, {3, epfDROMELINFOPRODUCTPS, 21594},
    {3, epfDROMELINFOPRODUCTPOWER, 24507}, {3, epfDROMELINFOPRODUCTSUPPLYVOLTAGE, 24508},
    {1, epfWATERMAKEUPINFO, 24596, EFamily::PressMaint},
    {2, epfWATERMAKEUPINFOPRODUCT, 21566}, {3, epfWATERMAKEUPINFOPRODUCTNAME, 21570},
    {3, epfWATERMAKEUPINFOPRODUCTFUNCTIONS, 24597}, {3, epfWATERMAKEUPINFOPRODUCTCAPACITY, 24598},
    {3, epfWATERMAKEUPINFOPRODUCTHEIGHT, 24599}, {3, epfWATERMAKEUPINFOPRODUCTWEIGHT, 24509},
    {1, epfBVINFO, 21574},
    {2, epfBVINFOPRODUCT, 21566}, {3, epfBVINFOPRODUCTNAME, 21570}, {3, epfBVINFOPRODUCTSIZE, 21573},
    {3, epfBVINFOPRODUCTCONNECTION, 21593}, {3, epfBVINFOPRODUCTVERSION, 21571}, {3, epfBVINFOPRODUCTPN, 21594},
    {2, epfBVTECHINFO, 21595}, {3, epfBVTECHINFOFLOW, 21596}, {3, epfBVTECHINFODP, 21597},
    {3, epfBVTECHINFOSETTING, 21577},
    {1, epfDPCINFO, 21592, EFamily::DpC},
    {2, epfDPCINFOPRODUCT, 21566}, {3, epfDPCINFOPRODUCTNAME, 21570}, {3, epfDPCINFOPRODUCTSIZE, 21573},
    {3, epfDPCINFOPRODUCTCONNECTION, 21593}, {3, epfDPCINFOPRODUCTVERSION, 21571},
    {3, epfDPCINFOPRODUCTDPLRANGE, 21598}, {3, epfDPCINFOPRODUCTPN, 21594},
    {2, epfDPCTECHINFO, 21595}, {3, epfDPCTECHINFOFLOW, 21596}, {3, epfDPCTECHINFO2NDDP, 21599},
    {3, epfDPCTECHINFODPMIN, 21715}, {3, epfDPCTECHINFOSETTING, 21577}, {3, epfDPCTECHINFOHMIN, 21600},
    {3, epfDPCTECHINFOCONNECTSCHEME, 21601}, {3, epfDPCTECHINFOAUTHORITY, 21705},
    {1, epfCVINFO, 22910, EFamily::Cv},
    {2, epfCVINFOPRODUCT, 21566}, {3, epfCVINFOPRODUCTNAME, 21570}, {3, epfCVINFOPRODUCTKV, kIdsKvsOrFc},
    {3, epfCVINFOPRODUCTBDYMATERIAL, 22913}, {3, epfCVINFOPRODUCTCONNECTION, 21593},
    {3, epfCVINFOPRODUCTVERSION, 21571}, {3, epfCVINFOPRODUCTPN, 21594},
    {2, epfCVTECHINFO, 21595}, {3, epfCVTECHINFOFLOW, 21596}, {3, epfCVTECHINFODP, 22914},
    {3, epfCVTECHINFOSETTING, 23027},
    {1, epfRD7INFO, 21958, EFamily::Trv},
    {2, epfRD7INFOPRODUCT, 21566}, {3, epfRD7INFOPRODUCTNAME, 21570}, {3, epfRD7INFOPRODUCTCONNECTION, 21593},
    {3, epfRD7INFOPRODUCTVERSION, 21571}, {3, epfRD7INFOPRODUCTPN, 21594},
    {2, epfRD7TECHINFO, 21595}, {3, epfRD7TECHINFOFLOW, 21596}, {3, epfRD7TECHINFODP, 21599},
    {3, epfRD7TECHINFOSETTING, 21966}, {3, epfRD7TECHINFODPTOT, 21957},
    {2, epfRD7RADINFO, 21964}, {3, epfRD7RADINFOREQPOW, 21959}, {3, epfRD7RADINFOINSTPOW, 21960},
    {3, epfRD7RADINFOTROOM, 21961}, {3, epfRD7RADINFOTSUPPLY, 21962}, {3, epfRD7RADINFODELTAT, 21963},
    {1, epfPDINFO, 22213},
    {2, epfPDINFOPRODUCT, 21566}, {3, epfPDINFOPRODUCTNAME, 21570}, {3, epfPDINFOPRODUCTSIZE, 21573},
    {2, epfPDTECHINFO, 21595},
    {1, epfARTICLE, 21602},
    {1, epfPIPEINFO, 21567}, {2, epfPIPENAME, 21570}, {2, epfPIPESIZE, 21573}, {2, epfPIPEWATERU, 21578},
    {2, epfPIPEDP, 21576},
    {1, epfQUANTITY, 21579},
    {1, epfSALEINFO, 21568, EFamily::Price}, {2, epfSALEUNITPRICE, 21580}, {2, epfSALETOTALPRICE, 21581},
    {1, epfREMARK, 21569},
};

QString FieldText(int id) { return AppServices().LoadLocalizedString(id); }

// A category counts as offered when its switch is exactly 1; any other value hides the group. The
// control valve group appears when either of its two categories is on. Prices depend on the
// application object instead, and without one they are hidden.
bool FamilyOffered(EFamily family)
{
    const CAppServices& app = AppServices();
    auto on = [&app](ProductCategory c) { return app.GetProductCategorySwitch(c) == 1; };
    switch (family) {
    case EFamily::AirVentSep:
        return on(ProductCategory::AirVentSeparator);
    case EFamily::PressMaint:
        return on(ProductCategory::PressureMaintenance);
    case EFamily::DpC:
        return on(ProductCategory::DpController);
    case EFamily::Cv:
        return on(ProductCategory::ControlValve) || on(ProductCategory::Picv);
    case EFamily::Trv:
        return on(ProductCategory::Trv);
    case EFamily::Price:
        return QORApp && QORApp->IsPriceUsed();
    default:
        return true;
    }
}

// Looks below the item and leaves out its own box, because OnCheckItem asks whether a ticked
// parent still has a reason to stay ticked.
bool SubtreeHasCheck(const QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->checkState(0) == Qt::Checked || SubtreeHasCheck(item->child(i)))
            return true;
    return false;
}

// Sets the item itself and everything below it. Each box that changes makes the tree emit
// itemChanged, so the caller has to hold m_bRefreshing meanwhile.
void CheckSubtree(QTreeWidgetItem* item, Qt::CheckState state)
{
    item->setCheckState(0, state);
    for (int i = 0; i < item->childCount(); ++i)
        CheckSubtree(item->child(i), state);
}

// Null without a user database, or when the entry is missing or is no table. The style functions
// test for that, so the dialog still works then, with an empty style list.
CTable* StyleTable(CDataBase* user)
{
    return user ? dynamic_cast<CTable*>(user->Get(QStringLiteral("PAGE_FIELD_TAB")).MP) : nullptr;
}

// A question with the name in it; the program's box, else the services' (which have no
// argument).
int Ask(int textId, const QString& name, int type)
{
    return QORApp ? QORApp->MessageBoxById(textId, name, type) : AppServices().MessageBoxById(textId, type);
}

} // namespace

// Creates the widgets and connections but touches no database: the tree and the style list stay
// empty until OnInitDialog fills them.
CDlgPageField::CDlgPageField(QWidget* parent) : CDialogExt(IDD, parent)
{
    m_pTree = new CExtTreeCtrl(this);
    SetDlgCtrlID(m_pTree, IDC_TREE);
    m_pTree->setHeaderHidden(true);
    m_pTree->setMinimumSize(300, 360);
    m_pStyles = new QComboBox(this);
    SetDlgCtrlID(m_pStyles, IDC_STYLES);
    // Must come before the length limit below, since a combo box has no line edit until it is
    // editable.
    m_pStyles->setEditable(true);
    // Otherwise Enter would add the typed text as an entry with no style object behind it. New
    // entries come from FillStyles alone, which stores the object's pointer with each name.
    m_pStyles->setInsertPolicy(QComboBox::NoInsert);
    m_pStyles->lineEdit()->setMaxLength(kMaxStyleName);
    auto button = [this](int id, int tip, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        SetDlgCtrlID(b, id);
        b->setToolTip(FieldText(tip));
        b->setIcon(style()->standardIcon(icon));
        return b;
    };
    m_pSave = button(IDC_SAVESTYLE, 21674, QStyle::SP_DialogSaveButton);
    m_pDelete = button(IDC_DELETESTYLE, 21672, QStyle::SP_TrashIcon);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(FieldText(21932), QDialogButtonBox::AcceptRole);
    SetDlgCtrlID(ok, 1);
    QPushButton* cancel = buttons->addButton(FieldText(21933), QDialogButtonBox::RejectRole);
    SetDlgCtrlID(cancel, 2);

    auto* styles = new QHBoxLayout;
    styles->addWidget(m_pStyles, 1);
    styles->addWidget(m_pSave);
    styles->addWidget(m_pDelete);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTree, 1);
    layout->addLayout(styles);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgPageField::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgPageField::reject);
    connect(m_pSave, &QToolButton::clicked, this, &CDlgPageField::OnSaveStyle);
    connect(m_pDelete, &QToolButton::clicked, this, &CDlgPageField::OnDeleteStyle);
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so preselecting a
    // name in FillStyles does not apply that style.
    connect(m_pStyles, &QComboBox::activated, this, &CDlgPageField::OnStyleChosen);
    connect(m_pStyles, &QComboBox::editTextChanged, this, [this] { UpdateDeleteButton(); });
    // The box is toggled already: the group rules run once the tree is done with the click.
    connect(m_pTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        // The message carries the field number rather than the item pointer; event looks the item
        // up again when the message arrives. The flag test keeps out the changes made by
        // BuildTree, RefreshChecks and OnCheckItem.
        if (!m_bRefreshing)
            PostWindowMessage(this, WM_USER_CHECKITEM, 0, item->data(0, kFieldRole).toInt());
    });
}

// Covers a dialog destroyed without OK or Cancel. After either of them m_pBackup is null and the
// call does nothing. The page setup is not restored here; that is left to reject.
CDlgPageField::~CDlgPageField() { CloseBackup(); }

bool CDlgPageField::OnInitDialog()
{
    CDialogExt::OnInitDialog();
    m_pProject = GetProjectDatabase();
    m_pUser = GetUserDatabase();
    m_pSetup = m_pProject ? dynamic_cast<CDB_PageSetup*>(m_pProject->Get(QStringLiteral("PARAM_PAGESETUP")).MP) : nullptr;
    auto* params = m_pProject ? dynamic_cast<CTable*>(m_pProject->Get(QStringLiteral("PARAM_TABLE")).MP) : nullptr;
    if (!m_pSetup || !params)
        return false;
    // 1. The modified state and the backup of the opening.
    m_bProjectUnsaved = m_pProject->IsUnsaved();
    // Read before a stale backup is removed and the new one is created, so that this bookkeeping
    // can be taken back out of the project's state further down. The unsaved state goes into a
    // member because reject needs it too.
    const bool changed = m_pProject->IsChanged();
    // A backup left in a saved project by an earlier run that never closed goes first; the
    // dialog would otherwise never open on that project again.
    if (IDPTR stale = m_pProject->Get(QLatin1String(kBackupID)); stale.MP) {
        params->Remove(stale);
        m_pProject->DeleteObject(stale, true);
    }
    IDPTR ref;
    if (!m_pProject->CreateObject(ref, QStringLiteral("CDB_PageSetup"), QLatin1String(kBackupID)))
        return false;
    params->Insert(ref, true);
    m_pBackup = dynamic_cast<CDB_PageSetup*>(ref.MP);
    // The flags and the name are copied explicitly after CopyTo, and reject repeats the same three
    // steps in the other direction. Something added to one side has to be added to the other as
    // well.
    m_pSetup->CopyTo(m_pBackup);
    std::copy(std::begin(m_pSetup->m_arFields), std::end(m_pSetup->m_arFields), std::begin(m_pBackup->m_arFields));
    m_pBackup->SetString(m_pSetup->GetStoredText());
    // The backup is no change of the user's.
    if (!changed)
        m_pProject->ResetChanged();
    if (!m_bProjectUnsaved)
        m_pProject->ClearUnsaved();
    SetTitleById(kIdsFieldsCaption);
    // 2. Tree, styles, checks.
    BuildTree();
    // Preselects the style whose name the page setup carries. If the user database has no style of
    // that name, the list shows nothing selected, while the flags still come from the page setup.
    FillStyles(m_pSetup->GetStoredText());
    RefreshChecks();
    return true;
}

// Initialises before exec, so a project without page setup gives IDCANCEL and no window appears.
int CDlgPageField::DoModal()
{
    if (!OnInitDialog())
        return IDCANCEL;
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

QTreeWidgetItem* CDlgPageField::AddItem(QTreeWidgetItem* parent, int field, int text)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_pTree);
    item->setText(0, FieldText(text));
    item->setData(0, kFieldRole, field);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box only once the item has a check state, so even an unticked item needs
    // one set.
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

void CDlgPageField::BuildTree()
{
    m_bRefreshing = true;
    m_pTree->clear();
    const CUnitDatabase* units = GetUnitDB();
    const bool cv = units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
    // Holds the latest item of each level, with index 0 unused. A level 3 row such as
    // epfBVTECHINFOFLOW hangs under levels[2], which is epfBVTECHINFO at that point, and that one
    // under levels[1], epfBVINFO. This is why a parent must stand before its children in kRows.
    QTreeWidgetItem* levels[4] = {};
    bool shown = true;
    for (const SFieldRow& row : kRows) {
        // The answer of a level 1 row holds until the next level 1 row, so a group that is not
        // offered takes its children with it and none of them can end up under the group before.
        if (row.level == 1)
            shown = FamilyOffered(row.family);
        if (!shown)
            continue;
        const int text = row.text == kIdsKvsOrFc && cv ? kIdsCvOrFc : row.text;
        levels[row.level] = AddItem(row.level == 1 ? nullptr : levels[row.level - 1], row.field, text);
    }
    m_bRefreshing = false;
}

QTreeWidgetItem* CDlgPageField::FindItem(int field) const
{
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it)
        if ((*it)->data(0, kFieldRole).toInt() == field)
            return *it;
    return nullptr;
}

// Shows each flag as it is stored, without the group rules: a child may be ticked under an
// unticked parent if the flags say so. Those rules run on clicks only.
void CDlgPageField::RefreshChecks()
{
    m_bRefreshing = true;
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) {
        const int field = (*it)->data(0, kFieldRole).toInt();
        (*it)->setCheckState(0, m_pSetup->m_arFields[field] ? Qt::Checked : Qt::Unchecked);
    }
    m_bRefreshing = false;
}

void CDlgPageField::ReadTree()
{
    quint8 fields[PageField_struct::kFieldCount] = {};
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked)
            fields[(*it)->data(0, kFieldRole).toInt()] = 1;
    // Only a real difference is written and marks the project modified; ticking a box and
    // unticking it again before this runs leaves the project alone.
    if (!std::equal(std::begin(fields), std::end(fields), std::begin(m_pSetup->m_arFields))) {
        std::copy(std::begin(fields), std::end(fields), std::begin(m_pSetup->m_arFields));
        m_pProject->Modified();
    }
}

// Keeps parents and children consistent after a click. Ticking takes the whole subtree and all
// parents along: epfBVINFOPRODUCTSIZE also ticks epfBVINFOPRODUCT and epfBVINFO. The flags are
// then read once, after all boxes are settled.
void CDlgPageField::OnCheckItem(QTreeWidgetItem* item)
{
    if (!item || !m_pSetup)
        return;
    m_bRefreshing = true;
    if (item->checkState(0) == Qt::Checked) {
        CheckSubtree(item, Qt::Checked);
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            up->setCheckState(0, Qt::Checked);
    } else {
        CheckSubtree(item, Qt::Unchecked);
        // Climbs until a parent still has a tick below it. If epfPIPESIZE was the last ticked
        // child, epfPIPEINFO is cleared too; with epfPIPENAME still ticked it stays. Each parent
        // is cleared before the next one up is tested, because that test would otherwise count the
        // parent's own tick.
        for (QTreeWidgetItem* up = item->parent(); up && !SubtreeHasCheck(up); up = up->parent())
            up->setCheckState(0, Qt::Unchecked);
    }
    m_bRefreshing = false;
    ReadTree();
}

bool CDlgPageField::event(QEvent* e)
{
    if (CWindowMessage* message = AsWindowMessage(e); message && message->Message() == WM_USER_CHECKITEM) {
        OnCheckItem(FindItem(int(message->LParam())));
        return true;
    }
    return CDialogExt::event(e);
}

// ---- Styles --------------------------------------------------------------------------------

void CDlgPageField::FillStyles(const QString& select)
{
    // Refilling would emit editTextChanged while the list is half built, so the signals are held
    // back and the delete button is updated once at the end.
    const QSignalBlocker block(m_pStyles);
    m_pStyles->clear();
    QList<CDB_PageField*> styles;
    if (CTable* table = StyleTable(m_pUser))
        for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext())
            if (auto* style = dynamic_cast<CDB_PageField*>(ref.MP))
                styles << style;
    // Sorted as the list sorts, by text.
    std::stable_sort(styles.begin(), styles.end(),
                     [](const CDB_PageField* a, const CDB_PageField* b) { return a->GetString() < b->GetString(); });
    for (CDB_PageField* style : styles)
        m_pStyles->addItem(style->GetString(), QVariant::fromValue<void*>(style));
    // The index is set even for no selection, because Qt makes the first entry added to an empty
    // combo box current by itself.
    m_pStyles->setCurrentIndex(select.isEmpty() ? -1 : m_pStyles->findText(select, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (m_pStyles->currentIndex() < 0)
        m_pStyles->setEditText(QString());
    UpdateDeleteButton();
}

CDB_PageField* CDlgPageField::FindStyle(const QString& name) const
{
    if (CTable* table = StyleTable(m_pUser))
        for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext())
            if (auto* style = dynamic_cast<CDB_PageField*>(ref.MP); style && style->GetString() == name)
                return style;
    return nullptr;
}

CDB_PageField* CDlgPageField::SelectedStyle() const
{
    // A typed name that belongs to no entry selects nothing.
    const int index = m_pStyles->currentIndex();
    // Typing does not move the current index: with "Short" chosen and "Shorter" typed, the index
    // still points at "Short". Comparing the texts keeps Delete from hitting that entry.
    if (index < 0 || m_pStyles->itemText(index) != m_pStyles->currentText())
        return nullptr;
    return static_cast<CDB_PageField*>(m_pStyles->itemData(index).value<void*>());
}

void CDlgPageField::UpdateDeleteButton() { m_pDelete->setEnabled(SelectedStyle() != nullptr); }

void CDlgPageField::OnStyleChosen(int index)
{
    if (index < 0 || !m_pSetup)
        return;
    auto* style = static_cast<CDB_PageField*>(m_pStyles->itemData(index).value<void*>());
    if (!style)
        return;
    if (!std::equal(std::begin(style->m_arFields), std::end(style->m_arFields), std::begin(m_pSetup->m_arFields))) {
        std::copy(std::begin(style->m_arFields), std::end(style->m_arFields), std::begin(m_pSetup->m_arFields));
        m_pProject->Modified();
    }
    // The name is taken over even when the flags were equal already, so that the next opening
    // preselects this style.
    m_pSetup->SetString(m_pStyles->itemText(index));
    RefreshChecks();
    UpdateDeleteButton();
}

// Saves the current choice under the typed name. An existing style is overwritten after a
// question, or left alone if IsSame finds no difference; a new name creates a style in the user
// database. An empty name does nothing.
void CDlgPageField::OnSaveStyle()
{
    const QString name = m_pStyles->currentText();
    CTable* table = StyleTable(m_pUser);
    if (name.isEmpty() || !table || !m_pSetup)
        return;
    if (CDB_PageField* existing = FindStyle(name)) {
        if (existing->IsSame(m_pSetup))
            return;
        if (Ask(kIdsOverwrite, name, MB_YESNO | MB_ICONWARNING) != IDYES) {
            // On refusal the name is emptied and gets the focus, ready for another one; neither
            // the style nor the page setup has changed.
            m_pStyles->setEditText(QString());
            m_pStyles->setFocus();
            return;
        }
        std::copy(std::begin(m_pSetup->m_arFields), std::end(m_pSetup->m_arFields), std::begin(existing->m_arFields));
        m_pUser->Modified();
        return;
    }
    IDPTR ref;
    if (!m_pUser->CreateObject(ref, QStringLiteral("CDB_PageField")))
        return;
    auto* style = dynamic_cast<CDB_PageField*>(ref.MP);
    style->SetString(name);
    table->Insert(ref, true);
    // Reads the boxes directly, so a click whose message is still waiting is already in the flags
    // copied to the new style.
    ReadTree();
    std::copy(std::begin(m_pSetup->m_arFields), std::end(m_pSetup->m_arFields), std::begin(style->m_arFields));
    m_pUser->Modified();
    m_pSetup->SetString(name);
    // Rebuilds the list so that the new style has an entry with its pointer, in sorted position
    // and selected.
    FillStyles(name);
    RefreshChecks();
}

void CDlgPageField::OnDeleteStyle()
{
    const QString name = m_pStyles->currentText();
    CDB_PageField* style = SelectedStyle();
    if (name.isEmpty() || !style)
        return;
    if (Ask(kIdsDelete, name, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (CTable* table = StyleTable(m_pUser)) {
        // The reference is fetched while the object still exists, and the table lets go of it
        // before the object is deleted, so the table never lists a deleted style.
        IDPTR ref = style->GetIDPtr();
        table->Remove(ref);
        m_pUser->DeleteObject(ref, true);
        m_pUser->Modified();
    }
    // The list entries hold raw pointers, so the list must be rebuilt before anything asks for the
    // selected style again. The page setup loses the style name but keeps its flags, and the ticks
    // stay as they are.
    FillStyles(QString());
    m_pSetup->SetString(QString());
}

// ---- Closing -------------------------------------------------------------------------------

void CDlgPageField::CloseBackup()
{
    if (!m_pBackup || !m_pProject)
        return;
    // Both states are read before the removal and put back after it. Edits the user made during
    // the dialog therefore still count as changes after OK.
    const bool changed = m_pProject->IsChanged();
    const bool unsaved = m_pProject->IsUnsaved();
    IDPTR ref = m_pBackup->GetIDPtr();
    if (auto* params = dynamic_cast<CTable*>(m_pProject->Get(QStringLiteral("PARAM_TABLE")).MP))
        params->Remove(ref);
    m_pProject->DeleteObject(ref, true);
    // Makes a second call harmless: accept and reject both come through here before the destructor
    // does.
    m_pBackup = nullptr;
    // Dropping the backup is no change of the user's either.
    if (!changed)
        m_pProject->ResetChanged();
    if (!unsaved)
        m_pProject->ClearUnsaved();
}

// The page setup already holds the choice, so OK has nothing to copy and just drops the backup.
void CDlgPageField::accept()
{
    CloseBackup();
    CDialogExt::accept();
}

void CDlgPageField::reject()
{
    // Without a backup the dialog never took over the project, and there is nothing to restore.
    // Otherwise the copy back has to come before CloseBackup, which deletes the source.
    if (m_pBackup && m_pSetup) {
        m_pBackup->CopyTo(m_pSetup);
        std::copy(std::begin(m_pBackup->m_arFields), std::end(m_pBackup->m_arFields), std::begin(m_pSetup->m_arFields));
        m_pSetup->SetString(m_pBackup->GetStoredText());
        CloseBackup();
        // The state of the opening: changed cleared, unsaved as it was.
        m_pProject->ResetChanged();
        if (m_bProjectUnsaved)
            m_pProject->Modified(), m_pProject->ResetChanged();
        else
            m_pProject->ClearUnsaved();
    }
    CDialogExt::reject();
}

// After Cancel the page setup is back at its opening state, so the pages are redrawn for OK alone.
// That needs a parent inside the main frame and an existing view of the selected products;
// otherwise the answer is returned without a refresh.
int RunDisplayedFieldsDialog(QWidget* parent)
{
    CDlgPageField dialog(parent);
    const int answer = dialog.DoModal();
    if (answer == IDOK)
        if (auto* frame = qobject_cast<CMainFrame*>(parent ? parent->window() : nullptr))
            if (auto* pages = dynamic_cast<CSelProdPages*>(frame->GetExistingRightView(CMainFrame::kViewSelectedProducts)))
                pages->RefreshPages();
    return answer;
}
