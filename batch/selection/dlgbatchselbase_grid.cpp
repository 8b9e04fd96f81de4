// The batch grid of a kind: its base columns, its layout and showing and hiding columns.
#include "batch/selection/dlgbatchselbase.h"

#include "core/appservices.h"
#include "core/numformat.h"
#include "project/batchselparameter.h"

#include <QAbstractButton>
#include <QRadioButton>

#include <vector>

using namespace DlgOutputHelper;

namespace {

constexpr int kIdsInputTitle = 23898;
constexpr int kIdsOutputTitle = 23899;
constexpr quint32 kColumnBorder = 0xC0C0C0;
constexpr quint32 kSelectionColour = 0xF0F0F0;
// The group titles: white on orange (COLORREF 0x0073DC is RGB 220, 115, 0).
constexpr quint32 kTitleBack = 0x0073DC;
constexpr quint32 kTitleText = 0xFFFFFF;
// Row heights in grid units.
constexpr double kTopMarginHeight = 6.375;
constexpr double kTitleRowHeight = 19.125;
constexpr double kHeaderLine1Height = 25.5;
constexpr double kHeaderLine2Height = 15.3;
constexpr double kDataRowHeight = 12.75;
constexpr qint32 kTitleRow = 0;
constexpr qint32 kInputGroup = 0;
constexpr qint32 kOutputGroup = 1;
const QString kGridFont = QStringLiteral("Arial Unicode MS");

// The unit's text of a quantity as the second header line shows it: "(l/h)".
QString BracketedUnit(qint32 quantity)
{
    return QLatin1Char('(') + CreateUnitDB().GetDefaultUnitName(quantity) + QLatin1Char(')');
}

} // namespace

void CDlgBatchSelBase::BuildColumn(qint32 id, int textId, qint32 quantity, qint32 dataKind, bool editable,
                                   double width)
{
    BatchSelColumn column;
    column.m_iID = id;
    column.m_bFixed = true;
    column.m_strHeader = textId ? AppServices().LoadLocalizedString(textId) : QString();
    column.m_iPhysType = quantity;
    const bool grouped = id >= ColRef1 && id <= ColKvs;
    const qint32 group = grouped ? kInputGroup : -1;
    // Header: text cells, only mouse events, the right border.
    column.m_HeaderDef = CColumnDef(CK_TEXT, width, group, group, false, true, true, false, false, false, false,
                                    false, false);
    column.m_HeaderDef.m_bRightBorder = true;
    column.m_HeaderDef.m_crRightBorder = kColumnBorder;
    column.m_HeaderFont = CFontDef(kGridFont, 8, 1, 1, false, false, false, 0xFFFFFF, 0);
    const bool margin = id == ColMargin || id == ColSeparator;
    if (margin) {
        column.m_DataDef = CColumnDef(CK_TEXT, 10, -1, -1, false, true, true, false, false, true, false, false, false);
        column.m_DataDef.m_bBottomBorder = false;
        column.m_DataDef.m_crBottomBorder = 0xFFFFFFFF;
    } else {
        column.m_DataDef = CColumnDef(dataKind, 10, group, group, false, true, true, true, editable, true, editable,
                                      editable, editable);
        column.m_DataDef.m_bBottomBorder = true;
        column.m_DataDef.m_crBottomBorder = kColumnBorder;
    }
    // Number cells read and show their text in the quantity's current unit.
    column.m_DataDef.m_iPhysType = quantity < 0 ? 0 : quantity;
    column.m_DataFont = CFontDef(kGridFont, 8, 0, 1, false, false, false, 0xFFFFFF, 0);
    column.m_bUnitUnderline = !margin;
    m_pBatchSelData->m_mapColumns[id] = column;
}

void CDlgBatchSelBase::InitColumns()
{
    if (!m_pBatchSelData)
        return;
    struct SBase {
        qint32 id;
        int text;
        qint32 quantity;
        qint32 kind;
        bool editable;
        double width;
    };
    static constexpr SBase kBase[] = {
        {ColStatus, 23884, -1, CK_BITMAP, false, 10},  {ColRef1, 23920, -1, CK_TEXT, true, 10},
        {ColRef2, 23921, -1, CK_TEXT, true, 10},       {ColFlow, 22107, PHYS_FLOW, CK_NUMBER, true, 10},
        {ColPower, 23117, PHYS_POWER, CK_NUMBER, true, 10}, {ColDT, 23880, PHYS_DIFFTEMP, CK_NUMBER, true, 10},
        {ColDp, 21711, PHYS_DIFFPRESS, CK_NUMBER, true, 10}, {ColDpBranch, 21710, PHYS_DIFFPRESS, CK_NUMBER, true, 10},
        {ColKvs, 21680, PHYS_VALVCOEFF, CK_NUMBER, true, 10}, {ColMargin, 0, -1, CK_TEXT, false, 2},
        {ColSeparator, 0, -1, CK_TEXT, false, 2},
    };
    for (const SBase& b : kBase)
        BuildColumn(b.id, b.text, b.quantity, b.kind, b.editable, b.width);
}

