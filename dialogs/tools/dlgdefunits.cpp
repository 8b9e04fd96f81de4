/*
 * Edits a private copy of a unit table through one combo box per listed quantity and two radio
 * buttons for the valve coefficient. The constructor creates the controls from the row table
 * without their texts; the first show adds texts, unit lists and selections, read from the copy.
 * From then on a user's choice goes straight from the control into the copy, while Reset loads
 * defaults into the copy and redraws the controls from it. Display wraps the round trip: copy in,
 * run modally, copy back on OK.
 */
#include "dialogs/tools/dlgdefunits.h"

#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/database.h"
#include "platform/ui/winmessage.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/xgroupbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The rows before the valve coefficient stand in the left column, the others in the right one.
constexpr int kLeftColumnRows = 12;
constexpr int kDefUnitsTitle = 21743;
constexpr int kValveCoeffText = 21754;
constexpr int kResetText = 22760;
constexpr int kOkText = 21932;
constexpr int kCancelText = 21933;
} // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Its order sets the places on screen, and m_Labels and m_Combos share its index: row i,
// label i and combo i belong together.
const std::array<CDlgDefUnits::SUnitRow, CDlgDefUnits::kRowCount>& CDlgDefUnits::Rows()
{
    static const std::array<SUnitRow, kRowCount> rows = {{
        {1383, 22749, 1097, PHYS_DIFFPRESS},   {1365, 21744, 1082, PHYS_PRESSURE},
        {1367, 21745, 1083, PHYS_LINDP},       {1369, 21746, 1084, PHYS_FLOW},
        {1371, 21747, 1085, PHYS_VELOCITY},    {1374, 21748, 1086, PHYS_TEMP},
        {1385, 22750, 1099, PHYS_DIFFTEMP},    {1375, 21749, 1087, PHYS_POWER},
        {1380, 24583, 1102, PHYS_WATERHARDNESS}, {1377, 21751, 1088, PHYS_DENSITY},
        {1378, 21752, 1089, PHYS_KINVISC},     {1151, 21753, 1095, PHYS_SPECIFHEAT},
        {1376, 21750, 1090, PHYS_LENGTH},      {1391, 22751, 1104, PHYS_DIAMETER},
        {1362, 22752, 1105, PHYS_ROUGHNESS},   {1395, 22753, 1107, PHYS_THICKNESS},
        {1397, 22758, 1109, PHYS_AREA},        {1399, 22759, 1112, PHYS_VOLUME},
        {1400, 24584, 1113, PHYS_MASS},        {1387, 22754, 1101, PHYS_THERMCOND},
        {1389, 22755, 1103, PHYS_HEATTRANSF},  {1393, 22756, 1114, PHYS_FORCE},
        {1401, 22757, 1117, PHYS_TORQUE},
    }};
    return rows;
}

CDlgDefUnits::CDlgDefUnits(QWidget* parent) : CDialogExt(kTemplate, parent) { BuildControls(); }

CDlgDefUnits::~CDlgDefUnits() = default;

