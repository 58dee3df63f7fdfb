#pragma once
#include "FrameGeometry.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QMouseEvent>
#include <QScreen>
#include <QVector>
#include <QWidget>

// A top-level window without the system frame that does the frame's work
// itself: dragging a title widget moves it, dragging an edge or corner
// resizes it (with the matching cursor), a double click on a title widget
// maximises or restores it. Everything runs in eventFilter, which the window
// installs on itself; a subclass that also filters the application passes
// the rest on to it. Only events of widgets in this window count, so a press
// in a dialog lying over the border band does nothing here. Never consumes.
template <typename Base>
class FramelessWindow : public Base
{
public:
    explicit FramelessWindow(QWidget *parent = nullptr)
        : Base(parent)
    {
        m_borderWidth = static_cast<int>(this->devicePixelRatioF());
        this->installEventFilter(this);
        this->setWindowFlags(this->windowFlags() | Qt::FramelessWindowHint);
    }

    void setTitleWidgets(const QVector<QWidget *> &widgets) { m_titleWidgets = widgets; }
    void setResizable(bool on) { m_resizable = on; }
    bool isResizable() const { return m_resizable; }
    void setFrameMargins(const QMargins &margins) { m_frameMargins = margins; }
    QMargins frameMargins() const { return m_frameMargins; }
    void setBorderWidth(int pixels) { m_borderWidth = pixels; }
    int borderWidth() const { return m_borderWidth; }
    FrameGeometry::EdgeRegion region() const { return m_region; }
    bool isPressed() const { return m_pressed; }

    // Mouse tracking on the widget and every widget below it, so that moves
    // arrive without a pressed button.
    static void setChildrenMouseTracking(QWidget *widget)
    {
        widget->setAttribute(Qt::WA_MouseTracking);
        for (QObject *child : widget->children())
            if (child->isWidgetType())
                setChildrenMouseTracking(static_cast<QWidget *>(child));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != this)
            return Base::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::Paint:
            if (!s_mouseTrackingSet) {
                s_mouseTrackingSet = true;
                setChildrenMouseTracking(this);
            }
            break;
        case QEvent::MouseButtonPress:
            handlePress(static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseMove:
            handleMouseMove(static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseButtonRelease:
            handleRelease();
            break;
        case QEvent::MouseButtonDblClick:
            if (m_resizable && isTitleWidget(QApplication::widgetAt(QCursor::pos())))
                this->isMaximized() ? this->showNormal() : this->showMaximized();
            break;
        case QEvent::Move:
            if (m_pressed)
                moving(this->geometry().topLeft());
            break;
        default:
            break;
        }
        return Base::eventFilter(watched, event);
    }

protected:
    // Hooks for subclasses; nothing here uses them.
    virtual void resizing(const QRect &geometry) { Q_UNUSED(geometry) }
    virtual void resized(const QRect &rect) { Q_UNUSED(rect) }
    virtual void moving(const QPoint &topLeft) { Q_UNUSED(topLeft) }
    virtual void moved(const QPoint &topLeft) { Q_UNUSED(topLeft) }

private:
    bool isTitleWidget(QWidget *w) const { return w && m_titleWidgets.contains(w); }

    void handlePress(QMouseEvent *event)
    {
        if (this->isMaximized())
            return;
        m_pressGeometry = this->geometry();
        if (event->button() != Qt::LeftButton)
            return;
        if (m_region != FrameGeometry::None) {
            m_pressed = true;
            this->grabMouse();
        } else if (isTitleWidget(QApplication::widgetAt(event->globalPos()))) {
            m_pressed = true;
            m_dragOffset = event->globalPos() - this->frameGeometry().topLeft();
        }
    }

    void handleRelease()
    {
        m_pressed = false;
        if (m_region != FrameGeometry::None) {
            m_region = FrameGeometry::None;
            this->releaseMouse();
            this->setCursor(Qt::ArrowCursor);
        }
        const QRect now = this->geometry();
        if (now.topLeft() != m_pressGeometry.topLeft())
            moved(now.topLeft());
        if (now.size() != m_pressGeometry.size())
            resized(this->rect());
    }

    void handleMouseMove(QMouseEvent *event)
    {
        const QPoint p = event->globalPos();
        if (!m_pressed) {
            updateRegion(p);
            return;
        }
        bool onScreen = false;
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->availableGeometry().contains(p)) {
                onScreen = true;
                break;
            }
        if (!onScreen) {
            event->ignore();
            return;
        }
        if (m_region == FrameGeometry::None) {
            this->move(p - m_dragOffset);
            event->accept();
            return;
        }
        const QRect r(this->mapToGlobal(this->rect().topLeft()), this->mapToGlobal(this->rect().bottomRight()));
        const QRect g = FrameGeometry::dragged(r, m_region, p, this->minimumSize());
        this->setGeometry(g);
        resizing(g);
    }

    void updateRegion(const QPoint &p)
    {
        if (!m_resizable || this->isMaximized())
            return;
        const QRect inner = this->contentsRect().marginsRemoved(m_frameMargins);
        m_region = FrameGeometry::regionAt(this->mapToGlobal(inner.topLeft()), this->mapToGlobal(inner.bottomRight()),
                                           m_borderWidth, p);
        this->setCursor(FrameGeometry::cursorFor(m_region));
    }

    static inline bool s_mouseTrackingSet = false;

    QVector<QWidget *> m_titleWidgets;
    bool m_resizable = false;
    bool m_pressed = false;
    FrameGeometry::EdgeRegion m_region = FrameGeometry::None;
    int m_borderWidth = 1;
    QMargins m_frameMargins;
    QPoint m_dragOffset;
    QRect m_pressGeometry;
};
