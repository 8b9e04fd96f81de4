// CDrawSet: the information blocks of the printed pages: the project information page's block
// and the heading block of a circuit.
#include "reports/drawset.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/multistring.h"
#include "catalogue/pagesetup.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "network/components/pump.h"
#include "network/module/hydromod.h"
#include "network/module/schemeroles.h"
#include "reports/moduleinfoqueries.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <vector>

namespace {

IModuleInfoQueries* g_pModuleInfoQueries = nullptr;

enum : int {
    kInfoIdsTel = 21624,
    kInfoIdsFax = 21625,
    kInfoIdsHmin = 21627,
    kInfoIdsDate = 21662,
    kInfoIdsSelectionBy = 21663,
    kInfoIdsProject = 21664,
    kInfoIdsComments = 21665,
    kInfoIdsOtherInfo = 21825,
    kInfoIdsPlant = 22092,
    kInfoIdsDescription = 22180,
    kInfoIdsParent = 22181,
    kInfoIdsBalancingIndex = 22184,
    kInfoIdsRemark = 22435,
    kInfoIdsTotalFlow = 22436,
    kInfoIdsHAvailable = 22438,
    kInfoIdsPosition = 22439,
    kInfoIdsVspSensor = 23767,
};

// The page setup's information flags the project block reads.
enum : int { kShowDate, kShowUserRefs, kShowOtherInfo, kShowName, kShowCustomer, kShowComments };
// Texts of PROJECT_REF and USER_REF by index.
enum : int { kPrName, kPrComments, kPrCustomerRef, kPrCustomerName, kPrCompany, kPrAddress, kPrZip, kPrTown,
             kPrCountry, kPrEmail, kPrTel, kPrFax, kPrCount };
enum : int { kUrName, kUrCompany, kUrAddress, kUrZip, kUrTown, kUrCountry, kUrTel, kUrFax, kUrEmail, kUrOther,
             kUrCount };

constexpr int kDescriptionChars = 100;

QString InfoText(int id) { return AppServices().LoadLocalizedString(id); }

QStringList RefTexts(const CDB_MultiString* ref, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << (ref ? ref->GetString(i) : QString());
    return texts;
}

// "zip town (country)": a blank after a zip, the country in parentheses after a blank.
QString AddressLine(const QString& zip, const QString& town, const QString& country)
{
    QString line = zip;
    if (!zip.isEmpty())
        line += u' ';
    line += town;
    if (!country.isEmpty())
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + u'(' + country + u')';
    return line;
}

// "Tel:number;Fax:number", each part only with its number, ";" only between two.
QString PhoneLine(const QString& tel, const QString& fax)
{
    QStringList parts;
    if (!tel.isEmpty())
        parts << InfoText(kInfoIdsTel) + tel;
    if (!fax.isEmpty())
        parts << InfoText(kInfoIdsFax) + fax;
    return parts.join(u';');
}

QString OrDash(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

// A description as one line: every line break a blank, at most 100 characters.
QString DescriptionLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return OrDash(text.left(kDescriptionChars));
}

// A label and its value in the circuit block.
struct SInfoCell {
    QString label;
    QString value;
};

// Draws one block's texts in the set's text colour and its separating lines, black and 1 unit
// wide, from x over width; nothing reaches the device unless draw is set. The painter's state is
// saved for the pen's life and restored after it.
class CBlockPen {
public:
    CBlockPen(const CDrawSet& set, QPainter* dc, int x, int width, bool draw)
        : m_Set(set), m_pDc(dc), m_iX(x), m_iWidth(width), m_bDraw(draw)
    {
        dc->save();
        dc->setBackgroundMode(Qt::TransparentMode);
    }
    ~CBlockPen() { m_pDc->restore(); }
    CBlockPen(const CBlockPen&) = delete;
    CBlockPen& operator=(const CBlockPen&) = delete;

