/*
 * Fills the report spreadsheets: the project title with its counts, a table of network modules and
 * a table of logged records. An Init normally lets Prepare empty and size the grid with redrawing
 * off, sets widths and row heights, writes headings and rows under the current text pattern, and
 * switches redrawing on again. The shared helpers write to Target(), which the network summary can
 * point at another sheet. FitColumns can stretch the columns later, because SetColumnWidth
 * remembers the table widths.
 */
#include "reports/views/reportsheets.h"

#include "app/dlgwizcircuit.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/files.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "network/module/hydromod.h"
#include "platform/ui/gridpaint.h"
#include "project/datastruct.h"
#include "project/persistdata.h"
#include "reports/views/loginfo.h"

#include <algorithm>
#include <vector>

namespace {
enum : int {
    kRsNetwork = 22085, kRsLoggedData = 22081, kRsQuickMeas = 23114, kRsModuleCount = 23112, kRsLogCount = 23113,
    kRsQuickCount = 23115, kRsModuleName = 22245, kRsFlow = 22107, kRsSummary = 23925, kRsLogTitle = 22221,
    kRsLogName = 22122, kRsStartFormat = 22119, kRsDays = 22127, kRsHours = 22126, kRsMinutes = 22125, kRsSeconds = 22124,
    kRsDp = 22105, kRsTemperature = 22106, kRsDiffTemperature = 23116, kRsPower = 23117,
};
constexpr quint32 kTitleOrange = 0x0073DC;
constexpr quint32 kHeadingGrey = 0x878787;
constexpr quint32 kRowGrey = 0xF0F0F0;
constexpr quint32 kDefaultBorder = 0x8000000B; // the grid's default border colour
constexpr quint32 kCentred = 0x200000;
constexpr quint32 kLeft = 0x100000;

QString RsText(int id) { return AppServices().LoadLocalizedString(id); }

// Gives null when there is no project or the entry is no table; ForEachChild accepts that null as
// an empty table.
CTable* ProjectTable(const char* ID)
{
    CDataBase* project = GetProjectDatabase();
    return project ? dynamic_cast<CTable*>(project->Get(QLatin1String(ID)).MP) : nullptr;
}

// The children of a table in ID order.
template <typename Fn>
void ForEachChild(CTable* table, Fn fn)
{
    if (!table)
        return;
    // The walk position is kept in the table itself, so fn must not start another walk of the same
    // table; walking a child's own table is fine.
    for (const IDPTR* p = &table->GetFirst(); p->MP; p = &table->GetNext())
        fn(p->MP);
}
} // namespace

// The height scales with the screen: 12.75 at 96 dpi, 19.125 at 144 dpi, and no grid counts as 96
// dpi.
double ReportRowHeight(const QWidget* grid) { return 12.75 * (grid ? grid->logicalDpiY() : 96) / 96.0; }

QString LogDurationText(qint64 seconds)
{
    // These are totals, not remainders: 93784 s gives 1 day, 26 hours and 1563 minutes. A part is
    // written only if its total differs from the larger unit's: 26 is not 24, so 02 hours; 1563 is
    // not 1560, so 03 minutes; then 04 seconds. For 86405 s hours and minutes drop out, and 1 day
    // is followed by 05 seconds.
    const qint64 days = seconds / 86400;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };
    QString text;
    if (days != 0)
        text += QString::number(days) + RsText(kRsDays) + u' ';
    if (hours != days * 24)
        text += two(hours % 24) + RsText(kRsHours) + u' ';
    if (minutes != hours * 60)
        text += two(minutes % 60) + RsText(kRsMinutes) + u' ';
    return text + two(seconds % 60) + RsText(kRsSeconds);
}

QString LogModeText(int mode)
{
    switch (mode) {
    case 0: return RsText(kRsDp);
    case 1: return RsText(kRsFlow);
    case 2: return RsText(kRsTemperature);
    case 3: return RsText(kRsDp) + QStringLiteral(" / ") + RsText(kRsTemperature);
    case 4: return RsText(kRsFlow) + QStringLiteral(" / ") + RsText(kRsTemperature);
    case 5: return RsText(kRsDiffTemperature);
    case 6: return RsText(kRsPower);
    default: return QString();
    }
}

// ---- the shared part -------------------------------------------------------------------------

CReportSheet::CReportSheet(int columns, QWidget* parent) : CSSheet(parent), m_Widths(columns + 1, 0.0) {}

