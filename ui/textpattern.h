#pragma once
// The look a sheet gives to the cells it writes next: font face, size, bold, italic, underline,
// text and back colour and the cell's alignment style. Presets 0..8 are the program's fixed looks
// (white on orange titles, white on grey headers, black values); a sheet adjusts single
// properties for a variant. The style is kept in the edit form of gridlooks.h.
//
// Invariant: Modified is set only by a property set that changed the stored value; the font
// exists only once the pattern has been applied (the sheet's cache owns such patterns).

#include <QFont>
#include <QString>

#include <memory>

// Property ids of SetProperty / GetProperty.
enum : int {
    TP_FACENAME = 0,
    TP_BOLD = 1,
    TP_ITALIC = 2,
    TP_UNDERLINE = 3,
    TP_SIZE = 4,
    TP_TEXTCOLOR = 5,
    TP_BACKCOLOR = 6,
    TP_HALIGN = 7,
    TP_VALIGN = 8,
    TP_WORDWRAP = 9,
    TP_ELLIPSIS = 10,
};

// Alignment fields of the edit-form style.
constexpr quint32 TP_HALIGN_MASK = 0x700000;
constexpr quint32 TP_VALIGN_MASK = 0x70000;

class CTextPattern {
public:
    // Id 5, empty face, everything else 0.
    CTextPattern();
    // Filled by SetPreset (an id outside 0..8 keeps the defaults of a new pattern).
    CTextPattern(int id, bool arg);
    // Every field but the font (none) and modified (false).
    CTextPattern(const CTextPattern& other);
    CTextPattern& operator=(const CTextPattern&) = delete;

    // False, nothing changed but bold/italic/underline cleared and the id stored, for an id
    // outside 0..8. arg: preset 3 writes grey instead of black.
    bool SetPreset(int id, bool arg);
    // Property 0 takes the address of a QString as value (null changes nothing). Unaccepted
    // alignments and unknown ids change nothing.
    void SetProperty(int property, qintptr value);
    // Whether SetProperty(property, value) would change the stored value.
    bool Changes(int property, qintptr value) const;
    // -1 for an unknown id; 0 reads as bold.
    int GetProperty(int property) const;

    // The font of the pattern, made once: the face (substitutes installed for faces the system
    // lacks), the size in points, weight bold or normal, italic, underline.
    const QFont* Font() const { return m_pFont.get(); }
    const QFont& CreateFont();

    // Same look as another pattern, for reusing its font: id, flags, size, colours, style and
    // face name (two faces must not share a font).
    bool SameLook(const CTextPattern& other) const;

    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    qint32 m_iSize = 0;
    quint32 m_TextColor = 0;
    quint32 m_BackColor = 0;
    qint32 m_iId = 5;
    QString m_FaceName;
    quint32 m_Style = 0;
    bool m_bModified = false;
    // The preset argument the pattern was made with (preset 3: grey or black text).
    bool m_bPresetArg = false;

private:
    // Calls visit(field, new value) for the field the property sets, if the value is accepted.
    template <typename Self, typename Visit>
    static void VisitProperty(Self& p, int property, qintptr value, Visit&& visit);

    std::unique_ptr<QFont> m_pFont;
};