    // The text from (left, top) limited by right; its bottom (top for an empty text). The text's
    // right end goes to *end when given.
    int Text(const QFont& font, int left, int top, int right, const QString& text, int* end = nullptr) const
    {
        m_pDc->setFont(font);
        m_pDc->setPen(m_Set.m_TextColor);
        int cx = left;
        const int bottom = m_Set.DrawTextBlock(m_pDc, &cx, top, right, text, m_bDraw);
        if (end)
            *end = cx;
        return bottom;
    }
    // A bold label and its value beside it on the row from top; the row's bottom.
    int Cell(const QFont& bold, const QFont& normal, int top, int labelX, int valueX, int right,
             const SInfoCell& cell) const
    {
        const int labelBottom = Text(bold, labelX, top, valueX, cell.label);
        return std::max(labelBottom, Text(normal, valueX, top, right, cell.value));
    }
    void Line(int y) const
    {
        if (!m_bDraw)
            return;
        m_pDc->setPen(QPen(Qt::black, 1));
        m_pDc->drawLine(m_iX, y, m_iX + m_iWidth, y);
    }
    QPainter* Dc() const { return m_pDc; }
    bool Drawing() const { return m_bDraw; }

private:
    const CDrawSet& m_Set;
    QPainter* m_pDc;
    int m_iX;
    int m_iWidth;
    bool m_bDraw;
};

// The project block's two fonts and text columns: labels 5 mm, values 10 mm right of the page
// rectangle's left edge, every text limited by its right edge.
struct SProjectColumns {
    QFont normal;
    QFont bold;
    int labelX = 0;
    int valueX = 0;
    int right = 0;
    int spacing = 0; // one spacing in device units
};

// The customer's lines, one a text: company, "name;reference", address, address line, phones,
// e-mail.
int DrawCustomerLines(const CBlockPen& pen, const SProjectColumns& c, const QStringList& pr, int y)
{
    QString nameRef = pr[kPrCustomerName];
    if (!nameRef.isEmpty())
        nameRef += u';';
    nameRef += pr[kPrCustomerRef];
    const QString address = AddressLine(pr[kPrZip], pr[kPrTown], pr[kPrCountry]);
    for (const QString& t : {pr[kPrCompany], nameRef, pr[kPrAddress], address, PhoneLine(pr[kPrTel], pr[kPrFax]),
                             pr[kPrEmail]})
        y = pen.Text(c.normal, c.valueX, y, c.right, t);
    return y;
}

// "Selection by:" and the author's lines: company, name, address, address line, phones, e-mail.
int DrawAuthorLines(const CBlockPen& pen, const SProjectColumns& c, const QStringList& ur, int y)
{
    y = pen.Text(c.bold, c.labelX, y, c.right, InfoText(kInfoIdsSelectionBy));
    const QString address = AddressLine(ur[kUrZip], ur[kUrTown], ur[kUrCountry]);
    for (const QString& t : {ur[kUrCompany], ur[kUrName], ur[kUrAddress], address, PhoneLine(ur[kUrTel], ur[kUrFax]),
                             ur[kUrEmail]})
        y = pen.Text(c.normal, c.valueX, y, c.right, t);
    return y;
}

// The date line at the page's left edge in 11 points: the bold "Date: " and today's date.
int DrawDateLine(const CBlockPen& pen, int left, int right, int y)
{
    QPainter* dc = pen.Dc();
    const QFont bold = CDrawSet::CreatePointFont(dc, nullptr, 11, 700, QStringLiteral("Arial"));
    const QFont normal = CDrawSet::CreatePointFont(dc, nullptr, 11, 400, QStringLiteral("Arial"));
    int end = left;
    const int labelBottom = pen.Text(bold, left, y, right, InfoText(kInfoIdsDate) + u' ', &end);
    return std::max(labelBottom, pen.Text(normal, end, y, right, CDrawSet::TodayText()));
}

// The project band at the page's left edge, "Project: name", 10 mm of room below it, then the
// separating line when one is wanted and, with the name shown, the same text in bold in the
// label column. Without a name shown the band is measured on a letter and not drawn, so that the
// block keeps its place. Moves *y; returns where the parts below the band start.
int DrawProjectBand(const CDrawSet& set, const CBlockPen& pen, const SProjectColumns& c, const QString& name,
                    bool showName, bool separated, int* y)
{
    QPainter* dc = pen.Dc();
    const QString text = showName ? InfoText(kInfoIdsProject) + u' ' + name : QStringLiteral("A");
    const int band = set.DrawTitleBand(dc, set.m_rcPage.left, *y, text, set.m_BandColor, pen.Drawing() && showName);
    *y = (band < 0 ? *y : band) + CDrawSet::MmToDevice(dc, 10, true);
    if (separated)
        pen.Line(*y);
    if (showName)
        *y = pen.Text(c.bold, c.labelX, *y + c.spacing, c.right, text);
    else if (separated)
        *y += c.spacing;
    return *y;
}

// The circuit block's left column: total flow, Hmin and Havailable, or the balancing index.
std::vector<SInfoCell> ModuleFigures(CDS_HydroMod* module, bool balancing)
{
    const auto label = [](int id) { return InfoText(id) + u':'; };
    if (balancing) {
        double index = 0;
        IModuleInfoQueries* queries = GetModuleInfoQueries();
        const bool known = queries && queries->GetBalancingIndex(module, &index);
        // The index as a percentage to 2 significant digits.
        return {{label(kInfoIdsBalancingIndex),
                 known ? QString(FormatDouble(index * 100, 2, 0, true)) + QStringLiteral(" %") : QStringLiteral("-")}};
    }
    // A pump circuit offers the larger of its pump's two heads, any other module its own.
    const CPump* pump = schemerole::CategIs(module->GetSchemeCateg(), "SCHCATEG_PUMP") ? module->GetpPump() : nullptr;
    const double available = pump ? std::max(pump->m_dHmin, pump->m_dHpump) : module->GetHAvail(false, false);
    return {{label(kInfoIdsTotalFlow), FormatPhysValue(PHYS_FLOW, module->GetQ(), true)},
            {label(kInfoIdsHmin), FormatPhysValue(PHYS_DIFFPRESS, module->GetHNeeded(), true)},
            {label(kInfoIdsHAvailable), FormatPhysValue(PHYS_DIFFPRESS, available, true)}};
}

// The full layout's right column: plant (the project's name), parent module ("-" at the top),
// position.
std::vector<SInfoCell> ModulePlace(const CDS_HydroMod* module, const CDB_MultiString* projectRef)
{
    const auto label = [](int id) { return InfoText(id) + u':'; };
    const CDS_HydroMod* parent = module->GetParentModule();
    return {{label(kInfoIdsPlant), projectRef ? projectRef->GetString(0) : QString()},
            {label(kInfoIdsParent), parent ? parent->GetHMName() : QStringLiteral("-")},
            {label(kInfoIdsPosition), QString::number(module->GetPos())}};
}

// The circuit block's sensor line, "position / minimum Dp ( circuit )"; empty without a sensor.
QString VspSensorText(CDS_HydroMod* module)
{
    IModuleInfoQueries* queries = GetModuleInfoQueries();
    if (!queries || !module)
        return QString();
    // The pump below the module itself when its category says so, else below the module that
    // holds the branch's pressure.
    const CDB_CircSchemeCateg* categ = module->GetSchemeCateg();
    CDS_HydroMod* base = categ && categ->m_bFlag ? module : module->FindDpCModule();
    CDS_HydroMod* pump = base ? base->FindPumpModule() : nullptr;
    CDS_HydroMod* sensor = nullptr;
    double minDp = 0;
    if (!pump || !queries->FindVspDpSensor(pump, &sensor, &minDp))
        return QString();
    const CDS_HydroMod* position = pump->FindDpCModule();
    return QStringLiteral("%1 / %2 ( %3 )")
        .arg(position ? position->GetHMName() : QStringLiteral("-"),
             QString(FormatPhysValue(PHYS_DIFFPRESS, minDp, true)), sensor ? sensor->GetHMName() : QStringLiteral("-"));
}

// Where the circuit block's columns start, in device units: left labels at x and their values,
// right labels and their values, each as the 24ths of the width place it (values 6, right
// labels 9, right values 16) or further right where the widest text before it needs the room
// in the fonts it is drawn with, so that no label runs into its value and no left value into
// the right column. The heading rows' values may run on to 19 24ths when there is a right
// column, the whole width when not.
struct SModuleColumns {
    int leftValue = 0, rightLabel = 0, rightValue = 0, leftLimit = 0, headingLimit = 0;
};

SModuleColumns ModuleColumns(QPainter* dc, const QFont& bold, const QFont& normal, int x, int w,
                             const SInfoCell (&heading)[2], const std::vector<SInfoCell>& left,
                             const std::vector<SInfoCell>& right)
{
    const QFontMetrics labels(bold, dc->device()), values(normal, dc->device());
    const int gap = labels.horizontalAdvance(QStringLiteral("  "));
    const auto widest = [](const QFontMetrics& fm, const auto& cells, QString SInfoCell::*text) {
        int width = 0;
        for (const SInfoCell& cell : cells)
            width = std::max(width, fm.horizontalAdvance(cell.*text));
        return width;
    };
    SModuleColumns c;
    c.leftValue = std::max({x + 6 * w / 24, x + widest(labels, heading, &SInfoCell::label) + gap,
                            x + widest(labels, left, &SInfoCell::label) + gap});
    const bool twoColumns = !right.empty();
    c.rightLabel = std::max(x + 9 * w / 24, c.leftValue + widest(values, left, &SInfoCell::value) + gap);
    c.rightValue = std::max(x + 16 * w / 24, c.rightLabel + widest(labels, right, &SInfoCell::label) + gap);
    c.leftLimit = twoColumns ? c.rightLabel - gap : x + w;
    c.headingLimit = twoColumns ? x + 19 * w / 24 : x + w;
    return c;
}

// The left and right cells side by side, row by row, each row as tall as its taller cell; the
// y below the last row.
int InfoRows(const CBlockPen& pen, const QFont& bold, const QFont& normal, int y, int x, int width,
             const SModuleColumns& c, const std::vector<SInfoCell>& left, const std::vector<SInfoCell>& right)
{
    for (size_t row = 0; row < std::max(left.size(), right.size()); ++row) {
        int bottom = y;
        if (row < left.size())
            bottom = std::max(bottom, pen.Cell(bold, normal, y, x, c.leftValue, c.leftLimit, left[row]));
        if (row < right.size())
            bottom = std::max(bottom, pen.Cell(bold, normal, y, c.rightLabel, c.rightValue, x + width, right[row]));
        y = bottom;
    }
    return y;
}

} // namespace