void CReportSheet::SetColumnWidth(int col, double width)
{
    // The index is the sheet's column number, 0 included, so m_Widths has one entry more than
    // there are columns. The width is stored as well as applied because FitColumns starts from it.
    if (col < 0 || col >= m_Widths.size())
        return;
    m_Widths[col] = width;
    SSSetColWidth(Target(), col, width);
}

void CReportSheet::SetWidths(const QVector<double>& widths)
{
    for (int i = 0; i < widths.size(); ++i)
        SetColumnWidth(i + 1, widths[i]);
}

void CReportSheet::FitColumns(int widthInPixels)
{
    CSSheet* grid = Target();
    grid->SetRedraw(false);
    const int last = std::min(int(m_Widths.size()) - 1, SSGetMaxCols(grid));
    const int rows = SSGetMaxRows(grid);
    // Each data column at least at its table width and at what its texts need; the room the
    // other columns leave is shared in proportion to the table widths among those it widens.
    std::vector<int> base(size_t(last + 1), 0), least(size_t(last + 1), 0);
    // Column 1 is left out, as it is the narrow margin. Each column first goes back to its table
    // width, so repeated fits start from the same base and do not add up.
    for (int col = 2; col <= last; ++col) {
        SSSetColWidth(grid, col, m_Widths[col]);
        SSGetColWidthInPixels(grid, col, &base[size_t(col)]);
        const int needed = GridColumnNeededWidth(grid->Sheet(), col, 1, rows);
        least[size_t(col)] = std::max(base[size_t(col)], std::min(needed > 0 ? needed + 1 : 0, SS_FIT_MAX_COL_PIXELS));
    }
    // The sheet's width less the data columns is what the other columns use, so room ends up as
    // the space left for the data columns. It must be measured after the widths were reset above.
    int room = widthInPixels - int(grid->GetSheetSizeInPixels(false).Width());
    for (int col = 2; col <= last; ++col)
        room += base[size_t(col)];
    std::vector<bool> atLeast(size_t(last + 1), false);
    double factor = 1;
    // A column that the common factor leaves below its need is pinned at that need, and the factor
    // is worked out again for the rest. With room 500, three bases of 100 and a need of 200 in the
    // third, the factor 1.67 gives about 167, so the third is pinned; then 300 / 200 = 1.5 makes
    // the others 150. Each repeat pins at least one more column, so the loop ends.
    for (bool again = true; again;) {
        int free = room;
        double weight = 0;
        for (int col = 2; col <= last; ++col) {
            if (atLeast[size_t(col)])
                free -= least[size_t(col)];
            else
                weight += base[size_t(col)];
        }
        factor = weight > 0 ? std::max(1.0, free / weight) : 1.0;
        again = false;
        for (int col = 2; col <= last; ++col)
            if (!atLeast[size_t(col)] && base[size_t(col)] * factor < least[size_t(col)])
                atLeast[size_t(col)] = again = true;
    }
    for (int col = 2; col <= last; ++col)
        SSSetColWidthInPixels(grid, col, atLeast[size_t(col)] ? least[size_t(col)] : int(base[size_t(col)] * factor));
    grid->SetRedraw(true);
    grid->update();
}

void CReportSheet::Prepare(int cols, int rows, quint32 alignment)
{
    CSSheet* grid = Target();
    // Redrawing is still off on return; the caller switches it on once its rows are written.
    grid->SetRedraw(false);
    grid->Init();
    SSSetBool(grid, 29, false);
    SSSetMaxCols(grid, cols);
    SSSetMaxRows(grid, rows);
    grid->SetTextPattern(5);
    grid->SetTextPatternProperty(TP_HALIGN, alignment);
    grid->SetStaticText(1, 1, cols, rows, QString(), 0);
    m_dRowHeight = ReportRowHeight(grid);
}

void CReportSheet::WriteHeadings(int row, int firstCol, const QVector<int>& textIds)
{
    for (int i = 0; i < textIds.size(); ++i)
        Target()->SetCellTextByID(firstCol + i, row, textIds[i]);
}

// ---- general information ---------------------------------------------------------------------

CSSheetGen::CSSheetGen(QWidget* parent) : CReportSheet(2, parent) {}

// Null stands for the project's piping table; the recursion passes a module, so it never falls
// back to the root. A child that is no module is not counted, nor is anything below it: two
// modules, one of them holding a third, give 3.
int CSSheetGen::CountModules(CTable* table)
{
    if (!table)
        table = ProjectTable("PIPING_TAB");
    int count = 0;
    ForEachChild(table, [&](CData* child) {
        auto* module = dynamic_cast<CDS_HydroMod*>(child);
        if (module && module->IsaModule())
            count += 1 + CountModules(module);
    });
    return count;
}

