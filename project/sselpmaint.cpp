/*
 * Keeps a pressure-maintenance selection: product references with their counts and accessory
 * lists, the user's input and the selection information, and picks from the references the one
 * product that stands for the record in sorting. The input object comes from a factory that must
 * be installed before a record is constructed, since a record asks for it once; without it Write
 * marks the stream failed and Read refuses. Products and Lists give Reset and Copy numbered access
 * to the members, while Write and Read name them in file order.
 */
#include "project/sselpmaint.h"

#include "catalogue/dromel.h"
#include "catalogue/product.h"
#include "catalogue/vessel.h"
#include "core/binstream.h"
#include "project/selref.h"

TV_IMPLEMENT_CLASS(CDS_SSelPMaint)

namespace {
PMInputUserFactory g_PMInputUserFactory = nullptr;
} // namespace

void SetPMInputUserFactory(PMInputUserFactory factory) { g_PMInputUserFactory = factory; }

std::unique_ptr<IPMInputUser> CreatePMInputUser() { return g_PMInputUserFactory ? g_PMInputUserFactory() : nullptr; }

CDS_SSelPMaint::CDS_SSelPMaint(CDataBase* pDB, const QString& ID)
    : CData(pDB, ID), m_pInputUser(CreatePMInputUser()), m_pSelectedInfos(std::make_unique<CSelectedInfos>(this))
{
}

CDS_SSelPMaint::~CDS_SSelPMaint() = default;

IDPTR CDS_SSelPMaint::GetIDPtr(const IDPTR& member) const { return selref::Get(member); }

void CDS_SSelPMaint::SetIDPtr(IDPTR& member, const IDPTR& value) { selref::Set(*this, member, value); }

// The array is local but its entries point at members, so the result outlives the call. The index
// is not checked: callers stay within 0 to 8, and a tenth reference needs the loops in Reset and
// Copy raised as well. This order is not the file's, where the make-up set comes last.
IDPTR* CDS_SSelPMaint::Products(int i)
{
    IDPTR* products[] = {&m_VesselIDPtr,       &m_DromelIDPtr,          &m_IntermVesselIDPtr,
                         &m_SecondaryVesselIDPtr, &m_AdditionalProductIDPtr, &m_WaterMakeUpIDPtr,
                         &m_WaterMakeUpSetIDPtr, &m_DegasserIDPtr,        &m_RefillIDPtr};
    return products[i];
}

// Valid for 0 to 5. Three references have no list, so an index here does not match the same index
// in Products: 2 is the additional product here and m_IntermVesselIDPtr there.
CAccessoryList* CDS_SSelPMaint::Lists(int i)
{
    CAccessoryList* lists[] = {&m_VesselAccessoryList,   &m_DromelAccessoryList,   &m_AdditionalProductAccessoryList,
                               &m_WaterMakeUpAccessoryList, &m_DegasserAccessoryList, &m_RefillAccessoryList};
    return lists[i];
}

// m_pInputUser and m_pSelectedInfos are left as they are, so the user's input survives a reset of
// the products.
void CDS_SSelPMaint::Reset()
{
    m_bDirectSel = false;
    m_iPMType = eNone;
    for (int i = 0; i < 9; ++i)
        Products(i)->Clear();
    for (int i = 0; i < 6; ++i)
        Lists(i)->Remove(-1);
    m_uVesselNumber = m_uDromelNumber = m_uSecondaryVesselNumber = m_uAdditionalProductNumber = 0;
    m_uWaterMakeUpNumber = m_uDegasserNumber = m_uRefillNumber = 0;
    m_dVesselInitPressureMinWR = m_dVesselInitPressureActualWR = m_dVesselActualWaterReserve = 0;
}

CDB_Product* CDS_SSelPMaint::GetMainProduct() const
{
    auto product = [this](const IDPTR& ref) { return dynamic_cast<CDB_Product*>(GetIDPtr(ref).MP); };
    // A direct selection ignores m_iPMType and takes the first reference that resolves to a
    // CDB_Product, so the order of this list is a ranking: with a secondary vessel and a dromel
    // both set, the vessel is returned.
    if (m_bDirectSel) {
        for (const IDPTR* ref : {&m_VesselIDPtr, &m_SecondaryVesselIDPtr, &m_AdditionalProductIDPtr, &m_DromelIDPtr,
                                 &m_WaterMakeUpIDPtr, &m_DegasserIDPtr, &m_RefillIDPtr})
            if (CDB_Product* p = product(*ref))
                return p;
        return nullptr;
    }
    switch (m_iPMType) {
    case eExpansionVessel:
        return product(m_VesselIDPtr);
    case eCompressor:
    case ePump:
        return product(m_DromelIDPtr);
    case eNoPressurisation:
        if (CDB_Product* p = product(m_WaterMakeUpIDPtr))
            return p;
        return product(m_DegasserIDPtr);
    default:
        return nullptr;
    }
}

