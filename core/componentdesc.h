#pragma once
// Description of one component of a circuit-scheme picture: where its anchors sit relative
// to it, three values and its picture.

#include <QtGlobal>

#include <array>
#include <optional>

struct SComponentDesc {
    struct SAnchorOffset {
        qint16 x = 0;
        qint16 y = 0;
    };
    static constexpr int kAnchorCount = 6;
    static constexpr int kValueCount = 3;

    // Empty where the component has no such anchor.
    std::array<std::optional<SAnchorOffset>, kAnchorCount> anchorOffsets;
    std::array<double, kValueCount> values{};
    int nPictureId = 0;
    int nValue1 = 1;
    int nValue2 = 1;

    // The i-th anchor offset; null when the component has none there or i is out of range.
    const SAnchorOffset* GetAnchorOffset(int i) const;
    // The i-th value; 0 when i is out of range.
    double GetValue(int i) const;
};

// The name the scheme pictures use for it.
using sComponentDescription = SComponentDesc;
