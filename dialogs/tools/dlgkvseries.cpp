/*
 * Adds up flow resistances connected in series: the user describes one element at a time and the
 * dialog shows the valve coefficient, Kv or Cv, of the whole chain. A page takes the element as
 * flow with pressure drop, as a coefficient, or as a zeta with a diameter, and each edit writes
 * its number to a member of its page. CurrentElement turns the page in front into a Kv and a
 * description, which ShowCurrentKv previews and the add button puts in the list. The list itself
 * is the data store: ComputeTotal reads the coefficients back from its texts, and
 * RecalcNomCondItems reads flow and pressure drop back from the descriptions when the fluid may
 * have changed.
 */
#include "dialogs/tools/dlgkvseries.h"

#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/units.h"
#include "app/quorraapp.h"
#include "dialogs/tools/dlgwaterchar.h"
#include "platform/ui/winmessage.h"
#include "project/defaultqueries.h"
#include "project/waterchar.h"
#include "ui/extcombobox.h"
#include "ui/listfill.h"
#include "ui/numedit.h"
#include "ui/rcimagemanager.h"
#include "ui/xgroupbox.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
// A list item packs the tab it came from and its running number into one int: kind 2 with number 5
// is 2 * 65536 + 5 = 131077, from which / 65536 gives 2 and & 0xFFFF gives 5.
constexpr int kKindShift = 65536;
constexpr int kValueRole = Qt::UserRole;
// The reference shown before the user's last edit, to restore an emptied label.
constexpr int kLabelRole = Qt::UserRole + 1;

QColor KvSeriesPageColour()
{
    // The constant has red in its lowest byte, the reverse of the usual RGB notation: 0xFF8000
    // means red 0, green 128, blue 255.
    const unsigned bgr = CDlgKvSeriesPage::kPageColour;
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QString KvSeriesText(int id) { return AppServices().LoadLocalizedString(id); }

// Four significant digits, trailing zeros removed: the numbers of the list and the totals.
QString KvSeriesNumber(double x) { return QString(FormatDouble(x, 4, 0, true)); }

// "%s" of the pattern replaced in order.
QString KvSeriesFill(QString pattern, const QStringList& values)
{
    // Values beyond the number of placeholders are dropped, and placeholders without a value stay
    // in the text. Each search starts at the beginning again, so a value must not contain "%s"
    // itself.
    for (const QString& v : values) {
        const qsizetype at = pattern.indexOf(QStringLiteral("%s"));
        if (at < 0)
            break;
        pattern.replace(at, 2, v);
    }
    return pattern;
}

// A value and its unit as the descriptions write it.
QString KvSeriesWithUnit(int quantity, double si)
{
    // The blank between number and unit is part of the format: KvSeriesField cuts the text there
    // when it reads the number back.
    return KvSeriesNumber(ConvertSIToUser(quantity, si)) + u' ' + CreateUnitDB().GetDefaultUnitName(quantity);
}

// The number of a description field "name=value unit": the text after the first "=" up to the
// first blank, in the user's unit of quantity; false when it is no number.
bool KvSeriesField(const QString& field, int quantity, double& si)
{
    // Without a "=" indexOf gives -1, so mid(0) takes the whole field. "q=1.5 m3/h" becomes "1.5
    // m3/h" here and "1.5" after the cut at the blank.
    QString value = field.mid(field.indexOf(u'=') + 1);
    const qsizetype blank = value.indexOf(u' ');
    if (blank >= 0)
        value.truncate(blank);
    double v = 0;
    if (ParseDouble(value, v) != PARSE_VALID)
        return false;
    // Written on success only; after a false return the caller's variable is as it was.
    si = ConvertUserToSI(quantity, v);
    return true;
}

// The fluid of the open project, still owned by it. Null when there is no project, no PARAM_WC
// entry or an entry of another type, so callers need their own fallback.
const CWaterChar* KvSeriesFluid()
{
    CDataBase* project = GetProjectDatabase();
    const auto* wc = project ? dynamic_cast<CDS_WaterCharacteristic*>(project->Get(QStringLiteral("PARAM_WC")).MP)
                             : nullptr;
    return wc ? wc->GetpWC() : nullptr;
}

// A group box with its content laid out inside.
QGridLayout* KvSeriesBoxContent(CXGroupBox* box)
{
    auto* inner = new QGridLayout(box);
    inner->setContentsMargins(10, 22, 10, 8);
    return inner;
}
} // namespace

// ---- Pages ----------------------------------------------------------------------------------

