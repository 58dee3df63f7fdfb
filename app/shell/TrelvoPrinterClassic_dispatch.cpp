// The application-wide filter of the main window: requests that workers,
// remote channels, the message box and the engineering page post as TLEvents
// run here on the GUI thread, in posted order.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "DeviceCommand.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "XFileSystemModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

constexpr int kRefreshDelayMs = 1000;
constexpr unsigned kForceRefresh = 0x10000000;

} // namespace

void TrelvoPrinterClassic::initDispatch()
{
    using Data = QList<QVariant>;
    m_dispatch.add(1021, "ib", [this](const Data &d) { onConnectStatusChanged(d[0].toLongLong(), d[1].toBool()); });
    // title, message, button 1, button 2, index, code
    m_dispatch.add(1022, "ssssii", [this](const Data &d) {
        handleThreadErrorMsg(d[0].toString(), d[1].toString(), d[2].toString(), d[3].toString(), d[4].toInt(),
                             d[5].toInt());
    });
    // The engineering page switched the theme: restyle what is open.
    m_dispatch.add(1023, "", [this](const Data &) {
        loadStyleSheet();
        reloadFloatingToolBarStyle();
        if (m_fileTreeModel)
            m_fileTreeModel->loadStyleSheet();
        ui->treeView->flushData();
    });
    m_dispatch.add(1024, "", [this](const Data &) { onBtnPrintStartClicked(); });
    m_dispatch.add(1025, "", [this](const Data &) { onBtnPrintPauseClicked(); });
    m_dispatch.add(1026, "", [this](const Data &) { remoteStop(); });
    m_dispatch.add(1027, "s", [this](const Data &d) { onPreviewItemDoubleClicked(d[0].toString()); });
    // A raster received over TCP: the task it becomes is marked as the
    // receiver's and takes the remote print parameters.
    m_dispatch.add(1028, "s", [this](const Data &d) {
        m_automaticTask = true;
        m_remoteParameters = true;
        onPreviewItemDoubleClicked(d[0].toString());
    });
    m_dispatch.add(1029, "s", [this](const Data &d) { onRIPStartEvent(d[0].toString()); });
    m_dispatch.add(1031, "s", [this](const Data &d) { onNetworkFileReceived(d[0].toString()); });
    // nBytesPerLine, nColorChannelNum, nDotBit, nHeight, nPassNum, nSignature,
    // nWidth, nXDPI, nYDPI, task id
    m_dispatch.add(1033, "iiiiiiiiis", [this](const Data &d) {
        TL_PRN_IMAGE_INFO info{};
        info.nBytesPerLine = d[0].toUInt();
        info.nColorChannelNum = d[1].toUInt();
        info.nDotBit = d[2].toUInt();
        info.nHeight = d[3].toUInt();
        info.nPassNum = d[4].toUInt();
        info.nSignature = d[5].toUInt();
        info.nWidth = d[6].toUInt();
        info.nXDPI = d[7].toUInt();
        info.nYDPI = d[8].toUInt();
        onRipFileInfo(info, d[9].toString());
    });
    m_dispatch.add(1034, "s", [this](const Data &d) { onRipHeadData(d[0].toString()); });
    m_dispatch.add(1035, "s", [this](const Data &d) {
        if (d[0].toString() == QLatin1String("CleanAllTask"))
            onActionDelAllTask();
    });
    m_dispatch.add(1037, "i", [this](const Data &d) { printTestFile(d[0].toInt()); });
    m_dispatch.add(1038, "", [this](const Data &) { armStatusRefresh(kRefreshDelayMs); });
    m_dispatch.add(1040, "b", [this](const Data &d) { onBtnZMotorClicked(d[0].toBool()); });
    // title, message, OK text, show cancel, cancel text, modal, mode
    m_dispatch.add(TLDialog::EventShowMessage, "sssbsbi", [](const Data &d) {
        TLDialog::showMessage(d[0].toString(), d[1].toString(), d[2].toString(), d[3].toBool(), d[4].toString(),
                              d[5].toBool(), d[6].toInt());
    });
    m_dispatch.add(TLDialog::EventAddInkStop, "", [this](const Data &) { onBtnAddInkStopClicked(); });
    m_dispatch.add(1045, "i", [this](const Data &d) {
        QJsonObject data;
        data.insert(QStringLiteral("code"), d[0].toLongLong());
        QJsonObject message;
        message.insert(QStringLiteral("command"), QStringLiteral("app_code"));
        message.insert(QStringLiteral("data"), data);
        emit sigSerialPortMessage(QString::fromUtf8(QJsonDocument(message).toJson()));
    });
}

bool TrelvoPrinterClassic::eventFilter(QObject *watched, QEvent *event)
{
    const int type = event->type();
    if (type >= 1021 && type <= 1121) {
        if (auto *tl = dynamic_cast<TLEvent *>(event)) {
            if (m_dispatch.dispatch(type, tl->data()) != AppEventDispatch::NotMine)
                return true;
        }
    }
    if (type == QEvent::Wheel && AppEventDispatch::blocksWheel(watched))
        return true;
    return FramelessWindow<QWidget>::eventFilter(watched, event);
}

void TrelvoPrinterClassic::remoteStop()
{
    const unsigned status = DeviceCommand::functionStatus(m_deviceHandle.load());
    armStatusRefresh(kRefreshDelayMs);
    if ((status & TL_FS_PRINTING) && startStopAction(TL_ACTION_PRINT_STOP))
        m_stopRequested = true;
}

void TrelvoPrinterClassic::armStatusRefresh(int delayMs)
{
    QTimer::singleShot(delayMs, this, [this] { m_lastFunctionStatus = kForceRefresh; });
}
