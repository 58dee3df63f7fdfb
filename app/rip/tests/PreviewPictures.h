#pragma once
// Pictures for the tests of the preview decode, the RIP dialog's preview and
// the thumbnail list, written by the tests: quadrants of four colours, whose
// places show how a picture was turned, and BMP files that state a density
// and a size of the test's choice.
#include "TiffFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>

namespace previewtest {

// Quadrants top left, top right, bottom left, bottom right, as RGB.
inline constexpr QRgb kQuadrants[4] = {qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(0, 0, 0)};
// The same as quadrantsShown gives them of quadrants shown as stored.
inline constexpr std::array<QRgb, 4> kQuadrantsInPlace = {kQuadrants[0], kQuadrants[1], kQuadrants[2],
                                                         kQuadrants[3]};
// The same in CMYK: each ink alone at full strength.
inline constexpr uint8_t kInks[4][4] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 255}};

inline int quadrant(int x, int y, int w, int h)
{
    return (y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1);
}

inline QImage quadrantImage(int w, int h, int dpmX, int dpmY)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, kQuadrants[quadrant(x, y, w, h)]);
    image.setDotsPerMeterX(dpmX);
    image.setDotsPerMeterY(dpmY);
    return image;
}

// A TIFF of quadrants in RGB, grey (the quadrants' green) or CMYK (kInks),
// at 254 dpi: 10000 dots per metre, 48 x 24 mm at 480 x 240 pixels.
inline SeparatedTiff quadrantTiff(int w, int h, int photometric)
{
    SeparatedTiff t;
    t.width = w;
    t.height = h;
    t.photometric = photometric;
    t.channels = photometric == PHOTOMETRIC_SEPARATED ? 4 : photometric == PHOTOMETRIC_RGB ? 3 : 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int q = quadrant(x, y, w, h);
            for (int c = 0; c < t.channels; ++c)
                t.at(x, y, c) = photometric == PHOTOMETRIC_SEPARATED ? kInks[q][c]
                                : photometric == PHOTOMETRIC_RGB     ? uint8_t(kQuadrants[q] >> (16 - 8 * c))
                                                                     : uint8_t(qGreen(kQuadrants[q]));
        }
    t.xres = t.yres = 254;
    t.unit = RESUNIT_INCH;
    return t;
}

// A CMYK picture of quadrants 2000 pixels square at 1000 dpi, in strips of
// 64 rows: a file of 16 MB that prints small.
inline bool writeStripedCmykTiff(const QString &path)
{
    SeparatedTiff t = quadrantTiff(2000, 2000, PHOTOMETRIC_SEPARATED);
    t.rowsPerStrip = 64;
    t.xres = t.yres = 1000;
    return t.write(path);
}

// The rows of quadrants w x h in RGB, for writeRgbStripTiff.
inline std::function<void(uint32_t y, uint8_t *row)> quadrantRows(int w, int h)
{
    return [w, h](uint32_t y, uint8_t *row) {
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = uint8_t(kQuadrants[quadrant(x, int(y), w, h)] >> (16 - 8 * c));
    };
}

