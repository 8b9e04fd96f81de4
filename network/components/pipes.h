#pragma once
// A module's pipe segment (CPipes): the circuit, secondary, distribution supply or distribution
// return run of pipe, with the pipe taken from the user pipe database, its length, the flows the
// network computation puts through it, the derived linear pressure drop and velocity, and its
// singularities (CPipeSingularity: the connection fitting under key 0, the user's accessories
// under keys 1 to 99).
//
// Invariants: the pipe is held by ID and looked up afresh in the user pipe database on every use
// (no pointer kept from an earlier lookup is followed) unless that database has lost no object
// since the last lookup of the same ID text, and m_pPipeSerie is the owner table of that lookup;
// m_LinDp and m_Velocity are derived and recomputed by every GetLinDp (from the figures of the
// last inputs when these are bit for bit the same); keys of m_mapSingularities are 0..99 and each entry's m_nKey is its key. Every setter that changes a
// stored member marks the module's database modified. Values SI: m3/s, Pa, Pa/m, m, m/s.
// Runs on the GUI thread.

#include "core/data.h"
#include "network/module/location.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

class CBinIStream;
class CBinOStream;
class CDB_Pipe;
class CDB_Singularity;
class CDS_HydroMod;
class CTable;
class CWaterChar;

// How a singularity's pressure drop is obtained; the values each kind reads are in pipes.cpp.
enum SingularityInputKind : int {
    eSingProduct = 0,    // a catalogue fitting of "SINGULAR_TAB"
    eSingDp = 1,         // value 1: Dp, Pa
    eSingKv = 2,         // value 1: Kv, m3/h at 1 bar
    eSingCv = 3,         // value 1: Cv, in the second unit of PHYS_VALVCOEFF
    eSingZeta = 4,       // value 1: zeta
    eSingRefPoint = 5,   // value 1: Dpref, Pa; value 2: Qref, m3/s
    eSingPipeLength = 6, // value 1: equivalent length of the entry's pipe (the segment's when empty), m
};

// One singularity of a segment.
class CPipeSingularity {
public:
    static constexpr int kMaxDescription = 1023;

    // The reference as it resolves now: empty for an empty ID; a pipe in the user pipe database
    // for eSingPipeLength, a product of the catalogue otherwise (the bare ID when it is absent).
    IDPTR GetIDPtr() const;
    // The description looked up as a key of the catalogue text table, else as it stands.
    QString GetDescription() const;

    qint16 m_nKey = 0;
    IDPTR m_SingularityIDPtr;
    QString m_strDescription;
    qint32 m_eInputKind = eSingProduct;
    double m_dValue1 = 0.0;
    double m_dValue2 = 0.0;
};

// The values an accessory of a kind may take, SI as stored (value 1; value 2 only for the
// reference point, its Qref). One set of limits for what the accessory dialog accepts when typed
// and what a pasted block may bring: below them a pressure drop grows past any double, above
// them no fitting of a hydronic circuit exists.
struct SingularityValueRange {
    double dMin = 0.0;
    double dMax = 0.0;
    bool Holds(double value) const { return std::isfinite(value) && value >= dMin && value <= dMax; }
};
// The range of value 1 or 2 of the kind; false for a kind without that value (value 2 of every
// kind but the reference point, and the catalogue fitting whose values are not read).
bool GetSingularityValueRange(int inputKind, int value, SingularityValueRange& range);
// True for a known kind whose values are finite and, where the kind reads them, inside their range.
bool IsSingularityEntryValid(const CPipeSingularity& entry);

// A segment's fittings as the network counts them in its heads, the connection fitting
// included: the names ("-" for none, the one name or a count; empty for a segment of a module at
// the top), the input of the only user fitting, and their summed pressure drop, Pa. The sheets'
// accessory cells and the printed cards show these, so that both add up to the heads.
struct CPipeFittings {
    QString names;
    QString input;
    double dp = 0.0;
};

class CPipes {
public:
    static constexpr quint8 kVersion = 3;
    static constexpr quint8 kExchangeVersion = 2;
    static constexpr qint16 kFirstUserKey = 1;
    static constexpr qint16 kLastUserKey = 99;
    static constexpr quint16 kNoFreeKey = 0xFFFF;

    // Location is one of the four pipe places; the return type is the module's at creation.
    CPipes(CDS_HydroMod* pParent, ComponentLocation location);
    virtual ~CPipes();
    CPipes(const CPipes&) = delete;
    CPipes& operator=(const CPipes&) = delete;

    CDS_HydroMod* GetpParent() const { return m_pParent; }
    int GetLocation() const { return m_Located; }
    int GetReturnType() const { return m_ReturnType; }
    void SetReturnType(int type) { m_ReturnType = type; }

