#include "platform/ui/gridlooks.h"

#include <QApplication>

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

CGridLooks::CGridLooks()
{
    // The grid's own defaults: the application's font, an empty static text, no borders.
    FontIndex(QApplication::font());
    TypeIndex(CGridCellType{});
    LookIndex(CGridLook{});
}

quint32 CGridLooks::FontIndex(const QFont& font)
{
    auto it = m_FontIndex.constFind(font);
    if (it != m_FontIndex.cend())
        return *it;
    const quint32 i = quint32(m_Fonts.size());
    m_Fonts.push_back(font);
    m_Metrics.emplace_back(font);
    m_FontIndex.insert(font, i);
    return i;
}

quint32 CGridLooks::TypeIndex(const CGridCellType& type)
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
