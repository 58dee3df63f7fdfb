#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

// Widget tests run offscreen: no display is needed, and what the operator
// would see is checked through the widgets themselves.
int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
