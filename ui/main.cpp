// vornel: the desktop program.
#include "platform/process.h"
#include "platform/win_app.h"
#include "ui/vornel_app.h"

CVornelApp theApp;

int main(int argc, char** argv) {
    open_standard_descriptors();
    return AfxWinMain(argc, argv);
}