void CDS_SSelPMaint::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SSelPMaint*>(pTarget);
    if (!t)
        return;
    CData::Copy(t);
    t->m_bDirectSel = m_bDirectSel;
    t->m_iPMType = m_iPMType;
    // One side may lack an input object if the factory was installed between the two
    // constructions; the target's input then stays as it was.
    if (m_pInputUser && t->m_pInputUser)
        t->m_pInputUser->CopyFrom(*m_pInputUser);
    m_pSelectedInfos->CopyTo(*t->m_pSelectedInfos);
    auto* self = const_cast<CDS_SSelPMaint*>(this);
    for (int i = 0; i < 9; ++i)
        t->SetIDPtr(*t->Products(i), *self->Products(i));
    t->m_uVesselNumber = m_uVesselNumber;
    t->m_dVesselInitPressureMinWR = m_dVesselInitPressureMinWR;
    t->m_dVesselInitPressureActualWR = m_dVesselInitPressureActualWR;
    t->m_dVesselActualWaterReserve = m_dVesselActualWaterReserve;
    t->m_uDromelNumber = m_uDromelNumber;
    t->m_uSecondaryVesselNumber = m_uSecondaryVesselNumber;
    t->m_uAdditionalProductNumber = m_uAdditionalProductNumber;
    t->m_uWaterMakeUpNumber = m_uWaterMakeUpNumber;
    t->m_uDegasserNumber = m_uDegasserNumber;
    t->m_uRefillNumber = m_uRefillNumber;
    for (int i = 0; i < 6; ++i) {
        t->Lists(i)->Remove(-1);
        self->Lists(i)->CopyTo(*t->Lists(i));
    }
}

int CDS_SSelPMaint::Compare(const CData* pOther, int key) const
{
    if (!pOther)
        return 0;
    const auto* other = dynamic_cast<const CDS_SSelPMaint*>(pOther);
    if (!other || (key != 39 && key != 40 && key != 118))
        return CData::Compare(pOther, key);
    // Both main products are read as this record's kind: vessels for type 0, else units.
    const bool vessels = m_iPMType == eExpansionVessel;
    // A main product that is not of the wanted class becomes null and the pair compares as 0. This
    // check also makes the static_casts in height valid.
    auto asKind = [vessels](CDB_Product* p) -> CDB_Product* {
        return vessels ? static_cast<CDB_Product*>(dynamic_cast<CDB_Vessel*>(p)) : dynamic_cast<CDB_Dromel*>(p);
    };
    const CDB_Product* a = asKind(GetMainProduct());
    const CDB_Product* b = asKind(other->GetMainProduct());
    if (!a || !b)
        return 0;
    auto height = [vessels](const CDB_Product* p) {
        return vessels ? static_cast<const CDB_Vessel*>(p)->m_dHeight : static_cast<const CDB_Dromel*>(p)->m_dHeight;
    };
    return selref::CompareProductKey(key, *a, *b, height(a), height(b));
}

// A null pCount or pList leaves that part out with no mark in the stream, so ReadProduct has to be
// called with nulls in the same places.
void CDS_SSelPMaint::WriteProduct(CBinOStream& out, const IDPTR& ref, const quint16* pCount, const CAccessoryList* pList) const
{
    WriteBinString(out, ref.ID);
    if (pCount)
        out.WriteU16(*pCount);
    if (pList)
        pList->Write(out);
}

