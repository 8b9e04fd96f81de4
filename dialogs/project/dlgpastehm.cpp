#include "dialogs/project/dlgpastehm.h"

#include "app/mainframe.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/table.h"
#include "project/hydromodbase.h"
#include "project/tablehm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
enum : int {
    kPasteCaption = 22202, kPasteNetwork = 22085, kPasteText = 22197, kPasteInsert = 22199, kPastePartner = 22200, kPasteTip = 22201,
    kPasteOk = 21932, kPasteCancel = 21933,
};

QString PasteText(int id) { return AppServices().LoadLocalizedString(id); }

class CPasteAsker : public CPasteHMDialog {
public:
    SChoice Ask(CHydroModBase* pHM, CTable* pTarget, int position) override
    {
        CDlgPasteHM dialog(GetMainFrame());
        SChoice choice;
        choice.target = pTarget;
        choice.position = position;
        choice.accepted = dialog.Display(pHM, choice.target, choice.position) == QDialog::Accepted;
        return choice;
    }
};
} // namespace

CPasteHMDialog& CDlgPasteHM::Asker()
{
    static CPasteAsker asker;
    return asker;
}

CDlgPasteHM::CDlgPasteHM(QWidget* parent)
    : QDialog(parent), m_pText(new QLabel(this)), m_pInsert(new QRadioButton(PasteText(kPasteInsert), this)),
      m_pPartner(new QRadioButton(PasteText(kPastePartner), this)), m_pSpin(new QSpinBox(this)), m_pCircuits(new QComboBox(this))
{
    setWindowTitle(PasteText(kPasteCaption));
    m_pText->setWordWrap(true);
    m_pPartner->setToolTip(PasteText(kPasteTip));
    m_pCircuits->setToolTip(PasteText(kPasteTip));
    connect(m_pInsert, &QRadioButton::clicked, this, &CDlgPasteHM::ApplyEnableRule);
    connect(m_pPartner, &QRadioButton::clicked, this, &CDlgPasteHM::ApplyEnableRule);
    // A chosen circuit moves the position to its own.
    connect(m_pCircuits, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (const auto* circuit = dynamic_cast<const CHydroModBase*>(m_pCircuits->itemData(index).value<CTable*>()))
            m_pSpin->setValue(circuit->GetPos());
    });
    auto* grid = new QGridLayout;
    grid->addWidget(m_pInsert, 0, 0);
    grid->addWidget(m_pSpin, 0, 1);
    grid->addWidget(m_pPartner, 1, 0);
    grid->addWidget(m_pCircuits, 1, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(PasteText(kPasteOk), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(PasteText(kPasteCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

QWidget* CDlgPasteHM::GetItem(int id) const
{
    switch (id) {
    case IDC_TEXT: return m_pText;
    case IDC_POSITION: return m_pInsert;
    case IDC_PARTNER: return m_pPartner;
    case IDC_CIRCUITS: return m_pCircuits;
    case IDC_SPIN: return m_pSpin;
    default: return nullptr;
    }
}

int CDlgPasteHM::Display(CHydroModBase* copied, CTable*& target, int& position)
{
    Prepare(copied, target, position);
    const int answer = exec();
    if (answer == QDialog::Accepted) {
        target = m_pTarget;
        position = m_iPosition;
    }
    return answer;
}

void CDlgPasteHM::Prepare(CHydroModBase* copied, CTable* target, int position)
{
    m_pTarget = target;
    m_iPosition = position;
    const auto* targetModule = dynamic_cast<const CHydroModBase*>(target);
    const QString targetName = dynamic_cast<const CTableHM*>(target) || !targetModule ? PasteText(kPasteNetwork) : targetModule->GetHMName();
    QString text;
    FormatString2(text, PasteText(kPasteText), copied ? copied->GetHMName() : QString(), targetName);
    m_pText->setText(text);
    m_pInsert->setChecked(true);
    m_pSpin->setRange(1, std::max(1, position));
    m_pSpin->setValue(position);

    m_pCircuits->clear();
    const bool instrumentValve = copied && !copied->GetKordelValveIDPtr().ID.isEmpty();
    if (target && !instrumentValve) {
        std::vector<CHydroModBase*> circuits;
        for (IDPTR ref = target->GetFirst(); ref.MP; ref = target->GetNext())
            if (auto* child = dynamic_cast<CHydroModBase*>(ref.MP); child && !child->IsaModule() && child != copied)
                circuits.push_back(child);
        std::stable_sort(circuits.begin(), circuits.end(), [](const CHydroModBase* a, const CHydroModBase* b) { return a->GetPos() < b->GetPos(); });
        const QSignalBlocker block(m_pCircuits);
        for (CHydroModBase* circuit : circuits)
            m_pCircuits->addItem(circuit->GetHMName(), QVariant::fromValue(static_cast<CTable*>(circuit)));
    }
    if (m_pCircuits->count() > 0) {
        const QSignalBlocker block(m_pCircuits);
        m_pCircuits->setCurrentIndex(0);
    }
    m_pPartner->setEnabled(m_pCircuits->count() > 0);
    ApplyEnableRule();
}

void CDlgPasteHM::ApplyEnableRule()
{
    if (m_pInsert->isChecked()) {
        m_pSpin->setEnabled(true);
        m_pCircuits->setEnabled(false);
    } else if (m_pCircuits->count() > 0) {
        m_pSpin->setEnabled(false);
        m_pCircuits->setEnabled(true);
    }
}

void CDlgPasteHM::accept()
{
    m_iPosition = m_pSpin->value();
    if (m_pPartner->isChecked() && m_pCircuits->currentIndex() >= 0)
        m_pTarget = m_pCircuits->currentData().value<CTable*>();
    QDialog::accept();
}
