#pragma once
// The main window's command surface: a ribbon bar with an application button and menu, a
// quick-access toolbar, a row of category tabs (context categories grouped by context id under a
// coloured caption, shown and hidden by the caller), categories holding panels and panels holding
// elements. Qt has none, so this is our own.
//
// Invariant: every element carries a command id; whatever the user activates reaches the bar's
// one signal CRibbonBar::Command(id), once, and only while the element is enabled (a sub-item
// while the sub-item is: its button may be a mere menu). The bar owns
// all its categories, panels and elements (Qt parent ownership); elements are found by id
// through the bar, an unknown id finds nothing. A category may make its panels and elements
// when first needed: its tab shows at once, and whatever asks for its contents (activating it,
// its panels, a look-up of one of its ids) makes them first. No key tips. GUI thread only.

#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QVBoxLayout;
class CRibbonBar;
class CRibbonCategory;
class CRibbonPanel;
class CRibbonTabRow;
class CRibbonMainMenu;

// Small (16 px) and large (32 px) element images: one picture of the program's picture library
// cut into squares of the size, left to right. Index -1, or past the end, is no image.
class CRibbonImages {
public:
    CRibbonImages() = default;
    CRibbonImages(const QPixmap& strip, int size) : m_Strip(strip), m_iSize(size) {}
    // The strip of picture number, cut at size pixels; empty when the library lacks it.
    static CRibbonImages FromPicture(int pictureNumber, int size);

    int GetCount() const;
    int GetSize() const { return m_iSize; }
    QIcon GetIcon(int index) const;

private:
    QPixmap m_Strip;
    int m_iSize = 16;
};

// Context colours of context categories, in the class library's order (0 none).
enum RibbonCategoryColor : int {
    RibbonColorNone = 0, RibbonColorRed, RibbonColorOrange, RibbonColorYellow, RibbonColorGreen,
    RibbonColorBlue, RibbonColorIndigo, RibbonColorViolet
};
// The fill of a context colour; invalid for none.
QColor RibbonContextColor(int color);

// A tooltip of a title and an optional description, as rich text.
QString RibbonTipText(const QString& title, const QString& description);

// What every element is: a command id, tip texts, enabled and checked state, and the images it
// takes from its category.
class CRibbonBaseElement {
public:
    explicit CRibbonBaseElement(int id) : m_nID(id) {}
    virtual ~CRibbonBaseElement() = default;

    virtual QWidget* GetWidget() = 0;
    int GetID() const { return m_nID; }
    // The element's text or label; empty when it has none.
    virtual QString GetText() const { return QString(); }
    // The tooltip title and the description under it.
    void SetToolTipText(const QString& title);
    void SetDescription(const QString& description);
    QString GetToolTipText() const { return m_strToolTip; }
    QString GetDescription() const { return m_strDescription; }
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;
    virtual void SetChecked(bool checked) { m_bChecked = checked; }
    bool IsChecked() const { return m_bChecked; }
    // True when the element fills a panel column by itself.
    virtual bool IsLarge() const { return false; }
    // Takes the element's images from the strips of its category.
    virtual void SetImages(const CRibbonImages& small, const CRibbonImages& large) { (void)small, (void)large; }
    // The 16 px image the quick-access toolbar shows; null when none.
    virtual QIcon GetSmallIcon() const { return QIcon(); }
    // The pixels the element gives up in its compact layout (0: it has none), and switching to it.
    virtual int GetCompactSaving() const { return 0; }
    virtual void SetCompactLayout(bool compact) { (void)compact; }

protected:
    // Tells the bar the element's command: nothing while the element is disabled or outside a bar.
    void NotifyCommand() { NotifyCommand(m_nID); }
    void NotifyCommand(int id);
    void UpdateTip();

private:
    int m_nID;
    QString m_strToolTip;
    QString m_strDescription;
    bool m_bChecked = false;
};

