#pragma once
// The main window's own steps after its construction, waited for by its
// signals before a test acts: the start step its start timer runs (the
// history read, the preview folder listed) with the list's load to its end,
// and, once a fixture has told it of a board, the connection's follow-ups
// (the record taken over, the pages filled again, the hot folders and the
// remote servers started). A folder, page or row a test picked before them
// would be replaced by them.
#include "TrelvoPrinterClassic.h"
#include "XListWidget.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace window_start {

constexpr int kLimitMs = 20000;

// The start step of a window made just now (the event loop has not run
// since: its start timer has not fired), and the load it began, ended.
inline ::testing::AssertionResult started(TrelvoPrinterClassic &window)
{
    auto *list = window.findChild<XListWidget *>(QStringLiteral("listWidget_itemPreview"));
    if (!list)
        return ::testing::AssertionFailure() << "the window has no thumbnail list";
    QSignalSpy start(&window, &TrelvoPrinterClassic::sigStarted);
    QSignalSpy listed(list, &XListWidget::displayFinished);
    if (!start.wait(kLimitMs))
        return ::testing::AssertionFailure() << "the window's start step did not run after the wait began";
    while (list->isLoading())
        if (!listed.wait(kLimitMs))
            return ::testing::AssertionFailure()
                   << "the start step's load of " << list->currentFolder().toStdString() << " did not end";
    return ::testing::AssertionSuccess();
}

// The window told of the board (connect does it as the fixture's connection
// does), and the follow-ups that brings run.
inline ::testing::AssertionResult connected(TrelvoPrinterClassic &window, const std::function<void()> &connect)
{
    QSignalSpy followUps(&window, &TrelvoPrinterClassic::sigConnectSuccessed);
    connect();
    if (followUps.isEmpty() && !followUps.wait(kLimitMs))
        return ::testing::AssertionFailure() << "the connection's follow-ups did not run";
    return ::testing::AssertionSuccess();
}

} // namespace window_start
