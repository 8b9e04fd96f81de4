// The control valve's record: accessors, user filters, the binary record inside the module's,
// the copy, the exchange with the instrument's record and the debug dump.
#include "network/components/cv.h"

#include "network/module/fastcast.h"

#include "catalogue/controlvalve.h"
#include "catalogue/multistring.h"
#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/binstream.h"

#include <cmath>
#include <type_traits>
#include "core/database.h"
#include "core/numformat.h"
#include "core/textwriter.h"
#include "core/units.h"
#include "network/compute/sizinghelpers.h"
#include "network/module/hydromodx.h"

namespace {
using sizing::AsStringID;
using sizing::IDOf;

// An object of exactly the class, else null.
CDB_StringID* OfClass(CData* pObj, const char* className)
{
    return pObj && pObj->IsClass(QLatin1String(className)) ? network_cast::FastCast<CDB_StringID>(pObj) : nullptr;
}

// The catalogue object of an ID; the empty reference for an empty or unknown ID.
IDPTR Lookup(const QString& ID)
{
    // An empty ID or a missing catalogue gives the empty reference, so callers can test MP without
    // asking first whether the catalogue is open.
    CDataBase* db = GetCatalogueDatabase();
    return ID.isEmpty() || !db ? _NULL_IDPTR : db->Get(ID);
}

// A reference already resolved is taken as it is: the valve's getters run in every sizing step
// and a lookup by ID each time would dominate the computation.
IDPTR Resolved(const IDPTR& ref)
{
    // Three cases: no ID gives the empty reference, an object already attached is returned without
    // a lookup, and a bare ID is followed in the reference's own database, or in the catalogue
    // when it names none.
    if (ref.ID.isEmpty())
        return _NULL_IDPTR;
    if (ref.MP)
        return ref;
    return FollowRef(ref.ID, ref.DB ? ref.DB : GetCatalogueDatabase());
}

// Every ID stored takes at least its int32 count.
bool CountFits(const CBinIStream& in, qint32 count) { return count >= 0 && qint64(count) * 4 <= in.Remaining(); }

bool ReadIDList(CBinIStream& in, std::vector<QString>& out)
{
    qint32 count = 0;
    // The count is checked against the bytes left before the loop starts: a count of 3 needs at
    // least 12 bytes, so a damaged count ends here instead of driving a huge loop.
    if (!in.ReadI32(count) || !CountFits(in, count))
        return false;
    out.clear();
    for (qint32 i = 0; i < count; ++i) {
        QString ID;
        // On a failure halfway the list keeps the strings read so far. Both readers of the valve
        // read into locals and drop them on false.
        if (!ReadBinString(in, ID, kBinIDCapacity))
            return false;
        out.push_back(ID);
    }
    return true;
}

// Only IDs that still name a catalogue object are kept.
std::vector<IDPTR> ResolveAll(const std::vector<QString>& IDs)
{
    std::vector<IDPTR> out;
    for (const QString& ID : IDs) {
        // The order of the list is kept, but an ID the catalogue no longer knows is left out, so
        // the result can be shorter than the input and later entries move up.
        const IDPTR ref = Lookup(ID);
        if (ref.MP)
            out.push_back(ref);
    }
    return out;
}

void WriteIDList(CBinOStream& out, const std::vector<IDPTR>& list)
{
    // Count first, then the IDs, the layout ReadIDList takes back. The IDs alone are written; the
    // objects are looked up again on reading.
    out.WriteI32(qint32(list.size()));
    for (const IDPTR& ref : list)
        WriteBinString(out, ref.ID);
}

// The actuator block's strings: int32 n, then n + 1 UTF-16 units with the terminating zero
// (nothing for n = 0).
void WriteBlockString(CBinOStream& out, const QString& text)
{
    // For "AB" this writes the length 2, then the units A, B and 0: 4 + 6 = 10 bytes. An empty
    // string is just the four bytes of its zero length, and ReadBlockString relies on that.
    out.WriteI32(qint32(text.size()));
    if (text.isEmpty())
        return;
    out.WriteUtf16(text);
    out.WriteU16(0);
}

bool ReadBlockString(CBinIStream& in, QString& text)
{
    qint32 n = 0;
    if (!in.ReadI32(n) || n < 0)
        return false;
    text.clear();
    if (n == 0)
        return true;
    if (qint64(n + 1) * 2 > in.Remaining())
        return false;
    // The terminating zero is consumed so that the next field starts at the right place; its value
    // is not examined.
    quint16 zero = 0;
    return in.ReadChars(text, n) && in.ReadU16(zero);
}

bool ReadBlockList(CBinIStream& in, std::vector<QString>& out)
{
    qint32 count = 0;
    // The same bound as in ReadIDList holds here, because each block string takes at least the
    // four bytes of its length even when it is empty.
    if (!in.ReadI32(count) || !CountFits(in, count))
        return false;
    out.clear();
    for (qint32 i = 0; i < count; ++i) {
        QString ID;
        if (!ReadBlockString(in, ID))
            return false;
        out.push_back(ID);
    }
    return true;
}

// Half up at the given number of decimals.
double RoundHalfUp(double v, int decimals)
{
    // 0.575 at 2 decimals: f is 100, the product lies a hair below 57.5, adding 0.5 and the offset
    // brings it just above 58, and floor gives 58, hence 0.58.
    const double f = std::pow(10.0, decimals);
    // The small offset keeps a decimal half such as 0.575 (stored a hair below) rounding up.
    return std::floor(v * f + 0.5 + 1e-9) / f;
}
} // namespace

