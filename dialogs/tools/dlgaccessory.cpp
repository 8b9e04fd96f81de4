/*
 * Shows the singularities of one pipe segment and lets the user add, change and remove them,
 * editing the segment itself as they go. Display keeps a backup through Prepare, fills the
 * controls in OnInitDialog and runs the modal loop; Cancel copies the backup back, while OK
 * reports whether the segment now differs from it. The type combo steers the input half:
 * OnTypeChange resets the numbers and shows the matching fields, the edits store their numbers
 * when editing ends, and OnAdd or OnModify hands them to the segment. FillAccessoryList then
 * rebuilds the rows, whose stored keys lead back to the segment's entries.
 */
#include "dialogs/tools/dlgaccessory.h"

#include "catalogue/pipe.h"
#include "app/quorraapp.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "platform/ui/winmessage.h"
#include "project/prjparams.h"
#include "selection/keldatabase.h"
#include "ui/extlistctrl.h"
#include "ui/listfill.h"
#include "ui/numedit.h"
#include "ui/xgroupbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The type combo's order and the entry kind of each type with its name's text id.
struct SAccessoryType {
    // Stored as the combo item's data, so SelectedKind does not depend on the row's position.
    int kind;
    int textId;
};
// The first row is the type that OnInitDialog preselects. eSingDp has no row: ValueText can show
// such an entry, but the combo cannot offer it.
constexpr SAccessoryType kAccessoryTypes[] = {
    {eSingRefPoint, 22507}, {eSingZeta, 22492}, {eSingPipeLength, 22955}, {eSingKv, 22490}, {eSingCv, 22491}};

// "The value is outside its range: type a value from %1 to %2."
constexpr int kIdsOutOfRange = 31741;

QString AccText(int id) { return AppServices().LoadLocalizedString(id); }

QString AccUnitName(int quantity) { return CreateUnitDB().GetDefaultUnitName(quantity); }

// Display forms without unit, trailing zeros removed.
QString AccPlainPhys(int quantity, double value) { return FormatPhysValue(quantity, value, false, -1, -1, true); }
QString AccWithUnit(int quantity, double value) { return FormatPhysValue(quantity, value, true, -1, -1, true); }

// A missing pipe, or one without an owner table, gives an empty name, so callers can pass
// GetpPipe() unchecked.
QString AccSeriesName(const CDB_Pipe* pipe)
{
    const CTable* series = pipe ? pipe->GetOwnerTable() : nullptr;
    return series ? series->GetName() : QString();
}

} // namespace

