/*
 * Supplies ribbon controls with stricter input than the stock ones: a number edit with an optional
 * spin button, a length-limited name edit, a gallery with a category per item and a combo box with
 * a key per item. CMFCRibbonEditEx creates the edit its mode asks for, and that edit keeps a
 * pointer back to it. In the number edit, typed characters pass through the owner's CNumString,
 * and losing the focus calls CommitNumText, which stores the value in SI units, rewrites the text
 * and notifies if the value changed. The spin button writes its number into the same edit and
 * commits by the same route. The gallery and the combo box keep a list parallel to their items, so
 * items and list entries have to be added and removed together.
 */
#include "ui/ribbonex.h"

#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"

#include <QApplication>
#include <QComboBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace {
// "The value you typed is not valid.\r\nPlease type a value above the absolute zero temperature."
constexpr int kIdsBelowAbsoluteZero = 21469;
constexpr int kIdsUnknown = 21497; // "Unknown"
// "Sorry, due to Kordel character restrictions, project names ... can only be composed of ..."
constexpr int kIdsKordelCharacters = 22272;
// The absolute zero in SI (°C).
constexpr double kAbsoluteZero = -273.15;
// Shift is left out because it takes part in ordinary typing, such as capital letters.
constexpr Qt::KeyboardModifiers kShortcutModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The character a key event types, if any (backspace included).
bool TypedChar(const QKeyEvent* e, QChar& c)
{
    // Keys that yield no text, or several characters at once, are left to the caller's default
    // handling.
    if (e->text().size() != 1 || (e->modifiers() & kShortcutModifiers))
        return false;
    // The character is written even when the result is false, as for a tab, so callers must test
    // the result before using it.
    c = e->text().at(0);
    return c == u'\b' || (c >= u' ' && c != QChar(0x7F));
}

// The leading number of a text in the user's unit, 0 when unreadable.
double LeadingNumber(const QString& text)
{
    double number = 0;
    // A failed read may have left something in the number, so it is reset. Callers cannot tell an
    // unreadable text from a typed 0.
    if (CNumString::ReadNumber(text, number) != PARSE_VALID)
        number = 0;
    return number;
}

// Moves the focus to the top-level window of a widget, which commits an edit losing it.
void FocusFrame(QWidget* w)
{
    // A widget that is its own window has nowhere to pass the focus, so nothing happens and no
    // commit follows.
    if (QWidget* frame = w->window(); frame && frame != w)
        frame->setFocus(Qt::OtherFocusReason);
}
} // namespace

// ---------------------------------------------------------------------------------------------

bool CMFCRibbonBarEx::PreTranslateMessage(QObject* target, QEvent* e)
{
    // Only the tab row's events come here; its top is where the caption band starts.
    if (target == GetTabRow() && e->type() == QEvent::MouseButtonDblClick) {
        const auto* me = static_cast<QMouseEvent*>(e);
        const qreal y = me->position().y();
        // A double-click with the left button alone ends here when it falls on the tab strip, both
        // edges included. One higher up, in the caption band, still reaches the base class.
        if (me->button() == Qt::LeftButton && me->buttons() == Qt::LeftButton && y >= kCaptionHeight &&
            y <= kCaptionHeight + kTabHeight)
            return true;
    }
    return CRibbonBar::PreTranslateMessage(target, e);
}

bool CMFCRibbonBarEx::OnShowRibbonContextMenu(const QPoint&) { return false; }

// ---------------------------------------------------------------------------------------------

CMFCRibbonRichEditCtrlNum::CMFCRibbonRichEditCtrlNum(CMFCRibbonEditEx* owner, QWidget* parent) : QLineEdit(parent), m_pOwner(owner)
{
    // Dropped text would enter the field without passing through OnChar and its filter.
    setAcceptDrops(false);
}

CMFCRibbonRichEditCtrlNum::~CMFCRibbonRichEditCtrlNum() = default;

bool CMFCRibbonRichEditCtrlNum::event(QEvent* e)
{
    // On a unit change the text is rebuilt from the stored SI value, so the number itself does not
    // move. An empty field and the "Unknown" text stand for no number and stay as they are.
    if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_UNITCHANGE) {
        const QString t = text();
        if (!t.isEmpty() && t != AppServices().LoadLocalizedString(kIdsUnknown))
            m_pOwner->SetEditText(m_pOwner->Num().FormatText());
        m->Result = 0;
        return true;
    }
    return QLineEdit::event(e);
}

