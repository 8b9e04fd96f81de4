#pragma once
// What a result sheet attaches to its cells beyond their texts: the anchor of a product row, the
// drawn buttons (two-state box, show all priorities, expand/collapse rows or a group, title
// group), the accessory check box and the link. The sheet description that holds one owns it
// and deletes it with the sheet; the views keep plain pointers that they forget with the sheet.
//
// Invariant: a button's state is 0 or 1 and changes only through Toggle and SetState (check
// boxes also through the accessory rules); a button whose sheet has no grid draws nothing and
// changes no row. The saved visibilities of a rows or group button hold one entry per row it
// hides, filled when it hides them. GUI thread only.

#include "ui/viewdescription.h"

#include <QString>

#include <map>
#include <vector>

class CData;
class CDB_Accessory;
class CDB_RuledTableBase;
class CSSheet;

// Kind codes of the result cells.
enum : int {
    CD_BUTTON_BOX = 16,
    CD_SHOW_ALL_PRIORITIES = 32,
    CD_EXPAND_COLLAPSE_ROWS = 48,
    CD_EXPAND_COLLAPSE_GROUP = 64,
    CD_CHECKBOX = 80,
    CD_CHECKBOX_ACCESSORY = 81,
    CD_TITLE_GROUP = 96,
    CD_PRODUCT = 256,
    CD_LINK = 512,
};

// Picture numbers of the buttons (data/PICTURES), per state.
enum : int {
    PIC_BOX_OFF = 782,
    PIC_BOX_ON = 784,
    PIC_PRIORITIES_HIDDEN = 2015,
    PIC_PRIORITIES_SHOWN = 2017,
    PIC_GROUP_HIDDEN = 2025,
    PIC_ROWS_HIDDEN = 2028,
    PIC_ROWS_SHOWN = 2029,
    PIC_GROUP_SHOWN = 2030,
};

// Light grey face of a disabled check box.
constexpr quint32 CD_DISABLED_BACK = 0xF0F0F0;

// A button drawn as the picture of its state (nothing for a state without one).
class CCellDescriptionButton : public CCellDescription {
public:
    CCellDescriptionButton(int kind, int col, int row, CSheetDescription* sheet, bool shown, bool linked,
                           int state, bool isIcon);
    // Shown: the picture of the state into the cell; not shown: Clear. Nothing without grid.
    virtual void Show(bool shown);
    // The new state; redraws when asked.
    virtual int Toggle(bool redraw) = 0;
    virtual void Redraw() { Show(m_bShown); }
    // The cell back to an empty static text (the picture goes).
    virtual void Clear();
    int SetState(int state, bool redraw);

    int GetState() const { return m_iState; }
    bool IsShown() const { return m_bShown; }
    bool IsLinked() const { return m_bLinked; }
    void SetPicture(int state, int pictureId) { m_Pictures[state] = pictureId; }
    int GetPicture(int state) const;

protected:
    // The grid of the sheet, null when either is missing.
    CSSheet* Grid() const;

    bool m_bShown;
    bool m_bLinked;
    int m_iState;
    bool m_bIsIcon;
    std::map<int, int> m_Pictures;
};

class CCDButtonBox : public CCellDescriptionButton {
public:
    CCDButtonBox(int col, int row, CSheetDescription* sheet, bool shown, int state);
    int Toggle(bool redraw) override;
};

// Opens (state 1) or closes the rows of the lower-priority products.
class CCDButtonShowAllPriorities : public CCellDescriptionButton {
public:
    CCDButtonShowAllPriorities(int col, int row, CSheetDescription* sheet, bool shown, int state, bool linked,
                               int firstRow, int lastRow);
    int Toggle(bool redraw) override;
    // Show, then the range shown in state 1, hidden in state 0.
    void Redraw() override;
    int GetFirstRow() const { return m_iFirstRow; }
    int GetLastRow() const { return m_iLastRow; }

private:
    int m_iFirstRow;
    int m_iLastRow;
};

