#include "InkDotCounter.h"

#include <QFile>

#include <algorithm>
#include <thread>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kLow2 = 0x5555555555555555ull;
constexpr uint64_t kNib = 0x0F0F0F0F0F0F0F0Full;
constexpr uint64_t kByte16 = 0x00FF00FF00FF00FFull;
constexpr uint64_t kOnes16 = 0x0001000100010001ull;

// Sum of the eight bytes of w (each at most 255, so the total fits 16 bits).
inline uint64_t byteSum(uint64_t w)
{
    const uint64_t pairs = (w & kByte16) + ((w >> 8) & kByte16);
    return (pairs * kOnes16) >> 48;
}

// The words of a line, whole, without alignment demands.
inline uint64_t load64(const uint8_t *p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// popcount is the hot spot of 1- and 2-bit rasters: take the instruction
// where the processor has it. The ThreadSanitizer build goes without: the
// clones' resolver runs while the program is loaded, before the sanitizer's
// runtime is set up, and crashes there.
#ifdef TRELVO_NO_TARGET_CLONES
#define TRELVO_POPCNT_CLONES
#else
#define TRELVO_POPCNT_CLONES __attribute__((target_clones("popcnt", "default")))
#endif

TRELVO_POPCNT_CLONES void countWords(const uint8_t *p, std::size_t words, uint32_t dotBit, uint64_t c[3])
{
    uint64_t c0 = 0, c1 = 0, c2 = 0;
    switch (dotBit) {
    case 1:
        for (std::size_t i = 0; i < words; ++i)
            c0 += uint64_t(__builtin_popcountll(load64(p + 8 * i)));
        break;
    case 2:
        for (std::size_t i = 0; i < words; ++i) {
            const uint64_t w = load64(p + 8 * i);
            c0 += uint64_t(__builtin_popcountll(w & kLow2));
            c1 += uint64_t(__builtin_popcountll(w & ~kLow2));
            c2 += uint64_t(__builtin_popcountll(w & (w >> 1) & kLow2));
        }
        break;
    case 4:
        for (std::size_t i = 0; i < words; ++i) {
            const uint64_t w = load64(p + 8 * i);
            c0 += byteSum((w & kNib) + ((w >> 4) & kNib));
        }
        break;
    case 8:
        for (std::size_t i = 0; i < words; ++i)
            c0 += byteSum(load64(p + 8 * i));
        break;
    default:
        break;
    }
    c[0] += c0;
    c[1] += c1;
    c[2] += c2;
}

} // namespace

void InkDotCounter::byteCounts(uint8_t b, uint32_t dotBit, uint32_t out[3])
{
    out[0] = out[1] = out[2] = 0;
    switch (dotBit) {
    case 1:
        out[0] = uint32_t(__builtin_popcount(b));
        break;
    case 2:
        for (int k = 0; k < 4; ++k) {
            const uint32_t px = (b >> (2 * k)) & 3u;
            out[0] += px & 1u;
            out[1] += px >> 1;
            out[2] += px == 3u;
        }
        break;
    case 4:
        out[0] = uint32_t(b >> 4) + uint32_t(b & 15);
        break;
    case 8:
        out[0] = b;
        break;
    default:
        break;
    }
}

void InkDotCounter::countLine(const uint8_t *line, std::size_t bytes, uint32_t dotBit, uint64_t counts[3])
{
    const std::size_t words = bytes / 8;
    countWords(line, words, dotBit, counts);
    uint32_t add[3];
    for (std::size_t i = words * 8; i < bytes; ++i) {
        byteCounts(line[i], dotBit, add);
        counts[0] += add[0];
        counts[1] += add[1];
        counts[2] += add[2];
    }
}

