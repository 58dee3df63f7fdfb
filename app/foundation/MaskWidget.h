#pragma once
#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

// The translucent black overlay laid over the main window while one of the
// listed dialogs (by object name, exact) is showing. One per process.
class MaskWidget : public QWidget
{
    Q_OBJECT
public:
    static MaskWidget *instance();
    static void releaseInstance();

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

private:
    // The main window may go before the mask does.
    QPointer<QWidget> m_mainWidget;
    QStringList m_dialogNames;
};
