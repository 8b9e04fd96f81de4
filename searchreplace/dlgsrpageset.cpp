/*
 * Lets the user choose between splitting and grouping sets, then runs the replacement window in
 * that mode. A click on either radio button is passed to the notification handler, if one is set,
 * so that it can mark its tree anew. Apply is the step that opens the window, and a find-next
 * message reaching the page is turned into a request to the handler to show a module.
 */
#include "searchreplace/dlgsrpageset.h"

#include "dialogs/proppages/dlgreplacepopup.h"
#include "platform/ui/winmessage.h"
#include "searchreplace/dlgsearchreplace.h"
#include "searchreplace/dlgsrset.h"
#include "searchreplace/srbuttontext.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgSRPageSet::CDlgSRPageSet(QWidget* parent)
    : CDlgCtrlPropPage(kTemplate, parent), m_pOperationLabel(new QLabel(this))
{
    SetTitle(SRText(23769));
    SetHeading(SRText(23769));
    SetDlgCtrlID(m_pOperationLabel, IDC_STATIC_OPERATION);
    auto* box = new QGroupBox(this);
    SetDlgCtrlID(box, IDC_GROUPBOX);
    m_pRadioSplit = new QRadioButton(box);
    SetDlgCtrlID(m_pRadioSplit, IDC_SPLIT);
    m_pRadioGroup = new QRadioButton(box);
    SetDlgCtrlID(m_pRadioGroup, IDC_GROUP);
    m_pSplitText = new CSRButtonText(m_pRadioSplit, box);
    m_pGroupText = new CSRButtonText(m_pRadioGroup, box);
    auto* inner = new QVBoxLayout(box);
    inner->addLayout(m_pSplitText->MakeRow());
    inner->addLayout(m_pGroupText->MakeRow());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pOperationLabel);
    layout->addWidget(box);
    layout->addStretch(1);
    // clicked comes from the user only, so the setChecked in OnInitDialog does not reach the
    // handler.
    connect(m_pRadioSplit, &QRadioButton::clicked, this, [this] {
        if (m_pNotify)
            m_pNotify->OnSplitSelected();
    });
    connect(m_pRadioGroup, &QRadioButton::clicked, this, [this] {
        if (m_pNotify)
            m_pNotify->OnGroupSelected();
    });
}

CDlgSRPageSet::~CDlgSRPageSet() = default;

bool CDlgSRPageSet::OnInitDialog()
{
    CDlgCtrlPropPage::OnInitDialog();
    m_pOperationLabel->setText(SRText(23867));
    m_pSplitText->setText(SRText(23774));
    m_pGroupText->setText(SRText(23775));
    m_pRadioSplit->setChecked(true);
    return true;
}

bool CDlgSRPageSet::IsSplitChecked() const { return m_pRadioSplit->isChecked(); }
bool CDlgSRPageSet::IsGroupChecked() const { return m_pRadioGroup->isChecked(); }

bool CDlgSRPageSet::Apply(const std::vector<quintptr>& params)
{
    // The window lives on the stack and exec blocks until it is closed. Init must succeed first;
    // the mode must be set before exec, because the window picks its captions from it.
    CDlgSearchAndReplaceSet dialog(this);
    if (!dialog.Init(params))
        return false;
    dialog.SetSplitSets(!IsGroupChecked());
    dialog.exec();
    return true;
}

bool CDlgSRPageSet::event(QEvent* e)
{
    const CWindowMessage* m = AsWindowMessage(e);
    if (m && m->Message() == WM_USER_REPLACEPOPUP_FINDNEXT) {
        // WParam carries the address of the module to show. The message counts as handled even
        // without a handler.
        if (m_pNotify)
            m_pNotify->OnShowItem(reinterpret_cast<CDS_HydroMod*>(m->WParam()));
        return true;
    }
    return CDlgCtrlPropPage::event(e);
}