bool CDlgBatchSelBase::InitColumnHeaders()
{
    if (!m_pBatchSelData)
        return false;
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    const bool paused = PauseRedraw();
    data.AddTopMarginRow(kTopMarginHeight, k);
    const CColumnDef title(CK_TEXT, -1, -1, -1, false, true, true, false, false, false, false, false, false);
    const CFontDef font(QStringLiteral("Verdana"), 9, 1, 1, true, false, false, kTitleBack, kTitleText);
    const std::pair<qint32, int> groups[] = {{kInputGroup, kIdsInputTitle}, {kOutputGroup, kIdsOutputTitle}};
    for (auto [group, text] : groups) {
        data.AddGroupTitle(kTitleRow, group, title, AppServices().LoadLocalizedString(text), k);
        data.SetGroupTitleFont(kTitleRow, group, font, k);
    }
    data.SetTitleRowHeight(kTitleRow, kTitleRowHeight, k);
    ResumeRedraw(paused);
    return true;
}

bool CDlgBatchSelBase::InitDefaultColumnsShowing(std::initializer_list<qint32> columnIds, bool strict)
{
    const bool paused = PauseRedraw();
    bool shown = CDlgBatchSelBase::InitDefaultColumns();
    for (qint32 id : columnIds) {
        if (!shown)
            break;
        const bool one = ShowColumn(id);
        shown = one || !strict;
    }
    ResumeRedraw(paused);
    return shown;
}

bool CDlgBatchSelBase::InitDefaultColumns()
{
    if (!m_pBatchSelData)
        return false;
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    const bool paused = PauseRedraw();
    data.SetHeaderRowCount(2, k);
    data.FreezeHeaderRows(true, k);
    for (qint32 id : {ColMargin, ColStatus, ColRef1, ColRef2})
        ShowColumn(id);
    if (data.m_bFlowMode) {
        ShowColumn(ColFlow);
    } else {
        ShowColumn(ColPower);
        ShowColumn(ColDT);
    }
    if (data.m_bDpColumn)
        ShowColumn(ColDp);
    ShowColumn(ColSeparator);
    data.EnableRowSelection(true, ColMargin, kSelectionColour, k);
    ResumeRedraw(paused);
    return true;
}

bool CDlgBatchSelBase::ShowColumn(qint32 columnId)
{
    if (!m_pBatchSelData)
        return false;
    BatchSelData& data = *m_pBatchSelData;
    const auto it = data.m_mapColumns.find(columnId);
    if (it == data.m_mapColumns.end())
        return false;
    BatchSelColumn& column = it->second;
    const int k = m_eSelectionKind;
    const bool paused = PauseRedraw();
    data.AddHeaderColumn(columnId, column.m_HeaderDef, k);
    data.SetHeaderFont(columnId, column.m_HeaderFont, k);
    data.SetHeaderText(columnId, 1, column.m_strHeader, kHeaderLine1Height, false, k);
    if (column.m_iPhysType != -1) {
        column.m_strUnit = BracketedUnit(column.m_iPhysType);
        column.m_ShownUnit = CreateUnitDB().GetDefaultUnit(column.m_iPhysType);
    }
    data.SetHeaderText(columnId, 2, column.m_strUnit, kHeaderLine2Height, column.m_bUnitUnderline, k);
    data.AddDataColumn(columnId, column.m_DataDef, k);
    data.SetColumnFont(columnId, column.m_DataFont, k);
    column.m_bShown = true;
    ResumeRedraw(paused);
    return true;
}

bool CDlgBatchSelBase::HideColumn(qint32 columnId)
{
    if (!m_pBatchSelData)
        return false;
    const auto it = m_pBatchSelData->m_mapColumns.find(columnId);
    if (it == m_pBatchSelData->m_mapColumns.end())
        return false;
    const bool paused = PauseRedraw();
    m_pBatchSelData->RemoveColumn(columnId, m_eSelectionKind);
    it->second.m_bShown = false;
    ResumeRedraw(paused);
    return true;
}

void CDlgBatchSelBase::UpdateUnitHeaders()
{
    if (!m_pBatchSelData)
        return;
    const bool paused = PauseRedraw();
    for (auto& [id, column] : m_pBatchSelData->m_mapColumns) {
        if (column.m_iPhysType == -1)
            continue;
        // The header keeps the "(unit)" form it is shown with, so that it does not change its
        // look at a change of units.
        column.m_strUnit = BracketedUnit(column.m_iPhysType);
        if (!column.m_bShown)
            continue;
        m_pBatchSelData->SetHeaderText(id, 2, column.m_strUnit, kHeaderLine2Height, column.m_bUnitUnderline,
                                       m_eSelectionKind);
        if (column.m_DataDef.m_bEditable && column.m_DataDef.m_eType == CK_NUMBER)
            ConvertInputCells(column);
        column.m_ShownUnit = CreateUnitDB().GetDefaultUnit(column.m_iPhysType);
    }
    ResumeRedraw(paused);
}

