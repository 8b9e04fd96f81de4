// vantrix-link: one instrument command from a shell, against the emulated or a real newer
// instrument on the first port found (TARVELLO_VANTRIX_PORTS points it at the emulator). Prints
// the result code (2 done, 1 cancelled, 0 failed) and the instrument's last error code.

#include "platform/serialports.h"
#include "instruments/vantrix/link/instrumentcommands.h"
#include "instruments/vantrix/link/instrumentframe.h"
#include "instruments/vantrix/link/instrumentport.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

#include <cstdio>

namespace {

// The usage on standard error with 2 (a wrong command line), or on standard output with 0 (--help).
int Usage(bool asked = false)
{
    std::fprintf(asked ? stdout : stderr, "usage: vantrix-link ports | probe | list | get NAME PATH | put PATH [--update] | delete NAME"
                         " | versions | crc PATH\n");
    return asked ? 0 : 2;
}

int Report(int result)
{
    std::printf("result %d error %d\n", result, g_iInstrumentError);
    return result == instrument::kDone ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    if (args.contains(QLatin1String("--help")))
        return Usage(true);
    const QString& cmd = args.at(0);
    // The commands and how many words each takes; anything else is refused before a port opens.
    static const QMap<QString, QList<int>> kWords = {
        {QStringLiteral("ports"), {1}},    {QStringLiteral("probe"), {1}},  {QStringLiteral("list"), {1}},
        {QStringLiteral("versions"), {1}}, {QStringLiteral("get"), {3}},    {QStringLiteral("put"), {2, 3}},
        {QStringLiteral("delete"), {2}},   {QStringLiteral("crc"), {2}},
    };
    if (!kWords.value(cmd).contains(int(args.size())) || (args.size() == 3 && cmd == QLatin1String("put") && args.at(2) != QLatin1String("--update")))
        return Usage();
    for (const QString& a : args.mid(1, cmd == QLatin1String("put") ? 1 : -1))
        if (a.startsWith(QLatin1String("--")))
            return Usage();
    if (cmd == QLatin1String("crc") && args.size() == 2)
        return Report(AppendCrc16Trailer(args.at(1)));
    QStringList ports;
    const bool found = platform::ListInstrumentPorts(ports);
    if (cmd == QLatin1String("ports")) {
        for (const QString& p : ports)
            std::printf("%s\n", qPrintable(p));
        return found ? 0 : 1;
    }
    if (ports.isEmpty()) {
        std::fprintf(stderr, "vantrix-link: no instrument port found\n");
        return 1;
    }
    CInstrumentPort port;
    if (!port.Open(ports.first())) {
        std::fprintf(stderr, "vantrix-link: cannot open %s: %s\n", qPrintable(ports.first()), qPrintable(port.LastError()));
        return 1;
    }
    if (cmd == QLatin1String("probe")) {
        QByteArray clock;
        int r = InstrumentSimpleCommand(port, 0x9B);
        if (r == instrument::kDone)
            r = InstrumentReadClock(port, &clock);
        if (r == instrument::kDone)
            std::printf("clock %u\n", InstrumentClockSeconds(clock));
        return Report(r);
    }
    if (cmd == QLatin1String("list")) {
        QStringList names;
        QList<quint32> sizes;
        const int r = InstrumentListFiles(port, &names, &sizes);
        for (qsizetype i = 0; i < names.size(); ++i)
            std::printf("%10u %s\n", sizes.value(i), qPrintable(names.at(i)));
        return Report(r);
    }
    if (cmd == QLatin1String("get") && args.size() == 3)
        return Report(InstrumentGetFile(port, args.at(1), args.at(2), nullptr));
    if (cmd == QLatin1String("put") && (args.size() == 2 || (args.size() == 3 && args.at(2) == QLatin1String("--update"))))
        return Report(InstrumentPutFile(port, args.at(1), args.size() == 3, nullptr));
    if (cmd == QLatin1String("delete") && args.size() == 2)
        return Report(InstrumentDeleteFile(port, args.at(1)));
    if (cmd == QLatin1String("versions")) {
        QByteArray block;
        const int r = InstrumentReadVersions(port, &block);
        if (r == instrument::kDone)
            std::printf("%s\n", block.toHex(' ').constData());
        return Report(r);
    }
    return Usage();
}
