// Process set-up over POSIX and Linux's prctl.
#include "platform/process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

int open_standard_descriptors() {
    int closed = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        closed |= 1 << fd;
        // open() takes the lowest free descriptor, which is `fd` since those below are open.
        if (open("/dev/null", O_RDWR) != fd) break;
    }
    return closed;
}

void protect_secrets() { prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); }
