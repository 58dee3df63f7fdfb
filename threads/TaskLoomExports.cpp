/*
 * Creates a queue and records it as current; deleting takes that record, and without one deletes
 * null, which does nothing.
 */
#include "TaskLoomManage.h"

extern "C" int CreateObject_TASKLOOMOBJECT(TaskLoomManageVirtual **out, int threadCap)
{
    auto *queue = new TaskLoomManage(threadCap);
    if (out)
        *out = queue;
    TaskLoomManage::setCurrent(queue);
    return 1;
}

extern "C" int DeleteObject_TASKLOOMOBJECT()
{
    delete TaskLoomManage::takeCurrent();
    return 1;
}