CDlgAccessory::CDlgAccessory(int pipeSeriesMode, QWidget* parent)
    : CDialogExt(kTemplate, parent), m_iPipeSeriesMode(pipeSeriesMode), m_pPipeGroup(new CXGroupBox(this, IDC_GROUP_PIPE)),
      m_pSeriesInfo(new QLabel(this)), m_pSizeInfo(new QLabel(this)), m_pFlowInfo(new QLabel(this)),
      m_pList(new CExtListCtrl(this)), m_pTotal(new QLabel(this)), m_pInputGroup(new CXGroupBox(this, 1838)),
      m_pType(new QComboBox(this)), m_pDescription(new QLineEdit(this)), m_pValueLabel(new QLabel(this)),
      m_pValue(new QLineEdit(this)), m_pValueUnit(new QLabel(this)), m_pDprefLabel(new QLabel(this)),
      m_pDpref(new QLineEdit(this)), m_pDprefUnit(new QLabel(this)), m_pCurrentPipe(new QCheckBox(this)),
      m_pSeriesLabel(new QLabel(QStringLiteral("Pipe series"), this)), m_pSeries(new QComboBox(this)),
      m_pSizeLabel(new QLabel(QStringLiteral("Pipe size"), this)), m_pSize(new QComboBox(this)),
      m_pCount(new QSpinBox(this)), m_pAdd(new QPushButton(this)), m_pModify(new QPushButton(this)),
      m_pRemove(new QPushButton(this)), m_pOk(new QPushButton(this)), m_pCancel(new QPushButton(this))
{
    // OnInitDialog finds the controls it captions through these numbers, so a control left out
    // here would keep an empty caption there.
    const std::pair<QObject*, int> ids[] = {
        {m_pSeriesInfo, IDC_STATIC_SERIES}, {m_pSizeInfo, IDC_STATIC_SIZE}, {m_pFlowInfo, IDC_STATIC_FLOW},
        {m_pList, IDC_LIST}, {m_pTotal, IDC_STATIC_TOTAL}, {m_pType, IDC_COMBO_TYPE},
        {m_pDescription, IDC_EDIT_DESCRIPTION}, {m_pValueLabel, IDC_STATIC_VALUE}, {m_pValue, IDC_EDIT_VALUE},
        {m_pValueUnit, IDC_STATIC_VALUEUNIT}, {m_pDprefLabel, IDC_STATIC_DPREF}, {m_pDpref, IDC_EDIT_DPREF},
        {m_pDprefUnit, IDC_STATIC_DPREFUNIT}, {m_pCurrentPipe, IDC_CHECK_CURRENTPIPE}, {m_pSeriesLabel, 1832},
        {m_pSeries, IDC_COMBO_SERIES}, {m_pSizeLabel, 1403}, {m_pSize, IDC_COMBO_SIZE}, {m_pCount, IDC_SPIN_COUNT},
        {m_pAdd, IDC_BUTTON_ADD}, {m_pModify, IDC_BUTTON_MODIFY}, {m_pRemove, IDC_BUTTON_REMOVE},
        {m_pOk, IDOK}, {m_pCancel, IDCANCEL}};
    for (const auto& [control, id] : ids)
        SetDlgCtrlID(control, id);
    m_pCount->setRange(1, kMaxCount);
    m_pCount->setValue(1);
    // QDialog makes its push buttons auto-default, and Enter in an edit would then press one of
    // them instead of just ending the edit.
    m_pOk->setAutoDefault(false);
    m_pCancel->setAutoDefault(false);
    for (QPushButton* b : {m_pAdd, m_pModify, m_pRemove})
        b->setAutoDefault(false);

    // The controls lie over the two group boxes as their siblings; the boxes stay below them.
    auto* layout = new QGridLayout(this);
    // The pipe box spans rows 0 to 4 and the input box rows 5 to 12. Rows 0 and 5 keep 20 pixels
    // free for the box captions, row 12 and columns 0 and 5 are inner margins, and the OK row 13
    // lies outside both. A new row means shifting these spans too.
    layout->addWidget(m_pPipeGroup, 0, 0, 5, 6);
    layout->setRowMinimumHeight(0, 20);
    layout->addWidget(m_pSeriesInfo, 1, 1, 1, 2);
    layout->addWidget(m_pSizeInfo, 1, 3, 1, 2);
    layout->addWidget(m_pFlowInfo, 2, 1, 1, 4);
    layout->addWidget(m_pList, 3, 1, 1, 4);
    layout->addWidget(m_pTotal, 4, 1, 1, 4);
    layout->addWidget(m_pInputGroup, 5, 0, 8, 6);
    layout->setRowMinimumHeight(5, 20);
    auto* type = new QLabel(this);
    // This label has no control id; OnInitDialog finds it again by its object name.
    type->setObjectName(QStringLiteral("typeLabel"));
    layout->addWidget(type, 6, 1);
    layout->addWidget(m_pType, 6, 2);
    auto* description = new QLabel(this);
    SetDlgCtrlID(description, 1719);
    layout->addWidget(description, 6, 3);
    layout->addWidget(m_pDescription, 6, 4);
    layout->addWidget(m_pValueLabel, 7, 1);
    layout->addWidget(m_pValue, 7, 2);
    layout->addWidget(m_pValueUnit, 7, 3);
    layout->addWidget(m_pDprefLabel, 8, 1);
    layout->addWidget(m_pDpref, 8, 2);
    layout->addWidget(m_pDprefUnit, 8, 3);
    layout->addWidget(m_pCurrentPipe, 9, 1, 1, 4);
    layout->addWidget(m_pSeriesLabel, 10, 1);
    layout->addWidget(m_pSeries, 10, 2);
    layout->addWidget(m_pSizeLabel, 10, 3);
    layout->addWidget(m_pSize, 10, 4);
    auto* count = new QLabel(this);
    SetDlgCtrlID(count, 1228);
    layout->addWidget(count, 11, 1);
    layout->addWidget(m_pCount, 11, 2);
    auto* edit = new QHBoxLayout;
    for (QPushButton* b : {m_pAdd, m_pModify, m_pRemove})
        edit->addWidget(b);
    layout->addLayout(edit, 11, 3, 1, 2);
    layout->setRowMinimumHeight(12, 8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    layout->addLayout(buttons, 13, 0, 1, 6);
    layout->setColumnMinimumWidth(0, 8);
    layout->setColumnMinimumWidth(5, 8);
    layout->setColumnStretch(4, 1);
    m_pPipeGroup->lower();
    m_pInputGroup->lower();

    m_pList->setColumnCount(4);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);

    // A click below the rows selects nothing: the viewport hears every click.
    m_pList->viewport()->installEventFilter(this);
    // The combos are connected through activated, which fires on a user's choice only. Code that
    // calls setCurrentIndex must therefore call the matching handler itself, as OnInitDialog and
    // OnClickList do.
    connect(m_pType, &QComboBox::activated, this, [this] { OnTypeChange(); });
    connect(m_pValue, &QLineEdit::editingFinished, this, [this] { OnKillFocusValue(); });
    connect(m_pDpref, &QLineEdit::editingFinished, this, [this] { OnKillFocusDpref(); });
    connect(m_pCurrentPipe, &QCheckBox::clicked, this, [this] { OnUseCurrentPipe(); });
    connect(m_pSeries, &QComboBox::activated, this, [this] { OnPipeSeriesChange(); });
    connect(m_pSize, &QComboBox::activated, this, [this] { OnPipeSizeChange(); });
    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_pModify, &QPushButton::clicked, this, [this] { OnModify(); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOkButton(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancelButton(); });
}

