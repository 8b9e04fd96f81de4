#pragma once
// The instrument's records of a module's pipe (CHMXPipe) and terminal unit (CHMXTU). A record is
// attached to an instrument module record, whose database every changed value marks modified,
// or detached (held by a module's measuring data), and then marks nothing. Each carries an
// opaque byte block that the project side writes and reads (the segment's singularities, the
// terminal unit's instrument block). Invariants: the pipe ID holds at most 23 characters; a
// block is owned by the record, replaced only by a copy; values are SI (Pa, m, m3/s).

#include "core/data.h"

#include <QByteArray>
#include <QString>

class CBinIStream;
class CBinOStream;
class CWaterChar;
class IHydroModX;

class CHMXPipe {
public:
    static constexpr quint8 kVersion = 3;
    enum { epipeUnset = -1, epipeOnDistribution = 0, epipeOnCircuit = 1 };

    // Detached, reading its fluid through the pointer (plain water without one); index -1.
    explicit CHMXPipe(const CWaterChar* pWC);
    // Attached to the module at the pipe index (0 distribution supply, 1 circuit, 2 distribution
    // return, 3 secondary).
    CHMXPipe(IHydroModX* pOwner, int index);
    virtual ~CHMXPipe() = default;
    CHMXPipe(const CHMXPipe&) = delete;
    CHMXPipe& operator=(const CHMXPipe&) = delete;

    IHydroModX* GetOwner() const { return m_pOwner; }
    bool IsAttached() const { return m_bAttached != 0; }
    int GetLoc() const { return m_iPipeLoc; }
    QString GetPipeID() const { return m_PipeIDPtr.ID; }
    // The pipe in the user pipe database; the empty reference without ID or when it lacks it.
    IDPTR GetPipeIDPtr() const;
    double GetRLin() const { return m_dRLin; }
    double GetKvFix() const { return m_dKvFix; }
    double GetLength() const { return m_dLength; }
    double GetQ() const { return m_dQ; }
    const QByteArray& GetBlob() const { return m_Blob; }

    // Compare and store; an attached record marks its module's database when the value changed.
    void SetLoc(int loc);
    // At most 23 characters are kept.
    void SetPipeID(const QString& ID);
    void SetRLin(double v);
    void SetKvFix(double v);
    void SetLength(double v);
    void SetQ(double v);
    // Sets the owner without marking anything.
    void SetOwner(IHydroModX* pOwner) { m_pOwner = pOwner; }
    // The block replaced by a copy of the bytes; null bytes or a length not above 0 change nothing.
    void SetBlob(const char* pBytes, qsizetype length);

    // Total pressure drop at m_dQ, Pa: the pipe's linear part (the catalogue pipe's Pa/m times
    // the length, or R q^2 times the length without one) plus the fittings' part through m_dKvFix.
    double GetDp() const;

    // u8 3, i32 location, ID, RLin, KvFix, length, flow, i32 block size and the bytes.
    void Write(CBinOStream& out) const;
    // Versions 1 to 3 (flow from 2, block from 3). False for another version, an ID over 23
    // characters, a short record or a block size beyond the bytes left; fields read before stay.
    bool Read(CBinIStream& in);
    // Into the target: the owner when this one is attached, the values by compare-and-store
    // (the target marks only when attached), the block when this one has bytes.
    void CopyTo(CHMXPipe* pTarget) const;

private:
    void Changed() const;

    const CWaterChar* m_pWC = nullptr;
    IHydroModX* m_pOwner = nullptr;
    qint32 m_iPipeLoc = epipeUnset;
    IDPTR m_PipeIDPtr;
    double m_dRLin = 0.0;
    double m_dKvFix = 0.0;
    double m_dLength = 0.0;
    double m_dQ = 0.0;
    qint32 m_bAttached = 0;
    QByteArray m_Blob;
};

class CHMXTU {
public:
    static constexpr quint8 kVersion = 2;

    // Detached (a module's measuring data holds it).
    CHMXTU() = default;
    explicit CHMXTU(IHydroModX* pOwner) : m_pOwner(pOwner), m_bAttached(pOwner ? 1 : 0) {}
    virtual ~CHMXTU() = default;
    CHMXTU(const CHMXTU&) = delete;
    CHMXTU& operator=(const CHMXTU&) = delete;

    IHydroModX* GetOwner() const { return m_pOwner; }
    bool IsAttached() const { return m_bAttached != 0; }
    // Design pressure drop of the unit, Pa.
    double GetDp() const { return m_dDpTU; }
    // The second value: the unit's design flow, m3/s.
    double GetValue2() const { return m_dTUValue2; }
    const QByteArray& GetBlob() const { return m_Blob; }
    void SetDp(double v);
    void SetValue2(double v);
    void SetBlob(const char* pBytes, qsizetype length);
    void SetOwner(IHydroModX* pOwner) { m_pOwner = pOwner; }

    // u8 2, Dp, second value, i32 block size and the bytes.
    void Write(CBinOStream& out) const;
    // Versions 1 and 2 (block from 2, replacing the old one). False for another version, a
    // short record or a block size beyond the bytes left.
    bool Read(CBinIStream& in);
    void CopyTo(CHMXTU* pTarget) const;

private:
    void Changed() const;

    IHydroModX* m_pOwner = nullptr;
    double m_dDpTU = 0.0;
    double m_dTUValue2 = 0.0;
    qint32 m_bAttached = 0;
    QByteArray m_Blob;
};

// The block of a record: i32 size and the bytes; false for a negative size or one beyond what
// is left, the target then unchanged. A size of 0 leaves the target as it was.
bool ReadHMXBlob(CBinIStream& in, QByteArray& target);