// Button: small image with the text beside it, or large image with the text under it; with
// sub-items, a menu (a click on a button without command id of its own opens it).
class CRibbonButton : public QToolButton, public CRibbonBaseElement {
    Q_OBJECT
public:
    CRibbonButton(int id, const QString& text, int smallImage = -1, int largeImage = -1,
                  bool alwaysShowDescription = false, QWidget* parent = nullptr);
    QWidget* GetWidget() override { return this; }
    // The text as given; a large button shows it in two lines.
    QString GetText() const override { return m_strText; }
    int GetSmallImageIndex() const { return m_iSmallImage; }
    int GetLargeImageIndex() const { return m_iLargeImage; }
    bool IsLarge() const override { return m_iLargeImage >= 0 && !m_bForceSmall; }
    void SetImages(const CRibbonImages& small, const CRibbonImages& large) override;
    QIcon GetSmallIcon() const override { return m_SmallIcon; }
    void SetChecked(bool checked) override;
    // Shown small even with a large image (in the application menu and the tab row).
    void SetForceSmall(bool on);
    bool IsAlwaysShowDescription() const { return m_bAlwaysShowDescription; }
    // Sub-items: a caption, a button (command id, text, small image index) or a separator.
    void AddSubLabel(const QString& text);
    QAction* AddSubItem(int id, const QString& text, int smallImage = -1, const QString& description = QString());
    void AddSubSeparator();
    bool HasSubItems() const { return m_pMenu != nullptr; }
    QMenu* GetSubMenu() const { return m_pMenu; }
    // A fixed icon instead of an image index (an icon button of a shared image list).
    void SetIcon(const QIcon& icon);
    // The text broken at the blank nearest its middle; a text without blank or with a line
    // break already stays as it is.
    static QString TwoLineText(const QString& text);

private:
    void OnClicked();
    void ApplyLook();
    struct SubImage {
        QAction* action;
        int image;
    };
    QString m_strText;
    int m_iSmallImage;
    int m_iLargeImage;
    bool m_bAlwaysShowDescription;
    bool m_bForceSmall = false;
    QIcon m_SmallIcon;
    QIcon m_LargeIcon;
    QMenu* m_pMenu = nullptr;
    QList<SubImage> m_SubImages;
};

// An image-only small button.
class CRibbonIconButton : public CRibbonButton {
    Q_OBJECT
public:
    CRibbonIconButton(int id, const QIcon& icon, QWidget* parent = nullptr);
};

// A row of small buttons that counts as one small element (id 0).
class CRibbonButtonsGroup : public QWidget, public CRibbonBaseElement {
    Q_OBJECT
public:
    explicit CRibbonButtonsGroup(QWidget* parent = nullptr);
    QWidget* GetWidget() override { return this; }
    void AddButton(CRibbonButton* button);
    QList<CRibbonButton*> GetButtons() const { return m_Buttons; }
    void SetImages(const CRibbonImages& small, const CRibbonImages& large) override;

private:
    QHBoxLayout* m_pLayout;
    QList<CRibbonButton*> m_Buttons;
};

class CRibbonLabel : public QWidget, public CRibbonBaseElement {
    Q_OBJECT
public:
    explicit CRibbonLabel(const QString& text, QWidget* parent = nullptr);
    QWidget* GetWidget() override { return this; }
    void SetText(const QString& text);
    QString GetText() const override;

private:
    QLabel* m_pLabel;
};

// Vertical in panels, horizontal in the application menu.
class CRibbonSeparator : public QFrame, public CRibbonBaseElement {
    Q_OBJECT
public:
    explicit CRibbonSeparator(bool horizontal = false, QWidget* parent = nullptr);
    QWidget* GetWidget() override { return this; }
    bool IsLarge() const override { return frameShape() == QFrame::VLine; }
};

class CRibbonCheckBox : public QWidget, public CRibbonBaseElement {
    Q_OBJECT
public:
    CRibbonCheckBox(int id, const QString& text, QWidget* parent = nullptr);
    QWidget* GetWidget() override { return this; }
    void SetChecked(bool checked) override;
    QString GetText() const override;
    QCheckBox* GetCheckBox() const { return m_pCheck; }

private:
    QCheckBox* m_pCheck;
};

