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
enum : int { kShowDate = 0, kShowUserRefs = 1, kShowOtherInfo = 2, kShowName = 3, kShowCustomer = 4, kShowComments = 5 };
// Texts of PROJECT_REF and USER_REF by index.
enum : int { kPrName, kPrComments, kPrCustomerRef, kPrCustomerName, kPrCompany, kPrAddress, kPrZip, kPrTown,
             kPrCountry, kPrEmail, kPrTel, kPrFax, kPrCount };
enum : int { kUrName, kUrCompany, kUrAddress, kUrZip, kUrTown, kUrCountry, kUrTel, kUrFax, kUrEmail, kUrOther, kUrCount };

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

// The circuit block's rows: bold label, normal value, the next row below the taller of the two.
struct SInfoCell {
    QString label;
    QString value;
};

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

    dc->save();
    dc->setBackgroundMode(Qt::TransparentMode);
    const QFont normal = CreatePointFont(dc, nullptr, 10, 400, QStringLiteral("Arial"));
    const QFont bold = CreatePointFont(dc, nullptr, 10, 700, QStringLiteral("Arial"));
    const int labelX = m_rcPage.left + MmToDevice(dc, 5);
    const int valueX = m_rcPage.left + MmToDevice(dc, 10);
    const int spacing = DesignToDevice(m_iSpacing);
    const auto text = [&](const QFont& font, int left, int top, const QString& t) {
        dc->setFont(font);
        dc->setPen(m_TextColor);
        int cx = left;
        return DrawTextBlock(dc, &cx, top, m_rcPage.right, t, draw);
    };
    const auto line = [&](int at) {
        if (!draw)
            return;
        dc->setPen(QPen(Qt::black, 1));
        dc->drawLine(x, at, x + m_rcPage.Width(), at);
    };

    y += Gap();
    if (ps.IsInfoShown(kShowDate)) {
        const QFont bold11 = CreatePointFont(dc, nullptr, 11, 700, QStringLiteral("Arial"));
        const QFont normal11 = CreatePointFont(dc, nullptr, 11, 400, QStringLiteral("Arial"));
        dc->setPen(m_TextColor);
        int cx = m_rcPage.left;
        dc->setFont(bold11);
        const int labelBottom = DrawTextBlock(dc, &cx, y, m_rcPage.right, InfoText(kInfoIdsDate) + u' ', draw);
        dc->setFont(normal11);
        y = std::max(labelBottom, DrawTextBlock(dc, &cx, y, m_rcPage.right, TodayText(), draw));
    }
    int afterBand = y;
    if (refs) {
        const bool showName = ps.IsInfoShown(kShowName) && !pr[kPrName].isEmpty();
        const bool comments = ps.IsInfoShown(kShowComments) && !pr[kPrComments].isEmpty();
        const bool separated = ps.IsInfoShown(kShowCustomer) || comments;
        // Without a name the band is measured on a letter, so the block keeps its place.
        const QString bandText = showName ? InfoText(kInfoIdsProject) + u' ' + pr[kPrName] : QStringLiteral("A");
        const int band = DrawTitleBand(dc, m_rcPage.left, y, bandText, m_BandColor, draw && showName);
        y = (band < 0 ? y : band) + MmToDevice(dc, 10, true);
        if (separated)
            line(y);
        if (showName)
            y = text(bold, labelX, y + spacing, bandText);
        else if (separated)
            y += spacing;
        afterBand = y;
        if (ps.IsInfoShown(kShowCustomer)) {
            QString nameRef = pr[kPrCustomerName];
            if (!nameRef.isEmpty())
                nameRef += u';';
            nameRef += pr[kPrCustomerRef];
            for (const QString& t : {pr[kPrCompany], nameRef, pr[kPrAddress], AddressLine(pr[kPrZip], pr[kPrTown], pr[kPrCountry]),
                                     PhoneLine(pr[kPrTel], pr[kPrFax]), pr[kPrEmail]})
                y = text(normal, valueX, y, t);
        }
        if (comments) {
            if (y != afterBand)
                y += spacing;
            y = text(bold, labelX, y, InfoText(kInfoIdsComments));
            y = text(normal, valueX, y, pr[kPrComments]);
        }
        if (ps.IsInfoShown(kShowUserRefs)) {
            y = text(bold, labelX, y, InfoText(kInfoIdsSelectionBy));
            for (const QString& t : {ur[kUrCompany], ur[kUrName], ur[kUrAddress], AddressLine(ur[kUrZip], ur[kUrTown], ur[kUrCountry]),
                                     PhoneLine(ur[kUrTel], ur[kUrFax]), ur[kUrEmail]})
                y = text(normal, valueX, y, t);
        }
        if (ps.IsInfoShown(kShowOtherInfo) && !ur[kUrOther].isEmpty()) {
            if (!ps.IsInfoShown(kShowUserRefs)) {
                y += spacing;
                line(y);
            }
            y = text(bold, labelX, y + spacing, InfoText(kInfoIdsOtherInfo) + u':');
            y = text(normal, valueX, y, ur[kUrOther]);
        }
    }
    y = std::max(y, afterBand) + spacing;
    line(y);
    dc->restore();
    return y;
}

