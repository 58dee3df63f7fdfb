/*
 * Exported C functions that control and inspect a simulated printer library from outside the
 * device API. Each one takes the single SimLibrary instance, holds its mutex for the whole
 * operation and forwards to the clock, fault, queue, command or board state kept there. Functions
 * that read or change one board's data go through withBoard, which brings the simulation up to
 * date before touching it. Setters and readers mostly return 0 for success and 1 for failure,
 * while the push, answer and count functions return a value of their own.
 */
#include "TrelvoPrinterSim.h"

#include "sim/SimLibrary.h"

#include <cstring>
#include <string>

using tlsim::SimBoard;
using tlsim::SimLibrary;

namespace {

using Lock = std::lock_guard<std::mutex>;

// Call with the library mutex held. A non-empty address is looked up on its own, with no fallback
// to another board if that fails; only a null or empty address selects the main board, then the
// one at 0.0.0.0.
SimBoard *pickBoard(SimLibrary &lib, const char *address)
{
    // strnlen bounds the read, so a full fixed-size address field without a terminator is
    // accepted.
    if (address && *address)
        return lib.board(std::string(address, strnlen(address, TL_DEVICE_ADDRESS_SIZE)));
    if (SimBoard *b = lib.mainBoard())
        return b;
    return lib.board("0.0.0.0");
}

// Runs f on the chosen board and returns its result, or 1 if there is no board. The mutex is not
// recursive and stays locked while f runs, so f must not call another tlsim function.
template <class F>
int withBoard(const char *address, F &&f)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    lib.updateAll();
    SimBoard *b = pickBoard(lib, address);
    return b ? f(lib, *b) : 1;
}

} // namespace

extern "C" {

void tlsimReset(void)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    lib.reset();
}

int tlsimSetStateDir(const char *dir)
{
    if (!dir || !*dir)
        return 1;
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    lib.setStateDir(dir);
    return 0;
}

int tlsimGetStateDir(char *buffer, int size)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    const std::string dir = lib.stateDir();
    // The terminator needs room too: a 10-character path requires a size of at least 11. On
    // failure the buffer is left unwritten.
    if (!buffer || size <= int(dir.size()))
        return 1;
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return 0;
}

int tlsimSetProgramDir(const char *dir)
{
    if (!dir || !*dir)
        return 1;
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    lib.setProgramDir(dir);
    return 0;
}

void tlsimSetTimeScale(double scale)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    lib.clock.setScale(scale);
}

void tlsimAdvanceTime(double ms)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    lib.clock.advance(ms);
    // Boards are updated before returning, so the effects of the time jump don't wait for the next
    // call.
    lib.updateAll();
}

double tlsimNowMs(void)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    return lib.now();
}

int tlsimSetPlugged(const char *address, bool plugged)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    SimBoard *b = pickBoard(lib, address);
    if (!b)
        return 1;
    // Passing the board's own address matters when the caller gave null or an empty string and
    // pickBoard chose the board.
    lib.setPlugged(b->address(), plugged);
    return 0;
}

int tlsimSetFault(const char *name, bool on)
{
    if (!name)
        return 1;
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    return lib.faults.set(name, on) ? 0 : 1;
}

int tlsimFailNext(const char *function, int code)
{
    // Code 0 is refused because device calls use 0 for success, so it could not express a failure.
    if (!function || !*function || code == 0)
        return 1;
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    lib.faults.failNext(function, code);
    return 0;
}

// The data pointer is captured as it is, so what it points to must outlive the pending hook.
int tlsimAfterNext(const char *function, void (*hook)(void *data), void *data)
{
    if (!function || !*function || !hook)
        return 1;
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    lib.faults.afterNext(function, [hook, data] { hook(data); });
    return 0;
}

int tlsimPushError(int code, const char *message, const char *button1, const char *button2)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    // Null texts become empty strings. The queue's own return value is passed on, so it is not a 0
    // or 1 status.
    return lib.queues.pushError(code, message ? message : "", button1 ? button1 : "", button2 ? button2 : "");
}

