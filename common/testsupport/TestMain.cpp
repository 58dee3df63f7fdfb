#include "TestSupport.h"

#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char **argv)
{
    // Each test process gets its own simulated board state unless the test
    // names one itself.
    trelvo::test::TempDir boardDir("trelvo-board");
    if (!std::getenv("TRELVO_BOARD_DIR"))
        setenv("TRELVO_BOARD_DIR", boardDir.path().c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
