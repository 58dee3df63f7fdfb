// ripstack_bench [--size N] [--white WxH] [--dir FOLDER] [--runs R] [--bin PROGRAMDIR]
//                [--skip-magick] [--skip-white] [--skip-rip]
//
// 1. Rips an N x N RGB PNG (default 10000) to a 4-channel 2-bit PRN with the
//    stand-in engine (ordered and error-diffusion screens), and converts the
//    same image with ImageMagick:
//      convert in.png -colorspace CMYK -separate -dither FloydSteinberg -monochrome out-%d.pbm
//    each over R runs (default 5), printing minimum, median and the ratio.
// 2. Adds two white layers (one grown by 3, one shrunk by 2) to a W x H CMYK
//    TIFF (default 20000 x 30000) through WhiteLayer and PixelSource, over R
//    runs: rows per second. Peer: ImageMagick's morphology on the same plane
//    (the first layer's, as a PGM), eroded and dilated by the same radii
//    (the layers' own 3 x 3 cross, repeated, is a diamond of that radius):
//      convert plane.pgm ( +clone -morphology Erode Diamond:3 -write grown.pgm
//              +delete ) -morphology Dilate Diamond:2 shrunk.pgm
//    taking turns with ours.
// The engine is loaded from the RIP folder of the program folder (the build's
// bin/ unless --bin names another).
#include "BenchStats.h"
#include "CommandRunner.h"
#include "ImageReader.h"
#include "ModulePaths.h"
#include "PrnFormat.h"
#include "RipEngineApi.h"
#include "RipStackCommon.h"
#include "RipText.h"
#include "TiffWriter.h"
#include "WhiteLayerApi.h"

#include <opencv2/imgcodecs.hpp>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Clock;
using bench::secondsSince;

int runProgram(const std::vector<std::string> &argv)
{
    return ProcessRunner().run(argv);
}

bool makeCmykTiff(const std::string &path, int w, int h)
{
    ripcore::ImageInfo info;
    info.width = w;
    info.height = h;
    info.channels = 4;
    info.model = ripcore::ColorModel::Cmyk;
    ripcore::TiffWriter writer;
    if (!writer.open(path, info))
        return false;
    std::vector<uint8_t> row(info.rowBytes());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t *p = &row[std::size_t(x) * 4];
            const bool inked = ((x / 500) + (y / 500)) % 3 != 0;
            p[0] = inked ? uint8_t(x) : 0;
            p[1] = inked ? uint8_t(y) : 0;
            p[2] = 0;
            p[3] = inked ? 40 : 0;
        }
        if (!writer.writeRows(row.data(), 1, row.size()))
            return false;
    }
    return writer.finish();
}

// The white layers' indents: the first grows, the second shrinks.
constexpr int kGrowBy = 3;
constexpr int kShrinkBy = 2;

// The first layer's plane of the picture makeCmykTiff draws: 0 (white ink)
// where there is ink, 255 elsewhere; a binary PGM.
bool makePlanePgm(const std::string &path, int w, int h)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fprintf(f, "P5\n%d %d\n255\n", w, h) > 0;
    std::vector<uint8_t> row(static_cast<std::size_t>(w));
    for (int y = 0; ok && y < h; ++y) {
        for (int x = 0; x < w; ++x)
            row[std::size_t(x)] = ((x / 500) + (y / 500)) % 3 != 0 ? 0 : 255;
        ok = std::fwrite(row.data(), 1, row.size(), f) == row.size();
    }
    return std::fclose(f) == 0 && ok;
}

bool ripOnce(IImageRipApi *engine, const std::string &image, int side, const std::string &prnPath, int screen)
{
    __STRUCT_RIP_PATH_INFO paths{};
    ripcore::utf8ToUtf16Field(image, paths.strImagePath, kRipPathChars);
    ripcore::utf8ToUtf16Field(prnPath, paths.strPrnPath, kRipPathChars);
    __STRUCT_RIP_PARAM p = defaultRipParam();
    p.nBit = 2;
    // One pixel a dot, as the peer converts it: the picture states no
    // density, so its size is given.
    p.fLenX = float(side * 25.4 / p.nDpiX);
    p.fLenY = float(side * 25.4 / p.nDpiY);
    p.ripEngine = screen;
    engine->Reset();
    return engine->Rip(&paths, &p);
}

} // namespace

