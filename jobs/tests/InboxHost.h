#pragma once
#include "JobTestNet.h"
#include "RasterInbox.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// A test host of the receiver: every callback records its call and answers
// with the result the test set.
struct InboxHost
{
    jobtest::Events events;
    // Results the callbacks give.
    std::atomic<bool> notifyResult{true};
    std::atomic<bool> startResult{true};
    std::atomic<bool> dataResult{true};
    std::atomic<bool> textResult{true};
    std::atomic<bool> queryResult{true};
    std::atomic<bool> holdRows{false}; // the row callback waits while set
    std::atomic<bool> holdStop{false}; // the stop callback, once recorded, waits while set
    std::atomic<bool> holdStart{false}; // the start callback, once recorded, waits while set
    // Run by the row and the XLeft callbacks when set; set it before the
    // connection or command that runs it.
    std::function<void()> hook;
    std::atomic<unsigned> state{0};
    std::atomic<unsigned> errorCode{0};
    std::atomic<unsigned> ioValue{0};
    double progress = 0.0;
    double position = 0.0;
    std::string queryAnswer;

    // What reached the host (under events.mutex()).
    std::vector<std::string> calls;
    std::vector<std::string> logs;
    std::string header;
    std::vector<unsigned> indices;
    std::string rowBytes;
    int stops = 0;
    int pauses = 0;
    int continues = 0;

    int count(const std::string &call);
    bool logged(const std::string &part);
};

extern InboxHost *g_host;

// Makes host the one the callbacks report to, registers them all and serves
// loopback only, every loopback peer, on ports the system picks.
void attachHost(InboxHost *host);

// Registers every callback of the host (or, with none, unregisters them all).
void registerHost(bool all = true);
