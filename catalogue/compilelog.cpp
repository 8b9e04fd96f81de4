/*
 * Collects the catalogue build's messages in one function-local list shared by both functions,
 * repeats each as a warning, and empties the list when taken.
 */
#include "catalogue/compilelog.h"

#include <QtGlobal>

namespace {
QStringList& Log()
{
    // Created at the first call, so other static objects may log during start-up.
    static QStringList s;
    return s;
}
} // namespace

void AddCompileLog(const QString& text)
{
    Log().append(text);
    QString shown = text;
    while (shown.endsWith(u'\n'))
        shown.chop(1);
    qWarning("%s", qPrintable(shown));
}

QStringList TakeCompileLog()
{
    QStringList lines;
    lines.swap(Log());
    return lines;
}
