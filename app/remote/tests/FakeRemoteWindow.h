/*
 * Stands in for the main window: a test sets the public fields, lets a server call the interface,
 * then reads back what was recorded. Most operations go through call(), which logs first and then
 * looks up the result by name, so a refused operation is logged as well. Getters log their name
 * and return their field. PrintHeadData can go further and send a real task to a device.
 */
#pragma once
// The window side of the UDP and TCP servers in tests: records each call
// with its argument and answers as the test sets.
#include "IRemoteWindow.h"
#include "TrelvoPrinter.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstring>

class FakeRemoteWindow : public IRemoteWindow
{
public:
    // Results of the operations, by name; missing names answer true.
    QMap<QString, bool> results;
    // Handed out even when the operation is set to answer false, as is taskAnswer.
    QByteArray motoAnswer = ",RUN=0,POS=12.00";
    QByteArray taskAnswer = ":1";
    QString ip = QStringLiteral("192.168.1.20");
    double xPos = 125.4;
    double progress = 0.0;
    unsigned state = 0;
    unsigned outBits = 0;
    unsigned inWord = 0;
    int dialogMode = 0;
    int taskCount = 0;
    bool printBusy = false;
    // When set, PrintHeadData sends a memory task to the simulated board
    // with this handle, as the window does.
    bool sendMemoryTask = false;
    // Used only when sendMemoryTask is set.
    qint64 device = 0;

    // In the order the calls came. Codes from postAppCode go to appCodes alone, so count() does
    // not see them.
    QStringList calls; // "name" or "name(argument)"
    // Runs in step with headerPaths: entry i of both comes from the same PrintHeadData call.
    QList<TL_PRN_IMAGE_INFO> headers;
    QStringList headerPaths;
    QList<unsigned> appCodes;

    bool RipXLeft() override { return call("RipXLeft"); }
    bool RipXRight() override { return call("RipXRight"); }
    bool RipXReset() override { return call("RipXReset"); }
    bool RipYFront() override { return call("RipYFront"); }
    bool RipYBack() override { return call("RipYBack"); }
    bool RipYReset() override { return call("RipYReset"); }
    bool RipZUp() override { return call("RipZUp"); }
    bool RipZDown() override { return call("RipZDown"); }
    bool RipZReset() override { return call("RipZReset"); }
    bool RipUFront() override { return call("RipUFront"); }
    bool RipUBack() override { return call("RipUBack"); }
    bool RipClean() override { return call("RipClean"); }
    bool RipPrintStop() override { return call("RipPrintStop"); }
    bool RipPrintPause() override { return call("RipPrintPause"); }
    bool RipPrintContinue() override { return call("RipPrintContinue"); }
    // The comma operator logs the call, then yields the field; an entry in results has no effect
    // on getters written this way.
    double getXPos() override { return calls << QStringLiteral("getXPos"), xPos; }
    double getPrintProgress() override { return calls << QStringLiteral("getPrintProgress"), progress; }
    unsigned RipPrintState() override { return calls << QStringLiteral("RipPrintState"), state; }
    // The bits are filled in before the result is looked up, so a caller gets them with a false
    // answer too.
    bool RipOutState(unsigned &bits) override
    {
        bits = outBits;
        return call("RipOutState");
    }
    bool RipInSignal(unsigned &word) override
    {
        word = inWord;
        return call("RipInSignal");
    }
    bool RipIsOnOff() override { return call("RipIsOnOff"); }
    QString RipGetIp() override { return calls << QStringLiteral("RipGetIp"), ip; }
    int dialogOpenMode() override { return calls << QStringLiteral("dialogOpenMode"), dialogMode; }
    // Output 3 set to 1 is logged as "RipSetOut(3,1)", with no blank after the comma.
    bool RipSetOut(int output, int value) override
    {
        return call("RipSetOut", QByteArray::number(output) + ',' + QByteArray::number(value));
    }
    bool RipMotoMoveGet(const QByteArray &text, QByteArray *answer) override
    {
        *answer = motoAnswer;
        return call("RipMotoMoveGet", text);
    }
    bool RipMotoMoveSet(const QByteArray &text) override { return call("RipMotoMoveSet", text); }
    bool RipSetPrintFile(const QByteArray &path) override { return call("RipSetPrintFile", path); }
    bool RipSetPrintStart(const QByteArray &argument) override { return call("RipSetPrintStart", argument); }
    bool RipTaskCommand(const QByteArray &text, QByteArray *answer) override
    {
        *answer = taskAnswer;
        return call("RipTaskCommand", text);
    }
    bool RipSetCmdAnalysis(const QByteArray &text) override { return call("RipSetCmdAnalysis", text); }

    // This and RipPrintBusy leave no entry in calls.
    int RipTaskCount() override { return taskCount; }
    bool RipPrintBusy() override { return printBusy; }
    // The header and path are kept before the result is known, so a refused picture is recorded
    // too. Only the name goes into calls. With sendMemoryTask set, the answer is true only if the
    // result allows it and the task is sent.
    bool PrintHeadData(const TL_PRN_IMAGE_INFO &info, const QString &path) override
    {
        headers << info;
        headerPaths << path;
        if (!call("PrintHeadData"))
            return false;
        if (!sendMemoryTask)
            return true;
        TL_PRINT_TASK task;
        TL_PRINT_TASK none;
        // Clears the fields not set below; the second task stays all zero.
        std::memset(&task, 0, sizeof task);
        std::memset(&none, 0, sizeof none);
        std::strcpy(task.cImageFileName, "PRINT:MEM");
        std::strcpy(task.cImageFilePath, "RIP - Image");
        task.stPrnInfo = info;
        task.nPage = 1;
        return tlPrintSendTask(device, &task, &none) == 0;
    }
    // The path is logged as UTF-8 bytes read as Latin-1, so an "é" in it (C3 A9) appears in calls
    // as two characters.
    bool RipAddPrintFile(const QString &path) override { return call("RipAddPrintFile", path.toUtf8()); }
    bool RipNetworkFileReceived(const QString &path) override
    {
        return call("RipNetworkFileReceived", path.toUtf8());
    }
    void postAppCode(unsigned code) override { appCodes << code; }
    void stopMemoryPrint(const QString &path, const QString &why) override
    {
        calls << QStringLiteral("stopMemoryPrint(%1: %2)").arg(path, why);
    }

    // Counts calls with or without an argument. The bracket in the prefix keeps longer names
    // apart: after "RipSetOut(3,1)" and "RipSetOut(4,0)", count("RipSetOut") is 2 and
    // count("RipSet") is 0.
    int count(const QString &name) const
    {
        int n = 0;
        for (const QString &c : calls)
            n += c == name || c.startsWith(name + QLatin1Char('(')) ? 1 : 0;
        return n;
    }

private:
    // Both overloads look up the bare name, so one entry in results covers an operation whatever
    // its argument.
    bool call(const char *name)
    {
        calls << QString::fromLatin1(name);
        return results.value(QString::fromLatin1(name), true);
    }
    // The argument is shown as the 8-bit bytes it came as, read as Latin-1.
    bool call(const char *name, const QByteArray &argument)
    {
        calls << QString::fromLatin1(name) + QLatin1Char('(') + QString::fromLatin1(argument) + QLatin1Char(')');
        return results.value(QString::fromLatin1(name), true);
    }
};
