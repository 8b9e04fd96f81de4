// vantrix-link: one instrument command from a shell, against the emulated or a real newer
// instrument on the first port found (TARVELLO_VANTRIX_PORTS points it at the emulator). Prints
// the result code (2 done, 1 cancelled, 0 failed) and the instrument's last error code.

#include "platform/serialports.h"
#include "wizards/vantrix/link/instrumentcommands.h"
#include "wizards/vantrix/link/instrumentframe.h"
#include "wizards/vantrix/link/instrumentport.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: vantrix-link ports | probe | list | get NAME PATH | put PATH [--update] | delete NAME"
                         " | versions | crc PATH\n");
    return 2;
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
    const QString& cmd = args.at(0);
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
