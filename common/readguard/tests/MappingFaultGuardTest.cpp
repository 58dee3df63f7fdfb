// The guard of a mapped file's pages: a fault in a guarded mapping of a file
// cut short reads zeros and is told; any other SIGBUS still reaches the
// handler installed before (the program's crash filter), in either form.
#include "MappingFaultGuard.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kFileBytes = std::size_t(4) << 20;

// A file of kFileBytes bytes of 0x5a, mapped whole.
struct MappedBytes
{
    explicit MappedBytes(const std::string &path)
    {
        if (!trelvo::test::writeFile(path, std::string(kFileBytes, '\x5a')))
            return;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        void *at = ::mmap(nullptr, kFileBytes, PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        if (at != MAP_FAILED)
            base = static_cast<const unsigned char *>(at);
    }
    ~MappedBytes()
    {
        if (base)
            ::munmap(const_cast<unsigned char *>(base), kFileBytes);
    }
    const unsigned char *base = nullptr;
};

// As `truncate -s` cuts a file.
bool cutShort(const std::string &path, std::size_t size)
{
    return ::truncate(path.c_str(), off_t(size)) == 0;
}

void onCrash(int)
{
    const char text[] = "crash filter\n";
    if (::write(2, text, sizeof text - 1) < 0) {
        // ending anyway
    }
    std::_Exit(3);
}

// Where the fault the SA_SIGINFO filter is to be told of lies.
const volatile unsigned char *g_expectedFault = nullptr;

void onCrashWithInfo(int sig, siginfo_t *info, void *context)
{
    const bool told = sig == SIGBUS && info && info->si_signo == SIGBUS && info->si_code == BUS_ADRERR
                      && info->si_addr == g_expectedFault && context;
    const char text[] = "crash filter told where\n";
    if (told && ::write(2, text, sizeof text - 1) < 0) {
        // ending anyway
    }
    std::_Exit(told ? 3 : 4);
}

} // namespace

TEST(MappingFaultGuard, AFaultInTheRangeReadsZerosAndIsTold)
{
    trelvo::test::TempDir dir("faultguard");
    const std::string path = dir.file("cut.bin");
    MappedBytes mapped(path);
    ASSERT_TRUE(mapped.base);
    MappingFaultGuard guard;
    ASSERT_TRUE(guard.guard(mapped.base, kFileBytes));
    EXPECT_EQ(mapped.base[kFileBytes - 1], 0x5a);
    EXPECT_FALSE(guard.faulted());
    ASSERT_TRUE(cutShort(path, kFileBytes / 4));
    // What the file still holds reads as before; the rest as zeros.
    EXPECT_EQ(mapped.base[0], 0x5a);
    EXPECT_EQ(mapped.base[kFileBytes / 2], 0);
    EXPECT_EQ(mapped.base[kFileBytes - 1], 0);
    EXPECT_TRUE(guard.faulted());
    guard.release();
    EXPECT_TRUE(guard.faulted());
}

// A fault outside every guarded range goes on to the handler there was
// before: one installed in the plain form, or one that takes the fault's
// siginfo (as the crash filter does), which is then told where it was.
TEST(MappingFaultGuard, AFaultElsewhereReachesTheHandlerInstalledBefore)
{
    trelvo::test::TempDir dir("faultguard");
    const std::string guardedPath = dir.file("guarded.bin");
    const std::string otherPath = dir.file("other.bin");
    const struct
    {
        const char *name;
        bool withInfo;
        const char *said;
    } filters[] = {
        {"sa_handler", false, "crash filter"},
        {"SA_SIGINFO", true, "crash filter told where"},
    };
    for (const auto &filter : filters) {
        SCOPED_TRACE(filter.name);
        EXPECT_EXIT(
            {
                struct sigaction before{};
                if (filter.withInfo) {
                    before.sa_sigaction = onCrashWithInfo;
                    before.sa_flags = SA_SIGINFO;
                } else {
                    before.sa_handler = onCrash;
                }
                sigemptyset(&before.sa_mask);
                ::sigaction(SIGBUS, &before, nullptr);
                MappedBytes guarded(guardedPath);
                MappedBytes other(otherPath);
                MappingFaultGuard guard;
                if (!guarded.base || !other.base || !guard.guard(guarded.base, kFileBytes)
                    || !cutShort(otherPath, 0))
                    std::_Exit(1);
                g_expectedFault = other.base + kFileBytes / 2;
                volatile unsigned char read = *g_expectedFault;
                (void)read;
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(3), filter.said);
    }
}
