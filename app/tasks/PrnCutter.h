#pragma once
#include "TlPrnImageInfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>

// Splits a PRN file into two overlapping halves of the same header variant:
// top and bottom (rows), or left and right (bytes of every line, the seam
// shared through a feathering mask). The halves lie beside the source as
// "<base>_half_top.prn", "_half_bottom.prn", "_half_left.prn",
// "_half_right.prn" ("<base>_half_top_<n>.prn" and so on where a file that
// no cut wrote holds such a name). The source is checked before anything is
// written; both halves are written under temporary names and take their final names only
// when both are whole, so a failed or stopped cut leaves the halves of an
// earlier cut as they were. Plain class; the main window runs it on a pool
// thread.
class PrnCutter
{
public:
    struct Result
    {
        bool ok = false;
        QStringList halves; // top, bottom / right, left: the order they become tasks
    };

    static constexpr uint32_t kOverlapRows = 512;  // each side of the middle
    static constexpr uint32_t kOverlapPixels = 512;
    // Largest raster row (all planes) a cut accepts: a header cannot make it
    // allocate more.
    static constexpr uint64_t kMaxRowBytes = uint64_t(64) << 20;

    static QString halfPath(const QString &source, const char *suffix);

    // A seam for tests: called on the cut's thread once both temporary
    // halves exist, before a row is copied. Empty: none (the default).
    static void setHalvesCreatedHook(std::function<void(const QString &source)> hook);

    // Looked at while a cut runs: once set, the cut stops and writes nothing
    // under the final names (the program is ending).
    void setCancelFlag(const std::atomic<bool> *cancel) { m_cancel = cancel; }
    // Which files under a half's name a cut wrote: only those are replaced;
    // any other file keeps its name, and the halves take free ones. Unset,
    // no file is replaced.
    void setOwnHalves(std::function<bool(const QString &)> ownHalf) { m_ownHalf = std::move(ownHalf); }
    // The top/bottom halves are copied inside the kernel where the file
    // system allows it; off, they go through a buffer (same bytes).
    void setKernelCopy(bool on) { m_kernelCopy = on; }

    // A raster is cut only from 100 mm on: its length (horizontal cut) or
    // width (vertical cut) from the header. A header without resolution gives
    // no length and is left to the cut to judge.
    static constexpr double kMinCutMM = 100.0;
    static bool longEnoughToCut(const TL_PRN_IMAGE_INFO &info, bool horizontal);

    Result cutHorizontal(const QString &path);

    // mask: the feathering table for the source's bit depth b
    // ("SaveInkHaze_<b>.prn"), at least maskBytesNeeded(b) bytes.
    Result cutVertical(const QString &path, const QByteArray &mask);

    // Bit depth the vertical cut uses: max(1, L * 8 / w); 0 when w is 0.
    static uint32_t bitDepth(uint32_t bytesPerLine, uint32_t width);
    static uint64_t maskBytesNeeded(uint32_t bitDepth);

private:
    const std::atomic<bool> *m_cancel = nullptr;
    std::function<bool(const QString &)> m_ownHalf;
    bool m_kernelCopy = true;
};
