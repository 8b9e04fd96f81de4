// What every batch kind does the same way with its rows: suggesting them, ending a row's edit on
// the product the result view has chosen, storing the solved rows.
#include "batch/selection/dlgbatchselbase.h"

#include "app/lefttabselmanager.h"
#include "catalogue/product.h"
#include "catalogue/thing.h"
#include "core/appservices.h"
#include "core/data.h"
#include "indsel/views/rviewssel.h"
#include "project/datastruct.h"
#include "core/table.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "project/waterchar.h"
#include "selection/batchselect.h"
#include "selection/selectpipelist.h"
#include "selection/selectedproducts.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>

// Carries batch rows from suggestion to stored record. SuggestRows runs a selector over each row
// and keeps its list, status and icon; EditRow makes one row current and shows its list;
// ApplyChosenProduct settles that row on one product; StoreSolvedRows puts the records into a
// project table. The row status links these steps: 0 and 3 cannot be edited, 1 and 17 stand for
// one product, 2 and 18 for several. Suggest starts the run only for input state 1; state 2
// disables the button, with a message if the dialog is visible.
void CDlgBatchSelBase::Suggest()
{
    ActivateResultView();
    if (!m_pBatchSelData)
        return;
    if (m_pBatchSelData->m_iInputState == 2) {
        if (isVisible())
            AppServices().MessageBoxById(kIdsInvalidInput, MB_OK);
        if (QPushButton* suggest = GetSuggestButton())
            suggest->setEnabled(false);
    } else if (m_pBatchSelData->m_iInputState == 1) {
        SuggestAllRows();
    }
}

// Writes only result columns that are shown, so input cells in the message are left alone and
// hidden columns cost no work. The row needs its selection list.
void CDlgBatchSelBase::FillResultCells(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row)
{
    if (!message || !row.m_pSelectList || !m_pBatchSelData)
        return;
    for (const auto& [id, column] : m_pBatchSelData->m_mapColumns)
        if (id >= ColFirstResult && column.m_bShown)
            WriteResultCell(message, row, id);
}