void CMFCRibbonRichEditCtrlNum::keyPressEvent(QKeyEvent* e)
{
    // Enter commits by giving the focus away, which runs focusOutEvent. An edit that is itself the
    // window cannot do that, so the key goes on to QLineEdit.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (window() != this) {
            FocusFrame(this);
            e->accept();
            return;
        }
    }
    if (e->matches(QKeySequence::Paste)) {
        // Pasting character by character puts the clipboard text under the same filter and
        // temperature check as typing.
        for (QChar c : QGuiApplication::clipboard()->text())
            OnChar(c);
        e->accept();
        return;
    }
    QChar c;
    // Backspace counts as typed here, so a deletion is filtered too.
    if (TypedChar(e, c)) {
        OnChar(c);
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// Lets the line edit apply the keystroke first, selection and caret included, then hands the texts
// before and after to FilterChar, whose answer replaces the content. The old text must be read
// before the edit, as it is what a refused keystroke falls back to.
void CMFCRibbonRichEditCtrlNum::OnChar(QChar c)
{
    const QString oldText = text();
    if (c == u'\b')
        backspace();
    else
        insert(QString(c));
    const QString newText = text();
    int caret = cursorPosition();
    const CNumString& num = m_pOwner->Num();
    QString shown = num.FilterChar(c, oldText, newText, &caret);
    if (m_pOwner->IsTemperatureCheck()) {
        double typed = 0;
        if (ReadDoubleText(shown, typed) != PARSE_VALID)
            typed = 0;
        // The limit is in °C, so the typed number is converted before comparing. With °C as the
        // user's unit, adding 3 to "-27" gives -273 and passes, while adding 4 gives -274, below
        // -273.15, and "-27" comes back.
        if (ConvertUserToSI(PHYS_TEMP, typed) < kAbsoluteZero) {
            AppServices().MessageBoxById(kIdsBelowAbsoluteZero, MB_OK);
            setFocus();
            // An empty new text gives the old text back: the keystroke is not kept.
            shown = num.FilterChar(c, oldText, QString(), &caret);
        }
    }
    setText(shown);
    // setText moves the caret to the end, so the filter's position is applied afterwards, clamped
    // in case the shown text is shorter.
    setCursorPosition(std::clamp(caret, 0, int(shown.size())));
}

void CMFCRibbonRichEditCtrlNum::focusInEvent(QFocusEvent* e)
{
    // The selection waits for the event loop, because a mouse press that brings the focus would
    // place the caret afterwards and undo it. With this edit as context, the call is dropped if
    // the edit is deleted first.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
    QLineEdit::focusInEvent(e);
    m_pOwner->OnSetFocus(true);
}

void CMFCRibbonRichEditCtrlNum::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // The commit runs before the owner hears of the lost focus, so value and text are already
    // settled by then.
    m_pOwner->CommitNumText(text());
    m_pOwner->OnSetFocus(false);
}

// QLineEdit's standard menu offers Paste, which would insert text without calling keyPressEvent.
void CMFCRibbonRichEditCtrlNum::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

// ---------------------------------------------------------------------------------------------

CMFCRibbonRichEditCtrlKordelRestr::CMFCRibbonRichEditCtrlKordelRestr(CMFCRibbonEditEx* owner, QWidget* parent)
    : QLineEdit(parent), m_pOwner(owner)
{
    setAcceptDrops(false);
    // Qt emits editingFinished on Enter and on loss of focus, so this edit needs no focus handler
    // of its own to commit.
    connect(this, &QLineEdit::editingFinished, owner, &CRibbonEdit::CommitEditText);
}

CMFCRibbonRichEditCtrlKordelRestr::~CMFCRibbonRichEditCtrlKordelRestr() = default;