// Tables among the children are no records; CSSheetLDSumm::Init uses the same test, so this count
// matches the records it lists.
int CSSheetGen::CountLoggedData()
{
    int count = 0;
    ForEachChild(ProjectTable("LOGDATA_TAB"), [&](CData* child) { count += dynamic_cast<CTable*>(child) ? 0 : 1; });
    return count;
}

int CSSheetGen::CountQuickMeasurements()
{
    CTable* table = ProjectTable("QUICKMEAS_TAB");
    return table ? table->GetItemCount() : 0;
}

bool CSSheetGen::Init()
{
    m_pTarget = this;
    Prepare(2, 14, kCentred);
    SetWidths({2, 10});
    m_Widths[0] = 0;
    SSSetColWidth(this, 0, 0);
    m_dReferenceWidth = GetSheetSizeInPixels(false).Width() * 0.83;
    const double h = m_dRowHeight;
    SSSetRowHeight(this, 1, 0.5 * h);
    SSSetRowHeight(this, 2, 2 * h);
    SSSetRowHeight(this, 3, 0.5 * h);
    SetTextPattern(0);
    SetTextPatternProperty(TP_BACKCOLOR, kTitleOrange);
    CDataBase* project = GetProjectDatabase();
    const auto* reference = project ? dynamic_cast<CDS_ProjectRef*>(project->Get(QStringLiteral("PROJECT_REF")).MP) : nullptr;
    SetCellText(2, 2, reference ? reference->GetString(0) : QString());

    // Each block has its heading in row and its count line two rows below: 4 and 6, 8 and 10, 12
    // and 14, which is why Prepare was given 14 rows.
    const struct {
        int row, heading, line, count;
    } blocks[] = {
        {4, kRsNetwork, kRsModuleCount, CountModules()},
        {8, kRsLoggedData, kRsLogCount, CountLoggedData()},
        {12, kRsQuickMeas, kRsQuickCount, CountQuickMeasurements()},
    };
    for (const auto& b : blocks) {
        SetTextPattern(3);
        SetTextPatternProperty(TP_TEXTCOLOR, 0xFFFFFF);
        SetTextPatternProperty(TP_BACKCOLOR, kHeadingGrey);
        SetBorder(2, b.row - 1, 2, b.row, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kDefaultBorder);
        SetCellTextByID(2, b.row, b.heading);
        SetTextPattern(5);
        SetTextPatternProperty(TP_HALIGN, kLeft);
        SetCellText(2, b.row + 2, RsText(b.line).replace(QLatin1String("%d"), QString::number(b.count)));
    }
    m_bHasContent = true;
    SetRedraw(true);
    return true;
}

// ---- network summary -------------------------------------------------------------------------

CSSheetHMSumm::CSSheetHMSumm(QWidget* parent) : CReportSheet(6, parent) {}

bool CSSheetHMSumm::Init(CSSheet* target, bool hideMargin)
{
    if (target)
        m_pTarget = target;
    m_bHasContent = false;
    CDataBase* project = GetProjectDatabase();
    CTable* piping = ProjectTable("PIPING_TAB");
    auto* data = dynamic_cast<CKelDatastruct*>(project);
    const int n = data && piping ? data->CountHM(piping, true) : 0;
    Prepare(6, n + 5, kCentred);
    CSSheet* grid = Target();
    if (hideMargin)
        grid->ShowColRange(1, 1, true);
    SetWidths({2, 20, 32, 20, 10, 10});
    m_dReferenceWidth = grid->GetSheetSizeInPixels(false).Width();
    WriteHead();
    if (n != 0) {
        m_bHasContent = true;
        grid->SetTextPattern(3);
        grid->SetTextPatternProperty(TP_BOLD, 0);
        // This colour is the starting state for WriteRows, which swaps the colour before it
        // writes, so the first row comes out white.
        grid->SetTextPatternProperty(TP_BACKCOLOR, kRowGrey);
        // m_iRow holds the last row used, here the second heading row; WriteRows raises it before
        // each row.
        m_iRow = kHeaderRow + 1;
        WriteRows(piping);
        // A module the wizard prepares takes no row.
        if (m_iRow < n + 5)
            SSSetMaxRows(grid, m_iRow);
        m_bHasContent = m_iRow > kHeaderRow + 1;
        SSSetSheetName(grid, SSGetSheet(this), RsText(kRsSummary));
    }
    grid->SetRedraw(true);
    return m_bHasContent;
}

