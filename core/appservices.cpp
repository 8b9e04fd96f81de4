#include "core/appservices.h"

namespace {
CAppServices& Defaults()
{
    static CAppServices s;
    return s;
}
CAppServices* g_pServices = nullptr;
} // namespace

CAppServices& AppServices() { return g_pServices ? *g_pServices : Defaults(); }
void SetAppServices(CAppServices* services) { g_pServices = services; }
