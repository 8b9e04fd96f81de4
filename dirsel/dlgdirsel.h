#pragma once
// The direct selection dialog (template 403): catalogue articles chosen without design values.
// The category tree on the left narrows the catalogue to one family; the article tree lists the
// family's products (or actuators) with their compatible accessories, adapters, actuators and
// measuring valves under title lines; the info list describes the article under the caret and
// the selection list the checked articles (dlgdirsel_rows.cpp); clicks check articles under the
// accessory rules (dlgdirsel_choice.cpp) and "Select" stores them as one confirmed record
// (dlgdirsel_store.cpp); "Export" writes the catalogue objects under the chosen category item as
// text (dlgdirsel_export.cpp).
//
// Invariant: every item of both trees carries a CTreeItemData that m_vecItemData owns (an item
// of the article tree only while its family stays chosen); the category tree is built once by
// OnInitDialog from the product database, which the dialog only reads. The visibility switch
// m_bShowDeleted is read once there. The checked handles and the choice lists point only into
// the article tree of the chosen family and are cleared with it. GUI thread only.

#include "ui/dialogext.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class CDB_Accessory;
class CDB_Actuator;
class CDB_ControlValve;
class CDB_Product;
class CDB_RuledTable;
class CDB_StringID;
class CData;
class CDS_SSelCtrl;
class CDS_SSelDpC;
class CDS_SSelPMaint;
class CExtListCtrl;
class CExtStatic;
class CExtTreeCtrl;
class CKelDatabase;
class CKelDatastruct;
class CTCImageList;
class QTreeWidget;
class CTable;
class QPushButton;
class QTreeWidgetItem;

