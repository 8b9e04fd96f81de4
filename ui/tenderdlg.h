#pragma once
// The dialog that shows the tender text of one article read-only and copies it to the
// clipboard. Caption "reference - description", or the description alone without reference.
// GUI thread only.

#include "ui/dialogext.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;

class CTenderDlg : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kDialogId = 2136;
    static constexpr int kIconId = 2137;
    enum : int { IDC_EDIT_TENDER = 1421, IDC_BUTTON_COPY = 1422, IDC_BUTTON_CLOSE = 2 };

    explicit CTenderDlg(QWidget* parent = nullptr);
    ~CTenderDlg() override;

    // Before the dialog is shown.
    void SetTexts(const QString& articleReference, const QString& description, const QString& tenderText);
    // Caption, texts and buttons; runs once, at the first showing unless called before.
    bool OnInitDialog() override;
    // The whole tender text, line breaks included, as text on the clipboard.
    void OnCopyToClipboard();

    QPlainTextEdit* GetEdit() const { return m_pEdit; }
    QPushButton* GetCopyButton() const { return m_pCopy; }
    QPushButton* GetCloseButton() const { return m_pClose; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString m_strArticleReference;
    QString m_strDescription;
    QString m_strTenderText;
    QPlainTextEdit* m_pEdit;
    QPushButton* m_pCopy;
    QPushButton* m_pClose;
};
