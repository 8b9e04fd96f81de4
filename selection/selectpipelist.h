#pragma once
// Pipe suggestion: turns a design flow into the pipe sizes of a series that carry it within the
// project's limits, ranked against its targets. Every selection list derives from
// CSelectPipeList and centres its product size window on the pipes SelectPipes suggests; the
// network sizes its pipes and fills its pipe pick list with the static FillPipeListForHM.
//
// Method, for a pipe of inner diameter Di and roughness k and a fluid of density rho and
// kinematic viscosity nu: U = q / (0.785398163398 Di^2); LinDp = CalcPipeLinDp (Darcy-Weisbach
// with Colebrook-White, relative tolerance 1e-8); a pipe qualifies inside the minimum and maximum
// linear pressure drop and velocity of "PARAM_TECH"; its score is
// ((LinDp - PipeTargDp) / (PipeTargDp + 1e-6))^2, plus ((U - PipeTargVel) / (PipeTargVel + 1e-6))^2
// when "PipeVtargUsed" is set; a smaller score is better. Values SI: m3/s, Pa/m, m/s, m, degC.
//
// Invariant: m_mapPipes holds values owned by the list, largest size key first, entries of equal
// key in insertion order; m_clBestPipe is one of them or empty. The fluid, the databases and the
// technical parameters are owned elsewhere and outlive the list. Runs on the GUI thread.

#include "project/selectpipe.h"

#include <QString>
#include <functional>
#include <map>
#include <span>

class CDS_TechnicalParameter;
class CKelDatastruct;
class CTable;
class CWaterChar;

// One pipe of the network's pick list (plain record; the caller zeroes it before use).
struct PipeData {
    double LinDp = 0;
    bool LinDpFlag = false; // LinDp outside the limits
    double U = 0;
    bool UFlag = false;     // U outside the limits
    bool TpFlag = false;    // the fluid temperature does NOT exceed the pipe's maximum (opposite of CSelectPipe)
    IDPTR PipeIDPtr;
    IDPTR PipeFamIDPtr;     // the series table that owns the pipe
    quint32 PipeDnKey = 0;  // size key of the pipe in the product database
    double PipeDi = 0;      // m
    // Device lists that no pipe operation fills.
    CData** pDev = nullptr;
    quint32 nDev = 0;
    CData** pDpDev = nullptr;
    quint32 nDpDev = 0;
    CData** pTrvDev = nullptr;
    quint32 nTrvDev = 0;
};

class CSelectPipeList : public CSelectPipe {
public:
    // Size key -> suggested pipe, largest first; equal keys keep their insertion order.
    using PipeMap = std::multimap<int, CSelectPipe, std::greater<int>>;

    // Neither fluid (not owned, may be null) nor option is reset later. Clean is not called.
    explicit CSelectPipeList(const CWaterChar* pWaterChar = nullptr, int option = 0);
    ~CSelectPipeList() override;
    // The cursor points into the list's own map.
    CSelectPipeList(const CSelectPipeList&) = delete;
    CSelectPipeList& operator=(const CSelectPipeList&) = delete;

    // Resets the inherited record and every result, and takes "PARAM_TECH" of the process-wide
    // project database afresh (null when there is none).
    void Clean() override;

    // The pipes of the series (only the given one when not null) for the flow; returns their
    // number. Without a series 0 and nothing changed; otherwise the list is cleaned first (for a
    // derived list: the whole list) and a flow that is not positive and finite, no "PARAM_TECH"
    // or no fluid give 0. When no pipe qualifies, the best-scored rejected pipe is the only
    // entry and m_clBestPipe stays empty. A pipe whose Di is not positive is passed over.
    int SelectPipes(CTable* pSeries, CDB_Pipe* pOnlyPipe, double q);

    // The best suggested pipe; null when the list is empty or no pipe qualified.
    CDB_Pipe* GetBestPipe() const;
    // The pipes of the last (smallest size key) and the first (largest) entry into
    // m_IDPtrSmallestPipe and m_IDPtrLargestPipe and the outputs given; both empty for an empty
    // list. Returns true.
    bool GetBestPipes(IDPTR* pSmallest, IDPTR* pLargest);
    // The first entry of the largest size key not above the key, else the first of the smallest
    // key; an empty list leaves the output cleaned.
    void GetPipe(int sizeKey, CSelectPipe& out) const;

    // The best pipe of the user pipe database's series for the flow, written to records[0], and
    // its neighbours within above/below size keys; count gives how many records are wanted
    // (never more than records holds) and becomes how many were written (1 when both above and
    // below are 0 and count was above 1; unchanged when it was 1 or less). Competing needs only
    // LinDp and U at or below their maxima; when none competes the pipe of largest Di stands in.
    // Returns the best pipe's reference. Without series, selectable pipe with a bore,
    // "PARAM_TECH" or a positive finite flow it is empty, nothing is written and a positive count
    // becomes 0.
    static IDPTR FillPipeListForHM(std::span<PipeData> records, int& count, const CWaterChar& fluid, double q,
                                   const QString& seriesID, int above, int below);
    // One record for the pipe (flags for values outside the limits of the project's
    // "PARAM_TECH"); nothing happens without pipe or "PARAM_TECH". The device lists are kept.
    static void ComputePipeData(PipeData& record, const CWaterChar& fluid, double q, const CDB_Pipe* pPipe);
    // The velocity ComputePipeData gives the record (m/s), without its pressure drop: 0 without
    // pipe, "PARAM_TECH", bore or a positive finite flow.
    static double ComputePipeVelocity(double q, const CDB_Pipe* pPipe);
    // Quicksort of records[first..last] by decreasing Di; equal diameters in no kept order.
    static void SortByDiameter(std::span<PipeData> records, int first, int last);

    const PipeMap& GetPipes() const { return m_mapPipes; }
    const CSelectPipe& GetBestPipeChoice() const { return m_clBestPipe; }
    double GetFlow() const { return m_dFlow; }
    const CWaterChar* GetpWaterChar() const { return m_pclWaterChar; }
    int GetOption() const { return m_iOption; }
    CDS_TechnicalParameter* GetpTechParam() const { return m_pclTechParam; }
    CTable* GetLastPipeSeries() const { return m_pclLastPipeSeries; }
    CDB_Pipe* GetLastPipe() const { return m_pclLastPipe; }
    const IDPTR& GetSmallestPipe() const { return m_IDPtrSmallestPipe; }
    const IDPTR& GetLargestPipe() const { return m_IDPtrLargestPipe; }

protected:
    PipeMap m_mapPipes;
    PipeMap::iterator m_itPipe;
    double m_dFlow = 0;
    const CWaterChar* m_pclWaterChar = nullptr;
    int m_iOption = 0;
    CKelDatastruct* m_pclProjectDB = nullptr;
    CDS_TechnicalParameter* m_pclTechParam = nullptr;
    CTable* m_pclLastPipeSeries = nullptr;
    CDB_Pipe* m_pclLastPipe = nullptr;
    IDPTR m_IDPtrSmallestPipe;
    IDPTR m_IDPtrLargestPipe;
    CSelectPipe m_clBestPipe;
};
