#include "PdfToTiff.h"

#include "MemoryRoom.h"

#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>
#include <sys/statvfs.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace {

std::mutex &interpreterLock()
{
    static std::mutex lock;
    return lock;
}

// One run of the interpreter (the program's name first); what it writes on
// its output goes to *out, what on its error stream to *errors, when given.
bool interpret(std::vector<std::string> args, std::string *out, bool *noInstance, std::string *errors = nullptr)
{
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    const std::lock_guard<std::mutex> lock(interpreterLock());
    void *gs = nullptr;
    if (gsapi_new_instance(&gs, nullptr) < 0) {
        *noInstance = true;
        return false;
    }
    // Each stream to its own text; one not asked for is dropped.
    struct Streams
    {
        std::string *out;
        std::string *errors;
    } streams{out, errors};
    const auto toOut = [](void *handle, const char *text, int length) {
        if (std::string *to = static_cast<Streams *>(handle)->out)
            to->append(text, std::size_t(std::max(length, 0)));
        return length;
    };
    const auto toErrors = [](void *handle, const char *text, int length) {
        if (std::string *to = static_cast<Streams *>(handle)->errors)
            to->append(text, std::size_t(std::max(length, 0)));
        return length;
    };
    if (out || errors)
        gsapi_set_stdio_with_handle(gs, nullptr, toOut, toErrors, &streams);
    gsapi_set_arg_encoding(gs, GS_ARG_ENCODING_UTF8);
    const int code = gsapi_init_with_args(gs, int(argv.size()), argv.data());
    const int exitCode = gsapi_exit(gs);
    gsapi_delete_instance(gs);
    return (code == 0 || code == gs_error_Quit) && exitCode == 0;
}

// The folder a file is written into: its own path up to its last '/', "."
// where it names none.
std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

std::vector<std::string> PdfToTiff::arguments(const std::string &pdfPath, const std::string &tiffPath,
                                              int resolution, bool lzw)
{
    // '%' in an output name is a page-number template to Ghostscript.
    std::string out;
    for (char c : tiffPath) {
        out += c;
        if (c == '%')
            out += '%';
    }
    std::vector<std::string> args = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=tiff32nc"};
    if (lzw)
        args.push_back("-sCompression=lzw");
    args.insert(args.end(), {"-sProcessColorModel=DeviceCMYK", "-r" + std::to_string(resolution), "-dFirstPage=1",
                             "-dLastPage=1", "-sOutputFile=" + out, "-f", pdfPath});
    return args;
}

bool PdfToTiff::pageSizeOf(const std::string &printed, double *widthPt, double *heightPt)
{
    // "TrelvoPageBox 0 0 1000 500 / 10 90": only numbers are printed.
    const std::string marker = "TrelvoPageBox ";
    std::size_t at = std::string::npos;
    for (std::size_t from = 0; (from = printed.find(marker, from)) != std::string::npos; from += marker.size())
        if (from == 0 || printed[from - 1] == '\n')
            at = from;
    if (at == std::string::npos)
        return false;
    const std::size_t end = printed.find('\n', at);
    std::istringstream fields(printed.substr(at + marker.size(), end == std::string::npos ? std::string::npos : end - at - marker.size()));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, unit = 1, rotate = 0;
    std::string slash;
    if (!(fields >> x0 >> y0 >> x1 >> y1 >> slash >> unit >> rotate) || slash != "/")
        return false;
    if (!(unit > 0))
        unit = 1;
    const double w = std::fabs(x1 - x0) * unit, h = std::fabs(y1 - y0) * unit;
    const bool turned = std::fmod(std::fabs(rotate), 180.0) == 90.0;
    *widthPt = turned ? h : w;
    *heightPt = turned ? w : h;
    return std::isfinite(*widthPt) && std::isfinite(*heightPt) && *widthPt > 0 && *heightPt > 0;
}

bool PdfToTiff::pageSize(const std::string &pdfPath, double *widthPt, double *heightPt)
{
    // The interpreter opens the document and prints the first page's own
    // media box, user unit and rotation (inherited from the page tree where
    // the page has none), each printed only where it is a number; nothing
    // is drawn. Read by name from the option, never from a string in the
    // program text.
    static const char kProgram[] =
        "/trelvoNumber { dup type dup /integertype eq exch /realtype eq or { =only } { pop (x) print } ifelse "
        "( ) print } bind def "
        "TrelvoPdf (r) file runpdfbegin pdfpagecount 1 ge { 1 pdfgetpage (TrelvoPageBox ) print "
        "dup /MediaBox pget { dup type /arraytype eq { { trelvoNumber } forall } { pop } ifelse } if (/ ) print "
        "dup /UserUnit pget { trelvoNumber } { 1 trelvoNumber } ifelse "
        "/Rotate pget { trelvoNumber } { 0 trelvoNumber } ifelse () = } if runpdfend";
    // The interpreter's list of files it may read splits at ':': a path
    // holding one is read through a link of its own without.
    std::string readable = pdfPath;
    std::string linkFolder;
    if (pdfPath.find(':') != std::string::npos) {
        const char *t = std::getenv("TMPDIR");
        std::string folder = std::string(t && *t ? t : "/tmp") + "/trelvo-pdf-XXXXXX";
        if (::mkdtemp(folder.data()) && folder.find(':') == std::string::npos) {
            linkFolder = folder;
            readable = folder + "/page.pdf";
            if (::symlink(pdfPath.c_str(), readable.c_str()) != 0)
                readable = pdfPath;
        }
    }
    std::string printed;
    bool noInstance = false;
    interpret({"TrelvoRip", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNODISPLAY", "-sTrelvoPdf=" + readable,
               "--permit-file-read=" + readable, "-c", kProgram},
              &printed, &noInstance);
    if (!linkFolder.empty()) {
        ::unlink((linkFolder + "/page.pdf").c_str());
        ::rmdir(linkFolder.c_str());
    }
    return pageSizeOf(printed, widthPt, heightPt);
}

