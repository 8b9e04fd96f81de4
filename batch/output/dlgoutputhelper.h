#pragma once
// The values an output grid of the tools pane exchanges with its owners: typed cells (text,
// number in the user's units, bitmap, hidden parameter), the font record of cells, one row under
// construction (a message: at most one cell per column id, plus deferred span jobs), and the
// filters by which an output hides groups of rows. Plain heap objects: no window, no drawing.
// Number cells hold SI values; their text is what the grid shows. A cell parameter is a value
// (an id, a flag), never the address of an object.

#include <QString>
#include <QtGlobal>

#include <map>
#include <memory>
#include <vector>

namespace DlgOutputHelper {

// Cell kinds, carried by every cell and every column definition.
enum ECellKind : qint32 { CK_TEXT = 0, CK_NUMBER = 1, CK_BITMAP = 2, CK_PARAM = 3 };
constexpr bool IsCellKind(qint32 kind) { return kind >= CK_TEXT && kind <= CK_PARAM; }

// Comparison operators; "this" is the cell whose Compare runs, "other" the one given to it.
enum ECompareOp : qint32 {
    CO_OTHER_GREATER = 0,
    CO_EQUAL = 1,
    CO_OTHER_SMALLER = 2,
    CO_DIFFERENT = 3,
};

// The grid's alignment style values, mapped from the indexes 0..2 in this order.
constexpr qint32 FD_HORZ_ALIGN[3] = {0x100000, 0x200000, 0x400000};
constexpr qint32 FD_VERT_ALIGN[3] = {0x10000, 0x20000, 0x40000};

// Font and colours of output cells; colours are COLORREF values (0x00BBGGRR).
class CFontDef {
public:
    CFontDef() = default;
    CFontDef(const QString& face, qint32 size, int horzIndex, int vertIndex, bool bold, bool italic,
             bool underline, quint32 back, quint32 text);

    // Alignment indexes outside 0..2 leave that alignment as it was.
    void Set(const QString& face, qint32 size, int horzIndex, int vertIndex, bool bold, bool italic,
             bool underline, quint32 back, quint32 text);
    void SetHorzAlign(int index);
    void SetVertAlign(int index);
    // The index 0..2 of the stored flag value (0 for a value not among the three).
    int GetHorzAlign() const;
    int GetVertAlign() const;

    QString m_strFaceName = QStringLiteral("Arial Unicode MS");
    qint32 m_iSize = 9;
    qint32 m_iHorzAlign = FD_HORZ_ALIGN[0];
    qint32 m_iVertAlign = FD_VERT_ALIGN[1];
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    quint32 m_crText = 0x000000;
    quint32 m_crBack = 0xFFFFFF;

    bool operator==(const CFontDef&) const = default;
};

// The value of one grid cell; column id -1 while bound to no column. The base cell compares
// equal to any cell of its column and kind.
class CCellBase {
public:
    CCellBase(qint32 columnId, qint32 kind) : m_iColumnId(columnId), m_eKind(kind) {}
    // A base cell with the other's column, kind, tip and colour overrides (keeps text tips).
    explicit CCellBase(const CCellBase* other);
    virtual ~CCellBase() = default;

    // Column, kind and tip; a colour override is copied when the other has it, else cleared.
    virtual CCellBase* AssignBase(const CCellBase* other);
    virtual QString GetText() const { return {}; }
    virtual qint32 GetTextId() const { return -1; }
    // Writes the value and answers the parse state (0 empty, 1 invalid, 2 valid); the base
    // writes nothing and answers 0.
    virtual int GetValue(double* value) const
    {
        (void)value;
        return 0;
    }
    virtual qint32 GetBitmapId() const { return -1; }
    virtual qint32 GetParam() const { return -1; }
    // True when "other op this" holds (ECompareOp); false for a null cell or another column or
    // kind.
    virtual bool Compare(const CCellBase* other, qint32 op) const;
    // Called only with a cell of the same kind.
    virtual void CopyFrom(const CCellBase* other) { AssignBase(other); }

    QString GetTextTip() const { return m_strTextTip; }
    // True with the colour when the cell overrides it; false and nothing written otherwise.
    bool GetTextColor(quint32* colour) const;
    bool GetBackColor(quint32* colour) const;

    qint32 m_iColumnId;
    qint32 m_eKind;
    QString m_strTextTip;
    bool m_bTextColor = false;
    quint32 m_crTextColor = 0;
    bool m_bBackColor = false;
    quint32 m_crBackColor = 0;

protected:
    // Same column id and kind, other not null.
    bool SameSlot(const CCellBase* other) const;
};

class CCellText : public CCellBase {
public:
    explicit CCellText(qint32 columnId = -1) : CCellBase(columnId, CK_TEXT) {}
    CCellText(qint32 columnId, const QString& text) : CCellBase(columnId, CK_TEXT), m_strText(text) {}

