/*
 * Holds a cell look as plain fields, filled from a preset table or changed one property at a time.
 * SetProperty and Changes share VisitProperty, which picks the field, converts the value and drops
 * what is not accepted; the two differ only in storing or comparing, so they cannot disagree about
 * a value. Horizontal and vertical alignment, word wrap and ellipsis are bit fields of the one
 * style value. CreateFont turns the fields into a QFont on first use, and SameLook tells whether
 * two patterns can share it.
 */
#include "ui/textpattern.h"

#include "platform/ui/fontfaces.h"

#include <QStringList>

#include <array>

namespace {

struct Preset {
    const char* Face;
    int Size;
    quint32 Text;
    quint32 Back;
    bool Bold;
    bool Italic;
    quint32 Style;
};

// Red is in the lowest byte: 0x0073DC is red 220, green 115, blue 0.
constexpr quint32 WHITE = 0xFFFFFF;
constexpr quint32 ORANGE = 0x0073DC;
constexpr quint32 GREY = 0x878787;
constexpr quint32 BLACK = 0x000000;

// Preset 3's text colour is chosen by the preset argument (grey or black).
constexpr std::array<Preset, 9> PRESETS{{
    {"Verdana", 16, WHITE, ORANGE, false, false, 0x220000},
    {"Verdana", 12, WHITE, GREY, false, false, 0x220000},
    {"Verdana", 9, WHITE, GREY, true, false, 0x220000},
    {"Arial Unicode MS", 8, BLACK, WHITE, true, false, 0x220000},
    {"Arial Unicode MS", 8, WHITE, ORANGE, true, false, 0x220000},
    {"Arial Unicode MS", 8, BLACK, WHITE, false, false, 0x120000},
    {"Arial Unicode MS", 8, BLACK, WHITE, false, true, 0x120000},
    {"Arial Unicode MS", 8, BLACK, WHITE, true, false, 0x220000},
    {"Arial Unicode MS", 8, BLACK, WHITE, true, false, 0x220040},
}};

// Stores value into field, marking the pattern modified when it changes.
template <typename T>
void Store(T& field, T value, bool& modified)
{
    if (field != value) {
        field = value;
        modified = true;
    }
}

} // namespace

CTextPattern::CTextPattern() = default;

CTextPattern::CTextPattern(int id, bool arg)
{
    SetPreset(id, arg);
}

// The font is left out, so the copy can be adjusted first and then makes a font of its own.
CTextPattern::CTextPattern(const CTextPattern& o)
    : m_bBold(o.m_bBold), m_bItalic(o.m_bItalic), m_bUnderline(o.m_bUnderline), m_iSize(o.m_iSize),
      m_TextColor(o.m_TextColor), m_BackColor(o.m_BackColor), m_iId(o.m_iId), m_FaceName(o.m_FaceName),
      m_Style(o.m_Style), m_bModified(false), m_bPresetArg(o.m_bPresetArg)
{
}

bool CTextPattern::SetPreset(int id, bool arg)
{
    // Done before the id is checked, so these resets hold for a refused id too.
    m_bBold = m_bItalic = m_bUnderline = false;
    m_iId = id;
    m_bPresetArg = false;
    if (id < 0 || id >= int(PRESETS.size()))
        return false;
    const Preset& p = PRESETS[size_t(id)];
    m_FaceName = QString::fromLatin1(p.Face);
    m_iSize = p.Size;
    m_TextColor = p.Text;
    m_BackColor = p.Back;
    m_bBold = p.Bold;
    m_bItalic = p.Italic;
    m_Style = p.Style;
    if (id == 3) {
        m_bPresetArg = arg;
        m_TextColor = arg ? GREY : BLACK;
    }
    return true;
}

