/*
 * Converts a number between two units of one physical quantity, in either direction, in a modal
 * dialog. Prepare supplies the unit and product databases and must run before the first show,
 * because the lists are filled once, on that show. The chosen quantity and the two unit positions
 * are the shared state: both conversion directions and the name labels read them. Typing in one
 * value edit rewrites the other, while choosing a unit recomputes the value on that unit's own
 * side. Accepting through the focused Close button stores the three choices, and the next dialog
 * starts from them.
 */
#include "dialogs/tools/dlgunitconv.h"

#include "catalogue/thing.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/settings.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/imagelist.h"
#include "ui/numedit.h"
#include "ui/xgroupbox.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kUnitConvSection = QStringLiteral("DialogUnitConv");
const QString kUnitConvTypeKey = QStringLiteral("Physical Type");
const QString kUnitConvUnit1Key = QStringLiteral("Unit1");
const QString kUnitConvUnit2Key = QStringLiteral("Unit2");

QString UnitConvText(int id) { return AppServices().LoadLocalizedString(id); }

QGridLayout* UnitConvBoxContent(CXGroupBox* box)
{
    // Constructing the layout with the box as parent installs it there, so the box owns it and the
    // caller only adds widgets.
    auto* inner = new QGridLayout(box);
    inner->setContentsMargins(10, 22, 10, 8);
    return inner;
}
} // namespace

// Members are initialised in the order the class declares them, not in the order listed here. Both
// group boxes must therefore be declared ahead of the labels, combos and edits that take them as
// parent.
CDlgUnitConv::CDlgUnitConv(QWidget* parent)
    : CDialogExt(kTemplate, parent), m_pTypeLabel(new QLabel(this)), m_pType(new CExtComboBox(this)),
      m_pLeftGroup(new CXGroupBox(this, IDC_GROUP_LEFT)), m_pLeftUnitLabel(new QLabel(m_pLeftGroup)),
      m_pLeftUnit(new CExtComboBox(m_pLeftGroup)), m_pLeftValueLabel(new QLabel(m_pLeftGroup)),
      m_pLeftValue(new QLineEdit(m_pLeftGroup)), m_pLeftName(new QLabel(m_pLeftGroup)),
      m_pRightGroup(new CXGroupBox(this, IDC_GROUP_RIGHT)), m_pRightUnitLabel(new QLabel(m_pRightGroup)),
      m_pRightUnit(new CExtComboBox(m_pRightGroup)), m_pRightValueLabel(new QLabel(m_pRightGroup)),
      m_pRightValue(new QLineEdit(m_pRightGroup)), m_pRightName(new QLabel(m_pRightGroup)),
      m_pArrow(new QLabel(this)), m_pClose(new QPushButton(this))
{
    BuildControls();
}

CDlgUnitConv::~CDlgUnitConv() = default;

