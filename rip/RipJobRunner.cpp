/*
 * Runs RIP jobs for a polling host, one at a time, each on a detached thread. start() claims
 * m_busy, copies the paths and parameters into members and launches runJob(), which turns a PDF
 * into a temporary TIFF where needed, hands the paths to the engine and ends in finish(). While
 * m_busy is set, m_paths and m_param belong to the job thread; the host reads only the flags, the
 * two atomics and the engine's progress. Every way out of runJob() has to reach finish(), or the
 * runner stays busy and its destructor waits forever.
 */
#include "RipJobRunner.h"

#include "PdfToTiff.h"
#include "RipText.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {
void say(const char *text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}
} // namespace

RipJobRunner::RipJobRunner(const std::string &ripFolder)
{
    struct Kept
    {
        const char *file;
        uint32_t flag;
        const char *message;
    };
    const Kept kept[] = {{"libtiff.so", kNoLibtiff, "libtiff.dll load error!"},
                         {"libquill.so", kNoQuill, "libquill.dll load error!"},
                         {"opencv_world420.so", kNoOpenCv, "opencv_world420.dll load error!"}};
    for (const Kept &k : kept) {
        // Kept loaded for the engine for the life of the process.
        if (!dlopen((ripFolder + "/" + k.file).c_str(), RTLD_NOW | RTLD_GLOBAL)) {
            // The bits add up: without libtiff and OpenCV the code is 0x101, and since the engine
            // is then not tried, 0x1000 joins it below to give 0x1101.
            m_flags |= k.flag;
            say(k.message);
        }
    }
    if (m_flags == 0) {
        void *lib = dlopen((ripFolder + "/Rip.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (lib) {
            auto create = reinterpret_cast<RipCreateHandleFn>(dlsym(lib, "CreateHandle"));
            auto release = reinterpret_cast<RipFreeHandleFn>(dlsym(lib, "FreeHandle"));
            if (create && release) {
                // The library handle is left open from here on, because the engine's code and
                // FreeHandle live in it.
                m_engine = create();
                m_freeEngine = release;
            } else
                dlclose(lib);
        }
    }
    if (!m_engine) {
        m_flags |= kNoEngine;
        say("Rip.dll load error!");
    } else {
        m_engine->Init();
    }
}

// m_freeEngine stays null here, which is how the destructor knows to leave the caller's engine
// alone. Init is not called on it.
RipJobRunner::RipJobRunner(IImageRipApi *engine) : m_engine(engine)
{
    if (!m_engine)
        m_flags = kNoEngine;
}

RipJobRunner::~RipJobRunner()
{
    // The job thread is detached and uses this object until it finishes.
    while (busy())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (m_engine && m_freeEngine)
        m_freeEngine(m_engine);
}

bool RipJobRunner::isPdfPath(const std::string &path)
{
    std::size_t dot = path.rfind('.');
    std::size_t sep = path.find_last_of("/\\");
    // In "/jobs.pdf/scan" the last dot (5) stands before the last separator (9), so it belongs to
    // a folder and the file has no extension.
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return false;
    return path.compare(dot, std::string::npos, ".pdf") == 0;
}

double RipJobRunner::progress()
{
    if (m_flags != 0)
        return -1.0;
    // Idle reads as 100 before the first job and after a failed one too; only resultCode() tells
    // how a job ended.
    if (!busy())
        return 100.0;
    int state = 0, total = 0, done = 0;
    m_engine->GetProgress(&state, &total, &done);
    // Also keeps the division below from a zero total. With 3 of 8 done the result is 37.5.
    if (total == 0)
        return 0.0;
    if (done == total && total > 0)
        return 100.0;
    double p = double(done) / double(total) * 100.0;
    return p < 0.0 ? 0.0 : p;
}

bool RipJobRunner::start(const char16_t paths[4][kRipPathChars], const __STRUCT_RIP_PARAM *params)
{
    if (m_flags != 0 || !paths || !params)
        return false;
    // Claims the runner before anything else, so that two starts racing
    // cannot both pass.
    bool expected = false;
    if (!m_busy.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
        return false;
    int state = 0, total = 0, done = 0;
    m_engine->GetProgress(&state, &total, &done);
    // The engine can be at work although this runner is free. The claim must then be given back,
    // or no later start could pass.
    if (!ripEngineIdle(state, total, done)) {
        m_busy.store(false, std::memory_order_release);
        return false;
    }
    m_engine->Reset();
    std::memset(&m_paths, 0, sizeof m_paths);
    std::memcpy(m_paths.strImagePath, paths[0], sizeof m_paths.strImagePath);
    std::memcpy(m_paths.strPrnPath, paths[1], sizeof m_paths.strPrnPath);
    std::memcpy(m_paths.strIccPath, paths[2], sizeof m_paths.strIccPath);
    std::memcpy(m_paths.strCurvePath, paths[3], sizeof m_paths.strCurvePath);
    m_param = *params;
    // Set before the thread exists: a quick job could otherwise store its result first and have it
    // overwritten by kRunning. The old code is kept for the case that no thread can be made.
    int previous = m_result.exchange(kRunning, std::memory_order_acq_rel);
    try {
        std::thread(&RipJobRunner::runJob, this).detach();
    } catch (const std::exception &) {
        m_result.store(previous, std::memory_order_release);
        m_busy.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

void RipJobRunner::finish(int result)
{
    // The result goes in before the flag drops, so a host that sees busy() false reads the final
    // code and not kRunning.
    m_result.store(result, std::memory_order_release);
    m_busy.store(false, std::memory_order_release); // last touch of this object
}

std::string RipJobRunner::makeTempTiff()
{
    std::string folder = m_tempFolder;
    if (folder.empty()) {
        const char *t = std::getenv("TMPDIR");
        folder = t && *t ? t : "/tmp";
    }
    std::string name = folder + "/trelvorip-XXXXXX.tif";
    // The 4 is the length of ".tif", which stays behind the six replaced letters. The call also
    // creates the file, so the name is taken at once and has to be removed on every path.
    int fd = mkstemps(name.data(), 4);
    if (fd < 0)
        return {};
    ::close(fd);
    return name;
}

void RipJobRunner::runJob()
{
    say("Riping");
    const std::string image = ripcore::utf16ToUtf8(m_paths.strImagePath, kRipPathChars);
    std::string tiff;
    if (isPdfPath(image)) {
        // A unique temporary file: no file of the user's is ever overwritten.
        tiff = makeTempTiff();
        bool converted = false;
        std::string why;
        try {
            // The page becomes the engine's ink picture, 4 bytes a pixel as
            // its raster: reserved from the process's memory room while it is
            // drawn, never one the room or the disk cannot hold.
            PdfToTiff::Options options;
            // At the default 800 dpi a page of 595 x 842 points gives 6611 x 9356 pixels, so
            // 247,410,064 bytes are reserved.
            options.reserve = true;
            const PdfToTiff::Result r = tiff.empty() ? PdfToTiff::Result::Failed
                                                     : PdfToTiff::run(image, tiff, options, &why);
            if (r == PdfToTiff::Result::NoInput)
                say("file not exit!");
            // From here the engine reads the TIFF in place of the PDF.
            converted = r == PdfToTiff::Result::Ok
                        && ripcore::utf8ToUtf16Field(tiff, m_paths.strImagePath, kRipPathChars);
        } catch (const std::exception &) {
            converted = false;
        }
        if (!converted) {
            if (!tiff.empty())
                ::unlink(tiff.c_str());
            if (!why.empty())
                say(why.c_str());
            say("Conversion failed!");
            finish(kConversionFailed);
            return;
        }
    }
    bool ok = false;
    // An exception leaving a thread's function would end the whole process, so it becomes a failed
    // job.
    try {
        ok = m_engine->Rip(&m_paths, &m_param);
    } catch (...) {
        ok = false;
    }
    // The name is empty unless a PDF was converted, so the user's own image is never removed. A
    // failed removal does not change the job's result.
    if (!tiff.empty()) {
        if (std::remove(tiff.c_str()) == 0) {
            say("remove suceess!");
        } else {
            std::fprintf(stderr, "remove error!\n");
            std::fflush(stderr);
        }
    }
    if (!ok)
        say("Rip failed!");
    finish(ok ? kSucceeded : kRipFailed);
}
