/*
 * Range-checked lookups into a component's fixed arrays of anchors and values.
 */
#include "core/componentdesc.h"

const SComponentDesc::SAnchorOffset* SComponentDesc::GetAnchorOffset(int i) const
{
    if (i < 0 || i >= kAnchorCount)
        return nullptr;
    const auto& offset = anchorOffsets[static_cast<std::size_t>(i)];
    // Points into this object, so it must not outlive it.
    return offset ? &*offset : nullptr;
}

double SComponentDesc::GetValue(int i) const
{
    return (i >= 0 && i < kValueCount) ? values[static_cast<std::size_t>(i)] : 0.0;
}
