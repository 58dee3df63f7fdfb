#pragma once
#include "PreviewInkMap.h"

#include <QObject>
#include <QStringList>

class QImage;

#include <algorithm>
#include <atomic>

// Makes the BMP preview of a PRN file: the file's name with ".bmp" appended,
// 32-bit, at most 300 pixels a side (about 600 with the high-quality flag),
// each plane shown in the ink the printer configuration gives it.
class PrnToBmpConverter : public QObject
{
    Q_OBJECT
public:
    explicit PrnToBmpConverter(QObject *parent = nullptr);
    PrnToBmpConverter(const QStringList &files, QObject *parent = nullptr);

    void setDevice(qint64 handle) { m_handle = handle; }
    void setFileList(const QStringList &files) { m_files = files; }

    // Reads the configuration through the device library, then convertWith.
    bool converter(QString path, bool highQuality);
    // The planes' inks as the printer configuration gives them, read
    // through the device library (unread: the file's own roles).
    PreviewInkSource inkSource() const;

    // The conversion proper, with the inks given. True when the preview was
    // written; false (and a log line) otherwise. preview, when given,
    // receives the written picture as reading the file back would give it.
    // Several conversions may run at once.
    bool convertWith(const QString &path, bool highQuality, const PreviewInkSource &inks, QImage *preview = nullptr);

    // Converts every file of the list, high quality.
    void start();

    float progress() const { return m_progress.load(); }

    // Largest picture or sampling block the converter allocates.
    static constexpr quint64 kMaxAllocBytes = quint64(64) << 20;
    // Threads that read sampled blocks at once (their blocks together stay
    // within kMaxAllocBytes).
    static constexpr quint64 kMaxReadThreads = 4;
    // Each of them reads at least this much; a file up to kWholeFileBytes
    // is read at once and made on the thread that asks.
    static constexpr quint64 kBytesPerReadThread = quint64(1) << 20;
    static constexpr quint64 kWholeFileBytes = quint64(4) << 20;
    void setReadThreads(quint64 threads) { m_readThreads = std::max<quint64>(1, threads); }

private:
    QStringList m_files;
    bool m_busy = false;
    std::atomic<float> m_progress{0.0f};
    qint64 m_handle = 0;
    quint64 m_readThreads = kMaxReadThreads;
};