void CMFCRibbonRichEditCtrlKordelRestr::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        InsertPasted(QGuiApplication::clipboard()->text());
        e->accept();
        return;
    }
    QChar c;
    // Backspace is left to QLineEdit, since a deletion can neither exceed the length limit nor
    // bring in a forbidden character.
    if (TypedChar(e, c) && c != u'\b') {
        OnChar(c);
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void CMFCRibbonRichEditCtrlKordelRestr::OnChar(QChar c)
{
    const int maxLength = AppServices().GetMaxNameLength();
    // A character replacing a selection does not lengthen the text.
    if (text().size() - selectedText().size() >= maxLength)
        return;
    insert(QString(c));
    // The character rules apply only when the length limit is exactly 20; with another limit the
    // text stays as typed.
    if (maxLength == 20)
        CleanText();
}

void CMFCRibbonRichEditCtrlKordelRestr::InsertPasted(const QString& pasted)
{
    const int maxLength = AppServices().GetMaxNameLength();
    // Selected text will be replaced, so it frees its space: with a limit of 20, 18 characters and
    // 3 of them selected, the room is 20 - (18 - 3) = 5.
    const qsizetype room = maxLength - (text().size() - selectedText().size());
    if (room <= 0)
        return;
    QString part = pasted.left(room);
    // Line breaks go after the cut and so use up room: with room for 5, "ab", CR, LF, "cd" is
    // inserted as "abc".
    part.remove(u'\r').remove(u'\n');
    insert(part);
    if (maxLength == 20)
        CleanText();
}

// Returns true when the text had to be changed. RemoveInvalidChars works on a copy, and its true
// result means here that the text can stay.
bool CMFCRibbonRichEditCtrlKordelRestr::CleanText()
{
    QString cleaned = text();
    if (RemoveInvalidChars(cleaned))
        return false;
    // The cleaned text is set before the message box opens, so the field no longer shows the
    // refused characters meanwhile. Caret and focus are restored once the box is closed.
    setText(cleaned);
    AppServices().MessageBoxById(kIdsKordelCharacters, MB_OK);
    end(false);
    setFocus();
    return true;
}

void CMFCRibbonRichEditCtrlKordelRestr::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void CMFCRibbonRichEditCtrlKordelRestr::inputMethodEvent(QInputMethodEvent* e)
{
    // Composed text goes through the same rules as typed characters.
    const QString commit = e->commitString();
    // While a composition is still running, QLineEdit handles the event and shows the unfinished
    // text.
    if (e->preeditString().isEmpty() && !commit.isEmpty()) {
        for (QChar c : commit)
            OnChar(c);
        e->accept();
        return;
    }
    QLineEdit::inputMethodEvent(e);
}

// ---------------------------------------------------------------------------------------------

CMFCRibbonSpinButtonCtrlEx::CMFCRibbonSpinButtonCtrlEx(CMFCRibbonEditEx* owner, QWidget* parent)
    : CRibbonSpinButton(parent), m_pOwner(owner)
{
}

CMFCRibbonSpinButtonCtrlEx::~CMFCRibbonSpinButtonCtrlEx() = default;

void CMFCRibbonSpinButtonCtrlEx::OnDeltaPos(int pos, int delta)
{
    QLineEdit* buddy = GetBuddy();
    if (!m_pOwner || !buddy)
        return;
    // The sum is formed in 64 bits so that it cannot overflow. A step past the range is dropped,
    // not clamped: with a range of 0 to 10, a step of 2 from 9 changes nothing.
    const qint64 next = qint64(pos) + delta;
    if (next < GetRangeMin() || next > GetRangeMax())
        return;
    // The edit must hold the focus first, because moving it on to the frame commits only if the
    // edit has it to lose.
    buddy->setFocus(Qt::OtherFocusReason);
    m_pOwner->SetEditText(QString::asprintf("%d", int(next)));
    // Leaving the edit commits the value; without a frame to move to, commit directly.
    if (buddy->window() != buddy && buddy->isActiveWindow())
        FocusFrame(buddy);
    else
        m_pOwner->CommitNumText(buddy->text());
}

// ---------------------------------------------------------------------------------------------

CMFCRibbonEditEx::CMFCRibbonEditEx(int id, int width, const QString& label, int image, int mode, QWidget* parent)
    : CRibbonEdit(id, width, label, image, parent), m_iMode(mode)
{
}

CMFCRibbonEditEx::CMFCRibbonEditEx() : CRibbonEdit(0, 0), m_iMode(MODE_NONE) {}

// The controls point back to this object, so they are deleted along with it.
CMFCRibbonEditEx::~CMFCRibbonEditEx() { DestroyCtrl(); }

QLineEdit* CMFCRibbonEditEx::CreateEdit(QWidget* parent)
{
    // A repeated call returns the existing control and ignores the parent passed in.
    if (m_iMode == MODE_NUMERIC && m_pNumCtrl)
        return m_pNumCtrl;
    if (m_iMode == MODE_RESTRICTED && m_pRestrCtrl)
        return m_pRestrCtrl;
    if (m_iMode == MODE_NUMERIC) {
        m_pNumCtrl = new CMFCRibbonRichEditCtrlNum(this, parent);
        // Comes before AttachCtrl, which receives the spin button together with the edit.
        if (HasSpinButtons())
            CreateSpinButton(m_pNumCtrl, parent);
        AttachCtrl(m_pNumCtrl, m_pSpinCtrl);
        return m_pNumCtrl;
    }
    if (m_iMode == MODE_RESTRICTED) {
        m_pRestrCtrl = new CMFCRibbonRichEditCtrlKordelRestr(this, parent);
        AttachCtrl(m_pRestrCtrl, nullptr);
        return m_pRestrCtrl;
    }
    return nullptr;
}

bool CMFCRibbonEditEx::CreateSpinButton(QLineEdit* control, QWidget* parent)
{
    if (!HasSpinButtons() || !control)
        return false;
    if (!m_pSpinCtrl)
        m_pSpinCtrl = new CMFCRibbonSpinButtonCtrlEx(this, parent);
    // Buddy and range are set again on each call, so a reused spin button follows the current edit
    // and limits.
    m_pSpinCtrl->SetBuddy(control);
    m_pSpinCtrl->SetRange(GetSpinMin(), GetSpinMax());
    return true;
}

void CMFCRibbonEditEx::DestroyCtrl()
{
    // The framework's pointers go first so that it never reaches a deleted window.
    m_pEdit = nullptr;
    m_pSpin = nullptr;
    delete m_pSpinCtrl;
    // Cleared pointers let CreateEdit build new controls later and make a second call harmless.
    m_pSpinCtrl = nullptr;
    delete m_pNumCtrl;
    m_pNumCtrl = nullptr;
    delete m_pRestrCtrl;
    m_pRestrCtrl = nullptr;
}

void CMFCRibbonEditEx::OnSetFocus(bool set) { CRibbonEdit::OnSetFocus(set); }

// Like the setters below up to EnableTemperatureCheck, this changes the settings without rewriting
// the text; they show the next time the value is formatted.
void CMFCRibbonEditEx::SetQuantity(int quantity)
{
    if (IsNumericMode())
        m_Num.m_iPhysType = quantity;
}

void CMFCRibbonEditEx::SetSignRule(int rule)
{
    if (IsNumericMode())
        m_Num.m_iSignRule = rule;
}

void CMFCRibbonEditEx::SetMinimum(double value)
{
    if (IsNumericMode())
        m_Num.m_dMin = value;
}

void CMFCRibbonEditEx::SetMaximum(double value)
{
    if (IsNumericMode())
        m_Num.m_dMax = value;
}

void CMFCRibbonEditEx::SetShowUnit(bool show)
{
    if (IsNumericMode())
        m_Num.m_bShowUnitInText = show;
}

void CMFCRibbonEditEx::SetCustomUnit(const QString& text)
{
    if (!IsNumericMode())
        return;
    // Quantity 0 replaces an earlier SetQuantity. A later SetQuantity changes the type again but
    // leaves the custom unit switched on.
    m_Num.m_iPhysType = 0;
    m_Num.m_bUseCustomUnit = true;
    m_Num.m_strCustomUnit = text;
}

void CMFCRibbonEditEx::EnableTemperatureCheck()
{
    if (IsNumericMode())
        m_bTemperatureCheck = true;
}

// Takes the value in SI units and, unlike CommitNumText, does not call NotifyCommand itself.
void CMFCRibbonEditEx::SetValue(double si)
{
    if (!IsNumericMode())
        return;
    m_Num.m_dValue = si;
    SetEditText(m_Num.FormatText());
}

void CMFCRibbonEditEx::SetTextValue(const QString& text, bool isSI)
{
    if (!IsNumericMode())
        return;
    const double number = LeadingNumber(text);
    // An SI number is stored as read; otherwise it counts as being in the user's unit for the
    // current quantity, which must therefore be set beforehand.
    m_Num.m_dValue = isSI ? number : ConvertUserToSI(m_Num.m_iPhysType, number);
    SetEditText(m_Num.FormatText());
}

double CMFCRibbonEditEx::GetValue() const { return IsNumericMode() ? m_Num.m_dValue : 0.0; }

QString CMFCRibbonEditEx::GetValueText() const { return IsNumericMode() ? m_Num.FormatText() : QString(); }

// An empty text keeps the stored value and brings its text back, while an unreadable one is stored
// as the conversion of 0. The notification comes last, so its receivers find the new value and
// text in place.
void CMFCRibbonEditEx::CommitNumText(const QString& text)
{
    const double before = m_Num.m_dValue;
    if (!text.isEmpty())
        m_Num.m_dValue = ConvertUserToSI(m_Num.m_iPhysType, LeadingNumber(text));
    SetEditText(m_Num.FormatText());
    if (m_Num.m_dValue != before)
        NotifyCommand();
}

// ---------------------------------------------------------------------------------------------

CMFCRibbonGalleryEx::CMFCRibbonGalleryEx(int id, const QString& text, int smallImage, int largeImage, QWidget* parent)
    : CRibbonGallery(id, text, smallImage, largeImage, parent)
{
    Relayout();
}

CMFCRibbonGalleryEx::~CMFCRibbonGalleryEx() = default;

void CMFCRibbonGalleryEx::SetItemCategory(int item, long category)
{
    if (item < 0)
        return;
    // Skipped positions get category 0: setting item 3 in an empty list first creates four zeros,
    // then overwrites the last.
    while (m_ItemCategories.size() <= item)
        m_ItemCategories.append(0);
    m_ItemCategories[item] = category;
}

long CMFCRibbonGalleryEx::GetItemCategory(int item) const
{
    return item >= 0 && item < m_ItemCategories.size() ? m_ItemCategories[item] : 0;
}

// Gives the first match, and 0 when there is none, so 0 can mean either the first item or no
// match.
int CMFCRibbonGalleryEx::FindItemCategory(long category) const
{
    const qsizetype index = m_ItemCategories.indexOf(category);
    return index < 0 ? 0 : int(index);
}

void CMFCRibbonGalleryEx::RemoveAllItems()
{
    Clear();
    // Categories belong to positions, so leftover ones would attach themselves to the items added
    // next.
    m_ItemCategories.clear();
}

// ---- Keyed combo -----------------------------------------------------------------------------

CMFCRibbonComboBoxEx::CMFCRibbonComboBoxEx(int id, bool hasEdit, int width, const QString& label, int image, QWidget* parent)
    : CRibbonComboBox(id, hasEdit, width, label, image, parent)
{
}

CMFCRibbonComboBoxEx::~CMFCRibbonComboBoxEx() = default;

void CMFCRibbonComboBoxEx::AddKeyedItem(const QString& text, const QString& key)
{
    // Key and item share one index. The key goes in first, so it is there as soon as the item is.
    m_Keys.append(key);
    AddItem(text, 0);
}

QString CMFCRibbonComboBoxEx::GetKey(int index) const { return index >= 0 && index < m_Keys.size() ? m_Keys[index] : QString(); }

// Gives -1 for an unknown key and the first position for a repeated one.
int CMFCRibbonComboBoxEx::FindKey(const QString& key) const { return int(m_Keys.indexOf(key)); }

void CMFCRibbonComboBoxEx::RemoveAllKeyedItems()
{
    m_Keys.clear();
    RemoveAllItems();
}

bool CMFCRibbonComboBoxEx::DeleteKeyedItem(int index)
{
    if (index < 0 || index >= m_Keys.size())
        return false;
    // Both lists lose the same position, or the later keys would belong to the wrong items.
    m_Keys.removeAt(index);
    m_pCombo->removeItem(index);
    return true;
}

void CMFCRibbonComboBoxEx::CopyKeyedItemsFrom(const CMFCRibbonComboBoxEx& other)
{
    // Copying onto itself would clear the source before anything was read from it.
    if (&other == this)
        return;
    RemoveAllKeyedItems();
    // GetKey gives an empty string for an item without a key, so the copied keys stay in step with
    // the items.
    for (int i = 0; i < other.GetCount(); ++i)
        AddKeyedItem(other.GetItem(i), other.GetKey(i));
}
