/*
 * Holds a print layout in two levels: the flags for single printable fields, and on top of them
 * the title, options, information flags, list parts and header and footer slots. Setters compare
 * before storing, so the database is marked modified only by a real change. Each level writes its
 * own version byte and nests the record of the level below, so the two versions advance
 * independently. Reading accepts every earlier version, fills a working copy, rearranges old flags
 * into today's numbering and then puts the copy in place.
 */
#include "catalogue/pagesetup.h"

#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"

#include <algorithm>
#include <cstring>

TV_IMPLEMENT_CLASS(CDB_PageField)
TV_IMPLEMENT_CLASS(CDB_PageSetup)

namespace {
// Raising this number needs a new entry in kStoredFlags, otherwise the new version's count is zero
// and no flags are read, and a new step in UpgradeFlags if the numbering changes.
constexpr quint8 kPageFieldVersion = 15;
constexpr quint8 kPageSetupVersion = 9;

// The flag bytes each record version of the page fields stored.
constexpr int kStoredFlags[kPageFieldVersion] = {59, 70, 75, 86, 87, 88, 90, 108, 125, 117, 118, 116, 123, 136, 146};

using Flags = quint8[PageField_struct::kFieldCount];

// The flags first..last go to dest onwards; the blocks may overlap.
void Move(Flags& f, int first, int last, int dest)
{
    // The range includes both ends, and a flag is one byte, so last - first + 1 is also the byte
    // count.
    std::memmove(f + dest, f + first, size_t(last - first + 1));
}

void Set(Flags& f, int first, int last)
{
    std::fill(f + first, f + last + 1, quint8(1));
}

// Moves the flags of an older record to their present places and switches the new ones on.
void UpgradeFlags(Flags& f, int version)
{
    // Steps run from oldest to newest, and each expects the numbering the previous one left, so
    // they must not be reordered. Flag 48 of a version 1 record goes to 59, 60, 62, 80, 97, 89,
    // 90, 88, 95, 108 and finally 118, which is epfARTICLE.
    if (version < 2) {
        Move(f, 48, 58, 59);
        Set(f, 48, 58);
    }
    if (version < 3)
        Set(f, 70, 72);
    if (version < 4)
        Set(f, 73, 85);
    if (version < 5)
        Set(f, 86, 86);
    if (version < 6) {
        Move(f, 20, 86, 21);
        Set(f, 20, 20);
    }
    // A move comes before its Set, because the Set overwrites the places the move has just
    // vacated: 43 to 87 shift up by two, then 43 and 44 are new.
    if (version < 7) {
        Move(f, 43, 87, 45);
        Set(f, 43, 44);
    }
    if (version < 8) {
        Move(f, 4, 89, 22);
        Set(f, 4, 21);
    }
    if (version < 9) {
        Move(f, 22, 107, 39);
        Set(f, 22, 38);
    }
    // This step shrinks the set from 125 flags to 117: the old 4 to 11 are overwritten and nothing
    // new is switched on.
    if (version < 10)
        Move(f, 12, 124, 4);
    if (version < 11) {
        Move(f, 7, 116, 8);
        Set(f, 7, 7);
    }
    // Each of the three moves works on positions left by the one before. Whatever then sits in 15
    // to 29, the epfORVATO and epfDROMEL groups, is replaced by 1.
    if (version < 12) {
        Move(f, 26, 117, 23);
        Move(f, 19, 114, 18);
        Move(f, 22, 109, 24);
        Set(f, 15, 29);
    }
    if (version < 13) {
        Move(f, 30, 115, 37);
        Set(f, 30, 36);
    }
    if (version < 14) {
        Move(f, 63, 122, 76);
        Set(f, 63, 75);
    }
    // A version 14 record has 136 flags; shifting 76 to 135 up by ten fills the array to 145, its
    // last index.
    if (version < 15) {
        Move(f, 76, 135, 86);
        Set(f, 76, 85);
    }
}

template <class T, class U>
bool Assign(T& target, const U& value)
{
    // The result tells the caller whether anything changed, which decides if the database gets
    // marked.
    if (target == value)
        return false;
    target = value;
    return true;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CDB_PageField

CDB_PageField::CDB_PageField(CDataBase* pDB, const QString& ID) : CDB_String(pDB, ID) { SetPreset(1); }

void CDB_PageField::MarkModified()
{
    // An entry may exist without a database; then there is nothing to mark.
    if (GetDB())
        GetDB()->Modified();
}

bool CDB_PageField::GetField(PageField_enum field) const
{
    return field >= 0 && field < kFieldCount && m_arFields[field] != 0;
}

bool CDB_PageField::IsSame(const CDB_PageField* pOther) const
{
    return pOther && std::equal(std::begin(m_arFields), std::end(m_arFields), std::begin(pOther->m_arFields));
}

void CDB_PageField::SetPreset(int preset)
{
    const bool on = preset >= 1 && preset <= 4;
    // The presets are defined by what they leave out, so all flags go on first and the lists below
    // clear the exceptions.
    std::fill(std::begin(m_arFields), std::end(m_arFields), quint8(on ? 1 : 0));
    auto off = [this](std::initializer_list<int> fields) {
        for (int f : fields)
            m_arFields[f] = 0;
    };
    switch (preset) {
    case 1:
    case 2:
        off({epfNONE});
        break;
    case 3:
        off({epfNONE, epfWATERINFO, epfORVATOINFOPRODUCTWEIGHT, epfORVATOINFOPRODUCTMAXWEIGHT, epfPIPEWATERU,
             epfPIPEDP});
        break;
    case 4:
        off({epfWATERINFO, epfBVTECHINFOSETTING, epfDPCTECHINFOSETTING, epfPIPEWATERU, epfPIPEDP, epfREMARK,
             epfDPCTECHINFODPMIN, epfDSTECHINFO, epfPDTECHINFO});
        break;
    default:
        break;
    }
    MarkModified();
}

void CDB_PageField::Write(CBinOStream& out) const
{
    // The order of bytes here is the record format: version, text record, then one byte per flag.
    // Read must follow it exactly.
    out.WriteU8(kPageFieldVersion);
    CDB_String::Write(out);
    for (quint8 f : m_arFields)
        out.WriteU8(f);
}

bool CDB_PageField::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kPageFieldVersion || !CDB_String::Read(in))
        return false;
    Flags flags;
    std::copy(std::begin(m_arFields), std::end(m_arFields), std::begin(flags));
    // Versions count from 1 and the table from 0. A version 2 record takes entry 1, so 70 flags
    // are read.
    const int stored = kStoredFlags[version - 1];
    for (int i = 0; i < stored; ++i)
        in.ReadU8(flags[i]);
    // Results of the single reads are ignored above, so this one check catches a record that ends
    // early, before the entry's own flags are touched.
    if (!in.Good())
        return false;
    UpgradeFlags(flags, version);
    std::copy(std::begin(flags), std::end(flags), std::begin(m_arFields));
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDB_PageSetup

void CDB_PageSetup::SetTitle(const QString& title)
{
    // The title is cut to 39 characters before the comparison, so a longer title with the same
    // beginning counts as no change.
    if (Assign(m_Title, title.left(kMaxTitle)))
        MarkModified();
}

void CDB_PageSetup::SetOption(int index, int value)
{
    // The range check must stand before Assign, which both accesses the element and stores into
    // it.
    if (index >= 0 && index < kOptionCount && Assign(m_arOptions[index], value))
        MarkModified();
}

void CDB_PageSetup::SetLogo(bool flag)
{
    if (Assign(m_bLogo, quint8(flag ? 1 : 0)))
        MarkModified();
}

void CDB_PageSetup::SetFirstPageLogo(bool flag)
{
    if (Assign(m_bFirstPageLogo, quint8(flag ? 1 : 0)))
        MarkModified();
}

void CDB_PageSetup::SetFirstPageDifferent(bool flag)
{
    // Clearing the flag is a change like any other: the saved layout must follow it.
    if (Assign(m_bFirstPageDifferent, quint8(flag ? 1 : 0)))
        MarkModified();
}

void CDB_PageSetup::SetMargin(int index, double value)
{
    if (ValidSlot(index) && Assign(m_arSlots[index].m_dMargin, value))
        MarkModified();
}

void CDB_PageSetup::SetText(int index, const QString& text)
{
    if (ValidSlot(index) && Assign(m_arSlots[index].m_Text, text.left(PageSlot_struct::kMaxText)))
        MarkModified();
}

void CDB_PageSetup::SetFont(int index, const LogFont_struct& font)
{
    LogFont_struct stored = font;
    // The face name goes through SetFaceName first, so the comparison below sees the font in the
    // form that would be stored.
    stored.SetFaceName(font.lfFaceName);
    if (ValidSlot(index) && Assign(m_arSlots[index].m_Font, stored))
        MarkModified();
}

void CDB_PageSetup::SetAlignment(int index, int code)
{
    if (ValidSlot(index) && Assign(m_arSlots[index].m_iAlignment, code))
        MarkModified();
}

void CDB_PageSetup::SetFontColor(int index, int color)
{
    if (ValidSlot(index) && Assign(m_arSlots[index].m_iColor, color))
        MarkModified();
}

void CDB_PageSetup::SetInfoShown(int index, bool flag)
{
    if (index >= 0 && index < kInfoCount && Assign(m_arInfo[index], quint8(flag ? 1 : 0)))
        MarkModified();
}

int CDB_PageSetup::GetOption(int index) const
{
    return index >= 0 && index < kOptionCount ? m_arOptions[index] : 0;
}

bool CDB_PageSetup::IsInfoShown(int index) const
{
    return index >= 0 && index < kInfoCount && m_arInfo[index] != 0;
}

double CDB_PageSetup::GetMargin(int index) const { return ValidSlot(index) ? m_arSlots[index].m_dMargin : 0.0; }

QString CDB_PageSetup::GetText(int index) const { return ValidSlot(index) ? m_arSlots[index].m_Text : QString(); }

LogFont_struct CDB_PageSetup::GetFont(int index) const
{
    return ValidSlot(index) ? m_arSlots[index].m_Font : LogFont_struct();
}

int CDB_PageSetup::GetAlignment(int index) const { return ValidSlot(index) ? m_arSlots[index].m_iAlignment : 0; }

int CDB_PageSetup::GetFontColor(int index) const { return ValidSlot(index) ? m_arSlots[index].m_iColor : 0; }

bool CDB_PageSetup::IsFieldShown(int index) const
{
    // The index is a part number of m_arParts, not a PageField_enum value.
    if (index < 0 || index >= kPartCount)
        return false;
    const CAppServices& app = AppServices();
    // Only a switch value of exactly 1 counts as on.
    auto on = [&](ProductCategory c) { return app.GetProductCategorySwitch(c) == 1; };
    bool offered = true;
    switch (index) {
    case 0:
        offered = on(ProductCategory::AirVentSeparator);
        break;
    case 1:
        offered = on(ProductCategory::PressureMaintenance);
        break;
    case 3:
        offered = on(ProductCategory::DpController);
        break;
    case 4:
    case 6:
        offered = on(ProductCategory::DpcBcv);
        break;
    case 5:
        offered = on(ProductCategory::ControlValve) || on(ProductCategory::Picv);
        break;
    case 7:
        offered = on(ProductCategory::Trv);
        break;
    case 8:
        offered = on(ProductCategory::Hub);
        break;
    // Part 2 and parts 9 to 13 depend on no product category, so their stored flag alone decides.
    default:
        break;
    }
    // The stored flag is left as it is when a family is not offered, so the user's choice returns
    // once the category is switched on again.
    return offered && m_arParts[index] != 0;
}

void CDB_PageSetup::CopyTo(CDB_PageSetup* pTarget) const
{
    if (!pTarget)
        return;
    // SetTitle marks the target's database itself, so its result need not enter the changed flag.
    pTarget->SetTitle(m_Title);
    bool changed = false;
    // The |= operator always evaluates its right side. Written with ||, the first difference would
    // stop all later values from being copied.
    changed |= Assign(pTarget->m_bFirstPageDifferent, m_bFirstPageDifferent);
    changed |= Assign(pTarget->m_bLogo, m_bLogo);
    changed |= Assign(pTarget->m_bFirstPageLogo, m_bFirstPageLogo);
    if (!pTarget->IsSame(this)) {
        std::copy(std::begin(m_arFields), std::end(m_arFields), std::begin(pTarget->m_arFields));
        changed = true;
    }
    for (int i = 0; i < kInfoCount; ++i)
        changed |= Assign(pTarget->m_arInfo[i], m_arInfo[i]);
    for (int i = 0; i < kPartCount; ++i)
        changed |= Assign(pTarget->m_arParts[i], m_arParts[i]);
    for (int i = 0; i < kOptionCount; ++i)
        changed |= Assign(pTarget->m_arOptions[i], m_arOptions[i]);
    for (int i = 0; i < kSlotCount; ++i)
        changed |= Assign(pTarget->m_arSlots[i], m_arSlots[i]);
    if (changed)
        pTarget->MarkModified();
}

void CDB_PageSetup::Write(CBinOStream& out) const
{
    out.WriteU8(kPageSetupVersion);
    CDB_PageField::Write(out);
    WriteBinString(out, m_Title);
    for (qint32 o : m_arOptions)
        out.WriteI32(o);
    out.WriteU8(m_bLogo);
    out.WriteU8(m_bFirstPageLogo);
    out.WriteU8(m_bFirstPageDifferent);
    for (quint8 f : m_arInfo)
        out.WriteU8(f);
    // The number of parts is stored ahead of them, so a reader can step over parts it has no place
    // for.
    out.WriteI32(kPartCount);
    for (quint8 f : m_arParts)
        out.WriteU8(f);
    for (const PageSlot_struct& slot : m_arSlots) {
        WriteBinDouble(out, slot.m_dMargin);
        WriteBinString(out, slot.m_Text);
        slot.m_Font.Write(out);
        out.WriteI32(slot.m_iAlignment);
        out.WriteI32(slot.m_iColor);
    }
}

bool CDB_PageSetup::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kPageSetupVersion || !CDB_PageField::Read(in))
        return false;
    // Everything below goes into this copy, so a failure leaves the page setup as it was. The page
    // fields read just above are already in place by then.
    PageSetup_struct s = *this;
    if (!ReadBinString(in, s.m_Title, kMaxTitle))
        return false;
    for (qint32& o : s.m_arOptions)
        in.ReadI32(o);
    in.ReadU8(s.m_bLogo);
    in.ReadU8(s.m_bFirstPageLogo);
    in.ReadU8(s.m_bFirstPageDifferent);
    for (int i = 0; i < kInfoCount - 1; ++i)
        in.ReadU8(s.m_arInfo[i]);
    if (version > 2)
        in.ReadU8(s.m_arInfo[kInfoCount - 1]);
    else
        s.m_arInfo[kInfoCount - 1] = 1; // older records printed project information always
    if (!in.Good())
        return false;

    // The part bytes as stored, into a buffer that starts all true; more than 14 are dropped.
    quint8 b[kPartCount];
    std::fill(std::begin(b), std::end(b), quint8(1));
    qint32 count = 0;
    if (version == 1)
        count = 5;
    else if (version <= 3)
        count = 6;
    else if (!in.ReadI32(count) || count < 0 || count > in.Remaining())
        return false;
    int stored = 0;
    for (qint32 i = 0; i < count; ++i) {
        quint8 v = 0;
        if (!in.ReadU8(v))
            return false;
        // Version 4 held a sixth part byte that no later version knows.
        if (version == 4 && i == 5)
            continue;
        // Surplus bytes are still read, because the slots follow directly and would otherwise
        // start at the wrong place.
        if (stored < kPartCount)
            b[stored++] = v;
    }
    quint8* P = s.m_arParts;
    switch (version) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        // A version 1 record fills only b[0] to b[4], so parts 9 to 12 take the preset 1. Parts 4
        // and 6 have no stored byte and keep the value the copy began with.
        P[0] = P[1] = 1;
        P[2] = b[0];
        P[3] = b[1];
        P[5] = b[3];
        P[7] = b[2];
        P[8] = b[4];
        P[9] = b[5];
        P[10] = b[6];
        P[11] = b[8];
        P[12] = b[7];
        P[13] = 1;
        break;
    case 6:
        // The bytes b[0], b[4] and b[6] have no counterpart among today's parts and are ignored.
        P[0] = P[1] = 1;
        P[2] = b[1];
        P[3] = b[2];
        P[5] = b[3];
        P[7] = b[5];
        P[8] = b[7];
        P[9] = b[8];
        P[10] = b[9];
        P[11] = b[10];
        P[12] = b[11];
        P[13] = 1;
        break;
    case 7:
        // Part 4 has no byte in this version, so from b[4] on the bytes sit one place or more off;
        // b[6] is not used.
        std::copy(b, b + 4, P);
        P[4] = 1;
        P[5] = b[4];
        P[7] = b[5];
        std::copy(b + 7, b + 13, P + 8);
        break;
    case 8:
        // Only part 6 is missing here: b[6] belongs to part 7, and b[7] to b[12] go to parts 8 to
        // 13.
        std::copy(b, b + 6, P);
        P[6] = 1;
        P[7] = b[6];
        std::copy(b + 7, b + 13, P + 8);
        break;
    default:
        std::copy(b, b + kPartCount, P);
        break;
    }

    for (PageSlot_struct& slot : s.m_arSlots) {
        // The operands run from left to right in the order Write stored them, and the first
        // failure ends the read.
        if (!ReadBinDouble(in, slot.m_dMargin) || !ReadBinString(in, slot.m_Text, PageSlot_struct::kMaxText) ||
            !slot.m_Font.Read(in) || !in.ReadI32(slot.m_iAlignment) || !in.ReadI32(slot.m_iColor))
            return false;
    }
    // The cast limits the assignment to the page setup values; the text and the page fields are
    // not touched.
    static_cast<PageSetup_struct&>(*this) = s;
    return true;
}
