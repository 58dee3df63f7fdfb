#pragma once
#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

// The translucent black overlay laid over the main window while one of the
// listed dialogs (by object name, exact) is showing. One per process.
//
// Where the desktop composes windows it is a frameless tool window of its own
// with a window opacity. Without a compositing manager a window's opacity is
// ignored and the overlay would black the screen out, so there it becomes a
// child of the covered widget and paints the translucent black itself: Qt
// composes it over the window's own painting, which stays live underneath
// (a running print's progress keeps updating behind a box).
class MaskWidget : public QWidget
{
    Q_OBJECT
public:
    static MaskWidget *instance();
    static void releaseInstance();

    // Asked each time the overlay comes up; empty restores the desktop's
    // own answer (DesktopCompositing).
    using CompositingProbe = std::function<bool()>;
    static void setCompositingProbe(CompositingProbe probe);

    explicit MaskWidget(QWidget *parent = nullptr);
    ~MaskWidget() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void setMainWidget(QWidget *mainWidget);
    void setDialogNames(const QStringList &dialogNames);
    void setBgColor(const QColor &bgColor);
    void setOpacity(double opacity);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void placeOverlay();
    void becomeWindow();
    bool insideMainWidget() const { return m_mainWidget && parentWidget() == m_mainWidget && !isWindow(); }

    // The main window may go before the mask does.
    QPointer<QWidget> m_mainWidget;
    QStringList m_dialogNames;
    // Kept apart from the window opacity, which a child widget does not have.
    double m_opacity = 1.0;
    // The dialog that brought the overlay up, given the focus back when the
    // dimmed window is activated.
    QPointer<QWidget> m_dialog;
};