CDlgKvSeriesPage::CDlgKvSeriesPage(int dialogId, CDlgKvSeries* owner, QWidget* parent)
    : CDialogExt(dialogId, parent, false), m_pOwner(owner)
{
    // A dialog is a window of its own by default; with plain widget flags it sits inside the
    // stacked widget as a page.
    setWindowFlags(Qt::Widget);
    SetBackgroundColor(KvSeriesPageColour());
}

CDlgKvSeriesPage::~CDlgKvSeriesPage() = default;

// Ties an edit to the double that receives its number. With a quantity the member holds SI; with
// -1 it holds the number exactly as typed. The member must live as long as the page, since its
// address is kept.
void CDlgKvSeriesPage::BindValueEdit(QLineEdit* edit, double* member, int quantity)
{
    m_Bindings.push_back({edit, member, quantity});
    // The lambda gets its own copy: a reference into m_Bindings would dangle once a later
    // push_back moves the elements.
    const Binding b = m_Bindings.back();
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, b] { OnEnChange(b); });
}

void CDlgKvSeriesPage::OnEnChange(const Binding& b)
{
    // Only typing counts. Text set or cleared by code while the edit lacks the focus leaves the
    // member alone, so such code has to reset the member itself where that matters.
    if (!b.edit->hasFocus())
        return;
    double value = 0;
    const int parsed = ReadDoubleWnd(b.edit, value);
    if (parsed == PARSE_INVALID) {
        // The start of a number that is not yet readable is left standing without a message; the
        // member and the Kv shown keep their last state until the next key.
        if (IsPartialNumber(b.edit->text()))
            return;
        AppServices().MessageBoxById(21468, MB_OK, 0);
        // clear() emits textChanged and may enter this handler again; the member is set to zero
        // after it, whatever the nested call stored.
        b.edit->clear();
        *b.member = 0.0;
    } else {
        *b.member = parsed == PARSE_VALID && b.quantity >= 0 ? ConvertUserToSI(b.quantity, value) : value;
    }
    m_pOwner->ShowCurrentKv();
}

// Range check and tidying wait until the edit is left, so they do not disturb typing. A negative
// number has already reached the member by then, but CurrentElement accepts only values above zero
// and so gives no Kv for it.
void CDlgKvSeriesPage::OnKillFocus(const Binding& b)
{
    double value = 0;
    if (ReadDoubleWnd(b.edit, value) == PARSE_VALID) {
        if (value < 0.0) {
            AppServices().MessageBoxById(21468, MB_OK, 0);
            b.edit->setFocus();
            b.edit->selectAll();
        } else {
            // The text is only reformatted: with the signals blocked the member keeps the number
            // as typed, not the rounded one.
            const QSignalBlocker quiet(b.edit);
            b.edit->setText(QString(FormatDouble(value, 4, 1, false)));
        }
    }
    m_pOwner->ShowCurrentKv();
}

// Only watches: the event is passed on in every case, because the edit needs its own FocusOut
// handling, such as hiding the cursor.
bool CDlgKvSeriesPage::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut)
        for (const Binding& b : m_Bindings)
            if (b.edit == watched)
                OnKillFocus(b);
    return CDialogExt::eventFilter(watched, e);
}

void CDlgKvSeriesPage::keyPressEvent(QKeyEvent* e)
{
    // The page is a dialog too, and the base class could close it on such a key, leaving an empty
    // place under the tabs. Accepting the event also stops it from travelling up to the outer
    // dialog.
    if (IsDialogClosingKey(e)) {
        e->accept();
        return;
    }
    CDialogExt::keyPressEvent(e);
}