void RegisterModuleInfoQueries(IModuleInfoQueries* queries) { g_pModuleInfoQueries = queries; }
IModuleInfoQueries* GetModuleInfoQueries() { return g_pModuleInfoQueries; }

int CDrawSet::DrawProjectInfo(QPainter* dc, int x, int y, bool draw) const
{
    if (!m_pPageSetup || !dc || !dc->isActive())
        return y;
    const CDB_PageSetup& ps = *m_pPageSetup;
    const QStringList pr = RefTexts(ProjectRef(), kPrCount);
    const QStringList ur = RefTexts(UserRef(), kUrCount);
    const auto filled = [](const QString& t) { return !t.isEmpty(); };
    const bool anyText = std::any_of(pr.begin(), pr.end(), filled) || std::any_of(ur.begin(), ur.end(), filled);
    const bool refs = anyText && (ps.IsInfoShown(kShowComments) || ps.IsInfoShown(kShowCustomer) ||
                                  ps.IsInfoShown(kShowOtherInfo) || ps.IsInfoShown(kShowName) ||
                                  ps.IsInfoShown(kShowUserRefs));
    if (!ps.IsInfoShown(kShowDate) && !refs)
        return y;

    const CBlockPen pen(*this, dc, x, m_rcPage.Width(), draw);
    const SProjectColumns columns{CreatePointFont(dc, nullptr, 10, 400, QStringLiteral("Arial")),
                                  CreatePointFont(dc, nullptr, 10, 700, QStringLiteral("Arial")),
                                  m_rcPage.left + MmToDevice(dc, 5), m_rcPage.left + MmToDevice(dc, 10), m_rcPage.right,
                                  DesignToDevice(m_iSpacing)};
    y += Gap();
    if (ps.IsInfoShown(kShowDate))
        y = DrawDateLine(pen, m_rcPage.left, m_rcPage.right, y);
    const bool showName = ps.IsInfoShown(kShowName) && !pr[kPrName].isEmpty();
    const bool comments = ps.IsInfoShown(kShowComments) && !pr[kPrComments].isEmpty();
    const bool separated = ps.IsInfoShown(kShowCustomer) || comments;
    const int afterBand = refs ? DrawProjectBand(*this, pen, columns, pr[kPrName], showName, separated, &y) : y;
    if (refs) {
        if (ps.IsInfoShown(kShowCustomer))
            y = DrawCustomerLines(pen, columns, pr, y);
        if (comments) {
            if (y != afterBand)
                y += columns.spacing;
            y = pen.Text(columns.bold, columns.labelX, y, columns.right, InfoText(kInfoIdsComments));
            y = pen.Text(columns.normal, columns.valueX, y, columns.right, pr[kPrComments]);
        }
        if (ps.IsInfoShown(kShowUserRefs))
            y = DrawAuthorLines(pen, columns, ur, y);
        if (ps.IsInfoShown(kShowOtherInfo) && !ur[kUrOther].isEmpty()) {
            if (!ps.IsInfoShown(kShowUserRefs)) {
                y += columns.spacing;
                pen.Line(y);
            }
            const QString label = InfoText(kInfoIdsOtherInfo) + u':';
            y = pen.Text(columns.bold, columns.labelX, y + columns.spacing, columns.right, label);
            y = pen.Text(columns.normal, columns.valueX, y, columns.right, ur[kUrOther]);
        }
    }
    y = std::max(y, afterBand) + columns.spacing;
    pen.Line(y);
    return y;
}

