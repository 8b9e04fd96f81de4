/*
 * Sizes a radiator in two steps in a modeless window. Leaving an edit stores its value in SI units
 * in m_Results; the first step turns these inputs, a nominal condition and the valves' Kv values
 * into a minimum and a recommended power, the second turns the installed power into return
 * temperature and flow. The buttons follow that order: each step enables the next, and changing an
 * input empties the results that depend on it and disables what comes after. The owner is told by
 * posted messages and can fetch the numbers with GetResults.
 */
#include "dialogs/tools/dlgsizerad.h"

#include "app/quorraapp.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/cvkinds.h"
#include "catalogue/specialchar.h"
#include "catalogue/valves.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "dialogs/tools/dlgaddnc.h"
#include "dialogs/tools/toolfluid.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/mytooltipctrl.h"
#include "ui/numedit.h"
#include "ui/rcimagemanager.h"
#include "ui/xgroupbox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include <cmath>
#include <limits>

namespace {
constexpr int kSizeRadInvalid = 21468;
constexpr int kSizeRadTsTooLow = 22045;
constexpr int kSizeRadPinstTooLow = 22044;
constexpr int kSizeRadDTTooLarge = 22046;
constexpr int kSizeRadUnknown = 21497;
constexpr int kSizeRadDelete = 21550;
// The radiator exponent 1.3 taken on the geometric mean: the product of the two differences
// to the power 0.65, and its inverse 1 / 0.65.
constexpr double kSizeRadExponent = 0.65;
constexpr double kSizeRadInverse = 1.5384615384615383;
// The recommended power keeps at least a quarter of Ts - Ti as the radiator's difference.
constexpr double kSizeRadShare = 0.25;

QString SizeRadText(int id) { return AppServices().LoadLocalizedString(id); }

// One row of the window: the value control, its label and its unit label.
struct SizeRadRow {
    // The value control's ID is also the key under which BuildGroups files the edit and its unit
    // label.
    int control;
    int label;
    int labelText;
    int unit;
    int quantity;
    bool readOnly;
};
constexpr SizeRadRow kSizeRadRows[] = {
    {CDlgSizeRad::IDC_EDIT_PREQ, 1503, 21976, 1502, PHYS_POWER, false},
    {CDlgSizeRad::IDC_EDIT_TI, 1506, 21977, 1505, PHYS_TEMP, false},
    {CDlgSizeRad::IDC_EDIT_TS, 1509, 21978, 1508, PHYS_TEMP, false},
    {CDlgSizeRad::IDC_COMBO_NOMCOND, 1514, 21979, 1529, PHYS_TEMP, false},
    {CDlgSizeRad::IDC_EDIT_DTREQ, 1515, 21980, 1531, PHYS_DIFFTEMP, false},
    {CDlgSizeRad::IDC_EDIT_DTMIN, 1534, 21981, 1533, PHYS_DIFFTEMP, true},
    {CDlgSizeRad::IDC_EDIT_PMIN, 1512, 21982, 1511, PHYS_POWER, true},
    {CDlgSizeRad::IDC_EDIT_PREC, 1519, 21983, 1518, PHYS_POWER, true},
    {CDlgSizeRad::IDC_EDIT_PINST, 1522, 21984, 1521, PHYS_POWER, false},
    {CDlgSizeRad::IDC_EDIT_FLOW, 1369, 21985, 1524, PHYS_FLOW, true},
    {CDlgSizeRad::IDC_EDIT_TR, 1528, 21986, 1527, PHYS_TEMP, true},
};

// The rows of each group box: the inputs, the nominal powers, the installed power's results.
constexpr int kSizeRadGroupIds[3] = {1500, 1525, 1516};
constexpr int kSizeRadGroupIcons[3] = {15, 9, 8};
// Runs parallel to kSizeRadRows, so a new row needs its entry here at the same index. Rows 0 to 2
// go to the first box, 3 to 7 to the second and 8 to 10 to the third.
constexpr int kSizeRadGroupOf[] = {0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2};

// The picture 632 centred on white in a sunken frame.
class SizeRadPicture : public QWidget {
public:
    explicit SizeRadPicture(QWidget* parent) : QWidget(parent)
    {
        SetDlgCtrlID(this, CDlgSizeRad::IDC_PICTURE);
        setFixedSize(228, 164);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QRect r = rect().adjusted(3, 1, -1, -1);
        qDrawShadePanel(&p, r, palette(), true, 1);
        r.adjust(1, 1, -1, -1);
        p.fillRect(r, Qt::white);
        // When the picture cannot be loaded the frame and its white field are still drawn.
        const QPixmap picture = ProgramPicture(CDlgSizeRad::kPicture);
        if (!picture.isNull())
            p.drawPixmap(r.center() - QPoint(picture.width() / 2, picture.height() / 2), picture);
    }
};

// The largest and smallest of the positive values given, both 0 when none was given.
struct SizeRadRange {
    double low = std::numeric_limits<double>::max();
    double high = 0;
    bool any = false;
    // Zero counts as a value: after 0 and 0.9 the range is 0 to 0.9, not 0.9 to 0.9.
    void Add(double v)
    {
        any = true;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    void Get(double& lo, double& hi) const
    {
        // Without the flag an empty range would hand out the huge start value of low.
        lo = any ? low : 0.0;
        hi = any ? high : 0.0;
    }
};

// An empty filter ID lets every valve pass for that property.
bool SizeRadMatches(const QString& filter, const QString& ID) { return filter.isEmpty() || filter == ID; }

// Null when there is no database or no table of that name; the callers then skip their loop.
CTable* SizeRadTable(CDataBase* db, const char* name)
{
    return db ? dynamic_cast<CTable*>(db->Get(QString::fromLatin1(name)).MP) : nullptr;
}
} // namespace

CDlgSizeRad::CDlgSizeRad(QWidget* owner)
    : CDialogExt(kTemplate, nullptr), m_pOwner(owner), m_pCheckDp(new QCheckBox(this)),
      m_pNomCond(new CExtComboBox(this)), m_pPicture(new SizeRadPicture(this)),
      m_pGroups{new CXGroupBox(this, kSizeRadGroupIds[0]), new CXGroupBox(this, kSizeRadGroupIds[1]),
                new CXGroupBox(this, kSizeRadGroupIds[2])},
      m_pToolTip(new CMyToolTipCtrl(this))
{
    setModal(false);
    m_strSectionName = QStringLiteral("DialogRadiatorSize");
    SetDlgCtrlID(m_pCheckDp, IDC_CHECK_DP);
    SetDlgCtrlID(m_pNomCond, IDC_COMBO_NOMCOND);
    BuildLayout();
    const auto edit = [this](int id) { return GetpEdit(id); };
    // Each entry ties an edit to its quantity, its member of m_Results and the results a change
    // withdraws. It has to follow BuildLayout, which creates the edits, and its order counts:
    // OnInitDialog addresses Dp, Ti and Ts as entries 0, 2 and 3.
    m_Inputs = {
        {edit(IDC_EDIT_DP), PHYS_DIFFPRESS, &sSizeRadResults::Dp, Withdraw::Power},
        {edit(IDC_EDIT_PREQ), PHYS_POWER, &sSizeRadResults::Preq, Withdraw::Power},
        {edit(IDC_EDIT_TI), PHYS_TEMP, &sSizeRadResults::Ti, Withdraw::Power},
        {edit(IDC_EDIT_TS), PHYS_TEMP, &sSizeRadResults::Ts, Withdraw::Power},
        {edit(IDC_EDIT_DTREQ), PHYS_DIFFTEMP, &sSizeRadResults::dTreq, Withdraw::PowerKeepDT},
        {edit(IDC_EDIT_PINST), PHYS_POWER, &sSizeRadResults::Pinst, Withdraw::Flow},
    };
    for (const Input& in : m_Inputs) {
        in.edit->installEventFilter(this);
        // The handler captures its own copy of the entry and so does not depend on where m_Inputs
        // keeps its elements.
        const Input copy = in;
        connect(in.edit, &QLineEdit::textChanged, this, [this, copy] { OnEnChange(copy); });
    }
    connect(m_pCheckDp, &QCheckBox::clicked, this, [this] { OnBnClickedDpKnown(); });
    connect(m_pNomCond, &QComboBox::activated, this, [this] { OnCbnSelChangeNomCond(); });
    connect(GetpButton(IDC_BUTTON_CALCPOWER), &QPushButton::clicked, this, [this] { OnBnClickedCalcPower(); });
    connect(GetpButton(IDC_BUTTON_CALCFLOW), &QPushButton::clicked, this, [this] { OnBnClickedCalcFlow(); });
    connect(GetpButton(IDC_BUTTON_COPY), &QPushButton::clicked, this, [this] { OnBnClickedCopyToSelection(); });
    connect(GetpButton(IDC_BUTTON_ADDNC), &QPushButton::clicked, this, [this] { OnBnClickedAddNomCond(); });
    connect(GetpButton(IDC_BUTTON_DELETENC), &QPushButton::clicked, this, [this] { OnBnClickedDeleteNomCond(); });
    connect(GetpButton(IDC_BUTTON_CLOSE), &QPushButton::clicked, this, [this] { OnBnClickedClose(); });
}

CDlgSizeRad::~CDlgSizeRad() = default;

QPushButton* CDlgSizeRad::AddButton(int id, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    SetDlgCtrlID(b, id);
    b->setAutoDefault(false);
    // Registered by ID, because GetpButton finds the buttons through this list alone.
    m_Buttons.emplace_back(id, b);
    return b;
}

void CDlgSizeRad::BuildGroups()
{
    QGridLayout* grids[3];
    for (int g = 0; g < 3; ++g) {
        grids[g] = new QGridLayout(m_pGroups[g]);
        grids[g]->setContentsMargins(10, 22, 10, 8);
        grids[g]->setColumnStretch(1, 1);
    }
    // The available Dp heads the inputs with its check box as label.
    auto* dp = new QLineEdit(m_pGroups[0]);
    SetDlgCtrlID(dp, IDC_EDIT_DP);
    auto* dpUnit = new QLabel(m_pGroups[0]);
    SetDlgCtrlID(dpUnit, IDC_STATIC_DPUNIT);
    // The check box was created as a child of the dialog and moves into the group here; the combo
    // gets the same treatment below.
    m_pCheckDp->setParent(m_pGroups[0]);
    m_Edits.emplace_back(IDC_EDIT_DP, dp);
    m_Units.emplace_back(IDC_EDIT_DP, dpUnit);
    grids[0]->addWidget(m_pCheckDp, 0, 0);
    grids[0]->addWidget(dp, 0, 1);
    grids[0]->addWidget(dpUnit, 0, 2);
    // The next free grid row of each box. The first starts at 1 because the Dp line already holds
    // row 0.
    int rows[3] = {1, 0, 0};
    for (size_t i = 0; i < std::size(kSizeRadRows); ++i) {
        const SizeRadRow& r = kSizeRadRows[i];
        const int g = kSizeRadGroupOf[i];
        CXGroupBox* box = m_pGroups[g];
        auto* label = new QLabel(box);
        SetDlgCtrlID(label, r.label);
        auto* unit = new QLabel(box);
        SetDlgCtrlID(unit, r.unit);
        QWidget* control = nullptr;
        if (r.control == IDC_COMBO_NOMCOND) {
            m_pNomCond->setParent(box);
            control = m_pNomCond;
        } else {
            auto* e = new QLineEdit(box);
            SetDlgCtrlID(e, r.control);
            e->setReadOnly(r.readOnly);
            m_Edits.emplace_back(r.control, e);
            control = e;
        }
        m_Units.emplace_back(r.control, unit);
        const int row = rows[g]++;
        grids[g]->addWidget(label, row, 0);
        grids[g]->addWidget(control, row, 1);
        grids[g]->addWidget(unit, row, 2);
        if (r.control == IDC_COMBO_NOMCOND) {
            grids[g]->addWidget(AddButton(IDC_BUTTON_ADDNC, box), row, 3);
            grids[g]->addWidget(AddButton(IDC_BUTTON_DELETENC, box), row, 4);
        }
    }
    // rows[1] is 5 by now, so the button lands in row 4 beside the recommended power. The flow
    // button stands beside the installed power, and the copy button in the last row beside the
    // return temperature.
    grids[1]->addWidget(AddButton(IDC_BUTTON_CALCPOWER, m_pGroups[1]), rows[1] - 1, 3);
    grids[2]->addWidget(AddButton(IDC_BUTTON_CALCFLOW, m_pGroups[2]), 0, 3);
    grids[2]->addWidget(AddButton(IDC_BUTTON_COPY, m_pGroups[2]), rows[2] - 1, 3);
    // Reaches only the buttons made so far; Summary and Close are added later by BuildLayout and
    // keep their natural size.
    for (const auto& [id, b] : m_Buttons)
        b->setFixedSize(28, 28);
}

void CDlgSizeRad::BuildLayout()
{
    BuildGroups();
    auto* summary = AddButton(IDC_BUTTON_SUMMARY, this);
    summary->hide();
    auto* close = AddButton(IDC_BUTTON_CLOSE, this);
    close->setDefault(true);
    auto* left = new QVBoxLayout;
    for (CXGroupBox* box : m_pGroups)
        left->addWidget(box);
    auto* right = new QVBoxLayout;
    right->addWidget(m_pPicture);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(summary);
    buttons->addWidget(close);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
}

// Null for an ID that has no edit, such as the nominal condition's combo.
QLineEdit* CDlgSizeRad::GetpEdit(int id) const
{
    for (const auto& [i, e] : m_Edits)
        if (i == id)
            return e;
    return nullptr;
}

QPushButton* CDlgSizeRad::GetpButton(int id) const
{
    for (const auto& [i, b] : m_Buttons)
        if (i == id)
            return b;
    return nullptr;
}

// The key is the ID of the value control, not that of the unit label itself.
QString CDlgSizeRad::GetUnitText(int editId) const
{
    for (const auto& [i, l] : m_Units)
        if (i == editId)
            return l->text();
    return QString();
}

bool CDlgSizeRad::CreateModeless()
{
    // The database and the empty results must be in place before show(), since the first showEvent
    // runs OnInitDialog, which reads the one and fills the other.
    m_pProjectDB = GetProjectDatabase();
    m_Results = sSizeRadResults();
    m_bCreated = true;
    show();
    return true;
}

void CDlgSizeRad::SetSelectionFilter(const sSizeRadFilter* filter)
{
    if (!filter)
        return;
    // Copied, so the caller's filter need not outlive the call. A null pointer leaves an earlier
    // filter in force.
    m_Filter = *filter;
    m_bFilter = true;
}

void CDlgSizeRad::GetResults(sSizeRadResults* destination) const
{
    if (destination)
        *destination = m_Results;
}

void CDlgSizeRad::showEvent(QShowEvent* e)
{
    // The window is set up at its first show; m_bInitialized makes later shows leave its contents
    // alone.
    OnInitDialog();
    CDialogExt::showEvent(e);
}

void CDlgSizeRad::resizeEvent(QResizeEvent* e) { QDialog::resizeEvent(e); }

bool CDlgSizeRad::OnInitDialog()
{
    if (m_bInitialized)
        return true;
    m_pUserDB = GetUserDatabase();
    SetTexts();
    SetIcons();
    ClearAllResults();
    m_pCheckDp->setChecked(true);
    // setChecked does not emit clicked, so the flag is set here by hand.
    m_Results.DpKnown = true;
    const auto* tech = m_pProjectDB ? CKelDatastruct::GetpTechParams(m_pProjectDB) : nullptr;
    if (tech) {
        using TP = CDS_TechnicalParameter;
        const QSignalBlocker q1(GetpEdit(IDC_EDIT_DP)), q2(GetpEdit(IDC_EDIT_TI)), q3(GetpEdit(IDC_EDIT_TS));
        GetpEdit(IDC_EDIT_DP)->setText(FormatDouble(ConvertSIToUser(PHYS_DIFFPRESS, tech->GetValue(TP::eTrvDefDpTot)), 3, 0, true));
        GetpEdit(IDC_EDIT_TI)->setText(FormatDouble(ConvertSIToUser(PHYS_TEMP, tech->GetValue(TP::eTrvDefRoomT)), 2, 1, false));
        GetpEdit(IDC_EDIT_TS)->setText(FormatDouble(ConvertSIToUser(PHYS_TEMP, tech->GetValue(TP::eTrvDefSupplyT)), 2, 1, false));
    }
    // Reads Dp, Ti and Ts back from their edits, so m_Results holds the rounded values the user
    // sees and not the unrounded project values. Without project parameters the edits are empty
    // and the values become 0.
    for (int i : {0, 2, 3})
        OnKillFocus(m_Inputs[size_t(i)]);
    adjustSize();
    CDialogExt::OnInitDialog();
    m_pSelectedNC = nullptr;
    // Comes after adjustSize; FillNomCondCombo widens the window itself when the conditions need
    // more room.
    FillNomCondCombo(QString());
    m_bInitialized = true;
    return true;
}

void CDlgSizeRad::SetTexts()
{
    SetTitleById(21975);
    m_pCheckDp->setText(SizeRadText(21989));
    for (const SizeRadRow& r : kSizeRadRows)
        SetDlgItemTextById(r.label, r.labelText);
    SetWndTextById(GetpButton(IDC_BUTTON_SUMMARY), 21987);
    SetWndTextById(GetpButton(IDC_BUTTON_CLOSE), 21988);
    const CUnitDatabase& units = CreateUnitDB();
    for (const auto& [id, label] : m_Units) {
        // The Dp unit label has no row in kSizeRadRows, so the search finds nothing for it and
        // this start value stands.
        int quantity = PHYS_DIFFPRESS;
        for (const SizeRadRow& r : kSizeRadRows)
            if (r.control == id)
                quantity = r.quantity;
        label->setText(units.GetDefaultUnitName(quantity));
    }
    const std::pair<int, int> tips[] = {{IDC_BUTTON_CALCPOWER, 21995}, {IDC_BUTTON_CALCFLOW, 21996},
                                        {IDC_BUTTON_COPY, 21997},      {IDC_BUTTON_ADDNC, 21998},
                                        {IDC_BUTTON_DELETENC, 21999}};
    for (const auto& [id, text] : tips)
        m_pToolTip->AddToolForWindow(GetpButton(id), SizeRadText(text));
}

void CDlgSizeRad::SetIcons()
{
    CRCImageManager* images = GetRCImageManager();
    if (!images)
        return;
    if (const CImageList* list = images->GetImageList(3))
        for (int g = 0; g < 3; ++g)
            m_pGroups[g]->SetImageListIcon(list, kSizeRadGroupIcons[g]);
    if (const CImageList* list = images->GetImageList(0)) {
        const std::pair<int, int> icons[] = {{IDC_BUTTON_ADDNC, 19}, {IDC_BUTTON_DELETENC, 28},
                                             {IDC_BUTTON_CALCPOWER, 16}, {IDC_BUTTON_CALCFLOW, 17},
                                             {IDC_BUTTON_COPY, 18}};
        for (const auto& [id, icon] : icons)
            GetpButton(id)->setIcon(list->GetIcon(icon));
    }
}

// ---- Nominal conditions ---------------------------------------------------------------------

QString CDlgSizeRad::FormatNomCond(const CDB_RadNomCond& condition)
{
    // Supply, return and room temperature in this order, in the user's unit: 75, 65 and 20 degrees
    // read 75/65/20.
    QStringList parts;
    for (int i = 0; i < 3; ++i)
        parts.append(FormatDouble(ConvertSIToUser(PHYS_TEMP, condition.GetNomTemp(i)), 2, 0, true));
    return parts.join(u'/');
}

void CDlgSizeRad::FillNomCondCombo(const QString& ID)
{
    m_pNomCond->clear();
    QString remembered;
    if (CTable* table = SizeRadTable(m_pUserDB, "RADNOMCOND_TAB"))
        for (const IDPTR* p = &table->GetFirst(QStringLiteral("CDB_RadNomCond")); p->MP; p = &table->GetNext()) {
            auto* c = static_cast<CDB_RadNomCond*>(p->MP);
            const QString text = FormatNomCond(*c);
            m_pNomCond->addItem(text, QVariant::fromValue<void*>(c));
            // The text is kept instead of the index, because the sorting below moves the items.
            if (!ID.isEmpty() && c->GetID() == ID)
                remembered = text;
        }
    // A sorted list, as the user reads it.
    m_pNomCond->model()->sort(0);
    // findText gives -1 for a text that is not there, which the max below turns into the first
    // item; an empty list gets no selection.
    const int at = remembered.isEmpty() ? 0 : m_pNomCond->findText(remembered);
    m_pNomCond->setCurrentIndex(m_pNomCond->count() ? std::max(0, at) : -1);
    // setCurrentIndex does not emit activated, so the selection is taken over by a direct call.
    OnCbnSelChangeNomCond();
    WidenToConditions();
}

void CDlgSizeRad::WidenToConditions()
{
    // The window was sized before the list was filled (and a condition added later may be wider
    // than those before): it grows so that the combo shows its longest condition whole.
    for (CXGroupBox* box : m_pGroups)
        box->updateGeometry();
    if (layout())
        layout()->activate();
    // expandedTo takes the larger value in each direction, so a window the user has enlarged does
    // not shrink.
    const QSize wanted = size().expandedTo(sizeHint());
    if (wanted != size())
        resize(wanted);
}

void CDlgSizeRad::OnCbnSelChangeNomCond()
{
    const int at = m_pNomCond->currentIndex();
    m_pSelectedNC = at >= 0 ? static_cast<const CDB_RadNomCond*>(m_pNomCond->itemData(at).value<void*>()) : nullptr;
    // Only conditions whose m_bFlag is 0 can be deleted; OnBnClickedDeleteNomCond tests the same
    // again before it acts.
    GetpButton(IDC_BUTTON_DELETENC)->setEnabled(m_pSelectedNC && m_pSelectedNC->m_bFlag == 0);
    if (m_pSelectedNC) {
        m_Results.TsN = m_pSelectedNC->GetNomTemp(0);
        m_Results.TrN = m_pSelectedNC->GetNomTemp(1);
        m_Results.TiN = m_pSelectedNC->GetNomTemp(2);
    }
    // Both steps use the nominal temperatures, so a new condition empties the results of both.
    // Typed inputs such as the installed power stay in their edits.
    for (int id : {IDC_EDIT_FLOW, IDC_EDIT_TR, IDC_EDIT_PMIN, IDC_EDIT_PREC, IDC_EDIT_DTREQ, IDC_EDIT_DTMIN}) {
        const QSignalBlocker quiet(GetpEdit(id));
        GetpEdit(id)->clear();
    }
    EnableSteps(true, false, false);
}

void CDlgSizeRad::OnBnClickedAddNomCond()
{
    CDlgAddNC dialog(this);
    // The new condition's ID is passed on so that it is selected after the refill. A cancelled
    // dialog leaves the list and the results alone.
    if (dialog.Display() == QDialog::Accepted)
        FillNomCondCombo(dialog.GetNomCondID());
}

void CDlgSizeRad::OnBnClickedDeleteNomCond()
{
    if (!m_pSelectedNC || m_pSelectedNC->m_bFlag != 0)
        return;
    const QString text = FormatNomCond(*m_pSelectedNC);
    const int type = MB_YESNO | MB_ICONQUESTION;
    const int answer = QORApp ? QORApp->MessageBoxById(kSizeRadDelete, text, type)
                              : AppServices().MessageBoxById(kSizeRadDelete, type, 0);
    if (answer != IDYES)
        return;
    CTable* table = SizeRadTable(m_pUserDB, "RADNOMCOND_TAB");
    // The reference is looked up while the selected object can still be asked for its ID; the
    // pointer is dropped before the object is deleted.
    IDPTR ref = m_pUserDB ? m_pUserDB->Get(m_pSelectedNC->GetID()) : IDPTR();
    m_pSelectedNC = nullptr;
    if (table && ref.MP) {
        // Out of the table first, then deleted, so the table does not list an object that is gone.
        table->Remove(ref);
        m_pUserDB->DeleteObject(ref, false);
        m_pUserDB->Modified();
    }
    // Refills even when nothing was removed, because m_pSelectedNC was cleared above and needs a
    // selection again.
    FillNomCondCombo(QString());
}

// ---- Inputs ---------------------------------------------------------------------------------

const CDlgSizeRad::Input* CDlgSizeRad::InputOf(const QObject* edit) const
{
    for (const Input& in : m_Inputs)
        if (in.edit == edit)
            return &in;
    return nullptr;
}

bool CDlgSizeRad::eventFilter(QObject* watched, QEvent* e)
{
    // A message box or another window taking the activation is not the user leaving the edit;
    // nor is the focus moving back while a value is refused (each would refuse again).
    if (e->type() == QEvent::FocusOut && !m_bRefusing) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            if (const Input* in = InputOf(watched))
                OnKillFocus(*in);
    }
    return CDialogExt::eventFilter(watched, e);
}