// The fluid labels and the button are created as children of m_pFluidGroup. Members are
// initialised in the order of their declaration, so the group has to be declared before them in
// the class.
CDlgKvSeriesTabNomCond::CDlgKvSeriesTabNomCond(CDlgKvSeries* owner, QWidget* parent)
    : CDlgKvSeriesPage(806, owner, parent), m_pFlow(new QLineEdit(this)), m_pDp(new QLineEdit(this)),
      m_pFlowUnit(new QLabel(this)), m_pDpUnit(new QLabel(this)), m_pFluidGroup(new CXGroupBox(this, 1032)),
      m_pFluid1(new QLabel(m_pFluidGroup)), m_pFluid2(new QLabel(m_pFluidGroup)),
      m_pFluidButton(new QPushButton(m_pFluidGroup))
{
    auto* flowLabel = new QLabel(KvSeriesText(21911), this);
    auto* dpLabel = new QLabel(KvSeriesText(21912), this);
    SetDlgCtrlID(flowLabel, 1369);
    SetDlgCtrlID(dpLabel, 1456);
    SetDlgCtrlID(m_pFlow, 1038);
    SetDlgCtrlID(m_pDp, 1039);
    SetDlgCtrlID(m_pFlowUnit, 1040);
    SetDlgCtrlID(m_pDpUnit, 1043);
    SetDlgCtrlID(m_pFluid1, 1153);
    SetDlgCtrlID(m_pFluid2, 1155);
    SetDlgCtrlID(m_pFluidButton, 1074);
    // Otherwise Qt could make this the button that Enter presses while the user types in an edit.
    m_pFluidButton->setAutoDefault(false);
    m_pFluidButton->setFixedSize(28, 28);
    m_pFluidGroup->SetBackgroundColor(KvSeriesPageColour());
    auto* grid = new QGridLayout;
    grid->addWidget(flowLabel, 0, 0);
    grid->addWidget(m_pFlow, 0, 1);
    grid->addWidget(m_pFlowUnit, 0, 2);
    grid->addWidget(dpLabel, 1, 0);
    grid->addWidget(m_pDp, 1, 1);
    grid->addWidget(m_pDpUnit, 1, 2);
    QGridLayout* fluid = KvSeriesBoxContent(m_pFluidGroup);
    fluid->addWidget(m_pFluid1, 0, 0);
    fluid->addWidget(m_pFluid2, 1, 0);
    fluid->addWidget(m_pFluidButton, 0, 1, 2, 1);
    fluid->setColumnStretch(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_pFluidGroup);
    layout->addStretch(1);
    // Both edits are bound with their quantity, so m_dQ and m_dDp are in SI units whatever units
    // the user works with.
    BindValueEdit(m_pFlow, &m_dQ, PHYS_FLOW);
    BindValueEdit(m_pDp, &m_dDp, PHYS_DIFFPRESS);
    connect(m_pFluidButton, &QPushButton::clicked, this, [this] { OnBnClickedModifyWater(); });
}

// Empties the texts only. As the edits normally lack the focus here, m_dQ and m_dDp may still hold
// the previous numbers; HasBothTexts is what keeps those out of CurrentElement.
void CDlgKvSeriesTabNomCond::OnActivate()
{
    m_pFlow->clear();
    m_pDp->clear();
    m_pOwner->ShowCurrentKv();
}

bool CDlgKvSeriesTabNomCond::HasBothTexts() const { return !m_pFlow->text().isEmpty() && !m_pDp->text().isEmpty(); }

void CDlgKvSeriesTabNomCond::ShowFluidLines()
{
    // Without a fluid both strings stay empty and the labels go blank.
    QString line1, line2;
    if (const CWaterChar* wc = KvSeriesFluid())
        wc->BuildWaterStrings(line1, line2);
    m_pFluid1->setText(line1);
    m_pFluid2->setText(line2);
}

void CDlgKvSeriesTabNomCond::OnBnClickedModifyWater()
{
    CDlgWaterChar dialog(this);
    // The result is not looked at: lines, list and total are brought up to date after a cancel
    // too. This has to follow Display, because the density is read from the project anew.
    dialog.Display(nullptr, CDlgWaterChar::kSelectionFluid);
    ShowFluidLines();
    m_pOwner->RecalcNomCondItems();
}

CDlgKvSeriesTabKvCv::CDlgKvSeriesTabKvCv(CDlgKvSeries* owner, QWidget* parent)
    : CDlgKvSeriesPage(805, owner, parent), m_pLabel(new QLabel(KvSeriesText(21910), this)),
      m_pCoefficient(new QLineEdit(this))
{
    SetDlgCtrlID(m_pLabel, 1379);
    SetDlgCtrlID(m_pCoefficient, 1047);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_pLabel, 0, 0);
    grid->addWidget(m_pCoefficient, 0, 1);
    grid->setRowStretch(1, 1);
    // No quantity: the same number is a Kv or a Cv depending on the tab, and only CurrentElement,
    // which knows the tab, converts it.
    BindValueEdit(m_pCoefficient, &m_dCoefficient, -1);
}

// One page serves both the Kv and the Cv tab. The number is reset on every change, since a 10 left
// over from one tab would silently mean another coefficient on the other.
void CDlgKvSeriesTabKvCv::OnActivate(bool cv)
{
    m_dCoefficient = 0.0;
    m_pCoefficient->clear();
    m_pLabel->setText(KvSeriesText(cv ? 21544 : 21543));
    m_pOwner->ShowCurrentKv();
}

