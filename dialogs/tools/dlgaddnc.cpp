/*
 * Asks for the three temperatures of a radiator nominal condition and turns them into the ID of a
 * database entry. While the user types, ReadTemperature converts the text to SI and stores it
 * through the pointers of its Field; OnOK then works on the stored numbers, not on the edit texts.
 * It checks sign and order, and FindOrAddCondition reuses an equal entry or inserts a new one.
 * OnInitDialog has to run before input counts, since it clears the edits and zeroes the values;
 * showEvent sees to that.
 */
#include "dialogs/tools/dlgaddnc.h"

#include "catalogue/circuitscheme.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "app/quorraapp.h"
#include "platform/ui/winmessage.h"
#include "ui/numedit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int kAddNCInvalid = 21468;
constexpr int kAddNCOrder = 22039;
constexpr double kAddNCSameTemperature = 1e-6; // K
} // namespace

CDlgAddNC::CDlgAddNC(QWidget* parent)
    : CDialogExt(kTemplate, parent), m_Ts{new QLineEdit(this), new QLabel(this), &m_dTs},
      m_Tr{new QLineEdit(this), new QLabel(this), &m_dTr}, m_Ti{new QLineEdit(this), new QLabel(this), &m_dTi},
      m_pUnits{new QLabel(this), new QLabel(this), new QLabel(this)}, m_pOK(new QPushButton(this)),
      m_pCancel(new QPushButton(this))
{
    SetDlgCtrlID(m_Ts.edit, IDC_EDIT_TS);
    SetDlgCtrlID(m_Tr.edit, IDC_EDIT_TR);
    SetDlgCtrlID(m_Ti.edit, IDC_EDIT_TI);
    SetDlgCtrlID(m_Ts.label, IDC_STATIC_TS);
    SetDlgCtrlID(m_Tr.label, IDC_STATIC_TR);
    SetDlgCtrlID(m_Ti.label, IDC_STATIC_TI);
    SetDlgCtrlID(m_pUnits[0], IDC_STATIC_TSUNIT);
    SetDlgCtrlID(m_pUnits[1], IDC_STATIC_TRUNIT);
    SetDlgCtrlID(m_pUnits[2], IDC_STATIC_TIUNIT);
    SetDlgCtrlID(m_pOK, IDOK);
    SetDlgCtrlID(m_pCancel, IDCANCEL);
    // Return in an edit must not reach OK: no default button.
    m_pOK->setAutoDefault(false);
    m_pCancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    int row = 0;
    for (const Field* f : {&m_Ts, &m_Tr, &m_Ti}) {
        grid->addWidget(f->label, row, 0);
        grid->addWidget(f->edit, row, 1);
        grid->addWidget(m_pUnits[row], row, 2);
        // The copy holds just three pointers, so the slot still writes into the dialog's own
        // m_dTs, m_dTr or m_dTi.
        const Field copy = *f;
        connect(f->edit, &QLineEdit::textChanged, this, [this, copy] { ReadTemperature(copy); });
        ++row;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOK);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { reject(); });
}

CDlgAddNC::~CDlgAddNC() = default;

int CDlgAddNC::Display()
{
    m_pUserDB = GetUserDatabase();
    return exec();
}

void CDlgAddNC::showEvent(QShowEvent* e)
{
    OnInitDialog();
    CDialogExt::showEvent(e);
}

bool CDlgAddNC::OnInitDialog()
{
    if (m_bInitialized)
        return true;
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    SetTitleById(22038);
    SetWndTextById(m_Ts.label, 22035);
    SetWndTextById(m_Tr.label, 22036);
    SetWndTextById(m_Ti.label, 22037);
    SetWndTextById(m_pOK, 21932);
    SetWndTextById(m_pCancel, 21933);
    const QString unit = CreateUnitDB().GetDefaultUnitName(PHYS_TEMP);
    for (QLabel* label : m_pUnits)
        label->setText(unit);
    // Zero stands for "not entered": OnOK refuses a value that is not above 0, so an edit left
    // untouched cannot pass. The blocker keeps the clearing from reaching ReadTemperature.
    for (const Field* f : {&m_Ts, &m_Tr, &m_Ti}) {
        const QSignalBlocker quiet(f->edit);
        f->edit->clear();
        *f->value = 0;
    }
    m_strNomCondID.clear();
    return true;
}

void CDlgAddNC::keyPressEvent(QKeyEvent* e)
{
    // Return stays with the focused edit; only the OK button itself confirms.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (m_pOK->hasFocus())
            OnOK();
        e->accept();
        return;
    }
    CDialogExt::keyPressEvent(e);
}

