/*
 * Keeps a table of products with rules between them: one product excludes, implies or has built in
 * another. The rules lie in three maps keyed by product ID, and two more maps hold a ByPair and a
 * Distributed flag per product. AddRule and Merge go through AddToMaps, which refuses
 * contradictions, while copying, parsing and binary reading enter rules directly. ParseRuleLine
 * serves both ReadText and SetKeyValue, and WriteText produces lines it can take back. Related
 * products are stored as references and resolved again when a list of them is asked for.
 */
#include "catalogue/ruledtable.h"

#include "catalogue/bodylines.h"

#include "core/binstream.h"
#include "core/database.h"
#include "core/readreport.h"
#include "core/textdb.h"
#include "core/textwriter.h"

#include <QFile>
#include <QtGlobal>
#include <set>

TV_IMPLEMENT_CLASS(CDB_RuledTableBase)
TV_IMPLEMENT_CLASS(CDB_RuledTable)

namespace {
// Read takes every version from 1 up to this one: the ByPair byte of a rule exists from 3, the map
// of ByPair flags from 4 and that of Distributed flags from 5.
constexpr quint8 kRuledTableVersion = 5;

// Exclusion contradicts both other kinds and they contradict it; implicated and built-in may stand
// side by side for the same pair.
bool Opposes(int target, int other)
{
    using B = CDB_RuledTableBase;
    if (target == B::eExcluded)
        return other == B::eImplicated || other == B::eBuiltIn;
    return other == B::eExcluded;
}

// Looks among all entries of the key for one with the same related ID. With anyFlags the ID is
// enough; otherwise ByPair and Distributed must be equal too.
bool MapHas(const CDB_RuledTableBase::RuleMap& map, const QString& key, const RuleEntry& entry, bool anyFlags)
{
    const auto range = map.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        const RuleEntry& e = it->second;
        if (e.IDPtr.ID != entry.IDPtr.ID)
            continue;
        if (anyFlags || (e.ByPair == entry.ByPair && e.Distributed == entry.Distributed))
            return true;
    }
    return false;
}

// Steps 3 to 5 of adding a rule, on any set of maps.
bool AddToMaps(CDB_RuledTableBase::RuleMap* maps, const QString& key, const RuleEntry& entry, int target,
               bool anyFlags)
{
    // The opposing maps are searched before anything is added, so a refusal changes nothing. If A
    // excludes B is held, adding A implicates B returns false.
    for (int m = 0; m < CDB_RuledTableBase::eRuleMapCount; ++m)
        if (m != target && Opposes(target, m) && MapHas(maps[m], key, entry, anyFlags))
            return false;
    // A rule already present counts as success and is not stored twice, so true means the rule is
    // in the map, not that it was added.
    if (MapHas(maps[target], key, entry, anyFlags))
        return true;
    maps[target].emplace(key, entry);
    return true;
}

void WriteMap(CBinOStream& out, const CDB_RuledTableBase::RuleMap& map)
{
    // The count goes first, since ReadMap has no other way to tell where the map ends.
    out.WriteI32(qint32(map.size()));
    for (const auto& [key, entry] : map) {
        WriteBinString(out, key);
        WriteBinString(out, entry.IDPtr.ID);
        out.WriteU8(entry.ByPair ? 1 : 0);
    }
}

void WriteFlagMap(CBinOStream& out, const CDB_RuledTableBase::FlagMap& map)
{
    out.WriteI32(qint32(map.size()));
    for (const auto& [ref, flag] : map) {
        WriteBinString(out, ref.ID);
        out.WriteU8(flag ? 1 : 0);
    }
}

