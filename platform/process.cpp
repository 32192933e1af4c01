// Process set-up over POSIX and Linux's prctl.
#include "platform/process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

void open_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        // open() takes the lowest free descriptor, which is `fd` since those below are open.
        if (open("/dev/null", O_RDWR) != fd) return;
    }
}

void protect_secrets() { prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); }
