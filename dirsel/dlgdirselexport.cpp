/*
 * Asks the user whether an export takes all articles or only the available ones. Each button
 * stores its answer in m_bExportAll and closes the dialog with accept(), so the flag is an answer
 * only if the dialog was accepted.
 */
#include "dirsel/dlgdirselexport.h"

#include "dirsel/dirselcatalogue.h"
#include "platform/ui/winmessage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kIdsExportCaption = 31580, kIdsExportQuestion = 31581, kIdsExportAll = 31582, kIdsExportAvailable = 31583;
}

CDlgDirSelExport::CDlgDirSelExport(QWidget* parent) : CDialogExt(IDD, parent)
{
    setWindowTitle(DirSelText(kIdsExportCaption));
    auto* grid = new QGridLayout(this);
    auto* question = new QLabel(DirSelText(kIdsExportQuestion), this);
    SetDlgCtrlID(question, IDC_STATICQUESTION);
    question->setWordWrap(true);
    m_pAll = new QPushButton(DirSelText(kIdsExportAll), this);
    SetDlgCtrlID(m_pAll, IDC_BUTTONALL);
    m_pAvailable = new QPushButton(DirSelText(kIdsExportAvailable), this);
    SetDlgCtrlID(m_pAvailable, IDC_BUTTONAVAILABLE);
    grid->addWidget(question, 0, 0, 1, 2);
    grid->addWidget(m_pAll, 1, 0);
    grid->addWidget(m_pAvailable, 1, 1);
    connect(m_pAll, &QPushButton::clicked, this, &CDlgDirSelExport::OnBnClickedAll);
    connect(m_pAvailable, &QPushButton::clicked, this, &CDlgDirSelExport::OnBnClickedAvailable);
}

CDlgDirSelExport::~CDlgDirSelExport() = default;

void CDlgDirSelExport::OnBnClickedAll()
{
    // Set before accept(), since that call reports the dialog as finished and the flag may be read
    // right away.
    m_bExportAll = true;
    accept();
}

void CDlgDirSelExport::OnBnClickedAvailable()
{
    // Written explicitly, so the answer does not depend on the flag's earlier value.
    m_bExportAll = false;
    accept();
}
