// CSSheet: cell kinds, texts, cell tags, looks, spans, columns and geometry.
#include "ui/ssheet.h"

#include "core/appservices.h"
#include "core/numformat.h"
#include "platform/ui/gridpictures.h"
#include "platform/ui/gridsheet.h"
#include "platform/ui/picturelib.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Builds and queries the cells of a sheet by way of the grid's SS calls. A formatting method makes
// a cell type, either from the caller's style together with the text pattern or from the style the
// cell already has, then writes the text and the cell's property bits. Those bits and a 32-bit
// parameter travel in the cell's tag as six characters, so other writers of a tag must keep to
// that encoding. Picture cells also share two member tables, one of copies to be released later
// and one pairing normal with highlighted pictures. Work on the grid depends on Live(); without
// it, methods answer false, -1, 255 or an empty value.
constexpr int LONG_TEXT_LENGTH = 32000;
constexpr int PHYS_EDIT_LENGTH = 31;
constexpr quint32 CHECKBOX_STYLE = 0x20000;
// SetPictureCell makes a private copy only for a style with this bit; for other styles copyBitmap
// has no effect.
constexpr quint32 PICTURE_BITMAP_BIT = 0x20;
constexpr quint32 EDIT_BUTTON_BIT = 0x200; // an edit cell's bit that a static cell has no use for
constexpr int TWIPS_PER_INCH = 1440;
constexpr int TIP_TEXT_MARGIN = 5;

// Ends of a range in order.
void Order(int& a, int& b)
{
    if (a > b)
        std::swap(a, b);
}

// The first cell of a range, -1 standing for the first line.
int First(int a, int b)
{
    // The lower end is taken before the clamp, so (5, 2) gives 2 and (-1, 7) gives 1. Range
    // setters read the style, colour or font that stands for the whole range from this cell.
    return std::max(std::min(a, b), 1);
}

// Truncating scale of a coordinate: value × mul / div.
int Scale(int value, int mul, int div)
{
    // The product is formed in 64 bits: 2,000,000 × 1440 is 2,880,000,000, past the range of an
    // int. A zero divisor gives 0.
    return div ? int(qint64(value) * mul / div) : 0;
}

} // namespace

// Cell tags

QString CSSheet::EncodeCellTag(quint32 bits, quint32 param)
{
    // A sheet writes the same few tags into thousands of cells: recent ones are handed out as
    // shared copies instead of a new text per cell.
    struct Memo {
        // A null tag marks a slot not yet filled. The zeros alone could not, since bits 0 with
        // param 0 is a pair that can be asked for.
        quint32 bits = 0, param = 0;
        QString tag;
    };
    // One table per thread, so no lock is needed. A slot holds one pair, and a different pair
    // falling on it simply replaces it.
    thread_local std::array<Memo, 16> memo;
    // The remainder by 16 keeps only the low four bits, so the shift brings higher property bits
    // into play, and the multiplication mixes the parameter before it is combined with them.
    Memo& m = memo[(bits ^ (param * 0x9E3779B1u) ^ (bits >> 11)) % memo.size()];
    if (!m.tag.isNull() && m.bits == bits && m.param == param)
        return m.tag;
    char16_t tag[6];
    const quint32 words[2] = {bits, param};
    for (int w = 0; w < 2; ++w) {
        // Each 32-bit word is cut into 2, 15 and 15 bits, and one is added to each part. The
        // characters thus lie in 1 to 0x8000: never a null character and never a surrogate. For
        // bits 0x20000 the parts are 0, 4 and 0, written as 1, 5, 1.
        tag[w * 3] = char16_t((words[w] >> 30) + 1);
        tag[w * 3 + 1] = char16_t(((words[w] >> 15) & 0x7FFF) + 1);
        tag[w * 3 + 2] = char16_t((words[w] & 0x7FFF) + 1);
    }
    m.bits = bits;
    m.param = param;
    m.tag = QString(reinterpret_cast<const QChar*>(tag), 6);
    return m.tag;
}

// Reverses EncodeCellTag: characters 1, 5, 1 give 4 << 15 = 0x20000. Either output may be null.
// For an invalid tag both outputs are set to 0 and false is returned, so callers that ignore the
// result go on from an empty state.
bool CSSheet::DecodeCellTag(const QString& tag, quint32* bits, quint32* param)
{
    quint32 words[2] = {0, 0};
    bool valid = tag.size() == 6;
    for (int w = 0; valid && w < 2; ++w) {
        const quint32 c1 = tag[w * 3].unicode(), c2 = tag[w * 3 + 1].unicode(), c3 = tag[w * 3 + 2].unicode();
        // Each character is its part plus one: 0 or a value past the part is not ours.
        valid = c1 >= 1 && c1 <= 4 && c2 >= 1 && c2 <= 0x8000 && c3 >= 1 && c3 <= 0x8000;
        // This also runs for a character just found invalid, where the unsigned subtraction may
        // wrap; the result is discarded by the clearing below.
        words[w] = ((c1 - 1) << 30) | ((c2 - 1) << 15) | (c3 - 1);
    }
    if (!valid)
        words[0] = words[1] = 0;
    if (bits)
        *bits = words[0];
    if (param)
        *param = words[1];
    return valid;
}

bool CSSheet::IsTagCell(int col, int row)
{
    return Live() && col >= 1 && row >= 1 && col <= SSGetMaxCols(this) && row <= SSGetMaxRows(this);
}

