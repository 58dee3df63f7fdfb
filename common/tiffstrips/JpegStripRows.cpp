/*
 * Decodes single rows out of JPEG-coded strips with libjpeg, keeping the decoder of one strip
 * alive between calls so that rows asked in order cost one pass. readRow picks the strip and has
 * startStrip build a decoder for it, which pulls its bytes through the ReadAt callback as libjpeg
 * runs dry. A failure, whether libjpeg's, a mismatch with the directory or a call-off, leaves a
 * message in the Strip and jumps to the setjmp of the method now running. That method turns the
 * message into m_error, and the decoder is dropped.
 */
#include "JpegStripRows.h"

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <vector>

namespace {

constexpr const char *kCalledOff = "the read was called off";
// The file handed to libjpeg this much at a time.
constexpr std::size_t kPieceBytes = 64 * 1024;

} // namespace

// One strip's decode: libjpeg's error handler jumps back to the call that
// set it, never ends the program; its source is the strip's bytes, read
// piece by piece.
struct JpegStripRows::Strip
{
    // Its client_data and src point back into this Strip, so the Strip must stay at one address:
    // it lives on the heap and its unique_ptr is what moves.
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf back{};
    jpeg_source_mgr source{};
    const ReadAt *read = nullptr;
    const std::atomic<bool> *callOff = nullptr;
    std::uint64_t at = 0;  // in the file
    std::uint64_t end = 0; // of the strip's bytes
    std::vector<std::uint8_t> buffer;
    std::string message;
    bool created = false;

    ~Strip()
    {
        // Until jpeg_create_decompress has returned there is no finished decoder to destroy.
        if (created)
            jpeg_destroy_decompress(&info);
    }

    static Strip *of(j_common_ptr info) { return reinterpret_cast<Strip *>(info->client_data); }
    static void onError(j_common_ptr info)
    {
        Strip *s = of(info);
        if (s->message.empty()) {
            char text[JMSG_LENGTH_MAX] = {};
            info->err->format_message(info, text);
            // "backing store" is a marker, not text for the user: startStrip swaps it for a
            // sentence that names the bound.
            s->message = info->err->msg_code == JERR_NO_BACKING_STORE ? "backing store" : text;
        }
        // libjpeg does not expect error_exit to return, so control has to leave by the jump.
        std::longjmp(s->back, 1);
    }
    static boolean onFill(j_decompress_ptr info)
    {
        Strip *s = of(reinterpret_cast<j_common_ptr>(info));
        // Looked at when libjpeg needs more bytes, so rows that the buffered piece already covers
        // still decode after the flag is set.
        if (s->callOff && s->callOff->load(std::memory_order_relaxed)) {
            if (s->message.empty())
                s->message = kCalledOff;
            std::longjmp(s->back, 1);
        }
        std::size_t got = 0;
        if (s->at < s->end) {
            s->buffer.resize(kPieceBytes);
            // A strip of 150000 bytes comes as 65536, 65536 and 18928. A short read moves `at` by
            // what came, and the next call goes on from there.
            got = (*s->read)(s->buffer.data(), std::size_t(std::min<std::uint64_t>(kPieceBytes, s->end - s->at)), s->at);
            s->at += got;
        }
        if (got == 0) {
            // The strip ends before its picture does: libjpeg ends it with
            // grey, as libtiff's codec has it.
            static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
            // The warning goes to the empty output_message, so a strip cut short in its picture
            // data is no error here. An empty strip does fail: its header read meets the end
            // marker where a start is due.
            WARNMS(info, JWRN_JPEG_EOF);
            s->source.next_input_byte = kEnd;
            s->source.bytes_in_buffer = 2;
            return TRUE;
        }
        s->source.next_input_byte = s->buffer.data();
        s->source.bytes_in_buffer = got;
        return TRUE;
    }
    static void onSkip(j_decompress_ptr info, long count)
    {
        Strip *s = of(reinterpret_cast<j_common_ptr>(info));
        // A skip may be longer than the buffer: with 1000 bytes left, a skip of 70000 drops them,
        // drops a full piece of 65536 and takes 3464 from the next.
        while (count > 0) {
            if (std::size_t(count) <= s->source.bytes_in_buffer) {
                s->source.next_input_byte += count;
                s->source.bytes_in_buffer -= std::size_t(count);
                return;
            }
            count -= long(s->source.bytes_in_buffer);
            s->source.bytes_in_buffer = 0;
            onFill(info);
        }
    }
};

JpegStripRows::JpegStripRows(TIFF *tiff, ReadAt read, std::uint64_t maxHeldBytes, const std::atomic<bool> *callOff)
    : m_tiff(tiff)
    , m_read(std::move(read))
    , m_maxHeld(maxHeldBytes)
    , m_callOff(callOff)
{
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &m_width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &m_height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &m_samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &m_rowsPerStrip);
    // libtiff's default for an absent tag is a huge number, which becomes one strip of the whole
    // height. A height of 0 leaves 0 here, and readRow refuses every row before it divides by it.
    if (m_rowsPerStrip == 0 || m_rowsPerStrip > m_height)
        m_rowsPerStrip = m_height;
}

JpegStripRows::~JpegStripRows() = default;

