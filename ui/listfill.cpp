/*
 * Puts the entries of either kind of sorted list into a list widget or combo box and reads an
 * item's stored pointer back. The four public overloads forward to one of two templates, one
 * stepping through a CRankList, the other visiting a CSortedList; both pass each entry to the
 * AddTo overload that fits the control.
 */
#include "ui/listfill.h"

#include "core/sortedlist.h"

#include <QComboBox>
#include <QListWidget>
#include <QVariant>

namespace {
void AddTo(QListWidget* p, const QString& text, void* data)
{
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, QVariant::fromValue(data));
    p->addItem(item); // the item carries its data wherever a sorting list puts it
}

void AddTo(QComboBox* p, const QString& text, void* data) { p->addItem(text, QVariant::fromValue(data)); }

// A null control returns before the list is touched, so a consuming list keeps its entries.
// GetFirst returning zero leaves the control empty and the result 0.
template <typename Control>
int FillFromRank(CRankList& list, Control* p)
{
    if (!p)
        return 0;
    if (p->count() > 0)
        p->clear();
    QString text;
    void* data = nullptr;
    for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        AddTo(p, text, data);
    return p->count();
}

template <typename Control>
int FillFromSorted(const CSortedList& list, Control* p)
{
    if (!p)
        return 0;
    if (p->count() > 0)
        p->clear();
    list.ForEach([p](const QString& text, double, void* data) { AddTo(p, text, data); });
    return p->count();
}
} // namespace

int FillListBox(CRankList& list, QListWidget* pListBox) { return FillFromRank(list, pListBox); }
int FillComboBox(CRankList& list, QComboBox* pComboBox) { return FillFromRank(list, pComboBox); }
int FillListBox(const CSortedList& list, QListWidget* pListBox) { return FillFromSorted(list, pListBox); }
int FillComboBox(const CSortedList& list, QComboBox* pComboBox) { return FillFromSorted(list, pComboBox); }

void* GetItemData(const QListWidget* pListBox, int row)
{
    const QListWidgetItem* item = pListBox ? pListBox->item(row) : nullptr;
    return item ? item->data(Qt::UserRole).value<void*>() : nullptr;
}

// The range check covers -1, the current index of a combo box without a selection.
void* GetItemData(const QComboBox* pComboBox, int index)
{
    if (!pComboBox || index < 0 || index >= pComboBox->count())
        return nullptr;
    return pComboBox->itemData(index).value<void*>();
}