namespace {

struct RangeJob
{
    QString path;
    uint64_t offset = 0; // file offset of the first row
    uint32_t rows = 0;
    uint64_t rowSize = 0, line = 0;
    uint32_t planes = 0, dotBit = 0, height = 0;
    std::atomic<uint32_t> *done = nullptr;
    std::atomic<double> *progress = nullptr;
    const std::atomic<bool> *stop = nullptr;
};

// Counts rows [0, rows) of one range into counts; false on stop or I/O failure.
bool countRange(const RangeJob &job, InkDotCounter::Counts &counts)
{
    QFile file(job.path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(job.offset)))
        return false;
    // Blocks of whole rows that stay in the cache while they are counted.
    const uint64_t rowsPerBlock = std::max<uint64_t>(1, (uint64_t(512) << 10) / job.rowSize);
    std::vector<uint8_t> block(std::size_t(rowsPerBlock * job.rowSize));
    uint32_t row = 0;
    while (row < job.rows) {
        const uint64_t want = std::min<uint64_t>(rowsPerBlock, job.rows - row);
        const qint64 got = file.read(reinterpret_cast<char *>(block.data()), qint64(want * job.rowSize));
        const uint64_t whole = got > 0 ? uint64_t(got) / job.rowSize : 0;
        for (uint64_t r = 0; r < want; ++r, ++row) {
            if (job.stop && job.stop->load(std::memory_order_relaxed))
                return false;
            if (r >= whole)
                continue; // a row cut short counts nothing
            const uint8_t *data = block.data() + r * job.rowSize;
            for (uint32_t p = 0; p < job.planes; ++p)
                InkDotCounter::countLine(data + p * job.line, std::size_t(job.line), job.dotBit, counts[p]);
            const uint32_t done = job.done->fetch_add(1, std::memory_order_relaxed) + 1;
            if (job.progress)
                job.progress->store(double(uint64_t(done) * 100u / job.height), std::memory_order_relaxed);
        }
        if (whole < want)
            break; // the file ended: no later row can be whole
    }
    return true;
}

} // namespace

bool InkDotCounter::countDots(const QString &path, const TL_PRN_IMAGE_INFO &info, Counts &counts,
                              std::atomic<double> *progress, const std::atomic<bool> *stop,
                              uint64_t parallelFromBytes)
{
    std::memset(counts, 0, sizeof(Counts));
    const uint64_t line = info.nBytesPerLine;
    const uint64_t rowSize = line * info.nColorChannelNum;
    if (rowSize > kMaxRowBytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (info.nHeight == 0 || rowSize == 0)
        return true;
    const uint64_t fileSize = uint64_t(file.size());
    file.close();
    const uint64_t raster = rowSize * info.nHeight; // both bounded: no overflow
    const uint64_t start = raster <= fileSize ? fileSize - raster : 0;

    // Large rasters are split into row ranges counted side by side; each
    // range reads its own part of the file once.
    const uint64_t inFile = std::min<uint64_t>(info.nHeight, (fileSize - start) / rowSize);
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const uint32_t parts = raster >= parallelFromBytes && inFile > 0 ? uint32_t(std::min(4u, hw)) : 1u;
    std::atomic<uint32_t> done{0};
    std::vector<RangeJob> jobs(parts);
    std::vector<InkDotCounter::Counts> partial(parts);
    uint32_t first = 0;
    for (uint32_t k = 0; k < parts; ++k) {
        RangeJob &j = jobs[k];
        j.path = path;
        j.rowSize = rowSize;
        j.line = line;
        j.planes = std::min<uint32_t>(info.nColorChannelNum, kPlanes);
        j.dotBit = info.nDotBit;
        j.height = info.nHeight;
        j.done = &done;
        j.progress = progress;
        j.stop = stop;
        j.offset = start + uint64_t(first) * rowSize;
        // The last range also takes the rows beyond the file's end (they count nothing).
        j.rows = k + 1 == parts ? info.nHeight - first : uint32_t(inFile / parts);
        first += j.rows;
        std::memset(partial[k], 0, sizeof(Counts));
    }
    std::vector<char> ok(parts, 0);
    std::vector<std::thread> helpers;
    for (uint32_t k = 1; k < parts; ++k)
        helpers.emplace_back([&, k] { ok[k] = countRange(jobs[k], partial[k]); });
    ok[0] = countRange(jobs[0], partial[0]);
    for (auto &t : helpers)
        t.join();
    for (uint32_t k = 0; k < parts; ++k) {
        if (!ok[k])
            return false;
        for (int p = 0; p < kPlanes; ++p)
            for (int c = 0; c < 3; ++c)
                counts[p][c] += partial[k][p][c];
    }
    return true;
}
