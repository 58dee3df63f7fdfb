// The 32-bit build of TrelvoLink, run in a 32-bit program, against the 64-bit
// receiver over loopback.
#include "ChildProcess.h"
#include "InboxHost.h"
#include "JobTestNet.h"
#include "RasterInbox.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace jobtest;

namespace {

// The ELF class byte of a binary: 1 for 32-bit, 2 for 64-bit.
int elfClass(const std::string &path)
{
    // Five bytes are enough: four of magic, then the class byte.
    const std::string head = trelvo::test::readFile(path).substr(0, 5);
    // The literal is split after \x7f because the E would otherwise be read as one more hex digit.
    // A short file or one without the magic gives 0, which matches neither class.
    return head.size() == 5 && head.compare(0, 4, "\x7f" "ELF") == 0 ? head[4] : 0;
}

TEST(TrelvoLink32, StreamsAPrintFileIntoTheReceiver)
{
    EXPECT_EQ(elfClass(TRELVO_LINK32_LIBRARY), 1) << "the library is 32-bit code";
    EXPECT_EQ(elfClass(TRELVO_LINK32_PROGRAM), 1);

    InboxHost host;
    attachHost(&host);
    RipLimits limits{};
    RR_SetLimits(&limits);
    ASSERT_TRUE(RR_Start());
    host.progress = 45.25;
    trelvo::test::TempDir dir{"link32"};
    // Each row is 3000 bytes, in step with the 3 and 1000 given to the header, so 40 rows should
    // yield 40 indices.
    const std::string rows = rasterRows(40, 3000);
    const std::string path = dir.file("job.prn");
    ASSERT_TRUE(trelvo::test::writeFile(path, qmrxHeader(40, 3, 1000) + rows));

    trelvo::test::ChildProcess child(trelvo::test::ChildProcess::as32Bit(
        {TRELVO_LINK32_PROGRAM, std::to_string(RR_GetUdpPort()), std::to_string(RR_GetTcpPort()), path}));
    ASSERT_TRUE(child.started()) << "32-bit programs need a kernel that runs them, or qemu-i386 (qemu-user)";
    EXPECT_TRUE(host.events.waitFor([&] { return host.indices.size() == 40; }, 10000));
    child.closeInput();
    std::string output;
    EXPECT_EQ(child.finish(&output), 0) << output;
    EXPECT_EQ(output, "init 1\nxleft 1\nprogress 45.25\nprint 1\nuninit 0\n");
    {
        // The receiver is still running here, so its records are read under the events mutex.
        std::lock_guard<std::mutex> lock(host.events.mutex());
        EXPECT_EQ(host.header, qmrxHeader(40, 3, 1000));
        EXPECT_EQ(host.rowBytes, rows);
        EXPECT_EQ(host.stops, 0);
    }
    EXPECT_EQ(host.count("xLeft"), 1);
    // The host lives on this stack frame, so the receiver stops and lets go of it before the
    // function returns.
    RR_Stop();
    registerHost(false);
    g_host = nullptr;
}

} // namespace
