/*
 * Puts a fuzz input into a file named by process id and suffix, so a later call with the same
 * suffix overwrites it.
 */
#include "FuzzInput.h"

#include <cstdio>
#include <unistd.h>

namespace fuzzinput {

std::string writeTemp(const uint8_t *data, std::size_t size, const std::string &suffix)
{
    const std::string path = "/tmp/trelvo-fuzz-" + std::to_string(::getpid()) + suffix;
    if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // The path is returned even when the file could not be opened.
    return path;
}

} // namespace fuzzinput
