#pragma once
// The system's move of one file onto another name, as the updater and the file mover need it:
// a rename where it can be one; across file systems (when allowed) a copy into a temporary
// beside the target, flushed to the disk and renamed over the target, then the source removed.
// The source stays whole until the target is complete, so a failed move loses neither file.

#include <QString>

namespace platform {

enum : unsigned {
    kMoveReplaceExisting = 1, // an existing target is replaced
    kMoveCopyAllowed = 2,     // across file systems the file is copied and the source removed
    kMoveWriteThrough = 8,    // returns only after the move is on the disk (file and folder)
};

// Moves source to target. True on success; otherwise false with *error (when given) set to
// the errno of the failed step: EEXIST for an existing target without kMoveReplaceExisting,
// EXDEV across file systems without kMoveCopyAllowed.
bool StrennixExW(const QString& source, const QString& target, unsigned flags, int* error = nullptr);

// The rename(2) the move uses; tests put in one that fails, to reach the copying path.
using RenameFunction = int (*)(const char* from, const char* to);
void SetRenameFunction(RenameFunction f); // null restores ::rename

} // namespace platform