// The flag covers both the message box and the return of the focus, since each can make an edit
// lose the focus. The text is selected afterwards, so the next key typed replaces the refused
// value.
void CDlgSizeRad::Refuse(int textId, QLineEdit* edit)
{
    m_bRefusing = true;
    AppServices().MessageBoxById(textId, MB_OK | MB_ICONWARNING, 0);
    edit->setFocus();
    edit->selectAll();
    m_bRefusing = false;
}

void CDlgSizeRad::OnKillFocus(const Input& in)
{
    // The Dp edit says "Unknown" while the check box is clear: nothing to read.
    if (in.member == &sSizeRadResults::Dp && !m_Results.DpKnown)
        return;
    double typed = 0;
    const int parsed = ReadDoubleWnd(in.edit, typed);
    if (parsed == PARSE_EMPTY) {
        // An empty edit is stored as 0, which the calculations take as not given; it is no error
        // and brings no message.
        m_Results.*in.member = 0;
        return;
    }
    if (parsed != PARSE_VALID || typed < 0.0) {
        // The old installed power must not survive a refused entry: with 0 the flow step returns
        // at once.
        if (in.member == &sSizeRadResults::Pinst)
            m_Results.Pinst = 0;
        Refuse(kSizeRadInvalid, in.edit);
        return;
    }
    const double si = ConvertUserToSI(in.quantity, typed);
    // Compared in SI units: a value that reads back equal to the stored one keeps the results.
    if (si != m_Results.*in.member) {
        switch (in.withdraw) {
        case Withdraw::Power: ClearPowerResults(true); break;
        // The required difference is the edit being left here, so it keeps its text; a change of
        // the other power inputs empties it as well.
        case Withdraw::PowerKeepDT: ClearPowerResults(false); break;
        case Withdraw::Flow: ClearFlowResults(); break;
        }
    }
    m_Results.*in.member = si;
}

