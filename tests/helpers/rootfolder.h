#pragma once
// A fresh folder below root's home, for tests of what may run with root's rights: only there
// (and only when the tests run as root) does every folder from "/" down belong to root.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Null when the process is not root or root's home is not a folder closed to others.
inline std::unique_ptr<QTemporaryDir> MakeRootFolder()
{
    if (::geteuid() != 0)
        return nullptr;
    const passwd* pw = ::getpwuid(0);
    struct stat st {};
    if (!pw || ::lstat(pw->pw_dir, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != 0
        || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return nullptr;
    auto dir = std::make_unique<QTemporaryDir>(QDir(QFile::decodeName(pw->pw_dir)).filePath(QStringLiteral("tarvello-XXXXXX")));
    if (!dir->isValid())
        return nullptr;
    ::chmod(QFile::encodeName(dir->path()).constData(), 0755);
    return dir;
}
