/*
 * Free functions let callers drive a TSpread grid by column and row numbers, and none of them
 * keeps state of its own. A setter checks the grid and the address, changes the sheet, the modes
 * or the paint settings, and then, where the view depends on the change, tells the grid:
 * CellsChanged for a range, LooksChanged for painting as a whole, GeometryChanged for counts,
 * sizes and frozen panes. Cells hold numbers into shared tables of looks, fonts and types, so
 * setters first number a value and then write that number over a range. Position queries and
 * scrolling work on the grid's layout instead. Failure is reported only through the return value,
 * as false, 0, -1, a null pointer or CB_ERR.
 */
#include "platform/ui/ssgrid.h"

#include <QScrollBar>

#include <cmath>

namespace {

// A null grid counts as having no cells, so once this returns true the caller may use grid without
// a test of its own.
bool IsCell(TSpread* grid, int col, int row)
{
    return grid && grid->Sheet().IsCell(col, row);
}

// The range in out may be used only after a true result; callers leave at once on false.
bool MakeRange(TSpread* grid, int col1, int row1, int col2, int row2, CGridRange& out)
{
    return grid && grid->Sheet().MakeRange(col1, row1, col2, row2, out);
}

// Only the fields of what that aspects names are meant to reach the cells, so a caller fills just
// those: SSSetLockRange sets Lock alone and passes GRID_ASPECT_LOCK, leaving fonts and colours as
// they were.
bool SetLook(TSpread* grid, int col1, int row1, int col2, int row2, const CGridLook& what, quint32 aspects)
{
    CGridRange g;
    if (!MakeRange(grid, col1, row1, col2, row2, g))
        return false;
    grid->Sheet().SetLook(g, what, aspects);
    grid->CellsChanged(g);
    return true;
}

// The type with what else aspects name of what (a new type drops the range's lists).
bool SetType(TSpread* grid, int col1, int row1, int col2, int row2, const CGridCellType& type,
             CGridLook what = {}, quint32 aspects = 0)
{
    CGridRange g;
    if (!MakeRange(grid, col1, row1, col2, row2, g))
        return false;
    // The lists go even if the new type equals the old one, because nothing here compares them.
    // Items added through SSComboBoxSendMessage therefore do not outlive a repeated SSSetCellType.
    grid->Sheet().DropLists(g);
    // The type is numbered once for the whole range, and the number replaces whatever Type the
    // caller's look held.
    what.Type = grid->Looks().TypeIndex(type);
    // The type aspect is added here, so callers pass only the aspects of the extra fields they
    // filled.
    grid->Sheet().SetLook(g, what, aspects | GRID_ASPECT_TYPE);
    grid->CellsChanged(g);
    return true;
}

// Writes a text, keeping a list cell's chosen item in step with it.
void WriteData(CGridSheet& sheet, int col, int row, const QString& text)
{
    sheet.At(col, row).Data = text;
    // indexOf finds the first match, or -1 if there is none. With items A, B, A the text "A"
    // chooses 0, while "C" gives -1, meaning nothing chosen, and still stays in the cell as its
    // data.
    if (CGridComboList* list = sheet.List(col, row))
        list->Current = int(list->Items.indexOf(text));
}

// The result is the length in UTF-16 units; a null out asks for the length alone.
int ReadText(const QString& value, QString* out)
{
    if (out)
        *out = value;
    return int(value.size());
}

bool SetFont(TSpread* grid, int col1, int row1, int col2, int row2, const QFont& font)
{
    // The grid is tested here as well as in SetLook, because the font is numbered in the grid's
    // table before SetLook runs.
    if (!grid)
        return false;
    CGridLook what;
    what.Font = grid->Looks().FontIndex(font);
    return SetLook(grid, col1, row1, col2, row2, what, GRID_ASPECT_FONT);
}

bool SetBorder(TSpread* grid, int col1, int row1, int col2, int row2, int sides, int style, quint32 colour)
{
    // The sides form a four-bit mask, so 1 to 15 are valid and an empty mask is refused. The style
    // must fit the quint16 it is narrowed to below; 0x10000 would otherwise turn into 0.
    if (sides <= 0 || sides > 15 || style < 0 || style > 0xFFFF)
        return false;
    CGridLook what;
    // All four sides get the same style and colour; the aspects built from the mask decide which
    // of them are written, so the other sides of a cell keep their border.
    for (CGridBorderSide& b : what.Border)
        b = CGridBorderSide{quint16(style), colour};
    return SetLook(grid, col1, row1, col2, row2, what, GridBorderAspects(sides));
}

// The pointer leads into the sheet's vector of lines, so use it at once and do not keep it across
// a change of the column or row count. Index 0 is accepted like the others.
CGridLine* Line(TSpread* grid, bool cols, int i)
{
    if (!grid)
        return nullptr;
    auto& lines = cols ? grid->Sheet().ColLines() : grid->Sheet().RowLines();
    return i >= 0 && size_t(i) < lines.size() ? &lines[i] : nullptr;
}

// The value is stored as given, without a range check and without telling the grid. A function
// that needs a check makes it before the call, as SSSetUnitType does.
bool StoreMode(TSpread* grid, int CGridModes::*field, int value)
{
    if (!grid)
        return false;
    grid->Modes().*field = value;
    return true;
}

// Where an axis places a line: -1 not shown, else its part's line.
const CGridAxisLine* Shown(const CGridAxis& a, int index)
{
    // A line in neither part, such as one scrolled out of view, gives a null pointer, which both
    // callers test for. A found line belongs to the layout and lives no longer than its axis does.
    for (const auto* part : {&a.Fixed, &a.Scrolled})
        for (const CGridAxisLine& l : *part)
            if (l.Index == index)
                return &l;
    return nullptr;
}

// The first scrolled line that puts line i at the leading edge (0), the centre (1) or the
// trailing edge (2) of the scrolled part, or only as far as needed (3).
int FirstFor(const std::vector<CGridLine>& lines, const CGridAxis& a, int i, int where)
{
    // A frozen line does not move with scrolling, so the current position is kept.
    if (i <= a.Frozen)
        return a.First;
    // The pixels left for scrolled lines once the frozen part has taken its share.
    const int room = a.Extent - a.FixedEnd;
    const int size = lines[i].Extent();
    if (where == 3) {
        // For "only as far as needed", a line before the view becomes the first one, and a line
        // that already fits whole changes nothing. A line that is cut off or beyond the far end is
        // treated as a trailing-edge request.
        if (i < a.First)
            return i;
        const CGridAxisLine* l = Shown(a, i);
        if (l && l->Pos + l->Size <= a.Extent)
            return a.First;
        where = 2;
    }
    if (where == 0)
        return i;
    // Lines before i that fill the room left of it (trailing edge) or half of what it leaves.
    const qint64 before = where == 2 ? room - size : (room - size) / 2;
    int f = i;
    qint64 used = 0;
    while (f - 1 > a.Frozen && used + lines[f - 1].Extent() <= before) {
        used += lines[f - 1].Extent();
        --f;
    }
    return f;
}

} // namespace