void CDlgSizeRad::OnEnChange(const Input& in)
{
    // Acts only on typing. Text set by the code while the focus is elsewhere is no change of
    // input.
    if (!in.edit->hasFocus())
        return;
    // Typing Ts empties flow, return temperature, both powers and both differences. Typing the
    // required difference does the same but spares its own edit, which would otherwise wipe itself
    // at each key. Typing the installed power empties only flow and return temperature.
    std::vector<int> emptied = {IDC_EDIT_FLOW, IDC_EDIT_TR};
    if (in.withdraw != Withdraw::Flow)
        emptied.insert(emptied.end(), {IDC_EDIT_PMIN, IDC_EDIT_PREC, IDC_EDIT_DTMIN});
    if (in.withdraw == Withdraw::Power)
        emptied.push_back(IDC_EDIT_DTREQ);
    for (int id : emptied) {
        const QSignalBlocker quiet(GetpEdit(id));
        GetpEdit(id)->clear();
    }
    // The first step's results do not depend on the installed power, so the flow button stays
    // enabled while that is typed.
    EnableSteps(true, in.withdraw == Withdraw::Flow, false);
}

void CDlgSizeRad::OnBnClickedDpKnown()
{
    for (int id : {IDC_EDIT_FLOW, IDC_EDIT_TR, IDC_EDIT_PMIN, IDC_EDIT_PREC, IDC_EDIT_DTREQ, IDC_EDIT_DTMIN}) {
        const QSignalBlocker quiet(GetpEdit(id));
        GetpEdit(id)->clear();
    }
    EnableSteps(true, false, false);
    m_Results.DpKnown = m_pCheckDp->isChecked();
    QLineEdit* dp = GetpEdit(IDC_EDIT_DP);
    const QSignalBlocker quiet(dp);
    // While the pressure is unknown the edit shows a word instead of a number, so it is locked and
    // its unit label hidden.
    dp->setReadOnly(!m_Results.DpKnown);
    dp->setText(m_Results.DpKnown ? QString() : SizeRadText(kSizeRadUnknown));
    for (const auto& [id, label] : m_Units)
        if (id == IDC_EDIT_DP)
            label->setVisible(m_Results.DpKnown);
}

