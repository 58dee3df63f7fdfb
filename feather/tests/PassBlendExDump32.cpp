// A host of the 32-bit PassBlendEx, built as 32-bit code: makes one template
// with a fixed seed and writes its bytes to the standard output.
// PassBlendEx32Test compares them with the 64-bit library's.
// Usage: PassBlendExDump32 <width> <height> <seed>
#include "PassBlendEx.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

static_assert(sizeof(void *) == 4, "built as 32-bit code");

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: PassBlendExDump32 <width> <height> <seed>\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    if (width < 1 || height < 2 || width > 10000 || height > 10000)
        return 2;
    EPEX_SetRandomSeed(1, unsigned(std::strtoul(argv[3], nullptr, 10)));
    std::vector<unsigned char> buffer(std::size_t((width * 8 + 31) / 32 * 4) * std::size_t(height));
    if (!EPEX_CreateTemplate(buffer.data(), width, height, 0, 0, 0, 0))
        return 1;
    return std::fwrite(buffer.data(), 1, buffer.size(), stdout) == buffer.size() ? 0 : 1;
}
