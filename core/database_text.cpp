// The text database: reading the catalogue's UTF-16 sources into a database, its constants,
// the filter pass of the catalogue build and the developers' dump.

#include "core/database.h"

#include "core/binstream.h"
#include "core/classfactory.h"
#include "core/fieldtab.h"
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

// The leading decimal digits (after blanks and a sign) of a constant's value; 0 when none.
int ReadLeadingInt(const QString& text, bool& overflow)
{
    overflow = false;
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    qint64 v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i].unicode() - '0');
        if (v > qint64(INT_MAX) + 1) {
            v = qint64(INT_MAX) + 1;
            overflow = true;
        }
    }
    if (negative)
        v = -v;
    if (v > INT_MAX) {
        overflow = true;
        v = INT_MAX;
    }
    return int(v);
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

struct ObjectHeader {
    QString className;
    QString ID;
    QString parentID;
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
    h.className = text.left(open);
    if (h.className.isEmpty() || h.className.size() > kMaxClassName) {
        problem = h.className.isEmpty() ? "no class name" : "class name longer than 95 characters";
        return false;
    }
    h.ID = text.mid(open + 1, close - open - 1);
    if (h.ID.size() >= 2 && h.ID[h.ID.size() - 2] == u'\\') {
        h.instrument = h.ID.back() == u'1';
        h.ID.chop(2);
    }
    const QString after = text.mid(close + 1);
    if (after.size() >= 3 && after.startsWith(QLatin1String("->")))
        h.parentID = CutID(after.mid(2));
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
        else if (pDB->Get(h.ID).MP)
            problem = "ID already used";
        else if (!pDB->CreateObject(ref, h.className, h.ID))
            problem = "the object cannot be created";
    }
    if (problem) {
        qWarning("Text database line %d: object \"new:%s\" refused (%s); its body is skipped", headerLine,
                 qPrintable(header), problem);
        SkipRefusedBody(in, lineCounter);
        return false;
    }
    CData* pObj = ref.MP;
    if (!h.parentID.isEmpty()) {
        CData* pParent = pDB->Get(h.parentID).MP;
        if (pParent == pObj)
            qWarning("Text database line %d: %s cannot be its own parent", headerLine, qPrintable(h.ID));
        else if (pParent && !pParent->IsTable())
            qWarning("Text database line %d: parent %s of %s is not a table", headerLine, qPrintable(h.parentID),
                     qPrintable(pObj->GetID()));
        else if (pParent)
            static_cast<CTable*>(pParent)->Insert(pObj->GetIDPtr(), true);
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
        qWarning("Text database version \"%s\" cut to 31 characters", qPrintable(version));
    SetVersion(version.isNull() ? QString() : version);
    const QString closing = ReadTextObjects(in, counter);
    if (closing.isNull()) {
        qWarning("Text database ends without its closing line; there is no root table");
        return;
    }
    const QString rootID = Parenthesised(closing);
    CData* pRoot = Get(rootID).MP;
    if (!pRoot || !pRoot->IsTable()) {
        qWarning("Text database line %d: closing line \"%s\" names no table; there is no root table", counter,
                 qPrintable(closing));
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
            const int value = ReadLeadingInt(eq < 0 ? QString() : def.mid(eq + 1).trimmed(), overflow);
            if (overflow)
                qWarning("Text database line %d: constant %s is out of range and set to %d", lineCounter,
                         qPrintable(name), value);
            m_Constants.insert(name, value);
        } else if (line.startsWith(QLatin1String("new:"))) {
            ReadTextObject(in, this, lineCounter, line.mid(4), false);
        } else if (line.startsWith(QLatin1String("*new:"))) {
            ReadTextObject(in, this, lineCounter, line.mid(5), true);
        } else {
            return line;
        }
    }
}

int CDataBase::EvalConstExpr(const QString& text) const
{
    int value = 0;
    const QStringList parts = text.split(u'|');
    for (const QString& part : parts) {
        const auto it = m_Constants.constFind(part.toLower());
        if (it != m_Constants.constEnd()) {
            value |= it.value();
            continue;
        }
        // Names always begin with '#', so a plain number cannot hide one; the text writer
        // writes flag words this way, since the constants are gone by then.
        int number = 0;
        if (!ParseDecimal32(part, number))
            return INT_MAX;
        value |= number;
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
    const QString quoted = text.mid(quote);
    out = quoted.size() >= 2 ? quoted.mid(1, quoted.size() - 2) : QStringLiteral("");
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
