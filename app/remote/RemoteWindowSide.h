#pragma once
#include "IRemoteWindow.h"
#include "RemoteFiles.h"
#include "RemoteReports.h"
#include "RemoteJsonCommands.h"
#include "RemoteTaskQuery.h"
#include "PrintEndTracker.h"
#include "TlPrintTask.h"

#include <QString>

#include <optional>

class TrelvoPrinterClassic;

// The main window as the remote channels see it: each operation goes the
// operator's way (the window's buttons, slots and posted requests), on the
// GUI thread where the UDP and TCP servers and the command dispatch run.
class RemoteWindowSide : public IRemoteWindow, public RemoteJsonCommands::Host, public RemoteTaskQuery::Source
{
public:
    RemoteWindowSide(TrelvoPrinterClassic &window, const QString &appDir, const QString &remoteFilesDir);

    // --- IRemoteWindow ---
    bool RipXLeft() override;
    bool RipXRight() override;
    bool RipXReset() override;
    bool RipYFront() override;
    bool RipYBack() override;
    bool RipYReset() override;
    bool RipZUp() override;
    bool RipZDown() override;
    bool RipZReset() override;
    bool RipUFront() override;
    bool RipUBack() override;
    bool RipClean() override;
    bool RipPrintStop() override;
    bool RipPrintPause() override;
    bool RipPrintContinue() override;
    double getXPos() override;
    double getPrintProgress() override;
    unsigned RipPrintState() override;
    bool RipOutState(unsigned &bits) override;
    bool RipInSignal(unsigned &word) override;
    bool RipIsOnOff() override;
    QString RipGetIp() override;
    int dialogOpenMode() override;
    bool RipSetOut(int output, int value) override;
    bool RipMotoMoveGet(const QByteArray &text, QByteArray *answer) override;
    bool RipMotoMoveSet(const QByteArray &text) override;
    bool RipSetPrintFile(const QByteArray &path) override;
    bool RipSetPrintStart(const QByteArray &argument) override;
    bool RipTaskCommand(const QByteArray &text, QByteArray *answer) override;
    bool RipSetCmdAnalysis(const QByteArray &text) override;
    int RipTaskCount() override;
    bool RipPrintBusy() override { return printBusy(); }
    bool PrintHeadData(const TL_PRN_IMAGE_INFO &info, const QString &path) override;
    bool RipAddPrintFile(const QString &path) override;
    bool RipNetworkFileReceived(const QString &path) override;
    void postAppCode(unsigned code) override;
    void stopMemoryPrint(const QString &path, const QString &why) override;

    // --- RemoteJsonCommands::Host ---
    TLHANDLE deviceHandle() override;
    bool toggleAxis(AxisJog::Axis axis) override;
    bool clean() override;
    bool flash() override;
    bool printBusy() override;
    bool clearTasks() override;
    int ripState(double *progress) override;
    bool startRip(RipCompletion::Kind kind, const QString &picture, const QString &prnPath,
                  const PictureDownloads::Settings &settings, const QString &removeAfter,
                  const std::function<void(const QJsonObject &)> &reply) override;
    void startDownload(RipCompletion::Kind kind, const QUrl &url, const PictureDownloads::Settings &settings) override;
    QString addPrintFile(const QString &path, QString *refusal = nullptr) override;
    QString startTask(const QString &uuid) override;
    QString printingTaskId() override;
    bool pauseOrContinue() override;
    bool pauseTowards(bool paused) override;
    Cancel cancelPrint() override;
    void answerDialog(bool ok) override;
    std::map<std::string, std::string> &printParameters() override;
    const RemoteFiles &remoteFiles() override { return m_files; }
    int taskCount() override;
    QJsonObject ripReport() override;
    QJsonObject printReport(const QString &uuid) override;
    void setRipReports(bool on) override;
    void setPrintReports(bool on) override;
    QString appDir() override { return m_appDir; }
    // A tick of the print report timer: the data to send, if any.
    std::optional<QJsonObject> printTick();
    QString leaveRefusal(const QString &command) override;
    void exitApp() override;
    void restartApp() override;
    void powerOff(bool reboot) override;

    // --- RemoteTaskQuery::Source ---
    unsigned lackInkBits() override;
    bool boardId(unsigned *high, unsigned *low) override;
    QString printedTaskId() override;
    unsigned appCodes() override;
    void clearAppCodes() override;
    QString lastCreatedTaskId() override;
    QString macAddress() override;
    int deviceErrorCode() override;
    bool taskResult(const QString &taskId, int *state, double *progress) override;

    // A download of the serial line or the WebSocket client ended.
    void onDownloadSaved(RipCompletion::Kind kind, const QString &path);
    void onDownloadFailed(RipCompletion::Kind kind, const QString &path, const QString &message);
    // How the channel of a RIP completion answers.
    void setAnswer(RipCompletion::Kind kind, RemoteJsonCommands::Reply reply);

private:
    // The running print stopped, for whom the cause says.
    Cancel stopFor(PrintEndTracker::StopCause cause);
    bool toggle(AxisJog::Axis axis) { return toggleAxis(axis); }
    void answer(RipCompletion::Kind kind, const QJsonObject &data);
    QList<RemoteReports::Row> taskRows() const;
    void selectTaskRow(int row);
    // "WaveConfigSet:<folder>": true only when the folder is set in the
    // record, the settings and, where the configuration lives there, the
    // board's copy, and the board took the voltage.
    bool setWaveFolder(const QString &text);

    TrelvoPrinterClassic &m_window;
    QString m_appDir;
    RemoteFiles m_files;
    PictureDownloads m_downloads;
    RemoteJsonCommands::Reply m_answers[RipCompletion::SerialDownload + 1];
};
