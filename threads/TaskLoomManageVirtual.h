#pragma once
#include "XTask.h"

// The job queue handed to hosts of the TaskLoom library.
class TaskLoomManageVirtual
{
public:
    virtual ~TaskLoomManageVirtual() = default;
    // Queues a job from any thread; with autoDelete the worker deletes it
    // after Run.
    virtual void AddTask(XTask *task, void *data, bool autoDelete) = 0;
    // Ends the dispatcher and every worker; returns once running jobs have
    // returned. Jobs still queued never run.
    virtual void StopAll() = 0;
};

extern "C" {
// Makes a new queue with a pool capped at threadCap busy workers; always 1.
int CreateObject_TASKLOOMOBJECT(TaskLoomManageVirtual **out, int threadCap);
// Deletes the queue made last, unless it was deleted already; always 1. A
// host that makes several queues deletes each of its own through the
// interface's virtual destructor instead, after StopAll.
int DeleteObject_TASKLOOMOBJECT();
}

// Types of the exports for hosts that load the library at run time.
typedef int (*CreateTaskLoomFn)(TaskLoomManageVirtual **, int);
typedef int (*DeleteTaskLoomFn)();