// Label (and image) before a box of the given width (0: the box's own), with or without edit.
// Choosing an item sends the command.
class CRibbonComboBox : public QWidget, public CRibbonBaseElement {
    Q_OBJECT
public:
    CRibbonComboBox(int id, bool hasEdit, int width = 0, const QString& label = QString(), int image = -1,
                    QWidget* parent = nullptr);
    QWidget* GetWidget() override { return this; }
    QString GetText() const override { return m_strLabel; }
    int GetImageIndex() const { return m_iImage; }
    int GetWidth() const { return m_iWidth; }
    bool HasEditBox() const;
    void SetImages(const CRibbonImages& small, const CRibbonImages& large) override;
    int AddItem(const QString& text, qintptr data = 0);
    int GetCount() const;
    void RemoveAllItems();
    int GetCurSel() const;
    void SelectItem(int index);
    QString GetItem(int index) const;
    qintptr GetItemData(int index) const;
    // The index of the first item carrying the data; -1 when none does.
    int FindItemByData(qintptr data) const;
    QString GetEditText() const;
    QComboBox* GetCombo() const { return m_pCombo; }

protected:
    QComboBox* m_pCombo;

private:
    // Sizes the box to the element's width, or wider when its longest item needs more.
    void FitComboWidth();
    QLabel* m_pImage;
    int m_iImage;
    int m_iWidth;
    QString m_strLabel;
};

// Up and down arrows beside an edit: a step moves the position within the range (both ends
// included) and writes it into the buddy as an integer; a step past an end does nothing. The
// position is read from the buddy's text when that reads as an integer.
class CRibbonSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit CRibbonSpinButton(QWidget* parent = nullptr);
    void SetBuddy(QLineEdit* buddy) { m_pBuddy = buddy; }
    QLineEdit* GetBuddy() const { return m_pBuddy; }
    // A minimum above the maximum is ordered.
    void SetRange(int minimum, int maximum);
    int GetRangeMin() const { return m_iMin; }
    int GetRangeMax() const { return m_iMax; }
    int GetPos() const;
    // One step of delta (+1 up, -1 down), as the arrows and the Up and Down keys do.
    void Step(int delta);

protected:
    // Told before the position moves; the move goes ahead in every case.
    virtual void OnDeltaPos(int pos, int delta) { (void)pos, (void)delta; }

private:
    QPointer<QLineEdit> m_pBuddy;
    int m_iMin = 0;
    int m_iMax = 100;
    int m_iPos = 0;
};

// A labelled edit box of a given width with optional spin buttons. The edit text is the
// element's: it is kept while the edit window does not exist and shown when it is created. The
// edit window is made by CreateEdit when the element is first shown (or earlier by the caller);
// Enter or leaving an edited box sends the command.
class CRibbonEdit : public QWidget, public CRibbonBaseElement {
    Q_OBJECT
public:
    CRibbonEdit(int id, int width, const QString& label = QString(), int image = -1, QWidget* parent = nullptr);
    ~CRibbonEdit() override;
    QWidget* GetWidget() override { return this; }
    QString GetText() const override { return m_strLabel; }
    int GetImageIndex() const { return m_iImage; }
    int GetWidth() const { return m_iWidth; }
    void SetImages(const CRibbonImages& small, const CRibbonImages& large) override;

