#include "indsel/dialogs/dlgconfsel.h"

#include "core/appservices.h"

namespace {
CDlgConfSel::Answerer& ConfSelAnswerer()
{
    static CDlgConfSel::Answerer answerer;
    return answerer;
}
} // namespace

int CDlgConfSel::DoModal()
{
    const Answerer& a = ConfSelAnswerer();
    return a ? a(*this) : IDOK;
}

CDlgConfSel::Answerer CDlgConfSel::SetAnswerer(Answerer answerer)
{
    Answerer previous = std::move(ConfSelAnswerer());
    ConfSelAnswerer() = std::move(answerer);
    return previous;
}