// 1. Model, counts and options

bool SSReset(TSpread* grid)
{
    if (!grid)
        return false;
    grid->ResetGrid();
    return true;
}

bool SSSetMaxCols(TSpread* grid, int cols)
{
    // The sheet decides whether the count is acceptable; the geometry notice is sent only after it
    // has agreed.
    if (!grid || !grid->Sheet().SetCols(cols))
        return false;
    grid->GeometryChanged();
    return true;
}

int SSGetMaxCols(TSpread* grid)
{
    // -1 tells a missing grid from a real count.
    return grid ? grid->Sheet().Cols() : -1;
}

bool SSSetMaxRows(TSpread* grid, int rows)
{
    if (!grid || !grid->Sheet().SetRows(rows))
        return false;
    grid->GeometryChanged();
    return true;
}

int SSGetMaxRows(TSpread* grid)
{
    return grid ? grid->Sheet().Rows() : -1;
}

bool SSSetBool(TSpread* grid, int option, bool value)
{
    return grid && grid->SetOption(option, value);
}

bool SSGetBool(TSpread* grid, int option)
{
    return grid && grid->Option(option);
}

bool SSSetUnitType(TSpread* grid, int type)
{
    // Type 0 is the only unit type accepted; another value fails before the grid is touched.
    return type == 0 && StoreMode(grid, &CGridModes::UnitType, type);
}

bool SSSetOperationMode(TSpread* grid, int mode)
{
    return StoreMode(grid, &CGridModes::OperationMode, mode);
}

bool SSSetUserResize(TSpread* grid, int resize)
{
    return StoreMode(grid, &CGridModes::UserResize, resize);
}

bool SSSetSelBlockOptions(TSpread* grid, int options)
{
    return StoreMode(grid, &CGridModes::SelBlockOptions, options);
}

bool SSSetCellNoteIndicator(TSpread* grid, int indicator)
{
    return StoreMode(grid, &CGridModes::CellNoteIndicator, indicator);
}

// 2. Cell types and data

bool SSSetTypeStaticText(TSpread* grid, CGridCellType* type, quint32 style)
{
    // This and the other SSSetType functions only fill the caller's descriptor. Cells change when
    // it is passed to SSSetCellType or one of the range functions. The descriptor is reset first,
    // so Items, MaxLength or a picture from an earlier use do not carry over into the new type.
    if (!grid || !type)
        return false;
    *type = CGridCellType{};
    type->Type = SS_TYPE_STATICTEXT;
    type->Style = style;
    return true;
}

bool SSSetTypeEdit(TSpread* grid, CGridCellType* type, quint32 style, int maxLength, int charSet, int charCase)
{
    // A negative length is refused, while 0 is stored like any other length.
    if (!grid || !type || maxLength < 0)
        return false;
    *type = CGridCellType{};
    type->Type = SS_TYPE_EDIT;
    type->Style = style;
    type->MaxLength = maxLength;
    type->CharSet = charSet;
    type->CharCase = charCase;
    return true;
}

