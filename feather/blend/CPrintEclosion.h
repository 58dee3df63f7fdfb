/*
 * Declares the object that fills head and tail mask buffers supplied by the host. Its widths are
 * fixed members, while depth and row counts arrive with each call and are remembered. Later
 * queries depend on that memory, so the order of calls matters: the row size reported for narrow
 * masks follows the depth last requested.
 */
#pragma once
#include "PrintEclosionVirtual.h"

#include <cstdint>
#include <string>
#include <vector>

// The feathering object: masks from the template picture of the "SpecialPRN"
// folder (stretched and dithered) or from the halftone library.
class CPrintEclosion : public CPrintEclosionVirtual
{
public:
    // programDir holds the "SpecialPRN" folder; empty means the folder of
    // the running program.
    explicit CPrintEclosion(const std::string &programDir = std::string());
    ~CPrintEclosion() override = default;

    bool GetPassEclosionMasks(unsigned count, const unsigned *heights, int bitCount,
                              unsigned char **heads, unsigned char **tails) override;
    bool GetEclosionMask(int bitCount, unsigned char *head, unsigned char *tail, unsigned rows,
                         bool doubleWidth) override;
    bool GetEclosionMaskAuto(int bitCount, unsigned char *head, unsigned char *tail,
                             unsigned rows, bool doubleWidth) override;
    bool GetEclosionMaskPercent(int bitCount, unsigned char *head, unsigned char *tail,
                                unsigned rows, unsigned percent) override;
    bool GetHalftoneMaskInfo(int &v1, int &v2, int &v3, int &v4, int &v5, int &v6) override;
    bool GetHalftoneMask(unsigned char *head, unsigned char *tail, int unused1, int lineBytes,
                         int blockCount, int unused2, int unused3, int blockRows,
                         int start) override;
    bool SetHalftoneMaskParam(int unused, int type, int param9, int level, int param1, int kind,
                              int param4) override;
    bool MakeTestPattern(int bitCount, unsigned char *unused1, unsigned char *unused2,
                         unsigned rows) override;
    bool LoadSpecialPrnFile(int which, unsigned char *buffer) override;
    int GetMaskWidth() override;
    int GetMaskBytesPerRow() override;

    // The margin slot 3 trims off each end of the stretched template.
    static unsigned autoMargin(unsigned rows);

    // Rows in every narrow mask buffer; shorter patterns are padded to this count with 0xFF.
    static constexpr int kPassMaskRows = 96;
    // Size that the buffer for LoadSpecialPrnFile must have; the first file fills half of it.
    static constexpr int kSavedDataBytes = 4194304;

private:
    std::string specialPrnPath(const char *name) const;
    bool ditherTemplate(int width, int height, int bitCount, std::vector<uint8_t> &out) const;
    // Shared by the three wide mask calls; margin is the number of template rows dropped at each
    // end.
    bool wideMasks(int bitCount, unsigned char *head, unsigned char *tail, unsigned rows,
                   unsigned margin, bool doubleWidth);

    // Set by the narrow and wide mask calls before they validate anything, and read by
    // GetMaskBytesPerRow.
    int m_nBitCount = 2;
    int m_nHeightCount = 96;
    // Pixels per narrow mask row, 128 bytes at 2 bits.
    int m_nMaskWidth = 512;
    // Recomputed from width and depth before GetMaskBytesPerRow returns it, so the initial value
    // is not what callers see.
    int m_nMaskLineBytes = 512;
    // Pixels per wide mask row: 1024 bytes at 2 bits, 512 at 1 bit.
    int m_nTemplateWidth = 4096;
    int m_nTemplateRows = 90;
    int m_nTemplateLineBytes = 1024;
    // The second value of the latest GetHalftoneMaskInfo call.
    int m_nHalftoneValue = 180;
    std::string m_programDir;
};
