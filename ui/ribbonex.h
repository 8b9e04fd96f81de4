#pragma once
// The program's own ribbon controls over the ribbon framework (ui/ribbon.h): the bar without
// context menu and without minimising on a tab double-click, the value edit of a physical
// quantity or of an instrument-restricted name with its edit windows and spin button, the
// gallery whose items carry product categories, and the combo whose items carry key strings.
//
// Invariant: the value record (CNumString, in SI) and the temperature-check switch live in the
// CMFCRibbonEditEx element, not in its edit window, so what is set before the window exists
// shows when it is made. Value operations act only in mode 0. GUI thread only.

#include "core/kordelrestr.h"
#include "ui/numstring.h"
#include "ui/ribbon.h"

#include <QLineEdit>

class CMFCRibbonEditEx;

class CMFCRibbonBarEx : public CRibbonBar {
    Q_OBJECT
public:
    explicit CMFCRibbonBarEx(QWidget* parent = nullptr) : CRibbonBar(parent) {}

protected:
    // Swallows a left double-click inside the band of tabs: a tab double-click never minimises.
    bool PreTranslateMessage(QObject* target, QEvent* e) override;
    // No context menu.
    bool OnShowRibbonContextMenu(const QPoint& globalPos) override;
};

// The numeric edit window: whole text selected on focus, every typed or pasted character judged
// by CNumString::FilterChar (and the absolute-zero check), the value read on focus loss, Enter
// moving the focus to the frame, unit changes (message 2816) re-formatting the text.
class CMFCRibbonRichEditCtrlNum : public QLineEdit {
    Q_OBJECT
public:
    CMFCRibbonRichEditCtrlNum(CMFCRibbonEditEx* owner, QWidget* parent);
    ~CMFCRibbonRichEditCtrlNum() override;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // One character as typed at the caret (backspace included).
    void OnChar(QChar c);
    CMFCRibbonEditEx* m_pOwner;
};

// The restricted name window: at the longest name length a further character is discarded;
// with names limited to 20, characters the older instrument cannot show are removed with
// message 22272.
class CMFCRibbonRichEditCtrlKordelRestr : public QLineEdit, public CKordelRestrString {
    Q_OBJECT
public:
    CMFCRibbonRichEditCtrlKordelRestr(CMFCRibbonEditEx* owner, QWidget* parent);
    ~CMFCRibbonRichEditCtrlKordelRestr() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    void OnChar(QChar c);
    // Pasted text goes in as far as the length allows, cleaned in one pass.
    void InsertPasted(const QString& text);
    // Removes what the instrument cannot show, with the message; true when something went.
    bool CleanText();
    CMFCRibbonEditEx* m_pOwner;
};

// A step within the range, ends included, writes the position as "%d" into the edit and commits
// it as leaving the edit does; a step beyond the range does nothing.
class CMFCRibbonSpinButtonCtrlEx : public CRibbonSpinButton {
    Q_OBJECT
public:
    CMFCRibbonSpinButtonCtrlEx(CMFCRibbonEditEx* owner, QWidget* parent);
    ~CMFCRibbonSpinButtonCtrlEx() override;

protected:
    void OnDeltaPos(int pos, int delta) override;

private:
    CMFCRibbonEditEx* m_pOwner;
};

class CMFCRibbonEditEx : public CRibbonEdit {
    Q_OBJECT
public:
    enum : int { MODE_NUMERIC = 0, MODE_RESTRICTED = 1, MODE_NONE = 2 };

    CMFCRibbonEditEx(int id, int width, const QString& label = QString(), int image = -1, int mode = MODE_NUMERIC,
                     QWidget* parent = nullptr);
    // Mode 2: no edit window at all.
    CMFCRibbonEditEx();
    ~CMFCRibbonEditEx() override;

    int GetMode() const { return m_iMode; }
    // The window of the mode, made once; null in mode 2.
    QLineEdit* CreateEdit(QWidget* parent) override;
    // Only with spin buttons; true when the spin button was made.
    bool CreateSpinButton(QLineEdit* control, QWidget* parent);
    void DestroyCtrl() override;
    void OnSetFocus(bool set) override;

