#pragma once
#include <QByteArray>
#include <QString>

// The UDP text queries that begin with "Task": what the window knows of the
// RIP, the print, its codes and the board, each answered as a text that
// begins with ":" and follows the command text.
class RemoteTaskQuery
{
public:
    // What the answers are read from (the main window in the program).
    class Source
    {
    public:
        // 0 idle, 1 running (progress set), 2 finished; -1 without a RIP dialog.
        virtual int ripState(double *progress) = 0;
        virtual unsigned lackInkBits() = 0;
        virtual bool boardId(unsigned *high, unsigned *low) = 0;
        // The id field of the task record sent to the device last.
        virtual QString printedTaskId() = 0;
        virtual unsigned appCodes() = 0;
        virtual void clearAppCodes() = 0;
        virtual QString lastCreatedTaskId() = 0;
        virtual QString macAddress() = 0;
        virtual int deviceErrorCode() = 0;
        // An ended print's state (3 finished, 1 canceled) and progress.
        virtual bool taskResult(const QString &taskId, int *state, double *progress) = 0;

    protected:
        ~Source() = default;
    };

    // text: the whole command text ("TaskId", "Task=info&taskid=..."), as
    // the peer wrote it. False for a text no query knows.
    static bool answer(const QString &text, Source &source, QByteArray *answer);
};
