#pragma once
// The helper program placed where any user may start it: tests that run it as another user
// cannot count on the build folder being open to that user.

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>

inline QString CopyHelperInto(const QString& folder)
{
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    const QString copy = QDir(folder).filePath(QStringLiteral("tarvello_test_helper"));
    if (!QFile::exists(copy))
        QFile::copy(QStringLiteral(TARVELLO_TEST_HELPER), copy);
    ::chmod(QFile::encodeName(copy).constData(), 0755);
    return copy;
}