    // ---- Pipe ------------------------------------------------------------------------------
    // The pipe looked up again in the user pipe database: a pipe that was found once and is gone
    // gives the empty reference, one never found keeps its bare ID; the series follows.
    IDPTR GetIDPtr() const;
    // Owner table of the resolved pipe; null when none.
    CTable* GetPipeSerie() const;
    bool IsPipeDefined() const;
    CDB_Pipe* GetpPipe() const;
    bool IsBestPipe(const CData* pObject) const;
    IDPTR GetBestPipeIDPtr() const { return m_IDPtrBestPipe; }
    IDPTR GetDiversityIDPtr() const { return m_DiversityIDPtr; }
    // Where the computation saves the pipe it had before the diversity factor applied.
    void SetDiversityIDPtr(const IDPTR& ref);

    // Pa/m at m_RealQ with the module's fluid (0 without pipe, fluid or flow); sets m_Velocity.
    double GetLinDp() const;
    double GetVelocity() const;
    // m/s of the segment's pipe at the flow; 0 without pipe or when q is not above 0.
    double GetVelocityAt(double q) const;
    // Straight pipe only: GetLinDp x m_Length x the project's safety factor (1.05 by default), Pa.
    double GetPipeDp() const;
    // Inclusive checks against the technical parameters the module holds; false without them.
    bool IsLinDpOk() const;
    bool IsVelocityOk() const;
    // The best pipe of the series for q, recorded in m_IDPtrBestPipe; may move the segment to
    // "STEEL_GEN" or to its default series, never sets the pipe. A locked segment with a pipe
    // gets its own pipe back; empty without series or when q is not above 0.
    IDPTR SelectBestPipe(double q);

    // ---- Setters ---------------------------------------------------------------------------
    // A different ID is stored (resolved when it names a database); notify sends ecePipeSize
    // even when the ID did not change.
    void SetIDPtr(const IDPTR& ref, bool notify);
    // The first pipe of another series; clears the module's circuit-pipe lock; nothing for null,
    // the current series or "PIPE_TAB" itself.
    void SetPipeSerie(CTable* pSeries, bool notify);
    double GetLength() const { return m_Length; }
    void SetLength(double length, bool notify);
    double GetRealQ() const { return m_RealQ; }
    void SetRealQ(double q);
    double GetTotalQ() const { return m_TotalQ; }
    void SetTotalQ(double q) { m_TotalQ = q; }
    double GetPartialPendingQ() const { return m_PartialPendingQ; }
    void SetPartialPendingQ(double q) { m_PartialPendingQ = q; }
    bool IsDiversityApplied() const { return m_fIsDiversityApplied; }
    // Only on the two distribution places.
    void SetDiversityApplied(bool b);
    bool IsDistribution() const { return m_Located == ePipeDistS || m_Located == ePipeDistR; }
    // Through the module's lock word at the segment's place; false / nothing for other places.
    bool IsLocked() const;
    void SetLock(bool lock, bool notify);

    // The pipe (or, with an empty pipe reference, the series) is this segment's or one of its
    // equivalent-length entries'.
    bool UsesPipe(const IDPTR& series, const IDPTR& pipe) const;
    void CopyTo(CPipes* pDst, bool resetDiversity) const;
    bool IsEqual(const CPipes* pOther) const;

    // Record version 3. Read takes versions 1 to 3 and leaves the segment as it was on failure
    // (a version outside, a cut field, an ID above 23 or a description above 1023 characters).
    void Write(CBinOStream& out) const;
    bool Read(CBinIStream& in);
    virtual void DropData(CBinOStream& out, int depth) const;

    // ---- Singularities (pipesingularities.cpp) ---------------------------------------------
    int GetSingularityCount() const { return int(m_mapSingularities.size()); }
    bool FindSingularity(int key, CPipeSingularity* pOut) const;
    // 1, or -1 for an empty list or a null output.
    int GetFirstSingularity(CPipeSingularity* pOut) const;
    // The entry at the position in key order and position + 1; -1 outside 1..count-1.
    int GetSingularity(int position, CPipeSingularity* pOut) const;
    void GetSingularities(std::vector<CPipeSingularity>& out, bool onlyUser) const;
    static void FreeSingularities(std::vector<CPipeSingularity>& list) { list.clear(); }
    // Lowest free key of 1..99, kNoFreeKey when all are used.
    quint16 GetFreeSingularityKey() const;
    // Each returns the new key, -1 when no key is free (or the product is unknown).
    int AddSingularity(const QString& description, int inputKind, double value1, double value2);
    int AddSingularityInput(const IDPTR& pipe, const QString& description, double length);
    int AddSingularityFromProduct(int key, const QString& productID);
    int AddConnectionSingularity(const QString& productID);
    void SetConnectionSingularity(const QString& productID);
    // A user entry under the lowest free key (false when none), a key-0 entry as the connection.
    bool AddSingularityCopy(const CPipeSingularity& entry);
    void CopySingularitiesTo(CPipes* pOther) const;
    void RemoveSingularity(int key);
    void ClearSingularities(bool keepConnection = false);
    void RefreshPipeSingularities();