void CDS_SSelPMaint::Write(CBinOStream& out) const
{
    if (!m_pInputUser) { // the input's record cannot be written: keep the previous file
        out.SetFail();
        return;
    }
    out.WriteU8(kVersion);
    CData::Write(out);
    out.WriteU8(m_bDirectSel ? 1 : 0);
    m_pInputUser->Write(out);
    m_pSelectedInfos->Write(out);
    out.WriteI32(m_iPMType);
    // The vessel's list is passed as null because three doubles stand between its count and its
    // list in the file; the list is written on its own after them.
    WriteProduct(out, m_VesselIDPtr, &m_uVesselNumber, nullptr);
    out.WriteDouble(m_dVesselInitPressureMinWR);
    out.WriteDouble(m_dVesselInitPressureActualWR);
    out.WriteDouble(m_dVesselActualWaterReserve);
    m_VesselAccessoryList.Write(out);
    WriteProduct(out, m_DromelIDPtr, &m_uDromelNumber, &m_DromelAccessoryList);
    WriteProduct(out, m_IntermVesselIDPtr, nullptr, nullptr);
    WriteProduct(out, m_SecondaryVesselIDPtr, &m_uSecondaryVesselNumber, nullptr);
    WriteProduct(out, m_AdditionalProductIDPtr, &m_uAdditionalProductNumber, &m_AdditionalProductAccessoryList);
    WriteProduct(out, m_WaterMakeUpIDPtr, &m_uWaterMakeUpNumber, &m_WaterMakeUpAccessoryList);
    WriteProduct(out, m_DegasserIDPtr, &m_uDegasserNumber, &m_DegasserAccessoryList);
    WriteProduct(out, m_RefillIDPtr, &m_uRefillNumber, &m_RefillAccessoryList);
    WriteBinString(out, m_WaterMakeUpSetIDPtr.ID);
}

bool CDS_SSelPMaint::ReadProduct(CBinIStream& in, IDPTR& ref, quint16* pCount, CAccessoryList* pList)
{
    if (!selref::ReadID(in, *this, ref))
        return false;
    if (pCount && !in.ReadU16(*pCount))
        return false;
    return !pList || pList->Read(in, true) || selref::RefusePart(in, *this, "an accessory list");
}

bool CDS_SSelPMaint::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version < 1 || version > kVersion)
        return selref::RefuseVersion(in, *this, version);
    // The input object reads its own part, and the selection information and products lie behind
    // it, so without one they could not be reached.
    if (!m_pInputUser)
        return selref::RefusePart(in, *this, "the pressure-maintenance input (no input model is installed)");
    quint8 direct = 0;
    if (!CData::Read(in) || !in.ReadU8(direct))
        return false;
    m_bDirectSel = direct != 0;
    if (!m_pInputUser->Read(in))
        return selref::RefusePart(in, *this, "the pressure-maintenance input");
    if (!m_pSelectedInfos->Read(in))
        return selref::RefusePart(in, *this, "the selection information");
    // The input's part comes before the information in the file, so the stored fluid is known only
    // now and is handed over after both have been read.
    m_pInputUser->SetFluid(m_pSelectedInfos->GetWC());
    qint32 type = 0;
    double initMinWR = 0, initActualWR = 0, actualWR = 0;
    // ReadProduct fills the members directly, so a false result from here on can leave a record
    // with some products from the file and others from before.
    if (!in.ReadI32(type) || !ReadProduct(in, m_VesselIDPtr, &m_uVesselNumber, nullptr) || !in.ReadDouble(initMinWR)
        || !in.ReadDouble(initActualWR) || !in.ReadDouble(actualWR))
        return false;
    m_iPMType = type;
    m_dVesselInitPressureMinWR = initMinWR;
    m_dVesselInitPressureActualWR = initActualWR;
    m_dVesselActualWaterReserve = actualWR;
    if (!m_VesselAccessoryList.Read(in, true))
        return selref::RefusePart(in, *this, "an accessory list");
    if (!ReadProduct(in, m_DromelIDPtr, &m_uDromelNumber, &m_DromelAccessoryList) || !ReadProduct(in, m_IntermVesselIDPtr, nullptr, nullptr)
        || !ReadProduct(in, m_SecondaryVesselIDPtr, &m_uSecondaryVesselNumber, nullptr)
        || !ReadProduct(in, m_AdditionalProductIDPtr, &m_uAdditionalProductNumber, &m_AdditionalProductAccessoryList)
        || !ReadProduct(in, m_WaterMakeUpIDPtr, &m_uWaterMakeUpNumber, &m_WaterMakeUpAccessoryList)
        || !ReadProduct(in, m_DegasserIDPtr, &m_uDegasserNumber, &m_DegasserAccessoryList))
        return false;
    // Versions 1 and 2 end after the degasser. The refill reference, count and list and the
    // make-up set then keep what they held before the call.
    if (version < 3)
        return true;
    return ReadProduct(in, m_RefillIDPtr, &m_uRefillNumber, &m_RefillAccessoryList) && ReadProduct(in, m_WaterMakeUpSetIDPtr, nullptr, nullptr);
}
