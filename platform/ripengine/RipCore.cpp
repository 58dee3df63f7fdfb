#include "RipCore.h"

#include "BandWorkers.h"
#include "ImageReader.h"
#include "InkCurves.h"
#include "MemoryRoom.h"
#include "PictureCheck.h"
#include "PrnFormat.h"
#include "RipText.h"
#include "Screen.h"

#include <lcms2.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ripcore {

RipJob jobFromBlocks(const __STRUCT_RIP_PATH_INFO &paths, const __STRUCT_RIP_PARAM &param)
{
    RipJob job;
    job.image = utf16ToUtf8(paths.strImagePath, kRipPathChars);
    job.prn = utf16ToUtf8(paths.strPrnPath, kRipPathChars);
    job.icc = utf16ToUtf8(paths.strIccPath, kRipPathChars);
    job.curve = utf16ToUtf8(paths.strCurvePath, kRipPathChars);
    job.inIcc = utf16ToUtf8(paths.strInIccPath, kRipPathChars);
    job.outIcc = utf16ToUtf8(paths.strOutIccPath, kRipPathChars);
    job.param = param;
    return job;
}

namespace {

constexpr int64_t kMaxSide = 400000;
constexpr int64_t kMaxPixels = int64_t(4) << 30;
// Source rows read and converted together: up to 256, within 16 MiB.
constexpr int kRowChunk = 256;
constexpr std::size_t kChunkBytes = std::size_t(16) << 20;
// Output rows screened together before they are written.
constexpr int32_t kBandRows = 256;

bool isFile(const std::string &path)
{
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct Profile
{
    cmsHPROFILE h = nullptr;
    ~Profile()
    {
        if (h)
            cmsCloseProfile(h);
    }
};

struct Transform
{
    cmsHTRANSFORM h = nullptr;
    ~Transform()
    {
        if (h)
            cmsDeleteTransform(h);
    }
};

// Opens a profile file. A path naming no file counts as none (the callers
// pass saved names without testing them); a file that is no profile fails.
bool openProfile(const std::string &path, Profile &p, std::string *error)
{
    if (!isFile(path))
        return true;
    p.h = cmsOpenProfileFromFile(path.c_str(), "r");
    if (!p.h) {
        *error = "not an ICC profile: " + path;
        return false;
    }
    return true;
}

struct FreeDeleter
{
    void operator()(uint8_t *p) const { std::free(p); }
};
using LargeBuffer = std::unique_ptr<uint8_t[], FreeDeleter>;

// A picture-sized buffer, not zero-filled, in huge pages where the system
// offers them: a first touch of each small page costs more than the pixel
// work on it.
LargeBuffer allocateLarge(std::size_t bytes)
{
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    auto *p = static_cast<uint8_t *>(std::aligned_alloc(kHugePage, rounded));
    if (p)
        ::madvise(p, rounded, MADV_HUGEPAGE);
    return LargeBuffer(p);
}

// The source converted to CMYK (4 bytes a pixel) plus, when asked, its first
// spot channel.
struct InkImage
{
    int32_t width = 0;
    int32_t height = 0;
    double dpiX = 0; // the density the source is measured at, never 0
    double dpiY = 0;
    // Not zero-filled: every byte is written from the image, and a header
    // that claims far more pixels than the file holds fails on its first
    // missing rows before it has cost that memory.
    LargeBuffer cmyk;
    LargeBuffer spot;
};

// d * 255 / m for 0 <= d <= m <= 255, looked up instead of divided.
struct Scale255Table
{
    uint8_t q[256][256] = {};
    Scale255Table()
    {
        for (int m = 1; m < 256; ++m)
            for (int d = 0; d <= m; ++d)
                q[m][d] = uint8_t(d * 255 / m);
    }
};

void naiveRgbToCmyk(const uint8_t *rgb, uint8_t *cmyk, int32_t n)
{
    static const Scale255Table table;
    for (int32_t i = 0; i < n; ++i, rgb += 3, cmyk += 4) {
        int r = rgb[0], g = rgb[1], b = rgb[2];
        int mx = std::max(r, std::max(g, b));
        int k = 255 - mx;
        if (mx == 0) {
            cmyk[0] = cmyk[1] = cmyk[2] = 0;
        } else {
            const uint8_t *q = table.q[mx];
            cmyk[0] = q[mx - r];
            cmyk[1] = q[mx - g];
            cmyk[2] = q[mx - b];
        }
        cmyk[3] = uint8_t(k);
    }
}

// The rows of the source read and converted together, and the bytes of
// the two chunks they are read into, for a picture of width pixels in rows
// of rowBytes.
int32_t chunkRowsOf(std::size_t rowBytes)
{
    return int32_t(std::clamp<std::size_t>(kChunkBytes / std::max<std::size_t>(1, rowBytes), 1, kRowChunk));
}

// The source judged (reader.judge) is started within its share of the
// job's reservation, read and converted into the ink picture.
bool loadInks(const RipJob &job, bool wantSpot, ImageReader &reader, InkImage &ink, std::string *error,
              RipCore::Failure &kind, BandWorkers &workers)
{
    kind = RipCore::Failure::Input;
    if (!reader.start(reader.heldBytes())) {
        *error = reader.error();
        return false;
    }
    const ImageInfo info = reader.info();
    Profile in, out;
    const std::string &outPath = !job.icc.empty() ? job.icc : job.outIcc;
    kind = RipCore::Failure::Colour;
    if (!openProfile(outPath, out, error) || !openProfile(job.inIcc, in, error))
        return false;
    if (out.h && cmsGetColorSpace(out.h) != cmsSigCmykData) {
        *error = "output profile is not CMYK: " + outPath;
        return false;
    }
    Transform xf;
    bool needTransform = false;
    if (out.h && info.model == ColorModel::Rgb) {
        needTransform = true;
        Profile srgb;
        cmsHPROFILE src = in.h;
        if (!src || cmsGetColorSpace(src) != cmsSigRgbData) {
            srgb.h = cmsCreate_sRGBProfile();
            src = srgb.h;
        }
        xf.h = cmsCreateTransform(src, TYPE_RGB_8, out.h, TYPE_CMYK_8, INTENT_PERCEPTUAL, 0);
    } else if (out.h && in.h && info.model == ColorModel::Cmyk && cmsGetColorSpace(in.h) == cmsSigCmykData) {
        needTransform = true;
        xf.h = cmsCreateTransform(in.h, TYPE_CMYK_8, out.h, TYPE_CMYK_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    }
    if (needTransform && !xf.h) {
        *error = "colour transform failed";
        return false;
    }
    kind = RipCore::Failure::Memory;
    const int cc = info.colorChannels();
    const int alphaIndex = info.alpha ? cc : -1;
    const int spotIndex = info.extraChannels > 0 ? cc + (info.alpha ? 1 : 0) : -1;
    const std::size_t pixels = std::size_t(info.width) * std::size_t(info.height);
    // Within the job's reservation, which counted them.
    ink.cmyk = allocateLarge(pixels * 4);
    if (ink.cmyk && wantSpot && spotIndex >= 0)
        ink.spot = allocateLarge(pixels);
    if (!ink.cmyk || (wantSpot && spotIndex >= 0 && !ink.spot)) {
        *error = "out of memory";
        return false;
    }
    kind = RipCore::Failure::Input;
    const std::size_t rowBytes = info.rowBytes();
    // Two chunks: one is converted while the next is read.
    const int32_t chunkRows = chunkRowsOf(rowBytes);
    std::unique_ptr<uint8_t[]> chunks[2] = {std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[rowBytes * chunkRows]),
                                            std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[rowBytes * chunkRows])};
    if (!chunks[0] || !chunks[1]) {
        kind = RipCore::Failure::Memory;
        *error = "out of memory";
        return false;
    }
    // One scratch row per worker; the rows of a chunk are converted at once.
    std::vector<std::vector<uint8_t>> scratch(std::size_t(workers.size()),
                                              std::vector<uint8_t>(std::size_t(info.width) * 4));
    const int ch = info.channels;
    auto convertRow = [&](const uint8_t *src, int32_t y, uint8_t *packed) {
        uint8_t *dst = ink.cmyk.get() + std::size_t(y) * std::size_t(info.width) * 4;
        const uint8_t *in = packed;
        if (info.model == ColorModel::Cmyk) {
            if (alphaIndex < 0 && ch == 4) {
                in = src; // opaque: the values as they are
            } else {
                for (int32_t x = 0; x < info.width; ++x) {
                    const uint8_t *p = src + std::size_t(x) * ch;
                    int a = alphaIndex >= 0 ? p[alphaIndex] : 255;
                    for (int k = 0; k < 4; ++k)
                        packed[std::size_t(x) * 4 + k] = uint8_t(p[k] * a / 255);
                }
            }
            if (xf.h)
                cmsDoTransform(xf.h, in, dst, cmsUInt32Number(info.width));
            else
                std::memcpy(dst, in, std::size_t(info.width) * 4);
        } else {
            // Grey and RGB over white.
            if (alphaIndex < 0 && cc == 3 && ch == 3) {
                in = src; // opaque RGB: the values as they are
            } else if (alphaIndex < 0) {
                for (int32_t x = 0; x < info.width; ++x) {
                    const uint8_t *p = src + std::size_t(x) * ch;
                    for (int k = 0; k < 3; ++k)
                        packed[std::size_t(x) * 3 + k] = p[cc == 1 ? 0 : k];
                }
            } else {
                for (int32_t x = 0; x < info.width; ++x) {
                    const uint8_t *p = src + std::size_t(x) * ch;
                    int a = p[alphaIndex];
                    for (int k = 0; k < 3; ++k) {
                        int v = p[cc == 1 ? 0 : k];
                        packed[std::size_t(x) * 3 + k] = uint8_t(255 - (255 - v) * a / 255);
                    }
                }
            }
            if (info.model == ColorModel::Grey && !xf.h) {
                for (int32_t x = 0; x < info.width; ++x) {
                    uint8_t *q = dst + std::size_t(x) * 4;
                    q[0] = q[1] = q[2] = 0;
                    q[3] = uint8_t(255 - in[std::size_t(x) * 3]);
                }
            } else if (xf.h) {
                cmsDoTransform(xf.h, in, dst, cmsUInt32Number(info.width));
            } else {
                naiveRgbToCmyk(in, dst, info.width);
            }
        }
        if (ink.spot) {
            uint8_t *s = ink.spot.get() + std::size_t(y) * std::size_t(info.width);
            for (int32_t x = 0; x < info.width; ++x)
                s[x] = src[std::size_t(x) * ch + spotIndex];
        }
    };
    auto chunkEnd = [&](int32_t y0) { return std::min(info.height, y0 + chunkRows); };
    auto readFailed = [&]() {
        *error = reader.error().empty() ? "image read error" : reader.error();
        return false;
    };
    if (!reader.readRows(chunks[0].get(), 0, chunkEnd(0), rowBytes))
        return readFailed();
    for (int32_t y0 = 0, k = 0; y0 < info.height; y0 += chunkRows, k ^= 1) {
        const int32_t y1 = chunkEnd(y0);
        // Item 0 reads the next chunk (the reader is used by one item at a
        // time); the others convert the rows of this one.
        const int reads = y1 < info.height ? 1 : 0;
        bool readOk = true;
        workers.run(reads + (y1 - y0), [&](int item, int worker) {
            if (item < reads) {
                readOk = reader.readRows(chunks[k ^ 1].get(), y1, chunkEnd(y1), rowBytes);
                return;
            }
            const int i = item - reads;
            convertRow(chunks[k].get() + std::size_t(i) * rowBytes, y0 + i, scratch[std::size_t(worker)].data());
        });
        if (!readOk)
            return readFailed();
    }
    // Rows of a file written over in place read without a fault: they are
    // neither the old picture nor the new one.
    if (reader.changedSinceOpened()) {
        *error = "the picture changed while it was read: " + job.image;
        return false;
    }
    return true;
}

// Where each output pixel comes from: index = rowPart(y) + colPart[x].
struct Geometry
{
    int32_t outW = 0;
    int32_t outH = 0;
    std::vector<int64_t> colPart;
    std::vector<int64_t> rowPart;
};

bool makeGeometry(const __STRUCT_RIP_PARAM &p, const InkImage &src, Geometry &g, std::string *error)
{
    const int32_t srcW = src.width, srcH = src.height;
    int rt = p.rtAngle;
    if (rt == 270)
        rt = -90;
    if (rt != 0 && rt != 90 && rt != 180 && rt != -90) {
        *error = "rotation must be 0, 90, 180 or -90";
        return false;
    }
    const bool turned = rt == 90 || rt == -90;
    const int64_t rw = turned ? srcH : srcW;
    const int64_t rh = turned ? srcW : srcH;
    // The source's density along the output's axes.
    const double dpiW = turned ? src.dpiY : src.dpiX;
    const double dpiH = turned ? src.dpiX : src.dpiY;
    const bool lenX = p.fLenX > 0, lenY = p.fLenY > 0;
    double w = 0, h = 0;
    if (lenX || lenY) {
        w = double(p.fLenX) / 25.4 * p.nDpiX;
        h = double(p.fLenY) / 25.4 * p.nDpiY;
        // One length given: the other keeps the picture's proportions on
        // paper, whatever the dots' shape on either side.
        const double aspect = double(rh) / double(rw) * dpiW / dpiH;
        if (!lenY)
            h = w / p.nDpiX * p.nDpiY * aspect;
        else if (!lenX)
            w = h / p.nDpiY * p.nDpiX / aspect;
    } else {
        // No size asked for: the picture keeps the size on paper the RIP
        // dialog shows for it.
        w = double(rw) * (p.fZoomX > 0 ? p.fZoomX : 1.0f) * p.nDpiX / dpiW;
        h = double(rh) * (p.fZoomY > 0 ? p.fZoomY : 1.0f) * p.nDpiY / dpiH;
    }
    if (!std::isfinite(w) || !std::isfinite(h) || w < 0.5 || h < 0.5 || w > kMaxSide || h > kMaxSide
        || std::llround(w) * std::llround(h) > kMaxPixels) {
        *error = "output size out of range";
        return false;
    }
    g.outW = int32_t(std::max<int64_t>(1, std::llround(w)));
    g.outH = int32_t(std::max<int64_t>(1, std::llround(h)));
    g.colPart.resize(std::size_t(g.outW));
    g.rowPart.resize(std::size_t(g.outH));
    const bool mirrorX = p.MirrorMode == 2;
    const bool mirrorY = p.MirrorMode == 1;
    for (int32_t x = 0; x < g.outW; ++x) {
        int64_t u = int64_t(x) * rw / g.outW;
        if (mirrorX)
            u = rw - 1 - u;
        switch (rt) {
        case 0: g.colPart[std::size_t(x)] = u; break;
        case 180: g.colPart[std::size_t(x)] = rw - 1 - u; break;
        case 90: g.colPart[std::size_t(x)] = (srcH - 1 - u) * srcW; break;
        default: g.colPart[std::size_t(x)] = u * srcW; break;
        }
    }
    for (int32_t y = 0; y < g.outH; ++y) {
        int64_t v = int64_t(y) * rh / g.outH;
        if (mirrorY)
            v = rh - 1 - v;
        switch (rt) {
        case 0: g.rowPart[std::size_t(y)] = v * srcW; break;
        case 180: g.rowPart[std::size_t(y)] = (rh - 1 - v) * srcW; break;
        case 90: g.rowPart[std::size_t(y)] = v; break;
        default: g.rowPart[std::size_t(y)] = srcW - 1 - v; break;
        }
    }
    return true;
}

// What fills one PRN plane.
struct PlaneSource
{
    enum Kind { Ink, White, Blank } kind = Blank;
    int index = 0; // ink channel 0..5 or white layer 0..3
};

std::vector<PlaneSource> planeSources(const __STRUCT_RIP_PARAM &p)
{
    std::u16string order;
    for (std::size_t i = 0; i + 1 < kRipOrderChars && p.strPrnOrder[i]; ++i)
        order += p.strPrnOrder[i];
    if (order.empty())
        order = u"KCMY";
    std::vector<int> layers;
    for (int i = 0; i < 4; ++i)
        if (p.WhiteSpot[i].enable)
            layers.push_back(i);
    std::size_t nextLayer = 0;
    std::vector<PlaneSource> planes;
    for (char16_t c : order) {
        PlaneSource s;
        switch (c) {
        case u'C': s = {PlaneSource::Ink, InkCurves::C}; break;
        case u'M': s = {PlaneSource::Ink, InkCurves::M}; break;
        case u'Y': s = {PlaneSource::Ink, InkCurves::Y}; break;
        case u'K': s = {PlaneSource::Ink, InkCurves::K}; break;
        case u'c': s = {PlaneSource::Ink, InkCurves::LC}; break;
        case u'm': s = {PlaneSource::Ink, InkCurves::LM}; break;
        case u'W':
            if (nextLayer < layers.size())
                s = {PlaneSource::White, layers[nextLayer++]};
            break;
        default: break;
        }
        planes.push_back(s);
    }
    for (; nextLayer < layers.size(); ++nextLayer)
        planes.push_back({PlaneSource::White, layers[nextLayer]});
    return planes;
}

// The output ink values of one pixel: light split, curves, limits. Curve
// and channel limit are one table per channel; the mix limit is computed as
// it always was, since it scales by the pixel's own sum.
class InkMixer
{
public:
    InkMixer(const InkCurves &curves, bool light) : m_light(light)
    {
        for (int k = 0; k < 6; ++k) {
            const double lim = curves.channelLimit(k);
            for (int v = 0; v < 256; ++v) {
                const int t = curves.table(k)[v];
                m_limited[k][v] = uint8_t(lim < 1.0 ? int(t * lim) : t);
            }
        }
        for (int n = 2; n <= 4; ++n)
            m_cap[n] = curves.mixLimit(n) * 255.0;
    }
    void mix(const uint8_t *cmyk, int out[6]) const
    {
        int v[6] = {cmyk[0], cmyk[1], cmyk[2], cmyk[3], 0, 0};
        if (m_light) {
            for (int k = 0; k < 2; ++k) {
                int dark = std::max(0, 2 * v[k] - 255);
                v[4 + k] = std::min(255, 2 * v[k]) - dark;
                v[k] = dark;
            }
        }
        for (int k = 0; k < 6; ++k)
            out[k] = m_limited[k][v[k]];
        int n = 0, sum = 0;
        for (int k = 0; k < 4; ++k) {
            n += out[k] > 0;
            sum += out[k];
        }
        if (n >= 2) {
            const double cap = m_cap[n];
            if (sum > cap)
                for (int k = 0; k < 4; ++k)
                    out[k] = int(out[k] * cap / sum);
        }
    }

private:
    bool m_light;
    uint8_t m_limited[6][256];
    double m_cap[5] = {};
};

uint8_t densityLevel(float density)
{
    double d = std::fmin(100.0, std::fmax(0.0, double(density)));
    return uint8_t(std::lround(d * 2.55));
}

// The white of one output row of a layer, by its rule, before any inset.
void whiteRow(const RipWhiteSpot &w, const InkImage &ink, const Geometry &g, int32_t y, uint8_t *row)
{
    const uint8_t level = densityLevel(w.density);
    const int64_t base = g.rowPart[std::size_t(y)];
    for (int32_t x = 0; x < g.outW; ++x) {
        const int64_t idx = base + g.colPart[std::size_t(x)];
        const uint8_t *q = ink.cmyk.get() + idx * 4;
        const bool inked = q[0] | q[1] | q[2] | q[3];
        switch (w.type) {
        case kWhiteSpot: row[x] = !ink.spot ? 0 : uint8_t(ink.spot[std::size_t(idx)] * level / 255); break;
        case kWhiteCover: row[x] = level; break;
        case kWhiteColorCover: row[x] = inked ? level : 0; break;
        case kWhiteColorDensity: {
            int kk = 255 - q[3];
            int lum = (299 * (255 - q[0]) * kk + 587 * (255 - q[1]) * kk + 114 * (255 - q[2]) * kk) / (1000 * 255);
            row[x] = uint8_t((255 - lum) * level / 255);
            break;
        }
        case kWhiteColourlessCover: row[x] = inked ? 0 : level; break;
        default: row[x] = 0; break;
        }
    }
}

// A white layer made a band of output rows at a time, never whole: the
// rows of its band and, where it is inset or grown n steps, the n rows on
// either side that reach them (a step moves an edge one row; the picture's
// own top and bottom stop it as they stop the layer made whole, so the
// rows are the same). A band of a far-reaching layer spans several output
// bands, so the rows made twice stay a fraction of the rows kept.
class WhiteBand
{
public:
    static constexpr int32_t kMostSteps = 10000;