// Sets or clears bits in the cell's tag and keeps its parameter. With fromNothing the old bits are
// ignored: from 0x3, setting 0x4 gives 0x7, but 0x4 with fromNothing; clearing with fromNothing
// gives 0. A cell without a valid tag gets one even when bits are only cleared.
bool CSSheet::SetCellProperty(int col, int row, quint32 bits, bool set, bool fromNothing)
{
    if (!IsTagCell(col, row))
        return false;
    // The cell is read in place: this runs for every cell of a sheet's build.
    CGridCell& cell = Sheet().At(col, row);
    quint32 current = 0, param = 0;
    const bool valid = DecodeCellTag(cell.Tag, &current, &param);
    // GetCellParam trusts the user value when its low 32 bits equal the tag's parameter. A
    // leftover 0x100000000 would match the new tag's 0 and come back as a parameter, so it is
    // cleared here.
    if (!valid)
        cell.User = 0; // a parameter left without a tag is gone
    const quint32 next = set ? (fromNothing ? 0 : current) | bits : (fromNothing ? 0 : current) & ~bits;
    // A valid tag is the encoding of what it decodes to: an unchanged one stays as it is.
    if (!valid || next != current)
        cell.Tag = EncodeCellTag(next, param);
    return true;
}

// Applies SetCellProperty over a range whose corners may come in any order. The result reports
// only whether the sheet is live, not whether a cell was changed.
bool CSSheet::SetCellPropertyRange(int col1, int row1, int col2, int row2, quint32 bits, bool set, bool fromNothing)
{
    if (!Live())
        return false;
    // A row's writer sets one cell at a time: without the range's bookkeeping.
    if (col1 == col2 && row1 == row2) {
        // The cell's own result is dropped so that a single cell outside the sheet is passed over
        // just as in a larger range.
        SetCellProperty(col1, row1, bits, set, fromNothing);
        return true;
    }
    Order(col1, col2);
    Order(row1, row2);
    // Cells outside the sheet are passed over. A range's cells mostly share one tag: the last
    // tag changed and what it became (the parameter dropped with an invalid one) are reused.
    const int lastCol = std::min(col2, SSGetMaxCols(this)), lastRow = std::min(row2, SSGetMaxRows(this));
    QString from, to;
    // Until the first cell has been handled, known keeps an empty tag from matching the empty
    // initial text in from and receiving an empty result.
    bool known = false, dropsParam = false;
    CGridSheet& sheet = Sheet();
    for (int r = std::max(row1, 1); r <= lastRow; ++r)
        for (int c = std::max(col1, 1); c <= lastCol; ++c) {
            CGridCell& cell = sheet.At(c, r);
            // The new tag depends only on the old one, because bits, set and fromNothing stay the
            // same throughout the loop. An equal old tag can therefore take the result already
            // worked out.
            if (!known || !(GridSameTextData(cell.Tag, from) || cell.Tag == from)) {
                // The old tag must be saved before SetCellProperty overwrites it, as it is the key
                // the following cells are compared with.
                from = cell.Tag;
                dropsParam = !DecodeCellTag(from, nullptr, nullptr);
                SetCellProperty(c, r, bits, set, fromNothing);
                to = cell.Tag;
                known = true;
                continue;
            }
            // Shared in line: a whole sheet's cells pass here.
            if (!GridSameTextData(cell.Tag, to))
                QString(to).swap(cell.Tag);
            // Cells that reuse the result do not pass through SetCellProperty, so its clearing of
            // the user value has to be repeated here.
            if (dropsParam)
                cell.User = 0;
        }
    return true;
}

// True only if all the asked bits are set: with 0x1 in the tag, asking for 0x3 gives false. Asking
// for 0 is true for any valid tag.
bool CSSheet::IsCellProperty(int col, int row, quint32 bits)
{
    if (!IsTagCell(col, row))
        return false;
    QString tag;
    SSGetCellTag(this, col, row, &tag);
    quint32 current = 0;
    return DecodeCellTag(tag, &current, nullptr) && (current & bits) == bits;
}

// Stores the value twice: its low 32 bits in the tag, next to the property bits already there, and
// the whole of it as the cell's user value. GetCellParam compares the two, so they have to be
// written together.
bool CSSheet::SetCellParam(int col, int row, quintptr value)
{
    if (!IsTagCell(col, row))
        return false;
    QString tag;
    SSGetCellTag(this, col, row, &tag);
    quint32 bits = 0;
    DecodeCellTag(tag, &bits, nullptr);
    return SSSetCellTag(this, col, row, EncodeCellTag(bits, quint32(value)))
        && SSSetCellUserValue(this, col, row, value);
}

// Cells outside the sheet are skipped without making the result false. A failing cell does make it
// false, yet the cells after it are still written, since the call stands before the test of ok.
bool CSSheet::SetCellParamRange(int col1, int row1, int col2, int row2, quintptr value)
{
    if (!Live())
        return false;
    Order(col1, col2);
    Order(row1, row2);
    bool ok = true;
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c)
            if (IsTagCell(c, r))
                ok = SetCellParam(c, r, value) && ok;
    return ok;
}

quintptr CSSheet::GetCellParam(int col, int row)
{
    if (!IsTagCell(col, row))
        return 0;
    QString tag;
    SSGetCellTag(this, col, row, &tag);
    quint32 param = 0;
    if (!DecodeCellTag(tag, nullptr, &param))
        return 0;
    // The user value holds the whole parameter unless someone wrote the tag alone.
    quintptr user = 0;
    SSGetCellUserValue(this, col, row, &user);
    // A value of 0x100000005 leaves 5 in the tag, which matches the low half of the user value, so
    // the whole comes back. If the tag is then rewritten alone with 7, the halves differ and 7 is
    // returned.
    return quint32(user) == param ? user : quintptr(param);
}

// Cell kinds

bool CSSheet::KeptStyle(int col, int row, bool toStatic, quint32* style)
{
    // The style comes from the cell as it is now, so callers must ask before they set the new
    // type. It is converted only when the cell changes between edit and static text; other kinds
    // hand over their style unchanged.
    CGridCellType type;
    if (!SSGetCellType(this, col, row, &type))
        return false;
    *style = type.Style;
    if (toStatic && type.Type == SS_TYPE_EDIT) {
        ToStaticTextStyle(*style);
        *style &= ~EDIT_BUTTON_BIT;
    } else if (!toStatic && type.Type == SS_TYPE_STATICTEXT) {
        ToEditStyle(*style);
    }
    return true;
}

