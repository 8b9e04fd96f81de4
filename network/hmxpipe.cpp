/*
 * Holds and serialises the values of pipe and terminal unit records and works out a pipe's
 * pressure drop. The value setters compare through Store, and a real change reaches Changed, which
 * marks the owner if the record is attached. Write and Read share one field order, led by a
 * version byte that tells Read which later fields to expect. CopyTo hands the values to the
 * target's own setters, so the target's attachment decides whether anything is marked.
 */
#include "network/hmxpipe.h"

#include "catalogue/pipe.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "network/module/hydromodx.h"
#include "project/waterchar.h"

namespace {
// The result tells the setter whether to call Changed. A NaN never equals itself, so storing one
// counts as a change each time.
template <class T> bool Store(T& member, T value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}
} // namespace

bool ReadHMXBlob(CBinIStream& in, QByteArray& target)
{
    qint32 size = 0;
    // The size is checked against the bytes left before memory is taken, so a damaged count cannot
    // ask for a huge buffer.
    if (!in.ReadI32(size) || size < 0 || size > in.Remaining())
        return false;
    // Read into a local array first, so that a failed read leaves the target as it was.
    QByteArray bytes(size, Qt::Uninitialized);
    if (size > 0 && !in.ReadBytes(bytes.data(), size))
        return false;
    if (size > 0)
        target = bytes;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CHMXPipe

CHMXPipe::CHMXPipe(const CWaterChar* pWC) : m_pWC(pWC) {}

CHMXPipe::CHMXPipe(IHydroModX* pOwner, int index) : m_pOwner(pOwner), m_iPipeLoc(index), m_bAttached(1) {}

void CHMXPipe::Changed() const
{
    // Both tests are needed: the attaching constructor sets the flag for a null owner too, and
    // SetOwner can give a detached record an owner without attaching it.
    if (m_bAttached && m_pOwner)
        m_pOwner->MarkModified();
}

IDPTR CHMXPipe::GetPipeIDPtr() const
{
    if (m_PipeIDPtr.ID.isEmpty())
        return _NULL_IDPTR;
    // The object is looked up on each call, since SetPipeID and Read store the ID alone.
    const IDPTR ref = FollowRef(m_PipeIDPtr.ID, GetUserPipeDatabase());
    return ref.MP ? ref : _NULL_IDPTR;
}

void CHMXPipe::SetLoc(int loc)
{
    if (Store(m_iPipeLoc, qint32(loc)))
        Changed();
}

void CHMXPipe::SetPipeID(const QString& ID)
{
    // Cut before the comparison, so that setting the same overlong ID again is no change.
    const QString cut = ID.left(kBinIDCapacity);
    if (m_PipeIDPtr.ID == cut)
        return;
    // A fresh reference drops whatever the old one pointed to, so no object of the former pipe
    // stays behind the new ID.
    m_PipeIDPtr = IDPTR();
    m_PipeIDPtr.ID = cut;
    Changed();
}

void CHMXPipe::SetRLin(double v)
{
    if (Store(m_dRLin, v))
        Changed();
}

void CHMXPipe::SetKvFix(double v)
{
    if (Store(m_dKvFix, v))
        Changed();
}

void CHMXPipe::SetLength(double v)
{
    if (Store(m_dLength, v))
        Changed();
}

void CHMXPipe::SetQ(double v)
{
    if (Store(m_dQ, v))
        Changed();
}

void CHMXPipe::SetBlob(const char* pBytes, qsizetype length)
{
    if (!pBytes || length <= 0)
        return;
    m_Blob = QByteArray(pBytes, length);
    Changed();
}

double CHMXPipe::GetDp() const
{
    // Linear part: the catalogue pipe's Darcy-Weisbach Pa/m times the length; without one
    // R L q^2 through the equivalent Kv (CalcKvFromDpRho of R L). Singular part: q through KvFix.
    CWaterChar water;
    const CWaterChar* wc = &water;
    if (m_bAttached) {
        // An attached record does not look at m_pWC: it asks its owner, and without an answer the
        // default water above stands in.
        if (const CWaterChar* own = m_pOwner ? m_pOwner->GetWaterChar(1) : nullptr)
            wc = own;
    } else if (m_pWC) {
        wc = m_pWC;
    }
    const double rho = wc->GetDens();
    double linear = 0.0;
    if (const auto* pipe = dynamic_cast<const CDB_Pipe*>(GetPipeIDPtr().MP)) {
        linear = pipe->GetLinDp(m_dQ, rho, wc->GetKinVisc()) * m_dLength;
    } else {
        // A length or R of 0 makes the product 0; no Kv is derived then and the linear part is 0.
        // An R of 200 over 10 m gives cq = 2000.
        const double cq = m_dLength * m_dRLin;
        const double kv = cq > 0.0 ? CalcKvFromDpRho(cq, rho) : 0.0;
        linear = kv > 0.0 ? CalcDpFromQKv(m_dQ, kv, rho) : 0.0;
    }
    const double singular = m_dKvFix > 0.0 ? CalcDpFromQKv(m_dQ, m_dKvFix, rho) : 0.0;
    return linear + singular;
}

void CHMXPipe::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    out.WriteI32(m_iPipeLoc);
    WriteBinString(out, m_PipeIDPtr.ID);
    out.WriteDouble(m_dRLin);
    out.WriteDouble(m_dKvFix);
    out.WriteDouble(m_dLength);
    out.WriteDouble(m_dQ);
    out.WriteI32(qint32(m_Blob.size()));
    out.WriteBytes(m_Blob);
}

