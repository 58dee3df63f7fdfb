// A hot folder journal read from a damaged or hostile file, asked about its
// jobs, and written back as the next start does.
#include "FuzzInput.h"
#include "HotFolderJournal.h"

#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = QString::fromStdString(fuzzinput::writeTemp(data, size, ".txt"));
    HotFolderJournal journal(path);
    const QList<HotFolderJournal::Job> jobs = journal.jobs();
    for (const HotFolderJournal::Job &job : jobs) {
        journal.holds(job.path);
        journal.knows(job.path, job.file);
        journal.waitingAt(job.path);
    }
    journal.dropGone();
    if (!jobs.isEmpty())
        journal.admit(jobs.first().path, jobs.first().file);
    // What was written back reads back the same.
    HotFolderJournal again(path);
    if (again.jobs().size() != journal.jobs().size())
        __builtin_trap();
    return 0;
}
