#include "PrnToBmpConverter.h"

#include "AtomicFile.h"
#include "ConfigRecordEdit.h"
#include "TrelvoPrinter.h"
#include "XLogger.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

// The messages name the operation the callers know: converter.
#define CONVERTER_ERROR(message) \
    XLogger::instance()->log(XLogger::Error, XLogger::callerFile(__FILE__), "converter", __LINE__, (message))

namespace {

void putLe16(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

using prn::putLe32;

// Dots in one sampled byte of a b-bit plane line.
inline uint32_t byteDots(uint8_t v, uint32_t b)
{
    if (v == 0)
        return 0;
    if (v == 255)
        return b == 1 ? 8 : b == 2 ? 12 : 14;
    switch (b) {
    case 1: return uint32_t(__builtin_popcount(v));
    case 2: return (v & 3u) + ((v >> 2) & 3u) + ((v >> 4) & 3u) + (v >> 6);
    case 4: return (v & 7u) + ((v >> 4) & 7u);
    default: return 0;
    }
}

// Reads up to size bytes at offset; fewer where the file ends.
uint64_t readUpTo(int fd, uint8_t *buffer, std::size_t size, uint64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, buffer + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    return done;
}

// The picture of a written preview (bottom row first, blue, green, red and a
// zero byte a pixel) as an image, as Qt reads such a file: opaque RGB.
QImage pictureImage(const uint8_t *picture, uint64_t width, uint64_t height)
{
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (uint64_t y = 0; y < height; ++y) {
        const uint8_t *in = picture + 54 + 4 * width * (height - 1 - y);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (uint64_t x = 0; x < width; ++x, in += 4)
            out[x] = qRgb(in[2], in[1], in[0]);
    }
    return image;
}

// Mixes plane coverages into one BGRA pixel.
void mixPixel(const uint32_t *coverage, uint32_t planes, const std::array<int, 16> &inks, uint8_t *out)
{
    uint32_t black = 0, cyan = 0, magenta = 0, yellow = 0;
    float special = 0.0f;
    for (uint32_t p = 0; p < planes && p < 16; ++p) {
        const uint32_t v = coverage[p];
        const uint32_t light = uint32_t(v * 0.2);
        switch (inks[p]) {
        case 0: black += v; break;
        case 1: cyan += v; break;
        case 2: magenta += v; break;
        case 3: yellow += v; break;
        case 7: black += light; break;
        case 4: cyan += light; break;
        case 5: magenta += light; break;
        case 6: yellow += light; break;
        case 11: yellow += v; magenta += uint32_t(float(v) * 0.35f); break;
        case 12: yellow += v; magenta += v; break;
        case 13: yellow += v; cyan += v; break;
        case 14: magenta += v; cyan += v; break;
        case 8: case 9: case 10: special += float(v) / 255.0f; break;
        default: break;
        }
    }
    black = std::min(black, 255u);
    cyan = std::min(cyan, 255u);
    magenta = std::min(magenta, 255u);
    yellow = std::min(yellow, 255u);
    const float k = float(255 - black) / 255.0f;
    int rgb[3] = {int(float(255 - cyan) * k), int(float(255 - magenta) * k), int(float(255 - yellow) * k)};
    if (special > 0.0f)
        for (int &c : rgb)
            c = std::clamp(int(c * 0.8 + 20), 0, 255);
    out[0] = uint8_t(rgb[2]);
    out[1] = uint8_t(rgb[1]);
    out[2] = uint8_t(rgb[0]);
    out[3] = 0;
}

} // namespace

PrnToBmpConverter::PrnToBmpConverter(QObject *parent)
    : QObject(parent), m_files(QStringList{QString()})
{
}

PrnToBmpConverter::PrnToBmpConverter(const QStringList &files, QObject *parent)
    : QObject(parent), m_files(files)
{
}

bool PrnToBmpConverter::convertWith(const QString &path, bool highQuality, const PreviewInkSource &source,
                                    QImage *preview)
{
    m_progress = 0.0f;
    if (!QFileInfo(path).isFile()) {
        CONVERTER_ERROR("File [" + path + " ] does not exist or format invalid!");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CONVERTER_ERROR("File [" + path + " ] open failed!");
        return false;
    }
    uint8_t head[prn::kMaxHeaderSize];
    if (file.read(reinterpret_cast<char *>(head), 4) < 4) {
        CONVERTER_ERROR("Failed to read file flag!");
        return false;
    }
    uint32_t tag = 0;
    std::memcpy(&tag, head, 4);
    const prn::HeaderKind kind = prn::kindOfTag(tag);
    const qint64 headerBytes = qint64(prn::headerSize(kind));
    if (!file.seek(0) || file.read(reinterpret_cast<char *>(head), headerBytes) < headerBytes) {
        CONVERTER_ERROR(QString::fromUtf8("读取文件标志[%1]失败！").arg(QString::number(tag, 16).toUpper()));
        return false;
    }
    TL_PRN_IMAGE_INFO info{};
    const bool mapped = prn::mapHeaderFields(head, std::size_t(headerBytes), &info);
    const uint32_t planes = info.nColorChannelNum;
    if (!mapped || info.nWidth == 0 || info.nXDPI < 1 || info.nXDPI > 5000 || info.nYDPI < 1
        || info.nYDPI > 5000 || planes > 16) {
        CONVERTER_ERROR("File header structure data invalid!");
        return false;
    }

    const uint64_t lineBits = uint64_t(info.nBytesPerLine) * 8;
    const uint64_t bits = lineBits / info.nWidth;
    const double xRatio = std::max(1.0, double(info.nXDPI) / info.nYDPI);
    const double yRatio = std::max(1.0, double(info.nYDPI) / info.nXDPI);
    if (bits == 0) {
        CONVERTER_ERROR("Scale data or point data invalid!");
        return false;
    }
    const uint32_t b = bits > 16 ? 0 : uint32_t(bits); // only 1, 2 and 4 show coverage
    const double fullWidth = double(lineBits) / xRatio / double(bits);
    const double fullHeight = double(info.nHeight) / yRatio;
    uint64_t width = uint64_t(fullWidth), height = uint64_t(fullHeight);
    uint32_t scale = 1;
    while (width > 300 || height > 300) {
        scale *= 2;
        width = uint64_t(fullWidth / scale);
        height = uint64_t(fullHeight / scale);
        if (width < 2 || height < 2)
            break;
    }
    if (highQuality && scale > 1) {
        scale /= 2;
        width *= 2;
        height *= 2;
    }

    const uint64_t rowSize = uint64_t(planes) * info.nBytesPerLine;
    const uint64_t windowRows = uint64_t(yRatio * 16);
    const uint64_t blockBytes = rowSize * windowRows;
    const uint64_t pictureBytes = 54 + 4 * width * height;
    if (blockBytes > kMaxAllocBytes || pictureBytes > kMaxAllocBytes || width > 0xFFFFFFFFull / 4) {
        CONVERTER_ERROR("File header structure data invalid!");
        return false;
    }
    std::vector<uint8_t> block, picture;
    try {
        block.assign(std::size_t(blockBytes), 0);
        picture.assign(std::size_t(pictureBytes), 255);
    } catch (const std::bad_alloc &) {
        return false;
    }
    uint8_t *h = picture.data();
    putLe16(h, 0x4D42);
    putLe32(h + 2, uint32_t(pictureBytes));
    putLe32(h + 6, 0);
    putLe32(h + 10, 54);
    putLe32(h + 14, 40);
    putLe32(h + 18, uint32_t(width));
    putLe32(h + 22, uint32_t(height));
    putLe16(h + 26, 1);
    putLe16(h + 28, 32);
    putLe32(h + 30, 0);
    putLe32(h + 34, 0);
    putLe32(h + 38, uint32_t(info.nXDPI * 100 / 2.54));
    putLe32(h + 42, uint32_t(info.nYDPI * 100 / 2.54));
    putLe32(h + 46, 0);
    putLe32(h + 50, 0);

    const std::array<int, 16> inks = PreviewInkMap::planeInks(source, kind);
    const double yFraction = yRatio - std::trunc(yRatio);
    const uint64_t rowOffset = rowSize * (uint64_t(yRatio) - 1);
    const uint32_t samples = 2 * b;
    const uint32_t divisor = b == 1 ? 256 : b == 2 ? 768 : 1792;
    uint8_t dotsOf[256];
    for (int v = 0; v < 256; ++v)
        dotsOf[v] = uint8_t(byteDots(uint8_t(v), b));
    const int fd = file.handle();
    std::atomic<uint64_t> rowsDone{0};

    // A small file is read whole, once; a large one a block per row.
    std::vector<uint8_t> whole;
    const uint64_t fileBytes = uint64_t(std::max<qint64>(0, file.size()));
    if (fileBytes <= kWholeFileBytes) {
        try {
            whole.resize(std::size_t(fileBytes));
        } catch (const std::bad_alloc &) {
            return false;
        }
        whole.resize(std::size_t(readUpTo(fd, whole.data(), whole.size(), 0)));
    }
    const bool readWhole = fileBytes <= kWholeFileBytes;
    // The block of a row at offset: its bytes and how many of them the file holds.
    auto fetch = [&](uint64_t offset, std::vector<uint8_t> &own, uint64_t *valid) -> const uint8_t * {
        if (readWhole) {
            const uint64_t at = std::min<uint64_t>(offset, whole.size());
            *valid = std::min<uint64_t>(blockBytes, whole.size() - at);
            return whole.data() + at;
        }
        *valid = readUpTo(fd, own.data(), std::size_t(blockBytes), offset);
        return own.data();
    };

    // Where each preview column samples: its first byte, in the block's
    // first window row, and the offsets of its samples after that byte.
    std::vector<uint64_t> columnStart(static_cast<std::size_t>(width));
    for (uint64_t xi = 0; xi < width; ++xi)
        columnStart[std::size_t(xi)] = uint64_t(double(xi) * xRatio * scale * double(bits) * 0.125) + rowOffset;
    uint32_t sampleAt[32] = {};
    for (uint32_t j = 0; j < samples && j < 32; ++j)
        sampleAt[j] = j * (j + 1) / 2;
    const bool inked = b == 1 || b == 2 || b == 4;
    // With whole rows per window row every pixel samples rows 0 to 15 of the
    // window: the dots of each byte down those rows are summed once per
    // preview row, and a pixel adds up the sums of its sample bytes. That
    // pays while there are fewer such bytes than samples.
    const uint64_t firstByte = width ? columnStart[0] : 0;
    const uint64_t endByte = width ? columnStart[std::size_t(width - 1)] + uint64_t(planes - 1) * info.nBytesPerLine
                                         + (samples ? sampleAt[samples - 1] : 0) + 1
                                   : 0;
    const bool byColumns = inked && yFraction == 0.0
                           && (endByte - firstByte) < width * uint64_t(planes) * samples;

    // One preview row: its block read where the row starts, its pixels mixed
    // into their place. False once the block lies past the end of the file
    // (a cut raster): that row and the ones below stay white.
    auto previewRow = [&](uint64_t i, std::vector<uint8_t> &ownBlock, std::vector<uint32_t> &columnDots, double &f) {
        const uint64_t s = uint64_t(double(i) * yRatio * scale);
        uint64_t valid = 0;
        const uint8_t *block = fetch(uint64_t(headerBytes) + rowSize * s, ownBlock, &valid);
        if (valid == 0 && blockBytes > 0)
            return false;
        // Bytes past what the file holds count as no ink.
        if (byColumns) {
            columnDots.assign(std::size_t(endByte - firstByte), 0);
            for (uint64_t k = 0; k < 16; ++k) {
                const uint64_t from = firstByte + rowSize * k;
                const uint64_t to = std::min<uint64_t>(endByte + rowSize * k, valid);
                for (uint64_t at = from; at < to; ++at)
                    columnDots[std::size_t(at - from)] += dotsOf[block[std::size_t(at)]];
            }
        }
        uint8_t *out = picture.data() + 54 + 4 * width * i;
        uint32_t coverage[16];
        for (uint64_t xi = width; xi-- > 0;) {
            const uint64_t c0 = columnStart[std::size_t(xi)];
            for (uint32_t p = 0; p < planes; ++p) {
                const uint64_t base = c0 + uint64_t(p) * info.nBytesPerLine;
                uint32_t dots = 0;
                if (byColumns) {
                    for (uint32_t j = 0; j < samples; ++j)
                        dots += columnDots[std::size_t(base + sampleAt[j] - firstByte)];
                } else {
                    for (uint32_t k = 0; k < 16; ++k) {
                        f += yFraction;
                        uint64_t rowIndex = k;
                        if (f > 1.0) {
                            rowIndex = k + 1;
                            f -= 1.0;
                        }
                        const uint64_t start = base + rowSize * rowIndex;
                        for (uint32_t j = 0; j < samples; ++j) {
                            const uint64_t at = start + j * (j + 1) / 2;
                            if (at < valid)
                                dots += dotsOf[block[std::size_t(at)]];
                        }
                    }
                }
                coverage[p] = inked ? dots * 255 / divisor : 0;
            }
            mixPixel(coverage, planes, inks, out);
            out += 4;
        }
        const uint64_t done = ++rowsDone;
        m_progress = float(double(54 + 4 * width * done) * 100.0 / double(pictureBytes));
        return true;
    };

    // The running fraction of an uneven resolution ratio carries from pixel
    // to pixel, so such rows go in order. Otherwise rows stand alone, and a
    // few threads read their blocks at once when there is enough to read:
    // the preview is bound by copying the sampled blocks, not by the
    // sampling. A small file is made on the thread that asks.
    const uint64_t toRead = height * blockBytes;
    const uint64_t threads = yFraction != 0.0 || readWhole ? 1
        : std::clamp<uint64_t>(std::min({m_readThreads, kMaxAllocBytes / std::max<uint64_t>(1, blockBytes),
                                         toRead / kBytesPerReadThread}),
                               1, std::max<uint64_t>(1, height));
    auto rowsOf = [&](uint64_t first, std::vector<uint8_t> &ownBlock) {
        double f = 0.0;
        std::vector<uint32_t> columnDots;
        for (uint64_t i = first; i < height; i += threads)
            if (!previewRow(i, ownBlock, columnDots, f))
                break;
    };
    if (threads == 1) {
        if (readWhole)
            block.clear();
        rowsOf(0, block);
    } else {
        std::vector<std::thread> helpers;
        std::vector<std::vector<uint8_t>> blocks(std::size_t(threads - 1));
        try {
            for (uint64_t t = 1; t < threads; ++t) {
                blocks[std::size_t(t - 1)].assign(std::size_t(blockBytes), 0);
                helpers.emplace_back(rowsOf, t, std::ref(blocks[std::size_t(t - 1)]));
            }
        } catch (const std::exception &) {
            for (std::thread &h : helpers)
                h.join();
            CONVERTER_ERROR("Out of memory or threads for the preview!");
            return false;
        }
        rowsOf(0, block);
        for (std::thread &h : helpers)
            h.join();
    }
    file.close();

    // Written whole through a temporary file: a reader never sees half a
    // preview, and two conversions of one file do not mix their bytes. No
    // sync: a preview can be made again, and a sync would first wait for the
    // gigabytes the RIP has just written.
    if (!trelvo::paths::writeCacheFileAtomically(QFile::encodeName(path + ".bmp").toStdString(), picture.data(),
                                                  std::size_t(pictureBytes))) {
        CONVERTER_ERROR("Preview file [" + path + ".bmp ] write failed!");
        return false;
    }
    if (preview)
        *preview = pictureImage(picture.data(), width, height);
    m_progress = 100.0f;
    return true;
}

bool PrnToBmpConverter::converter(QString path, bool highQuality)
{
    return convertWith(path, highQuality, inkSource());
}

PreviewInkSource PrnToBmpConverter::inkSource() const
{
    PreviewInkSource source;
    auto cfg = std::make_unique<TL_PRINTER_CONFIG>();
    std::memset(cfg.get(), 0, sizeof(TL_PRINTER_CONFIG));
    if (ConfigRecordEdit::read(m_handle, cfg.get(), "preview inks")) {
        const TL_UI_CONFIG &ui = cfg->stUiConfig;
        const TL_HEAD_CONFIG &head = cfg->stHeadConfig;
        source.configRead = true;
        for (int n = 0; n < 16; ++n)
            source.colorShowPrn[std::size_t(n)] = int32_t(ui.nColorShowPrn[n]);
        source.headCount = head.nHeadCount;
        std::memcpy(source.colorPerHeadLine, head.nColorPerHeadLine, sizeof source.colorPerHeadLine);
    }
    return source;
}

void PrnToBmpConverter::start()
{
    if (m_busy) {
        XLOG_INFO("Preview task in progress!");
        return;
    }
    m_busy = true;
    if (m_files.isEmpty()) {
        XLOG_INFO("Insufficient print file preview count!");
        m_busy = false;
        return;
    }
    for (const QString &f : qAsConst(m_files))
        converter(f, true);
    m_busy = false;
    XLOG_INFO("Preview task completed!");
}