void CDlgUnitConv::BuildControls()
{
    SetDlgCtrlID(m_pTypeLabel, IDC_STATIC_TYPE);
    SetDlgCtrlID(m_pType, IDC_COMBO_TYPE);
    SetDlgCtrlID(m_pLeftUnitLabel, IDC_STATIC_UNIT1);
    SetDlgCtrlID(m_pLeftUnit, IDC_COMBO_UNIT1);
    SetDlgCtrlID(m_pLeftValueLabel, IDC_STATIC_VALUE1);
    SetDlgCtrlID(m_pLeftValue, IDC_EDIT_VALUE1);
    SetDlgCtrlID(m_pLeftName, IDC_STATIC_UNITNAME1);
    SetDlgCtrlID(m_pRightUnitLabel, IDC_STATIC_UNIT2);
    SetDlgCtrlID(m_pRightUnit, IDC_COMBO_UNIT2);
    SetDlgCtrlID(m_pRightValueLabel, IDC_STATIC_VALUE2);
    SetDlgCtrlID(m_pRightValue, IDC_EDIT_VALUE2);
    SetDlgCtrlID(m_pRightName, IDC_STATIC_UNITNAME2);
    SetDlgCtrlID(m_pArrow, IDC_PICTURE);
    SetDlgCtrlID(m_pClose, IDOK);
    // Return in an edit clicks the default button, so accept() is reached without the user having
    // gone to Close; it checks the focus for that reason.
    m_pClose->setDefault(true);

    const struct {
        CXGroupBox* box;
        QLabel* unitLabel;
        CExtComboBox* unit;
        QLabel* valueLabel;
        QLineEdit* value;
        QLabel* name;
    } sides[] = {{m_pLeftGroup, m_pLeftUnitLabel, m_pLeftUnit, m_pLeftValueLabel, m_pLeftValue, m_pLeftName},
                 {m_pRightGroup, m_pRightUnitLabel, m_pRightUnit, m_pRightValueLabel, m_pRightValue, m_pRightName}};
    // Both boxes get the same grid: the unit combo spans the two columns that the value edit and
    // the unit name share in the row below.
    for (const auto& side : sides) {
        QGridLayout* inner = UnitConvBoxContent(side.box);
        inner->addWidget(side.unitLabel, 0, 0);
        inner->addWidget(side.unit, 0, 1, 1, 2);
        inner->addWidget(side.valueLabel, 1, 0);
        inner->addWidget(side.value, 1, 1);
        inner->addWidget(side.name, 1, 2);
        // The filter lets the dialog see the edit's FocusOut, on which the typed number is
        // reformatted.
        side.value->installEventFilter(this);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(m_pTypeLabel);
    top->addWidget(m_pType, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_pLeftGroup, 1);
    middle->addWidget(m_pArrow);
    middle->addWidget(m_pRightGroup, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(buttons);
    resize(460, 190);

    // The activated signal comes only from a choice by the user, so filling the combos and calling
    // setCurrentIndex in code start no conversion.
    connect(m_pType, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnTypeChange(i); });
    connect(m_pLeftUnit, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnLeftUnitChange(i); });
    connect(m_pRightUnit, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnRightUnitChange(i); });
    // Only typing converts: the text written into the other side does not convert back.
    connect(m_pLeftValue, &QLineEdit::textChanged, this, [this] {
        if (m_pLeftValue->hasFocus())
            ConvertLeftToRight();
    });
    connect(m_pRightValue, &QLineEdit::textChanged, this, [this] {
        if (m_pRightValue->hasFocus())
            ConvertRightToLeft();
    });
    connect(m_pClose, &QPushButton::clicked, this, [this] { accept(); });
}

// Keeps the bare pointers, so both databases must outlive their use here. Either may be null:
// without units the unit lists stay empty and nothing is converted, without the product database
// the quantities show their internal names.
void CDlgUnitConv::Prepare(const CUnitDatabase* units, CDataBase* product)
{
    m_pUnits = units;
    m_pProduct = product;
}