bool CDlgBatchSelBase::SuggestRows(const RowSelector& select, bool severalRelaxed)
{
    const CRowsPass pass(*this);
    const CWaterChar* fluid = GetProjectFluid();
    CDlgBatchSelectionOutput::CBSMessage* message = m_pBatchSelData ? m_pBatchSelData->GetMessage() : nullptr;
    if (!fluid || !message)
        return false;
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    data.CollapseSelectionToAnchor(k);
    data.SaveSelections(2, k);
    int selectedRow = -1;
    // The selected row has to be read before the selections are cleared, as it is selected again
    // after the loop.
    data.GetSelectedDataRow(&selectedRow, k);
    data.ClearSelections(3, k);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool paused = PauseRedraw();
    // The loop only ever raises these flags, so they must start at false or results of an earlier
    // run would linger.
    data.m_bSomeFound = data.m_bSomeSeveral = data.m_bSomeNone = data.m_bSomeRelaxed = false;
    auto tip = [&](qint32 columnId, int dataRow, int textId) {
        if (DlgOutputHelper::CCellBase* cell = message->FindCell(columnId)) {
            data.EnableTextTips(true, k);
            data.AddCellTextTip(cell, dataRow, AppServices().LoadLocalizedString(textId), k);
        }
    };
    using List = CBatchSelectBaseList;
    // One cache serves all rows of the run and is gone when the method returns.
    CBatchCandidateCache cache;
    for (auto& [dataRow, row] : data.m_mapRows) {
        message->Clear();
        // It points into the row's former list, which is replaced below, so it is cleared first.
        row.m_pSelected = nullptr;
        ReadRowInputs(&row);
        std::shared_ptr<CBatchSelectBaseList> list;
        const int result = select(row, list, cache);
        // The list outlives this method inside the row while the cache does not, so the link
        // between them is cut here.
        if (list)
            list->SetCandidateCache(nullptr);
        row.m_pSelectList = list;
        const bool relaxed = result & List::eRelaxed;
        if (!list || (result & List::kNoProductMask)) {
            data.m_bSomeNone = true;
            row.m_iStatus = 3;
            message->SetBitmap(ColStatus, kIconNone, true);
            message->SetText(ColFirstResult, QString(), true);
            // A row without a product keeps no list either; FillResultCells and ShowRowSuggestions
            // take that as nothing to show.
            row.m_pSelectList.reset();
            tip(ColFirstResult, dataRow, kIdsTipNone);
        } else if ((result & List::eChosen) || ((result & List::eNoChoice) && list->GetCount() == 1)) {
            // Several reported but one held is one solution.
            row.m_pSelected = (result & List::eChosen) && list->GetBestProduct() ? list->GetBestProduct()
                                                                                   : list->GetSelected().begin()->second;
            data.m_bSomeFound = true;
            data.m_bSomeRelaxed = data.m_bSomeRelaxed || relaxed;
            // 17 is the relaxed form of 1, as 18 is of 2. Other methods test both numbers of a
            // pair, so a new status must be added there as well.
            row.m_iStatus = relaxed ? 17 : 1;
            message->SetBitmap(ColStatus, relaxed ? kIconOneRelaxed : kIconOne, true);
            FillResultCells(message, row);
            tip(ColStatus, dataRow, relaxed ? kIdsTipOneRelaxed : kIdsTipOne);
        } else if (result & List::eNoChoice) {
            // Relaxation of an open choice counts only if the caller asks for it; otherwise the
            // row gets status 2 and the relaxed flag is not raised for it.
            const bool severalRelax = severalRelaxed && relaxed;
            data.m_bSomeSeveral = true;
            data.m_bSomeRelaxed = data.m_bSomeRelaxed || severalRelax;
            row.m_iStatus = severalRelax ? 18 : 2;
            message->SetBitmap(ColStatus, severalRelax ? kIconSeveralRelaxed : kIconSeveral, true);
            message->SetText(ColFirstResult, QString(), true);
            tip(ColFirstResult, dataRow, severalRelax ? kIdsTipSeveralRelaxed : kIdsTipSeveral);
        }
        message->SendToRow(dataRow, true, k);
    }
    message->Clear();
    if (selectedRow > 0)
        data.SelectDataRow(selectedRow, false, k);
    data.RestoreSelections(k);
    ResumeRedraw(paused);
    QApplication::restoreOverrideCursor();
    // The qualified name calls the base version directly. A plain call could reach an override
    // that runs SuggestRows again.
    return CDlgBatchSelBase::SuggestAllRows();
}

// Opens a row for editing only while results exist, are not validated, and the row has at least
// one product.
void CDlgBatchSelBase::EditRow(int dataRow)
{
    if (!m_pBatchSelData || m_pBatchSelData->m_iValidated == 1 || m_pBatchSelData->m_iResults != 1
        || !m_pBatchSelData->IsDataRow(dataRow, m_eSelectionKind))
        return;
    const auto it = m_pBatchSelData->m_mapRows.find(dataRow);
    if (it == m_pBatchSelData->m_mapRows.end() || it->second.m_iStatus == 0 || it->second.m_iStatus == 3)
        return;
    BatchSelRow& row = it->second;
    m_pBatchSelData->m_pCurrentRow = &row;
    if (CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager())
        tab->SetToolsPaneMaximized(false, true);
    if (QWidget* view = GetLinkedRView())
        view->repaint();
    m_pBatchSelData->SelectDataRow(dataRow, true, m_eSelectionKind);
    if (row.m_iStatus == 1 || row.m_iStatus == 17) {
        // The record is made on the first edit and reused on later ones.
        if (!row.m_pSSel)
            row.m_pSSel = CreateRowSelection(row);
        if (!row.m_pSSel)
            return;
        m_IDPtrEdited = m_pProjectDB->Get(row.m_pSSel->GetID());
    } else {
        // A row of several products has no record yet: Apply makes it.
        m_IDPtrEdited = IDPTR();
    }
    // A row of several products is shown too: otherwise its tip's suggestion list never comes.
    ShowRowSuggestions(row);
}

