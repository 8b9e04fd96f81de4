/*
 * Routes the calculation output to one installed sink. Sink() is the gate: while the hold count is
 * above zero it yields null, so forwarded calls are dropped and AddMessage() returns false.
 * HMOutputSink() bypasses the gate and returns the installed pointer even during a hold.
 */
#include "project/hmoutput.h"

namespace {
CHMOutputSink* g_pSink = nullptr;
// A count instead of a flag, so the end of an inner hold does not lift the outer one.
int g_iHolds = 0;

// The sink to write to: none while the output is held.
CHMOutputSink* Sink() { return g_iHolds > 0 ? nullptr : g_pSink; }
} // namespace

CHMOutputHold::CHMOutputHold() { ++g_iHolds; }
CHMOutputHold::~CHMOutputHold() { --g_iHolds; }
bool CHMOutputHold::IsHeld() { return g_iHolds > 0; }

CHMOutputSink* HMOutputSink() { return g_pSink; }
void SetHMOutputSink(CHMOutputSink* pSink) { g_pSink = pSink; }

void CHMInterface::ClearData()
{
    if (CHMOutputSink* sink = Sink())
        sink->ClearData();
}

void CHMInterface::BlockOutput()
{
    if (CHMOutputSink* sink = Sink())
        sink->BlockOutput();
}

void CHMInterface::ReleaseOutput()
{
    if (CHMOutputSink* sink = Sink())
        sink->ReleaseOutput();
}

bool CHMInterface::AddMessage(int textId, int kind, CHydroModBase* pHM, const QStringList& texts)
{
    CHMOutputSink* sink = Sink();
    return sink && sink->AddMessage(textId, kind, pHM, texts);
}
