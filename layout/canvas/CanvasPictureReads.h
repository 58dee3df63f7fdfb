#pragma once
#include "ImageLoader.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <vector>

// Reads the pictures the canvas puts on its page off the window's thread,
// on a thread of its own (one decode at a time, each within the decode
// budget), and hands each batch's pictures on to the window's thread in the
// order of their paths. Reads nobody waits for any more (callOffAll: the
// page cleared, another document opened, the canvas gone) end at their
// next piece and hand nothing on.
class CanvasPictureReads : public QObject
{
    Q_OBJECT
public:
    struct Read
    {
        QString path;
        bool ok = false;
        LoadedImage loaded; // ok: the picture; else loaded.error says why
    };
    using Done = std::function<void(std::vector<Read> &reads)>;

    explicit CanvasPictureReads(QObject *parent = nullptr);
    // Calls off the reads still running and waits for their ends.
    ~CanvasPictureReads() override;

    // Reads the paths; `done` runs on this object's thread once all are
    // read, unless they are called off first.
    void read(const QStringList &paths, Done done);
    void callOffAll();
    // Whether reads are under way that will be handed on.
    bool busy() const { return !m_batches.empty(); }

signals:
    // The last batch under way was handed on (or called off).
    void sigIdle();

private:
    struct Batch;
    QThreadPool m_pool;
    std::vector<std::shared_ptr<Batch>> m_batches; // under way, in the order started
};
