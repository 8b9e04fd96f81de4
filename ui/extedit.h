#pragma once
// The program's value edit: a line edit that holds one value of a physical quantity. The value
// is kept in SI and shown in the user's current unit; typed and pasted characters that would
// make the text unreadable, or push the value where more typing cannot bring it back, are
// refused; the value is read back at Enter and at focus loss, where a value outside the limits
// (or an unreadable text) keeps the previous value and shows the warning frame.
//
// Invariant: m_dValue (CNumString) is always a value the edit accepted: readable (0 for an empty
// text) and, for the numeric kinds, within the limits. The owning dialog sets the public fields
// and then calls RefreshText. Listens to WM_USER_UNITCHANGE and WM_USER_NEWDOCUMENT
// (ui/ctrlmessages.h); Enter sends WM_NOTIFY with NM_ENTERKEY to the parent. GUI thread only.

#include "ui/numstring.h"

#include <QColor>
#include <QLineEdit>
#include <QRect>

class CExtEdit : public QLineEdit, public CNumString {
    Q_OBJECT
public:
    // What a dialog that wants the keys implements: called after Enter, Up or Down (Qt::Key_Return,
    // Qt::Key_Up, Qt::Key_Down) in an edit in handler mode, once the value has been read.
    class INotificationHandler {
    public:
        virtual ~INotificationHandler() = default;
        virtual void OnSpecialKey(CExtEdit* edit, int key) = 0;
    };

    // Alignment modes of the text line in a box taller than one line.
    enum : int { ALIGN_NORMAL = -1, ALIGN_TOP = 0, ALIGN_CENTRE = 1, ALIGN_BOTTOM = 2 };

    explicit CExtEdit(QWidget* parent = nullptr);
    ~CExtEdit() override;

    // The colours take effect at once.
    void SetTextColor(const QColor& colour);
    void SetDisabledTextColor(const QColor& colour);
    void SetBackColor(const QColor& colour);
    // The background colour the edit paints now.
    QColor GetDCBackColor() const;
    // ALIGN_*; the parts of the box above and below the text line are painted in the face colour.
    void SetTextAlignment(int mode);
    int GetTextAlignment() const { return m_iTextAlignment; }
    void SetText(const QString& text);
    // The value in the user's current unit (CNumString::FormatPhysText).
    void RefreshText();
    // The warning frame in the colour, or the style's own border again.
    void SetDrawBorder(bool show, const QColor& colour);
    void ResetDrawBorder();
    void EraseWarningFrame();
    bool IsWarningFrameShown() const { return m_bWarningFrame; }
    // On: with a parent and a text, and only once; off: removes it.
    void EnableToolTip(bool on, QWidget* parent, const QString& text);
    QString GetLowerText() const;
    // Reads the value from the text (see the invariant); re-formats a text with its unit. A text
    // that is the value's own shown text keeps the value: the text is rounded to the unit's
    // digits, and reading it back would move a value the user never changed.
    void UpdateValueFromText();
    // True when the text is the value shown in the current unit (FormatText), not empty.
    bool ShowsItsValue() const;

    // The bands the alignment leaves beside the text line, in widget coordinates.
    QRect LowerBand() const { return m_LowerBand; }
    QRect UpperBand() const { return m_UpperBand; }

    QColor m_TextColor;
    QColor m_DisabledTextColor;
    QColor m_BackColor;
    bool m_bFilterChars = true;      // run CNumString::FilterChar on every typed character
    bool m_bSelectAllOnFocus = true; // select the whole text when the edit gets the focus
    bool m_bReadOnFocusLoss = true;  // read the value when the edit loses the focus
    bool m_bFollowUnitChanges = true;
    bool m_bHandlerMode = false;     // Enter, Up and Down go to the handler instead of the parent
    bool m_bIgnoreClicks = false;    // left clicks and double clicks are dropped
    bool m_bKeepCursor = false;      // the edit leaves the mouse cursor as it is
    QColor m_WarningColor;
    INotificationHandler* m_pNotificationHandler = nullptr; // not owned

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool IsNumeric() const { return m_iKind == KIND_INTEGER || m_iKind == KIND_REAL; }
    bool FiltersPaste() const { return m_bFilterChars && IsNumeric() && !isReadOnly(); }
    void OnChar(QKeyEvent* e);
    // Each character of the text as if typed at the caret.
    void InsertTyped(const QString& text);
    // Stores the value a text shows when the invariant allows it; false when it does not.
    bool TakeValue(const QString& text);
    void OnUnitChange();
    void OnNewDocument();
    void ApplyColours();
    void ComputeBands();

    int m_iTextAlignment = ALIGN_NORMAL;
    QRect m_LowerBand;
    QRect m_UpperBand;
    bool m_bWarningFrame = false;
    bool m_bToolTip = false;
};