CDlgKvSeriesTabDzeta::CDlgKvSeriesTabDzeta(CDlgKvSeries* owner, QWidget* parent)
    : CDlgKvSeriesPage(804, owner, parent), m_pZeta(new QLineEdit(this)),
      m_pTyped(new QCheckBox(KvSeriesText(21907), this)), m_pDiameter(new QLineEdit(this)),
      m_pDiameterUnit(new QLabel(this)), m_pPipeGroup(new CXGroupBox(this, 1031)),
      m_pSeries(new CExtComboBox(m_pPipeGroup)), m_pSizes(new CExtComboBox(m_pPipeGroup))
{
    auto* zetaLabel = new QLabel(KvSeriesText(21906), this);
    auto* seriesLabel = new QLabel(KvSeriesText(21908), m_pPipeGroup);
    auto* sizeLabel = new QLabel(KvSeriesText(21909), m_pPipeGroup);
    SetDlgCtrlID(zetaLabel, 1469);
    SetDlgCtrlID(m_pZeta, 1062);
    SetDlgCtrlID(m_pTyped, 1195);
    SetDlgCtrlID(m_pDiameter, 1205);
    SetDlgCtrlID(m_pDiameterUnit, 1057);
    SetDlgCtrlID(seriesLabel, 1400);
    SetDlgCtrlID(m_pSeries, 1067);
    SetDlgCtrlID(sizeLabel, 1403);
    SetDlgCtrlID(m_pSizes, 1065);
    m_pPipeGroup->SetBackgroundColor(KvSeriesPageColour());
    auto* grid = new QGridLayout;
    grid->addWidget(zetaLabel, 0, 0);
    grid->addWidget(m_pZeta, 0, 1);
    grid->addWidget(m_pTyped, 1, 0);
    grid->addWidget(m_pDiameter, 1, 1);
    grid->addWidget(m_pDiameterUnit, 1, 2);
    QGridLayout* pipes = KvSeriesBoxContent(m_pPipeGroup);
    pipes->addWidget(seriesLabel, 0, 0);
    pipes->addWidget(m_pSeries, 0, 1);
    pipes->addWidget(sizeLabel, 1, 0);
    pipes->addWidget(m_pSizes, 1, 1);
    pipes->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_pPipeGroup);
    layout->addStretch(1);
    BindValueEdit(m_pZeta, &m_dZeta, -1);
    // Bound without a quantity, so m_dDiameter stays in the user's unit and GetDiameter converts
    // it on each call. Binding it with PHYS_DIAMETER would convert twice.
    BindValueEdit(m_pDiameter, &m_dDiameter, -1);
    // clicked, unlike toggled, is not emitted by setChecked, so SetDiameterMode can set the box
    // without calling itself. The same holds for activated below: filling the lists by code does
    // not trigger it.
    connect(m_pTyped, &QCheckBox::clicked, this, [this](bool on) { SetDiameterMode(on); });
    connect(m_pSeries, &QComboBox::activated, this, [this] { FillPipeSizes(); });
    connect(m_pSizes, &QComboBox::activated, this, [this] { OnCbnSelChangePipeSize(); });
}

void CDlgKvSeriesTabDzeta::OnActivate()
{
    // Set to zero here because clear() on an edit without the focus does not reach the members.
    m_dZeta = 0.0;
    m_dDiameter = 0.0;
    m_pZeta->clear();
    m_pDiameter->clear();
    m_pOwner->ShowCurrentKv();
}

void CDlgKvSeriesTabDzeta::SetDiameterMode(bool typed)
{
    // Set before anything else: OnCbnSelChangePipeSize asks GetDiameter, which looks at this box
    // to choose between the typed number and the pipe.
    m_pTyped->setChecked(typed);
    m_pDiameter->setEnabled(typed);
    m_pSeries->setEnabled(!typed);
    m_pSizes->setEnabled(!typed);
    if (typed) {
        m_pDiameter->clear();
        m_pDiameter->setFocus();
    } else {
        OnCbnSelChangePipeSize();
    }
}

// The diameter in SI units from whichever source is active: with mm as the user's unit a typed 20
// gives 0.02 m. -1 means that no pipe is selected, and 0 that nothing was typed; CurrentElement
// refuses both.
double CDlgKvSeriesTabDzeta::GetDiameter() const
{
    if (m_pTyped->isChecked())
        return ConvertUserToSI(PHYS_DIAMETER, m_dDiameter);
    const auto* pipe = dynamic_cast<const CDB_Pipe*>(static_cast<CData*>(GetItemData(m_pSizes, m_pSizes->currentIndex())));
    return pipe ? pipe->GetDi() : -1.0;
}

// Selecting the first series by code does not fill the sizes, so FillPipeSizes has to be called
// afterwards.
void CDlgKvSeriesTabDzeta::FillPipeSeries()
{
    CRankList list;
    if (CDefaultProductQueries* queries = GetDefaultProductQueries())
        queries->GetPipeSerieList(&list, 0);
    m_pSeries->clear();
    FillComboBox(list, m_pSeries);
    m_pSeries->setCurrentIndex(m_pSeries->count() ? 0 : -1);
}