bool SSSetTypeComboBoxEx(TSpread* grid, CGridCellType* type, quint32 style, const QStringList& items)
{
    if (!grid || !type)
        return false;
    *type = CGridCellType{};
    type->Type = SS_TYPE_COMBOBOX;
    type->Style = style;
    type->Items = items;
    return true;
}

bool SSSetTypeCheckBox(TSpread* grid, CGridCellType* type, quint32 style, const QString& text,
                       const QString& pictureName, int pictureKind)
{
    if (!grid || !type)
        return false;
    *type = CGridCellType{};
    type->Type = SS_TYPE_CHECKBOX;
    type->Style = style;
    type->Text = text;
    type->PictureName = pictureName;
    type->PictureKind = pictureKind;
    return true;
}

bool SSSetTypePictureHandle(TSpread* grid, CGridCellType* type, quint32 style, qintptr picture)
{
    if (!grid || !type)
        return false;
    *type = CGridCellType{};
    type->Type = SS_TYPE_PICTURE;
    type->Style = style;
    // Just the handle's value is stored; nothing here copies or frees the picture.
    type->Picture = picture;
    return true;
}

bool SSSetCellType(TSpread* grid, int col, int row, const CGridCellType& type)
{
    return SetType(grid, col, row, col, row, type);
}

bool SSSetCellTypeRange(TSpread* grid, int col1, int row1, int col2, int row2, const CGridCellType& type)
{
    return SetType(grid, col1, row1, col2, row2, type);
}

// Reads in two steps: the cell's look gives a type number, and the table of looks gives the type
// itself. The caller receives a copy, so editing it does not alter the cell.
bool SSGetCellType(TSpread* grid, int col, int row, CGridCellType* type)
{
    if (!IsCell(grid, col, row) || !type)
        return false;
    *type = grid->Looks().Type(grid->Sheet().LookAt(col, row).Type);
    return true;
}

namespace {
// The list of a drop-down list cell; null for any other cell or a place outside the sheet.
CGridComboList* CellList(TSpread* grid, int col, int row)
{
    return IsCell(grid, col, row) ? grid->Sheet().List(col, row) : nullptr;
}
} // namespace

// Answers combo box messages for one cell, with wParam as the item index and text as input or
// output depending on the message. An unknown message, or a cell without a list, gives CB_ERR.
qint64 SSComboBoxSendMessage(TSpread* grid, int col, int row, int msg, qint64 wParam, QString* text)
{
    CGridComboList* list = CellList(grid, col, row);
    if (!list)
        return CB_ERR;
    CGridSheet& sheet = grid->Sheet();
    // Tested once for both messages that read an item, so that neither indexes past the end of the
    // list.
    const bool inList = wParam >= 0 && wParam < list->Items.size();
    const CGridRange cell{col, row, col, row};
    switch (msg) {
    case CB_RESETCONTENT:
        // Items, choice and cell text are cleared together; otherwise the cell would go on showing
        // an item that no longer exists.
        list->Items.clear();
        list->Current = -1;
        sheet.At(col, row).Data.clear();
        grid->CellsChanged(cell);
        return 0;
    case CB_ADDSTRING:
        if (!text)
            return CB_ERR;
        // Adding an item changes neither the choice nor the cell's text, so no change notice is
        // sent. The result is the new item's zero-based index.
        list->Items.append(*text);
        return list->Items.size() - 1;
    case CB_GETCOUNT:
        return list->Items.size();
    case CB_GETCURSEL:
        return list->Current;
    case CB_SETCURSEL:
        // Index -1 removes the choice and still returns CB_ERR, just as the Windows message does,
        // so this result does not mean that the call failed.
        if (wParam == -1) {
            list->Current = -1;
            sheet.At(col, row).Data.clear();
            grid->CellsChanged(cell);
            return CB_ERR;
        }
        if (!inList)
            return CB_ERR;
        list->Current = int(wParam);
        // The chosen item's text is copied into the cell's data, which is where SSGetData reads
        // it.
        sheet.At(col, row).Data = list->Items[wParam];
        grid->CellsChanged(cell);
        return wParam;
    case CB_GETLBTEXT:
        if (!inList)
            return CB_ERR;
        return ReadText(list->Items[wParam], text);
    default:
        return CB_ERR;
    }
}

bool SSComboBoxSetOnlyItem(TSpread* grid, int col, int row, const QString& text)
{
    CGridComboList* list = CellList(grid, col, row);
    if (!list)
        return false;
    CGridSheet& sheet = grid->Sheet();
    // Has the effect of CB_RESETCONTENT, CB_ADDSTRING and CB_SETCURSEL with index 0, but with one
    // change notice instead of two.
    list->Items = QStringList{text};
    list->Current = 0;
    sheet.At(col, row).Data = list->Items.front();
    grid->CellsChanged(CGridRange{col, row, col, row});
    return true;
}

bool SSSetData(TSpread* grid, int col, int row, const QString& text)
{
    if (!IsCell(grid, col, row))
        return false;
    WriteData(grid->Sheet(), col, row, text);
    grid->CellsChanged(CGridRange{col, row, col, row});
    return true;
}

