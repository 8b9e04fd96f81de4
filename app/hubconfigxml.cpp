/*
 * Builds an XML order document from a list of hubs and writes it to a device. BuildHubConfigXml
 * writes the declarations and the head, then one order line per hub, whose configuration combines
 * the hub's own characteristics with a list of its station positions. Output passes through
 * CHubXmlText, which ends lines with CR LF and turns empty values into "-". Leaf and Conf escape
 * their values, whereas Line takes finished markup. The station positions come from the hub's
 * picture, the codes mostly from catalogue objects.
 */
#include "app/hubconfigxml.h"

#include "catalogue/hub.h"
#include "catalogue/multistring.h"
#include "catalogue/pricelist.h"
#include "catalogue/values.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/dpc.h"
#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"
#include "project/persistdata.h"
#include "project/selectedinfos.h"
#include "project/datastruct.h"
#include "project/techparam.h"

#include <QIODevice>
#include <QSet>

namespace {

constexpr char kLineEnd[] = "\r\n";

// The document as it grows, one line per call.
class CHubXmlText {
public:
    // Escapes nothing, so text from the project must come through Leaf or Conf.
    void Line(const QString& text)
    {
        m_Bytes += text.toUtf8();
        m_Bytes += kLineEnd;
    }
    // A leaf element on one line; an empty value becomes "-".
    void Leaf(const QString& element, const QString& value, const QString& prefix = QString())
    {
        const QString v = value.isEmpty() ? QStringLiteral("-") : EscapeXml(value);
        // Both arguments are filled in by one arg call, so a "%1" inside a project name stays as
        // typed; chained calls would replace it. The prefix is added unescaped and must be
        // finished markup.
        Line(prefix + QStringLiteral("<%1>%2</%1>").arg(element, v));
    }
    void Conf(const QString& charId, const QString& valueId)
    {
        const QString v = valueId.isEmpty() ? QStringLiteral("-") : valueId;
        Line(QStringLiteral("<conf charId=\"%1\" valueId=\"%2\"/>").arg(EscapeXml(charId, true), EscapeXml(v, true)));
    }
    // Hands the buffer over without a copy, so it has to be the last call on the builder.
    QByteArray Take() { return std::move(m_Bytes); }

private:
    QByteArray m_Bytes;
};

template <class T> T* CatalogueObject(const IDPTR& ref)
{
    // The cast gives null both for an empty reference and for an object of another type, so
    // callers need only one test.
    return dynamic_cast<T*>(ref.MP);
}

QString MultiText(const IDPTR& ref, int index)
{
    const auto* texts = CatalogueObject<CDB_MultiString>(ref);
    // The empty text for a missing object is written as "-" by Conf.
    return texts ? texts->GetString(index) : QString();
}

QString FlowText(double q)
{
    return FormatPhysValue(PHYS_FLOW, q, true);
}

// The code of the station's actuator in HUBACTUATOR_TAB: the entry whose table (named by its
// second ID) holds the actuator; "ACTUATOR_NONE"'s first ID (else "0") without one.
QString ActuatorCode(const CDS_HmHubStation& station)
{
    CDataBase* catalogue = GetCatalogueDatabase();
    if (!catalogue)
        return QStringLiteral("0");
    QString code = QStringLiteral("0");
    // This code is also the answer further down when there is an actuator but no listed table
    // holds it.
    if (const auto* none = dynamic_cast<CDB_StringID*>(catalogue->Get(QStringLiteral("ACTUATOR_NONE")).MP))
        code = none->GetID1();
    const IDPTR actuator = station.GetActuatorIDPtr();
    auto* entries = dynamic_cast<CTable*>(catalogue->Get(QStringLiteral("HUBACTUATOR_TAB")).MP);
    if (!actuator.MP || !entries)
        return code;
    for (IDPTR e = entries->GetFirst(); e.MP; e = entries->GetNext()) {
        const auto* entry = dynamic_cast<CDB_StringID*>(e.MP);
        if (!entry || entry->GetID2().isEmpty())
            continue;
        auto* group = dynamic_cast<CTable*>(catalogue->Get(entry->GetID2()).MP);
        // Membership goes by the actuator's ID, and the first entry whose table holds it decides.
        // Entries that name no table are passed over.
        if (group && group->GetIDPtr(actuator.ID).MP)
            return entry->GetID1();
    }
    return code;
}

void WriteHubCharacteristics(CHubXmlText& xml, CDS_HmHub& hub)
{
    // The measuring side and the Dp range are filled in for this type only. Other types write
    // "N/A" (does not apply), which differs from "-" (no value).
    const bool standardDpC = hub.GetBalTypeID() == QLatin1String("DPCTYPE_STD");
    const auto* supply = CatalogueObject<CDB_HubValv>(hub.GetSupplyValveIDPtr());
    const auto* ret = CatalogueObject<CDB_HubValv>(hub.GetReturnValveIDPtr());
    QString side = QStringLiteral("N/A");
    // Only a controller that reports the secondary side changes the answer, so a standard hub
    // without a controller object is written as PRIMARY.
    if (standardDpC)
        side = hub.GetpDpC() && hub.GetpDpC()->IsMvLocSecondary() ? QStringLiteral("SECONDARY") : QStringLiteral("PRIMARY");
    xml.Conf(QStringLiteral("HUB_APPLICATION"), hub.GetApplication() == 2 ? QStringLiteral("COOLING") : QStringLiteral("HEATING"));
    xml.Conf(QStringLiteral("HUB_BYPASS"), QStringLiteral("1"));
    xml.Conf(QStringLiteral("HUB_CASING"), QStringLiteral("1"));
    xml.Conf(QStringLiteral("HUB_CONNECTION"), MultiText(hub.GetStationConnectIDPtr(), 3));
    xml.Conf(QStringLiteral("HUB_DP_MEASURING_SIDE"), side);
    xml.Conf(QStringLiteral("HUB_END_OPTION"), QStringLiteral("DRAIN"));
    xml.Conf(QStringLiteral("HUB_ID_NR"), hub.GetHMName());
    xml.Conf(QStringLiteral("HUB_MAIN_FEED"), hub.GetMainPipesSide() == 0 ? QStringLiteral("LEFT") : QStringLiteral("RIGHT"));
    xml.Conf(QStringLiteral("HUB_NR_STATIONS"), QString::number(hub.GetItemCount()));
    // A flow of exactly zero counts as not known and is written as "-", not as a formatted zero.
    xml.Conf(QStringLiteral("HUB_TOTAL_FLOW"), hub.GetQ() == 0.0 ? QStringLiteral("-") : FlowText(hub.GetQ()));
    xml.Conf(QStringLiteral("HUB_PARTNER_CONNECTION"), MultiText(hub.GetPartnerConnectIDPtr(), 3));
    xml.Conf(QStringLiteral("HUB_PARTNER_SUPPLY"), supply ? supply->GetTypeCode() : QString());
    xml.Conf(QStringLiteral("HUB_PARTNER_RETURN"), ret ? ret->GetTypeCode() : QString());
    // Size and Dp range are read from the return valve alone; a hub with just a supply valve gets
    // "-" for the size.
    xml.Conf(QStringLiteral("HUB_PARTNER_SIZE"), ret ? ret->GetSizeCode() : QString());
    xml.Conf(QStringLiteral("HUB_PARTNER_DP_RANGE"), !standardDpC ? QStringLiteral("N/A") : ret ? ret->GetDpRangeCode() : QString());
}

// The seven entries of a position; an empty value is written as "-".
void WritePosition(CHubXmlText& xml, int n, const QString& flow, const QString& terminal, const QString& supplyType,
                   const QString& supplySize, const QString& returnType, const QString& returnSize, const QString& actuator)
{
    // The number is part of the characteristic names: position 3 gives HUB_3_FLOW,
    // HUB_SUPPLY_3_TYPE and HUB_RETURN_3_ACTUATOR.
    const QString p = QString::number(n);
    xml.Conf(QStringLiteral("HUB_%1_FLOW").arg(p), flow);
    xml.Conf(QStringLiteral("HUB_%1_TERMINAL_ID").arg(p), terminal);
    xml.Conf(QStringLiteral("HUB_SUPPLY_%1_TYPE").arg(p), supplyType);
    xml.Conf(QStringLiteral("HUB_SUPPLY_%1_SIZE").arg(p), supplySize);
    xml.Conf(QStringLiteral("HUB_RETURN_%1_TYPE").arg(p), returnType);
    xml.Conf(QStringLiteral("HUB_RETURN_%1_SIZE").arg(p), returnSize);
    xml.Conf(QStringLiteral("HUB_RETURN_%1_ACTUATOR").arg(p), actuator);
}

void WriteStation(CHubXmlText& xml, int n, const CDS_HmHubStation& station)
{
    const QString plug = QStringLiteral("PLUG");
    const QString none = QStringLiteral("-");
    // A plugged station keeps its flow and name but has PLUG for both valve types, no sizes and
    // the actuator code "0".
    if (station.IsPlug()) {
        WritePosition(xml, n, FlowText(station.GetQ()), station.GetHMName(), plug, none, plug, none, QStringLiteral("0"));
        return;
    }
    const QString p = QString::number(n);
    // Flow and terminal name are written together with the supply valve's entries. The order is
    // that of WritePosition, so the two must be changed together.
    if (const auto* supply = CatalogueObject<CDB_HubStaValv>(station.GetSupplyValveIDPtr())) {
        xml.Conf(QStringLiteral("HUB_%1_FLOW").arg(p), FlowText(station.GetQ()));
        xml.Conf(QStringLiteral("HUB_%1_TERMINAL_ID").arg(p), station.GetHMName());
        xml.Conf(QStringLiteral("HUB_SUPPLY_%1_TYPE").arg(p), supply->GetTypeCode());
        xml.Conf(QStringLiteral("HUB_SUPPLY_%1_SIZE").arg(p), supply->GetSizeCode());
    }
    if (const auto* ret = CatalogueObject<CDB_HubStaValv>(station.GetReturnValveIDPtr())) {
        xml.Conf(QStringLiteral("HUB_RETURN_%1_TYPE").arg(p), ret->GetTypeCode());
        xml.Conf(QStringLiteral("HUB_RETURN_%1_SIZE").arg(p), ret->GetSizeCode());
    }
    // Written whether or not valves were found, since ActuatorCode has an answer for a station
    // without an actuator.
    xml.Conf(QStringLiteral("HUB_RETURN_%1_ACTUATOR").arg(p), ActuatorCode(station));
}

// Positions 1..N from the stations, N+1..B plugged (B the body of 4, 6 or 8), B+1..8 empty;
// exactly N above 8 stations.
void WriteStationPositions(CHubXmlText& xml, CDS_HmHub& hub)
{
    CHubPicture picture;
    // The picture is not drawn here; it only tells which station stands at a position. It must be
    // given the hub before GetStation is asked, and positions count from 1.
    picture.FindHub(hub.GetID());
    const int n = hub.GetItemCount();
    for (int pos = 1; pos <= n; ++pos) {
        if (const auto* station = dynamic_cast<CDS_HmHubStation*>(picture.GetStation(pos).MP))
            WriteStation(xml, pos, *station);
        else
            WritePosition(xml, pos, {}, {}, {}, {}, {}, {}, QStringLiteral("0"));
    }
    if (n > 8)
        return;
    // With 5 stations the body is 6: position 6 is plugged, 7 and 8 are left empty. With 3 it is
    // 4: position 4 is plugged, 5 to 8 are empty.
    const int body = n <= 4 ? 4 : n <= 6 ? 6 : 8;
    const QString plug = QStringLiteral("PLUG");
    for (int pos = n + 1; pos <= body; ++pos)
        WritePosition(xml, pos, {}, {}, plug, {}, plug, {}, QStringLiteral("0"));
    for (int pos = body + 1; pos <= 8; ++pos)
        WritePosition(xml, pos, {}, {}, {}, {}, {}, {}, QStringLiteral("0"));
}

void WriteHead(CHubXmlText& xml, bool hubPrices)
{
    CDataBase* project = GetProjectDatabase();
    const auto* ref = project ? dynamic_cast<CDS_ProjectRef*>(project->Get(QStringLiteral("PROJECT_REF")).MP) : nullptr;
    QString currency;
    // Without prices the currency stays empty, but its element is still written, as "-", so the
    // head has the same elements in both cases.
    if (hubPrices && project) {
        const CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(project);
        if (const CDB_Currency* c = tech ? tech->GetCurrency() : nullptr)
            currency = c->GetSecondText();
    }
    xml.Line(QStringLiteral("<head>"));
    xml.Leaf(QStringLiteral("projectName"), ref ? ref->GetString(0) : QString());
    xml.Leaf(QStringLiteral("customerName"), ref ? ref->GetString(3) : QString());
    xml.Leaf(QStringLiteral("currency"), currency);
    xml.Line(QStringLiteral("</head>"));
}

void WriteOrderLine(CHubXmlText& xml, int k, const SHubOrderLine& line, bool hubPrices)
{
    CDS_HmHub& hub = *line.pHub;
    const CSelectedInfos* infos = hub.GetSelectedInfos();
    QString price;
    // A price of zero is treated like a missing one and leaves the element at "-".
    if (hubPrices && infos && infos->GetPrice() != 0.0)
        price = FormatDouble(infos->GetPrice(), 2, 0, true);
    // The order line's first child shares its start tag's line.
    xml.Leaf(QStringLiteral("modelPartNumber"), QStringLiteral("SORVANE"), QStringLiteral("<orderLine id=\"%1\">").arg(k));
    xml.Leaf(QStringLiteral("revision"), QStringLiteral("2"));
    xml.Leaf(QStringLiteral("orderLineDescription"), hub.GetDescription());
    xml.Leaf(QStringLiteral("orderLineProductID"), hub.GetHMName());
    xml.Leaf(QStringLiteral("image"), line.image);
    // Without selection data the quantity is "0", not "-", because the number is turned into text
    // before Leaf sees it.
    xml.Leaf(QStringLiteral("quantity"), QString::number(infos ? infos->GetQuantity() : 0));
    xml.Leaf(QStringLiteral("orderLinePrice"), price);
    xml.Line(QStringLiteral("<configuration>"));
    WriteHubCharacteristics(xml, hub);
    WriteStationPositions(xml, hub);
    xml.Line(QStringLiteral("</configuration>"));
    xml.Line(QStringLiteral("</orderLine>"));
}

} // namespace

