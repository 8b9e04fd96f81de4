/*
 * Parses function names and directions into the numbers an anchor point stores, and looks up
 * points in a list by checked index.
 */
#include "core/anchorpt.h"

#include <array>

namespace {

// The position is the code ParseFunction returns, so the order must follow eFunc: "*PUMP" is found
// at 7 and gives 0x8007.
const std::array<QLatin1String, CAnchorPt::eFuncLast> kFunctionNames = {
    QLatin1String("NU"),   QLatin1String("BV_P"), QLatin1String("BV_Byp"), QLatin1String("BV_S"),
    QLatin1String("CV_P"), QLatin1String("DpC"),  QLatin1String("PICV"),   QLatin1String("PUMP"),
    QLatin1String("SV"),   QLatin1String("DPCBCV"),
};

} // namespace

quint16 CAnchorPt::ParseFunction(const QString& text)
{
    QStringView name(text);
    quint16 code = 0;
    if (name.startsWith(QLatin1Char('*'))) {
        code = kOptional;
        name = name.mid(1);
    }
    for (std::size_t i = 0; i < kFunctionNames.size(); ++i) {
        if (name == kFunctionNames[i])
            return static_cast<quint16>(code | i);
    }
    // The optional bit survives an unknown name: "*X" gives 0x800A, not plain eFuncLast.
    return static_cast<quint16>(code | eFuncLast);
}

void CAnchorPt::SetDirection(int degrees)
{
    // The remainder keeps the sign of the dividend: -450 leaves -90, which becomes 270.
    int r = degrees % 360;
    m_iDirection = r < 0 ? r + 360 : r;
}

std::optional<int> CAnchorPt::ParseDirection(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() == 1) {
        switch (t[0].toUpper().unicode()) {
        case u'E': return 0;
        case u'N': return 90;
        case u'W': return 180;
        case u'S': return 270;
        // A lone digit such as "5" goes on to the number parse.
        default: break;
        }
    }
    bool ok = false;
    const int degrees = t.toInt(&ok);
    return ok ? std::optional<int>(degrees) : std::nullopt;
}

CAnchorPt* GetAnchorPtAt(CAnchorPtList& list, int i)
{
    // The pointer is into the vector's own storage, so growing the list can invalidate it.
    return (i >= 0 && static_cast<std::size_t>(i) < list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

const CAnchorPt* GetAnchorPtAt(const CAnchorPtList& list, int i)
{
    return (i >= 0 && static_cast<std::size_t>(i) < list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

int GetAnchorPtCount(const CAnchorPtList& list)
{
    return static_cast<int>(list.size());
}