void CDlgBatchSelBase::ShowRowSuggestions(BatchSelRow& row)
{
    CRViewSSelSS* view = GetLinkedRView();
    if (!view || !row.m_pSelectList || row.m_pSelectList->GetCount() == 0)
        return;
    ActivateResultView();
    UpdateValidateButton(true);
    // The row's suggestions go when the edit ends (the next ClearResultView).
    m_bRViewEmpty = false;
    // The view gets a plain pointer; the row goes on owning the list. The record is null for a row
    // of several products that has none yet.
    view->Suggest(row.m_pSelectList.get(), row.m_pSSel, true, false);
}

// Null when no row is being edited. The row keeps ownership, so the pointer lasts only as long as
// the row holds this list.
CSelectedProductList* CDlgBatchSelBase::GetSelectList()
{
    BatchSelRow* row = m_pBatchSelData ? m_pBatchSelData->m_pCurrentRow : nullptr;
    return row ? row->m_pSelectList.get() : nullptr;
}

void CDlgBatchSelBase::Cancel()
{
    OnRViewSSelKeyboardEvent(27);
    ClearResultView();
}

// Ends the edit of the current row on the chosen product. The row stays unchanged until that
// product has been found among its suggestions.
bool CDlgBatchSelBase::ApplyChosenProduct(CRViewSSelSS* view, CData* chosen,
                                          const std::function<CDS_SSel*(BatchSelRow&)>& create,
                                          const std::function<bool(const CSelectedBase*)>& accept)
{
    BatchSelRow* row = m_pBatchSelData ? m_pBatchSelData->m_pCurrentRow : nullptr;
    CDlgBatchSelectionOutput::CBSMessage* message = m_pBatchSelData ? m_pBatchSelData->GetMessage() : nullptr;
    if (!view || !row || !chosen || !row->m_pSelectList || !message)
        return false;
    CSelectedBase* found = nullptr;
    // Products are compared by address, not by ID. The first match that accept does not turn down
    // is taken.
    for (const auto& [key, suggestion] : row->m_pSelectList->GetSelected())
        if (suggestion && (!accept || accept(suggestion)) && suggestion->GetIDPtr().MP == chosen) {
            found = suggestion;
            break;
        }
    if (!found)
        return false;
    row->m_pSelected = found;
    // A record made for another product is made anew for this one.
    if (row->m_pSSel && row->m_pSSel->GetProductIDPtr().MP != chosen) {
        // The old record is removed from the project before the pointer is cleared, which then
        // lets create run below.
        IDPTR old = m_pProjectDB->Get(row->m_pSSel->GetID());
        m_pProjectDB->DeleteObject(old, true);
        row->m_pSSel = nullptr;
    }
    if (!row->m_pSSel)
        row->m_pSSel = create(*row);
    if (!row->m_pSSel)
        return false;
    view->FillInSelected(row->m_pSSel);
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    data.SaveSelections(3, k);
    data.ClearSelections(3, k);
    // Must be read before the status is overwritten on the next line, because it decides whether
    // the several flag is worked out again.
    const bool wasSeveral = row->m_iStatus == 2 || row->m_iStatus == 18;
    row->m_iStatus = 1;
    data.m_bSomeFound = true;
    message->Clear();
    message->SetBitmap(ColStatus, kIconOne, true);
    FillResultCells(message, *row);
    if (DlgOutputHelper::CCellBase* icon = message->FindCell(ColStatus)) {
        data.EnableTextTips(true, k);
        data.AddCellTextTip(icon, row->m_iRow, AppServices().LoadLocalizedString(kIdsTipOne), k);
    }
    message->SendToRow(row->m_iRow, true, k);
    message->Clear();
    // The several-solutions flag goes with its last row.
    if (wasSeveral)
        data.m_bSomeSeveral = std::any_of(data.m_mapRows.begin(), data.m_mapRows.end(), [](const auto& r) {
            return r.second.m_iStatus == 2 || r.second.m_iStatus == 18;
        });
    data.RestoreSelections(k);
    if (CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager())
        tab->SetToolsPaneMaximized(true, true);
    // The row is no longer being edited from here on, and GetSelectList returns null until the
    // next EditRow.
    data.m_pCurrentRow = nullptr;
    ActivateResultView();
    UpdateValidateButton(false);
    return true;
}

