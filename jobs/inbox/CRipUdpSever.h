#pragma once
#include "CRipBase.h"
#include "RipConfig.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// The command side: one thread that answers text commands arriving as
// datagrams, each through the matching host callback.
class CRipUdpSever : public CRipBase
{
public:
    CRipUdpSever();
    ~CRipUdpSever() override;

    bool start(const RipCallbacks &callbacks, const RipConfig &config);
    void stop();
    // stop() for a host callback on one of the receiver's threads: the
    // command thread closes its socket and ends; stop() or start() joins it.
    void requestStop() { m_bStop = true; }
    unsigned boundPort() const { return m_boundPort; }

    // The reply datagram to one command text (the received bytes up to the
    // first zero byte): the text, its suffix and one zero byte, or the own
    // reply of "Get Ip".
    std::string answer(const std::string &text);
    // Clean, Pause and Stop with a host callback are answered ":ok" before
    // the host acts, in a 256-byte datagram, so that the client's wait does
    // not include the host's action; the host's result goes to the log.
    // Null for every other text.
    RipNotifyFun answeredFirst(const std::string &text) const;

    // The addresses "Get Ip" names: the bound address, or this PC's addresses
    // when every address is served.
    bool RefreshLocalAddresses();

private:
    void UdpThread();
    std::string suffixFor(const std::string &text);

    RipConfig m_config;
    int m_udpSocket = -1;
    std::atomic<unsigned> m_boundPort{0};
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStop{true};
    std::thread m_hThread;
    std::vector<std::string> m_localAddresses;
};
