/*
 * Copies, compares, writes and reads the older selection records, a chain of classes over the
 * fluid record. Each level writes its own version byte, then the complete record of its base, then
 * its own fields, and its Read takes them back in the same order. A level gathers its values in
 * temporaries and assigns them once it has read completely, though its base may already hold new
 * values by then. Products are kept as ID texts and resolved in the catalogue on request. The last
 * function removes records that name no product.
 */
#include "project/legacysel.h"

#include "catalogue/localartnum.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/readreport.h"
#include "core/table.h"
#include "project/datastruct.h"

#include <initializer_list>
#include <vector>

TV_IMPLEMENT_CLASS(CDS_SelThing)
TV_IMPLEMENT_CLASS(CDS_SelHydroThing)
TV_IMPLEMENT_CLASS(CDS_SelManBv)
TV_IMPLEMENT_CLASS(CDS_SelDpC)
TV_IMPLEMENT_CLASS(CDS_DirectSel)
TV_IMPLEMENT_CLASS(CDS_SelRadSet)

namespace {
constexpr int kDroppedTexts = 8;

bool ReadBytes(CBinIStream& in, std::initializer_list<quint8*> values)
{
    // Bytes read before a failure have already been stored, so callers pass members of a temporary
    // struct and discard it when this returns false. ReadDoubles works the same way.
    for (quint8* v : values)
        if (!in.ReadU8(*v))
            return false;
    return true;
}

bool ReadDoubles(CBinIStream& in, std::initializer_list<double*> values)
{
    for (double* v : values)
        if (!ReadBinDouble(in, *v))
            return false;
    return true;
}

void WriteDoubles(CBinOStream& out, std::initializer_list<double> values)
{
    for (double v : values)
        WriteBinDouble(out, v);
}

// The structure part of a copy: every field taken, the target's database marked when any
// differed.
template <typename S>
bool CopyStruct(const S& from, S& to)
{
    // Callers name the struct explicitly, so only that base part of the record is compared and
    // assigned, not its ID or the fields of other levels. The result tells the caller whether to
    // call Mark.
    if (to == from)
        return false;
    to = from;
    return true;
}
} // namespace

// An empty ID gives an empty reference. A non-empty one gives a reference that still carries an ID
// even when no object is found, so callers can tell nothing chosen (empty ID) from not found (null
// MP).
IDPTR FollowCatalogueID(const QString& ID)
{
    if (ID.isEmpty())
        return IDPTR();
    IDPTR ref = FollowRef(ID, GetCatalogueDatabase());
    if (ref.ID.isEmpty()) // no catalogue to look in: the ID alone
        ref.SetID(ID);
    return ref;
}

// ---------------------------------------------------------------------------------------------
// CDS_SelThing

CDS_SelThing::CDS_SelThing(CDataBase* pDB, const QString& ID) : CDS_WaterCharacteristic(pDB, ID) { Mark(); }

// Const so that const methods may call it too; a record without a database has nothing to mark.
void CDS_SelThing::Mark() const
{
    if (GetDB())
        GetDB()->Modified();
}

void CDS_SelThing::AssignID(QString& member, const QString& ID)
{
    // Compared after CutID, so that an ID which only differs before that step does not mark the
    // project as changed.
    const QString id = CutID(ID);
    if (id == member)
        return;
    member = id;
    Mark();
}

IDPTR CDS_SelThing::GetIDPtr() const { return FollowCatalogueID(m_ProductID); }

CDB_Product* CDS_SelThing::GetProduct() const { return dynamic_cast<CDB_Product*>(GetIDPtr().MP); }

void CDS_SelThing::SetProductID(const QString& ID) { AssignID(m_ProductID, ID); }

void CDS_SelThing::CopyFluidTo(CWaterChar& target) const { target.Copy(*GetpWC()); }

// Goes through the single setters rather than copying the structure, so each value passes through
// whatever its setter does.
void CDS_SelThing::SetFluid(const CWaterChar& fluid)
{
    SetAdditFamID(fluid.GetAdditFamID());
    SetAdditID(fluid.GetAdditID());
    SetTemp(fluid.GetTemp());
    SetPcWeight(fluid.GetPcWeight());
    SetDens(fluid.GetDens());
    SetKinVisc(fluid.GetKinVisc());
    SetSpecifHeat(fluid.GetSpecifHeat());
    SetTfreez(fluid.GetTfreez());
    SetSpecifHeatKnown(fluid.IsSpecifHeatKnown());
}

