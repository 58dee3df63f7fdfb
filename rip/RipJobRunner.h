#pragma once
#include "RipEngineApi.h"

#include <atomic>
#include <cstdint>
#include <string>

// The RIP job runner: keeps the RIP folder's libraries loaded, makes one
// engine object and runs one job at a time on a detached thread; the host
// polls the load state, the progress and the result.
class RipJobRunner
{
public:
    enum LoadFlag : uint32_t {
        kNoLibtiff = 0x1,
        kNoQuill = 0x10,
        kNoOpenCv = 0x100,
        kNoEngine = 0x1000,
    };
    enum ResultCode : int { kRunning = 1, kSucceeded = 0, kConversionFailed = -1, kRipFailed = -2 };

    // Loads the libraries of ripFolder (absolute) and the engine.
    explicit RipJobRunner(const std::string &ripFolder);
    // Uses an engine the caller owns (no libraries loaded).
    explicit RipJobRunner(IImageRipApi *engine);
    // Waits for a running job, then frees an engine it made itself.
    ~RipJobRunner();
    RipJobRunner(const RipJobRunner &) = delete;
    RipJobRunner &operator=(const RipJobRunner &) = delete;

    uint32_t stateCode() const { return m_flags; }
    int resultCode() const { return m_result.load(std::memory_order_acquire); }
    bool busy() const { return m_busy.load(std::memory_order_acquire); }
    double progress();
    bool start(const char16_t paths[4][kRipPathChars], const __STRUCT_RIP_PARAM *params);

    // Folder for the temporary TIFF of a PDF (default: the system's).
    void setTempFolder(const std::string &folder) { m_tempFolder = folder; }

    // "doc.pdf" converts; "doc.PDF" or a dot in a folder name does not.
    static bool isPdfPath(const std::string &utf8Path);

private:
    void runJob();
    void finish(int result);
    std::string makeTempTiff();

    uint32_t m_flags = 0;
    IImageRipApi *m_engine = nullptr;
    // Set when the engine came from the RIP folder's CreateHandle.
    RipFreeHandleFn m_freeEngine = nullptr;
    __STRUCT_RIP_PATH_INFO m_paths{};
    __STRUCT_RIP_PARAM m_param = defaultRipParam();
    std::atomic<bool> m_busy{false};
    std::atomic<int> m_result{kSucceeded};
    std::string m_tempFolder;
};
