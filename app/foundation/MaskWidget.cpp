#include "MaskWidget.h"

#include "DesktopCompositing.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMutex>
#include <QPainter>
#include <QScreen>

namespace {
MaskWidget *s_instance = nullptr;
QMutex s_mutex;
MaskWidget::CompositingProbe s_compositingProbe;

bool desktopComposites()
{
    return s_compositingProbe ? s_compositingProbe() : DesktopCompositing::isActive();
}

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

void MaskWidget::setCompositingProbe(CompositingProbe probe)
{
    s_compositingProbe = std::move(probe);
}

MaskWidget::MaskWidget(QWidget *parent)
    : QWidget(parent)
{
    setOpacity(0.7);
    setBgColor(QColor(0, 0, 0, 255));
    setGeometry(primaryScreenGeometry());
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Clicks on the dimmed window stop here, as they do on the overlay's own
    // window; passed on they would reach the covered window's frame.
    setAttribute(Qt::WA_NoMousePropagation);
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
    m_opacity = qBound(0.0, opacity, 1.0);
    setWindowOpacity(m_opacity);
    update();
}

void MaskWidget::placeOverlay()
{
    if (m_mainWidget && !desktopComposites()) {
        if (!insideMainWidget())
            setParent(m_mainWidget); // a plain child while it is up
        // Only paintEvent paints: no background of its own, nor one a style
        // sheet of the covered window would give it.
        setAutoFillBackground(false);
        setAttribute(Qt::WA_NoSystemBackground, true);
        raise();
    } else if (!isWindow()) {
        becomeWindow();
    }
}

void MaskWidget::becomeWindow()
{
    setParent(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    setGeometry(primaryScreenGeometry());
    setAttribute(Qt::WA_NoSystemBackground, false);
    setAutoFillBackground(true);
    setWindowOpacity(m_opacity);
}

bool MaskWidget::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (m_dialogNames.contains(watched->objectName())) {
            m_dialog = qobject_cast<QWidget *>(watched);
            placeOverlay();
            show();
            if (isWindow())
                activateWindow();
            // The mask is shown after the dialog: without raising it, a
            // desktop that stacks by mapping order hides the dialog under it.
            if (m_dialog) {
                m_dialog->raise();
                m_dialog->activateWindow();
            }
        }
        break;
    case QEvent::Hide:
        if (m_dialogNames.contains(watched->objectName())) {
            hide();
            // Out of the covered window again, which then holds only its own widgets.
            if (!isWindow())
                becomeWindow();
        }
        break;
    case QEvent::WindowActivate:
        if (m_mainWidget && watched->objectName() == m_mainWidget->objectName() && isVisible()) {
            // Dimming inside the window, the overlay has no window to bring
            // forward: the dialog takes the focus back instead.
            if (isWindow())
                activateWindow();
            else if (m_dialog && m_dialog->isVisible())
                m_dialog->activateWindow();
        }
        break;
    case QEvent::Resize:
        if (watched == m_mainWidget.data() && insideMainWidget())
            setGeometry(m_mainWidget->rect());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MaskWidget::showEvent(QShowEvent *event)
{
    if (m_mainWidget)
        setGeometry(insideMainWidget() ? m_mainWidget->rect() : m_mainWidget->geometry());
    QWidget::showEvent(event);
}

void MaskWidget::paintEvent(QPaintEvent *event)
{
    if (isWindow()) {
        // Filled with the background colour; the window opacity dims.
        QWidget::paintEvent(event);
        return;
    }
    QColor dim = palette().color(QPalette::Window);
    dim.setAlphaF(dim.alphaF() * m_opacity);
    QPainter(this).fillRect(rect(), dim);
}
