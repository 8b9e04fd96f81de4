#pragma once
// The import of hydronic circuits (template 1960): another project file is read into a second
// project database owned by the dialog; its network shows in the source tree, the current
// project's in the destination tree. Items dragged from the source and dropped in the
// destination carry six lock options (CDlgImportHMProp's order); "Import" copies them into the
// current project at their dropped places, with automatic names, and locks or unlocks the
// copies' components by the options.
//
// Invariant: the second database is replaced (the previous one freed) by each project opened
// and freed with the dialog; nothing of the current project changes before "Import", and no
// copy refers into the second database. Another project can be opened only while no dropped
// item waits. GUI thread only.

#include "network_ui/dialogs/dlgimporthmprop.h"
#include "ui/dialogext.h"

#include <QList>
#include <QIcon>
#include <memory>

class CDS_HydroMod;
class CHMTreeListCtrl;
class CKelDatastruct;
class CTable;
class QPushButton;
class QTreeWidgetItem;

class CDlgImportHM : public CDialogExt {
    Q_OBJECT
public:
    enum : int { IDD = 1960, IDC_SOURCE = 317, IDC_DESTINATION = 318, IDC_OPEN = 1954, IDC_PROPERTIES = 1113 };
    // Lock icons of a dropped item (images of list 1875): no option, some, all six.
    enum : int { kIconNoLock = 15, kIconSomeLocks = 16, kIconAllLocks = 17 };
    // The lock icon's number on an item is kept under this role of column 1.
    static constexpr int kLockIconRole = Qt::UserRole + 1;

    explicit CDlgImportHM(QWidget* parent = nullptr);
    ~CDlgImportHM() override;

    // Builds and fills the window, and asks for the project to import at once (what the modal
    // run shows; tests drive it).
    bool OnInitDialog() override;

    // Asks for a project file and reads it into a new second database; a cancelled or failed
    // read frees the new database and keeps everything as it was.
    void OnOpenProject();
    // The default lock options (profile); items dropped before keep theirs.
    void OnImportProperties();
    // The lock options of one destination item.
    void EditItemOptions(QTreeWidgetItem* item);
    // Copies the dropped items into the current project, then closes with OK.
    void OnImport();
    // True while the destination tree holds a dropped item.
    bool HasImportedItem() const;

    CHMTreeListCtrl* SourceTree() const { return m_pSource; }
    CHMTreeListCtrl* DestinationTree() const { return m_pDestination; }
    CKelDatastruct* SecondProject() const { return m_pSecond.get(); }
    QPushButton* ImportButton() const { return m_pImport; }
    QPushButton* OpenButton() const { return m_pOpen; }
    // The item's lock icon number (15 to 17), -1 without one.
    static int LockIconOf(const QTreeWidgetItem* item);

protected:
    bool event(QEvent* e) override;

private:
    void BuildWindow();
    void BuildTrees();
    void ConnectControls(QPushButton* cancel);
    void FillDestination();
    void OnItemInserted(quintptr effect, QTreeWidgetItem* item);
    // The children a drop copied after its message: they take the defaults too.
    void TakeDroppedChildren(QTreeWidgetItem* item);
    void MarkDropped(QTreeWidgetItem* item, const CDlgImportHMProp::Options& options);
    void SetLockIcon(QTreeWidgetItem* item);
    void OnTreeChanged();
    void ImportItems(QTreeWidgetItem* item, CTable* parentModule);
    CDS_HydroMod* ImportOne(QTreeWidgetItem* child, CTable* parent, int position);

    std::unique_ptr<CKelDatastruct> m_pSecond;
    CHMTreeListCtrl* m_pSource = nullptr;
    CHMTreeListCtrl* m_pDestination = nullptr;
    QPushButton* m_pOpen = nullptr;
    QPushButton* m_pProperties = nullptr;
    QPushButton* m_pImport = nullptr;
    QList<QIcon> m_Images;
};
