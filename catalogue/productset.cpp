/*
 * Keeps sets that tie a first and a second object and an accessory group together by ID, and
 * searches a table's children for the sets that fit a given pair. A set is filled from a text
 * block, a binary stream or single key lines. CrossCheck then looks the IDs up in the set's
 * database, so the objects named must be loaded by then. It can switch a set off, as filter lines
 * can, and the table search passes over sets that are not available. Both stored forms hold the
 * same six values in the same order, so each writer must change together with its reader.
 */
#include "catalogue/productset.h"

#include "catalogue/bodylines.h"
#include "catalogue/product.h"
#include "catalogue/ruledtable.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/fieldtab.h"
#include "core/textdb.h"
#include "core/textwriter.h"

TV_IMPLEMENT_CLASS(CDB_Set)
TV_IMPLEMENT_CLASS(CTableSet)

using namespace bodylines;

namespace {
// Version 2 added the parameter at the end of the record; Read accepts 1 and 2. A further field
// needs a higher number and its own version test in Read.
constexpr quint8 kSetVersion = 2;

// Removes every quotation mark, not just the enclosing pair: "3/4" pipe" becomes 3/4 pipe.
QString NoQuotes(QString text) { return text.remove(u'"'); }

// Points the reference at the catalogue database, not at the set's own, before resolving it.
// Without that database or with an empty ID, only the ID is kept and nothing is looked up.
void ResolvedInCatalogue(IDPTR& ref, const QString& ID)
{
    SetRef(ref, ID);
    ref.DB = GetCatalogueDatabase();
    if (ref.DB && !ref.ID.isEmpty())
        ref.Resolve();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CDB_Set

CDB_Set::CDB_Set(CDataBase* pDB, const QString& ID) : CDB_Thing(pDB, ID) { SetKordexVersion(0); }

CDB_Set::~CDB_Set() = default;

QString CDB_Set::GetArtNum(bool) const { return m_Reference; }

bool CDB_Set::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName(), true);
    // Only lines that do not name this class go to the base class; a line that names it with an
    // unknown key gives false.
    if (!key.Named())
        return CDB_Thing::SetKeyValue(line);
    if (key.Apply(this, {{"::Reference=", EKeyKind::Text, &m_Reference},
                         {"::Name=", EKeyKind::Text, &m_Name},
                         {"::Parameter=", EKeyKind::Text, &m_Parameter}}))
        return true;
    const QString& value = key.Value();
    if (key.Is("::FirstID="))
        SetRef(m_FirstID, value);
    else if (key.Is("::SecondID="))
        SetRef(m_SecondID, value);
    else if (key.Is("::AccGroupID="))
        SetRef(m_AccGroupID, value);
    else
        return false;
    return true;
}

void CDB_Set::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    CDB_Thing::ReadText(in, lineCounter);
    auto next = [&] { return ReadDbTextLine(in, lineCounter, true); };
    // The values carry no names in the text, so the order of these calls alone decides which field
    // gets which line. It must match WriteText.
    m_Reference = NoQuotes(next());
    m_Name = NoQuotes(next());
    ResolvedInCatalogue(m_FirstID, next());
    ResolvedInCatalogue(m_SecondID, next());
    ResolvedInCatalogue(m_AccGroupID, next());
    m_Parameter = NoQuotes(next());
    next(); // the closing line
}

void CDB_Set::WriteText(CBinOStream& out, const QString& indent) const
{
    // A derived class that calls this gets only the brace block, since the CData part is written
    // just for a plain CDB_Set.
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_Thing::WriteText(out, inner);
    WriteTextValue(out, m_Reference, inner, true);
    WriteTextValue(out, m_Name, inner, true);
    WriteTextValue(out, IDLine(m_FirstID.ID), inner);
    WriteTextValue(out, IDLine(m_SecondID.ID), inner);
    WriteTextValue(out, IDLine(m_AccGroupID.ID), inner);
    WriteTextValue(out, m_Parameter, inner, true);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_Set::Write(CBinOStream& out) const
{
    out.WriteU8(kSetVersion);
    CDB_Thing::Write(out);
    WriteBinString(out, m_Reference);
    WriteBinString(out, m_Name);
    WriteBinString(out, m_FirstID.ID);
    WriteBinString(out, m_SecondID.ID);
    WriteBinString(out, m_AccGroupID.ID);
    WriteBinString(out, m_Parameter);
}

bool CDB_Set::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kSetVersion)
        return false;
    if (!CDB_Thing::Read(in))
        return false;
    // Read into locals first, so that a record breaking off here leaves this class's fields as
    // they were; the base part has already been read by then.
    QString reference, name, firstID, secondID, group, parameter;
    if (!ReadBinCString(in, reference) || !ReadBinCString(in, name) || !ReadID(in, firstID) ||
        !ReadID(in, secondID) || !ReadID(in, group))
        return false;
    // A version 1 record leaves this local empty, which clears any earlier parameter below.
    if (version >= 2 && !ReadBinCString(in, parameter))
        return false;
    m_Reference = std::move(reference);
    m_Name = std::move(name);
    SetRef(m_FirstID, std::move(firstID));
    SetRef(m_SecondID, std::move(secondID));
    SetRef(m_AccGroupID, std::move(group));
    m_Parameter = std::move(parameter);
    return true;
}

