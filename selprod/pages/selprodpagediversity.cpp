/*
 * Fills a page that sets the component sizes of a network side by side, without and with its
 * diversity factor. FillPage writes the fixed rows 1 to 9, then two walks over the module tree add
 * valve counts and pipe lengths to member maps keyed by size. The charts and the change tables are
 * built from these maps, so gathering has to come before drawing and writing. The maps are added
 * to and not emptied here, so a fill relies on finding them empty. The mouse handlers work on the
 * link cell that the introduction wrote.
 */
#include "selprod/pages/selprodpagediversity.h"

#include "app/mainframe.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/gridpictures.h"
#include "platform/ui/gridsheet.h"
#include "platform/ui/ssgrid.h"
#include "project/tablehm.h"
#include "ui/ssheet.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <functional>

namespace {

// Columns 1 and 13 are the margins that print mode hides; column 14 is the filler that
// SetFillerWidth stretches.
constexpr int kDfColumns = 14;
constexpr int kDfIdsTitle = 23585;
constexpr int kDfIdsAppliedOn = 23601;
constexpr int kDfIdsNoFactor = 23602;
constexpr int kDfIdsLink = 23603;
constexpr int kDfIdsWithDf = 23599;
constexpr int kDfIdsWithoutDf = 23600;
constexpr int kDfIdsValveAxis = 23645;
constexpr int kDfIdsPipeAxis = 23646;
constexpr int kDfIdsValveChart = 23597;
constexpr int kDfIdsPipeChart = 23598;
constexpr int kDfIdsHeaders[4] = {23593, 23594, 23595, 23596};
constexpr int kDfArrowPicture = 2059;
constexpr int kDfChartWidth = 400;
constexpr int kDfFillerPixels = 900;
// Rows of the layout; the tables start under the headers.
constexpr int kDfRowIntro = 4;
// IsInLink tests this row too, so the click area moves along when the link is moved.
constexpr int kDfRowLink = 5;
constexpr int kDfRowCharts = 7;
constexpr int kDfRowHeaders = 9;
// Has to stay directly below kDfRowHeaders; both tables count their rows from here.
constexpr int kDfFirstTableRow = 10;
// First columns of the valve and pipe blocks (five columns each).
constexpr int kDfValveCol = 2;
constexpr int kDfPipeCol = 8;
constexpr qintptr kDfAlignLeft = 0x100000;
constexpr int kDfSideBottom = 8;
// Colours are written as 0x00BBGGRR, lowest byte red: here red is 0xDC, green 0x73 and blue 0,
// which gives the orange.
constexpr quint32 kDfOrange = 0x0073DC;
constexpr quint32 kDfShade = 0xDCDCDC;
constexpr quint32 kDfChartPictureStyle = 0x220026;
// Bar and outline colours of the two series, and the chart titles' colour.
constexpr quint32 kDfGreyBar = 0xF0F0F0, kDfGreyOutline = 0xB4B4B4;
constexpr quint32 kDfOrangeBar = 0x99CBF9, kDfOrangeOutline = 0x3396F2;
constexpr quint32 kDfTitleColour = 0xB4B4B4;

QString DfText(int id) { return AppServices().LoadLocalizedString(id); }

QColor DfColour(quint32 colorref) { return GridResolveColor(colorref, true); }

// Every module under the table, depth first (a module, then its children), with its level
// (1 for the root modules).
void WalkNetwork(CTable* table, int level, const std::function<void(CDS_HydroMod*, int)>& visit)
{
    std::vector<CDS_HydroMod*> modules;
    for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext())
        if (auto* module = dynamic_cast<CDS_HydroMod*>(ref.MP))
            modules.push_back(module);
    // Collected first: the walk below iterates the children's tables the same way.
    for (CDS_HydroMod* module : modules) {
        // A module is itself the table of its children, so it is handed on as the next table. The
        // recursion ends at a module that holds no further modules.
        visit(module, level);
        WalkNetwork(module, level + 1, visit);
    }
}

// An unassigned reference or an object of another class gives null, which CountValve takes as "no
// size".
CDB_KelProduct* AsProduct(const IDPTR& ref) { return dynamic_cast<CDB_KelProduct*>(ref.MP); }

