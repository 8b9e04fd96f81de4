#pragma once
// Writing all of a buffer to a file descriptor: the one loop the savers and copiers of files share.

#include <QtGlobal>

namespace platform {

// Writes the n bytes at p to fd, going on after a partial write or a signal. 0 when all were
// written; otherwise the errno of the write that failed (EIO for one that wrote nothing).
int WriteAll(int fd, const char* p, qsizetype n);

} // namespace platform
