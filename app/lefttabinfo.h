#pragma once
// The Info tab of the left pane (index 3, template 321): the tree of the product documentation
// built from the documentation index of the documentation language. Folders come from entries
// whose reference list holds "kel_", documents from the others; an entry is placed under the
// first earlier entry whose reference list its key contains, under the root for the key "0",
// else beside the entry made before it; folders left empty go. Choosing a document shows its
// page in the information view (right view 1): <documents>/Tarvello/Doc/<the index's folder of
// the language>/cat/<the entry's text>; anything else shows the program folder's
// "FolderDeco.htm". Notification 2828 shows the documentation of a product or actuator.
//
// Invariant: each entry with an item holds the item's ID (a number of this tab, never an
// address) in its index record, and the tab finds items only through its own table, so a stale
// ID names nothing. Page paths from the index are confined to the documentation folder. GUI
// thread only.

#include "app/lefttabbase.h"

#include <QHash>
#include <QString>

class CDocDB;
class CImageList;
class QTreeWidget;
class QTreeWidgetItem;

class CDlgLeftTabInfo : public CDlgLeftTabBase {
    Q_OBJECT
public:
    static constexpr int kToolsPaneKey = 3;
    static constexpr int kTreeControlId = 1080;
    static constexpr int kTreeImages = 608;
    // Images of the tree.
    enum EImage : int { ImageFolder = 0, ImageFolderOpen = 1, ImageDocument = 2, ImageDocumentSelected = 3 };
    // The roles of the tree's items: the item data (0 for the root and folders, the record index
    // for documents), the item ID, the record index (-1 for the root), the two image numbers.
    enum ERole : int { DataRole = Qt::UserRole, IdRole, RecordRole, ImageRole, SelectedImageRole };

    explicit CDlgLeftTabInfo(QWidget* parent = nullptr);
    ~CDlgLeftTabInfo() override;

    // The tab base's set-up, the program-wide pointer, the images, the tree.
    bool OnInitDialog() override;
    // Builds the tree from the application's documentation index (see the file's head); then
    // the information view shows the default page.
    void FillTree();
    // The page of the selected item in the information view (see the file's head); nothing
    // without view or selection.
    void OnSelChanged();
    // Message 2828 (WM_USER_DISPLAYDOCUMENTATION: wParam's high word 0 for a product, 1 for an
    // actuator, its low word the kind of sheet, not used here; the payload the object's ID, a
    // QString): the Info tab is shown, and the entry of the object's reference (when it has one)
    // is selected, which shows its page.
    void OnShowProductDocument(quintptr wParam, const QString& ID);
    // An item with children shows the open folder while expanded, the closed one otherwise.
    void OnItemExpanded(QTreeWidgetItem* item, bool expanded);

    // Tools-pane record 3: pane hidden, alignment 0, not auto-hidden, tab state 0, pane flag 1,
    // the three tool tabs off.
    void InitToolsPaneSettings() override;
    bool GetTabIndex(int& key) override;
    // The base's tools-pane record, right view 1, caption 23996, the selected item's page.
    void OnTabActivated(int newIndex, int previousIndex) override;

    QTreeWidget* GetTree() const { return m_pTree; }
    // The item of an ID; null for 0 or an ID this tree does not hold.
    QTreeWidgetItem* FindItem(quintptr id) const;
    static quintptr ItemId(const QTreeWidgetItem* item);
    static int ItemImage(const QTreeWidgetItem* item);
    // The default page: the program folder's "FolderDeco.htm".
    static QString DefaultPage();
    QString GetDocLanguage() const { return m_DocLanguage; }
    QString GetDatabaseLanguage() const { return m_DbLanguage; }
    QString GetDocFolder() const { return m_DocFolder; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    CDocDB* DocDB() const;
    void SetImages(QTreeWidgetItem* item, int normal, int selected) const;
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& text, int normal, int selected, quintptr data, int record);
    void RemoveEmptyFolders(QTreeWidgetItem* item);
    void DeleteItem(QTreeWidgetItem* item);
    void ShowPage(const QString& path) const;
    void PlaceTree();

    QTreeWidget* m_pTree = nullptr;
    std::unique_ptr<CImageList> m_pImages;
    QHash<quintptr, QTreeWidgetItem*> m_Items;
    quintptr m_NextId = 1;
    QString m_DocLanguage;
    QString m_DbLanguage;
    QString m_DocFolder;
};

// The Info tab while it exists, else null.
CDlgLeftTabInfo* GetDlgLeftTabInfo();
