#pragma once
#include <QString>

#include <vector>

// Reads the print log "Info.data" in the program folder: whole 368-byte
// records written at the end of each print, oldest first, no header. A
// piece shorter than a record at the end (a write cut off) is not a record.
class PrintLogReader
{
public:
    static constexpr int kRecordSize = 368;
    static constexpr int kPathOffset = 0;
    static constexpr int kPathSize = 260;
    static constexpr int kPageOffset = 264;
    static constexpr int kYPageOffset = 268;
    static constexpr int kAreaOffset = 304;
    static constexpr int kEndTimeOffset = 312;
    static constexpr int kEndTimeSize = 50;

    struct Entry
    {
        QString filePath;   // GBK in the file
        int page = 0;
        int ypage = 0;
        double area = 0;    // square metres
        QString endTime;
    };

    static QString filePath(const QString &appDir);

    // The whole records; false when the file cannot be opened. partial
    // tells whether a cut-off piece followed them.
    static bool read(const QString &path, std::vector<Entry> &entries, bool *partial = nullptr);

    // The printed area of all whole records (areas that are not finite
    // numbers count nothing); 0 when the file cannot be opened. Both that
    // and a cut-off piece are logged.
    static double areaSum(const QString &path);
};
