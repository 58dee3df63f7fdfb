#pragma once
// Job client: finds a print server on the local network, sends it commands
// and streams print files to it. Call tiInit first; one command at a time.

#define TRELVOLINK_API extern "C" __attribute__((visibility("default")))

TRELVOLINK_API bool tiInit();
// Always false; waits for a running transfer to stop.
TRELVOLINK_API bool tiUninit();
// True once the sending thread runs; the transfer goes on in the background.
TRELVOLINK_API bool tiPrint(const char *path);
TRELVOLINK_API double tiGetPrintProgress();
// True when the server answered with its state.
TRELVOLINK_API bool tiGetPrintState();
TRELVOLINK_API bool tiStop();
TRELVOLINK_API bool tiPause();
TRELVOLINK_API bool tiContinue();
TRELVOLINK_API bool tiClean();
TRELVOLINK_API bool tiXLeft();
TRELVOLINK_API bool tiXRight();

// Where discovery asks (default "255.255.255.255"); false for a text that is
// no IPv4 address.
TRELVOLINK_API bool tiSetBroadcastAddress(const char *address);
// The server's command and raster ports (defaults 8999 and 9100).
TRELVOLINK_API bool tiSetPorts(unsigned udpPort, unsigned tcpPort);