// With keepStyle the first cell's style replaces the style argument and is given to the whole
// range, and the text pattern is not applied. Without it the caller's style is converted to a
// static one and the pattern goes on with the type. The type comes first, then the text unless
// noText, then the click property.
bool CSSheet::SetStaticText(int col1, int row1, int col2, int row2, const QString& text, quint32 style,
                            bool noText, bool keepStyle, bool ignoreClicks)
{
    if (!Live())
        return false;
    if (keepStyle) {
        if (!KeptStyle(First(col1, col2), First(row1, row2), true, &style))
            return false;
    } else {
        ToStaticTextStyle(style);
    }
    CGridCellType type;
    if (!SSSetTypeStaticText(this, &type, style))
        return false;
    if (keepStyle ? !SSSetCellTypeRange(this, col1, row1, col2, row2, type)
                  : !SetTypeAndTextPattern(col1, row1, col2, row2, type))
        return false;
    if (!noText && !SSSetDataRange(this, col1, row1, col2, row2, text))
        return false;
    // The property is written in both cases: ignoreClicks false clears a mark left by an earlier
    // use of the cells.
    return SetCellPropertyRange(col1, row1, col2, row2, SSP_NO_CLICKS, ignoreClicks);
}

// Common path of the single edit cells. The text goes in last, so a cell refused by
// SetCellProperty, such as one in a header, gets its type but no text.
bool CSSheet::EditCell(int col, int row, const QString& text, quint32 style, int maxLength, quint32 property,
                       bool noText, bool keepStyle, bool ignoreClicks)
{
    if (!Live())
        return false;
    if (keepStyle && !KeptStyle(col, row, false, &style))
        return false;
    CGridCellType type;
    if (!SSSetTypeEdit(this, &type, style, maxLength, 0, 1))
        return false;
    if (keepStyle ? !SSSetCellType(this, col, row, type) : !SetTypeAndTextPattern(col, row, col, row, type))
        return false;
    if (!SetCellProperty(col, row, property, true) || !SetCellProperty(col, row, SSP_NO_CLICKS, ignoreClicks))
        return false;
    return noText || SSSetData(this, col, row, text);
}

bool CSSheet::FormatEditText(int col, int row, const QString& text, quint32 style, int maxLength, bool noText,
                             bool keepStyle, bool ignoreClicks)
{
    return EditCell(col, row, text, style, maxLength, SSP_EDIT_TEXT, noText, keepStyle, ignoreClicks);
}

bool CSSheet::FormatEditLongText(int col, int row, const QString& text, quint32 style, bool noText, bool keepStyle,
                                 bool ignoreClicks)
{
    return EditCell(col, row, text, style, LONG_TEXT_LENGTH, SSP_EDIT_NUMBER, noText, keepStyle, ignoreClicks);
}

// Common path of the edit columns. uniform takes precedence over keepStyle: one type made from the
// style argument then serves all rows. Only keepStyle without uniform goes row by row.
bool CSSheet::EditRange(int col, int row1, int row2, bool uniform, const QString& text, quint32 style, int maxLength,
                        quint32 property, bool noText, bool keepStyle, bool ignoreClicks)
{
    if (!Live())
        return false;
    Order(row1, row2);
    CGridCellType type;
    if (uniform || !keepStyle) {
        if (!SSSetTypeEdit(this, &type, style, maxLength, 0, 1) || !SetTypeAndTextPattern(col, row1, col, row2, type))
            return false;
    } else {
        for (int r = row1; r <= row2; ++r) {
            // Each row may have a style of its own, so the type is filled anew for each. A failure
            // ends the loop with the earlier rows already changed.
            quint32 own = 0;
            if (!KeptStyle(col, r, false, &own) || !SSSetTypeEdit(this, &type, own, maxLength, 0, 1)
                || !SSSetCellType(this, col, r, type))
                return false;
        }
    }
    if (!SetCellPropertyRange(col, row1, col, row2, property, true)
        || !SetCellPropertyRange(col, row1, col, row2, SSP_NO_CLICKS, ignoreClicks))
        return false;
    return noText || SSSetDataRange(this, col, row1, col, row2, text);
}

bool CSSheet::FormatEditTextRange(int col, int row1, int row2, bool uniform, const QString& text, quint32 style,
                                  int maxLength, bool noText, bool keepStyle, bool ignoreClicks)
{
    return EditRange(col, row1, row2, uniform, text, style, maxLength, SSP_EDIT_TEXT, noText, keepStyle,
                     ignoreClicks);
}

bool CSSheet::FormatEditLongTextRange(int col, int row1, int row2, bool uniform, const QString& text, quint32 style,
                                      bool noText, bool keepStyle, bool ignoreClicks)
{
    return EditRange(col, row1, row2, uniform, text, style, LONG_TEXT_LENGTH, SSP_EDIT_NUMBER, noText, keepStyle,
                     ignoreClicks);
}

// Makes the cell static or editable and writes the number as text. Unlike the text variants it
// also requires a current text pattern, even with keepStyle or noText.
bool CSSheet::FormatPhysValue(int col, int row, int quantity, double value, quint32 style, bool asStatic,
                              bool zeroBlank, bool noText, bool keepStyle, bool ignoreClicks)
{
    if (!Live() || !m_pCurrent)
        return false;
    if (keepStyle) {
        if (!KeptStyle(col, row, asStatic, &style))
            return false;
    } else if (asStatic) {
        ToStaticTextStyle(style);
    }
    CGridCellType type;
    const bool filled = asStatic ? SSSetTypeStaticText(this, &type, style)
                                 : SSSetTypeEdit(this, &type, style, PHYS_EDIT_LENGTH, 0, 1);
    if (!filled)
        return false;
    if (keepStyle ? !SSSetCellType(this, col, row, type) : !SetTypeAndTextPattern(col, row, col, row, type))
        return false;
    // The value's result is held back so that the click property is still written when the text
    // could not be.
    const bool result = noText || SetCellPhysValue(col, row, quantity, value, zeroBlank);
    return SetCellProperty(col, row, SSP_NO_CLICKS, ignoreClicks) && result;
}