// Does nothing when the target is not an older selection. Derived classes call this first and then
// add their own struct, so a copy between two different classes carries over the levels they
// share.
void CDS_SelThing::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SelThing*>(pTarget);
    if (!t)
        return;
    CDS_WaterCharacteristic::Copy(t);
    t->SetFluid(*GetpWC());
    t->SetProductID(m_ProductID);
    t->SetModuleLink(m_ModuleLink);
    t->SetTextA(m_TextA);
    t->SetTextB(m_TextB);
    t->SetTextC(m_TextC);
    t->SetReference(0, m_Reference1);
    t->SetReference(1, m_Reference2);
    t->SetQuantity(m_iQuantity);
    t->SetPrice(m_dPrice);
    t->SetRemark(m_Remark);
    // Assigned directly, so a new working index alone does not mark the project. Write leaves it
    // out of the record as well.
    t->m_iTmpIndex = m_iTmpIndex;
    // A copy is a new row: the family table numbers it.
    t->SetRowNumber(0);
}

// Keys not handled here, and a partner of another class, go to the fluid record's comparison. A
// product that does not resolve is compared as an empty name or article number.
int CDS_SelThing::Compare(const CData* pOther, int key) const
{
    const auto* other = dynamic_cast<const CDS_SelThing*>(pOther);
    if (!other)
        return CDS_WaterCharacteristic::Compare(pOther, key);
    // Returns 0 when neither value is smaller, which also covers NaN prices.
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    const CDB_Product* a = GetProduct();
    const CDB_Product* b = other->GetProduct();
    switch (key) {
    case 1:
    case 2:
        // Sort keys 1 and 2 map to reference indices 0 and 1.
        return CompareText(GetReference(key - 1), other->GetReference(key - 1));
    case 39:
        return CompareText(a ? a->GetName() : QString(), b ? b->GetName() : QString());
    case 40: {
        const auto* ka = dynamic_cast<const CDB_KelProduct*>(a);
        const auto* kb = dynamic_cast<const CDB_KelProduct*>(b);
        const int sa = ka ? ka->GetSizeKey() : -1;
        const int sb = kb ? kb->GetSizeKey() : -1;
        // A missing or negative size key on either side makes the two records compare as equal
        // rather than putting one first.
        return sa < 0 || sb < 0 ? 0 : sign(sa, sb);
    }
    case 118: {
        // Local article numbers count only when they are both in use and shown, so the sort
        // follows what the user sees. In that case a product that is not a CDB_KelProduct compares
        // as equal, while the branch below treats a missing product as an empty number.
        if (AppServices().IsLocalArtNumUsed() && AppServices().IsLocalArtNumShown()) {
            const auto* ka = dynamic_cast<const CDB_KelProduct*>(a);
            const auto* kb = dynamic_cast<const CDB_KelProduct*>(b);
            if (!ka || !kb)
                return 0;
            return CompareText(GetLocArtNumTab().GetLocalArtNum(ka->GetArtNum()),
                               GetLocArtNumTab().GetLocalArtNum(kb->GetArtNum()));
        }
        return CompareText(a ? a->GetArtNum() : QString(), b ? b->GetArtNum() : QString());
    }
    case 124:
        return sign(m_iQuantity, other->m_iQuantity);
    case 126:
        return sign(m_dPrice, other->m_dPrice);
    default:
        return CDS_WaterCharacteristic::Compare(pOther, key);
    }
}

// The result is false in every case, so a Read can report the error and leave in a single return
// statement.
bool CDS_SelThing::RefuseVersion(CBinIStream& in, int version) const
{
    in.Report().Add(0, QStringLiteral("%1 %2: record version %3 is not one this program reads").arg(GetClassName(), GetID()).arg(version),
                    EReadSeverity::Error);
    return false;
}

