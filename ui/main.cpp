// vornel: the desktop program.
#include <cstdio>
#include <cstring>

#include "res/version.h"
#include "protocol/standard_descriptors.h"
#include "platform/win_app.h"
#include "ui/vornel_app.h"

CVornelApp theApp;

int main(int argc, char** argv) {
    open_standard_descriptors();
    // Answered without a display: a packager's check or a user's question.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vornel %s\n", VORNEL_VERSION);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: vornel [--version | --help]\n"
                    "Finds the network printers on this computer's IPv4 networks and changes their network\n"
                    "settings and passwords. See vornel(1); vornel-cli does the same from scripts.\n");
        return 0;
    }
    return AfxWinMain(argc, argv);
}