bool ReadMap(CBinIStream& in, CDB_RuledTableBase::RuleMap& map, CDataBase* pDB, bool withByPair)
{
    qint32 count = 0;
    // A negative count is refused. Nothing is allocated from the count, so one that is too large
    // just ends at the first failing read.
    if (!in.ReadI32(count) || count < 0)
        return false;
    for (qint32 i = 0; i < count; ++i) {
        QString key;
        RuleEntry entry;
        if (!ReadBinString(in, key, kBinIDCapacity) || !ReadBinString(in, entry.IDPtr.ID, kBinIDCapacity))
            return false;
        // Only the database is set here; the pointer itself is looked up later, when
        // GetRuledObjects resolves the entry.
        entry.IDPtr.DB = pDB;
        // Older data has no such byte, and the entry then keeps its default.
        if (withByPair) {
            quint8 b = 0;
            if (!in.ReadU8(b))
                return false;
            entry.ByPair = b != 0;
        }
        map.emplace(key, entry);
    }
    return in.Good();
}

bool ReadFlagMap(CBinIStream& in, CDB_RuledTableBase::FlagMap& map, CDataBase* pDB)
{
    qint32 count = 0;
    if (!in.ReadI32(count) || count < 0)
        return false;
    for (qint32 i = 0; i < count; ++i) {
        IDPTR ref;
        if (!ref.ReadID(in, pDB))
            return false;
        // Resolved at once, unlike the rules in ReadMap, because the reference becomes the key of
        // the map.
        ref.Resolve();
        quint8 b = 0;
        if (!in.ReadU8(b))
            return false;
        map[ref] = b != 0;
    }
    return in.Good();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CDB_RuledTableBase

CDB_RuledTableBase::CDB_RuledTableBase(CDataBase* pDB, const QString& ID) : CTable(pDB, ID)
{
    m_usKORDEXVer = 0;
}

CDB_RuledTableBase::~CDB_RuledTableBase() = default;

void CDB_RuledTableBase::Copy(CData* pTarget) const
{
    auto* pTable = dynamic_cast<CDB_RuledTableBase*>(pTarget);
    if (!pTable)
        return;
    CTable::Copy(pTarget);
    pTable->CopyFrom(this);
}

void CDB_RuledTableBase::DropReferences()
{
    for (RuleMap& m : m_Rules)
        m.clear();
    CTable::DropReferences();
}

// A product without an entry reads as false, so a flag never set and a flag set to false look the
// same to callers.
bool CDB_RuledTableBase::FlagOf(const FlagMap& map, const IDPTR& product)
{
    const auto it = map.find(product);
    return it != map.end() && it->second;
}

void CDB_RuledTableBase::SetFlag(FlagMap& map, const IDPTR& product, bool value)
{
    // The key keeps the reference first given; only the flag changes.
    const auto it = map.find(product);
    if (it != map.end())
        it->second = value;
    else
        map.emplace(product, value);
}

// Adds a rule from a bare reference. As no flags are given, they are ignored both when looking for
// a contradiction and for a duplicate. The key product joins the table if it is not in it yet, and
// stays there even when the rule is then refused.
bool CDB_RuledTableBase::AddRule(const QString& keyID, const IDPTR& related, int mapIndex)
{
    RuleEntry entry;
    entry.IDPtr = related;
    // Checked before the table is touched, so a wrong index adds no product either.
    if (!ValidIndex(mapIndex))
        return false;
    IDPTR key;
    key.ID = CutID(keyID);
    key.DB = GetDB();
    key.Resolve();
    if (GetIDPtr(key.ID).MP == nullptr)
        Insert(key, false);
    return AddToMaps(m_Rules, key.ID, entry, mapIndex, true);
}

// Here the flags are part of the rule: the same related product with another ByPair or Distributed
// value is neither a duplicate nor a contradiction.
bool CDB_RuledTableBase::AddRule(const QString& keyID, const RuleEntry& entry, int mapIndex)
{
    if (!ValidIndex(mapIndex))
        return false;
    IDPTR key;
    key.ID = CutID(keyID);
    key.DB = GetDB();
    key.Resolve();
    if (GetIDPtr(key.ID).MP == nullptr)
        Insert(key, false);
    return AddToMaps(m_Rules, key.ID, entry, mapIndex, false);
}

// The key is compared as given, without the CutID that AddRule applies, so pass the ID in its
// stored form.
bool CDB_RuledTableBase::HasRule(const QString& keyID, const RuleEntry& entry, int mapIndex, bool anyFlags) const
{
    return ValidIndex(mapIndex) && MapHas(m_Rules[mapIndex], keyID, entry, anyFlags);
}

// Fills out with the products ruled by pKey, or by any key when pKey is null, and returns their
// number. The exclusive case is recognised by the address of the map, so callers must pass the
// member map itself and not a copy.
int CDB_RuledTableBase::GetRuledObjects(RuleMap& map, const CData* pKey, std::vector<CData*>& out)
{
    out.clear();
    // In an exclusive table every child excludes every other, whatever the excluded map holds:
    // with children A, B and C, the key A gives B and C.
    if (&map == &m_Rules[eExcluded] && m_iExclusive == 1) {
        const CDataIndex& children = GetChildren();
        for (int i = 0; i < children.GetCount(); ++i)
            if (children.At(i) != pKey)
                out.push_back(children.At(i));
        return int(out.size());
    }
    auto take = [&out](RuleEntry& e) {
        // Resolving may leave MP null when the product is not found; the null still goes into the
        // list, so callers have to check the entries.
        e.IDPtr.Resolve();
        out.push_back(e.IDPtr.MP);
    };
    if (pKey) {
        const auto range = map.equal_range(pKey->GetID());
        for (auto it = range.first; it != range.second; ++it)
            take(it->second);
    } else {
        // Without a key the entries of all keys are gathered, so a product ruled by two keys
        // appears twice.
        for (auto& [key, e] : map)
            take(e);
    }
    return int(out.size());
}

int CDB_RuledTableBase::GetExcluded(const CData* pKey, std::vector<CData*>& out)
{
    return GetRuledObjects(m_Rules[eExcluded], pKey, out);
}

int CDB_RuledTableBase::GetImplicated(const CData* pKey, std::vector<CData*>& out)
{
    return GetRuledObjects(m_Rules[eImplicated], pKey, out);
}

// Asked without a key: the result is what is built in anywhere in the table.
int CDB_RuledTableBase::GetBuiltIn(std::vector<CData*>& out) { return GetRuledObjects(m_Rules[eBuiltIn], nullptr, out); }

int CDB_RuledTableBase::GetRuledList(int mapIndex, const CData* pKey, std::vector<CData*>& out)
{
    if (!ValidIndex(mapIndex)) {
        // The list is emptied for a wrong index too, so no result of an earlier call is taken for
        // this one.
        out.clear();
        return 0;
    }
    return GetRuledObjects(m_Rules[mapIndex], pKey, out);
}

bool CDB_RuledTableBase::IsInMap(int mapIndex, const CData* pObject) const
{
    if (!pObject || !ValidIndex(mapIndex))
        return false;
    const IDPTR& own = pObject->GetIDPtr();
    // Rules are keyed by the ruling product, so finding a ruled one means walking the whole map.
    for (const auto& [key, e] : m_Rules[mapIndex])
        if (e.IDPtr == own)
            return true;
    return false;
}

// Adds the other table's products, rules and flags to what is already here; only the exclusive
// mark is replaced. Rules are not checked against each other, which is what Merge is for.
void CDB_RuledTableBase::CopyFrom(const CDB_RuledTableBase* pOther)
{
    if (!pOther || pOther == this)
        return;
    const CDataIndex& children = pOther->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i)
        Insert(children.At(i)->GetIDPtr(), true);
    m_iExclusive = pOther->m_iExclusive;
    for (int m = 0; m < eRuleMapCount; ++m)
        for (const auto& entry : pOther->m_Rules[m])
            m_Rules[m].insert(entry);
    // The product flags go with the rules: a ByPair accessory stays one counted twice.
    for (const auto& [ref, flag] : pOther->m_ByPair)
        SetFlag(m_ByPair, ref, flag);
    for (const auto& [ref, flag] : pOther->m_Distributed)
        SetFlag(m_Distributed, ref, flag);
}

