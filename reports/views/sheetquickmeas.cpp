/*
 * Builds the list of a project's quick measurements, one row each, with linked measurements in
 * consecutive rows. Init collects the records, writes the head, adds the rows that the frame's
 * period admits, and then lays out the columns: empty ones are hidden, a fluid shared by the
 * records moves into a heading, and groups without visible columns lose their separator. The
 * button row collapses or expands column groups. The open groups are remembered across refills,
 * and each layout stores the reference width belonging to its column widths.
 */
#include "reports/views/sheetquickmeas.h"

#include "app/mainframe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/files.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "platform/ui/waitcursor.h"
#include "project/waterchar.h"
#include "ui/sheetheaderfit.h"

#include <algorithm>

namespace {
enum : int {
    kQmTitle = 23120, kQmInformation = 23121, kQmCircuit = 23122, kQmDpGroup = 23123, kQmFlow = 22107,
    kQmTemperature = 22106, kQmPower = 23117, kQmDateFormat = 22120, kQmTimeFormat = 22121, kQmKv = 21712, kQmCv = 21713,
    kQmKvSignal = 23096, kQmCvSignal = 23097, kQmTypeSize = 24522, kQmTurns = 23022, kQmError = 23757, kQmLinkIcon = 2075,
};
constexpr quint32 kQmCentred = 0x200000;
constexpr quint32 kQmLeft = 0x100000;
constexpr quint32 kQmGroupGrey = 0xB4B4B4;
constexpr quint32 kQmRowGrey = 0xDCDCDC;
// All bits set; passed as the border colour where no particular colour is chosen.
constexpr quint32 kQmNoColour = quint32(-1);
// Days between 30 December 1899 and 1 January 1970: the date values of the frame's range.
constexpr double kQmUnixEpochDays = 25569.0;
// Serves as the limit for a missing temperature: a value must be above it to count as measured.
constexpr double kQmAbsoluteZero = -273.15;

QString QmText(int id) { return AppServices().LoadLocalizedString(id); }

// Widths of columns 1 to 25 in grid units.
constexpr double kQmWidths[] = {2, 3, 12, 8, 24, 0.8, 19.2, 12, 8, 8, 8, 0.8, 8, 0.8, 8, 8, 8, 8, 0.8, 8, 8, 8, 8, 0.8, 8};
// Must agree with the narrow 0.8 entries of the width table and with the separators of the groups.
// Column 6 follows the information columns, which are not in the group table.
constexpr int kQmSeparators[] = {6, 12, 14, 19, 24};
// The measurement groups: first and last column, heading, and the separator after them (0 none).
struct SQmGroup {
    int first, last, heading, separator;
};
// The position in this table is the group number that indexes m_bGroupHidden, so the entries must
// keep the order of the Group constants.
constexpr SQmGroup kQmGroups[CSSheetQuickMeas::GroupCount] = {
    {7, 11, kQmCircuit, 12}, {13, 13, kQmDpGroup, 14}, {15, 18, kQmFlow, 19}, {20, 23, kQmTemperature, 24}, {25, 25, kQmPower, 0},
};
// The column of each measured temperature (0 to 2): the hand-held's own probe under "Temp. on
// HH", then the Dp sensor's probes 1 and 2 under "Temp. 1 on DPS" and "Temp. 2 on DPS".
constexpr int kQmTemperatureColumns[] = {20, 21, 22};

// Separators hold no data, so HideEmptyColumns must be able to tell them from columns that are
// merely empty.
bool IsSeparator(int col) { return std::find(std::begin(kQmSeparators), std::end(kQmSeparators), col) != std::end(kQmSeparators); }
// A default unit index other than 0 for the valve coefficient selects the Cv texts; index 0, or no
// unit database, selects Kv.
bool IsCv() { return GetUnitDB() && GetUnitDB()->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0; }
QString UnitName(int quantity) { return GetUnitDB() ? GetUnitDB()->GetDefaultUnitName(quantity).left(15) : QString(); }
QString Value(int quantity, double v) { return ::FormatPhysValue(quantity, v, false); }
// "-0.0", "0.0" and "-0" read "0".
QString NoSignedZero(const QString& text)
{
    // Compares whole texts, so a value such as -0.05 keeps its sign and digits.
    return text == QLatin1String("-0.0") || text == QLatin1String("0.0") || text == QLatin1String("-0") ? QStringLiteral("0") : text;
}
bool KnownTemperature(double t) { return t > kQmAbsoluteZero; }

// Null without a project or when the entry is not a table; Init then treats the project as having
// no measurements.
CTable* QuickMeasTable()
{
    CDataBase* project = GetProjectDatabase();
    return project ? dynamic_cast<CTable*>(project->Get(QStringLiteral("QUICKMEAS_TAB")).MP) : nullptr;
}

// The fluid's two description lines.
std::pair<QString, QString> FluidLines(const CWaterChar& fluid)
{
    QString one, two;
    fluid.BuildWaterStrings(one, two);
    return {one, two};
}

// A number of the Flow heading's range: "%f", cut (not rounded) to one decimal when at most two
// digits stand before the point, to none when more do.
QString RangeNumber(double x)
{
    // Cuts by the position of the point: -12.345678 has two digits before it and becomes -12.3,
    // while 123.456 becomes 123. The minus sign is not counted as a digit. A value of -0.04 is cut
    // to -0.0 and then reads 0.
    const QString full = QString::asprintf("%f", x);
    const qsizetype point = full.indexOf(u'.');
    const qsizetype digits = point - (full.startsWith(u'-') ? 1 : 0);
    return NoSignedZero(digits <= 2 ? full.left(point + 2) : full.left(point));
}
} // namespace

