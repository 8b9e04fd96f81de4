// The layering guard: no library folder includes a header of a higher one. Every library
// exports the source root, so the build alone would accept an upward include.

#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The library folders, lowest first, as the Layout section of the README names them; a name
// counts when its folder builds a library.
QStringList LayerOrder(const QString& root)
{
    QFile readme(root + QStringLiteral("/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QLatin1String("\n## Layout"));
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(QLatin1String("\n## "), start + 1);
    const QString layout = text.mid(start, end < 0 ? -1 : end - start);
    QStringList layers;
    static const QRegularExpression folder(QStringLiteral("`([a-z_]+)/`"));
    for (auto it = folder.globalMatch(layout); it.hasNext();) {
        const QString name = it.next().captured(1);
        QFile cmake(root + u'/' + name + QStringLiteral("/CMakeLists.txt"));
        if (!layers.contains(name) && cmake.open(QIODevice::ReadOnly) && cmake.readAll().contains("tarvello_library("))
            layers.append(name);
    }
    return layers;
}

// The subfolders a library folder leaves out of its library (its EXCLUDE list): programs and
// libraries of their own, such as the program over the shell in app/main.
QStringList ExcludedSubfolders(const QString& root, const QString& layer)
{
    QFile cmake(root + u'/' + layer + QStringLiteral("/CMakeLists.txt"));
    if (!cmake.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression exclude(QStringLiteral(R"(tarvello_library\([^)]*\bEXCLUDE\s+([^)]*)\))"));
    const auto m = exclude.match(QString::fromUtf8(cmake.readAll()));
    QStringList subs;
    for (const QString& sub : m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        subs.append(root + u'/' + layer + u'/' + sub + u'/');
    return subs;
}

// "file:line: includes folder/header" for every include of a higher layer's header.
QStringList UpwardIncludes(const QString& root)
{
    const QStringList layers = LayerOrder(root);
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<"]([a-z_]+)/)"));
    QStringList found;
    for (int own = 0; own < layers.size(); ++own) {
        const QStringList excluded = ExcludedSubfolders(root, layers[own]);
        QDirIterator it(root + u'/' + layers[own], {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (std::any_of(excluded.begin(), excluded.end(), [&](const QString& sub) { return path.startsWith(sub); }))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (int n = 0; n < lines.size(); ++n) {
                const auto m = include.match(lines[n]);
                if (m.hasMatch() && layers.indexOf(m.captured(1)) > own)
                    found.append(QStringLiteral("%1:%2: %3")
                                     .arg(QDir(root).relativeFilePath(path))
                                     .arg(n + 1)
                                     .arg(lines[n].trimmed()));
            }
        }
    }
    return found;
}

void Write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(Layering, NoLibraryIncludesAHigherLayer)
{
    const QString root = QStringLiteral(TARVELLO_SOURCE_DIR);
    ASSERT_GE(LayerOrder(root).size(), 3) << "the README's Layout names no library folders";
    const QStringList found = UpwardIncludes(root);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(u'\n'));
}

TEST(Layering, PlantedUpwardIncludeIsFound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    Write(root + QStringLiteral("/README.md"),
          "# T\n\n## Layout\n\nFolders `low/`, `mid/`, `high/`; tests under `tests/`.\n\n## Next\n`other/`\n");
    for (const char* lib : {"low", "mid", "high", "other"})
        Write(root + u'/' + QLatin1String(lib) + QStringLiteral("/CMakeLists.txt"),
              QByteArray("tarvello_library(t_") + lib + ' ' + lib + ")\n");
    Write(root + QStringLiteral("/tests/CMakeLists.txt"), "add_executable(t t.cpp)\n");
    Write(root + QStringLiteral("/low/a.h"), "#pragma once\n#include <QString>\n#include \"low/b.h\"\n");
    Write(root + QStringLiteral("/mid/m.cpp"), "#include \"low/a.h\"\n#include \"mid/m.h\"\n");
    Write(root + QStringLiteral("/high/h.cpp"), "#include \"mid/m.h\"\n#include \"low/a.h\"\n");
    // A folder outside the Layout or without a library is no layer, a commented include none.
    Write(root + QStringLiteral("/tests/t.cpp"), "#include \"high/h.h\"\n");
    Write(root + QStringLiteral("/mid/sub/deep.cpp"), "// #include \"high/h.h\"\n  #include \"other/o.h\"\n");
    // A subfolder the library leaves out (a program over higher layers) is no part of its layer.
    Write(root + QStringLiteral("/low/CMakeLists.txt"), "tarvello_library(t_low low EXCLUDE prog tool)\n");
    Write(root + QStringLiteral("/low/tool/main.cpp"), "#include \"high/h.h\"\n");
    EXPECT_TRUE(UpwardIncludes(root).isEmpty()) << qPrintable(UpwardIncludes(root).join(u'\n'));

    Write(root + QStringLiteral("/low/a.h"), "#pragma once\n#include <QString>\n# include \"high/h.h\"\n");
    EXPECT_EQ(UpwardIncludes(root), QStringList{QStringLiteral("low/a.h:3: # include \"high/h.h\"")});
}

} // namespace