// The lambdas are bound to this dialog as their context, and Qt drops such connections only in the
// QObject destructor, after the members declared here are gone. Cutting them now keeps a late
// editingFinished from running into a half-destroyed dialog.
CDlgAccessory::~CDlgAccessory()
{
    // The edits lose the focus while the window goes: nothing is read then.
    for (QObject* edit : {static_cast<QObject*>(m_pValue), static_cast<QObject*>(m_pDpref)})
        edit->disconnect(this);
}

// Must run before OnInitDialog and before the first edit, because the backup has to hold the
// segment's untouched state. The module and the segment are only borrowed; the backup is owned
// here. Without a segment there is no backup, and OnInitDialog then refuses.
void CDlgAccessory::Prepare(CDS_HydroMod* module, CPipes* segment, bool* changed)
{
    m_pHM = module;
    m_pPipe = segment;
    m_pChanged = changed;
    m_pBackup.reset();
    if (segment) {
        // The copy is built at the segment's own location, then CopyTo fills it with the segment's
        // data.
        m_pBackup = std::make_unique<CPipes>(module, ComponentLocation(segment->GetLocation()));
        segment->CopyTo(m_pBackup.get(), true);
    }
}

// A null segment returns IDCANCEL without showing a window. The changed flag is written on OK
// only, so after a cancel the caller still finds the value it put there.
int CDlgAccessory::Display(CDS_HydroMod* module, CPipes* segment, bool* changed)
{
    Prepare(module, segment, changed);
    if (!OnInitDialog())
        return IDCANCEL;
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// Without a module or project parameters the segment counts as editable. OnInitDialog hides the
// three edit buttons by this answer, and the handlers ask again before they touch the segment.
bool CDlgAccessory::IsFrozen() const
{
    const CDS_ProjectParams* params = m_pHM ? m_pHM->GetpPrjParams() : nullptr;
    return params && params->IsFreezeHMCalc();
}

bool CDlgAccessory::OnInitDialog()
{
    if (!m_pPipe)
        return false;
    CDialogExt::OnInitDialog();
    // Kept before OnTypeChange runs below, since that widens the label for zeta and needs this
    // width to go back to.
    m_iValueLabelWidth = m_pValueLabel->width();
    // Captions by the segment's place.
    int group = 0, title = 22486;
    // Only the two distribution places depend on the return type; with type 1 the supply and
    // return sides get captions of their own, otherwise they share one pair.
    const bool returnMode = m_pHM && m_pHM->GetReturnType() == 1;
    switch (m_pPipe->GetLocation()) {
    case ePipePrim: group = 22957, title = 22512; break;
    case ePipeSec: title = 22513; break;
    case ePipeDistS: returnMode ? (group = 23619, title = 23620) : (group = 22956, title = 22511); break;
    case ePipeDistR: returnMode ? (group = 23621, title = 23622) : (group = 22956, title = 22511); break;
    default: break;
    }
    // Places without a group text, such as the secondary side, leave the box caption as it is.
    if (group)
        m_pPipeGroup->SetText(group, false);
    setWindowTitle(AccText(title));

    const std::pair<int, int> texts[] = {{1837, 22962}, {1719, 22487}, {IDC_STATIC_DPREF, 22489},
                                         {IDC_CHECK_CURRENTPIPE, 22963}, {1228, 23624}, {IDC_BUTTON_ADD, 22494},
                                         {IDC_BUTTON_MODIFY, 22495}, {IDC_BUTTON_REMOVE, 22496}, {IDOK, 21932},
                                         {IDCANCEL, 21933}};
    for (const auto& [control, text] : texts)
        if (QWidget* w = GetDlgItem(control))
            SetWndTextById(w, text);
    m_pInputGroup->SetText(22965, false);
    if (auto* type = findChild<QLabel*>(QStringLiteral("typeLabel")))
        type->setText(AccText(22964));
    m_pType->clear();
    for (const SAccessoryType& t : kAccessoryTypes)
        m_pType->addItem(AccText(t.textId), t.kind);
    // setCurrentIndex does not fire activated, so the handler is called by hand to bring the
    // fields in line with the first type.
    m_pType->setCurrentIndex(0);
    OnTypeChange();

    m_pCount->setRange(1, kMaxCount);
    m_pCount->setValue(1);
    const QFontMetrics metrics(m_pList->font());
    // Sample texts that set the column widths: each column is as wide as its sample in the list's
    // font plus 12 pixels.
    const char* widths[] = {"999", "MMMMMMMMMMMMMMMM", "Generic Steel Pipes; 15(1/2I); Eq length=500m", "5000mmH2O"};
    m_pList->setHeaderLabels({AccText(22498), AccText(22487), AccText(22497),
                              AccText(21711) + QStringLiteral(" (") + AccUnitName(PHYS_DIFFPRESS) + QStringLiteral(")")});
    for (int c = 0; c < 4; ++c) {
        m_pList->setColumnWidth(c, metrics.horizontalAdvance(QLatin1String(widths[c])) + 12);
        m_pList->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    }
    FillAccessoryList();
    if (IsFrozen())
        for (QPushButton* b : {m_pAdd, m_pModify, m_pRemove})
            b->hide();

    const CDB_Pipe* pipe = m_pPipe->GetpPipe();
    m_pSeriesInfo->setText(AccText(22958) + QStringLiteral(": ") + AccSeriesName(pipe));
    m_pSizeInfo->setText(AccText(22959) + QStringLiteral(": ") + (pipe ? pipe->GetName() : QString()));
    m_pFlowInfo->setText(AccText(22960) + QStringLiteral(": ") + AccWithUnit(PHYS_FLOW, m_pPipe->GetRealQ()));

    for (QWidget* w : std::initializer_list<QWidget*>{m_pCurrentPipe, m_pSeriesLabel, m_pSizeLabel, m_pSeries, m_pSize})
        w->hide();
    // The segment's own pipe is the starting choice for equivalent lengths; OnTypeChange withdraws
    // it when the segment has no pipe defined.
    m_pCurrentPipe->setChecked(true);
    m_bCurrentPipe = true;
    m_pModify->setEnabled(false);
    m_pRemove->setEnabled(false);
    return true;
}

int CDlgAccessory::SelectedKind() const { return m_pType->currentData().toInt(); }

// A kind that the combo does not offer, such as eSingDp, leaves the current choice unchanged.
void CDlgAccessory::SelectType(int kind)
{
    const int index = m_pType->findData(kind);
    if (index >= 0)
        m_pType->setCurrentIndex(index);
}

// Zero means "not entered", so Add stays disabled until the current type has its number. A
// reference point needs both: a flow with a Dp of 0 is not enough.
bool CDlgAccessory::HasInput() const
{
    switch (SelectedKind()) {
    case eSingRefPoint: return m_dQref > 0 && m_dDpref > 0;
    case eSingZeta: return m_dZeta > 0;
    case eSingPipeLength: return m_dLength > 0;
    case eSingKv: return m_dKv > 0;
    case eSingCv: return m_dCv > 0;
    default: return false;
    }
}

void CDlgAccessory::UpdateAddButton() { m_pAdd->setEnabled(HasInput()); }

// Resets the input half for the type now chosen in the combo. Callers that want to show an entry
// must set the type first and write the edits afterwards, because this clears them.
void CDlgAccessory::OnTypeChange()
{
    // Dropping the numbers of all types keeps a value typed for one type from being added under
    // another, and UpdateAddButton at the end switches Add off.
    m_dQref = m_dDpref = m_dKv = m_dCv = m_dZeta = m_dLength = 0;
    const int kind = SelectedKind();
    const bool ref = kind == eSingRefPoint, length = kind == eSingPipeLength;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pDpref, m_pDprefLabel, m_pDprefUnit})
        w->setVisible(ref);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pSeriesLabel, m_pSizeLabel, m_pCurrentPipe, m_pSeries, m_pSize})
        w->setVisible(length);
    // Only flow and length carry a unit; zeta, Kv and Cv are shown without one.
    m_pValueUnit->setVisible(ref || length);
    m_pDescription->setEnabled(true);
    // The zeta name is long: its label takes the type combo's width.
    m_pValueLabel->setMinimumWidth(kind == eSingZeta ? m_pType->sizeHint().width() : m_iValueLabelWidth);
    m_pDescription->clear();
    m_pValue->clear();
    m_pDpref->clear();
    switch (kind) {
    case eSingRefPoint:
        m_pValueLabel->setText(AccText(22488));
        m_pDprefLabel->setText(AccText(22489));
        m_pValueUnit->setText(AccUnitName(PHYS_FLOW));
        m_pDprefUnit->setText(AccUnitName(PHYS_DIFFPRESS));
        break;
    case eSingKv: m_pValueLabel->setText(AccText(22490)); break;
    case eSingCv: m_pValueLabel->setText(AccText(22491)); break;
    case eSingZeta: m_pValueLabel->setText(AccText(22492)); break;
    case eSingPipeLength:
        m_pValueLabel->setText(AccText(22966));
        m_pValueUnit->setText(AccUnitName(PHYS_LENGTH));
        // With no pipe to follow, the user has to pick one: the check goes off before the fills,
        // which would otherwise use the old choice.
        if (!m_pPipe || !m_pPipe->IsPipeDefined()) {
            m_bCurrentPipe = false;
            m_pCurrentPipe->setChecked(false);
            m_pCurrentPipe->setEnabled(false);
        }
        // The series comes first, since the size list is built from the selected series.
        FillPipeSeriesCombo();
        FillPipeSizeCombo();
        break;
    default: break;
    }
    UpdateAddButton();
}