// The limit belongs to the file format: a longer text fails the whole record instead of being cut,
// and the report names the class and ID concerned.
bool CDS_SelThing::ReadLimited(CBinIStream& in, QString& text, int limit) const
{
    if (ReadBinString(in, text, limit))
        return true;
    in.Report().Add(0, QStringLiteral("%1 %2: a text is longer than %3 characters or cut short").arg(GetClassName(), GetID()).arg(limit),
                    EReadSeverity::Error);
    return false;
}

// Older versions stored eight texts that are no longer kept. They must still be read one by one,
// because their lengths vary and the next field starts right after the last of them.
bool CDS_SelThing::SkipDroppedTexts(CBinIStream& in) const
{
    QString dropped;
    for (int i = 0; i < kDroppedTexts; ++i)
        if (!ReadLimited(in, dropped, kMaxDroppedText))
            return false;
    return true;
}

void CDS_SelThing::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CDS_WaterCharacteristic::Write(out);
    WriteBinString(out, m_ModuleLink);
    WriteBinString(out, m_ProductID);
    WriteBinString(out, m_Reference1);
    WriteBinString(out, m_Reference2);
    out.WriteI32(m_iQuantity);
    WriteBinDouble(out, m_dPrice);
    WriteBinString(out, m_Remark);
    out.WriteI32(m_iRowNumber);
    // The order B, C, A is the record's order, and Read takes them the same way. Changing one side
    // alone would swap the texts without any error.
    WriteBinString(out, m_TextB);
    WriteBinString(out, m_TextC);
    WriteBinString(out, m_TextA);
}

// Version 1 has neither the module link nor the three closing texts, so these end up empty;
// versions 1 and 2 carry the eight dropped texts after the product ID; later ones do not. A
// version 2 record thus reads fluid, link, product, eight dropped texts, references, quantity,
// price, remark, row, then B, C and A.
bool CDS_SelThing::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version < 1 || version > kVersion)
        return RefuseVersion(in, version);
    if (!CDS_WaterCharacteristic::Read(in)) {
        in.Report().Add(0, QStringLiteral("%1 %2: the fluid record does not read").arg(GetClassName(), GetID()), EReadSeverity::Error);
        return false;
    }
    QString link, product, ref1, ref2, remark, textA, textB, textC;
    qint32 quantity = 0, row = 0;
    double price = 0;
    if (version >= 2 && !ReadLimited(in, link, kMaxIDLength))
        return false;
    if (!ReadLimited(in, product, kBinIDCapacity))
        return false;
    if (version <= 2 && !SkipDroppedTexts(in))
        return false;
    if (!ReadLimited(in, ref1, kMaxReference) || !ReadLimited(in, ref2, kMaxReference) || !in.ReadI32(quantity)
        || !ReadBinDouble(in, price) || !ReadLimited(in, remark, kMaxRemark) || !in.ReadI32(row))
        return false;
    if (version >= 2
        && (!ReadLimited(in, textB, kMaxShortText) || !ReadLimited(in, textC, kMaxShortText) || !ReadLimited(in, textA, kMaxShortText)))
        return false;
    // Assigned directly instead of through the setters, so loading a record does not mark the
    // project as changed at this level. If a read above fails, these members keep their old
    // values, although the fluid part has already been read.
    m_ModuleLink = link;
    m_ProductID = product;
    m_Reference1 = ref1;
    m_Reference2 = ref2;
    m_iQuantity = quantity;
    m_dPrice = price;
    m_Remark = remark;
    m_iRowNumber = row;
    m_TextA = textA;
    m_TextB = textB;
    m_TextC = textC;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDS_SelHydroThing

CDS_SelHydroThing::CDS_SelHydroThing(CDataBase* pDB, const QString& ID) : CDS_SelThing(pDB, ID) {}

void CDS_SelHydroThing::SetPipeNames(const QString& pipe, const QString& series)
{
    // Names are cut to the limits that Read enforces; a longer name would be written but refused
    // on loading.
    Assign(m_PipeName, pipe.left(kMaxPipeName));
    Assign(m_PipeSeriesName, series.left(kMaxPipeSeriesName));
}

void CDS_SelHydroThing::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SelHydroThing*>(pTarget);
    if (!t)
        return;
    CDS_SelThing::Copy(t);
    if (CopyStruct<SelHydroThing_struct>(*this, *t))
        t->Mark();
}

