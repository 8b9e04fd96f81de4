#pragma once
// What the main frame asks of the left pane's selection tab: show the selection dialog of a
// product category and tell it a new application type. The tab installs itself when it is made;
// until then the frame shows each category's result view directly, by the fixed table below.
//
// Invariant: the installed tab outlives its installation (it removes itself when it goes).
// GUI thread only.

class ISelectionTab {
public:
    virtual ~ISelectionTab() = default;
    // Shows the selection dialog of the product category (0 to 11); the index of its result
    // view (10 to 22), -1 when it has none.
    virtual int ShowProductCategory(int category) = 0;
    // The individual selection's application type changed (1 heating, 2 cooling, 4 solar).
    virtual void SetApplicationType(int type) = 0;
};

// The installed tab; null before one is installed. Not owned.
ISelectionTab* GetSelectionTab();
void SetSelectionTab(ISelectionTab* pTab);

// The result view of a product category: 0 -> 10, 1 -> 11, 2 -> 12, 3 -> 15, 4 and 5 -> 13,
// 6 -> 14, 7 -> 16, 8 -> 18, 9 -> 19, 10 -> 21, 11 -> 22; -1 for any other.
int ResultViewOfProductCategory(int category);
