#include "CRWhiteLayer.h"

#include "ModulePaths.h"
#include "RipText.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

namespace {
std::mutex g_diagnosticLock;
std::string g_diagnosticFolder;

inline int truncToInt(double v) { return int(v); }
constexpr int64_t kMaxIndent = 100000;

// Writes result pixels [from, to) of a row: colour channels from the source
// pixels (from the source pixel of column from on) or blank without a
// source, then the layers' values. Sizes of 0 are given at run time; the
// usual shapes have theirs known, so that a pixel is a few moves.
template <int FixedCc, int FixedLayers>
void interleaveRow(uint8_t *row, int colourChannels, int layerCount, uint8_t blank, const uint8_t *src, int Sc,
                   const uint8_t *const *layerRows, int from, int to)
{
    const int Cc = FixedCc ? FixedCc : colourChannels;
    const int L = FixedLayers ? FixedLayers : layerCount;
    const std::size_t O = std::size_t(Cc + L);
    // Locals: the stores below could otherwise be taken to change them.
    const uint8_t *layers[4] = {};
    for (int i = 0; i < L; ++i)
        layers[i] = layerRows[i];
    uint8_t *out = row + std::size_t(from) * O;
    for (int x = from; x < to; ++x, out += O) {
        if (src)
            std::memcpy(out, src + std::size_t(x - from) * Sc, std::size_t(Cc));
        else
            std::memset(out, blank, std::size_t(Cc));
        for (int i = 0; i < L; ++i)
            out[Cc + i] = layers[i][x];
    }
}

void interleave(uint8_t *row, int Cc, int layerCount, uint8_t blank, const uint8_t *src, int Sc,
                const uint8_t *const *layers, int from, int to)
{
    const auto fixed = Cc * 10 + layerCount;
    auto *write = fixed == 41 ? &interleaveRow<4, 1>
                  : fixed == 42 ? &interleaveRow<4, 2>
                  : fixed == 31 ? &interleaveRow<3, 1>
                  : fixed == 32 ? &interleaveRow<3, 2>
                                : &interleaveRow<0, 0>;
    write(row, Cc, layerCount, blank, src, Sc, layers, from, to);
}

// The under-ink and under-blank values of a row: whether each pixel's four
// colour bytes hold any ink. Stride a constant where it is known (not 0).
template <int Stride>
void markInk(uint8_t *dst, const uint8_t *src, int stride, int W, uint8_t blankValue, uint8_t inkedValue)
{
    const std::size_t step = std::size_t(Stride ? Stride : stride);
    for (int x = 0; x < W; ++x, src += step) {
        uint32_t colour;
        std::memcpy(&colour, src, 4);
        dst[x] = colour != 0 ? inkedValue : blankValue;
    }
}

// Runs rowsFn(first, end) over [first, end) in pieces on all cores; every
// row is independent of the others.
template <class F>
void forRows(int first, int end, const F &rowsFn)
{
    if (end <= first)
        return;
    cv::parallel_for_(cv::Range(first, end), [&](const cv::Range &r) { rowsFn(r.start, r.end); });
}

} // namespace

CRWhiteLayer::CRWhiteLayer() = default;

CRWhiteLayer::~CRWhiteLayer()
{
    Release();
}

void CRWhiteLayer::setDiagnosticFolder(const std::string &folder)
{
    std::lock_guard<std::mutex> lock(g_diagnosticLock);
    g_diagnosticFolder = folder;
}

void CRWhiteLayer::useReader(IPixelSourceApi *reader)
{
    freeReader();
    m_reader = reader;
    m_ownReader = false;
}

uint8_t CRWhiteLayer::densityLevel(bool cmyk, float density)
{
    const double d = double(density);
    return uint8_t(cmyk ? truncToInt(255.0 - d * 2.55 + 0.51) : truncToInt(d * 2.55 + 0.51));
}