// Self is const when called from Changes and plain from SetProperty. The casts give each value the
// exact type of its field, which Store needs because it deduces one type from both.
template <typename Self, typename Visit>
void CTextPattern::VisitProperty(Self& p, int property, qintptr value, Visit&& visit)
{
    // Replaces only the masked bits: style 0x220040 with horizontal alignment 0x100000 becomes
    // 0x120040, keeping vertical alignment and wrap.
    const auto bits = [&p](quint32 mask, quint32 b) { return (p.m_Style & ~mask) | (b & mask); };
    switch (property) {
    case TP_FACENAME:
        if (const auto* face = reinterpret_cast<const QString*>(value))
            visit(p.m_FaceName, *face);
        break;
    case TP_BOLD: visit(p.m_bBold, value != 0); break;
    case TP_ITALIC: visit(p.m_bItalic, value != 0); break;
    case TP_UNDERLINE: visit(p.m_bUnderline, value != 0); break;
    case TP_SIZE: visit(p.m_iSize, qint32(value)); break;
    case TP_TEXTCOLOR: visit(p.m_TextColor, quint32(value)); break;
    case TP_BACKCOLOR: visit(p.m_BackColor, quint32(value)); break;
    case TP_HALIGN:
        // Bits outside the mask may be present and are cut off by it: 0x250000 passes and stores
        // 0x200000, while 0x500000 is refused.
        if ((value >= 0x100000 && value <= 0x3FFFFF) || value == 0x400000)
            visit(p.m_Style, bits(TP_HALIGN_MASK, quint32(value)));
        break;
    case TP_VALIGN:
        if (value >= 0x10000 && value <= 0x40000)
            visit(p.m_Style, bits(TP_VALIGN_MASK, quint32(value)));
        break;
    case TP_WORDWRAP: visit(p.m_Style, bits(0x40, value ? 0x40 : 0)); break;
    case TP_ELLIPSIS: visit(p.m_Style, bits(0x800000, value ? 0x800000 : 0)); break;
    default: break;
    }
}

void CTextPattern::SetProperty(int property, qintptr value)
{
    VisitProperty(*this, property, value, [this](auto& field, auto v) { Store(field, v, m_bModified); });
}

bool CTextPattern::Changes(int property, qintptr value) const
{
    // Stays false when the visitor is not called, as for a refused alignment or an unknown id.
    bool changes = false;
    VisitProperty(*this, property, value, [&changes](const auto& field, const auto& v) { changes = field != v; });
    return changes;
}

int CTextPattern::GetProperty(int property) const
{
    switch (property) {
    case TP_FACENAME:
    case TP_BOLD: return m_bBold ? 1 : 0;
    case TP_ITALIC: return m_bItalic ? 1 : 0;
    case TP_UNDERLINE: return m_bUnderline ? 1 : 0;
    case TP_SIZE: return m_iSize;
    case TP_TEXTCOLOR: return int(m_TextColor);
    case TP_BACKCOLOR: return int(m_BackColor);
    case TP_HALIGN: return int(m_Style & TP_HALIGN_MASK);
    case TP_VALIGN: return int(m_Style & TP_VALIGN_MASK);
    case TP_WORDWRAP: return (m_Style & 0x40) ? 1 : 0;
    case TP_ELLIPSIS: return (m_Style & 0x800000) ? 1 : 0;
    default: return -1;
    }
}

const QFont& CTextPattern::CreateFont()
{
    // An existing font is returned as it is, so the properties have to be set before the first
    // call.
    if (!m_pFont) {
        // Substitute faces have to be installed before the QFont is made from the face name.
        fontfaces::InstallFaces();
        auto font = std::make_unique<QFont>(m_FaceName);
        // Point sizes stand in for the pixel heights the size was once turned into.
        if (m_iSize > 0)
            font->setPointSize(m_iSize);
        font->setWeight(m_bBold ? QFont::Bold : QFont::Normal);
        font->setItalic(m_bItalic);
        font->setUnderline(m_bUnderline);
        font->setStrikeOut(false);
        m_pFont = std::move(font);
    }
    return *m_pFont;
}

// The id counts as well: presets 3 (black) and 7 have equal fields but do not match.
bool CTextPattern::SameLook(const CTextPattern& o) const
{
    return m_iId == o.m_iId && m_bBold == o.m_bBold && m_bItalic == o.m_bItalic && m_bUnderline == o.m_bUnderline
        && m_iSize == o.m_iSize && m_TextColor == o.m_TextColor && m_BackColor == o.m_BackColor
        && m_Style == o.m_Style
        // Faces are mostly one shared text: its characters are compared only when not.
        && m_FaceName.size() == o.m_FaceName.size()
        && (m_FaceName.constData() == o.m_FaceName.constData() || m_FaceName == o.m_FaceName);
}
