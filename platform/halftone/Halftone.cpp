/*
 * Generates simulated halftone mask planes and hands out their dimensions and bytes. Setting
 * parameters only stores them and marks the planes as stale; the next call that asks for mask
 * information, mask data or the last parameters rebuilds all planes. One mutex guards the single
 * shared state: the public functions take it, and the internal helpers rely on it being held
 * already.
 */
#include "HalftoneSim.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

constexpr int kPlanes = 8;
constexpr int kRows = 1024;
constexpr int kPixelsPerRow = 544;

struct State
{
    std::array<int, 12> params{};
    int calls = 0;
    bool built = false;
    int lineBytes = 136;
    std::vector<unsigned char> planes[kPlanes];
};

std::mutex g_mutex;
State g_state;

std::array<int, 12> defaultParams()
{
    // dot size, screen, kind, dot gain, bit code 2, depth 2, phase 1,
    // level 180, angle, mirror, scale 100, reserved
    return {0, 1, 4, 0, 2, 2, 1, 180, 0, 1, 100, 0};
}

// Any code other than 4 or 8 counts as 2, so the line length worked out from it is never zero.
int bitCodeOf(const std::array<int, 12> &p)
{
    const int code = p[4];
    return code == 4 || code == 8 ? code : 2;
}

// Deterministic planes: a 2-bit pixel is set where an ordered threshold of its
// position and plane lies below the level; the other parameters shift the
// pattern, so different parameters give different planes.
void build(State &s)
{
    const auto &p = s.params;
    // 544 pixels take 136 bytes at 2 bits, 272 at 4 and 544 at 8.
    s.lineBytes = kPixelsPerRow * bitCodeOf(p) / 8;
    // The pattern is always laid in 2-bit steps, four to a byte, whatever the bit code, so it
    // covers the whole line.
    const int pixels = s.lineBytes * 4;
    // The casts to unsigned make negative or large parameters wrap around instead of overflowing a
    // signed int.
    const uint32_t salt = uint32_t(p[0]) * 131u + uint32_t(p[2]) * 17u + uint32_t(p[3]) * 7u
                          + uint32_t(p[8]) * 3u + uint32_t(p[6]);
    const int level = p[7];
    for (int plane = 0; plane < kPlanes; ++plane) {
        auto &data = s.planes[plane];
        data.assign(size_t(s.lineBytes) * kRows, 0);
        for (int row = 0; row < kRows; ++row) {
            unsigned char *out = data.data() + size_t(row) * s.lineBytes;
            for (int x = 0; x < pixels; ++x) {
                const uint32_t h = (uint32_t(x) * 2654435761u) ^ (uint32_t(row) * 40503u)
                                   ^ (uint32_t(plane) * 97u) ^ salt;
                // The hash is reduced to 0..255, so level 180 lets 180 of the 256 values through;
                // a level of 0 or less sets nothing, and 256 or more sets every pixel.
                if (int((h >> 7) % 256u) < level)
                    out[x / 4] |= uint8_t(0xC0 >> (2 * (x % 4)));
            }
        }
    }
    s.built = true;
}

State &ready()
{
    // A fresh state holds zeros, so the defaults are put in on first use. SetMaskPata raises the
    // call count, which keeps its values from being replaced here.
    if (g_state.calls == 0 && !g_state.built)
        g_state.params = defaultParams();
    if (!g_state.built)
        build(g_state);
    return g_state;
}

} // namespace

void GetMaskInfo(int &width, int &level, int &lineBytes, int &rows, int &planes, int &bitCode)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    State &s = ready();
    width = kPixelsPerRow;
    level = s.params[7];
    lineBytes = s.lineBytes;
    rows = kRows;
    planes = kPlanes;
    bitCode = bitCodeOf(s.params);
}

const unsigned char *GetMaskData(int plane, int)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    State &s = ready();
    if (plane < 0 || plane >= kPlanes)
        return nullptr;
    // The pointer leads into the shared state and outlives the lock. After new parameters or a
    // reset, the next rebuild rewrites these bytes and may move them, so callers must fetch the
    // pointer again.
    return s.planes[plane].data();
}

void SetMaskPata(int dotSize, int screen, int kind, int dotGain, int bitCode, int depth,
                 int phase, int level, int angle, int mirror, int scale, int reserved)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.params = {dotSize, screen, kind, dotGain, bitCode, depth,
                      phase, level, angle, mirror, scale, reserved};
    ++g_state.calls;
    g_state.built = false;
}

int HalftoneSim_LastParams(int out[12])
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Called before the copy so that the defaults are reported even when nothing has been set or
    // built yet.
    ready();
    for (int i = 0; i < 12; ++i)
        out[i] = g_state.params[size_t(i)];
    return g_state.calls;
}

void HalftoneSim_Reset()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.params = defaultParams();
    g_state.calls = 0;
    // The old planes stay in memory until the next request rebuilds them from the defaults.
    g_state.built = false;
}
