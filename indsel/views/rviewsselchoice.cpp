#include "indsel/views/rviewsselchoice.h"

#include "catalogue/accessory.h"
#include "catalogue/product.h"
#include "platform/ui/waitcursor.h"
#include "project/ssel.h"
#include "selection/selectedproducts.h"

namespace {
// The product sheet of these views.
constexpr int kChoiceSheet = 1;
} // namespace

CRViewSSelChoiceBase::CRViewSSelChoiceBase(int viewIndex, QWidget* parent) : CRViewSSelSS(viewIndex, parent) {}

void CRViewSSelChoiceBase::Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption)
{
    Reset();
    CWaitCursor wait;
    m_pList = list;
    m_bKindOption = kindOption;
    m_bEditMode = edited && editMode;
    ShowProductSheet(SheetColumns(), m_Choice, edited, [this](CDB_KelProduct* e) { return FillSheet(e); });
}

bool CRViewSSelChoiceBase::HoldsList(const CSelectedProductList* list) const { return list && m_pList == list; }

void CRViewSSelChoiceBase::Reset()
{
    // The list is the dialog's and may go once the rows do; nothing reads it after this.
    m_pList = nullptr;
    m_Choice = SProductChoice();
    CRViewSSelSS::Reset();
}

CDB_KelProduct* CRViewSSelChoiceBase::ChosenProduct()
{
    return dynamic_cast<CDB_KelProduct*>(ChosenProductOf(Sheets().GetSheetDescription(kChoiceSheet)));
}

QStringList CRViewSSelChoiceBase::GetNames() { return ProductNamesOf(Sheets().GetSheetDescription(kChoiceSheet)); }

bool CRViewSSelChoiceBase::OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row)
{
    (void)col;
    return ClickProductRow(sheet, cell, row, SheetColumns(), m_Choice, ChosenProduct() != nullptr);
}

const CSelectedBase* CRViewSSelChoiceBase::FindSuggestion(const CData* product) const
{
    if (!m_pList || !product)
        return nullptr;
    for (const auto& [key, selected] : m_pList->GetSelected()) {
        (void)key;
        if (selected && selected->GetIDPtr().MP == product)
            return selected;
    }
    return nullptr;
}

void CRViewSSelChoiceBase::WriteChoiceInto(CDS_SSel* record, const CDB_KelProduct* product)
{
    for (const CCDBCheckboxAccessory* box : m_Choice.checkboxes)
        if (box->IsChecked() && box->GetAccessory())
            record->GetAccessoryList().Add(box->GetAccessory()->GetIDPtr(), 0, box->GetRuledTable());
    if (m_pList && record->GetpSelPipe())
        m_pList->GetPipe(product->GetSizeKey(), *record->GetpSelPipe());
}