void CDlgDefUnits::BuildControls()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    for (int i = 0; i < kRowCount; ++i) {
        const SUnitRow& row = Rows()[i];
        m_Labels[i] = new QLabel(this);
        m_Combos[i] = new CExtComboBox(this);
        SetDlgCtrlID(m_Labels[i], row.labelId);
        SetDlgCtrlID(m_Combos[i], row.comboId);
        const int line = i < kLeftColumnRows ? i : i - kLeftColumnRows;
        const int column = i < kLeftColumnRows ? 0 : 3;
        grid->addWidget(m_Labels[i], line, column);
        grid->addWidget(m_Combos[i], line, column + 1);
        const int quantity = row.quantity;
        // The activated signal comes from a user's choice and not from setCurrentIndex, so
        // refilling a combo does not write into the copy. The quantity is captured by value
        // because the loop's variables are gone by then.
        connect(m_Combos[i], qOverload<int>(&QComboBox::activated), this,
                [this, quantity](int index) { m_Units.SetDefaultUnitIndex(quantity, index); });
    }
    grid->setColumnMinimumWidth(2, 16);

    m_pCoeffGroup = new CXGroupBox(this, IDC_GROUP_VALVCOEFF);
    m_pKv = new QRadioButton(QStringLiteral("Kv"), m_pCoeffGroup);
    m_pCv = new QRadioButton(QStringLiteral("Cv"), m_pCoeffGroup);
    SetDlgCtrlID(m_pKv, IDC_RADIO_KV);
    SetDlgCtrlID(m_pCv, IDC_RADIO_CV);
    auto* coeff = new QHBoxLayout(m_pCoeffGroup);
    coeff->setContentsMargins(10, 22, 10, 8);
    coeff->addWidget(m_pKv);
    coeff->addWidget(m_pCv);
    // 23 - 12 = 11, the line just below the last right-hand row, spanning its label and combo
    // columns.
    grid->addWidget(m_pCoeffGroup, kRowCount - kLeftColumnRows, 3, 1, 2);
    connect(m_pKv, &QRadioButton::clicked, this, [this] {
        m_Units.SetDefaultUnitIndex(PHYS_VALVCOEFF, 0);
        SelectValveCoefficient();
    });
    connect(m_pCv, &QRadioButton::clicked, this, [this] {
        m_Units.SetDefaultUnitIndex(PHYS_VALVCOEFF, 1);
        SelectValveCoefficient();
    });

    m_pReset = new QPushButton(this);
    m_pOk = new QPushButton(this);
    m_pCancel = new QPushButton(this);
    SetDlgCtrlID(m_pReset, IDC_BUTTON_RESET);
    SetDlgCtrlID(m_pOk, IDOK);
    SetDlgCtrlID(m_pCancel, IDCANCEL);
    m_pReset->setAutoDefault(false);
    m_pCancel->setAutoDefault(false);
    m_pOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pReset);
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(m_pReset, &QPushButton::clicked, this, [this] { OnBnClickedReset(); });
    connect(m_pOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Must run before the first show, since that is when the lists are filled from the copy. Just the
// pointer to the product is kept, so the product has to stay alive while Reset can be pressed;
// with null, Reset does nothing.
void CDlgDefUnits::Prepare(const CUnitDatabase& units, CDataBase* product)
{
    m_Units.CopyFrom(units);
    m_pProduct = product;
}

int CDlgDefUnits::Display(CUnitDatabase* units)
{
    if (!units)
        return IDCANCEL;
    Prepare(*units, GetpKELDB());
    const int result = exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    if (result == IDOK)
        units->CopyFrom(m_Units);
    return result;
}

void CDlgDefUnits::showEvent(QShowEvent* e)
{
    OnInitDialog();
    CDialogExt::showEvent(e);
}

bool CDlgDefUnits::OnInitDialog()
{
    if (m_bInitialized)
        return true;
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    const CAppServices& app = AppServices();
    setWindowTitle(app.LoadLocalizedString(kDefUnitsTitle));
    for (int i = 0; i < kRowCount; ++i) {
        m_Labels[i]->setText(app.LoadLocalizedString(Rows()[i].textId));
        FillUnitCombo(Rows()[i].quantity);
    }
    m_pCoeffGroup->SetText(kValveCoeffText);
    m_pReset->setText(app.LoadLocalizedString(kResetText));
    m_pOk->setText(app.LoadLocalizedString(kOkText));
    m_pCancel->setText(app.LoadLocalizedString(kCancelText));
    SelectValveCoefficient();
    return true;
}

// Returns null for a quantity without a row, such as PHYS_VALVCOEFF, which has radio buttons
// instead; FillUnitCombo then leaves without doing anything.
CExtComboBox* CDlgDefUnits::GetpCombo(int quantity) const
{
    for (int i = 0; i < kRowCount; ++i)
        if (Rows()[i].quantity == quantity)
            return m_Combos[i];
    return nullptr;
}

void CDlgDefUnits::FillUnitCombo(int quantity)
{
    CExtComboBox* combo = GetpCombo(quantity);
    if (!combo)
        return;
    combo->clear();
    // Units are added by ascending index with none left out, because the combo's handler stores
    // the list position as the unit index. Skipping one would shift those after it.
    for (int i = 0; i < m_Units.GetUnitCount(quantity); ++i)
        combo->addItem(m_Units.GetUnit(quantity, i).GetName().left(UnitDesc::kMaxNameLength));
    combo->setCurrentIndex(m_Units.GetDefaultUnitIndex(quantity));
    // The longest unit name shows whole; the dialog widens for it rather than cut it.
    combo->setMinimumWidth(combo->sizeHint().width());
}

void CDlgDefUnits::SelectValveCoefficient()
{
    // The radio buttons share a parent and are therefore exclusive: checking one unchecks the
    // other. setChecked does not emit clicked, so this shows the copy without writing to it.
    const int index = m_Units.GetDefaultUnitIndex(PHYS_VALVCOEFF);
    m_pKv->setChecked(index == 0);
    m_pCv->setChecked(index == 1);
}

void CDlgDefUnits::OnBnClickedReset()
{
    // A missing product, a missing record and a record of another type all end as null here. The
    // defaults go into the working copy, so Cancel still discards a reset.
    const auto* defaults =
        m_pProduct ? dynamic_cast<CDB_DefaultUnits*>(m_pProduct->Get(QStringLiteral("DEFAULT_UNITS")).MP) : nullptr;
    if (!defaults)
        return;
    // All 28 quantities, also those without a list here.
    for (int quantity = 0; quantity < PHYS_COUNT; ++quantity)
        m_Units.SetDefaultUnitIndex(quantity, defaults->GetDefaultUnitIndex(quantity));
    for (const SUnitRow& row : Rows())
        FillUnitCombo(row.quantity);
    SelectValveCoefficient();
}

void CDlgDefUnits::accept()
{
    // Return in a combo closes nothing: only OK with the focus does.
    if (focusWidget() != m_pOk)
        return;
    CDialogExt::accept();
}
