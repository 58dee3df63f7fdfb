/*
 * Exposes one process-wide LinkClient as plain C functions, each of which forwards to it. The
 * setters change its settings, which are read at each use; a server already found stays until the
 * next tiInit.
 */
#include "TrelvoLink.h"

#include "JobSocket.h"
#include "LinkClient.h"

namespace {
LinkClient g_client; // the process-wide client, from load to unload
} // namespace

bool tiInit() { return g_client.init(); }
bool tiUninit() { return g_client.uninit(); }
bool tiPrint(const char *path) { return g_client.print(path); }
double tiGetPrintProgress() { return g_client.printProgress(); }
bool tiGetPrintState() { return g_client.printState(); }
bool tiStop() { return g_client.sendCommand("Stop"); }
bool tiPause() { return g_client.sendCommand("Pause"); }
bool tiContinue() { return g_client.sendCommand("Continue"); }
bool tiClean() { return g_client.sendCommand("Clean"); }
bool tiXLeft() { return g_client.sendCommand("XLeft"); }
bool tiXRight() { return g_client.sendCommand("XRight"); }

bool tiSetBroadcastAddress(const char *address)
{
    // Checks the text without keeping the parsed address; discovery parses it again.
    if (!address || !jobnet::parseIpv4(address, nullptr))
        return false;
    g_client.settings().broadcastAddress = address;
    return true;
}

bool tiSetPorts(unsigned udpPort, unsigned tcpPort)
{
    // Tested before narrowing to 16 bits, which would turn 65537 into 1. One bad port leaves both
    // unchanged.
    if (udpPort == 0 || udpPort > 65535 || tcpPort == 0 || tcpPort > 65535)
        return false;
    g_client.settings().udpPort = uint16_t(udpPort);
    g_client.settings().tcpPort = uint16_t(tcpPort);
    return true;
}