QString FlowDeviationRangeText(double lowest, double highest)
{
    // Takes flow ratios in percent and writes their distance from 100: 92.5 and 110.25 give "-7.5%
    // / 10.2%". Equal ratios give a single figure.
    QString text = RangeNumber(lowest - 100);
    if (highest != lowest)
        text += QStringLiteral("% / ") + RangeNumber(highest - 100);
    return text + u'%';
}

CSSheetQuickMeas::CSSheetQuickMeas(QWidget* parent) : CReportSheet(kColumns, parent) {}

int CSSheetQuickMeas::Create(quint32 style, const QRect& rect, QWidget* parent, int id)
{
    const int created = CSSheet::Create(style, rect, parent, id);
    // The defaults are set once the window exists; Init repeats the pattern and option for each
    // fill because it resets the sheet first.
    if (created == 1) {
        CSSheet::Init();
        SetTextPattern(5);
        SetTextPatternProperty(TP_HALIGN, kQmCentred);
        SSSetBool(this, 29, false);
        SetStaticText(1, 1, SSGetMaxCols(this), SSGetMaxRows(this), QString(), 0);
        SSSetGridType(this, 3);
    }
    return created;
}

// Converts seconds since 1970 to days: 43200 seconds give 25569.5. A negative time is raised to 0
// and so gives 25569. The print window's filter uses the same function, which keeps the two lists
// in step.
double QuickMeasDays(const CQuickMeas& m) { return kQmUnixEpochDays + double(std::max<qint64>(m.GetMeasDateTime(), 0)) / 86400.0; }

bool CSSheetQuickMeas::InDateRange(const CQuickMeas& m) const
{
    const CMainFrame* frame = GetMainFrame();
    // A frame that found no measurement dates offers no period to filter by.
    if (!frame || !frame->IsMeasurementDatesAvailable())
        return true;
    const double days = QuickMeasDays(m);
    const SMeasurementDate start = frame->GetMeasurementPeriodStart();
    const SMeasurementDate end = frame->GetMeasurementPeriodEnd();
    // Both ends belong to the period, and an end that is not valid leaves its side open. With a
    // start of 45000, a measurement at exactly 45000 stays and one at 44999.9 goes.
    return !(start.bValid && start.dDays > days) && !(end.bValid && end.dDays < days);
}