class CDlgDirSel : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int IDD = 403;
    enum : int {
        IDC_STATICCATEGORY = 1334,
        IDC_TREECATEGORY = 1782,
        IDC_PICTURE = 1752,
        IDC_STATICPRODUCTS = 1785,
        IDC_TREEPRODUCT = 1783,
        IDC_LISTINFO = 1830,
        IDC_STATICSELECTION = 1787,
        IDC_LISTSELECTION = 1784,
        IDC_BUTTONEXPORT = 1790,
        IDC_BUTTONTENDER = 1423,
    };
    // The article tree's images (bitmap 672, 16 x 16).
    enum : int {
        kImageArticle = 1,
        kImageArticleChecked = 2,
        kImageAccessory = 5,
        kImageAccessoryChecked = 6,
        kImageAccessoryGreyed = 7,
        kImageAccessoryRuled = 8,
    };
    static constexpr int kImageListBitmap = 672;
    // The item kinds, one bit each; DeleteItemData takes these masks.
    enum ItemKind : int {
        kCategory = 1,
        kSubCategory = 2,
        kType = 4,
        kFamily = 8,
        kProduct = 16,
        kAdapter = 32,
        kActuator = 64,
        kAccessory = 128,
        kTitle = 256,
        kAllKinds = 511,
        kArticleKinds = 496,
    };
    enum TitleKind : int { kTitleAccessories = 1, kTitleAdapters = 2, kTitleActuators = 3, kTitleMeasuringValves = 4 };

    // The data of a tree item: its kind and the catalogue levels it belongs to (null above its
    // own level).
    class CTreeItemData {
    public:
        explicit CTreeItemData(int kind) : m_iKind(kind) {}
        virtual ~CTreeItemData() = default;
        virtual CDB_StringID* GetCategory() const { return nullptr; }
        virtual CDB_StringID* GetSubCategory() const { return nullptr; }
        virtual CDB_StringID* GetType() const { return nullptr; }
        virtual CDB_StringID* GetFamily() const { return nullptr; }
        int GetKind() const { return m_iKind; }

    private:
        int m_iKind;
    };
    // The four levels every article item carries; the level classes below fill from the top.
    struct SLevels {
        CDB_StringID* family = nullptr;
        CDB_StringID* type = nullptr;
        CDB_StringID* subCategory = nullptr;
        CDB_StringID* category = nullptr;
    };
    class CTreeItemLevels : public CTreeItemData {
    public:
        CTreeItemLevels(int kind, const SLevels& levels) : CTreeItemData(kind), m_Levels(levels) {}
        CDB_StringID* GetCategory() const override { return m_Levels.category; }
        CDB_StringID* GetSubCategory() const override { return m_Levels.subCategory; }
        CDB_StringID* GetType() const override { return m_Levels.type; }
        CDB_StringID* GetFamily() const override { return m_Levels.family; }
        const SLevels& GetLevels() const { return m_Levels; }

    private:
        SLevels m_Levels;
    };
    class CTreeItemCategory : public CTreeItemLevels {
    public:
        explicit CTreeItemCategory(CDB_StringID* category) : CTreeItemLevels(kCategory, {nullptr, nullptr, nullptr, category}) {}
    };
    class CTreeItemSubCategory : public CTreeItemLevels {
    public:
        CTreeItemSubCategory(CDB_StringID* subCategory, CDB_StringID* category)
            : CTreeItemLevels(kSubCategory, {nullptr, nullptr, subCategory, category}) {}
    };
    class CTreeItemType : public CTreeItemLevels {
    public:
        CTreeItemType(CDB_StringID* type, CDB_StringID* subCategory, CDB_StringID* category)
            : CTreeItemLevels(kType, {nullptr, type, subCategory, category}) {}
    };
    class CTreeItemFamily : public CTreeItemLevels {
    public:
        explicit CTreeItemFamily(const SLevels& levels) : CTreeItemLevels(kFamily, levels) {}
    };
    class CTreeItemProduct : public CTreeItemLevels {
    public:
        CTreeItemProduct(CDB_Product* product, const SLevels& levels) : CTreeItemLevels(kProduct, levels), m_pProduct(product) {}
        CDB_Product* GetProduct() const { return m_pProduct; }

    private:
        CDB_Product* m_pProduct;
    };
    class CTreeItemAdapter : public CTreeItemLevels {
    public:
        CTreeItemAdapter(CDB_Accessory* adapter, const SLevels& levels) : CTreeItemLevels(kAdapter, levels), m_pAdapter(adapter) {}
        CDB_Accessory* GetAdapter() const { return m_pAdapter; }

    private:
        CDB_Accessory* m_pAdapter;
    };
    class CTreeItemActuator : public CTreeItemLevels {
    public:
        // valve: null for an actuator listed on its own.
        CTreeItemActuator(CDB_Actuator* actuator, CDB_ControlValve* valve, const SLevels& levels)
            : CTreeItemLevels(kActuator, levels), m_pActuator(actuator), m_pValve(valve) {}
        CDB_Actuator* GetActuator() const { return m_pActuator; }
        CDB_ControlValve* GetValve() const { return m_pValve; }

    private:
        CDB_Actuator* m_pActuator;
        CDB_ControlValve* m_pValve;
    };
    class CTreeItemAccessory : public CTreeItemLevels {
    public:
        // accessoryCategory: 0 an accessory of a product or actuator, 2 one of a set.
        CTreeItemAccessory(CDB_Accessory* accessory, CDB_RuledTable* table, int accessoryCategory, const SLevels& levels)
            : CTreeItemLevels(kAccessory, levels), m_pAccessory(accessory), m_pRuledTable(table),
              m_iAccessoryCategory(accessoryCategory) {}
        CDB_Accessory* GetAccessory() const { return m_pAccessory; }
        CDB_RuledTable* GetRuledTable() const { return m_pRuledTable; }
        int GetAccessoryCategory() const { return m_iAccessoryCategory; }

    private:
        CDB_Accessory* m_pAccessory;
        CDB_RuledTable* m_pRuledTable;
        int m_iAccessoryCategory;
    };
    class CTreeItemTitle : public CTreeItemData {
    public:
        explicit CTreeItemTitle(int titleKind) : CTreeItemData(kTitle), m_iTitleKind(titleKind) {}
        int GetTitleKind() const { return m_iTitleKind; }

    private:
        int m_iTitleKind;
    };
    // One entry of an accessory choice list: an accessory checked by the user, built in, or
    // entered by the rule of another checked accessory (its cause). Only selected entries are
    // listed and stored; an unselected one only holds its item greyed.
    struct CAccessoryCheck {
        CDB_Accessory* accessory = nullptr;
        CDB_Accessory* cause = nullptr;
        int category = -1;
        CDB_RuledTable* ruledTable = nullptr;
        QTreeWidgetItem* item = nullptr;
        bool userChecked = true;
        bool selected = false;
    };

    explicit CDlgDirSel(QWidget* parent = nullptr);
    ~CDlgDirSel() override;

    // Texts, image list, columns, the show-deleted switch and the category tree; once.
    bool OnInitDialog() override;

    // The direct selection's visibility of a catalogue object (product, actuator, accessory,
    // adapter): not excluded for the direct selection, and selectable, or with m_bShowDeleted
    // available and not hidden unless the hidden-products mode is on (deleted ones shown).
    bool IsShown(const CData* object) const;

    // Handlers.
    void OnCategorySelChanged();
    void OnCategoryTreeEnter();
    void OnArticleSelChanged();
    void OnArticleTreeKillFocus();
    // A click on an article item (icon or label) and Enter on the caret item toggle it.
    void OnArticleTreeClick(QTreeWidgetItem* item);
    void OnArticleTreeEnter();
    // Stores the checked articles as one record after confirmation (dlgdirsel_store.cpp); acts
    // only while the button itself has the focus, so Enter elsewhere never stores.
    void OnBnClickedSelect();
    void OnBnClickedTenderText();
    // Asks all or available, then the file; writes the objects under the category item as
    // UTF-16 LE text through a temporary beside the file, renamed only when all was written
    // (dlgdirsel_export.cpp). A failed write names the file in message 31585 and leaves none.
    void OnBnClickedExport();

    // The picture of the product fitted into the picture control; empty without picture.
    void ShowProductPicture(const CDB_Product* product);

    // The description blocks (dlgdirsel_rows.cpp), appended to the list.
    void WriteProductRows(CDB_Product* product, CExtListCtrl* list);
    void WriteAccessoryRows(CDB_Accessory* accessory, CExtListCtrl* list);
    void WriteAdapterRows(CDB_Accessory* adapter, CExtListCtrl* list);
    void WriteActuatorRows(CDB_Actuator* actuator, CExtListCtrl* list);

    CExtTreeCtrl* GetCategoryTree() const { return m_pCategoryTree; }
    CExtTreeCtrl* GetArticleTree() const { return m_pArticleTree; }
    CExtListCtrl* GetInfoList() const { return m_pInfoList; }
    CExtListCtrl* GetSelectionList() const { return m_pSelectionList; }
    CExtStatic* GetPictureStatic() const { return m_pPicture; }
    QPushButton* GetExportButton() const { return m_pExport; }
    QPushButton* GetTenderButton() const { return m_pTender; }
    QPushButton* GetSelectButton() const { return m_pSelect; }
    QPushButton* GetCloseButton() const { return m_pClose; }
    // The data of a tree item; null for none.
    static CTreeItemData* ItemData(const QTreeWidgetItem* item);
    // The image index an article-tree item was given; -1 for none (a title).
    static int ItemImage(const QTreeWidgetItem* item);
    const QImage& GetPictureImage() const { return m_Picture; }
    bool IsDpCSetCategory() const { return m_bDpCSetCategory; }
    bool IsCvSetCategory() const { return m_bCvSetCategory; }
    bool IsShowDeleted() const { return m_bShowDeleted; }
    CKelDatabase* GetProductDatabase() const { return m_pTADB; }

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // The category tree (dlgdirsel.cpp).
    void FillCategoryTree();
    // A tree's least width from its items' texts at their depths with every branch open, beside
    // a vertical bar; kTreeWidth at least. Grows only, so that the dialog does not jump back.
    // Once the dialog shows, within what its other parts leave (SpareWidth); the tree then
    // scrolls sideways for the rest.
    void FitTreeWidth(QTreeWidget* tree);
    // What the dialog is wider than its layout's least width.
    int SpareWidth() const;
    // The description lists' columns as wide as their widest rows (bold ones bold), the lists as
    // wide as their columns within what the screen leaves the dialog (the last column wraps what
    // it cannot be given); grows only. Runs once the rows written in one turn are all there.
    void FitDescriptionLists();
    void FitDescriptionListsLater();
    // Grown to its layout's least size and moved back inside its screen's available area; the
    // first time, as wide as the screen, a width it keeps while its lists fill.
    void KeepInsideScreen();
    bool m_bSizeFixed = false;
    static constexpr int kTreeWidth = 240;
    // The description lists' first widths: article number, description.
    static constexpr int kArticleNumberWidth = 93;
    static constexpr int kDescriptionWidth = 236;
    void AddSubCategories(QTreeWidgetItem* categoryItem, CDB_StringID* category);
    int AddProductFamilies(QTreeWidgetItem* typeItem, bool setFlag);
    int AddActuatorFamilies(QTreeWidgetItem* typeItem);
    bool IsSubCategorySwitchedOn(const QString& typeTableID) const;

    // The article choice (dlgdirsel_choice.cpp): the images say the state (1/2 article, 5 free,
    // 6 checked, 7 greyed, 8 ruled or built in); the choice lists hold the checked accessories.
    void ToggleArticle(QTreeWidgetItem* item);
    void ToggleProduct(QTreeWidgetItem* item, bool full);
    void UncheckProduct(bool full);
    void ToggleActuator(QTreeWidgetItem* item);
    void ToggleAdapter(QTreeWidgetItem* item);
    void SelectAdapter(QTreeWidgetItem* item);
    // The first adapter of the valve's group that the actuator's group holds too; null for none.
    static CDB_Accessory* FindAdapter(CDB_ControlValve* valve, CDB_Actuator* actuator);
    void ToggleAccessory(QTreeWidgetItem* item);
    void CheckBuiltInAccessories(QTreeWidgetItem* item, QTreeWidgetItem* owner);
    // index 0 enters the exclusions (image 7), 1 the implications (image 8) of the checked item's
    // accessory; the series exclusions of "ACCSERIESRULES" go with both.
    void ApplyAccessoryRules(QTreeWidgetItem* item, QTreeWidgetItem* owner, bool ofProduct, int index);
    // Drops the entries the item's accessory caused; an item another entry holds keeps its image.
    void RemoveRuleEntries(QTreeWidgetItem* item, bool ofProduct);
    void ClearAccessoryChecks(std::vector<CAccessoryCheck>& list);
    void ResetChildImages(QTreeWidgetItem* item, bool force);
    static QTreeWidgetItem* GetOwnerItem(QTreeWidgetItem* item);
    static QTreeWidgetItem* FindTitle(QTreeWidgetItem* item, int titleKind);
    void RewriteSelectionList();
    void UncheckActuator();
    void ResetAdapter();

    // Storing (dlgdirsel_store.cpp). The record is deleted again by the caller on false.
    bool ConfirmAndStore(CData* record, const QString& tableName);
    void StoreProduct(CDB_Product* product);
    void StoreWithoutProduct();
    void FillControlValveRecord(CDS_SSelCtrl* record, CDB_ControlValve* valve);
    // False, after a message, for a product accessory of neither Dp-controller type.
    bool FillDpCRecord(CDS_SSelDpC* record, CDB_Product* controller);
    void FillPMaintRecord(CDS_SSelPMaint* record, CDB_Product* product);
    // A new record of the class in the project; null when it cannot be made.
    CData* CreateRecord(const QString& className);
    void DeleteRecord(CData* record);

    // The article tree (dlgdirsel_tree.cpp).
    void FillProductTree(QTreeWidgetItem* familyItem, bool setFlag);
    void FillActuatorTree(QTreeWidgetItem* familyItem);
    void AddCompatibleAccessories(QTreeWidgetItem* familyItem, QTreeWidgetItem* start);
    void AddCompatibleAdapters(QTreeWidgetItem* familyItem);
    void AddCompatibleActuators(QTreeWidgetItem* familyItem);
    void AddCompatibleMeasuringValves(QTreeWidgetItem* familyItem);
    // The valve's shown actuators by order key ascending, each once next to its equal.
    std::vector<CDB_Actuator*> GetActuatorsForValve(CDB_ControlValve* valve, bool setFlag) const;
    // Inserts an item with its text, image (-1: none) and data under the parent (null: the root).
    QTreeWidgetItem* InsertItem(CExtTreeCtrl* tree, QTreeWidgetItem* parent, const QString& text, int image,
                                std::unique_ptr<CTreeItemData> data);
    // The title of the kind under the parent, made when first needed.
    QTreeWidgetItem* TitleUnder(QTreeWidgetItem* parent, int titleKind);
    // The shown accessories of the group under a title (or directly, without title kind) of the
    // parent; image 7 for the attached ones when attachedGreyed.
    void InsertAccessories(QTreeWidgetItem* parent, int titleKind, CTable* group, int accessoryCategory,
                           const SLevels& levels, bool attachedGreyed);
    void DeleteItemData(int kinds);
    bool IsSetCategory() const { return m_bDpCSetCategory || m_bCvSetCategory; }

    CKelDatabase* m_pTADB = nullptr;
    CKelDatastruct* m_pTADS = nullptr;
    bool m_bShowDeleted = false;
    bool m_bDpCSetCategory = false;
    bool m_bCvSetCategory = false;
    QTreeWidgetItem* m_hCheckedProduct = nullptr;
    QTreeWidgetItem* m_hCheckedPartner = nullptr;
    QTreeWidgetItem* m_hCheckedAdapter = nullptr;
    QTreeWidgetItem* m_hCheckedActuator = nullptr;
    // Two handles the article choice only ever clears.
    QTreeWidgetItem* m_hClearedFirst = nullptr;
    QTreeWidgetItem* m_hClearedSecond = nullptr;
    QTreeWidgetItem* m_hLastInserted = nullptr;
    std::vector<std::unique_ptr<CTreeItemData>> m_vecItemData;
    // A fit of the description lists is posted for rows being written.
    bool m_bDescriptionFitDue = false;
    std::vector<CAccessoryCheck> m_vecProductAccessories;
    std::vector<CAccessoryCheck> m_vecActuatorAccessories;