bool CSSheet::FormatEditPhysValue(int col, int row, int quantity, double value, quint32 style, bool zeroBlank,
                                  bool noText, bool keepStyle, bool ignoreClicks)
{
    // The mark is set first, so a cell outside the sheet is refused before its type changes.
    // SetCellProperty adds to the tag and does not depend on the cell's type.
    if (!SetCellProperty(col, row, SSP_EDIT_NUMBER, true))
        return false;
    return FormatPhysValue(col, row, quantity, value, style, false, zeroBlank, noText, keepStyle, ignoreClicks);
}

// The list starts empty. FormatComboList fills it and relies on the click property being set here.
bool CSSheet::SetComboBoxCell(int col, int row, quint32 style, bool ignoreClicks)
{
    if (!Live())
        return false;
    CGridCellType type;
    if (!SSSetTypeComboBoxEx(this, &type, style, {}) || !SetTypeAndTextPattern(col, row, col, row, type))
        return false;
    return SetCellProperty(col, row, SSP_NO_CLICKS, ignoreClicks);
}

// Replaces the cell by a combo box holding either the single item text or, with keepList, the
// items it had; text is then unused. The parameter is written last, so a failure while filling the
// list leaves the old one in place.
bool CSSheet::FormatComboList(int col, int row, const QString& text, quint32 style, quintptr param, bool keepList,
                              bool ignoreClicks)
{
    if (!Live())
        return false;
    // A new type empties the grid's list, so the items to keep are read first and put back.
    QStringList kept;
    if (keepList) {
        // A negative count, as CB_ERR is, makes the loop run zero times, so nothing is kept.
        const qint64 count = SSComboBoxSendMessage(this, col, row, CB_GETCOUNT, 0, nullptr);
        for (qint64 i = 0; i < count; ++i) {
            QString item;
            SSComboBoxSendMessage(this, col, row, CB_GETLBTEXT, i, &item);
            kept.append(item);
        }
    }
    // The cell's clicks are set with its type; the list and the parameter leave them as they are.
    if (!SetComboBoxCell(col, row, style, ignoreClicks))
        return false;
    if (keepList) {
        for (QString& item : kept)
            if (SSComboBoxSendMessage(this, col, row, CB_ADDSTRING, 0, &item) == CB_ERR)
                return false;
        // The new list has no selection carried over from the old one: the first item is chosen,
        // whichever was selected before. The result is not checked, so an empty kept list does not
        // fail the call.
        SSComboBoxSendMessage(this, col, row, CB_SETCURSEL, 0, nullptr);
    } else if (!SSComboBoxSetOnlyItem(this, col, row, text)) {
        return false;
    }
    return SetCellParam(col, row, param);
}

bool CSSheet::FormatComboPhysValue(int col, int row, int quantity, double value, quint32 style, quintptr param,
                                   bool keepList, bool ignoreClicks)
{
    if (!Live())
        return false;
    // The leading :: is needed: inside the class the plain name finds the member FormatPhysValue,
    // which formats a cell instead of returning a text.
    const QString text = ::FormatPhysValue(quantity, value, false);
    return FormatComboList(col, row, text, style, param, keepList, ignoreClicks);
}

// A disabled box differs in two ways: it shows a grey picture chosen by its state, and its cell is
// locked. Since the lock is written in both cases, calling this again with enabled true unlocks
// the cell.
bool CSSheet::SetCheckBox(int col, int row, const QString& text, bool checked, bool enabled)
{
    if (!Live())
        return false;
    QString picture;
    if (!enabled) {
        picture = QString::fromLatin1(checked ? SS_CHECKBOX_GREY_CHECKED : SS_CHECKBOX_GREY_UNCHECKED);
        // The grid finds named pictures in its own registry; the program's file is put there once.
        if (!GridNamedPicture(picture))
            GridRegisterNamedPicture(picture, ProgramNamedPicture(picture));
    }
    CGridCellType type;
    if (!SSSetTypeCheckBox(this, &type, CHECKBOX_STYLE, text, picture, enabled ? 0 : 2)
        || !SSSetCellType(this, col, row, type))
        return false;
    if (!SSSetData(this, col, row, checked ? QStringLiteral("1") : QStringLiteral("0")))
        return false;
    return SSSetLock(this, col, row, !enabled);
}

// Shows a registered picture in a cell. highlighted is the handle of its selected look, or -1 for
// none. A handle that yields no picture is refused and the cell stays as it was.
bool CSSheet::SetPictureCell(qintptr picture, int col, int row, bool copyBitmap, quint32 style, qintptr highlighted)
{
    if (!Live() || picture == -1)
        return false;
    const QPixmap* source = GridPicture(picture);
    // The type read here is not used. The read only proves that the cell can be reached before a
    // copy is registered for it.
    CGridCellType probe;
    if (!source || !SSGetCellType(this, col, row, &probe))
        return false;
    qintptr shown = picture;
    if (copyBitmap && (style & PICTURE_BITMAP_BIT)) {
        QPixmap copy(source->size());
        // A new pixmap has undefined content, and the source may have transparent parts; the white
        // ground shows through those.
        copy.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so painting on the copy is
        // finished before it is registered.
        QPainter(&copy).drawPixmap(0, 0, *source);
        shown = GridRegisterPicture(copy);
        // The copy is recorded under its sheet before the cell is set, so FreePictureCopies still
        // finds it if a later step fails.
        m_PictureCopies[quint16(SSGetSheet(this))].append(shown);
    }
    CGridCellType type;
    if (!SSSetTypePictureHandle(this, &type, style, shown) || !SSSetCellType(this, col, row, type)
        || !SSSetData(this, col, row, QStringLiteral("1")))
        return false;
    if (highlighted != -1) {
        // Entered in both directions, so either look leads to the other. The key is the handle
        // actually shown, which is the copy's and not the caller's when a copy was made.
        m_SelectedPictures.insert(shown, highlighted);
        m_SelectedPictures.insert(highlighted, shown);
    }
    return true;
}

