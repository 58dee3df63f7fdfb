// seammask_gen FOLDER
//
// Writes the vertical cut's feathering masks "SaveInkHaze_<b>.prn" for the
// shipped bit depths into FOLDER (the program folder's "SpecialPRN").
#include "SeamMask.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (uint32_t b : SeamMask::kShippedDepths) {
        const std::string path = std::string(argv[1]) + "/SaveInkHaze_" + std::to_string(b) + ".prn";
        const std::vector<uint8_t> bytes = SeamMask::make(b);
        FILE *out = std::fopen(path.c_str(), "wb");
        const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if ((out && std::fclose(out) != 0) || !written) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::remove(path.c_str());
            return 1;
        }
    }
    return 0;
}
