/*
 * Keeps a component's product as a catalogue ID plus a resolved reference; only the ID is written,
 * and loading looks it up again. Write and Read must agree on the order: version byte, then ID.
 */
#include "network/components/components.h"

#include "core/binstream.h"
#include "core/database.h"
#include "catalogue/values.h"
#include "core/textwriter.h"

void CHMComponent::SetIDPtr(const QString& ID)
{
    // Only the ID text is compared, so setting the same ID again neither repeats the lookup nor
    // marks the database modified.
    if (m_IDPtr.ID == ID)
        return;
    m_IDPtr = FollowRef(ID, GetCatalogueDatabase());
    if (m_pParent && m_pParent->GetDB())
        m_pParent->GetDB()->Modified();
}

void CHMComponent::SetLock(bool lock, bool notify)
{
    if (m_pParent)
        m_pParent->SetLock(m_Located, lock, notify, false);
}

void CHMComponent::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteBinString(out, m_IDPtr.ID);
}

bool CHMComponent::Read(CBinIStream& in)
{
    quint8 version = 0;
    QString ID;
    // The checks run left to right and m_IDPtr is assigned only after all pass, so a failed read
    // keeps the previous reference.
    if (!in.ReadU8(version) || version != kVersion || !ReadBinString(in, ID, kBinIDCapacity))
        return false;
    m_IDPtr = FollowRef(ID, GetCatalogueDatabase());
    return true;
}

void CHMComponent::DropData(CBinOStream& out, int depth) const
{
    const QString indent(depth, QLatin1Char('\t'));
    WriteDumpText(out, indent, QStringLiteral("m_IDPtr.ID = %1\n").arg(m_IDPtr.ID));
    WriteDumpText(out, indent, QStringLiteral("m_Located = %1\n").arg(QLatin1String(LocationName(m_Located))));
}


void DropStringID(CBinOStream& out, const QString& indent, const char* name, const CDB_StringID* p)
{
    const QString label = QLatin1String(name);
    if (!p) {
        WriteDumpText(out, indent, QStringLiteral("%1 is not defined\n").arg(label));
        return;
    }
    const QString first = p->GetIDstr(0);
    const QString second = p->GetIDstr(1);
    if (first.isEmpty() && second.isEmpty()) {
        WriteDumpText(out, indent, QStringLiteral("%1 = nor IDStr neither IDStr2 are defined!\n").arg(label));
        return;
    }
    const QString undefined = QStringLiteral("not defined");
    // One arg call with three texts fills all places in a single pass, so a "%3" inside the first
    // text is printed as it stands.
    WriteDumpText(out, indent,
                  QStringLiteral("%1 = IDStr: %2 - IDStr2: %3\n")
                      .arg(label, first.isEmpty() ? undefined : first, second.isEmpty() ? undefined : second));
}