void CDS_SelHydroThing::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CDS_SelThing::Write(out);
    WriteDoubles(out, {m_dQ, m_dDp2, m_dSetting});
    out.WriteU8(m_ucSwitch1);
    out.WriteU8(m_ucSwitch2);
    WriteBinString(out, m_PipeName);
    WriteBinString(out, m_PipeSeriesName);
    WriteBinDouble(out, m_dLinDp);
    out.WriteU8(m_ucLinDpFlag);
    WriteBinDouble(out, m_dU);
    out.WriteU8(m_ucUFlag);
    out.WriteU8(m_ucTpFlag);
}

bool CDS_SelHydroThing::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    // This level has a single accepted version. The selection record nested inside carries its own
    // version byte and may still be an older one.
    if (version != kVersion)
        return RefuseVersion(in, version);
    if (!CDS_SelThing::Read(in))
        return false;
    SelHydroThing_struct r;
    if (!ReadDoubles(in, {&r.m_dQ, &r.m_dDp2, &r.m_dSetting}) || !ReadBytes(in, {&r.m_ucSwitch1, &r.m_ucSwitch2})
        || !ReadLimited(in, r.m_PipeName, kMaxPipeName) || !ReadLimited(in, r.m_PipeSeriesName, kMaxPipeSeriesName)
        || !ReadBinDouble(in, r.m_dLinDp) || !in.ReadU8(r.m_ucLinDpFlag) || !ReadBinDouble(in, r.m_dU)
        || !ReadBytes(in, {&r.m_ucUFlag, &r.m_ucTpFlag}))
        return false;
    // The cast restricts the assignment to this level's fields; the base part, already filled by
    // CDS_SelThing::Read, is untouched.
    static_cast<SelHydroThing_struct&>(*this) = r;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDS_SelManBv

CDS_SelManBv::CDS_SelManBv(CDataBase* pDB, const QString& ID) : CDS_SelHydroThing(pDB, ID) {}

void CDS_SelManBv::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SelManBv*>(pTarget);
    if (!t)
        return;
    CDS_SelHydroThing::Copy(t);
    if (CopyStruct<SelManBv_struct>(*this, *t))
        t->Mark();
}

void CDS_SelManBv::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CDS_SelHydroThing::Write(out);
    WriteDoubles(out, {m_dManBv1, m_dManBv2});
}

bool CDS_SelManBv::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version != kVersion)
        return RefuseVersion(in, version);
    SelManBv_struct r;
    // The base record has to be consumed first, because the two doubles follow it in the stream;
    // the || stops before them if it fails.
    if (!CDS_SelHydroThing::Read(in) || !ReadDoubles(in, {&r.m_dManBv1, &r.m_dManBv2}))
        return false;
    static_cast<SelManBv_struct&>(*this) = r;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDS_SelDpC

CDS_SelDpC::CDS_SelDpC(CDataBase* pDB, const QString& ID) : CDS_SelManBv(pDB, ID) {}

IDPTR CDS_SelDpC::GetDpCIDPtr() const { return FollowCatalogueID(m_DpCID); }

// Builds a key from two digits and up to two image IDs, valve before controller. With a non-zero
// stabilising mode and a zero valve location it starts with "10". A product that does not resolve
// adds nothing, so the text may be just the two digits.
QString CDS_SelDpC::GetDescription() const
{
    QString text = QLatin1String(m_iStabMode != 0 ? "1" : "0");
    text += QLatin1String(m_iMvLoc != 0 ? "1" : "0");
    if (const auto* valve = dynamic_cast<const CDB_KelProduct*>(GetIDPtr().MP))
        text += valve->GetProdImgID();
    if (const auto* dpc = dynamic_cast<const CDB_KelProduct*>(GetDpCIDPtr().MP))
        text += dpc->GetProdImgID();
    return text;
}

void CDS_SelDpC::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SelDpC*>(pTarget);
    if (!t)
        return;
    CDS_SelManBv::Copy(t);
    if (CopyStruct<SelDpC_struct>(*this, *t))
        t->Mark();
    // The controller ID is not part of SelDpC_struct, so it needs its own copy; its setter handles
    // the change mark.
    t->SetDpCID(m_DpCID);
}

