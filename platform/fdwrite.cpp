#include "platform/fdwrite.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

int WriteAll(int fd, const char* p, qsizetype n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, size_t(n));
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0)
            return errno;
        if (w == 0)
            return EIO; // no progress: a retry would not make any either
        p += w;
        n -= w;
    }
    return 0;
}

} // namespace platform
