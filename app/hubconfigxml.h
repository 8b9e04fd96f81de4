#pragma once
// The hub order configuration document: one order line per exported Sorvane hub with its
// configuration as characteristic/value pairs, in UTF-8 without byte-order mark, CR LF after
// every line, no indentation, naming the stylesheet that travels with it ("SorvaneStylesheet.xsl").
// Invariant: the document is built whole in memory, so a writer that fails leaves the device with
// whatever it accepted and says so; text values are always escaped (&, <, >, and " in attributes).
// Reads the project (PROJECT_REF, PARAM_TECH) and the catalogue the process has installed.

#include <QByteArray>
#include <QString>
#include <vector>

class CDS_HmHub;
class QIODevice;

inline constexpr char kHubStylesheetName[] = "SorvaneStylesheet.xsl";

// One exported hub and the bare name of its picture in the same archive.
struct SHubOrderLine {
    CDS_HmHub* pHub = nullptr;
    QString image;
};

// Text as XML character data; attribute also escapes the double quote.
QString EscapeXml(const QString& text, bool attribute = false);
// The hub name as one file-name component: "/", "\", control characters and leading dots
// dropped, ".." never left; "-" when nothing remains.
QString SafeFileComponent(const QString& name);
// The picture names base + "-" + hub name + ".jpg" for the hubs in order, made unique by
// " (2)", " (3)" ... on repeats (letter case ignored, as on many file systems).
std::vector<QString> HubPictureNames(const QString& base, const std::vector<CDS_HmHub*>& hubs);

// The document for the order lines; prices and currency only with hubPrices.
QByteArray BuildHubConfigXml(const std::vector<SHubOrderLine>& lines, bool hubPrices);
// Writes it; false when the device took less than all of it.
bool WriteHubConfigXml(QIODevice& out, const std::vector<SHubOrderLine>& lines, bool hubPrices);
