// The program started against the simulated board: the device-open worker
// opens the device on its own thread, the window takes the connection, and
// the program still ends in order.
#include "ProgramFolder.h"

namespace {

TEST(StartupDevice, ProgramOpensTheBoardAndEndsInOrder)
{
    ProgramFolder folder;
    auto program = folder.start();
    ASSERT_TRUE(folder.waitForTrace("device opened, handle=")) << folder.trace().toStdString();
    // The window takes the connection and, once the board has started, reads its id.
    ASSERT_TRUE(folder.waitForTrace("board id:")) << folder.trace().toStdString();
    EXPECT_TRUE(folder.trace().contains("Device connected"));
    ProgramFolder::stop(*program);
    EXPECT_EQ(program->exitCode(), 0);
    const QString trace = folder.trace();
    EXPECT_TRUE(trace.contains("retries=0"));
    EXPECT_TRUE(trace.trimmed().endsWith("********Program exited********"));
}

} // namespace
