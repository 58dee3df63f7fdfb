#include "PrnThumbnail.h"

#include "AtomicFile.h"
#include "PrnFormat.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace raster {

namespace {

constexpr int kBmpHeaderSize = 54;
// How far ahead the sampled blocks are announced to the kernel.
constexpr long long kReadAheadBlocks = 256;
constexpr long long kReadAheadBytes = 256ll << 20;
constexpr int kMaxPlanesSampled = 8;
// Workers that share out the rows at most, their block buffers together
// staying below a bound.
constexpr uint64_t kMaxWorkers = 8;
constexpr uint64_t kWorkerBufferBytes = 64ull << 20;

// Ink of one byte at 1, 2 and 4 bits (the top bit of a 4-bit value is not ink).
struct InkTables
{
    std::array<uint8_t, 256> bits1{}, bits2{}, bits4{};
    InkTables()
    {
        for (int v = 0; v < 256; ++v) {
            int s1 = 0, s2 = 0;
            for (int i = 0; i < 8; ++i)
                s1 += (v >> i) & 1;
            for (int i = 0; i < 8; i += 2)
                s2 += (v >> i) & 3;
            bits1[v] = uint8_t(s1);
            bits2[v] = uint8_t(s2);
            bits4[v] = uint8_t((v & 7) + ((v >> 4) & 7));
        }
    }
};

const InkTables &inkTables()
{
    static const InkTables tables;
    return tables;
}

template <class T>
T loadLe(const uint8_t *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The ink of one whole sample (2 * bits bytes) by lanes of a word: the same
// sum as the tables give byte by byte.
int sampleInk1(const uint8_t *s) // 2 bytes of 1-bit dots
{
    uint32_t x = loadLe<uint16_t>(s);
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return int((x & 0xFFu) + (x >> 8));
}

int sampleInk2(const uint8_t *s) // 4 bytes of 2-bit dots
{
    uint32_t x = loadLe<uint32_t>(s);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x & 0x0F0F0F0Fu) + ((x >> 4) & 0x0F0F0F0Fu);
    return int((x & 0xFFu) + ((x >> 8) & 0xFFu) + ((x >> 16) & 0xFFu) + (x >> 24));
}

int sampleInk4(const uint8_t *s) // 8 bytes of 4-bit dots, the top bit of each not ink
{
    uint64_t x = loadLe<uint64_t>(s);
    x = (x & 0x0707070707070707ull) + ((x >> 4) & 0x0707070707070707ull);
    x = (x & 0x00FF00FF00FF00FFull) + ((x >> 8) & 0x00FF00FF00FF00FFull);
    return int((x * 0x0001000100010001ull) >> 48);
}

class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool readAt(int fd, uint8_t *buf, std::size_t size, uint64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, buf + done, size - done, off_t(offset + done));
        if (got <= 0)
            return false;
        done += std::size_t(got);
    }
    return true;
}


void putLe16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void writeBmpHeaders(uint8_t *p, uint32_t o, uint32_t v, uint32_t xdpi, uint32_t ydpi)
{
    const uint32_t fileSize = kBmpHeaderSize + 4 * o * v;
    p[0] = 'B';
    p[1] = 'M';
    prn::putLe32(p + 2, fileSize);
    prn::putLe32(p + 6, 0);
    prn::putLe32(p + 10, kBmpHeaderSize);
    prn::putLe32(p + 14, 40);
    prn::putLe32(p + 18, o);
    prn::putLe32(p + 22, v);
    putLe16(p + 26, 1);
    putLe16(p + 28, 32);
    prn::putLe32(p + 30, 0);
    prn::putLe32(p + 34, 0);
    prn::putLe32(p + 38, uint32_t(int32_t(xdpi * 100 / 2.54)));
    prn::putLe32(p + 42, uint32_t(int32_t(ydpi * 100 / 2.54)));
    prn::putLe32(p + 46, 0);
    prn::putLe32(p + 50, 0);
}

} // namespace

