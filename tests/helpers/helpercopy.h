#pragma once
// The helper program placed where any user may start it: tests that run it as another user
// cannot count on the build folder being open to that user.

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>

// The helper program where the build made it.
inline const QString kHelper = QStringLiteral(TARVELLO_TEST_HELPER);

// A copy of it in the folder (made once), open to every user; its path.
inline QString CopyHelperInto(const QString& folder)
{
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    const QString copy = QDir(folder).filePath(QStringLiteral("tarvello_test_helper"));
    if (!QFile::exists(copy))
        QFile::copy(kHelper, copy);
    ::chmod(QFile::encodeName(copy).constData(), 0755);
    return copy;
}
