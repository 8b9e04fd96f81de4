#include "core/table.h"

#include "core/binstream.h"
#include "core/database.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/xmltab.h"

#include <algorithm>

TV_IMPLEMENT_CLASS(CTable)
TV_IMPLEMENT_CLASS(CTableOrdered)

namespace {
constexpr int kMaxFilter = 94;
constexpr int kMaxTableName = 9999;
// The bound of the loop test's walk for a table outside any database.
constexpr int kMaxOwnerClimb = 100000;

// Whether the table is pChild or lies below it: holding pChild would make the tree a loop. The
// walk goes down pChild's tables; more steps than the database holds objects mean that the tree
// below it loops already, which counts as well.
bool WouldCycle(const CTable* pTable, const CData* pChild)
{
    if (!pChild->IsTable())
        return false;
    const qsizetype bound = pTable->GetDB() ? pTable->GetDB()->GetIndex().GetCount() + 1 : kMaxOwnerClimb;
    qsizetype steps = 0;
    std::vector<const CTable*> open{static_cast<const CTable*>(pChild)};
    while (!open.empty()) {
        const CTable* t = open.back();
        open.pop_back();
        if (t == pTable || ++steps > bound)
            return true;
        const CDataIndex& children = t->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i) {
            if (const CData* c = children.At(i); c->IsTable())
                open.push_back(static_cast<const CTable*>(c));
        }
    }
    return false;
}
} // namespace

CTable::CTable(CDataBase* pDB, const QString& ID) : CData(pDB, ID), m_Name(GetID())
{
    m_bTable = 1;
    RemoveAll();
}

CTable::~CTable() { ReleaseChildren(true); }

void CTable::IndexChild(CData* pChild) { pChild->AddHolder(this); }

void CTable::UnindexChild(CData* pChild) { pChild->RemoveHolder(this); }

void CTable::ReleaseChildren(bool destroying)
{
    for (int i = 0; i < m_Children.GetCount(); ++i) {
        CData* p = m_Children.At(i);
        if (p->m_bGoing)
            continue; // it goes with this table, in the teardown of a whole index
        p->RemoveOwner(GetIDPtr());
        UnindexChild(p);
        // A destroyed table must not stay behind as anybody's owner table.
        if (destroying && p->m_Identificator.PP == this)
            p->m_Identificator.PP = nullptr;
    }
    NoteReferencesChanged();
    m_Children.Clear();
    if (!destroying && GetDB())
        GetDB()->Modified();
}

void CTable::RemoveAll() { ReleaseChildren(false); }

int CTable::Insert(IDPTR child, bool takeOwnership)
{
    child.Resolve();
    if (!child.MP)
        return 0;
    return Adopt(child.MP, takeOwnership ? this : child.PP, takeOwnership);
}

int CTable::Adopt(CData* pChild, CTable* pOwner, bool takeOwnership)
{
    // Refused as well: the table itself or a table that holds this one (the tree would loop).
    if (WouldCycle(this, pChild)) {
        qWarning("\"%s\" holds table \"%s\" and does not become its child", qPrintable(pChild->GetID()),
                 qPrintable(GetID()));
        return 0;
    }
    if (pChild->IsTable()) {
        CTable* pSub = static_cast<CTable*>(pChild);
        const QString name = pSub->GetName();
        const CDataIndex& grand = pSub->m_Children;
        for (int i = 0; i < grand.GetCount(); ++i) {
            CData* g = grand.At(i);
            if (g->IsTable() && static_cast<CTable*>(g)->GetName() == name)
                return 0;
        }
    }
    int pos;
    const quint32 stamp = m_Children.GetStamp();
    const bool present = m_Children.Search(pChild->GetID(), pos);
    return AdoptAt(pChild, pOwner, takeOwnership, present ? -1 : pos, stamp);
}

int CTable::AdoptAt(CData* pChild, CTable* pOwner, bool takeOwnership, int pos, quint32 stamp)
{
    if (pos >= 0 && m_Children.IsFull()) {
        qWarning("Table \"%s\" holds at most %d children; \"%s\" is not added", qPrintable(GetID()),
                 int(CDataIndex::kMaxCount), qPrintable(pChild->GetID()));
        return 0;
    }
    pChild->m_Identificator.PP = pOwner;
    NoteReferencesChanged();
    if (pos >= 0 && m_Children.InsertAt(pChild->m_Identificator, pos, stamp))
        IndexChild(pChild);
    if (takeOwnership)
        pChild->AddOwner(GetIDPtr());
    if (GetDB())
        GetDB()->Modified();
    return 1;
}

