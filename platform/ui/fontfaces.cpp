#include "platform/ui/fontfaces.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>
#include <future>

namespace fontfaces {
namespace {

enum class EKind { Sans, Serif, Mono };

struct SFamily {
    const char* named;
    EKind kind;
    // Installed families with the same advance widths, as the Debian packages name them.
    QStringList compatible;
};

const std::vector<SFamily>& Families()
{
    static const std::vector<SFamily> families = {
        {"Arial", EKind::Sans, {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
        {"Helvetica", EKind::Sans, {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
        {"Times New Roman", EKind::Serif, {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")}},
        {"Courier New", EKind::Mono, {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")}},
        {"Verdana", EKind::Sans, {QStringLiteral("Veranda")}},
        {"Tahoma", EKind::Sans, {}},
        // A face of wide coverage with no free twin; its texts are drawn by the sans stand-in.
        {"Arial Unicode MS", EKind::Sans, {}},
    };
    return families;
}

const SFamily* Find(const QString& named)
{
    for (const SFamily& f : Families())
        if (named.compare(QLatin1String(f.named), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Where a face that fontconfig does not list lies (the "Tahoma" of the fonts-wine package).
const char* const kUnlistedFaces[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

// The first installed family that draws the kind's text narrowest of the usual stand-ins: a
// metric-compatible family of another design is nearer to every measured width than the wide
// default face.
QString StandIn(EKind kind)
{
    QStringList candidates;
    switch (kind) {
    case EKind::Sans: candidates = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}; break;
    case EKind::Serif: candidates = {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")}; break;
    case EKind::Mono: candidates = {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}; break;
    }
    for (const QString& c : candidates)
        if (QFontDatabase::families().contains(c))
            return c;
    return QString();
}

} // namespace

QStringList CompatibleFamilies(const QString& named)
{
    const SFamily* f = Find(named);
    if (!f)
        return {};
    return QStringList{QLatin1String(f->named)} + f->compatible;
}

QString ResolvedFamily(const QString& named)
{
    QFont font(named);
    return QFontInfo(font).family();
}

bool IsMetricCompatible(const QString& named)
{
    const QString resolved = ResolvedFamily(named);
    for (const QString& c : CompatibleFamilies(named))
        if (resolved.compare(c, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {

// The unlisted faces registered, the installed families read; the font database locks itself,
// so this may run on any thread.
QStringList LoadFaces()
{
    for (const char* path : kUnlistedFaces)
        if (QFile::exists(QLatin1String(path)))
            QFontDatabase::addApplicationFont(QLatin1String(path));
    return QFontDatabase::families();
}

// The worker's families, while PrepareFacesInBackground's work is not taken up.
std::future<QStringList>& Prepared()
{
    static std::future<QStringList> prepared;
    return prepared;
}

bool& Installed()
{
    static bool installed = false;
    return installed;
}

// The fallback families of the fonts the first window draws, asked once on a worker: the font
// database keeps them for every thread, and fontconfig's sort behind them is the costly part of a
// font's first use.
void LearnFirstFallbacks()
{
    for (const QFont& font : {QGuiApplication::font(), QFont(QStringLiteral("Arial"))})
        QFontMetricsF(font).horizontalAdvance(QStringLiteral("A"));
}

std::future<void>& Learning()
{
    static std::future<void> learning;
    return learning;
}

} // namespace

void PrepareFacesInBackground()
{
    if (!Installed() && !Prepared().valid())
        Prepared() = std::async(std::launch::async, LoadFaces);
}

namespace {

// The substitutions of the families without a compatible face installed; GUI thread (the
// substitution table has no lock of its own).
void SubstituteMissingFamilies(const QStringList& installed)
{
    for (const SFamily& f : Families()) {
        const QString named = QLatin1String(f.named);
        if (installed.contains(named))
            continue;
        // The first installed twin, whatever another package's aliases prefer (a near twin
        // that differs by a few per cent would shift every measured width).
        QString twin;
        for (const QString& c : f.compatible)
            if (twin.isEmpty() && installed.contains(c))
                twin = c;
        const QString substitute = twin.isEmpty() ? StandIn(f.kind) : twin;
        if (!substitute.isEmpty())
            QFont::insertSubstitution(named, substitute);
    }
}

} // namespace

void InstallFaces()
{
    if (Installed())
        return;
    Installed() = true;
    SubstituteMissingFamilies(Prepared().valid() ? Prepared().get() : LoadFaces());
    // After the substitutions: their table has no lock, so nothing else may read it meanwhile.
    Learning() = std::async(std::launch::async, LearnFirstFallbacks);
}

void StopWorkers()
{
    if (Prepared().valid())
        Prepared().wait();
    if (Learning().valid())
        Learning().wait();
}

int FittedWidth(const QFont& font, int width, const QString& text)
{
    if (IsMetricCompatible(font.family()))
        return width;
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    return std::max(width, int(std::ceil(advance)));
}

} // namespace fontfaces
