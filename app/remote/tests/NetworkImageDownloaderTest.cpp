// Picture downloads from a local HTTP server.
#include "DeviceFixture.h"
#include "LocalHttpServer.h"
#include "MemoryRoom.h"
#include "NetworkImageDownloader.h"
#include "PicturePool.h"
#include "PngPictures.h"
#include "ProcessStatus.h"
#include "RipTestImages.h"
#include "RowHold.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTcpServer>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <tiffio.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using Response = trelvo::test::LocalHttpServer::Response;

QByteArray encoded(const QImage &image, const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

QImage picture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 10));
    return image;
}

// A PNG whose header claims 50000 x 50000 pixels (its checksum made to fit).
QByteArray hugePng()
{
    QByteArray png = encoded(picture(), "PNG");
    // Signature (8), chunk length (4), "IHDR" (4), then width and height, big-endian.
    const char side[4] = {0, 0, char(0xC3), 0x50};
    png.replace(16, 4, side, 4);
    png.replace(20, 4, side, 4);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(png.constData() + 12), 17);
    const char crcBytes[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    png.replace(29, 4, crcBytes, 4);
    return png;
}

// A TIFF of w x h pixels of 8-bit RGB in one tile of side x side, its
// samples zeros but one in every kilobyte, deflated: a file of a megabyte or
// two whose tile decodes to side x side x 3 bytes (libtiff refuses a tile
// whose bytes deflate more than deflate can).
QByteArray oneTileTiff(const QString &path, int w, int h, int side)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return QByteArray();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(side));
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(side));
    // The tile's samples deflated a megabyte at a time: never held whole.
    QByteArray packed;
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    QByteArray samples(1 << 20, '\0');
    std::mt19937 noise(5);
    for (int i = 0; i < samples.size(); i += 1024)
        samples[i] = char(noise());
    std::vector<Bytef> out(1 << 16);
    for (qint64 left = qint64(side) * side * 3; left >= 0;) {
        const qint64 now = std::min<qint64>(left, samples.size());
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(samples.constData()));
        z.avail_in = uInt(now);
        left -= now;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            result = deflate(&z, flush);
            packed.append(reinterpret_cast<const char *>(out.data()), int(out.size() - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&z);
    const bool written = TIFFWriteRawTile(tiff, 0, packed.data(), tmsize_t(packed.size())) == tmsize_t(packed.size());
    TIFFClose(tiff);
    QFile file(path);
    return written && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Response image(const QByteArray &body, const QByteArray &type = "image/jpeg")
{
    Response r;
    r.contentType = type;
    r.body = body;
    return r;
}

Response redirect(const QByteArray &to)
{
    Response r;
    r.status = 302;
    r.headers = {{"Location", to}};
    return r;
}

class DownloaderTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        NetworkImageDownloader::Limits limits;
        limits.maxBytes = 100000;
        limits.timeoutMs = 300;
        limits.maxRedirects = 2;
        downloader.setLimits(limits);
    }

    // Runs one download to its end; the error text, or "" when it was saved.
    QString run(const QUrl &url, const QString &path)
    {
        QSignalSpy saved(&downloader, &NetworkImageDownloader::saved);
        QSignalSpy errors(&downloader, &NetworkImageDownloader::error);
        QSignalSpy failed(&downloader, &NetworkImageDownloader::failed);
        downloader.download(url, path);
        EXPECT_TRUE(waitUntil([&] { return saved.count() + errors.count() > 0; }));
        QTest::qWait(20); // nothing more comes
        EXPECT_EQ(saved.count() + errors.count(), 1);
        if (errors.isEmpty())
            return QString();
        // The same failure names the download it ends.
        EXPECT_EQ(failed.count(), 1);
        if (!failed.isEmpty()) {
            EXPECT_EQ(failed.first().at(0).toString(), path);
            EXPECT_EQ(failed.first().at(1).toString(), errors.first().first().toString());
        }
        return errors.first().first().toString();
    }

    trelvo::test::LocalHttpServer http;
    NetworkImageDownloader downloader;
};

} // namespace

