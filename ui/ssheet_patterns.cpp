// CSSheet: text patterns and the style forms.
#include "ui/ssheet.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Edit-form bit to static-form bit.
constexpr std::array<std::pair<quint32, quint32>, 6> STYLE_MAP{{
    {0x10000, 16}, {0x20000, 8}, {0x40000, 32}, {0x100000, 1}, {0x200000, 4}, {0x400000, 2},
}};

} // namespace

void CSSheet::ToStaticTextStyle(quint32& style)
{
    quint32 out = style;
    for (auto [edit, stat] : STYLE_MAP)
        if (style & edit)
            out |= stat;
    style = out & ~quint32(0x770000);
}

void CSSheet::ToEditStyle(quint32& style)
{
    quint32 out = style;
    for (auto [edit, stat] : STYLE_MAP)
        if (style & stat)
            out |= edit;
    style = out & ~quint32(0x3F);
}

bool CSSheet::InCache(const CTextPattern* p) const
{
    return p && std::any_of(m_Cache.begin(), m_Cache.end(), [p](const auto& c) { return c.get() == p; });
}

void CSSheet::SetCurrent(CTextPattern* p, std::unique_ptr<CTextPattern> owned)
{
    // The previous current pattern goes unless the cache holds it (it is then m_pUncached).
    m_pUncached = std::move(owned);
    m_pCurrent = p;
    m_Pending.From = nullptr;
}

bool CSSheet::SetTextPattern(int id, bool arg)
{
    if (!Live())
        return false;
    // Only preset 3 reads its argument; a cached one made with the other argument has the
    // other text colour and is not reused.
    const bool presetArg = id == 3 && arg;
    for (const auto& p : m_Cache)
        if (p->m_iId == id && !p->m_bModified && p->m_bPresetArg == presetArg) {
            SetCurrent(p.get(), nullptr);
            return true;
        }
    auto fresh = std::make_unique<CTextPattern>(id, arg);
    CTextPattern* raw = fresh.get();
    SetCurrent(raw, std::move(fresh));
    return true;
}

CSSheet::PatternStep& CSSheet::StepOf(const CTextPattern* from, int property, qintptr value)
{
    const quint64 h = (quint64(quintptr(from)) >> 4) * 0x9E3779B97F4A7C15ull ^ quint64(property) * 0xC2B2AE3D27D4EB4Full
        ^ quint64(value) * 0x165667B19E3779F9ull;
    return m_PatternSteps[(h ^ (h >> 29)) % m_PatternSteps.size()];
}

bool CSSheet::SetTextPatternProperty(int property, qintptr value)
{
    if (!Live() || !m_pCurrent)
        return false;
    // A cached pattern keeps its look: the variant is a copy without a font. The current pattern
    // is cached unless it is the one held outside the cache. A value it has already keeps it
    // current; a change made from it before gives the cached pattern that change led to (a copy
    // would find it when applied).
    if (m_pCurrent != m_pUncached.get()) {
        if (!m_pCurrent->Changes(property, value))
            return true;
        // A face is passed by the address of its text, which says nothing of the next one.
        const bool remembered = property != TP_FACENAME;
        const PatternStep& step = StepOf(m_pCurrent, property, value);
        if (remembered && step.From == m_pCurrent && step.Property == property && step.Value == value) {
            SetCurrent(step.To, nullptr);
            return true;
        }
        const PatternStep pending{remembered ? m_pCurrent : nullptr, property, value, nullptr};
        auto copy = std::make_unique<CTextPattern>(*m_pCurrent);
        CTextPattern* raw = copy.get();
        SetCurrent(raw, std::move(copy));
        m_Pending = pending;
    } else {
        // A second change to the copy: what it leads to is not one step from a cached pattern.
        m_Pending.From = nullptr;
    }
    m_pCurrent->SetProperty(property, value);
    return true;
}

int CSSheet::GetTextPatternProperty(int property)
{
    if (!Live() || !m_pCurrent)
        return -1;
    return m_pCurrent->GetProperty(property);
}

size_t CSSheet::CachedLook(const CTextPattern& look, bool recentOnly) const
{
    // The cache holds each look once; a sheet's cells take turns among a few, found last.
    for (size_t i : m_RecentPatterns)
        if (i < m_Cache.size() && m_Cache[i]->SameLook(look))
            return i;
    if (!recentOnly)
        for (size_t i = 0; i < m_Cache.size(); ++i)
            if (m_Cache[i]->SameLook(look))
                return i;
    return m_Cache.size();
}

void CSSheet::MarkRecent(size_t i)
{
    // It moves to the front; the oldest falls out when it was not recent.
    auto at = std::find(m_RecentPatterns.begin(), m_RecentPatterns.end(), i);
    if (at == m_RecentPatterns.end())
        --at;
    std::move_backward(m_RecentPatterns.begin(), at, at + 1);
    m_RecentPatterns[0] = i;
}

