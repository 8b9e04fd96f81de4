#pragma once
// Finding the serial ports an instrument may sit on: the tty class folder of sysfs, filtered by
// the name of the tty and the kernel driver behind it, or a list a person gives in an environment
// variable instead (how the tests and a person point the program at an emulated instrument).

#include <QString>
#include <QStringList>

namespace platform {

struct SSerialPortQuery {
    QString strNamePrefix;    // e.g. "ttyACM": only ttys whose name starts with it
    QStringList drivers;      // kernel driver names (e.g. "cdc_acm"); empty: any driver, none needed
    QString strEnvironment;   // a variable of device paths separated by ':'; when set it is the list
    QString strSysfsRoot = QStringLiteral("/sys/class/tty");
    QString strDevRoot = QStringLiteral("/dev");
};

// Fills ports (cleared first) with the device paths found, in name order (ttyACM2 before ttyACM10).
// When the query's variable is set (even empty) its non-empty paths, in its order, are the list.
// False, ports empty, when the sysfs folder cannot be read.
bool ListSerialPorts(const SSerialPortQuery& query, QStringList& ports);

// The newer instrument's ports: the ttyACM* of cdc_acm, or TARVELLO_VANTRIX_PORTS.
bool ListInstrumentPorts(QStringList& ports, const QString& sysfsRoot = QStringLiteral("/sys/class/tty"));

} // namespace platform
