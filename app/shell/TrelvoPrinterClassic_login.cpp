// The engineer page's password row: the engineering access code opens the
// engineering window (one at a time), the service code clears the board's
// service flash area off the GUI thread; anything else is refused.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AccessCodes.h"
#include "AppCenterConfig.h"
#include "DeviceCommand.h"
#include "EngineerSetWidget.h"
#include "TLDialog.h"
#include "XLogger.h"

#include <QElapsedTimer>
#include <QtConcurrent>

#include <iterator>
#include <vector>

namespace {

// The service action: this many zero bytes at this board flash address.
constexpr unsigned kServiceFlashAddress = 0x20000;
constexpr unsigned kServiceFlashBytes = 0x10000;

// How the service action's transfer ended: the log's words and the
// operator's, %1 the figure (a result code, a percentage, milliseconds).
enum class ServiceEnd { Done, NotStarted, EndUnread, EndedShort, Stopped };
struct ServiceEndText
{
    ServiceEnd end;
    const char *logged;
    const char *told;
};
constexpr ServiceEndText kServiceEnds[] = {
    {ServiceEnd::Done, "done", QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The board's service area was cleared.")},
    {ServiceEnd::NotStarted, "the transfer did not start (%1)",
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic",
                       "The board's service area was not cleared: the board refused the transfer (%1).")},
    {ServiceEnd::EndUnread, "the end of the transfer could not be read (%1)",
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic",
                       "The board's service area was not cleared: the end of the transfer could not be read (%1).")},
    {ServiceEnd::EndedShort, "the board ended the transfer at %1 %",
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic",
                       "The board's service area was not cleared: the board ended the transfer at %1 %.")},
    {ServiceEnd::Stopped, "stopped after %1 ms",
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic",
                       "The board's service area was not cleared: the transfer was stopped after %1 ms.")},
};
static_assert(std::size(kServiceEnds) == std::size_t(ServiceEnd::Stopped) + 1, "one text per end");

} // namespace

void TrelvoPrinterClassic::onBtnLoginClicked()
{
    const QString text = ui->lineEdit_49->text();
    // Nothing typed stays in the field, whatever it opened.
    setFocus(Qt::OtherFocusReason);
    ui->lineEdit_49->clear();
    const AccessCodes codes = AccessCodes::fromSettings(AppCenterEnvConfig::instance()->config());
    switch (codes.check(text)) {
    case AccessCodes::Kind::Refused:
        return;
    case AccessCodes::Kind::Service:
        runServiceAction();
        return;
    case AccessCodes::Kind::Engineering:
        XLOG_INFO(QStringLiteral("Engineering window opened from the login"));
        openEngineerSetWidget();
        return;
    case AccessCodes::Kind::Wrong:
        TLDialog::showMessage(translate("information"), translate("Password error, please re-enter."),
                              translate("Ok"), false, translate("No"), false, 0);
        return;
    }
}

void TrelvoPrinterClassic::runServiceAction()
{
    const qint64 handle = m_deviceHandle.load();
    if (!DeviceCommand::isValid(handle) || m_serviceActionRunning)
        return;
    // The board takes no other flash write meanwhile.
    if (m_engineerSetWidget && m_engineerSetWidget->firmwareUpdateHolds("Service action"))
        return;
    if (TLDialog::showMessage(translate("question"),
                              translate("Clear the board's service area (64 KiB of flash at 0x20000)?"),
                              translate("Yes"), true, translate("No"), true, 0) != 1) {
        XLOG_INFO(QStringLiteral("Service action cancelled"));
        return;
    }
    // Asked again at the act: an end may have come while the question was open.
    if (endUnderWay("Service action"))
        return;
    XLOG_WARN(QStringLiteral("Service action: writing %1 zero bytes to board flash at 0x%2")
                  .arg(kServiceFlashBytes)
                  .arg(kServiceFlashAddress, 0, 16));
    m_serviceActionRunning = true;
    m_serviceActionCancel = false;
    const int limitMs = settingsRuntime().serviceFlashLimitMs;
    const DeviceWait::Sleep sleep = settingsRuntime().deviceSleep;
    // The window waits for this job before it goes (destructor).
    m_serviceAction = QtConcurrent::run(QThreadPool::globalInstance(), [this, handle, limitMs, sleep] {
        std::vector<unsigned char> zeros(kServiceFlashBytes, 0);
        ServiceEnd end = ServiceEnd::Done;
        int figure = tlSpiFlash(handle, TL_FLASH_REGION_PARAM, TL_FLASH_WRITE, zeros.data(), kServiceFlashAddress,
                                kServiceFlashBytes);
        if (figure != 0) {
            end = ServiceEnd::NotStarted;
        } else {
            for (int waited = DeviceCommand::kFlashPollMs;; waited += DeviceCommand::kFlashPollMs) {
                sleep(DeviceCommand::kFlashPollMs);
                int finished = 0;
                if ((figure = tlGetActionStop(handle, TL_ACTION_SPI_FLASH, &finished)) != 0) {
                    end = ServiceEnd::EndUnread;
                    break;
                }
                if (finished) {
                    // The board may end a transfer before it has written it whole.
                    double percent = 0;
                    if (!DeviceCommand::flashProgressComplete(handle)) {
                        tlGetActionStatus(handle, TL_STATUS_ID_FLASH_PROGRESS, &percent);
                        end = ServiceEnd::EndedShort;
                        figure = int(percent);
                    }
                    break;
                }
                if (m_serviceActionCancel || waited >= limitMs) {
                    tlStopSpiFlash();
                    end = ServiceEnd::Stopped;
                    figure = waited;
                    break;
                }
            }
        }
        const ServiceEndText &text = kServiceEnds[int(end)];
        const bool done = end == ServiceEnd::Done;
        const auto filled = [done, figure](const QString &words) { return done ? words : words.arg(figure); };
        XLOG_FOR(done ? XLogger::Info : XLogger::Error, "runServiceAction",
                 QStringLiteral("Service action: ") + filled(QString::fromLatin1(text.logged)));
        // A window going away says nothing more.
        if (!m_serviceActionCancel)
            TLDialog::showMessageFromAnyThread(translate(done ? "information" : "error"), filled(translate(text.told)),
                                               translate("Ok"), false, translate("No"), 0);
        m_serviceActionRunning = false;
    });
}
