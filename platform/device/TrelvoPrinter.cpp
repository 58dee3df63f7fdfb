// The exported tl calls, each a thin layer over the simulated board.
#include "TrelvoPrinter.h"

#include "Gbk.h"
#include "sim/ParamFileSource.h"
#include "sim/SimLibrary.h"
#include "sim/WaveSource.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

using tlsim::SimBoard;
using tlsim::SimLibrary;

namespace {

using Lock = std::lock_guard<std::mutex>;

// Formats into a fixed 512-byte buffer, so the result holds at most 511 characters and longer text
// is cut at the end. The arguments are C varargs: a std::string has to be passed as c_str(), and
// each argument's type has to match its conversion.
std::string fmt(const char *format, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    return buf;
}

// Runs f(lib, board, now, cfg) for the board of handle h, under the library
// lock. Handle 0 or an unknown handle gives 1, a board whose link is down 11;
// outputs are left alone in both cases.
template <class F>
int onBoard(const char *fn, TLHANDLE h, F &&f)
{
    // The lock is held until f has returned. It is a plain std::mutex, so f must work on lib and b
    // directly; calling an exported tl function from inside f would lock the same mutex twice on
    // one thread.
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    // A failure set for this function name comes before the update and the handle lookup, so it is
    // returned even for a handle that is not open, and f does not run.
    if (int code = lib.faults.takeFailure(fn))
        return code;
    // The boards are updated before the lookup and before f runs, so f reads its state after the
    // update and not as the previous call left it.
    lib.updateAll();
    SimBoard *b = lib.boardFor(h);
    if (!b)
        return TL_ERR_NOT_SUPPORTED;
    // The link is checked only after the handle has been found. A board that is open but unplugged
    // therefore gives 11 and not 1, and callers can tell a lost link from a bad handle.
    if (!b->plugged())
        return TL_ERR_CONNECTION;
    return f(lib, *b, lib.now(), lib.config());
}

// A call that tells the board to do something: refused as a whole under the
// "refuse_commands" fault, and recorded for the tests with its result. A
// test's hook for it runs once it has returned, without the library lock.
template <class F>
int command(const char *fn, TLHANDLE h, const std::string &args, F &&f)
{
    // The log entry is written inside the callback. A call that ends earlier in onBoard, through a
    // set failure, an unknown handle or a lost link, leaves no entry, while one refused with
    // TL_ERR_BUSY is logged with that result.
    const int result = onBoard(fn, h, [&](SimLibrary &lib, SimBoard &b, double now, const TL_PRINTER_CONFIG &cfg) {
        int r = lib.faults.on("refuse_commands") ? int(TL_ERR_BUSY) : f(lib, b, now, cfg);
        lib.log(fmt("%s %s -> %d", fn, args.c_str(), r));
        return r;
    });
    // The hook is fetched under a second, short lock and called after that lock is released, so it
    // may itself call tl functions. It is fetched whatever the result was, and it runs before the
    // caller receives that result. Between the two locks another thread can enter the library.
    std::function<void()> after;
    {
        SimLibrary &lib = SimLibrary::instance();
        Lock lock(lib.mutex());
        after = lib.faults.takeAfter(fn);
    }
    if (after)
        after();
    return result;
}

// Library-level calls (no handle).
template <class F>
int onLibrary(const char *fn, F &&f)
{
    // The same sequence as onBoard without the handle lookup and the link check. A callback that
    // needs a board has to find it and test for null and for the link itself, as the serial calls
    // do.
    SimLibrary &lib = SimLibrary::instance();
    Lock lock(lib.mutex());
    if (int code = lib.faults.takeFailure(fn))
        return code;
    lib.updateAll();
    return f(lib);
}

// Copies text as a terminated string into a buffer of size bytes, cutting it if needed: with size
// 4, "Cancel" becomes "Can" and the terminator. A null buffer or a size of 0 or less writes
// nothing, which lets callers pass optional outputs straight through.
void copyOut(char *out, int size, const char *text)
{
    if (!out || size <= 0)
        return;
    std::size_t n = std::min(std::strlen(text), std::size_t(size - 1));
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// Shared body of the calls that move an axis while a key is held: start true begins the motion,
// start false ends it. The log arguments give only start, because the function name already fixes
// the motor and the direction.
int jog(const char *fn, TLHANDLE h, int motor, int direction, bool start, int action)
{
    return command(fn, h, fmt("start=%d", start ? 1 : 0),
                   [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &cfg) {
                       // Only the start is refused while the board is printing. The stop goes
                       // through in any state, so a motion that has begun can still be ended.
                       if (start && b.printBusy())
                           return int(TL_ERR_BUSY);
                       return b.motion.jog(now, cfg, motor, direction, start, action);
                   });
}

// Shared body of the axis resets, with the same rule as jog: a running print blocks the start but
// not the stop. The action number is the one the caller later passes to tlGetActionStop to learn
// when the reset is over.
int resetAxis(const char *fn, TLHANDLE h, int motor, bool start, int action)
{
    return command(fn, h, fmt("start=%d", start ? 1 : 0),
                   [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &cfg) {
                       if (start && b.printBusy())
                           return int(TL_ERR_BUSY);
                       return b.motion.reset(now, cfg, motor, start, action);
                   });
}

// Shared body of the moves by mode and value. A move has no stop form here, so the busy check has
// no exception; tlMotorStop is the call that ends one early.
int axisMove(const char *fn, TLHANDLE h, int motor, int mode, double value)
{
    return command(fn, h, fmt("mode=%d value=%.3f", mode, value),
                   [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &cfg) {
                       if (b.printBusy())
                           return int(TL_ERR_BUSY);
                       // Only an X move is given an action number, so its end can be polled with
                       // TL_ACTION_X_MOVE. The other axes pass -1 in its place.
                       return b.motion.moveAxis(now, cfg, motor, mode, value,
                                                motor == TL_MOTOR_X ? TL_ACTION_X_MOVE : -1);
                   });
}

int axisPosition(const char *fn, TLHANDLE h, int motor, double *out)
{
    // Output pointers are tested before the library is entered. A null one gives TL_ERR_PARAMETER
    // whatever the handle is, and a failure set for this function is not used up by such a call.
    // The other getters keep the same order.
    if (!out)
        return TL_ERR_PARAMETER;
    return onBoard(fn, h, [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
        *out = b.motion.position(now, motor);
        return int(TL_OK);
    });
}

// Serves the main board and the head board alike. third is used for the head board alone, so it
// may be null when head is false, as tlGetMbInfor passes it; the other three are required in both
// cases.
int boardInfo(const char *fn, TLHANDLE h, unsigned int *first, unsigned int *logic, unsigned int *second,
              unsigned int *third, bool head)
{
    if (!first || !logic || !second || (head && !third))
        return TL_ERR_PARAMETER;
    return onBoard(fn, h, [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        if (head) {
            *first = b.io.hbInfo.nHeadType;
            // The four version bytes are copied as they lie in memory, without arithmetic. The
            // caller should read the result back as four bytes, since its value as an integer
            // depends on the byte order of the machine.
            std::memcpy(logic, b.io.hbInfo.logicVersion, 4);
            *second = b.io.hbInfo.nHeadId;
            *third = b.io.hbInfo.nHeadBoard;
        } else {
            *first = b.io.mbInfo.nBoardType;
            std::memcpy(logic, b.io.mbInfo.logicVersion, 4);
            *second = b.io.mbInfo.nBoardId;
        }
        return int(TL_OK);
    });
}

} // namespace

extern "C" {

// ---------------------------------------------------------------- connection

int tlInit(void)
{
    // Needs no setup of its own, because each call reaches the library through
    // SimLibrary::instance(). It can still return a failure set for its name.
    return onLibrary("tlInit", [](SimLibrary &) { return int(TL_OK); });
}

// Opens the boards named in the current configuration and returns the handle of the main one. The
// main board decides the result: if its address is invalid or it is absent the call fails, while
// other boards that cannot be opened are passed over. param and mode are only logged.
int tlOpenAll(TLHANDLE *handle, int param, int mode)
{
    if (!handle)
        return TL_ERR_PARAMETER;
    return onLibrary("tlOpenAll", [&](SimLibrary &lib) {
        if (lib.faults.on("open_fails"))
            return int(TL_ERR_CONNECTION);
        const TL_BOARD_BASE_CFG &base = lib.config().stBoardBaseCfg;
        // The board count is held to 1 through 32, so 0 counts as 1 and 40 as 32. This bounds the
        // index into BoardIp in the code below.
        const int count = int(std::min<uint32_t>(std::max<uint32_t>(base.nBoardCnt, 1), 32));
        // A main board index outside the count falls back to the first board: with 2 boards, index
        // 5 becomes 0.
        const int mainIndex = base.nMainBoardItem < uint32_t(count) ? int(base.nMainBoardItem) : 0;
        auto addressOf = [&](int i) {
            std::string a = trelvo::text::fromField(base.BoardIp[i], sizeof base.BoardIp[i]);
            // Only the first entry has a default address. An empty entry further on stays empty
            // and is left to the address check.
            return (a.empty() && i == 0) ? std::string("0.0.0.0") : a;
        };
        const std::string mainAddress = addressOf(mainIndex);
        if (!SimLibrary::validAddress(mainAddress))
            return int(TL_ERR_PARAMETER);
        // knownHandle has to come first: the stored main handle may have been closed since, and
        // boardFor would then give a null pointer to dereference. On this path the call returns
        // before the loop, so the secondary boards are not opened again and nothing is logged.
        if (lib.knownHandle(lib.mainHandle()) && lib.boardFor(lib.mainHandle())->address() == mainAddress) {
            *handle = lib.mainHandle(); // already open: the same handle again
            return int(TL_OK);
        }
        if (!lib.present(mainAddress))
            return int(TL_ERR_CONNECTION);
        TLHANDLE mainHandle = lib.open(mainAddress);
        // The main handle is recorded before the secondary boards are opened. Calls without a
        // handle, such as the serial ones, work on the library's main board.
        lib.setMainHandle(mainHandle);
        for (int i = 0; i < count; ++i) {
            const std::string a = addressOf(i);
            if (i != mainIndex && SimLibrary::validAddress(a) && lib.present(a))
                lib.open(a);
        }
        lib.log(fmt("tlOpenAll param=%d mode=%d -> 0 handle=%lld", param, mode, mainHandle));
        *handle = mainHandle;
        return int(TL_OK);
    });
}

// Opens one board by address and returns its handle, or 0 on failure. There is no error code to
// read: a null address, the "open_fails" setting and a failure set for this name all look the same
// to the caller. It does not change the main handle, and hands the address to lib.open without the
// validity and presence checks of tlOpenAll.
TLHANDLE tlOpen(int reserved0, const char *address, int reserved1)
{
    (void)reserved0;
    (void)reserved1;
    TLHANDLE h = 0;
    onLibrary("tlOpen", [&](SimLibrary &lib) {
        if (!address || lib.faults.on("open_fails"))
            return int(TL_ERR_CONNECTION);
        // The address is read up to TL_DEVICE_ADDRESS_SIZE bytes at most, so a full field without
        // a terminator is accepted.
        const std::string a(address, strnlen(address, TL_DEVICE_ADDRESS_SIZE));
        h = lib.open(a);
        lib.log(fmt("tlOpen %s -> %lld", a.c_str(), h));
        return int(TL_OK);
    });
    return h;
}

int tlClose(TLHANDLE h)
{
    // Goes through onLibrary, so a board whose link is down can still be closed. A handle that is
    // not open gives TL_ERR_NOT_SUPPORTED, and so does closing the same one twice.
    return onLibrary("tlClose", [&](SimLibrary &lib) {
        return lib.close(h) ? int(TL_OK) : int(TL_ERR_NOT_SUPPORTED);
    });
}

int tlCloseAll(void)
{
    return onLibrary("tlCloseAll", [](SimLibrary &lib) {
        lib.closeAll();
        return int(TL_OK);
    });
}

int tlIsValid(TLHANDLE h, bool *valid)
{
    if (!valid)
        return TL_ERR_PARAMETER;
    // Uses onLibrary and not onBoard, because an unplugged board is an answer here and not an
    // error: it gives TL_OK with valid set to false. Only a handle that is not open gives an
    // error, and valid is then left as it was.
    return onLibrary("tlIsValid", [&](SimLibrary &lib) {
        SimBoard *b = lib.boardFor(h);
        if (!b)
            return int(TL_ERR_NOT_SUPPORTED);
        *valid = b->plugged();
        return int(TL_OK);
    });
}

// Returns the number itself and not a status, so a failure set for this name shows as 0 devices.
int tlGetDeviceCount(void)
{
    int count = 0;
    onLibrary("tlGetDeviceCount", [&](SimLibrary &lib) {
        count = int(lib.devices().size());
        return int(TL_OK);
    });
    return count;
}

int tlGetDevice(int index, TLHANDLE *handle, char *address, int addressSize)
{
    if (!handle || !address)
        return TL_ERR_PARAMETER;
    return onLibrary("tlGetDevice", [&](SimLibrary &lib) {
        // The list is fetched anew on each call and the lock is free between calls. A count taken
        // earlier with tlGetDeviceCount may be out of date by now, so a loop over the devices must
        // be ready for TL_ERR_OUT_OF_BOUNDS.
        const auto list = lib.devices();
        if (index < 0 || index >= int(list.size()))
            return int(TL_ERR_OUT_OF_BOUNDS);
        const std::string &a = list[std::size_t(index)].second;
        // A shortened address would name another board or none, so a buffer that is too small is
        // refused instead of filled in part. The terminator needs room as well: an address of 11
        // characters needs addressSize 12. Both outputs are still untouched at this point.
        if (addressSize <= int(a.size()))
            return int(TL_ERR_OUT_OF_BOUNDS);
        *handle = list[std::size_t(index)].first;
        copyOut(address, addressSize, a.c_str());
        return int(TL_OK);
    });
}

int tlGetCommPort(TLHANDLE h, unsigned char *kind)
{
    if (!kind)
        return TL_ERR_PARAMETER;
    return onBoard("tlGetCommPort", h, [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        *kind = b.io.commPort;
        return int(TL_OK);
    });
}

// ------------------------------------------------------------- configuration

int tlReadCfgPara(TLHANDLE h, TL_PRINTER_CONFIG *cfg)
{
    if (!cfg)
        return TL_ERR_PARAMETER;
    return onLibrary("tlReadCfgPara", [&](SimLibrary &lib) {
        // The configuration belongs to the library and not to one board. Handle 0 is therefore
        // accepted, and an open board with its link down does not prevent reading; only a nonzero
        // handle that is not open is refused.
        if (h != 0 && !lib.knownHandle(h))
            return int(TL_ERR_NOT_SUPPORTED);
        std::memcpy(cfg, &lib.config(), sizeof *cfg);
        return int(TL_OK);
    });
}

// Replaces the library's configuration, which onBoard hands to the later calls. The handle is only
// checked, as in tlReadCfgPara, and mode and flag are only logged.
int tlSaveCfgPara(TLHANDLE h, const TL_PRINTER_CONFIG *cfg, int mode, bool flag)
{
    if (!cfg)
        return TL_ERR_PARAMETER;
    return onLibrary("tlSaveCfgPara", [&](SimLibrary &lib) {
        if (h != 0 && !lib.knownHandle(h))
            return int(TL_ERR_NOT_SUPPORTED);
        // Modes 0 and 1 both make the record current; storing on the board is tlBackupCfgPara's.
        int r = lib.faults.on("config_store_refused") ? int(TL_ERR_BUSY)
                : lib.saveConfig(*cfg)                    ? int(TL_OK)
                                                          : int(TL_ERR_NO_MEMORY);
        lib.log(fmt("tlSaveCfgPara mode=%d flag=%d -> %d", mode, flag ? 1 : 0, r));
        return r;
    });
}

// Writes a configuration to the board's own store: the library's current one when the path is
// null, otherwise one loaded from the file. The file's contents do not become the library's
// current configuration; that takes tlRestoreCfgPara afterwards.
int tlBackupCfgPara(TLHANDLE h, const char *paramFilePath)
{
    const std::string path = paramFilePath ? paramFilePath : "";
    return command("tlBackupCfgPara", h, paramFilePath ? "path=" + path : "current",
                   [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &cfg) {
                       if (!paramFilePath)
                           return b.store.writeStoredConfig(cfg) ? int(TL_OK) : int(TL_ERR_NO_MEMORY);
                       TL_PRINTER_CONFIG fromFile;
                       // The file is loaded before the store is touched, so a load that fails
                       // returns its own code and leaves the stored configuration as it was.
                       int r = tlsim::ParamFileSource::load(path, fromFile);
                       if (r != TL_OK)
                           return r;
                       return b.store.writeStoredConfig(fromFile) ? int(TL_OK) : int(TL_ERR_NO_MEMORY);
                   });
}

int tlRestoreCfgPara(TLHANDLE h, int reserved)
{
    (void)reserved;
    return command("tlRestoreCfgPara", h, "", [&](SimLibrary &lib, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        TL_PRINTER_CONFIG stored;
        // The stored record goes into a local first. A failed read therefore leaves the library's
        // configuration unchanged, and stored is used only after the read has succeeded.
        if (!b.store.readStoredConfig(stored))
            return int(TL_ERR_PARAMETER); // the board holds no configuration
        return lib.saveConfig(stored) ? int(TL_OK) : int(TL_ERR_NO_MEMORY);
    });
}

// ---------------------------------------------------------- flash and actions

int tlSpiFlash(TLHANDLE h, int region, int direction, unsigned char *buffer, unsigned int address,
               unsigned int length)
{
    // This only starts the transfer. Its end is polled with tlGetActionStop and
    // TL_ACTION_SPI_FLASH, its progress with tlGetActionStatus and TL_STATUS_ID_FLASH_PROGRESS.
    // While it runs, tlPrintSendTask is refused.
    return command("tlSpiFlash", h, fmt("region=%d dir=%d address=0x%X length=%u", region, direction, address, length),
                   [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
                       return b.flash.start(now, region, direction, buffer, address, length);
                   });
}

int tlStopSpiFlash(void)
{
    return onLibrary("tlStopSpiFlash", [](SimLibrary &lib) {
        // The call has no handle, so the transfer is aborted on the open boards one after another.
        // An address without a board is skipped.
        for (const auto &[h, address] : lib.devices())
            if (SimBoard *b = lib.board(address))
                b->flash.abort(lib.now());
        lib.log("tlStopSpiFlash");
        return int(TL_OK);
    });
}

// Tells whether an action has ended: finished is 1 when it is not running, which is also the
// answer when it was not started at all. A caller therefore has to start the action first and poll
// afterwards.
int tlGetActionStop(TLHANDLE h, int action, int *finished)
{
    if (!finished)
        return TL_ERR_PARAMETER;
    return onBoard("tlGetActionStop", h, [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        bool running;
        switch (action) {
        case TL_ACTION_SPI_FLASH:
            // A transfer error is returned as the result of the poll and finished stays unchanged.
            // Callers have to look at the return code before they read finished.
            if (int e = b.flash.pollError())
                return e;
            running = b.flash.running();
            break;
        case TL_ACTION_PRINT_STOP: running = b.print.stopRunning(); break;
        case TL_ACTION_CLEAN: running = b.maintenance.cleaning(); break;
        // Action numbers without a case of their own go to the motion unit, among them the jog,
        // reset and X move numbers passed on by the helpers above.
        default: running = b.motion.actionRunning(action); break;
        }
        *finished = running ? 0 : 1;
        return int(TL_OK);
    });
}

// Reads one value, chosen by id, as a double. An unknown id gives TL_ERR_OUT_OF_BOUNDS and leaves
// value alone. TL_STATUS_ID_GEAR_RATE reads the result of the measurement that tlXMotorGearRate
// starts.
int tlGetActionStatus(TLHANDLE h, int id, double *value)
{
    if (!value)
        return TL_ERR_PARAMETER;
    return onBoard("tlGetActionStatus", h, [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
        switch (id) {
        case TL_STATUS_ID_FLASH_PROGRESS:
            // Progress has its own error query, separate from the pollError that tlGetActionStop
            // uses, and it is asked before a progress value is written.
            if (int e = b.flash.progressError())
                return e;
            *value = b.flash.progress(now);
            break;
        case TL_STATUS_ID_CLEAN_STEP: *value = b.maintenance.cleanStep(now); break;
        case TL_STATUS_ID_GEAR_RATE: *value = b.motion.gearRateResult(); break;
        case TL_STATUS_ID_PRINT_END: *value = b.print.lastEnd(); break;
        default: return int(TL_ERR_OUT_OF_BOUNDS);
        }
        return int(TL_OK);
    });
}

// Gives the combined state word of the board. tlCut and TlXYMarginLocate start only when this word
// is 0, and tlPrintSendTask tests its print and cleaning bits.
int tlGetFunctionStatus(TLHANDLE h, unsigned int *status)
{
    if (!status)
        return TL_ERR_PARAMETER;
    return onBoard("tlGetFunctionStatus", h, [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
        *status = b.statusWord(now);
        return int(TL_OK);
    });
}

// ------------------------------------------------------- state, identity, IO

int tlGetBoardRunState(TLHANDLE h, unsigned int *state)
{
    if (!state)
        return TL_ERR_PARAMETER;
    return onBoard("tlGetBoardRunState", h, [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
        *state = b.initialising(now) ? 1u : 0u;
        return int(TL_OK);
    });
}

int tlGetLEDErrorNo(TLHANDLE h, unsigned short *led)
{
    if (!led)
        return TL_ERR_PARAMETER;
    return onBoard("tlGetLEDErrorNo", h, [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        *led = b.io.ledError;
        return int(TL_OK);
    });
}

int tlGetFlashId(TLHANDLE h, unsigned int *high, unsigned int *low)
{
    if (!high || !low)
        return TL_ERR_PARAMETER;
    return onBoard("tlGetFlashId", h, [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        *high = b.io.flashIdHigh;
        *low = b.io.flashIdLow;
        return int(TL_OK);
    });
}

int tlGetMbInfor(TLHANDLE h, unsigned int *boardType, unsigned int *logicVersion, unsigned int *boardId)
{
    return boardInfo("tlGetMbInfor", h, boardType, logicVersion, boardId, nullptr, false);
}

int tlGetHbInfor(TLHANDLE h, unsigned int *headType, unsigned int *logicVersion, unsigned int *headId,
                 unsigned int *headBoard)
{
    return boardInfo("tlGetHbInfor", h, headType, logicVersion, headId, headBoard, true);
}

int tlGetHeadBoard42V(TLHANDLE h, bool *ok)
{
    if (!ok)
        return TL_ERR_PARAMETER;
    return onBoard("tlGetHeadBoard42V", h, [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        *ok = b.io.supply42vOk;
        return int(TL_OK);
    });
}

// Gives a raw sensor code, not degrees. A value in temperatureOverride for the head comes first,
// then the low 16 bits of the configured value, then a default.
int tlGetTemperature(TLHANDLE h, unsigned short head, unsigned short *raw)
{
    if (!raw)
        return TL_ERR_PARAMETER;
    return onBoard("tlGetTemperature", h, [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &cfg) {
        // The head number indexes nHeadTemperature directly, so it has to be below 32 before the
        // lookup.
        if (head >= 32)
            return int(TL_ERR_OUT_OF_BOUNDS);
        auto it = b.io.temperatureOverride.find(head);
        uint16_t code = uint16_t(cfg.stHeadConfig.nHeadTemperature[head] & 0xFFFF);
        // An override is used as it is, even when it is 0; the default replaces only a configured
        // code of 0. The test follows the cut to 16 bits, so a configured 65536 becomes 0 and
        // gives 1230 as well.
        if (it != b.io.temperatureOverride.end())
            code = it->second;
        else if (code == 0)
            code = 1230; // room temperature on the usual tables
        *raw = code;
        return int(TL_OK);
    });
}

int tlMBGetIOState(TLHANDLE h, unsigned char *states)
{
    if (!states)
        return TL_ERR_PARAMETER;
    return onBoard("tlMBGetIOState", h, [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &cfg) {
        // The inputs are worked out for the present time and configuration, while tlHBGetIOState
        // copies a stored array. Neither call takes a buffer size, so the caller has to supply a
        // large enough one.
        b.inputs(now, cfg, states);
        return int(TL_OK);
    });
}

int tlHBGetIOState(TLHANDLE h, unsigned char *states)
{
    if (!states)
        return TL_ERR_PARAMETER;
    return onBoard("tlHBGetIOState", h, [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        // TL_IO_STATE_BYTES are written to states in any case, and the caller's buffer must hold
        // that many.
        std::memcpy(states, b.io.hbInputs.data(), TL_IO_STATE_BYTES);
        return int(TL_OK);
    });
}

int tlGetMB24vOut(TLHANDLE h, unsigned int *bits)
{
    if (!bits)
        return TL_ERR_PARAMETER;
    return onBoard("tlGetMB24vOut", h, [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        *bits = b.io.outputs24v;
        return int(TL_OK);
    });
}

int tlMB24vOut(TLHANDLE h, int output, int on)
{
    return command("tlMB24vOut", h, fmt("output=%d on=%d", output, on),
                   [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
                       // Outputs are numbered from 1. The range is checked before the shift,
                       // because output 0 would shift by -1, which is undefined.
                       if (output < 1 || output > 16)
                           return int(TL_ERR_OUT_OF_BOUNDS);
                       // Output n is bit n-1 of the word that tlGetMB24vOut reads. Output 3 has
                       // bit 4: switching it on turns 0x1 into 0x5, and switching it off gives 0x1
                       // again. The other outputs keep their state.
                       const uint32_t bit = 1u << (output - 1);
                       b.io.outputs24v = on ? (b.io.outputs24v | bit) : (b.io.outputs24v & ~bit);
                       return int(TL_OK);
                   });
}

int tlSetBoardTestEn(TLHANDLE h, bool on)
{
    return command("tlSetBoardTestEn", h, fmt("on=%d", on ? 1 : 0),
                   [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
                       b.io.setTestEnabled(now, on);
                       return int(TL_OK);
                   });
}

// Reads the speed and packet figures of the test that tlSetBoardTestEn switches. All five pointers
// are required, and the three error counts are set to 0.
int tlGetBoardTestState(TLHANDLE h, double *speedMBps, int *packets, int *boardErrors, int *ddrErrors,
                        int *fibreErrors)
{
    if (!speedMBps || !packets || !boardErrors || !ddrErrors || !fibreErrors)
        return TL_ERR_PARAMETER;
    return onBoard("tlGetBoardTestState", h, [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
        b.io.testState(now, *speedMBps, *packets);
        *boardErrors = *ddrErrors = *fibreErrors = 0;
        return int(TL_OK);
    });
}

// ----------------------------------------------------------------- registers

int tlReadUint16(TLHANDLE h, unsigned int address, unsigned short *value)
{
    if (!value)
        return TL_ERR_PARAMETER;
    return onBoard("tlReadUint16", h, [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        if (address > 0xFFFF)
            return int(TL_ERR_OUT_OF_BOUNDS);
        *value = b.readRegister(address);
        return int(TL_OK);
    });
}

int tlWriteUint16(TLHANDLE h, unsigned int address, const unsigned short *value)
{
    if (!value)
        return TL_ERR_PARAMETER;
    // The value is already read here to build the log text, before the library is entered, so the
    // null test has to stay above this line.
    return command("tlWriteUint16", h, fmt("0x%X=0x%04X", address, *value),
                   [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
                       if (address > 0xFFFF)
                           return int(TL_ERR_OUT_OF_BOUNDS);
                       b.writeRegister(address, *value);
                       return int(TL_OK);
                   });
}

int tlReadUint(TLHANDLE h, unsigned int address, unsigned int *value)
{
    if (!value)
        return TL_ERR_PARAMETER;
    return onBoard("tlReadUint", h, [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        // A 32-bit value takes two registers, the low half at address and the high half at address
        // + 1. The last start address is therefore 0xFFFE, while tlReadUint16 accepts 0xFFFF.
        if (address >= 0xFFFF)
            return int(TL_ERR_OUT_OF_BOUNDS);
        *value = uint32_t(b.readRegister(address)) | (uint32_t(b.readRegister(address + 1)) << 16);
        return int(TL_OK);
    });
}

int tlWriteUint(TLHANDLE h, unsigned int address, const unsigned int *value)
{
    if (!value)
        return TL_ERR_PARAMETER;
    return command("tlWriteUint", h, fmt("0x%X=0x%08X", address, *value),
                   [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
                       if (address >= 0xFFFF)
                           return int(TL_ERR_OUT_OF_BOUNDS);
                       // Low half first, matching tlReadUint: 0x12345678 puts 0x5678 at address
                       // and 0x1234 at address + 1. Both writes happen under one lock, so no other
                       // tl call sees half of a new value.
                       b.writeRegister(address, uint16_t(*value & 0xFFFF));
                       b.writeRegister(address + 1, uint16_t(*value >> 16));
                       return int(TL_OK);
                   });
}

// ----------------------------------------------------------------- positions

int tlGetXPos(TLHANDLE h, int *unused, double *xMm)
{
    (void)unused;
    // The second parameter of this call is neither read nor written, so it may be null.
    return axisPosition("tlGetXPos", h, TL_MOTOR_X, xMm);
}

int tlGetYPos(TLHANDLE h, double *yMm) { return axisPosition("tlGetYPos", h, TL_MOTOR_Y, yMm); }
int tlGetZPos(TLHANDLE h, double *zMm) { return axisPosition("tlGetZPos", h, TL_MOTOR_Z, zMm); }
// The U calls and the MZ jog calls both work on TL_MOTOR_Y2, so they move and report the same
// axis.
int tlGetUPos(TLHANDLE h, double *uMm) { return axisPosition("tlGetUPos", h, TL_MOTOR_Y2, uMm); }

// -------------------------------------------------------------------- motors

int tlMotorMove(TLHANDLE h, int motor, int direction, double speed, double acc, int pulses)
{
    // Moves a motor by a number of pulses with the given direction, speed and acceleration, where
    // axisMove takes a mode and a value. The motor number is left to the motion unit to judge;
    // only a running print is refused here.
    return command("tlMotorMove", h,
                   fmt("motor=%d dir=%d speed=%.1f acc=%.1f pulses=%d", motor, direction, speed, acc, pulses),
                   [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &cfg) {
                       if (b.printBusy())
                           return int(TL_ERR_BUSY);
                       return b.motion.movePulses(now, cfg, motor, direction, speed, acc, pulses,
                                                  motor == TL_MOTOR_X ? TL_ACTION_X_MOVE : -1);
                   });
}

int tlMotorXMoveTest(TLHANDLE h, int motor, int direction, double speed, double acc, int pulses)
{
    return command("tlMotorXMoveTest", h,
                   fmt("motor=%d dir=%d speed=%.1f acc=%.1f pulses=%d", motor, direction, speed, acc, pulses),
                   [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &cfg) {
                       // The motor is checked before the busy state, so a motor other than X gives
                       // TL_ERR_OUT_OF_BOUNDS even during a print.
                       if (motor != TL_MOTOR_X)
                           return int(TL_ERR_OUT_OF_BOUNDS);
                       if (b.printBusy())
                           return int(TL_ERR_BUSY);
                       return b.motion.movePulses(now, cfg, motor, direction, speed, acc, pulses, TL_ACTION_X_MOVE);
                   });
}

int tlMotorStop(TLHANDLE h, int motor)
{
    return command("tlMotorStop", h, fmt("motor=%d", motor),
                   [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
                       // There is no busy check here, so a motor can be stopped during a print as
                       // well.
                       return b.motion.stop(now, motor);
                   });
}

int tlGetMotorState(TLHANDLE h, int motor, unsigned char *state)
{
    if (!state)
        return TL_ERR_PARAMETER;
    return onBoard("tlGetMotorState", h, [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        // The number comes from the caller and is checked before the state is looked up. After
        // that TL_MOTOR_STATE_BYTES are written to state, which must have room for them.
        if (!tlsim::MotionUnit::isMotor(motor))
            return int(TL_ERR_OUT_OF_BOUNDS);
        const TL_MOTOR_STATE st = b.motion.state(motor);
        std::memcpy(state, &st, TL_MOTOR_STATE_BYTES);
        return int(TL_OK);
    });
}

int tlXMotorMove(TLHANDLE h, int mode, double value) { return axisMove("tlXMotorMove", h, TL_MOTOR_X, mode, value); }
int tlYMotorMove(TLHANDLE h, int mode, double value) { return axisMove("tlYMotorMove", h, TL_MOTOR_Y, mode, value); }
int tlZMotorMove(TLHANDLE h, int mode, double value) { return axisMove("tlZMotorMove", h, TL_MOTOR_Z, mode, value); }
int tlUMotorMove(TLHANDLE h, int mode, double value) { return axisMove("tlUMotorMove", h, TL_MOTOR_Y2, mode, value); }

int tlXMotorMoveToLeft(TLHANDLE h, bool start)
{
    // In the jog calls left, head and up run towards the end of the axis, and right, back and down
    // towards the origin. Each direction has its own action number, so start and stop of one key
    // have to use the same function.
    return jog("tlXMotorMoveToLeft", h, TL_MOTOR_X, TL_DIR_TO_END, start, TL_ACTION_X_LEFT);
}
int tlXMotorMoveToRight(TLHANDLE h, bool start)
{
    return jog("tlXMotorMoveToRight", h, TL_MOTOR_X, TL_DIR_TO_ORIGIN, start, TL_ACTION_X_RIGHT);
}
int tlYMotorMoveToHead(TLHANDLE h, bool start)
{
    return jog("tlYMotorMoveToHead", h, TL_MOTOR_Y, TL_DIR_TO_END, start, TL_ACTION_Y_TO_HEAD);
}
int tlYMotorMoveToBack(TLHANDLE h, bool start)
{
    return jog("tlYMotorMoveToBack", h, TL_MOTOR_Y, TL_DIR_TO_ORIGIN, start, TL_ACTION_Y_BACK);
}
int tlZMotorMoveToUp(TLHANDLE h, bool start)
{
    return jog("tlZMotorMoveToUp", h, TL_MOTOR_Z, TL_DIR_TO_END, start, TL_ACTION_Z_UP);
}
int tlZMotorMoveToDown(TLHANDLE h, bool start)
{
    return jog("tlZMotorMoveToDown", h, TL_MOTOR_Z, TL_DIR_TO_ORIGIN, start, TL_ACTION_Z_DOWN);
}
int tlMZMotorMoveToUp(TLHANDLE h, bool start)
{
    return jog("tlMZMotorMoveToUp", h, TL_MOTOR_Y2, TL_DIR_TO_END, start, TL_ACTION_MZ_UP);
}
int tlMZMotorMoveToDown(TLHANDLE h, bool start)
{
    return jog("tlMZMotorMoveToDown", h, TL_MOTOR_Y2, TL_DIR_TO_ORIGIN, start, TL_ACTION_MZ_DOWN);
}

// The X reset shares TL_ACTION_X_MOVE with the ordinary X moves, while Y and Z have reset numbers
// of their own. A poll for the end of an X reset therefore has to ask for TL_ACTION_X_MOVE.
int tlXMotorReset(TLHANDLE h, bool start) { return resetAxis("tlXMotorReset", h, TL_MOTOR_X, start, TL_ACTION_X_MOVE); }
int tlYMotorReset(TLHANDLE h, bool start) { return resetAxis("tlYMotorReset", h, TL_MOTOR_Y, start, TL_ACTION_Y_RESET); }
int tlZMotorReset(TLHANDLE h, bool start) { return resetAxis("tlZMotorReset", h, TL_MOTOR_Z, start, TL_ACTION_Z_RESET); }

int tlXMotorGearRate(TLHANDLE h, double distance)
{
    return command("tlXMotorGearRate", h, fmt("distance=%.1f", distance),
                   [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &cfg) {
                       if (b.printBusy())
                           return int(TL_ERR_BUSY);
                       return b.motion.gearRate(now, cfg, distance);
                   });
}

int tlSetXMotoCodeGear(TLHANDLE h, double rate)
{
    return command("tlSetXMotoCodeGear", h, fmt("rate=%.4f", rate),
                   [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
                       // isfinite is needed beside the comparison: NaN <= 0 is false, so NaN would
                       // pass the second test alone, and so would positive infinity.
                       if (!std::isfinite(rate) || rate <= 0)
                           return int(TL_ERR_OUT_OF_BOUNDS);
                       b.io.xCodeGear = rate;
                       return int(TL_OK);
                   });
}

// --------------------------------------------------------------- maintenance

int tlCleanStart(TLHANDLE h, int heads)
{
    return command("tlCleanStart", h, fmt("heads=%d", heads),
                   [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &cfg) {
                       if (b.printBusy())
                           return int(TL_ERR_BUSY);
                       // The configured head count goes along with the caller's heads value for
                       // the maintenance unit to use. This only starts the cleaning;
                       // TL_ACTION_CLEAN and TL_STATUS_ID_CLEAN_STEP follow it.
                       return b.maintenance.startClean(now, heads, cfg.stHeadConfig.nHeadCount);
                   });
}

int tlCleanStop(TLHANDLE h)
{
    return command("tlCleanStop", h, "", [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
        return b.maintenance.stopClean(now);
    });
}

// Switches the spraying of the heads, whose state tlGetFlashEnable reads back. It has nothing to
// do with the flash memory that tlSpiFlash reads and writes.
int tlFlash(TLHANDLE h, bool on, unsigned int freq)
{
    return command("tlFlash", h, fmt("on=%d freq=%u", on ? 1 : 0, freq),
                   [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
                       return b.maintenance.setSpraying(on, freq);
                   });
}

int tlGetFlashEnable(TLHANDLE h, bool *on)
{
    if (!on)
        return TL_ERR_PARAMETER;
    return onBoard("tlGetFlashEnable", h, [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        *on = b.maintenance.spraying();
        return int(TL_OK);
    });
}

int tlAddInkStart(TLHANDLE h, int channel)
{
    return command("tlAddInkStart", h, fmt("channel=%d", channel),
                   [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
                       return b.maintenance.startAddInk(channel);
                   });
}

int tlAddInkStop(TLHANDLE h)
{
    return command("tlAddInkStop", h, "", [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        return b.maintenance.stopAddInk();
    });
}

int tlZAltimetry(TLHANDLE h, bool start)
{
    return command("tlZAltimetry", h, fmt("start=%d", start ? 1 : 0),
                   [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &cfg) {
                       // As with the jog calls, only the start is refused during a print, so a
                       // measurement can be stopped in any state.
                       if (start && b.printBusy())
                           return int(TL_ERR_BUSY);
                       return b.motion.altimetry(now, cfg, start);
                   });
}

int tlCut(TLHANDLE h)
{
    return command("tlCut", h, "", [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
        // Stricter than the printBusy test of the motion calls: a single bit set in the status
        // word, whatever its meaning, refuses the cut. TlXYMarginLocate applies the same rule.
        if (b.statusWord(now) != 0)
            return int(TL_ERR_BUSY);
        return b.maintenance.startCut(now);
    });
}

int TlXYMarginLocate(TLHANDLE h)
{
    return command("TlXYMarginLocate", h, "", [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
        if (b.statusWord(now) != 0)
            return int(TL_ERR_BUSY);
        return b.maintenance.startLocate(now);
    });
}

// ------------------------------------------------------------------ printing

int tlPrintSendTask(TLHANDLE h, const TL_PRINT_TASK *task, const TL_PRINT_TASK *second)
{
    (void)second;
    if (!task)
        return TL_ERR_PARAMETER;
    // The name is read with the size of its field as the limit, as the configured addresses are.
    // It serves the log text only; the engine is given the whole task.
    const std::string name = trelvo::text::fromField(task->cImageFileName, sizeof task->cImageFileName);
    // A task with its code on names the code image it hands over (address
    // and size; the record never follows it).
    const EncodeInof &code = task->stEncodeInof;
    const std::string codeText = code.isFlg ? fmt(" code=%dx%d image=%llx bytes=%u", code.nPixelWidth, code.nPixelHeight,
                                                  static_cast<unsigned long long>(code.pDataValue), code.nDataSize)
                                            : std::string();
    return command("tlPrintSendTask", h, fmt("file=%s type=%u", name.c_str(), task->ptdPrintType) + codeText,
                   [&](SimLibrary &lib, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
                       // A task is refused while a print or cleaning bit is set or a flash
                       // transfer runs. Other bits of the status word do not refuse it here, which
                       // makes the test looser than the one in tlCut.
                       if ((b.statusWord(now) & (TL_FS_PRINT_FAMILY | TL_FS_CLEANING)) || b.flash.running())
                           return int(TL_ERR_BUSY);
                       return b.print.send(now, *task, lib.programDir());
                   });
}

int tlPrintPause(TLHANDLE h)
{
    return command("tlPrintPause", h, "", [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
        return b.print.pause(now);
    });
}

int tlPrintContinue(TLHANDLE h)
{
    return command("tlPrintContinue", h, "", [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
        return b.print.resume(now);
    });
}

int tlPrintStop(TLHANDLE h)
{
    return command("tlPrintStop", h, "", [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
        return b.print.stop(now);
    });
}

// Each output is optional here, unlike in the other getters, so a caller may pass null for the
// figures it does not need.
int tlGetPrintImageStatus(TLHANDLE h, int *unused, double *progress, int *pagesDone, float *yPagesDone,
                          double *areaPerHour, double *lengthMm)
{
    return onBoard("tlGetPrintImageStatus", h, [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
        // The progress is taken once as a whole, so the figures handed out belong to the same
        // moment.
        const tlsim::PrintEngine::Progress p = b.print.progress();
        if (unused)
            *unused = 0;
        if (progress)
            *progress = p.percent;
        if (pagesDone)
            *pagesDone = p.pages;
        if (yPagesDone)
            *yPagesDone = p.yPages;
        if (areaPerHour)
            *areaPerHour = p.areaPerHour;
        if (lengthMm)
            *lengthMm = p.lengthMm;
        return int(TL_OK);
    });
}

int tlSetPrnImageData(TLHANDLE h, const unsigned char *row, int rowIndex, int rowLength)
{
    // Rows go through onBoard and not command, so they are not logged, not refused by
    // "refuse_commands" and have no hook. The row pointer, index and length are passed on
    // unchecked, and the result is that of addRow.
    return onBoard("tlSetPrnImageData", h, [&](SimLibrary &, SimBoard &b, double now, const TL_PRINTER_CONFIG &) {
        return b.print.addRow(now, row, rowIndex, rowLength);
    });
}

// ----------------------------------------------------------------- waveforms

int tlLoadWaveFromFile(TLHANDLE h, unsigned char *image, int size)
{
    if (!image)
        return TL_ERR_PARAMETER;
    return command("tlLoadWaveFromFile", h, fmt("size=%d", size),
                   [&](SimLibrary &lib, SimBoard &, double, const TL_PRINTER_CONFIG &cfg) {
                       // buildImage is not told the size of the buffer, so it is checked here. The
                       // image comes from the program directory and the configuration; the board
                       // is not used, yet the handle must still belong to one that is plugged in.
                       if (size < tlsim::WaveSource::kImageSize)
                           return int(TL_ERR_OUT_OF_BOUNDS);
                       return tlsim::WaveSource::buildImage(lib.programDir(), cfg, image);
                   });
}

int tlLoadWaveParamToBuff(unsigned char *buffer, int size)
{
    if (!buffer)
        return TL_ERR_PARAMETER;
    return onLibrary("tlLoadWaveParamToBuff", [&](SimLibrary &lib) {
        // The same size rule as for the wave image. This call has no handle and works from the
        // library's configuration, so it needs no open board.
        if (size < tlsim::WaveSource::kParamSize)
            return int(TL_ERR_OUT_OF_BOUNDS);
        tlsim::WaveSource::writeParams(lib.config(), buffer);
        return int(TL_OK);
    });
}

int tlSetWave(TLHANDLE h, float voltage)
{
    return command("tlSetWave", h, fmt("voltage=%.2f", voltage),
                   [&](SimLibrary &, SimBoard &b, double, const TL_PRINTER_CONFIG &) {
                       // The limits are 6.4 either way with a margin of 0.0001 for float rounding:
                       // 6.40005 is accepted and stored unchanged, 6.41 is refused. NaN is false
                       // in both comparisons, so isfinite has to catch it.
                       if (!std::isfinite(voltage) || voltage < -6.4f - 1e-4f || voltage > 6.4f + 1e-4f)
                           return int(TL_ERR_OUT_OF_BOUNDS);
                       b.io.waveVoltage = voltage;
                       return int(TL_OK);
                   });
}

// -------------------------------------------------------------------- queues

int tlGetErrorInfo(int *index, char *msg, int msgSize, char *btn1, int btn1Size, char *btn2, int btn2Size,
                   int *kind, int *code, int *flag)
{
    // Only index, msg and code are required. The button texts, kind and flag may be null and are
    // then skipped.
    if (!index || !msg || msgSize <= 0 || !code)
        return TL_ERR_PARAMETER;
    return onLibrary("tlGetErrorInfo", [&](SimLibrary &lib) {
        TL_ERROR_INFO e;
        // An empty queue gives TL_ERR_NOT_SUPPORTED, the normal end of a polling loop and not a
        // failure. The index handed out with an entry is the one to give to tlSetErrorInfoVaule.
        if (!lib.queues.takeError(e))
            return int(TL_ERR_NOT_SUPPORTED); // nothing pending
        *index = e.nIndex;
        copyOut(msg, msgSize, e.szMsg);
        copyOut(btn1, btn1Size, e.szBtn1);
        copyOut(btn2, btn2Size, e.szBtn2);
        if (kind)
            *kind = e.nKind;
        *code = e.nCode;
        if (flag)
            *flag = e.nFlag;
        return int(TL_OK);
    });
}

int tlSetErrorInfoVaule(int index, int answer)
{
    return onLibrary("tlSetErrorInfoVaule", [&](SimLibrary &lib) {
        if (answer != TL_ERROR_ANSWER_CANCEL && answer != TL_ERROR_ANSWER_CONTINUE)
            return int(TL_ERR_OUT_OF_BOUNDS);
        // This has to be read before answerError records the new answer; afterwards a first answer
        // could not be told from a repeated one, and a second cancel could stop a print started in
        // the meantime.
        const bool first = lib.queues.errorAnswer(index) == 0;
        int r = lib.queues.answerError(index, answer);
        lib.log(fmt("tlSetErrorInfoVaule index=%d answer=%d -> %d", index, answer, r));
        // Cancel ends the print the error interrupted; a repeated answer changes nothing.
        if (r == TL_OK && first && answer == TL_ERROR_ANSWER_CANCEL)
            if (SimBoard *b = lib.mainBoard())
                b->print.stop(lib.now());
        return r;
    });
}

int tlGetTryInfo(int *index, char *event, int eventSize, char *msg, int msgSize, int *kind, int *answerNeeded,
                 SYSTEMTIME *time)
{
    if (!index || !event || eventSize <= 0 || !msg || msgSize <= 0)
        return TL_ERR_PARAMETER;
    return onLibrary("tlGetTryInfo", [&](SimLibrary &lib) {
        TL_TRY_INFO m;
        // Works like tlGetErrorInfo on the message queue, and tlSetTryInfoVaule takes the index
        // back with the answer. kind, answerNeeded and time are optional.
        if (!lib.queues.takeMessage(m))
            return int(TL_ERR_NOT_SUPPORTED); // queue empty
        *index = m.nIndex;
        copyOut(event, eventSize, m.szEvent);
        copyOut(msg, msgSize, m.szMsg);
        if (kind)
            *kind = m.nKind;
        if (answerNeeded)
            *answerNeeded = m.nAnswerNeeded;
        if (time)
            *time = m.stTime;
        return int(TL_OK);
    });
}

int tlSetTryInfoVaule(int index, int answer)
{
    return onLibrary("tlSetTryInfoVaule", [&](SimLibrary &lib) {
        if (answer != TL_TRY_ANSWER_YES && answer != TL_TRY_ANSWER_NO)
            return int(TL_ERR_OUT_OF_BOUNDS);
        // Here the answer is only passed to the queue and logged. Unlike a cancelled error, a "no"
        // does not stop the print from this function.
        int r = lib.queues.answerMessage(index, answer);
        lib.log(fmt("tlSetTryInfoVaule index=%d answer=%d -> %d", index, answer, r));
        return r;
    });
}

// --------------------------------------------------------------- serial line

int tlBoardUartTxData(const unsigned char *data, int length)
{
    return onLibrary("tlBoardUartTxData", [&](SimLibrary &lib) {
        SimBoard *b = lib.mainBoard();
        // onLibrary does not look at a board, so the missing main board and the lost link are
        // tested here. Both give TL_ERR_CONNECTION.
        if (!b || !b->plugged())
            return int(TL_ERR_CONNECTION);
        // The X position at the time of sending goes along with the data. The pointer and the
        // length are not checked in this layer, and the return value is that of uartSend.
        return b->io.uartSend(data, length, b->motion.position(lib.now(), TL_MOTOR_X));
    });
}

int tlBoardUartRxData(unsigned char *buffer, int length)
{
    return onLibrary("tlBoardUartRxData", [&](SimLibrary &lib) {
        SimBoard *b = lib.mainBoard();
        if (!b || !b->plugged())
            return int(TL_ERR_CONNECTION);
        // Reads from the same main board that tlBoardUartTxData sends to, and the return value is
        // that of uartReceive.
        return b->io.uartReceive(buffer, length);
    });
}

} // extern "C"
