// The text database: reading the catalogue's UTF-16 sources into a database, its constants,
// the filter pass of the catalogue build and the developers' dump.

#include "core/database.h"

#include "core/binstream.h"
#include "core/classfactory.h"
#include "core/fieldtab.h"
#include "core/readreport.h"
#include "core/table.h"
#include "core/textdb.h"
#include "core/textwriter.h"

#include <QtGlobal>
#include <charconv>
#include <climits>

namespace {
constexpr int kMaxClassName = 95;

// A whole-text decimal number that fits 32 bits, signed or as a bit set.
bool ParseDecimal32(const QString& text, int& value)
{
    const QByteArray bytes = text.toLatin1();
    const char* b = bytes.constData();
    const char* e = b + bytes.size();
    if (b < e && *b == '+' && b + 1 < e && b[1] != '-')
        ++b;
    long long v = 0;
    const auto r = std::from_chars(b, e, v, 10);
    if (b == e || r.ec != std::errc() || r.ptr != e || v < INT_MIN || v > qint64(UINT_MAX))
        return false;
    value = int(quint32(quint64(v)));
    return true;
}

// The text between the first '(' and the following ')' (or the end); null without '('.
QString Parenthesised(const QString& line)
{
    const qsizetype open = line.indexOf(u'(');
    if (open < 0)
        return QString();
    const qsizetype close = line.indexOf(u')', open + 1);
    return close < 0 ? line.mid(open + 1) : line.mid(open + 1, close - open - 1);
}

// The class name and the parent's ID are views into the header line, which outlives them.
struct ObjectHeader {
    QStringView className;
    QString ID;
    QStringView parentID;
    bool instrument = false;
};

// "Class(ID)->PARENT", the ID possibly followed by "\1" for the instrument flag; false with a
// reason when the header cannot be taken apart.
bool ParseObjectHeader(const QString& text, ObjectHeader& h, const char*& problem)
{
    const qsizetype open = text.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : text.indexOf(u')', open + 1);
    if (open < 0 || close < 0) {
        problem = "no ID in parentheses";
        return false;
    }
    h.className = QStringView(text).left(open);
    if (h.className.isEmpty() || h.className.size() > kMaxClassName) {
        problem = h.className.isEmpty() ? "no class name" : "class name longer than 95 characters";
        return false;
    }
    QStringView id = QStringView(text).mid(open + 1, close - open - 1);
    if (id.size() >= 2 && id[id.size() - 2] == u'\\') {
        h.instrument = id.back() == u'1';
        id.chop(2);
    }
    // The object keeps the ID: a text of the reader's blocks, as every value read from a line.
    h.ID = LineText(id);
    const QStringView after = QStringView(text).mid(close + 1);
    if (after.size() >= 3 && after.startsWith(QLatin1String("->")))
        h.parentID = after.mid(2, kMaxIDLength);
    return true;
}

// Reads over a body whose opening line has been read: up to the brace that closes it.
void SkipBody(CBinIStream& in, int& lineCounter)
{
    int depth = 1;
    while (depth > 0) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        if (line.isNull())
            break;
        if (line.startsWith(u'{'))
            ++depth;
        else if (line.startsWith(u'}'))
            --depth;
    }
}

// Reads over the body of an object that could not be created. Objects of classes without a
// body (a plain CData) have none: the next line is then left for the object loop.
void SkipRefusedBody(CBinIStream& in, int& lineCounter)
{
    const qsizetype pos = in.Pos();
    const int counter = lineCounter;
    const QString first = ReadDbTextLine(in, lineCounter, true);
    QString inherited;
    if (!first.isNull() && (first.startsWith(u'{') || ParseInherited(first, inherited))) {
        SkipBody(in, lineCounter);
        return;
    }
    in.Seek(pos);
    lineCounter = counter;
}
} // namespace