const CTextPattern* CSSheet::FontedPattern()
{
    if (!Live() || !m_pCurrent)
        return nullptr;
    if (!m_pCurrent->Font()) {
        // A variant equal to a cached pattern (face name included) takes that pattern's font.
        const size_t found = CachedLook(*m_pCurrent, false);
        PatternStep pending = m_Pending;
        if (found != m_Cache.size()) {
            SetCurrent(m_Cache[found].get(), nullptr);
        } else {
            m_pCurrent->CreateFont();
            m_Cache.push_back(std::move(m_pUncached));
        }
        MarkRecent(found);
        if (pending.From) {
            pending.To = m_pCurrent;
            StepOf(pending.From, pending.Property, pending.Value) = pending;
        }
    }
    return m_pCurrent;
}

bool CSSheet::ApplyTextPattern(int col1, int row1, int col2, int row2, bool applyStyle)
{
    const CTextPattern* p = FontedPattern();
    if (!p)
        return false;
    if (applyStyle) {
        // Every cell a sheet writes passes here: its type's style, font and colours go in in one
        // pass. The type is the range's first cell's; -1 stands for the first column or row.
        CGridCellType type;
        if (!SSGetCellType(this, std::max(col1, 1), std::max(row1, 1), &type)) {
            // The font and colours still go where they can, as when set apart.
            SSSetFontColorRange(this, col1, row1, col2, row2, *p->Font(), p->m_BackColor, p->m_TextColor);
            return false;
        }
        type.Style = p->m_Style;
        if (type.Type == SS_TYPE_STATICTEXT)
            ToStaticTextStyle(type.Style);
        return SSSetCellTypeFontColorRange(this, col1, row1, col2, row2, type, *p->Font(), p->m_BackColor,
                                           p->m_TextColor);
    }
    return SSSetFontColorRange(this, col1, row1, col2, row2, *p->Font(), p->m_BackColor, p->m_TextColor);
}

bool CSSheet::SetTypeAndTextPattern(int col1, int row1, int col2, int row2, const CGridCellType& type)
{
    const CTextPattern* p = FontedPattern();
    if (!p) {
        // The type still goes in, as when set apart from the pattern.
        SSSetCellTypeRange(this, col1, row1, col2, row2, type);
        return false;
    }
    return SSSetCellTypeFontColorRange(this, col1, row1, col2, row2, type, *p->Font(), p->m_BackColor,
                                       p->m_TextColor);
}

bool CSSheet::ApplyCachedTextPattern(const CTextPattern* pattern, int col1, int row1, int col2, int row2,
                                     bool applyStyle)
{
    if (!Live() || !InCache(pattern))
        return false;
    // Cached patterns are never changed (a change goes to a copy), so casting away const is safe.
    SetCurrent(const_cast<CTextPattern*>(pattern), nullptr);
    return ApplyTextPattern(col1, row1, col2, row2, applyStyle);
}

bool CSSheet::CopyCellTextPattern(int col, int row)
{
    if (!Live())
        return false;
    QFont font;
    if (SSGetFont(this, col, row, &font) < 0)
        return false;
    quint32 back = 0, fore = 0;
    SSGetColor(this, col, row, &back, &fore);
    // Patterns of different colours may share one font: the one of the cell's colours first.
    m_pCopied = nullptr;
    for (const auto& c : m_Cache)
        if (*c->Font() == font) {
            if (c->m_BackColor == back && c->m_TextColor == fore) {
                m_pCopied = c.get();
                break;
            }
            if (!m_pCopied)
                m_pCopied = c.get();
        }
    return true;
}

bool CSSheet::PasteCellTextPattern(int col, int row)
{
    if (!Live() || !m_pCopied)
        return false;
    if (!SSSetFont(this, col, row, *m_pCopied->Font(), 0))
        return false;
    CGridCellType type;
    if (!SSGetCellType(this, col, row, &type))
        return false;
    if (m_pCurrent) {
        quint32 style = m_pCurrent->m_Style;
        // Only a static-text cell takes the static form of the alignment.
        if (type.Type == SS_TYPE_STATICTEXT)
            ToStaticTextStyle(style);
        type.Style = style;
        if (!SSSetCellType(this, col, row, type))
            return false;
    }
    return SSSetColor(this, col, row, m_pCopied->m_BackColor, m_pCopied->m_TextColor);
}

qint64 CSSheet::GetTitleBackColor(int a, int b)
{
    if (!Live())
        return -1;
    const bool fa = a == 1, fb = b == 1;
    if (!fb)
        return fa ? 0x878787 : 0x0073DC;
    return fa ? 0x78502D : 0x4141B4;
}

qint64 CSSheet::GetTitleBackColorEx(int a, int b, int c)
{
    if (!Live())
        return -1;
    const bool fa = a == 1, fb = b == 1, fc = c == 1;
    // Index a, c, b as bits 2, 1, 0.
    static constexpr std::array<qint64, 8> COLOURS{
        0x878787, 0xDCDCDC, 0x6061C7, 0xB0B0E3, // a false: c false b false/true, c true b false/true
        0x0073DC, 0x3396F2, 0x4141B4, 0x8889D5, // a true
    };
    return COLOURS[size_t((fa ? 4 : 0) | (fc ? 2 : 0) | (fb ? 1 : 0))];
}
