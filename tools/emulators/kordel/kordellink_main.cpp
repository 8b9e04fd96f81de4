// kordel-link: the older instrument's exchange from the command line, for a person trying the
// link against the emulated instrument or a real one (TARVELLO_KORDEL_PORTS picks the ports).

#include "instruments/kordel/link/kordellink.h"
#include "instruments/kordel/link/kordelrecord.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Takes one command word, finds the instrument on the serial ports, runs that one exchange over a
// CKordelLink and turns the outcome into an exit status: 0 for done, 1 for a failure, 2 for a
// wrong command line. The word is checked before the link is opened, and listing the ports needs
// no instrument. Fetched lines gather in one list that is printed after the exchange; results go
// to standard output and failure messages to standard error.
QTextStream& Out()
{
    static QTextStream out(stdout);
    return out;
}

// The 1 it returns is the exit status, so main can return the call itself.
int Fail(const QString& what)
{
    QTextStream(stderr) << "kordel-link: " << what << Qt::endl;
    return 1;
}

void PrintLines(const QList<QByteArray>& lines)
{
    // A line that holds nothing but a carriage return is printed as an empty line.
    for (const QByteArray& line : lines)
        Out() << (line == "\r" ? QString() : BytesToText(line.constData(), int(line.size()))) << Qt::endl;
}

// A small project: two modules and three valves.
bool SendSample(CKordelLink& link)
{
    const int header = link.SendHeader(
        KordelHeaderData(QStringLiteral("Sample"), QStringLiteral("WATER"), KordelNumber(20, 2), KordelNumber(0, 2)));
    // The comma drops the status Fail returns and yields false; main then adds its general failure
    // message.
    if (header == -1)
        return Fail(QStringLiteral("the instrument already holds a plant \"Sample\"")), false;
    if (header != 2)
        return false;
    struct Valve {
        const char* module;
        quint16 uid;
        const char* name;
        double flow, presetting;
    };
    const Valve valves[] = {{"ModA", 2, "Circ1", 360, 2.5}, {"ModA", 3, "Circ2", 540, 3.1}, {"ModB", 5, "Circ3", 1200, 4}};
    QString module;
    quint8 position = 0;
    // The valves must stand grouped by module, since a module record goes out whenever the name
    // differs from the previous one. Positions restart there: Circ1 and Circ2 get 1 and 2 under
    // ModA, Circ3 gets 1 under ModB.
    for (const Valve& v : valves) {
        if (module != QLatin1String(v.module)) {
            module = QLatin1String(v.module);
            position = 0;
            if (!link.SendAcknowledged(kordel::CmdModuleStart, KordelModuleData(module)))
                return false;
        }
        KordelValve valve;
        valve.imperial = link.m_bImperialUnits;
        valve.uid = v.uid;
        valve.position = ++position;
        valve.name = QLatin1String(v.name);
        valve.type = QStringLiteral("KBV");
        valve.size = QStringLiteral("15");
        valve.flowLh = v.flow;
        valve.presetting = v.presetting;
        if (!link.SendAcknowledged(kordel::CmdValve, KordelValveData(valve)))
            return false;
    }
    return true;
}

// The usage on standard error with 2 (a wrong command line), or on standard output with 0 (--help).
int Usage(bool asked = false)
{
    QTextStream(asked ? stdout : stderr) << "usage: kordel-link ports|identify|erase-plants|erase-logs|plants|logs|send-sample\n"
                                            "  finds the instrument on the ports TARVELLO_KORDEL_PORTS names (':' between them)\n";
    return asked ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--help")
        return Usage(true);
    if (argc != 2)
        return Usage();
    const QString command = QString::fromLocal8Bit(argv[1]);
    if (command == QLatin1String("ports")) {
        QStringList ports;
        if (!EnumerateSerialPorts(ports))
            return Fail(QStringLiteral("the serial ports cannot be listed"));
        for (int i = 0; i < ports.size(); ++i)
            Out() << i + 1 << ' ' << ports[i] << Qt::endl;
        return 0;
    }
    static const QStringList known = {"identify", "erase-plants", "erase-logs", "plants", "logs", "send-sample"};
    if (!known.contains(command))
        return Usage();
    CKordelLink link;
    int port = 0;
    const QString firmware = link.Connect(&port);
    // The port number tells whether an instrument was found; the firmware text is not tested.
    if (port == 0)
        return Fail(QStringLiteral("no instrument answers on the serial ports"));
    if (command == QLatin1String("identify")) {
        Out() << firmware << Qt::endl;
        return 0;
    }
    // The last branch below needs no name test, because the list of known words leaves just
    // send-sample for it.
    bool done = false;
    QList<QByteArray> lines;
    if (command == QLatin1String("erase-plants"))
        done = link.SendAcknowledged(kordel::CmdErasePlants);
    else if (command == QLatin1String("erase-logs"))
        done = link.SendAcknowledged(kordel::CmdEraseLogs);
    else if (command == QLatin1String("plants"))
        done = link.CollectPlants(lines);
    else if (command == QLatin1String("logs"))
        done = link.CollectLogs(lines);
    else
        done = SendSample(link);
    // Printed before the outcome is looked at, so lines the link put in the list are shown even
    // when the exchange failed.
    PrintLines(lines);
    link.m_com.Close();
    return done ? 0 : Fail(QStringLiteral("the instrument did not answer as expected"));
}
