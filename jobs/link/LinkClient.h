#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// Where the client looks for a server and how long it waits.
struct LinkSettings
{
    std::string broadcastAddress = "255.255.255.255";
    uint16_t udpPort = 8999;
    uint16_t tcpPort = 9100;
    unsigned discoveryMs = 3000;
    unsigned commandMs = 3000;
    unsigned connectMs = 1000;
    unsigned chunkMs = 30000; // a 1 MiB chunk not sent by then ends the transfer
};

// The client of one process: discovery, the command exchange and the file
// transfer on a sender thread.
class LinkClient
{
public:
    LinkClient();
    ~LinkClient(); // as uninit()

    LinkSettings &settings() { return m_settings; }

    bool init();
    bool uninit();
    bool print(const char *path);
    // Sends a command word; true when the reply is the word and ":ok", or for
    // "Progress" with a slot, when the reply holds "Progress:".
    bool sendCommand(const std::string &word, double *number = nullptr);
    double printProgress();
    bool printState();

    bool isSending() const { return senderState != 0; }
    const std::string &server() const { return serverAddress; }

    // The addresses a "Get Ip" reply lists: the text after its first comma,
    // cut at every further comma.
    static std::vector<std::string> parseAddressList(const std::string &reply);
    // The first server address on the same /24 network as a local one, local
    // order first; empty when none.
    static std::string matchServer(const std::vector<std::string> &local, const std::vector<std::string> &server);

private:
    bool collectLocalAddresses();
    bool discoverServer();
    // Sends the word and takes the server's first non-empty reply; false when none came in time.
    bool exchange(const std::string &word, std::string *reply);
    bool startFileTransfer(const char *path);
    void fileSenderThread();
    bool fromServer(const void *address) const;

    LinkSettings m_settings;
    std::vector<std::string> localAddresses;
    int commandSocket = -1;
    std::atomic<int> streamSocket{-1};
    std::string serverAddress;
    std::atomic<bool> stopFlag{true};
    std::atomic<int> senderState{0};
    std::string filePath;
    std::thread m_sender;
};
