#pragma once
#include <QMainWindow>

// The operator's main window. One class that the subsystems extend: members
// and slots stay grouped by subsystem here, and the implementation is split
// into one source file per concern in the folder of its subsystem.
class TrelvoPrinterClassic : public QMainWindow
{
    Q_OBJECT
public:
    explicit TrelvoPrinterClassic(QWidget *parent = nullptr);
    ~TrelvoPrinterClassic() override;

    // The one instance, for worker code that must reach the window.
    static TrelvoPrinterClassic *instance();

private:
    static TrelvoPrinterClassic *s_instance;
};
