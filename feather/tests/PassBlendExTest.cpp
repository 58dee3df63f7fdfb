/*
 * Tests the random templates of the PassBlendEx library by their structure, since the path itself
 * depends on the seed: the white pixels must form one connected tree that contains the pixel at
 * row 1, column 0. make() fixes the seed and returns a finished picture, which the tests then
 * walk, compare with a second one or look for inside a written BMP file. Seed and template folder
 * are settings of the whole process, so a value set by one test lasts until it is changed back.
 */
#include "PassBlendEx.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <queue>
#include <vector>

namespace {

// Bytes per row, rounded up to a multiple of four: width 8 gives 8, width 9 gives 12.
int stride(int width)
{
    return ((width * 8 + 31) / 32) * 4;
}

// The rows lie one stride apart, so at() also reaches the padding bytes for x from width up to the
// stride.
struct Picture
{
    int width, height;
    std::vector<unsigned char> bytes;
    unsigned char at(int y, int x) const { return bytes[size_t(y * stride(width) + x)]; }
};

// The 0x77 filling is neither 0 nor 255, so a byte the library leaves unwritten fails the later
// checks. The seed stays fixed after the call.
Picture make(int width, int height, unsigned seed)
{
    EPEX_SetRandomSeed(1, seed);
    Picture p{width, height, std::vector<unsigned char>(size_t(stride(width) * height), 0x77)};
    EXPECT_TRUE(EPEX_CreateTemplate(p.bytes.data(), width, height, 0, 0, 0, 0));
    return p;
}

// The set pixels form one four-connected tree containing the seed: they are
// connected, and a tree has one edge fewer than it has pixels.
void expectOnePixelTree(const Picture &p)
{
    long pixels = 0, edges = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char v = p.at(y, x);
            ASSERT_TRUE(v == 0 || v == 255);
            if (!v)
                continue;
            ++pixels;
            // Looking only right and down counts each pair of neighbours once. A solid 2 by 2
            // block would give 4 pixels and 4 edges, one edge too many for a tree.
            edges += (x + 1 < p.width && p.at(y, x + 1)) + (y + 1 < p.height && p.at(y + 1, x));
        }
    ASSERT_EQ(p.at(1, 0), 255);
    std::vector<char> seen(size_t(p.width) * p.height, 0);
    std::queue<std::pair<int, int>> todo;
    todo.push({1, 0});
    // Index of row 1, column 0, the pixel pushed above.
    seen[size_t(p.width)] = 1;
    long reached = 0;
    while (!todo.empty()) {
        const auto [y, x] = todo.front();
        todo.pop();
        ++reached;
        const int dy[4] = {-1, 1, 0, 0}, dx[4] = {0, 0, -1, 1};
        for (int d = 0; d < 4; ++d) {
            const int ny = y + dy[d], nx = x + dx[d];
            if (ny < 0 || ny >= p.height || nx < 0 || nx >= p.width || !p.at(ny, nx)
                || seen[size_t(ny * p.width + nx)])
                continue;
            // Marking a pixel when it is queued, not when it is taken out, keeps it from being
            // queued twice and so keeps the count in reached exact.
            seen[size_t(ny * p.width + nx)] = 1;
            todo.push({ny, nx});
        }
    }
    EXPECT_EQ(reached, pixels);
    EXPECT_EQ(edges, pixels - 1);
    // Row padding stays 0.
    for (int y = 0; y < p.height; ++y)
        for (int x = p.width; x < stride(p.width); ++x)
            ASSERT_EQ(p.at(y, x), 0);
}

} // namespace

TEST(FeatherPassBlendEx, SmallTemplatesAreFixed)
{
    // Three pixels in an L shape have two edges; setting the fourth would close a loop. In a
    // picture one pixel wide only the starting pixel in row 1 is set.
    const Picture two = make(2, 2, 5);
    EXPECT_EQ(two.at(0, 0), 0);
    EXPECT_EQ(two.at(0, 1), 255);
    EXPECT_EQ(two.at(1, 0), 255);
    EXPECT_EQ(two.at(1, 1), 255);
    const Picture narrow = make(1, 6, 5);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(narrow.at(y, 0), y == 1 ? 255 : 0) << y;
}

