#pragma once
#include <QWidget>

// The engineering settings window that the main window opens after the
// engineering access code. This is its stand-in until the engineering page
// is built: a window with a close button and the two signals the main window
// relies on.
class EngineerSetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EngineerSetWidget(QWidget *parent = nullptr);

signals:
    // After a save: bit value 2 when the configuration file was replaced,
    // 4 for other changes (cleaning file, head control parameters).
    void sigSaved(int reboot);
    // Emitted last by the close button, after the window closed itself.
    void sigClose();

private:
    void onBtnCloseClicked();
};