void CDB_Set::Copy(CData* pTarget) const
{
    // A target of another class is left untouched, the base part included.
    auto* t = dynamic_cast<CDB_Set*>(pTarget);
    if (!t)
        return;
    CDB_Thing::Copy(pTarget);
    t->m_Reference = m_Reference;
    t->m_Name = m_Name;
    t->m_FirstID = GetFirstIDPtr();
    t->m_SecondID = GetSecondIDPtr();
    t->m_AccGroupID = GetAccessoryTableIDPtr();
    t->m_Parameter = m_Parameter;
}

bool CDB_Set::CrossCheck()
{
    CDataBase* pDB = GetDB();
    // False for a product that is missing or not sold in sets; otherwise its availability.
    auto check = [pDB](const QString& ID, bool& available) {
        available = false;
        // An absent ID passes the check but counts as not available, so a set naming just an
        // available first product fails below.
        if (IsNoID(ID))
            return true;
        CData* p = pDB ? pDB->Get(ID).MP : nullptr;
        if (!p)
            return false;
        available = p->IsAvailable(0);
        const CDB_Product* pProduct = dynamic_cast<const CDB_Product*>(p);
        return !(pProduct && pProduct->GetPartOfaSet() == 0);
    };
    bool firstAvailable = false, secondAvailable = false;
    if (!check(m_FirstID.ID, firstAvailable) || !check(m_SecondID.ID, secondAvailable))
        return false;
    // The two sides are treated differently: an available first with an unavailable second is an
    // error, while the reverse only switches the set off. If both are unavailable, the set's own
    // flag stays as it is.
    if (firstAvailable && !secondAvailable)
        return false;
    if (!firstAvailable && secondAvailable)
        SetAvailable(false);
    if (!IsNoID(m_AccGroupID.ID)) {
        const CData* p = pDB ? pDB->Get(m_AccGroupID.ID).MP : nullptr;
        // Compares the exact class name, so a class derived from CDB_RuledTable is refused too.
        if (!p || p->GetClassName() != CDB_RuledTable::StaticClassName())
            return false;
    }
    return true;
}

void CDB_Set::ApplyFilterFlags(CFieldTab* pTab, const QString& line)
{
    if (!pTab || line.isEmpty())
        return;
    // Positions the table on the action field; the GetNextField calls below go on from there, so
    // their order matters.
    const QString action = pTab->GetFieldAt(3, line, 0);
    if (action.compare(QLatin1String("EDIT"), Qt::CaseInsensitive) != 0)
        return;
    const QString parameter = pTab->GetNextField(line);
    // A set without a parameter cannot be reached by a filter line, as an empty field is refused
    // before the comparison.
    if (parameter.isEmpty() || parameter.compare(m_Parameter, Qt::CaseInsensitive) != 0)
        return;
    const QString flags = pTab->GetNextField(line);
    // The flags sit at positions 0 and 2 with a separator between: "1,0" makes the set available
    // and not hidden. Another character, or a text too short, leaves that flag unchanged.
    if (flags.size() > 0 && (flags[0] == u'0' || flags[0] == u'1'))
        SetAvailable(flags[0] == u'1');
    if (flags.size() > 2 && (flags[2] == u'0' || flags[2] == u'1'))
        SetHidden(flags[2] == u'1');
}

// ---------------------------------------------------------------------------------------------
// CTableSet

CTableSet::CTableSet(CDataBase* pDB, const QString& ID) : CTable(pDB, ID) {}

CTableSet::~CTableSet() = default;

// An empty ID matches any set on that side. An ID that is given needs a resolved reference, so a
// set whose product was not found does not match even if its stored ID is equal.
bool CTableSet::Matches(CDB_Set* pSet, const QString& firstID, const QString& secondID)
{
    if (!pSet || !pSet->IsAvailable(0))
        return false;
    if (!firstID.isEmpty()) {
        const IDPTR first = pSet->GetFirstIDPtr();
        if (!first.MP || CompareID(first.ID, firstID) != 0)
            return false;
    }
    if (!secondID.isEmpty()) {
        const IDPTR second = pSet->GetSecondIDPtr();
        if (!second.MP || CompareID(second.ID, secondID) != 0)
            return false;
    }
    return true;
}

int CTableSet::FindSets(std::set<CDB_Set*>& out, const QString& firstID, const QString& secondID) const
{
    out.clear();
    const CDataIndex& children = GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        // Children of another class give null here, which Matches turns down.
        CDB_Set* p = dynamic_cast<CDB_Set*>(children.At(i));
        if (Matches(p, firstID, secondID))
            out.insert(p);
    }
    // The result is ordered by pointer, not by place in the table; use FindSet where the first
    // match in table order counts.
    return int(out.size());
}

CDB_Set* CTableSet::FindSet(const QString& firstID, const QString& secondID) const
{
    const CDataIndex& children = GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        CDB_Set* p = dynamic_cast<CDB_Set*>(children.At(i));
        if (Matches(p, firstID, secondID))
            return p;
    }
    return nullptr;
}