    // The literal text; the text id becomes -1.
    void SetText(const QString& text);
    // The literal text, else the localised text of the id, else empty.
    QString GetText() const override;
    qint32 GetTextId() const override { return m_iTextId; }
    // Case-sensitive comparison of this literal text with the other's resolved text.
    bool Compare(const CCellBase* other, qint32 op) const override;
    // As Assign, but keeps this cell's text id.
    void CopyFrom(const CCellBase* other) override;
    virtual void Assign(const CCellText* other);

    QString m_strText;
    qint32 m_iTextId = -1;
};

class CCellNumber : public CCellBase {
public:
    CCellNumber() : CCellBase(-1, CK_NUMBER) {}
    CCellNumber(qint32 columnId, qint32 quantity, qint32 digits, qint32 decimals);
    CCellNumber(qint32 columnId, double siValue, qint32 quantity, qint32 digits, qint32 decimals);
    CCellNumber(qint32 columnId, const QString& text, qint32 quantity, qint32 digits, qint32 decimals);

    // Stores the SI value, state 2, and the text in the user's current unit without unit name
    // and without trailing zeros (digits or decimals -1: the unit's defaults).
    void SetValue(double siValue);
    // Keeps the text as given and parses it in the user's unit: state 0 empty, 1 invalid (the
    // value is then meaningless), 2 valid with the SI value.
    void SetText(const QString& text);
    QString GetNumberText() const { return m_strText; }
    int GetValue(double* value) const override;
    // The other's value against this one, only when the other's state is 2.
    bool Compare(const CCellBase* other, qint32 op) const override;
    void CopyFrom(const CCellBase* other) override;
    virtual void Assign(const CCellNumber* other);

    double m_dValue = -1.0;
    QString m_strText;
    qint32 m_iState = 2;
    qint32 m_iPhysType = 0;
    qint32 m_iDigits = -1;
    qint32 m_iDecimals = -1;
};

class CCellBitmap : public CCellBase {
public:
    explicit CCellBitmap(qint32 columnId = -1) : CCellBase(columnId, CK_BITMAP) {}
    qint32 GetBitmapId() const override { return m_iBitmapId; }
    // Only CO_EQUAL and CO_DIFFERENT can be true.
    bool Compare(const CCellBase* other, qint32 op) const override;
    void CopyFrom(const CCellBase* other) override;
    virtual void Assign(const CCellBitmap* other);

    qint32 m_iBitmapId = -1;
};

class CCellParam : public CCellBase {
public:
    explicit CCellParam(qint32 columnId = -1) : CCellBase(columnId, CK_PARAM) {}
    qint32 GetParam() const override { return m_iParam; }
    // Only CO_EQUAL and CO_DIFFERENT can be true.
    bool Compare(const CCellBase* other, qint32 op) const override;
    void CopyFrom(const CCellBase* other) override;
    virtual void Assign(const CCellParam* other);

    qint32 m_iParam = 0;
};

// A new empty cell of the kind (column id -1); null for a kind outside 0..3.
std::unique_ptr<CCellBase> MakeCell(qint32 kind, qint32 columnId = -1);

// A deferred layout job of a row; kind 0, the span, is the only one in use.
class CPreJobBase {
public:
    explicit CPreJobBase(qint32 job) : m_eJob(job) {}
    virtual ~CPreJobBase() = default;
    virtual void CopyFrom(const CPreJobBase* other);

    qint32 m_eJob;
};

// Joins, in the row written, the cells from the first column's over to the last column's.
class CPreJobSpan : public CPreJobBase {
public:
    CPreJobSpan() : CPreJobBase(0) {}
    void CopyFrom(const CPreJobBase* other) override;

    qint32 m_iFirstColumnId = 0;
    qint32 m_iLastColumnId = 0;
};

// One output row under construction, reused row after row (Clear). It owns its cells (at most
// one per column id, in the order first set) and its pre-jobs. A set operation on a column
// holding a cell of another kind answers null and changes nothing; so does one without the
// create flag on a column holding no cell.
class CMessageBase {
public:
    CMessageBase() = default;
    CMessageBase(const CMessageBase&) = delete;
    CMessageBase& operator=(const CMessageBase&) = delete;
    virtual ~CMessageBase() { Clear(); }

    CCellBase* FindCell(qint32 columnId) const;
    CCellText* SetText(qint32 columnId, const QString& text, bool create);
    CCellNumber* SetNumber(qint32 columnId, double siValue, qint32 quantity, qint32 digits, qint32 decimals,
                           bool create);
    CCellNumber* SetNumberText(qint32 columnId, const QString& text, qint32 quantity, qint32 digits,
                               qint32 decimals, bool create);
    CCellBitmap* SetBitmap(qint32 columnId, qint32 bitmapId, bool create);
    // Takes ownership; a null job is ignored.
    void AddPreJob(CPreJobBase* job);
    CPreJobBase* GetFirstPreJob();
    CPreJobBase* GetNextPreJob();
    bool HasPreJobs() const { return m_bHasPreJobs; }
    void Clear();
    // This message becomes a copy of the other: every cell of every kind, every span job and the
    // has-pre-jobs flag, so that the copy writes the same row. Leaves the other's cursor alone.
    virtual void Copy(const CMessageBase* other);

