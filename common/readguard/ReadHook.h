#pragma once
#include <cstdint>
#include <functional>
#include <string>

// A seam for tests: the picture readers (the layout's, the preview's and the
// RIP engines') call it on the reading thread at the points where a test
// changes the file under them, to see that a file cut short or written over
// while it is read ends that read only: once the file is opened (kOpened),
// before a row of a picture is read (its number), and before a picture whose
// header was read is decoded (kDecode); and where a test holds a read to call
// it off: before each piece of a picture decoded whole that may be called off
// is read (kPiece). One for the whole process, whichever module reads.
class ReadHook
{
public:
    static constexpr std::int64_t kDecode = -1;
    static constexpr std::int64_t kOpened = -2;
    static constexpr std::int64_t kPiece = -3;
    // path: the file's name in the system's encoding (QFile::encodeName).
    using Hook = std::function<void(const std::string &path, std::int64_t row)>;

    // Empty: none (the default).
    static void set(Hook hook);
    static void reach(const std::string &path, std::int64_t row);
};
