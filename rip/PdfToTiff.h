#pragma once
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
    };
    enum class Result { Ok, NoInput, NoInstance, Failed };

    // Writes tiffPath; false when the PDF cannot be opened or Ghostscript fails.
    static bool convert(const std::string &pdfPath, const std::string &tiffPath, int resolution = kResolution);
    // The same, telling why it failed.
    static Result run(const std::string &pdfPath, const std::string &tiffPath, const Options &options);
    // The interpreter's argument vector (without the program name).
    static std::vector<std::string> arguments(const std::string &pdfPath, const std::string &tiffPath,
                                              int resolution, bool lzw = false);
};
