#include "PdfToTiff.h"

#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>

#include <cstdio>
#include <mutex>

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

PdfToTiff::Result PdfToTiff::run(const std::string &pdfPath, const std::string &tiffPath, const Options &options)
{
    std::FILE *f = std::fopen(pdfPath.c_str(), "rb");
    if (!f)
        return Result::NoInput;
    std::fclose(f);
    std::vector<std::string> args = arguments(pdfPath, tiffPath, options.resolution, options.lzw);
    args.insert(args.begin(), "TrelvoRip"); // read as the program's name
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());

    static std::mutex gsLock;
    std::lock_guard<std::mutex> lock(gsLock);
    void *gs = nullptr;
    if (gsapi_new_instance(&gs, nullptr) < 0)
        return Result::NoInstance;
    gsapi_set_arg_encoding(gs, GS_ARG_ENCODING_UTF8);
    int code = gsapi_init_with_args(gs, int(argv.size()), argv.data());
    int exitCode = gsapi_exit(gs);
    gsapi_delete_instance(gs);
    return (code == 0 || code == gs_error_Quit) && exitCode == 0 ? Result::Ok : Result::Failed;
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