bool SSSetDataRange(TSpread* grid, int col1, int row1, int col2, int row2, const QString& text)
{
    CGridRange g;
    if (!MakeRange(grid, col1, row1, col2, row2, g))
        return false;
    // Only a list cell keeps its chosen item in step: a range's cells share a few looks, whose
    // cell type is looked up once per run of one look.
    CGridSheet& sheet = grid->Sheet();
    const CGridLooks& looks = grid->Looks();
    // A start value meant to match no look, so that the first cell has its type looked up.
    quint32 look = UINT32_MAX;
    bool list = false;
    for (int r = g.Row1; r <= g.Row2; ++r)
        for (int c = g.Col1; c <= g.Col2; ++c) {
            CGridCell& cell = sheet.At(c, r);
            // The remembered look carries over from one row to the next. Cells with looks 5, 5, 7,
            // 7, 5 cost three lookups, not five.
            if (cell.Look != look) {
                look = cell.Look;
                list = looks.Type(looks.Look(look).Type).Type == SS_TYPE_COMBOBOX;
            }
            // A list cell goes through WriteData so that its choice follows the text. Another cell
            // is written only if GridSameTextData finds a difference, and its new string shares
            // the buffer of text through Qt's implicit sharing.
            if (list)
                WriteData(sheet, c, r, text);
            else if (!GridSameTextData(cell.Data, text))
                QString(text).swap(cell.Data);
        }
    grid->CellsChanged(g);
    return true;
}

int SSGetData(TSpread* grid, int col, int row, QString* text)
{
    if (!IsCell(grid, col, row)) {
        // The output is emptied so that no old text survives a failed read; the -1 sets this case
        // apart from an empty cell, which gives 0.
        if (text)
            text->clear();
        return -1;
    }
    return ReadText(grid->Sheet().At(col, row).Data, text);
}

int SSGetDataLen(TSpread* grid, int col, int row)
{
    return SSGetData(grid, col, row, nullptr);
}

bool SSClipOut(TSpread* grid, int col1, int row1, int col2, int row2, QString* text)
{
    CGridRange g;
    // Cleared before the range is checked, so a failed call leaves an empty string.
    if (text)
        text->clear();
    if (!text || !MakeRange(grid, col1, row1, col2, row2, g))
        return false;
    for (int r = g.Row1; r <= g.Row2; ++r) {
        // Separators go before each row and field except the first, so none trails at the end.
        // Cells A, B over C, D give A, tab, B, CR LF, C, tab, D.
        if (r > g.Row1)
            text->append(QLatin1String("\r\n"));
        for (int c = g.Col1; c <= g.Col2; ++c) {
            if (c > g.Col1)
                text->append(u'\t');
            text->append(grid->Sheet().At(c, r).Data);
        }
    }
    return true;
}

bool SSClipIn(TSpread* grid, int col1, int row1, int col2, int row2, const QString& text)
{
    CGridRange g;
    if (!MakeRange(grid, col1, row1, col2, row2, g))
        return false;
    QStringList lines = text.split(u'\n');
    // A text that ends in a line break splits into one empty piece too many, which would blank the
    // first cell of a further row. Only one such piece is dropped, so a blank line before it still
    // counts as a row. An empty text leaves no lines, and no cell is written.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    // The range clips the text: surplus lines and fields are ignored. Cells the text does not
    // reach keep their data, so a line of two fields leaves the third column of the range alone.
    for (int i = 0; i < lines.size() && g.Row1 + i <= g.Row2; ++i) {
        QString line = lines[i];
        // Splitting at the line feed leaves the carriage return of a CR LF pair on the line; it
        // must go, or it would end up in the last field.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList fields = line.split(u'\t');
        for (int j = 0; j < fields.size() && g.Col1 + j <= g.Col2; ++j)
            WriteData(grid->Sheet(), g.Col1 + j, g.Row1 + i, fields[j]);
    }
    // The notice covers the whole range, even where the text filled only part of it.
    grid->CellsChanged(g);
    return true;
}

int SSGetValue(TSpread* grid, int col, int row, QString* text)
{
    return SSGetData(grid, col, row, text);
}

bool SSSetCellTag(TSpread* grid, int col, int row, const QString& tag)
{
    if (!IsCell(grid, col, row))
        return false;
    // Tags and user values are stored without a change notice, unlike cell data.
    grid->Sheet().At(col, row).Tag = tag;
    return true;
}

int SSGetCellTag(TSpread* grid, int col, int row, QString* tag)
{
    if (!IsCell(grid, col, row)) {
        if (tag)
            tag->clear();
        return -1;
    }
    return ReadText(grid->Sheet().At(col, row).Tag, tag);
}

bool SSSetCellUserValue(TSpread* grid, int col, int row, quintptr value)
{
    if (!IsCell(grid, col, row))
        return false;
    grid->Sheet().At(col, row).User = value;
    return true;
}

bool SSGetCellUserValue(TSpread* grid, int col, int row, quintptr* value)
{
    if (!IsCell(grid, col, row) || !value)
        return false;
    *value = grid->Sheet().At(col, row).User;
    return true;
}