// One chart of two horizontal bar series over the sizes, drawn on white.
struct SDfChart {
    // The lists run in parallel: entry i of both value lists belongs to category i, so the three
    // must have the same length.
    int titleId;
    QString axisTitle;
    QStringList categories;
    QList<qreal> withFactor, withoutFactor;
};

// The set is returned without an owner; the series it is appended to takes it over.
QBarSet* DfBarSet(int titleId, const QList<qreal>& values, quint32 bar, quint32 outline)
{
    auto* set = new QBarSet(DfText(titleId));
    set->append(values);
    set->setBrush(DfColour(bar));
    set->setPen(QPen(DfColour(outline)));
    return set;
}

QImage DrawDfChart(const SDfChart& data, int height)
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(DfText(data.titleId));
    chart->setTitleFont(QFont(QStringLiteral("Verdana"), 12));
    chart->setTitleBrush(DfColour(kDfTitleColour));
    auto* series = new QHorizontalBarSeries;
    series->append(DfBarSet(kDfIdsWithDf, data.withFactor, kDfGreyBar, kDfGreyOutline));
    series->append(DfBarSet(kDfIdsWithoutDf, data.withoutFactor, kDfOrangeBar, kDfOrangeOutline));
    // Series and axes have to be in the chart before attachAxis links them, hence the order add
    // series, add axis, attach for both axes.
    chart->addSeries(series);
    auto* sizes = new QBarCategoryAxis;
    sizes->append(data.categories);
    chart->addAxis(sizes, Qt::AlignLeft);
    series->attachAxis(sizes);
    auto* values = new QValueAxis;
    values->setTitleText(data.axisTitle);
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(values);
    // Counts and lengths from 0 on round ticks, without trailing zeros.
    values->setMin(0);
    // Rounds the range the axis holds at this moment, so it follows the attaching of the series
    // and the fixed minimum of 0.
    values->applyNiceNumbers();
    values->setLabelFormat(QStringLiteral("%g"));
    chart->legend()->setAlignment(Qt::AlignBottom);

    // The scene owns the chart; it is laid out and drawn without ever being shown.
    QGraphicsScene scene;
    scene.addItem(chart);
    const QRectF area(0, 0, kDfChartWidth, height);
    chart->setGeometry(area);
    // Nothing is shown, so no event would trigger the layout; without this call the chart could be
    // drawn before its parts have taken their places in the new geometry.
    chart->layout()->activate();
    QImage image(kDfChartWidth, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the scene paints no background of its own.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source and target are the same rectangle, so one scene unit becomes one pixel and the
    // picture is not scaled.
    scene.render(&painter, area, area);
    return image;
}

} // namespace

CSelProdPageDiversityFactor::CSelProdPageDiversityFactor(CArticleGroupList* articles, QWidget* parent)
    : CSelProdPageBase(kPageNumber, articles, true, parent)
{
}

CSelProdPageDiversityFactor::~CSelProdPageDiversityFactor()
{
    // A handle of -1 stands for a chart that was not registered, as on a page that was never
    // filled.
    for (qintptr handle : m_ChartPictures)
        if (handle != -1)
            GridUnregisterPicture(handle);
}

bool CSelProdPageDiversityFactor::PrepareList(const ItemList& items)
{
    (void)items;
    auto* network = dynamic_cast<CTableHM*>(FindProjectTable(m_pProject, QStringLiteral("PIPING_TAB")));
    // A network table without entries is treated like a missing one, so the other methods need to
    // test just this one pointer.
    m_pNetwork = network && network->GetFirst().MP ? network : nullptr;
    m_pPageTable = m_pNetwork;
    return HasContent();
}

bool CSelProdPageDiversityFactor::HasContent() const
{
    return m_pNetwork && m_pNetwork->GetItemCount() > 0 && m_pNetwork->IsDiversityApplied();
}