void CSSheetHMSumm::WriteHead()
{
    CSSheet* grid = Target();
    const double h = m_dRowHeight;
    const double heights[] = {0.5 * h, 2 * h, 0.5 * h, 0.7 * h, 0.7 * h};
    for (int row = 1; row <= 5; ++row)
        SSSetRowHeight(grid, row, heights[row - 1]);
    grid->SetTextPattern(0);
    grid->SetCellTextByID(2, 2, kRsNetwork);
    grid->AddCellSpan(2, 2, 5, 1);
    grid->SetTextPattern(7);
    grid->SetTextPatternProperty(TP_BACKCOLOR, 0xFFFFFF);
    WriteHeadings(kHeaderRow, 2, {kRsModuleName, 22180, 22181, 22182});
    // Columns 2 to 5 join both heading rows, while column 6 keeps them apart for the flow's name
    // and its unit.
    for (int col = 2; col <= 5; ++col)
        grid->AddCellSpan(col, kHeaderRow, 1, 2);
    grid->SetCellTextByID(6, kHeaderRow, kRsFlow);
    const CUnitDatabase* units = GetUnitDB();
    grid->SetCellText(6, kHeaderRow + 1, units ? units->GetDefaultUnitName(PHYS_FLOW).left(15) : QString());
    grid->SetBorder(2, kHeaderRow, 6, kHeaderRow, true, SS_BORDER_TOP, SS_BORDER_STYLE_SOLID, kDefaultBorder);
    grid->SetBorder(2, kHeaderRow + 1, 6, kHeaderRow + 1, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kDefaultBorder);
    SSSetFreeze(grid, 0, 5);
}

// Lists the modules depth first: each is followed directly by those below it. m_iRow and the text
// pattern's back colour are shared by all levels, so row numbers and stripes run on through the
// recursion.
void CSSheetHMSumm::WriteRows(CTable* table)
{
    // By position; an equal position goes before the one already listed.
    CRankList byPos;
    ForEachChild(table, [&](CData* child) {
        if (auto* module = dynamic_cast<CDS_HydroMod*>(child))
            byPos.Add(QString(), module->GetPos(), module);
    });
    CSSheet* grid = Target();
    QString text;
    void* data = nullptr;
    for (int more = byPos.GetFirst(text, data); more; more = byPos.GetNext(text, data)) {
        auto* module = static_cast<CDS_HydroMod*>(data);
        if (!module->IsaModule() || module == CircuitInPreparation())
            continue; // terminal circuits and what lies below them, and what the wizard prepares
        const bool grey = quint32(grid->GetTextPatternProperty(TP_BACKCOLOR)) == kRowGrey;
        grid->SetTextPatternProperty(TP_BACKCOLOR, grey ? 0xFFFFFF : kRowGrey);
        WriteRow(++m_iRow, module);
        SSSetRowHeight(grid, m_iRow, 0.7 * m_dRowHeight);
        grid->SetBorder(2, m_iRow, 6, m_iRow, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kDefaultBorder);
        WriteRows(module);
    }
}

namespace {

// The circuit the circuit wizard prepares, when it lies below the module: it is not the user's
// yet (the project tree leaves it out too), though the wizard computes the network with it.
const CDS_HydroMod* PreparedBelow(const CDS_HydroMod* module)
{
    const auto* circuit = dynamic_cast<const CDS_HydroMod*>(CircuitInPreparation());
    // The climb starts at the circuit's owner, so the circuit does not count as lying below
    // itself. The first owner that is no CDS_HydroMod ends it, as the chain of modules stops
    // there.
    for (const CTable* up = circuit ? circuit->GetOwnerTable() : nullptr; up; up = up->GetOwnerTable()) {
        if (up == module)
            return circuit;
        if (!dynamic_cast<const CDS_HydroMod*>(up))
            break;
    }
    return nullptr;
}

// The module's flow without the prepared circuit's; the network's own where a diversity factor on
// the way may have left that circuit's flow out already.
double FlowWithout(const CDS_HydroMod* module, const CDS_HydroMod* prepared)
{
    if (!prepared)
        return module->GetQ();
    // The owners are checked from the circuit up to and including the module, so the module's own
    // factor counts too. With a flow of 10 for the module and 2 for the circuit the result is 8; a
    // factor of 0.8 on the way gives 10.
    for (const CTable* up = prepared->GetOwnerTable(); up; up = up->GetOwnerTable()) {
        const auto* hm = dynamic_cast<const CDS_HydroMod*>(up);
        if (!hm)
            break;
        if (hm->GetDiversityFactor() > 0.0 && hm->GetDiversityFactor() < 1.0)
            return module->GetQ();
        if (hm == module)
            break;
    }
    return std::max(0.0, module->GetQ() - prepared->GetQ());
}

} // namespace

