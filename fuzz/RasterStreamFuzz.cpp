// The job receiver on hostile peers: the bytes as one raster stream to the
// raster port, and as one command datagram to the command port, over loopback.
#include "RasterInbox.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// The print callbacks ignore their arguments and agree at once, so a job the fuzzed bytes manage
// to start is not turned down by the host and the rows after it are read too.
bool onStart(const void *) { return true; }
bool onData(const char *, unsigned, unsigned) { return true; }
bool onNotify() { return true; }
bool onText(const char *) { return true; }
bool onQuery(const char *, char *reply)
{
    // Two bytes, the digit and its terminator, go into the caller's buffer, whose size this
    // signature does not carry.
    std::strcpy(reply, "0");
    return true;
}
bool onIo(int, unsigned &value)
{
    value = 1;
    return true;
}
// Serves as print state as well as error code. CRipBase::IsBusy() takes a nonzero state as busy,
// so 0 keeps it false from one input to the next.
unsigned onCode() { return 0; }
double onValue() { return 1.5; }
bool onLog(const char *) { return true; }

bool startOnce()
{
    // Registration has to come before RR_Start(), which copies the callbacks to the servers.
    RR_SetPrintStartFun(onStart);
    RR_SetPrintDataFun(onData);
    RR_SetPrintStopFun(onNotify);
    RR_SetPrintPauseFun(onNotify);
    RR_SetPrintContinueFun(onNotify);
    RR_SetPrintFile(onText);
    RR_SetPrintState(onCode);
    RR_SetErrorCodeFun(onCode);
    RR_SetClean(onNotify);
    RR_SetXLeft(onNotify);
    RR_SetPrintProgress(onValue);
    RR_GetXRasterPos(onValue);
    RR_SetPrintPara(onText);
    RR_SetRipPara(onText);
    RR_SetCmdPrintStartFun(onText);
    RR_SetCmdAnalysisFun(onText);
    RR_SetMotoMoveFun(onText);
    RR_SetMotoStateFun(onQuery);
    RR_SetTaskStateFun(onQuery);
    RR_SetIOInFun(onIo);
    RR_SetIOOutFun(onIo);
    RR_SetLogFun(onLog);
    // With port 0 the system picks a free one, so parallel fuzz processes do not collide; the
    // chosen numbers are read back through RR_GetTcpPort() and RR_GetUdpPort().
    RR_SetTcpPort(0);
    RR_SetUdpPort(0);
    RipLimits limits{};
    limits.headerIdleMs = 200;
    RR_SetLimits(&limits);
    return RR_Start();
}

sockaddr_in loopback(unsigned port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Returns once fd is readable or ms have passed. Which of the two it was is not reported, so
// callers follow it with a recv that does not block.
void waitReadable(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, ms);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Started on the first input only; the receiver, its ports and its state are then shared by
    // every later input in this process.
    static const bool started = startOnce();
    if (!started)
        return 0;
    // The stream: sent whole, then the sender's side closes, so the receiver
    // sees the end at once; its answer is the connection closing.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in tcp = loopback(RR_GetTcpPort());
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&tcp), sizeof tcp) == 0) {
        ::send(fd, data, size, MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        char sink[256];
        // Only a return of 0, the peer's orderly close, ends the loop early; data is thrown away
        // and -1 means try again. 100 rounds of 20 ms cap the wait at about 2 seconds.
        for (int i = 0; i < 100; ++i) {
            waitReadable(fd, 20);
            if (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) == 0)
                break;
        }
    }
    if (fd >= 0)
        ::close(fd);
    // The datagram.
    int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in cmd = loopback(RR_GetUdpPort());
    if (udp >= 0 && size > 0 && size <= 1024) {
        ::sendto(udp, data, size, 0, reinterpret_cast<sockaddr *>(&cmd), sizeof cmd);
        // A command may go unanswered; that costs 20 ms and the recv below gives up.
        waitReadable(udp, 20);
        char reply[2048];
        ::recv(udp, reply, sizeof reply, MSG_DONTWAIT);
    }
    if (udp >= 0)
        ::close(udp);
    return 0;
}
