#pragma once
#include <string>

namespace trelvo::feather {

// Writes 2-bit mask rows as 8-bit grey BMP files for diagnosis, into the
// folder the host names; off while no folder is set.
class EclosionImageWriter
{
public:
    static void setFolder(const std::string &folder);
    static std::string folder();

    // Writes name (a plain file name) in the folder, when one is set. rows of
    // 2-bit pixels, ((width * 2 + 31) / 8) & ~3 bytes each. False when nothing
    // was written.
    static bool write(const std::string &name, const unsigned char *rows, int width, int height);

    // Writes to an explicit path.
    static bool writeTo(const std::string &path, const unsigned char *rows, int width, int height);
};

} // namespace trelvo::feather
