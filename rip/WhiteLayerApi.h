#pragma once
#include <cstddef>
#include <cstdint>

// The host's parameter block of the white-layer generator, 1072 bytes.
typedef struct _WhiteLayerParam
{
    char16_t sourcePath[260];  // image to read
    char16_t resultPath[260];  // image to write
    int32_t layerCount;        // 1..4
    const int32_t *types;      // per layer: 1..5
    const int32_t *indents;    // per layer: > 0 grow, < 0 shrink, in pixels
    const float *densities;    // per layer: percent
} WhiteLayerParam;
static_assert(sizeof(WhiteLayerParam) == 1072, "WhiteLayerParam is 1072 bytes");
static_assert(offsetof(WhiteLayerParam, layerCount) == 1040 && offsetof(WhiteLayerParam, types) == 1048
                  && offsetof(WhiteLayerParam, densities) == 1064,
              "WhiteLayerParam offsets");

class IWhiteLayerApi
{
public:
    virtual ~IWhiteLayerApi() = default;
    virtual bool Init(const WhiteLayerParam *param) = 0;
    virtual bool Run() = 0;
    virtual bool Release() = 0;
};
