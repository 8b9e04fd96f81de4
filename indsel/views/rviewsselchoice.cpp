/*
 * Runs the common part of a result view with one product sheet: it keeps the caller's list and the
 * current choice, has the sheet filled, and links rows to suggestions by product pointer. Suggest
 * resets the view, stores the list and the flags, and then hands FillSheet to ShowProductSheet as
 * a callback, so a fill can already use the list. Clicks work on m_Choice through ClickProductRow,
 * and WriteChoiceInto later reads the ticked boxes from that same choice.
 */
#include "indsel/views/rviewsselchoice.h"

#include "app/lefttabselmanager.h"
#include "catalogue/accessory.h"
#include "catalogue/product.h"
#include "indsel/dialogs/dlgselectionbase.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/waitcursor.h"
#include "project/ssel.h"
#include "selection/selectedproducts.h"
#include "ui/textpattern.h"

namespace {
// The product sheet of these views.
constexpr int kChoiceSheet = 1;
// The background of the heading rows.
constexpr quint32 kHeadingStyle = 0xA20000;
} // namespace

CRViewSSelChoiceBase::CRViewSSelChoiceBase(int viewIndex, QWidget* parent) : CRViewSSelSS(viewIndex, parent) {}

void CRViewSSelChoiceBase::Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption)
{
    // Must come before the members are set, since it clears the list and the choice.
    Reset();
    CWaitCursor wait;
    m_pList = list;
    m_bKindOption = kindOption;
    m_bEditMode = edited && editMode;
    ShowProductSheet(SheetColumns(), m_Choice, edited, [this](CDB_KelProduct* e) { return FillSheet(e); });
}

// The null test matters after Reset: m_pList is null then, and a null argument would otherwise
// match.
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
    // Null also when the chosen product is of another class, as the cast fails.
    return dynamic_cast<CDB_KelProduct*>(ChosenProductOf(Sheets().GetSheetDescription(kChoiceSheet)));
}

QStringList CRViewSSelChoiceBase::GetNames() { return ProductNamesOf(Sheets().GetSheetDescription(kChoiceSheet)); }

bool CRViewSSelChoiceBase::OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row)
{
    (void)col;
    // ChosenProduct is evaluated before the call, so the flag tells whether a product was chosen
    // before this click.
    return ClickProductRow(sheet, cell, row, SheetColumns(), m_Choice, ChosenProduct() != nullptr);
}

// Compares addresses, so the product must be the very object the list refers to. Entries without a
// suggestion are skipped.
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

// Adds to the accessories the record already has and removes none, so a caller that wants a fresh
// list empties it first. The product must not be null when there is a list and a pipe to fill.
void CRViewSSelChoiceBase::WriteChoiceInto(CDS_SSel* record, const CDB_KelProduct* product)
{
    for (const CCDBCheckboxAccessory* box : m_Choice.checkboxes)
        if (box->IsChecked() && box->GetAccessory())
            record->GetAccessoryList().Add(box->GetAccessory()->GetIDPtr(), 0, box->GetRuledTable());
    if (m_pList && record->GetpSelPipe())
        m_pList->GetPipe(product->GetSizeKey(), *record->GetpSelPipe());
}

void CRViewSSelChoiceBase::ReadDialogInputs(int category, SSelectionInputs* inputs)
{
    CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager();
    if (auto* dialog = tab ? dynamic_cast<CDlgSelectionBase*>(tab->GetSelectionDialog(category)) : nullptr)
        dialog->GetInputs(inputs);
}

// ---- The product sheet ----------------------------------------------------------------------

CSheetDescription* CRViewSSelChoiceBase::NewProductSheet()
{
    CSheetDescription* sheet = CreateSSheet(SheetColumns().sheetId);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return nullptr;
    InitResultGrid(grid);
    return sheet;
}

// First in the order of the container, which need not be the best suggestion.
const CSelectedBase* CRViewSSelChoiceBase::FirstSuggestion() const
{
    return m_pList && !m_pList->GetSelected().empty() ? m_pList->GetSelected().begin()->second : nullptr;
}

// Needs a sheet with a grid, as a non-null result of NewProductSheet has; neither is tested here.
void CRViewSSelChoiceBase::LayOutProductSheet(CSheetDescription* sheet, int lastCol)
{
    const SProductColumns c = SheetColumns();
    CSSheet* grid = sheet->GetSSheetPointer();
    SSSetMaxCols(grid, lastCol);
    SSSetMaxRows(grid, 4);
    grid->SetTextPattern(5);
    grid->SetStaticText(1, 1, lastCol, 4, QString(), kHeadingStyle);
    const double heights[4] = {6.375, 19.125, 25.5, 15.3};
    for (int r = 0; r < 4; ++r)
        SSSetRowHeight(grid, r + 1, heights[r]);
    // The text pattern is switched after the static background is laid, so that FillHeadings
    // starts with the pattern it is promised.
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    FillHeadings(grid);
    sheet->SetSelectionRange(1, 4, 1, SD_ROW_MODE);
    // The defaults are put into m_RememberedWidths first, because the loop below reads the widths
    // from there alone.
    if (!m_RememberedWidths.contains(c.sheetId))
        InitColumnWidths(c.sheetId);
    const QMap<quint16, int> widths = m_RememberedWidths.value(c.sheetId);
    for (auto it = widths.begin(); it != widths.end(); ++it)
        sheet->SetColWidthInPixels(it.key(), it.value());
    sheet->AddSelectionColumn(c.pointer);
    sheet->SetClickColumn(c.name);
    sheet->SetHighlightColumns(c.check, c.temp);
}

bool CRViewSSelChoiceBase::OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width,
                                          QString* text, CGridTextTipNotify& request)
{
    if (!IsFilled() || !sheet)
        return false;
    if (CRViewSSelSS::OnTextTipFetch(sheet, col, row, lineMode, width, text, request))
        return true;
    const SProductColumns c = SheetColumns();
    if (sheet->GetSheetID() == c.accessorySheetId)
        return (col == 2 || col == 3) && ShowTip(sheet, GetTextTipForTruncatedCell(col, row, sheet), width, text);
    if (sheet->GetSheetID() != c.sheetId || !m_pList)
        return false;
    // The product is taken from the pointer column, whichever column the tip is for. A row without
    // a product gives null, which FindSuggestion answers with null, and so no tip.
    auto* product = dynamic_cast<CDB_KelProduct*>(GetCellDescriptionProduct(c.pointer, row, sheet));
    const CSelectedBase* suggestion = FindSuggestion(product);
    return suggestion && ShowTip(sheet, ProductTip(sheet, col, row, product, *suggestion), width, text);
}