int main(int argc, char **argv)
{
    int size = 10000, whiteW = 20000, whiteH = 30000;
    std::string dir = "/tmp/ripstack-bench";
    std::string programDir = TRELVO_PROGRAM_DIR;
    int runs = 5;
    bool magick = true, white = true, rip = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 1 < argc)
            size = std::atoi(argv[++i]);
        else if (a == "--white" && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &whiteW, &whiteH);
        else if (a == "--dir" && i + 1 < argc)
            dir = argv[++i];
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--bin" && i + 1 < argc)
            programDir = argv[++i];
        else if (a == "--skip-magick")
            magick = false;
        else if (a == "--skip-white")
            white = false;
        else if (a == "--skip-rip")
            rip = false;
        else {
            std::fprintf(stderr,
                         "usage: %s [--size N] [--white WxH] [--dir FOLDER] [--runs R] [--bin PROGRAMDIR] "
                         "[--skip-magick] [--skip-white] [--skip-rip]\n",
                         argv[0]);
            return 2;
        }
    }
    runProgram({"mkdir", "-p", dir});
    const std::string ripFolder = trelvo::paths::join(programDir, "RIP");

    // 1. RIP against ImageMagick.
    if (rip) {
        const std::string png = dir + "/in.png";
        std::printf("making %d x %d RGB PNG...\n", size, size);
        if (!ripbench::makeRgbPng(png, size)) {
            std::fprintf(stderr, "cannot write %s\n", png.c_str());
            return 1;
        }
        void *lib = dlopen((ripFolder + "/Rip.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        auto create = lib ? reinterpret_cast<RipCreateHandleFn>(dlsym(lib, "CreateHandle")) : nullptr;
        auto release = lib ? reinterpret_cast<RipFreeHandleFn>(dlsym(lib, "FreeHandle")) : nullptr;
        if (!create || !release) {
            std::fprintf(stderr, "cannot load %s/Rip.so\n", ripFolder.c_str());
            return 1;
        }
        IImageRipApi *engine = create();
        engine->Init();
        std::printf("%d x %d RGB -> KCMY 2-bit PRN, %u cores; %s\n", size, size, std::thread::hardware_concurrency(),
                    bench::load().c_str());
        const bench::Timing ordered =
            bench::timeRuns(runs, [&] { return ripOnce(engine, png, size, dir + "/out.prn", 0); });
        const bench::Timing diffused =
            bench::timeRuns(runs, [&] { return ripOnce(engine, png, size, dir + "/out-fs.prn", 1); });
        engine->Release();
        release(engine);
        bench::Timing im;
        if (magick) {
            bench::liftMagickLimits(dir);
            im = bench::timeRuns(runs, [&] {
                return runProgram({"convert", png, "-colorspace", "CMYK", "-separate", "-dither", "FloydSteinberg",
                                   "-monochrome", dir + "/magick-%d.pbm"}) == 0;
            });
        }
        bench::printHeader();
        if (magick)
            bench::printRow("ImageMagick convert (CMYK, separate, FS dither)", im);
        bench::printRow("stand-in RIP, ordered screen", ordered, magick ? &im : nullptr, "ImageMagick",
                        "target <= 2 s, ratio <= 1/15");
        bench::printRow("stand-in RIP, error diffusion", diffused, magick ? &im : nullptr, "ImageMagick",
                        "target <= 4 s, ratio <= 1/15");
        std::printf("%s\n", bench::load().c_str());
    }

    // 2. White layers, against ImageMagick's morphology of the same plane.
    if (white) {
        const std::string tif = dir + "/cmyk.tif", out = dir + "/white.tif", plane = dir + "/plane.pgm";
        std::printf("making %d x %d CMYK TIFF...\n", whiteW, whiteH);
        if (!makeCmykTiff(tif, whiteW, whiteH) || (magick && !makePlanePgm(plane, whiteW, whiteH))) {
            std::fprintf(stderr, "cannot write %s\n", tif.c_str());
            return 1;
        }
        void *wl = dlopen((ripFolder + "/WhiteLayer.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        auto wlCreate = wl ? reinterpret_cast<IWhiteLayerApi *(*)()>(dlsym(wl, "CreateHandle")) : nullptr;
        auto wlFree = wl ? reinterpret_cast<void (*)(IWhiteLayerApi *)>(dlsym(wl, "FreeHandle")) : nullptr;
        if (!wlCreate || !wlFree) {
            std::fprintf(stderr, "cannot load %s/WhiteLayer.so\n", ripFolder.c_str());
            return 1;
        }
        const int32_t types[2] = {3, 5};
        const int32_t indents[2] = {kGrowBy, -kShrinkBy};
        const float densities[2] = {100, 80};
        WhiteLayerParam param{};
        ripcore::utf8ToUtf16Field(tif, param.sourcePath, 260);
        ripcore::utf8ToUtf16Field(out, param.resultPath, 260);
        param.layerCount = 2;
        param.types = types;
        param.indents = indents;
        param.densities = densities;
        const auto ours = [&] {
            IWhiteLayerApi *w = wlCreate();
            const bool ok = w->Init(&param) && w->Run();
            wlFree(w);
            return ok;
        };
        const auto theirs = [&] {
            const std::string grow = "Diamond:" + std::to_string(kGrowBy), shrink = "Diamond:" + std::to_string(kShrinkBy);
            return runProgram({"convert", plane, "(", "+clone", "-morphology", "Erode", grow, "-write",
                               dir + "/grown.pgm", "+delete", ")", "-morphology", "Dilate", shrink,
                               dir + "/shrunk.pgm"}) == 0;
        };
        if (magick)
            bench::liftMagickLimits(dir);
        std::printf("white layers (2 layers, grow %d, shrink %d) on %d x %d CMYK, %u cores; %s\n", kGrowBy, kShrinkBy,
                    whiteW, whiteH, std::thread::hardware_concurrency(), bench::load().c_str());
        // Each run writes new files, as a job does: a file replaced costs
        // the filesystem the old one's pages, which neither side should pay.
        const auto fresh = [&] {
            for (const std::string &f : {out, dir + "/grown.pgm", dir + "/shrunk.pgm"})
                ::unlink(f.c_str());
            ::sync();
        };
        const std::vector<bench::Timing> t =
            magick ? bench::timeInTurns(runs, {ours, theirs}, fresh) : bench::timeInTurns(runs, {ours}, fresh);
        bench::printHeader();
        if (magick)
            bench::printRow("ImageMagick morphology (erode 3, dilate 2)", t[1]);
        char rows[64];
        std::snprintf(rows, sizeof rows, "%.0f rows/s", t[0].median() > 0 ? whiteH / t[0].median() : 0.0);
        bench::printRow("white layers through PixelSource", t[0], magick ? &t[1] : nullptr, "ImageMagick",
                        std::string(rows) + (magick ? ", target <= 0.25" : ""));
        std::printf("%s\n", bench::load().c_str());
        if (t[0].failed)
            return 1;
    }
    return 0;
}
