/*
 * Registers the "tasks" Qt resources on the first call; later calls change nothing.
 */
#include "TaskResources.h"

#include <QtGlobal>

static void registerTasks()
{
    Q_INIT_RESOURCE(tasks);
}

void initTaskResources()
{
    static const bool done = [] {
        registerTasks();
        return true;
    }();
    Q_UNUSED(done);
}
