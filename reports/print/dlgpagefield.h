#pragma once
// CDlgPageField: the modal "Displayed fields" dialog (template 359). The user ticks, in a tree
// of groups per product family, the fields the lists of selected products show; the choice is
// the 146 one-byte flags of the project's page setup "PARAM_PAGESETUP". Named field sets
// ("styles") are kept in the user database's "PAGE_FIELD_TAB" to be applied to other projects.
//
// Invariant: while the dialog is open the project holds the backup "PAGESETUP_BAK" (a copy of
// the page setup at opening); OK and Cancel both delete it. Cancel restores the page setup and
// the project's modified state of the opening; styles saved or deleted stay so. A checked item
// has its flag 1; reading the tree clears every flag first, so the flags of a family the
// installation does not offer become 0 then. Style names compare exactly (case counts).
// GUI thread only.

#include "ui/dialogext.h"

class CDataBase;
class CDB_PageField;
class CDB_PageSetup;
class CExtTreeCtrl;
class QComboBox;
class QToolButton;
class QTreeWidgetItem;

class CDlgPageField : public CDialogExt {
    Q_OBJECT
public:
    enum : int { IDD = 359, IDC_TREE = 1080, IDC_STYLES = 1228, IDC_SAVESTYLE = 1236, IDC_DELETESTYLE = 1233 };
    static constexpr quint32 WM_USER_CHECKITEM = 2827;
    static constexpr int kMaxStyleName = 39;

    explicit CDlgPageField(QWidget* parent = nullptr);
    ~CDlgPageField() override;

    // Takes the project and user databases, makes the backup and builds the tree; false (the
    // dialog is not to be shown) without project page setup.
    bool OnInitDialog() override;
    // The modal run: initialisation, then the dialog's answer (IDCANCEL when it could not open).
    int DoModal();

    void accept() override;
    void reject() override;

    // The item of a field, null when the tree does not show it.
    QTreeWidgetItem* FindItem(int field) const;
    // The style buttons and list, as their clicks run them.
    void OnSaveStyle();
    void OnDeleteStyle();
    void OnStyleChosen(int index);

    CExtTreeCtrl* GetTree() const { return m_pTree; }
    QComboBox* GetStyleList() const { return m_pStyles; }
    QToolButton* GetDeleteButton() const { return m_pDelete; }
    CDB_PageSetup* GetPageSetup() const { return m_pSetup; }

protected:
    bool event(QEvent* e) override;

private:
    void BuildTree();
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, int field, int text);
    void RefreshChecks();
    void ReadTree();
    void FillStyles(const QString& select);
    CDB_PageField* FindStyle(const QString& name) const;
    CDB_PageField* SelectedStyle() const;
    void UpdateDeleteButton();
    void CloseBackup();
    void OnCheckItem(QTreeWidgetItem* item);

    CExtTreeCtrl* m_pTree = nullptr;
    QComboBox* m_pStyles = nullptr;
    QToolButton* m_pSave = nullptr;
    QToolButton* m_pDelete = nullptr;
    CDataBase* m_pProject = nullptr;
    CDataBase* m_pUser = nullptr;
    CDB_PageSetup* m_pSetup = nullptr;
    CDB_PageSetup* m_pBackup = nullptr;
    bool m_bProjectUnsaved = false;
    bool m_bRefreshing = false;
};

// Command 1348 of the Results tab: the dialog on the project's page setup, then every page of
// the selected products shown anew when the user pressed OK. The dialog's answer.
int RunDisplayedFieldsDialog(QWidget* parent);