// ---- Results --------------------------------------------------------------------------------

void CDlgSizeRad::EnableSteps(bool power, bool flow, bool copy)
{
    // Without a nominal condition there is nothing to size against.
    GetpButton(IDC_BUTTON_CALCPOWER)->setEnabled(power && m_pSelectedNC);
    GetpButton(IDC_BUTTON_CALCFLOW)->setEnabled(flow);
    GetpButton(IDC_BUTTON_COPY)->setEnabled(copy);
}

// Copy is switched off here, as in the other clearing methods, and comes back only through
// ShowFlowResults.
void CDlgSizeRad::ClearPowerResults(bool withRequiredDT)
{
    std::vector<int> ids = {IDC_EDIT_PMIN, IDC_EDIT_PREC, IDC_EDIT_DTMIN};
    if (withRequiredDT)
        ids.push_back(IDC_EDIT_DTREQ);
    for (int id : ids) {
        const QSignalBlocker quiet(GetpEdit(id));
        GetpEdit(id)->clear();
    }
    EnableSteps(true, false, false);
}

void CDlgSizeRad::ClearFlowResults()
{
    for (int id : {IDC_EDIT_FLOW, IDC_EDIT_TR}) {
        const QSignalBlocker quiet(GetpEdit(id));
        GetpEdit(id)->clear();
    }
    EnableSteps(true, true, false);
}