// Without a catalogue, or without that entry in it, m_pRHSerie stays null, so its users have to
// test it as DropData does.
CDS_HydroMod::CCv::CCv(CDS_HydroMod* pParent, int locationCode) : CBase(pParent, eCV), m_CvLocation(locationCode)
{
    if (CDataBase* db = GetCatalogueDatabase())
        m_pRHSerie = network_cast::FastCast<CDB_MultiString>(db->Get(QStringLiteral("REYNARD_SERIES")).MP);
}

// The catalogue objects behind the raw pointers are not owned by the valve, so nothing is deleted
// here.
CDS_HydroMod::CCv::~CCv() = default;

// The modified state lives in the parent's database, not in the valve, which is why this can be
// const. A valve without a parent, or whose parent has no database, changes silently.
void CDS_HydroMod::CCv::MarkModified() const
{
    if (m_pParent && m_pParent->GetDB())
        m_pParent->GetDB()->Modified();
}

void CDS_HydroMod::CCv::Notify(ChangeEvent event)
{
    if (m_pParent)
        m_pParent->OnComponentChanged(event, this);
}

// Null when the valve has no product or the reference does not resolve, so each caller tests the
// result.
CDB_KelProduct* CDS_HydroMod::CCv::Product() const { return network_cast::FastCast<CDB_KelProduct>(GetCvIDPtr().MP); }

// These getters return copies and do not write the resolved object back: a reference stored with
// its ID alone is followed again on every call. That is why the setters below store the resolved
// form.
IDPTR CDS_HydroMod::CCv::GetCvIDPtr() const { return Resolved(m_IDPtr); }
IDPTR CDS_HydroMod::CCv::GetBestCvIDPtr() const { return Resolved(m_IDPtrBestCV); }
IDPTR CDS_HydroMod::CCv::GetDiversityIDPtr() const { return Resolved(m_DiversityIDPtr); }
IDPTR CDS_HydroMod::CCv::GetActrIDPtr() const { return Resolved(m_ActrIDPtr); }
IDPTR CDS_HydroMod::CCv::GetAdapterIDPtr() const { return Resolved(m_AdapterIDPtr); }
IDPTR CDS_HydroMod::CCv::GetActrPowerSupplyIDPtr() const { return Resolved(m_ActrPowerSupplyIDPtr); }
IDPTR CDS_HydroMod::CCv::GetActrInputSignalIDPtr() const { return Resolved(m_ActrInputSignalIDPtr); }

// The ID is stored first, because the module is then handed the product as GetCvIDPtr resolves it
// from the new value. An empty ID empties the product without calling OnHubValveProduct.
void CDS_HydroMod::CCv::SetCvIDPtr(const IDPTR& ref)
{
    SetIDPtr(ref.ID);
    m_bSetAccessoriesKept = false;
    if (m_pParent && !ref.ID.isEmpty())
        m_pParent->OnHubValveProduct(eCV, GetCvIDPtr());
}

// The best product goes together with the product, so IsBestCv matches nothing until a new one is
// set.
void CDS_HydroMod::CCv::ClearProduct()
{
    SetIDPtr(QString());
    m_IDPtrBestCV.Clear();
    m_bSetAccessoriesKept = false;
}

void CDS_HydroMod::CCv::SetActrIDPtr(const IDPTR& ref)
{
    // The comparison is by ID and comes before the assignment, since afterwards the two would be
    // equal and a change would go unmarked.
    if (ref.ID != m_ActrIDPtr.ID)
        MarkModified();
    m_ActrIDPtr = Resolved(ref);
    // The set accessories depend on the actuator, so they go stale here, even when the same
    // actuator is set again. The adapter, power supply and input signal setters leave them alone.
    m_bSetAccessoriesKept = false;
}

void CDS_HydroMod::CCv::SetAdapterIDPtr(const IDPTR& ref)
{
    if (ref.ID != m_AdapterIDPtr.ID)
        MarkModified();
    m_AdapterIDPtr = Resolved(ref);
}

void CDS_HydroMod::CCv::SetActrPowerSupplyIDPtr(const IDPTR& ref)
{
    if (ref.ID != m_ActrPowerSupplyIDPtr.ID)
        MarkModified();
    m_ActrPowerSupplyIDPtr = Resolved(ref);
}

void CDS_HydroMod::CCv::SetActrInputSignalIDPtr(const IDPTR& ref)
{
    if (ref.ID != m_ActrInputSignalIDPtr.ID)
        MarkModified();
    m_ActrInputSignalIDPtr = Resolved(ref);
}

void CDS_HydroMod::CCv::SetCvActrSetChoice(int choice)
{
    if (choice != m_CvActrSetChoice)
        MarkModified();
    m_CvActrSetChoice = choice;
}

void CDS_HydroMod::CCv::SetActrRequested(int requested)
{
    if (requested != m_ActrRequested)
        MarkModified();
    m_ActrRequested = requested;
}

void CDS_HydroMod::CCv::SetKvsmax(double kvs)
{
    if (kvs == m_Kvsmax)
        return;
    m_Kvsmax = kvs;
    MarkModified();
}

void CDS_HydroMod::CCv::SetKvs(double kvs)
{
    // The change is marked against the old value, then stored, then announced, so a module
    // reacting to eceCV already reads the new Kvs.
    if (kvs != m_Kvs)
        MarkModified();
    m_Kvs = kvs;
    Notify(eceCV);
}

