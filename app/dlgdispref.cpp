/*
 * Shows one check box for each information flag of the project's page setup and stores the boxes
 * on OK. The constructor reads the flags into the boxes, the user changes only the boxes, and
 * accept writes them back before closing; reject leaves the page setup alone. One table ties flag
 * number, control id and label together for the constructor and GetBox.
 */
#include "app/dlgdispref.h"

#include "catalogue/pagesetup.h"
#include "core/appservices.h"
#include "core/database.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum : int {
    kDispRefCaption = 21765, kDispRefPrompt = 21772, kDispRefDate = 21766, kDispRefYourRef = 21767, kDispRefYourOther = 21768,
    kDispRefProject = 21769, kDispRefCustomer = 21770, kDispRefComments = 21771, kDispRefOk = 21932, kDispRefCancel = 21933,
};
// The flag order of the page setup: control id and text id.
constexpr std::array<std::pair<int, int>, 6> kDispRefFlags = {{
    {CDlgDispRef::IDC_DATE, kDispRefDate},
    {CDlgDispRef::IDC_YOURREF, kDispRefYourRef},
    {CDlgDispRef::IDC_YOUROTHER, kDispRefYourOther},
    {CDlgDispRef::IDC_PROJECTNAME, kDispRefProject},
    {CDlgDispRef::IDC_CUSTOMER, kDispRefCustomer},
    {CDlgDispRef::IDC_COMMENTS, kDispRefComments},
}};

QString DispRefText(int id) { return AppServices().LoadLocalizedString(id); }
} // namespace

CDlgDispRef::CDlgDispRef(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(DispRefText(kDispRefCaption));
    const CDB_PageSetup* setup = PageSetup();
    // The index is at once the flag number, the table row and the place in m_arBoxes, so the table
    // cannot be reordered without tying labels to other flags.
    for (size_t i = 0; i < kDispRefFlags.size(); ++i) {
        m_arBoxes[i] = new QCheckBox(DispRefText(kDispRefFlags[i].second), this);
        m_arBoxes[i]->setChecked(!setup || setup->IsInfoShown(int(i)));
    }
    // The project's own fields, then the user's.
    auto* project = new QGroupBox(this);
    auto* projectLayout = new QVBoxLayout(project);
    // These are flag indexes: project, customer and comments. Adding a box to the group's layout
    // also makes it a child of the group. Flag 0, the date, belongs to neither group.
    for (size_t i : {3, 4, 5})
        projectLayout->addWidget(m_arBoxes[i]);
    auto* user = new QGroupBox(this);
    auto* userLayout = new QVBoxLayout(user);
    for (size_t i : {1, 2})
        userLayout->addWidget(m_arBoxes[i]);

    auto* buttons = new QDialogButtonBox(this);
    // The buttons carry localized texts, so it is their role that decides whether accepted or
    // rejected is raised.
    auto* ok = buttons->addButton(DispRefText(kDispRefOk), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(DispRefText(kDispRefCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(DispRefText(kDispRefPrompt), this));
    layout->addWidget(m_arBoxes[0]);
    layout->addWidget(project);
    layout->addWidget(user);
    layout->addWidget(buttons);
}

// Looked up anew at each use, so the dialog holds no pointer into the project database while it is
// open. Null without a project or when the object has another type.
CDB_PageSetup* CDlgDispRef::PageSetup()
{
    CDataBase* project = GetProjectDatabase();
    return project ? dynamic_cast<CDB_PageSetup*>(project->Get(QStringLiteral("PARAM_PAGESETUP")).MP) : nullptr;
}

QCheckBox* CDlgDispRef::GetBox(int id) const
{
    // For id 1304 row 3 matches, so the fourth box is returned.
    for (size_t i = 0; i < kDispRefFlags.size(); ++i)
        if (kDispRefFlags[i].first == id)
            return m_arBoxes[i];
    return nullptr;
}

void CDlgDispRef::accept()
{
    // The setter marks the project modified only for a flag that changes.
    if (CDB_PageSetup* setup = PageSetup())
        for (size_t i = 0; i < m_arBoxes.size(); ++i)
            setup->SetInfoShown(int(i), m_arBoxes[i]->isChecked());
    // Closes with OK also when there was no page setup to store into.
    QDialog::accept();
}
