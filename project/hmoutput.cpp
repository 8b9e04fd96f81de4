#include "project/hmoutput.h"

namespace {
CHMOutputSink* g_pSink = nullptr;
}

CHMOutputSink* HMOutputSink() { return g_pSink; }
void SetHMOutputSink(CHMOutputSink* pSink) { g_pSink = pSink; }

void CHMInterface::ClearData()
{
    if (g_pSink)
        g_pSink->ClearData();
}

void CHMInterface::BlockOutput()
{
    if (g_pSink)
        g_pSink->BlockOutput();
}

void CHMInterface::ReleaseOutput()
{
    if (g_pSink)
        g_pSink->ReleaseOutput();
}

bool CHMInterface::AddMessage(int textId, int kind, CHydroModBase* pHM, const QStringList& texts)
{
    return g_pSink && g_pSink->AddMessage(textId, kind, pHM, texts);
}