bool CSSheet::SetPictureFromResource(int id, int col1, int row1, int col2, int row2, bool isIcon)
{
    if (!Live())
        return false;
    // Loaded first, so that a picture that does not load leaves the cells as they were.
    const QPixmap picture = ProgramPicture(id);
    if (picture.isNull())
        return false;
    Order(col1, col2);
    Order(row1, row2);
    // A span is added only for more than one cell, and the picture then goes into its top left
    // cell. Columns 2 to 4 give a width of 4 - 2 + 1 = 3.
    if ((col1 != col2 || row1 != row2) && !SSAddCellSpan(this, col1, row1, col2 - col1 + 1, row2 - row1 + 1))
        return false;
    // Resource pictures are shared: one handle per loaded picture for the whole program.
    static QHash<qint64, qintptr> shared;
    // A key seen for the first time enters the table with handle 0, which the next test takes as
    // not registered. A handle the grid no longer knows is replaced in the same way.
    qintptr& handle = shared[picture.cacheKey()];
    if (!handle || !GridPicture(handle))
        handle = GridRegisterPicture(picture);
    // Passed without a copy, so the shared handle never enters m_PictureCopies and
    // FreePictureCopies does not release it under other sheets.
    return SetPictureCell(handle, col1, row1, false, isIcon ? SS_PICTURE_ICON_STYLE : SS_PICTURE_BITMAP_STYLE);
}

// Releases the copies made by SetPictureCell, for one sheet or, with -1, for all of them.
void CSSheet::FreePictureCopies(int sheet)
{
    if (sheet == -1) {
        for (const QList<qintptr>& copies : std::as_const(m_PictureCopies))
            for (qintptr handle : copies)
                GridUnregisterPicture(handle);
        m_PictureCopies.clear();
    } else {
        // take removes the sheet's list as it hands it over, so a second call finds nothing and no
        // handle is unregistered twice.
        for (qintptr handle : m_PictureCopies.take(quint16(sheet)))
            GridUnregisterPicture(handle);
    }
    m_SelectedPictures.clear();
}

// Texts

bool CSSheet::SetCellText(int col, int row, const QString& text)
{
    // The text is written only if the pattern could be applied. SetData below writes the text
    // alone and leaves the cell's looks as they are.
    return Live() && ApplyTextPattern(col, row, col, row, true) && SSSetData(this, col, row, text);
}

bool CSSheet::SetCellTextByID(int col, int row, int textId)
{
    return Live() && SetCellText(col, row, AppServices().LoadLocalizedString(textId));
}

bool CSSheet::SetRowText(int col1, int col2, int row, const QString& text)
{
    return Live() && ApplyTextPattern(col1, row, col2, row, true) && SSSetDataRange(this, col1, row, col2, row, text);
}

bool CSSheet::SetRowTextByID(int col1, int col2, int row, int textId)
{
    return Live() && SetRowText(col1, col2, row, AppServices().LoadLocalizedString(textId));
}

bool CSSheet::SetColText(int col, int row1, int row2, const QString& text)
{
    return Live() && ApplyTextPattern(col, row1, col, row2, true) && SSSetDataRange(this, col, row1, col, row2, text);
}

bool CSSheet::SetData(int col, int row, const QString& text)
{
    return Live() && SSSetData(this, col, row, text);
}

QString CSSheet::GetCellText(int col, int row)
{
    QString text;
    if (Live())
        SSGetData(this, col, row, &text);
    return text;
}

bool CSSheet::SetCellPhysValue(int col, int row, int quantity, double value, bool zeroBlank)
{
    if (!Live())
        return false;
    // Only a value of exactly zero is blanked; a small one that happens to be printed as zero
    // keeps its text.
    const QString text = value == 0.0 && zeroBlank ? QString() : ::FormatPhysValue(quantity, value, false);
    return SSSetData(this, col, row, text);
}

// Writes the text, then enlarges the column or, without fitWidth, the row until it fits. Neither
// is ever made smaller: a row of 12 needing 24 becomes 24, one needing 10 stays at 12.
bool CSSheet::SetCellTextAutoFit(int col, int row, const QString& text, bool fitWidth)
{
    if (!Live())
        return false;
    double width = 0, height = 0;
    if (fitWidth) {
        // Measured on one line: word wrap is off while the text is written.
        const int wrap = m_pCurrent ? m_pCurrent->GetProperty(TP_WORDWRAP) : 255;
        if (wrap != 255)
            SetTextPatternProperty(TP_WORDWRAP, 0);
        // From here to the restoring of the wrap there must be no early return, or the current
        // pattern would stay unwrapped for later cells. Failures are gathered in ok instead.
        bool ok = SetCellText(col, row, text) && SSGetMaxTextCellSize(this, col, row, &width, nullptr);
        double current = 0;
        if (ok && SSGetColWidth(this, col, &current) && width > current)
            ok = SSSetColWidth(this, col, width);
        if (wrap != 255)
            SetTextPatternProperty(TP_WORDWRAP, wrap);
        return ok;
    }
    double current = 0;
    if (!SSGetRowHeight(this, row, &current) || !SetCellText(col, row, text)
        || !SSGetMaxTextCellSize(this, col, row, nullptr, &height))
        return false;
    return height <= current || SSSetRowHeight(this, row, height);
}

