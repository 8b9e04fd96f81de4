/*
 * Turns a picture name into a base picture with anchors or a component picture with points and
 * angles, and remembers the outcome, failures included. Both getters go through Entry, which
 * resolves the name to a file, loads the image and has ReadDescription parse the JSON beside it;
 * the pixels are attached last. ReadDescription names the source in the sink before anything is
 * read, so the lines the two readers add belong to that file. The getters change the shared map,
 * so calls must not overlap.
 */
#include "network_ui/schemes/schemelibrary.h"

#include "app/quorraapp.h"
#include "core/readreport.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

// A stored entry has exactly one of the two set, which is why Entry can take the component for
// granted when there is no scheme.
struct CSchemePictureLibrary::SEntry {
    std::optional<SDynCircSch> scheme;
    std::optional<SLibComponent> component;
};

namespace {

// The 1-based line of a byte offset of the description.
int LibLineOfOffset(const QByteArray& text, int offset) { return int(text.left(offset).count('\n')) + 1; }

QString LibDescriptionFile(const QString& picture)
{
    // Only the last suffix is exchanged: "a/valve.v2.png" leads to "a/valve.v2.json".
    const QFileInfo info(picture);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".json");
}

// The degrees of an anchor's direction: a number is degrees, compass letters are read from
// text only, none means north. False for anything else.
bool LibReadDirection(const QJsonValue& value, int& degrees)
{
    // Undefined means the key is absent; an explicit null is not, and ends as false below.
    if (value.isUndefined()) {
        degrees = 90;
        return true;
    }
    if (value.isString()) {
        const std::optional<int> parsed = CAnchorPt::ParseDirection(value.toString());
        degrees = parsed.value_or(0);
        return parsed.has_value();
    }
    // The bound keeps the conversion to int within range; fractions are cut off, so 89.9 becomes
    // 89.
    if (value.isDouble() && std::abs(value.toDouble()) < 1e6) {
        degrees = int(value.toDouble());
        return true;
    }
    return false;
}

} // namespace

// The application is looked up at each resolver call, not here, so the library can be made before
// it. A name asked for until then resolves to no file and stays absent.
CSchemePictureLibrary::CSchemePictureLibrary()
    : CSchemePictureLibrary([](const QString& name) { return QORApp ? QORApp->GetProductPicture(name, 0) : QString(); })
{
}

CSchemePictureLibrary::CSchemePictureLibrary(Resolver resolver, CReadReport* sink)
    : m_Resolver(std::move(resolver)), m_pSink(sink ? sink : &CReadReport::Log())
{
}

CSchemePictureLibrary::~CSchemePictureLibrary() = default;

const SDynCircSch* CSchemePictureLibrary::GetDynCircSch(const QString& name)
{
    const SEntry* e = Entry(name);
    return e && e->scheme ? &*e->scheme : nullptr;
}

const SLibComponent* CSchemePictureLibrary::GetProductPicture(const QString& name)
{
    const SEntry* e = Entry(name);
    return e && e->component ? &*e->component : nullptr;
}

const CSchemePictureLibrary::SEntry* CSchemePictureLibrary::Entry(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    // A known absent name returns null here, so neither the disk nor the report sees it a second
    // time.
    if (auto it = m_Entries.constFind(name); it != m_Entries.constEnd())
        return it->get();
    std::shared_ptr<SEntry> entry;
    const QString file = m_Resolver ? m_Resolver(name) : QString();
    const QImage image = file.isEmpty() ? QImage() : QImage(file);
    // The image comes first because its size is the limit for every point of the description. No
    // file, an unreadable image and an unusable description all leave the entry null.
    if (!image.isNull()) {
        entry = std::make_shared<SEntry>();
        if (!ReadDescription(file, image.size(), *entry))
            entry.reset();
        else if (entry->scheme)
            entry->scheme->picture.SetImage(image);
        else
            entry->component->picture.SetImage(image);
    }
    // The map shares ownership, so the raw pointer returned stays good even when the hash moves
    // its nodes.
    m_Entries.insert(name, entry);
    return entry.get();
}