void CDlgKvSeriesTabDzeta::FillPipeSizes()
{
    m_pSizes->clear();
    // The combo entries only point to catalogue objects and own none. With no series selected the
    // cast gives null and the size list stays empty.
    auto* series = dynamic_cast<CTable*>(static_cast<CData*>(GetItemData(m_pSeries, m_pSeries->currentIndex())));
    if (series)
        for (IDPTR id = series->GetFirst(QStringLiteral("CDB_Pipe")); id.MP; id = series->GetNext())
            if (auto* pipe = dynamic_cast<CDB_Pipe*>(id.MP))
                m_pSizes->addItem(pipe->GetName(), QVariant::fromValue<void*>(pipe));
    m_pSizes->setCurrentIndex(m_pSizes->count() ? 0 : -1);
    // Called directly, because setCurrentIndex does not emit activated.
    OnCbnSelChangePipeSize();
}

void CDlgKvSeriesTabDzeta::OnCbnSelChangePipeSize()
{
    const double d = GetDiameter();
    if (d < 0.0)
        return;
    // The edit merely displays the pipe's inner diameter here. m_dDiameter is not touched, as
    // GetDiameter takes the value from the pipe while the box is unchecked.
    const QSignalBlocker quiet(m_pDiameter);
    m_pDiameter->setText(QString(FormatDouble(ConvertSIToUser(PHYS_DIAMETER, d), 4, 1, false)));
    m_pOwner->ShowCurrentKv();
}

// ---- The dialog -----------------------------------------------------------------------------

CDlgKvSeries::CDlgKvSeries(QWidget* parent)
    : CDialogExt(kTemplate, parent), m_pFrom(new QLabel(this)), m_pTab(new QTabBar(this)),
      m_pPages(new QStackedWidget(this)), m_pNomCond(new CDlgKvSeriesTabNomCond(this, m_pPages)),
      m_pKvCv(new CDlgKvSeriesTabKvCv(this, m_pPages)), m_pDzeta(new CDlgKvSeriesTabDzeta(this, m_pPages)),
      m_pList(new QTreeWidget(this)), m_pCurrentLabel(new QLabel(this)), m_pCurrent(new QLineEdit(this)),
      m_pTotalLabel(new QLabel(this)), m_pTotal(new QLabel(this)), m_pAdd(new QPushButton(this)),
      m_pRemove(new QPushButton(this)), m_pPrint(new QPushButton(this)), m_pQuit(new QPushButton(this))
{
    SetDlgCtrlID(m_pFrom, IDC_STATIC_FROM);
    SetDlgCtrlID(m_pTab, IDC_TAB);
    SetDlgCtrlID(m_pList, IDC_LIST);
    SetDlgCtrlID(m_pCurrentLabel, IDC_STATIC_CURRENT);
    SetDlgCtrlID(m_pCurrent, IDC_EDIT_CURRENT);
    SetDlgCtrlID(m_pTotalLabel, IDC_STATIC_TOTALLABEL);
    SetDlgCtrlID(m_pTotal, IDC_STATIC_TOTAL);
    SetDlgCtrlID(m_pAdd, IDC_BUTTON_ADD);
    SetDlgCtrlID(m_pRemove, IDC_BUTTON_REMOVE);
    SetDlgCtrlID(m_pPrint, IDC_BUTTON_PRINT);
    SetDlgCtrlID(m_pQuit, IDOK);
    // Three pages for four tabs. ShowPage picks a page by its pointer, so their order in the stack
    // need not match the tabs.
    for (QWidget* page : {static_cast<QWidget*>(m_pNomCond), static_cast<QWidget*>(m_pKvCv), static_cast<QWidget*>(m_pDzeta)})
        m_pPages->addWidget(page);
    m_pCurrent->setReadOnly(true);
    // All four tabs in view: the bar asks for its full width.
    m_pTab->setUsesScrollButtons(false);
    m_pPrint->hide();
    m_pAdd->setAutoDefault(false);
    m_pRemove->setAutoDefault(false);
    // Enter may press this button from another widget of the dialog; accept() sorts those cases
    // out by looking at the focus.
    m_pQuit->setDefault(true);
    m_pList->setColumnCount(3);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_pList->header()->setSectionsClickable(false);
    m_pList->setColumnWidth(0, 40);
    m_pList->setColumnWidth(1, 160);
    m_pList->setColumnWidth(2, 56);

    BuildLayout();

    connect(m_pTab, &QTabBar::currentChanged, this, [this] { OnTcnSelChangeTab(); });
    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnBnClickedAdd(); });
    connect(m_pRemove, &QPushButton::clicked, this, [this] { OnBnClickedRemove(); });
    connect(m_pQuit, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_pRemove->setEnabled(!m_pList->selectedItems().isEmpty()); });
    // Guards the reference in column 0. After "3" is renamed to "Valve", "Valve" is stored, and
    // emptying the cell later brings it back. The changes made inside emit itemChanged again, but
    // the nested call soon writes a value equal to the stored one, which emits nothing and ends
    // the chain.
    connect(m_pList, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem* item, int column) {
        // An emptied reference keeps the one it had.
        if (column != 0)
            return;
        if (item->text(0).isEmpty())
            item->setText(0, item->data(0, kLabelRole).toString());
        else
            item->setData(0, kLabelRole, item->text(0));
    });
}

