#include <QApplication>
#include "TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

// Widget tests run offscreen: no display is needed, and what the operator
// would see is checked through the widgets themselves.
int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Each test process gets its own simulated board state and program
    // folder for the device library, unless the test names them itself, and
    // its own home, before the application reads any of it.
    trelvo::test::ProcessFolders folders;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