int CSSheetHMSumm::WriteRow(int row, const CDS_HydroMod* module)
{
    if (!module)
        return 0;
    const CDS_HydroMod* prepared = PreparedBelow(module);
    // The circuit's own valves and those below it both come off the module's total: 12 in the
    // module, 1 own and 2 below leave 9.
    const int preparedValves = prepared ? prepared->CountOwnValves() + prepared->CountValves(true) : 0;
    CSSheet* grid = Target();
    // For a top module the owner is the piping table and no module, so the cast gives null and the
    // cell shows a dash.
    const auto* parent = dynamic_cast<const CDS_HydroMod*>(module->GetOwnerTable());
    const QString description = module->GetDescription();
    grid->SetCellText(2, row, module->GetHMName());
    grid->SetCellText(3, row, description.isEmpty() ? QStringLiteral("-") : description);
    grid->SetCellText(4, row, parent ? parent->GetHMName() : QStringLiteral("-"));
    grid->SetCellText(5, row, QString::number(module->CountValves(true) - preparedValves));
    grid->SetCellText(6, row, FormatDouble(ConvertSIToUser(PHYS_FLOW, FlowWithout(module, prepared)), 3, 0, false));
    return 2;
}

// ---- logged-data summary ---------------------------------------------------------------------

CSSheetLDSumm::CSSheetLDSumm(QWidget* parent) : CReportSheet(8, parent) {}

bool CSSheetLDSumm::Init(bool print)
{
    m_pTarget = this;
    m_bHasContent = false;
    QList<const CLog*> records;
    ForEachChild(ProjectTable("LOGDATA_TAB"), [&](CData* child) {
        if (!dynamic_cast<CTable*>(child))
            records.append(AsLog(child));
    });
    // With no records the sheet is still cleared, so rows from an earlier fill do not stay.
    // CSSheet::Init is named in full because this class's own Init hides it.
    if (records.isEmpty()) {
        SetRedraw(false);
        CSSheet::Init();
        SSSetBool(this, 29, false);
        SetRedraw(true);
        return false;
    }
    m_bHasContent = true;
    Prepare(8, int(records.size()) + 5, kCentred);
    if (print)
        ShowColRange(1, 1, true);
    SetWidths({2, 14, 14, 12, 15, 13, 9, 25});
    m_dReferenceWidth = GetSheetSizeInPixels(false).Width();
    const double h = m_dRowHeight;
    const double heights[] = {0.5 * h, 2 * h, 0.5 * h, 1.6 * h};
    for (int row = 1; row <= 4; ++row)
        SSSetRowHeight(this, row, heights[row - 1]);
    SetTextPattern(0);
    SetCellTextByID(2, 2, kRsLogTitle);
    AddCellSpan(2, 2, 7, 1);
    SetTextPattern(7);
    SetTextPatternProperty(TP_BACKCOLOR, 0xFFFFFF);
    WriteHeadings(kHeaderRow, 2, {kRsLogName, 22099, 22123, 22092, 22093, 22142, 22097});
    SetBorder(2, kHeaderRow, 8, kHeaderRow, true, SS_BORDER_TOP | SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kDefaultBorder);
    SSSetFreeze(this, 0, 4);
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    // row is raised before each use, so the records begin right under the heading row; a null
    // record leaves its row without text.
    int row = kHeaderRow;
    for (const CLog* log : records) {
        WriteRow(++row, log);
        SSSetRowHeight(this, row, h);
        SetBorder(2, row, 8, row, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kDefaultBorder);
    }
    SetRedraw(true);
    return true;
}

int CSSheetLDSumm::WriteRow(int row, const CLog* log)
{
    if (!log)
        return 0;
    const int points = log->GetLength();
    // A record without points gives no start time and a length of 0; one with a single point also
    // lasts 0 s, as the duration runs from the first point to the last.
    const QDateTime start = points > 0 ? log->GetPointTime(0) : QDateTime();
    const qint64 seconds = points > 0 ? start.secsTo(log->GetPointTime(points - 1)) : 0;
    SetCellText(2, row, log->GetName());
    SetCellText(3, row, points > 0 ? FormatDateTime(std::time_t(start.toSecsSinceEpoch()), kRsStartFormat, false) : QString());
    SetCellText(4, row, LogDurationText(seconds));
    SetCellText(5, row, log->GetPlant());
    SetCellText(6, row, log->GetModule());
    SetCellText(7, row, QString::number(log->GetValveIndex()));
    SetCellText(8, row, LogModeText(log->GetMode()));
    return 2;
}
