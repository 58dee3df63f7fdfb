/*
 * Answers the text queries of a peer by comparing the whole text with the known names and fetching
 * the value from a Source. Fixed names are compared exactly, case included; a text of key and
 * value pairs is the one form with arguments. The answer bytes are written only when the result is
 * true. Most queries just read, but the one that cleans the codes changes the state of the Source.
 */
#include "RemoteTaskQuery.h"

#include "QtGbk.h"

#include <QMap>
#include <QStringList>

#include <cmath>

namespace {

QByteArray ripProgress(RemoteTaskQuery::Source &source)
{
    double progress = 0;
    switch (source.ripState(&progress)) {
    // A missing RIP dialog is answered like a finished RIP, not like an idle one.
    case -1:
    case 2: return ":2 Rip task finished!";
    case 0: return ":0 No rip task!";
    // One digit follows the point, so a progress of 42.5 reads ":1 progress: 42.5".
    case 1: return ":1 progress: " + QByteArray::number(progress, 'f', 1);
    default: return ":-1 unknow";
    }
}

// Parts of a key, "=" and a value joined by "&"; others are passed over.
QMap<QString, QString> arguments(const QString &text)
{
    // A later pair replaces an earlier one with the same key. A part such as "a=b=c" splits into
    // three and is dropped, so a value cannot contain "=". Blanks are kept.
    QMap<QString, QString> map;
    for (const QString &part : text.split(QLatin1Char('&'))) {
        const QStringList kv = part.split(QLatin1Char('='));
        if (kv.size() == 2)
            map.insert(kv.at(0), kv.at(1));
    }
    return map;
}

} // namespace

bool RemoteTaskQuery::answer(const QString &text, Source &source, QByteArray *answer)
{
    if (text == QLatin1String("TaskRipProgress")) {
        *answer = ripProgress(source);
    } else if (text == QLatin1String("TaskLackInkState")) {
        *answer = ":" + QByteArray::number(source.lackInkBits());
    } else if (text == QLatin1String("TaskGetBoardId")) {
        // The two halves are written in hexadecimal one after the other without padding: high 0x1
        // and low 0x2A give ":12A".
        unsigned high = 0;
        unsigned low = 0;
        // An id that cannot be read is answered as zeros.
        if (!source.boardId(&high, &low))
            high = low = 0;
        *answer = ":" + QByteArray::number(high, 16).toUpper() + QByteArray::number(low, 16).toUpper();
    } else if (text == QLatin1String("TaskId")) {
        *answer = ":" + trelvo::text::toGbkBytes(source.printedTaskId());
    } else if (text == QLatin1String("TaskAppCode")) {
        *answer = ":" + QByteArray::number(source.appCodes());
    } else if (text == QLatin1String("TaskAppCodeClean")) {
        source.clearAppCodes();
        *answer = ":0";
    } else if (text == QLatin1String("TaskName")) {
        *answer = ":" + trelvo::text::toGbkBytes(source.lastCreatedTaskId());
    } else if (const QMap<QString, QString> args = arguments(text);
               args.value(QStringLiteral("Task")) == QLatin1String("info") && args.contains(QStringLiteral("taskid"))) {
        // The progress is cut, not rounded, so 57.9 is sent as 57, and a value that is not finite
        // is sent as 0. Converting such a value to an integer would be undefined, hence the test
        // first.
        int state = 0;
        double progress = 0;
        if (source.taskResult(args.value(QStringLiteral("taskid")).trimmed(), &state, &progress))
            *answer = QStringLiteral(":state %1, progress %2")
                          .arg(state)
                          .arg(std::isfinite(progress) ? qint64(std::trunc(progress)) : 0)
                          .toLatin1();
        else
            *answer = ":task not exit!";
    } else if (text == QLatin1String("TaskMAC")) {
        const QString mac = source.macAddress();
        // Without an adapter to name, the query ends like an unknown text: false, with the answer
        // untouched.
        if (mac.isEmpty())
            return false;
        *answer = ":" + mac.toUtf8();
    } else if (text == QLatin1String("TaskErrorCode")) {
        *answer = ":" + QByteArray::number(source.deviceErrorCode()) + " ok";
    } else {
        return false;
    }
    return true;
}
