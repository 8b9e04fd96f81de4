/*
 * Shows three texts handed in beforehand: SetTexts stores them, and the first show event runs
 * OnInitDialog, which builds the caption and fills the edit and the buttons from them. Later
 * showings skip that step, so SetTexts has to come before the first one. Copying works from the
 * stored tender text, not from the edit.
 */
#include "ui/tenderdlg.h"

#include "core/appservices.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CTenderDlg::CTenderDlg(QWidget* parent)
    : CDialogExt(kDialogId, parent, false), m_pEdit(new QPlainTextEdit(this)), m_pCopy(new QPushButton(this)),
      m_pClose(new QPushButton(this))
{
    SetDlgCtrlID(m_pEdit, IDC_EDIT_TENDER);
    SetDlgCtrlID(m_pCopy, IDC_BUTTON_COPY);
    SetDlgCtrlID(m_pClose, IDC_BUTTON_CLOSE);
    m_pEdit->setReadOnly(true);
    // Buttons in a QDialog are autoDefault on their own; without this Enter could press Copy.
    m_pCopy->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pCopy);
    buttons->addStretch(1);
    buttons->addWidget(m_pClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pEdit, 1);
    layout->addLayout(buttons);
    // 309 x 176 dialog units at the dialog font.
    resize(464, 286);
    connect(m_pCopy, &QPushButton::clicked, this, &CTenderDlg::OnCopyToClipboard);
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::reject);
}

CTenderDlg::~CTenderDlg() = default;

void CTenderDlg::SetTexts(const QString& articleReference, const QString& description, const QString& tenderText)
{
    m_strArticleReference = articleReference;
    m_strDescription = description;
    m_strTenderText = tenderText;
}

bool CTenderDlg::OnInitDialog()
{
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    const QPixmap icon = ProgramPicture(kIconId);
    if (!icon.isNull())
        setWindowIcon(icon);
    // The two-argument arg() fills both places in one pass, so a "%2" inside the reference is not
    // taken for a place to fill.
    setWindowTitle(m_strArticleReference.isEmpty()
                       ? m_strDescription
                       : QStringLiteral("%1 - %2").arg(m_strArticleReference, m_strDescription));
    m_pEdit->setPlainText(m_strTenderText);
    m_pClose->setText(AppServices().LoadLocalizedString(21688));
    m_pCopy->setText(AppServices().LoadLocalizedString(24497));
    return true;
}

void CTenderDlg::OnCopyToClipboard()
{
    // Takes the stored text, so a selection in the edit makes no difference.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_strTenderText);
}

void CTenderDlg::showEvent(QShowEvent* e)
{
    if (!m_bInitialized)
        OnInitDialog();
    CDialogExt::showEvent(e);
}