bool CRWhiteLayer::loadReader()
{
    freeReader(); // a library kept from a failed attempt
    std::string path = m_libraryPath;
    if (path.empty())
        path = trelvo::paths::join(trelvo::paths::moduleDir(reinterpret_cast<const void *>(&CRWhiteLayer::densityLevel)),
                                   "PixelSource.so");
    void *lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return false;
    auto create = reinterpret_cast<PixelSourceCreateFn>(dlsym(lib, "CreateHandle"));
    auto release = reinterpret_cast<PixelSourceFreeFn>(dlsym(lib, "FreeHandle"));
    if (!create || !release) {
        dlclose(lib);
        return false;
    }
    IPixelSourceApi *reader = create();
    // The library stays with the object (as its entry) even when no reader
    // was made; Release unloads it.
    m_library = lib;
    m_freeReader = release;
    m_reader = reader;
    m_ownReader = true;
    return reader != nullptr;
}

void CRWhiteLayer::freeReader()
{
    if (m_ownReader) {
        if (m_reader && m_freeReader)
            m_freeReader(m_reader);
        if (m_library)
            dlclose(m_library);
    }
    m_reader = nullptr;
    m_library = nullptr;
    m_freeReader = nullptr;
    m_ownReader = false;
}

bool CRWhiteLayer::Release()
{
    m_source.reset();
    m_result.reset();
    m_planes.reset();
    freeReader();
    return true;
}

bool CRWhiteLayer::Init(const WhiteLayerParam *param)
{
    // Nothing thrown by the reader or an allocation may reach the host.
    try {
        return initBands(param);
    } catch (...) {
        m_source.reset();
        m_result.reset();
        m_planes.reset();
        return false;
    }
}

bool CRWhiteLayer::initBands(const WhiteLayerParam *param)
{
    if (!param || param->sourcePath[0] == 0 || param->resultPath[0] == 0 || param->layerCount < 1
        || param->layerCount > 4 || !param->types || !param->indents || !param->densities)
        return false;
    if (!m_reader && !loadReader())
        return false;
    char16_t source[260];
    std::memcpy(source, param->sourcePath, sizeof source);
    source[259] = 0;
    if (!m_reader->Open(source))
        return false;
    m_source.reset();
    m_result.reset();
    m_planes.reset();

    m_layerCount = param->layerCount;
    std::memcpy(m_resultPath, param->resultPath, sizeof m_resultPath);
    m_resultPath[259] = 0;
    m_grow = 0;
    m_shrink = 0;
    for (int i = 0; i < m_layerCount; ++i) {
        m_types[i] = param->types[i];
        m_indents[i] = param->indents[i];
        m_densities[i] = param->densities[i];
        m_grow = std::max(m_grow, m_indents[i]);
        if (m_indents[i] < 0)
            m_shrink = std::max(m_shrink, int32_t(std::min<int64_t>(-int64_t(m_indents[i]), kMaxIndent)));
    }
    m_grow = std::min(m_grow, int32_t(kMaxIndent));

    m_info = m_reader->GetInfo();
    m_colorChannels = m_info.colorModel == kPixelModelCmyk ? 4 : 3;
    const int64_t W = m_info.width, H = m_info.height, Sc = m_info.channels;
    // The reader's description indexes our buffers: it must be consistent.
    if (W <= 0 || H <= 0 || Sc < m_colorChannels + (m_info.alpha ? 1 : 0) || Sc > 64
        || int64_t(m_info.rowStride) < W * Sc)
        return false;
    const int64_t O = m_colorChannels + m_layerCount;
    const int64_t g = m_grow, s = m_shrink;
    const int64_t resultStride = (W + 2 * g) * O;
    // Band rows are sized by the larger of the two row strides, so a band
    // of either kind fits its buffer.
    const int64_t widest = std::max<int64_t>(m_info.rowStride, resultStride);
    const int64_t R = int64_t(m_bufferBytes) / widest - 2 * g - 2 * s;
    if (R >= H) {
        m_bandRows = int32_t(H + 2 * g);
    } else {
        // Each band must move on by at least one row.
        if (R - 2 * g - 2 * s <= 0)
            return false;
        m_bandRows = int32_t(R);
    }
    m_source.reset(new (std::nothrow) uint8_t[m_bufferBytes]);
    m_result.reset(new (std::nothrow) uint8_t[m_bufferBytes]);
    m_planes.reset(new (std::nothrow)
                       uint8_t[std::size_t(m_layerCount) * std::size_t(m_bandRows) * std::size_t(W + 2 * g)]);
    if (!m_source || !m_result || !m_planes) {
        m_source.reset();
        m_result.reset();
        m_planes.reset();
        return false;
    }
    m_bandStart = 0;
    m_bandEnd = 0;
    return true;
}

