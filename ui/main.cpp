// vornel: the desktop program.
#include "platform/win_app.h"
#include "ui/vornel_app.h"

CVornelApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
