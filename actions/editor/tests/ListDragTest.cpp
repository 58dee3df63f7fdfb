// A row of the step list dragged with the mouse and dropped on another row,
// through the platform's own drag loop (the minimal platform runs one; the
// offscreen platform has none).
#include "EditorFixture.h"

#include <QTimer>
#include <QWindow>

using namespace editortest;

namespace {

// Six steps a to f in the first group.
Groups sixSteps()
{
    Groups g = sample();
    g[0].nodes.clear();
    for (const char *r : {"a", "b", "c", "d", "e", "f"})
        g[0].nodes.push_back(step(TL_AB_WAIT, r));
    return g;
}

// Presses on the row and moves far enough to start the drag; once the drag
// loop runs, moves onto the target row and releases there.
void dragRow(const Editor &e, int from, int onto)
{
    QWidget *viewport = e.dlg->m_list->viewport();
    QWindow *window = e.host->windowHandle();
    const auto inWindow = [&](int row) {
        const QRect r = e.dlg->m_list->visualRect(e.dlg->m_list->model()->index(row, 1));
        return viewport->mapTo(e.host.get(), r.center());
    };
    const QPoint start = inWindow(from), target = inWindow(onto);
    const QPoint step(0, from < onto ? 2 * QApplication::startDragDistance() : -2 * QApplication::startDragDistance());
    bool dropped = false;
    QTimer inLoop;
    QObject::connect(&inLoop, &QTimer::timeout, [&] {
        // The list notes the dragged row while its drag loop runs.
        if (dropped || e.dlg->m_list->m_nDragIndex < 0)
            return;
        dropped = true;
        QTest::mouseMove(window, target - step);
        QTest::mouseMove(window, target);
        QTest::mouseRelease(window, Qt::LeftButton, {}, target);
    });
    inLoop.start(5);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + step);
    QTest::mouseMove(window, start + 2 * step);
    inLoop.stop();
    if (!dropped) // the drag never started: end the press
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + 2 * step);
    EXPECT_TRUE(dropped) << "no drag loop ran";
}

TEST(ListDrag, ARowDroppedOnAnotherMovesThereWithItsStep)
{
    const struct
    {
        const char *what;
        int from, onto;
        const char *after;
    } cases[] = {
        {"downwards lands after the row dropped on", 0, 3, "bcdaef"},
        {"upwards lands before it", 3, 0, "dabcef"},
        {"on itself changes nothing", 2, 2, "abcdef"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Editor e(false, sixSteps());
        e.host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(e.host.get()));
        dragRow(e, c.from, c.onto);
        EXPECT_EQ(remarks(e.read()[0]), c.after);
        EXPECT_EQ(e.cell(c.onto, 3), QString(QChar(c.after[c.onto])));
        EXPECT_EQ(e.dlg->GetSelectedRow(), c.onto);
        EXPECT_EQ(e.dlg->m_list->rowCount(), 6);
    }
}

} // namespace
