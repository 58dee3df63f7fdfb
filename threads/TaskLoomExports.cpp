#include "TaskLoomManage.h"

namespace {
TaskLoomManage *g_taskLoom = nullptr;
}

extern "C" int CreateObject_TASKLOOMOBJECT(TaskLoomManageVirtual **out, int threadCap)
{
    auto *queue = new TaskLoomManage(threadCap);
    if (out)
        *out = queue;
    g_taskLoom = queue;
    return 1;
}

extern "C" int DeleteObject_TASKLOOMOBJECT()
{
    if (g_taskLoom) {
        delete g_taskLoom;
        g_taskLoom = nullptr;
    }
    return 1;
}