TEST(FeatherPassBlendEx, RandomTemplatesAreOneConnectedPath)
{
    struct Case { int width, height; unsigned seed; };
    for (const Case &c : {Case{7, 5, 1}, Case{33, 17, 2}, Case{101, 64, 3}, Case{256, 256, 4}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        const Picture p = make(c.width, c.height, c.seed);
        expectOnePixelTree(p);
        // A fixed seed gives the same template; another one a different template.
        EXPECT_EQ(make(c.width, c.height, c.seed).bytes, p.bytes);
        // The 7 by 5 picture is left out, as so small a template leaves little room for two seeds
        // to differ.
        if (c.width > 10) {
            EXPECT_NE(make(c.width, c.height, c.seed + 100).bytes, p.bytes);
        }
    }
    EPEX_SetRandomSeed(0, 0);
}

TEST(FeatherPassBlendEx, LargeTemplateNeedsNoDeepCallStack)
{
    // 2048 by 2048 is 4194304 pixels, so more than 1048576 of them must be set. The width is a
    // multiple of four, so the byte loop meets no padding.
    const Picture p = make(2048, 2048, 9);
    long set = 0;
    for (unsigned char v : p.bytes)
        set += v != 0;
    // A path through a large share of the picture, grown without recursion.
    EXPECT_GT(set, 2048L * 2048 / 4);
    EPEX_SetRandomSeed(0, 0);
}

TEST(FeatherPassBlendEx, BmpFile)
{
    trelvo::test::TempDir dir("feather");
    EPEX_SetRandomSeed(1, 11);
    const std::string path = dir.file("t.bmp");
    ASSERT_TRUE(EPEX_CreateTemplateBmp(path.c_str(), 100, 50, 0, 0, 0));
    const std::string bmp = trelvo::test::readFile(path);
    // 14 + 40 bytes of headers, 1024 of palette and 50 rows of 100 bytes make 6078.
    ASSERT_EQ(bmp.size(), 6078u);
    // Reads a little-endian value. The cast to uint8_t comes first because a negative char would
    // otherwise spread its sign over the higher bytes.
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(bmp[at])) | uint32_t(uint8_t(bmp[at + 1])) << 8
               | uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 3])) << 24;
    };
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    struct Field { size_t offset; uint32_t value; };
    for (const Field &f : {Field{2, 6078}, Field{10, 1078}, Field{14, 40}, Field{18, 100},
                           Field{22, 50}, Field{34, 5000}, Field{38, 3779}, Field{46, 256}})
        EXPECT_EQ(u32(f.offset), f.value) << "offset " << f.offset;
    EXPECT_EQ(uint8_t(bmp[54 + 4 * 200]), 200); // grey palette
    // The same seed gives the same template again, so the pixel block must equal the buffer form,
    // row for row and without flipping.
    const Picture p = make(100, 50, 11);
    EXPECT_EQ(bmp.substr(1078), std::string(p.bytes.begin(), p.bytes.end()));

    EXPECT_FALSE(EPEX_CreateTemplateBmp(dir.file("no/such/folder/t.bmp").c_str(), 10, 10, 0, 0, 0));
    EPEX_SetRandomSeed(0, 0);
}

TEST(FeatherPassBlendEx, NullPathWritesIntoTheFolderTheHostNames)
{
    trelvo::test::TempDir dir("feather");
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("work/keep"), ""));
    const std::string old = std::filesystem::current_path();
    // Both results are kept in variables and checked after the working folder has been restored.
    std::filesystem::current_path(dir.file("work"));
    const bool unset = EPEX_CreateTemplateBmp(nullptr, 8, 4, 0, 0, 0);
    // The folder is named before it exists; it is created just before the file is written.
    EPEX_SetTemplateFolder(dir.file("out").c_str());
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("out")));
    const bool named = EPEX_CreateTemplateBmp(nullptr, 8, 4, 0, 0, 0);
    EPEX_SetTemplateFolder(nullptr);
    std::filesystem::current_path(old);
    EXPECT_FALSE(unset); // off until the host names a folder
    EXPECT_FALSE(std::filesystem::exists(dir.file("Template.bmp")));
    ASSERT_TRUE(named);
    EXPECT_EQ(trelvo::test::readFile(dir.file("out/Template.bmp")).size(), 1078u + 4 * 8);
    EXPECT_FALSE(std::filesystem::exists(dir.file("Template.bmp")));
}
