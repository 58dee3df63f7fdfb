#include "CodeMarker.h"
#include "Gbk.h"
#include "SheetReader.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {

// The serial data strings of the last QRCodeGetStrCount; one host thread at a time.
std::vector<std::string> g_dataStrings;

// Text files larger than this are not read into memory.
constexpr long long kMaxTextFileBytes = 256ll << 20;

void readTextFile(const std::string &path)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return;
    struct stat st {};
    if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > kMaxTextFileBytes) {
        std::fclose(f);
        return;
    }
    std::string data(std::size_t(st.st_size), '\0');
    data.resize(std::fread(&data[0], 1, data.size(), f));
    std::fclose(f);
    // The text ends at its first zero byte; CR and LF both end a line.
    const std::size_t zero = data.find('\0');
    if (zero != std::string::npos)
        data.resize(zero);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= data.size(); ++i) {
        if (i == data.size() || data[i] == '\r' || data[i] == '\n') {
            if (i > start)
                g_dataStrings.push_back(data.substr(start, i - start));
            start = i + 1;
        }
    }
}

void readWorkbook(const char *path)
{
    ExcelHandle book = OpenExcelFile(path);
    if (!book)
        return;
    const int32_t sheets = GetExcelSheetCount(book);
    bool stop = false;
    for (int32_t s = 0; s < sheets && !stop; ++s) {
        if (!SetExcelSheet(book, s))
            continue;
        int32_t rows = 0, columns = 0;
        GetExcelSheetSize(book, &rows, &columns);
        bool failedBefore = false;
        for (int32_t r = 1; r <= rows && !stop; ++r) {
            for (int32_t c = 1; c <= columns; ++c) {
                char buf[512] = {};
                if (GetExcelString(book, r, c, buf, sizeof buf)) {
                    buf[sizeof buf - 1] = '\0';
                    if (buf[0])
                        g_dataStrings.emplace_back(buf);
                    failedBefore = false;
                    continue;
                }
                // The first failed cell ends the row, a second one in a row
                // ends the workbook.
                if (failedBefore)
                    stop = true;
                failedBefore = true;
                break;
            }
        }
    }
    CloseExcellFile(book);
}

} // namespace

extern "C" uint32_t QRCodeGetStrCount(EncodeInof *info)
{
    g_dataStrings.clear();
    if (!info)
        return 0;
    const std::string text = trelvo::text::fromField(info->szText, sizeof info->szText);
    if (!info->isFile) {
        g_dataStrings.push_back(text);
        return 1;
    }
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos)
        return 0;
    const std::string suffix = text.substr(dot);
    if (suffix.size() < 128 && strcasecmp(suffix.c_str(), ".txt") == 0)
        readTextFile(trelvo::text::gbkToUtf8(text));
    else
        readWorkbook(text.c_str());
    return uint32_t(g_dataStrings.size());
}

extern "C" bool QRCodeGetStr(char *buf, uint32_t capacity, uint32_t index)
{
    if (!buf || capacity == 0 || index >= g_dataStrings.size())
        return false;
    const std::string &s = g_dataStrings[index];
    // A string longer than the buffer does not fit: nothing is copied.
    if (s.size() + 1 > capacity)
        return false;
    std::memcpy(buf, s.c_str(), s.size() + 1);
    return true;
}
