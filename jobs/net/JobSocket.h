#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <netinet/in.h>

// Small POSIX socket helpers shared by the job receiver and the job client
// (Windows Sockets on the target).
namespace jobnet {

// Milliseconds of a monotonic clock.
uint64_t monotonicMs();

// Dotted decimal IPv4 text to an address; false when the text is no address.
bool parseIpv4(const std::string &text, in_addr *address);
std::string formatIpv4(in_addr address);

// This PC's IPv4 addresses of interfaces that are up, in interface order;
// loopback addresses come last, or are left out when includeLoopback is false.
std::vector<std::string> localIpv4Addresses(bool includeLoopback);

enum class Wait { Ready, Timeout, Error };
Wait waitReadable(int fd, int timeoutMs);
Wait waitWritable(int fd, int timeoutMs);

// A socket of the type (SOCK_STREAM: listening, SOCK_DGRAM: broadcast allowed)
// bound to address and port (0: any free port); -1 on failure. boundPort
// receives the port bound.
int openBound(int type, in_addr address, uint16_t port, uint16_t *boundPort);

bool setNonBlocking(int fd, bool on);
// Closes with a zero linger time, so the peer sees a reset; fd becomes -1.
void closeHard(int &fd);
// Ordinary close; fd becomes -1.
void closeSocket(int &fd);

} // namespace jobnet