    void SetEditText(const QString& text);
    QString GetEditText() const { return m_strEdit; }
    // Spin buttons come with the edit window made after this call; the range is ordered.
    void EnableSpinButtons(int minimum, int maximum);
    bool HasSpinButtons() const { return m_bHasSpin; }
    int GetSpinMin() const { return m_iSpinMin; }
    int GetSpinMax() const { return m_iSpinMax; }
    // The edit window, made on demand; null when it cannot be made.
    virtual QLineEdit* CreateEdit(QWidget* parent);
    // Destroys the edit window and its spin buttons; the element's text stays.
    virtual void DestroyCtrl();
    // The focus arrived (true) or left (false) the edit window.
    virtual void OnSetFocus(bool set) { m_bIsFocused = set; }
    bool IsFocused() const { return m_bIsFocused; }
    QLineEdit* GetEditCtrl() const { return m_pEdit; }
    CRibbonSpinButton* GetSpinCtrl() const { return m_pSpin; }
    // Takes the edit window's text as the element's and sends the command when it changed.
    void CommitEditText();

protected:
    void showEvent(QShowEvent* e) override;
    // Places a made edit window (and spin) in the element and shows the element's text in it.
    void AttachCtrl(QLineEdit* edit, CRibbonSpinButton* spin);
    // Sizes the edit window to the element's width, or wider when its text needs more.
    void FitEditWidth();
    int m_iWidth;
    QLineEdit* m_pEdit = nullptr;
    CRibbonSpinButton* m_pSpin = nullptr;

private:
    QHBoxLayout* m_pLayout;
    QLabel* m_pImage;
    QLabel* m_pLabel;
    QString m_strLabel;
    int m_iImage;
    QString m_strEdit;
    QString m_strCommitted;
    bool m_bHasSpin = false;
    int m_iSpinMin = 0;
    int m_iSpinMax = 0;
    bool m_bIsFocused = false;
};

// Item pictures in groups with captions. The panel shows the items a given number of columns per
// row (three in the compact layout the bar takes when it runs short of width) beside a drop-down
// button; the drop-down shows every group under its caption. Clicking an item, in the panel or
// the drop-down, selects it and sends the gallery's command.
class CRibbonGallery : public QWidget, public CRibbonBaseElement {
    Q_OBJECT
public:
    static constexpr int kCompactColumns = 3;

    CRibbonGallery(int id, const QString& text, int smallImage = -1, int largeImage = -1, QWidget* parent = nullptr);
    QWidget* GetWidget() override { return this; }
    QString GetText() const override { return m_strText; }
    bool IsLarge() const override { return true; }
    // A group of items, one per square of the strip.
    void AddGroup(const QString& caption, const CRibbonImages& images);
    void Clear();
    int GetCount() const { return int(m_Items.size()); }
    int GetGroupCount() const { return int(m_Groups.size()); }
    QString GetGroupName(int group) const;
    void SetItemToolTip(int item, const QString& text);
    // The item chosen last, -1 before any.
    int GetSelectedItem() const { return m_iSelected; }
    void SelectItem(int item);
    // The columns of the drop-down.
    void SetIconsInRow(int columns);
    int GetIconsInRow() const { return m_iIconsInRow; }
    // The columns per panel row of the regular in-panel layout.
    virtual int GetRegularColumns() const { return m_iIconsInRow; }
    // The columns per panel row now shown: the regular ones, or kCompactColumns when compact.
    int GetPanelColumns() const;
    int GetCompactSaving() const override;
    void SetCompactLayout(bool compact) override;
    bool IsCompactLayout() const { return m_bCompact; }
    QToolButton* GetItemButton(int item) const;
    QToolButton* GetDropDownButton() const { return m_pDropDown; }
    // Opens the drop-down under the gallery; GetDropDown answers it while open, else null.
    void ShowDropDown();
    QWidget* GetDropDown() const;
    // The item buttons of the open drop-down, in item order (empty when closed).
    QList<QToolButton*> GetDropDownItems() const { return m_DropItems; }

protected:
    void Relayout();

private:
    void ChooseItem(int item);
    QToolButton* MakeItemButton(QWidget* parent, int item, const QIcon& icon, int size);

    struct Group {
        QString caption;
        int first;
        int count;
        CRibbonImages images;
    };
    QList<Group> m_Groups;
    QList<QToolButton*> m_Items;
    QWidget* m_pItemsBox;
    QGridLayout* m_pGrid;
    QToolButton* m_pDropDown;
    QFrame* m_pPopup = nullptr;
    QList<QToolButton*> m_DropItems;
    QString m_strText;
    int m_iIconsInRow = 4;
    int m_iSelected = -1;
    bool m_bCompact = false;
};

