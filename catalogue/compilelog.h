#pragma once
// The catalogue build's log: what the readers of the text sources skipped, and why. Nothing is
// shown to the user while the sources are read; the build collects the lines and may show them
// at the end. Every line is reported as a warning too.

#include <QString>
#include <QStringList>

void AddCompileLog(const QString& text);
// The lines collected since the last call, oldest first; the log is emptied.
QStringList TakeCompileLog();