    WhiteBand(const RipWhiteSpot &w, const Geometry &g)
        : m_layer(w), m_height(g.outH), m_steps(stepsOf(w)), m_bandRows(bandRowsOf(m_steps))
    {
    }
    // Output rows a band keeps, a whole number of the output's bands.
    static int32_t bandRowsOf(int32_t steps)
    {
        return std::max(kBandRows, (4 * steps + kBandRows - 1) / kBandRows * kBandRows);
    }
    // The bytes of a band of a layer inset or grown `steps` steps.
    static std::uint64_t bytesOf(int32_t steps, const Geometry &g)
    {
        const std::int64_t rows = std::min<std::int64_t>(g.outH, std::int64_t(bandRowsOf(steps)) + 2 * std::int64_t(steps));
        return std::uint64_t(rows) * std::uint64_t(g.outW);
    }
    static int32_t stepsOf(const RipWhiteSpot &w)
    {
        return w.indent == 0 ? 0 : int32_t(std::min<int64_t>(std::abs(int64_t(w.indent)), kMostSteps));
    }

    // Makes the band that holds output row y, unless it is made already.
    // False where the job was called off meanwhile.
    bool holdRow(int32_t y, const InkImage &ink, const Geometry &g, const std::atomic<bool> *cancel,
                 BandWorkers &workers)
    {
        if (y >= m_keptFirst && y < m_keptEnd)
            return true;
        m_keptFirst = y / m_bandRows * m_bandRows;
        m_keptEnd = std::min(m_height, m_keptFirst + m_bandRows);
        m_first = std::max(0, m_keptFirst - m_steps);
        const int32_t end = std::min(m_height, m_keptEnd + m_steps);
        const std::size_t W = std::size_t(g.outW);
        m_rows.resize(std::size_t(end - m_first) * W);
        std::atomic<bool> stopped{false};
        workers.run(end - m_first, [&](int i, int) {
            if (stopped.load() || (cancel && cancel->load())) {
                stopped = true;
                return;
            }
            whiteRow(m_layer, ink, g, m_first + i, m_rows.data() + std::size_t(i) * W);
        });
        if (stopped) {
            m_keptFirst = m_keptEnd = 0;
            return false;
        }
        if (m_steps != 0) {
            cv::Mat m(end - m_first, g.outW, CV_8UC1, m_rows.data());
            cv::Mat k = cv::getStructuringElement(cv::MORPH_CROSS, cv::Size(3, 3));
            if (m_layer.indent > 0)
                cv::erode(m, m, k, cv::Point(-1, -1), m_steps);
            else
                cv::dilate(m, m, k, cv::Point(-1, -1), m_steps);
        }
        return true;
    }
    // Row y of the band made last (holdRow(y) first).
    const uint8_t *row(int32_t y, std::size_t width) const
    {
        return m_rows.data() + std::size_t(y - m_first) * width;
    }

private:
    RipWhiteSpot m_layer;
    int32_t m_height;
    int32_t m_steps;
    int32_t m_bandRows;
    int32_t m_first = 0;     // the first row made
    int32_t m_keptFirst = 0; // the rows kept: [first, end)
    int32_t m_keptEnd = 0;
    std::vector<uint8_t> m_rows;
};

struct FileCloser
{
    void operator()(std::FILE *f) const { std::fclose(f); }
};

// Output rows written a band at a time through a buffer of this size.
constexpr std::size_t kFileBufferBytes = std::size_t(1) << 20;

// What a rip holds at once, reserved from the process's memory room before
// it starts: the source's decode, the chunks it is read into, the ink
// picture (and its spot channel), a band of each white layer (one byte a
// dot, with the rows its inset reaches, and one more band while one is
// inset), and the bands of output rows with their screens.
struct RipHolds
{
    std::uint64_t decode = 0;
    std::uint64_t reading = 0;
    std::uint64_t inks = 0;
    std::uint64_t white = 0;
    int whiteLayers = 0;
    std::uint64_t bands = 0;

