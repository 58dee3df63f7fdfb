#pragma once
#include <cstddef>
#include <cstdint>

// The interface of the RIP engine "RIP/Rip.so" and the two records handed to
// it with every job. One declaration for the whole suite: the RIP front end
// and the RIP job runner include this header.

// One white-ink layer, 16 bytes.
typedef struct _RipWhiteSpot
{
    bool enable;     // the layer is printed
    uint8_t pad[3];  // zero
    int32_t type;    // data source: 0 Blank, 1 Spot, 2 Cover, 3 Color Cover, 4 Color Density, 5 Colourless Cover
    float density;   // percent, 0..100
    int32_t indent;  // inset of the layer's edge in output pixels (negative grows it)
} RipWhiteSpot;
static_assert(sizeof(RipWhiteSpot) == 16, "RipWhiteSpot is 16 bytes");
static_assert(offsetof(RipWhiteSpot, type) == 4 && offsetof(RipWhiteSpot, density) == 8
                  && offsetof(RipWhiteSpot, indent) == 12,
              "RipWhiteSpot field offsets");

enum RipWhiteSpotType : int32_t {
    kWhiteBlank = 0,
    kWhiteSpot = 1,
    kWhiteCover = 2,
    kWhiteColorCover = 3,
    kWhiteColorDensity = 4,
    kWhiteColourlessCover = 5
};

constexpr std::size_t kRipPathChars = 260;
// A job writes its PRN file under strPrnPath followed by this suffix and
// gives it its name once whole: a job cut short leaves only that file.
constexpr char kRipPartialSuffix[] = ".part";
constexpr std::size_t kRipOrderChars = 32;

// The job parameters, 208 bytes, natural alignment.
typedef struct __STRUCT_RIP_PARAM
{
    float fZoomX;
    float fZoomY;
    int32_t nDpiX;
    int32_t nDpiY;
    int32_t nBit;
    int32_t nPass;
    RipWhiteSpot WhiteSpot[4];
    int32_t nLightCount;                  // 0 for "4C", 2 for "6C"
    char16_t strPrnOrder[kRipOrderChars]; // channel order of the PRN planes, e.g. u"KCMY"
    int32_t PRNGenTrans;
    float fLenX;                          // output width in mm, 0 = not set
    float fLenY;                          // output height in mm, 0 = not set
    int32_t ripEngine;                    // 0 "SCREEN", 1 "SCREEN64M", 2 "SCREEN268M"
    int32_t rtAngle;                      // 0, 90, 180, -90
    int32_t MirrorMode;                   // 0 none, 1 vertical, 2 horizontal
    int32_t pad0;
    double slantAngle;
    int32_t contrast;
    int32_t brightness;
    int32_t saturation;
    int32_t pad1;
} RIP_PARAM;
static_assert(sizeof(__STRUCT_RIP_PARAM) == 208, "__STRUCT_RIP_PARAM is 208 bytes");
static_assert(offsetof(__STRUCT_RIP_PARAM, WhiteSpot) == 24, "WhiteSpot at 24");
static_assert(offsetof(__STRUCT_RIP_PARAM, nLightCount) == 88, "nLightCount at 88");
static_assert(offsetof(__STRUCT_RIP_PARAM, strPrnOrder) == 92, "strPrnOrder at 92");
static_assert(offsetof(__STRUCT_RIP_PARAM, PRNGenTrans) == 156, "PRNGenTrans at 156");
static_assert(offsetof(__STRUCT_RIP_PARAM, ripEngine) == 168, "ripEngine at 168");
static_assert(offsetof(__STRUCT_RIP_PARAM, MirrorMode) == 176, "MirrorMode at 176");
static_assert(offsetof(__STRUCT_RIP_PARAM, slantAngle) == 184, "slantAngle at 184");
static_assert(offsetof(__STRUCT_RIP_PARAM, contrast) == 192, "contrast at 192");
static_assert(offsetof(__STRUCT_RIP_PARAM, saturation) == 200, "saturation at 200");

// The six paths of a job, UTF-16, zero-terminated; an all-zero path is "none".
typedef struct __STRUCT_RIP_PATH_INFO
{
    char16_t strImagePath[kRipPathChars];
    char16_t strPrnPath[kRipPathChars];
    char16_t strIccPath[kRipPathChars];
    char16_t strCurvePath[kRipPathChars];
    char16_t strInIccPath[kRipPathChars];
    char16_t strOutIccPath[kRipPathChars];
} RIP_PATH_INFO;
static_assert(sizeof(__STRUCT_RIP_PATH_INFO) == 3120, "__STRUCT_RIP_PATH_INFO is 3120 bytes");
static_assert(offsetof(__STRUCT_RIP_PATH_INFO, strPrnPath) == 520, "strPrnPath at 520");
static_assert(offsetof(__STRUCT_RIP_PATH_INFO, strCurvePath) == 1560, "strCurvePath at 1560");
static_assert(offsetof(__STRUCT_RIP_PATH_INFO, strOutIccPath) == 2600, "strOutIccPath at 2600");

// The engine object, slot order fixed.
class IImageRipApi
{
public:
    virtual ~IImageRipApi() = default;
    virtual bool Init() = 0;
    virtual bool Release() = 0;
    // Runs one whole job on the calling thread; true on success.
    virtual bool Rip(const __STRUCT_RIP_PATH_INFO *paths, const __STRUCT_RIP_PARAM *param) = 0;
    virtual void Reserved() = 0; // slot 4, no operation
    // state, total (work units, 0 before sizing), done (-1 when no job).
    // Callable from any thread while Rip runs.
    virtual void GetProgress(int *state, int *total, int *done) = 0;
    virtual void Reset() = 0;
};

// Progress readings as the callers take them.
inline bool ripEngineIdle(int state, int total, int done)
{
    return (done == -1 && state != 1) || (done == total && total > 0);
}

// Initial parameter block: zoom 1, 720 x 1200 dpi, 2 bits, 1 pass, layers off
// at density 100, "KCMY", everything else zero.
inline __STRUCT_RIP_PARAM defaultRipParam()
{
    __STRUCT_RIP_PARAM p{};
    p.fZoomX = 1.0f;
    p.fZoomY = 1.0f;
    p.nDpiX = 720;
    p.nDpiY = 1200;
    p.nBit = 2;
    p.nPass = 1;
    for (RipWhiteSpot &w : p.WhiteSpot)
        w.density = 100.0f;
    const char16_t order[] = u"KCMY";
    for (std::size_t i = 0; i < sizeof(order) / sizeof(order[0]); ++i)
        p.strPrnOrder[i] = order[i];
    return p;
}

extern "C" {
typedef IImageRipApi *(*RipCreateHandleFn)();
typedef void (*RipFreeHandleFn)(IImageRipApi *);
// "GetRipLastError", an export an engine library may have: why the object's
// last job failed, in UTF-8, into text (size bytes at most, its terminating
// zero included; text may be null); returns the reason's whole length. An
// engine without it gives no reason.
typedef std::size_t (*RipLastErrorFn)(IImageRipApi *, char *text, std::size_t size);
// "CancelRip", another: asks the object's running job, if any, to end; its
// Rip then returns false once it has let go of what it read. Any thread.
typedef void (*RipCancelFn)(IImageRipApi *);
}