void CDS_SelDpC::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CDS_SelManBv::Write(out);
    WriteBinString(out, m_DpCID);
    // The empty text keeps the field's place in the record. Read still expects it there and drops
    // whatever it holds.
    WriteBinString(out, QString()); // the description is built when asked for
    WriteDoubles(out, {m_dD1, m_dD2, m_dD3});
    out.WriteU8(m_ucS1);
    WriteDoubles(out, {m_dBranchDp, m_dD5, m_dCvKvs});
    out.WriteI32(m_iStabMode);
    out.WriteI32(m_iMvLoc);
    out.WriteU8(m_ucS2);
    out.WriteU8(m_ucS3);
    WriteDoubles(out, {m_dD8, m_dD6, m_dD9});
}

bool CDS_SelDpC::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version < 1 || version > kVersion)
        return RefuseVersion(in, version);
    if (!CDS_SelManBv::Read(in))
        return false;
    QString dpc, description;
    if (!ReadLimited(in, dpc, kBinIDCapacity))
        return false;
    if (version <= 2 && !SkipDroppedTexts(in))
        return false;
    SelDpC_struct r;
    // This field is not stored in the record. Without carrying the current value over, the struct
    // assignment at the end would overwrite it with the temporary's initial value.
    r.m_ucS0 = m_ucS0;
    if (!ReadLimited(in, description, kMaxDroppedText) || !ReadDoubles(in, {&r.m_dD1, &r.m_dD2, &r.m_dD3})
        || !in.ReadU8(r.m_ucS1) || !ReadDoubles(in, {&r.m_dBranchDp, &r.m_dD5, &r.m_dCvKvs}) || !in.ReadI32(r.m_iStabMode)
        || !in.ReadI32(r.m_iMvLoc) || !ReadBytes(in, {&r.m_ucS2, &r.m_ucS3}) || !ReadDoubles(in, {&r.m_dD8, &r.m_dD6}))
        return false;
    // Version 1 records end before this value, which then keeps the initial value from the struct.
    if (version >= 2 && !ReadBinDouble(in, r.m_dD9))
        return false;
    static_cast<SelDpC_struct&>(*this) = r;
    m_DpCID = dpc;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDS_DirectSel

CDS_DirectSel::CDS_DirectSel(CDataBase* pDB, const QString& ID) : CDS_SelThing(pDB, ID) {}

void CDS_DirectSel::SetArticle(const QString& ID, const QString& text)
{
    // Both texts are cut to the lengths Read accepts, so that a stored article can be loaded
    // again.
    Assign(m_ArticleID, ID.left(kMaxIDLength));
    Assign(m_ArticleText, text.left(kMaxArticleText));
}

void CDS_DirectSel::Copy(CData* pTarget) const
{
    // The base copy runs before this class's own cast, so a target that is another kind of older
    // selection still receives the common part.
    CDS_SelThing::Copy(pTarget);
    auto* t = dynamic_cast<CDS_DirectSel*>(pTarget);
    if (t && CopyStruct<DirectSel_struct>(*this, *t))
        t->Mark();
}

void CDS_DirectSel::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CDS_SelThing::Write(out);
    out.WriteU8(m_ucSwitch);
    WriteBinString(out, m_ArticleID);
    WriteBinString(out, m_ArticleText);
}

bool CDS_DirectSel::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version != kVersion)
        return RefuseVersion(in, version);
    DirectSel_struct r;
    if (!CDS_SelThing::Read(in) || !in.ReadU8(r.m_ucSwitch) || !ReadLimited(in, r.m_ArticleID, kMaxIDLength)
        || !ReadLimited(in, r.m_ArticleText, kMaxArticleText))
        return false;
    static_cast<DirectSel_struct&>(*this) = r;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDS_SelRadSet

CDS_SelRadSet::CDS_SelRadSet(CDataBase* pDB, const QString& ID) : CDS_SelHydroThing(pDB, ID) {}

IDPTR CDS_SelRadSet::GetSecondIDPtr() const { return FollowCatalogueID(m_SecondID); }