// A panel: its elements in columns (large elements alone, small ones three to a column), a
// caption with an optional launch button, and a collapsed form when the bar is too narrow: one
// button with the panel's icon and tips that opens the panel as a pop-up.
class CRibbonPanel : public QWidget {
    Q_OBJECT
public:
    CRibbonPanel(const QString& name, const QIcon& icon, QWidget* parent = nullptr);
    QString GetName() const { return m_strName; }
    // Adds the element (the panel takes ownership).
    void Add(CRibbonBaseElement* element);
    QList<CRibbonBaseElement*> GetElements() const { return m_Elements; }
    // The elements of one column get the same width.
    void SetJustifyColumns(bool on);
    // The elements of a column are centred vertically.
    void SetCenterColumnVert(bool on);
    bool IsJustifyColumns() const { return m_bJustify; }
    bool IsCenterColumnVert() const { return m_bCenter; }
    // The small button in the caption that sends the command; 0 removes it.
    void EnableLaunchButton(int id);
    QToolButton* GetLaunchButton() const { return m_pLaunch; }
    int GetLaunchID() const { return m_iLaunchId; }
    // Tips of the collapsed button.
    void SetToolTipText(const QString& title);
    void SetDescription(const QString& description);
    QString GetToolTipText() const { return m_strToolTip; }
    QString GetDescription() const { return m_strDescription; }

    void SetCollapsed(bool collapsed);
    bool IsCollapsed() const { return m_bCollapsed; }
    // The compact layout of the elements that have one; GetCompactSaving: the pixels it saves.
    void SetCompact(bool compact);
    bool IsCompact() const { return m_bCompact; }
    int GetCompactSaving() const;
    QToolButton* GetCollapsedButton() const { return m_pCollapsedButton; }
    // The open pop-up of a collapsed panel, null when none is open.
    QWidget* GetPopup() const;
    // The width the panel takes expanded.
    int GetFullWidth() const;
    void SetImages(const CRibbonImages& small, const CRibbonImages& large);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The columns laid out anew from the elements, in order.
    void RebuildColumns();
    // A new column holder at the right end (its top stretch when columns are centred).
    QVBoxLayout* AddColumn();
    // The element placed after the ones laid out: in the open column of small elements while it
    // has room, else in a new column.
    void PlaceInColumns(CRibbonBaseElement* e);
    void ShowPopup();
    void UpdateCollapsedTip();

    QString m_strName;
    QString m_strToolTip;
    QString m_strDescription;
    QList<CRibbonBaseElement*> m_Elements;
    QVBoxLayout* m_pOuter;
    QWidget* m_pBody;
    QWidget* m_pColumns;
    QHBoxLayout* m_pColumnsLayout;
    // The last column while it holds small elements only (null after a large one), and how many.
    QVBoxLayout* m_pOpenColumn = nullptr;
    int m_iInOpenColumn = 0;
    QToolButton* m_pLaunch = nullptr;
    int m_iLaunchId = 0;
    QHBoxLayout* m_pCaptionLayout;
    QToolButton* m_pCollapsedButton;
    QFrame* m_pPopup = nullptr;
    bool m_bJustify = false;
    bool m_bCenter = false;
    bool m_bCollapsed = false;
    bool m_bCompact = false;
    CRibbonImages m_Small;
    CRibbonImages m_Large;
};

