// The application-wide filter of the main window: requests that workers,
// remote channels, the message box and the engineering page post as TLEvents
// run here on the GUI thread, in posted order.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "XFileSystemModel.h"

#include <QFocusEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr int kRefreshDelayMs = 1000;
constexpr unsigned kForceRefresh = 0x10000000;

} // namespace

void TrelvoPrinterClassic::initDispatch()
{
    using namespace tlevent;
    m_dispatch.on<ConnectStatus>([this](const ConnectStatus &e) { onConnectStatusChanged(e.handle, e.connected); });
    m_dispatch.on<DeviceError>([this](const DeviceError &e) {
        handleThreadErrorMsg(e.title, e.message, e.button1, e.button2, e.index, e.code);
    });
    // The engineering page switched the theme: restyle what is open.
    m_dispatch.on<UiModeChanged>([this](const UiModeChanged &) {
        loadStyleSheet();
        reloadFloatingToolBarStyle();
        if (m_fileTreeModel)
            m_fileTreeModel->loadStyleSheet();
        ui->treeView->flushData();
    });
    m_dispatch.on<PrintStart>([this](const PrintStart &) { onBtnPrintStartClicked(); });
    // "PAUSE" pauses only a running print, "CONTINUE" continues only a paused one.
    m_dispatch.on<PrintPause>([this](const PrintPause &e) { pauseByRequest(e.command); });
    m_dispatch.on<PrintStop>([this](const PrintStop &) { remoteStop(); });
    m_dispatch.on<AddFile>([this](const AddFile &e) { addFilesInTurn({e.path}); });
    // A raster received over TCP: the task it becomes is marked as the
    // receiver's and takes the remote print parameters.
    m_dispatch.on<AddReceivedPrintFile>([this](const AddReceivedPrintFile &e) {
        m_automaticTask = true;
        m_remoteParameters = true;
        m_lastCreatedTaskId.clear();
        addFileFrom(e.path, false, "Received");
        claimImagePrint(m_lastCreatedTaskId);
    });
    m_dispatch.on<AddMemoryFile>([this](const AddMemoryFile &e) { addFileFrom(e.path, true, "Memory"); });
    m_dispatch.on<RipStart>([this](const RipStart &e) { onRIPStartEvent(e.path); });
    m_dispatch.on<NetworkFileReceived>([this](const NetworkFileReceived &e) { onNetworkFileReceived(e.path); });
    m_dispatch.on<RipPrintStart>([this](const RipPrintStart &e) { onRipFileInfo(e.info, e.taskId); });
    m_dispatch.on<RipHeadData>([this](const RipHeadData &e) { onRipHeadData(e.name); });
    m_dispatch.on<CleanAllTask>([this](const CleanAllTask &e) {
        if (e.isCleanAll())
            onActionDelAllTask();
    });
    // The engineering page's chart: the operator's.
    m_dispatch.on<PrintTestFile>([this](const PrintTestFile &e) { printTestFile(static_cast<int>(e.number), true); });
    m_dispatch.on<RefreshControls>([this](const RefreshControls &) { armStatusRefresh(kRefreshDelayMs); });
    m_dispatch.on<ZMotorStep>([this](const ZMotorStep &e) { onBtnZMotorClicked(e.up); });
    m_dispatch.on<ShowMessage>([](const ShowMessage &e) {
        TLDialog::showMessage(e.title, e.message, e.okText, e.showCancel, e.cancelText, e.modal, e.mode);
    });
    m_dispatch.on<AddInkStop>([this](const AddInkStop &) { onBtnAddInkStopClicked(); });
    m_dispatch.on<AppCode>([this](const AppCode &e) {
        QJsonObject data;
        data.insert(QStringLiteral("code"), static_cast<qint64>(e.code));
        QJsonObject message;
        message.insert(QStringLiteral("command"), QStringLiteral("app_code"));
        message.insert(QStringLiteral("data"), data);
        emit sigSerialPortMessage(QString::fromUtf8(QJsonDocument(message).toJson()));
    });
}

bool TrelvoPrinterClassic::eventFilter(QObject *watched, QEvent *event)
{
    if (const TLEvent *tl = TLEvent::inRange(event, tlevent::kWindowRangeFirst, tlevent::kRangeLast)) {
        if (m_dispatch.dispatch(static_cast<int>(tl->type()), tl->data()) != AppEventDispatch::NotMine)
            return true;
    }
    if (event->type() == QEvent::Wheel && AppEventDispatch::blocksWheel(watched))
        return true;
    // A margin left with no number in it ends no edit (its validator holds
    // it back): it is marked here, and nothing stored. One that ends its
    // edit is stored by that.
    if (event->type() == QEvent::FocusOut)
        if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && barMarginEdits().contains(edit)) {
            // Seen before the field ends its edit with it.
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason)
                m_barEditAway = edit;
            if (!edit->hasAcceptableInput())
                storeBarMargin(edit, false);
        }
    if (event->type() == QEvent::FocusIn && watched == m_barEditAway)
        m_barEditAway = nullptr;
    return FramelessWindow<QWidget>::eventFilter(watched, event);
}

bool TrelvoPrinterClassic::remoteStop()
{
    armStatusRefresh(kRefreshDelayMs);
    return stopPrint(PrintEndTracker::StopCause::Asked) == 0;
}

void TrelvoPrinterClassic::armStatusRefresh(int delayMs)
{
    QTimer::singleShot(delayMs, this, [this] { m_lastFunctionStatus = kForceRefresh; });
}