bool CSchemePictureLibrary::ReadDescription(const QString& picture, const QSize& size, SEntry& entry) const
{
    const QString jsonFile = LibDescriptionFile(picture);
    m_pSink->SetSource(QStringLiteral("IMVORA/") + QFileInfo(jsonFile).fileName());
    QFile f(jsonFile);
    if (!f.open(QIODevice::ReadOnly)) {
        m_pSink->Add(0, QStringLiteral("the picture has no description"), EReadSeverity::Error);
        return false;
    }
    const QByteArray text = f.readAll();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // Catches a parse failure as well as valid JSON whose top level is an array.
    if (!doc.isObject()) {
        m_pSink->Add(LibLineOfOffset(text, error.offset),
                     QStringLiteral("not a description: %1").arg(error.errorString()), EReadSeverity::Error);
        return false;
    }
    const QJsonObject root = doc.object();
    // For a picture of 100 by 50 pixels (99, 49) is inside and (100, 49) is not.
    const QRect inside(QPoint(0, 0), size);
    // The key alone decides the kind, whatever its value: a description with both "anchors" and
    // "points" is a scheme, and its points are not read.
    if (root.contains(QStringLiteral("anchors")))
        entry.scheme = ReadScheme(root, inside, picture);
    else
        entry.component = ReadComponent(root, inside, picture);
    return true;
}

SDynCircSch CSchemePictureLibrary::ReadScheme(const QJsonObject& root, const QRect& inside, const QString& picture) const
{
    SDynCircSch scheme{picture, CEnBitmap(), {}};
    const QJsonArray anchors = root.value(QStringLiteral("anchors")).toArray();
    for (qsizetype i = 0; i < anchors.size(); ++i) {
        const QJsonObject a = anchors[i].toObject();
        // A coordinate that is missing or not a whole number becomes -1, which no picture
        // contains, so the check below drops the anchor.
        const QPoint pos(a.value(QStringLiteral("x")).toInt(-1), a.value(QStringLiteral("y")).toInt(-1));
        int dir = 90;
        const bool hasDir = LibReadDirection(a.value(QStringLiteral("direction")), dir);
        const quint16 function = CAnchorPt::ParseFunction(a.value(QStringLiteral("function")).toString());
        // The default also stands in for a value that is not a whole number; only real integers
        // can fail the range check, as 7 does.
        const int placement = a.value(QStringLiteral("placement")).toInt(CAnchorPt::PlaceFree);
        const int exit = a.value(QStringLiteral("exit")).toInt(CAnchorPt::ExitNone);
        QString why;
        if (!inside.contains(pos))
            why = QStringLiteral("lies outside the picture");
        else if (!hasDir)
            why = QStringLiteral("has no direction");
        else if (placement < 0 || placement > 3 || exit < 0 || exit > 3)
            why = QStringLiteral("has a placement or line exit out of range");
        if (!why.isEmpty()) {
            // The number is the position in the JSON array. Dropped anchors leave no gap in the
            // list: without anchor 1, anchor 2 moves to list index 1.
            m_pSink->Add(0, QStringLiteral("anchor %1 %2; dropped").arg(i).arg(why));
            continue;
        }
        scheme.anchors.emplace_back(pos, placement, dir, function, a.value(QStringLiteral("mirrored")).toBool(), exit,
                                    quint16(a.value(QStringLiteral("line")).toInt(0)));
    }
    return scheme;
}

SLibComponent CSchemePictureLibrary::ReadComponent(const QJsonObject& root, const QRect& inside,
                                                   const QString& picture) const
{
    SLibComponent component{picture, CEnBitmap(), {}};
    const QJsonArray points = root.value(QStringLiteral("points")).toArray();
    for (qsizetype i = 0; i < points.size() && i < SComponentDesc::kAnchorCount; ++i) {
        // The slot stays empty and later points keep their index, on which their meaning rests:
        // GetExitPoint looks for 3 and 4 by number.
        if (points[i].isNull())
            continue;
        const QJsonArray xy = points[i].toArray();
        // Reading past the end of a short array gives undefined and so -1, which lets the size be
        // checked afterwards.
        const QPoint p(xy.at(0).toInt(-1), xy.at(1).toInt(-1));
        if (xy.size() != 2 || !inside.contains(p)) {
            m_pSink->Add(0, QStringLiteral("point %1 lies outside the picture; dropped").arg(i));
            continue;
        }
        component.desc.anchorOffsets[std::size_t(i)] = SComponentDesc::SAnchorOffset{qint16(p.x()), qint16(p.y())};
    }
    const QJsonArray angles = root.value(QStringLiteral("angles")).toArray();
    for (qsizetype i = 0; i < angles.size() && i < SComponentDesc::kValueCount; ++i) {
        // JSON has no infinities, but a huge number overflows to one.
        const double a = angles[i].toDouble(std::nan(""));
        // Anything but a number has already turned into NaN; an overflowed number is still a
        // double and is caught by the finite test.
        if (!std::isfinite(a) || !angles[i].isDouble()) {
            m_pSink->Add(0, QStringLiteral("angle %1 is not a finite number; dropped").arg(i));
            continue;
        }
        component.desc.values[std::size_t(i)] = a;
    }
    return component;
}

CSchemePictureLibrary& AppSchemePictureLibrary()
{
    static CSchemePictureLibrary library;
    return library;
}