// Takes over only the rules of one key, neither the product nor its flags. pOther must be a valid,
// different table, since the loop inserts into m_Rules while walking pOther's maps.
void CDB_RuledTableBase::AppendRulesOf(const CDB_RuledTableBase* pOther, const QString& keyID)
{
    for (int m = 0; m < eRuleMapCount; ++m) {
        const auto range = pOther->m_Rules[m].equal_range(keyID);
        for (auto it = range.first; it != range.second; ++it)
            m_Rules[m].emplace(it->first, it->second);
    }
}

// Unites two tables, or returns false when their exclusive marks, the flags of a shared product or
// the rules of a shared product disagree.
bool CDB_RuledTableBase::Merge(CDB_RuledTableBase* pOther)
{
    if (!pOther || pOther->m_iExclusive != m_iExclusive)
        return false;
    if (pOther == this)
        return true;
    // An empty table has no products to compare, so a plain copy is enough.
    if (GetChildren().GetCount() == 0) {
        CopyFrom(pOther);
        return true;
    }
    // The union is built apart and only taken over when no rule contradicts another, so a
    // refused merge leaves this table (and its children's owner records) untouched.
    RuleMap rules[eRuleMapCount] = {m_Rules[0], m_Rules[1], m_Rules[2]};
    FlagMap byPair = m_ByPair;
    FlagMap distributed = m_Distributed;
    // The references are copied by value, because Clear empties the child list before they are
    // inserted again.
    std::vector<IDPTR> children;
    std::set<QString> held;
    for (int i = 0; i < GetChildren().GetCount(); ++i) {
        children.push_back(GetChildren().At(i)->GetIDPtr());
        held.insert(GetChildren().At(i)->GetID());
    }
    const CDataIndex& others = pOther->GetChildren();
    for (int i = 0; i < others.GetCount(); ++i) {
        const CData* p = others.At(i);
        const IDPTR& ref = p->GetIDPtr();
        // A product in both tables must have the same flags, and its rules are added with the
        // contradiction check. If A excludes B here and A implicates B there, with equal rule
        // flags, the merge is refused.
        if (held.count(p->GetID())) {
            if (IsByPair(ref) != pOther->IsByPair(ref) || IsDistributed(ref) != pOther->IsDistributed(ref))
                return false;
            for (int m = 0; m < eRuleMapCount; ++m) {
                const auto range = pOther->m_Rules[m].equal_range(p->GetID());
                for (auto it = range.first; it != range.second; ++it)
                    if (!AddToMaps(rules, it->first, it->second, m, false))
                        return false;
            }
        } else {
            // A product new to this table brings its rules along as they stand, without the check.
            children.push_back(ref);
            held.insert(p->GetID());
            for (int m = 0; m < eRuleMapCount; ++m) {
                const auto range = pOther->m_Rules[m].equal_range(p->GetID());
                for (auto it = range.first; it != range.second; ++it)
                    rules[m].emplace(it->first, it->second);
            }
            // Only an existing entry is taken over, so a product without a flag entry in the other
            // table gets none here.
            const auto bp = pOther->m_ByPair.find(ref);
            if (bp != pOther->m_ByPair.end())
                SetFlag(byPair, bp->first, bp->second);
            const auto ds = pOther->m_Distributed.find(ref);
            if (ds != pOther->m_Distributed.end())
                SetFlag(distributed, ds->first, ds->second);
        }
    }
    // Nothing can be refused from here on, so this is the first point where the table itself
    // changes.
    Clear();
    for (const IDPTR& ref : children)
        Insert(ref, true);
    // Clear has reset the mark to 0, so it is set again; both tables had the same value.
    m_iExclusive = pOther->m_iExclusive;
    for (int m = 0; m < eRuleMapCount; ++m)
        m_Rules[m] = std::move(rules[m]);
    m_ByPair = std::move(byPair);
    m_Distributed = std::move(distributed);
    return true;
}