void CRWhiteLayer::buildWhiteLayers()
{
    // Each layer is made in a plane of its own (rule, then indent), and the
    // result rows are then written once, colour and layers together.
    const bool cmyk = m_info.colorModel == kPixelModelCmyk;
    const uint8_t blank = cmyk ? 0 : 255;
    const int W = m_info.width, g = m_grow, Cc = m_colorChannels, Sc = m_info.channels;
    const int O = Cc + m_layerCount;
    const int cols = W + 2 * g;
    const std::size_t resStride = std::size_t(cols) * O;
    const std::size_t srcStride = std::size_t(m_info.rowStride);
    for (int i = 0; i < m_layerCount; ++i) {
        applyRule(i);
        if (m_indents[i] != 0)
            applyIndent(i, m_indents[i]);
    }
    forRows(0, m_bandRows, [&](int first, int end) {
        for (int r = first; r < end; ++r) {
            uint8_t *row = m_result.get() + std::size_t(r) * resStride;
            const uint8_t *layers[4] = {};
            for (int i = 0; i < m_layerCount; ++i)
                layers[i] = layerPlane(i) + std::size_t(r) * std::size_t(cols);
            // Colour where the row holds a source row, blank around it.
            const bool inked = r >= m_firstRow && r < m_endRow;
            const int from = inked ? g : cols, to = inked ? g + W : cols;
            interleave(row, Cc, m_layerCount, blank, nullptr, 0, layers, 0, from);
            if (inked)
                interleave(row, Cc, m_layerCount, blank, m_source.get() + std::size_t(r) * srcStride, Sc, layers, from,
                           to);
            interleave(row, Cc, m_layerCount, blank, nullptr, 0, layers, to, cols);
        }
    });
}

uint8_t *CRWhiteLayer::layerPlane(int layer) const
{
    return m_planes.get() + std::size_t(layer) * std::size_t(m_bandRows) * std::size_t(m_info.width + 2 * m_grow);
}

