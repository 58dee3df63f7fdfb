#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches a picture over http or https, checks that it is one the RIP reads
// (PNG, JPEG, BMP or TIFF, whose rip the process's memory room can hold)
// and stores the bytes
// as they came at a path the caller chooses (whatever the path's suffix
// says). The bytes are written once, beside the path, checked there and
// renamed into place: a download needs room for one copy. The check decodes
// the picture on the picture readers' pool, never on the caller's thread.
// Several downloads may run at once; each result names its own path. Every
// failure ends in exactly one error signal and writes nothing. A download
// called off (replaced by another to the same path, or all of them, as
// their peers go) ends without a word and leaves nothing behind.
class NetworkImageDownloader : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        qint64 maxBytes = 64 * 1024 * 1024; // body of one picture
        int timeoutMs = 30000;              // a transfer without progress for this long fails
        int maxRedirects = 5;
    };

    // The side of the check: a picture is read as the preview reads it, at
    // this size where it is larger, judged first as the RIP engine judges
    // it (its kind, its layout, whether the memory room can hold its decode
    // and its ink picture): one the engine refuses is refused, in the same
    // words. One the preview alone cannot read within its own bounds (more
    // than a read for display may hold, rows of more bytes than it reads in
    // time, a strip larger than a band in a file it cannot map) is taken:
    // the engine reads it again, in rows.
    static constexpr int kCheckSide = 1024;

    explicit NetworkImageDownloader(QObject *parent = nullptr);
    // Calls off the downloads under way.
    ~NetworkImageDownloader() override;

    void setLimits(const Limits &limits) { m_limits = limits; }
    // Called on the thread that checks each picture, before it is decoded (tests).
    void setCheckObserver(std::function<void()> observer) { m_checkObserver = std::move(observer); }

    // Starts a GET of url; the result comes as saved, finished or error. A
    // download to the same path still under way is called off: this one
    // replaces it.
    void download(const QUrl &url, const QString &savePath);
    // Nobody waits for the downloads under way any more: their transfers are
    // aborted and their checks end at their next band or row, with their
    // copies removed; none is reported.
    void callOffAll();
    // How many fetched pictures are being checked (and stored) now, those
    // called off until their check has ended.
    int checksRunning() const { return m_checksRunning; }

signals:
    void finished();
    void saved(const QString &filePath);
    void error(const QString &errorMessage);
    // The same failure with the path the download was for.
    void failed(const QString &savePath, const QString &errorMessage);

private slots:
    void onDownloadFinished(QNetworkReply *reply);

private:
    // A download under way: its transfer, then its check.
    struct Underway
    {
        QString savePath;
        QPointer<QNetworkReply> reply;
        std::shared_ptr<std::atomic<bool>> callOff;
    };

    void fail(const QString &savePath, const QString &message);
    void callOff(quint64 id);
    // The error text, empty when the picture was checked (and stored when
    // savePath is not empty). callOff set: the check ends at its next band
    // or row, and nothing is stored.
    static QString checkAndStore(const QByteArray &body, const QString &savePath, const std::atomic<bool> *callOff);

    QNetworkAccessManager *m_manager;
    Limits m_limits;
    std::function<void()> m_checkObserver;
    QHash<quint64, Underway> m_underway;
    quint64 m_lastId = 0;
    int m_checksRunning = 0;
};
