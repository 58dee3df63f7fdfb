/*
 * Answers text commands that arrive as UDP datagrams, one at a time, on a single thread.
 * UdpThread() filters by size and peer and cuts the text at its first zero byte. It then either
 * replies at once and runs the host callback afterwards (answeredFirst), or builds the reply from
 * the callback's result (answer, which gets the ending from suffixFor). The callbacks and settings
 * are taken over in start(), so a later registration has no effect until the next start. Because
 * callbacks run on this thread, a slow one holds back the commands behind it.
 */
#include "CRipUdpSever.h"

#include "JobSocket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>

namespace {

// Upper bound on one wait for a datagram, and so roughly how long an idle command thread takes to
// notice m_bStop.
constexpr int kPollMs = 50;
// Longest command accepted. The receive buffer has one byte more, so a longer datagram shows up as
// 257 bytes and is dropped instead of passing as a cut-off command of 256.
constexpr std::size_t kDatagramBytes = 256;

bool startsWith(const std::string &text, const char *word)
{
    return text.compare(0, std::strlen(word), word) == 0;
}

bool contains(const std::string &text, const char *word)
{
    return text.find(word) != std::string::npos;
}

std::string okErr(RipNotifyFun fun)
{
    if (!fun)
        return ":err";
    return fun() ? ":ok" : ":err";
}

std::string hexValue(RipIoFun fun)
{
    // The callback gets port 0 and fills in the value by reference; 26 becomes ":0x1a". A missing
    // callback and one that returns false give the same ":err".
    unsigned value = 0;
    if (!fun || !fun(0, value))
        return ":err";
    char text[16];
    std::snprintf(text, sizeof text, ":0x%x", value);
    return text;
}

std::string hostAnswer(RipQueryFun fun, const std::string &text)
{
    // The host writes the whole ending itself, including any separator, since nothing is put
    // between the command and this text. The last byte is forced to zero, so at most 127
    // characters are used even if the host left the text unterminated.
    char reply[128] = {};
    if (!fun || !fun(text.c_str(), reply))
        return ":err";
    reply[sizeof reply - 1] = '\0';
    return reply;
}

// The decimal number at the start of two characters of the text, as atoi reads it.
int twoDigits(const std::string &text, std::size_t at)
{
    // Past the end counts as 0, so a command that leaves out its last number is still passed on
    // with a zero value.
    if (at >= text.size())
        return 0;
    return std::atoi(text.substr(at, 2).c_str());
}

// Commands answered ":ok" or ":err" from a notify callback; no other rule can
// take these texts, so they are looked up first.
struct NotifyRule
{
    const char *word;
    RipNotifyFun RipCallbacks::*field;
};
// Matched on the whole text, so "ZUp" is found here but "ZUp 5" falls through to the later rules.
const NotifyRule kNotifyRules[] = {
    {"XLeft", &RipCallbacks::m_xLeftFun},       {"XRight", &RipCallbacks::m_xRightFun},
    {"YFront", &RipCallbacks::m_yFrontFun},     {"YBack", &RipCallbacks::m_yBackFun},
    {"ZUp", &RipCallbacks::m_zUpFun},           {"ZDown", &RipCallbacks::m_zDownFun},
    {"UFront", &RipCallbacks::m_uFrontFun},     {"UBack", &RipCallbacks::m_uBackFun},
    {"XReset", &RipCallbacks::m_xResetFun},     {"ZReset", &RipCallbacks::m_zResetFun},
    {"YReset", &RipCallbacks::m_yResetFun},     {"Clean", &RipCallbacks::m_cleanFun},
    {"Pause", &RipCallbacks::m_printPauseFun},  {"Continue", &RipCallbacks::m_printContinueFun},
    {"Stop", &RipCallbacks::m_printStopFun},
};

// The path of a "SetPrintFile" text: from the first '/' that follows the word
// directly or after a blank, to the end; empty when there is none.
std::string printFilePath(const std::string &text)
{
    // The caller has already found the word, so the position is valid; 12 is the length of
    // "SetPrintFile". In "SetPrintFile x/y /jobs/a.prn" the slash after x is passed over, because
    // neither the word nor a blank stands before it, and the result is "/jobs/a.prn".
    const std::size_t word = text.find("SetPrintFile");
    for (std::size_t at = text.find('/', word); at != std::string::npos; at = text.find('/', at + 1))
        if (at == word + 12 || text[at - 1] == ' ')
            return text.substr(at);
    return {};
}

} // namespace

CRipUdpSever::CRipUdpSever() = default;

CRipUdpSever::~CRipUdpSever()
{
    stop();
}

