#include "TrelvoPrinterClassic.h"

#include "MaskWidget.h"
#include "RecordText.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>

#include <cstring>

TrelvoPrinterClassic *TrelvoPrinterClassic::s_instance = nullptr;

TrelvoPrinterClassic::TrelvoPrinterClassic(TL_PRINTER_CONFIG config, qint64 handle, bool translucent,
                                           QWidget *parent)
    : QMainWindow(parent)
    , m_deviceHandle(handle)
{
    std::memcpy(&m_config, &config, sizeof m_config);
    setObjectName(QStringLiteral("TrelvoPrinterClassic"));
    // Frameless window with its own title bar; it filters its own events.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    installEventFilter(this);
    if (translucent)
        setAttribute(Qt::WA_TranslucentBackground);
    s_instance = this;
    initDeviceControl();
    initInkCounter();
    m_waveName = RecordText::read(m_config.stCommonConfig.sWaveCfgPathName);
    qApp->installEventFilter(this);

    MaskWidget::instance();
    MaskWidget::instance()->setMainWidget(window());
    MaskWidget::instance()->setDialogNames({QStringLiteral("TLDIGLOG"), QStringLiteral("AdvancedTaskSetWidget")});

    auto *title = new QLabel(QStringLiteral("TrelvoPrinter"), this);
    title->setObjectName(QStringLiteral("label_title"));
    title->setAlignment(Qt::AlignCenter);
    setCentralWidget(title);
    resize(1280, 800);
}

TrelvoPrinterClassic::~TrelvoPrinterClassic()
{
    stopDeviceControl();
    if (s_instance == this)
        s_instance = nullptr;
}

TrelvoPrinterClassic *TrelvoPrinterClassic::instance()
{
    return s_instance;
}

bool TrelvoPrinterClassic::eventFilter(QObject *watched, QEvent *event)
{
    if (const TLEvent *tl = TLEvent::inRange(event, tlevent::kWindowRangeFirst, tlevent::kRangeLast)) {
        switch (static_cast<int>(tl->type())) {
        case tlevent::DeviceError::kType: {
            const auto e = tl->payload<tlevent::DeviceError>();
            handleThreadErrorMsg(e.title, e.message, e.button1, e.button2, e.index, e.code);
            return true;
        }
        case tlevent::ShowMessage::kType: {
            const auto e = tl->payload<tlevent::ShowMessage>();
            TLDialog::showMessage(e.title, e.message, e.okText, e.showCancel, e.cancelText, e.modal, e.mode);
            return true;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TrelvoPrinterClassic::closeEvent(QCloseEvent *event)
{
    MaskWidget::releaseInstance();
    QMainWindow::closeEvent(event);
}