// The bytes of an RGB TIFF of quadrants w x h, written at path: a small
// picture to copy over another.
inline QByteArray quadrantTiffBytes(const QString &path, int w, int h)
{
    QFile file(path);
    if (!quadrantTiff(w, h, PHOTOMETRIC_RGB).write(path) || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A grey TIFF of w x h pixels in one strip whose header states `samples`
// samples a pixel: a small file whose strip would decode to w x h x samples
// bytes.
inline bool writeManySamplesTiff(const QString &path, int w, int h, uint16_t samples,
                                 int compression = COMPRESSION_ADOBE_DEFLATE)
{
    SeparatedTiff t = quadrantTiff(w, h, PHOTOMETRIC_MINISBLACK);
    t.rowsPerStrip = h;
    t.compression = compression;
    return t.write(path) && setTiffShort(path, TIFFTAG_SAMPLESPERPIXEL, samples);
}

// An RGB TIFF of w x h pixels of noise in one LZW strip, stating no
// density: a strip that compresses to more bytes than its pixels hold.
inline bool writeNoiseStripTiff(const QString &path, uint32_t w, uint32_t h)
{
    std::mt19937 noise(7);
    return writeRgbStripTiff(path, w, h, h, 8, PLANARCONFIG_CONTIG, [&noise, w](uint32_t, uint8_t *row) {
        for (uint32_t i = 0; i < 3 * w; ++i)
            row[i] = uint8_t(noise());
    });
}

// A photograph as an editor saves it in one LZW strip, at the dpi given:
// the quadrants under a grain of up to 24 in every sample, which LZW hardly
// compresses (to some 77 % of the samples). A 300-dpi A2 poster (4961 x
// 7016) takes a strip of 81 MB, an A1 (7016 x 9933) one of 161 MB. In 16
// bits a sample (bits 16) the grain runs on into the low byte: an A2 takes
// a strip of some 134 MB.
inline bool writePhotoStripTiff(const QString &path, uint32_t w, uint32_t h, float dpi,
                                uint16_t fillOrder = FILLORDER_MSB2LSB, int bits = 8)
{
    uint64_t grain = 0x9E3779B97F4A7C15ull; // xorshift: quick enough for 200 million samples
    const auto fill = [&grain, w, h, bits](uint32_t y, uint8_t *row) {
        for (uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                grain ^= grain << 13;
                grain ^= grain >> 7;
                grain ^= grain << 17;
                const int full = (kQuadrants[quadrant(int(x), int(y), int(w), int(h))] >> (16 - 8 * c)) & 0xff;
                const int off = int(grain % 25);
                const int value = full ? full - off : off;
                const std::size_t at = 3 * x + std::size_t(c);
                if (bits == 16) {
                    const uint16_t wide = uint16_t(value * 256 + int((grain >> 32) & 0xff));
                    std::memcpy(row + 2 * at, &wide, sizeof wide);
                } else {
                    row[at] = uint8_t(value);
                }
            }
    };
    return writeRgbStripTiff(path, w, h, h, bits, PLANARCONFIG_CONTIG, fill, dpi, fillOrder);
}

// A TIFF whose strip is damaged in place, its directory whole: zeros written
// over the middle of the strip, `bytes` of them at most.
inline bool damageStrip(const QString &path, uint32_t strip, qint64 bytes)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return false;
    const qint64 offset = qint64(TIFFGetStrileOffset(tiff, strip));
    const qint64 zeros = qMin(bytes, qint64(TIFFGetStrileByteCount(tiff, strip)));
    const qint64 at = offset + (qint64(TIFFGetStrileByteCount(tiff, strip)) - zeros) / 2;
    TIFFClose(tiff);
    QFile file(path);
    return zeros > 0 && file.open(QIODevice::ReadWrite) && file.seek(at) && file.write(QByteArray(int(zeros), '\0')) == zeros;
}

// A poster in one LZW strip (a 300-dpi A2) or in LZW strips of 64 rows (6000
// x 4100 pixels), each too large to decode whole, whose strip in the middle
// is damaged: 8 MB of zeros written into the poster's strip, the other's
// strip zeroed whole.
inline bool writeDamagedPoster(const QString &path, bool oneStrip)
{
    if (oneStrip)
        return writePhotoStripTiff(path, 4961, 7016, 300) && damageStrip(path, 0, qint64(8) << 20);
    SeparatedTiff t = quadrantTiff(6000, 4100, PHOTOMETRIC_RGB);
    t.rowsPerStrip = 64;
    t.compression = COMPRESSION_LZW;
    return t.write(path) && damageStrip(path, 32, qint64(8) << 20);
}

// Whether every sample of the colours differs by at most `grain`.
inline bool sameColours(const std::array<QRgb, 4> &shown, const std::array<QRgb, 4> &expected, int grain)
{
    for (std::size_t q = 0; q < 4; ++q)
        if (qAbs(qRed(shown[q]) - qRed(expected[q])) > grain || qAbs(qGreen(shown[q]) - qGreen(expected[q])) > grain
            || qAbs(qBlue(shown[q]) - qBlue(expected[q])) > grain)
            return false;
    return true;
}

// The colours an image shows at the middles of its quadrants: top left, top
// right, bottom left, bottom right.
inline std::array<QRgb, 4> quadrantsShown(const QImage &image)
{
    const int w = image.width(), h = image.height();
    std::array<QRgb, 4> shown{};
    for (int q = 0; q < 4; ++q)
        shown[std::size_t(q)] = image.pixel(q % 2 ? w * 3 / 4 : w / 4, q < 2 ? h / 4 : h * 3 / 4) | 0xff000000u;
    return shown;
}

// A BMP of the image whose header states the densities given (any value, 0
// or below too) and, when `stated` is valid, that pixel size: its pixel data
// is the image's, then zeros up to the rows the size stated needs, which the
// file system does not store (a hole), so that a file of a few kilobytes on
// disk holds a picture too large to decode.
// topDown: its rows stored from the top, as its negative height states.
inline bool writeBmp(const QString &path, const QImage &image, qint32 dpmX, qint32 dpmY, QSize stated = QSize(),
                     bool topDown = false)
{
    if (!image.save(path, "BMP"))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.size() < 54 || qFromLittleEndian<quint32>(bytes.constData() + 14) < 40)
        return false;
    const auto put = [&bytes](int at, qint32 value) {
        char little[4];
        qToLittleEndian<qint32>(value, little);
        bytes.replace(at, 4, little, 4);
    };
    if (topDown) {
        const int pixels = int(qFromLittleEndian<quint32>(bytes.constData() + 10)); // bfOffBits
        const int stride = (image.width() * qFromLittleEndian<quint16>(bytes.constData() + 28) + 31) / 32 * 4;
        if (pixels + stride * image.height() > bytes.size())
            return false;
        QByteArray rows;
        for (int y = image.height() - 1; y >= 0; --y)
            rows += bytes.mid(pixels + y * stride, stride);
        bytes.replace(pixels, rows.size(), rows);
    }
    if (stated.isValid() || topDown) {
        const QSize size = stated.isValid() ? stated : image.size();
        put(18, size.width());
        put(22, topDown ? -size.height() : size.height());
    }
    put(38, dpmX); // biXPelsPerMeter
    put(42, dpmY);
    if (!file.seek(0) || file.write(bytes) != bytes.size())
        return false;
    if (!stated.isValid())
        return true;
    const qint64 stride = (qint64(stated.width()) * qFromLittleEndian<quint16>(bytes.constData() + 28) + 31) / 32 * 4;
    return file.resize(qint64(qFromLittleEndian<quint32>(bytes.constData() + 10)) + stride * stated.height());
}

