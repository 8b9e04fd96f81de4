#pragma once
// Whether a companion program must be started with raised rights to change the installation.

#include <QString>

// Path: a file in the installation folder (the key file beside the program). True when the
// process may not change that folder: the file is missing, the folder refuses write access,
// or a file cannot actually be created and removed there. Changes nothing.
bool NeedsElevation(const QString& path);
