/*
 * Holds the one pointer through which callers reach the installed services, with a default
 * instance built on first need.
 */
#include "core/appservices.h"

#include "core/database.h"
#include "core/xmltab.h"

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

QString CAppServices::LoadLocalizedString(int id) const
{
    // Only a null text falls through to m_Texts; an empty one from the table stands.
    const QString text = GetRcTab().GetText(id);
    return text.isNull() ? m_Texts.value(id) : text;
}

// Without the leading :: this would call itself without end.
bool CAppServices::IsKordelNamesProject() const { return ::IsKordelNamesProject(); }

int CAppServices::GetMaxModuleNameLength() const { return IsKordelNamesProject() ? 10 : 40; }

int CAppServices::GetMaxNameLength() const { return IsKordelNamesProject() ? 20 : 40; }
