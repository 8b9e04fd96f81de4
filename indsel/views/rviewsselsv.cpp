/*
 * Fits the flow-product view to shut-off valves: the base class drives the fill and calls the
 * hooks here for the inputs, the hidden columns, the record's class and the colour of a flagged
 * pressure drop.
 */
#include "indsel/views/rviewsselsv.h"

#include "app/lefttabselmanager.h"
#include "indsel/dialogs/dlgindselsv.h"
#include "platform/ui/ssgrid.h"
#include "project/ssel.h"
#include "project/techparam.h"
#include "selection/selectedproducts.h"

namespace {

// The 0 at FType moves the later fields one column to the left: FDp is column 9 here, 10 for
// separators.
constexpr CRViewSSelFlowProduct::SLayout kSvLayout = {
    CRViewSSelSv::kRightViewIndex,
    CDlgIndSelSv::kCategory,
    CRViewSSelSv::kWidthWindow,
    24671,
    24672,
    // No Type column.
    {1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {4, 2, 14, 0, 12, 14, 12, 6, 10, 7, 8, 1, 8, 8, 8, 1},
};

} // namespace

CRViewSSelSv::CRViewSSelSv(QWidget* parent) : CRViewSSelFlowProduct(kSvLayout, parent) {}

CRViewSSelSv::~CRViewSSelSv() = default;

void CRViewSSelSv::GetDialogInputs()
{
    m_Inputs = Inputs();
    m_Inputs.bValid = true;
    ReadDialogInputs(CDlgIndSelSv::kCategory, &m_Inputs);
}

void CRViewSSelSv::ShowChoiceColumns(CSSheet* grid)
{
    if (!m_Inputs.bValid)
        return;
    SSShowCol(grid, ColMaterial, m_Inputs.iMaterialIndex < 1);
    SSShowCol(grid, ColConnection, m_Inputs.iConnectIndex < 1);
    SSShowCol(grid, ColVersion, m_Inputs.iVersionIndex < 1);
    SSShowCol(grid, ColPN, m_Inputs.iPNIndex < 1);
}

bool CRViewSSelSv::IsOwnRecord(const CDS_SSel* record) const
{
    return dynamic_cast<const CDS_SSelSv*>(record) != nullptr;
}

quint32 CRViewSSelSv::FlaggedDpColour(const CSelectedBase& suggestion, const CDB_KelProduct& product, bool& faulty)
{
    const CDS_TechnicalParameter* tech = m_pList ? m_pList->GetpTechParam() : nullptr;
    const double maxDp = tech ? tech->GetValveMaxDp(&product) : 0.0;
    // A maximum of 0 means no known limit and leaves the cell orange. With a maximum of 20, a
    // flagged drop of 20 is orange, while 21 is red and makes the row faulty.
    if (maxDp > 0.0 && suggestion.GetDp() > maxDp) {
        faulty = true;
        return RV_COLOR_ERROR;
    }
    return RV_COLOR_WARNING;
}
