#include "platform/ui/gridlooks.h"

#include <QApplication>
#include <QRawFont>

#include <algorithm>
#include <cmath>

QColor GridResolveColor(quint32 colorref, bool back)
{
    if (colorref & SS_COLOR_AUTOMATIC) {
        if (colorref == SS_COLOR_NEUTRAL)
            return QColor(192, 192, 192);
        return back ? QColor(Qt::white) : QColor(Qt::black);
    }
    return QColor(int(colorref & 0xFF), int((colorref >> 8) & 0xFF), int((colorref >> 16) & 0xFF));
}

size_t qHash(const CGridCellType& t, size_t seed)
{
    return qHashMulti(seed, t.Type, t.Style, t.MaxLength, t.CharSet, t.CharCase, t.Items, t.Text,
                      t.PictureName, t.PictureKind, t.Picture);
}

size_t qHash(const CGridLook& l, size_t seed)
{
    size_t h = qHashMulti(seed, l.Type, l.Font, l.Back, l.Fore, l.Lock);
    for (const CGridBorderSide& b : l.Border)
        h = qHashMulti(h, b.Style, b.Colour);
    return h;
}

size_t qHash(const CGridTextMeasureKey& k, size_t seed)
{
    return qHashMulti(seed, k.Font, k.Type, k.Style, k.Width, k.Needed, k.Text);
}

quint32 CGridTextMemory::FontId(const QFont& font)
{
    auto it = m_FontIds.constFind(font);
    if (it == m_FontIds.cend())
        it = m_FontIds.insert(font, quint32(m_FontIds.size()));
    return *it;
}

const QSize* CGridTextMemory::Find(const CGridTextMeasureKey& key) const
{
    const auto it = m_Measures.constFind(key);
    return it == m_Measures.cend() ? nullptr : &*it;
}

void CGridTextMemory::Keep(CGridTextMeasureKey key, QSize size)
{
    if (m_Measures.size() >= kMeasureLimit)
        m_Measures.clear();
    m_Measures.insert(std::move(key), size);
}

namespace {

// The font's plain line (see PlainLineOf); null for a font a layout would space, capitalise or
// draw without its own digits.
std::unique_ptr<CGridPlainLine> MakePlainLine(const QFont& f, const QFontMetrics& metrics)
{
    if (f.letterSpacing() != 0 || f.wordSpacing() != 0 || f.capitalization() != QFont::MixedCase)
        return nullptr;
    const QRawFont own = QRawFont::fromFont(f);
    if (!own.isValid() || !own.supportsCharacter(QChar(u'0')))
        return nullptr;
    auto line = std::make_unique<CGridPlainLine>(f);
    // Every line of the font's own glyphs is as high as one of its digits.
    line->Height = metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, QStringLiteral("0")).height();
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        line->Own[c] = c != u'&' && own.supportsCharacter(QChar(c));
        // A layout keeps bearings in 1/64 pixel, cut towards zero, and only negative ones.
        const qreal right = std::trunc(line->Metrics.rightBearing(QChar(c)) * 64) / 64;
        line->Overhang[c] = right < 0 ? -right : 0;
    }
    return line;
}

} // namespace

qreal CGridPlainLine::CharAdvance(char16_t c) const
{
    if (!m_AdvanceKnown[c]) {
        m_Advance[c] = Metrics.horizontalAdvance(QString(QChar(c)));
        m_AdvanceKnown[c] = true;
    }
    return m_Advance[c];
}

bool CGridPlainLine::Additive(char16_t a, char16_t b) const
{
    if (m_Pairs.empty())
        m_Pairs.assign(128 * 128, 0);
    quint8& known = m_Pairs[size_t(a) * 128 + b];
    if (!known) {
        const QChar pair[2] = {QChar(a), QChar(b)};
        known = Metrics.horizontalAdvance(QString(pair, 2)) == CharAdvance(a) + CharAdvance(b) ? 1 : 2;
    }
    return known == 1;
}

qreal CGridPlainLine::LineAdvance(const QString& text) const
{
    // Advances are whole 64ths of a pixel, so their sum is exact in any order.
    qreal sum = 0;
    char16_t previous = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 128)
            return Metrics.horizontalAdvance(text);
        if (previous && !Additive(previous, c))
            return Metrics.horizontalAdvance(text);
        sum += CharAdvance(c);
        previous = c;
    }
    return sum;
}

const CGridPlainLine* CGridTextMemory::PlainLineOf(quint32 fontId, const QFont& font, const QFontMetrics& metrics)
{
    if (fontId >= m_PlainLines.size())
        m_PlainLines.resize(size_t(fontId) + 1);
    std::optional<std::unique_ptr<CGridPlainLine>>& entry = m_PlainLines[fontId];
    if (!entry)
        entry = MakePlainLine(font, metrics);
    return entry->get();
}

const CGridLooks::PlainLine* CGridLooks::PlainLineOf(quint32 font) const
{
    return m_pMemory->PlainLineOf(m_FontIds[font], m_Fonts[font], m_Metrics[font]);
}

quint32 GridBorderAspects(int sides)
{
    quint32 a = 0;
    if (sides & SS_BORDER_LEFT)
        a |= GRID_ASPECT_BORDER_LEFT;
    if (sides & SS_BORDER_TOP)
        a |= GRID_ASPECT_BORDER_LEFT << 1;
    if (sides & SS_BORDER_RIGHT)
        a |= GRID_ASPECT_BORDER_LEFT << 2;
    if (sides & SS_BORDER_BOTTOM)
        a |= GRID_ASPECT_BORDER_LEFT << 3;
    return a;
}

