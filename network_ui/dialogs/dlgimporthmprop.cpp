/*
 * Shows six check boxes over one fixed option order, in which text, box, profile key and option
 * with the same index belong together. The constructor takes the ticks from the caller's options
 * for one item, or from the stored defaults. The two buttons for all boxes change nothing but the
 * ticks; OnOK carries the ticks into m_Options or into the profile, so Cancel leaves both as they
 * were.
 */
#include "network_ui/dialogs/dlgimporthmprop.h"

#include "core/appservices.h"
#include "platform/settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kPropSection = QStringLiteral("DlgImportHMProp");
// Indexed like kBoxIds and ProfileKeys; the loops below use one index for all of them, so an entry
// moved here must move there too.
constexpr std::array<int, 6> kPropTexts = {23323, 23324, 23325, 23326, 23327, 23328};
constexpr int kIdsPropCaption = 23322, kIdsPropCheck = 23331, kIdsPropUnchecked = 23332;
constexpr int kIdsLockAll = 23329, kIdsUnlockAll = 23330, kIdsPropOK = 21932, kIdsPropCancel = 21933;
QString PropText(int id) { return AppServices().LoadLocalizedString(id); }
} // namespace

const std::array<const char*, 6>& CDlgImportHMProp::ProfileKeys()
{
    // A local static is built once and lives to the end of the program, so the returned reference
    // stays valid. A key renamed here leaves the value stored under the old name unread, and that
    // option falls back to off.
    static const std::array<const char*, 6> keys = {"DistPipes", "CircPipes", "Bv", "BvByp", "DpC", "Cv"};
    return keys;
}

CDlgImportHMProp::Options CDlgImportHMProp::ReadDefaults()
{
    Options options{};
    // Every non-zero number counts as ticked; a new profile has no keys and gives six times false.
    for (int i = 0; i < 6; ++i)
        options[i] = settings::GetProfileInt(kPropSection, QLatin1String(ProfileKeys()[i]), 0) != 0;
    return options;
}

CDlgImportHMProp::CDlgImportHMProp(bool itemMode, const Options& options, QWidget* parent)
    : CDialogExt(IDD, parent), m_bItemMode(itemMode), m_Options(options)
{
    setWindowTitle(PropText(kIdsPropCaption));
    auto* column = new QVBoxLayout(this);
    auto* check = new QLabel(PropText(kIdsPropCheck), this);
    check->setObjectName(QStringLiteral("1120"));
    auto* unchecked = new QLabel(PropText(kIdsPropUnchecked), this);
    unchecked->setObjectName(QStringLiteral("1122"));
    column->addWidget(check);
    column->addWidget(unchecked);
    // In default mode the options passed in are not shown but still sit in m_Options, so a caller
    // that wants the new defaults after OK reads them with ReadDefaults, not GetOptions.
    const Options shown = itemMode ? options : ReadDefaults();
    for (int i = 0; i < 6; ++i) {
        m_Boxes[i] = new QCheckBox(PropText(kPropTexts[i]), this);
        // The object name is the control id as text: option 1 is found under "1117".
        m_Boxes[i]->setObjectName(QString::number(kBoxIds[i]));
        m_Boxes[i]->setChecked(shown[i]);
        column->addWidget(m_Boxes[i]);
    }
    auto* buttons = new QHBoxLayout;
    auto* lockAll = new QPushButton(PropText(kIdsLockAll), this);
    lockAll->setObjectName(QStringLiteral("673"));
    auto* unlockAll = new QPushButton(PropText(kIdsUnlockAll), this);
    unlockAll->setObjectName(QStringLiteral("674"));
    auto* ok = new QPushButton(PropText(kIdsPropOK), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(PropText(kIdsPropCancel), this);
    cancel->setObjectName(QStringLiteral("2"));
    buttons->addWidget(lockAll);
    buttons->addWidget(unlockAll);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(lockAll, &QPushButton::clicked, this, &CDlgImportHMProp::OnLockAll);
    connect(unlockAll, &QPushButton::clicked, this, &CDlgImportHMProp::OnUnlockAll);
    connect(ok, &QPushButton::clicked, this, &CDlgImportHMProp::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgImportHMProp::~CDlgImportHMProp() = default;

void CDlgImportHMProp::OnLockAll()
{
    for (QCheckBox* box : m_Boxes)
        box->setChecked(true);
}

void CDlgImportHMProp::OnUnlockAll()
{
    for (QCheckBox* box : m_Boxes)
        box->setChecked(false);
}

void CDlgImportHMProp::OnOK()
{
    for (int i = 0; i < 6; ++i) {
        const bool on = m_Boxes[i]->isChecked();
        // An item's choice stays out of the profile and so cannot change the defaults that later
        // items take.
        if (m_bItemMode)
            m_Options[i] = on;
        else
            settings::WriteProfileInt(kPropSection, QLatin1String(ProfileKeys()[i]), on ? 1 : 0);
    }
    // Closing comes last, so the values are in place when exec returns to the caller.
    accept();
}
