#pragma once
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QFileSystemWatcher;
class QTimer;

// The print hot folder: "*.prt" and "*.prn" files that other programs drop
// into the folder of the configured path become print tasks. A new file is
// handed over, one per tick in the order seen, once it is readable, its size
// is the same at two ticks in a row and it is as long as its header says (a
// file still being written can be opened here). A file that goes, or is not ready after
// kGiveUpMs, leaves the queue, so the files behind it do not wait for ever.
// Mode 2 also hands over, once, the files present when watching starts.
class AutoPrintMamager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCheckMs = 1000;
    static constexpr qint64 kGiveUpMs = 5 * 60 * 1000;

    explicit AutoPrintMamager(QObject *parent = nullptr);
    AutoPrintMamager(int mode, const QString &path, QObject *parent = nullptr);

    int mode() const { return m_mode; }
    QString path() const { return m_path; }
    QString folder() const { return m_folder; }
    bool isWatching() const { return m_watcher != nullptr; }
    QStringList pending() const;

    // The tick's interval and the clock (tests shorten and set them).
    void setCheckInterval(int ms) { m_checkMs = ms; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    void start();

signals:
    void sigNewFile(const QString &path);
    void sigFileList(const QStringList &list);

public slots:
    void onDirectoryChanged(const QString &path);
    // One tick: at most one file handed over.
    void onFileCheckTimeout();

private:
    struct Pending
    {
        QString path;
        qint64 lastSize = -1;
        int stableCount = 0;
        QDateTime firstSeen;
    };
    QSet<QString> scan(const QString &folder) const;
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    static bool isComplete(const QString &path);

    QFileSystemWatcher *m_watcher = nullptr;
    QSet<QString> m_known;
    QString m_path;
    QString m_folder;
    int m_mode = 0;
    QTimer *m_checkTimer = nullptr;
    QList<Pending> m_pending;
    int m_checkMs = kCheckMs;
    std::function<QDateTime()> m_clock;
};
