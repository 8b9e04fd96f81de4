#pragma once
// Fills list and combo boxes from the sorted lists, each item carrying its entry's item data
// (Qt::UserRole, as void*), so a sorting control keeps the right data with every item.

class CRankList;
class CSortedList;
class QComboBox;
class QListWidget;

// Empties the control, then adds every entry in list order (a consuming list is emptied);
// returns the control's item count.
int FillListBox(CRankList& list, QListWidget* pListBox);
int FillComboBox(CRankList& list, QComboBox* pComboBox);
// The same in key order.
int FillListBox(const CSortedList& list, QListWidget* pListBox);
int FillComboBox(const CSortedList& list, QComboBox* pComboBox);

// The item data stored with an item; null for none.
void* GetItemData(const QListWidget* pListBox, int row);
void* GetItemData(const QComboBox* pComboBox, int index);
