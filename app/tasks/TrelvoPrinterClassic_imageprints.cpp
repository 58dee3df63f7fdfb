// The main window's image hot folder jobs from their RIP to the outcome of
// their print: the PRN a job's RIP writes is streamed to the raster server,
// which prints it from memory or lists it behind the running print; that
// print is the job's, and the job stays in its journal until it has ended.
#include "TrelvoPrinterClassic.h"

#include "AutoRipWatcher.h"
#include "PrintFileCheck.h"
#include "PrintTaskManager.h"
#include "XLogger.h"

#include <QDir>

void TrelvoPrinterClassic::imageRipEnded(quint64 number, bool ripped, const QString &failure)
{
    if (!m_autoRip)
        return;
    HotFolderJournal &journal = m_autoRip->journal();
    const HotFolderJournal::Job *job = journal.job(number);
    // Its print may have come, and ended, before the RIP's end was seen.
    if (!job)
        return;
    if (ripped) {
        if (job->state == HotFolderJournal::State::Ripping)
            journal.setState(number, HotFolderJournal::State::Printing);
        return;
    }
    m_imagePrnPaths.remove(number);
    // The picture as it was taken is refused; written again, it is a new job.
    const HotFolderJournal::Job refused = *job;
    journal.close(number, HotFolderJournal::State::Refused, refused.file);
    const QString why = failure.isEmpty() ? translate("RIP error!") : failure;
    XLOG_ERROR(QStringLiteral("Hot folder image refused by the RIP, %1: %2").arg(why, refused.path));
    noteHotFolderFile(translate("The picture %1 in the image hot folder cannot be ripped and was not printed: %2")
                          .arg(QDir::toNativeSeparators(refused.path), why),
                      true);
}

void TrelvoPrinterClassic::claimImagePrint(const QString &taskId)
{
    TL_PRINT_TASK_EA task;
    if (!m_autoRip || m_imagePrnPaths.isEmpty() || taskId.isEmpty() || !m_printTaskManager->getTask(&task, taskId))
        return;
    HotFolderJournal &journal = m_autoRip->journal();
    // Oldest first: pictures alike rip into rasters alike, and stream in the order they were ripped.
    for (const HotFolderJournal::Job &job : journal.jobs()) {
        const auto prn = m_imagePrnPaths.constFind(job.number);
        if (prn == m_imagePrnPaths.constEnd()
            || (job.state != HotFolderJournal::State::Ripping && job.state != HotFolderJournal::State::Printing))
            continue;
        TL_PRN_IMAGE_INFO made{};
        if (PrintFileCheck::check(*prn, &made) != PrintFileCheck::None
            || !PrintFileCheck::sameHeader(made, task.stTask.stPrnInfo))
            continue;
        const quint64 number = job.number;
        XLOG_INFO(QStringLiteral("Received print %1 is the print of hot folder image %2").arg(taskId, job.path));
        m_imagePrnPaths.erase(prn);
        journal.list(number, taskId);
        return;
    }
}

void TrelvoPrinterClassic::endImagePrint(const QString &taskId, bool printed)
{
    if (!m_autoRip)
        return;
    HotFolderJournal &journal = m_autoRip->journal();
    const HotFolderJournal::Job *job = journal.jobOfTask(taskId);
    if (!job)
        return;
    if (printed)
        journal.remove(job->number);
    else
        journal.close(job->number, HotFolderJournal::State::Withdrawn, job->file);
}
