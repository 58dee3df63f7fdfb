/*
 * One preview job: it turns a PRN file into a bitmap beside it, passes progress to the host's
 * callback and then takes itself out of its owner's map. Stop may be called from another thread
 * while Run works; it just sets the atomic flag whose address the thumbnail code receives.
 */
#include "PrnGlanceTask.h"

#include "PrnGlance.h"
#include "PrnGlanceWork.h"
#include "PrnThumbnail.h"

#include <cstring>
#include <string>

namespace {

// Copies at most 259 bytes, so the ending zero fits.
void copyPath(char (&field)[260], const std::string &text)
{
    const std::size_t n = std::min(text.size(), sizeof field - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

} // namespace

PrnGlanceTask::PrnGlanceTask(PrnGlance *owner, const char *prnPath, PrnGlanceCallback callback, void *user,
                             void *taskData)
    : m_pCallback(callback), m_pUser(user), m_pTaskData(taskData), m_pWork(new PrnGlanceWork()), m_pOwner(owner)
{
    const std::string path(prnPath ? prnPath : "");
    copyPath(m_pWork->szPrnPath, path);
    copyPath(m_pWork->szBmpPath, path + ".bmp");
    m_pWork->fProgress = 0;
}

PrnGlanceTask::~PrnGlanceTask()
{
    delete m_pWork;
}

void PrnGlanceTask::Stop(int)
{
    m_bStop = 1;
}

void PrnGlanceTask::Run(void *)
{
    if (!m_pWork || m_pWork->fProgress >= 100)
        return;
    raster::ThumbnailOptions options;
    // Read here and not in the constructor, so the job uses the quality set when it starts.
    options.quality = PrnGlance::quality();
    options.stop = &m_bStop;
    options.header = &m_pWork->stHeader;
    if (m_pCallback) {
        options.progress = [this](float percent) { m_pCallback(percent, m_pUser, m_pTaskData); };
    }
    const raster::ThumbnailResult result =
        raster::makeThumbnail(m_pWork->szPrnPath, m_pWork->szBmpPath, options, &m_pWork->fProgress);
    // A stopped job leaves the map alone: StopAll has emptied it already.
    if (result != raster::ThumbnailResult::Stopped && m_pOwner)
        m_pOwner->removeJob(m_pWork->szPrnPath, this);
}