void CTable::Remove(const IDPTR& child)
{
    IDPTR ref = child;
    ref.Resolve();
    if (!ref.MP || ref.PP != this)
        return;
    ref.MP->RemoveOwner(GetIDPtr());
    const IDPTR& removed = m_Children.Remove(ref);
    if (removed.MP)
        UnindexChild(removed.MP);
    m_Children.SetCursor(m_Children.GetCursor() - 1);
}

bool CTable::MatchesFilter(const CData* p) const
{
    return m_Filter.isEmpty() || p->GetClassName() == m_Filter;
}

const IDPTR& CTable::Accept(const IDPTR& ref)
{
    if (!ref.MP)
        return _NULL_IDPTR;
    IDPTR& own = ref.MP->m_Identificator;
    own.Resolve();
    return own;
}

const IDPTR& CTable::GetFirst(const QString& className)
{
    m_Filter = className.left(kMaxFilter);
    const IDPTR* p = &m_Children.GetFirst();
    while (p->MP && !MatchesFilter(p->MP))
        p = &m_Children.GetNext();
    return Accept(*p);
}

const IDPTR& CTable::GetNext()
{
    const IDPTR* p = &m_Children.GetNext();
    while (p->MP && !MatchesFilter(p->MP))
        p = &m_Children.GetNext();
    return Accept(*p);
}

const IDPTR& CTable::GetNextAfter(const CData* pChild)
{
    if (!pChild)
        return _NULL_IDPTR;
    int pos;
    if (m_Children.Search(pChild->GetID(), pos))
        m_Children.SetCursor(pos);
    return GetNext();
}

const IDPTR& CTable::GetIDPtr(const QString& ID)
{
    if (ID.isEmpty())
        return _NULL_IDPTR;
    return Accept(m_Children.Find(ID));
}

CData* CTable::Get(const QString& ID) { return GetIDPtr(ID).MP; }

int CTable::GetItemCount(const QString& className)
{
    if (className.isEmpty())
        return m_Children.GetCount();
    int n = 0;
    for (const IDPTR* p = &GetFirst(className); p->MP; p = &GetNext())
        ++n;
    return n;
}

bool CTable::HasChildOfClass(const QString& className) { return GetFirst(className).MP != nullptr; }

void CTable::SetName(const QString& name)
{
    m_Name = name;
    if (GetDB())
        GetDB()->Modified();
}

QString CTable::GetName() const
{
    // Looked up on every call, so a table loaded later takes effect at once.
    const QString text = GetIdsTab().GetText(m_Name);
    return text.isNull() ? m_Name : text;
}

void CTable::AddPending(const QString& ID)
{
    IDPTR& ref = m_Pending.emplace_back();
    ref.ID = CutID(ID);
    ref.DB = GetDB();
    ref.PP = this;
}

int CTable::ResolvePending()
{
    if (m_Pending.empty())
        return 0;
    int handled = 0;
    int near = -1; // the children were listed in ID order, so each is looked for from the last
    for (const IDPTR& ref : m_Pending) {
        // One lookup: taking ownership makes this table the child's owner whatever a resolution
        // would have decided, so the child goes in carrying it.
        CData* pFound = ref.DB ? ref.DB->GetIndex().FindInRun(ref.ID, near).MP : nullptr;
        if (pFound && Adopt(pFound, this, true) == 0)
            return -1;
        ++handled;
    }
    m_Pending.clear();
    return handled;
}

void CTable::RenamePendingChild(const QString& oldID, const QString& newID)
{
    for (IDPTR& ref : m_Pending) {
        if (ref.ID == oldID) {
            ref.ID = CutID(newID);
            return;
        }
    }
}

void CTable::GetOrderedChildren(std::map<int, CData*>& out) const
{
    out.clear();
    for (int i = 0; i < m_Children.GetCount(); ++i) {
        CData* p = m_Children.At(i);
        const int key = p->GetOrderKey();
        if (key != 0)
            out.emplace(key, p); // the first met in ID order stays
    }
}

bool CTable::CrossCheck() { return ResolvePending() >= 0; }

void CTable::Copy(CData* pTarget) const
{
    CTable* t = dynamic_cast<CTable*>(pTarget);
    if (!t)
        return;
    CData::Copy(pTarget);
    t->SetName(m_Name);
}

