#pragma once
// Small helpers shared by the module's sizing chain and the network computation.

#include "network/components/pipes.h"
#include "network/module/hydromod.h"

namespace sizing {
// The straight loss and every singularity of a segment, Pa; 0 without segment.
inline double SegmentLoss(const CPipes* p) { return p ? p->GetPipeDp() + p->GetSingularityDp(true) : 0.0; }

// The straight loss and the fittings other than the connection of a distribution segment, Pa;
// the connection is counted towards the neighbour on its own.
inline double RunLoss(const CPipes* p) { return p ? p->GetPipeDp() + p->GetSingularityDp(false) : 0.0; }

// Events off around a change the module makes itself, so that its components' notifications
// are not taken for the user's; the previous state comes back at the end of the scope.
class EventsOff {
public:
    explicit EventsOff(CDS_HydroMod& hm) : m_hm(hm), m_bWas(hm.IsEventsEnabled()) { hm.EnableEvents(false); }
    ~EventsOff() { m_hm.EnableEvents(m_bWas); }
    EventsOff(const EventsOff&) = delete;
    EventsOff& operator=(const EventsOff&) = delete;

private:
    CDS_HydroMod& m_hm;
    bool m_bWas;
};
} // namespace sizing
