/*
 * Reads a tab-separated list into two tables, dropping blank, comment and unusable lines without a
 * report.
 */
#include "platform/picturemanifest.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>

SPictureManifest ReadPictureManifest(const QString& folder)
{
    SPictureManifest files;
    QFile f(QDir(folder).filePath(QStringLiteral("manifest.txt")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return files;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u'\t');
        const QString key = parts.value(0);
        // A line without a tab gives an empty name here and is skipped below; the third field is
        // not used.
        const QString file = parts.value(1);
        // Only plain names inside the folder.
        if (key.isEmpty() || file.isEmpty() || file.contains(u'/') || file.contains(u'\\') || file == QLatin1String(".."))
            continue;
        bool ok = false;
        // "12" goes to Numbered under 12, "logo" to Named; a repeated key keeps its last file.
        const int number = key.toInt(&ok);
        if (ok)
            files.Numbered.insert(number, file);
        else
            files.Named.insert(key, file);
    }
    return files;
}
