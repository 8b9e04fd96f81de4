#pragma once
// The check-list dialog: a list of entries shown as first-level items of a tree with check
// boxes; after OK only the entries whose items the user checked are left (each with its value),
// after Cancel none. OK is enabled while a first-level item is checked, by its box or by Select
// all; Unselect all disables it. The two buttons take icons 13 and 14 of shared image list 0
// (ui/imagelist.h) when there is one. GUI thread only.

#include "ui/dialogext.h"

#include <QList>
#include <QString>

class CMyToolTipCtrl;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CDlgTreeList : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kDialogId = 2137;
    enum : int { IDC_TREE = 1080, IDC_BUTTON_UNSELECTALL = 1578, IDC_BUTTON_SELECTALL = 1579 };
    // Posted to itself after a click on an item: wParam the check state before it.
    static constexpr quint32 WM_USER_CHECKCHANGED = 2827;

    class CStrData {
    public:
        CStrData(const QString& text, const QString& value) : m_strText(text), m_strValue(value) {}
        QString GetText() const { return m_strText; }
        QString GetValue() const { return m_strValue; }

    private:
        QString m_strText;
        QString m_strValue;
    };

    explicit CDlgTreeList(QWidget* parent = nullptr);
    ~CDlgTreeList() override;

    void AddEntry(const QString& text, const QString& value);
    const QList<CStrData>& GetEntries() const { return m_Entries; }
    // Sets the caption (a text id, or the text) and runs the dialog modally; its result.
    int DoModalWithCaption(int captionId);
    int DoModalWithCaption(const QString& caption);

    // Texts, icons, tips, caption and the unchecked items; runs once, at the first showing.
    bool OnInitDialog() override;
    void OnSelectAll();
    void OnUnselectAll();

    QTreeWidget* GetTree() const { return m_pTree; }
    QPushButton* GetOkButton() const { return m_pOk; }
    QPushButton* GetCancelButton() const { return m_pCancel; }
    QPushButton* GetSelectAllButton() const { return m_pSelectAll; }
    QPushButton* GetUnselectAllButton() const { return m_pUnselectAll; }
    CMyToolTipCtrl* GetToolTip() const { return m_pToolTip; }

public slots:
    void accept() override;
    void reject() override;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void OnItemChanged(QTreeWidgetItem* item);
    void OnCheckChanged();
    void SetCheckRecursive(QTreeWidgetItem* item, bool check);

    QPushButton* m_pSelectAll;
    QTreeWidget* m_pTree;
    QPushButton* m_pUnselectAll;
    QList<CStrData> m_Entries;
    QString m_strCaption;
    CMyToolTipCtrl* m_pToolTip;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    bool m_bSettingChecks = false; // the select buttons are checking items, not the user
};
