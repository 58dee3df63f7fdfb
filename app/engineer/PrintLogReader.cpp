/*
 * Decodes the print log record by record from fixed byte offsets and adds up the printed area.
 * areaSum() relies on read() and works on whatever whole records that returns.
 */
#include "PrintLogReader.h"

#include "RecordText.h"
#include "XLogger.h"

#include <QFile>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

template <class T>
T at(const char *record, int offset)
{
    // Copying the bytes avoids a misaligned access, as the record is a plain char buffer.
    T v;
    std::memcpy(&v, record + offset, sizeof v);
    return v;
}

} // namespace

QString PrintLogReader::filePath(const QString &appDir)
{
    return appDir + QStringLiteral("/Info.data");
}

bool PrintLogReader::read(const QString &path, std::vector<Entry> &entries, bool *partial)
{
    entries.clear();
    if (partial)
        *partial = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char record[kRecordSize];
    for (;;) {
        const qint64 got = file.read(record, kRecordSize);
        if (got <= 0)
            break;
        // A file of 800 bytes gives two records (736 bytes); the 64 bytes left over set partial
        // and are dropped.
        if (got < kRecordSize) {
            if (partial)
                *partial = true;
            break;
        }
        Entry e;
        e.filePath = RecordText::read(record + kPathOffset, kPathSize);
        e.page = at<int32_t>(record, kPageOffset);
        e.ypage = at<int32_t>(record, kYPageOffset);
        e.area = at<double>(record, kAreaOffset);
        e.endTime = RecordText::read(record + kEndTimeOffset, kEndTimeSize);
        entries.push_back(e);
    }
    return true;
}

double PrintLogReader::areaSum(const QString &path)
{
    std::vector<Entry> entries;
    bool partial = false;
    if (!read(path, entries, &partial)) {
        XLOG_ERROR(QStringLiteral("Open print log file error!"));
        return 0;
    }
    if (partial)
        XLOG_ERROR(QStringLiteral("Read print log data error!"));
    double sum = 0;
    // A single NaN would otherwise turn the whole sum into NaN.
    for (const Entry &e : entries)
        if (std::isfinite(e.area))
            sum += e.area;
    return sum;
}