// A category: a tab of the bar with its panels and image strips; a context category belongs to a
// context id (0 for a permanent one) and carries data the caller tells categories apart by.
class CRibbonCategory : public QWidget {
    Q_OBJECT
public:
    CRibbonCategory(const QString& name, const CRibbonImages& small, const CRibbonImages& large,
                    int contextId = 0, QWidget* parent = nullptr);
    QString GetName() const { return m_strName; }
    CRibbonPanel* AddPanel(const QString& name, int iconIndex = -1);
    // A panel whose collapsed button shows an icon from elsewhere.
    CRibbonPanel* AddPanel(const QString& name, const QIcon& icon);
    // The panels, made first when the category still waits for them.
    QList<CRibbonPanel*> GetPanels() const;
    // False while the panels and elements wait to be made (CRibbonBar::SetCategoryMaker).
    bool IsMade() const { return !m_Make; }
    // Makes the waiting panels and elements; nothing when made already.
    void MakeContent();
    int GetContextID() const { return m_iContextId; }
    void SetData(quintptr data) { m_Data = data; }
    quintptr GetData() const { return m_Data; }
    bool IsVisibleTab() const { return m_bVisible; }
    const CRibbonImages& GetSmallImages() const { return m_Small; }
    const CRibbonImages& GetLargeImages() const { return m_Large; }
    // Expands every panel, then, while the width does not hold them, takes compact layouts from
    // the last panel on and then collapses panels, the widest first.
    void RecalcLayout(int width);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class CRibbonBar;
    QString m_strName;
    CRibbonImages m_Small;
    CRibbonImages m_Large;
    int m_iContextId;
    quintptr m_Data = 0;
    bool m_bVisible = true;
    QList<CRibbonPanel*> m_Panels;
    QHBoxLayout* m_pLayout;
    std::function<void()> m_Make;
    QList<int> m_WaitingIds;
};

// The ribbon bar.
class CRibbonBar : public QWidget {
    Q_OBJECT
public:
    // The command ids of the recent files of the application menu, the first one and on.
    static constexpr int kRecentFileFirstID = 0xE110;
    // Pixels of the tab row: the caption band of context captions above the tabs.
    static constexpr int kCaptionHeight = 18;
    static constexpr int kTabHeight = 24;

    explicit CRibbonBar(QWidget* parent = nullptr);
    ~CRibbonBar() override;
    // The bar an element lives in, null outside one.
    static CRibbonBar* Of(QWidget* widget);

    // Application button (45 x 45) and menu.
    void SetApplicationButton(const QIcon& icon, const QSize& size = QSize(45, 45));
    QToolButton* GetApplicationButton() const { return m_pAppButton; }
    // The menu's main category: its images and its elements top to bottom.
    void SetMainCategoryImages(const CRibbonImages& small, const CRibbonImages& large);
    void AddToMainMenu(CRibbonBaseElement* element);
    // The bottom button of the menu.
    void AddToMainMenuBottom(CRibbonButton* button);
    // The menu's elements top to bottom, then the bottom buttons.
    QList<CRibbonBaseElement*> GetMainMenuElements() const;
    // The right column: its caption and width, and the files it lists.
    void SetRecentFilesColumn(const QString& caption, int width = 300);
    QString GetRecentFilesCaption() const;
    int GetRecentFilesWidth() const;
    void SetRecentFiles(const QStringList& paths);
    void ShowApplicationMenu();
    QWidget* GetApplicationMenu() const;

    CRibbonCategory* AddCategory(const QString& name, const CRibbonImages& small, const CRibbonImages& large);
    // A context category: hidden until its context is shown.
    CRibbonCategory* AddContextCategory(const QString& name, int contextId, const QString& contextCaption,
                                        int color, const CRibbonImages& small, const CRibbonImages& large);
    QList<CRibbonCategory*> GetCategories() const { return m_Categories; }
    // The category's panels and elements are made by make when first needed: when it becomes
    // active, when its panels are asked for, or when one of ids (the command ids they will
    // hold) is looked up; at once when it is active already. Enabled and checked states set
    // for those ids meanwhile reach the elements when they are made.
    void SetCategoryMaker(CRibbonCategory* category, const QList<int>& ids, std::function<void()> make);
    // Makes every category that still waits, in their order.
    void MakeAllCategories();
    void ShowContextCategories(int contextId, bool show = true);
    // Shows or hides one category's tab (the caller picks among categories of one context).
    void ShowCategory(CRibbonCategory* category, bool show = true);
    void HideAllContextCategories();
    void SetActiveCategory(CRibbonCategory* category);
    CRibbonCategory* GetActiveCategory() const { return m_pActive; }
    QString GetContextCaption(int contextId) const;
    int GetContextColor(int contextId) const;
    // The visible tabs in their order: permanent ones, then context ones grouped by context.
    QList<CRibbonCategory*> GetVisibleTabs() const;
    // The rectangle of a tab in bar coordinates; empty when the tab is not shown.
    QRect GetTabRect(CRibbonCategory* category) const;

