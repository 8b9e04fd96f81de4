#pragma once
// What Morvady's windows share: their texts by id, the caption with the updater's version, and
// a saved window position kept on a screen. GUI thread only.

#include "updater/texttable.h" // UpdaterText

#include <QPoint>
#include <QSize>
#include <QString>

// The same with every "%1" replaced by the name of the application being updated.
QString UpdaterAppText(int id);
// Text "\r\n" line ends as the plain line breaks of a text control.
QString PlainLines(QString text);
// UpdaterAppText(id), then "  v" and the updater's four version parts "a.b.c.d" when the
// version of "Morvady.exe" is known; without them otherwise.
QString UpdaterCaption(int id);
// The top-left corner at which a window of the size lies on a screen: pos itself when its
// title area is on some screen, else the top left of the primary screen's free area.
QPoint PositionOnScreen(QPoint pos, QSize size);
