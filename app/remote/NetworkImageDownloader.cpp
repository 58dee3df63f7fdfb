#include "NetworkImageDownloader.h"

#include "PictureKinds.h"
#include "PictureRefusal.h"
#include "PicturePool.h"
#include "RipPreviewLoader.h"
#include "ScratchFiles.h"
#include "StagedFile.h"
#include "XLogger.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtConcurrent>

#include <algorithm>
#include <cstdint>

namespace {

const char kRefusedProperty[] = "refusedBecause";
// The request's attribute that names its download.
const auto kDownloadId = QNetworkRequest::Attribute(QNetworkRequest::User + 1);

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
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &NetworkImageDownloader::onDownloadFinished);
}

NetworkImageDownloader::~NetworkImageDownloader()
{
    callOffAll();
}

void NetworkImageDownloader::callOff(quint64 id)
{
    const Underway gone = m_underway.take(id);
    if (gone.callOff)
        *gone.callOff = true;
    // Its end, reported by the manager, finds it no longer under way.
    if (gone.reply && gone.reply->isRunning())
        gone.reply->abort();
}

void NetworkImageDownloader::callOffAll()
{
    for (const quint64 id : m_underway.keys())
        callOff(id);
}

void NetworkImageDownloader::download(const QUrl &url, const QString &savePath)
{
    if (!savePath.isEmpty())
        for (auto it = m_underway.cbegin(); it != m_underway.cend(); ++it)
            if (it->savePath == savePath) {
                callOff(it.key());
                break;
            }
    if (!isWebScheme(url) || url.host().isEmpty()) {
        // Local files and resources are never fetched for a peer.
        XLOG_ERROR(QStringLiteral("picture URL refused: %1").arg(shownUrl(url)));
        fail(savePath, QStringLiteral("Download failed: only http and https URLs are fetched"));
        return;
    }
    const quint64 id = ++m_lastId;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::User, savePath);
    request.setAttribute(kDownloadId, id);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    request.setTransferTimeout(m_limits.timeoutMs);
    QNetworkReply *reply = m_manager->get(request);
    m_underway.insert(id, {savePath, reply, std::make_shared<std::atomic<bool>>(false)});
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
    const quint64 id = reply->request().attribute(kDownloadId).toULongLong();
    if (!m_underway.contains(id))
        return; // called off: nobody waits for it
    const QString savePath = reply->request().attribute(QNetworkRequest::User).toString();
    const auto failed = [this, id, &savePath](const QString &message) {
        m_underway.remove(id);
        fail(savePath, message);
    };
    const QString refused = reply->property(kRefusedProperty).toString();
    if (!refused.isEmpty() || reply->error() != QNetworkReply::NoError) {
        failed(QStringLiteral("Download failed: ") + (refused.isEmpty() ? reply->errorString() : refused));
        return;
    }
    if (reply->bytesAvailable() > m_limits.maxBytes) {
        failed(QStringLiteral("Download failed: the picture is larger than %1 bytes").arg(m_limits.maxBytes));
        return;
    }
    const QByteArray body = reply->readAll();

    if (!savePath.isEmpty()) {
        const QString dir = QFileInfo(savePath).absolutePath();
        if (!QDir().mkpath(dir)) {
            failed(QStringLiteral("make path error: ") + savePath);
            return;
        }
    }
    // A picture of many megapixels takes seconds to decode: off this thread.
    auto *watcher = new QFutureWatcher<QString>(this);
    ++m_checksRunning;
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, savePath, id] {
        watcher->deleteLater();
        --m_checksRunning;
        if (!m_underway.remove(id))
            return; // called off: nobody hears of it
        const QString error = watcher->result();
        if (!error.isEmpty())
            fail(savePath, error);
        else if (savePath.isEmpty())
            emit finished();
        else
            emit saved(savePath);
    });
    const std::function<void()> observer = m_checkObserver;
    const std::shared_ptr<std::atomic<bool>> callOff = m_underway.value(id).callOff;
    watcher->setFuture(QtConcurrent::run(PicturePool::instance(), [body, savePath, observer, callOff] {
        if (observer)
            observer();
        return checkAndStore(body, savePath, callOff.get());
    }));
}

QString NetworkImageDownloader::checkAndStore(const QByteArray &body, const QString &savePath,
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
        const QString why = QString::fromStdString(PictureKinds::refusal(kind));
        XLOG_ERROR(QStringLiteral("picture refused: ") + why);
        // Data that is no picture at all is answered as it always was; a
        // picture is refused in the words every road says it with.
        return kind == PictureKinds::Kind::Unknown ? invalid : PictureRefusal::forPeer(why);
    }
    // How large it is, and whether the engine takes it, is the judgement's
    // (in the preview's read below), in the engine's words.
    const QSize size = RipPreviewLoader::statedSize(reader);
    if (size.isEmpty())
        return invalid;
    // Read as the preview reads a picture, from its file, within the same
    // bounds: a large one small (a TIFF band by band, a PNG row by row, a
    // JPEG coded in one scan at libjpeg's eighths), any other whole where
    // what its decode holds is bounded. The file is written once, beside the
    // path, and renamed into place once checked; removed otherwise, by the
    // end's clean-up of scratch files if the program ends meanwhile, and at
    // the next start if it was killed.
    const QString target = savePath.isEmpty() ? QDir::tempPath() + QStringLiteral("/download") : savePath;
    trelvo::paths::StagedFile picture;
    if (!picture.stage(QFile::encodeName(target).toStdString(), body.constData(), std::size_t(body.size()),
                       !savePath.isEmpty()))
        return QStringLiteral("Failed to save image to: ") + savePath;
    const QString copy = QFile::decodeName(QByteArray::fromStdString(picture.temporaryPath()));
    ScratchFiles::instance().note(copy);
    const RipPreviewLoader::Preview read =
        RipPreviewLoader::load(copy, kCheckSide, RipPreviewLoader::kMaxBandBytes, callOff);
    if (callOff && *callOff)
        return QStringLiteral("Download failed: the check was called off");
    // Judged as the engine judges it: what it refuses is never stored.
    if (read.refused) {
        XLOG_ERROR(QStringLiteral("picture refused: ") + read.refusal);
        return PictureRefusal::forPeer(read.refusal);
    }
    // One too large to preview but not refused is read by the engine in
    // rows, within the memory room.
    if (read.image.isNull() && !read.tooLarge) {
        XLOG_ERROR(QStringLiteral("picture of %1 x %2 pixels cannot be decoded: %3")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(read.error));
        return invalid;
    }
    if (savePath.isEmpty())
        return QString();
    if (!picture.commit() && !picture.replaced())
        return QStringLiteral("Failed to save image to: ") + savePath;
    return QString();
}

void NetworkImageDownloader::fail(const QString &savePath, const QString &message)
{
    emit failed(savePath, message);
    emit error(message);
}