void CDlgKvSeries::BuildLayout()
{
    auto* left = new QVBoxLayout;
    left->addWidget(m_pFrom);
    left->addWidget(m_pTab);
    left->addWidget(m_pPages, 1);
    auto* current = new QHBoxLayout;
    current->addWidget(m_pCurrentLabel);
    current->addWidget(m_pCurrent);
    left->addLayout(current);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(m_pAdd);
    middle->addWidget(m_pRemove);
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_pList, 1);
    auto* total = new QHBoxLayout;
    total->addWidget(m_pTotalLabel);
    total->addWidget(m_pTotal, 1);
    right->addLayout(total);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(middle);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Hidden by the constructor, so the layout reserves no room for it.
    buttons->addWidget(m_pPrint);
    buttons->addWidget(m_pQuit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(700, 340);
}

// Hidden while still whole: the focus leaving a page's edit asks the dialog for the current Kv.
CDlgKvSeries::~CDlgKvSeries() { hide(); }

int CDlgKvSeries::Display() { return exec(); }

void CDlgKvSeries::showEvent(QShowEvent* e)
{
    // Texts, tabs and pipe lists are filled at the first show; the flag in OnInitDialog turns
    // later calls into no-ops, so showing the dialog again keeps the list.
    OnInitDialog();
    CDialogExt::showEvent(e);
}

// Index 0 of the valve coefficient units counts as Kv, every other one as Cv.
bool CDlgKvSeries::IsCvUnit() { return CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0; }

// Uses unit 1 of the valve coefficient whatever unit the user has chosen, because the Cv tab takes
// a Cv in either case. With an offset of 0 and a factor of 0.865, for instance, a Cv of 10 gives a
// Kv of 8.65.
double CDlgKvSeries::KvOfCv(double cv)
{
    const UnitDesc& unit = CreateUnitDB().GetUnit(PHYS_VALVCOEFF, 1);
    return (cv + unit.GetOffset()) * unit.GetFactor();
}

double CDlgKvSeries::SelectionDensity() const
{
    const CWaterChar* wc = KvSeriesFluid();
    // Without a project fluid the density is taken as 1000 kg/m3, that of water.
    return wc ? wc->GetDens() : 1000.0;
}

bool CDlgKvSeries::OnInitDialog()
{
    if (m_bInitialized)
        return true;
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    setWindowTitle(KvSeriesText(21791));
    m_pFrom->setText(KvSeriesText(21792));
    m_pPrint->setText(KvSeriesText(21796));
    m_pAdd->setText(KvSeriesText(21794));
    m_pRemove->setText(KvSeriesText(21795));
    m_pQuit->setText(KvSeriesText(21797));
    m_pRemove->setEnabled(false);
    {
        // Inserting the first tab makes it current and would run OnTcnSelChangeTab half way
        // through the set-up; it is called once on purpose further down.
        const QSignalBlocker quiet(m_pTab);
        // Each tab goes in at position 0 and pushes the others right, so they end up as 21537,
        // 21538, 21539, 21540. The switches over currentIndex() rely on this order.
        for (int id : {21540, 21539, 21538, 21537})
            m_pTab->insertTab(0, KvSeriesText(id));
        m_pTab->setCurrentIndex(0);
    }
    const bool cv = IsCvUnit();
    m_pList->setHeaderLabels({KvSeriesText(21541), KvSeriesText(21542), KvSeriesText(cv ? 21539 : 21538)});
    for (int c = 0; c < 3; ++c)
        m_pList->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    m_pTotalLabel->setText(KvSeriesText(cv ? 21549 : 21548));
    m_pCurrentLabel->setText(KvSeriesText(cv ? 21557 : 21556));
    m_pNomCond->m_pDpUnit->setText(CreateUnitDB().GetDefaultUnitName(PHYS_DIFFPRESS));
    m_pNomCond->m_pFlowUnit->setText(CreateUnitDB().GetDefaultUnitName(PHYS_FLOW));
    m_pDzeta->m_pDiameterUnit->setText(CreateUnitDB().GetDefaultUnitName(PHYS_DIAMETER));
    // Icons are optional: without the manager or a list the controls simply have none.
    if (CRCImageManager* images = GetRCImageManager()) {
        if (const CImageList* list = images->GetImageList(3)) {
            m_pNomCond->m_pFluidGroup->SetImageListIcon(list, 10);
            m_pDzeta->m_pPipeGroup->SetImageListIcon(list, 6);
        }
        if (const CImageList* list = images->GetImageList(0))
            m_pNomCond->m_pFluidButton->setIcon(list->GetIcon(27));
    }
    m_pNomCond->ShowFluidLines();
    // The order counts: the sizes depend on the selected series, and SetDiameterMode(true) comes
    // last because it clears the diameter that filling the sizes has just written.
    m_pDzeta->FillPipeSeries();
    m_pDzeta->FillPipeSizes();
    m_pDzeta->SetDiameterMode(true);
    OnTcnSelChangeTab();
    // Arial 16 px, semi-bold, for the total and its label.
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(16);
    big.setWeight(QFont::DemiBold);
    big.setStyleHint(QFont::SansSerif);
    m_pTotal->setFont(big);
    m_pTotalLabel->setFont(big);
    ComputeTotal();
    return true;
}