    const std::vector<std::unique_ptr<CCellBase>>& Cells() const { return m_Cells; }
    // For derived messages that add cells of their own (parameter cells); takes ownership.
    void AppendCell(std::unique_ptr<CCellBase> cell) { m_Cells.push_back(std::move(cell)); }

private:
    std::vector<std::unique_ptr<CCellBase>> m_Cells;
    bool m_bHasPreJobs = false;
    std::vector<std::unique_ptr<CPreJobBase>> m_PreJobs;
    qint32 m_iPreJobCursor = 0;
};

// A reference cell (its column id and kind say what is tested) and an operator.
class CCellFilter {
public:
    // Takes ownership of the reference cell.
    CCellFilter(CCellBase* reference, qint32 op) : m_pCell(reference), m_eOperator(op) {}
    virtual ~CCellFilter() = default;

    // False without a reference cell.
    bool Matches(const CCellBase* cell) const;
    qint32 GetColumnId() const { return m_pCell ? m_pCell->m_iColumnId : -1; }
    qint32 GetKind() const { return m_pCell ? m_pCell->m_eKind : -1; }

private:
    std::unique_ptr<CCellBase> m_pCell;
    qint32 m_eOperator;
};

// Filters evaluated together; they hide rows only while the list is active.
class CCellFilterList {
public:
    virtual ~CCellFilterList() = default;
    // Takes ownership of the reference cell.
    void Add(CCellBase* reference, qint32 op);
    CCellFilter* GetFirst();
    CCellFilter* GetNext();

    bool m_bActive = false;

private:
    std::vector<std::unique_ptr<CCellFilter>> m_Filters;
    qint32 m_iCursor = 0;
};

// Filter lists by a key of the output's choosing, visited in ascending key order.
class CFilterList {
public:
    virtual ~CFilterList() = default;
    // Takes ownership when stored; a null list or a key already present changes nothing and
    // leaves the list with the caller. True when stored.
    bool Add(qint16 key, CCellFilterList* list);
    CCellFilterList* Get(qint16 key) const;
    CCellFilterList* GetFirst();
    CCellFilterList* GetNext();

private:
    std::map<qint16, std::unique_ptr<CCellFilterList>> m_Lists;
    std::map<qint16, std::unique_ptr<CCellFilterList>>::iterator m_Cursor = m_Lists.end();
};

// Reads one grid cell back for a filter test: a text, a bitmap and a parameter cell of one
// column. Numbers have no cell here, so filters on number columns are never evaluated.
class CCellHolder {
public:
    CCellHolder(qint32 columnId, qint32 kind) : m_eKind(kind), m_Text(columnId), m_Bitmap(columnId), m_Param(columnId) {}
    // The cell of the kind; null for number and unknown kinds.
    CCellBase* GetCell();

    qint32 m_eKind;
    CCellText m_Text;
    CCellBitmap m_Bitmap;
    CCellParam m_Param;
};

} // namespace DlgOutputHelper

namespace DlgOutputHelper {

// The definition of a header column, a data column or a group title, as the owner of an output
// grid declares it. Widths: in the grid's column-width units and in pixels, -1 when not given.
class CColumnDef {
public:
    CColumnDef() = default;
    CColumnDef(qint32 kind, double width, qint32 groupRow, qint32 groupId, bool stretch, bool visible,
               bool mouseEvents, bool rowHighlight, bool blockSelect, bool rowSelect, bool paste, bool copy,
               bool editable)
        : m_eType(kind), m_dWidth(width), m_iGroupRow(groupRow), m_iGroupId(groupId), m_bStretch(stretch),
          m_bVisible(visible), m_bMouseEvents(mouseEvents), m_bRowHighlight(rowHighlight),
          m_bBlockSelect(blockSelect), m_bRowSelect(rowSelect), m_bPaste(paste), m_bCopy(copy),
          m_bEditable(editable)
    {
    }
    CFontDef GetFont() const { return m_Font; }

    qint32 m_eType = -1;
    double m_dWidth = -1.0;
    qint32 m_iWidthPixels = -1;
    qint32 m_iGroupRow = -1;
    qint32 m_iGroupId = -1;
    bool m_bStretch = false;
    bool m_bVisible = true;
    bool m_bMouseEvents = true;
    bool m_bRowHighlight = true;
    bool m_bBlockSelect = false;
    bool m_bRowSelect = false;
    bool m_bPaste = false;
    bool m_bCopy = false;
    bool m_bEditable = false;
    CFontDef m_Font;
    qint32 m_iPhysType = 0;
    qint32 m_iDigits = -1;
    qint32 m_iDecimals = -1;
    bool m_bBottomBorder = false;
    quint32 m_crBottomBorder = 0xFFFFFFFF;
    bool m_bRightBorder = false;
    quint32 m_crRightBorder = 0xFFFFFFFF;
    qint32 m_iGridColumn = 0;
};

} // namespace DlgOutputHelper
