#pragma once
#include <string>
#include <vector>

// The first page of a PDF as a CMYK TIFF (800 dpi) through the Ghostscript
// interpreter, with SAFER kept on.
class PdfToTiff
{
public:
    static constexpr int kResolution = 800;
    // Writes tiffPath; false when the PDF cannot be opened or Ghostscript fails.
    static bool convert(const std::string &pdfPath, const std::string &tiffPath, int resolution = kResolution);
    // The interpreter's argument vector (without the program name).
    static std::vector<std::string> arguments(const std::string &pdfPath, const std::string &tiffPath,
                                              int resolution);
};
