#pragma once
// The program's form-view base: a scrolling window (the view's content scrolls inside its
// viewport) with a background colour and a solid brush of it that paints the viewport. The
// colour is white until set; -1 stands for no colour and no brush (the palette's own background).
// GUI thread only.

#include <QAbstractScrollArea>
#include <QBrush>

#include <optional>

class CFormViewEx : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr qint64 DEFAULT_BACKGROUND = 0xFFFFFF;

    // The view on a template id (kept for the derived views); white, no brush until first set.
    explicit CFormViewEx(int templateId, QWidget* parent = nullptr);
    ~CFormViewEx() override;

    // The first update after the derived view is built; the base does nothing.
    virtual void OnInitialUpdate();
    // The visual style changed to the look's command id (205-219); the base keeps the id.
    virtual void OnApplicationLook(int look) { m_iLook = look; }
    int GetApplicationLook() const { return m_iLook; }
    // Stores the colour (COLORREF, red in the low byte; -1 none) and makes its brush; nothing is
    // repainted (repaint is not read).
    void SetBackgroundColor(qint64 colour, bool repaint = false);
    qint64 GetBackgroundColor() const { return m_BackColor; }
    // The background brush, null when none was made.
    const QBrush* BackgroundBrush() const { return m_Brush ? &*m_Brush : nullptr; }
    int GetTemplateId() const { return m_iTemplateId; }

protected:
    void paintEvent(QPaintEvent* event) override;

    qint64 m_BackColor = DEFAULT_BACKGROUND;
    std::optional<QBrush> m_Brush;

private:
    int m_iTemplateId;
    int m_iLook = 0;
};