// Adds to out without emptying it and returns its total size, not the number added. With 2 entries
// in out and 3 more inserted the result is 5; a wrong index returns 2.
int CDB_RuledTableBase::CopyRuleMap(int mapIndex, RuleMap& out) const
{
    if (ValidIndex(mapIndex))
        for (const auto& entry : m_Rules[mapIndex])
            out.insert(entry);
    return int(out.size());
}

void CDB_RuledTableBase::Clear()
{
    RemoveAll();
    m_iExclusive = 0;
    for (RuleMap& m : m_Rules)
        m.clear();
    m_ByPair.clear();
    m_Distributed.clear();
}

void CDB_RuledTableBase::DumpToFile(const QString& path) const
{
    QFile file(path);
    // A file that cannot be opened ends the dump without a message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    const CDataIndex& children = GetChildren();
    for (int i = 0; i < children.GetCount(); ++i)
        file.write((children.At(i)->GetID() + u'\n').toUtf8());
    file.write("\n");
    // In the order of the map indices, as the loop below picks the heading by m.
    static const char* const kHeadings[eRuleMapCount] = {"Exluded map\n", "Implicated map\n", "BuiltIn map\n"};
    for (int m = 0; m < eRuleMapCount; ++m) {
        file.write(kHeadings[m]);
        for (const auto& [key, e] : m_Rules[m])
            file.write(QStringLiteral("\tKey: %1 - ID: %2 - ByPair: %3 - Distributed: %4\n")
                           .arg(key, e.IDPtr.ID)
                           .arg(e.ByPair ? 1 : 0)
                           .arg(e.Distributed ? 1 : 0)
                           .toUtf8());
    }
}

