#pragma once
// The hosts of property pages. CDlgCtrlPropPageMng shows one page at a time in its page area,
// below a 32-pixel band that carries the page's heading (a page without heading fills the whole
// area and no band is drawn). CDlgCtrlPropTree chooses the page in a tree: a click first asks the
// current page's Verify, and a page that refuses keeps its item selected; a keyboard change
// follows the answer of the last click.
//
// The hosts own neither their pages nor the pages the tree items carry; the derived dialog does.
// GUI thread only.

#include <QDialog>
#include <QRect>
#include <QTreeWidget>

#include <functional>
#include <vector>

class CDlgCtrlPropPage;
class QPushButton;

class CDlgCtrlPropPageMng : public QDialog {
    Q_OBJECT
public:
    static constexpr int kBandHeight = 32;

    explicit CDlgCtrlPropPageMng(QWidget* parent = nullptr);
    ~CDlgCtrlPropPageMng() override;

    // Moves the page into the page area (below the band when it has a heading), raises and
    // shows it, hides the previous one and repaints the band.
    void ShowPage(CDlgCtrlPropPage* page);
    // Hides the current page; the area and its band stay empty until the next ShowPage.
    void HidePage();
    CDlgCtrlPropPage* GetCurrentPage() const { return m_pCurrentPage; }
    // The page area in client coordinates.
    QRect GetPageArea() const { return m_PageArea; }
    void SetPageArea(const QRect& area) { m_PageArea = area; }
    // The heading's text colour for an application look (the frame's style command).
    static QColor HeadingColor(int applicationLook);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void PlacePage(CDlgCtrlPropPage* page);

    QRect m_PageArea;
    CDlgCtrlPropPage* m_pCurrentPage = nullptr; // not owned

    friend class CDlgCtrlPropTree;
};

// The tree control of CDlgCtrlPropTree: a click is offered to the host before the selection
// moves, and the host may refuse it.
class CPropPageTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit CPropPageTreeWidget(QWidget* parent = nullptr) : QTreeWidget(parent) {}
    // Answers whether the click at the point (viewport coordinates) may go on.
    std::function<bool(const QPoint&)> m_OnClick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

class CDlgCtrlPropTree : public CDlgCtrlPropPageMng {
    Q_OBJECT
public:
    static constexpr int kTemplate = 406;
    static constexpr int kMargin = 6;
    enum : int { IDC_TREE = 1823, IDC_BUTTON_RESET = 1777 };

    explicit CDlgCtrlPropTree(QWidget* parent = nullptr);
    ~CDlgCtrlPropTree() override;

    // Computes the page area from the controls: right of the tree plus the margin, top of the
    // tree, right of Cancel, the margin above Cancel.
    virtual bool OnInitDialog();
    virtual void OnOK() { accept(); }
    virtual void OnCancel() { QDialog::reject(); }

    // A root item for the page (text its title, data the page); item receives it when given.
    bool AddPage(CDlgCtrlPropPage* page, QTreeWidgetItem** item = nullptr);
    // A last child below the visible item that carries the parent page; nothing (false, item
    // null) when no visible item carries it.
    bool AddChildPage(CDlgCtrlPropPage* parentPage, CDlgCtrlPropPage* page, QTreeWidgetItem** item = nullptr);
    // The page an item carries; null for none.
    static CDlgCtrlPropPage* PageOf(const QTreeWidgetItem* item);
    // Selects the item as the program does (no Verify, no veto).
    void SelectItem(QTreeWidgetItem* item);
    // Sizes the dialog to its pages once they are made and in the tree: the tree as wide as its
    // longest item, the page area as large as the largest of the pages' size hints (and their
    // headings' widths, at the band's font), the dialog at the size that shows them within the
    // available area of its screen. It stays resizable; a smaller size squeezes the pages.
    void FitToPages(const std::vector<CDlgCtrlPropPage*>& pages);

    CPropPageTreeWidget* GetTree() const { return m_pTree; }
    QPushButton* GetOkButton() const { return m_pOk; }
    QPushButton* GetCancelButton() const { return m_pCancel; }
    QPushButton* GetResetButton() const { return m_pReset; }
    bool IsSelectionAllowed() const { return m_bSelectionAllowed; }

    // The standard dialog answers run the dialog's own handlers.
    void reject() override { OnCancel(); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    bool OnTreeClick(const QPoint& at);
    void OnSelChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void ComputePageArea();

    CPropPageTreeWidget* m_pTree;
    // Holds the room the largest page asks for in the page area's cell; shrinks below it.
    class QSpacerItem* m_pPageRoom;
    QPushButton* m_pReset;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    bool m_bSelectionAllowed = true;
    bool m_bProgramSelects = false;
};
