/*
 * Judges a print file by its header and size, supplies the matching message, and compares two
 * headers for a change. check() maps the results of the prn functions to one Fault, which text()
 * uses as an index into its message tables. The At argument selects between the wording for adding
 * a file and the one for sending it.
 */
#include "PrintFileCheck.h"

#include "PrnFormat.h"

#include <QFile>
#include <QtGlobal>

#include <iterator>

PrintFileCheck::Fault PrintFileCheck::check(const QString &path, TL_PRN_IMAGE_INFO *info)
{
    const std::string file = QFile::encodeName(path).toStdString();
    prn::ReadStatus status = prn::ReadStatus::Ok;
    const prn::Fault fault = prn::fileFault(file, &status);
    // Read failures are sorted out first, since they leave no complete header to judge. Rejected
    // goes on with Ok to the second switch, where the fault gives the precise reason.
    switch (status) {
    case prn::ReadStatus::NoFile:
    case prn::ReadStatus::OpenFailed:
        return Unreadable;
    case prn::ReadStatus::ShortFlag:
    case prn::ReadStatus::ShortHeader:
        return NoHeader;
    case prn::ReadStatus::Ok:
    case prn::ReadStatus::Rejected:
        break;
    }
    // info is filled only after this switch finds no fault, so a caller must not use it after one
    // of these returns. It may be null when just the verdict is wanted.
    switch (fault) {
    case prn::Fault::None: break;
    case prn::Fault::NothingToPrint: return NothingToPrint;
    case prn::Fault::BadLayout: return BadLayout;
    case prn::Fault::CutShort: return CutShort;
    case prn::Fault::Overlong: return Overlong;
    }
    // Its fields read again: a file cut in between has no whole header now.
    if (info && prn::readHeader(file, info) != prn::ReadStatus::Ok)
        return NoHeader;
    return None;
}

// Returns the untranslated source text with %1 still in place: QT_TRANSLATE_NOOP only marks a
// string for extraction, so the caller translates it in the "TrelvoPrinterClassic" context and
// inserts the file name. None gives an empty text.
const char *PrintFileCheck::text(Fault fault, At at)
{
    static const char *const kAdded[] = {
        "",
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic",
                          "The print file %1 states a resolution or size of 0 and was not added."),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic",
                          "The print file %1 states a raster layout the printer cannot print and was not added."),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The print file %1 is shorter than its header says and was not added."),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The print file %1 is longer than its header says and was not added."),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The print file %1 has no whole header and was not added."),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The print file %1 cannot be read and was not added."),
    };
    static const char *const kSent[] = {
        "",
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic",
                          "The print file %1 now states a resolution or size of 0 and was not printed."),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic",
                          "The print file %1 now states a raster layout the printer cannot print and was not printed."),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic",
                          "The print file %1 is now shorter than its header says and was not printed."),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic",
                          "The print file %1 is now longer than its header says and was not printed."),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The print file %1 no longer has a whole header and was not printed."),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The print file %1 is gone or cannot be read and was not printed."),
    };
    // Both tables are indexed by the Fault value, so their order must follow the enumerators. This
    // assertion catches a missing or surplus text, but not two that are swapped.
    static_assert(std::size(kAdded) == Unreadable + 1 && std::size(kSent) == Unreadable + 1, "one text a fault");
    return (at == At::Add ? kAdded : kSent)[fault];
}

bool PrintFileCheck::sameHeader(const TL_PRN_IMAGE_INFO &a, const TL_PRN_IMAGE_INFO &b)
{
    // Just these eight fields decide; a field added to the struct has no effect on the result
    // until it is compared here too.
    return a.nSignature == b.nSignature && a.nXDPI == b.nXDPI && a.nYDPI == b.nYDPI
           && a.nBytesPerLine == b.nBytesPerLine && a.nHeight == b.nHeight && a.nWidth == b.nWidth
           && a.nColorChannelNum == b.nColorChannelNum && a.nDotBit == b.nDotBit;
}