// 3. Looks

bool SSSetFont(TSpread* grid, int col, int row, const QFont& font, int)
{
    return SetFont(grid, col, row, col, row, font);
}

bool SSSetFontRange(TSpread* grid, int col1, int row1, int col2, int row2, const QFont& font, int)
{
    return SetFont(grid, col1, row1, col2, row2, font);
}

// Returns the font's number in the grid's table, or -1 outside the sheet; a null font asks for the
// number alone.
int SSGetFont(TSpread* grid, int col, int row, QFont* font)
{
    if (!IsCell(grid, col, row))
        return -1;
    const quint32 i = grid->Sheet().LookAt(col, row).Font;
    if (font)
        *font = grid->Looks().Font(i);
    return int(i);
}

bool SSSetColor(TSpread* grid, int col, int row, quint32 back, quint32 fore)
{
    return SSSetColorRange(grid, col, row, col, row, back, fore);
}

bool SSSetColorRange(TSpread* grid, int col1, int row1, int col2, int row2, quint32 back, quint32 fore)
{
    CGridLook what;
    what.Back = back;
    what.Fore = fore;
    // Both colours belong to one aspect, so they are written together; to change one, pass the
    // other's present value from SSGetColor.
    return SetLook(grid, col1, row1, col2, row2, what, GRID_ASPECT_COLOR);
}

namespace {

// The look of a font and its two colours, the font numbered in the grid's table.
CGridLook FontAndColours(TSpread* grid, const QFont& font, quint32 back, quint32 fore)
{
    // Uses grid without a test, so callers must check it first.
    CGridLook what;
    what.Font = grid->Looks().FontIndex(font);
    what.Back = back;
    what.Fore = fore;
    return what;
}

} // namespace

bool SSSetFontColorRange(TSpread* grid, int col1, int row1, int col2, int row2, const QFont& font, quint32 back,
                         quint32 fore)
{
    // The grid test has to stand before the call, since FontAndColours runs as an argument, ahead
    // of the null check inside SetLook. Font and colours are written in one pass with one change
    // notice.
    return grid && SetLook(grid, col1, row1, col2, row2, FontAndColours(grid, font, back, fore),
                           GRID_ASPECT_FONT | GRID_ASPECT_COLOR);
}

bool SSSetCellTypeFontColorRange(TSpread* grid, int col1, int row1, int col2, int row2, const CGridCellType& type,
                                 const QFont& font, quint32 back, quint32 fore)
{
    return grid && SetType(grid, col1, row1, col2, row2, type, FontAndColours(grid, font, back, fore),
                           GRID_ASPECT_FONT | GRID_ASPECT_COLOR);
}

bool SSGetColor(TSpread* grid, int col, int row, quint32* back, quint32* fore)
{
    if (!IsCell(grid, col, row))
        return false;
    const CGridLook& l = grid->Sheet().LookAt(col, row);
    if (back)
        *back = l.Back;
    if (fore)
        *fore = l.Fore;
    return true;
}

bool SSSetBorder(TSpread* grid, int col, int row, int sides, int style, quint32 colour)
{
    return SetBorder(grid, col, row, col, row, sides, style, colour);
}

bool SSSetBorderRange(TSpread* grid, int col1, int row1, int col2, int row2, int sides, int style, quint32 colour)
{
    return SetBorder(grid, col1, row1, col2, row2, sides, style, colour);
}

// The sides come in the order of the look's Border array, which SSGetBorder reads as left, top,
// right, bottom.
int SSGetBorderEx(TSpread* grid, int col, int row, CGridBorderSide sides[4])
{
    if (!IsCell(grid, col, row) || !sides)
        return 0;
    const CGridLook& l = grid->Sheet().LookAt(col, row);
    for (int s = 0; s < 4; ++s)
        sides[s] = l.Border[s];
    return 1;
}

bool SSGetBorder(TSpread* grid, int col, int row, quint16* sides, quint16* style, quint32* colour)
{
    if (!IsCell(grid, col, row))
        return false;
    const CGridLook& l = grid->Sheet().LookAt(col, row);
    static constexpr int bits[4] = {SS_BORDER_LEFT, SS_BORDER_TOP, SS_BORDER_RIGHT, SS_BORDER_BOTTOM};
    quint16 mask = 0;
    CGridBorderSide first;
    for (int s = 0; s < 4; ++s)
        if (l.Border[s].Style != SS_BORDER_STYLE_NONE) {
            // The mask is still 0 only at the first side that has a border, so that side supplies
            // the one style and colour reported. With a red top and a blue bottom, the mask names
            // both but the colour is red. Without a border the mask is 0 and the rest comes from a
            // default CGridBorderSide. SSGetBorderEx gives the sides separately.
            if (!mask)
                first = l.Border[s];
            mask |= bits[s];
        }
    if (sides)
        *sides = mask;
    if (style)
        *style = first.Style;
    if (colour)
        *colour = first.Colour;
    return true;
}

