#pragma once
// Test control of the simulated board behind libTrelvoPrinter. For tests only:
// the program never includes this header. Every call is thread-safe.
//
// "address" names a board ("0.0.0.0" for USB, or an IPv4 address); a null or
// empty address means the main board opened by tlOpenAll, or "0.0.0.0" when
// none is open. Functions returning int give 0 for success, non-zero when the
// board, name or argument is not known.

#include "TrelvoPrinter.h"

extern "C" {

// Drops all in-memory state, as a restart of the process would: open
// devices, handles, queues, fault modes, the command record; the clock runs
// at speed 1 again. What is stored in the state folder stays.
TL_API void tlsimReset(void);
// Uses another state folder (and resets). Without it the folder is
// $TRELVO_BOARD_DIR, else "BoardSim" in the program folder.
TL_API int tlsimSetStateDir(const char *dir);
TL_API int tlsimGetStateDir(char *buffer, int size);
// The program folder where relative task and waveform paths are found and
// file prints are noted. Without it: $TRELVO_PROGRAM_DIR, else the library's
// own folder.
TL_API int tlsimSetProgramDir(const char *dir);

// The board clock: scale 0 freezes it, 1000 makes a second pass in a millisecond.
TL_API void tlsimSetTimeScale(double scale);
TL_API void tlsimAdvanceTime(double ms);
TL_API double tlsimNowMs(void);

// Unplugs (link lost: tlIsValid false, device calls fail with 11) or replugs a board.
TL_API int tlsimSetPlugged(const char *address, bool plugged);
// Named fault modes, listed in platform/device/README.md.
TL_API int tlsimSetFault(const char *name, bool on);
// The next call of the named tl function returns code and does nothing else.
TL_API int tlsimFailNext(const char *function, int code);
// Once the next call of the named tl command (a call that tells a board to
// do something) has returned, hook(data) runs on the calling thread, with no
// lock of the library held: what another thread does between that call and
// its caller's next step.
TL_API int tlsimAfterNext(const char *function, void (*hook)(void *data), void *data);

// Queues: raise a device error or a message; read back the answers (0 = none yet).
TL_API int tlsimPushError(int code, const char *message, const char *button1, const char *button2);
TL_API int tlsimPushMessage(const char *event, const char *message, int kind, bool answerNeeded);
TL_API int tlsimErrorAnswer(int index);
TL_API int tlsimMessageAnswer(int index);

// What the board holds.
TL_API int tlsimReadFlash(const char *address, int region, unsigned int flashAddress, unsigned char *buffer,
                          unsigned int length);
TL_API int tlsimReadStoredConfig(const char *address, TL_PRINTER_CONFIG *cfg);
TL_API int tlsimGetLastTask(const char *address, TL_PRINT_TASK *task);
TL_API int tlsimSetMbInfor(const char *address, const TL_MB_INFOR *info);
TL_API int tlsimSetHbInfor(const char *address, const TL_HB_INFOR *info);
TL_API int tlsimSetFlashId(const char *address, unsigned int high, unsigned int low);

// Named values of a board. Settable: "led_error", "supply_42v_ok", "comm_port",
// "scanner_base_mm", "scanner_baud" (0 = any), "altimetry_height_mm",
// "print_rows_per_ms", "mb_input.<k>", "hb_input.<k>", "temperature.<head>".
// Readable: "wave_voltage", "x_code_gear", "print_rows_received", "clean_heads",
// "ink_channel", "spray_frequency", "outputs_24v".
TL_API int tlsimSetValue(const char *address, const char *name, double value);
TL_API int tlsimGetValue(const char *address, const char *name, double *value);

// The commands the boards received, oldest first: "<call> <arguments> -> <result>".
TL_API int tlsimCommandCount(void);
TL_API int tlsimCommandAt(int index, char *buffer, int size);
// How many recorded commands begin with prefix.
TL_API int tlsimCountCommands(const char *prefix);
TL_API void tlsimClearCommands(void);

} // extern "C"