bool JpegStripRows::startStrip(std::uint32_t strip)
{
    // The old decoder goes first, so that two strips' coefficients are not held at once.
    m_strip.reset();
    auto s = std::make_unique<Strip>();
    s->read = &m_read;
    s->callOff = m_callOff;
    s->at = TIFFGetStrileOffset(m_tiff, strip);
    s->end = s->at + TIFFGetStrileByteCount(m_tiff, strip);
    jpeg_decompress_struct &info = s->info;
    info.err = jpeg_std_error(&s->errors);
    s->errors.error_exit = Strip::onError;
    s->errors.output_message = [](j_common_ptr) {};
    info.client_data = s.get();
    // The last strip may be shorter: 100 rows at 16 a strip leave 100 - 96 = 4 for strip 6.
    const std::uint32_t rows = std::min(m_rowsPerStrip, m_height - strip * m_rowsPerStrip);
    if (setjmp(s->back)) {
        m_error = s->message == "backing store"
                      ? "JPEG strip of " + std::to_string(m_width) + " x " + std::to_string(rows)
                            + " pixels: its coefficients take more than the " + std::to_string(m_maxHeld)
                            + " bytes its read may hold"
                      : "JPEG strip: " + s->message;
        return false;
    }
    // This call clears the struct except for err and client_data. Those two are set before it
    // because it can already fail, and everything else after it.
    jpeg_create_decompress(&info);
    s->created = true;
    // libjpeg's own bound: the coefficients of a strip in several scans
    // beyond it fail the read instead of being taken.
    info.mem->max_memory_to_use = long(std::min<std::uint64_t>(m_maxHeld, std::uint64_t(LONG_MAX)));
    s->source.init_source = [](j_decompress_ptr) {};
    s->source.fill_input_buffer = Strip::onFill;
    s->source.skip_input_data = Strip::onSkip;
    s->source.resync_to_restart = jpeg_resync_to_restart;
    s->source.term_source = [](j_decompress_ptr) {};
    info.src = &s->source;
    // The tables every strip shares, stored once in the file.
    std::uint32_t tableBytes = 0;
    void *tables = nullptr;
    if (TIFFGetField(m_tiff, TIFFTAG_JPEGTABLES, &tableBytes, &tables) && tables && tableBytes > 2) {
        s->source.next_input_byte = static_cast<const JOCTET *>(tables);
        s->source.bytes_in_buffer = tableBytes;
        // FALSE lets a stream with tables and no picture pass; the tables stay in info for the
        // strip's own header.
        jpeg_read_header(&info, FALSE);
        // An empty buffer makes the next header read begin with onFill, at the strip's offset in
        // the file.
        s->source.bytes_in_buffer = 0;
    }
    jpeg_read_header(&info, TRUE);
    // A frame taller than the strip's rows passes, as readRow stops asking at the strip's end.
    // Another width or component count would give rows of a size the caller's buffer is not made
    // for.
    if (info.num_components != int(m_samples) || info.data_precision != 8 || info.image_width != m_width
        || info.image_height < rows) {
        s->message = "a strip of " + std::to_string(info.image_width) + " x " + std::to_string(info.image_height)
                     + " pixels in " + std::to_string(info.num_components) + " components where the TIFF states "
                     + std::to_string(m_width) + " x " + std::to_string(rows) + " in " + std::to_string(m_samples);
        std::longjmp(s->back, 1);
    }
    for (int c = 0; c < info.num_components; ++c)
        if (info.comp_info[c].h_samp_factor != 1 || info.comp_info[c].v_samp_factor != 1) {
            s->message = "a strip whose components are sampled unlike each other";
            std::longjmp(s->back, 1);
        }
    // The samples as the strip codes them.
    info.jpeg_color_space = JCS_UNKNOWN;
    // Equal colour spaces mean no conversion. This must stand after the header read, which sets
    // defaults, and before jpeg_start_decompress, which acts on them.
    info.out_color_space = JCS_UNKNOWN;
    jpeg_start_decompress(&info);
    // Handed over once nothing can fail any more, so m_strip is either empty or ready to give
    // rows.
    m_strip = std::move(s);
    m_stripIndex = strip;
    m_nextRow = strip * m_rowsPerStrip;
    return true;
}

bool JpegStripRows::readRow(std::uint32_t y, std::uint8_t *to)
{
    if (y >= m_height) {
        m_error = "no row beyond the picture";
        return false;
    }
    const std::uint32_t strip = y / m_rowsPerStrip;
    // m_nextRow is one past the last row decoded, so asking for the same row twice also begins the
    // strip again.
    if (!m_strip || strip != m_stripIndex || y < m_nextRow) {
        if (!startStrip(strip)) {
            m_strip.reset();
            return false;
        }
    }
    Strip &s = *m_strip;
    // Set anew on every call: the jump buffer filled in startStrip belongs to a call that has
    // returned, and jumping there would be undefined.
    if (setjmp(s.back)) {
        m_error = "JPEG strip: " + s.message;
        m_strip.reset();
        return false;
    }
    // Rows before the one asked are decoded into it and passed over.
    for (; m_nextRow <= y; ++m_nextRow) {
        JSAMPROW row = to;
        // With 16 rows a strip, row 35 opens strip 2 at row 32, and four passes leave row 35 in
        // `to`.
        if (jpeg_read_scanlines(&s.info, &row, 1) != 1) {
            s.message = "the strip ends before its rows do";
            std::longjmp(s.back, 1);
        }
    }
    return true;
}
