/*
 * Builds the JSON data of RIP and print progress reports from states handed in by the caller.
 * Print reports come from one walk over the task rows, which yields both the report and the row to
 * select. A request turns a walk without result into an "unknow" report, while a timer tick leaves
 * the data unset.
 */
#include "RemoteReports.h"

namespace {

QJsonObject report(bool ret, const char *state, const QString &uuid, double progress, const QString &message)
{
    return {{QStringLiteral("ret"), ret},
            {QStringLiteral("state"), QLatin1String(state)},
            {QStringLiteral("uuid"), uuid},
            {QStringLiteral("progress"), progress},
            {QStringLiteral("message"), message}};
}

// The walk both forms share: each row of uuid becomes current; the first in
// a reported state answers. ended: the "uuid" of a finished or canceled row.
RemoteReports::PrintReport walk(const QList<RemoteReports::Row> &rows, const QString &uuid, const QString &ended,
                                const QString &printingTaskId, const std::function<double()> &progress)
{
    // Several rows may carry the same id, so the walk goes on past those in other states. With
    // rows A (state 1), B (state 2) and A (state 5), asking for A moves selectedRow from 0 to 2
    // and answers "canceled". If no row of the id is in a reported state, selectedRow stays at the
    // last match and data stays unset.
    RemoteReports::PrintReport r;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).taskId != uuid)
            continue;
        r.selectedRow = i;
        switch (rows.at(i).state) {
        // progress is called only in this case, so the other states cost no query. The uuid
        // reported here is the printing task's id, not the one asked for.
        case 2: r.data = report(true, "printing", printingTaskId, progress(), QString()); return r;
        case 4: r.data = report(true, "finished", ended, 100, QString()); return r;
        case 5: r.data = report(true, "canceled", ended, 100, QString()); return r;
        default: break;
        }
    }
    return r;
}

} // namespace

QJsonObject RemoteReports::ripReport(int state, double progress)
{
    // Every state other than 1, also -1 for no dialog, is reported as finished with 100, and the
    // progress passed in is then ignored.
    if (state == 1)
        return report(true, "progressing", QString(), progress, QStringLiteral("Rip progressing!"));
    return report(true, "finished", QString(), 100, QStringLiteral("Rip finished!"));
}

RemoteReports::PrintReport RemoteReports::printReport(const QList<Row> &rows, const QString &uuid,
                                                      const QString &printingTaskId,
                                                      const std::function<double()> &progress)
{
    PrintReport r = walk(rows, uuid, uuid, printingTaskId, progress);
    // selectedRow is kept as the walk left it: a row that matched in another state is still
    // selected although the report says it is not this task.
    if (!r.data)
        r.data = report(false, "unknow", uuid, 0, QStringLiteral("Not this task!"));
    return r;
}

RemoteReports::PrintReport RemoteReports::printTick(const QList<Row> &rows, const QString &printingTaskId,
                                                    const std::function<double()> &progress)
{
    return walk(rows, printingTaskId, printingTaskId, printingTaskId, progress);
}