// Only cells with the ellipsis style can count as cut.
bool CSSheet::IsCellTextCut(int col, int row)
{
    CGridCellType type;
    if (!Live() || !SSGetCellType(this, col, row, &type) || !(type.Style & SS_STYLE_ELLIPSIS))
        return false;
    double needed = 0;
    int pixels = 0;
    if (!SSGetMaxTextCellSize(this, col, row, &needed, nullptr) || !SSGetColWidthInPixels(this, col, &pixels))
        return false;
    // The needed width is in column units and is converted to pixels before comparing. An exact
    // fit counts as cut: 80 needed in a column of 80 gives true.
    return SSColWidthToLogUnits(this, needed) >= pixels;
}

bool CSSheet::IsColEmpty(int col, int row1, int row2)
{
    if (!Live())
        return false;
    Order(row1, row2);
    for (int r = row1; r <= row2; ++r)
        if (SSGetDataLen(this, col, r) > 0)
            return false;
    return true;
}

int CSSheet::GetCellType(int col, int row)
{
    CGridCellType type;
    return Live() && SSGetCellType(this, col, row, &type) ? type.Type : 255;
}

bool CSSheet::IsPictureCell(int col, int row)
{
    return GetCellType(col, row) == SS_TYPE_PICTURE;
}

// Appearance

bool CSSheet::SetBackColor(int col1, int row1, int col2, int row2, quint32 colour, bool fix)
{
    quint32 back = 0, fore = 0;
    // The grid call sets both colours at once, so the first cell's text colour is read and written
    // to the whole range. SetForeColor does the same with the background.
    if (!Live() || !SSGetColor(this, First(col1, col2), First(row1, row2), &back, &fore)
        || !SSSetColorRange(this, col1, row1, col2, row2, colour, fore))
        return false;
    // fix false clears the mark here, whereas SetForeColor without fix leaves its own mark
    // untouched.
    return SetCellPropertyRange(col1, row1, col2, row2, SSP_COLOR_FIXED, fix);
}

qint64 CSSheet::GetBackColor(int col, int row)
{
    quint32 back = 0;
    // The wider return type keeps the failure value apart from every 32-bit colour: 0xFFFFFFFF
    // comes back as 4294967295, not -1.
    return Live() && SSGetColor(this, col, row, &back, nullptr) ? qint64(back) : -1;
}

bool CSSheet::SetForeColor(int col1, int row1, int col2, int row2, quint32 colour, bool fix)
{
    quint32 back = 0, fore = 0;
    if (!Live() || !SSGetColor(this, First(col1, col2), First(row1, row2), &back, &fore)
        || !SSSetColorRange(this, col1, row1, col2, row2, back, colour))
        return false;
    return !fix || SetCellPropertyRange(col1, row1, col2, row2, SSP_FORE_FIXED, true);
}

qint64 CSSheet::GetForeColor(int col, int row)
{
    quint32 fore = 0;
    return Live() && SSGetColor(this, col, row, nullptr, &fore) ? qint64(fore) : -1;
}

// bold and underline: 0 or 1 to change, -1 to leave.
bool CSSheet::ChangeFont(int col1, int row1, int col2, int row2, int bold, int underline)
{
    QFont font;
    if (!Live() || SSGetFont(this, First(col1, col2), First(row1, row2), &font) < 0)
        return false;
    const QFont::Weight weight = bold == 1 ? QFont::Bold : QFont::Normal;
    // The first cell stands for the range: if it already has the asked look, nothing is written.
    // Otherwise its font, with the change made, goes to all the cells, family and size included.
    if ((bold == -1 || font.weight() == weight) && (underline == -1 || font.underline() == (underline == 1)))
        return true;
    if (bold != -1)
        font.setWeight(weight);
    if (underline != -1)
        font.setUnderline(underline == 1);
    return SSSetFontRange(this, col1, row1, col2, row2, font, 1);
}

bool CSSheet::SetCellBold(int col, int row, int bold)
{
    return SetRangeBold(col, row, col, row, bold);
}

bool CSSheet::SetRangeBold(int col1, int row1, int col2, int row2, int bold)
{
    // -1 means "leave" to ChangeFont, so only 0 and 1 are let through as a real request.
    return (bold == 0 || bold == 1) && ChangeFont(col1, row1, col2, row2, bold, -1);
}

bool CSSheet::SetRangeUnderline(int col1, int row1, int col2, int row2, bool underline)
{
    return ChangeFont(col1, row1, col2, row2, -1, underline ? 1 : 0);
}

bool CSSheet::IsCellBold(int col, int row)
{
    QFont font;
    return Live() && SSGetFont(this, col, row, &font) >= 0 && font.weight() != QFont::Normal;
}

int CSSheet::GetCellFontSize(int col, int row)
{
    QFont font;
    if (!Live() || SSGetFont(this, col, row, &font) < 0)
        return -1;
    // Points: |height × 72 / vertical dpi| for a font given in pixels; a point size as it is.
    if (font.pointSize() > 0)
        return font.pointSize();
    const int dpi = logicalDpiY();
    return dpi > 0 ? std::abs(font.pixelSize() * 72 / dpi) : -1;
}

bool CSSheet::SetBorder(int col1, int row1, int col2, int row2, bool set, int sides, int style, quint32 colour)
{
    return Live()
        && SSSetBorderRange(this, col1, row1, col2, row2, sides, set ? style : SS_BORDER_STYLE_NONE,
                            set ? colour : SS_COLOR_NEUTRAL);
}