TEST_F(DownloaderTest, APictureIsCheckedOffTheCallersThreadAndStoredAsItCame)
{
    const QByteArray jpeg = encoded(picture(), "JPG");
    http.setResponse("/a.jpg", image(jpeg));
    const QString path = appDir() + "/temp/new/120000123.jpg"; // its folder does not exist yet
    QThread *checkedOn = nullptr;
    downloader.setCheckObserver([&checkedOn] { checkedOn = QThread::currentThread(); });
    EXPECT_EQ(run(http.url("/a.jpg"), path), QString());
    EXPECT_NE(checkedOn, nullptr);
    EXPECT_NE(checkedOn, QThread::currentThread());
    // The bytes as they came, not decoded and written anew.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), jpeg);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(appDir() + "/temp/new").entryList(QDir::Files), QStringList{"120000123.jpg"});
}

TEST_F(DownloaderTest, FailuresEndInOneErrorAndWriteNothing)
{
    http.setResponse("/page", image("<html><body>not a picture</body></html>", "text/html"));
    http.setResponse("/toFile", redirect("file:///etc/hostname"));
    http.setResponse("/loop", redirect("/loop"));
    http.setResponse("/large", image(QByteArray(200000, 'x')));
    Response slow = image(encoded(picture(), "PNG"));
    slow.silent = true;
    http.setResponse("/slow", slow);
    http.setResponse("/huge", image(hugePng(), "image/png"));
    http.setResponse("/gif", image(encoded(picture(), "GIF"), "image/gif"));
    Response cut = image(encoded(picture(), "PNG"), "image/png");
    cut.cutShort = true;
    http.setResponse("/cut", cut);
    quint16 deadPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        deadPort = probe.serverPort();
    }
    struct Row
    {
        const char *what;
        QUrl url;
        const char *error; // the start of the error text
    };
    const Row rows[] = {
        {"an HTML page", http.url("/page"), "Invalid image data or unsupported format!"},
        {"not found", http.url("/none"), "Download failed: "},
        {"nobody listening", QUrl(QStringLiteral("http://127.0.0.1:%1/a.png").arg(deadPort)), "Download failed: "},
        {"a local file", QUrl("file:///etc/hostname"), "Download failed: only http and https URLs are fetched"},
        {"a resource", QUrl("qrc:/qss/x.png"), "Download failed: only http and https URLs are fetched"},
        {"no host", QUrl("http:///a.png"), "Download failed: only http and https URLs are fetched"},
        {"a redirect to a local file", http.url("/toFile"), "Download failed: "},
        {"endless redirects", http.url("/loop"), "Download failed: "},
        {"larger than the limit", http.url("/large"), "Download failed: the picture is larger than 100000 bytes"},
        {"a server that never answers", http.url("/slow"), "Download failed: "},
        {"a picture stating more pixels than its file holds", http.url("/huge"),
         "The picture is refused: PNG file holds less data than the image it claims"},
        {"a picture the RIP does not read", http.url("/gif"), "Invalid image data or unsupported format!"},
        {"a picture cut off", http.url("/cut"), "Download failed: "},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const QString path = appDir() + "/temp/out.jpg";
        const QString error = run(r.url, path);
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(r.error))) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    EXPECT_TRUE(log().contains("picture refused: PNG file holds less data than the image it claims"));
}

