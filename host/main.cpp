#include "host/host_main.h"

int main(int argc, char** argv) {
    return veltram::host::HostMain(argc, argv);
}