// ---------------------------------------------------------------------------------------------
// CDB_RuledTable

CDB_RuledTable::~CDB_RuledTable() = default;

// Reads one rule line: the key product with its marks, then related products, parted by
// backslashes. A\!B\&C means that A excludes B and implicates C. The marks are ! excluded, &
// implicated, > built-in, * ByPair, # Distributed and ^ exclusive.
void CDB_RuledTable::ParseRuleLine(const QString& line, CReadReport& report, int lineCounter)
{
    int count = 0;
    const QStringList tokens = SplitAtBackslash(line, count, &report, lineCounter);
    QString key;
    for (int t = 0; t < tokens.size(); ++t) {
        const QString& token = tokens[t];
        bool byPair = false;
        bool distributed = false;
        int target = -1;
        qsizetype i = 0;
        if (t == 0) {
            // Marks may come in any order, and the last of >, ! and & decides the map: *>A makes A
            // a built-in product with ByPair set. The mark ^ applies to the whole table, not to
            // this product.
            for (; i < token.size(); ++i) {
                const QChar c = token[i];
                if (c == u'^')
                    m_iExclusive = 1;
                else if (c == u'>')
                    target = eBuiltIn;
                else if (c == u'!')
                    target = eExcluded;
                else if (c == u'&')
                    target = eImplicated;
                else if (c == u'*')
                    byPair = true;
                else if (c == u'#')
                    distributed = true;
                else
                    break;
            }
        } else {
            const qsizetype bang = token.indexOf(u'!');
            const qsizetype amp = token.indexOf(u'&');
            // Picks the earlier of the two marks, or the one that exists; with neither, i stays
            // -1. Text before the mark is ignored, as the ID is cut from behind the marks.
            i = (bang < 0) ? amp : (amp < 0 ? bang : qMin(bang, amp));
            if (i < 0) {
                // A related product without a map means nothing; the catalogue source is wrong.
                report.Add(lineCounter, QStringLiteral("rule table %1: related product \"%2\" of \"%3\" has neither '!' nor '&'; it is skipped")
                                            .arg(GetID(), token, key));
                continue;
            }
            // Further marks are passed over, and a later ! or & replaces the earlier choice. The
            // marks ^, >, * and # have no effect on a related product.
            for (; i < token.size(); ++i) {
                const QChar c = token[i];
                if (c == u'!')
                    target = eExcluded;
                else if (c == u'&')
                    target = eImplicated;
                else if (c != u'^' && c != u'>' && c != u'*' && c != u'#')
                    break;
            }
        }
        IDPTR ref;
        ref.ID = CutID(token.mid(i));
        ref.DB = GetDB();
        ref.Resolve();
        if (t == 0) {
            key = ref.ID;
            if (!ref.ID.isEmpty()) {
                // A product read later joins the table when the table is checked.
                if (!ref.MP) {
                    // A product can head several lines, so the waiting list is searched first to
                    // queue it only once.
                    bool pending = false;
                    for (const IDPTR& p : GetPending())
                        pending = pending || p.ID == ref.ID;
                    if (!pending)
                        AddPending(ref.ID);
                }
                else if (!GetIDPtr(ref.ID).MP)
                    Insert(ref, false);
            }
            // A map mark on the key itself is stored as a rule of the product on itself, and only
            // such a rule carries the flags from the line.
            if (target >= 0) {
                RuleEntry self;
                self.IDPtr = ref;
                self.ByPair = byPair;
                self.Distributed = distributed;
                m_Rules[target].emplace(key, self);
            }
        } else {
            RuleEntry entry;
            entry.IDPtr = ref;
            // The target is set by now, because the scan above began on a ! or an &.
            m_Rules[target].emplace(key, entry);
        }
        // Each mention sets the flags anew, and a related product has none: after the line *B, a
        // line A\!B puts the ByPair flag of B back to false. A line giving a product its flags
        // must therefore come after those that merely relate to it.
        if (!ref.ID.isEmpty()) {
            SetFlag(m_ByPair, ref, byPair);
            SetFlag(m_Distributed, ref, distributed);
        }
    }
}

