/*
 * Gives the stored selection records one way to resolve, change and read references and to report
 * input they cannot use. ReadID stores just an ID and the database to search, and Get does the
 * lookup through FollowRef on each call. A missing database is filled in from the caller's, then
 * with the catalogue's. The refuse functions return false, so a reader can report and give up in a
 * single expression.
 */
#include "project/selref.h"

#include "catalogue/localartnum.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/readreport.h"

namespace selref {

IDPTR Get(const IDPTR& member, CDataBase* pDB)
{
    if (member.ID.isEmpty())
        return IDPTR();
    // The member's own database wins over pDB, and the catalogue is asked only when both are null.
    CDataBase* db = member.DB ? member.DB : (pDB ? pDB : GetCatalogueDatabase());
    IDPTR ref = FollowRef(member.ID, db);
    if (ref.ID.isEmpty()) { // no database to look in: the ID alone
        ref.SetID(member.ID);
        ref.DB = db;
    }
    return ref;
}

void MarkModified(const CData& owner)
{
    if (owner.GetDB())
        owner.GetDB()->Modified();
}

bool Set(const CData& owner, IDPTR& member, const IDPTR& value, CDataBase* pDB)
{
    if (!(member != value))
        return false;
    member = value;
    // A value that brings its own database keeps it; only a null one is filled in, and an emptied
    // reference needs none.
    if (!member.ID.isEmpty() && !member.DB)
        member.DB = pDB ? pDB : GetCatalogueDatabase();
    MarkModified(owner);
    return true;
}

bool ReadID(CBinIStream& in, const CData& owner, IDPTR& member, CDataBase* pDB)
{
    // The text goes into a local first, so a failed read returns before the member is cleared.
    QString ID;
    if (!ReadBinString(in, ID, kBinIDCapacity)) {
        in.Report().Add(0, QStringLiteral("%1 %2: a reference is longer than %3 characters or cut short").arg(owner.GetClassName(), owner.GetID()).arg(kBinIDCapacity),
                        EReadSeverity::Error);
        return false;
    }
    member.Clear();
    if (!ID.isEmpty()) {
        member.SetID(ID);
        member.DB = pDB ? pDB : GetCatalogueDatabase();
    }
    return true;
}

bool RefuseVersion(CBinIStream& in, const CData& owner, int version)
{
    in.Report().Add(0, QStringLiteral("%1 %2: record version %3 is not one this program reads").arg(owner.GetClassName(), owner.GetID()).arg(version),
                    EReadSeverity::Error);
    return false;
}

bool RefusePart(CBinIStream& in, const CData& owner, const char* part)
{
    in.Report().Add(0, QStringLiteral("%1 %2: %3 does not read").arg(owner.GetClassName(), owner.GetID(), QString::fromLatin1(part)),
                    EReadSeverity::Error);
    return false;
}

bool CheckCount(CBinIStream& in, const CData& owner, qint32 count, int minBytes)
{
    // The product is formed in 64 bits: 1,000,000,000 entries of 8 bytes give 8,000,000,000, which
    // does not fit in 32 bits. A negative count passes, so the caller must treat it as no entries.
    if (count <= 0 || qint64(count) * minBytes <= in.Remaining())
        return true;
    in.Report().Add(0, QStringLiteral("%1 %2: %3 entries do not fit in the record").arg(owner.GetClassName(), owner.GetID()).arg(count),
                    EReadSeverity::Error);
    return false;
}

int CompareArtNums(const QString& a, const QString& b)
{
    if (AppServices().IsLocalArtNumUsed() && AppServices().IsLocalArtNumShown())
        return CompareText(GetLocArtNumTab().GetLocalArtNum(a), GetLocArtNumTab().GetLocalArtNum(b));
    return CompareText(a, b);
}

int CompareProductKey(int key, const CDB_Product& a, const CDB_Product& b, double sizeA, double sizeB)
{
    switch (key) {
    case 39:
        return CompareText(a.GetName(), b.GetName());
    case 40:
        return sizeA < sizeB ? -1 : (sizeB < sizeA ? 1 : 0);
    case 118:
        return CompareArtNums(a.GetArtNum(), b.GetArtNum());
    default:
        return 0;
    }
}

} // namespace selref
