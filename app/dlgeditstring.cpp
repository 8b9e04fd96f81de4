/*
 * Runs one reusable modal text prompt. The constructor builds the widgets once; each Display()
 * call refills them, blocks in exec() and writes the caller's string back only after OK.
 */
#include "app/dlgeditstring.h"

#include "core/appservices.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CDlgEditString::CDlgEditString(QWidget* parent)
    : QDialog(parent), m_pLabel(new QLabel(this)), m_pEdit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("CDlgEditString"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLabel);
    layout->addWidget(m_pEdit);
    m_pLabel->setBuddy(m_pEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CDlgEditString::Display(const QString& title, const QString& label, QString& text, int maxLength)
{
    setWindowTitle(title);
    m_pLabel->setText(label);
    // Set before the text and on each call, so no limit from an earlier call remains; 32767 is
    // QLineEdit's own default. With maxLength 5, "abcdefg" is shown, and returned by OK, as
    // "abcde".
    m_pEdit->setMaxLength(maxLength > 0 ? maxLength : 32767);
    m_pEdit->setText(text);
    m_pEdit->selectAll();
    m_pEdit->setFocus();
    if (exec() != QDialog::Accepted)
        return IDCANCEL;
    text = m_pEdit->text();
    return IDOK;
}