// A small JPEG (40 x 30 pixels of grey), progressive or coded in one scan,
// whose frame states the size given: libjpeg holds a picture of that size
// while it decodes it. `holding`: its first scan padded with the bytes a
// picture of that size needs at the least (a bit a block progressive, two in
// one scan), so that the file could hold it; else a file of some hundred
// bytes that cannot.
inline QByteArray jpegStating(QSize stated, bool progressive = true, bool holding = true)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    QImage grey(40, 30, QImage::Format_Grayscale8);
    grey.fill(128);
    if (!writer.write(grey))
        return QByteArray();
    QByteArray bytes = buffer.data();
    const int frame = bytes.indexOf(progressive ? "\xFF\xC2" : "\xFF\xC0");
    const int scan = bytes.indexOf("\xFF\xDA");
    if (frame < 0 || scan < 0)
        return QByteArray();
    // The marker, the length, the precision, then height and width.
    qToBigEndian<quint16>(quint16(stated.height()), bytes.data() + frame + 5);
    qToBigEndian<quint16>(quint16(stated.width()), bytes.data() + frame + 7);
    if (holding) {
        const qint64 blocks = qint64((stated.width() + 7) / 8) * ((stated.height() + 7) / 8);
        const qint64 needed = (blocks * (progressive ? 1 : 2) + 7) / 8;
        bytes.insert(scan + 2 + qFromBigEndian<quint16>(bytes.constData() + scan + 2), QByteArray(int(needed), '\0'));
    }
    return bytes;
}

// A progressive JPEG of the size given in one grey whose last scan comes
// again `times` times: each scan is decoded over every block, and a file of
// some kilobytes takes as long as its scans are many.
inline QByteArray jpegWithLastScanRepeated(QSize size, int times)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    QImage grey(size, QImage::Format_Grayscale8);
    grey.fill(128);
    if (!writer.write(grey))
        return QByteArray();
    QByteArray bytes = buffer.data();
    const int last = bytes.lastIndexOf("\xFF\xDA");
    const int end = bytes.lastIndexOf("\xFF\xD9");
    if (last < 0 || end < last)
        return QByteArray();
    const QByteArray scan = bytes.mid(last, end - last);
    QByteArray repeated;
    for (int i = 0; i < times; ++i)
        repeated += scan;
    bytes.insert(end, repeated);
    return bytes;
}

