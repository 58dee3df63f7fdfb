#pragma once
class QThreadPool;

// The threads that read pictures for the windows and the peers (previews,
// thumbnails, the bitmap beside a print file, the downloader's checks): a
// pool of their own, bounded, so that slow pictures never keep a board store,
// a RIP or a network change queued behind them on Qt's shared pool, and never
// hold more pictures in memory at once than it has threads.
class PicturePool
{
public:
    static constexpr int kThreads = 4;
    static QThreadPool *instance();
};
