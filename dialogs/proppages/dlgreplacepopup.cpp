/*
 * Presents the item found by a search-and-replace page and passes the user's choice back to that
 * page as messages. The first showing sets captions and button texts and asks the owner for the
 * first item; the owner fills the public strings, which are then copied into the labels. After
 * that the buttons only send their messages, so the owner must change the strings and call
 * SetTexts itself to update the display.
 */
#include "dialogs/proppages/dlgreplacepopup.h"

#include "core/appservices.h"
#include "dialogs/proppages/dlgctrlproppage.h"
#include "platform/ui/winmessage.h"
#include "ui/xgroupbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A group box around its content: the caption drawn by the box, the content laid out inside.
QVBoxLayout* BoxContent(CXGroupBox* box)
{
    auto* inner = new QVBoxLayout(box);
    // The larger top margin leaves room for the caption.
    inner->setContentsMargins(10, 20, 10, 8);
    return inner;
}
} // namespace

CDlgReplacePopup::CDlgReplacePopup(CDlgCtrlPropPage* owner)
    : QDialog(owner), m_pOwner(owner), m_pFirstGroup(new CXGroupBox(this, IDC_GROUP_FIRST)),
      m_pSecondGroup(new CXGroupBox(this, IDC_GROUP_SECOND)), m_pItem(new QLabel(m_pFirstGroup)),
      m_pDetail(new QLabel(m_pFirstGroup)), m_pReplacement(new QLabel(m_pSecondGroup)),
      m_pFindNext(new QPushButton(this)), m_pReplace(new QPushButton(this)), m_pReplaceAll(new QPushButton(this)),
      m_pClose(new QPushButton(this))
{
    setWindowTitle(QStringLiteral("Replace"));
    SetDlgCtrlID(m_pItem, IDC_STATIC_ITEM);
    SetDlgCtrlID(m_pDetail, IDC_STATIC_DETAIL);
    SetDlgCtrlID(m_pReplacement, IDC_STATIC_REPLACEMENT);
    SetDlgCtrlID(m_pFindNext, IDC_BUTTON_FINDNEXT);
    SetDlgCtrlID(m_pReplace, IDC_BUTTON_REPLACE);
    SetDlgCtrlID(m_pReplaceAll, IDC_BUTTON_REPLACEALL);
    SetDlgCtrlID(m_pClose, IDC_BUTTON_CLOSE);
    // Without this a button would become the dialog's default as soon as it got the focus.
    for (QPushButton* b : {m_pFindNext, m_pReplace, m_pReplaceAll, m_pClose})
        b->setAutoDefault(false);

    QVBoxLayout* first = BoxContent(m_pFirstGroup);
    first->addWidget(m_pItem);
    first->addWidget(m_pDetail);
    BoxContent(m_pSecondGroup)->addWidget(m_pReplacement);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {m_pFindNext, m_pReplace, m_pReplaceAll, m_pClose})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pFirstGroup, 0, 0);
    layout->addWidget(m_pSecondGroup, 1, 0);
    layout->addLayout(buttons, 0, 1, 2, 1);
    layout->setColumnStretch(0, 1);
    // 316 x 104 dialog units at the dialog font.
    resize(474, 169);

    connect(m_pFindNext, &QPushButton::clicked, this, [this] { SendToOwner(WM_USER_REPLACEPOPUP_FINDNEXT); });
    connect(m_pReplace, &QPushButton::clicked, this, [this] { SendToOwner(WM_USER_REPLACEPOPUP_REPLACE); });
    connect(m_pReplaceAll, &QPushButton::clicked, this, [this] { SendToOwner(WM_USER_REPLACEPOPUP_REPLACEALL); });
    connect(m_pClose, &QPushButton::clicked, this, &CDlgReplacePopup::OnClose);
}

CDlgReplacePopup::~CDlgReplacePopup() = default;

bool CDlgReplacePopup::OnInitDialog()
{
    if (m_bInitialized)
        return true;
    // Set before the owner is called, so a call that comes back here during its work, or a later
    // showing, returns at once instead of searching for the first item again.
    m_bInitialized = true;
    // The captions are read only here; changing the strings afterwards does not alter the boxes.
    m_pFirstGroup->SetText(m_strFirstCaption, false);
    m_pSecondGroup->SetText(m_strSecondCaption, false);
    const CAppServices& app = AppServices();
    m_pFindNext->setText(app.LoadLocalizedString(23352));
    m_pReplace->setText(app.LoadLocalizedString(23353));
    m_pReplaceAll->setText(app.LoadLocalizedString(23354));
    m_pClose->setText(app.LoadLocalizedString(21688));
    m_pFirstGroup->update();
    m_pSecondGroup->update();
    // The owner finds the first item before anything is shown, so the pop-up opens on it.
    SendToOwner(WM_USER_REPLACEPOPUP_FINDNEXT);
    // Must follow the message, since the owner's answer to it supplies these strings.
    SetTexts();
    return true;
}

// The labels hold copies, so assigning the string members alone changes nothing on screen.
void CDlgReplacePopup::SetTexts()
{
    m_pItem->setText(m_strItem);
    m_pDetail->setText(m_strItemDetail);
    m_pReplacement->setText(m_strReplacement);
}

// Nothing in this class enables the button again; it stays off for the life of the pop-up.
void CDlgReplacePopup::DisableFindNext() { m_pFindNext->setEnabled(false); }

// Qt also reports the button as disabled while the whole pop-up is disabled.
bool CDlgReplacePopup::IsFindNextEnabled() const { return m_pFindNext->isEnabled(); }

void CDlgReplacePopup::showEvent(QShowEvent* e)
{
    // Runs before the base handler, so the captions and the first item are in place when the
    // window appears.
    OnInitDialog();
    QDialog::showEvent(e);
}

void CDlgReplacePopup::OnClose()
{
    // Sent before done, so the owner hears of the closing while the pop-up is still open and its
    // strings can still be read.
    SendToOwner(WM_USER_REPLACEPOPUP_CLOSING);
    done(IDOK);
}

void CDlgReplacePopup::SendToOwner(quint32 message) { SendWindowMessage(m_pOwner, message, 0, 0); }