    // Pa; 0 for missing data, never negative.
    double GetOneSingularityDp(const CPipeSingularity* pEntry, CDS_HydroMod* pNext = nullptr) const;
    double GetSingularityDp(bool includeConnection, CDS_HydroMod* pNext = nullptr) const;
    double GetConnectionSingularityDp(CDS_HydroMod* pNext = nullptr) const;

    // Texts.
    static QString GetInputKindLabel(int inputKind);
    QString GetSingularityInput(const CPipeSingularity* pEntry) const;
    QString GetSingularityDpText(const CPipeSingularity* pEntry) const;
    QString GetSingularityName(const CPipeSingularity* pEntry) const;
    QString FormatConnectionSingularity(bool connectionWording) const;
    QString FormatSingularityLine(const CPipeSingularity* pEntry, bool name, bool input, bool dp, bool arrow) const;
    // Name, input and Dp texts of the entry; false (all empty) for null or a "SINGUL_NONE" connection.
    bool FormatSingularity(const CPipeSingularity* pEntry, QString& name, QString& input, QString& dp) const;
    QString GetSingularitiesText(bool includeConnection, bool connectionWording) const;
    CPipeFittings GetCountedFittings() const;
    QString GetSingularityInputText() const;
    QString GetSingularitiesSummary(bool name, bool input, bool dp, bool includeConnection, int maxLines) const;
    QString GetSingularitiesList(const CPipeSingularity* pEntry, bool name, bool input, bool dp) const;

    // Instrument exchange block (version 2 written, 1 and 2 read) of the user entries. A failed
    // read leaves only the connection entry.
    void WriteToMemFile(CBinOStream* pOut) const;
    bool ReadFromMemFile(const char* pBlock, qsizetype length);
    // The in-program copy block; with a null buffer only its size (0 when there is nothing).
    // References travel as IDs and are looked up again by the reader.
    int WriteSingularityBlock(QByteArray* pBuffer, bool onlyUser) const;
    // The block's total size, -1 for null, a total of 0, a cut block or a count of 0,
    // kBadSingularityEntry when an entry fails IsSingularityEntryValid; nothing is added then.
    static constexpr int kBadSingularityEntry = -2;
    int ReadSingularityBlock(const QByteArray* pBuffer);

private:
    using SingularityMap = std::map<qint16, std::unique_ptr<CPipeSingularity>>;

    void MarkModified() const;
    void Notify(ChangeEvent event);
    // The module's "SINGULAR_TAB" entry of the ID; null when absent.
    CDB_Singularity* FindCatalogueSingularity(const QString& ID) const;
    const CPipeSingularity* ConnectionEntry() const;
    CDB_Singularity* ConnectionProduct() const;
    // The product ID of the key-0 entry, empty without one.
    QString ConnectionProductID() const;
    // The return fitting of a reverse-return circuit pipe: "ELBOW_90" for a "SINGUL_NONE"
    // return connection, "TEE_DZA" for "TEE_DZB"; empty when it cannot be chosen, "*" when the
    // supply fitting is counted alone.
    QString ReturnFittingID() const;
    // A module at the top of the network holds child circuits at level 0.
    bool IsParentAtTop() const;
    bool IsModuleCircuitPipe() const;
    int CountedSingularities(bool includeConnection) const;
    bool IsNoneConnection(const CPipeSingularity* pEntry) const;
    void InsertEntry(std::unique_ptr<CPipeSingularity> entry);
    static void WriteEntry(CBinOStream& out, const CPipeSingularity& entry);

    SingularityMap m_mapSingularities;
    CDS_HydroMod* m_pParent;
    mutable IDPTR m_IDPtr;
    IDPTR m_DiversityIDPtr;
    mutable CTable* m_pPipeSerie = nullptr;
    // The last lookup: the ID text it was made for (shared with m_IDPtr.ID while that is
    // unchanged), its database and that database's removal stamp then.
    mutable QString m_ResolvedID;
    mutable const CDataBase* m_pResolvedDB = nullptr;
    mutable quint64 m_uResolvedStamp = 0;
    IDPTR m_IDPtrBestPipe;
    double m_Length = 0.0;
    double m_RealQ = 0.0;
    double m_TotalQ = 0.0;
    double m_PartialPendingQ = 0.0;
    mutable double m_LinDp = 0.0;
    mutable double m_Velocity = 0.0;
    // The figures of the pipe data for the last inputs: a pass asks for them many times with
    // nothing changed, and the same inputs give the same figures. One for the segment's flow,
    // one for the flow asked by GetVelocityAt.
    struct SFlowMemo {
        bool valid = false;
        bool withTechParams = false;
        double q = 0.0, rho = 0.0, nu = 0.0, di = 0.0, roughness = 0.0;
        double linDp = 0.0, u = 0.0;
    };
    mutable SFlowMemo m_FlowMemo;
    // Velocity and linear Dp of the pipe data at q (as CSelectPipeList::ComputePipeData).
    static void FlowFigures(SFlowMemo& memo, const CWaterChar& wc, double q, const CDB_Pipe& pipe);
    qint32 m_Located;
    bool m_fIsDiversityApplied = false;
    qint32 m_ReturnType = 0;
};
