#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The first page of a PDF as a CMYK TIFF through the Ghostscript interpreter,
// with SAFER kept on and the input behind "-f". The one Ghostscript caller of
// the suite: runs are serialised by a process-wide lock, since the
// interpreter takes one instance at a time.
class PdfToTiff
{
public:
    static constexpr int kResolution = 800;

    struct Options
    {
        int resolution = kResolution;
        bool lzw = false; // LZW-compressed strips
        // The most bytes the page's raster may take, 4 a pixel; 0: any. The
        // page's size is asked of the interpreter first, and the raster is
        // held to it: a PDF of a few hundred bytes may state a page of
        // metres.
        std::uint64_t maxBytes = 0;
    };
    enum class Result { Ok, NoInput, NoInstance, Failed, TooLarge };

    // Writes tiffPath; false when the PDF cannot be opened or Ghostscript fails.
    static bool convert(const std::string &pdfPath, const std::string &tiffPath, int resolution = kResolution);
    // The same, telling why it failed; *why, when given, says why a page
    // is too large, with its sizes.
    static Result run(const std::string &pdfPath, const std::string &tiffPath, const Options &options,
                      std::string *why = nullptr);
    // The interpreter's argument vector (without the program name).
    static std::vector<std::string> arguments(const std::string &pdfPath, const std::string &tiffPath,
                                              int resolution, bool lzw = false);
    // The first page's size in points as the interpreter lays it out: its
    // media box times its user unit, turned by its rotation. False where
    // the interpreter tells none.
    static bool pageSize(const std::string &pdfPath, double *widthPt, double *heightPt);
    // Reads that size from the interpreter's page information.
    static bool pageSizeOf(const std::string &pageInformation, double *widthPt, double *heightPt);
};