void CDS_SelRadSet::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SelRadSet*>(pTarget);
    if (!t)
        return;
    CDS_SelHydroThing::Copy(t);
    if (CopyStruct<RadSet_struct>(*this, *t))
        t->Mark();
    // As with the controller ID, the supply valve's ID lies outside the copied struct and is set
    // separately.
    t->SetSecondID(m_SecondID);
}

void CDS_SelRadSet::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CDS_SelHydroThing::Write(out);
    WriteBinString(out, m_SecondID);
    out.WriteU8(m_ucR1);
    out.WriteU8(m_ucR3);
    out.WriteU8(m_ucR4);
    out.WriteI32(m_iReturnMode);
    // The value numbered 13 stands before 10, 11 and 12 in the record. Read lists the fields in
    // the same sequence, and the two lists must change together.
    WriteDoubles(out, {m_dSupplyDp, m_dDpSel, m_dSetSetting, m_dV4, m_dV5, m_dV6, m_dV7, m_dV8, m_dV9, m_dV13,
                       m_dV10, m_dV11, m_dV12});
}

bool CDS_SelRadSet::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version < 1 || version > kVersion)
        return RefuseVersion(in, version);
    if (!CDS_SelHydroThing::Read(in))
        return false;
    QString second;
    if (!ReadLimited(in, second, kBinIDCapacity))
        return false;
    // Here only version 1 has the dropped texts, unlike CDS_SelThing and CDS_SelDpC, where version
    // 2 has them as well.
    if (version == 1 && !SkipDroppedTexts(in))
        return false;
    RadSet_struct r;
    if (!ReadBytes(in, {&r.m_ucR1, &r.m_ucR3, &r.m_ucR4}) || !in.ReadI32(r.m_iReturnMode)
        || !ReadDoubles(in, {&r.m_dSupplyDp, &r.m_dDpSel, &r.m_dSetSetting, &r.m_dV4, &r.m_dV5, &r.m_dV6, &r.m_dV7,
                             &r.m_dV8, &r.m_dV9, &r.m_dV13, &r.m_dV10, &r.m_dV11, &r.m_dV12}))
        return false;
    static_cast<RadSet_struct&>(*this) = r;
    m_SecondID = second;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CKelDatastruct

int CKelDatastruct::DeleteEmptyOldSelections()
{
    // A selection naming no product is empty; one naming a product the catalogue no longer has
    // stays, so that the user sees what was chosen.
    struct Rule {
        const char* table;
        bool (*empty)(const CData*);
    };
    // Each test casts to the older class first, so current selections in the same tables fail the
    // cast and stay. A controller record is judged by its controller alone: with an empty
    // controller ID it is deleted even if it names a valve.
    static const Rule rules[] = {
        {"REGVALV_TAB",
         [](const CData* p) {
             const auto* bv = dynamic_cast<const CDS_SelManBv*>(p);
             return bv && bv->GetProductID().isEmpty();
         }},
        {"DPCONTR_TAB",
         [](const CData* p) {
             const auto* dpc = dynamic_cast<const CDS_SelDpC*>(p);
             return dpc && dpc->GetDpCID().isEmpty();
         }},
        // An older radiator set is its supply valve.
        {"RADSET_TAB",
         [](const CData* p) {
             const auto* set = dynamic_cast<const CDS_SelRadSet*>(p);
             return set && set->GetSecondID().isEmpty();
         }},
    };
    int deleted = 0;
    for (const Rule& rule : rules) {
        CTable* table = GetTable(QString::fromLatin1(rule.table));
        if (!table)
            continue;
        // Collected before deleting, because removing a child during the index loop would shift
        // the following ones and skip some.
        std::vector<IDPTR> doomed;
        for (int i = 0; i < table->GetChildren().GetCount(); ++i) {
            CData* p = table->GetChildren().At(i);
            if (rule.empty(p))
                doomed.push_back(p->GetIDPtr());
        }
        for (IDPTR& ref : doomed) {
            table->Remove(ref);
            // Only deletions that succeed are counted, so the result can be lower than the number
            // of records taken out of the tables.
            if (DeleteObject(ref, true))
                ++deleted;
        }
    }
    return deleted;
}