QString EscapeXml(const QString& text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // One pass over the source, so the ampersand of a replacement is not escaped again. Text
        // that is already escaped would be escaped twice, so callers pass it raw.
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else if (attribute && c == u'"')
            out += QStringLiteral("&quot;");
        else
            out += c;
    }
    return out;
}

QString SafeFileComponent(const QString& name)
{
    QString out;
    for (const QChar c : name)
        if (c != u'/' && c != u'\\' && c.unicode() >= 0x20 && c.unicode() != 0x7F)
            out += c;
    // Runs after the separators are gone, because removing them can bring dots to the front:
    // "/../a" becomes "..a" and then "a". The name ".." ends up empty and becomes "-".
    while (out.startsWith(u'.'))
        out.remove(0, 1);
    return out.isEmpty() ? QStringLiteral("-") : out;
}

std::vector<QString> HubPictureNames(const QString& base, const std::vector<CDS_HmHub*>& hubs)
{
    std::vector<QString> names;
    QSet<QString> taken;
    for (CDS_HmHub* hub : hubs) {
        // A null hub still gets a name, with "-" for its own part, so the result has one entry per
        // hub at the same index.
        const QString stem = base + u'-' + SafeFileComponent(hub ? hub->GetHMName() : QString());
        QString name = stem + QStringLiteral(".jpg");
        // With base "P", the hubs "A", "a", "A" give "P-A.jpg", "P-a (2).jpg" and "P-A (3).jpg".
        // The set holds lower-case names, which is why the second one counts as a repeat.
        for (int i = 2; taken.contains(name.toLower()); ++i)
            name = stem + QStringLiteral(" (%1).jpg").arg(i);
        taken.insert(name.toLower());
        names.push_back(name);
    }
    return names;
}

QByteArray BuildHubConfigXml(const std::vector<SHubOrderLine>& lines, bool hubPrices)
{
    CHubXmlText xml;
    xml.Line(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>"));
    xml.Line(QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"%1\"?>").arg(QLatin1String(kHubStylesheetName)));
    xml.Line(QStringLiteral("<actualConfiguration>"));
    WriteHead(xml, hubPrices);
    int k = 0;
    for (const SHubOrderLine& line : lines)
        if (line.pHub)
            WriteOrderLine(xml, ++k, line, hubPrices);
    xml.Line(QStringLiteral("</actualConfiguration>"));
    return xml.Take();
}

bool WriteHubConfigXml(QIODevice& out, const std::vector<SHubOrderLine>& lines, bool hubPrices)
{
    const QByteArray bytes = BuildHubConfigXml(lines, hubPrices);
    // A failed write returns -1, which never equals the size, so errors and short writes both give
    // false.
    return out.write(bytes) == bytes.size();
}