// A picture of any kind is checked in little memory, as the preview reads
// it, whatever Qt's readers claim: grey, palette and 1-bit PNG pictures of
// 8000 x 8000 pixels (some ten kilobytes), which Qt's PNG reader asked for
// them scaled down decodes whole (some 300 MB), are decoded row by row; a
// TIFF of 3000 x 2000 pixels is read band by band; a BMP stored top down is
// read as any BMP; a CMYK TIFF of 16-bit samples, which the engine rips, is
// read as the preview converts it. Each is stored as it came. A progressive
// JPEG, which libjpeg holds whole while it decodes it (2 bytes a sample), is
// refused where the memory room could never hold that beside its ink picture
// (217 MB and 432 MB in a room of 512 MiB set here), in the words the engine
// refuses it with: never stored unread for the engine to decode. So is a
// 1-bit PNG of 40000 x 30000, more than 2^30 pixels (4.8 GB of ink picture).
// One damaged within its rows is refused, as is a TIFF of 16 x 16 pixels in
// one tile of 8192 x 8192 (201 MB decoded, from a file of 1.4 MB: tiles are
// not a layout the RIP rips), without being decoded.
TEST_F(DownloaderTest, APictureOfAnyKindIsCheckedInLittleMemory)
{
    const trelvo::test::ScopedVariable display(MemoryRoom::displaySetting().variable, "96");
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "512");
    NetworkImageDownloader::Limits limits;
    limits.maxBytes = 8 << 20;
    limits.timeoutMs = 5000;
    downloader.setLimits(limits);
    const auto png = [this](const char *name, const pngtest::Kind &kind, QSize size = {8000, 8000}) {
        const QString path = appDir() + "/" + name;
        QFile file(path);
        return pngtest::writeQuadrantPng(path, size.width(), size.height(), kind) && file.open(QIODevice::ReadOnly)
                   ? file.readAll()
                   : QByteArray();
    };
    // A progressive JPEG whose frame states 12000 x 9000 pixels, in a file
    // holding the bytes so many need.
    const QByteArray progressive = previewtest::jpegStating({12000, 9000});
    const auto fileBytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    SeparatedTiff poster = previewtest::quadrantTiff(3000, 2000, PHOTOMETRIC_RGB);
    poster.compression = COMPRESSION_LZW;
    ASSERT_TRUE(poster.write(appDir() + "/poster.tif"));
    ASSERT_TRUE(previewtest::writeBmp(appDir() + "/topdown.bmp", previewtest::quadrantImage(60, 40, 1, 1), 11811, 11811,
                                      QSize(), true));
    const uint16_t inks[4] = {0x1000, 0x8000, 0x2000, 0x4000};
    ASSERT_TRUE(riptest::writeCmyk16Tiff((appDir() + "/cmyk16.tif").toStdString(), 701, 993, inks));
    const QByteArray cmyk16 = fileBytes(appDir() + "/cmyk16.tif");
    QByteArray damaged = png("damaged.png", {"grey8", PNG_COLOR_TYPE_GRAY, 8, false});
    const int data = damaged.indexOf("IDAT");
    ASSERT_GT(data, 0);
    damaged.replace(data + 8, 64, QByteArray(64, char(0xA5)));
    const QString invalid = "Invalid image data or unsupported format!";
    const struct
    {
        const char *name;
        QByteArray body;
        QString error; // empty: stored
    } pictures[] = {
        {"grey.png", png("grey.png", {"grey8", PNG_COLOR_TYPE_GRAY, 8, false}), ""},
        {"palette.png", png("palette.png", {"palette8", PNG_COLOR_TYPE_PALETTE, 8, false}), ""},
        {"bits.png", png("bits.png", {"grey1", PNG_COLOR_TYPE_GRAY, 1, true}), ""},
        {"progressive.jpg", progressive,
         // 1500 x 1125 blocks of 64 coefficients, 2 bytes each, rows and
         // libjpeg's own; 4 bytes a pixel of ink.
         "The picture is refused: picture of 12000 x 9000 pixels: its decode and its ink picture takes 650200576 "
         "bytes, more than the 536870912 bytes of the memory room"},
        {"gigapixel.png", png("gigapixel.png", {"palette1", PNG_COLOR_TYPE_PALETTE, 1, false}, {40000, 30000}),
         "The picture is refused: picture of 40000 x 30000 pixels: its decode and its ink picture takes 4801178578 "
         "bytes, more than the 536870912 bytes of the memory room"},
        {"cmyk16.tif", cmyk16, ""},
        {"damaged.png", damaged, invalid},
        {"tile.tif", oneTileTiff(appDir() + "/tile.tif", 16, 16, 8192),
         "The picture is refused: unsupported TIFF layout (8/16-bit contiguous strips only)"},
        {"poster.tif", fileBytes(appDir() + "/poster.tif"), ""},
        {"topdown.bmp", fileBytes(appDir() + "/topdown.bmp"), ""},
    };
    for (const auto &picture : pictures) {
        SCOPED_TRACE(picture.name);
        ASSERT_FALSE(picture.body.isEmpty());
        ASSERT_LT(picture.body.size(), limits.maxBytes);
        http.setResponse(QString("/") + picture.name, image(picture.body, "image/png"));
        const QString path = appDir() + "/temp/new/" + picture.name;
        QString error;
        const long grownKB = peakGrowthKB([&] { error = run(http.url(QString("/") + picture.name), path); });
        EXPECT_LT(grownKB, 32 * 1024);
        if (!picture.error.isEmpty()) {
            EXPECT_EQ(error.toStdString(), picture.error.toStdString());
            EXPECT_FALSE(QFileInfo::exists(path));
            continue;
        }
        EXPECT_EQ(error, QString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), picture.body);
    }
    EXPECT_TRUE(log().contains("picture refused: unsupported TIFF layout")) << log().toStdString();
    // Nothing of the checks is left beside the pictures.
    EXPECT_EQ(QDir(appDir() + "/temp/new").entryList(QDir::Files),
              (QStringList{"bits.png", "cmyk16.tif", "grey.png", "palette.png", "poster.tif", "topdown.bmp"}));
}