bool CDB_RuledTable::SetKeyValue(const QString& line)
{
    const bodylines::CKeyLine key(line, StaticClassName());
    // A line that does not name the class is one of the table's rules.
    if (!key.Named()) {
        // Rule lines met here have no stream position, so they go to the general log with line
        // number 0.
        ParseRuleLine(line, CReadReport::Log(), 0);
        return true;
    }
    if (!key.Is("::Name="))
        return false;
    SetName(Unquote(key.Value()));
    return true;
}

void CDB_RuledTable::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (first.isNull())
        return;
    QString baseID;
    if (ParseInherited(first, baseID)) {
        if (!baseID.isEmpty() && GetDB()) {
            // The base is looked up while reading, so it must already be in the database; if it is
            // not, this is reported and the object's own lines are still read.
            CData* pBase = GetDB()->Get(baseID).MP;
            if (pBase && pBase != this)
                pBase->Copy(this);
            else if (!pBase)
                in.Report().Add(lineCounter, QStringLiteral("rule table %1 inherits from unknown %2").arg(GetID(), baseID));
        }
        QStringList lines;
        ReadDbTextBlock(in, lineCounter, lines, bodylines::kMaxInheritedLines);
        // The lines come after the copy, so they add to the inherited rules and can replace the
        // name and flags.
        for (QString& l : lines)
            SetKeyValue(l);
        ReadDbTextLine(in, lineCounter, true); // the object's closing line
        return;
    }
    const QString name = ReadDbTextLine(in, lineCounter, true);
    if (name.isNull())
        return;
    // The body has closed already; reading on would take lines of the next object for rules.
    if (name.startsWith(u'}')) {
        in.Report().Add(lineCounter, QStringLiteral("rule table %1 has no name line").arg(GetID()));
        return;
    }
    SetName(Unquote(name));
    // Reset before the rule lines, since a ^ in one of them sets it to 1.
    m_iExclusive = 0;
    for (;;) {
        const QString line = ReadDbTextLine(in, lineCounter, true);
        // A null line is the end of the input, which has to stop the loop even when the closing
        // brace never comes.
        if (line.isNull() || line.startsWith(u'}'))
            break;
        ParseRuleLine(line, in.Report(), lineCounter);
    }
}

