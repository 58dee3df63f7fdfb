// The task list and the history list read from a damaged or hostile file,
// then used and saved again.
#include "FuzzInput.h"
#include "HistoryTaskManager.h"
#include "PrintTaskManager.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = QString::fromStdString(fuzzinput::writeTemp(data, size, ".dat"));
    const QString folder = QFileInfo(path).absolutePath();
    {
        // The block ends this manager's life before the task list's manager opens the same folder
        // and path.
        HistoryTaskManager history(folder);
        history.setFilePath(path);
        history.loadHistoryTask();
        TL_PRINT_TASK_EA task{};
        TL_PRN_IMAGE_INFO info{};
        // One task and one info are reused for all entries, zeroed only before the loop.
        for (int i = 0; i < history.taskCount(); ++i) {
            history.getTask(&task, i);
            history.getPrnInfoAt(&info, i);
        }
        history.saveHistoryTask();
    }
    {
        PrintTaskManager tasks(folder);
        tasks.setFilePath(path);
        tasks.loadTaskListFromFile();
        TL_PRINT_TASK_EA task{};
        TL_PRN_IMAGE_INFO info{};
        // No count is asked for here: the first index getTaskAt() refuses ends the loop, so
        // getPrnInfoAt() is called only for indexes it has accepted.
        for (int i = 0; tasks.getTaskAt(&task, i); ++i)
            tasks.getPrnInfoAt(&info, i);
        tasks.saveTaskListToFile();
    }
    return 0;
}
