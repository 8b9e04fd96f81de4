#pragma once
// The program's group box: a painted frame with a caption that can carry an icon and a title
// control (a check box or a radio button, control id 65535) whose state switches the controls
// inside the box on and off. Boxes with radio titles and the same group id exclude each other.
// A box can be drawn collapsed (its caption on one line) and, when collapsible, collapses and
// expands at a click on its icon.
//
// The controls "inside" are siblings of the box (children of the same parent) whose rectangles
// lie within the box's rectangle when CollectChildWindows runs; the box sits at the bottom of
// its siblings so that they stay clickable. The box tells its parent of a title click with
// WM_COMMAND (wParam its control id, platform/ui/winmessage.h). The frame and the caption
// colour follow the widget style (QStyle stands in for the visual styles). GUI thread only.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

class CImageList;
class QAbstractButton;

class CXGroupBox : public QWidget {
    Q_OBJECT
public:
    // What a dialog implements to hear that the user collapsed or expanded a box.
    class INotificationHandler {
    public:
        virtual ~INotificationHandler() = default;
        virtual void OnExpandCollapse(CXGroupBox* box) = 0;
    };

    // Title control styles and check states, the platform's numbers.
    enum : int { BS_CHECKBOX = 2, BS_AUTOCHECKBOX = 3, BS_AUTORADIOBUTTON = 9 };
    enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1 };
    // Show commands of ShowGroup and ShowChildren.
    enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1 };
    // Caption alignments and the icon position that puts the icon after the text.
    enum : int { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2, ICON_AFTER_TEXT = 2 };
    static constexpr int kTitleControlId = 65535;

    // The box with its control id (GetDlgCtrlID) in the parent.
    explicit CXGroupBox(QWidget* parent = nullptr, int controlId = 0);
    ~CXGroupBox() override;

    // Puts a title control of style BS_CHECKBOX, BS_AUTOCHECKBOX or BS_AUTORADIOBUTTON in front
    // of the caption (once); any other style creates nothing.
    void SetControlStyle(int style);
    // The title control's state; BST_UNCHECKED without one.
    int GetCheck() const;
    // Sets the title control's state; unless the title is a plain BS_CHECKBOX the recorded
    // children are enabled when checked and disabled otherwise. Nothing without a title control.
    void SetCheck(int state);
    // Enables or disables the box and its title control, greys it when disabled, then the
    // children when asked. True when the box was disabled before.
    bool EnableBox(bool enable, bool withChildren);
    // Shows (SW_SHOWNORMAL) or hides (SW_HIDE) the box and its title control, then the children
    // when asked. True when the box was visible before.
    bool ShowGroup(int show, bool withChildren);
    // Records the siblings whose rectangle lies wholly inside the box's (edges included), in
    // z-order. Run it once the box has its expanded size and place.
    void CollectChildWindows();
    const std::vector<QPointer<QWidget>>& GetChildWindows() const { return m_ChildWindows; }
    // Moves the box to (x, y) in its parent and every recorded child by the same offset; a box
    // without recorded children is not moved.
    void MoveBox(int x, int y);
    // Acts on the recorded children (on the box too when asked, on nothing else when none are
    // recorded) and answers how many children changed.
    int EnableChildren(bool enable, bool alsoBox);
    int ShowChildren(int command, bool alsoBox);
    // Clicks the title control as the user would (queued).
    void ClickTitle();

    // The caption; an id up to 0xFFFF is a text id (LoadLocalizedString).
    void SetText(const QString& text, bool redraw = true);
    void SetText(int textId, bool redraw = true);
    QString GetWindowText() const { return m_strCaption; }

    // Icons: which 0 is the normal icon, 1 the one drawn while disabled (made as a grey copy of
    // the normal one when not given). Without a normal icon the icon size is 0.
    void SetIcon(const QPixmap& icon, int which, int size, bool redraw = true);
    // The program picture of the id at size x size; id 0 clears the normal icon.
    void SetIconResource(int pictureId, int which, int size, bool redraw = true);
    // The image of the list; an index outside the list (or no list) clears the icon.
    void SetImageListIcon(const CImageList* list, int index, int which = 0, bool redraw = true);
    int GetIconSize() const { return m_iIconSize; }
    QPixmap GetIcon(int which) const { return which ? m_DisabledIcon : m_Icon; }
    // Where the icon was last drawn: the target of the collapsing click.
    QRect GetIconRect() const { return m_IconRect; }

    void SetBackgroundColor(const QColor& colour, bool redraw = true);
    // The collapsed look, without resizing.
    void SetCollapsed(bool collapsed, bool redraw = true);
    bool IsCollapsed() const { return m_bCollapsed; }
    // max(icon size, caption text height, 0 for an empty caption) + 1, measured on first asking.
    int GetCollapsedHeight();

    void SetAlignment(int alignment, bool redraw = true);
    // An invalid colour is automatic: the style's frame, or COLOR_BTNSHADOW.
    void SetBorderColor(const QColor& colour, bool redraw = true);
    void Set3dFrame(bool on, bool redraw = true);
    // Grey when disabled: a disabled box draws its caption in COLOR_GRAYTEXT and its icon grey.
    void SetDisabledStyle(bool grey, bool redraw = true);
    void SetIconPosition(int position, bool redraw = true);
    void SetIconSpacing(int spacing, bool redraw = true);
    void SetCaptionMargins(int margin, int offset, bool redraw = true);
    void SetTextColor(const QColor& colour, bool redraw = true);
    QColor GetTextColor() const { return m_TextColor; }
    // On, the frame colour returns to automatic and the text colour to the style's.
    void SetUseTheme(bool use, bool redraw = true);

    // Fonts: each replaces the box font and forgets the measured caption size.
    void SetBold(bool bold, bool redraw = true);
    // The font given, or the box's own widget font without one.
    void SetFont(const QFont* font = nullptr, bool redraw = true);
    void SetLogFont(const QFont& font, bool redraw = true);
    // A face of at most 31 characters (longer ones are cut; empty keeps the face) in points.
    void SetFontFaceAndSize(const QString& face, int points, bool redraw = true);
    bool IsBold() const;
    QFont GetLogFont() const { return m_BoxFont; }
    QString GetFontFaceName() const;
    int GetFontPointSize() const;

    void SetGroupID(int id) { m_iGroupId = id; }
    int GetGroupID() const { return m_iGroupId; }
    QAbstractButton* GetTitleControl() const { return m_pTitle; }
    int GetTitleStyle() const { return m_iTitleStyle; }

    // Paints the box into the rectangle (the widget's own rectangle moved to (0, 0)).
    void DrawBox(QPainter& painter, const QRect& r);

    // The dialogs set these right after creation.
    bool m_bClassicFrameBeforeVista = false; // no effect: there is no older visual style here
    bool m_bUseDialogBackground = false;     // paint in DialogBackgroundColor() instead
    bool m_bCollapsible = false;             // a click on the icon collapses or expands the box
    INotificationHandler* m_pNotificationHandler = nullptr; // not owned

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void OnTitleClicked();
    void Redraw(bool redraw);
    void MeasureCaption();
    void SetBoxFont(const QFont& font, bool redraw);
    void ForgetGreyCopy();

    QFont m_BoxFont;
    QColor m_TextColor;
    QRect m_FullClientRect;
    QColor m_BackColor;
    QColor m_FrameColor; // invalid: automatic
    int m_iCaptionMargin = 8;
    int m_iCaptionOffset = 0;
    int m_iHalfCaptionHeight = -1;
    int m_iCollapsedHeight = -1;
    int m_iIconSpacing = 8;
    QPixmap m_Icon;
    QPixmap m_DisabledIcon;
    bool m_bGreyCopy = false; // the disabled icon was made from the normal one
    bool m_bOwnIcon = false;
    int m_iIconSize = 0;
    QRect m_IconRect;
    QRect m_TitleRect;
    int m_iTextWidth = 0;
    int m_iTextHeight = 0;
    bool m_bThemed = true;
    bool m_bUseTheme = true;
    bool m_bGreyWhenDisabled = true;
    bool m_bCollapsed = false;
    bool m_b3dFrame = false;
    int m_iIconPosition = 0;
    int m_iAlignment = ALIGN_LEFT;
    QAbstractButton* m_pTitle = nullptr; // a child of the box
    int m_iTitleStyle = 0;
    int m_iGroupId = 0;
    std::vector<QPointer<QWidget>> m_ChildWindows;
    QString m_strCaption;
};
