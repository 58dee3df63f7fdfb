/*
 * Grows a random branching figure of 255 bytes on a zeroed 8-bit picture, into a caller's buffer
 * or a BMP file. The file variant writes the headers and a grey palette, then has the buffer
 * variant make the pixels. Seed and folder are global settings that are read at the time of each
 * call, so they must be set beforehand.
 */
#include "PassBlendEx.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

bool g_fixedSeed = false;
unsigned g_seed = 0;
std::string g_templateFolder;

int64_t strideOf(int width)
{
    // Rounds up to whole 32-bit words: width 5 gives 71 / 32 = 2 words, so 8 bytes.
    return ((int64_t(width) * 8 + 31) / 32) * 4;
}

// One cell of the walk; the first left entries of dirs are the directions still to be tried.
struct Frame
{
    int y;
    int x;
    uint8_t dirs[4];
    uint8_t left;
};

// Depth-first growth on an explicit stack; directions are drawn in the order
// a recursive walk would draw them.
void grow(unsigned char *pixels, int width, int height, int64_t stride, std::minstd_rand &random)
{
    const auto at = [&](int y, int x) -> unsigned char & { return pixels[y * stride + x]; };
    const auto accepted = [&](int y, int x) {
        if (y < 0 || y >= height || x < 0 || x >= width || at(y, x) != 0)
            return false;
        int sum = 0;
        if (y + 1 < height)
            sum += at(y + 1, x);
        if (y > 0)
            sum += at(y - 1, x);
        if (x + 1 < width)
            sum += at(y, x + 1);
        if (x > 0)
            sum += at(y, x - 1);
        // Cells hold 0 or 255, so this allows at most one set neighbour. A new cell therefore
        // touches only the cell it grew from, and branches never close into a loop.
        return sum <= 255;
    };
    std::vector<Frame> stack;
    const auto visit = [&](int y, int x) {
        if (!accepted(y, x))
            return;
        at(y, x) = 255;
        stack.push_back(Frame{y, x, {0, 1, 2, 3}, 4});
    };
    static const int dy[4] = {-1, 1, 0, 0};
    static const int dx[4] = {0, 0, -1, 1};
    visit(1, 1);
    while (!stack.empty()) {
        Frame &f = stack.back();
        if (f.left == 0) {
            stack.pop_back();
            continue;
        }
        // Draws without repeats: with left = 4 and j = 1, the order 0 1 2 3 becomes 0 3 2 1,
        // direction 1 is taken and three remain.
        const unsigned j = unsigned(random()) % f.left;
        std::swap(f.dirs[j], f.dirs[f.left - 1]);
        const int dir = f.dirs[--f.left];
        const int ny = f.y + dy[dir];
        const int nx = f.x + dx[dir];
        visit(ny, nx); // may reallocate the stack: f is not used after this
    }
}

void put16(unsigned char *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put32(unsigned char *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

bool writeAll(FILE *f, const unsigned char *data, size_t size)
{
    return std::fwrite(data, 1, size, f) == size;
}

} // namespace

bool EPEX_CreateTemplate(unsigned char *buffer, int width, int height, int, int, int, int)
{
    if (!buffer || width < 1 || height < 2)
        return false;
    // Without a fixed seed, calls within the same second produce the same picture for the same
    // size. Fixed seeds 0 and 1 also match, as minstd_rand replaces 0 by 1.
    std::minstd_rand random(g_fixedSeed ? g_seed : unsigned(std::time(nullptr)));
    const int64_t stride = strideOf(width);
    std::memset(buffer, 0, size_t(stride * height));
    // This cell is the one set neighbour of (1, 1), where the growth starts. It needs row 1, hence
    // the minimum height of 2; at width 1 it stays the only set cell.
    buffer[stride * 1 + 0] = 255;
    grow(buffer, width, height, stride, random);
    return true;
}

bool EPEX_CreateTemplateBmp(const char *path, int width, int height, int a, int b, int c)
{
    if (width < 1 || height < 2)
        return false;
    const int64_t stride = strideOf(width);
    const int64_t imageSize = stride * height;
    // 1078 is 14 + 40 header bytes plus 1024 palette bytes; the limit keeps the total file size
    // within a signed 32-bit value.
    if (imageSize > int64_t(INT32_MAX) - 1078)
        return false;
    // Never a fixed place beside the current folder: the host names it.
    if (!path && g_templateFolder.empty())
        return false;
    const std::string target = path ? std::string(path) : g_templateFolder + "/Template.bmp";
    FILE *f = std::fopen(target.c_str(), "wb");
    if (!f)
        return false;

    unsigned char header[54] = {};
    header[0] = 'B';
    header[1] = 'M';
    put32(header + 2, uint32_t(1078 + imageSize));
    put32(header + 10, 1078);
    put32(header + 14, 40);
    put32(header + 18, uint32_t(width));
    // A positive height means bottom-up rows, so row 0 of the buffer is the lowest line of the
    // picture.
    put32(header + 22, uint32_t(height));
    put16(header + 26, 1);
    put16(header + 28, 8);
    put32(header + 34, uint32_t(imageSize));
    put32(header + 38, 3779);
    put32(header + 42, 3779);
    put32(header + 46, 256);
    unsigned char palette[1024];
    for (int i = 0; i < 256; ++i) {
        // Identity grey palette: byte 255 shows as white and 0 as black.
        palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = uint8_t(i);
        palette[4 * i + 3] = 0;
    }
    if (!writeAll(f, header, 14) || !writeAll(f, header + 14, 40) || !writeAll(f, palette, 1024)) {
        std::fclose(f);
        return false;
    }
    std::vector<unsigned char> picture;
    try {
        picture.resize(size_t(imageSize));
    } catch (...) {
        std::fclose(f);
        return false;
    }
    EPEX_CreateTemplate(picture.data(), width, height, int(imageSize), a, b, c);
    bool ok = writeAll(f, picture.data(), picture.size());
    // fclose comes first so that it runs even after a failed write; it can also report errors from
    // data that was still buffered.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

void EPEX_SetTemplateFolder(const char *folder)
{
    g_templateFolder = folder ? folder : "";
}

void EPEX_SetRandomSeed(int useSeed, unsigned seed)
{
    g_fixedSeed = useSeed != 0;
    g_seed = seed;
}