void CTable::DropData(CBinOStream& out, int depth) const
{
    const QString indent(depth, QLatin1Char('\t'));
    WriteDumpText(out, indent, QStringLiteral("TABLE \"%1\" {ID = %2}\n").arg(GetName(), GetID()));
    for (int i = 0; i < m_Children.GetCount(); ++i)
        m_Children.At(i)->DropData(out, depth + 1);
    WriteDumpText(out, QString(), QStringLiteral("\n"));
}

void CTable::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'\t' + u'"' + m_Name + u'"');
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CTable::Write(CBinOStream& out) const
{
    out.WriteU16(2);
    CData::Write(out);
    for (int i = 0; i < m_Children.GetCount(); ++i) {
        out.WriteU8('&');
        WriteBinString(out, m_Children.At(i)->GetID());
    }
    out.WriteU8('#');
    WriteBinString(out, m_Name);
}

bool CTable::Read(CBinIStream& in)
{
    RemoveAll();
    quint16 version = 0;
    if (!in.ReadU16(version) || (version != 1 && version != 2))
        return false;
    if (!CData::Read(in))
        return false;
    quint8 mark = 0;
    QStringView id; // looked up as read; only a pending one is kept
    ListedRun run;
    while (in.ReadU8(mark) && mark == '&') {
        if (!ReadBinStringView(in, id, kBinIDCapacity))
            return false;
        if (!id.isEmpty() && !TakeListedChild(id, run))
            AddPending(in.Keep(id));
    }
    if (in.Fail())
        return false;
    QString name;
    if (!ReadBinString(in, name, kMaxTableName))
        return false;
    m_Name = name;
    return true;
}

bool CTable::TakeListedChild(QStringView id, ListedRun& run)
{
    // The children are listed in ID order, so each one mostly follows the last one found, or
    // sits after it in the same gap of the objects loaded so far.
    if (!GetDB())
        return false;
    const CDataIndex& index = GetDB()->GetIndex();
    CData* pFound = index.FindInRun(id, run.near).MP;
    if (!pFound)
        return false;
    // A child that holds this table stays pending, and the load reports it when it resolves.
    if (WouldCycle(this, pFound))
        return false;
    // Owned by this table in the end, whatever a resolution would decide first. A child placed
    // after the last one taken, in an index that a record's reading leaves as it is, sorts after
    // every child so far when that one is still the last: it is added at the end unsearched.
    const bool atEnd = run.pLast && run.near > run.lastPlace && m_Children.GetCount() > 0
        && m_Children.At(m_Children.GetCount() - 1) == run.pLast && !pFound->IsTable();
    if (atEnd)
        AdoptAt(pFound, this, true, m_Children.GetCount(), m_Children.GetStamp());
    else
        Adopt(pFound, this, true);
    run.lastPlace = run.near;
    run.pLast = pFound;
    return true;
}

void CTable::ReadTableBody(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // the opening brace
    const QString name = ReadDbTextLine(in, lineCounter, true);
    if (name.isNull())
        return;
    m_Name = Unquote(name);
    for (;;) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        if (line.isNull() || line.startsWith(u'}'))
            break;
        const IDPTR& existing = GetDB() ? GetDB()->Get(CutID(line)) : _NULL_IDPTR;
        if (existing.MP)
            Insert(existing, false);
        else
            AddPending(line);
    }
}

void CTable::ReadText(CBinIStream& in, int& lineCounter) { ReadTableBody(in, lineCounter); }

void CTableOrdered::Write(CBinOStream& out) const
{
    out.WriteU16(1);
    CTable::Write(out);
    out.WriteI32(m_iOrder);
}

bool CTableOrdered::Read(CBinIStream& in)
{
    quint16 version = 0;
    if (!in.ReadU16(version) || version != 1)
        return false;
    if (!CTable::Read(in))
        return false;
    return in.ReadI32(m_iOrder);
}

void CTableOrdered::WriteText(CBinOStream& out, const QString& indent) const
{
    // The body the reader takes: an outer block around the table's block and the order number.
    CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    out.WriteUtf16(QStringLiteral("\r\n") + inner + u'{');
    out.WriteUtf16(QStringLiteral("\r\n") + inner + u'\t' + u'"' + GetRawName() + u'"');
    out.WriteUtf16(QStringLiteral("\r\n") + inner + u'}');
    WriteTextInt(out, m_iOrder, inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CTableOrdered::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // the outer opening brace
    ReadTableBody(in, lineCounter);
    const QString order = ReadDbTextLine(in, lineCounter, true);
    bool ok = false;
    const int v = order.toInt(&ok);
    m_iOrder = ok ? v : 0;
    ReadDbTextLine(in, lineCounter, true); // the closing brace
}