// An empty edit returns true and leaves value as the caller set it. Callers start with -1, which
// no accepted reading can be, to tell "empty" from "0". Invalid text or a negative number shows a
// message, puts the focus back and returns false.
bool CDlgAccessory::ReadValueEdit(QLineEdit* edit, double& value)
{
    double read = 0;
    const int parsed = ReadDoubleWnd(edit, read);
    if (parsed == PARSE_EMPTY)
        return true;
    if (parsed == PARSE_INVALID || read < 0) {
        // The box takes the focus, which ends the editing again: one message per reading.
        m_bReading = true;
        AppServices().MessageBoxById(21468, MB_OK);
        edit->setFocus();
        m_bReading = false;
        return false;
    }
    value = read;
    return true;
}

// The argument value is the number's place in the entry, 1 for m_dValue1 and 2 for m_dValue2, and
// si is the number in SI units. A type without a known range passes. Otherwise the message gives
// both bounds in the user's units.
bool CDlgAccessory::IsInRange(QLineEdit* edit, int value, int quantity, double si)
{
    SingularityValueRange range;
    if (!GetSingularityValueRange(SelectedKind(), value, range) || range.Holds(si))
        return true;
    auto shown = [quantity](double v) {
        return quantity == PHYS_NODIM ? FormatDouble(v, 3, 0, true) : AccWithUnit(quantity, v);
    };
    m_bReading = true;
    // Without the application object the message appears without its bounds.
    if (QORApp)
        QORApp->MessageBoxById(kIdsOutOfRange, shown(range.dMin), shown(range.dMax), QString(), MB_OK);
    else
        AppServices().MessageBoxById(kIdsOutOfRange, MB_OK);
    edit->setFocus();
    m_bReading = false;
    return false;
}