bool SSSetGrayAreaColor(TSpread* grid, quint32 back, quint32 fore)
{
    if (!grid)
        return false;
    // The two gray area colours live in different places, the back colour with the paint settings
    // and the fore colour with the modes.
    grid->PaintSettings().GrayBack = back;
    grid->Modes().GrayFore = fore;
    grid->LooksChanged();
    return true;
}

bool SSSetAppearance(TSpread* grid, int appearance)
{
    return StoreMode(grid, &CGridModes::Appearance, appearance);
}

bool SSSetAppearanceStyle(TSpread* grid, int style)
{
    return StoreMode(grid, &CGridModes::AppearanceStyle, style);
}

bool SSSetBackColorStyle(TSpread* grid, int style)
{
    return StoreMode(grid, &CGridModes::BackColorStyle, style);
}

bool SSSetActiveCellHighlightStyle(TSpread* grid, int style)
{
    return StoreMode(grid, &CGridModes::ActiveCellHighlightStyle, style);
}

bool SSSetButtonDrawMode(TSpread* grid, int mode)
{
    if (!grid || mode < 0)
        return false;
    grid->PaintSettings().ButtonDrawMode = mode;
    grid->LooksChanged();
    return true;
}

bool SSSetGridType(TSpread* grid, int type)
{
    // The type combines the horizontal and vertical flags, so both together are the upper limit
    // and 0 means neither.
    if (!grid || type < 0 || type > (SS_GRIDTYPE_HORIZONTAL | SS_GRIDTYPE_VERTICAL))
        return false;
    grid->PaintSettings().GridType = type;
    grid->LooksChanged();
    return true;
}

bool SSSetLock(TSpread* grid, int col, int row, bool lock)
{
    return SSSetLockRange(grid, col, row, col, row, lock);
}

bool SSSetLockRange(TSpread* grid, int col1, int row1, int col2, int row2, bool lock)
{
    CGridLook what;
    what.Lock = lock;
    return SetLook(grid, col1, row1, col2, row2, what, GRID_ASPECT_LOCK);
}

bool SSGetLock(TSpread* grid, int col, int row)
{
    // False stands both for an unlocked cell and for a place outside the sheet.
    return IsCell(grid, col, row) && grid->Sheet().LookAt(col, row).Lock;
}

// 4. Spans, sizes, hidden columns and rows, user data

bool SSAddCellSpan(TSpread* grid, int col, int row, int cols, int rows)
{
    if (!grid || !grid->Sheet().AddSpan(col, row, cols, rows))
        return false;
    // A span leaves column and row sizes as they are, so a repaint notice is enough here.
    grid->LooksChanged();
    return true;
}

bool SSRemoveCellSpan(TSpread* grid, int col, int row)
{
    if (!grid || !grid->Sheet().RemoveSpan(col, row))
        return false;
    grid->LooksChanged();
    return true;
}

// Returns 0 for a cell without a span as well as for a place outside the sheet, and the outputs
// are then left unwritten. Each output may be null.
int SSGetCellSpan(TSpread* grid, int col, int row, int* anchorCol, int* anchorRow, int* cols, int* rows)
{
    if (!IsCell(grid, col, row))
        return 0;
    const CGridSpan* s = grid->Sheet().SpanAt(col, row);
    if (!s)
        return 0;
    if (anchorCol)
        *anchorCol = s->Col;
    if (anchorRow)
        *anchorRow = s->Row;
    if (cols)
        *cols = s->Cols;
    if (rows)
        *rows = s->Rows;
    return 1;
}

bool SSSetColWidth(TSpread* grid, int col, double width)
{
    if (!grid || !grid->Sheet().SetColUnits(col, width))
        return false;
    grid->GeometryChanged();
    return true;
}

bool SSGetColWidth(TSpread* grid, int col, double* width)
{
    const CGridLine* l = Line(grid, true, col);
    if (!l || !width)
        return false;
    *width = l->Units;
    return true;
}

bool SSSetColWidthInPixels(TSpread* grid, int col, int pixels)
{
    // The width is kept in column units, so pixels are converted first; a negative count is
    // refused before the conversion.
    return pixels >= 0 && SSSetColWidth(grid, col, GridPixelsToColUnits(pixels));
}

bool SSGetColWidthInPixels(TSpread* grid, int col, int* pixels)
{
    const CGridLine* l = Line(grid, true, col);
    if (!l || !pixels)
        return false;
    *pixels = l->Pixels;
    return true;
}

bool SSSetRowHeight(TSpread* grid, int row, double height)
{
    if (!grid || !grid->Sheet().SetRowUnits(row, height))
        return false;
    grid->GeometryChanged();
    return true;
}

bool SSGetRowHeight(TSpread* grid, int row, double* height)
{
    const CGridLine* l = Line(grid, false, row);
    if (!l || !height)
        return false;
    *height = l->Units;
    return true;
}

bool SSGetRowHeightInPixels(TSpread* grid, int row, int* pixels)
{
    const CGridLine* l = Line(grid, false, row);
    if (!l || !pixels)
        return false;
    *pixels = l->Pixels;
    return true;
}