// Returns false when there is nothing to compare or no sheet could be opened. The introduction
// goes first because it sets the column widths that the filler and the natural width are measured
// from; in print mode the margins are hidden before that measurement as well.
bool CSelProdPageDiversityFactor::FillPage(bool renumber, bool printMode)
{
    (void)renumber;
    if (!HasContent())
        return false;
    m_pSheet = OpenSheet(kDfColumns, printMode);
    if (!m_pSheet)
        return false;
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    // The new sheet starts with the grid's own cursor. A flag left over from the old sheet would
    // make OnMouseMove skip the first change to the hand.
    m_bHandShown = false;
    const double h = m_dRowHeight;
    // Entry i is the height of row i + 1. The value for row 7, the chart row, is provisional:
    // PlaceChartPictures replaces it once the picture heights are known.
    const double heights[kDfRowHeaders] = {0.5 * h, 2 * h, 0.5 * h, 1.5 * h, 1.1 * h, 1.5 * h, h, 1.5 * h, 2 * h};
    EnsureRowCount(m_pSheet, kDfRowHeaders);
    for (int row = 1; row <= kDfRowHeaders; ++row)
        SSSetRowHeight(grid, row, heights[row - 1]);
    if (!WriteIntroduction())
        return false;
    for (int col : {1, kDfColumns - 1})
        if (printMode)
            SSShowCol(grid, col, false);
    SetFillerWidth();
    GetSheetInfo(m_pSheet)->dNaturalWidth = grid->GetSheetSizeInPixels(false).Width();
    GatherValves();
    GatherPipes();
    RenderCharts();
    PlaceChartPictures();
    WriteTableHeaders();
    WriteValveTable();
    // Runs after the valve table, because it also draws the closing line below both tables and
    // needs the final row count for that.
    WritePipeTable();
    RepositionSheets(true);
    return true;
}

bool CSelProdPageDiversityFactor::WriteIntroduction()
{
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    // Columns 2 to 6 and 8 to 12 are the two blocks with the same pattern 6, 30, 2, 6, 30: amount,
    // size, arrow, amount, size. Column 7 separates them, and column 14 gets its width later.
    const double widths[kDfColumns] = {2, 6, 30, 2, 6, 30, 2, 6, 30, 2, 6, 30, 2, 0};
    for (int col = 1; col <= kDfColumns; ++col)
        SetColumnWidth(m_pSheet, col, widths[col - 1]);
    WriteTitleRow(m_pSheet, kDfIdsTitle, true);

    std::vector<CHydroModBase*> found;
    double factor = 1;
    m_pNetwork->GetDiversityModules(nullptr, &found, &factor);
    std::vector<CDS_HydroMod*> modules;
    for (CHydroModBase* module : found)
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(module))
            modules.push_back(hm);
    grid->SetTextPattern(1);
    grid->SetTextPatternProperty(TP_HALIGN, kDfAlignLeft);
    grid->SetCellText(2, kDfRowIntro, AppliedOnText(modules));
    SpanCells(m_pSheet, 2, kDfRowIntro, 11, 1);

    grid->SetTextPattern(1);
    grid->SetTextPatternProperty(TP_SIZE, 9);
    grid->SetTextPatternProperty(TP_UNDERLINE, 1);
    grid->SetCellText(2, kDfRowLink, QStringLiteral("(%1)").arg(DfText(kDfIdsLink)));
    // Covers columns 2 to 5, the range IsInLink accepts; the span written next takes columns 6 to
    // 12, so the rest of the row does not react as a link. Change the spans and IsInLink together.
    SpanCells(m_pSheet, 2, kDfRowLink, 4, 1);
    grid->SetTextPattern(1);
    grid->SetCellText(6, kDfRowLink, QString());
    SpanCells(m_pSheet, 6, kDfRowLink, 7, 1);
    return true;
}

QString CSelProdPageDiversityFactor::AppliedOnText(const std::vector<CDS_HydroMod*>& modules)
{
    if (modules.empty())
        return DfText(kDfIdsNoFactor);
    std::vector<QString> names;
    for (const CDS_HydroMod* module : modules)
        names.push_back(module->GetHMName());
    // Sorting also puts equal names next to each other, which std::unique needs to remove the
    // repeats.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // With modules named D, A, C and B, the names A, B and C are shown and the text ends "A; B;
    // C;..." because 4 modules exceed 3 names. With A and B alone it ends "A; B.".
    const size_t shown = std::min<size_t>(names.size(), 3);
    QString text = DfText(kDfIdsAppliedOn) + u' ';
    for (size_t i = 0; i < shown; ++i) {
        text += names[i];
        if (i + 1 < shown)
            text += QStringLiteral("; ");
    }
    // Equal names count once, so two modules of one name also end with the dots.
    text += modules.size() > shown ? QStringLiteral(";...") : QStringLiteral(".");
    return text;
}

