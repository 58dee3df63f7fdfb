#pragma once
#include "PixelSourceApi.h"
#include "WhiteLayerApi.h"

#include <cstddef>
#include <memory>
#include <string>

// Adds up to four white-ink channels to an image, band by band, reading and
// writing through the RIP folder's PixelSource.
class CRWhiteLayer : public IWhiteLayerApi
{
public:
    static constexpr std::size_t kBandBufferBytes = std::size_t(1) << 28;

    CRWhiteLayer();
    ~CRWhiteLayer() override;
    bool Init(const WhiteLayerParam *param) override;
    bool Run() override;
    bool Release() override;

    // The reader library (default: PixelSource.so beside this library).
    void setPixelSourceLibrary(const std::string &path) { m_libraryPath = path; }
    // A reader the caller owns and frees; no library is loaded then.
    void useReader(IPixelSourceApi *reader);
    void setBandBufferBytes(std::size_t bytes) { m_bufferBytes = bytes; }
    int32_t bandRows() const { return m_bandRows; }

    // The per-layer diagnostic image "dest.tif" is written only into a
    // folder the host names (empty: off). Module-wide.
    static void setDiagnosticFolder(const std::string &folder);

    // Per-pixel value of a layer, colour model 3 or other; exposed for tests.
    static uint8_t densityLevel(bool cmyk, float density);

private:
    bool initBands(const WhiteLayerParam *param);
    bool runBands();
    bool loadReader();
    void freeReader();
    void buildWhiteLayers();
    // The band's rows of a layer, W + 2 * grow bytes each.
    uint8_t *layerPlane(int layer) const;
    void applyRule(int layer);
    void applyIndent(int layer, int indent);
    bool writeBand(bool firstBand);

    int32_t m_bandStart = 0;
    int32_t m_bandEnd = 0;
    int32_t m_bandRows = 0;
    int32_t m_rowsInBand = 0;
    int32_t m_firstRow = 0; // band rows that hold source rows: [first, end)
    int32_t m_endRow = 0;
    int32_t m_layerCount = 0;
    int32_t m_colorChannels = 0;
    int32_t m_types[4] = {};
    int32_t m_indents[4] = {};
    float m_densities[4] = {};
    int32_t m_grow = 0;
    int32_t m_shrink = 0;
    PixelSourceInfo m_info{};
    char16_t m_resultPath[260] = {};
    std::unique_ptr<uint8_t[]> m_source;
    std::unique_ptr<uint8_t[]> m_result;
    std::unique_ptr<uint8_t[]> m_planes; // the layers of a band, one plane each
    IPixelSourceApi *m_reader = nullptr;
    bool m_ownReader = false;
    void *m_library = nullptr;
    PixelSourceFreeFn m_freeReader = nullptr;
    std::string m_libraryPath;
    std::size_t m_bufferBytes = kBandBufferBytes;
};
