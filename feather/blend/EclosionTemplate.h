#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace trelvo::feather {

// The grey feathering template ("SpecialPRN.prn", an 8-bit BMP), stretched to
// the size of a mask.
class EclosionTemplate
{
public:
    // Reads the template and stretches it (nearest lower neighbour, end points
    // onto end points) to width x height bytes without row gaps. False when the
    // file is missing, its headers are short, it is not an 8-bit picture of
    // positive size, or memory runs out.
    static bool readStretched(const std::string &path, int width, int height,
                              std::vector<uint8_t> &out);

    // Largest template accepted, in bytes of pixel rows.
    static constexpr int64_t kMaxBytes = int64_t(1) << 30;
};

} // namespace trelvo::feather
