#pragma once

// Abstract lock of the job queue.
class ILock
{
public:
    virtual ~ILock() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};