// A check nobody will hear of is called off: it ends at its next row,
// stores nothing, leaves no copy and is not reported. Nobody hears of it
// when the downloader goes, when its downloads are called off (their peers
// went) and when another download to the same path replaces it (which is
// stored and reported alone). A PNG of 6000 x 4000 pixels read row by row,
// held at its row 500 meanwhile, reads no row after it.
TEST_F(DownloaderTest, ACheckNobodyWillHearOfIsCalledOff)
{
    const QString made = appDir() + "/poster.png";
    ASSERT_TRUE(pngtest::writeQuadrantPng(made, 6000, 4000, {"grey8", PNG_COLOR_TYPE_GRAY, 8, false}));
    QFile file(made);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    http.setResponse("/poster.png", image(file.readAll(), "image/png"));
    const QByteArray small = encoded(picture(), "PNG");
    http.setResponse("/small.png", image(small, "image/png"));
    const struct
    {
        const char *what;
        std::function<void(std::unique_ptr<NetworkImageDownloader> &, const QString &path)> callOff;
        bool replaced; // by a download of the small picture to the same path
    } roads[] = {
        {"the downloader goes", [](std::unique_ptr<NetworkImageDownloader> &d, const QString &) { d.reset(); }, false},
        {"its downloads are called off",
         [](std::unique_ptr<NetworkImageDownloader> &d, const QString &) { d->callOffAll(); }, false},
        {"a download to the same path replaces it",
         [this](std::unique_ptr<NetworkImageDownloader> &d, const QString &path) {
             d->download(http.url("/small.png"), path);
         },
         true},
    };
    const QString temp = appDir() + "/temp";
    // The check reads a copy of the picture in the folder it goes to.
    const std::string inTemp = QFile::encodeName(temp + "/").toStdString();
    const std::string going = QFile::encodeName(temp + "/going.png").toStdString();
    for (const auto &road : roads) {
        SCOPED_TRACE(road.what);
        RowHold hold([&](const std::string &path) { return path.rfind(inTemp, 0) == 0 && path != going; }, 500);
        auto going = std::make_unique<NetworkImageDownloader>();
        NetworkImageDownloader::Limits limits;
        limits.maxBytes = 8 << 20;
        going->setLimits(limits);
        QSignalSpy saved(going.get(), &NetworkImageDownloader::saved);
        QSignalSpy errors(going.get(), &NetworkImageDownloader::error);
        const QString path = temp + "/going.png";
        going->download(http.url("/poster.png"), path);
        ASSERT_TRUE(waitUntil([&] { return hold.reached(); }));
        road.callOff(going, path);
        hold.release();
        EXPECT_TRUE(waitUntil([] { return PicturePool::instance()->activeThreadCount() == 0; }));
        EXPECT_EQ(hold.rowsAfter(), 0);
        if (road.replaced) {
            ASSERT_TRUE(waitUntil([&] { return saved.count() + errors.count() > 0; }));
            EXPECT_TRUE(waitUntil([] { return PicturePool::instance()->activeThreadCount() == 0; }));
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(saved.count(), 1);
            EXPECT_EQ(errors.count(), 0);
            QFile stored(path);
            ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
            EXPECT_EQ(stored.readAll(), small);
            ASSERT_TRUE(QFile::remove(path));
        } else {
            if (going)
                QCoreApplication::sendPostedEvents();
            EXPECT_EQ(saved.count() + errors.count(), 0);
        }
        EXPECT_EQ(QDir(temp).entryList(QDir::Files), QStringList());
    }
}

