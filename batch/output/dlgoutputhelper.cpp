/*
 * Implements the cells, messages and filters that describe rows for an output grid. A message owns
 * cells keyed by column id, plus a list of jobs with a walking cursor; its setters update a
 * column's cell or append one. Cells carry a column id and a kind, and both must agree before two
 * cells compare. A filter holds a reference cell and asks it to compare itself with a candidate.
 * Copying a message rebuilds its cells by kind and then lets them copy their own content.
 */
#include "batch/output/dlgoutputhelper.h"

#include "core/appservices.h"
#include "core/numformat.h"

namespace DlgOutputHelper {

namespace {

// Turns a stored alignment value back into its index 0 to 2; a value not in the table reads as
// index 0.
int AlignIndex(const qint32 (&values)[3], qint32 value)
{
    for (int i = 0; i < 3; ++i)
        if (values[i] == value)
            return i;
    return 0;
}

// The operator is read from the other side: with self 5 and other 7, CO_OTHER_GREATER holds and
// CO_OTHER_SMALLER does not. An unknown operator matches nothing.
template <typename T>
bool CompareOrdered(const T& self, const T& other, qint32 op)
{
    switch (op) {
    case CO_OTHER_GREATER: return other > self;
    case CO_EQUAL: return other == self;
    case CO_OTHER_SMALLER: return other < self;
    case CO_DIFFERENT: return other != self;
    default: return false;
    }
}

// Ids have no order: only equality and difference can hold.
bool CompareIds(qint32 self, qint32 other, qint32 op)
{
    if (op == CO_EQUAL)
        return other == self;
    if (op == CO_DIFFERENT)
        return other != self;
    return false;
}

} // namespace

CFontDef::CFontDef(const QString& face, qint32 size, int horzIndex, int vertIndex, bool bold, bool italic,
                   bool underline, quint32 back, quint32 text)
{
    Set(face, size, horzIndex, vertIndex, bold, italic, underline, back, text);
}

void CFontDef::Set(const QString& face, qint32 size, int horzIndex, int vertIndex, bool bold, bool italic,
                   bool underline, quint32 back, quint32 text)
{
    m_strFaceName = face;
    m_iSize = size;
    SetHorzAlign(horzIndex);
    SetVertAlign(vertIndex);
    m_bBold = bold;
    m_bItalic = italic;
    m_bUnderline = underline;
    m_crBack = back;
    m_crText = text;
}

// Takes an index, not the stored alignment value. An index outside 0 to 2 is ignored and the
// earlier alignment stays, so GetHorzAlign can differ from what was passed.
void CFontDef::SetHorzAlign(int index)
{
    if (index >= 0 && index <= 2)
        m_iHorzAlign = FD_HORZ_ALIGN[index];
}

void CFontDef::SetVertAlign(int index)
{
    if (index >= 0 && index <= 2)
        m_iVertAlign = FD_VERT_ALIGN[index];
}

int CFontDef::GetHorzAlign() const { return AlignIndex(FD_HORZ_ALIGN, m_iHorzAlign); }
int CFontDef::GetVertAlign() const { return AlignIndex(FD_VERT_ALIGN, m_iVertAlign); }

// The defaults are set first, so a null source still leaves a defined text cell with column -1.
CCellBase::CCellBase(const CCellBase* other) : m_iColumnId(-1), m_eKind(CK_TEXT)
{
    if (other)
        AssignBase(other);
}

// Copies the kind too, even when the source is of another cell class. The kind alone therefore
// does not prove a cell's class, which is why the Compare overrides also use dynamic_cast.
CCellBase* CCellBase::AssignBase(const CCellBase* other)
{
    if (!other || other == this)
        return this;
    m_iColumnId = other->m_iColumnId;
    m_eKind = other->m_eKind;
    m_strTextTip = other->m_strTextTip;
    m_bTextColor = other->m_bTextColor;
    // The colour counts only while its flag is set; without the flag the old value may remain, but
    // GetTextColor will not hand it out.
    if (m_bTextColor)
        m_crTextColor = other->m_crTextColor;
    m_bBackColor = other->m_bBackColor;
    if (m_bBackColor)
        m_crBackColor = other->m_crBackColor;
    return this;
}

bool CCellBase::SameSlot(const CCellBase* other) const
{
    return other && other->m_iColumnId == m_iColumnId && other->m_eKind == m_eKind;
}

// Without content to compare, the base ignores the operator: same column and kind is a match.
bool CCellBase::Compare(const CCellBase* other, qint32 op) const
{
    (void)op;
    return SameSlot(other);
}

// False means no own colour, and the caller's variable is left untouched. A null pointer may be
// passed just to ask.
bool CCellBase::GetTextColor(quint32* colour) const
{
    if (!m_bTextColor)
        return false;
    if (colour)
        *colour = m_crTextColor;
    return true;
}

bool CCellBase::GetBackColor(quint32* colour) const
{
    if (!m_bBackColor)
        return false;
    if (colour)
        *colour = m_crBackColor;
    return true;
}

void CCellText::SetText(const QString& text)
{
    m_strText = text;
    // Dropping the id makes an explicitly empty text stay empty; otherwise GetText would fall back
    // to the localised string.
    m_iTextId = -1;
}

QString CCellText::GetText() const
{
    if (!m_strText.isEmpty())
        return m_strText;
    if (m_iTextId != -1)
        return AppServices().LoadLocalizedString(m_iTextId);
    return {};
}

// A cell of another column or kind fails for every operator, CO_DIFFERENT included. QString orders
// by character code, so "10" is smaller than "9".
bool CCellText::Compare(const CCellBase* other, qint32 op) const
{
    if (!SameSlot(other) || !dynamic_cast<const CCellText*>(other))
        return false;
    return CompareOrdered(m_strText, other->GetText(), op);
}

void CCellText::CopyFrom(const CCellBase* other)
{
    // Assign overwrites the id, so it is saved here and put back below: CopyFrom takes over the
    // text but keeps this cell's own id, while Assign takes both.
    const qint32 ownId = m_iTextId;
    if (auto* text = dynamic_cast<const CCellText*>(other))
        Assign(text);
    else
        AssignBase(other);
    m_iTextId = ownId;
}

void CCellText::Assign(const CCellText* other)
{
    if (!other)
        return;
    AssignBase(other);
    // Stores the resolved text, so a source that has only an id arrives here as the string loaded
    // at this moment.
    m_strText = other->GetText();
    m_iTextId = other->m_iTextId;
}

CCellNumber::CCellNumber(qint32 columnId, qint32 quantity, qint32 digits, qint32 decimals)
    : CCellBase(columnId, CK_NUMBER), m_iPhysType(quantity), m_iDigits(digits), m_iDecimals(decimals)
{
}

CCellNumber::CCellNumber(qint32 columnId, double siValue, qint32 quantity, qint32 digits, qint32 decimals)
    : CCellNumber(columnId, quantity, digits, decimals)
{
    // The delegated constructor has already set quantity, digits and decimals, which SetValue
    // needs for formatting.
    SetValue(siValue);
}

CCellNumber::CCellNumber(qint32 columnId, const QString& text, qint32 quantity, qint32 digits, qint32 decimals)
    : CCellNumber(columnId, quantity, digits, decimals)
{
    SetText(text);
}

// Keeps value, state and text in step. The text is made once, here; changing the digits or
// decimals later does not reformat it.
void CCellNumber::SetValue(double siValue)
{
    m_dValue = siValue;
    m_iState = PARSE_VALID;
    m_strText = FormatPhysValue(m_iPhysType, siValue, false, m_iDigits, m_iDecimals, true);
}

// The text is kept as given even when it cannot be read; the parse state records the result, so
// check what GetValue returns before using the number.
void CCellNumber::SetText(const QString& text)
{
    m_strText = text;
    m_iState = ReadPhysValueText(text, m_iPhysType, m_dValue);
}

int CCellNumber::GetValue(double* value) const
{
    if (value)
        *value = m_dValue;
    return m_iState;
}

bool CCellNumber::Compare(const CCellBase* other, qint32 op) const
{
    if (!SameSlot(other) || !dynamic_cast<const CCellNumber*>(other))
        return false;
    double value = 0.0;
    // A candidate whose text did not parse matches no operator, not even CO_DIFFERENT.
    if (other->GetValue(&value) != PARSE_VALID)
        return false;
    return CompareOrdered(m_dValue, value, op);
}

void CCellNumber::CopyFrom(const CCellBase* other)
{
    if (auto* number = dynamic_cast<const CCellNumber*>(other))
        Assign(number);
    else
        AssignBase(other);
}

void CCellNumber::Assign(const CCellNumber* other)
{
    if (!other)
        return;
    AssignBase(other);
    // One call fetches both: the value goes into m_dValue and the state is returned.
    m_iState = other->GetValue(&m_dValue);
    m_strText = other->m_strText;
    m_iPhysType = other->m_iPhysType;
    m_iDigits = other->m_iDigits;
    m_iDecimals = other->m_iDecimals;
}

bool CCellBitmap::Compare(const CCellBase* other, qint32 op) const
{
    if (!SameSlot(other) || !dynamic_cast<const CCellBitmap*>(other))
        return false;
    return CompareIds(m_iBitmapId, other->GetBitmapId(), op);
}

void CCellBitmap::CopyFrom(const CCellBase* other)
{
    if (auto* bitmap = dynamic_cast<const CCellBitmap*>(other))
        Assign(bitmap);
    else
        AssignBase(other);
}

void CCellBitmap::Assign(const CCellBitmap* other)
{
    if (!other)
        return;
    AssignBase(other);
    m_iBitmapId = other->GetBitmapId();
}

bool CCellParam::Compare(const CCellBase* other, qint32 op) const
{
    if (!SameSlot(other) || !dynamic_cast<const CCellParam*>(other))
        return false;
    return CompareIds(m_iParam, other->GetParam(), op);
}

void CCellParam::CopyFrom(const CCellBase* other)
{
    if (auto* param = dynamic_cast<const CCellParam*>(other))
        Assign(param);
    else
        AssignBase(other);
}

void CCellParam::Assign(const CCellParam* other)
{
    if (!other)
        return;
    AssignBase(other);
    m_iParam = other->GetParam();
}

// The number cell's quantity 0 and digits -1 are only starting values that CopyFrom replaces when
// the source is a number cell. An unknown kind gives null, which callers must check.
std::unique_ptr<CCellBase> MakeCell(qint32 kind, qint32 columnId)
{
    switch (kind) {
    case CK_TEXT: return std::make_unique<CCellText>(columnId);
    case CK_NUMBER: return std::make_unique<CCellNumber>(columnId, 0, -1, -1);
    case CK_BITMAP: return std::make_unique<CCellBitmap>(columnId);
    case CK_PARAM: return std::make_unique<CCellParam>(columnId);
    default: return nullptr;
    }
}

void CPreJobBase::CopyFrom(const CPreJobBase* other)
{
    if (other)
        m_eJob = other->m_eJob;
}

// A job of another class passes on only its job kind; the column range here stays as it was.
void CPreJobSpan::CopyFrom(const CPreJobBase* other)
{
    CPreJobBase::CopyFrom(other);
    if (auto* span = dynamic_cast<const CPreJobSpan*>(other)) {
        m_iFirstColumnId = span->m_iFirstColumnId;
        m_iLastColumnId = span->m_iLastColumnId;
    }
}

CCellBase* CMessageBase::FindCell(qint32 columnId) const
{
    for (const auto& cell : m_Cells)
        if (cell && cell->m_iColumnId == columnId)
            return cell.get();
    return nullptr;
}

// Returns null without changing or adding anything when the column already holds a cell of another
// class, even with create set. This keeps the setters from giving one column two cells. The
// message owns the returned cell.
CCellText* CMessageBase::SetText(qint32 columnId, const QString& text, bool create)
{
    if (CCellBase* cell = FindCell(columnId)) {
        auto* textCell = dynamic_cast<CCellText*>(cell);
        if (textCell)
            textCell->SetText(text);
        return textCell;
    }
    if (!create)
        return nullptr;
    auto cell = std::make_unique<CCellText>(columnId, text);
    CCellText* result = cell.get();
    m_Cells.push_back(std::move(cell));
    return result;
}

// For an existing cell only the value changes: quantity, digits and decimals apply just to a newly
// created one.
CCellNumber* CMessageBase::SetNumber(qint32 columnId, double siValue, qint32 quantity, qint32 digits,
                                     qint32 decimals, bool create)
{
    if (CCellBase* cell = FindCell(columnId)) {
        auto* number = dynamic_cast<CCellNumber*>(cell);
        if (number)
            number->SetValue(siValue);
        return number;
    }
    if (!create)
        return nullptr;
    auto cell = std::make_unique<CCellNumber>(columnId, siValue, quantity, digits, decimals);
    // The raw pointer is taken before the move empties the unique_ptr; it stays valid until the
    // message drops the cell, for example in Clear.
    CCellNumber* result = cell.get();
    m_Cells.push_back(std::move(cell));
    return result;
}

CCellNumber* CMessageBase::SetNumberText(qint32 columnId, const QString& text, qint32 quantity, qint32 digits,
                                         qint32 decimals, bool create)
{
    if (CCellBase* cell = FindCell(columnId)) {
        auto* number = dynamic_cast<CCellNumber*>(cell);
        if (number)
            number->SetText(text);
        return number;
    }
    if (!create)
        return nullptr;
    auto cell = std::make_unique<CCellNumber>(columnId, text, quantity, digits, decimals);
    CCellNumber* result = cell.get();
    m_Cells.push_back(std::move(cell));
    return result;
}

CCellBitmap* CMessageBase::SetBitmap(qint32 columnId, qint32 bitmapId, bool create)
{
    if (CCellBase* cell = FindCell(columnId)) {
        auto* bitmap = dynamic_cast<CCellBitmap*>(cell);
        if (bitmap)
            bitmap->m_iBitmapId = bitmapId;
        return bitmap;
    }
    if (!create)
        return nullptr;
    auto cell = std::make_unique<CCellBitmap>(columnId);
    cell->m_iBitmapId = bitmapId;
    CCellBitmap* result = cell.get();
    m_Cells.push_back(std::move(cell));
    return result;
}

// Takes ownership of the job, so it must come from new and must not be added twice.
void CMessageBase::AddPreJob(CPreJobBase* job)
{
    if (!job)
        return;
    m_PreJobs.emplace_back(job);
    m_bHasPreJobs = true;
}

CPreJobBase* CMessageBase::GetFirstPreJob()
{
    m_iPreJobCursor = 0;
    return m_PreJobs.empty() ? nullptr : m_PreJobs.front().get();
}

// Stops one past the end: with two jobs, the calls after GetFirstPreJob give the second job, then
// null, and null again on repeats.
CPreJobBase* CMessageBase::GetNextPreJob()
{
    if (m_iPreJobCursor < qint32(m_PreJobs.size()))
        ++m_iPreJobCursor;
    return m_iPreJobCursor < qint32(m_PreJobs.size()) ? m_PreJobs[size_t(m_iPreJobCursor)].get() : nullptr;
}

void CMessageBase::Clear()
{
    m_Cells.clear();
    m_PreJobs.clear();
    m_bHasPreJobs = false;
    m_iPreJobCursor = 0;
}

void CMessageBase::Copy(const CMessageBase* other)
{
    // Copying onto itself must stop here, since Clear would destroy the source's cells.
    if (!other || other == this)
        return;
    Clear();
    for (const auto& source : other->m_Cells) {
        if (!source)
            continue;
        std::unique_ptr<CCellBase> cell = MakeCell(source->m_eKind, source->m_iColumnId);
        if (!cell)
            continue;
        cell->CopyFrom(source.get());
        m_Cells.push_back(std::move(cell));
    }
    for (const auto& source : other->m_PreJobs) {
        // Only jobs of kind 0 are carried over, rebuilt as span jobs; others are dropped.
        if (!source || source->m_eJob != 0)
            continue;
        auto span = std::make_unique<CPreJobSpan>();
        span->CopyFrom(source.get());
        m_PreJobs.push_back(std::move(span));
    }
    // Set from what was really copied, so the flag is false when no job came across.
    m_bHasPreJobs = other->m_bHasPreJobs && !m_PreJobs.empty();
}

// The reference is self and the candidate is other in Compare, so CO_OTHER_GREATER accepts
// candidates above the reference. A filter without a reference matches nothing.
bool CCellFilter::Matches(const CCellBase* cell) const
{
    return m_pCell && m_pCell->Compare(cell, m_eOperator);
}

void CCellFilterList::Add(CCellBase* reference, qint32 op)
{
    m_Filters.push_back(std::make_unique<CCellFilter>(reference, op));
}

CCellFilter* CCellFilterList::GetFirst()
{
    m_iCursor = 0;
    return m_Filters.empty() ? nullptr : m_Filters.front().get();
}

CCellFilter* CCellFilterList::GetNext()
{
    if (m_iCursor < qint32(m_Filters.size()))
        ++m_iCursor;
    return m_iCursor < qint32(m_Filters.size()) ? m_Filters[size_t(m_iCursor)].get() : nullptr;
}

// The list is owned from here on only when true is returned; on a duplicate key the caller still
// owns it. The key is tested first because a unique_ptr built for a failed insert would delete the
// caller's list.
bool CFilterList::Add(qint16 key, CCellFilterList* list)
{
    if (!list || m_Lists.count(key))
        return false;
    m_Lists.emplace(key, std::unique_ptr<CCellFilterList>(list));
    return true;
}

CCellFilterList* CFilterList::Get(qint16 key) const
{
    auto it = m_Lists.find(key);
    return it == m_Lists.end() ? nullptr : it->second.get();
}

// Places the cursor that GetNext advances, so a walk starts here. There is one cursor per list, so
// nested walks would disturb each other.
CCellFilterList* CFilterList::GetFirst()
{
    m_Cursor = m_Lists.begin();
    return m_Cursor == m_Lists.end() ? nullptr : m_Cursor->second.get();
}

CCellFilterList* CFilterList::GetNext()
{
    // An end iterator must not be advanced, so calls after the last list keep returning null.
    if (m_Cursor != m_Lists.end())
        ++m_Cursor;
    return m_Cursor == m_Lists.end() ? nullptr : m_Cursor->second.get();
}

// Hands out the member cell that fits the current kind; it belongs to the holder and must not be
// deleted. Kinds without a case here, CK_NUMBER among them, give null.
CCellBase* CCellHolder::GetCell()
{
    switch (m_eKind) {
    case CK_TEXT: return &m_Text;
    case CK_BITMAP: return &m_Bitmap;
    case CK_PARAM: return &m_Param;
    default: return nullptr;
    }
}

} // namespace DlgOutputHelper