void CDlgSizeRad::ClearAllResults()
{
    // Empties the installed power too, which is an input and is spared by the other clearing
    // methods; used when the window is set up.
    for (int id : {IDC_EDIT_PMIN, IDC_EDIT_PREC, IDC_EDIT_DTREQ, IDC_EDIT_DTMIN, IDC_EDIT_PINST, IDC_EDIT_FLOW,
                   IDC_EDIT_TR}) {
        const QSignalBlocker quiet(GetpEdit(id));
        GetpEdit(id)->clear();
    }
    EnableSteps(true, false, false);
}

void CDlgSizeRad::SetResult(QLineEdit* edit, int quantity, double si)
{
    // Blocked because the required difference is an input as well: written while its edit has the
    // focus, it would run OnEnChange and empty the results being shown.
    const QSignalBlocker quiet(edit);
    edit->setText(FormatDouble(ConvertSIToUser(quantity, si), 3, 0, true));
}

void CDlgSizeRad::ShowPowerResults()
{
    SetResult(GetpEdit(IDC_EDIT_PMIN), PHYS_POWER, m_Results.Pmin);
    SetResult(GetpEdit(IDC_EDIT_PREC), PHYS_POWER, m_Results.Prec);
    SetResult(GetpEdit(IDC_EDIT_DTMIN), PHYS_DIFFTEMP, m_Results.dTmin);
    // Written back because the calculation may have filled in a missing value or raised one that
    // was too small.
    SetResult(GetpEdit(IDC_EDIT_DTREQ), PHYS_DIFFTEMP, m_Results.dTreq);
    GetpButton(IDC_BUTTON_CALCFLOW)->setEnabled(true);
}

