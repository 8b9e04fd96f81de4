#pragma once
// The small modal "Replace" dialog a search-and-replace page shows while it walks through the
// items it found: the item, what it will be replaced with, and Find Next, Replace, Replace All
// and Close. It searches and replaces nothing itself: each button is a message sent to the owner
// page (wParam 0, lParam 0), which does the work and tells the pop-up what to show. Only the
// Close button sends 2862; Escape and the close box end the pop-up without it. GUI thread only.

#include <QDialog>
#include <QString>

#include <QtGlobal>

class CDlgCtrlPropPage;
class CXGroupBox;
class QLabel;
class QPushButton;

// The pop-up's messages to its owner page.
constexpr quint32 WM_USER_REPLACEPOPUP_FINDNEXT = 2845;
constexpr quint32 WM_USER_REPLACEPOPUP_REPLACE = 2846;
constexpr quint32 WM_USER_REPLACEPOPUP_REPLACEALL = 2847;
constexpr quint32 WM_USER_REPLACEPOPUP_CLOSING = 2862;

class CDlgReplacePopup : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 1965;
    enum : int {
        IDC_GROUP_FIRST = 1128,
        IDC_GROUP_SECOND = 1129,
        IDC_STATIC_ITEM = 1133,
        IDC_STATIC_DETAIL = 1134,
        IDC_STATIC_REPLACEMENT = 1127,
        IDC_BUTTON_FINDNEXT = 1136,
        IDC_BUTTON_REPLACE = 1135,
        IDC_BUTTON_REPLACEALL = 1137,
        IDC_BUTTON_CLOSE = 1138,
    };

    // The page as parent and owner; every text empty.
    explicit CDlgReplacePopup(CDlgCtrlPropPage* owner);
    ~CDlgReplacePopup() override;

    // Captions and button texts, then 2845 to the owner (which finds the first item and fills
    // the texts), then the texts are shown. Runs once, at the first showing.
    bool OnInitDialog();
    // Shows the item line, detail line and replacement text as they are now.
    void SetTexts();
    // No further item: Find Next is disabled.
    void DisableFindNext();
    bool IsFindNextEnabled() const;
    // Close: 2862 to the owner, then the pop-up ends with IDOK.
    void OnClose();

    // The owner sets these; the captions before the pop-up is shown.
    QString m_strFirstCaption;
    QString m_strSecondCaption;
    QString m_strItem;
    QString m_strItemDetail;
    QString m_strReplacement;

    QLabel* GetItemLabel() const { return m_pItem; }
    QLabel* GetDetailLabel() const { return m_pDetail; }
    QLabel* GetReplacementLabel() const { return m_pReplacement; }
    QPushButton* GetFindNextButton() const { return m_pFindNext; }
    QPushButton* GetReplaceButton() const { return m_pReplace; }
    QPushButton* GetReplaceAllButton() const { return m_pReplaceAll; }
    QPushButton* GetCloseButton() const { return m_pClose; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void SendToOwner(quint32 message);

    CDlgCtrlPropPage* m_pOwner; // not owned
    bool m_bInitialized = false;
    CXGroupBox* m_pFirstGroup;
    CXGroupBox* m_pSecondGroup;
    QLabel* m_pItem;
    QLabel* m_pDetail;
    QLabel* m_pReplacement;
    QPushButton* m_pFindNext;
    QPushButton* m_pReplace;
    QPushButton* m_pReplaceAll;
    QPushButton* m_pClose;
};