// Brings the sheet up to a minimum width: if columns 1 to 13 take 700 pixels, column 14 gets the
// remaining 200, and from 900 pixels on it gets 0. The other widths must be set beforehand.
void CSelProdPageDiversityFactor::SetFillerWidth()
{
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    int pixels = 0;
    for (int col = 1; col < kDfColumns; ++col)
        pixels += grid->GetColWidthInPixels(col);
    SetColumnWidth(m_pSheet, kDfColumns, pixels >= kDfFillerPixels ? 0 : GridPixelsToColUnits(kDfFillerPixels - pixels));
}

void CSelProdPageDiversityFactor::GatherValves()
{
    const bool diversity = m_pNetwork->IsDiversityApplied();
    WalkNetwork(m_pNetwork, 1, [&](CDS_HydroMod* module, int) {
        // Without diversity the current product stands on both sides, so sizes would be counted as
        // unchanged. The network's own answer is used for the valves of all modules, while
        // GatherPipes asks each module.
        auto count = [&](CDB_KelProduct* now, CDB_KelProduct* before) { CountValve(diversity ? before : now, now); };
        if (auto* bv = module->GetpBv())
            count(AsProduct(bv->GetIDPtr()), AsProduct(bv->GetDiversityIDPtr()));
        if (auto* cv = module->GetpCV())
            count(AsProduct(cv->GetIDPtr()), AsProduct(cv->GetDiversityIDPtr()));
        if (auto* dpc = module->GetpDpC())
            count(AsProduct(dpc->GetIDPtr()), AsProduct(dpc->GetDiversityIDPtr()));
        // These two valves are counted like the first three components, so one module can add up
        // to five pieces to the counts.
        if (auto* bv = module->GetpBypBv())
            count(AsProduct(bv->GetIDPtr()), AsProduct(bv->GetDiversityIDPtr()));
        if (auto* bv = module->GetpSecBv())
            count(AsProduct(bv->GetIDPtr()), AsProduct(bv->GetDiversityIDPtr()));
    });
}

// The two sides are counted independently. A valve going from key 25 to key 20 adds 1 to the
// counts of 25 without and of 20 with the factor, and 1 to the change 25 -> 20. If one side has no
// size, the other still enters the chart, but no table row results.
void CSelProdPageDiversityFactor::CountValve(CDB_KelProduct* before, CDB_KelProduct* now)
{
    const int b = before ? before->GetSizeKey() : -1;
    const int a = now ? now->GetSizeKey() : -1;
    if (b != -1) {
        ++m_ValveCounts[b][false];
        RememberSize(b, before->GetSize());
    }
    if (a != -1) {
        ++m_ValveCounts[a][true];
        RememberSize(a, now->GetSize());
    }
    if (b != -1 && a != -1)
        ++m_ValveChanges[b][a];
}

void CSelProdPageDiversityFactor::GatherPipes()
{
    WalkNetwork(m_pNetwork, 1, [&](CDS_HydroMod* module, int level) {
        // A root module's distribution pipes lie outside the network's own branches.
        if (level == 1)
            return;
        // The return for level 1 leaves just this visit; WalkNetwork still goes on to the children
        // of the root module.
        const bool diversity = module->IsDiversityApplied();
        auto count = [&](CPipes* segment) {
            if (segment)
                CountPipe(diversity ? segment->GetDiversityIDPtr() : segment->GetIDPtr(), segment->GetIDPtr(),
                          segment->GetLength());
        };
        // Supply and return are added separately: 10 m of each in the same size make 20 m. The
        // return pipe counts for return type 1 alone.
        count(module->GetpDistrSupplyPipe());
        if (module->GetReturnType() == 1)
            count(module->GetpDistrReturnPipe());
    });
}

