#pragma once
class QThread;
class TLInkCountControl;
class TrelvoPrinterClassic;

// The main window's own ink counter in a thread of its own, started with the
// window: the window's sigToInkCount runs the count there, and the end comes
// back to the window's onInkCountFinished on the GUI thread. A running count
// is stopped and the thread ended when the window goes.
class InkCounterHost
{
public:
    explicit InkCounterHost(TrelvoPrinterClassic *window);
    InkCounterHost(const InkCounterHost &) = delete;
    InkCounterHost &operator=(const InkCounterHost &) = delete;
    ~InkCounterHost();

    TLInkCountControl *counter() const { return m_counter; }
    QThread *thread() const { return m_thread; }

private:
    TLInkCountControl *m_counter = nullptr;
    QThread *m_thread = nullptr;
};