// Entering a tab starts a new element: OnActivate drops what was typed on that page before and
// refreshes the preview. The tab bar already reports the new index by then, so CurrentElement
// reads the right page. An index of -1 falls to the flow page.
void CDlgKvSeries::OnTcnSelChangeTab()
{
    QWidget* page = m_pNomCond;
    switch (m_pTab->currentIndex()) {
    case eKv:
    case eCv:
        m_pKvCv->OnActivate(m_pTab->currentIndex() == eCv);
        page = m_pKvCv;
        break;
    case eZeta:
        m_pDzeta->OnActivate();
        page = m_pDzeta;
        break;
    default:
        m_pNomCond->OnActivate();
        break;
    }
    ShowPage(page);
}

void CDlgKvSeries::ShowPage(QWidget* page) { m_pPages->setCurrentWidget(page); }

// Gives the Kv and the description of the element on the current tab. False while an input is
// missing or not above zero; kv and description are then not written. The negated comparisons also
// refuse NaN.
bool CDlgKvSeries::CurrentElement(double& kv, QString& description) const
{
    switch (m_pTab->currentIndex()) {
    case eKv:
    case eCv: {
        const double c = m_pKvCv->GetCoefficient();
        if (!(c > 0.0))
            return false;
        const bool cv = m_pTab->currentIndex() == eCv;
        // From here on the coefficient is a Kv whichever tab it came from; only the description
        // repeats the number as typed.
        kv = cv ? KvOfCv(c) : c;
        description = KvSeriesText(cv ? 21539 : 21538) + u'=' + KvSeriesNumber(c);
        return true;
    }
    case eZeta: {
        const double zeta = m_pDzeta->GetZeta();
        const double d = m_pDzeta->GetDiameter();
        if (!(zeta > 0.0) || !(d > 0.0))
            return false;
        kv = CalcKvFromZeta(zeta, d);
        description = KvSeriesFill(KvSeriesText(21547), {KvSeriesNumber(zeta), KvSeriesWithUnit(PHYS_DIAMETER, d)});
        return true;
    }
    default: {
        const double q = m_pNomCond->GetQ();
        const double dp = m_pNomCond->GetDp();
        if (!m_pNomCond->HasBothTexts() || !(q > 0.0) || !(dp > 0.0))
            return false;
        kv = CalcKvFromQDp(q, dp, SelectionDensity());
        // RecalcNomCondItems reads this text back, so string 21545 must keep the form "name=value
        // unit;name=value unit" with the flow first, in every language.
        description = KvSeriesFill(KvSeriesText(21545), {KvSeriesWithUnit(PHYS_FLOW, q), KvSeriesWithUnit(PHYS_DIFFPRESS, dp)});
        return true;
    }
    }
}

void CDlgKvSeries::ShowCurrentKv()
{
    // Cleared first, so an incomplete entry shows an empty field instead of the coefficient of the
    // previous one.
    m_pCurrent->clear();
    double kv = 0;
    QString description;
    if (CurrentElement(kv, description))
        m_pCurrent->setText(KvSeriesNumber(ConvertSIToUser(PHYS_VALVCOEFF, kv)));
}

