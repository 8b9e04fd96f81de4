#pragma once
// The pictures grid cells show, by handle (picture cells) or by name (check boxes that show a
// picture of their own). The grid never owns or deletes a picture: whoever registers one
// unregisters it when it is gone, and a cell whose handle or name is unknown paints nothing
// (a check box then its own box). GUI thread only, like every widget.

#include <QPixmap>
#include <QString>

// A new handle for the picture: never 0 or -1, never handed out twice.
qintptr GridRegisterPicture(const QPixmap& picture);
// False when the handle is not registered.
bool GridUnregisterPicture(qintptr handle);
// The picture of a handle, null when unknown.
const QPixmap* GridPicture(qintptr handle);

// Names a picture (a null picture removes the name).
void GridRegisterNamedPicture(const QString& name, const QPixmap& picture);
const QPixmap* GridNamedPicture(const QString& name);