bool CSSheetQuickMeas::Init(bool exportFlag, bool print, const std::vector<const CQuickMeas*>* list)
{
    m_pTarget = this;
    m_bHasContent = false;
    m_bPrint = print;
    SetRedraw(false);
    CSSheet::Init();
    // Must be emptied for each fill, because AddMeasurement skips whatever is already in it.
    m_Listed.clear();
    SSSetBool(this, 29, false);
    m_Records.clear();
    CTable* table = QuickMeasTable();
    if (table)
        for (const IDPTR* p = &table->GetFirst(); p->MP; p = &table->GetNext())
            if (const CQuickMeas* m = AsQuickMeas(p->MP))
                m_Records.append(m);
    // Content stays false here, which makes the hosting view hide the sheet and show its message.
    if (m_Records.isEmpty()) {
        SetRedraw(true);
        return false;
    }
    m_iMeasurementCount = table->GetItemCount();
    m_bHasContent = true;
    CWaitCursor wait;
    // Begins with the head rows alone; AddMeasurement adds one row at a time as measurements pass
    // the filter.
    SSSetMaxRows(this, kFirstRow - 1);
    SSSetMaxCols(this, kColumns);
    SetTextPattern(5);
    SetTextPatternProperty(TP_HALIGN, kQmCentred);
    SetStaticText(1, 1, kColumns, kFirstRow - 1, QString(), 0);
    // Must precede WriteHead, which scales its row heights from this value.
    m_dRowHeight = ReportRowHeight(this);
    if (print)
        ShowColRange(1, 1, true);
    // A given list counts only when printing, and an empty one is treated as none, so the
    // project's records are used instead.
    const bool listed = print && list && !list->empty();
    m_iLastRow = kFirstRow - 1;
    WriteHead(print, listed ? int(list->size()) : m_iMeasurementCount);

    // Selects the text style for the data rows after the head has used others.
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    SetTextPatternProperty(TP_WORDWRAP, 1);
    if (listed) {
        for (const CQuickMeas* m : *list)
            AddMeasurement(m);
    } else {
        for (const CQuickMeas* m : m_Records)
            AddMeasurement(m);
    }
    SetBorder(2, m_iLastRow, kColumns, m_iLastRow, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kQmNoColour);
    Layout();
    // Printed and exported sheets show every column that holds something.
    if (print || exportFlag) {
        // The first layout has hidden empty columns, but the buttons had collapsed others that may
        // hold data. Everything is shown again and the second layout then hides just what is empty
        // or already stated in a heading.
        for (int col = 3; col <= kColumns; ++col)
            if (SSIsColHidden(this, col))
                ShowColRange(col, col, false);
        Layout();
    }
    // Needs the hidden flags of the final layout, so it comes after the second one.
    WriteGroupHeadings();
    if (m_iLastRow >= kFirstRow)
        UpdateColumnGroups(3, kFirstRow, kColumns, m_iLastRow, kButtonRow);
    if (!print) {
        // m_ExpandedGroups outlives a refill; the groups that were open are opened again here
        // because WriteHead has just collapsed them.
        for (int button : std::as_const(m_ExpandedGroups))
            ExpandCollapseColumns(button, kButtonRow, kFirstRow, m_iLastRow, 1);
        UpdateExpandCollapseRowsButton(kAllGroupsButton, kButtonRow, kButtonRow, 3, kColumns);
        // The groups expanded again need their widths.
        if (!m_ExpandedGroups.isEmpty()) {
            ApplyColumnWidths();
            m_dReferenceWidth = GetSheetSizeInPixels(false).Width();
        }
    }
    SetRedraw(true);
    return true;
}

