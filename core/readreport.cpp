/*
 * Gathers messages about a source, each with line and severity, and renders them as text.
 * CReadReport stores what Add gets, while CReadLog's Add sends it to Qt's warning output at once
 * and stores nothing.
 */
#include "core/readreport.h"

#include <QtGlobal>

QString SReadMessage::Format() const
{
    // A line of 0 or less is left out of the text.
    if (source.isEmpty())
        return line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(text) : text;
    return line > 0 ? QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(text)
                    : QStringLiteral("%1: %2").arg(source, text);
}

CReadReport::CReadReport(QString source) : m_Source(std::move(source)) {}

void CReadReport::Add(int line, const QString& text, EReadSeverity severity)
{
    m_Messages.append(SReadMessage{m_Source, line, text, severity});
}

QStringList CReadReport::Lines() const
{
    QStringList lines;
    lines.reserve(m_Messages.size());
    for (const SReadMessage& m : m_Messages)
        lines.append(m.Format());
    return lines;
}

int CReadReport::ErrorCount() const
{
    int n = 0;
    for (const SReadMessage& m : m_Messages)
        n += m.severity == EReadSeverity::Error;
    return n;
}

CReadReport& CReadReport::Log()
{
    // Keeps no state, so every thread may share it.
    static CReadLog log;
    return log;
}

void CReadLog::Add(int line, const QString& text, EReadSeverity severity)
{
    const SReadMessage m{Source(), line, text, severity};
    // Passed through "%s" so that a percent sign in the message is not read as a format.
    qWarning("%s", qPrintable(m.Format()));
}