int tlsimPushMessage(const char *event, const char *message, int kind, bool answerNeeded)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    return lib.queues.pushMessage(event ? event : "", message ? message : "", kind, answerNeeded);
}

int tlsimErrorAnswer(int index)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    return lib.queues.errorAnswer(index);
}

int tlsimMessageAnswer(int index)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    return lib.queues.messageAnswer(index);
}

// The buffer must have room for length bytes; its size cannot be checked here.
int tlsimReadFlash(const char *address, int region, unsigned int flashAddress, unsigned char *buffer,
                   unsigned int length)
{
    if (!buffer)
        return 1;
    return withBoard(address, [&](SimLibrary &, SimBoard &b) {
        return b.store.readFlash(region, flashAddress, buffer, length) ? 0 : 1;
    });
}

int tlsimReadStoredConfig(const char *address, TL_PRINTER_CONFIG *cfg)
{
    if (!cfg)
        return 1;
    return withBoard(address, [&](SimLibrary &, SimBoard &b) { return b.store.readStoredConfig(*cfg) ? 0 : 1; });
}

int tlsimGetLastTask(const char *address, TL_PRINT_TASK *task)
{
    if (!task)
        return 1;
    return withBoard(address, [&](SimLibrary &, SimBoard &b) {
        *task = b.print.lastTask();
        return 0;
    });
}

int tlsimSetMbInfor(const char *address, const TL_MB_INFOR *info)
{
    if (!info)
        return 1;
    return withBoard(address, [&](SimLibrary &, SimBoard &b) {
        b.io.mbInfo = *info;
        return 0;
    });
}

int tlsimSetHbInfor(const char *address, const TL_HB_INFOR *info)
{
    if (!info)
        return 1;
    return withBoard(address, [&](SimLibrary &, SimBoard &b) {
        b.io.hbInfo = *info;
        return 0;
    });
}

int tlsimSetFlashId(const char *address, unsigned int high, unsigned int low)
{
    // Both halves are set under one lock, so no other function here can run between the two
    // writes.
    return withBoard(address, [&](SimLibrary &, SimBoard &b) {
        b.io.flashIdHigh = high;
        b.io.flashIdLow = low;
        return 0;
    });
}

int tlsimSetValue(const char *address, const char *name, double value)
{
    if (!name)
        return 1;
    return withBoard(address, [&](SimLibrary &lib, SimBoard &b) { return lib.setValue(b, name, value) ? 0 : 1; });
}

int tlsimGetValue(const char *address, const char *name, double *value)
{
    if (!name || !value)
        return 1;
    return withBoard(address, [&](SimLibrary &lib, SimBoard &b) { return lib.getValue(b, name, *value) ? 0 : 1; });
}

int tlsimCommandCount(void)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    return int(lib.commands().size());
}

// Copies one recorded command, cut to fit and always terminated. With size 4, "tlCut" becomes
// "tlC" and the result is still 0, so truncation is not reported. The lock is released between
// calls, so an index based on an earlier tlsimCommandCount can be out of range if the list was
// cleared since.
int tlsimCommandAt(int index, char *buffer, int size)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    const auto &list = lib.commands();
    if (index < 0 || index >= int(list.size()) || !buffer || size <= 0)
        return 1;
    const std::string &c = list[std::size_t(index)];
    std::size_t n = std::min(c.size(), std::size_t(size - 1));
    std::memcpy(buffer, c.data(), n);
    buffer[n] = '\0';
    return 0;
}

int tlsimCountCommands(const char *prefix)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    const std::string p = prefix ? prefix : "";
    int n = 0;
    // Compares only the first p.size() characters: "tlC" matches "tlCut", but a command shorter
    // than the prefix never matches. A null or empty prefix counts every command.
    for (const std::string &c : lib.commands())
        if (c.compare(0, p.size(), p) == 0)
            ++n;
    return n;
}

void tlsimClearCommands(void)
{
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    lib.clearCommands();
}

} // extern "C"
