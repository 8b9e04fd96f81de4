/*
 * Builds the list of device paths in one of two ways: from an environment variable whose paths are
 * taken as given, or by filtering the entries of a sysfs folder and sorting what is left. The
 * variable comes first, so while it is set neither the folder nor the name and driver filters play
 * a part. No device is opened here, so a listed path may still fail to open.
 */
#include "platform/serialports.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace platform {

namespace {

// The kernel driver of a tty: the last component of its device/driver link ("" without one).
QString DriverOf(const QDir& root, const QString& name)
{
    const QFileInfo link(root.filePath(name + QStringLiteral("/device/driver")));
    // Without the link the name stays empty and matches no named driver.
    if (!link.isSymLink())
        return {};
    return QFileInfo(link.symLinkTarget()).fileName();
}

// Names in the order a person counts them: a trailing number compares as a number.
bool NameBefore(const QString& a, const QString& b)
{
    auto split = [](const QString& s) {
        qsizetype i = s.size();
        while (i > 0 && s.at(i - 1).isDigit())
            --i;
        return std::pair(s.left(i), s.mid(i));
    };
    // ttyACM2 and ttyACM10 share the prefix "ttyACM"; "2" is shorter than "10", so ttyACM2 comes
    // first.
    const auto [pa, na] = split(a);
    const auto [pb, nb] = split(b);
    if (pa != pb)
        return pa < pb;
    if (na.size() != nb.size()) // no leading zeros in tty names: the longer number is larger
        return na.size() < nb.size();
    // At equal length, text order is numeric order, with no conversion that could overflow.
    return na < nb;
}

} // namespace

bool ListSerialPorts(const SSerialPortQuery& query, QStringList& ports)
{
    ports.clear();
    if (!query.strEnvironment.isEmpty() && qEnvironmentVariableIsSet(query.strEnvironment.toLatin1().constData())) {
        const QString value = qEnvironmentVariable(query.strEnvironment.toLatin1().constData());
        for (const QString& path : value.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            ports << path;
        return true;
    }
    const QDir root(query.strSysfsRoot);
    if (!root.exists() || !root.isReadable())
        return false;
    QStringList names = root.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    names.erase(std::remove_if(names.begin(), names.end(),
                    [&](const QString& name) {
                        if (!name.startsWith(query.strNamePrefix))
                            return true;
                        // The link is looked up only when the query names drivers.
                        return !query.drivers.isEmpty() && !query.drivers.contains(DriverOf(root, name));
                    }),
        names.end());
    std::sort(names.begin(), names.end(), NameBefore);
    for (const QString& name : names)
        ports << QDir(query.strDevRoot).filePath(name);
    return true;
}

bool ListInstrumentPorts(QStringList& ports, const QString& sysfsRoot)
{
    SSerialPortQuery query;
    query.strNamePrefix = QStringLiteral("ttyACM");
    query.drivers = {QStringLiteral("cdc_acm")};
    query.strEnvironment = QStringLiteral("TARVELLO_VANTRIX_PORTS");
    // Only the sysfs root changes; the paths still start with the default strDevRoot.
    query.strSysfsRoot = sysfsRoot;
    return ListSerialPorts(query, ports);
}

} // namespace platform
