#include "app/selectiontab.h"

#include <array>
#include <cstddef>

namespace {
ISelectionTab* g_pSelectionTab = nullptr;
} // namespace

ISelectionTab* GetSelectionTab() { return g_pSelectionTab; }

void SetSelectionTab(ISelectionTab* pTab) { g_pSelectionTab = pTab; }

int ResultViewOfProductCategory(int category)
{
    static constexpr std::array<int, 12> kViews = {10, 11, 12, 15, 13, 13, 14, 16, 18, 19, 21, 22};
    return category >= 0 && category < int(kViews.size()) ? kViews[std::size_t(category)] : -1;
}
