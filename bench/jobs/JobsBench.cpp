// Streams a PRN file over loopback through TrelvoLink into RasterInbox (host
// callback that only counts bytes) and the same file with socat (1 MiB
// buffers) from the file to a TCP sink, each over several runs; then times
// 1,000 command round trips.
// Usage: bench_jobs [megabytes, default 2000] [runs, default 5]
#include "BenchStats.h"
#include "PrnFormat.h"
#include "RasterInbox.h"
#include "TrelvoLink.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Main writes one temporary file, starts the receiver inside this process and points the client at
// the ports the receiver reports. A timed link run ends when the byte count kept by the data
// callback reaches the raster size, so that counter alone ties the receiving side to the timing
// loop. The socat runs use the same file but separate processes. The command timings come last,
// over the link that is still open.
extern char **environ;

namespace {

using Clock = bench::Clock;
// Raised by the data callback, polled by the timed run and zeroed between runs.
std::atomic<uint64_t> g_bytes{0};

bool onStart(const void *) { return true; }
bool onData(const char *, unsigned, unsigned bytes)
{
    g_bytes += bytes;
    return true;
}
bool onContinue() { return true; }
bool onStop() { return true; }

double seconds(Clock::time_point from) { return bench::secondsSince(from); }

// Writes an own PRN file of about megabytes MB; returns its raster size.
uint64_t writePrn(const std::string &path, uint64_t megabytes)
{
    // A row is 4 x 4096 = 16,384 bytes, so 2000 MB gives 122,070 whole rows and a raster of
    // 1,999,994,880 bytes. The division rounds down, and a size of 0 gives a raster of 0, which
    // main takes as failure.
    const uint32_t planes = 4, bytesPerLine = 4096;
    const uint64_t rowBytes = uint64_t(planes) * bytesPerLine;
    const uint32_t rows = uint32_t(megabytes * 1000000 / rowBytes);
    // The width is in pixels: at 2 bits each, four fit in a byte, so 4096 bytes hold 16,384.
    prn::QMRX_PRN_IMAGE_INFO h = prn::makeQmrxHeader(720, 600, bytesPerLine * 4, rows, planes, 2);
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || !prn::writeQmrxHeader(f, h))
        return 0;
    std::vector<char> row(rowBytes);
    for (uint32_t r = 0; r < rows; ++r) {
        std::fill(row.begin(), row.end(), char(r));
        if (std::fwrite(row.data(), 1, row.size(), f) != row.size()) {
            std::fclose(f);
            return 0;
        }
    }
    std::fclose(f);
    return rowBytes * rows;
}

// Binding to port 0 makes the kernel pick an unused port, which getsockname reads back; closing
// the socket frees the number for the socat sink.
uint16_t freePort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

pid_t spawn(const std::vector<std::string> &args)
{
    // These pointers borrow from args, which must outlive the spawn call; the array has to end in
    // a null pointer.
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// The test for pid > 0 comes first because waitpid(-1) would wait for any child, not for a failed
// spawn.
bool waitExit(pid_t pid)
{
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Seconds for socat to copy the file into a socat sink on loopback; <0 on failure.
double socatSeconds(const std::string &path, const char *bufferBytes)
{
    const std::string port = std::to_string(freePort());
    pid_t sink = spawn({"socat", "-u", "-b", bufferBytes, "TCP-LISTEN:" + port + ",bind=127.0.0.1,reuseaddr",
                        "OPEN:/dev/null"});
    if (sink < 0)
        return -1;
    const auto start = Clock::now();
    // The sink may not be listening yet, so the source retries up to 100 times, 10 ms apart.
    pid_t source = spawn({"socat", "-u", "-b", bufferBytes, "OPEN:" + path,
                          "TCP:127.0.0.1:" + port + ",retry=100,interval=0.01"});
    // The source is waited for first: its end closes the connection, which lets the sink finish.
    const bool ok = waitExit(source) && waitExit(sink);
    return ok ? seconds(start) : -1;
}

} // namespace

int main(int argc, char **argv)
{
    const uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2000;
    const char *tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string path = std::string(tmp) + "/bench_jobs_" + std::to_string(getpid()) + ".prn";
    std::printf("writing %llu MB PRN file %s\n", (unsigned long long)megabytes, path.c_str());
    const uint64_t raster = writePrn(path, megabytes);
    if (raster == 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    const double fileMB = double(raster + 64) / 1e6;

    RR_SetPrintStartFun(onStart);
    RR_SetPrintDataFun(onData);
    RR_SetPrintContinueFun(onContinue);
    RR_SetPrintStopFun(onStop);
    RR_SetBindAddress("127.0.0.1");
    // With 0 no port is fixed here; the client is given the ports asked back after the start.
    RR_SetTcpPort(0);
    RR_SetUdpPort(0);
    if (!RR_Start()) {
        std::fprintf(stderr, "receiver did not start\n");
        return 1;
    }
    tiSetBroadcastAddress("127.0.0.1");
    tiSetPorts(RR_GetUdpPort(), RR_GetTcpPort());
    if (!tiInit()) {
        std::fprintf(stderr, "client found no server\n");
        return 1;
    }

    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::printf("%s\n", bench::load().c_str());
    const bench::Timing link = bench::timeRuns(
        runs,
        [&] {
            if (!tiPrint(path.c_str()))
                return false;
            // Polling every 200 microseconds can add about that much to a run, and the limit turns
            // a stalled transfer into a failed run instead of a hang.
            const auto limit = Clock::now() + std::chrono::minutes(5);
            while (g_bytes < raster && Clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            return g_bytes >= raster;
        },
        [&] {
            // The previous job is over before the next starts.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // Zeroed after the pause, so that late bytes of the previous job do not count towards
            // the next.
            g_bytes = 0;
        });
    // socat's default 8 KB buffer would flatter the ratio: 1 MiB only.
    const bench::Timing socat = bench::timeRuns(runs, [&] { return socatSeconds(path, "1048576") >= 0; });
    bench::printHeader();
    bench::printRow("socat file -> TCP sink (-b 1048576)", socat, nullptr, {},
                    std::to_string(int(fileMB / socat.median())) + " MB/s");
    bench::printRow("TrelvoLink -> RasterInbox", link, &socat, "socat",
                    std::to_string(int(fileMB / link.median())) + " MB/s (" + std::to_string(fileMB) + " MB)");
    std::printf("%s\n", bench::load().c_str());

    std::vector<double> rtt;
    for (int i = 0; i < 1000; ++i) {
        const auto t = Clock::now();
        if (!tiContinue()) {
            std::fprintf(stderr, "command %d failed\n", i);
            return 1;
        }
        rtt.push_back(seconds(t) * 1e6);
    }
    // Once sorted, index 500 is the upper of the two middle values, and index 989 is the 990th of
    // 1000, with ten after it.
    std::sort(rtt.begin(), rtt.end());
    std::printf("command round trip over 1000 \"Continue\": median %.0f us, 99th percentile %.0f us\n", rtt[500],
                rtt[989]);

    tiUninit();
    RR_Stop();
    std::remove(path.c_str());
    return 0;
}