void CSSheetQuickMeas::Layout()
{
    // The order matters: the fluid step may show or hide column 7 before empty columns are looked
    // for, the widths follow the hidden state, and the reference width is measured last.
    ApplyCommonFluid();
    ApplyFlowDeviationRange();
    HideEmptyColumns();
    ApplyColumnWidths();
    m_dReferenceWidth = GetSheetSizeInPixels(false).Width();
}

void CSSheetQuickMeas::WriteHead(bool print, int count)
{
    const double h = m_dRowHeight;
    // The buttons first: making one sets its row's height and its column's width.
    if (!print) {
        SetExpandCollapseColumnsButton(kInformationButton, kButtonRow, 2, 5);
        // Columns 2 to 4 stay visible when the information group collapses, which leaves column 5
        // to fold away. In the circuit group that is column 10, since 7 to 9 and 11 are kept.
        SetColumnsCollapsible(2, 4, false);
        SetExpandCollapseColumnsButton(kCircuitButton, kButtonRow, 7, 11);
        SetColumnsCollapsible(7, 9, false);
        SetColumnsCollapsible(11, 11, false);
        // There are no data rows yet, so the row range passed is an empty one, ending just before
        // its start.
        ExpandCollapseColumns(kInformationButton, kButtonRow, kFirstRow, kFirstRow - 1, 0);
        ExpandCollapseColumns(kCircuitButton, kButtonRow, kFirstRow, kFirstRow - 1, 0);
        SetExpandCollapseRowsButton(kAllGroupsButton, kButtonRow);
    }
    const double heights[] = {0.5 * h, 2 * h, 1.5 * h, 1.7 * h, h, 2 * h, 1.2 * h};
    for (int row = 1; row <= 7; ++row)
        SSSetRowHeight(this, row, heights[row - 1]);
    SetTextPattern(0);
    SetCellTextByID(2, 2, kQmTitle);
    AddCellSpan(2, 2, kColumns - 1, 1);
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    SetTextPatternProperty(TP_HALIGN, kQmLeft);
    SetCellText(2, 3, QString::number(count) + u' ' + QmText(kQmTitle));
    AddCellSpan(2, 3, kColumns - 1, 1);

    SetTextPattern(2);
    SetTextPatternProperty(TP_WORDWRAP, 1);
    SetCellTextByID(2, 4, kQmInformation);
    AddCellSpan(2, 4, 4, 2);
    // Each heading spans its group's columns over rows 4 and 5; the circuit group takes 11 - 7 + 1
    // = 5 columns.
    for (const SQmGroup& g : kQmGroups) {
        SetCellTextByID(g.first, 4, g.heading);
        AddCellSpan(g.first, 4, g.last - g.first + 1, 2);
    }

    const bool cv = IsCv();
    // Row 6 shows the heading. Row 7 shows the second text if its id is not 0, otherwise the unit;
    // a column with neither gets no text there.
    const struct {
        int col, heading, second;
        QString unit;
    } headings[] = {
        {3, 23124, 0, {}}, {4, 23125, 0, {}}, {5, 23126, 0, {}}, {7, 23127, 0, {}}, {8, 23128, kQmTypeSize, {}},
        {9, 23129, kQmTurns, {}}, {10, cv ? kQmCv : kQmKv, 0, {}}, {11, cv ? kQmCvSignal : kQmKvSignal, 0, {}},
        {13, 23130, 0, UnitName(PHYS_DIFFPRESS)}, {15, 23130, 0, UnitName(PHYS_DIFFPRESS)},
        {16, 23131, 0, UnitName(PHYS_FLOW)}, {17, 23132, 0, UnitName(PHYS_FLOW)}, {18, 23133, 0, QStringLiteral("%")},
        {20, 23134, 0, UnitName(PHYS_TEMP)}, {21, 23135, 0, UnitName(PHYS_TEMP)}, {22, 23136, 0, UnitName(PHYS_TEMP)},
        {23, 23137, 0, UnitName(PHYS_DIFFTEMP)}, {25, 23138, 0, UnitName(PHYS_POWER)},
    };
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 1);
    SetTextPatternProperty(TP_WORDWRAP, 1);
    for (const auto& c : headings)
        SetCellTextByID(c.col, 6, c.heading);
    SetTextPattern(3);
    SetTextPatternProperty(TP_BOLD, 0);
    SetTextPatternProperty(TP_WORDWRAP, 1);
    for (const auto& c : headings)
        if (c.second != 0 || !c.unit.isEmpty())
            SetCellText(c.col, 7, c.second != 0 ? QmText(c.second) : c.unit);
    // One line per group, leaving gaps at the separator columns.
    for (const auto& [from, to] : {std::pair{3, 5}, {7, 11}, {13, 13}, {15, 18}, {20, 23}, {25, 25}})
        SetBorder(from, 7, to, 7, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kQmNoColour);
    SSSetFreeze(this, 0, 7);
}