    // Quick-access toolbar: small buttons for the commands of the elements with these ids.
    void SetQuickAccessCommands(const QList<int>& ids);
    QList<int> GetQuickAccessCommands() const { return m_QatIds; }
    QList<QToolButton*> GetQuickAccessButtons() const { return m_QatButtons; }
    // The state the toolbar returns to; ResetQuickAccessCommands takes it.
    void SetQuickAccessDefaultState(const QList<int>& ids) { m_QatDefaultIds = ids; }
    QList<int> GetQuickAccessDefaultState() const { return m_QatDefaultIds; }
    void ResetQuickAccessCommands() { SetQuickAccessCommands(m_QatDefaultIds); }
    // An element at the right end of the tab row (a button with sub-items for a menu).
    void AddToTabs(CRibbonButton* button);
    QList<CRibbonButton*> GetTabElements() const { return m_TabElements; }

    // The first element with the id (categories, menu, tab row); null for an unknown id.
    CRibbonBaseElement* FindByID(int id) const;
    // Every element and sub-item with the id, the quick-access buttons too.
    void SetElementEnabled(int id, bool enabled);
    void SetElementChecked(int id, bool checked);

    void SetMinimized(bool minimized);
    // The text of the context menu's minimise switch; without one the bar has no context menu.
    void SetMinimizeMenuText(const QString& text) { m_strMinimizeText = text; }
    bool IsMinimized() const { return m_bMinimized; }
    // The tab row widget (for its geometry).
    QWidget* GetTabRow() const;

    // Called by the elements: emits Command unless the element is disabled.
    void OnCommand(CRibbonBaseElement* element, int id);

signals:
    void Command(int id);
    // The application menu is about to show: its elements' states can be brought up to date.
    void ApplicationMenuAboutToShow();

protected:
    // Sees every event of the tab row first; true swallows it.
    virtual bool PreTranslateMessage(QObject* target, QEvent* e);
    // A right click on the bar: shows its menu (the minimise switch, when it has a text) and
    // answers whether it did.
    virtual bool OnShowRibbonContextMenu(const QPoint& globalPos);
    bool eventFilter(QObject* watched, QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class CRibbonTabRow;
    friend class CRibbonCategory;
    void UpdateTabs();
    // Makes the waiting categories that will hold the id.
    void MakeCategoriesHolding(int id) const;
    // The category's elements are there: the states set for its ids meanwhile go to them.
    void OnCategoryMade(CRibbonCategory* category);
    struct Context {
        int id;
        QString caption;
        int color;
    };
    QList<Context> m_Contexts;
    QList<CRibbonCategory*> m_Categories;
    CRibbonCategory* m_pActive = nullptr;
    QToolButton* m_pAppButton;
    CRibbonMainMenu* m_pMainMenu;
    CRibbonTabRow* m_pTabRow;
    QHBoxLayout* m_pQatLayout;
    QHBoxLayout* m_pTabsRightLayout;
    QList<QToolButton*> m_QatButtons;
    QList<int> m_QatIds;
    QList<int> m_QatDefaultIds;
    QStackedWidget* m_pStack;
    QList<CRibbonButton*> m_TabElements;
    bool m_bMinimized = false;
    QString m_strMinimizeText;
    // What holds each id (an element, or a widget or action marked with it), found in one walk
    // over the bar and walked again only after elements or marks were added.
    struct SIdHolder {
        QPointer<QObject> object;
        CRibbonBaseElement* element; // null for a marked widget or action
    };
    const QList<SIdHolder>& HoldersOf(int id) const;
    mutable QHash<int, QList<SIdHolder>> m_IdIndex;
    mutable unsigned m_iIdGeneration = 0;
    mutable bool m_bIdIndexMade = false;
    // The waiting categories that will hold each id, and the states set for such ids.
    QHash<int, QList<CRibbonCategory*>> m_Waiting;
    QHash<int, bool> m_PendingEnabled;
    QHash<int, bool> m_PendingChecked;
};
