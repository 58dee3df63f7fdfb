#pragma once
#include <atomic>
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
        // page's size is read from the page first, and the raster is held to
        // it: a PDF of a few hundred bytes may state a page of metres.
        std::uint64_t maxBytes = 0;
        // Whose bound maxBytes is, as the refusal says it ("more than the N
        // bytes a read for display may take").
        std::string bound = "it may take";
        // The raster reserved from the process's memory room while the page
        // is drawn (the engine then takes it as its ink picture, 4 bytes a
        // pixel too): the drawing waits while others hold the room, and a
        // page the room could never hold is refused in the room's words.
        bool reserve = false;
        // Ends a wait for the room.
        const std::atomic<bool> *callOff = nullptr;
    };
    // NotDrawn: the interpreter ran but left no page of the size asked
    // (it could not draw it, or its output could not be written whole).
    enum class Result { Ok, NoInput, NoInstance, Failed, TooLarge, NotDrawn };

    // Writes tiffPath; false when the PDF cannot be opened, Ghostscript
    // fails or leaves no page. maxBytes as in Options. Whatever the bounds,
    // a page whose raster (4 bytes a pixel) is larger than the free space of
    // the disk it is written to is refused, by name, before it is drawn.
    static bool convert(const std::string &pdfPath, const std::string &tiffPath, int resolution = kResolution,
                        std::uint64_t maxBytes = 0, const std::string &bound = std::string());
    // The same, telling why it failed; *why, when given, says why a page
    // is too large, with its sizes.
    static Result run(const std::string &pdfPath, const std::string &tiffPath, const Options &options,
                      std::string *why = nullptr);
    // The interpreter's argument vector (without the program name).
    static std::vector<std::string> arguments(const std::string &pdfPath, const std::string &tiffPath,
                                              int resolution, bool lzw = false);
    // The first page's size in points as the interpreter lays it out: its
    // media box times its user unit, turned by its rotation, read from the
    // page itself by the interpreter (never from text it prints of the
    // document, which the document's own strings may fill). False where
    // the page tells none.
    static bool pageSize(const std::string &pdfPath, double *widthPt, double *heightPt);
    // Reads that size from what the reading prints: the last line
    // "TrelvoPageBox x0 y0 x1 y1 / unit rotation".
    static bool pageSizeOf(const std::string &printed, double *widthPt, double *heightPt);
};
