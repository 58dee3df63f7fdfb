// A host of the 32-bit TrelvoLink, built as 32-bit code: finds the receiver
// on this machine, sends one command, asks the progress and streams one print
// file, printing what each export answered; once its input ends it calls
// tiUninit and exits. TrelvoLink32Test drives it.
// Usage: LinkSend32 <command port> <raster port> <print file>
#include "TrelvoLink.h"

#include <cstdio>
#include <cstdlib>

static_assert(sizeof(void *) == 4, "built as 32-bit code");

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: LinkSend32 <command port> <raster port> <print file>\n");
        return 2;
    }
    const bool init = tiSetBroadcastAddress("127.0.0.1")
                      && tiSetPorts(unsigned(std::atoi(argv[1])), unsigned(std::atoi(argv[2]))) && tiInit();
    std::printf("init %d\n", init);
    if (!init)
        return 1;
    std::printf("xleft %d\n", tiXLeft());
    std::printf("progress %.2f\n", tiGetPrintProgress());
    std::printf("print %d\n", tiPrint(argv[3]));
    std::fflush(stdout);
    // The transfer runs on the library's thread until the test has seen it arrive.
    while (std::getchar() != EOF) {
    }
    std::printf("uninit %d\n", tiUninit());
    return 0;
}