// Reports one side only: the first of those asked for, in the order left, top, right, bottom.
// Asking for top and bottom gives the top. The outputs are preset to no border, so they are
// defined even when the result is false.
bool CSSheet::GetBorder(int col, int row, int sides, quint16* style, quint32* colour)
{
    if (style)
        *style = SS_BORDER_STYLE_NONE;
    if (colour)
        *colour = SS_COLOR_NEUTRAL;
    CGridBorderSide border[4];
    if (!Live() || !SSGetBorderEx(this, col, row, border))
        return false;
    // The order the four sides are read in.
    static constexpr int SIDES[4] = {SS_BORDER_LEFT, SS_BORDER_TOP, SS_BORDER_RIGHT, SS_BORDER_BOTTOM};
    for (int s = 0; s < 4; ++s)
        if (sides & SIDES[s]) {
            if (style)
                *style = border[s].Style;
            if (colour)
                *colour = border[s].Colour;
            return true;
        }
    return false;
}

// Spans

bool CSSheet::AddCellSpan(int col, int row, int cols, int rows)
{
    return Live() && SSAddCellSpan(this, col, row, cols, rows);
}

bool CSSheet::RemoveCellSpanRange(int col1, int row1, int col2, int row2)
{
    if (!Live())
        return false;
    Order(col1, col2);
    Order(row1, row2);
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c)
            SSRemoveCellSpan(this, c, r); // most cells anchor none
    return true;
}

// Joins runs of rows with equal texts in all of cols, by one span per column. For texts A, A,
// empty, B, B in rows 1 to 5, row 3 closes the run from 1 with 2 rows, row 4 starts a new one, and
// the step after the loop joins 4 and 5.
bool CSSheet::MergeEqualRows(int row1, int row2, const QList<int>& cols)
{
    if (!Live())
        return false;
    bool ok = true;
    auto join = [&](int start, int rows) {
        for (int c : cols)
            ok = SSAddCellSpan(this, c, start, 1, rows) && ok;
    };
    int start = row1;
    QString previous;
    for (int r = row1; r <= row2; ++r) {
        // The texts apart, so that "ab" and "c" never equal "a" and "bc".
        QString key;
        for (int c : cols)
            key += GetCellText(c, r) + QChar(0x1F);
        // A length equal to the number of columns means that only separators were added, so all
        // the texts are empty. Such a key is cleared to keep blank rows from being joined.
        if (key.size() == cols.size())
            key.clear();
        if (previous.isEmpty()) {
            // An empty key never joins: the run starts again at the next row.
            start = r;
            previous = key;
        } else if (key != previous) {
            // A run of a single row needs no span.
            if (r - start > 1)
                join(start, r - start);
            start = r;
            previous = key;
        }
    }
    // A run that reaches row2 meets no differing key, so it is closed here; row2 + 1 plays the
    // part of the row after it.
    if (!previous.isEmpty() && row2 + 1 - start > 1)
        join(start, row2 + 1 - start);
    return ok;
}

// Columns and rows

bool CSSheet::ShowColumns(int col1, int col2, bool show)
{
    // Does not test Live() itself; both callers do so first.
    Order(col1, col2);
    bool ok = true;
    for (int c = col1; c <= col2; ++c)
        ok = SSShowCol(this, c, show) && ok;
    return ok;
}

// The last argument hides when true, the opposite of ShowCols. The state is also noted in the
// column's user data, which ShowCols does not touch. The note is written even if a column could
// not be switched, and the result covers both.
bool CSSheet::ShowColRange(int col1, int col2, bool hide)
{
    if (!Live())
        return false;
    const bool shown = ShowColumns(col1, col2, !hide);
    return SetColUserDataBits(col1, col2, SS_USERDATA_HIDDEN, hide) && shown;
}

bool CSSheet::ShowCols(int col1, int col2, bool show)
{
    return Live() && ShowColumns(col1, col2, show);
}

bool CSSheet::SetColUserDataBits(int col1, int col2, quint32 bits, bool set)
{
    if (!Live())
        return false;
    Order(col1, col2);
    bool ok = true;
    for (int c = col1; c <= col2; ++c) {
        qint32 data = 0;
        // Other bits are kept: data 0x5 becomes 0x7 when 0x2 is set and 0x4 when 0x1 is cleared. A
        // column without readable data takes just the new bits, and there is nothing to clear in
        // it.
        if (SSGetColUserData(this, c, &data))
            ok = SSSetColUserData(this, c, qint32(set ? quint32(data) | bits : quint32(data) & ~bits)) && ok;
        else if (set)
            ok = SSSetColUserData(this, c, qint32(bits)) && ok;
    }
    return ok;
}

bool CSSheet::SetRowUserDataBits(int row1, int row2, quint32 bits, bool set)
{
    if (!Live())
        return false;
    Order(row1, row2);
    bool ok = true;
    for (int r = row1; r <= row2; ++r) {
        qint32 data = 0;
        if (SSGetRowUserData(this, r, &data))
            ok = SSSetRowUserData(this, r, qint32(set ? quint32(data) | bits : quint32(data) & ~bits)) && ok;
        else if (set)
            ok = SSSetRowUserData(this, r, qint32(bits)) && ok;
    }
    return ok;
}

int CSSheet::GetLastVisibleCol()
{
    if (!Live())
        return -1;
    // Searched from the end, so the first hit is the answer. 0 means that all columns are hidden,
    // -1 that the sheet is not live.
    for (int c = SSGetMaxCols(this); c >= 1; --c)
        if (!SSIsColHidden(this, c))
            return c;
    return 0;
}

int CSSheet::GetLastVisibleRow()
{
    if (!Live())
        return -1;
    for (int r = SSGetMaxRows(this); r >= 1; --r)
        if (!SSIsRowHidden(this, r))
            return r;
    return 0;
}

// Geometry

CSheetRect CSSheet::GetRangeSizeInPixels(int col1, int row1, int col2, int row2)
{
    CSheetRect rect;
    if (!Live())
        return rect;
    if (col1 >= 1 && col1 <= col2)
        for (int c = col1; c <= col2; ++c) {
            int pixels = 0;
            if (!SSIsColHidden(this, c) && SSGetColWidthInPixels(this, c, &pixels))
                rect.right += pixels;
        }
    if (row1 >= 1 && row1 <= row2)
        for (int r = row1; r <= row2; ++r) {
            int pixels = 0;
            if (!SSIsRowHidden(this, r) && SSGetRowHeightInPixels(this, r, &pixels))
                rect.bottom += pixels;
        }
    return rect;
}

