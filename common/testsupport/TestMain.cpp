#include "TestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Each test process gets its own simulated board state and program
    // folder for the device library, unless the test names them itself, and
    // its own home.
    trelvo::test::ProcessFolders folders;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
