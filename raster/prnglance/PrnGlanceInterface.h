#pragma once

// Progress of one preview: percent, the user pointer given with the callback,
// the data pointer given with the file. Runs on a worker thread.
typedef void (*PrnGlanceCallback)(float percent, void *user, void *taskData);

// Background BMP previews of PRN files, handed to hosts of the PrnGlance
// library. The slot order is part of the interface.
class PrnGlanceInterface
{
public:
    virtual ~PrnGlanceInterface() = default;
    // quality 1 allows previews up to about 600 pixels a side.
    virtual void SetCallback(PrnGlanceCallback callback, void *user, int quality) = 0;
    // Queues a preview "<path>.bmp" unless the path is queued already or is
    // no PRN file.
    virtual void AddFile(const char *path, void *taskData) = 0;
    // Asks every queued and running preview to stop; does not wait.
    virtual void StopAll() = 0;
    virtual bool IsPrnFile(const char *path) = 0;
};

extern "C" {
// Makes the preview object (it becomes the current one); always 1.
int CreateObject_PRNGLANCEOBJECT(PrnGlanceInterface **out);
// Destroys the current preview object, waiting for running previews; always 1.
int DeleteObject_PRNGLANCEOBJECT();
}