// Writes a measurement and those linked after it, and returns the number of rows added. For a
// chain of three within the period, the first call adds three rows and later calls for the other
// two add none, since they are in m_Listed by then.
int CSSheetQuickMeas::AddMeasurement(const CQuickMeas* m)
{
    int added = 0;
    // The step limit bounds the walk however long the chain is; a null measurement adds nothing.
    for (int step = 0; m && step < kChainLimit; ++step, m = m->GetNextInChain()) {
        // Also ends a chain that leads back to one of its own members.
        if (std::find(m_Listed.begin(), m_Listed.end(), m) != m_Listed.end())
            break;
        if (!InDateRange(*m)) {
            // The rest of the chain goes with it: none of it is listed on its own later.
            for (int rest = step; m && rest < kChainLimit; ++rest, m = m->GetNextInChain())
                m_Listed.push_back(m);
            break;
        }
        ++m_iLastRow;
        SSSetMaxRows(this, m_iLastRow);
        // Rows after the first of this call are marked as continuations and get the link picture.
        WriteMeasurement(m_iLastRow, *m, added > 0);
        m_Listed.push_back(m);
        ++added;
    }
    return added;
}

void CSSheetQuickMeas::WriteMeasurement(int row, const CQuickMeas& m, bool continuation)
{
    SetStaticText(1, row, kColumns, row, QString(), 0, true);
    // A negative time is shown as the start of 1970, matching the limit in QuickMeasDays.
    const auto seconds = std::time_t(std::max<qint64>(m.GetMeasDateTime(), 0));
    SetCellText(3, row, FormatDateTime(seconds, kQmDateFormat, true) + u' ' + FormatDateTime(seconds, kQmTimeFormat, true));
    if (continuation)
        SetPictureFromResource(kQmLinkIcon, 2, row - 1, 2, row, true);
    SetCellText(4, row, m.GetReference());
    SetCellText(5, row, m.GetDescription());
    if (m.HasQMType(CQuickMeas::QMPower))
        SetCellText(25, row, Value(PHYS_POWER, m.GetPower()));
    if (m.HasQMType(CQuickMeas::QMPower | CQuickMeas::QMFlow))
        WriteValve(row, m);
    WriteTemperatures(row, m);
    if (m.HasQMType(CQuickMeas::QMDp | CQuickMeas::QMFlow))
        SetCellText(13, row, Value(PHYS_DIFFPRESS, m.GetMeasDp()));
    SSSetRowHeight(this, row, m_dRowHeight);
    for (const auto& [from, to] : {std::pair{3, 5}, {7, 11}, {13, 15}, {15, 18}, {20, 23}, {25, 25}})
        SetBorder(from, row, to, row, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kQmRowGrey);
}