// Reads, checks, stores and reformats the main value; it runs when editing ends and again from
// OnAdd and OnModify. False means the input must not be used. True alone does not mean there is a
// value, as an empty edit also passes, so the callers go on to ask HasInput.
bool CDlgAccessory::OnKillFocusValue()
{
    // The message box and setFocus can end the editing a second time while the first call is still
    // running; the nested call stops here instead of showing a second message.
    if (m_bReading)
        return false;
    double value = -1;
    if (!ReadValueEdit(m_pValue, value))
        return false;
    if (value < 0)
        return true;
    const int kind = SelectedKind();
    const int quantity = kind == eSingRefPoint ? PHYS_FLOW : kind == eSingPipeLength ? PHYS_LENGTH : PHYS_NODIM;
    // A reference point keeps its Dp as value 1 and its flow as value 2. This edit holds the flow
    // for that type, so it is checked against range 2, and OnKillFocusDpref checks range 1.
    if (!IsInRange(m_pValue, kind == eSingRefPoint ? 2 : 1, quantity, ConvertUserToSI(quantity, value)))
        return false;
    switch (kind) {
    case eSingRefPoint:
        m_dQref = ConvertUserToSI(PHYS_FLOW, value);
        m_pValue->setText(AccPlainPhys(PHYS_FLOW, m_dQref));
        break;
    case eSingZeta:
        m_dZeta = value;
        m_pValue->setText(FormatDouble(value, 3, 2, true));
        break;
    case eSingPipeLength:
        m_dLength = ConvertUserToSI(PHYS_LENGTH, value);
        m_pValue->setText(AccPlainPhys(PHYS_LENGTH, m_dLength));
        break;
    case eSingKv:
        m_dKv = value;
        m_pValue->setText(FormatDouble(value, 2, 0, true));
        break;
    case eSingCv:
        m_dCv = value;
        m_pValue->setText(FormatDouble(value, 2, 0, true));
        break;
    default: break;
    }
    UpdateAddButton();
    return true;
}

bool CDlgAccessory::OnKillFocusDpref()
{
    if (m_bReading)
        return false;
    double value = -1;
    if (!ReadValueEdit(m_pDpref, value))
        return false;
    if (value < 0)
        return true;
    if (!IsInRange(m_pDpref, 1, PHYS_DIFFPRESS, ConvertUserToSI(PHYS_DIFFPRESS, value)))
        return false;
    m_dDpref = ConvertUserToSI(PHYS_DIFFPRESS, value);
    m_pDpref->setText(AccPlainPhys(PHYS_DIFFPRESS, m_dDpref));
    UpdateAddButton();
    return true;
}