    std::uint64_t total() const { return decode + reading + inks + white + bands; }

    static RipHolds of(const ImageReader &reader, bool spot, const Geometry &g, const std::vector<PlaneSource> &planes,
                       const __STRUCT_RIP_PARAM &p, int workers)
    {
        const ImageInfo &info = reader.info();
        RipHolds h;
        h.decode = reader.heldBytes();
        // Rows of 4 bytes a pixel at the most where the decoder tells its
        // channels only once it starts (a TIFF tells them from its header).
        const std::uint64_t width = std::uint64_t(info.width), pixels = width * std::uint64_t(info.height);
        const std::uint64_t rowBytes = width * std::uint64_t(std::max(info.channels, 4));
        h.reading = 2 * rowBytes * std::uint64_t(chunkRowsOf(std::size_t(rowBytes))) + std::uint64_t(workers) * width * 4;
        h.inks = pixels * (spot ? 5 : 4);
        std::uint64_t insetBand = 0;
        std::vector<int> drawn;
        for (const PlaneSource &s : planes)
            if (s.kind == PlaneSource::White && std::find(drawn.begin(), drawn.end(), s.index) == drawn.end()) {
                drawn.push_back(s.index);
                const int32_t steps = WhiteBand::stepsOf(p.WhiteSpot[s.index]);
                const std::uint64_t band = WhiteBand::bytesOf(steps, g);
                h.white += band;
                if (steps != 0)
                    insetBand = std::max(insetBand, band);
            }
        h.whiteLayers = int(drawn.size());
        h.white += insetBand;
        const std::uint64_t np = planes.size(), W = std::uint64_t(g.outW);
        const std::uint64_t bpl = prn::minBytesPerLine(uint32_t(g.outW), uint32_t(p.nBit));
        const std::uint64_t mixed = p.ripEngine != 0 ? 2 * std::uint64_t(kBandRows) * np * W : std::uint64_t(workers) * np * W;
        h.bands = std::uint64_t(kBandRows) * np * bpl + mixed + np * (64 * 256 + (W + 2) * 8 + W)
                  + (W + std::uint64_t(g.outH)) * sizeof(int64_t) + kFileBufferBytes;
        return h;
    }

