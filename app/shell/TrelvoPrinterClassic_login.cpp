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

#include <vector>

namespace {

// The service action: this many zero bytes at this board flash address.
constexpr unsigned kServiceFlashAddress = 0x20000;
constexpr unsigned kServiceFlashBytes = 0x10000;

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
    if (TLDialog::showMessage(translate("question"),
                              translate("Clear the board's service area (64 KiB of flash at 0x20000)?"),
                              translate("Yes"), true, translate("No"), true, 0) != 1) {
        XLOG_INFO(QStringLiteral("Service action cancelled"));
        return;
    }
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
        QString outcome;
        if (tlSpiFlash(handle, TL_FLASH_REGION_PARAM, TL_FLASH_WRITE, zeros.data(), kServiceFlashAddress,
                       kServiceFlashBytes) != 0) {
            outcome = QStringLiteral("the transfer did not start");
        } else {
            int waited = 0;
            for (;;) {
                sleep(DeviceCommand::kFlashPollMs);
                waited += DeviceCommand::kFlashPollMs;
                int finished = 0;
                if (tlGetActionStop(handle, TL_ACTION_SPI_FLASH, &finished) != 0) {
                    outcome = QStringLiteral("the end of the transfer could not be read");
                    break;
                }
                if (finished) {
                    outcome = QStringLiteral("done");
                    break;
                }
                if (m_serviceActionCancel || waited >= limitMs) {
                    tlStopSpiFlash();
                    outcome = QStringLiteral("stopped after %1 ms").arg(waited);
                    break;
                }
            }
        }
        XLOG_FOR(outcome == QLatin1String("done") ? XLogger::Info : XLogger::Error, "runServiceAction",
                 QStringLiteral("Service action: ") + outcome);
        m_serviceActionRunning = false;
    });
}
