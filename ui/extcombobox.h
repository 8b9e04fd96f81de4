#pragma once
// Combo boxes whose items stand for stored objects: the data of every item is a pointer to the
// object (CData, owned by its database, not by the combo), 0 for the optional all-entries item
// on top. CExtComboBoxDBTools ties the items to the objects; CExtComboBox is the plain combo,
// CExtComboBoxEx the one with an image per item from the image list of its enabled or disabled
// state. Both widen their drop-down list to the longest item; the plain one sends WM_NOTIFY with
// NM_ENTERKEY (ui/ctrlmessages.h) to its parent at Enter. Both ask a layout for the width of
// their longest item (so the shown one is whole where there is room) but accept a few characters'
// width where there is none. GUI thread only.

#include "core/data.h"

#include <QComboBox>
#include <QList>
#include <QPixmap>

class CSortedList;

class CExtComboBoxDBTools {
public:
    explicit CExtComboBoxDBTools(QComboBox* combo) : m_pCombo(combo) {}
    virtual ~CExtComboBoxDBTools() = default;

    // A copy of the reference of the selected item's object; _NULL_IDPTR when nothing is
    // selected or the item is the all-entries item.
    IDPTR GetCBCurSelIDPtr() const;
    // The first item whose object's ID is exactly the text (letter case counts); all-entries
    // items are skipped. -1 for none, and for an empty ID or one longer than an ID can be.
    int FindItemByID(const QString& ID) const;
    // The first item with that data, or -1.
    int FindItemByData(const void* data) const;
    // Fills the combo from the list in key order; with allTextId and at least two candidates the
    // text of allTextId goes on top with data 0. Selects the item of selectID, else index 0;
    // enabled only with more than one item, so a single forced choice shows but cannot open.
    void FillInCombo(const CSortedList& list, const QString& selectID, int allTextId = 0);
    // The width the drop-down list needs for its longest item, in pixels (0 items: the frame
    // and scroll bar alone); the list is never narrower than the combo itself.
    int DropDownWidth() const;

protected:
    // Makes the drop-down list as wide as DropDownWidth.
    void FitDropDownWidth();
    // The size that shows the longest item whole beside the arrow (and a picture when the
    // combo has one); base (the plain combo's hint) when there are no items.
    QSize LongestItemSize(const QSize& base) const;
    // The narrowest a layout may make the combo: kNarrowChars average characters (and a
    // picture when it has one) beside its arrow, never more than the full hint.
    QSize NarrowMinimumSize(const QSize& full) const;
    // Items added, removed or renamed tell the layout that the hint changed (the combo never
    // resizes itself: a dialog that places it by hand keeps its place).
    void FollowItemsForHint();
    static constexpr int kNarrowChars = 6;

    QComboBox* m_pCombo; // the combo that contains this mixin; not owned
};

class CExtComboBox : public QComboBox, public CExtComboBoxDBTools {
    Q_OBJECT
public:
    explicit CExtComboBox(QWidget* parent = nullptr);
    ~CExtComboBox() override;

    QSize sizeHint() const override { return LongestItemSize(QComboBox::sizeHint()); }
    QSize minimumSizeHint() const override { return NarrowMinimumSize(sizeHint()); }

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class CExtComboBoxEx : public QComboBox, public CExtComboBoxDBTools {
    Q_OBJECT
public:
    explicit CExtComboBoxEx(QWidget* parent = nullptr);
    ~CExtComboBoxEx() override;

    QSize sizeHint() const override { return LongestItemSize(QComboBox::sizeHint()); }
    QSize minimumSizeHint() const override { return NarrowMinimumSize(sizeHint()); }

    // Stores the image list of a state (not owned); when the combo is in that state and the list
    // is not null, its images go on the items at once.
    void SetImageList(const QList<QPixmap>* list, bool forEnabledState);
    // Enables or disables the combo and shows the images of the new state when its list is set;
    // true when the combo was disabled before.
    bool Enable(bool enable);
    // An item with the images at these indexes of the lists (-1: none): image while not
    // highlighted, selected image while highlighted; data: the object it stands for.
    void InsertItem(int index, const QString& text, int image, int selectedImage, CData* data);

    void showPopup() override;

    bool m_bEnabled = true;
    const QList<QPixmap>* m_pEnabledImages = nullptr;  // not owned
    const QList<QPixmap>* m_pDisabledImages = nullptr; // not owned

protected:
    void changeEvent(QEvent* e) override;

private:
    // The icons of every item from the image list of the current state.
    void ApplyImages(const QList<QPixmap>& images);
};