CGridLook GridMergeLook(const CGridLook& from, const CGridLook& what, quint32 aspects)
{
    CGridLook l = from;
    if (aspects & GRID_ASPECT_TYPE)
        l.Type = what.Type;
    if (aspects & GRID_ASPECT_FONT)
        l.Font = what.Font;
    if (aspects & GRID_ASPECT_COLOR) {
        l.Back = what.Back;
        l.Fore = what.Fore;
    }
    for (int s = 0; s < 4; ++s)
        if (aspects & (GRID_ASPECT_BORDER_LEFT << s))
            l.Border[s] = what.Border[s];
    if (aspects & GRID_ASPECT_LOCK)
        l.Lock = what.Lock;
    return l;
}

CGridLooks::CGridLooks(std::shared_ptr<CGridTextMemory> memory)
    : m_pMemory(memory ? std::move(memory) : std::make_shared<CGridTextMemory>())
{
    // The grid's own defaults: the application's font, an empty static text, no borders.
    FindFont(QApplication::font());
    FindType(CGridCellType{});
    LookIndex(CGridLook{});
    // Every recent entry a true pair from the start: the default font and its entry.
    m_RecentFonts.fill(RecentFont{m_Fonts[0], nullptr, 0});
}

quint32 CGridLooks::FontIndex(const QFont& font)
{
    // A sheet's cells take turns among a few fonts, each a copy of one font object (a text
    // pattern's, several of them of equal fonts): a copy of one asked for lately is that one's
    // entry at once, any other font the entry the table finds for its value.
    // The same font object asked again is tried first (a pattern's font stays where it is).
    for (const RecentFont& r : m_RecentFonts)
        if (r.Where == &font && r.Asked.isCopyOf(font))
            return r.Index;
    for (RecentFont& r : m_RecentFonts)
        if (r.Asked.isCopyOf(font)) {
            r.Where = &font;
            return r.Index;
        }
    const quint32 i = FindFont(font);
    m_RecentFonts[m_iNextRecentFont] = RecentFont{font, &font, i};
    m_iNextRecentFont = (m_iNextRecentFont + 1) % m_RecentFonts.size();
    return i;
}

quint32 CGridLooks::FindFont(const QFont& font)
{
    auto it = m_FontIndex.constFind(font);
    if (it != m_FontIndex.cend())
        return *it;
    const quint32 i = quint32(m_Fonts.size());
    m_Fonts.push_back(font);
    m_Metrics.emplace_back(font);
    m_FontIndex.insert(font, i);
    m_FontIds.push_back(m_pMemory->FontId(font));
    return i;
}

namespace {

// Equal texts; most of a type's texts are empty, which settles it at once.
bool EqualTypeText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.isEmpty() || a == b);
}

// The type records' equality, their numbers compared before their texts.
bool EqualType(const CGridCellType& a, const CGridCellType& b)
{
    return a.Type == b.Type && a.Style == b.Style && a.MaxLength == b.MaxLength && a.CharSet == b.CharSet
        && a.CharCase == b.CharCase && a.PictureKind == b.PictureKind && a.Picture == b.Picture
        && a.Items.size() == b.Items.size() && EqualTypeText(a.Text, b.Text)
        && EqualTypeText(a.PictureName, b.PictureName) && (a.Items.isEmpty() || a.Items == b.Items);
}

} // namespace

quint32 CGridLooks::TypeIndex(const CGridCellType& type)
{
    size_t k = 0;
    while (k < m_RecentTypes.size() && !EqualType(m_Types[m_RecentTypes[k]], type))
        ++k;
    const quint32 i = k < m_RecentTypes.size() ? m_RecentTypes[k] : FindType(type);
    // The found one moves to the front; the oldest falls out when it is new here.
    std::move_backward(m_RecentTypes.begin(), m_RecentTypes.begin() + std::min(k, m_RecentTypes.size() - 1),
                       m_RecentTypes.begin() + std::min(k + 1, m_RecentTypes.size()));
    m_RecentTypes[0] = i;
    return i;
}

quint32 CGridLooks::FindType(const CGridCellType& type)
{
    auto it = m_TypeIndex.constFind(type);
    if (it != m_TypeIndex.cend())
        return *it;
    const quint32 i = quint32(m_Types.size());
    m_Types.push_back(type);
    m_TypeIndex.insert(type, i);
    return i;
}

quint32 CGridLooks::LookIndex(const CGridLook& look)
{
    auto it = m_LookIndex.constFind(look);
    if (it != m_LookIndex.cend())
        return *it;
    const quint32 i = quint32(m_Looks.size());
    m_Looks.push_back(look);
    m_LookIndex.insert(look, i);
    return i;
}

quint32 CGridLooks::MergedIndex(quint32 from, const CGridLook& what, quint32 aspects)
{
    quint32 h = from * 0x9E3779B1u + aspects * 0x85EBCA6Bu + what.Type * 0xC2B2AE35u + what.Font * 0x27D4EB2Fu
        + what.Back * 0x165667B1u + what.Fore;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    Merge& m = m_Merges[h % m_Merges.size()];
    if (m.From == from && m.Aspects == aspects && m.What == what)
        return m.To;
    // what may be an entry of m_Looks, which LookIndex can move: the memo takes its copy first.
    m = Merge{from, aspects, what, 0};
    m.To = LookIndex(GridMergeLook(m_Looks[from], m.What, aspects));
    return m.To;
}
