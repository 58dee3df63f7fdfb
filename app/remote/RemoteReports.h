#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The RIP and print progress reports of the WebSocket server, asked for by a
// command or sent each second by the window's report timers.
class RemoteReports
{
public:
    // The "report_rip_progress" data; state: the RIP dialog's state
    // (1 running), or -1 without a RIP dialog.
    static QJsonObject ripReport(int state, double progress);

    // A row of the task table: its task id and state (2 printing, 4
    // finished, 5 canceled; others are passed over).
    struct Row
    {
        QString taskId;
        int state = 0;
    };
    struct PrintReport
    {
        int selectedRow = -1; // the row last matched: the table's current row
        std::optional<QJsonObject> data;
    };
    // "report_print_progress" for uuid; always answered ("Not this task!").
    static PrintReport printReport(const QList<Row> &rows, const QString &uuid, const QString &printingTaskId,
                                   const std::function<double()> &progress);
    // A tick of the report timer for the printing task: data only when its
    // row is printing, finished or canceled.
    static PrintReport printTick(const QList<Row> &rows, const QString &printingTaskId,
                                 const std::function<double()> &progress);
};