bool ReadTextObject(CBinIStream& in, CDataBase* pDB, int& lineCounter, const QString& header, bool skip)
{
    const int headerLine = lineCounter;
    if (skip) {
        if (!ReadDbTextLine(in, lineCounter, true).isNull()) // the opening brace
            SkipBody(in, lineCounter);
        return false;
    }
    ObjectHeader h;
    const char* problem = nullptr;
    IDPTR ref;
    if (ParseObjectHeader(header, h, problem)) {
        if (!pDB)
            problem = "no database";
        else if (!CClassFactory::Instance().IsRegistered(h.className))
            problem = "unknown class";
        else if (h.ID.size() > kMaxIDLength)
            problem = "ID longer than 23 characters";
        else if (pDB->GetIndex().IsFull())
            problem = pDB->Get(h.ID).MP ? "ID already used" : "the database holds 65535 objects, the most it can";
        // The creation looks the ID up itself; why it failed is asked only then.
        else if (CData* p = pDB->MakeObject(h.className, h.ID))
            ref = p->GetIDPtr();
        else
            problem = pDB->Get(h.ID).MP ? "ID already used" : "the object cannot be created";
    }
    if (problem) {
        in.Report().Add(headerLine,
                        QStringLiteral("object \"new:%1\" refused (%2); its body is skipped").arg(header, QLatin1String(problem)),
                        EReadSeverity::Error);
        SkipRefusedBody(in, lineCounter);
        return false;
    }
    CData* pObj = ref.MP;
    if (!h.parentID.isEmpty()) {
        // Objects of one table mostly follow each other in the sources: the table found last is
        // tried first, then the entries after it (where insertions before it moved it).
        static thread_local int t_ParentAt = 0;
        int near = t_ParentAt - 1;
        CData* pParent = pDB->GetIndex().FindInRun(h.parentID, near).MP;
        if (pParent)
            t_ParentAt = near;
        if (pParent == pObj)
            in.Report().Add(headerLine, QStringLiteral("%1 cannot be its own parent").arg(h.ID));
        else if (pParent && !pParent->IsTable())
            in.Report().Add(headerLine,
                            QStringLiteral("parent %1 of %2 is not a table").arg(h.parentID.toString(), pObj->GetID()));
        else if (pParent) {
            // The new object has no owner yet: the table it goes into becomes its owner table,
            // as a resolution would give, without looking the object up again.
            IDPTR child = pObj->GetIDPtr();
            child.PP = static_cast<CTable*>(pParent);
            static_cast<CTable*>(pParent)->Insert(child, true);
        }
    }
    pObj->SetExistInInstrument(h.instrument);
    pObj->ReadText(in, lineCounter);
    CRedefineTab& redefine = GetRedefineTab();
    if (!redefine.IsEmpty()) {
        int pos = -1;
        if (redefine.HasLine(pos, pObj->GetID()))
            pObj->ApplyRedefinition(&redefine, redefine.GetLineBefore(pos));
    }
    return true;
}

void CDataBase::ReadText(CBinIStream& in)
{
    DeleteAll();
    ClearConstants();
    int counter = 0;
    const QString first = ReadDbTextLine(in, counter, true);
    const QString version = Parenthesised(first);
    if (version.size() > 31)
        in.Report().Add(counter, QStringLiteral("version \"%1\" cut to 31 characters").arg(version));
    SetVersion(version.isNull() ? QString() : version);
    const QString closing = ReadTextObjects(in, counter);
    if (closing.isNull()) {
        in.Report().Add(counter, QStringLiteral("the text database ends without its closing line; there is no root table"),
                        EReadSeverity::Error);
        return;
    }
    const QString rootID = Parenthesised(closing);
    CData* pRoot = Get(rootID).MP;
    if (!pRoot || !pRoot->IsTable()) {
        in.Report().Add(counter, QStringLiteral("closing line \"%1\" names no table; there is no root table").arg(closing),
                        EReadSeverity::Error);
        return;
    }
    m_pRoot = static_cast<CTable*>(pRoot);
    m_pRoot->AddOwner(m_pRoot->GetIDPtr());
}

QString CDataBase::ReadTextObjects(CBinIStream& in, int& lineCounter)
{
    for (;;) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        if (line.isNull())
            return line;
        if (line.startsWith(QLatin1String("##"))) {
            const QString def = line.mid(1);
            const qsizetype eq = def.indexOf(u'=');
            const QString name = (eq < 0 ? def : def.left(eq)).trimmed().toLower();
            bool overflow = false;
            const int value = LeadingInt(eq < 0 ? QString() : def.mid(eq + 1).trimmed(), nullptr, &overflow);
            if (overflow)
                in.Report().Add(lineCounter, QStringLiteral("constant %1 is out of range and set to %2").arg(name).arg(value));
            m_Constants.insert(name, value);
        } else if (line.startsWith(QLatin1String("new:"))) {
            ReadTextObject(in, this, lineCounter, LineText(QStringView(line).mid(4)), false);
        } else if (line.startsWith(QLatin1String("*new:"))) {
            ReadTextObject(in, this, lineCounter, LineText(QStringView(line).mid(5)), true);
        } else {
            return line;
        }
    }
}