// Stores rows with one product only and skips those still open. Returns true if at least one
// record went into the table.
bool CDlgBatchSelBase::StoreSolvedRows(const QString& tableId, const std::function<CDS_SSel*(BatchSelRow&)>& create)
{
    auto* table = m_pProjectDB ? dynamic_cast<CTable*>(m_pProjectDB->Get(tableId).MP) : nullptr;
    if (!table || !m_pBatchSelData)
        return false;
    int stored = 0;
    for (auto& [dataRow, row] : m_pBatchSelData->m_mapRows) {
        if (row.m_iStatus != 1 && row.m_iStatus != 17)
            continue;
        // A record made during an edit is taken over; a row never edited gets its record now.
        CDS_SSel* record = row.m_pSSel ? row.m_pSSel : create(row);
        if (!record)
            continue;
        IDPTR child = m_pProjectDB->Get(record->GetID());
        table->Insert(child);
        // The table owns it now.
        row.m_pSSel = nullptr;
        ++stored;
    }
    return stored > 0;
}

void CDlgBatchSelBase::WriteRowInformation(CSelectedInfos* infos, const BatchSelRow& row) const
{
    if (!infos)
        return;
    if (const CWaterChar* fluid = GetProjectFluid())
        infos->GetWC().Copy(*fluid);
    // Reads the reference texts from the row's cells; a missing cell gives an empty text.
    auto cellText = [&row](qint32 id) {
        const auto cell = row.m_mapCells.find(id);
        return cell != row.m_mapCells.end() && cell->second ? cell->second->GetText() : QString();
    };
    infos->SetReference(0, cellText(ColRef1));
    infos->SetReference(1, cellText(ColRef2));
    infos->SetQuantity(1);
}

void CDlgBatchSelBase::WriteRowFlow(CDS_SSel* record, const BatchSelRow& row) const
{
    record->SetQ(row.m_dFlow);
    // A dialog without the radio button works by flow.
    const bool flow = !m_pRadioFlow || m_pRadioFlow->isChecked();
    record->SetFlowDef(flow ? 0 : 1);
    // Power and temperature difference are kept only when the flow was derived from them; in flow
    // mode both are stored as 0. The flow itself is stored either way.
    record->SetPower(flow ? 0.0 : row.m_dPower);
    record->SetDT(flow ? 0.0 : row.m_dDT);
}

void CDlgBatchSelBase::WriteRowProductCriteria(CDS_SSel* record, const CDB_KelProduct* product, bool bodyAndPN) const
{
    record->SetTypeIDPtr(product->GetTypeIDPtr());
    record->SetFamilyIDPtr(product->GetFamilyIDPtr());
    record->SetConnectIDPtr(product->GetConnectIDPtr());
    record->SetVersionIDPtr(product->GetVersionIDPtr());
    if (!bodyAndPN)
        return;
    record->SetMaterialIDPtr(product->GetBodyMaterialIDPtr());
    // Only products that are hydro things have a PN; for others the record's PN is not touched.
    if (auto* thing = dynamic_cast<const CDB_HydroThing*>(product))
        record->SetPNIDPtr(thing->GetPNIDPtr(true));
}

void CDlgBatchSelBase::WriteRowPipeAndInfos(CDS_SSel* record, const BatchSelRow& row, int sizeKey) const
{
    record->SetPipeSeriesIDPtr(GetPipeSeriesIDPtr());
    record->SetPipeSizeIDPtr(GetPipeSizeIDPtr());
    // The pipe is written straight into the record's own object, so the record must have one.
    if (row.m_pSelectList && record->GetpSelPipe())
        row.m_pSelectList->CSelectPipeList::GetPipe(sizeKey, *record->GetpSelPipe());
    WriteRowInformation(record->GetpSelInfos(), row);
}