private:
    void BuildWindow();
    void ClearCheckedHandles();
    void SetItemImage(QTreeWidgetItem* item, int image);
    // The description block of an article (dlgdirsel_rows.cpp): column 0 from the start row.
    struct SArticleNumber;
    int WriteArticleNumberLines(CExtListCtrl* list, int start, const SArticleNumber& article);
    bool WriteSetBlock(CDB_Product* product, CExtListCtrl* list);
    int WriteProductCharacteristics(CDB_Product* product, CExtListCtrl* list, int start);
    int WriteActuatorCharacteristics(CDB_Actuator* actuator, CExtListCtrl* list, int start);
    static void EndBlock(CExtListCtrl* list, int row);

    CExtTreeCtrl* m_pCategoryTree = nullptr;
    CExtTreeCtrl* m_pArticleTree = nullptr;
    CExtStatic* m_pPicture = nullptr;
    CExtListCtrl* m_pInfoList = nullptr;
    CExtListCtrl* m_pSelectionList = nullptr;
    QPushButton* m_pExport = nullptr;
    QPushButton* m_pTender = nullptr;
    QPushButton* m_pSelect = nullptr;
    QPushButton* m_pClose = nullptr;
    std::unique_ptr<CTCImageList> m_pImageList;
    QImage m_Picture;
    bool m_bInitDone = false;
};