namespace {
// Names are kept folded to lower case. A text of plain ASCII without capitals is its own fold and
// is looked up as it stands; one of plain ASCII with capitals is folded unit by unit into buffer
// (kept by the caller, so that no text is made for each lookup), which for ASCII is what the
// Unicode fold gives; any other text is folded by the Unicode rules.
const QString& FoldedName(const QString& text, QString& buffer)
{
    bool capitals = false;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            buffer = text.toLower();
            return buffer;
        }
        capitals = capitals || (c >= u'A' && c <= u'Z');
    }
    if (!capitals)
        return text;
    buffer.resize(text.size());
    QChar* to = buffer.data();
    for (QChar c : text)
        *to++ = c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    return buffer;
}
} // namespace

int CDataBase::EvalConstExpr(const QString& text) const
{
    // One part: a constant's value, or a plain number; false for anything else.
    static thread_local QString t_Folded;
    const auto part = [this](const QString& p, int& v) {
        const auto it = m_Constants.constFind(FoldedName(p, t_Folded));
        if (it != m_Constants.constEnd()) {
            v = it.value();
            return true;
        }
        // Names always begin with '#', so a plain number cannot hide one; the text writer
        // writes flag words this way, since the constants are gone by then.
        return ParseDecimal32(p, v);
    };
    int value = 0;
    // Mostly a single name: the text itself is then the one part, without a split.
    if (!text.contains(u'|'))
        return part(text, value) ? value : INT_MAX;
    for (const QString& p : text.split(u'|')) {
        int v = 0;
        if (!part(p, v))
            return INT_MAX;
        value |= v;
    }
    return value;
}

int CDataBase::ReadConstExpr(CBinIStream& in, int& lineCounter) const
{
    return EvalConstExpr(ReadDbTextLine(in, lineCounter, true));
}

bool CDataBase::SplitConstAndText(const QString& text, int& value, QString& out) const
{
    if (text.isEmpty())
        return false;
    const qsizetype quote = text.indexOf(u'"');
    if (quote < 0)
        return false;
    const auto it = m_Constants.constFind(text.left(quote).trimmed());
    if (it == m_Constants.constEnd())
        return false;
    value = it.value();
    out = Unquote(text.mid(quote));
    return true;
}

void CDataBase::ApplyFilter()
{
    CFilterTab& filter = GetFilterTab();
    if (filter.IsEmpty())
        return;
    std::vector<CData*> all;
    all.reserve(size_t(m_Index.GetCount()));
    for (int i = 0; i < m_Index.GetCount(); ++i)
        all.push_back(m_Index.At(i));
    std::vector<CData*> removal;
    for (CData* p : all) {
        // The root table stays whatever the filter says, under its usual ID or another one.
        if (p == m_pRoot || p->GetID() == QLatin1String("ROOT_TABLE"))
            continue;
        const QString className = p->GetClassName();
        const QString owner = p->GetOwnerTable() ? p->GetOwnerTable()->GetID() : QString();
        int pos = -1;
        do {
            const int r = filter.FindLine(pos, className, owner, p->GetID());
            if (r == -1) {
                removal.push_back(p);
                break;
            }
            if (r == 1)
                p->ApplyFilterFlags(&filter, filter.GetLineBefore(pos));
        } while (pos != -1);
    }
    DeleteList(removal);
}

void CDataBase::Dump(CBinOStream& out) const
{
    WriteDumpText(out, QString(), QStringLiteral("DATABASE VERSION IDENTIFICATOR is %1\n").arg(m_Version));
    if (!m_pRoot) {
        WriteDumpText(out, QString(), QStringLiteral("There is no ROOT TABLE.\n"));
        return;
    }
    WriteDumpText(out, QString(), QStringLiteral("ROOT TABLE ID is %1\n").arg(m_pRoot->GetID()));
    m_pRoot->DropData(out, 0);
}
