#pragma once
#include "DeviceWait.h"
#include "SketchProfile.h"
#include "TrelvoPrinter.h"

#include <QObject>
#include <QTimer>

#include <memory>

// The sketch tool: the distance scanner on the carriage measures the outline
// of a round object lying along X. The carriage goes to the start, takes a
// reading there and after every step up to the end, and the outline is
// written to "sketch.dat" (and the readings to "origin.txt") in the program
// folder. Runs on the GUI thread; a measurement waits on it (the waits come
// from outside, so tests move the board's clock instead).
class SketchTools : public QObject
{
    Q_OBJECT
public:
    explicit SketchTools(QObject *parent = nullptr);
    ~SketchTools() override;

    // Forgets the last scan (the timers are left alone).
    void clearScan();
    void setDeviceHandle(TLHANDLE handle) { m_handle = handle; }
    void setScanStep(unsigned mm) { m_step = mm; }
    void setDiameter(double mm) { m_diameter = mm; }
    void setStartPos(double mm) { m_start = mm; }
    void setEndPos(double mm) { m_end = mm; }
    void setScanDevice(int type) { m_type = type; }
    void setDataOffset(double mm) { m_dataOffset = mm; }
    // The folder of "sketch.dat" and "origin.txt".
    void setOutputDir(const QString &dir) { m_outputDir = dir; }
    void setSleep(DeviceWait::Sleep sleep) { m_sleep = std::move(sleep); }
    // Shortens the 500 ms ticks and the delays between the phases (tests).
    void setIntervals(int tickMs, int stepDelayMs, int homeDelayMs);

    // Starts a scan; a scan under way is dropped first.
    void executeAction();
    // Stops a scan under way (both ticks and the delayed steps).
    void stopScan();
    bool isScanning() const;
    // One reading: up to nine requests 20 ms apart. False (value 0) when the
    // scanner does not answer.
    bool measureOnce(int &value);
    // "Data Modify": the outline again with the data offset; writes "sketch.dat".
    bool modifyScanData();

    const SketchProfile &profile() const { return m_profile; }
    // Pulses per mm of the carriage.
    double pulsesPerMM() const;

    static constexpr int kAttempts = 9;
    static constexpr int kReadings = 5;
    static constexpr int kMaxFailures = 10;

signals:
    void sigScanState(bool state);

private:
    bool sendScanRequest();
    bool readScanReply(int &value);
    bool measureFive(int &value);
    void onStartPosTimeout();
    void onStepTimeout();
    bool finishScan();
    bool writeSketch();
    bool returnHome();
    void sendStep();
    // A point of the outline, with the debug line that shows it.
    void addPoint(double x, float diameter, float reading, int raw, bool last);
    void giveUp();
    bool isValid() const;
    QString path(const char *name) const;
    QString text(const char *english) const;

    SketchProfile m_profile;
    TLHANDLE m_handle = 0;
    double m_diameter = 0;
    double m_start = 0;
    double m_end = 0;
    double m_previousX = 0;
    double m_dataOffset = 0;
    int m_type = 0;
    unsigned m_step = 0;
    std::unique_ptr<TL_PRINTER_CONFIG> m_config;
    QTimer m_startTimer;
    QTimer m_stepTimer;
    QTimer m_stepDelay;
    QTimer m_homeDelay;
    QString m_outputDir;
    DeviceWait::Sleep m_sleep;
};