// True while the entry follows the segment's defined pipe: the combos then only display that pipe
// and cannot be changed.
bool CDlgAccessory::PipeCombosLocked() const { return m_bCurrentPipe && m_pPipe && m_pPipe->IsPipeDefined(); }

// Selects the segment's own series by name, or the first one when it is not listed. With another
// kind of catalogue database the list stays empty and the index becomes -1.
void CDlgAccessory::FillPipeSeriesCombo()
{
    CRankList list;
    if (auto* db = dynamic_cast<CKelDatabase*>(GetCatalogueDatabase()))
        db->GetPipeSerieList(&list, m_iPipeSeriesMode);
    FillComboBox(list, m_pSeries);
    m_pSeries->setEnabled(!PipeCombosLocked());
    const CDB_Pipe* pipe = m_pPipe ? m_pPipe->GetpPipe() : nullptr;
    const int index = pipe ? m_pSeries->findText(AccSeriesName(pipe)) : -1;
    m_pSeries->setCurrentIndex(index >= 0 ? index : (m_pSeries->count() ? 0 : -1));
}

// Lists the pipes of the selected series and preselects one: first row 0 if the user picks the
// pipe, then the segment's own size if this series has that name. Call it after every change of
// the series selection made in code.
void CDlgAccessory::FillPipeSizeCombo()
{
    if (m_pSeries->count() == 0)
        return;
    m_pSize->clear();
    if (auto* series = static_cast<CTable*>(GetItemData(m_pSeries, m_pSeries->currentIndex()))) {
        const CDataIndex& children = series->GetChildren();
        // Pointers go into the item data as CDB_Pipe* turned to void*, so OnPipeSizeChange must
        // cast back to exactly that type.
        for (int i = 0; i < children.GetCount(); ++i)
            if (auto* pipe = dynamic_cast<CDB_Pipe*>(children.At(i)))
                m_pSize->addItem(pipe->GetName(), QVariant::fromValue(static_cast<void*>(pipe)));
    }
    const bool locked = PipeCombosLocked();
    m_pSeries->setEnabled(!locked);
    m_pSize->setEnabled(!locked);
    if (!m_bCurrentPipe && m_pSize->count())
        m_pSize->setCurrentIndex(0);
    if (const CDB_Pipe* pipe = m_pPipe ? m_pPipe->GetpPipe() : nullptr)
        if (const int index = m_pSize->findText(pipe->GetName()); index >= 0)
            m_pSize->setCurrentIndex(index);
    // The index was set in code, so m_ChosenPipe has to be brought up to date here.
    OnPipeSizeChange();
}

void CDlgAccessory::OnPipeSizeChange()
{
    const auto* pipe = m_pSize->currentIndex() >= 0 ? static_cast<CDB_Pipe*>(GetItemData(m_pSize, m_pSize->currentIndex())) : nullptr;
    // No selected size gives an empty reference, which must not linger as the pipe of an earlier
    // series.
    m_ChosenPipe = pipe ? pipe->GetIDPtr() : IDPTR();
}

void CDlgAccessory::OnPipeSeriesChange() { FillPipeSizeCombo(); }

void CDlgAccessory::OnUseCurrentPipe()
{
    // The flag is set before the fills because they lock or release the combos by it.
    m_bCurrentPipe = m_pCurrentPipe->isChecked();
    FillPipeSeriesCombo();
    FillPipeSizeCombo();
}

// Builds the text of the value column. For a reference point, value 1 is the Dp and value 2 the
// flow, the same order in which OnAdd stores them.
QString CDlgAccessory::ValueText(const CPipeSingularity& entry) const
{
    switch (entry.m_eInputKind) {
    case eSingDp: return AccText(22501) + AccPlainPhys(PHYS_DIFFPRESS, entry.m_dValue1) + AccUnitName(PHYS_DIFFPRESS);
    case eSingKv: return AccText(22502) + FormatDouble(entry.m_dValue1, 2, 0, true);
    case eSingCv: return AccText(22503) + FormatDouble(entry.m_dValue1, 2, 0, true);
    case eSingZeta: return AccText(22504) + FormatDouble(entry.m_dValue1, 3, 2, true);
    case eSingRefPoint:
        return AccText(22505) + AccWithUnit(PHYS_DIFFPRESS, entry.m_dValue1) + QStringLiteral("; ") + AccText(22506)
            + AccWithUnit(PHYS_FLOW, entry.m_dValue2);
    case eSingPipeLength: {
        // An equivalent length without a pipe of its own is shown with the segment's current pipe,
        // so its text changes when the segment's pipe does.
        const auto* pipe = dynamic_cast<const CDB_Pipe*>(entry.GetIDPtr().MP);
        if (!pipe)
            pipe = m_pPipe->GetpPipe();
        return AccSeriesName(pipe) + QStringLiteral("; ") + (pipe ? pipe->GetName() : QString()) + QStringLiteral("; ")
            + AccText(22961) + AccWithUnit(PHYS_LENGTH, entry.m_dValue1);
    }
    default: return QString();
    }
}