// Fills the circuit and flow columns, 7 to 11 and 15 to 18. A cell is left blank where its value
// does not apply, which is what lets HideEmptyColumns remove whole columns afterwards.
void CSSheetQuickMeas::WriteValve(int row, const CQuickMeas& m)
{
    if (const CWaterChar* fluid = m.GetWaterChar()) {
        const auto [one, two] = FluidLines(*fluid);
        SetCellText(7, row, one + u' ' + two);
        // Index 3 is none of the three measured temperatures, so the bold mark goes to the fluid
        // text instead of a cell in WriteTemperatures.
        if (m.GetRefTempIndex() == 3)
            SetCellBold(7, row, 1);
    }
    const int kind = m.GetValveKind();
    // The two cases exclude each other: a valve of another maker is a product without the Bv
    // record and a bare coefficient with it. When neither holds, columns 8 to 11 stay blank.
    const bool product = kind == CQuickMeas::ValveProduct || (kind == CQuickMeas::ValveOtherMaker && !m.IsBvRecord());
    const bool bvRecord = (kind == CQuickMeas::ValveKv || kind == CQuickMeas::ValveOtherMaker) && m.IsBvRecord();
    if (product)
        SetCellText(8, row, m.GetProductName());
    else if (bvRecord)
        SetCellText(8, row, QmText(IsCv() ? kQmCv : kQmKv) + QStringLiteral(" = ") +
                                FormatDouble(ConvertSIToUser(PHYS_VALVCOEFF, m.GetKv()), 3, 0, true));
    if (product)
        SetCellText(9, row, m.GetSettingText());
    if (kind == CQuickMeas::ValveProduct)
        SetCellText(10, row, m.GetKv() == -1 ? QmText(kQmError) : Value(PHYS_VALVCOEFF, m.GetKv()));
    else if (bvRecord) {
        SetCellText(10, row, Value(PHYS_VALVCOEFF, m.GetKv()));
        // A valve known only by its Kv keeps its Kv in sight.
        SetColumnsCollapsible(10, 10, false);
    }
    // A product's signal value is left out when it is -1; another maker's must be greater than 0
    // to be written.
    const double signal = m.GetKvSignal();
    if ((kind == CQuickMeas::ValveProduct && signal != -1) || (kind == CQuickMeas::ValveOtherMaker && !m.IsBvRecord() && signal > 0))
        SetCellText(11, row, Value(PHYS_VALVCOEFF, signal));
    SetCellText(15, row, Value(PHYS_DIFFPRESS, m.GetMeasDp()));
    // A flow of 0 counts as no value and leaves its cell blank.
    const double measured = m.GetMeasFlow(), design = m.ComputeFlow();
    if (measured != 0)
        SetCellText(16, row, Value(PHYS_FLOW, measured));
    if (design != 0)
        SetCellText(17, row, Value(PHYS_FLOW, design));
    // The deviation needs both flows. The ratio is in percent, so 95 is shown as -5.
    if (measured != 0 && design != 0)
        SetCellText(18, row, NoSignedZero(FormatDouble(m.GetFlowRatio() - 100, 3, 0, true)));
}

void CSSheetQuickMeas::WriteTemperatures(int row, const CQuickMeas& m)
{
    const bool flowOrPower = m.HasQMType(CQuickMeas::QMPower | CQuickMeas::QMFlow);
    for (int n = 0; n < 3; ++n) {
        const double t = m.GetMeasTemperature(n);
        // The cell stays blank for a probe without a reading, so a probe unused in the listed rows
        // can lose its column.
        if (!KnownTemperature(t))
            continue;
        const int col = kQmTemperatureColumns[n];
        SetCellText(col, row, Value(PHYS_TEMP, t));
        // Bold marks the temperature that a flow or power measurement refers to.
        if (flowOrPower && n == m.GetRefTempIndex())
            SetCellBold(col, row, 1);
    }
    const int a = m.GetTempIndex(0), b = m.GetTempIndex(1);
    // The index is checked before the lookup because a difference may name something other than
    // the three measured temperatures. Both temperatures must be known before the difference is
    // written.
    const auto known = [&](int i) { return i >= 0 && i < 3 && KnownTemperature(m.GetMeasTemperature(i)); };
    if (known(a) && known(b))
        SetCellText(23, row, Value(PHYS_DIFFTEMP, m.GetMeasDT()));
}

