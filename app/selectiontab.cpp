/*
 * Holds two pieces of shared state, the pointer to the installed tab and a map from dialog key to
 * factory and width function. Registration fills the map, and the lookups read it without making a
 * dialog. The remaining functions write the project's selection parameters out and map a category
 * to its view.
 */
#include "app/selectiontab.h"

#include "core/database.h"
#include "project/batchselparameter.h"
#include "project/indselparameter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>

namespace {
ISelectionTab* g_pSelectionTab = nullptr;

struct SSelectionDialogEntry {
    SelectionDialogFactory factory;
    SelectionDialogWidth width;
};

std::map<int, SSelectionDialogEntry>& SelectionDialogFactories()
{
    // Constructed on the first call, so a registration made during another file's static
    // initialisation still finds a live map.
    static std::map<int, SSelectionDialogEntry> factories;
    return factories;
}
} // namespace

void RegisterSelectionDialog(int key, SelectionDialogFactory factory, SelectionDialogWidth width)
{
    // Registering a key again replaces both its factory and its width.
    if (factory)
        SelectionDialogFactories()[key] = {std::move(factory), std::move(width)};
    else
        SelectionDialogFactories().erase(key);
}

SelectionDialogFactory GetSelectionDialogFactory(int key)
{
    const auto it = SelectionDialogFactories().find(key);
    // Returned by value, so the caller's copy survives a later replacement or removal of the
    // entry.
    return it == SelectionDialogFactories().end() ? SelectionDialogFactory() : it->second.factory;
}

int GetSelectionDialogWidth(int key)
{
    const auto it = SelectionDialogFactories().find(key);
    // The width function is tested first because calling an empty std::function throws; it runs at
    // each query, and a negative result becomes 0.
    return it == SelectionDialogFactories().end() || !it->second.width ? 0 : std::max(0, it->second.width());
}

void WriteSelectionParametersToRegistry()
{
    CDataBase* project = GetProjectDatabase();
    if (!project)
        return;
    // The cast yields null for a missing object or one of another type, which is then skipped.
    if (auto* ind = dynamic_cast<CDS_IndSelParameter*>(project->Get(QStringLiteral("PARAM_INDSEL")).MP))
        ind->WriteToRegistry();
    if (auto* batch = dynamic_cast<CDS_BatchSelParameter*>(project->Get(QStringLiteral("PARAM_BATCHSEL")).MP))
        batch->WriteToRegistry();
}

ISelectionTab* GetSelectionTab() { return g_pSelectionTab; }

void SetSelectionTab(ISelectionTab* pTab) { g_pSelectionTab = pTab; }

int ResultViewOfProductCategory(int category)
{
    static constexpr std::array<int, 12> kViews = {10, 11, 12, 15, 13, 13, 14, 16, 18, 19, 21, 22};
    return category >= 0 && category < int(kViews.size()) ? kViews[std::size_t(category)] : -1;
}
