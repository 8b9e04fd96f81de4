#pragma once
// How GoogleTest prints a QString in a failure message: quoted, as UTF-8. One home, so test
// programs that include several folders' fixtures in one unity batch define it once.

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