void CDlgKvSeries::OnBnClickedAdd()
{
    double kv = 0;
    QString description;
    if (!CurrentElement(kv, description))
        return;
    int number = 1;
    // Counts on from the last item rather than from the length of the list: with 1, 2, 3 and the 2
    // removed, the next is 4, where the length would give a second 3. The number comes from the
    // item's data, as the visible reference can be edited.
    if (const int n = m_pList->topLevelItemCount())
        number = (m_pList->topLevelItem(n - 1)->data(0, kValueRole).toInt() & 0xFFFF) + 1;
    const int kind = m_pTab->currentIndex() < 0 ? 0 : m_pTab->currentIndex();
    auto* item = new QTreeWidgetItem({QString::number(number), description,
                                      KvSeriesNumber(ConvertSIToUser(PHYS_VALVCOEFF, kv))});
    // Holds back itemChanged and itemSelectionChanged until the item is complete and selected. The
    // remove button therefore misses the selection and is enabled by hand at the end.
    const QSignalBlocker quiet(m_pList);
    item->setData(0, kValueRole, kind * kKindShift + number);
    item->setData(0, kLabelRole, item->text(0));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    for (int c = 0; c < 3; ++c)
        item->setTextAlignment(c, Qt::AlignCenter);
    m_pList->addTopLevelItem(item);
    ComputeTotal();
    m_pList->clearSelection();
    item->setSelected(true);
    m_pList->setCurrentItem(item);
    m_pList->scrollToItem(item);
    m_pRemove->setEnabled(true);
}

void CDlgKvSeries::OnBnClickedRemove()
{
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty())
        return;
    const int type = MB_YESNO | MB_ICONQUESTION;
    int answer = 0;
    // A single item is named in the question by its reference, which needs the application object;
    // without it the same string is shown unfilled. Several items share a general question.
    if (selected.size() != 1)
        answer = AppServices().MessageBoxById(21555, type, 0);
    else if (QORApp)
        answer = QORApp->MessageBoxById(21550, selected.front()->text(0), type);
    else
        answer = AppServices().MessageBoxById(21550, type, 0);
    if (answer != IDYES)
        return;
    // Deleting a QTreeWidgetItem also takes it out of its tree. selectedItems() returned a
    // separate list of pointers, so the loop is not disturbed by that.
    qDeleteAll(selected);
    m_pRemove->setEnabled(false);
    ComputeTotal();
}

// In series the pressure drops add up at equal flow, so 1/Kv² adds up: Kv 3 and 4 give 1/9 + 1/16
// = 0.1736, and 1/sqrt(0.1736) = 2.4. The values are read from the third column, so the total
// rests on the four digits shown there.
void CDlgKvSeries::ComputeTotal()
{
    const int n = m_pList->topLevelItemCount();
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        double v = 0;
        ParseDouble(m_pList->topLevelItem(i)->text(2), v);
        // The column is in the user's unit. A Cv is brought back to Kv before summing, and the
        // result is converted again for display.
        if (IsCvUnit())
            v = ConvertUserToSI(PHYS_VALVCOEFF, v);
        sum += 1.0 / (v * v);
    }
    // An empty list has no total; the field is blanked rather than showing an infinite
    // coefficient.
    if (n == 0 || !(sum > 0.0)) {
        m_pTotal->clear();
        return;
    }
    m_pTotal->setText(KvSeriesNumber(ConvertSIToUser(PHYS_VALVCOEFF, 1.0 / std::sqrt(sum))));
}

// Recomputes the elements entered as flow and pressure drop, the only kind whose Kv depends on the
// fluid's density. Their inputs exist only as text: "q=1.5 m3/h; dp=10 kPa" is split at the
// semicolon and yields 1.5 and 10, each converted from the user's unit.
void CDlgKvSeries::RecalcNomCondItems()
{
    const double rho = SelectionDensity();
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        if (item->data(0, kValueRole).toInt() / kKindShift != eNomCond)
            continue;
        const QString text = item->text(1);
        const qsizetype semicolon = text.indexOf(u';');
        double q = 0, dp = 0;
        // An item whose description no longer splits into two readable numbers keeps the
        // coefficient it had.
        if (semicolon < 0 || !KvSeriesField(text.left(semicolon), PHYS_FLOW, q)
            || !KvSeriesField(text.mid(semicolon + 1).trimmed(), PHYS_DIFFPRESS, dp))
            continue;
        const QSignalBlocker quiet(m_pList);
        item->setText(2, KvSeriesNumber(ConvertSIToUser(PHYS_VALVCOEFF, CalcKvFromQDp(q, dp, rho))));
    }
    ComputeTotal();
    // The element still being typed depends on the density as well.
    ShowCurrentKv();
}

// Both a click on Quit and Enter through the default button arrive here; only with the focus on
// Quit does the dialog close. Code that wants to close it through accept() has to give Quit the
// focus first.
void CDlgKvSeries::accept()
{
    // Enter elsewhere than on Quit closes nothing.
    if (focusWidget() != m_pQuit)
        return;
    CDialogExt::accept();
}
