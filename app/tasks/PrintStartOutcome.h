#pragma once
#include "PrintFileCheck.h"

#include <QString>

// What became of a print start: the task sent, or why nothing was. A peer
// that asked for the start is answered with its words.
class PrintStartOutcome
{
public:
    enum Reason {
        Sent,
        NotConnected, // no board
        BarRefused,   // a margin of the parameter bar is no number, or the board did not store it
        EmptyList,
        Busy,         // the board prints, or the last print is still winding up
        NoTask,       // no row of that task (or no row at all)
        Unreadable,   // the row's task is not in the task list
        BoardRefused, // the board did not take the task (code: its result)
        Cleaning,     // the board did not take it while it cleans its heads
        Updating,     // the board did not take it while its flash is written
        FileRefused,  // the task's file cannot print as it is now (fileRefused)
        FileChanged,  // the file's name meant another file after the board took it: stopped
        Ending,       // the program is ending: nothing new starts
        Restarting,   // the program is restarting: nothing new starts
    };

    PrintStartOutcome(Reason reason = Sent, int code = 0)
        : m_reason(reason), m_code(code)
    {
    }
    // The task's file, judged again at the send, was not sent.
    static PrintStartOutcome fileRefused(PrintFileCheck::Fault fault, const QString &path);
    // The board opened the file by its name, which meant another file right
    // after: what it printed is not known, and its print was stopped.
    static PrintStartOutcome fileChanged(const QString &path);
    // Why the board did not take a task (code: its result), by what it is
    // doing: its status word, and whether a flash transfer runs.
    static PrintStartOutcome boardRefused(int code, unsigned functionStatus, bool flashTransfer);

    bool sent() const { return m_reason == Sent; }
    Reason reason() const { return m_reason; }
    int code() const { return m_code; }
    // The words of a refusal the operator is shown, "%1" for the file or
    // the board's code: the English source of the translation. Empty for the
    // reasons whose box has words of its own (or none).
    const char *refusalText() const;
    // The refusal's words (as translated) with the file, as the operator
    // names it, or the board's code in place of "%1".
    QString filled(const QString &text) const;
    // The answer a peer gets: "Print start." when the task was sent. A file
    // is named as the peer names it (fileName), never by where it lies here.
    QString peerMessage(const QString &fileName = QString()) const;
    // Whether the file kept it from the board.
    bool fileFault() const { return m_reason == FileRefused || m_reason == FileChanged; }
    // Why the file was refused (FileRefused); None otherwise.
    PrintFileCheck::Fault fault() const { return m_fault; }
    const QString &path() const { return m_path; }

private:
    QString fill(const QString &text, const QString &file) const;

    Reason m_reason;
    int m_code;
    PrintFileCheck::Fault m_fault = PrintFileCheck::None;
    QString m_path;
};
