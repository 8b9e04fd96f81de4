/*
 * Keeps a pump's heads, curve and sensor setting, reports changes to the owning module and its
 * database, and turns the state into a binary record and back. Setters store the value first and
 * mark the database modified afterwards; a new user head or a copy can also send eceResize to the
 * module. Write and Read share one field order, so a change to either needs the same change in the
 * other.
 */
#include "network/components/pump.h"

#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/textwriter.h"
#include "core/units.h"
#include "network/module/hydromod.h"

void CPump::MarkModified() const
{
    // A pump without a module, or whose module has no database, still takes the new value; there
    // is just nothing to mark.
    if (m_pParent && m_pParent->GetDB())
        m_pParent->GetDB()->Modified();
}

void CPump::SetHmin(double h)
{
    m_dHmin = h;
    MarkModified();
}

void CPump::SetHpump(double h, bool notify)
{
    m_dHpump = h;
    if (notify && m_pParent)
        m_pParent->OnComponentChanged(eceResize, nullptr);
    // Marked even without notify, which silences the event only.
    MarkModified();
}

void CPump::CopyTo(CPump* pDest) const
{
    if (!pDest)
        return;
    pDest->m_Description = m_Description;
    pDest->MarkModified();
    pDest->m_dHmin = m_dHmin;
    pDest->MarkModified();
    pDest->m_dHpump = m_dHpump;
    pDest->MarkModified();
    // One event after the last field, so the module never resizes on a mix of old and new heads.
    if (pDest->m_pParent)
        pDest->m_pParent->OnComponentChanged(eceResize, nullptr);
}

void CPump::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    // Cut to the same limit that Read passes to ReadBinString.
    WriteBinString(out, m_Description.left(kMaxDescription));
    out.WriteDouble(m_dHmin);
    out.WriteDouble(m_dHpump);
    out.WriteI32(qint32(m_Curve.size()));
    for (const auto& [key, value] : m_Curve) {
        out.WriteDouble(key);
        out.WriteDouble(value);
    }
    out.WriteU16(m_VspSensorUid);
    out.WriteDouble(m_dVspMinDp);
}

void CPump::SetVspSensor(quint16 circuitUid, double minDp)
{
    m_VspSensorUid = circuitUid;
    // Uid 0 means no sensor, so its setting goes too: (0, 5000) stores 0 and 0.
    m_dVspMinDp = circuitUid ? minDp : 0.0;
    MarkModified();
}

bool CPump::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion)
        return false;
    QString description;
    double hmin = 0.0, hpump = 0.0;
    qint32 n = 0;
    if (!ReadBinString(in, description, kMaxDescription) || !in.ReadDouble(hmin) || !in.ReadDouble(hpump) || !in.ReadI32(n))
        return false;
    // Each point takes 16 bytes; a count beyond what is left is refused before reading.
    if (n < 0 || qint64(n) * 16 > qint64(in.Remaining()))
        return false;
    std::map<double, double> curve;
    for (qint32 i = 0; i < n; ++i) {
        double key = 0.0, value = 0.0;
        if (!in.ReadDouble(key) || !in.ReadDouble(value))
            return false;
        curve[key] = value;
    }
    quint16 sensor = 0;
    double minDp = 0.0;
    if (version >= 2 && (!in.ReadU16(sensor) || !in.ReadDouble(minDp)))
        return false;
    // Reached once every read has succeeded. The fields are assigned directly, so loading neither
    // marks the project modified nor notifies the module.
    m_Description = description;
    m_VspSensorUid = sensor;
    m_dVspMinDp = minDp;
    m_dHmin = hmin;
    m_dHpump = hpump;
    m_Curve = std::move(curve);
    return true;
}

void CPump::DropData(CBinOStream& out, int depth) const
{
    const QString indent(depth, QLatin1Char('\t'));
    WriteDumpText(out, indent, QStringLiteral("m_pParent name = %1\n").arg(m_pParent ? m_pParent->GetHMName() : QString()));
    WriteDumpText(out, indent, QStringLiteral("m_Description = %1\n").arg(m_Description));
    WriteDumpText(out, indent, QStringLiteral("m_dHmin = %1\n").arg(FormatPhysValue(PHYS_DIFFPRESS, m_dHmin, true)));
    WriteDumpText(out, indent, QStringLiteral("m_dHpump = %1\n").arg(FormatPhysValue(PHYS_DIFFPRESS, m_dHpump, true)));
}