void CDlgSizeRad::ShowFlowResults()
{
    SetResult(GetpEdit(IDC_EDIT_FLOW), PHYS_FLOW, m_Results.q);
    SetResult(GetpEdit(IDC_EDIT_TR), PHYS_TEMP, m_Results.Tr);
    GetpButton(IDC_BUTTON_COPY)->setEnabled(true);
}

void CDlgSizeRad::GetKvRanges(double& kvMin, double& kvMax, double& kvsMin, double& kvsMax) const
{
    // Set to 0 first, so the callers get defined values when there is no filter or when the
    // filter's kind is 2.
    kvMin = kvMax = kvsMin = kvsMax = 0;
    if (!m_bFilter || m_Filter.kind == 2)
        return;
    CDataBase* catalogue = GetpKELDB();
    // Kind 3 reads the two insert tables instead of the two valve tables. IDs 0 to 3 of the filter
    // apply to the thermostatic valves, 4 to 6 to the regulating valves.
    const bool inserts = m_Filter.kind == 3;
    SizeRadRange supply;
    if (CTable* table = SizeRadTable(catalogue, inserts ? "TRINSERT_TAB" : "TRVALV_TAB"))
        for (const IDPTR* p = &table->GetFirst(); p->MP; p = &table->GetNext()) {
            const auto* valve = dynamic_cast<const CDB_ThermostaticValve*>(p->MP);
            if (!valve || !valve->IsSelectable(0) || !SizeRadMatches(m_Filter.IDs[0], valve->GetFamilyIDPtr().ID)
                || !SizeRadMatches(m_Filter.IDs[1], valve->GetTypeIDPtr().ID)
                || !SizeRadMatches(m_Filter.IDs[2], valve->GetConnectIDPtr().ID)
                || !SizeRadMatches(m_Filter.IDs[3], valve->GetVersionIDPtr().ID))
                continue;
            const CDB_ThermoCharacteristic* curve = valve->GetThermoCharacteristic();
            // A valve without a curve, or with a negative Kv, enters the range as 0: it lowers the
            // minimum and leaves the maximum alone.
            const double kv = curve ? curve->GetKvMax(2) : 0.0;
            supply.Add(kv < 0.0 ? 0.0 : kv);
        }
    supply.Get(kvMin, kvMax);
    SizeRadRange ret;
    if (CTable* table = SizeRadTable(catalogue, inserts ? "RVINSERT_TAB" : "REGVALV_TAB"))
        for (const IDPTR* p = &table->GetFirst(); p->MP; p = &table->GetNext()) {
            const auto* valve = dynamic_cast<const CDB_RegulatingValve*>(p->MP);
            // A Kvs of -1 counts as no value, and such a valve is left out of the range.
            if (!valve || !valve->IsSelectable(0) || valve->GetKvs() == -1.0
                || !SizeRadMatches(m_Filter.IDs[4], valve->GetFamilyIDPtr().ID)
                || !SizeRadMatches(m_Filter.IDs[5], valve->GetConnectIDPtr().ID)
                || !SizeRadMatches(m_Filter.IDs[6], valve->GetVersionIDPtr().ID))
                continue;
            ret.Add(valve->GetKvs());
        }
    ret.Get(kvsMin, kvsMax);
}