bool CRipUdpSever::start(const RipCallbacks &callbacks, const RipConfig &config)
{
    stop();
    m_fun = callbacks;
    m_config = config;
    // Done before the thread exists, because "Get Ip" later rebuilds the same unlocked list on the
    // command thread.
    RefreshLocalAddresses();

    uint16_t port = 0;
    m_udpSocket = jobnet::openBound(SOCK_DGRAM, m_config.bindAddress(), m_config.udpPort, &port);
    if (m_udpSocket < 0) {
        m_config.log("command side: cannot bind " + jobnet::formatIpv4(m_config.bindAddress()) + ":"
                     + std::to_string(m_config.udpPort));
        return false;
    }
    m_boundPort = port;
    // Has to be cleared before the thread is created, or UdpThread() would find the flag still set
    // and end at once.
    m_bStop = false;
    try {
        m_hThread = std::thread(&CRipUdpSever::UdpThread, this);
    } catch (const std::exception &) {
        m_config.log("command side: no thread");
        jobnet::closeHard(m_udpSocket);
        m_boundPort = 0;
        return false;
    }
    return true;
}

void CRipUdpSever::stop()
{
    m_bStop = true;
    // The socket stays open until the thread is joined, so the thread never waits on a descriptor
    // that was closed under it.
    if (m_hThread.joinable())
        m_hThread.join();
    jobnet::closeHard(m_udpSocket);
    m_boundPort = 0;
}

bool CRipUdpSever::RefreshLocalAddresses()
{
    m_localAddresses.clear();
    // Bound to one address, the server can be reached only there, so that address alone is
    // reported. Otherwise the PC's addresses are listed, and the call with true is a fallback for
    // when the first finds none.
    if (!m_config.bindsAnyAddress()) {
        m_localAddresses.push_back(jobnet::formatIpv4(m_config.bindAddress()));
        return true;
    }
    m_localAddresses = jobnet::localIpv4Addresses(false);
    if (m_localAddresses.empty())
        m_localAddresses = jobnet::localIpv4Addresses(true);
    return !m_localAddresses.empty();
}

void CRipUdpSever::UdpThread()
{
    markOwnThread();
    m_bRunning = true;
    char buffer[kDatagramBytes + 1];
    while (!m_bStop) {
        if (jobnet::waitReadable(m_udpSocket, kPollMs) != jobnet::Wait::Ready)
            continue;
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(m_udpSocket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from),
                                     &len);
        if (n < 0 || std::size_t(n) > kDatagramBytes)
            continue; // failed, or longer than a command can be
        if (!m_config.allows(from.sin_addr)) {
            m_config.log("command refused: peer " + jobnet::formatIpv4(from.sin_addr) + " is not allowed");
            continue;
        }
        // Senders may end the text with a zero byte or not; strnlen handles both and never reads
        // beyond the n bytes received.
        const std::string text(buffer, strnlen(buffer, std::size_t(n)));
        if (const RipNotifyFun act = answeredFirst(text)) {
            std::string reply = text + ":ok";
            // Pads with zeros up to 256 bytes: "Pause:ok" is 8 characters followed by 248 zeros.
            reply.resize(std::max(kDatagramBytes, reply.size() + 1), '\0');
            ::sendto(m_udpSocket, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr *>(&from), len);
            const bool done = act();
            m_config.log("command " + text + (done ? " done by the host" : " refused by the host"));
            continue;
        }
        const std::string reply = answer(text);
        ::sendto(m_udpSocket, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr *>(&from), len);
    }
    jobnet::closeHard(m_udpSocket);
    m_boundPort = 0;
    m_bRunning = false;
}

RipNotifyFun CRipUdpSever::answeredFirst(const std::string &text) const
{
    // Without a registered callback this returns null as well, and the command goes on to
    // answer(), whose table lookup then gives ":err". The early ":ok" is therefore sent only when
    // there is something to run.
    if (text == "Clean")
        return m_fun.m_cleanFun;
    if (text == "Pause")
        return m_fun.m_printPauseFun;
    if (text == "Stop")
        return m_fun.m_printStopFun;
    return nullptr;
}

std::string CRipUdpSever::answer(const std::string &text)
{
    if (text == "Get Ip") {
        // Read anew for each request, so an address that changed since start() is reported
        // correctly.
        RefreshLocalAddresses();
        std::string reply = "Ip add,";
        for (std::size_t i = 0; i < m_localAddresses.size(); ++i)
            reply += (i ? "," : "") + m_localAddresses[i].substr(0, 15);
        return reply; // no zero byte: peers rely on this form
    }
    // The command is echoed in front of its result, so a client can match replies to requests:
    // "XLeft" comes back as "XLeft:ok" and a zero byte.
    std::string reply = text + suffixFor(text);
    reply.push_back('\0');
    return reply;
}

