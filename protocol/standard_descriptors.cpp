// Filling closed standard descriptors with /dev/null.
#include "protocol/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include "protocol/namespace.h"

namespace vornel::protocol {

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

}  // namespace vornel::protocol
