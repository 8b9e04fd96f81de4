#pragma once
// Write-rights checks on a folder that change nothing: the kernel is asked, never told.

#include <QString>

namespace platform {

// True when the process may create and remove entries in the folder (write and search
// rights as the kernel judges them for this process).
bool HasWriteAccess(const QString& folder);

// Creates an empty, uniquely named file in the folder and removes it again. True only when
// both steps succeeded. Root passes permission checks that still fail on a read-only mount
// or a pseudo file system, so this is the check that decides.
bool CanCreateFileIn(const QString& folder);

} // namespace platform