int CDrawSet::DrawModuleInfo(QPainter* dc, CDS_HydroMod* module, int x, int y, int width, bool draw, bool balancing,
                             bool full) const
{
    if (!module || !dc || !dc->isActive())
        return y;
    dc->save();
    dc->setBackgroundMode(Qt::TransparentMode);
    const int points = full ? 11 : 8;
    const QFont normal = CreatePointFont(dc, nullptr, points, 400, QStringLiteral("Arial"));
    const QFont bold = CreatePointFont(dc, nullptr, points, 700, QStringLiteral("Arial"));
    const int spacing = DesignToDevice(m_iSpacing);
    const int w = width;
    const int leftValue = x + 6 * w / 24, rightLabel = x + 9 * w / 24, rightValue = x + 16 * w / 24;
    const int leftLimit = full ? x + 19 * w / 24 : x + w;
    const auto line = [&](int at) {
        if (!draw)
            return;
        dc->setPen(QPen(Qt::black, 1));
        dc->drawLine(x, at, x + w, at);
    };
    // One cell at (labelX, valueX) on the row from top; its bottom.
    const auto cell = [&](int top, int labelX, int valueX, int limit, const SInfoCell& c) {
        dc->setPen(m_TextColor);
        dc->setFont(bold);
        int cx = labelX;
        const int labelBottom = DrawTextBlock(dc, &cx, top, valueX, c.label, draw);
        dc->setFont(normal);
        cx = valueX;
        return std::max(labelBottom, DrawTextBlock(dc, &cx, top, limit, c.value, draw));
    };

    line(y);
    y += spacing;
    const auto label = [](int id) { return InfoText(id) + u':'; };
    y = cell(y, x, leftValue, leftLimit, {label(kInfoIdsDescription), DescriptionLine(module->GetDescription())});
    y = cell(y, x, leftValue, leftLimit, {label(kInfoIdsRemark), OrDash(module->GetRemL1())});
    if (!full)
        y += 2 * spacing;
    y += spacing;
    line(y);
    y += spacing;

    std::vector<SInfoCell> left;
    if (balancing) {
        double index = 0;
        IModuleInfoQueries* queries = GetModuleInfoQueries();
        const bool known = queries && queries->GetBalancingIndex(module, &index);
        left.push_back({label(kInfoIdsBalancingIndex),
                        known ? QString(FormatDouble(index * 100, 2, 0, true)) + QStringLiteral(" %") : QStringLiteral("-")});
    } else {
        left.push_back({label(kInfoIdsTotalFlow), FormatPhysValue(PHYS_FLOW, module->GetQ(), true)});
        left.push_back({label(kInfoIdsHmin), FormatPhysValue(PHYS_DIFFPRESS, module->GetHNeeded(), true)});
        const CPump* pump = schemerole::CategIs(module->GetSchemeCateg(), "SCHCATEG_PUMP") ? module->GetpPump() : nullptr;
        const double available = pump ? std::max(pump->m_dHmin, pump->m_dHpump) : module->GetHAvail(false, false);
        left.push_back({label(kInfoIdsHAvailable), FormatPhysValue(PHYS_DIFFPRESS, available, true)});
    }
    std::vector<SInfoCell> right;
    if (full) {
        const CDB_MultiString* ref = ProjectRef();
        const CDS_HydroMod* parent = module->GetParentModule();
        right.push_back({label(kInfoIdsPlant), ref ? ref->GetString(0) : QString()});
        right.push_back({label(kInfoIdsParent), parent ? parent->GetHMName() : QStringLiteral("-")});
        right.push_back({label(kInfoIdsPosition), QString::number(module->GetPos())});
    }
    for (size_t row = 0; row < std::max(left.size(), right.size()); ++row) {
        int bottom = y;
        if (row < left.size())
            bottom = std::max(bottom, cell(y, x, leftValue, leftLimit, left[row]));
        if (row < right.size())
            bottom = std::max(bottom, cell(y, rightLabel, rightValue, x + w, right[row]));
        y = bottom;
    }
    if (!balancing) {
        const QString sensor = VspSensorText(module);
        if (!sensor.isEmpty())
            y = cell(y, x, full ? rightValue : leftValue, x + w, {InfoText(kInfoIdsVspSensor), sensor});
    }
    y += spacing;
    line(y);
    dc->restore();
    return y;
}

QString CDrawSet::VspSensorText(CDS_HydroMod* module)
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
        .arg(position ? position->GetHMName() : QStringLiteral("-"), QString(FormatPhysValue(PHYS_DIFFPRESS, minDp, true)),
             sensor ? sensor->GetHMName() : QStringLiteral("-"));
}
