#include "PictureRows.h"

#include "GuardedFile.h"

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ripcore {

namespace {

constexpr const char *kCalledOff = "the read was called off";
constexpr const char *kFileEnds = "the file ends before its picture does";
// The most an ancillary chunk of a PNG may take: its rows need none.
constexpr png_alloc_size_t kMaxPngChunkBytes = png_alloc_size_t(8) << 20;
// The file handed to libjpeg this much at a time.
constexpr std::size_t kPieceBytes = 64 * 1024;

bool calledOff(const std::atomic<bool> *callOff)
{
    return callOff && callOff->load(std::memory_order_relaxed);
}

// A 16-bit sample as 8 bits, rounded to the nearest as OpenCV's
// conversion by 1/257 rounds it.
std::uint8_t eightOf(const std::uint8_t *bigEndian)
{
    const unsigned v = unsigned(bigEndian[0]) << 8 | bigEndian[1];
    return std::uint8_t((v + 128) / 257);
}

// libpng reports an error by a jump back to the call that set it up: the
// steps that call into it hold only plain data of their own.
class PngRows final : public PictureRows
{
public:
    PngRows(const GuardedFile &file, std::uint64_t maxHeldBytes, const std::atomic<bool> *callOff, int judgedWidth,
            int judgedHeight)
        : m_file(file), m_maxHeld(maxHeldBytes), m_callOff(callOff), m_judgedWidth(judgedWidth), m_judgedHeight(judgedHeight)
    {
    }
    ~PngRows() override { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    bool start()
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
        if (!m_png || !m_info) {
            m_error = "no memory for the PNG reader";
            return false;
        }
        png_set_read_fn(m_png, this, onRead);
        // libpng's own bounds: no ancillary chunk (a compressed profile or
        // text inflated) beyond what the read may hold, and no picture
        // larger than the one judged.
        png_set_chunk_malloc_max(m_png, png_alloc_size_t(std::min<std::uint64_t>(kMaxPngChunkBytes, m_maxHeld)));
        return readHeader();
    }

    bool next(std::uint8_t *to) override
    {
        if (m_next >= m_height) {
            m_error = "no row beyond the picture";
            return false;
        }
        const std::uint8_t *row = nullptr;
        if (m_interlaced) {
            if (!m_whole && !readWhole())
                return false;
            row = m_whole.get() + std::size_t(m_next) * m_rowBytes;
        } else {
            if (calledOff(m_callOff)) {
                m_error = kCalledOff;
                return false;
            }
            if (!readRow())
                return false;
            row = m_row.data();
        }
        const std::size_t samples = std::size_t(m_width) * std::size_t(m_channels);
        if (m_sixteen) {
            for (std::size_t i = 0; i < samples; ++i)
                to[i] = eightOf(row + 2 * i);
        } else {
            std::memcpy(to, row, samples);
        }
        ++m_next;
        return true;
    }

private:
    static void onError(png_structp png, png_const_charp message)
    {
        auto *self = static_cast<PngRows *>(png_get_error_ptr(png));
        // libpng warns of what made it fail before it fails ("Image width
        // exceeds user limit in IHDR", then "Invalid IHDR data").
        if (self->m_error.empty())
            self->m_error = self->m_warning.empty() ? std::string(message) : std::string(message) + ": " + self->m_warning;
        png_longjmp(png, 1);
    }
    static void onWarning(png_structp png, png_const_charp message)
    {
        static_cast<PngRows *>(png_get_error_ptr(png))->m_warning = message;
    }
    static void onRead(png_structp png, png_bytep data, size_t length)
    {
        auto *self = static_cast<PngRows *>(png_get_io_ptr(png));
        if (calledOff(self->m_callOff)) {
            self->m_error = kCalledOff;
            png_longjmp(png, 1);
        }
        if (self->m_file.read(data, length, self->m_at) != length)
            png_error(png, kFileEnds);
        self->m_at += length;
    }

    // The header, and the widening that gives the engine's pixels.
    bool readHeader()
    {
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        if (m_judgedWidth > 0)
            png_set_user_limits(m_png, png_uint_32(m_judgedWidth), png_uint_32(m_judgedHeight));
        png_read_info(m_png, m_info);
        m_width = int(png_get_image_width(m_png, m_info));
        m_height = int(png_get_image_height(m_png, m_info));
        const int colourType = png_get_color_type(m_png, m_info);
        const int depth = png_get_bit_depth(m_png, m_info);
        const bool seeThrough = png_get_valid(m_png, m_info, PNG_INFO_tRNS) != 0;
        switch (colourType) {
        case PNG_COLOR_TYPE_RGB:
        case PNG_COLOR_TYPE_PALETTE: m_channels = seeThrough ? 4 : 3; break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
        case PNG_COLOR_TYPE_RGB_ALPHA: m_channels = 4; break;
        default: m_channels = 1; break;
        }
        if (m_channels < 4)
            png_set_strip_alpha(m_png);
        else
            png_set_tRNS_to_alpha(m_png);
        if (colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(m_png);
        if ((colourType & PNG_COLOR_MASK_COLOR) == 0 && depth < 8)
            png_set_expand_gray_1_2_4_to_8(m_png);
        if ((colourType & PNG_COLOR_MASK_COLOR) == 0 && m_channels > 1)
            png_set_gray_to_rgb(m_png);
        m_interlaced = png_set_interlace_handling(m_png) > 1;
        png_read_update_info(m_png, m_info);
        m_sixteen = depth == 16;
        m_rowBytes = png_get_rowbytes(m_png, m_info);
        if (m_rowBytes != std::size_t(m_width) * std::size_t(m_channels) * (m_sixteen ? 2 : 1))
            png_error(m_png, "a row not as stated");
        if (!m_interlaced)
            m_row.resize(m_rowBytes);
        return true;
    }

    bool readRow()
    {
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_read_row(m_png, m_row.data(), nullptr);
        return true;
    }

    // An interlaced picture's rows come in passes over the whole of it: it
    // is decoded whole, widened, once its size was judged.
    bool readWhole()
    {
        const std::uint64_t bytes = std::uint64_t(m_rowBytes) * std::uint64_t(m_height);
        if (bytes > m_maxHeld) {
            m_error = "an interlaced picture of " + std::to_string(bytes) + " bytes decoded";
            return false;
        }
        m_whole.reset(new (std::nothrow) std::uint8_t[std::size_t(bytes)]);
        if (!m_whole) {
            m_error = "out of memory";
            return false;
        }
        m_rows.resize(std::size_t(m_height));
        for (int y = 0; y < m_height; ++y)
            m_rows[std::size_t(y)] = m_whole.get() + std::size_t(y) * m_rowBytes;
        if (!readImage()) {
            m_whole.reset();
            return false;
        }
        return true;
    }

    bool readImage()
    {
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_read_image(m_png, m_rows.data());
        return true;
    }

    const GuardedFile &m_file;
    std::uint64_t m_maxHeld;
    const std::atomic<bool> *m_callOff;
    int m_judgedWidth;
    int m_judgedHeight;
    std::string m_warning; // libpng's last
    std::uint64_t m_at = 0;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    bool m_interlaced = false;
    bool m_sixteen = false;
    std::size_t m_rowBytes = 0;
    std::vector<std::uint8_t> m_row;
    std::unique_ptr<std::uint8_t[]> m_whole;
    std::vector<png_bytep> m_rows;
    int m_next = 0;
};

// libjpeg's error handler: the message kept and a jump back, never an exit.
struct JpegError
{
    jpeg_error_mgr manager{};
    std::jmp_buf back{};
    std::string *message = nullptr;
};

// The file handed to libjpeg piece by piece, from its mapping or read; a
// read called off ends at its next piece.
struct JpegSource
{
    jpeg_source_mgr manager{};
    const GuardedFile *file = nullptr;
    const std::atomic<bool> *callOff = nullptr;
    std::uint64_t at = 0;
    std::vector<std::uint8_t> buffer;
    bool ended = false;
};

class JpegRows final : public PictureRows
{
public:
    JpegRows(const GuardedFile &file, std::uint64_t maxHeldBytes, const std::atomic<bool> *callOff)
    {
        m_info.err = jpeg_std_error(&m_error_.manager);
        m_error_.manager.error_exit = onError;
        m_error_.manager.output_message = [](j_common_ptr) {};
        m_error_.message = &m_error;
        m_source.file = &file;
        m_source.callOff = callOff;
        m_source.manager.init_source = [](j_decompress_ptr) {};
        m_source.manager.fill_input_buffer = onFill;
        m_source.manager.skip_input_data = onSkip;
        m_source.manager.resync_to_restart = jpeg_resync_to_restart;
        m_source.manager.term_source = [](j_decompress_ptr) {};
        m_maxHeld = maxHeldBytes;
    }
    ~JpegRows() override
    {
        if (m_created)
            jpeg_destroy_decompress(&m_info);
    }

    bool start()
    {
        if (setjmp(m_error_.back))
            return false;
        jpeg_create_decompress(&m_info);
        m_created = true;
        // libjpeg's own bound: what it would hold beyond it (a picture's
        // coefficients) fails the read instead of being taken.
        m_info.mem->max_memory_to_use = long(std::min<std::uint64_t>(m_maxHeld, std::uint64_t(LONG_MAX)));
        m_info.src = &m_source.manager;
        jpeg_read_header(&m_info, TRUE);
        m_width = int(m_info.image_width);
        m_height = int(m_info.image_height);
        // As OpenCV decodes it: one channel for one component, colour for
        // any other, CMYK turned to colour.
        if (m_info.num_components <= 1) {
            m_info.out_color_space = JCS_GRAYSCALE;
            m_channels = 1;
        } else {
            m_info.out_color_space = m_info.num_components == 4 ? JCS_CMYK : JCS_RGB;
            m_channels = 3;
        }
        jpeg_start_decompress(&m_info);
        m_scan.resize(std::size_t(m_info.output_width) * std::size_t(m_info.output_components));
        return true;
    }

    bool next(std::uint8_t *to) override
    {
        if (int(m_info.output_scanline) >= m_height) {
            m_error = "no row beyond the picture";
            return false;
        }
        if (calledOff(m_source.callOff)) {
            m_error = kCalledOff;
            return false;
        }
        if (!readScanline())
            return false;
        if (m_info.out_color_space != JCS_CMYK) {
            std::memcpy(to, m_scan.data(), std::size_t(m_width) * std::size_t(m_channels));
            return true;
        }
        // Inverted CMYK (as Adobe stores it) to colour, as OpenCV turns it.
        for (int x = 0; x < m_width; ++x) {
            const std::uint8_t *p = m_scan.data() + std::size_t(x) * 4;
            const int k = p[3];
            for (int i = 0; i < 3; ++i)
                to[std::size_t(x) * 3 + std::size_t(i)] = std::uint8_t(k - ((255 - p[i]) * k >> 8));
        }
        return true;
    }

private:
    bool readScanline()
    {
        if (setjmp(m_error_.back))
            return false;
        JSAMPROW row = m_scan.data();
        if (jpeg_read_scanlines(&m_info, &row, 1) != 1) {
            m_error = kFileEnds;
            return false;
        }
        return true;
    }

    static void onError(j_common_ptr info)
    {
        auto *error = reinterpret_cast<JpegError *>(info->err);
        char text[JMSG_LENGTH_MAX] = {};
        info->err->format_message(info, text);
        // libjpeg asks for a backing store where the coefficients it would
        // hold are more than its limit allows.
        if (error->message->empty())
            *error->message = info->err->msg_code == JERR_NO_BACKING_STORE
                                  ? "its coefficients take more than the " + std::to_string(info->mem->max_memory_to_use)
                                        + " bytes its read may hold"
                                  : std::string(text);
        std::longjmp(error->back, 1);
    }

    static JpegSource *sourceOf(j_decompress_ptr info) { return reinterpret_cast<JpegSource *>(info->src); }

    static boolean onFill(j_decompress_ptr info)
    {
        JpegSource *s = sourceOf(info);
        if (calledOff(s->callOff)) {
            JpegError *error = reinterpret_cast<JpegError *>(info->err);
            if (error->message->empty())
                *error->message = kCalledOff;
            std::longjmp(error->back, 1);
        }
        const GuardedFile &file = *s->file;
        std::size_t got = 0;
        if (!s->ended) {
            if (file.isMapped()) {
                got = std::size_t(std::min<std::uint64_t>(kPieceBytes, file.size() > s->at ? file.size() - s->at : 0));
                s->manager.next_input_byte = file.base() + s->at;
            } else {
                s->buffer.resize(kPieceBytes);
                got = file.read(s->buffer.data(), kPieceBytes, s->at);
                s->manager.next_input_byte = s->buffer.data();
            }
            s->at += got;
        }
        if (got == 0) {
            // The end of the file before the picture's: libjpeg ends it with
            // grey, as it does for every decoder of it.
            static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
            s->ended = true;
            WARNMS(info, JWRN_JPEG_EOF);
            s->manager.next_input_byte = kEnd;
            got = 2;
        }
        s->manager.bytes_in_buffer = got;
        return TRUE;
    }

    static void onSkip(j_decompress_ptr info, long count)
    {
        JpegSource *s = sourceOf(info);
        while (count > 0) {
            if (std::size_t(count) <= s->manager.bytes_in_buffer) {
                s->manager.next_input_byte += count;
                s->manager.bytes_in_buffer -= std::size_t(count);
                return;
            }
            count -= long(s->manager.bytes_in_buffer);
            s->manager.bytes_in_buffer = 0;
            onFill(info);
        }
    }

    jpeg_decompress_struct m_info{};
    JpegError m_error_;
    JpegSource m_source;
    std::uint64_t m_maxHeld = 0;
    bool m_created = false;
    std::vector<std::uint8_t> m_scan;
};

} // namespace

std::unique_ptr<PictureRows> PictureRows::open(const GuardedFile &file, bool png, std::uint64_t maxHeldBytes,
                                               const std::atomic<bool> *callOff, std::string *error, int judgedWidth,
                                               int judgedHeight)
{
    if (png) {
        auto rows = std::make_unique<PngRows>(file, maxHeldBytes, callOff, judgedWidth, judgedHeight);
        if (rows->start())
            return rows;
        *error = "PNG: " + rows->error();
        return nullptr;
    }
    auto rows = std::make_unique<JpegRows>(file, maxHeldBytes, callOff);
    if (rows->start())
        return rows;
    *error = "JPEG: " + rows->error();
    return nullptr;
}

} // namespace ripcore