void CRWhiteLayer::applyRule(int layer)
{
    const int type = m_types[layer];
    const bool cmyk = m_info.colorModel == kPixelModelCmyk;
    const uint8_t blank = cmyk ? 0 : 255;
    const int W = m_info.width, g = m_grow, Cc = m_colorChannels, Sc = m_info.channels;
    const int cols = W + 2 * g;
    const int k = Cc + layer; // the layer's channel in the result
    const std::size_t srcStride = std::size_t(m_info.rowStride);
    const float d = m_densities[layer];
    const uint8_t level = densityLevel(cmyk, d);
    const bool alpha = m_info.alpha != 0;
    uint8_t *plane = layerPlane(layer);
    // An unknown rule leaves the blank; the others fill first, except the
    // spot rule of a grey picture.
    const bool known = type >= 1 && type <= 5;
    int prefill = blank;
    if (known && cmyk)
        prefill = 255;
    else if (known && (type != 1 || m_info.colorModel == 1))
        prefill = 0;

    // The spot rule's value on CMYK (RGB takes its complement): from the
    // source channel of the layer's own position, if the picture has one.
    const auto spot = [&](const uint8_t *p) -> int {
        if (Sc <= Cc || k >= Sc)
            return 255;
        const int b = p[k];
        return b == 255 ? 255
               : b == 0 ? truncToInt(255.0 - double(d) * 2.55 + 0.51)
                        : truncToInt(double(float(b) * d) / 100.0 + 0.51);
    };
    // The layer's value of one source pixel, by colour model and rule.
    const auto value = [&](const uint8_t *p) -> int {
        const int A = p[Cc < Sc ? Cc : 0];
        if (cmyk) {
            switch (type) {
            case 1: return spot(p);
            case 2: return alpha && A == 255 ? 255 : level;
            case 3: return alpha && A == 255 ? 255 : (p[0] | p[1] | p[2] | p[3]) == 0 ? 255 : level;
            case 4:
                if (alpha && A == 255) {
                    return 255;
                } else {
                    const double kk = 1.0 - p[3] / 255.0;
                    const int r = truncToInt((1.0 - p[0] / 255.0) * 255.0 * kk);
                    const int gg = truncToInt((1.0 - p[1] / 255.0) * 255.0 * kk);
                    const int b = truncToInt((1.0 - p[2] / 255.0) * 255.0 * kk);
                    return (299 * r + 587 * gg + 114 * b) / 1000;
                }
            default: return alpha && A == 255 ? 255 : (p[0] | p[1] | p[2] | p[3]) == 0 ? level : 255;
            }
        }
        const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
        switch (type) {
        case 1: return 255 - spot(p);
        case 2: return alpha && A == 0 ? 0 : level;
        case 3: return alpha && A == 255 ? 0 : white ? 0 : level;
        case 4: return alpha && A == 255 ? 0 : 255 - (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
        default: return alpha && A == 255 ? 0 : white ? level : 0;
        }
    };
    // Under ink and under blank without alpha ask only whether a pixel has
    // any ink: two values, one test.
    const bool byInk = cmyk && !alpha && (type == 3 || type == 5);
    const uint8_t inkValues[2] = {uint8_t(type == 3 ? 255 : level), uint8_t(type == 3 ? level : 255)};

    forRows(0, m_bandRows, [&](int first, int end) {
        for (int r = first; r < end; ++r) {
            uint8_t *row = plane + std::size_t(r) * std::size_t(cols);
            std::memset(row, prefill, std::size_t(cols));
            if (!known || r < m_firstRow || r >= m_endRow)
                continue;
            const uint8_t *srcRow = m_source.get() + std::size_t(r) * srcStride;
            uint8_t *dst = row + g;
            if (byInk) {
                if (Sc == 4)
                    markInk<4>(dst, srcRow, 4, W, inkValues[0], inkValues[1]);
                else
                    markInk<0>(dst, srcRow, Sc, W, inkValues[0], inkValues[1]);
            } else {
                for (int x = 0; x < W; ++x)
                    dst[x] = uint8_t(std::clamp(value(srcRow + std::size_t(x) * Sc), 0, 255));
            }
        }
    });
}

void CRWhiteLayer::applyIndent(int layer, int indent)
{
    const bool cmyk = m_info.colorModel == kPixelModelCmyk;
    const uint8_t none = cmyk ? 255 : 0;
    const int W = m_info.width, g = m_grow;
    const int cols = W + 2 * g;
    // The rows of the band that take part, their margins without white.
    cv::Mat plane(m_rowsInBand, cols, CV_8UC1, layerPlane(layer));
    forRows(0, m_rowsInBand, [&](int first, int end) {
        for (int r = first; r < end; ++r) {
            uint8_t *row = plane.ptr<uint8_t>(r);
            std::memset(row, none, std::size_t(g));
            std::memset(row + g + W, none, std::size_t(cols - g - W));
        }
    });
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3));
    // Beyond rows + columns iterations nothing changes any more.
    const int64_t reach = int64_t(m_rowsInBand) + cols + 2;
    if (indent > 0) {
        const int n = int(std::min<int64_t>(indent, reach));
        if (cmyk)
            cv::erode(plane, plane, element, cv::Point(-1, -1), n);
        else
            cv::dilate(plane, plane, element, cv::Point(-1, -1), n);
    } else {
        const int m = int(std::min<int64_t>(-int64_t(indent), reach));
        const int b = m / 2 + 1;
        cv::Mat framed;
        cv::copyMakeBorder(plane, framed, b, b, b, b, cv::BORDER_CONSTANT, cv::Scalar(none));
        if (cmyk)
            cv::dilate(framed, framed, element, cv::Point(-1, -1), m);
        else
            cv::erode(framed, framed, element, cv::Point(-1, -1), m);
        framed(cv::Rect(b, b, cols, m_rowsInBand)).copyTo(plane);
    }
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(g_diagnosticLock);
        folder = g_diagnosticFolder;
    }
    if (!folder.empty()) {
        try {
            if (cv::imwrite(trelvo::paths::join(folder, "dest.tif"), plane)) {
                std::printf("success save dest.tif\n");
                std::fflush(stdout);
            }
        } catch (const std::exception &) {
        }
    }
}