void CDlgSizeRad::OnBnClickedCalcPower()
{
    sSizeRadResults& r = m_Results;
    // Needs a nominal condition and, when the pressure is given as known, a positive one.
    if (!m_pSelectedNC || (r.DpKnown && r.Dp <= 0.0))
        return;
    const CWaterChar* fluid = SelectionFluid(m_pProjectDB ? m_pProjectDB : GetProjectDatabase());
    if (!fluid)
        return;
    const double rho = fluid->GetDens(), cp = fluid->GetSpecifHeat();
    double kvMin = 0, kvMax = 0, kvsMin = 0, kvsMax = 0;
    GetKvRanges(kvMin, kvMax, kvsMin, kvsMax);
    // Elements in series: 1 / Kv^2 sums; a valve kind without value adds no resistance.
    double sum = 0;
    for (double kv : {kvMax, kvsMax})
        if (kv > 0.0)
            sum += 1.0 / (kv * kv);
    // The largest Kv of each kind is used, so this is the most the pair can pass. For 0.6 and 0.8:
    // 1 / 0.36 + 1 / 0.64 = 4.34, and the inverse of its root is 0.48, less than either valve
    // alone.
    const double kv = sum > 0.0 ? 1.0 / std::sqrt(sum) : 0.0;
    if (!r.DpKnown) {
        const auto* tech = m_pProjectDB ? CKelDatastruct::GetpTechParams(m_pProjectDB) : nullptr;
        // The assumed pressure is stored in m_Results, so GetResults also returns the value that
        // was used. Without project parameters it is 30000 Pa.
        r.Dp = tech ? tech->GetValue(CDS_TechnicalParameter::eRadDefDp) : 30000.0;
    }
    const double q = CalcQFromKvDp(kv, r.Dp, rho);
    // A 0 here is an empty edit, so an incomplete input ends the step without a message.
    if (r.Preq <= 0.0 || r.Ti <= 0.0 || r.Ts <= 0.0)
        return;
    const double span = r.Ts - r.Ti;
    // At Preq = Pmax the radiator would need the whole span as its difference: no power does it.
    if (r.Preq >= CalcPower(q, span, rho, cp)) {
        Refuse(kSizeRadTsTooLow, GetpEdit(IDC_EDIT_TS));
        return;
    }
    // A required difference of the whole span leaves the radiator no mean excess temperature.
    if (r.dTreq >= span) {
        Refuse(kSizeRadDTTooLarge, GetpEdit(IDC_EDIT_DTREQ));
        return;
    }
    // The smallest temperature difference that still carries Preq, reached at the greatest flow q;
    // less flow needs a larger difference.
    r.dTmin = CalcDTFromPower(r.Preq, q, rho, cp);
    // With nothing required, a quarter of the span is taken: 12.5 K for a supply of 70 and a room
    // of 20 degrees.
    if (r.dTreq <= 0.0)
        r.dTreq = kSizeRadShare * span;
    // A smaller difference would need more flow than the valves let through, so the required one
    // is raised to the minimum.
    if (r.dTmin > r.dTreq)
        r.dTreq = r.dTmin;
    // Product of the supply's and the return's excess over the room at nominal conditions:
    // 75/65/20 gives 55 * 45 = 2475.
    const double nominal = (r.TsN - r.TiN) * (r.TrN - r.TiN);
    // Scales the required power from the working to the nominal temperatures. With Ts 70, Ti 20
    // and a required difference of 10, the working product is 40 * 50 = 2000; (2475 / 2000)^0.65 =
    // 1.149, so 1000 W needs a radiator of 1149 W nominal.
    r.Pmin = r.Preq * std::pow(nominal / ((r.Ts - r.dTreq - r.Ti) * span), kSizeRadExponent);
    // The quotient is the share of the span that the difference takes at the greatest flow. From a
    // quarter up the minimum power already meets the recommendation.
    if (r.Preq / (cp * rho * q * span) >= kSizeRadShare) {
        r.Prec = r.Pmin;
    } else {
        // The same formula for a difference of a quarter of the span, where the product becomes
        // 0.75 * span^2. In the example above that is 1875, the factor 1.198 and the power 1198 W,
        // which beats Pmin; a required difference above a quarter makes Pmin the larger one.
        const double p25 = r.Preq * std::pow(nominal / (span * span * (1.0 - kSizeRadShare)), kSizeRadExponent);
        r.Prec = std::max(p25, r.Pmin);
    }
    ShowPowerResults();
}

