#include "TrelvoPrinterClassic.h"

#include "MaskWidget.h"
#include "TLDialog.h"
#include "TLEvent.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>

#include <cstring>

TrelvoPrinterClassic *TrelvoPrinterClassic::s_instance = nullptr;

namespace {
// A device error: title, message, button-1 text, button-2 text, index, code.
constexpr int kEventDeviceError = 1022;
} // namespace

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
    m_waveName = QString::fromLocal8Bit(m_config.stCommonConfig.sWaveCfgPathName,
                                        static_cast<int>(qstrnlen(m_config.stCommonConfig.sWaveCfgPathName,
                                                                  sizeof m_config.stCommonConfig.sWaveCfgPathName)));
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
    const int type = event->type();
    if (type >= 1021 && type <= 1121) {
        if (auto *tl = dynamic_cast<TLEvent *>(event)) {
            if (type == kEventDeviceError) {
                const QList<QVariant> d = tl->data();
                handleThreadErrorMsg(d.value(0).toString(), d.value(1).toString(), d.value(2).toString(),
                                     d.value(3).toString(), d.value(4).toInt(), d.value(5).toInt());
                return true;
            }
            // A box asked for off the GUI thread: title, message, OK text, show
            // cancel, cancel text, modal, mode.
            if (type == TLDialog::EventShowMessage) {
                const QList<QVariant> d = tl->data();
                TLDialog::showMessage(d.value(0).toString(), d.value(1).toString(), d.value(2).toString(),
                                      d.value(3).toBool(), d.value(4).toString(), d.value(5).toBool(),
                                      d.value(6).toInt());
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TrelvoPrinterClassic::closeEvent(QCloseEvent *event)
{
    MaskWidget::releaseInstance();
    QMainWindow::closeEvent(event);
}
