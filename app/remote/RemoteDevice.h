#pragma once
#include "TrelvoPrinter.h"

#include <QByteArray>
#include <QString>

// What remote commands read from the device and ask of it over one handle,
// for every channel alike. Library results are 0 for success; values a call
// fills start at 0, so a failed call reports zeros.
class RemoteDevice
{
public:
    explicit RemoteDevice(TLHANDLE handle)
        : m_handle(handle)
    {
    }

    static constexpr unsigned kNotConnected = 0x80000000;
    // Status bits the commands test.
    static constexpr unsigned kPrinting = 0x80000;
    static constexpr unsigned kPaused = 0x200000;
    static constexpr unsigned kPrintingOrPaused = 0x280000;
    static constexpr unsigned kPrintInProgress = 0x380000;

    bool isValid() const;
    // The function-status word; *ok tells whether the call succeeded.
    unsigned functionStatus(bool *ok = nullptr) const;
    // The status word, kNotConnected while the device is not connected.
    unsigned printState() const;
    // The print progress while printing or paused, else 0.
    double printProgress() const;

    // The position of axis 'X', 'Y', 'Z' or 'U'; false for another letter or
    // a failed call.
    bool position(char axis, double *value) const;
    // Moves motor "X", "Y", "Z" or "U" (exact) by mode 0..3; the library's
    // result, -2 for any other motor name or mode (nothing is sent then).
    int moveAxis(const QString &motor, int mode, double distance) const;
    bool boardId(unsigned *high, unsigned *low) const;

    struct PrintImage
    {
        bool ok = false;
        double progress = 0;
        int page = 0;
        float yPage = 0;
        double areaPerHour = 0;
        double length = 0;
    };
    PrintImage printImage() const;

    // Starts a cleaning of all heads while the device is idle ("device
    // disconnected!", "device is in action!" logged otherwise).
    bool clean() const;
    // Starts the Z height measurement, or stops it while it runs.
    bool altimetry() const;
    bool outState(unsigned *bits) const;
    // Main-board inputs 0..10 as bits 0..10, register 4498's low byte as
    // bits 11..18, register 4496 from bit 19 on.
    bool inSignal(unsigned *word) const;
    bool setOut(int output, int value) const;

    // "Get MOTO X": ",RUN=<0|1>,POS=<position>" for the axis named by the
    // text's last character (upper case only).
    bool motoGet(const QByteArray &text, QByteArray *answer) const;
    // "Set MOTO=X,MODE=1,DISTANCE=20.5": false for an axis other than X, Y, Z, U.
    bool motoSet(const QByteArray &text) const;

    TLHANDLE handle() const { return m_handle; }

private:
    TLHANDLE m_handle;
};
