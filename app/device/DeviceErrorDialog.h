#pragma once
#include <QString>

#include <atomic>
#include <functional>

class TLErrorMsgWork;

// The GUI side of a device error: shows it in the program's message box with
// Continue (and Cancel when the library gave a first button text) and hands
// the operator's choice to the library. The box is recorded under the
// error's code (remote clients ask for it, and close it by it) but is always
// an ordinary box: no code switches on a special box behaviour.
class DeviceErrorDialog
{
public:
    explicit DeviceErrorDialog(TLErrorMsgWork *worker);

    // Shows the error and answers it (2 Continue, 1 Cancel or closed). An
    // error the worker already answered is shown in a box without a question
    // and not answered again.
    // Returns the answer sent, 0 when none was.
    int handle(const QString &title, const QString &message, const QString &button1, const QString &button2,
               int index, int code);

    // The code of the error whose box is open, 0 when none is. Any thread.
    int currentCode() const { return m_currentCode.load(); }

    // Called before the answer goes out when a print error (1004) is
    // continued: the print tracking holds back its end detection and shows
    // the printing row at 0 %.
    void setOnPrintContinued(std::function<void()> f) { m_onPrintContinued = std::move(f); }
    // Called before a Cancel answer goes out: it stops a running print.
    void setOnCanceled(std::function<void()> f) { m_onCanceled = std::move(f); }

    static constexpr int kPrintErrorCode = 1004;

private:
    TLErrorMsgWork *m_worker;
    std::atomic<int> m_currentCode{0};
    std::function<void()> m_onPrintContinued;
    std::function<void()> m_onCanceled;
};