// Measures from the outer edge of the headers over all preceding lines; the scroll position plays
// no part.
CSheetRect CSSheet::GetCellRectInPixels(int col, int row)
{
    CSheetRect rect;
    if (!Live())
        return rect;
    // The lines before the cell from the header on, then the cell's own.
    for (int c = 0; c <= col; ++c) {
        int pixels = 0;
        if (SSIsColHidden(this, c) || !SSGetColWidthInPixels(this, c, &pixels))
            pixels = 0;
        (c < col ? rect.left : rect.right) += pixels;
    }
    for (int r = 0; r <= row; ++r) {
        int pixels = 0;
        if (SSIsRowHidden(this, r) || !SSGetRowHeightInPixels(this, r, &pixels))
            pixels = 0;
        (r < row ? rect.top : rect.bottom) += pixels;
    }
    rect.right += rect.left;
    rect.bottom += rect.top;
    return rect;
}

CSheetRect CSSheet::GetRangeClientRect(int col1, int row1, int col2, int row2)
{
    if (!Live())
        return {};
    const CSheetRect cell = GetCellRectInPixels(col1, row1);
    const CSheetRect size = GetRangeSizeInPixels(col1, row1, col2, row2);
    // The position includes the headers, while the size counts only the range's visible lines, so
    // the size has to be added to the first cell's corner.
    return {cell.left, cell.top, cell.left + size.Width(), cell.top + size.Height()};
}

CSheetRect CSSheet::GetSheetSizeInPixels(bool includeScrollBars)
{
    if (!Live())
        return {};
    CSheetRect rect = GetRangeSizeInPixels(1, 1, SSGetMaxCols(this), SSGetMaxRows(this));
    if (includeScrollBars) {
        const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // A vertical bar takes up width and a horizontal one height, so each adds to the opposite
        // direction.
        if (SSIsVerticalScrollBarVisible(this))
            rect.right += extent;
        if (SSIsHorizontalScrollBarVisible(this))
            rect.bottom += extent;
    }
    return rect;
}

double CSSheet::GetSheetWidthInColUnits()
{
    return Live() ? SSLogUnitsToColWidth(this, GetSheetSizeInPixels(false).Width()) : -1;
}

double CSSheet::GetSheetHeightInRowUnits()
{
    return Live() ? GridPixelsToRowUnits(GetSheetSizeInPixels(false).Height()) : -1;
}

double CSSheet::GetColWidth(int col)
{
    double width = 0;
    return Live() && SSGetColWidth(this, col, &width) ? width : -1;
}

int CSSheet::GetColWidthInPixels(int col)
{
    int pixels = 0;
    return Live() && SSGetColWidthInPixels(this, col, &pixels) ? pixels : -1;
}

int CSSheet::GetRowHeightInPixels(int row)
{
    int pixels = 0;
    return Live() && SSGetRowHeightInPixels(this, row, &pixels) ? pixels : -1;
}

double CSSheet::GetMaxTextColWidth(int col)
{
    double width = 0;
    return Live() && SSGetMaxTextColWidth(this, col, &width) ? width : -1;
}

double CSSheet::LogUnitsToColWidth(int pixels)
{
    return Live() ? SSLogUnitsToColWidth(this, pixels) : -1;
}

void CSSheet::TwipsToPixels(CSheetRect& rect)
{
    if (!Live())
        return;
    // pixels = twips × dpi / 1440, truncated, each direction at its own dpi.
    const int dx = logicalDpiX(), dy = logicalDpiY();
    // At 96 dpi, 1440 twips give 96 pixels and 100 twips give 6.67, cut to 6. PixelsToTwips turns
    // 6 back into 90, so repeated conversion loses size.
    rect = {Scale(rect.left, dx, TWIPS_PER_INCH), Scale(rect.top, dy, TWIPS_PER_INCH),
            Scale(rect.right, dx, TWIPS_PER_INCH), Scale(rect.bottom, dy, TWIPS_PER_INCH)};
}

void CSSheet::PixelsToTwips(CSheetRect& rect)
{
    if (!Live())
        return;
    // twips = pixels × 1440 / dpi, truncated.
    const int dx = logicalDpiX(), dy = logicalDpiY();
    rect = {Scale(rect.left, TWIPS_PER_INCH, dx), Scale(rect.top, TWIPS_PER_INCH, dy),
            Scale(rect.right, TWIPS_PER_INCH, dx), Scale(rect.bottom, TWIPS_PER_INCH, dy)};
}

int CSSheet::GetLeftCol()
{
    int col = 0, row = 0;
    return Live() && SSGetTopLeftCell(this, &col, &row) ? col : -1;
}

int CSSheet::GetTopRow()
{
    int col = 0, row = 0;
    return Live() && SSGetTopLeftCell(this, &col, &row) ? row : -1;
}

int CSSheet::GetFrozenCols()
{
    int cols = 0, rows = 0;
    // 0 means that no column is frozen; -1 means that the state could not be read.
    return Live() && SSGetFreeze(this, &cols, &rows) ? cols : -1;
}

int CSSheet::GetFrozenRows()
{
    int cols = 0, rows = 0;
    return Live() && SSGetFreeze(this, &cols, &rows) ? rows : -1;
}

int CSSheet::GetTipTextWidth(const QString& text)
{
    QFont font;
    if (!Live() || !SSGetTextTip(this, nullptr, nullptr, &font, nullptr, nullptr))
        return -1;
    // As a text drawn from an empty rectangle, line breaks kept and '&' as it stands.
    return QFontMetrics(font, this).boundingRect(QRect(), 0, text).width() + TIP_TEXT_MARGIN;
}
