#pragma once
// Small controls other windows embed: a coloured static with a tooltip, an HTML view, a menu
// whose items carry their own colours, a tool button that can be drawn without its drop-down
// arrow, and a static that shows one program picture at its own size. Each owns what it paints
// with. GUI thread only.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QString>
#include <QTextBrowser>
#include <QToolButton>
#include <QWidget>

class QToolBar;

// A static text in its own colours (the disabled one while the widget is disabled), font weight
// and optional one-pixel frame, with a tooltip of its own.
class CExtStatic : public QLabel {
    Q_OBJECT
public:
    explicit CExtStatic(QWidget* parent = nullptr);
    ~CExtStatic() override;

    // Each takes effect at once.
    void SetTextColor(const QColor& colour);
    void SetDisabledTextColor(const QColor& colour);
    void SetBackColor(const QColor& colour);
    // The background colour the static paints with.
    QColor GetDCBackColor() const { return m_BackColor; }
    void SetFrame(bool draw, const QColor& colour);
    // Weight 700 or 400.
    void SetBold(bool bold);
    void SetToolTipText(const QString& text);
    // The text, also as tooltip.
    void SetTextWithToolTip(const QString& text);
    void SetTextAndToolTip(const QString& text, const QString& tip);
    QString GetToolTipText() const { return toolTip(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_TextColor;
    QColor m_DisabledTextColor;
    QColor m_BackColor;
    QColor m_FrameColor;
    bool m_bDrawFrame = false;
    QFont m_Font;
};

// The HTML view of the what's-new dialog.
class CHtmlViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit CHtmlViewer(QWidget* parent = nullptr);
    ~CHtmlViewer() override;

    // Navigates to the address (a file path or URL) as given, unless it equals the current one
    // without regard to case.
    void SetURL(const QString& address);
    QString GetURL() const { return m_strURL; }
    // Navigates to the stored address.
    void OnInitialUpdate();
    // How often the view navigated.
    int GetNavigationCount() const { return m_iNavigations; }

private:
    void Navigate();

    QString m_strURL;
    int m_iNavigations = 0;
};

// A menu of items painted in their own text and background colours; an item without a record
// is left empty.
class CExtMenu : public QMenu {
    Q_OBJECT
public:
    struct ItemLook {
        QColor Text;
        QColor Back;
        QString Label;
    };

    explicit CExtMenu(QWidget* parent = nullptr);
    ~CExtMenu() override;

    // Appends an item of the command id (its action's data) and records its look; false for a
    // command id that already has one.
    bool AppendItem(int commandId, const QString& text, const QColor& textColour, const QColor& backColour);
    int GetItemCount() const { return int(m_Items.size()); }
    // The action of the command id, null when none.
    QAction* FindItem(int commandId) const;
    // Paints the item of the command id into the rectangle: its background, its text 5 pixels
    // from the left and 1 from the top; nothing for an id without a record.
    void DrawItem(QPainter& painter, int commandId, const QRect& rect) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QMap<int, ItemLook> m_Items;
};

// A toolbar button with a menu that, in its custom look, is drawn without the drop-down arrow
// and without border, and carries a value and a colour for its owner.
class CMFCToolBarMenuButtonEx : public QToolButton {
    Q_OBJECT
public:
    struct CustomInfo {
        bool CustomLook = false;
        int Value = 0;
        QColor Colour;
    };

    explicit CMFCToolBarMenuButtonEx(QWidget* parent = nullptr);
    ~CMFCToolBarMenuButtonEx() override;

    // Text, icon, tip, menu, popup mode, action and command id of the source; the custom fields
    // too when the source is one of these.
    void CopyFrom(const QToolButton& source);
    // Each switches the custom look on.
    void SetCustomValue(int value);
    void SetCustomColor(const QColor& colour);
    CustomInfo GetCustomInfo() const { return {m_bCustomLook, m_iCustomValue, m_CustomColor}; }

    // The first button of the toolbar whose command id (GetDlgCtrlID of its action or button) is
    // the given one gets the custom look with the value or colour; a plain tool button is
    // replaced in place by one of these copied from it. False when no button has the id.
    static bool ReplaceButtonValue(QToolBar* toolbar, int commandId, int value);
    static bool ReplaceButtonColor(QToolBar* toolbar, int commandId, const QColor& colour);
    // The button of the command id in the toolbar, null when none.
    static QToolButton* FindButton(QToolBar* toolbar, int commandId);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    static CMFCToolBarMenuButtonEx* TakeOver(QToolBar* toolbar, int commandId);

    bool m_bCustomLook = false;
    int m_iCustomValue = 0;
    QColor m_CustomColor;
};

// Shows one program picture (ProgramPicture) at its own size at the top left; the rest of the
// control is left as the parent painted it, and nothing is drawn without a picture.
class CStaticImg : public QWidget {
    Q_OBJECT
public:
    explicit CStaticImg(QWidget* parent = nullptr);
    ~CStaticImg() override;

    // Releases the picture held so far and takes the one of the id; false (no picture) when the
    // id has none.
    bool SetImage(int pictureId);
    const QImage& GetImage() const { return m_Image; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage m_Image;
};
