/*
 * Asks for one valve coefficient and closes with OK only on a positive number. Display fills the
 * fields through Prepare, runs the dialog and hands m_dValue back if it was accepted. m_dValue is
 * in SI all along while the edit field holds the user's unit, so Prepare converts one way and OnOK
 * the other.
 */
#include "network_ui/dialogs/dlgkvcvinput.h"

#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kIdsKvInput = 21712, kIdsCvInput = 21713, kIdsFlowInput = 22012;
constexpr int kIdsOKInput = 21932, kIdsCancelInput = 21933, kIdsBadKv = 21468;
} // namespace

CDlgKvCvInput::CDlgKvCvInput(QWidget* parent) : CDialogExt(0, parent)
{
    auto* form = new QFormLayout(this);
    const CUnitDatabase* units = GetUnitDB();
    // Unit index 0 means Kv, any other Cv; without a unit database the texts are those for Kv.
    const bool cv = units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
    const QString name = AppServices().LoadLocalizedString(cv ? kIdsCvInput : kIdsKvInput);
    setWindowTitle(name);
    m_pValue = new QLineEdit(this);
    m_pValue->setObjectName(QStringLiteral("kv"));
    form->addRow(name, m_pValue);
    m_pFlow = new QLineEdit(this);
    m_pFlow->setReadOnly(true);
    form->addRow(AppServices().LoadLocalizedString(kIdsFlowInput), m_pFlow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_pOK = new QPushButton(AppServices().LoadLocalizedString(kIdsOKInput), this);
    m_pOK->setObjectName(QStringLiteral("1"));
    m_pOK->setDefault(true);
    auto* cancel = new QPushButton(AppServices().LoadLocalizedString(kIdsCancelInput), this);
    cancel->setObjectName(QStringLiteral("2"));
    buttons->addWidget(m_pOK);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(m_pOK, &QPushButton::clicked, this, &CDlgKvCvInput::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgKvCvInput::~CDlgKvCvInput() = default;

void CDlgKvCvInput::Prepare(double kvSI, double flowSI)
{
    // GetValue returns this starting value until OnOK accepts another.
    m_dValue = kvSI;
    // Zero or less gives an empty field, not a "0" that OnOK would refuse.
    m_pValue->setText(kvSI > 0.0 ? FormatDouble(ConvertSIToUser(PHYS_VALVCOEFF, kvSI), 3, 0, true) : QString());
    m_pFlow->setText(flowSI > 0.0 ? FormatPhysValue(PHYS_FLOW, flowSI, true) : QString());
}

int CDlgKvCvInput::Display(double& kvSI, double flowSI)
{
    Prepare(kvSI, flowSI);
    // Leaving before the assignment keeps the caller's kvSI on Cancel.
    if (exec() != QDialog::Accepted)
        return 0;
    kvSI = m_dValue;
    return 1;
}

void CDlgKvCvInput::OnOK()
{
    double value = 0.0;
    // A refused text is selected and focused, so the next key typed replaces it.
    if (ReadDoubleText(m_pValue->text(), value) != PARSE_VALID || value <= 0.0) {
        AppServices().MessageBoxById(kIdsBadKv);
        m_pValue->selectAll();
        m_pValue->setFocus();
        return;
    }
    m_dValue = ConvertUserToSI(PHYS_VALVCOEFF, value);
    accept();
}
