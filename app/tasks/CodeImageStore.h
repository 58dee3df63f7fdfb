#pragma once
#include "EncodeInof.h"

#include <QMutex>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

// The rendered code images that print tasks point at (the image address of
// the QR block). Task records are copied by value, so a record cannot own
// its image: an image lives while a task list or the history holds a record
// pointing at it (TaskRecordList keeps a reference per record), and while it
// is among the last few images made, which covers the hand-over from the
// task road to a list. Then it is released.
class CodeImageStore
{
public:
    // How many of the newest images stay without a record holding them.
    static constexpr int kRecentImages = 8;

    static CodeImageStore &instance();

    // An image with these pixels: a live identical one, or a new one. The
    // address stays valid while the image is held or recent.
    unsigned char *keep(const std::vector<uint8_t> &pixels);
    // A reference that keeps the image of a QR block alive; empty when the
    // block has no code or its address is not a live image of this size
    // (an address of an earlier run, or of an image already released).
    std::shared_ptr<const void> hold(const EncodeInof &code);

    int liveCount();

private:
    using Image = std::vector<uint8_t>;
    void pruneLocked();

    QMutex m_lock;
    std::map<const unsigned char *, std::weak_ptr<Image>> m_images;
    std::deque<std::shared_ptr<Image>> m_recent;
};
