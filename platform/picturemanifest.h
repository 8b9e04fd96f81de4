#pragma once
// The manifest of a folder of the program's own pictures: "manifest.txt", one picture a line,
// number or name, tab, file name, tab, what it shows; '#' starts a comment. Only plain file names
// inside the folder are taken (no path separators, no ".."). Core only, so that the picture
// libraries of every layer read one format.

#include <QHash>
#include <QString>

struct SPictureManifest {
    QHash<int, QString> Numbered; // number -> file name
    QHash<QString, QString> Named; // name -> file name
};

// Empty when the folder has no readable manifest.
SPictureManifest ReadPictureManifest(const QString& folder);