void CSSheetQuickMeas::ApplyCommonFluid()
{
    const CWaterChar* first = m_Records.isEmpty() ? nullptr : m_Records.front()->GetWaterChar();
    bool common = first != nullptr;
    // Compares the records with the first one; a single record without a fluid, or with a
    // different one, ends the common case.
    for (const CQuickMeas* m : std::as_const(m_Records))
        if (common && (!m->GetWaterChar() || !m->GetWaterChar()->IsEqual(*first)))
            common = false;
    SetTextPattern(2);
    SetTextPatternProperty(TP_WORDWRAP, 1);
    if (!common) {
        // Restores the plain heading and shows column 7, so an earlier common fluid leaves no
        // trace when the layout runs again.
        SetCellTextByID(7, 4, kQmCircuit);
        ShowColRange(7, 7, false);
        return;
    }
    const auto [one, two] = FluidLines(*first);
    SetCellText(7, 4, QmText(kQmCircuit) + u'\n' + one + QStringLiteral("; ") + two);
    SetBackColor(7, 4, 7, 4, kQmGroupGrey, false);
    // The fluid now stands in the heading, so the column would just repeat it in the rows.
    ShowColRange(7, 7, true);
}

void CSSheetQuickMeas::ApplyFlowDeviationRange()
{
    double lowest = 0, highest = 0;
    bool any = false;
    for (const CQuickMeas* m : std::as_const(m_Records)) {
        const int type = m->GetQMType();
        const double ratio = m->GetFlowRatio();
        // The type must be exactly flow or power, and a ratio of 0 counts as none.
        if ((type != CQuickMeas::QMFlow && type != CQuickMeas::QMPower) || ratio == 0)
            continue;
        // The first ratio sets both ends; starting from 0 would make 0 the lowest. Ratios of 104
        // and 97 give 97 to 104, shown as "-3.0% / 4.0%".
        lowest = any ? std::min(lowest, ratio) : ratio;
        highest = any ? std::max(highest, ratio) : ratio;
        any = true;
    }
    SetTextPattern(2);
    SetTextPatternProperty(TP_WORDWRAP, 1);
    SetCellText(15, 4, any ? QmText(kQmFlow) + QStringLiteral("\r\n") + FlowDeviationRangeText(lowest, highest) : QmText(kQmFlow));
}

void CSSheetQuickMeas::HideEmptyColumns()
{
    for (int col = 3; col <= kColumns; ++col) {
        // Columns already hidden are left alone: this step hides and does not show.
        if (IsSeparator(col) || SSIsColHidden(this, col))
            continue;
        // With no data rows, every column from 3 on except the separators is hidden.
        if (m_iLastRow < kFirstRow || IsColEmpty(col, kFirstRow, m_iLastRow))
            ShowColRange(col, col, true);
    }
}

void CSSheetQuickMeas::ApplyColumnWidths()
{
    // Starts from the table widths, which undoes any earlier fitting to the view.
    for (int col = 1; col <= kColumns; ++col)
        SetColumnWidth(col, SSIsColHidden(this, col) ? 0 : kQmWidths[col - 1]);
    for (int g = 0; g < GroupCount; ++g) {
        // A group counts as hidden when none of its columns is visible. The separator after it
        // then gets width 0: with column 13 hidden, column 14 closes up as well. Power is the last
        // group and has none.
        bool hidden = true;
        for (int col = kQmGroups[g].first; col <= kQmGroups[g].last; ++col)
            hidden = hidden && SSIsColHidden(this, col);
        m_bGroupHidden[g] = hidden;
        if (hidden && kQmGroups[g].separator != 0)
            SetColumnWidth(kQmGroups[g].separator, 0);
    }
}

