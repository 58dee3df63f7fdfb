#pragma once

namespace trelvo::test {

// While it lives, file permission bits bind the calling thread as they bind
// an ordinary user: root's overrides of read, write and search permissions
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) are off in this thread, so a file
// made read-only or unreadable with chmod is so for root too. Other threads
// keep theirs; the overrides come back when it goes.
class PermissionBits
{
public:
    PermissionBits();
    ~PermissionBits();
    PermissionBits(const PermissionBits &) = delete;
    PermissionBits &operator=(const PermissionBits &) = delete;

private:
    bool m_lowered = false;
    unsigned m_effective[2] = {0, 0};
};

} // namespace trelvo::test
