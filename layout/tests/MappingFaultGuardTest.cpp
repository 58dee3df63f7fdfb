// The guard of a mapped file's pages: a fault in a guarded mapping of a file
// cut short reads zeros and is told; any other SIGBUS still reaches the
// handler installed before (the program's crash filter).
#include "MappingFaultGuard.h"
#include "ReadChange.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr qint64 kFileBytes = qint64(4) << 20;

// A file of kFileBytes bytes of 0x5a, mapped whole.
struct MappedBytes
{
    explicit MappedBytes(const QString &path) : file(path)
    {
        if (trelvo::test::writeFile(path.toStdString(), std::string(std::size_t(kFileBytes), '\x5a'))
            && file.open(QIODevice::ReadOnly))
            base = file.map(0, kFileBytes);
    }
    QFile file;
    uchar *base = nullptr;
};

void onCrash(int)
{
    const char text[] = "crash filter\n";
    if (::write(2, text, sizeof text - 1) < 0) {
        // ending anyway
    }
    std::_Exit(3);
}

} // namespace

TEST(MappingFaultGuard, AFaultInTheRangeReadsZerosAndIsTold)
{
    trelvo::test::TempDir dir("faultguard");
    const QString path = QString::fromStdString(dir.file("cut.bin"));
    MappedBytes mapped(path);
    ASSERT_TRUE(mapped.base);
    MappingFaultGuard guard;
    ASSERT_TRUE(guard.guard(mapped.base, std::size_t(kFileBytes)));
    EXPECT_EQ(mapped.base[kFileBytes - 1], 0x5a);
    EXPECT_FALSE(guard.faulted());
    ASSERT_TRUE(ReadChange::cutShort(path, kFileBytes / 4));
    // What the file still holds reads as before; the rest as zeros.
    EXPECT_EQ(mapped.base[0], 0x5a);
    EXPECT_EQ(mapped.base[kFileBytes / 2], 0);
    EXPECT_EQ(mapped.base[kFileBytes - 1], 0);
    EXPECT_TRUE(guard.faulted());
    guard.release();
    EXPECT_TRUE(guard.faulted());
    EXPECT_TRUE(mapped.file.unmap(mapped.base));
}

TEST(MappingFaultGuard, AFaultElsewhereReachesTheHandlerInstalledBefore)
{
    trelvo::test::TempDir dir("faultguard");
    const QString guardedPath = QString::fromStdString(dir.file("guarded.bin"));
    const QString otherPath = QString::fromStdString(dir.file("other.bin"));
    EXPECT_EXIT(
        {
            struct sigaction filter{};
            filter.sa_handler = onCrash;
            sigemptyset(&filter.sa_mask);
            ::sigaction(SIGBUS, &filter, nullptr);
            MappedBytes guarded(guardedPath);
            MappedBytes other(otherPath);
            MappingFaultGuard guard;
            if (!guarded.base || !other.base || !guard.guard(guarded.base, std::size_t(kFileBytes))
                || !ReadChange::cutShort(otherPath, 0))
                std::_Exit(1);
            volatile uchar read = other.base[kFileBytes / 2];
            (void)read;
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(3), "crash filter");
}
