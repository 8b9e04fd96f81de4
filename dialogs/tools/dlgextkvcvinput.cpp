/*
 * Turns a typed valve coefficient into the pressure drop at a fixed flow, rewriting the caller's
 * variable and the shown drop as the text changes. Prepare has to run before the first show,
 * because that show fills the edits from the stored pointer and flow, and later shows fill
 * nothing. The text is judged in one place, OnEnChangeKv, which the edit's signal and the initial
 * fill both go through. Values are kept in SI and converted to the user's units for reading and
 * display.
 */
#include "dialogs/tools/dlgextkvcvinput.h"

#include "core/appservices.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "project/waterchar.h"
#include "ui/numedit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgExtKvCvInput::CDlgExtKvCvInput(QWidget* parent)
    : CDialogExt(kTemplate, parent), m_pKvLabel(new QLabel(this)), m_pKv(new QLineEdit(this)),
      m_pFlowLabel(new QLabel(this)), m_pFlow(new QLineEdit(this)), m_pFlowUnit(new QLabel(this)),
      m_pDpLabel(new QLabel(this)), m_pDp(new QLineEdit(this)), m_pDpUnit(new QLabel(this)),
      m_pOk(new QPushButton(this)), m_pCancel(new QPushButton(this))
{
    SetDlgCtrlID(m_pKvLabel, IDC_STATIC_KV);
    SetDlgCtrlID(m_pKv, IDC_EDIT_KV);
    SetDlgCtrlID(m_pFlowLabel, IDC_STATIC_FLOW);
    SetDlgCtrlID(m_pFlow, IDC_EDIT_FLOW);
    SetDlgCtrlID(m_pFlowUnit, IDC_STATIC_FLOWUNIT);
    SetDlgCtrlID(m_pDpLabel, IDC_STATIC_DP);
    SetDlgCtrlID(m_pDp, IDC_EDIT_DP);
    SetDlgCtrlID(m_pDpUnit, IDC_STATIC_DPUNIT);
    SetDlgCtrlID(m_pOk, IDOK);
    SetDlgCtrlID(m_pCancel, IDCANCEL);
    m_pFlow->setReadOnly(true);
    m_pDp->setReadOnly(true);
    m_pOk->setDefault(true);
    m_pCancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(m_pKvLabel, 0, 0);
    grid->addWidget(m_pKv, 0, 1);
    grid->addWidget(m_pFlowLabel, 1, 0);
    grid->addWidget(m_pFlow, 1, 1);
    grid->addWidget(m_pFlowUnit, 1, 2);
    grid->addWidget(m_pDpLabel, 2, 0);
    grid->addWidget(m_pDp, 2, 1);
    grid->addWidget(m_pDpUnit, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(260, 130);

    connect(m_pKv, &QLineEdit::textChanged, this, [this] { OnEnChangeKv(); });
    connect(m_pOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { reject(); });
}

CDlgExtKvCvInput::~CDlgExtKvCvInput() = default;

void CDlgExtKvCvInput::Prepare(double* kv, double flow)
{
    m_pKvValue = kv;
    // A negative flow is stored as 0, which the dialog treats as no flow: the flow and Dp edits
    // then stay empty.
    m_dFlow = flow > 0.0 ? flow : 0.0;
    CDataBase* project = GetProjectDatabase();
    const auto* wc = project ? dynamic_cast<CDS_WaterCharacteristic*>(project->Get(QStringLiteral("PROJ_WC")).MP) : nullptr;
    // Without a project, a PROJ_WC entry or fluid data in it, the density keeps its former value,
    // 1000 kg/m3 at first.
    if (wc && wc->GetpWC())
        m_dRho = wc->GetpWC()->GetDens();
}

int CDlgExtKvCvInput::Display(double* kv, double flow)
{
    Prepare(kv, flow);
    return exec();
}

void CDlgExtKvCvInput::showEvent(QShowEvent* e)
{
    OnInitDialog();
    CDialogExt::showEvent(e);
}

bool CDlgExtKvCvInput::OnInitDialog()
{
    // showEvent calls this on every show, so without the flag a second show would overwrite what
    // the user typed.
    if (m_bInitialized)
        return true;
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    const CAppServices& app = AppServices();
    // Index 0 of the valve coefficient unit selects the Kv texts, any other index the Cv texts.
    const bool cv = CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
    QString caption;
    FormatStringById1(caption, 22223, app.LoadLocalizedString(cv ? 21713 : 21712));
    setWindowTitle(caption);
    m_pKvLabel->setText(app.LoadLocalizedString(cv ? 22227 : 22226));
    m_pFlowLabel->setText(app.LoadLocalizedString(22224));
    m_pDpLabel->setText(app.LoadLocalizedString(22225));
    m_pOk->setText(app.LoadLocalizedString(22228));
    m_pCancel->setText(app.LoadLocalizedString(22229));
    m_pFlowUnit->setText(CreateUnitDB().GetDefaultUnitName(PHYS_FLOW));
    m_pDpUnit->setText(CreateUnitDB().GetDefaultUnitName(PHYS_DIFFPRESS));
    if (m_dFlow != 0.0)
        m_pFlow->setText(FormatDouble(ConvertSIToUser(PHYS_FLOW, m_dFlow), 3, 0, false));
    // Shown with 3 digits, the value runs through the change handler: the variable takes it.
    if (m_pKvValue && *m_pKvValue != 0.0)
        m_pKv->setText(QString(FormatDouble(ConvertSIToUser(PHYS_VALVCOEFF, *m_pKvValue), 3, 0, false)));
    else
        OnEnChangeKv();
    return true;
}

void CDlgExtKvCvInput::OnEnChangeKv()
{
    const QString text = m_pKv->text();
    double value = 0;
    const int parsed = ParseDouble(text, value);
    // Empty text is not PARSE_VALID, so OK goes off for it as well, although the variable is set
    // to 0 just below.
    const bool valid = parsed == PARSE_VALID && value >= 0.0;
    m_pOk->setEnabled(valid);
    if (parsed == PARSE_EMPTY) {
        if (m_pKvValue)
            *m_pKvValue = 0.0;
        m_pDp->clear();
        return;
    }
    if (!valid) {
        m_pDp->clear();
        // Text that may still grow into a number only clears the Dp. A negative number parses as
        // valid, so it does not leave here and brings up the message.
        if (parsed == PARSE_INVALID && IsPartialNumber(text))
            return;
        AppServices().MessageBoxById(21468, MB_OK, 0);
        m_pKv->selectAll();
        m_pKv->setFocus();
        return;
    }
    const double kv = ConvertUserToSI(PHYS_VALVCOEFF, value);
    if (m_pKvValue)
        *m_pKvValue = kv;
    // The drop follows the square of flow over Kv, so a Kv of 0 would divide by zero. Such a Kv is
    // still valid: OK stays enabled and the Dp is left empty.
    if (m_dFlow != 0.0 && kv != 0.0)
        m_pDp->setText(FormatDouble(ConvertSIToUser(PHYS_DIFFPRESS, CalcDpFromQKv(m_dFlow, kv, m_dRho)), 3, 0, false));
    else
        m_pDp->clear();
}
