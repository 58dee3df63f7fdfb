#pragma once
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QString>

class QObject;
class QStandardItemModel;

// The canvas job table: one row per page exported for the RIP, with columns
// "Name", "Create date", "Status", "Mode" and "Original path". A job is found
// by its number wherever its row has moved, so that each job's statuses go
// to its own row however many jobs came after it.
class CanvasJobList
{
public:
    explicit CanvasJobList(QStandardItemModel *model);

    // Appends the row of a new job and returns its number (from 1).
    // automatic: "Print" (ripped without the dialog, mode "Network"), else
    // "RIP Settings" (mode "Custom").
    int add(const QString &tiffPath, const QDateTime &created, bool automatic);
    bool contains(int job) const { return rowOf(job) >= 0; }
    int rowOf(int job) const;
    int count() const;
    // Column 2 of the job's row; nothing for a job without a row.
    void setStatus(int job, const QString &text);
    QString status(int job) const;
    bool isAutomatic(int job) const;
    QString tiffPath(int job) const;
    // Removes the job's row; nothing for a job without a row.
    void remove(int job);

    // The RIP dialog that reports the job's RIP.
    void setRipDialog(int job, QObject *dialog);
    // The job a RIP dialog reports for; 0 when none.
    int jobOfRipDialog(const QObject *dialog) const;

    // The status texts, translated but for the numbers and the percent sign.
    static QString exportingText(int percent);
    static QString exportFinishedText();
    static QString rippingText(double percent);
    static QString ripFinishedText();
    static QString ripFailedText();
    static QString ripBusyText();
    static QString ripRefusedText();

private:
    QStandardItemModel *m_model;
    int m_lastJob = 0;
    QHash<int, QPointer<QObject>> m_ripDialogs;
};