int CDlgUnitConv::Display()
{
    Prepare(GetUnitDB(), GetpKELDB());
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// Runs on each show, but the flag in OnInitDialog lets only the first one fill the dialog. A later
// show of the same object keeps its current quantity, units and values.
void CDlgUnitConv::showEvent(QShowEvent* e)
{
    OnInitDialog();
    CDialogExt::showEvent(e);
}

bool CDlgUnitConv::OnInitDialog()
{
    if (m_bInitialized)
        return true;
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    setWindowTitle(UnitConvText(21842));
    m_pTypeLabel->setText(UnitConvText(21844));
    m_pLeftUnitLabel->setText(UnitConvText(21845));
    m_pRightUnitLabel->setText(UnitConvText(21846));
    m_pLeftValueLabel->setText(UnitConvText(21847));
    m_pRightValueLabel->setText(UnitConvText(21848));
    m_pClose->setText(UnitConvText(21843));
    if (const CImageList* list = SharedImageList(3)) {
        m_pLeftGroup->SetImageListIcon(list, 18);
        m_pRightGroup->SetImageListIcon(list, 19);
    }
    m_pArrow->setPixmap(ProgramPicture(kDoubleArrowPicture));
    // Stored choices outside the lists fall back to the first quantity and unit.
    m_iQuantity = settings::GetProfileInt(kUnitConvSection, kUnitConvTypeKey, 1);
    // Quantities count from 1. The range check has to precede GetUnitCount, which takes the
    // quantity as its argument.
    if (m_iQuantity < 1 || m_iQuantity > kQuantityCount)
        m_iQuantity = 1;
    // With no unit database the count is 0, so both stored positions fail the checks below and
    // become 0.
    const int units = m_pUnits ? m_pUnits->GetUnitCount(m_iQuantity) : 0;
    m_iLeftUnit = settings::GetProfileInt(kUnitConvSection, kUnitConvUnit1Key, 0);
    m_iRightUnit = settings::GetProfileInt(kUnitConvSection, kUnitConvUnit2Key, 0);
    if (m_iLeftUnit < 0 || m_iLeftUnit >= units)
        m_iLeftUnit = 0;
    if (m_iRightUnit < 0 || m_iRightUnit >= units)
        m_iRightUnit = 0;
    FillTypeCombo();
    FillUnitCombos();
    ShowUnitNames();
    return true;
}

void CDlgUnitConv::FillTypeCombo()
{
    m_pType->clear();
    for (int quantity = 1; quantity <= kQuantityCount; ++quantity) {
        const QString name = GetPhysTypeName(quantity);
        // The cast gives null for a missing entry as well as for one that is not a string; both
        // fall back to the name itself.
        const auto* text = m_pProduct ? dynamic_cast<const CDB_String*>(m_pProduct->Get(name).MP) : nullptr;
        m_pType->addItem(text ? text->GetString() : name);
    }
    // Combo positions count from 0 and quantities from 1: quantity 3 sits at position 2.
    // OnTypeChange adds the 1 back.
    m_pType->setCurrentIndex(m_iQuantity - 1);
}

void CDlgUnitConv::FillUnitCombos()
{
    m_pLeftUnit->clear();
    m_pRightUnit->clear();
    if (!m_pUnits)
        return;
    for (int i = 0; i < m_pUnits->GetUnitCount(m_iQuantity); ++i) {
        const QString name = m_pUnits->GetUnit(m_iQuantity, i).GetName().left(UnitDesc::kMaxNameLength);
        m_pLeftUnit->addItem(name);
        m_pRightUnit->addItem(name);
    }
    // On the first fill the flag is still false and the stored units survive. After a change of
    // quantity the old positions would point into another unit list, so both sides take the new
    // quantity's default unit.
    if (m_bUserChanged)
        m_iLeftUnit = m_iRightUnit = m_pUnits->GetDefaultUnitIndex(m_iQuantity);
    m_pLeftUnit->setCurrentIndex(m_iLeftUnit);
    m_pRightUnit->setCurrentIndex(m_iRightUnit);
}

void CDlgUnitConv::ShowUnitNames()
{
    // The valve coefficient's units are its values' own names: no label.
    const bool none = !m_pUnits || m_iQuantity == PHYS_VALVCOEFF;
    // The test on none also keeps a null unit database from being dereferenced.
    m_pLeftName->setText(none ? QString() : m_pUnits->GetUnit(m_iQuantity, m_iLeftUnit).GetName().left(UnitDesc::kMaxNameLength));
    m_pRightName->setText(none ? QString() : m_pUnits->GetUnit(m_iQuantity, m_iRightUnit).GetName().left(UnitDesc::kMaxNameLength));
}

void CDlgUnitConv::OnTypeChange(int position)
{
    if (position < 0)
        return;
    m_bUserChanged = true;
    m_iQuantity = position + 1;
    FillUnitCombos();
    ShowUnitNames();
    // The old numbers belong to the former quantity, so both sides start empty.
    m_pLeftValue->clear();
    m_pRightValue->clear();
}

void CDlgUnitConv::OnLeftUnitChange(int position)
{
    if (position < 0)
        return;
    m_iLeftUnit = position;
    m_bUserChanged = true;
    ShowUnitNames();
    // The right value stays and the left one is expressed anew in its new unit. If the right edit
    // is empty, the left is emptied too.
    ConvertRightToLeft();
}

void CDlgUnitConv::OnRightUnitChange(int position)
{
    if (position < 0)
        return;
    m_iRightUnit = position;
    m_bUserChanged = true;
    ShowUnitNames();
    ConvertLeftToRight();
}

void CDlgUnitConv::ConvertLeftToRight() { Convert(m_pLeftValue, m_iLeftUnit, m_pRightValue, m_iRightUnit); }

void CDlgUnitConv::ConvertRightToLeft() { Convert(m_pRightValue, m_iRightUnit, m_pLeftValue, m_iLeftUnit); }

// Goes through SI: source text to SI value, then SI value to target unit. Empty input empties the
// target; refused input shows a message and clears the source. If the source has the focus at that
// moment, its textChanged calls back in here and empties the target as well.
void CDlgUnitConv::Convert(QLineEdit* source, int sourceUnit, QLineEdit* target, int targetUnit)
{
    const bool temperature = m_iQuantity == PHYS_TEMP;
    double x = 0;
    const int read = ReadDoubleWnd(source, x);
    if (read == PARSE_EMPTY) {
        target->clear();
        return;
    }
    if (read == PARSE_INVALID) {
        // An unfinished number brings no message, so typing can go on; the target keeps its
        // previous text meanwhile.
        if (IsPartialNumber(source->text(), temperature))
            return;
        AppServices().MessageBoxById(temperature ? 21467 : 21468, MB_OK, 0);
        source->clear();
        return;
    }
    if (!m_pUnits)
        return;
    const UnitDesc& from = m_pUnits->GetUnit(m_iQuantity, sourceUnit);
    const UnitDesc& to = m_pUnits->GetUnit(m_iQuantity, targetUnit);
    // The offset is counted in the unit itself and added before scaling; the last line undoes this
    // in reverse order. With factor 0.5 and offset 10, 30 becomes (30 + 10) * 0.5 = 20 in SI, and
    // back 20 / 0.5 - 10 = 30.
    const double si = (x + from.GetOffset()) * from.GetFactor();
    // Checking the SI value lets one limit serve every temperature unit.
    if (temperature && si < CDB_HydroThing::kAbsoluteZero) {
        AppServices().MessageBoxById(21469, MB_OK, 0);
        source->clear();
        return;
    }
    target->setText(FormatDouble(si / to.GetFactor() - to.GetOffset(), 4, 0, true));
}

// Brings a typed number into the same format as a converted one. Empty or unreadable text is left
// as it is.
void CDlgUnitConv::OnValueKillFocus(QLineEdit* edit)
{
    double x = 0;
    if (ReadDoubleWnd(edit, x) != PARSE_VALID)
        return;
    const QString shown = FormatDouble(x, 4, 0, true);
    // setText drops the selection and the undo history, so text already in the right form is not
    // set again.
    if (shown != edit->text())
        edit->setText(shown);
}

bool CDlgUnitConv::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && (watched == m_pLeftValue || watched == m_pRightValue))
        OnValueKillFocus(static_cast<QLineEdit*>(watched));
    // The event is passed on after the reformatting, so the base class still handles it.
    return CDialogExt::eventFilter(watched, e);
}

void CDlgUnitConv::accept()
{
    // Return in an edit closes nothing; only Close with the focus stores the choices.
    if (focusWidget() != m_pClose)
        return;
    // The unit numbers are positions in this quantity's list and mean nothing without it, so the
    // three are written together.
    settings::WriteProfileInt(kUnitConvSection, kUnitConvTypeKey, m_iQuantity);
    settings::WriteProfileInt(kUnitConvSection, kUnitConvUnit1Key, m_iLeftUnit);
    settings::WriteProfileInt(kUnitConvSection, kUnitConvUnit2Key, m_iRightUnit);
    CDialogExt::accept();
}