int SSColWidthToLogUnits(TSpread* grid, double width)
{
    // Written as a negated comparison so that NaN is refused too, since comparing NaN with 0 is
    // false. The upper limit bounds the width before it becomes an int.
    if (!grid || !(width >= 0) || width > GRID_MAX_LINE_PIXELS * 16.0)
        return -1;
    return GridColUnitsToPixels(width);
}

double SSLogUnitsToColWidth(TSpread* grid, int pixels)
{
    if (!grid || pixels < 0)
        return -1;
    return GridPixelsToColUnits(pixels);
}

bool SSGetMaxTextCellSize(TSpread* grid, int col, int row, double* width, double* height)
{
    if (!IsCell(grid, col, row))
        return false;
    const QSize size = GridTextSize(grid->Sheet(), col, row);
    // Columns and rows have units of their own, so width and height need different conversions.
    if (width)
        *width = GridPixelsToColUnits(size.width());
    if (height)
        *height = GridPixelsToRowUnits(size.height());
    return true;
}

bool SSGetTextCellNeededPixels(TSpread* grid, int col, int row, int* pixels)
{
    if (!IsCell(grid, col, row) || !pixels)
        return false;
    *pixels = GridTextNeededWidth(grid->Sheet(), col, row);
    return true;
}

bool SSGetMaxTextColWidth(TSpread* grid, int col, double* width)
{
    // Row 0 only serves to check the column number; the loop starts at row 1, so its text does not
    // count towards the width.
    if (!IsCell(grid, col, 0) || !width)
        return false;
    const CGridSheet& sheet = grid->Sheet();
    int widest = 0;
    for (int r = 1; r <= sheet.Rows(); ++r) {
        const CGridSpan* s = sheet.SpanAt(col, r);
        if (s && s->Cols > 1)
            continue; // a text across columns does not need this one's width
        // A check box is measured even when its data are empty, because its type carries a text of
        // its own.
        if (sheet.At(col, r).Data.isEmpty() && sheet.Looks().Type(sheet.LookAt(col, r).Type).Type != SS_TYPE_CHECKBOX)
            continue;
        widest = std::max(widest, GridTextSize(sheet, col, r).width());
    }
    *width = GridPixelsToColUnits(widest);
    return true;
}

bool SSFitColsToTexts(TSpread* grid, int col1, int col2, int row1, int row2, int maxPixels)
{
    if (!grid || col1 < 1 || col2 > grid->Sheet().Cols() || col1 > col2 || row1 < 1 || row1 > row2)
        return false;
    CGridSheet& sheet = grid->Sheet();
    bool grown = false;
    for (int col = col1; col <= col2; ++col) {
        const CGridLine& line = sheet.ColLines()[size_t(col)];
        // Hidden columns and those of no width stay as they are, so fitting does not bring them
        // back into view.
        if (line.Hidden || line.Pixels <= 0)
            continue;
        const int needed = GridColumnNeededWidth(sheet, col, row1, row2);
        // Adds one pixel to the needed width and then applies the limit: with a limit of 120, a
        // need of 80 gives 81 and a need of 150 gives 120. A need of 0 stays 0, so it cannot widen
        // a column.
        const int width = std::min(needed > 0 ? needed + 1 : 0, maxPixels);
        // Columns only grow. One already wider than its texts, or than maxPixels, keeps its width.
        if (width > line.Pixels && sheet.SetColUnits(col, GridPixelsToColUnits(width)))
            grown = true;
    }
    // One notice serves all the columns, and none is sent if no column grew; the result is true
    // either way.
    if (grown)
        grid->GeometryChanged();
    return true;
}

bool SSShowCol(TSpread* grid, int col, bool show)
{
    if (!grid || !grid->Sheet().SetColHidden(col, !show))
        return false;
    grid->GeometryChanged();
    return true;
}

bool SSShowRow(TSpread* grid, int row, bool show)
{
    if (!grid || !grid->Sheet().SetRowHidden(row, !show))
        return false;
    grid->GeometryChanged();
    return true;
}

bool SSIsColHidden(TSpread* grid, int col)
{
    const CGridLine* l = Line(grid, true, col);
    return l && l->Hidden;
}

bool SSIsRowHidden(TSpread* grid, int row)
{
    const CGridLine* l = Line(grid, false, row);
    return l && l->Hidden;
}

bool SSSetColUserData(TSpread* grid, int col, qint32 value)
{
    CGridLine* l = Line(grid, true, col);
    if (!l)
        return false;
    // The flag tells a stored 0 from a value that was never set, which SSGetColUserData reports as
    // false. Rows work the same way.
    l->HasUser = true;
    l->User = value;
    return true;
}

bool SSGetColUserData(TSpread* grid, int col, qint32* value)
{
    const CGridLine* l = Line(grid, true, col);
    if (!l || !l->HasUser)
        return false;
    if (value)
        *value = l->User;
    return true;
}

bool SSSetRowUserData(TSpread* grid, int row, qint32 value)
{
    CGridLine* l = Line(grid, false, row);
    if (!l)
        return false;
    l->HasUser = true;
    l->User = value;
    return true;
}

