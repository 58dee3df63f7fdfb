#pragma once
// PNG pictures of every kind libpng writes, for the tests of the preview
// reads: quadrants in grey (the quadrants' green, full or none, at 1 to 16
// bits), through a palette, or in RGB, with or without alpha, stored row by
// row or interlaced. Written a row at a time, so that a picture of some
// hundred million pixels takes a file of some hundred kilobytes and no
// memory of the test's own.
#include "PreviewPictures.h"

#include <QFile>
#include <QString>
#include <QtEndian>

#include <png.h>
#include <zlib.h>

#include <array>
#include <functional>
#include <cstdio>
#include <random>
#include <vector>

namespace pngtest {

struct Kind
{
    const char *name;
    int colourType; // PNG_COLOR_TYPE_…
    int depth;      // bits a sample
    bool interlaced;
};

inline int channelsOf(const Kind &kind)
{
    return kind.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
           : kind.colourType == PNG_COLOR_TYPE_RGB     ? 3
           : kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                          : 1;
}

// What each quadrant shows, read as stored: the quadrants' green in grey; a
// palette of 1 bit holds the first two quadrants' colours only, the lower
// quadrants repeating them.
inline std::array<QRgb, 4> shownQuadrants(const Kind &kind)
{
    using previewtest::kQuadrants;
    if (kind.colourType == PNG_COLOR_TYPE_GRAY || kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        std::array<QRgb, 4> greys{};
        for (std::size_t q = 0; q < 4; ++q) {
            const int g = qGreen(kQuadrants[q]);
            greys[q] = qRgb(g, g, g);
        }
        return greys;
    }
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE && kind.depth == 1)
        return {kQuadrants[0], kQuadrants[1], kQuadrants[0], kQuadrants[1]};
    return previewtest::kQuadrantsInPlace;
}

// Writes a picture: `chunks` states its header (and palette), `row` gives
// each row, one byte a sample below 8 bits where `unpacked`, else as
// stored; false where libpng fails. Each row is filtered against the one
// above it and compressed in runs: a picture of few colours takes little.
inline bool writePng(png_structp png, png_infop info, FILE *file, int h, bool unpacked,
                     const std::function<void()> &chunks, const std::function<png_bytep(int y)> &row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, Z_RLE);
    chunks();
    png_write_info(png, info);
    if (unpacked)
        png_set_packing(png);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < h; ++y)
            png_write_row(png, row(y));
    png_write_end(png, info);
    return true;
}

inline void setHeader(png_structp png, png_infop info, int w, int h, const Kind &kind)
{
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), kind.depth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
}

// A PNG of quadrants w x h of the kind given, every pixel opaque.
inline bool writeQuadrantPng(const QString &path, int w, int h, const Kind &kind)
{
    using previewtest::kQuadrants;
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const int channels = channelsOf(kind);
    const int bytes = kind.depth == 16 ? 2 : 1; // a sample as given to libpng (packed by it below 8 bits)
    // The two rows the picture has: the upper quadrants' and the lower's.
    std::vector<png_byte> rows[2];
    for (int half = 0; half < 2; ++half) {
        rows[half].resize(std::size_t(w) * channels * bytes);
        for (int x = 0; x < w; ++x) {
            const int q = previewtest::quadrant(x, half ? h - 1 : 0, w, h);
            const int most = (1 << kind.depth) - 1;
            for (int c = 0; c < channels; ++c) {
                int value = most; // alpha: opaque
                if (kind.colourType == PNG_COLOR_TYPE_PALETTE)
                    value = kind.depth == 1 ? q & 1 : q;
                else if (kind.colourType == PNG_COLOR_TYPE_GRAY || kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
                    value = c == 0 ? (qGreen(kQuadrants[q]) ? most : 0) : most;
                else if (c < 3)
                    value = ((kQuadrants[q] >> (16 - 8 * c)) & 0xff) ? most : 0;
                png_byte *at = rows[half].data() + (std::size_t(x) * channels + c) * bytes;
                if (bytes == 2) {
                    at[0] = png_byte(value >> 8);
                    at[1] = png_byte(value);
                } else {
                    at[0] = png_byte(value);
                }
            }
        }
    }
    const auto chunks = [&] {
        setHeader(png, info, w, h, kind);
        if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_color palette[4];
            for (int q = 0; q < 4; ++q)
                palette[q] = {png_byte(qRed(kQuadrants[q])), png_byte(qGreen(kQuadrants[q])), png_byte(qBlue(kQuadrants[q]))};
            png_set_PLTE(png, info, palette, kind.depth == 1 ? 2 : 4);
        }
    };
    const auto row = [&](int y) { return rows[y < h / 2 ? 0 : 1].data(); };
    const bool written = png && info && writePng(png, info, file, h, kind.depth < 8, chunks, row);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

// A PNG of noise w x h of the kind given: samples at random, a third of
// them 1 (as stored), so that with `transparent` a grey or RGB picture's
// tRNS colour (every sample 1) is met; a palette of random colours, with
// random alpha for half of it when `transparent`.
inline bool writeNoisePng(const QString &path, int w, int h, const Kind &kind, bool transparent)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::mt19937 noise(uint32_t(kind.colourType * 100 + kind.depth));
    png_color palette[256];
    png_byte alpha[256];
    for (int i = 0; i < 256; ++i) {
        palette[i] = {png_byte(noise()), png_byte(noise()), png_byte(noise())};
        alpha[i] = png_byte(noise());
    }
    png_color_16 clear{};
    clear.gray = clear.red = clear.green = clear.blue = 1;
    const auto chunks = [&] {
        setHeader(png, info, w, h, kind);
        const int entries = 1 << kind.depth;
        if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_set_PLTE(png, info, palette, entries);
            if (transparent)
                png_set_tRNS(png, info, alpha, entries / 2 + 1, nullptr);
        } else if (transparent) {
            png_set_tRNS(png, info, nullptr, 0, &clear);
        }
    };
    const int channels = channelsOf(kind);
    std::vector<std::vector<png_byte>> rows(std::size_t(h),
                                            std::vector<png_byte>((std::size_t(w) * channels * kind.depth + 7) / 8));
    for (std::vector<png_byte> &row : rows)
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i] = png_byte(noise());
            // A sample of 1: its last byte 1, the one before 0 (16 bits).
            if (noise() % 3 == 0 && kind.depth >= 8)
                row[i] = kind.depth == 16 && i % 2 == 0 ? 0 : 1;
        }
    const auto row = [&](int y) { return rows[std::size_t(y)].data(); };
    const bool written = png && info && writePng(png, info, file, h, false, chunks, row);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