void CDS_HydroMod::CCv::SetSetting(double setting)
{
    if (setting != m_Setting)
        MarkModified();
    m_Setting = setting;
    // A presettable valve shares its setting with the module, which also receives the product's ID
    // as its instrument valve; other valves keep the setting to themselves.
    if (m_pParent && IsPresettable()) {
        m_pParent->SetPresetting(setting);
        m_pParent->SetKordelValveID(m_IDPtr.ID);
    }
    if (m_IDPtr.ID.isEmpty() || m_Setting < 0.0)
        m_Setting = 0.0;
}

// The getter also normalises the stored field, because Read and a change of product can leave a
// setting that no longer applies. With 3.5 stored and the product cleared, the first call sets the
// field to 0, and choosing a product later does not bring 3.5 back.
double CDS_HydroMod::CCv::GetSetting() const
{
    if (m_IDPtr.ID.isEmpty() || m_Setting < 0.0)
        m_Setting = 0.0;
    return m_Setting;
}

void CDS_HydroMod::CCv::SetBestKvs(double kvs)
{
    // 0.575 becomes 0.58, 6.34 becomes 6.3 and 12.5 becomes 13. IsBestKvs compares exactly with
    // this rounded number, so it answers false for the raw 6.34.
    m_BestKvs = kvs < 1.0 ? RoundHalfUp(kvs, 2) : kvs < 10.0 ? RoundHalfUp(kvs, 1) : RoundHalfUp(kvs, 0);
}

void CDS_HydroMod::CCv::SetCtrlType(int type)
{
    if (type == m_CtrlType)
        return;
    m_CtrlType = type;
    MarkModified();
    // The module hears of the new type only while the product is a catalogue control valve; for
    // any other valve the change is stored and marked modified and goes no further.
    if (m_pParent && network_cast::FastCast<const CDB_ControlValve>(GetCvIDPtr().MP))
        m_pParent->OnHubCvCtrlType();
}

void CDS_HydroMod::CCv::SetNWay(int nWay)
{
    if (nWay == m_nWay)
        return;
    m_nWay = nWay;
    MarkModified();
}

void CDS_HydroMod::CCv::SetKelCv(bool b)
{
    if (b == m_bKelCv)
        return;
    m_bKelCv = b;
    MarkModified();
}

CDB_ControlValve* CDS_HydroMod::CCv::GetControlValve() const
{
    // The flag decides before the reference does: a product still stored while m_bKelCv is false
    // is not returned.
    return m_bKelCv ? network_cast::FastCast<CDB_ControlValve>(GetCvIDPtr().MP) : nullptr;
}

// The pointer to member lets the entries share one null test and one conversion. It fits getters
// without arguments, so GetCvPN, whose getter takes a flag, repeats the pattern by hand.
CDB_StringID* CDS_HydroMod::CCv::ProductEntry(IDPTR (CDB_KelProduct::*get)() const) const
{
    const CDB_KelProduct* p = Product();
    return p ? AsStringID((p->*get)()) : nullptr;
}

CDB_StringID* CDS_HydroMod::CCv::GetCvType() const { return ProductEntry(&CDB_KelProduct::GetTypeIDPtr); }
CDB_StringID* CDS_HydroMod::CCv::GetCvConnect() const { return ProductEntry(&CDB_KelProduct::GetConnectIDPtr); }
CDB_StringID* CDS_HydroMod::CCv::GetCvVersion() const { return ProductEntry(&CDB_KelProduct::GetVersionIDPtr); }
CDB_StringID* CDS_HydroMod::CCv::GetCvBodyMaterial() const { return ProductEntry(&CDB_KelProduct::GetBodyMaterialIDPtr); }

CDB_StringID* CDS_HydroMod::CCv::GetCvPN() const
{
    const CDB_KelProduct* p = Product();
    return p ? AsStringID(p->GetPNIDPtr(true)) : nullptr;
}

void CDS_HydroMod::CCv::SetDescription(const QString& text)
{
    if (text == m_Description)
        return;
    m_Description = text;
    MarkModified();
}

// The filters form a cascade of connection, version and PN. A new connection drops the two levels
// below it, as they were picked under the old one. The event follows last, so the module sees the
// finished set.
void CDS_HydroMod::CCv::SetUserChoiceConn(CData* pObj)
{
    m_pTmpCVConn = OfClass(pObj, "CDB_Connect");
    m_pTmpCVVers = m_pTmpCVPN = nullptr;
    Notify(eceCVConnect);
}

void CDS_HydroMod::CCv::SetUserChoiceVers(CData* pObj)
{
    m_pTmpCVVers = OfClass(pObj, "CDB_StringID");
    // The connection comes from the current product, not from an earlier connection filter, so the
    // version is sought among valves connected like the present one. The PN below it is dropped.
    m_pTmpCVConn = GetCvConnect();
    m_pTmpCVPN = nullptr;
    Notify(eceCVVers);
}

void CDS_HydroMod::CCv::SetUserChoicePN(CData* pObj)
{
    m_pTmpCVPN = OfClass(pObj, "CDB_StringID");
    // The PN is the lowest level: both levels above it are pinned to the product's own entries,
    // and nothing has to be dropped.
    m_pTmpCVConn = GetCvConnect();
    m_pTmpCVVers = GetCvVersion();
    Notify(eceCVPN);
}

// No event is sent, so a caller that wants a new choice afterwards has to start it itself.
void CDS_HydroMod::CCv::ClearUserChoices() { m_pTmpCVConn = m_pTmpCVVers = m_pTmpCVPN = nullptr; }