    CMFCRibbonRichEditCtrlNum* GetNumCtrl() const { return m_pNumCtrl; }
    CMFCRibbonRichEditCtrlKordelRestr* GetRestrCtrl() const { return m_pRestrCtrl; }

    void SetQuantity(int quantity);
    int GetQuantity() const { return m_Num.m_iPhysType; }
    // CNumString::SIGN_ANY or SIGN_POSITIVE.
    void SetSignRule(int rule);
    // In SI.
    void SetMinimum(double value);
    void SetMaximum(double value);
    void SetShowUnit(bool show);
    // Quantity 0, the value shown as stored followed by the text.
    void SetCustomUnit(const QString& text);
    void EnableTemperatureCheck();
    bool IsTemperatureCheck() const { return m_bTemperatureCheck; }
    // In SI; the edit then shows CNumString::FormatText.
    void SetValue(double si);
    // The leading number of the text (0 when empty or unreadable), from the user's unit unless
    // isSI; the edit then shows CNumString::FormatText.
    void SetTextValue(const QString& text, bool isSI);
    // The stored value in SI; 0 outside mode 0.
    double GetValue() const;
    // CNumString::FormatText; empty outside mode 0.
    QString GetValueText() const;

    // The value record the numeric window works on.
    CNumString& Num() { return m_Num; }
    // Takes the leading number of a non-empty text as the value, shows the value again and sends
    // the command when it changed (the numeric window's focus loss).
    void CommitNumText(const QString& text);

private:
    bool IsNumericMode() const { return m_iMode == MODE_NUMERIC; }
    int m_iMode;
    CMFCRibbonRichEditCtrlNum* m_pNumCtrl = nullptr;
    CMFCRibbonRichEditCtrlKordelRestr* m_pRestrCtrl = nullptr;
    CMFCRibbonSpinButtonCtrlEx* m_pSpinCtrl = nullptr;
    CNumString m_Num;
    bool m_bTemperatureCheck = false;
};

// A gallery whose items each carry a product category, six columns per panel row.
class CMFCRibbonGalleryEx : public CRibbonGallery {
    Q_OBJECT
public:
    CMFCRibbonGalleryEx(int id = 0, const QString& text = QString(), int smallImage = -1, int largeImage = -1,
                        QWidget* parent = nullptr);
    ~CMFCRibbonGalleryEx() override;

    // The list grows to item + 1 when needed; a negative item is ignored.
    void SetItemCategory(int item, long category);
    // 0 past the end.
    long GetItemCategory(int item) const;
    // The first item with the category; 0 when no item has it.
    int FindItemCategory(long category) const;
    // Every item and group goes, and the items' categories with them.
    void RemoveAllItems();
    int GetRegularColumns() const override { return m_iPanelColumns; }

private:
    QList<long> m_ItemCategories;
    int m_iPanelColumns = 6;
};

// A ribbon combo whose items each carry a key string (the ID of the stored object an item stands
// for, or empty). Key i belongs to item i as long as items are added and removed only through
// the keyed operations; the base AddItem adds an item without key, shifting later keys.
class CMFCRibbonComboBoxEx : public CRibbonComboBox {
    Q_OBJECT
public:
    CMFCRibbonComboBoxEx(int id, bool hasEdit, int width = 0, const QString& label = QString(), int image = -1,
                         QWidget* parent = nullptr);
    ~CMFCRibbonComboBoxEx() override;

    // Appends the key, then the text as a new item with data 0.
    void AddKeyedItem(const QString& text, const QString& key);
    // Empty for an index that is negative or not below the number of keys.
    QString GetKey(int index) const;
    int GetKeyCount() const { return int(m_Keys.size()); }
    // The first index whose key equals the text exactly (case counts); -1 when none.
    int FindKey(const QString& key) const;
    void RemoveAllKeyedItems();
    // Removes key and item of the index; false (nothing removed) for an index without key.
    bool DeleteKeyedItem(int index);
    // Empties this combo, then adds every item of the other with its text and key, in order;
    // the other's selection is not copied.
    void CopyKeyedItemsFrom(const CMFCRibbonComboBoxEx& other);

private:
    QStringList m_Keys;
};
