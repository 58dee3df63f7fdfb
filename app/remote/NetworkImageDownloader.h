#pragma once
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches a picture over http or https and stores it as PNG at a path the
// caller chooses (whatever the path's suffix says), through a temporary file
// and a rename. Several downloads may run at once; each result names its own
// path. Every failure ends in exactly one error signal and writes nothing.
class NetworkImageDownloader : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        qint64 maxBytes = 64 * 1024 * 1024; // body of one picture
        int timeoutMs = 30000;              // a transfer without progress for this long fails
        int maxRedirects = 5;
        qint64 maxPixels = 400LL * 1000 * 1000; // width x height before decoding
    };

    explicit NetworkImageDownloader(QObject *parent = nullptr);

    void setLimits(const Limits &limits) { m_limits = limits; }

    // Starts a GET of url; the result comes as saved, finished or error.
    void download(const QUrl &url, const QString &savePath);

signals:
    void finished();
    void saved(const QString &filePath);
    void error(const QString &errorMessage);
    // The same failure with the path the download was for.
    void failed(const QString &savePath, const QString &errorMessage);

private slots:
    void onDownloadFinished(QNetworkReply *reply);

private:
    void fail(const QString &savePath, const QString &message);

    QNetworkAccessManager *m_manager;
    Limits m_limits;
};
