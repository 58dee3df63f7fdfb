#include "CRWhiteLayer.h"

#include "ModulePaths.h"
#include "RipText.h"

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
    if (!m_source || !m_result) {
        m_source.reset();
        m_result.reset();
        return false;
    }
    m_bandStart = 0;
    m_bandEnd = 0;
    return true;
}

void CRWhiteLayer::buildWhiteLayers()
{
    const bool cmyk = m_info.colorModel == kPixelModelCmyk;
    const uint8_t blank = cmyk ? 0 : 255;
    const int W = m_info.width, g = m_grow, Cc = m_colorChannels, Sc = m_info.channels;
    const int O = Cc + m_layerCount;
    const std::size_t resStride = std::size_t(W + 2 * g) * O;
    const std::size_t srcStride = std::size_t(m_info.rowStride);
    std::memset(m_result.get(), blank, resStride * std::size_t(m_bandRows));
    for (int r = m_firstRow; r < m_endRow; ++r) {
        const uint8_t *src = m_source.get() + std::size_t(r) * srcStride;
        uint8_t *dst = m_result.get() + std::size_t(r) * resStride + std::size_t(g) * O;
        for (int x = 0; x < W; ++x)
            std::memcpy(dst + std::size_t(x) * O, src + std::size_t(x) * Sc, std::size_t(Cc));
    }
    for (int i = 0; i < m_layerCount; ++i) {
        applyRule(i, Cc + i);
        if (m_indents[i] != 0)
            applyIndent(Cc + i, m_indents[i]);
    }
}

void CRWhiteLayer::applyRule(int layer, int k)
{
    const int type = m_types[layer];
    if (type < 1 || type > 5)
        return;
    const bool cmyk = m_info.colorModel == kPixelModelCmyk;
    const int W = m_info.width, g = m_grow, Cc = m_colorChannels, Sc = m_info.channels;
    const int O = Cc + m_layerCount;
    const std::size_t resStride = std::size_t(W + 2 * g) * O;
    const std::size_t srcStride = std::size_t(m_info.rowStride);
    const float d = m_densities[layer];
    const uint8_t level = densityLevel(cmyk, d);
    const bool alpha = m_info.alpha != 0;

    int prefill = -1;
    if (cmyk)
        prefill = 255;
    else if (type != 1 || m_info.colorModel == 1)
        prefill = 0;
    if (prefill >= 0)
        for (int r = 0; r < m_bandRows; ++r) {
            uint8_t *row = m_result.get() + std::size_t(r) * resStride;
            for (int x = 0; x < W + 2 * g; ++x)
                row[std::size_t(x) * O + k] = uint8_t(prefill);
        }

    for (int r = m_firstRow; r < m_endRow; ++r) {
        const uint8_t *srcRow = m_source.get() + std::size_t(r) * srcStride;
        uint8_t *dstRow = m_result.get() + std::size_t(r) * resStride + std::size_t(g) * O;
        for (int x = 0; x < W; ++x) {
            const uint8_t *p = srcRow + std::size_t(x) * Sc;
            const int A = p[Cc < Sc ? Cc : 0];
            int v = 0;
            if (cmyk) {
                switch (type) {
                case 1:
                    if (Sc <= 4 || k >= Sc) {
                        v = 255;
                    } else {
                        int b = p[k];
                        v = b == 255 ? 255
                            : b == 0 ? truncToInt(255.0 - double(d) * 2.55 + 0.51)
                                     : truncToInt(double(float(b) * d) / 100.0 + 0.51);
                    }
                    break;
                case 2: v = alpha && A == 255 ? 255 : level; break;
                case 3: v = alpha && A == 255 ? 255 : (p[0] | p[1] | p[2] | p[3]) == 0 ? 255 : level; break;
                case 4:
                    if (alpha && A == 255) {
                        v = 255;
                    } else {
                        const double kk = 1.0 - p[3] / 255.0;
                        const int r = truncToInt((1.0 - p[0] / 255.0) * 255.0 * kk);
                        const int gg = truncToInt((1.0 - p[1] / 255.0) * 255.0 * kk);
                        const int b = truncToInt((1.0 - p[2] / 255.0) * 255.0 * kk);
                        v = (299 * r + 587 * gg + 114 * b) / 1000;
                    }
                    break;
                default: v = alpha && A == 255 ? 255 : (p[0] | p[1] | p[2] | p[3]) == 0 ? level : 255; break;
                }
            } else {
                const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
                switch (type) {
                case 1:
                    if (Sc <= 3 || k >= Sc) {
                        v = 0;
                    } else {
                        int b = p[k];
                        v = b == 255 ? 0
                            : b == 0 ? 255 - truncToInt(255.0 - double(d) * 2.55 + 0.51)
                                     : 255 - truncToInt(double(float(b) * d) / 100.0 + 0.51);
                    }
                    break;
                case 2: v = alpha && A == 0 ? 0 : level; break;
                case 3: v = alpha && A == 255 ? 0 : white ? 0 : level; break;
                case 4: v = alpha && A == 255 ? 0 : 255 - (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000; break;
                default: v = alpha && A == 255 ? 0 : white ? level : 0; break;
                }
            }
            dstRow[std::size_t(x) * O + k] = uint8_t(std::clamp(v, 0, 255));
        }
    }
}

void CRWhiteLayer::applyIndent(int k, int indent)
{
    const bool cmyk = m_info.colorModel == kPixelModelCmyk;
    const uint8_t none = cmyk ? 255 : 0;
    const int W = m_info.width, g = m_grow, Cc = m_colorChannels;
    const int O = Cc + m_layerCount;
    const int cols = W + 2 * g;
    const std::size_t resStride = std::size_t(cols) * O;
    cv::Mat plane(m_rowsInBand, cols, CV_8UC1, cv::Scalar(none));
    for (int r = 0; r < m_rowsInBand; ++r) {
        const uint8_t *row = m_result.get() + std::size_t(r) * resStride;
        uint8_t *out = plane.ptr<uint8_t>(r);
        for (int x = 0; x < W; ++x)
            out[g + x] = row[std::size_t(g + x) * O + k];
    }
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
    for (int r = 0; r < m_rowsInBand; ++r) {
        uint8_t *row = m_result.get() + std::size_t(r) * resStride;
        const uint8_t *in = plane.ptr<uint8_t>(r);
        for (int x = 0; x < cols; ++x)
            row[std::size_t(x) * O + k] = in[x];
    }
}

bool CRWhiteLayer::Run()
{
    if (!m_reader || !m_source || !m_result)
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
    const uint8_t blank = cmyk ? 0 : 255;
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
        std::memset(m_source.get(), blank, srcStride * std::size_t(m_bandRows));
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
            std::memset(m_source.get(), blank, srcStride * std::size_t(m_bandRows));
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