bool CRWhiteLayer::Run()
{
    if (!m_reader || !m_source || !m_result || !m_planes)
        return false;
    try {
        return runBands();
    } catch (...) {
        // A reader or an image operation that threw: the result is not
        // whole. Close what is open, then give everything back.
        try {
            m_reader->Close();
        } catch (...) {
        }
        Release();
        return false;
    }
}

bool CRWhiteLayer::runBands()
{
    const bool cmyk = m_info.colorModel == kPixelModelCmyk;
    const int32_t H = m_info.height, g = m_grow, s = m_shrink;
    const int32_t O = m_colorChannels + m_layerCount;
    const std::size_t srcStride = std::size_t(m_info.rowStride);
    const std::size_t resStride = std::size_t(m_info.width + 2 * g) * std::size_t(O);

    PixelSourceInfo out = m_info;
    out.width = m_info.width + 2 * g;
    out.height = H + 2 * g;
    out.colorModel = cmyk ? kPixelModelCmyk : kPixelModelRgb;
    out.channels = O;
    out.bitsPerChannel = 8;
    out.rowStride = int32_t(resStride);
    out.alpha = 0; // the result carries colour and layers only
    out.extraChannels = m_layerCount;

    bool ok = true;
    if (m_bandRows >= H) {
        m_bandStart = 0;
        m_bandEnd = H;
        ok = m_reader->ReadRows(m_source.get() + std::size_t(g) * srcStride, 0, H);
        if (ok) {
            m_rowsInBand = g > 0 ? m_bandRows : H;
            m_firstRow = g;
            m_endRow = g + H;
            buildWhiteLayers();
            ok = m_reader->WriteImage(m_resultPath, m_result.get(), &out);
        }
        ok = m_reader->FinishOutput() && ok;
    } else {
        const int32_t R = m_bandRows;
        ok = m_reader->OpenOutput(m_resultPath, &out, 2 * g);
        m_bandStart = 0;
        m_bandEnd = R - 2 * g;
        while (ok) {
            // Band row r holds source row bandStart - g + r. Besides the
            // band's own rows, the g rows on either side are read too, so
            // that a layer grown near a band edge sees its neighbours' white.
            const int32_t readFirst = std::max(0, m_bandStart - g);
            const int32_t readEnd = std::min(H, m_bandStart - g + R);
            ok = m_reader->ReadRows(m_source.get() + std::size_t(readFirst - m_bandStart + g) * srcStride, readFirst,
                                    readEnd);
            if (!ok)
                break;
            m_rowsInBand = g > 0 ? R : m_bandEnd - m_bandStart;
            m_firstRow = readFirst - m_bandStart + g;
            m_endRow = readEnd - m_bandStart + g;
            buildWhiteLayers();
            int32_t first, end, fromRow;
            if (m_bandStart == 0) {
                first = 0;
                end = m_bandEnd + g - s;
                fromRow = 0;
            } else {
                first = m_bandStart + g + s;
                end = m_bandEnd >= H ? m_bandEnd + 2 * g : m_bandEnd + g - s;
                fromRow = g + s;
            }
            ok = m_reader->WriteRows(m_result.get() + std::size_t(fromRow) * resStride, first, end);
            if (!ok || m_bandEnd >= H)
                break;
            m_bandStart = m_bandEnd - 2 * s;
            m_bandEnd = std::min(H, m_bandStart - 2 * g + R);
        }
        ok = m_reader->FinishOutput() && ok;
    }
    m_reader->Close();
    Release();
    return ok;
}