void CSSheetQuickMeas::WriteGroupHeadings()
{
    const bool flow = !m_bGroupHidden[GroupFlow], temperature = !m_bGroupHidden[GroupTemperature],
               power = !m_bGroupHidden[GroupPower];
    // A last shown group takes its separator into its heading.
    if (!flow && !temperature && !power) {
        // The old span is removed before the wider one is set. Here column 13 grows over separator
        // 14; in the flow case the span of 5 columns runs from 15 to 19.
        RemoveCellSpanRange(13, 4, 13, 4);
        AddCellSpan(13, 4, 2, 2);
    } else if (flow && !temperature && !power) {
        RemoveCellSpanRange(15, 4, 15, 4);
        AddCellSpan(15, 4, 5, 2);
    }
    for (int g = 0; g < GroupCount; ++g)
        if (!m_bGroupHidden[g])
            SetBackColor(kQmGroups[g].first, 4, kQmGroups[g].first, 4, kQmGroupGrey, false);
}

void CSSheetQuickMeas::FitColumns(int widthInPixels)
{
    // Remembered so that OnButtonClick can fit again after a change of columns without asking the
    // view for its width.
    m_dFittedWidth = widthInPixels;
    CReportSheet::FitColumns(widthInPixels);
    // The widths follow the view: a narrower one wraps a group's heading into more lines.
    sheetheaderfit::Fit(this, 1, kColumns, kFirstRow);
}

void CSSheetQuickMeas::OnButtonClick(int col, int row)
{
    // The view passes on clicks from the whole grid, so anything outside the button row, or not on
    // a button there, is dropped.
    if (row != kButtonRow)
        return;
    const bool allGroups = IsExpandCollapseRowsButton(col, row);
    if (!allGroups && !IsExpandCollapseColumnsButton(col, row))
        return;
    CWaitCursor wait;
    SetRedraw(false);
    QList<int> buttons;
    GetExpandCollapseColumnsButtons(kButtonRow, &buttons);
    if (allGroups) {
        const int state = IsRowGroupCollapsed(col, row);
        // A state of -1 is neither collapsed (1) nor expanded (0), so nothing changes, but drawing
        // must still be turned on again.
        if (state == -1) {
            SetRedraw(true);
            return;
        }
        if (state == 1) {
            for (int button : std::as_const(buttons))
                if (IsColumnGroupCollapsed(button, kButtonRow) == 1) {
                    ExpandCollapseColumns(button, kButtonRow, kFirstRow, m_iLastRow, 1);
                    if (!m_ExpandedGroups.contains(button))
                        m_ExpandedGroups.append(button);
                }
        } else {
            for (int button : std::as_const(buttons))
                if (IsColumnGroupCollapsed(button, kButtonRow) == 0)
                    ExpandCollapseColumns(button, kButtonRow, kFirstRow, m_iLastRow, 0);
            m_ExpandedGroups.clear();
        }
        SetExpandCollapseRowsState(col, row, -1);
    } else {
        // Here -1 leaves the direction to the group's present state, while 1 and 0 above force it
        // open or closed.
        ExpandCollapseColumns(col, row, kFirstRow, m_iLastRow, -1);
        // Opening a group can bring back columns without data, which are hidden again before the
        // widths are set.
        HideEmptyColumns();
        UpdateExpandCollapseRowsButton(kAllGroupsButton, kButtonRow, kButtonRow, 3, kColumns);
        // Built anew from the state of the buttons after the click, so that the next fill can open
        // the same groups.
        m_ExpandedGroups.clear();
        for (int button : std::as_const(buttons))
            if (button >= 3 && IsColumnGroupCollapsed(button, kButtonRow) == 0)
                m_ExpandedGroups.append(button);
    }
    // The table widths come first, then the reference width is measured from them, and only then
    // are the columns fitted to the last known view width.
    ApplyColumnWidths();
    m_dReferenceWidth = GetSheetSizeInPixels(false).Width();
    FitColumns(int(m_dFittedWidth));
    update();
    SetRedraw(true);
}