bool SSGetRowUserData(TSpread* grid, int row, qint32* value)
{
    const CGridLine* l = Line(grid, false, row);
    if (!l || !l->HasUser)
        return false;
    if (value)
        *value = l->User;
    return true;
}

// 5. Geometry, frozen panes and scrolling

bool SSGetCellFromPixel(TSpread* grid, int x, int y, int* col, int* row)
{
    if (!grid)
        return false;
    // True means only that there is a grid. What a point beyond the lines yields is decided by
    // IndexAt, and it is passed on unchanged.
    const CGridLayout& l = grid->Layout();
    if (col)
        *col = l.Cols.IndexAt(x);
    if (row)
        *row = l.Rows.IndexAt(y);
    return true;
}

bool SSGetCellRect(TSpread* grid, int col, int row, QRect* rect)
{
    // The address is checked against the shown sheet, not the one that setters edit through
    // Sheet(), because the rectangle is worked out for the shown sheet.
    if (!grid || !grid->ShownSheet().IsCell(col, row) || !rect)
        return false;
    *rect = grid->Layout().CellRect(grid->ShownSheet(), col, row);
    return true;
}

bool SSGetClientRect(TSpread* grid, QRect* rect)
{
    if (!grid || !rect)
        return false;
    *rect = grid->Layout().Client;
    return true;
}

bool SSGetTopLeftCell(TSpread* grid, int* col, int* row)
{
    if (!grid)
        return false;
    const CGridLayout& l = grid->Layout();
    // This is the first line of the scrolled part, so with frozen columns or rows it is not the
    // cell in the grid's corner.
    if (col)
        *col = l.Cols.First;
    if (row)
        *row = l.Rows.First;
    return true;
}

bool SSGetBottomRightCell(TSpread* grid, int* col, int* row)
{
    if (!grid)
        return false;
    const CGridLayout& l = grid->Layout();
    // Takes the last scrolled line, else the last frozen one if nothing is scrolled, else 0. The
    // line may be cut off at the edge.
    auto last = [](const CGridAxis& a) {
        if (!a.Scrolled.empty())
            return a.Scrolled.back().Index;
        return a.Fixed.empty() ? 0 : a.Fixed.back().Index;
    };
    if (col)
        *col = last(l.Cols);
    if (row)
        *row = last(l.Rows);
    return true;
}

int SSGetVisible(TSpread* grid, int col, int row, int mode)
{
    if (!grid || !grid->ShownSheet().IsCell(col, row) || (mode != SS_VISIBLE_ALL && mode != SS_VISIBLE_PARTIAL))
        return 0;
    const CGridLayout& l = grid->Layout();
    auto visible = [mode](const CGridAxis& a, int i) {
        const CGridAxisLine* line = Shown(a, i);
        if (!line)
            return false;
        // A frozen line must end within the frozen part, a scrolled one within the whole extent.
        // With an extent of 300, a line at 280 of size 40 ends at 320, so it counts as partly but
        // not wholly visible. The cell needs both its column and its row to pass.
        const int end = i <= a.Frozen ? a.FixedEnd : a.Extent;
        return mode == SS_VISIBLE_PARTIAL || line->Pos + line->Size <= end;
    };
    return visible(l.Cols, col) && visible(l.Rows, row) ? 1 : 0;
}

bool SSShowCell(TSpread* grid, int col, int row, int position)
{
    if (!grid || !grid->ShownSheet().IsCell(col, row) || position < 0 || position > SS_SHOW_NEAREST)
        return false;
    const CGridSheet& sheet = grid->ShownSheet();
    const CGridLayout& l = grid->Layout();
    // Positions other than the nearest one number a three by three field row by row. Position 5
    // gives across 2 and down 1: trailing edge, vertically centred. The value 3 asks FirstFor for
    // the smallest move on each axis.
    const int across = position == SS_SHOW_NEAREST ? 3 : position % 3;
    const int down = position == SS_SHOW_NEAREST ? 3 : position / 3;
    const int firstCol = FirstFor(sheet.ColLines(), l.Cols, col, across);
    const int firstRow = FirstFor(sheet.RowLines(), l.Rows, row, down);
    // Both first lines are worked out from the same layout before the grid scrolls, so one axis
    // cannot disturb the other.
    grid->ScrollTo(firstCol, firstRow);
    return true;
}

bool SSSetFreeze(TSpread* grid, int cols, int rows)
{
    // Frozen counts belong to the sheet, which may refuse them; the geometry notice follows only
    // if it accepts.
    if (!grid || !grid->Sheet().SetFreeze(cols, rows))
        return false;
    grid->GeometryChanged();
    return true;
}

bool SSGetFreeze(TSpread* grid, int* cols, int* rows)
{
    if (!grid)
        return false;
    if (cols)
        *cols = grid->Sheet().FrozenCols();
    if (rows)
        *rows = grid->Sheet().FrozenRows();
    return true;
}

bool SSIsHorizontalScrollBarVisible(TSpread* grid)
{
    return grid && grid->HorizontalBarShown();
}

bool SSIsVerticalScrollBarVisible(TSpread* grid)
{
    return grid && grid->VerticalBarShown();
}