std::string CRipUdpSever::suffixFor(const std::string &text)
{
    // The first matching rule wins, so order matters. The SetPrintFile, SetPrintPara, SetRipPara
    // and PrintStart rules look for their word anywhere in the text and come before the prefix
    // rules; a text starting with "Get" that contains "SetRipPara" is handled as SetRipPara. "Get
    // Ip" does not get this far, as answer() takes it first.
    const RipCallbacks &f = m_fun;
    for (const auto &rule : kNotifyRules)
        if (text == rule.word)
            return okErr(f.*rule.field); // after the host has acted, from its result
    if (text == "IsOnOff") {
        if (!f.m_connectStateFun)
            return ":err";
        return f.m_connectStateFun() ? ":1" : ":0";
    }
    if (text == "GegXRasterPos") {
        if (!f.m_xRasterPosFun)
            return ":err";
        const double pos = f.m_xRasterPosFun();
        // Written as a negation so that NaN, for which every comparison is false, also gives "ERR"
        // along with negative positions. This reply has no colon: 12.5 yields
        // "GegXRasterPos12.50mm".
        if (!(pos >= 0.0))
            return "ERR";
        char value[50];
        std::snprintf(value, sizeof value, "%.02fmm", pos);
        return value;
    }
    if (contains(text, "SetPrintFile")) {
        if (!f.m_printFileFun)
            return ":err";
        // An absolute path right after the word or after a blank stands where the
        // target has its drive letter; it must name a file inside the folder.
        const std::string named = printFilePath(text);
        std::string path;
        // The host receives the path as acceptPrintFile() returned it, not the text from the
        // datagram. The capital letters in ":Ok" and ":Err" are particular to this command.
        if (named.empty() || !m_config.acceptPrintFile(named, &path)) {
            m_config.log("print file refused: \"" + named + "\" is not a file inside the print-file folder");
            return ":err";
        }
        return f.m_printFileFun(path.c_str()) ? ":Ok" : ":Err";
    }
    if (contains(text, "SetPrintPara")) {
        if (!f.m_printParaFun)
            return ":no";
        f.m_printParaFun(text.c_str());
        return ":ok";
    }
    if (contains(text, "SetRipPara")) {
        if (!f.m_ripParaFun)
            return ":no";
        f.m_ripParaFun(text.c_str());
        return ":ok";
    }
    if (contains(text, "PrintStart"))
        return f.m_cmdPrintStartFun && f.m_cmdPrintStartFun(text.c_str()) ? ":ok" : ":no";
    if (text == "Progress") {
        if (!f.m_printProgressFun)
            return ":err";
        char value[64];
        std::snprintf(value, sizeof value, ":%.02f", f.m_printProgressFun());
        return value;
    }
    if (text == "State") {
        if (!f.m_printStateFun)
            return ":err";
        char value[16];
        std::snprintf(value, sizeof value, ":0x%x", f.m_printStateFun());
        return value;
    }
    if (startsWith(text, "Get"))
        return hostAnswer(f.m_motoStateFun, text);
    if (startsWith(text, "Task"))
        return hostAnswer(f.m_taskStateFun, text);
    // The blank is part of the prefix and keeps this rule apart from "SetPos" below.
    if (startsWith(text, "Set "))
        return f.m_motoMoveFun && f.m_motoMoveFun(text.c_str()) ? ":ok" : ":err";
    if (startsWith(text, "SetPos"))
        return f.m_motoPosFun && f.m_motoPosFun(text.c_str()) ? ":ok" : ":err";
    if (text == "In")
        return hexValue(f.m_ioInFun);
    if (startsWith(text, "Out ")) {
        if (!f.m_ioOutFun)
            return ":err";
        // Fixed columns: two characters for the port at 4, two for the value at 6. "Out 0305"
        // calls the callback with port 3 and value 5, while "Out 03" gives port 3 and value 0.
        unsigned value = unsigned(twoDigits(text, 6));
        return f.m_ioOutFun(twoDigits(text, 4), value) ? ":ok" : ":err";
    }
    if (text == "InSignal")
        return hexValue(f.m_ioInSignalFun);
    if (text == "ShowErrorCode") {
        if (!f.m_errorCodeFun)
            return ":err";
        // The unsigned code is shown as a signed 32-bit number, so 0xFFFFFFFF is sent as ":-1".
        return ":" + std::to_string(int32_t(f.m_errorCodeFun()));
    }
    // Whatever no rule above has taken goes to the host as it came; only this rule answers a
    // failure with ":error".
    if (!f.m_cmdAnalysisFun)
        return ":no";
    return f.m_cmdAnalysisFun(text.c_str()) ? ":ok" : ":error";
}
