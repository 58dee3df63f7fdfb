#pragma once
class QThread;
class TLInkCountControl;

// The main window's own ink counter in a thread of its own, started with the
// window. The window wires its requests to the counter and the counter's end
// back to itself. A running count is stopped and the thread ended when the
// host goes.
class InkCounterHost
{
public:
    InkCounterHost();
    InkCounterHost(const InkCounterHost &) = delete;
    InkCounterHost &operator=(const InkCounterHost &) = delete;
    ~InkCounterHost();

    TLInkCountControl *counter() const { return m_counter; }
    QThread *thread() const { return m_thread; }

private:
    TLInkCountControl *m_counter = nullptr;
    QThread *m_thread = nullptr;
};