// A picture is written once: checked in its copy beside the path, that copy
// is moved into place, so that a download needs room for one copy in its
// folder (a second copy of a 7 MB picture would fail on a disk with 10 MB
// free). The file stored is the file checked.
TEST_F(DownloaderTest, ThePictureCheckedIsMovedIntoPlace)
{
    NetworkImageDownloader::Limits limits;
    limits.maxBytes = 8 << 20;
    downloader.setLimits(limits);
    const QString made = appDir() + "/poster.png";
    ASSERT_TRUE(pngtest::writeQuadrantPng(made, 3000, 2000, {"rgb8", PNG_COLOR_TYPE_RGB, 8, false}));
    QFile file(made);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray body = file.readAll();
    http.setResponse("/poster.png", image(body, "image/png"));
    const QString path = appDir() + "/temp/120000123.jpg";
    const std::string temp = QFile::encodeName(appDir() + "/temp/").toStdString();
    std::atomic<ino_t> checked{0};
    ReadHook::set([&](const std::string &read, std::int64_t point) {
        struct stat st{};
        if (point == ReadHook::kOpened && read.rfind(temp, 0) == 0 && ::stat(read.c_str(), &st) == 0)
            checked = st.st_ino;
    });
    const QString error = run(http.url("/poster.png"), path);
    ReadHook::set({});
    ASSERT_EQ(error, QString());
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_NE(checked.load(), ino_t(0));
    EXPECT_EQ(st.st_ino, checked.load()) << "the picture was written again";
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), body);
    EXPECT_EQ(QDir(appDir() + "/temp").entryList(QDir::Files), QStringList{"120000123.jpg"});
}

TEST_F(DownloaderTest, RedirectsOverHttpAreFollowedAndEachDownloadKeepsItsPath)
{
    http.setResponse("/moved", redirect(http.url("/b.png").toEncoded()));
    http.setResponse("/b.png", image(encoded(picture(), "PNG"), "image/png"));
    http.setResponse("/c.bmp", image(encoded(picture().scaled(10, 10), "BMP"), "image/bmp"));
    QSignalSpy saved(&downloader, &NetworkImageDownloader::saved);
    downloader.download(http.url("/moved"), appDir() + "/temp/one.jpg");
    downloader.download(http.url("/c.bmp"), appDir() + "/temp/two.jpg");
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 2; }));
    QStringList paths{saved[0].first().toString(), saved[1].first().toString()};
    paths.sort();
    EXPECT_EQ(paths, (QStringList{appDir() + "/temp/one.jpg", appDir() + "/temp/two.jpg"}));
    EXPECT_EQ(QImage(appDir() + "/temp/one.jpg").size(), QSize(40, 30));
    EXPECT_EQ(QImage(appDir() + "/temp/two.jpg").size(), QSize(10, 10));

    // Without a path the picture is only checked.
    QSignalSpy finished(&downloader, &NetworkImageDownloader::finished);
    downloader.download(http.url("/b.png"), QString());
    EXPECT_TRUE(waitUntil([&] { return finished.count() == 1; }));
}
