#pragma once
#include <QString>

#include <functional>

// A seam for tests: the picture readers call it on the reading thread at
// the points where a test changes the file under them, to see that a file
// cut short or written over while it is read ends that read only: before a
// row of a TIFF is read (its number), and before a picture whose header was
// read is decoded (kDecode).
class ReadHook
{
public:
    static constexpr qint64 kDecode = -1;
    using Hook = std::function<void(const QString &path, qint64 row)>;

    // Empty: none (the default).
    static void set(Hook hook);
    static void reach(const QString &path, qint64 row);
};
