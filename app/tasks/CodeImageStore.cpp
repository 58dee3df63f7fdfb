/*
 * Hands out stable addresses for pixel buffers and shares one buffer among equal images. The map
 * holds weak references only, so an image lives through m_recent or through a reference from
 * hold(); keep() and liveCount() clear out the expired entries. One mutex guards both containers.
 */
#include "CodeImageStore.h"

#include <algorithm>

CodeImageStore &CodeImageStore::instance()
{
    static CodeImageStore store;
    return store;
}

void CodeImageStore::pruneLocked()
{
    for (auto it = m_images.begin(); it != m_images.end();)
        it = it->second.expired() ? m_images.erase(it) : std::next(it);
}

unsigned char *CodeImageStore::keep(const std::vector<uint8_t> &pixels)
{
    QMutexLocker lock(&m_lock);
    pruneLocked();
    std::shared_ptr<Image> image;
    for (const auto &entry : m_images) {
        std::shared_ptr<Image> live = entry.second.lock();
        if (live && *live == pixels) {
            image = std::move(live);
            break;
        }
    }
    if (!image) {
        // Never an empty buffer: every image has an address of its own.
        image = std::make_shared<Image>(pixels);
        image->reserve(1);
        m_images[image->data()] = image;
    }
    // An image used again moves to the back instead of being listed twice, so the front is the one
    // longest unused and goes first when there are more than kRecentImages.
    m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), image), m_recent.end());
    m_recent.push_back(image);
    while (int(m_recent.size()) > kRecentImages)
        m_recent.pop_front();
    return image->data();
}

std::shared_ptr<const void> CodeImageStore::hold(const EncodeInof &code)
{
    if (!code.isFlg || !code.pData)
        return nullptr;
    QMutexLocker lock(&m_lock);
    const auto it = m_images.find(code.pData);
    if (it == m_images.end())
        return nullptr;
    std::shared_ptr<Image> image = it->second.lock();
    if (!image || image->size() != code.nDataSize)
        return nullptr;
    return image;
}

int CodeImageStore::liveCount()
{
    QMutexLocker lock(&m_lock);
    pruneLocked();
    return int(m_images.size());
}
