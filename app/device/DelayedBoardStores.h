#pragma once
#include <QFuture>

#include <functional>

// The stores of the configuration on the board that run on Qt's pool after
// a save, some of them after a delay (the engineering page's Save waits two
// seconds so that its wait box is seen). A store of a whole parameter file
// on the board, and every end and restart of the program, lets them finish
// first: a delayed one goes at once, and the caller waits until all have
// returned. A store started elsewhere is followed by its future. Any thread
// but that of a store.
class DelayedBoardStores
{
public:
    // Runs store on the global pool once delayMs have passed, or earlier
    // when finish() asks for it.
    static void start(int delayMs, std::function<void()> store);
    static void follow(const QFuture<void> &store);
    // Every store started or followed so far has returned.
    static void finish();
    static bool pending();
};
