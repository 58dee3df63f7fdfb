#pragma once

// A job for the TaskLoom queue. Hosts derive from it; the queue and the pool
// only call Run with the data pointer and, for auto-delete jobs, the
// destructor. The slot order is part of the interface.
class XTask
{
public:
    virtual ~XTask() = default;
    virtual void Run(void *data) = 0;
    virtual void Reserved() = 0;      // never called
    virtual void Stop(int reason) = 0; // asks a running job to finish early
};