bool CHMXPipe::Read(CBinIStream& in)
{
    quint8 version = 0;
    QString ID;
    if (!in.ReadU8(version) || version < 1 || version > kVersion || !in.ReadI32(m_iPipeLoc)
        || !ReadBinString(in, ID, kBinIDCapacity))
        return false;
    m_PipeIDPtr = IDPTR();
    m_PipeIDPtr.ID = ID;
    if (!in.ReadDouble(m_dRLin) || !in.ReadDouble(m_dKvFix) || !in.ReadDouble(m_dLength))
        return false;
    // The values go straight into the members without Changed, so loading marks nothing. Flow and
    // block keep their present values when the version is too old to carry them.
    if (version >= 2 && !in.ReadDouble(m_dQ))
        return false;
    return version < 3 || ReadHMXBlob(in, m_Blob);
}

void CHMXPipe::CopyTo(CHMXPipe* pTarget) const
{
    if (!pTarget || pTarget == this)
        return;
    // An attached target belongs to its own record; a detached one names the source's.
    if (m_bAttached && !pTarget->IsAttached())
        pTarget->SetOwner(m_pOwner);
    pTarget->SetKvFix(m_dKvFix);
    pTarget->SetLength(m_dLength);
    pTarget->SetPipeID(m_PipeIDPtr.ID);
    pTarget->SetLoc(m_iPipeLoc);
    pTarget->SetRLin(m_dRLin);
    pTarget->SetQ(m_dQ);
    // SetBlob does not compare, so a block marks an attached target even when the bytes are equal.
    // An empty source block leaves the target's in place.
    if (!m_Blob.isEmpty())
        pTarget->SetBlob(m_Blob.constData(), m_Blob.size());
}

// ---------------------------------------------------------------------------------------------
// CHMXTU

void CHMXTU::Changed() const
{
    if (m_bAttached && m_pOwner)
        m_pOwner->MarkModified();
}

void CHMXTU::SetDp(double v)
{
    if (Store(m_dDpTU, v))
        Changed();
}

void CHMXTU::SetValue2(double v)
{
    if (Store(m_dTUValue2, v))
        Changed();
}

void CHMXTU::SetBlob(const char* pBytes, qsizetype length)
{
    if (!pBytes || length <= 0)
        return;
    m_Blob = QByteArray(pBytes, length);
    Changed();
}

void CHMXTU::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    out.WriteDouble(m_dDpTU);
    out.WriteDouble(m_dTUValue2);
    out.WriteI32(qint32(m_Blob.size()));
    out.WriteBytes(m_Blob);
}

bool CHMXTU::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion || !in.ReadDouble(m_dDpTU)
        || !in.ReadDouble(m_dTUValue2))
        return false;
    if (version < 2)
        return true;
    // The stored block replaces the old one, an empty one included.
    QByteArray block;
    // ReadHMXBlob leaves its target alone for a size of 0, so reading straight into m_Blob would
    // keep the old bytes, as CHMXPipe::Read does. The empty local array makes an empty stored
    // block clear the old one.
    if (!ReadHMXBlob(in, block))
        return false;
    m_Blob = block;
    return true;
}

void CHMXTU::CopyTo(CHMXTU* pTarget) const
{
    if (!pTarget || pTarget == this)
        return;
    if (m_bAttached && !pTarget->IsAttached())
        pTarget->SetOwner(m_pOwner);
    pTarget->SetDp(m_dDpTU);
    pTarget->SetValue2(m_dTUValue2);
    if (!m_Blob.isEmpty())
        pTarget->SetBlob(m_Blob.constData(), m_Blob.size());
}