// A BMP of 8-bit colours coded in runs (RLE8) stating the size given, of
// quadrants of two colours. `holding`: every row coded in runs of at most
// 255 pixels, as writers code them (some 2 bytes for 255 pixels); else a
// few runs and the escape that ends the picture, which leaves the rest of
// it unset: a file of some hundred bytes whose readers fill the picture.
inline QByteArray rleBmpStating(QSize stated, bool holding)
{
    const auto put32 = [](QByteArray &b, quint32 v) {
        char little[4];
        qToLittleEndian<quint32>(v, little);
        b.append(little, 4);
    };
    QByteArray runs;
    const int rows = holding ? stated.height() : 4;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < stated.width(); x += 255) {
            runs.append(char(qMin(255, stated.width() - x)));
            runs.append(char(x < stated.width() / 2 ? 1 : 0));
        }
        runs.append("\0\0", 2); // the end of a row
    }
    runs.append("\0\1", 2); // the end of the picture
    QByteArray bmp("BM");
    const quint32 dataAt = 14 + 40 + 2 * 4;
    put32(bmp, dataAt + quint32(runs.size()));
    put32(bmp, 0);
    put32(bmp, dataAt);
    put32(bmp, 40);
    put32(bmp, quint32(stated.width()));
    put32(bmp, quint32(stated.height()));
    bmp.append("\1\0\x08\0", 4); // 1 plane, 8 bits
    put32(bmp, 1);                    // RLE8
    put32(bmp, quint32(runs.size()));
    put32(bmp, 11811);
    put32(bmp, 11811);
    put32(bmp, 2); // colours
    put32(bmp, 2);
    bmp.append("\xff\xff\xff\0\0\0\xff\0", 8); // white, red
    return bmp + runs;
}

// Pictures of kinds the RIP does not rip, whose readers in Qt decode more
// than the size they state.

// A GIF of 35 bytes: a screen of the size given round one frame of 1 x 1
// pixel, which Qt's reader states as the picture's size and decodes at the
// screen's.
inline QByteArray gifOfScreen(QSize screen)
{
    QByteArray gif("GIF89a");
    const auto put16 = [&gif](int value) {
        gif.append(char(value & 0xff));
        gif.append(char(value >> 8));
    };
    put16(screen.width());
    put16(screen.height());
    gif.append("\x80\x00\x00", 3);              // a table of 2 colours
    gif.append("\x00\x00\x00\xff\xff\xff", 6); // black, white
    gif.append(',');                             // the frame: at 0, 0, 1 x 1
    put16(0);
    put16(0);
    put16(1);
    put16(1);
    gif.append('\0');
    gif.append("\x02\x02\x44\x01\x00", 5); // its pixels, LZW
    gif.append(';');
    return gif;
}

// An ICO of one icon that holds a PNG: Qt's reader states the icon's size
// from its entry (256 x 256 for one of 0) and decodes the PNG whole.
inline QByteArray icoHolding(const QByteArray &png)
{
    QByteArray ico("\x00\x00\x01\x00\x01\x00", 6);
    ico.append("\x00\x00\x00\x00\x01\x00\x20\x00", 8); // 256 x 256, 1 plane, 32 bits
    char little[4];
    qToLittleEndian<quint32>(quint32(png.size()), little);
    ico.append(little, 4);
    qToLittleEndian<quint32>(22, little); // where the PNG begins
    ico.append(little, 4);
    return ico + png;
}

// An SVG of 100 x 100 showing the picture at href (a path, or the picture
// itself as a data: URI): Qt's reader reads it while it finds the SVG's size,
// and decodes it whole.
inline QByteArray svgShowing(const QString &href)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"100\" height=\"100\"><image width=\"100\" height=\"100\" xlink:href=\"%1\"/>"
                          "</svg>")
        .arg(href)
        .toUtf8();
}

} // namespace previewtest
