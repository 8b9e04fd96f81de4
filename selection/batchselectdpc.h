#pragma once
// Batch selection of differential-pressure controllers (DpCs): one controller for a row of the
// DpC batch dialog, then the measuring valve that goes with it. The row gives the design flow and
// the branch Dp to stabilise or, when the Dp is stabilised on a control valve, that valve's Kvs.
//
// Method: the Dp to stabilise B is the branch Dp, or rho (36000 q / Kvs)^2 across the control
// valve; the controller must hold D = B, plus "ValvMinDp" when the measuring valve lies on the
// secondary side inside the stabilised part. Candidates: the controllers of the criteria's
// location whose flow range holds q (Qmin at D) and whose controllable range is defined,
// restricted to the size window by exact bounds; the Dp fully open DpFO (through Kvm) is computed
// only when Dplmax >= D. Dropped: DpFO below "DpCMinDp" (so every undefined one) and B above
// Dplmax. Kept controllers are ranked by DpFO, lowest first, and the first one matching the
// criteria (never the family: type, body material, connection, version, PN, relaxed down to
// nothing) is the row's controller. Its measuring valve then takes max("ValvMinDp", Dplmin - B)
// when it lies on the secondary side or when the controller cannot go down to B (eBatchDpC).
//
// Invariant: as the base; m_pclBvList is owned, null until a controller was chosen and after
// Clean. The criteria records outlive the list. Values SI (m3/s, Pa; the Kvs in m3/h at 1 bar).

#include "selection/batchselect.h"

class CBatchSelectBvList;

class CBatchSelectDpCList : public CBatchSelectBaseList {
public:
    // The relaxation levels of Dp controllers, first level first; the last one compares nothing
    // and is tried twice.
    static constexpr int kDpCMasks[] = {0x9E, 0x9C, 0x94, 0x14, 0x04, 0x00, 0x00};

    explicit CBatchSelectDpCList(const CWaterChar* pWaterChar = nullptr, int option = 0,
                                 CBatchCandidateCache* pCache = nullptr);
    ~CBatchSelectDpCList() override;

    // The base's Clean; the measuring-valve list destroyed, the branch Dp and the Kvs to 0.
    void Clean() override;

    // The result code for the row: flow q (m3/s), branch Dp (Pa), control-valve Kvs (m3/h), the
    // dialog's DpC and balancing-valve criteria (not owned, outlive the list); eBadInput when
    // either record is missing. A chosen controller gets its measuring valve (SelectBvForDpC),
    // which does not change the result code.
    int SelectDpC(double q, double branchDp, double cvKvs, const BatchSelCriteria* pCriteria,
                  const BatchSelCriteria* pBvCriteria);

    // The Dp the controller stabilises (Pa) for the measuring-valve location (0 primary, 1
    // secondary: + "ValvMinDp", -1: the record's). -1 without criteria record, for a negative or
    // undefined branch Dp and for a control-valve Kvs that is not positive.
    double GetDpToStabilize(int mvLocation) const;

    // The measuring valve's list of the chosen controller; null when none was chosen.
    CBatchSelectBvList* GetBvList() const { return m_pclBvList; }
    const BatchSelCriteria* GetBvCriteria() const { return m_pclBvCriteria; }

protected:
    // The kind's selection after the entry step's pipe. False without scheme, its category or
    // pipe, for a negative Dp to stabilise, without size window or when no candidate is left
    // after the size restriction.
    bool DoSelectDpC();
    // A new measuring-valve list for the best controller, run over the catalogue's measuring
    // valves with the Dp the controller leaves them. False when the best product is no Dp
    // controller.
    bool SelectBvForDpC();

    const BatchSelCriteria* m_pclBvCriteria = nullptr;
    CBatchSelectBvList* m_pclBvList = nullptr;
    double m_dDpToStabilize = 0; // Pa
    double m_dCvKvs = 0;         // m3/h
};