void CDS_HydroMod::CCv::SetUserChoices(CData* pConn, CData* pVers, CData* pPN)
{
    m_pTmpCVConn = OfClass(pConn, "CDB_Connect");
    m_pTmpCVVers = OfClass(pVers, "CDB_StringID");
    m_pTmpCVPN = OfClass(pPN, "CDB_StringID");
}

void CDS_HydroMod::CCv::SetUserProduct(const IDPTR& ref)
{
    // Resolved once here, so that the stored reference and the object given to TakeProduct are the
    // same product.
    const IDPTR product = Resolved(ref);
    SetCvIDPtr(product);
    TakeProduct(product.MP, true);
    // The filters served to find a product; cleared after the pick, they do not narrow the next
    // choice.
    ClearUserChoices();
    m_bSetAccessoriesKept = false;
}

// A null product becomes the empty reference and so takes the product away.
void CDS_HydroMod::CCv::SetUserProduct(CData* pProduct) { SetUserProduct(pProduct ? pProduct->GetIDPtr() : _NULL_IDPTR); }

namespace {
// The map, emptied, takes the field's text object of every candidate that passes, each text once
// (the cascade of choices: connection, then version under it, then PN under both).
template <typename Key, typename Pass, typename Field>
int FillByText(std::map<Key, CDB_StringID*>* pMap, const CDS_HydroMod::CCv::CandidateMap& candidates, Pass pass,
               Field field)
{
    // These cases return before the clear, so a map filled earlier keeps its contents although the
    // count is 0.
    if (!pMap || candidates.empty())
        return 0;
    pMap->clear();
    for (const auto& [key, p] : candidates) {
        if (!pass(p))
            continue;
        // A candidate without an entry in this field gives null; the text branch below skips it.
        CDB_StringID* text = AsStringID(field(p));
        // The key type picks the branch at compile time: int keys go through EnterByNumber, string
        // keys use the object's text. Under one text the later candidate's object replaces the
        // earlier one, and candidates come in the order of their int key.
        if constexpr (std::is_same_v<Key, int>)
            sizing::EnterByNumber(*pMap, text);
        else if (text)
            (*pMap)[text->GetString()] = text;
    }
    return int(pMap->size());
}
} // namespace

int CDS_HydroMod::CCv::FillConnectList(std::map<QString, CDB_StringID*>* pMap) const
{
    // The top of the cascade: every candidate passes, whatever the current product is.
    return FillByText(
        pMap, m_CandidateMap, [](const auto*) { return true; }, [](const auto* p) { return p->GetConnectIDPtr(); });
}

int CDS_HydroMod::CCv::FillVersionList(std::map<QString, CDB_StringID*>* pMap) const
{
    // The connection is compared by pointer, which works because both sides are catalogue objects.
    // Without a product it is null, and then only candidates that have no connection pass.
    const CDB_StringID* connect = GetCvConnect();
    return FillByText(
        pMap, m_CandidateMap, [connect](const auto* p) { return AsStringID(p->GetConnectIDPtr()) == connect; },
        [](const auto* p) { return p->GetVersionIDPtr(); });
}

int CDS_HydroMod::CCv::FillPNList(std::map<QString, CDB_StringID*>* pMap) const
{
    // Both upper levels come from the current product, not from the user's filters, so the list
    // shows the PNs available for the valve as it stands.
    const CDB_StringID* connect = GetCvConnect();
    const CDB_StringID* version = GetCvVersion();
    return FillByText(
        pMap, m_CandidateMap,
        [connect, version](const auto* p) {
            return AsStringID(p->GetConnectIDPtr()) == connect && AsStringID(p->GetVersionIDPtr()) == version;
        },
        [](const auto* p) { return p->GetPNIDPtr(true); });
}

// The int-keyed lists use the same conditions as the string-keyed ones above; a change to one
// condition has to be made in both.
int CDS_HydroMod::CCv::FillConnectList(std::map<int, CDB_StringID*>* pMap) const
{
    return FillByText(
        pMap, m_CandidateMap, [](const auto*) { return true; }, [](const auto* p) { return p->GetConnectIDPtr(); });
}

int CDS_HydroMod::CCv::FillVersionList(std::map<int, CDB_StringID*>* pMap) const
{
    const CDB_StringID* connect = GetCvConnect();
    return FillByText(
        pMap, m_CandidateMap, [connect](const auto* p) { return AsStringID(p->GetConnectIDPtr()) == connect; },
        [](const auto* p) { return p->GetVersionIDPtr(); });
}

int CDS_HydroMod::CCv::FillPNList(std::map<int, CDB_StringID*>* pMap) const
{
    const CDB_StringID* connect = GetCvConnect();
    const CDB_StringID* version = GetCvVersion();
    return FillByText(
        pMap, m_CandidateMap,
        [connect, version](const auto* p) {
            return AsStringID(p->GetConnectIDPtr()) == connect && AsStringID(p->GetVersionIDPtr()) == version;
        },
        [](const auto* p) { return p->GetPNIDPtr(true); });
}

IDPTR CDS_HydroMod::CCv::GetCvAccessoryIDPtr(int index) const
{
    // The index is tested as a signed int before the cast, so -1 gives the empty reference rather
    // than a huge size_t.
    return index >= 0 && index < int(m_arCvAccessoryIDPtr.size()) ? Resolved(m_arCvAccessoryIDPtr[size_t(index)]) : _NULL_IDPTR;
}