    // The rip named for the memory room's words.
    std::string name(const ImageReader &reader, const Geometry &g) const
    {
        return "picture of " + std::to_string(reader.info().width) + " x " + std::to_string(reader.info().height)
               + " pixels ripped to " + std::to_string(g.outW) + " x " + std::to_string(g.outH)
               + " dots: its decode, its ink picture, " + std::to_string(whiteLayers) + " white layer"
               + (whiteLayers == 1 ? "" : "s") + " and its bands";
    }
};

} // namespace

RipCore::Result RipCore::run(const RipJob &job, RipProgress &progress, const std::atomic<bool> *cancel,
                             std::string *error, Failure *failure)
{
    Failure localFailure = Failure::None;
    if (!failure)
        failure = &localFailure;
    *failure = Failure::None;
    std::string localError;
    if (!error)
        error = &localError;
    error->clear();
    progress.total = 0;
    progress.done = 0;
    progress.state = RipProgress::Ripping;
    auto failed = [&](const std::string &why, Failure kind) {
        *failure = kind;
        if (error->empty())
            *error = why;
        progress.state = RipProgress::Failed;
        progress.total = 0;
        progress.done = -1;
        return Result::Failed;
    };
    auto cancelled = [&]() {
        *error = "cancelled";
        progress.state = RipProgress::Failed;
        progress.total = 0;
        progress.done = -1;
        return Result::Cancelled;
    };
    const __STRUCT_RIP_PARAM &p = job.param;
    if (job.image.empty() || job.prn.empty())
        return failed("image or PRN path missing", Failure::Parameter);
    if (p.nBit != 1 && p.nBit != 2 && p.nBit != 4 && p.nBit != 8)
        return failed("bits per dot must be 1, 2, 4 or 8", Failure::Parameter);
    if (p.nDpiX <= 0 || p.nDpiY <= 0 || p.nDpiX > 20000 || p.nDpiY > 20000)
        return failed("resolution out of range", Failure::Parameter);
    InkCurves curves;
    if (!job.curve.empty() && isFile(job.curve) && !curves.load(job.curve, error))
        return failed(*error, Failure::Parameter);

    const std::vector<PlaneSource> planes = planeSources(p);
    bool wantSpot = false;
    for (const PlaneSource &s : planes)
        if (s.kind == PlaneSource::White)
            wantSpot |= p.WhiteSpot[s.index].type == kWhiteSpot;
    BandWorkers workers(job.threads);
    ImageReader reader;
    // A job called off ends its read at the next row, and its wait for room.
    reader.setCallOff(cancel);
    if (!reader.judge(job.image))
        return failed(reader.error(), Failure::Input);
    const ImageInfo &judged = reader.info();
    if (int64_t(judged.width) * judged.height > kMaxPixels)
        return failed("image too large", Failure::Memory);
    // Refused in the words every road that judges a picture for the engine
    // says it with, where the room could never hold even its decode and its
    // ink picture.
    const std::string never = MemoryRoom::process().neverFits(reader.check()->ripLeast(), reader.check()->ripLeastName());
    if (!never.empty())
        return failed(never, Failure::Memory);
    InkImage ink;
    ink.width = judged.width;
    ink.height = judged.height;
    ink.dpiX = judged.measuredDpiX;
    ink.dpiY = judged.measuredDpiY;
    Geometry g;
    if (!makeGeometry(p, ink, g, error))
        return failed(*error, Failure::Parameter);
    // All the rip holds, reserved at once before any of it is taken: it
    // waits while others hold the room, and is refused by name when it
    // could never fit.
    const RipHolds holds = RipHolds::of(reader, wantSpot && judged.extraChannels > 0, g, planes, p, workers.size());
    const MemoryRoom::Reservation room = MemoryRoom::process().reserve(holds.total(), holds.name(reader, g), cancel);
    if (!room) {
        if (room.calledOff())
            return cancelled();
        return failed(room.refusal(), Failure::Memory);
    }
    Failure inkFailure = Failure::Input;
    if (!loadInks(job, wantSpot, reader, ink, error, inkFailure, workers)) {
        if (cancel && cancel->load())
            return cancelled();
        return failed(*error, inkFailure);
    }
    reader.close();
    if (cancel && cancel->load())
        return cancelled();

    // Each white layer a band at a time, as the rows reach it.
    std::vector<std::unique_ptr<WhiteBand>> white(4);
    for (const PlaneSource &s : planes)
        if (s.kind == PlaneSource::White && !white[std::size_t(s.index)])
            white[std::size_t(s.index)] = std::make_unique<WhiteBand>(p.WhiteSpot[s.index], g);
    // Makes the white of the output band from row y0 on; false (with the
    // job's end set) where it was called off or failed.
    Result whiteEnd = Result::Ok;
    auto holdWhite = [&](int32_t y0) {
        try {
            for (const auto &band : white)
                if (band && !band->holdRow(y0, ink, g, cancel, workers)) {
                    whiteEnd = cancelled();
                    return false;
                }
        } catch (const std::exception &e) {
            whiteEnd = failed(std::string("white layer: ") + e.what(), Failure::Memory);
            return false;
        }
        return true;
    };

    const uint32_t bpl = prn::minBytesPerLine(uint32_t(g.outW), uint32_t(p.nBit));
    const std::string temp = job.prn + kRipPartialSuffix;
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(temp.c_str(), "wb"));
    if (!out)
        return failed("cannot create " + job.prn, Failure::CreateOutput);
    std::vector<char> fileBuffer(kFileBufferBytes);
    std::setvbuf(out.get(), fileBuffer.data(), _IOFBF, fileBuffer.size());
    prn::QMRX_PRN_IMAGE_INFO header = prn::makeQmrxHeader(uint32_t(p.nDpiX), uint32_t(p.nDpiY), uint32_t(g.outW),
                                                          uint32_t(g.outH), uint32_t(planes.size()), uint32_t(p.nBit));
    header.info.nPassNum = uint32_t(std::max(0, p.nPass));
    auto abandon = [&]() {
        out.reset();
        ::unlink(temp.c_str());
    };
    if (!prn::writeQmrxHeader(out.get(), header)) {
        abandon();
        return failed("write error", Failure::WriteOutput);
    }
    progress.total = g.outH;

    const InkMixer mixer(curves, p.nLightCount == 2);
    const std::size_t np = planes.size();
    const std::size_t W = std::size_t(g.outW);
    const std::size_t rowBytes = np * bpl;
    std::vector<Screen> screens;
    for (std::size_t i = 0; i < np; ++i)
        screens.emplace_back(p.ripEngine == 0 ? Screen::Ordered : Screen::Diffusion, p.nBit, g.outW);
    const bool diffusion = p.ripEngine != 0;

    // The plane values of output row y, plane after plane.
    auto mixRow = [&](int32_t y, uint8_t *values) {
        const int64_t base = g.rowPart[std::size_t(y)];
        int mixed[6];
        for (std::size_t x = 0; x < W; ++x) {
            mixer.mix(ink.cmyk.get() + (base + g.colPart[x]) * 4, mixed);
            for (std::size_t i = 0; i < np; ++i) {
                const PlaneSource &s = planes[i];
                uint8_t v = 0;
                if (s.kind == PlaneSource::Ink)
                    v = uint8_t(mixed[s.index]);
                else if (s.kind == PlaneSource::White)
                    v = white[std::size_t(s.index)]->row(y, W)[x];
                values[i * W + x] = v;
            }
        }
    };

    // Rows go in bands. Ordered: each row is mixed and screened on its own,
    // the rows of a band on all workers. Error diffusion carries its error
    // down each plane, so a plane's rows go in order on one worker while the
    // planes run side by side; the next band is mixed meanwhile by the
    // other workers. Either way the file holds the bytes one thread writes.
    const int32_t bandRows = kBandRows;
    std::vector<uint8_t> band(std::size_t(bandRows) * rowBytes);
    std::vector<uint8_t> mixedBands[2];
    std::vector<std::vector<uint8_t>> rowValues;
    if (diffusion) {
        for (auto &m : mixedBands)
            m.resize(std::size_t(bandRows) * np * W);
    } else {
        rowValues.assign(std::size_t(workers.size()), std::vector<uint8_t>(np * W));
    }
    auto bandEnd = [&](int32_t y0) { return std::min(g.outH, y0 + bandRows); };
    auto mixBand = [&](int32_t y0, int i, std::vector<uint8_t> &into) {
        mixRow(y0 + i, into.data() + std::size_t(i) * np * W);
    };
    if (diffusion) {
        if (!holdWhite(0)) {
            abandon();
            return whiteEnd;
        }
        workers.run(bandEnd(0), [&](int i, int) { mixBand(0, i, mixedBands[0]); });
    }
    for (int32_t y0 = 0, k = 0; y0 < g.outH; y0 += bandRows, k ^= 1) {
        if (cancel && cancel->load()) {
            abandon();
            return cancelled();
        }
        const int32_t y1 = bandEnd(y0);
        const int rows = int(y1 - y0);
        if (diffusion) {
            const int32_t next0 = y1;
            const int nextRows = next0 < g.outH ? int(bandEnd(next0) - next0) : 0;
            const std::vector<uint8_t> &mixed = mixedBands[k];
            // This band is mixed already: its white may give way to the next.
            if (nextRows > 0 && !holdWhite(next0)) {
                abandon();
                return whiteEnd;
            }
            workers.run(int(np) + nextRows, [&](int item, int) {
                if (item < int(np)) {
                    const std::size_t plane = std::size_t(item);
                    for (int i = 0; i < rows; ++i)
                        screens[plane].row(mixed.data() + (std::size_t(i) * np + plane) * W, y0 + i,
                                           band.data() + std::size_t(i) * rowBytes + plane * bpl, bpl);
                } else {
                    mixBand(next0, item - int(np), mixedBands[k ^ 1]);
                }
            });
        } else {
            if (!holdWhite(y0)) {
                abandon();
                return whiteEnd;
            }
            workers.run(rows, [&](int i, int worker) {
                uint8_t *values = rowValues[std::size_t(worker)].data();
                mixRow(y0 + i, values);
                for (std::size_t plane = 0; plane < np; ++plane)
                    screens[plane].row(values + plane * W, y0 + i,
                                       band.data() + std::size_t(i) * rowBytes + plane * bpl, bpl);
            });
        }
        const std::size_t bytes = std::size_t(rows) * rowBytes;
        if (std::fwrite(band.data(), 1, bytes, out.get()) != bytes) {
            abandon();
            return failed("write error", Failure::WriteOutput);
        }
        for (int32_t y = y0; y < y1; ++y) {
            if (y + 1 < g.outH)
                progress.done = y + 1;
            if (progress.onRow)
                progress.onRow(y);
            // A cancel is seen by the next row, as when rows went one by one.
            if (y + 1 < g.outH && cancel && cancel->load()) {
                abandon();
                return cancelled();
            }
        }
    }
    if (std::fflush(out.get()) != 0) {
        abandon();
        return failed("write error", Failure::WriteOutput);
    }
    out.reset();
    if (std::rename(temp.c_str(), job.prn.c_str()) != 0) {
        ::unlink(temp.c_str());
        return failed("cannot write " + job.prn, Failure::WriteOutput);
    }
    progress.state = RipProgress::Finished;
    progress.done = g.outH;
    return Result::Ok;
}

} // namespace ripcore