// Base of the rows and group buttons: state 1 saves and hides the rows of its walk, state 0
// gives them their saved visibility back.
class CCDButtonRowRange : public CCellDescriptionButton {
public:
    using CCellDescriptionButton::CCellDescriptionButton;
    int Toggle(bool redraw) override;
    void Redraw() override;
    // Rows come back first when collapsed, then the cell is emptied.
    void Clear() override;
    int GetFirstRow() const { return m_iFirstRow; }
    int GetLastRow() const { return m_iLastRow; }

protected:
    // Rows of 0 or less stand for the button's own row; ordered.
    void SetRange(int firstRow, int lastRow);
    // The rows the button hides, in order.
    virtual std::vector<int> WalkedRows() const = 0;
    void Collapse();
    void Restore();

    int m_iFirstRow = 0;
    int m_iLastRow = 0;
    std::vector<int> m_SavedVisible;
};

// Hides the other rows of its range (state 1), the button's own row staying.
class CCDButtonExpandCollapseRows : public CCDButtonRowRange {
public:
    CCDButtonExpandCollapseRows(int col, int row, CSheetDescription* sheet, bool shown, int state, int firstRow,
                                int lastRow);

protected:
    std::vector<int> WalkedRows() const override;
};

// Hides every row of the items from its first to its last item row (state 1).
class CCDButtonExpandCollapseGroup : public CCDButtonRowRange {
public:
    CCDButtonExpandCollapseGroup(int col, int row, CSheetDescription* sheet, bool shown, int state, int firstRow,
                                 int lastRow);

protected:
    std::vector<int> WalkedRows() const override;
};

// A check box with a text; the state is the ticked flag (0/1).
class CCDButtonCheckbox : public CCellDescriptionButton {
public:
    CCDButtonCheckbox(int kind, int col, int row, CSheetDescription* sheet, bool shown, bool checked, bool enabled,
                      const QString& text);
    int Toggle(bool redraw) override;
    // The box through CSSheet::SetCheckBox; a disabled one is greyed and locked.
    void Redraw() override;
    void Show(bool shown) override;
    bool IsChecked() const { return m_iState == 1; }
    void SetChecked(bool checked) { m_iState = checked ? 1 : 0; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    const QString& GetText() const { return m_strText; }

protected:
    bool m_bEnabled;
    QString m_strText;
};

class CCDBCheckboxAccessory : public CCDButtonCheckbox {
public:
    CCDBCheckboxAccessory(int col, int row, CSheetDescription* sheet, bool shown, bool checked, bool enabled,
                          const QString& text, CDB_Accessory* accessory, CDB_RuledTableBase* rules);
    CDB_Accessory* GetAccessory() const { return m_pAccessory; }
    CDB_RuledTableBase* GetRuledTable() const { return m_pRules; }
    QString GetDescription() const { return m_strDescription; }
    void SetDescription(const QString& text) { m_strDescription = text; }

private:
    CDB_Accessory* m_pAccessory;
    CDB_RuledTableBase* m_pRules;
    QString m_strDescription;
};

// A cell of a title row: nothing to toggle or draw; its double click restores the widths.
class CCDButtonTitleGroup : public CCellDescriptionButton {
public:
    CCDButtonTitleGroup(int col, int row, CSheetDescription* sheet);
    int Toggle(bool redraw) override;
};

// The anchor of a product row: the product (may be null) and a parameter of the kind.
class CCellDescriptionProduct : public CCellDescription {
public:
    CCellDescriptionProduct(int col, int row, CSheetDescription* sheet, CData* product, quintptr userParam)
        : CCellDescription(CD_PRODUCT, col, row, sheet), m_pProduct(product), m_UserParam(userParam)
    {
    }
    CData* GetProduct() const { return m_pProduct; }
    quintptr GetUserParam() const { return m_UserParam; }

private:
    CData* m_pProduct;
    quintptr m_UserParam;
};

class CCellDescriptionLink : public CCellDescription {
public:
    CCellDescriptionLink(int col, int row, CSheetDescription* sheet, quintptr userParam)
        : CCellDescription(CD_LINK, col, row, sheet), m_UserParam(userParam)
    {
    }
    quintptr GetUserParam() const { return m_UserParam; }

private:
    quintptr m_UserParam;
};
