#pragma once
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace trelvo::paths {

// Replaces the file with data through a unique temporary file in the same
// folder, fsync, a rename and an fsync of the folder, so a crash, a power cut
// or a full disk leaves the old file whole. A symbolic link is followed: the
// file it names gets the data and the link stays. An existing file keeps its
// permissions; a read-only one is refused, as the Windows calls refuse it.
// False on any failure, with the temporary file removed.
bool writeFileAtomically(const std::string &path, const void *data, std::size_t size);
inline bool writeFileAtomically(const std::string &path, const std::string &data)
{
    return writeFileAtomically(path, data.data(), data.size());
}

// Copies the whole of the file from over to (a file there is replaced) the
// same way; false when from cannot be read whole or to cannot be written.
bool copyFileAtomically(const std::string &from, const std::string &to);

// The same replacement without fsync, for files that can be made again
// (previews): a reader still sees the old file or the new one whole, but the
// write does not wait for the flush of what other programs wrote before it.
bool writeCacheFileAtomically(const std::string &path, const void *data, std::size_t size);

// Whether a process of that number runs (another user's counts too): what
// a writer left is its own while it does.
bool processRuns(pid_t pid);
// What tells a process from every other that had or will have its number,
// this boot or after a reboot: the boot it runs in and its start time; ""
// when it does not run or cannot be read.
std::string processStamp(pid_t pid);

// A process killed while it writes leaves its temporary file behind:
// StagedFile::temporaryName beside the file. Removes those in folder whose
// <file> isOwnFile accepts and whose writer no longer runs (a running
// writer's stay), plain files only. The paths removed.
std::vector<std::string> removeStaleTemporaryFiles(const std::string &folder,
                                                   const std::function<bool(const std::string &fileName)> &isOwnFile);

} // namespace trelvo::paths