void CDlgSizeRad::OnBnClickedCalcFlow()
{
    sSizeRadResults& r = m_Results;
    if (r.Pinst <= 0.0)
        return;
    const CWaterChar* fluid = SelectionFluid(m_pProjectDB ? m_pProjectDB : GetProjectDatabase());
    const double span = r.Ts - r.Ti;
    // Pmin comes from the first step, so the installed power is measured against the same inputs
    // that step used.
    if (r.Pmin > r.Pinst) {
        Refuse(kSizeRadPinstTooLow, GetpEdit(IDC_EDIT_PINST));
        return;
    }
    if (!fluid || span <= 0.0)
        return;
    // Solves the power formula of the first step for the return temperature. With 1000 W required,
    // 1198 W installed, 75/65/20 and Ts 70, Ti 20: (1000 / 1198)^1.538 = 0.757, times 2475 / 50
    // gives 37.5, so the return is 57.5 degrees. That is the 12.5 K difference the recommended
    // power was made for.
    const double tr = r.Ti + std::pow(r.Preq / r.Pinst, kSizeRadInverse) * (r.TsN - r.TiN) * (r.TrN - r.TiN) / span;
    // A return at or above the supply carries no heat: the installed power is too low for it.
    if (r.Ts - tr <= 0.0) {
        Refuse(kSizeRadPinstTooLow, GetpEdit(IDC_EDIT_PINST));
        return;
    }
    // Stored only after both refusals are passed, so a refused power leaves the earlier return
    // temperature and flow in place.
    r.Tr = tr;
    // The water has to carry the required power, not the installed one. For 1000 W and 12.5 K,
    // with 4180 J/(kg K) and 1000 kg/m3, this is 1.91e-5 m3/s or about 69 l/h.
    r.q = r.Preq / ((r.Ts - tr) * fluid->GetSpecifHeat() * fluid->GetDens());
    ShowFlowResults();
}

// ---- Owner ----------------------------------------------------------------------------------

void CDlgSizeRad::PostToOwner(quint32 message, quintptr wParam)
{
    // Without an owner the message is dropped, so the callers need no check of their own.
    if (m_pOwner)
        PostWindowMessage(m_pOwner, message, wParam, 0);
}

// The message carries no numbers; GetResults hands them out.
void CDlgSizeRad::OnBnClickedCopyToSelection() { PostToOwner(WM_USER_RADSIZERESULT, 0); }

void CDlgSizeRad::OnBnClickedClose()
{
    // With an owner the window only announces the wish to close and stays open until the owner
    // acts; without one it hides itself.
    PostToOwner(WM_USER_RADSIZECLOSE, 2);
    if (!m_pOwner)
        hide();
}

void CDlgSizeRad::closeEvent(QCloseEvent* e)
{
    // The owner hides the window; without one it simply goes.
    if (m_pOwner) {
        // The event is refused so that the window stays until the owner has handled the message.
        e->ignore();
        PostToOwner(WM_USER_RADSIZECLOSE, 2);
        return;
    }
    CDialogExt::closeEvent(e);
}

// Escape reaches a dialog as reject(); sent through the close button's handler, it informs the
// owner in the same way.
void CDlgSizeRad::reject() { OnBnClickedClose(); }

void CDlgSizeRad::keyPressEvent(QKeyEvent* e)
{
    // Return stays with the focused control; only a button with the focus acts.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(focusWidget())) {
        // Accepting the key here keeps it from QDialog, which would press the default button,
        // Close, while the user is confirming a value in an edit.
        e->accept();
        return;
    }
    CDialogExt::keyPressEvent(e);
}