// Works like CountValve but adds the length instead of 1: 12 m going from key 32 to key 25 add 12
// to both sizes' lengths and to the change 32 -> 25. The size key and text of a pipe have to be
// looked up through the catalogue.
void CSelProdPageDiversityFactor::CountPipe(const IDPTR& before, const IDPTR& now, double length)
{
    CDataBase* catalogue = GetCatalogueDatabase();
    const auto* pb = dynamic_cast<const CDB_Pipe*>(before.MP);
    const auto* pa = dynamic_cast<const CDB_Pipe*>(now.MP);
    const int b = pb ? pb->GetSizeKey(catalogue) : -1;
    const int a = pa ? pa->GetSizeKey(catalogue) : -1;
    if (b != -1) {
        m_PipeLengths[b][false] += length;
        RememberSize(b, pb->GetSize(catalogue));
    }
    if (a != -1) {
        m_PipeLengths[a][true] += length;
        RememberSize(a, pa->GetSize(catalogue));
    }
    if (b != -1 && a != -1)
        m_PipeChanges[b][a] += length;
}

void CSelProdPageDiversityFactor::RememberSize(int key, const QString& text)
{
    // The lookup creates an empty entry for a new key, which a later product of that size can
    // still fill if this one has no text.
    QString& known = m_SizeTexts[key];
    if (known.isEmpty())
        known = text;
}

// The two branches meet at 7 sizes (50 * 7 = 350), so the height does not drop when a size is
// added; 8 sizes give 400. With no sizes the picture is still 350 high.
int CSelProdPageDiversityFactor::ChartHeight(int sizes) { return sizes <= 7 ? 350 : 50 * sizes; }

void CSelProdPageDiversityFactor::RenderCharts()
{
    // Generic because the valve map holds int and the pipe map double; both are turned into qreal
    // bars.
    auto build = [this](const auto& values, int titleId, const QString& axis) {
        SDfChart data{titleId, axis, {}, {}, {}};
        // The map yields the keys in ascending order, which fixes the order of the categories on
        // the size axis.
        for (const auto& [key, byFactor] : values) {
            data.categories << m_SizeTexts[key];
            // A size that occurs on one side alone gets a 0 on the other, which keeps both value
            // lists as long as the categories.
            const auto with = byFactor.find(true), without = byFactor.find(false);
            data.withFactor << (with == byFactor.end() ? 0.0 : qreal(with->second));
            data.withoutFactor << (without == byFactor.end() ? 0.0 : qreal(without->second));
        }
        return DrawDfChart(data, ChartHeight(int(values.size())));
    };
    QString pipeAxis;
    FormatStringById1(pipeAxis, kDfIdsPipeAxis, CreateUnitDB().GetDefaultUnitName(PHYS_LENGTH));
    m_ChartImages[0] = build(m_ValveCounts, kDfIdsValveChart, DfText(kDfIdsValveAxis));
    m_ChartImages[1] = build(m_PipeLengths, kDfIdsPipeChart, pipeAxis);
}

void CSelProdPageDiversityFactor::PlaceChartPictures()
{
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    // Both pictures sit in one row, so the taller sets its height: 7 valve sizes and 9 pipe sizes
    // give 350 and 450, and the row gets 450.
    const int height = std::max(m_ChartImages[0].height(), m_ChartImages[1].height());
    SSSetRowHeight(grid, kDfRowCharts, GridPixelsToRowUnits(height));
    const int columns[2] = {kDfValveCol, kDfPipeCol};
    for (int i = 0; i < 2; ++i) {
        // The old handle has to be released before it is overwritten, as nothing else remembers
        // it.
        if (m_ChartPictures[i] != -1)
            GridUnregisterPicture(m_ChartPictures[i]);
        m_ChartPictures[i] = GridRegisterPicture(QPixmap::fromImage(m_ChartImages[i]));
        SpanCells(m_pSheet, columns[i], kDfRowCharts, 5, 1);
        grid->SetPictureCell(m_ChartPictures[i], columns[i], kDfRowCharts, true, kDfChartPictureStyle);
    }
}

void CSelProdPageDiversityFactor::WriteTableHeaders()
{
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    for (int first : {kDfValveCol, kDfPipeCol}) {
        grid->SetBorder(first, kDfRowHeaders - 1, first + 4, kDfRowHeaders - 1, true, kDfSideBottom, 1, 0);
        grid->SetBackColor(first, kDfRowHeaders, first + 4, kDfRowHeaders, kDfOrange, false);
    }
    grid->SetTextPattern(2);
    grid->SetTextPatternProperty(TP_BACKCOLOR, kDfOrange);
    grid->SetTextPatternProperty(TP_WORDWRAP, true);
    // The second and fifth column of each block (2 + 1, 2 + 4, 8 + 1, 8 + 4), where WriteChangeRow
    // puts the size without and the size with the factor.
    const int columns[4] = {3, 6, 9, 12};
    for (int i = 0; i < 4; ++i)
        grid->SetCellText(columns[i], kDfRowHeaders, DfText(kDfIdsHeaders[i]));
    for (int first : {kDfValveCol, kDfPipeCol})
        grid->SetBorder(first, kDfRowHeaders, first + 4, kDfRowHeaders, true, kDfSideBottom, 1, 0);
}

