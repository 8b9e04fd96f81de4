#include "indsel/dialogs/dlgnodevfound.h"

#include "catalogue/product.h"
#include "core/appservices.h"
#include "selection/selectedproducts.h"

namespace {
CDlgNoDevFound::Answerer& NoDevAnswerer()
{
    static CDlgNoDevFound::Answerer answerer;
    return answerer;
}
} // namespace

void CDlgNoDevFound::SetData(CSelectedProductList* list, QString* typeID, QString* familyID, QString* materialID,
                             QString* connectID, QString* versionID, QString* PNID)
{
    m_pList = list;
    QString* out[6] = {typeID, familyID, materialID, connectID, versionID, PNID};
    for (int i = 0; i < 6; ++i)
        m_pOut[i] = out[i];
}

int CDlgNoDevFound::DoModal()
{
    const Answerer& a = NoDevAnswerer();
    const int answer = a ? a(*this) : IDCANCEL;
    if (answer == IDOK)
        TakeFirstAlternative();
    return answer;
}

void CDlgNoDevFound::TakeFirstAlternative()
{
    if (!m_pList || m_pList->GetSelected().empty())
        return;
    auto* product = dynamic_cast<CDB_KelProduct*>(m_pList->GetSelected().begin()->second->GetIDPtr().MP);
    if (!product)
        return;
    const QString IDs[6] = {product->GetTypeIDPtr().ID,      product->GetFamilyIDPtr().ID,
                            product->GetBodyMaterialIDPtr().ID, product->GetConnectIDPtr().ID,
                            product->GetVersionIDPtr().ID,   QString()};
    for (int i = 0; i < 6; ++i)
        if (m_pOut[i])
            *m_pOut[i] = IDs[i];
}

CDlgNoDevFound::Answerer CDlgNoDevFound::SetAnswerer(Answerer answerer)
{
    Answerer previous = std::move(NoDevAnswerer());
    NoDevAnswerer() = std::move(answerer);
    return previous;
}