// Rebuilds all rows from the segment and drops the selection. The old items are deleted, so item
// pointers taken before this call are dead afterwards. The input edits are left alone, which
// OnModify relies on.
void CDlgAccessory::FillAccessoryList()
{
    m_pList->clear();
    std::vector<CPipeSingularity> entries;
    m_pPipe->GetSingularities(entries, false);
    unsigned number = 0;
    for (const CPipeSingularity& entry : entries) {
        // Key 0 marks the connection entry. It is shown without a value text and cannot be
        // modified or removed here; with no singularity chosen for it, it gets no row.
        const bool connection = entry.m_nKey == 0;
        if (connection && (entry.m_SingularityIDPtr.ID.isEmpty() || entry.m_SingularityIDPtr.ID == QLatin1String("SINGUL_NONE")))
            continue;
        auto* item = new QTreeWidgetItem(m_pList);
        // Counts the shown rows only. If the connection is skipped, the first user entry still
        // gets number 1, whatever its key is.
        item->setText(0, QString::number(++number));
        QString description = entry.GetDescription();
        if (connection)
            FormatStringById1(description, 23623, m_pPipe->FormatConnectionSingularity(false));
        item->setText(1, description);
        item->setText(2, connection ? QString() : ValueText(entry));
        item->setText(3, AccPlainPhys(PHYS_DIFFPRESS, m_pPipe->GetOneSingularityDp(&entry)));
        // The key, not the row number, identifies the entry in OnClickList, OnModify and OnRemove.
        item->setData(0, Qt::UserRole, int(entry.m_nKey));
        for (int c = 0; c < 4; ++c)
            item->setTextAlignment(c, Qt::AlignCenter);
    }
    const double total = m_pPipe->GetSingularityDp(true);
    m_pTotal->setText(total > 0 ? AccText(22493) + u' ' + AccWithUnit(PHYS_DIFFPRESS, total) : QString());
    m_iSelectedRow = -1;
}

// Loads the clicked entry into the input half. A row of -1, or an entry the segment no longer
// finds, only disables Modify and Remove.
void CDlgAccessory::OnClickList(int row)
{
    QTreeWidgetItem* item = row >= 0 ? m_pList->topLevelItem(row) : nullptr;
    m_iSelectedRow = item ? row : -1;
    CPipeSingularity entry;
    if (!item || !m_pPipe->FindSingularity(item->data(0, Qt::UserRole).toInt(), &entry)) {
        m_pModify->setEnabled(false);
        m_pRemove->setEnabled(false);
        return;
    }
    if (entry.m_nKey == 0) {
        m_pDescription->clear();
        m_pModify->setEnabled(false);
        m_pRemove->setEnabled(false);
        return;
    }
    m_pDescription->setEnabled(true);
    m_pModify->setEnabled(true);
    m_pRemove->setEnabled(true);
    SelectType(entry.m_eInputKind);
    if (entry.m_eInputKind == eSingPipeLength) {
        // The current-pipe choice first, so that the fills select the entry's pipe.
        const CDB_Pipe* own = m_pPipe->GetpPipe();
        const IDPTR ref = entry.GetIDPtr();
        // An entry follows the segment if it has no reference or if its reference names the
        // segment's own pipe.
        m_bCurrentPipe = ref.ID.isEmpty() || (own && ref.ID == own->GetID());
        m_pCurrentPipe->setChecked(m_bCurrentPipe);
    }
    // Clears the edits and numbers, so the entry's texts must be written after it. The stored
    // numbers stay 0 until an edit is read, which OnModify does itself.
    OnTypeChange();
    switch (entry.m_eInputKind) {
    case eSingKv:
    case eSingCv:
    case eSingZeta: m_pValue->setText(FormatDouble(entry.m_dValue1, 3, 2, true)); break;
    case eSingRefPoint:
        m_pValue->setText(AccPlainPhys(PHYS_FLOW, entry.m_dValue2));
        m_pDpref->setText(AccPlainPhys(PHYS_DIFFPRESS, entry.m_dValue1));
        break;
    case eSingPipeLength: {
        if (const auto* pipe = dynamic_cast<const CDB_Pipe*>(entry.GetIDPtr().MP)) {
            if (const int s = m_pSeries->findText(AccSeriesName(pipe)); s >= 0) {
                m_pSeries->setCurrentIndex(s);
                // Refills the sizes for the entry's series; this preselects by the segment's size,
                // and the lookup below then replaces that with the entry's own size.
                FillPipeSizeCombo();
            }
            if (const int p = m_pSize->findText(pipe->GetName()); p >= 0) {
                m_pSize->setCurrentIndex(p);
                OnPipeSizeChange();
            }
        }
        m_pValue->setText(AccPlainPhys(PHYS_LENGTH, entry.m_dValue1));
        break;
    }
    default: break;
    }
    m_pDescription->setText(entry.GetDescription());
}