IDPTR CDS_HydroMod::CCv::GetActrAccessoryIDPtr(int index) const
{
    return index >= 0 && index < int(m_arActrAccessoryIDPtr.size()) ? Resolved(m_arActrAccessoryIDPtr[size_t(index)])
                                                                    : _NULL_IDPTR;
}

int CDS_HydroMod::CCv::GetSetAccessoryCount()
{
    // The refresh can change the list, which is why these three methods are not const and why the
    // count is taken afterwards.
    RefreshSetAccessories();
    return int(m_arSetAccessoryIDPtr.size());
}

IDPTR CDS_HydroMod::CCv::GetSetAccessoryIDPtr(int index)
{
    RefreshSetAccessories();
    return index >= 0 && index < int(m_arSetAccessoryIDPtr.size()) ? Resolved(m_arSetAccessoryIDPtr[size_t(index)])
                                                                    : _NULL_IDPTR;
}

const std::vector<IDPTR>& CDS_HydroMod::CCv::GetSetAccessories()
{
    RefreshSetAccessories();
    // This is the member itself, not a copy: a caller that holds on to it sees later changes, and
    // its iterators can become invalid when the list is rebuilt.
    return m_arSetAccessoryIDPtr;
}

// ---------------------------------------------------------------------------------------------
// Copy

void CDS_HydroMod::CCv::CopyTo(CCv* pTarget, bool resetDiversity) const
{
    // Most fields go through the target's setters, so that its own module and database learn of
    // the changes. The sizing results are assigned directly.
    if (!pTarget)
        return;
    CCv& t = *pTarget;
    t.SetDescription(m_Description);
    if (t.m_CvLocation != m_CvLocation) {
        t.m_CvLocation = m_CvLocation;
        t.MarkModified();
    }
    t.SetNWay(m_nWay);
    t.m_Q = m_Q;
    t.m_Kvs = m_Kvs;
    t.MarkModified();
    t.Notify(eceCV);
    t.SetCtrlType(m_CtrlType);
    t.SetKelCv(m_bKelCv);
    t.SetKvsmax(m_Kvsmax);
    t.m_Auth = m_Auth;
    t.SetBestKvs(m_BestKvs);
    t.SetCvIDPtr(GetCvIDPtr());
    t.m_IDPtrBestCV = m_IDPtrBestCV;
    // With resetDiversity the target starts without a saved diversity product instead of
    // inheriting the source's.
    t.m_DiversityIDPtr = resetDiversity ? _NULL_IDPTR : m_DiversityIDPtr;
    t.m_ValidtyFlags = m_ValidtyFlags;
    // The filters are assigned directly, because the SetUserChoice methods would replace the upper
    // levels with the target product's entries and send events.
    t.m_pTmpCVConn = m_pTmpCVConn;
    t.m_pTmpCVVers = m_pTmpCVVers;
    t.m_pTmpCVPN = m_pTmpCVPN;
    t.SetActrIDPtr(m_ActrIDPtr);
    // The list of set accessories is still copied below, but it counts as stale on the target.
    t.m_bSetAccessoriesKept = false;
    t.SetAdapterIDPtr(m_AdapterIDPtr);
    t.SetActrPowerSupplyIDPtr(m_ActrPowerSupplyIDPtr);
    t.SetActrInputSignalIDPtr(m_ActrInputSignalIDPtr);
    t.SetCvActrSetChoice(m_CvActrSetChoice);
    t.SetActrRequested(m_ActrRequested);
    t.m_bCvLocationAuto = m_bCvLocationAuto;
    t.MarkModified();
    // Emptied first: appending onto a valve that already has accessories would double them.
    t.m_arCvAccessoryIDPtr = m_arCvAccessoryIDPtr;
    // Whole-vector assignment replaces the target's entries, so copying twice gives the same lists
    // as copying once.
    t.m_arActrAccessoryIDPtr = m_arActrAccessoryIDPtr;
    t.m_arSetAccessoryIDPtr = m_arSetAccessoryIDPtr;
}

// ---------------------------------------------------------------------------------------------
// Binary record

void CDS_HydroMod::CCv::Write(CBinOStream& out) const
{
    // The order of the fields is the format, and Read takes them back in this order. A new field
    // needs a higher kVersion and its own version test in Read, or records already stored can no
    // longer be read.
    out.WriteU8(kVersion);
    WriteBinString(out, m_Description);
    WriteBinString(out, m_DiversityIDPtr.ID);
    WriteBinString(out, m_IDPtrBestCV.ID);
    out.WriteI32(m_nWay);
    out.WriteDouble(m_Kvs);
    out.WriteI32(m_CtrlType);
    out.WriteU8(m_bKelCv ? 1 : 0);
    out.WriteDouble(m_Q);
    out.WriteDouble(m_Kvsmax);
    out.WriteDouble(m_Auth);
    out.WriteDouble(m_BestKvs);
    WriteBinString(out, m_IDPtr.ID);
    out.WriteDouble(m_Setting);
    WriteBinString(out, m_ActrIDPtr.ID);
    WriteIDList(out, m_arCvAccessoryIDPtr);
    WriteIDList(out, m_arActrAccessoryIDPtr);
    WriteBinString(out, m_AdapterIDPtr.ID);
    WriteBinString(out, m_ActrPowerSupplyIDPtr.ID);
    WriteBinString(out, m_ActrInputSignalIDPtr.ID);
    out.WriteI32(m_CvActrSetChoice);
    out.WriteI32(m_ActrRequested);
    // The filters are stored as IDs, since pointers mean nothing in another session; Read looks
    // the objects up again.
    WriteBinString(out, IDOf(m_pTmpCVConn));
    WriteBinString(out, IDOf(m_pTmpCVVers));
    WriteBinString(out, IDOf(m_pTmpCVPN));
    // The set accessories as they are now; the record is written from a const valve.
    const_cast<CCv*>(this)->RefreshSetAccessories();
    WriteIDList(out, m_arSetAccessoryIDPtr);
    out.WriteI32(m_bCvLocationAuto);
    out.WriteI32(m_CvLocation);
}