QLineEdit* CDlgAddNC::GetpEdit(int id) const
{
    for (const Field* f : {&m_Ts, &m_Tr, &m_Ti})
        if (GetDlgCtrlID(f->edit) == id)
            return f->edit;
    return nullptr;
}

void CDlgAddNC::Refuse(int textId, QLineEdit* edit)
{
    AppServices().MessageBoxById(textId, MB_OK | MB_ICONWARNING, 0);
    edit->setFocus();
    edit->selectAll();
}

// Runs on every text change, so typing 75 reads 7 first and then 75. Empty or partial text returns
// without touching the value, which keeps the number read before.
void CDlgAddNC::ReadTemperature(const Field& f)
{
    if (f.edit->text().isEmpty())
        return;
    double typed = 0;
    if (ReadDoubleWnd(f.edit, typed) != PARSE_VALID) {
        if (!IsPartialNumber(f.edit->text()))
            Refuse(kAddNCInvalid, f.edit);
        return;
    }
    // The sign is judged on the number as typed, whatever the unit.
    if (typed <= 0.0) {
        *f.value = typed;
        Refuse(kAddNCInvalid, f.edit);
        return;
    }
    *f.value = ConvertUserToSI(PHYS_TEMP, typed);
}

void CDlgAddNC::RefuseOrder(const Field& greater, const Field& smaller)
{
    QString text;
    FormatStringById2(text, kAddNCOrder, greater.label->text(), smaller.label->text());
    if (QORApp)
        QORApp->MessageBoxText(windowTitle(), text, MB_OK | MB_ICONWARNING);
    else
        AppServices().MessageBoxById(kAddNCOrder, MB_OK | MB_ICONWARNING, 0);
    greater.edit->setFocus();
}

void CDlgAddNC::OnOK()
{
    // The stored values are SI: 14 degF passes the check on the typed number but is held as -10
    // degC and is refused here.
    for (const Field* f : {&m_Ts, &m_Tr, &m_Ti})
        if (*f->value <= 0.0) {
            Refuse(kAddNCInvalid, f->edit);
            return;
        }
    // The order is strict: 75/65/20 goes on, while 70/70/20 is refused because supply and return
    // are equal.
    if (m_dTs <= m_dTr) {
        RefuseOrder(m_Ts, m_Tr);
        return;
    }
    if (m_dTr <= m_dTi) {
        RefuseOrder(m_Tr, m_Ti);
        return;
    }
    // An empty ID, from a missing table or a failed insert, leaves the dialog open and
    // m_strNomCondID as it was.
    const QString ID = FindOrAddCondition();
    if (ID.isEmpty())
        return;
    m_strNomCondID = ID;
    accept();
}

QString CDlgAddNC::FindOrAddCondition() const
{
    auto* table = m_pUserDB ? dynamic_cast<CTable*>(m_pUserDB->Get(QStringLiteral("RADNOMCOND_TAB")).MP) : nullptr;
    if (!table)
        return QString();
    const double wanted[3] = {m_dTs, m_dTr, m_dTi};
    // A value typed in another unit comes back from the conversion slightly off the degree it
    // names (the unit factors carry ten digits: 167 degF gives 74.9999999925 degC), so equal
    // means within a microkelvin, far below any difference a condition is told apart by.
    const auto same = [](double a, double b) { return std::abs(a - b) <= kAddNCSameTemperature; };
    // A null MP ends the walk. The first entry that matches in all three temperatures is returned,
    // and the database is then not marked as modified.
    for (const IDPTR* p = &table->GetFirst(QStringLiteral("CDB_RadNomCond")); p->MP; p = &table->GetNext()) {
        const auto* c = static_cast<const CDB_RadNomCond*>(p->MP);
        if (same(c->GetNomTemp(0), wanted[0]) && same(c->GetNomTemp(1), wanted[1]) && same(c->GetNomTemp(2), wanted[2]))
            return c->GetID();
    }
    IDPTR ref;
    if (!m_pUserDB->CreateObject(ref, QStringLiteral("CDB_RadNomCond")))
        return QString();
    // The object already exists in the database at this point, so after a failed insert it is
    // deleted again; otherwise it would stay there without belonging to the table.
    if (!table->Insert(ref, true)) {
        m_pUserDB->DeleteObject(ref, true);
        return QString();
    }
    auto* added = static_cast<CDB_RadNomCond*>(ref.MP);
    // Index 0 is supply, 1 return and 2 room, the same order in which the search above compares
    // them.
    std::copy(std::begin(wanted), std::end(wanted), std::begin(added->m_dNomTemp));
    added->m_bFlag = 0;
    m_pUserDB->Modified();
    return added->GetID();
}