void CDlgAccessory::OnAdd()
{
    if (IsFrozen())
        return;
    const QString description = m_pDescription->text();
    const int count = std::clamp(m_pCount->value(), 1, kMaxCount);
    const int kind = SelectedKind();
    // The edits are read again rather than trusting the last focus change, since OnModify may come
    // here with texts that OnClickList wrote and nobody edited.
    if (!OnKillFocusValue() || (kind == eSingRefPoint && !OnKillFocusDpref()) || !HasInput())
        return;
    // The count makes separate entries: a Kv of 10 with a count of 3 adds three entries of Kv 10,
    // each with its own row.
    for (int i = 0; i < count; ++i) {
        switch (kind) {
        case eSingRefPoint: m_pPipe->AddSingularity(description, kind, m_dDpref, m_dQref); break;
        case eSingZeta: m_pPipe->AddSingularity(description, kind, m_dZeta, 0); break;
        case eSingKv: m_pPipe->AddSingularity(description, kind, m_dKv, 0); break;
        case eSingCv: m_pPipe->AddSingularity(description, kind, m_dCv, 0); break;
        // The empty reference makes the entry follow the segment's pipe.
        case eSingPipeLength: m_pPipe->AddSingularityInput(m_bCurrentPipe ? IDPTR() : m_ChosenPipe, description, m_dLength); break;
        default: break;
        }
    }
    FillAccessoryList();
}

// Replaces the selected entry by removing it and adding the input as a new one through OnAdd.
void CDlgAccessory::OnModify()
{
    QTreeWidgetItem* item = m_iSelectedRow >= 0 ? m_pList->topLevelItem(m_iSelectedRow) : nullptr;
    if (!item || IsFrozen())
        return;
    // Checked before the removal: OnAdd would turn back on bad input, and the old entry would
    // already be gone.
    if (!OnKillFocusValue() || (SelectedKind() == eSingRefPoint && !OnKillFocusDpref()) || !HasInput())
        return;
    // Copied out now because the refill below deletes the item.
    const int key = item->data(0, Qt::UserRole).toInt();
    CPipeSingularity entry;
    if (key == 0 || !m_pPipe->FindSingularity(key, &entry))
        return;
    m_pPipe->RemoveSingularity(key);
    FillAccessoryList();
    OnAdd();
    // OnAdd's refill has reset m_iSelectedRow to -1, so a row carrying the old key is looked up
    // and selected again.
    for (int row = 0; row < m_pList->topLevelItemCount(); ++row)
        if (m_pList->topLevelItem(row)->data(0, Qt::UserRole).toInt() == key) {
            m_pList->setCurrentItem(m_pList->topLevelItem(row));
            m_pList->topLevelItem(row)->setSelected(true);
            m_iSelectedRow = row;
        }
}

void CDlgAccessory::OnRemove()
{
    QTreeWidgetItem* item = m_iSelectedRow >= 0 ? m_pList->topLevelItem(m_iSelectedRow) : nullptr;
    if (!item || IsFrozen())
        return;
    const int key = item->data(0, Qt::UserRole).toInt();
    // The connection entry is left in place; the list is refilled in either case.
    if (key != 0)
        m_pPipe->RemoveSingularity(key);
    FillAccessoryList();
    m_pModify->setEnabled(false);
    m_pRemove->setEnabled(false);
}

void CDlgAccessory::OnOkButton()
{
    // Enter in another control does not close the dialog.
    if (!m_pOk->hasFocus())
        return;
    // The segment already holds the edits, so OK only has to report whether it differs from the
    // backup.
    if (m_pChanged)
        *m_pChanged = m_pBackup && !m_pPipe->IsEqual(m_pBackup.get());
    done(QDialog::Accepted);
}

// Undoes the edits made since Prepare by copying the backup over the live segment. It ends through
// done() and not reject(), which leads back here.
void CDlgAccessory::OnCancelButton()
{
    if (m_pBackup && m_pPipe)
        m_pBackup->CopyTo(m_pPipe, true);
    done(QDialog::Rejected);
}

// Escape and the window's close button arrive at QDialog::reject, so this override makes them
// restore the segment just like the Cancel button.
void CDlgAccessory::reject() { OnCancelButton(); }

bool CDlgAccessory::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_pList->viewport() && e->type() == QEvent::MouseButtonRelease) {
        // The event comes from the viewport, so its position is already in the coordinates that
        // itemAt expects. The release is used, when the tree has already handled the press, and
        // the event is passed on to the base afterwards.
        QTreeWidgetItem* item = m_pList->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        OnClickList(item ? m_pList->indexOfTopLevelItem(item) : -1);
    }
    return CDialogExt::eventFilter(watched, e);
}
