#pragma once
// Job receiver: PRN raster streams over TCP and text commands over UDP, handed
// to callbacks that the host registers. Register the callbacks, set the bind
// address (and, if wanted, ports, allowed peers, the print-file folder and
// limits), then call RR_Start. Callbacks run on the receiver's threads.

#define RASTERINBOX_API __attribute__((visibility("default")))

typedef bool (*RipNotifyFun)();
// header: the whole received PRN header, its 4-byte signature first.
typedef bool (*RipHeaderFun)(const void *header);
// One row holding all its planes; index counts from 0; bytes = planes x bytes per line.
typedef bool (*RipDataFun)(const char *row, unsigned index, unsigned bytes);
typedef bool (*RipTextFun)(const char *text);
// reply: zero-filled 128 bytes; the host writes at most 127 characters.
typedef bool (*RipQueryFun)(const char *command, char *reply);
typedef bool (*RipIoFun)(int port, unsigned &value);
typedef unsigned (*RipCodeFun)();
typedef double (*RipValueFun)();

// Limits of the receiver; a zero field keeps the default.
struct RipLimits
{
    unsigned maxConnections; // raster connections at once (default 4)
    unsigned headerIdleMs;   // silence before a connection without a job is closed (60000)
    unsigned jobPauseMs;     // silence during a job before the job is paused (2000000)
    unsigned jobIdleCloseMs; // silence during a job before the connection is closed (3600000)
    unsigned maxRowBytes;    // largest row (planes x bytes per line) accepted (64 MiB)
};

RASTERINBOX_API bool RR_SetPrintStartFun(RipHeaderFun fun);
RASTERINBOX_API bool RR_SetPrintStopFun(RipNotifyFun fun);
RASTERINBOX_API bool RR_SetPrintPauseFun(RipNotifyFun fun);
RASTERINBOX_API bool RR_SetPrintContinueFun(RipNotifyFun fun);
RASTERINBOX_API bool RR_SetPrintDataFun(RipDataFun fun);
RASTERINBOX_API bool RR_SetPrintFile(RipTextFun fun);
RASTERINBOX_API bool RR_SetPrintState(RipCodeFun fun);
RASTERINBOX_API bool RR_SetErrorCodeFun(RipCodeFun fun);
RASTERINBOX_API bool RR_SetClean(RipNotifyFun fun);
RASTERINBOX_API bool RR_SetXLeft(RipNotifyFun fun);
RASTERINBOX_API bool RR_SetXRight(RipNotifyFun fun);
RASTERINBOX_API bool RR_SetYFront(RipNotifyFun fun);
RASTERINBOX_API bool RR_SetYBack(RipNotifyFun fun);
RASTERINBOX_API bool RR_SetZUp(RipNotifyFun fun);
RASTERINBOX_API bool RR_SetZDown(RipNotifyFun fun);
RASTERINBOX_API bool RR_SetUFront(RipNotifyFun fun);
RASTERINBOX_API bool RR_SetUBack(RipNotifyFun fun);
RASTERINBOX_API bool RR_SetXReset(RipNotifyFun fun);
RASTERINBOX_API bool RR_SetYReset(RipNotifyFun fun);
RASTERINBOX_API bool RR_SetZReset(RipNotifyFun fun);
RASTERINBOX_API bool RR_ConnectState(RipNotifyFun fun);
RASTERINBOX_API bool RR_GetXRasterPos(RipValueFun fun);
RASTERINBOX_API bool RR_SetPrintProgress(RipValueFun fun);
RASTERINBOX_API bool RR_SetPrintPara(RipTextFun fun);
RASTERINBOX_API bool RR_SetRipPara(RipTextFun fun);
RASTERINBOX_API bool RR_SetCmdPrintStartFun(RipTextFun fun);
RASTERINBOX_API bool RR_SetCmdAnalysisFun(RipTextFun fun);
RASTERINBOX_API bool RR_SetMotoMoveFun(RipTextFun fun);
RASTERINBOX_API bool RR_SetMotoPosFun(RipTextFun fun);
RASTERINBOX_API bool RR_SetMotoStateFun(RipQueryFun fun);
RASTERINBOX_API bool RR_SetTaskStateFun(RipQueryFun fun);
RASTERINBOX_API bool RR_SetIOInFun(RipIoFun fun);
RASTERINBOX_API bool RR_SetIOOutFun(RipIoFun fun);
RASTERINBOX_API bool RR_SetIOInSignalFun(RipIoFun fun);

// (Re)starts both servers; false when a side could not start (the other side
// runs all the same), and false from within a callback.
RASTERINBOX_API bool RR_Start();
// Stops both servers and ends every connection. Called from within a
// callback it returns at once, and the servers end once the callback returns.
RASTERINBOX_API bool RR_Stop();
// The raster port for the next start (default 9100; 0 lets the system pick).
RASTERINBOX_API bool RR_SetTcpPort(unsigned port);
// The port the raster side listens on, or the stored port while it is stopped.
RASTERINBOX_API unsigned RR_GetTcpPort();
// The command port for the next start (default 8999; 0 lets the system pick).
RASTERINBOX_API bool RR_SetUdpPort(unsigned port);
RASTERINBOX_API unsigned RR_GetUdpPort();

// The local IPv4 address both servers bind to at the next start (default
// "127.0.0.1"); "0.0.0.0" serves every address and is needed for discovery by
// broadcast. False for a text that is no IPv4 address.
RASTERINBOX_API bool RR_SetBindAddress(const char *address);
// Comma-separated IPv4 addresses of the peers that are served; null or empty
// serves every peer. False (and the list unchanged) when an entry is no address.
RASTERINBOX_API bool RR_SetAllowedPeers(const char *addresses);
// The folder inside which "SetPrintFile" paths must lie; without it every
// such command is refused. False when the folder does not exist.
RASTERINBOX_API bool RR_SetPrintFileFolder(const char *folder);
RASTERINBOX_API bool RR_SetLimits(const RipLimits *limits);
// Receives one line per refused peer or connection; without it the lines go
// to standard error.
RASTERINBOX_API bool RR_SetLogFun(RipTextFun fun);