// A PNG whose header states the size and kind given, holding the rows of
// only the first `rows` rows (zeros): a small file stating a picture whose
// rows take far longer to read than its own bytes.
inline QByteArray statedPng(QSize stated, int colourType, int depth, int rows)
{
    const auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        const QByteArray typed = QByteArray(type, 4) + data;
        out += typed;
        QByteArray sum(4, '\0');
        qToBigEndian<quint32>(quint32(crc32(0L, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))),
                              sum.data());
        return out + sum;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(stated.width()), header.data());
    qToBigEndian<quint32>(quint32(stated.height()), header.data() + 4);
    header[8] = char(depth);
    header[9] = char(colourType);
    const Kind kind{"", colourType, depth, false};
    const qint64 rowBytes = 1 + (qint64(stated.width()) * channelsOf(kind) * depth + 7) / 8; // with its filter byte
    const QByteArray raw(int(rowBytes * rows), '\0');
    uLongf packed = compressBound(uLong(raw.size()));
    QByteArray data(int(packed), '\0');
    if (compress(reinterpret_cast<Bytef *>(data.data()), &packed, reinterpret_cast<const Bytef *>(raw.constData()),
                 uLong(raw.size()))
        != Z_OK)
        return QByteArray();
    data.resize(int(packed));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data)
           + chunk("IEND", QByteArray());
}

// The colour of the opaque half of writeSeeThroughPng, and what a preview
// shows of it.
inline constexpr QRgb kOpaqueHalf = qRgb(1, 23, 203);

// A 16-bit RGB PNG w x h whose right half is its see-through colour (tRNS)
// and whose left half is kOpaqueHalf (each sample 257 times its 8 bits);
// without `clearHalf`, kOpaqueHalf all over: a see-through colour no pixel
// has.
inline bool writeSeeThroughPng(const QString &path, int w, int h, bool clearHalf = true)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    png_color_16 clear{};
    clear.red = 1000;
    clear.green = 2000;
    clear.blue = 3000;
    const auto chunks = [&] {
        setHeader(png, info, w, h, {"", PNG_COLOR_TYPE_RGB, 16, false});
        png_set_tRNS(png, info, nullptr, 0, &clear);
    };
    std::vector<png_byte> line(std::size_t(w) * 6);
    for (int x = 0; x < w; ++x) {
        const bool opaque = x < w / 2 || !clearHalf;
        const int samples[3] = {opaque ? qRed(kOpaqueHalf) * 257 : clear.red,
                                opaque ? qGreen(kOpaqueHalf) * 257 : clear.green,
                                opaque ? qBlue(kOpaqueHalf) * 257 : clear.blue};
        for (int c = 0; c < 3; ++c) {
            line[std::size_t(x) * 6 + std::size_t(c) * 2] = png_byte(samples[c] >> 8);
            line[std::size_t(x) * 6 + std::size_t(c) * 2 + 1] = png_byte(samples[c]);
        }
    }
    const bool written = png && info && writePng(png, info, file, h, false, chunks, [&](int) { return line.data(); });
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

} // namespace pngtest