// Whether the interpreter left a page in the TIFF it wrote, of the raster
// asked where one was (its sides within a pixel of it: the interpreter
// rounds the points).
bool drawn(const std::string &tiffPath, double across, double down)
{
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    const auto quiet = [](TIFF *, void *, const char *, const char *, va_list) { return 1; };
    TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    TIFF *tiff = TIFFOpenExt(tiffPath.c_str(), "r", options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return false;
    std::uint32_t width = 0, height = 0;
    const bool sized = TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) == 1 && TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) == 1;
    // Its last strip within the file: a file cut short holds no page.
    const std::uint32_t strips = TIFFNumberOfStrips(tiff);
    const bool whole = strips > 0 && TIFFGetStrileByteCount(tiff, strips - 1) > 0;
    TIFFClose(tiff);
    if (!sized || !whole || width == 0 || height == 0)
        return false;
    return across <= 0 || (std::fabs(double(width) - across) <= 1 && std::fabs(double(height) - down) <= 1);
}

PdfToTiff::Result PdfToTiff::run(const std::string &pdfPath, const std::string &tiffPath, const Options &options,
                                 std::string *why)
{
    std::FILE *f = std::fopen(pdfPath.c_str(), "rb");
    if (!f)
        return Result::NoInput;
    std::fclose(f);
    std::vector<std::string> args = arguments(pdfPath, tiffPath, options.resolution, options.lzw);
    double across = 0, down = 0;
    MemoryRoom::Reservation room;
    if (options.maxBytes > 0 || options.reserve) {
        double w = 0, h = 0;
        if (!pageSize(pdfPath, &w, &h))
            return Result::Failed;
        // As the interpreter sizes its raster.
        across = std::floor(w / 72.0 * options.resolution + 0.5);
        down = std::floor(h / 72.0 * options.resolution + 0.5);
        const double bytes = across * down * 4;
        std::ostringstream page;
        page << "PDF page of " << w << " x " << h << " points: at " << options.resolution << " dpi its raster of "
             << std::uint64_t(across) << " x " << std::uint64_t(down) << " pixels";
        const auto refused = [&](std::uint64_t most, const std::string &whose) {
            if (why) {
                std::ostringstream text;
                text << page.str() << " takes " << std::uint64_t(bytes) << " bytes, more than the " << most
                     << " bytes " << whose;
                *why = text.str();
            }
            return Result::TooLarge;
        };
        if (options.maxBytes > 0 && !(bytes <= double(options.maxBytes)))
            return refused(options.maxBytes, options.bound);
        // Written uncompressed or in LZW strips, which come out larger than
        // the samples on a page of noise: bounded by the samples all the same.
        const std::string folder = folderOf(tiffPath);
        struct statvfs disk{};
        if (::statvfs(folder.c_str(), &disk) == 0) {
            const std::uint64_t free = std::uint64_t(disk.f_bavail) * std::uint64_t(disk.f_frsize);
            if (!(bytes <= double(free)))
                return refused(free, "free on the disk of " + folder);
        }
        if (options.reserve) {
            room = MemoryRoom::process().reserve(std::uint64_t(bytes), page.str(), options.callOff);
            if (!room) {
                if (why)
                    *why = room.refusal();
                return room.calledOff() ? Result::Failed : Result::TooLarge;
            }
        }
        // The raster is held to the page as it was told, whatever the file
        // holds by the time it is drawn.
        args.insert(args.begin() + 4, {"-dFIXEDMEDIA", "-dDEVICEWIDTHPOINTS=" + std::to_string(w),
                                       "-dDEVICEHEIGHTPOINTS=" + std::to_string(h)});
    }
    args.insert(args.begin(), "TrelvoRip"); // read as the program's name
    bool noInstance = false;
    std::string errors;
    if (!interpret(args, nullptr, &noInstance, &errors))
        return noInstance ? Result::NoInstance : Result::Failed;
    // The interpreter ends well even where it could not draw the page.
    if (errors.find("Could not draw this page") != std::string::npos || !drawn(tiffPath, across, down)) {
        if (why)
            *why = "the interpreter drew no page of " + pdfPath;
        return Result::NotDrawn;
    }
    return Result::Ok;
}

bool PdfToTiff::convert(const std::string &pdfPath, const std::string &tiffPath, int resolution,
                        std::uint64_t maxBytes, const std::string &bound)
{
    Options options;
    options.resolution = resolution;
    options.maxBytes = maxBytes;
    if (!bound.empty())
        options.bound = bound;
    const Result r = run(pdfPath, tiffPath, options);
    if (r == Result::NoInput) {
        std::printf("file not exit!\n");
        std::fflush(stdout);
    }
    return r == Result::Ok;
}