// Writes the name, the rules and then the products in the form ParseRuleLine reads. The lines are
// gathered first, because the exclusive mark has to go in front of whichever comes first.
void CDB_RuledTable::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    WriteTextValue(out, GetRawName(), inner, true);
    QStringList lines;
    // Indexed by map number, so the marks must stay in the order of the map indices.
    static const QChar kMapMark[eRuleMapCount] = {u'!', u'&', u'>'};
    for (int m = 0; m < eRuleMapCount; ++m) {
        for (const auto& [key, e] : m_Rules[m]) {
            if (e.IDPtr.ID == key) {
                // A rule of the key product on itself is told by the marks of the key.
                lines.append(QString(e.ByPair ? QStringLiteral("*") : QString()) +
                             (e.Distributed ? QStringLiteral("#") : QString()) + kMapMark[m] + key);
            } else if (m != eBuiltIn) {
                // One line per related product, such as A\!B, even where the source had several on
                // one line.
                lines.append(key + u'\\' + kMapMark[m] + e.IDPtr.ID);
            } else {
                // The parser takes > only on the key product, so a built-in rule for another
                // product could not be read back.
                qWarning("Rule table %s: the built-in rule of %s for %s has no text form and is left out",
                         qPrintable(GetID()), qPrintable(key), qPrintable(e.IDPtr.ID));
            }
        }
    }
    // Every product last, with its flags: the last line that names a product sets them.
    const CDataIndex& children = GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        const IDPTR& ref = children.At(i)->GetIDPtr();
        lines.append(QString(IsByPair(ref) ? QStringLiteral("*") : QString()) +
                     (IsDistributed(ref) ? QStringLiteral("#") : QString()) + ref.ID);
    }
    // Products still waiting to be found are written as well; reading the text queues them again.
    for (const IDPTR& ref : GetPending())
        lines.append(ref.ID);
    // The parser accepts ^ only in the first token of a line. A table without lines gets one with
    // just ^, which names no product but keeps the mark.
    if (m_iExclusive) {
        if (lines.isEmpty())
            lines.append(QString());
        lines.first().prepend(u'^');
    }
    for (const QString& l : lines)
        WriteTextValue(out, l, inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

// Read depends on this order: version, base table, exclusive mark, the three rule maps, then the
// ByPair and the Distributed flags.
void CDB_RuledTable::Write(CBinOStream& out) const
{
    out.WriteU8(kRuledTableVersion);
    CTable::Write(out);
    out.WriteI32(m_iExclusive);
    for (const RuleMap& m : m_Rules)
        WriteMap(out, m);
    WriteFlagMap(out, m_ByPair);
    WriteFlagMap(out, m_Distributed);
}

bool CDB_RuledTable::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kRuledTableVersion)
        return false;
    if (!CTable::Read(in))
        return false;
    qint32 exclusive = 0;
    if (!in.ReadI32(exclusive))
        return false;
    // Rules and flags are read into locals and moved in at the end, so a failure leaves this
    // class's members as they were, though the base table has been read by then.
    RuleMap rules[eRuleMapCount];
    for (RuleMap& m : rules)
        if (!ReadMap(in, m, GetDB(), version >= 3))
            return false;
    FlagMap byPair;
    FlagMap distributed;
    // In older data these maps are absent and stay empty, so every product then reads as
    // unflagged.
    if (version >= 4 && !ReadFlagMap(in, byPair, GetDB()))
        return false;
    if (version >= 5 && !ReadFlagMap(in, distributed, GetDB()))
        return false;
    m_iExclusive = exclusive;
    for (int m = 0; m < eRuleMapCount; ++m)
        m_Rules[m] = std::move(rules[m]);
    m_ByPair = std::move(byPair);
    m_Distributed = std::move(distributed);
    return true;
}
