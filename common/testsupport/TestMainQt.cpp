#include <QApplication>
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <cstdlib>

// Widget tests run offscreen: no display is needed, and what the operator
// would see is checked through the widgets themselves.
int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // Each test process gets its own simulated board state unless the test
    // names one itself.
    trelvo::test::TempDir boardDir("trelvo-board");
    if (!std::getenv("TRELVO_BOARD_DIR"))
        setenv("TRELVO_BOARD_DIR", boardDir.path().c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
