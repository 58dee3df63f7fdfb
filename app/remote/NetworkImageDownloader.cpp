#include "NetworkImageDownloader.h"

#include "PictureKinds.h"
#include "RipPreviewLoader.h"
#include "XLogger.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtConcurrent>

#include <algorithm>
#include <cstdint>

namespace {

const char kRefusedProperty[] = "refusedBecause";

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString shownUrl(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace

NetworkImageDownloader::NetworkImageDownloader(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_callOff(std::make_shared<std::atomic<bool>>(false))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &NetworkImageDownloader::onDownloadFinished);
}

NetworkImageDownloader::~NetworkImageDownloader()
{
    *m_callOff = true;
}

void NetworkImageDownloader::download(const QUrl &url, const QString &savePath)
{
    if (!isWebScheme(url) || url.host().isEmpty()) {
        // Local files and resources are never fetched for a peer.
        XLOG_ERROR(QStringLiteral("picture URL refused: %1").arg(shownUrl(url)));
        fail(savePath, QStringLiteral("Download failed: only http and https URLs are fetched"));
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::User, savePath);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    request.setTransferTimeout(m_limits.timeoutMs);
    QNetworkReply *reply = m_manager->get(request);
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (isWebScheme(target)) {
            emit reply->redirectAllowed();
            return;
        }
        if (reply->property(kRefusedProperty).isValid())
            return;
        reply->setProperty(kRefusedProperty, QStringLiteral("redirect to a URL that is not http or https"));
        reply->abort();
    });
    const qint64 maxBytes = m_limits.maxBytes;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
        if ((received > maxBytes || total > maxBytes) && !reply->property(kRefusedProperty).isValid()) {
            reply->setProperty(kRefusedProperty, QStringLiteral("the picture is larger than %1 bytes").arg(maxBytes));
            if (reply->isRunning())
                reply->abort();
        }
    });
}

void NetworkImageDownloader::onDownloadFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    const QString savePath = reply->request().attribute(QNetworkRequest::User).toString();
    const QString refused = reply->property(kRefusedProperty).toString();
    if (!refused.isEmpty() || reply->error() != QNetworkReply::NoError) {
        fail(savePath, QStringLiteral("Download failed: ") + (refused.isEmpty() ? reply->errorString() : refused));
        return;
    }
    if (reply->bytesAvailable() > m_limits.maxBytes) {
        fail(savePath, QStringLiteral("Download failed: the picture is larger than %1 bytes").arg(m_limits.maxBytes));
        return;
    }
    const QByteArray body = reply->readAll();

    if (!savePath.isEmpty()) {
        const QString dir = QFileInfo(savePath).absolutePath();
        if (!QDir().mkpath(dir)) {
            fail(savePath, QStringLiteral("make path error: ") + savePath);
            return;
        }
    }
    // A picture of many megapixels takes seconds to decode: off this thread.
    auto *watcher = new QFutureWatcher<QString>(this);
    ++m_checksRunning;
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, savePath] {
        watcher->deleteLater();
        --m_checksRunning;
        const QString error = watcher->result();
        if (!error.isEmpty())
            fail(savePath, error);
        else if (savePath.isEmpty())
            emit finished();
        else
            emit saved(savePath);
    });
    const qint64 maxPixels = m_limits.maxPixels;
    const std::function<void()> observer = m_checkObserver;
    const std::shared_ptr<std::atomic<bool>> callOff = m_callOff;
    watcher->setFuture(QtConcurrent::run([body, savePath, maxPixels, observer, callOff] {
        if (observer)
            observer();
        return checkAndStore(body, savePath, maxPixels, callOff.get());
    }));
}

QString NetworkImageDownloader::checkAndStore(const QByteArray &body, const QString &savePath, qint64 maxPixels,
                                              const std::atomic<bool> *callOff)
{
    const QString invalid = QStringLiteral("Invalid image data or unsupported format!");
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const PictureKinds::Kind kind = PictureKinds::tell(reinterpret_cast<const std::uint8_t *>(body.constData()),
                                                       std::min<std::size_t>(std::size_t(body.size()), PictureKinds::kHeadBytes));
    if (!PictureKinds::taken(kind)) {
        XLOG_ERROR(QStringLiteral("picture refused: ") + QString::fromStdString(PictureKinds::refusal(kind)));
        return invalid;
    }
    const QSize size = RipPreviewLoader::statedSize(reader);
    const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
    if (pixels <= 0 || pixels > maxPixels) {
        if (size.isValid())
            XLOG_ERROR(QStringLiteral("picture of %1 x %2 pixels refused").arg(size.width()).arg(size.height()));
        return invalid;
    }
    // Read as the preview reads a picture, from a file of its own, within
    // the same bounds: a large one small (a TIFF band by band, a PNG row by
    // row, a JPEG coded in one scan at libjpeg's eighths), any other whole
    // where what its decode holds is bounded.
    const QString folder = savePath.isEmpty() ? QDir::tempPath() : QFileInfo(savePath).absolutePath();
    QTemporaryFile picture(folder + QStringLiteral("/download-XXXXXX"));
    if (!picture.open() || picture.write(body) != body.size() || !picture.flush())
        return QStringLiteral("Failed to save image to: ") + savePath;
    const RipPreviewLoader::Preview read =
        RipPreviewLoader::load(picture.fileName(), kCheckSide, RipPreviewLoader::kMaxBandBytes, callOff);
    if (callOff && *callOff)
        return QStringLiteral("Download failed: the check was called off");
    if (read.image.isNull() && !(read.tooLarge && pixels > RipPreviewLoader::kMaxWholePixels)) {
        XLOG_ERROR(QStringLiteral("picture of %1 x %2 pixels cannot be decoded: %3")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(read.error));
        return invalid;
    }
    if (savePath.isEmpty())
        return QString();
    QSaveFile file(savePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit())
        return QStringLiteral("Failed to save image to: ") + savePath;
    return QString();
}

void NetworkImageDownloader::fail(const QString &savePath, const QString &message)
{
    emit failed(savePath, message);
    emit error(message);
}