ThumbnailResult makeThumbnail(const std::string &prnPath, const std::string &bmpPath,
                              const ThumbnailOptions &options, float *progressOut)
{
    float localProgress = 0;
    float &progress = progressOut ? *progressOut : localProgress;
    progress = 0;

    Fd fd(::open(prnPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return ThumbnailResult::Ended;

    uint8_t head[prn::kMaxHeaderSize];
    if (!readAt(fd.get(), head, 4, 0))
        return ThumbnailResult::Ended;
    const prn::HeaderKind kind = prn::kindOfTag(prn::le32(head));
    const std::size_t headerLen = prn::headerSize(kind);
    TL_PRN_IMAGE_INFO h{};
    if (!readAt(fd.get(), head, headerLen, 0) || !prn::mapHeaderFields(head, headerLen, &h))
        return ThumbnailResult::Ended;
    if (options.header) {
        if (kind == prn::HeaderKind::Qmrx)
            std::memcpy(options.header, head, sizeof *options.header);
        else
            *options.header = prn::QMRX_PRN_IMAGE_INFO{h, {}};
    }

    // Geometry.
    const uint32_t W = h.nWidth, X = h.nXDPI, Y = h.nYDPI, L = h.nBytesPerLine, N = h.nHeight,
                   P = h.nColorChannelNum;
    if (W == 0 || X == 0 || Y == 0)
        return ThumbnailResult::Ended;
    const uint64_t b = uint64_t(L) * 8 / W;
    if (b == 0)
        return ThumbnailResult::Ended;
    const double g = std::max(1.0, double(X) / Y);
    const double t = std::max(1.0, double(Y) / X);
    const double m = double(L) * 8 / g / double(b);
    const double u = double(N) / t;
    long long o = (long long)m, v = (long long)u;
    double w = 1;
    while (o > 300 || v > 300) {
        w *= 2;
        o = (long long)(m / w);
        v = (long long)(u / w);
        if (options.leaveEarly && (o < 2 || v < 2))
            break;
    }
    if (options.quality && w > 1) {
        w /= 2;
        o *= 2;
        v *= 2;
    }
    if (o > kThumbnailMaxSide || v > kThumbnailMaxSide) {
        // A raster flat enough to leave the loop with its long side still
        // long: scaled on until the preview fits, a pixel at least each way.
        while (o > kThumbnailMaxSide || v > kThumbnailMaxSide) {
            w *= 2;
            o = (long long)(m / w);
            v = (long long)(u / w);
        }
        o = std::max(o, 1LL);
        v = std::max(v, 1LL);
    }

    const uint64_t R = uint64_t(L) * P;
    const double blockRowsD = std::floor(16 * t);
    if (blockRowsD * double(R) > double(kThumbnailMaxBlockBytes))
        return ThumbnailResult::Ended;
    const uint64_t blockRows = uint64_t(blockRowsD);
    const std::size_t blockBytes = std::size_t(blockRows * R);

    const std::size_t bmpSize = kBmpHeaderSize + 4 * std::size_t(o) * std::size_t(v);
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[blockBytes ? blockBytes : 1]());
    std::unique_ptr<uint8_t[]> bmp(new (std::nothrow) uint8_t[bmpSize]);
    if (!block || !bmp)
        return ThumbnailResult::Ended;
    std::memset(bmp.get(), 255, bmpSize);
    writeBmpHeaders(bmp.get(), uint32_t(o), uint32_t(v), X, Y);

    // Plane roles: black, cyan, magenta, yellow.
    int roleK = 0, roleC = 1, roleM = 2, roleY = 3;
    if (options.vendorRoles && kind == prn::HeaderKind::Atcm) {
        roleK = 3;
        roleC = 2;
        roleM = 1;
        roleY = 0;
    }
    const InkTables &ink = inkTables();
    const uint8_t *table = b == 1 ? ink.bits1.data() : b == 2 ? ink.bits2.data() : b == 4 ? ink.bits4.data() : nullptr;
    const int D = b == 1 ? 256 : b == 2 ? 768 : 1792;
    // t reaches 2^32 for a hostile resolution ratio: too large for an int.
    const int64_t K = int64_t(t);
    const double frac = t - K;
    const uint32_t sampled = std::min<uint32_t>(P, kMaxPlanesSampled);
    const std::size_t sampleLen = std::size_t(2 * std::min<uint64_t>(b, 8));

    // Where each preview column samples its plane lines: the same for every row.
    struct Column
    {
        bool inLine;
        uint64_t J;       // byte of the plane line
        std::size_t len;  // bytes of the sample within the line
    };
    std::vector<Column> columns(std::size_t(std::max<long long>(o, 0)));
    for (long long n = 0; n < o; ++n) {
        const double Jd = std::floor(double(n) * g * w * double(b) * 0.125);
        Column &c = columns[std::size_t(n)];
        c.inLine = table && Jd < double(L);
        c.J = c.inLine ? uint64_t(Jd) : 0;
        c.len = c.inLine ? std::size_t(std::min<uint64_t>(sampleLen, L - c.J)) : 0;
    }
    // A whole sample is summed by lanes; one cut by the line's end, byte by byte.
    const auto sampleInk = [&](const uint8_t *s, std::size_t len) {
        if (len == sampleLen) {
            if (b == 1)
                return sampleInk1(s);
            if (b == 2)
                return sampleInk2(s);
            if (b == 4)
                return sampleInk4(s);
        }
        int S = 0;
        for (std::size_t i = 0; i < len; ++i)
            S += table[s[i]];
        return S;
    };
    // With whole rows per preview row the accumulator below never moves, so
    // every preview pixel samples the same block rows.
    const bool steady = frac == 0;
    std::vector<uint64_t> steadyRows;
    for (int k = 0; steady && k < 16; ++k) {
        const uint64_t row = uint64_t(k + K - 1);
        if (row < blockRows)
            steadyRows.push_back(row * R);
    }

    // File offset of the block of preview row r; -1 past what an offset holds.
    auto blockOffset = [&](long long r) -> int64_t {
        const double rowIndexD = std::floor(double(r) * t * w);
        const double offsetD = double(headerLen) + rowIndexD * double(R);
        if (offsetD > 9.0e18)
            return -1;
        return int64_t(headerLen + uint64_t(rowIndexD) * R);
    };
    // The blocks are far apart, so the kernel's own read-ahead does not see
    // them coming: it is told a window of blocks ahead, and a cold file is
    // read with many requests in flight instead of one after another.
    const long long aheadBlocks = std::max<long long>(
        1, std::min<long long>(kReadAheadBlocks, kReadAheadBytes / std::max<long long>(1, (long long)blockBytes)));
    auto adviseBlock = [&](long long r) {
        const int64_t at = r < v ? blockOffset(r) : -1;
        if (at >= 0 && blockBytes > 0)
            ::posix_fadvise(fd.get(), off_t(at), off_t(blockBytes), POSIX_FADV_WILLNEED);
    };

    // The accumulator F moves by frac with every sample; a row starts where
    // the rows before it left it, which is worked out first so that rows can
    // be made in any order.
    std::vector<double> rowStartF(std::size_t(std::max<long long>(v, 0)), 0.0);
    if (!steady) {
        double F = 0;
        for (long long r = 0; r < v; ++r) {
            rowStartF[std::size_t(r)] = F;
            for (long long n = o - 1; n >= 0; --n) {
                for (uint32_t p = 0; p < sampled; ++p)
                    for (int k = 0; k < 16; ++k) {
                        F += frac;
                        if (F > 1)
                            F -= 1;
                    }
                if (P > kMaxPlanesSampled && frac > 0) {
                    F += frac * 16 * double(P - kMaxPlanesSampled);
                    if (F > 1)
                        F -= std::ceil(F - 1);
                }
            }
        }
    }

    // One preview row from its block.
    enum class Row { Made, Unread, Stopped };
    const auto makeRow = [&](long long r, uint8_t *blockBuffer) {
        const int64_t offset = blockOffset(r);
        if (offset < 0 || !readAt(fd.get(), blockBuffer, blockBytes, uint64_t(offset)))
            return Row::Unread;
        double F = rowStartF[std::size_t(r)];
        uint8_t *out = bmp.get() + kBmpHeaderSize + 4 * std::size_t(o) * std::size_t(r);
        for (long long n = o - 1; n >= 0; --n) {
            if (options.stop && options.stop->load() == 1)
                return Row::Stopped;
            int cov[kMaxPlanesSampled] = {};
            const Column &column = columns[std::size_t(n)];
            for (uint32_t p = 0; p < sampled; ++p) {
                int S = 0;
                const uint8_t *plane = blockBuffer + uint64_t(p) * L + column.J;
                if (steady) {
                    for (const uint64_t at : steadyRows)
                        S += column.inLine ? sampleInk(plane + at, column.len) : 0;
                } else {
                    for (int k = 0; k < 16; ++k) {
                        uint64_t row = uint64_t(k + K - 1);
                        F += frac;
                        if (F > 1) {
                            F -= 1;
                            ++row;
                        }
                        // Samples beyond the plane line or the block count as no ink.
                        if (!column.inLine || row >= blockRows)
                            continue;
                        S += sampleInk(plane + row * R, column.len);
                    }
                }
                cov[p] = table ? S * 255 / D : 0;
            }
            if (P > kMaxPlanesSampled && frac > 0) {
                F += frac * 16 * double(P - kMaxPlanesSampled);
                if (F > 1)
                    F -= std::ceil(F - 1);
            }
            int covC = cov[roleC], covM = cov[roleM];
            if (options.lightInks && P == 6) {
                covC = std::min(255, covC + int(cov[4] * 0.6));
                covM = std::min(255, covM + int(cov[5] * 0.6));
            }
            const float kf = float(255 - cov[roleK]) / 255.0f;
            *out++ = uint8_t(int(float(255 - cov[roleY]) * kf));
            *out++ = uint8_t(int(float(255 - covM) * kf));
            *out++ = uint8_t(int(float(255 - covC) * kf));
            *out++ = 0;
        }
        return Row::Made;
    };

    // Rows are made on several cores when there is enough to read: each
    // worker reads its own blocks, so a cold file has that many reads in
    // flight and a cached one is copied by that many cores. Progress is
    // still told row by row, in order, on this thread.
    const uint64_t toRead = uint64_t(std::max<long long>(v, 0)) * blockBytes;
    const unsigned workers = unsigned(std::max<uint64_t>(
        1, std::min<uint64_t>({uint64_t(std::max(1u, std::thread::hardware_concurrency())), kMaxWorkers,
                               toRead / std::max<uint64_t>(1, options.bytesPerWorker), kWorkerBufferBytes / std::max<uint64_t>(1, blockBytes)})));
    std::vector<Row> rows(std::size_t(std::max<long long>(v, 0)), Row::Unread);
    std::vector<char> rowDone(rows.size(), 0);
    std::mutex rowLock;
    std::condition_variable rowMade;
    std::atomic<long long> nextRow{0};
    std::atomic<bool> quit{false};
    const auto work = [&](uint8_t *blockBuffer) {
        // A row once taken is always finished: the rows before the first
        // that ends the work must all be there.
        while (!quit.load()) {
            const long long r = nextRow++;
            if (r >= v)
                return;
            adviseBlock(r + aheadBlocks);
            const Row made = makeRow(r, blockBuffer);
            if (made != Row::Made)
                quit = true; // rows past an unread one stay white, as a stop ends all
            std::lock_guard<std::mutex> lock(rowLock);
            rows[std::size_t(r)] = made;
            rowDone[std::size_t(r)] = 1;
            rowMade.notify_all();
        }
    };

    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_RANDOM);
    for (long long r = 0; r < aheadBlocks; ++r)
        adviseBlock(r);
    std::vector<std::unique_ptr<uint8_t[]>> buffers;
    std::vector<std::thread> threads;
    if (workers > 1) {
        for (unsigned i = 0; i < workers; ++i) {
            buffers.emplace_back(new (std::nothrow) uint8_t[blockBytes ? blockBytes : 1]);
            if (!buffers.back()) {
                buffers.pop_back();
                break;
            }
        }
        try {
            for (auto &buffer : buffers)
                threads.emplace_back(work, buffer.get());
        } catch (const std::system_error &) {
            // Fewer threads than asked for: those made do the work.
        }
    }
    if (threads.empty())
        work(block.get());

    // In row order: progress after each row; the first row not made ends
    // the preview there, as reading one after the other did.
    std::size_t filled = kBmpHeaderSize;
    bool stopped = false;
    long long madeRows = 0;
    for (; madeRows < v; ++madeRows) {
        Row made;
        {
            std::unique_lock<std::mutex> lock(rowLock);
            // Every row before one that ended the work is made: it was taken first.
            rowMade.wait(lock, [&] { return rowDone[std::size_t(madeRows)] != 0; });
            made = rows[std::size_t(madeRows)];
        }
        // A stop seen between rows ends it here too, though the workers
        // may have made the row already.
        if (made == Row::Made && o > 0 && options.stop && options.stop->load() == 1)
            made = Row::Stopped;
        if (made != Row::Made) {
            stopped = made == Row::Stopped;
            break;
        }
        filled += 4 * std::size_t(o);
        progress = float(double(filled) * 100 / double(bmpSize));
        if (options.progress) {
            if (progress >= 100)
                progress = 99;
            options.progress(progress);
        }
    }
    quit = true;
    for (std::thread &thread : threads)
        thread.join();
    if (stopped)
        return ThumbnailResult::Stopped;
    // Rows a worker made past the end stay white.
    std::memset(bmp.get() + filled, 255, bmpSize - filled);

    // Replaced whole, so a viewer never shows half a preview; not synced, so
    // it never waits for the flush of a large PRN file written just before.
    if (!trelvo::paths::writeCacheFileAtomically(bmpPath, bmp.get(), bmpSize))
        return ThumbnailResult::NotWritten;
    progress = 100;
    if (options.progress)
        options.progress(100);
    return ThumbnailResult::Written;
}

} // namespace raster
