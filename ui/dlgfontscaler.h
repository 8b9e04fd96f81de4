#pragma once
// Gives a panel a font of a fixed pixel height for its design point size, so that it looks
// the same whatever the screen's resolution; the panel's layouts then flow again.

#include <QFont>
#include <QPointer>
#include <QWidget>

class CDlgFontScaler {
public:
    CDlgFontScaler() = default;
    ~CDlgFontScaler();
    CDlgFontScaler(const CDlgFontScaler&) = delete;
    CDlgFontScaler& operator=(const CDlgFontScaler&) = delete;

    // The design font is the panel's own font (point size, weight, italic, family) or, when
    // it has none of its own, 8-point "Tahoma" of normal weight. The panel gets that font at
    // trunc(points * dpi / 72 + 0.5) pixels; children without a font of their own follow.
    // A scaler attached elsewhere detaches first.
    void Attach(QWidget* dialog, quint16 templateId, int dpi);
    // Gives the panel its previous font back; sizes and positions stay as they are.
    void Detach();

    bool IsAttached() const { return !m_pDialog.isNull(); }
    quint16 GetTemplateId() const { return m_nTemplateId; }
    const QFont& GetFont() const { return m_Font; }

    // The pixel height of a point size at the resolution.
    static int PixelHeight(int points, int dpi);

private:
    void Relayout();

    quint16 m_nTemplateId = 0;
    QPointer<QWidget> m_pDialog;
    QFont m_Font;
    QFont m_PreviousFont;
    bool m_bHadOwnFont = false;
};
