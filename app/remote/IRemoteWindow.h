#pragma once
#include "TlPrnImageInfo.h"

#include <QByteArray>
#include <QString>

// What the UDP command server and the TCP raster server ask of the main
// window. Both servers live on the GUI thread and call these directly while
// they answer a datagram or read a stream. Texts marked 8-bit are in the
// local 8-bit code page (GBK), as the peers send them.
class IRemoteWindow
{
public:
    // --- UDP text commands: jogs and homing (start, or stop a running jog) ---
    virtual bool RipXLeft() = 0;
    virtual bool RipXRight() = 0;
    virtual bool RipXReset() = 0;
    virtual bool RipYFront() = 0;
    virtual bool RipYBack() = 0;
    virtual bool RipYReset() = 0;
    virtual bool RipZUp() = 0;
    virtual bool RipZDown() = 0;
    virtual bool RipZReset() = 0;
    virtual bool RipUFront() = 0;
    virtual bool RipUBack() = 0;

    // --- UDP text commands: print control and status ---
    virtual bool RipClean() = 0;
    virtual bool RipPrintStop() = 0;
    virtual bool RipPrintPause() = 0;
    virtual bool RipPrintContinue() = 0;
    // X position in millimetres, -1 when it cannot be read.
    virtual double getXPos() = 0;
    // Percent; 0 while nothing prints.
    virtual double getPrintProgress() = 0;
    // The device status word, 0x80000000 when the device is not connected.
    virtual unsigned RipPrintState() = 0;
    // bits / word are preset to 0 by the caller and keep it on failure.
    virtual bool RipOutState(unsigned &bits) = 0;
    virtual bool RipInSignal(unsigned &word) = 0;
    virtual bool RipIsOnOff() = 0;
    // The PC's address named by "Get Ip" while the server listens everywhere.
    virtual QString RipGetIp() = 0;
    // The mode of the open message box, 0 when none.
    virtual int dialogOpenMode() = 0;
    virtual bool RipSetOut(int output, int value) = 0;

    // --- UDP text commands that take the text (8-bit) ---
    // answer receives ",RUN=..,POS=.." on success.
    virtual bool RipMotoMoveGet(const QByteArray &text, QByteArray *answer) = 0;
    virtual bool RipMotoMoveSet(const QByteArray &text) = 0;
    virtual bool RipSetPrintFile(const QByteArray &path) = 0;
    virtual bool RipSetPrintStart(const QByteArray &argument) = 0;
    // answer receives the text appended to the command, beginning with ":".
    virtual bool RipTaskCommand(const QByteArray &text, QByteArray *answer) = 0;
    virtual bool RipSetCmdAnalysis(const QByteArray &text) = 0;

    // --- TCP raster jobs ---
    // Print-task rows waiting.
    virtual int RipTaskCount() = 0;
    // Whether a print runs; an end the board reached is booked first.
    virtual bool RipPrintBusy() = 0;
    // Starts the memory print of a stream kept in the file at path.
    virtual bool PrintHeadData(const TL_PRN_IMAGE_INFO &info, const QString &path) = 0;
    // A whole received file to add as a print task.
    virtual bool RipAddPrintFile(const QString &path) = 0;
    // The file of a finished memory print, for its preview.
    virtual bool RipNetworkFileReceived(const QString &path) = 0;
    // Raises an application code (1: a received image holds no ink).
    virtual void postAppCode(unsigned code) = 0;
    // The stream of the memory print kept at path broke off (why says how):
    // the print is stopped, when it is still the one printing, and the
    // operator told.
    virtual void stopMemoryPrint(const QString &path, const QString &why) = 0;

protected:
    ~IRemoteWindow() = default;
};