bool CDS_HydroMod::CCv::Read(CBinIStream& in)
{
    quint8 v = 0;
    // Version 0 and versions above kVersion are refused before any field is read, because their
    // layout is unknown here.
    if (!in.ReadU8(v) || v == 0 || v > kVersion)
        return false;
    // Parsed into locals first; the valve changes only when the record read as a whole.
    struct Parsed {
        QString description, diversity, best, product, actuator, adapter, supply, signal, filters[3];
        qint32 nWay = 0, ctrlType = 0, setChoice = -1, requested = -1, locationAuto = 1, location = 0;
        double kvs = 0, q = 0, kvsmax = 0, auth = 0, bestKvs = 0, setting = 0;
        bool kelCv = false;
        std::vector<QString> cvAcc, actrAcc, setAcc;
    } r;
    // Seeded from the valve, so that a field the record's version does not carry holds the present
    // value rather than a made-up one.
    r.setChoice = m_CvActrSetChoice;
    r.requested = m_ActrRequested;
    r.locationAuto = m_bCvLocationAuto;
    r.location = m_CvLocation;
    r.setting = m_Setting;
    quint8 b = 0;
    if (!ReadBinCString(in, r.description) || !ReadBinString(in, r.diversity, kBinIDCapacity)
        || !ReadBinString(in, r.best, kBinIDCapacity) || !in.ReadI32(r.nWay) || !in.ReadDouble(r.kvs))
        return false;
    // From version 3 on the control type is an int32. Before that it was one byte: 1 gives
    // eCvOnOff and anything else eCvProportional, so those records cannot express eCv3point.
    if (v > 2) {
        if (!in.ReadI32(r.ctrlType))
            return false;
    } else {
        if (!in.ReadU8(b))
            return false;
        r.ctrlType = b == 1 ? eCvOnOff : eCvProportional;
    }
    if (!in.ReadU8(b) || !in.ReadDouble(r.q) || !in.ReadDouble(r.kvsmax) || !in.ReadDouble(r.auth)
        || !in.ReadDouble(r.bestKvs))
        return false;
    r.kelCv = b != 0;
    double skipped = 0;
    // Version 1 has one more double at this place. It is read merely to step over it, so that the
    // stream stays aligned.
    if (v < 2 && !in.ReadDouble(skipped))
        return false;
    // From here each version adds its fields behind those of the one before. A version 4 record,
    // for example, passes this test and the next one, giving product, setting, actuator and two
    // lists, and skips the rest.
    if (v >= 3 && (!ReadBinString(in, r.product, kBinIDCapacity) || !in.ReadDouble(r.setting)))
        return false;
    if (v >= 4 && (!ReadBinString(in, r.actuator, kBinIDCapacity) || !ReadIDList(in, r.cvAcc) || !ReadIDList(in, r.actrAcc)))
        return false;
    if (v >= 5
        && (!ReadBinString(in, r.adapter, kBinIDCapacity) || !ReadBinString(in, r.supply, kBinIDCapacity)
            || !ReadBinString(in, r.signal, kBinIDCapacity) || !in.ReadI32(r.setChoice) || !in.ReadI32(r.requested)))
        return false;
    if (v >= 6) {
        // In the order Write uses: connection, version, PN.
        for (QString& f : r.filters) {
            if (!ReadBinString(in, f, kBinIDCapacity))
                return false;
        }
    }
    if (v >= 7 && (!ReadIDList(in, r.setAcc) || !in.ReadI32(r.locationAuto)))
        return false;
    if (v >= 8 && !in.ReadI32(r.location))
        return false;

    // All reading is done, so nothing below can fail. The fields are assigned directly rather than
    // through the setters: loading neither marks the database modified nor sends events.
    CDataBase* pCatalogue = GetCatalogueDatabase();
    m_Description = r.description;
    // Records before version 4 contain a diversity ID too; it had to be read to get past it, but
    // it is not taken over.
    m_DiversityIDPtr = v < 4 ? _NULL_IDPTR : FollowRef(r.diversity, pCatalogue);
    m_IDPtrBestCV = FollowRef(r.best, pCatalogue);
    m_nWay = r.nWay;
    m_Kvs = r.kvs;
    m_CtrlType = r.ctrlType;
    m_bKelCv = r.kelCv;
    m_Q = r.q;
    m_Kvsmax = r.kvsmax;
    m_Auth = r.auth;
    m_BestKvs = r.bestKvs;
    // The candidates belong to the choice made before loading. With the map empty, the Fill lists
    // return 0 until the next choice.
    m_CandidateMap.clear();
    // The early returns mirror the version tests above: what the record does not contain keeps its
    // value in the valve.
    if (v <= 2)
        return true;
    m_IDPtr = FollowRef(r.product, pCatalogue);
    m_Setting = r.setting;
    if (v == 3)
        return true;
    m_ActrIDPtr = Lookup(r.actuator);
    m_arCvAccessoryIDPtr = ResolveAll(r.cvAcc);
    m_arActrAccessoryIDPtr = ResolveAll(r.actrAcc);
    if (v == 4)
        return true;
    m_AdapterIDPtr = Lookup(r.adapter);
    m_ActrPowerSupplyIDPtr = Lookup(r.supply);
    m_ActrInputSignalIDPtr = Lookup(r.signal);
    m_CvActrSetChoice = r.setChoice;
    m_ActrRequested = r.requested;
    // A version 5 record has no filters, so those left from before are removed; from version 6 on
    // they are replaced just below.
    ClearUserChoices();
    if (v == 5)
        return true;
    m_pTmpCVConn = AsStringID(Lookup(r.filters[0]));
    m_pTmpCVVers = AsStringID(Lookup(r.filters[1]));
    m_pTmpCVPN = AsStringID(Lookup(r.filters[2]));
    if (v == 6)
        return true;
    m_arSetAccessoryIDPtr = ResolveAll(r.setAcc);
    // The list was stored as valid, so it is kept as read until the actuator or the valve changes.
    m_bSetAccessoriesKept = true;
    m_bCvLocationAuto = r.locationAuto;
    // A version 7 record has no location, and the valve keeps the one it has. The test is for
    // exactly 8, so raising kVersion means widening it.
    if (v == 8)
        m_CvLocation = r.location;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Instrument exchange

QByteArray CDS_HydroMod::CCv::BuildActuatorBlock() const
{
    CBinOStream out;
    out.WriteU8(kBlockVersion);
    // The order is part of the block: ImportFromHMX takes actuator, adapter, power supply and
    // input signal back by position, and the three lists below likewise. With everything empty the
    // block is 1 + 16 + 8 + 12 = 37 bytes.
    for (const IDPTR* ref : {&m_ActrIDPtr, &m_AdapterIDPtr, &m_ActrPowerSupplyIDPtr, &m_ActrInputSignalIDPtr})
        WriteBlockString(out, ref->ID);
    out.WriteI32(m_ActrRequested);
    out.WriteI32(m_CvActrSetChoice);
    for (const auto* list : {&m_arCvAccessoryIDPtr, &m_arActrAccessoryIDPtr, &m_arSetAccessoryIDPtr}) {
        out.WriteI32(qint32(list->size()));
        for (const IDPTR& ref : *list)
            WriteBlockString(out, ref.ID);
    }
    return out.TakeData();
}

bool CDS_HydroMod::CCv::FillHMXCv(IHydroModX* pHmx)
{
    // The product has to resolve to a catalogue object; an ID alone is not enough to fill the
    // record.
    if (!pHmx || !GetCvIDPtr().MP)
        return false;
    IHydroModX::ICvRecord* rec = pHmx->GetCv();
    // An existing record is reused. A new one is created for the valve's location just when there
    // is none.
    if (!rec)
        rec = pHmx->GetOrCreateCv(m_CvLocation);
    if (!rec)
        return false;
    rec->SetProductID(m_IDPtr.ID);
    // Both settings get the same value, and through GetSetting, so a negative setting or one
    // without a product goes out as 0.
    rec->SetFirstSetting(GetSetting());
    rec->SetSecondSetting(GetSetting());
    rec->SetQ(m_Q);
    // Comes last because ExportToHMX creates no record itself; it relies on the one found or
    // created above.
    return ExportToHMX(pHmx);
}

bool CDS_HydroMod::CCv::ExportToHMX(IHydroModX* pHmx)
{
    IHydroModX::ICvRecord* rec = pHmx ? pHmx->GetCv() : nullptr;
    if (!rec)
        return false;
    rec->SetBlock(BuildActuatorBlock());
    return true;
}

bool CDS_HydroMod::CCv::ImportFromHMX(IHydroModX* pHmx)
{
    IHydroModX::ICvRecord* rec = pHmx ? pHmx->GetCv() : nullptr;
    if (!rec)
        return false;
    const QByteArray block = rec->GetBlock();
    // An empty block means that no actuator data was stored. False is returned and the valve keeps
    // its own.
    if (block.isEmpty())
        return false;
    CBinIStream in(block);
    quint8 version = 0;
    QString IDs[4];
    qint32 requested = 0, setChoice = 0;
    std::vector<QString> lists[3];
    // Exactly this version is accepted, unlike in Read, which also takes the older ones.
    if (!in.ReadU8(version) || version != kBlockVersion)
        return false;
    // The whole block is read into locals before the first setter runs, so a short block leaves
    // the valve unchanged.
    for (QString& ID : IDs) {
        if (!ReadBlockString(in, ID))
            return false;
    }
    if (!in.ReadI32(requested) || !in.ReadI32(setChoice))
        return false;
    for (auto& list : lists) {
        if (!ReadBlockList(in, list))
            return false;
    }
    // An empty ID, or one the catalogue does not know, gives the empty reference and thereby
    // removes the part from the valve. The setters mark the change where the ID differs.
    SetActrIDPtr(Lookup(IDs[0]));
    SetAdapterIDPtr(Lookup(IDs[1]));
    SetActrPowerSupplyIDPtr(Lookup(IDs[2]));
    SetActrInputSignalIDPtr(Lookup(IDs[3]));
    SetActrRequested(requested);
    SetCvActrSetChoice(setChoice);
    m_arCvAccessoryIDPtr = ResolveAll(lists[0]);
    m_arActrAccessoryIDPtr = ResolveAll(lists[1]);
    m_arSetAccessoryIDPtr = ResolveAll(lists[2]);
    // The three lists are assigned past any setter, so the change is marked here, even when the
    // block matched the valve.
    MarkModified();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Debug dump

void CDS_HydroMod::CCv::DropData(CBinOStream& out, int depth) const
{
    const QString indent(depth, QLatin1Char('\t'));
    auto line = [&](const char* pattern, const QString& value) {
        WriteDumpText(out, indent, QString::fromLatin1(pattern).arg(value));
    };
    auto kv = [](double v) { return FormatPhysValue(PHYS_VALVCOEFF, v, true); };
    line("m_IDPtrCv.ID = %1\n", m_IDPtr.ID);
    line("m_DiversityIDPtr.ID = %1\n", m_DiversityIDPtr.ID);
    line("m_IDPtrBestCV.ID = %1\n", m_IDPtrBestCV.ID);
    line("m_ActrIDPtr.ID = %1\n", m_ActrIDPtr.ID);
    line("m_Description = %1\n", m_Description);
    line("m_Kvsmax = %1\n", kv(m_Kvsmax));
    // This is the computed GetKvs, not the stored field, so the line can differ from m_Kvs, for
    // instance showing 0 for a pressure-independent valve.
    line("m_Kvs = %1\n", kv(GetKvs()));
    line("m_Q = %1\n", FormatPhysValue(PHYS_FLOW, m_Q, true));
    // GetAuth stores what it computes, so the dump can refresh m_Auth although it is const. The
    // flag true asks for the reading without band.
    line("m_Auth = %1\n", FormatDouble(GetAuth(true), 3, 0, true));
    line("m_Setting = %1\n", FormatDouble(m_Setting, 6, 0, true));
    line("m_BestKvs = %1\n", kv(m_BestKvs));
    static const char* const kCtrl[] = {"eCvNU", "eCvProportional", "eCvOnOff", "eCv3point"};
    // Shifts the type to a table index: eCvNU (-1) becomes 0 and eCv3point (2) becomes 3. A value
    // outside that range is shown as eCvNU rather than reading past the table.
    const int ctrl = m_CtrlType >= -1 && m_CtrlType <= 2 ? m_CtrlType + 1 : 0;
    line("m_CtrlType = %1\n", QLatin1String(kCtrl[ctrl]));
    // Any value other than the three three-way codes is shown as CV2W, so an unknown number in the
    // record does not stand out here.
    const char* way = m_nWay == CV3W ? "CV3W" : m_nWay == CV3WByp ? "CV3WByp" : m_nWay == CV3WRdcByp ? "CV3WRdcByp" : "CV2W";
    line("m_nWay = %1\n", QLatin1String(way));
    line("m_bKelCv = %1\n", m_bKelCv ? QStringLiteral("true") : QStringLiteral("false"));
    line("m_DpMin = %1\n", FormatPhysValue(PHYS_DIFFPRESS, GetDpMin(true), true));
    // The four m_pSel lines show entries read from the current product, the m_pTmp lines after
    // them the stored user filters; comparing them shows what the next choice would look for.
    DropStringID(out, indent, "m_pSelCVConn", GetCvConnect());
    DropStringID(out, indent, "m_pSelCVVers", GetCvVersion());
    DropStringID(out, indent, "m_pSelCVBdy", GetCvBodyMaterial());
    DropStringID(out, indent, "m_pSelCVPN", GetCvPN());
    DropStringID(out, indent, "m_pTmpCVConn", m_pTmpCVConn);
    DropStringID(out, indent, "m_pTmpCVVers", m_pTmpCVVers);
    DropStringID(out, indent, "m_pTmpCVPN", m_pTmpCVPN);
    line("m_ValidtyFlags = %1\n", QString::number(m_ValidtyFlags));
    // An empty list gets its own sentence, so that the dump tells it apart from a missing section.
    auto list = [&](const std::vector<IDPTR>& l, const char* title, const char* none) {
        if (l.empty()) {
            WriteDumpText(out, indent, QLatin1String(none));
            return;
        }
        WriteDumpText(out, indent, QLatin1String(title));
        for (const IDPTR& ref : l)
            WriteDumpText(out, indent, QStringLiteral("\t%1\n").arg(ref.ID));
    };
    list(m_arCvAccessoryIDPtr, "Selected CV accessories:\n", "There is no selected CV accessories\n");
    list(m_arActrAccessoryIDPtr, "Selected actuator accessories:\n", "There is no selected actuator accessories\n");
    // Tells three states apart: the series was not found when the valve was built, it was found
    // without values, or it is listed in full.
    if (!m_pRHSerie) {
        WriteDumpText(out, indent, QStringLiteral("m_pRHSerie is not defined\n"));
    } else if (m_pRHSerie->GetCount() == 0) {
        WriteDumpText(out, indent, QStringLiteral("m_pRHSerie is defined but there is no data\n"));
    } else {
        QStringList values;
        for (const auto& [index, text] : m_pRHSerie->GetStrings())
            values << text;
        WriteDumpText(out, indent, QStringLiteral("m_pRHSerie = %1\n").arg(values.join(QStringLiteral(" ;"))));
    }
}

void CDS_HydroMod::CCv::SetCvLocation(int code)
{
    if (m_CvLocation == code)
        return;
    m_CvLocation = code;
    MarkModified();
}

void CDS_HydroMod::CCv::SetCvLocationAuto(bool b)
{
    // Compared as a truth value, because the field is an int32 for the binary record: a stored 2
    // already counts as true and is neither rewritten nor marked modified.
    if ((m_bCvLocationAuto != 0) == b)
        return;
    m_bCvLocationAuto = b ? 1 : 0;
    MarkModified();
}
