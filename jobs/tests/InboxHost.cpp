/*
 * Supplies the callbacks of a test host: they record what the receiver calls and answer with
 * values the test has set. The callbacks are plain functions, so they reach their InboxHost
 * through g_host, which attachHost() sets before it registers them. Calls, rows, header and log
 * lines are written under events.mutex(), and events.notify() follows each record. The hold flags
 * keep a callback from returning, so a test can act while the receiver is inside it.
 */
#include "InboxHost.h"

#include "PrnFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

InboxHost *g_host = nullptr;

int InboxHost::count(const std::string &call)
{
    // Takes the mutex itself, so the caller must not hold it. The whole entry must match: "ioOut"
    // does not count an entry "ioOut:2,1".
    std::lock_guard<std::mutex> lock(events.mutex());
    return int(std::count(calls.begin(), calls.end(), call));
}

bool InboxHost::logged(const std::string &part)
{
    std::lock_guard<std::mutex> lock(events.mutex());
    // Here a part of a line is enough, unlike the exact match in count().
    for (const std::string &line : logs)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

namespace {

void record(const std::string &call, int InboxHost::*counter = nullptr)
{
    {
        // The entry and its counter change under one lock, so a reader holding the mutex sees both
        // or neither. The block ends before notify() is called.
        std::lock_guard<std::mutex> lock(g_host->events.mutex());
        g_host->calls.push_back(call);
        if (counter)
            ++(g_host->*counter);
    }
    g_host->events.notify();
}

// Makes a callback without arguments that records its name and answers with notifyResult, so one
// field sets the answer of all of them.
#define NOTIFY_CB(fn, name)                                                                                  \
    bool fn()                                                                                                \
    {                                                                                                        \
        record(name);                                                                                        \
        return g_host->notifyResult;                                                                         \
    }
NOTIFY_CB(onXRight, "xRight")
NOTIFY_CB(onYFront, "yFront")
NOTIFY_CB(onYBack, "yBack")
NOTIFY_CB(onZUp, "zUp")
NOTIFY_CB(onZDown, "zDown")
NOTIFY_CB(onUFront, "uFront")
NOTIFY_CB(onUBack, "uBack")
NOTIFY_CB(onXReset, "xReset")
NOTIFY_CB(onYReset, "yReset")
NOTIFY_CB(onZReset, "zReset")
NOTIFY_CB(onClean, "clean")
NOTIFY_CB(onConnectState, "connectState")
#undef NOTIFY_CB

bool onXLeft()
{
    // The hook runs on the calling thread after the entry is made and with the mutex free, so it
    // may call count() or logged().
    record("xLeft");
    if (g_host->hook)
        g_host->hook();
    return g_host->notifyResult;
}

bool onStop()
{
    // Recorded before the hold, so a test can see that the stop has arrived and then act while the
    // caller is still kept inside this callback.
    record("stop", &InboxHost::stops);
    while (g_host->holdStop)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return g_host->notifyResult;
}
bool onPause()
{
    record("pause", &InboxHost::pauses);
    return g_host->notifyResult;
}
bool onContinue()
{
    record("continue", &InboxHost::continues);
    return g_host->notifyResult;
}

bool onStart(const void *header)
{
    const auto *h = static_cast<const char *>(header);
    // Copied bytewise, as the header pointer need not be aligned for a 32-bit read. The tag
    // decides how many bytes are read from the header.
    uint32_t tag;
    std::memcpy(&tag, h, 4);
    const std::size_t size = prn::headerSizeForTag(tag);
    {
        // The bytes are copied, so the test may look at them after the callback has returned. They
        // are stored before "start" is recorded, so whoever sees that entry finds the header
        // filled.
        std::lock_guard<std::mutex> lock(g_host->events.mutex());
        g_host->header.assign(h, size);
    }
    record("start");
    while (g_host->holdStart)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return g_host->startResult;
}

bool onData(const char *row, unsigned index, unsigned bytes)
{
    // Unlike onStop and onStart, this waits before recording, so a held row does not yet show in
    // calls.
    while (g_host->holdRows)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    {
        // The three lists grow under one lock and stay in step. Row bytes are joined without a
        // separator: two rows of 4 bytes give 8 bytes in rowBytes.
        std::lock_guard<std::mutex> lock(g_host->events.mutex());
        g_host->calls.push_back("row");
        g_host->indices.push_back(index);
        g_host->rowBytes.append(row, bytes);
    }
    g_host->events.notify();
    if (g_host->hook)
        g_host->hook();
    return g_host->dataResult;
}

// Makes a callback that records its name, a colon and the text, such as "motoMove:X10", and
// answers with textResult. The text must not be null, as it is appended to a string.
#define TEXT_CB(fn, name)                                                                                    \
    bool fn(const char *text)                                                                                \
    {                                                                                                        \
        record(std::string(name) + ":" + text);                                                              \
        return g_host->textResult;                                                                           \
    }
TEXT_CB(onPrintFile, "printFile")
TEXT_CB(onPrintPara, "printPara")
TEXT_CB(onRipPara, "ripPara")
TEXT_CB(onCmdPrintStart, "cmdPrintStart")
TEXT_CB(onCmdAnalysis, "analysis")
TEXT_CB(onMotoMove, "motoMove")
TEXT_CB(onMotoPos, "motoPos")
#undef TEXT_CB

bool answerQuery(const char *name, const char *command, char *reply)
{
    record(std::string(name) + ":" + command);
    // The reply buffer must hold 128 bytes; a longer answer is cut to 127 characters and the
    // closing zero. It is filled even when queryResult is false.
    std::snprintf(reply, 128, "%s", g_host->queryAnswer.c_str());
    return g_host->queryResult;
}
bool onMotoState(const char *command, char *reply) { return answerQuery("motoState", command, reply); }
bool onTaskState(const char *command, char *reply) { return answerQuery("taskState", command, reply); }

bool readIo(const char *name, int port, unsigned &value)
{
    // Records the value passed in, before it is overwritten: port 3 with value 0 gives "ioIn:3,0",
    // and the caller then gets ioValue.
    record(std::string(name) + ":" + std::to_string(port) + "," + std::to_string(value));
    value = g_host->ioValue;
    return g_host->notifyResult;
}
bool onIoIn(int port, unsigned &value) { return readIo("ioIn", port, value); }
bool onIoInSignal(int port, unsigned &value) { return readIo("ioInSignal", port, value); }
bool onIoOut(int port, unsigned &value)
{
    // The value is only recorded here, not changed, although it comes by reference.
    record("ioOut:" + std::to_string(port) + "," + std::to_string(value));
    return g_host->notifyResult;
}

// These four leave no entry in calls, so however often they are polled, the recorded order of the
// other calls stays the same.
unsigned onState() { return g_host->state; }
unsigned onErrorCode() { return g_host->errorCode; }
double onProgress() { return g_host->progress; }
double onPosition() { return g_host->position; }

bool onLog(const char *line)
{
    {
        // Log lines go to their own list, so they do not disturb comparisons of calls.
        std::lock_guard<std::mutex> lock(g_host->events.mutex());
        g_host->logs.push_back(line);
    }
    g_host->events.notify();
    return true;
}

} // namespace

void registerHost(bool all)
{
    // Gives either the function or a null pointer of the same type, so one list of calls serves
    // both to register the callbacks and to pass null for them.
    auto pick = [all](auto fun) { return all ? fun : decltype(fun)(nullptr); };
    RR_SetPrintStartFun(pick(&onStart));
    RR_SetPrintStopFun(pick(&onStop));
    RR_SetPrintPauseFun(pick(&onPause));
    RR_SetPrintContinueFun(pick(&onContinue));
    RR_SetPrintDataFun(pick(&onData));
    RR_SetPrintFile(pick(&onPrintFile));
    RR_SetPrintState(pick(&onState));
    RR_SetErrorCodeFun(pick(&onErrorCode));
    RR_SetClean(pick(&onClean));
    RR_SetXLeft(pick(&onXLeft));
    RR_SetXRight(pick(&onXRight));
    RR_SetYFront(pick(&onYFront));
    RR_SetYBack(pick(&onYBack));
    RR_SetZUp(pick(&onZUp));
    RR_SetZDown(pick(&onZDown));
    RR_SetUFront(pick(&onUFront));
    RR_SetUBack(pick(&onUBack));
    RR_SetXReset(pick(&onXReset));
    RR_SetYReset(pick(&onYReset));
    RR_SetZReset(pick(&onZReset));
    RR_ConnectState(pick(&onConnectState));
    RR_GetXRasterPos(pick(&onPosition));
    RR_SetPrintProgress(pick(&onProgress));
    RR_SetPrintPara(pick(&onPrintPara));
    RR_SetRipPara(pick(&onRipPara));
    RR_SetCmdPrintStartFun(pick(&onCmdPrintStart));
    RR_SetCmdAnalysisFun(pick(&onCmdAnalysis));
    RR_SetMotoMoveFun(pick(&onMotoMove));
    RR_SetMotoPosFun(pick(&onMotoPos));
    RR_SetMotoStateFun(pick(&onMotoState));
    RR_SetTaskStateFun(pick(&onTaskState));
    RR_SetIOInFun(pick(&onIoIn));
    RR_SetIOOutFun(pick(&onIoOut));
    RR_SetIOInSignalFun(pick(&onIoInSignal));
    // Set whatever all says, so log lines are caught even when the other callbacks are null. onLog
    // uses g_host, which must be set by then.
    RR_SetLogFun(&onLog);
}

void attachHost(InboxHost *host)
{
    // Comes first because the callbacks use g_host without a null test. The host must outlive
    // every call that can still reach them.
    g_host = host;
    registerHost();
    RR_SetBindAddress("127.0.0.1");
    // Null stands for an empty peer list, which lets every peer in and drops a list left by an
    // earlier test.
    RR_SetAllowedPeers(nullptr);
    RR_SetTcpPort(0);
    RR_SetUdpPort(0);
}
