#include "PdfToTiff.h"

#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>

#include <algorithm>
#include <cmath>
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

// One run of the interpreter (the program's name first); what it writes
// (its page information comes on its error stream) goes to *out when
// given.
bool interpret(std::vector<std::string> args, std::string *out, bool *noInstance)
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
    if (out) {
        const auto toText = [](void *handle, const char *text, int length) {
            static_cast<std::string *>(handle)->append(text, std::size_t(std::max(length, 0)));
            return length;
        };
        gsapi_set_stdio_with_handle(gs, nullptr, toText, toText, out);
    }
    gsapi_set_arg_encoding(gs, GS_ARG_ENCODING_UTF8);
    const int code = gsapi_init_with_args(gs, int(argv.size()), argv.data());
    const int exitCode = gsapi_exit(gs);
    gsapi_delete_instance(gs);
    return (code == 0 || code == gs_error_Quit) && exitCode == 0;
}

// The number after `key` in text, from `from` on; false where none.
bool numberAfter(const std::string &text, const std::string &key, std::size_t from, double *value)
{
    const std::size_t at = text.find(key, from);
    if (at == std::string::npos)
        return false;
    const char *start = text.c_str() + at + key.size();
    char *end = nullptr;
    *value = std::strtod(start, &end);
    return end != start && std::isfinite(*value);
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

bool PdfToTiff::pageSizeOf(const std::string &info, double *widthPt, double *heightPt)
{
    // "Page 1 UserUnit: 10.0  MediaBox: [0 0 1000 500] ... Rotate = 90"
    const std::size_t page = info.find("Page 1 ");
    if (page == std::string::npos)
        return false;
    const std::size_t end = info.find('\n', page);
    const std::string line = info.substr(page, end == std::string::npos ? std::string::npos : end - page);
    const std::size_t box = line.find("MediaBox: [");
    if (box == std::string::npos)
        return false;
    std::istringstream corners(line.substr(box + 11));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!(corners >> x0 >> y0 >> x1 >> y1))
        return false;
    double unit = 1, rotate = 0;
    if (!numberAfter(line, "UserUnit:", 0, &unit) || !(unit > 0))
        unit = 1;
    numberAfter(line, "Rotate =", 0, &rotate);
    const double w = std::fabs(x1 - x0) * unit, h = std::fabs(y1 - y0) * unit;
    const bool turned = std::fmod(std::fabs(rotate), 180.0) == 90.0;
    *widthPt = turned ? h : w;
    *heightPt = turned ? w : h;
    return std::isfinite(*widthPt) && std::isfinite(*heightPt) && *widthPt > 0 && *heightPt > 0;
}

bool PdfToTiff::pageSize(const std::string &pdfPath, double *widthPt, double *heightPt)
{
    std::string info;
    bool noInstance = false;
    interpret({"TrelvoRip", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNODISPLAY", "-dPDFINFO", "-dFirstPage=1",
               "-dLastPage=1", "-f", pdfPath},
              &info, &noInstance);
    return pageSizeOf(info, widthPt, heightPt);
}

PdfToTiff::Result PdfToTiff::run(const std::string &pdfPath, const std::string &tiffPath, const Options &options,
                                 std::string *why)
{
    std::FILE *f = std::fopen(pdfPath.c_str(), "rb");
    if (!f)
        return Result::NoInput;
    std::fclose(f);
    std::vector<std::string> args = arguments(pdfPath, tiffPath, options.resolution, options.lzw);
    if (options.maxBytes > 0) {
        double w = 0, h = 0;
        if (!pageSize(pdfPath, &w, &h))
            return Result::Failed;
        // As the interpreter sizes its raster.
        const double across = std::floor(w / 72.0 * options.resolution + 0.5);
        const double down = std::floor(h / 72.0 * options.resolution + 0.5);
        const double bytes = across * down * 4;
        if (!(bytes <= double(options.maxBytes))) {
            if (why) {
                std::ostringstream text;
                text << "PDF page of " << w << " x " << h << " points: at " << options.resolution << " dpi its raster of "
                     << std::uint64_t(across) << " x " << std::uint64_t(down) << " pixels takes "
                     << std::uint64_t(bytes) << " bytes, more than the " << options.maxBytes << " bytes it may take";
                *why = text.str();
            }
            return Result::TooLarge;
        }
        // The raster is held to the page as it was told, whatever the file
        // holds by the time it is drawn.
        args.insert(args.begin() + 4, {"-dFIXEDMEDIA", "-dDEVICEWIDTHPOINTS=" + std::to_string(w),
                                       "-dDEVICEHEIGHTPOINTS=" + std::to_string(h)});
    }
    args.insert(args.begin(), "TrelvoRip"); // read as the program's name
    bool noInstance = false;
    if (interpret(args, nullptr, &noInstance))
        return Result::Ok;
    return noInstance ? Result::NoInstance : Result::Failed;
}

bool PdfToTiff::convert(const std::string &pdfPath, const std::string &tiffPath, int resolution)
{
    Options options;
    options.resolution = resolution;
    const Result r = run(pdfPath, tiffPath, options);
    if (r == Result::NoInput) {
        std::printf("file not exit!\n");
        std::fflush(stdout);
    }
    return r == Result::Ok;
}
