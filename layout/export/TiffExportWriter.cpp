/*
 * Writes an export as a TIFF under a temporary name and gives it the target's name only at the
 * end. open creates the file and sets the tags, writeStrip then takes the rows strip by strip, and
 * commit or abort ends the export. The temporary name is the state they share: while it is set,
 * this object owns a file on disk that abort has to remove.
 */
#include "TiffExportWriter.h"

#include "ExportPlan.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <vector>

TiffExportWriter::~TiffExportWriter()
{
    // After a successful commit the temporary name is empty, so this removes only the file of an
    // export that was never finished.
    abort();
}

bool TiffExportWriter::open(const QString &path, const Format &f)
{
    abort();
    // A unique name in the target's folder, so the rename stays on one disk.
    const QFileInfo target(path);
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    // The QTemporaryFile dies when this method returns, but its file must last until commit or
    // abort.
    temporary.setAutoRemove(false);
    if (!temporary.open())
        return false;
    m_temporary = temporary.fileName();
    temporary.close();
    // Temporary files are created for their owner alone, and the rename keeps the mode, so the
    // finished export's permissions are set here.
    QFile::setPermissions(m_temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    m_target = path;
    if (!m_file.open(m_temporary, "w")) {
        QFile::remove(m_temporary);
        m_temporary.clear();
        return false;
    }
    TIFF *t = m_file.handle();
    const int samples = f.cmyk ? 4 + f.spots : 4;
    // One byte a sample: 1000 pixels of CMYK with 2 spots make rows of 6000 bytes.
    m_rowBytes = qint64(f.width) * samples;
    bool ok = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(f.width)) == 1 &&
              TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(f.height)) == 1 &&
              TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8) == 1 &&
              TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE) == 1 &&
              TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == 1 &&
              TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT) == 1 &&
              TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(ExportPlan::kRowsPerStrip)) == 1 &&
              TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) == 1 &&
              TIFFSetField(t, TIFFTAG_XRESOLUTION, f.dpi) == 1 && TIFFSetField(t, TIFFTAG_YRESOLUTION, f.dpi) == 1;
    if (!f.cmyk) {
        const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
        ok = ok && TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) == 1 &&
             TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples) == 1 &&
             TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &alpha) == 1;
    } else {
        ok = ok && TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED) == 1 &&
             TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples) == 1;
        if (f.spots > 0) {
            // libtiff checks the extra samples against the samples per pixel, so that tag has to
            // be set first.
            const std::vector<uint16_t> unspecified(std::size_t(f.spots), EXTRASAMPLE_UNSPECIFIED);
            ok = ok && TIFFSetField(t, TIFFTAG_EXTRASAMPLES, f.spots, unspecified.data()) == 1;
            if (!f.inkNames.isEmpty())
                ok = ok && TIFFSetField(t, TIFFTAG_INKNAMES, int(f.inkNames.size()), f.inkNames.constData()) == 1;
            if (!f.photoshop.isEmpty())
                ok = ok && TIFFSetField(t, TIFFTAG_PHOTOSHOP, uint32_t(f.photoshop.size()), f.photoshop.constData()) == 1;
        }
        if (!f.iccProfile.isEmpty())
            ok = ok && TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(f.iccProfile.size()), f.iccProfile.constData()) == 1;
    }
    if (!ok)
        abort();
    return ok;
}

bool TiffExportWriter::writeStrip(const uchar *rows, int firstRow, int count)
{
    // firstRow has to start a strip, as the strip's index is computed from it: row 128 gives strip
    // 2, row 100 is refused.
    if (!m_file.isOpen() || firstRow % ExportPlan::kRowsPerStrip != 0 || count <= 0)
        return false;
    // Uncompressed: libtiff puts the caller's bytes in the file as they are.
    const tmsize_t bytes = tmsize_t(count) * tmsize_t(m_rowBytes);
    return TIFFWriteEncodedStrip(m_file.handle(), uint32_t(firstRow / ExportPlan::kRowsPerStrip),
                                 const_cast<uchar *>(rows), bytes) == bytes;
}

bool TiffExportWriter::commit()
{
    if (!m_file.isOpen())
        return false;
    // Closing writes out what libtiff still holds, so its result is needed before the old export
    // is replaced.
    const bool written = m_file.close();
    // QFile::rename would refuse an existing target; std::rename replaces it on POSIX systems.
    if (!written || std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
        QFile::remove(m_temporary);
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    return true;
}

void TiffExportWriter::abort()
{
    m_file.close();
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
    m_temporary.clear();
}