int CDrawSet::DrawModuleInfoCompact(QPainter* dc, CDS_HydroMod* module, int x, int y, int width, bool draw,
                                    bool balancing) const
{
    if (!module || !dc || !dc->isActive())
        return y;
    const CBlockPen pen(*this, dc, x, width, draw);
    const QFont normal = CreatePointFont(dc, nullptr, 8, 400, QStringLiteral("Arial"));
    const QFont bold = CreatePointFont(dc, nullptr, 8, 700, QStringLiteral("Arial"));
    const int spacing = DesignToDevice(m_iSpacing) / 4;
    const auto label = [](int id) { return InfoText(id) + u':'; };
    const SInfoCell none[2] = {};
    const std::vector<SInfoCell> left = {{label(kInfoIdsDescription), DescriptionLine(module->GetDescription())},
                                         {label(kInfoIdsRemark), OrDash(module->GetRemL1())}};
    std::vector<SInfoCell> right = ModuleFigures(module, balancing);
    if (!balancing)
        if (const QString sensor = VspSensorText(module); !sensor.isEmpty())
            right.push_back({InfoText(kInfoIdsVspSensor), sensor});
    const SModuleColumns c = ModuleColumns(dc, bold, normal, x, width, none, left, right);

    pen.Line(y);
    y += spacing;
    y = InfoRows(pen, bold, normal, y, x, width, c, left, right);
    y += spacing;
    pen.Line(y);
    return y;
}

