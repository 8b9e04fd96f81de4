#include "indsel/views/rviewssel.h"

#include <algorithm>

CRViewSSelSS::CRViewSSelSS(QWidget* parent) : QWidget(parent) {}

CRViewSSelSS::~CRViewSSelSS() = default;

void CRViewSSelSS::RegisterNotificationHandler(INotificationHandler* handler, int mask)
{
    if (!handler)
        return;
    for (int bit = 1; bit <= 0x8000; bit <<= 1) {
        if (!(mask & bit))
            continue;
        std::vector<INotificationHandler*>& list = m_Handlers[bit];
        if (std::find(list.begin(), list.end(), handler) == list.end())
            list.push_back(handler);
    }
}

void CRViewSSelSS::UnregisterNotificationHandler(INotificationHandler* handler)
{
    for (auto& [bit, list] : m_Handlers)
        list.erase(std::remove(list.begin(), list.end(), handler), list.end());
}

std::vector<CRViewSSelSS::INotificationHandler*> CRViewSSelSS::GetNotificationHandlers(int event) const
{
    const auto it = m_Handlers.find(event);
    return it == m_Handlers.end() ? std::vector<INotificationHandler*>() : it->second;
}
