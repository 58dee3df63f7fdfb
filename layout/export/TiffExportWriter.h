#pragma once
#include "TiffFile.h"

#include <QByteArray>
#include <QString>

// The file of a page export: a classic uncompressed TIFF, 8 bits a sample,
// in strips of 64 rows, written strip by strip into a temporary file beside
// the target and renamed over it only when complete, so that a cancelled or
// failed export leaves an existing file as it was.
class TiffExportWriter
{
public:
    struct Format
    {
        int width = 0;
        int height = 0;
        double dpi = 300;
        bool cmyk = false;
        int spots = 0;
        QByteArray inkNames;
        QByteArray photoshop;
        QByteArray iccProfile;
    };

    TiffExportWriter() = default;
    ~TiffExportWriter();
    TiffExportWriter(const TiffExportWriter &) = delete;
    TiffExportWriter &operator=(const TiffExportWriter &) = delete;

    // Opens the temporary file and writes the tags.
    bool open(const QString &path, const Format &format);
    bool isOpen() const { return m_file.isOpen(); }
    // Bytes of a row: width x samples.
    qint64 rowBytes() const { return m_rowBytes; }
    // The strip of rows [firstRow, firstRow + count): firstRow starts a
    // strip, count is the strip's rows (fewer only for the last), strips
    // come in order.
    bool writeStrip(const uchar *rows, int firstRow, int count);
    // Closes the file and puts it in place of the target.
    bool commit();
    // Closes and removes the temporary file.
    void abort();
    QString temporaryPath() const { return m_temporary; }

private:
    TiffFile m_file;
    QString m_target;
    QString m_temporary;
    qint64 m_rowBytes = 0;
};