void CDlgBatchSelBase::ConvertInputCells(BatchSelColumn& column)
{
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    const UnitDesc& now = CreateUnitDB().GetDefaultUnit(column.m_iPhysType);
    const UnitDesc& before = column.m_ShownUnit;
    if (before.GetName() == now.GetName() && before.GetFactor() == now.GetFactor())
        return;
    CDlgBatchSelectionOutput::CBSMessage* message = data.GetMessage();
    if (!message)
        return;
    // Collected first: writing a row while walking the rows would move the walk's cursor.
    std::vector<std::pair<int, double>> values;
    CDlgOutputSpreadContainer::RowCells cells;
    int row = 0;
    for (bool more = data.GetFirstRow(&cells, &row, k); more; more = data.GetNextRow(&cells, &row, k)) {
        const auto cell = cells.find(column.m_iID);
        auto* number = cell != cells.end() ? dynamic_cast<CCellNumber*>(cell->second.get()) : nullptr;
        double si = 0.0;
        // A text that reads now is the user's number of the unit it was typed in
        // (SI = (x + offset) * factor, core/units.h).
        if (!number || number->GetValue(&si) != PARSE_VALID)
            continue;
        const double typed = ConvertSIToUser(column.m_iPhysType, si);
        values.emplace_back(row, (typed + before.GetOffset()) * before.GetFactor());
        cells.clear();
    }
    for (auto [dataRow, si] : values) {
        message->Clear();
        message->SetNumber(column.m_iID, si, column.m_iPhysType, column.m_DataDef.m_iDigits,
                           column.m_DataDef.m_iDecimals, true);
        message->SendToRow(dataRow, false, k);
    }
    message->Clear();
}

void CDlgBatchSelBase::UpdateResizableColumns()
{
    if (!m_pBatchSelData)
        return;
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    std::map<int, bool> noted; // grid column -> grouped
    for (const auto& [id, column] : data.m_mapColumns) {
        int gridColumn = -1;
        if (!column.m_bShown || !data.GetColumnIndex(id, &gridColumn, k))
            continue;
        noted[gridColumn] = column.m_HeaderDef.m_iGroupRow != -1 && column.m_HeaderDef.m_iGroupId != -1;
    }
    data.ResetColumnResizing(k);
    int firstRow = 0, lastRow = 0;
    data.GetHeaderRowRange(&firstRow, &lastRow, k);
    int runStart = -1, runEnd = -1;
    auto flush = [&] {
        if (runStart > 0)
            data.AddResizableColumns(runStart, runEnd, firstRow, lastRow, k);
        runStart = runEnd = -1;
    };
    for (const auto& [gridColumn, grouped] : noted) {
        if (!grouped) {
            flush();
            continue;
        }
        if (runStart < 0)
            runStart = gridColumn;
        runEnd = gridColumn;
    }
    flush();
}

void CDlgBatchSelBase::SetupOutput()
{
    if (!m_pBatchSelData || m_pBatchSelData->m_bOutputReady)
        return;
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters || !m_pBatchSelData->Init())
        return;
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    // The kind's grid is made here when the dialog is set up before it is first shown.
    CDlgOutput* output = data.GetpDlgOutput();
    if (!output || (!output->HasOutput(k) && !output->CreateOutput(k)))
        return;
    data.m_bFlowMode = !m_pRadioFlow || m_pRadioFlow->isChecked();
    QAbstractButton* dp = GetDpCheckBox();
    data.m_bDpColumn = dp && dp->isChecked();
    data.Reset(k);
    // The reset grid holds no column.
    for (auto& [id, column] : data.m_mapColumns)
        column.m_bShown = false;
    data.SetEmptyRowAtEnd(true, k);
    data.SetSelectionColor(kSelectionColour, k);
    data.EnableBlockSelection(true, 1, 0, k);
    data.SetDataRowHeight(kDataRowHeight, k);
    data.EnableEditing(true, k);
    data.EnableColumnMenus(true, k);
    data.EnableButton(CDlgBatchSelectionOutput::BN_CLEARALL, false, k);
    data.EnableButton(CDlgBatchSelectionOutput::BN_CLEARRESULTS, false, k);
    if (data.RegisterNotificationHandler(this, CDlgBatchSelectionOutput::BE_ALL, k))
        m_pRegisteredOutput = output;
    data.EnableColumnResizing(true, k);
    data.EnableCellEdit(true, k);
    if (InitColumnHeaders() && InitDefaultColumns()) {
        RestoreColumnLayout(parameters);
        data.m_bOutputReady = true;
    }
    UpdateResizableColumns();
}
