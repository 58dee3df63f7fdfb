#include "PngRowReader.h"

#include <QIODevice>

#include <png.h>

#include <vector>

namespace {

// libpng reports an error by a jump back to the call that set it up: the
// steps below that call into it hold only plain data of their own, and what
// they fill is made before them.
struct PngDecoder
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    QString error;
    const PngRowReader::Limits *limits = nullptr;
    ~PngDecoder() { png_destroy_read_struct(&png, &info, nullptr); }
};

void onPngError(png_structp png, png_const_charp message)
{
    static_cast<PngDecoder *>(png_get_error_ptr(png))->error = QString::fromLatin1(message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void readPngBytes(png_structp png, png_bytep data, size_t length)
{
    auto *device = static_cast<QIODevice *>(png_get_io_ptr(png));
    if (device->read(reinterpret_cast<char *>(data), qint64(length)) != qint64(length))
        png_error(png, "the file ends before its picture does");
}

// How a row's pixels are stored, as the file states it; rows are taken as
// stored, and only the pixels the preview shows are converted.
struct PngFormat
{
    int colourType = 0;
    int depth = 8;
    int channels = 1;
    png_colorp palette = nullptr;
    int paletteCount = 0;
    png_bytep paletteAlpha = nullptr; // tRNS of a palette picture
    int paletteAlphaCount = 0;
    png_color_16p transparent = nullptr; // tRNS of a grey or RGB picture: the one colour that is see-through
};

// Sample `i` of a row, as stored.
unsigned storedSample(png_const_bytep row, std::size_t i, int depth)
{
    if (depth == 16)
        return unsigned(row[2 * i]) << 8 | row[2 * i + 1];
    if (depth == 8)
        return row[i];
    const std::size_t bit = i * std::size_t(depth);
    return (row[bit >> 3] >> (8 - depth - int(bit & 7))) & ((1u << depth) - 1);
}

// A sample of `depth` bits as 8 bits, as libpng scales it.
int eightBits(unsigned value, int depth)
{
    if (depth == 16)
        return int((value * 255 + 32767) / 65535);
    return depth == 8 ? int(value) : int(value * 255 / ((1u << depth) - 1));
}

// Pixel `x` of a row as stored, as the colour libpng's expansion gives it.
QRgb storedPixel(png_const_bytep row, png_uint_32 x, const PngFormat &f)
{
    const std::size_t at = std::size_t(x) * std::size_t(f.channels);
    const auto sample = [&](int c) { return storedSample(row, at + std::size_t(c), f.depth); };
    switch (f.colourType) {
    case PNG_COLOR_TYPE_PALETTE: {
        const unsigned index = sample(0);
        const png_color c = int(index) < f.paletteCount ? f.palette[index] : png_color{0, 0, 0};
        const int alpha = int(index) < f.paletteAlphaCount ? f.paletteAlpha[index] : 255;
        return qRgba(c.red, c.green, c.blue, alpha);
    }
    case PNG_COLOR_TYPE_GRAY: {
        const unsigned g = sample(0);
        const int grey = eightBits(g, f.depth);
        return qRgba(grey, grey, grey, f.transparent && g == f.transparent->gray ? 0 : 255);
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA: {
        const int grey = eightBits(sample(0), f.depth);
        return qRgba(grey, grey, grey, eightBits(sample(1), f.depth));
    }
    case PNG_COLOR_TYPE_RGB: {
        const unsigned r = sample(0), g = sample(1), b = sample(2);
        const bool clear = f.transparent && r == f.transparent->red && g == f.transparent->green
                           && b == f.transparent->blue;
        return qRgba(eightBits(r, f.depth), eightBits(g, f.depth), eightBits(b, f.depth), clear ? 0 : 255);
    }
    default: // RGB with alpha
        return qRgba(eightBits(sample(0), f.depth), eightBits(sample(1), f.depth), eightBits(sample(2), f.depth),
                     eightBits(sample(3), f.depth));
    }
}

// The file's header: its size, how its rows are stored, and whether it is
// interlaced.
bool readPngHeader(PngDecoder *d, png_uint_32 *width, png_uint_32 *height, PngFormat *format, int *passes,
                   size_t *rowBytes)
{
    if (setjmp(png_jmpbuf(d->png)))
        return false;
    png_read_info(d->png, d->info);
    *width = png_get_image_width(d->png, d->info);
    *height = png_get_image_height(d->png, d->info);
    format->colourType = png_get_color_type(d->png, d->info);
    format->depth = png_get_bit_depth(d->png, d->info);
    format->channels = png_get_channels(d->png, d->info);
    if (format->colourType == PNG_COLOR_TYPE_PALETTE)
        png_get_PLTE(d->png, d->info, &format->palette, &format->paletteCount);
    if (png_get_valid(d->png, d->info, PNG_INFO_tRNS))
        png_get_tRNS(d->png, d->info, &format->paletteAlpha, &format->paletteAlphaCount, &format->transparent);
    if (format->colourType == PNG_COLOR_TYPE_PALETTE)
        format->transparent = nullptr;
    else
        format->paletteAlphaCount = 0;
    // The passes of an interlaced picture are read as the small pictures
    // they are, without libpng's help: it would hold the whole picture.
    *passes = png_get_interlace_type(d->png, d->info) == PNG_INTERLACE_ADAM7 ? PNG_INTERLACE_ADAM7_PASSES : 1;
    png_read_update_info(d->png, d->info);
    *rowBytes = png_get_rowbytes(d->png, d->info);
    return true;
}

// Where a pass's pixels lie in the picture: from a first row and column,
// every 2^shift rows and columns (the whole picture when not interlaced).
struct PngPass
{
    png_uint_32 rows = 0, columns = 0;
    png_uint_32 firstRow = 0, rowShift = 0;
    // The preview's pixels this pass holds, by the pass's column; pairs
    // (pass column, preview column), in order.
    const std::vector<png_uint_32> *taken = nullptr;
};

// Decodes every row of every pass, keeping the preview's pixels of the rows
// it samples (previewRows: the picture's row each preview row shows).
bool readPngRows(PngDecoder *d, const PngFormat &format, const PngPass *passes, int passCount, png_bytep row,
                 const png_uint_32 *previewRows, int previewHeight, QImage *preview)
{
    if (setjmp(png_jmpbuf(d->png)))
        return false;
    for (int p = 0; p < passCount; ++p) {
        const PngPass &pass = passes[p];
        if (pass.rows == 0 || pass.columns == 0)
            continue; // libpng skips an empty pass
        int next = 0; // the next preview row
        for (png_uint_32 r = 0; r < pass.rows; ++r) {
            if (d->limits->callOff && d->limits->callOff->load(std::memory_order_relaxed))
                png_error(d->png, "called off");
            const png_uint_32 y = pass.firstRow + (r << pass.rowShift);
            if (d->limits->beforeRow)
                d->limits->beforeRow(y);
            png_read_row(d->png, row, nullptr);
            while (next < previewHeight && previewRows[next] < y)
                ++next;
            if (next == previewHeight || previewRows[next] != y)
                continue;
            auto *out = reinterpret_cast<QRgb *>(preview->scanLine(next));
            const std::vector<png_uint_32> &taken = *pass.taken;
            for (std::size_t i = 0; i + 1 < taken.size(); i += 2)
                out[taken[i + 1]] = storedPixel(row, taken[i], format);
        }
    }
    return true;
}

// libpng's reader of the device, with the messages of its errors kept.
bool startPng(PngDecoder *d, QIODevice *device)
{
    d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, d, onPngError, onPngWarning);
    if (d->png)
        d->info = png_create_info_struct(d->png);
    if (!d->png || !d->info)
        return false;
    png_set_read_fn(d->png, device, readPngBytes);
    return true;
}

} // namespace

uint32_t PngRowReader::sampled(int at, int shownLength, uint32_t sourceLength)
{
    return uint32_t((2 * qint64(at) + 1) * sourceLength / (2 * qint64(shownLength)));
}

PngRowReader::Result PngRowReader::read(QIODevice *device, const QSize &size, const Limits &limits)
{
    Result out;
    PngDecoder d;
    d.limits = &limits;
    const auto failed = [&](const QString &why) {
        out.error = why;
        return out;
    };
    if (!startPng(&d, device))
        return failed(QStringLiteral("no memory for the PNG reader"));
    png_uint_32 width = 0, height = 0;
    PngFormat format;
    int passCount = 1;
    size_t rowBytes = 0;
    if (!readPngHeader(&d, &width, &height, &format, &passCount, &rowBytes))
        return failed(d.error);
    const bool alpha = (format.colourType & PNG_COLOR_MASK_ALPHA) || format.transparent || format.paletteAlphaCount > 0;
    if (size.isEmpty() || png_uint_32(size.width()) > width || png_uint_32(size.height()) > height)
        return failed(QStringLiteral("a preview of %1 x %2 pixels for a picture of %3 x %4")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(width)
                          .arg(height));
    if (qint64(rowBytes) > limits.maxRowBytes)
        return failed(QStringLiteral("a row of %1 bytes (at most %2)").arg(rowBytes).arg(limits.maxRowBytes));
    // A row fits the bound, so the product does not overflow.
    const qint64 storedBytes = qint64(height) * qint64(rowBytes);
    if (storedBytes > limits.maxStoredBytes) {
        out.tooLarge = true;
        return failed(QStringLiteral("%1 x %2 pixels in rows of %3 bytes as stored, %4 bytes all told (at most %5)")
                          .arg(width)
                          .arg(height)
                          .arg(rowBytes)
                          .arg(storedBytes)
                          .arg(limits.maxStoredBytes));
    }

    std::vector<png_uint_32> previewRows(std::size_t(size.height()));
    for (int y = 0; y < size.height(); ++y)
        previewRows[std::size_t(y)] = PngRowReader::sampled(y, size.height(), height);
    std::vector<png_uint_32> columns(std::size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[std::size_t(x)] = PngRowReader::sampled(x, size.width(), width);
    PngPass passes[PNG_INTERLACE_ADAM7_PASSES];
    std::vector<png_uint_32> taken[PNG_INTERLACE_ADAM7_PASSES];
    for (int p = 0; p < passCount; ++p) {
        const bool interlaced = passCount > 1;
        const png_uint_32 firstColumn = interlaced ? PNG_PASS_START_COL(p) : 0;
        const png_uint_32 columnShift = interlaced ? PNG_PASS_COL_SHIFT(p) : 0;
        PngPass &pass = passes[p];
        pass.rows = interlaced ? PNG_PASS_ROWS(height, p) : height;
        pass.columns = interlaced ? PNG_PASS_COLS(width, p) : width;
        pass.firstRow = interlaced ? PNG_PASS_START_ROW(p) : 0;
        pass.rowShift = interlaced ? PNG_PASS_ROW_SHIFT(p) : 0;
        for (int x = 0; x < size.width(); ++x) {
            const png_uint_32 column = columns[std::size_t(x)];
            if (column >= firstColumn && ((column - firstColumn) & ((png_uint_32(1) << columnShift) - 1)) == 0) {
                taken[p].push_back((column - firstColumn) >> columnShift);
                taken[p].push_back(png_uint_32(x));
            }
        }
        pass.taken = &taken[p];
    }
    QImage preview(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    std::vector<png_byte> row(rowBytes);
    if (preview.isNull())
        return failed(QStringLiteral("no memory for a preview of %1 x %2").arg(size.width()).arg(size.height()));
    if (!readPngRows(&d, format, passes, passCount, row.data(), previewRows.data(), size.height(), &preview))
        return failed(d.error);
    out.image = preview;
    return out;
}

bool PngRowReader::qtMisreads(QIODevice *device)
{
    PngDecoder d;
    const Limits none;
    d.limits = &none;
    png_uint_32 width = 0, height = 0;
    PngFormat format;
    int passCount = 1;
    size_t rowBytes = 0;
    return startPng(&d, device) && readPngHeader(&d, &width, &height, &format, &passCount, &rowBytes)
           && format.colourType == PNG_COLOR_TYPE_RGB && format.depth == 16 && format.transparent;
}