int CDrawSet::DrawModuleInfo(QPainter* dc, CDS_HydroMod* module, int x, int y, int width, bool draw, bool balancing,
                             bool full) const
{
    if (!module || !dc || !dc->isActive())
        return y;
    const CBlockPen pen(*this, dc, x, width, draw);
    const int points = full ? 11 : 8;
    const QFont normal = CreatePointFont(dc, nullptr, points, 400, QStringLiteral("Arial"));
    const QFont bold = CreatePointFont(dc, nullptr, points, 700, QStringLiteral("Arial"));
    const int spacing = DesignToDevice(m_iSpacing);
    const auto label = [](int id) { return InfoText(id) + u':'; };
    const SInfoCell heading[] = {{label(kInfoIdsDescription), DescriptionLine(module->GetDescription())},
                                 {label(kInfoIdsRemark), OrDash(module->GetRemL1())}};
    // Full layout: left and right rows share their lines.
    const std::vector<SInfoCell> left = ModuleFigures(module, balancing);
    std::vector<SInfoCell> right = full ? ModulePlace(module, ProjectRef()) : std::vector<SInfoCell>{};
    const SModuleColumns c = ModuleColumns(dc, bold, normal, x, width, heading, left, right);
    for (SInfoCell& cell : right)
        cell.value = QFontMetrics(normal, dc->device()).elidedText(cell.value, Qt::ElideRight, x + width - c.rightValue);

    pen.Line(y);
    y += spacing;
    for (const SInfoCell& cell : heading)
        y = pen.Cell(bold, normal, y, x, c.leftValue, c.headingLimit, cell);
    if (!full)
        y += 2 * spacing;
    y += spacing;
    pen.Line(y);
    y += spacing;

    y = InfoRows(pen, bold, normal, y, x, width, c, left, right);
    if (!balancing) {
        const QString sensor = VspSensorText(module);
        const QString sensorLabel = InfoText(kInfoIdsVspSensor);
        const int valueX = std::max(full ? c.rightValue : c.leftValue,
                                    x + QFontMetrics(bold, dc->device()).horizontalAdvance(sensorLabel + QStringLiteral("  ")));
        if (!sensor.isEmpty())
            y = pen.Cell(bold, normal, y, x, valueX, x + width, {sensorLabel, sensor});
    }
    y += spacing;
    pen.Line(y);
    return y;
}
