// The close button of the frameless window: refused while a long work runs
// (LeavingGuard), otherwise asked, then the program's parts are ended in
// order; and the last step of every end.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "MaskWidget.h"
#include "TLDialog.h"
#include "WebSocketServerWorker.h"
#include "XLogger.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

struct OwnedWindow
{
    const char *className;
    bool deleted;
};
constexpr OwnedWindow kOwnedWindows[] = {
    {"QRCodeWid", true},         {"TLPrnFileInfo", true}, {"EngineerSetWidget", true},
    {"AdvancedTaskSetWidget", true}, {"RipDlg", false},
};

} // namespace

bool TrelvoPrinterClassic::closeHeld()
{
    return leavingHeld(LeavingGuard::Road::CloseButton, "Close");
}

void TrelvoPrinterClassic::onBtnCloseClicked()
{
    if (closeHeld())
        return;
    if (TLDialog::showMessage(translate("question"), translate("Are you sure to exit?"), translate("Yes"), true,
                              translate("No"), true, 0)
        != 1)
        return;
    // One may have been started while the question was open (a peer, a hot
    // folder): its end would never be booked.
    if (closeHeld())
        return;
    XLOG_INFO(QStringLiteral("exit confirmed"));
    // The windows opened from this one go with it; the RIP dialog is only closed.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        for (const OwnedWindow &owned : kOwnedWindows) {
            if (!w->inherits(owned.className))
                continue;
            w->close();
            if (owned.deleted)
                w->deleteLater();
        }
    }
    m_engineerSetWidget = nullptr;
    m_ripDlg = nullptr;
    endByOperator(LeavingGuard::Road::CloseButton);
}

void TrelvoPrinterClassic::endProgram()
{
    XLOG_INFO(QStringLiteral("The program ends: its windows close"));
    m_closing = true;
    for (QTimer *timer : {m_checkDeviceTimer, m_deviceInfoTimer, m_actionTimer, m_zAdjustTimer, m_stateCheckTimer,
                          m_restartTimer})
        timer->stop();
    emit sigApplicationQuit();
    // Every other window and box of the program goes with this one: none
    // keeps a program running that nobody sees.
    QList<QPointer<QWidget>> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            shown << w;
    for (const QPointer<QWidget> &w : qAsConst(shown))
        if (w)
            w->close();
    // One that keeps itself open (the RIP dialog over a job its end cuts)
    // goes out of sight, with a box it raised about it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->hide();
    if (m_sketchProcess) {
        delete m_sketchProcess;
        m_sketchProcess = nullptr;
    }
    MaskWidget::releaseInstance();
    close();
    settingsRuntime().leaveEventLoop();
}