void CSelProdPageDiversityFactor::WriteChangeRow(int first, int row, const QString& amount, int before, int after)
{
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    // Both tables start at the same row, so the second one to be written finds some rows already
    // there and adds just those beyond them.
    EnsureRowCount(m_pSheet, row);
    SSSetRowHeight(grid, row, m_dRowHeight);
    // Compares the size keys, not the texts or the products: another product of the same size
    // counts as unchanged.
    const bool changed = before != after;
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, changed ? 1 : 0);
    grid->SetTextPatternProperty(TP_HALIGN, kDfAlignLeft);
    if (changed)
        grid->SetTextPatternProperty(TP_BACKCOLOR, kDfShade);
    grid->SetCellText(first, row, amount);
    grid->SetCellText(first + 1, row, m_SizeTexts[before]);
    grid->SetCellText(first + 3, row, amount);
    grid->SetCellText(first + 4, row, m_SizeTexts[after]);
    grid->SetPictureFromResource(kDfArrowPicture, first + 2, row, first + 2, row, true);
    // Colours the whole block, including the arrow cell, which gets no text and so no pattern
    // colour.
    if (changed)
        grid->SetBackColor(first, row, first + 4, row, kDfShade, false);
}

void CSelProdPageDiversityFactor::WriteValveTable()
{
    // Largest size without the factor first, and within it the new sizes ascending. The changes 20
    // -> 20, 25 -> 20 and 25 -> 25 are thus listed as 25 -> 20, 25 -> 25, 20 -> 20.
    int row = kDfFirstTableRow;
    for (auto b = m_ValveChanges.rbegin(); b != m_ValveChanges.rend(); ++b)
        for (const auto& [a, count] : b->second)
            WriteChangeRow(kDfValveCol, row++, QString::number(count), b->first, a);
}

void CSelProdPageDiversityFactor::WritePipeTable()
{
    int row = kDfFirstTableRow;
    for (auto b = m_PipeChanges.rbegin(); b != m_PipeChanges.rend(); ++b)
        for (const auto& [a, length] : b->second)
            WriteChangeRow(kDfPipeCol, row++, FormatPhysValue(PHYS_LENGTH, length, true), b->first, a);
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    // The last row of the sheet, so both blocks close at the same height even when one table is
    // shorter.
    const int last = SSGetMaxRows(grid);
    for (int first : {kDfValveCol, kDfPipeCol})
        grid->SetBorder(first, last, first + 4, last, true, kDfSideBottom, 1, 0);
}

bool CSelProdPageDiversityFactor::IsInLink(int col, int row) { return row == kDfRowLink && col >= 2 && col <= 5; }

void CSelProdPageDiversityFactor::OnMouseMove(CSheetDescription* sheet, int col, int row)
{
    if (!m_pSheet || sheet != m_pSheet)
        return;
    // The cursor is touched just when the mouse enters or leaves the link, not on each move within
    // it.
    const bool inside = IsInLink(col, row);
    if (inside == m_bHandShown)
        return;
    // The grid's own cursor comes back with nullopt.
    SSSetCursor(m_pSheet->GetSSheetPointer(), SS_CURSOR_CELLS,
                inside ? std::optional<QCursor>(QCursor(Qt::PointingHandCursor)) : std::nullopt);
    m_bHandShown = inside;
}

void CSelProdPageDiversityFactor::OnCellClicked(CSheetDescription* sheet, int col, int row)
{
    // A click on the link ends here even when there is no main frame to open the window; other
    // clicks go to the base page.
    if (m_pSheet && sheet == m_pSheet && IsInLink(col, row)) {
        if (CMainFrame* frame = GetMainFrame())
            frame->OpenDiversityFactorDialog();
        return;
    }
    CSelProdPageBase::OnCellClicked(sheet, col, row);
}
