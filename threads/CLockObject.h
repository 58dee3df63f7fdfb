#pragma once

// Abstract lock of the pool (no virtual destructor, as in the pool's record).
class CLockObject
{
public:
    virtual int Lock() = 0;
    virtual int Unlock() = 0;

protected:
    ~CLockObject() = default;
};
