#include "MaskWidget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMutex>
#include <QScreen>

namespace {
MaskWidget *s_instance = nullptr;
QMutex s_mutex;

QRect primaryScreenGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}
} // namespace

MaskWidget *MaskWidget::instance()
{
    if (s_instance)
        return s_instance;
    QMutexLocker lock(&s_mutex);
    if (!s_instance)
        s_instance = new MaskWidget;
    return s_instance;
}

void MaskWidget::releaseInstance()
{
    if (!s_instance)
        return;
    MaskWidget *mask = s_instance;
    s_instance = nullptr;
    delete mask;
}

MaskWidget::MaskWidget(QWidget *parent)
    : QWidget(parent)
{
    setWindowOpacity(0.7);
    setBgColor(QColor(0, 0, 0, 255));
    setGeometry(primaryScreenGeometry());
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    qApp->installEventFilter(this);
}

MaskWidget::~MaskWidget()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void MaskWidget::setMainWidget(QWidget *mainWidget)
{
    if (m_mainWidget != mainWidget)
        m_mainWidget = mainWidget;
}

void MaskWidget::setDialogNames(const QStringList &dialogNames)
{
    if (m_dialogNames != dialogNames)
        m_dialogNames = dialogNames;
}

void MaskWidget::setBgColor(const QColor &bgColor)
{
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(bgColor));
    setPalette(pal);
    setAutoFillBackground(true);
}

void MaskWidget::setOpacity(double opacity)
{
    setWindowOpacity(opacity);
}

bool MaskWidget::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (m_dialogNames.contains(watched->objectName())) {
            show();
            activateWindow();
            // The mask is shown after the dialog: without raising it, a
            // desktop that stacks by mapping order hides the dialog under it.
            if (auto *w = qobject_cast<QWidget *>(watched)) {
                w->raise();
                w->activateWindow();
            }
        }
        break;
    case QEvent::Hide:
        if (m_dialogNames.contains(watched->objectName()))
            hide();
        break;
    case QEvent::WindowActivate:
        if (m_mainWidget && watched->objectName() == m_mainWidget->objectName() && isVisible())
            activateWindow();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MaskWidget::showEvent(QShowEvent *event)
{
    if (m_mainWidget)
        setGeometry(m_mainWidget->geometry());
    QWidget::showEvent(event);
}
