/*
 * Replaces files whole through StagedFile and clears away the temporary files that killed writers
 * left. Writing and copying both end in one stage-and-commit step, which differs only in whether
 * it waits for the disk. Clean-up works from names alone: it takes the target's name and the
 * writer's process number out of each entry, then asks the caller about the first and the system
 * about the second.
 */
#include "AtomicFile.h"
#include "StagedFile.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace trelvo::paths {

namespace {

// A number as the writer writes it: decimal digits, no leading zero.
bool writtenNumber(const std::string &text)
{
    // Eighteen digits always fit a long long, so the later std::stoll cannot throw.
    return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos &&
           (text[0] != '0' || text.size() == 1);
}

// <file><mark><pid>.<n>, read from the end (<file> may hold dots): the
// file's name and the writer's process, or false.
bool parseTemporaryName(const std::string &name, std::string *file, pid_t *pid)
{
    // For "a.b.trelvo-staged.812.3" the last dot precedes "3" and the one before it precedes
    // "812". That dot also ends the mark, so markEnd lies just past it and the file is "a.b".
    const std::size_t counterDot = name.rfind('.');
    if (counterDot == std::string::npos || counterDot == 0 || !writtenNumber(name.substr(counterDot + 1)))
        return false;
    const std::size_t pidDot = name.rfind('.', counterDot - 1);
    const std::string pidText =
        pidDot == std::string::npos ? std::string() : name.substr(pidDot + 1, counterDot - pidDot - 1);
    if (!writtenNumber(pidText))
        return false;
    const std::string mark = StagedFile::kTemporaryMark;
    const std::size_t markEnd = pidDot + 1;
    // A name that is nothing but mark and numbers has no file part and is refused.
    if (markEnd <= mark.size() || name.compare(markEnd - mark.size(), mark.size(), mark) != 0)
        return false;
    const long long number = std::stoll(pidText);
    // No writer of ours had a number no process can have.
    if (number <= 0 || number != static_cast<long long>(static_cast<pid_t>(number)))
        return false;
    *file = name.substr(0, markEnd - mark.size());
    *pid = static_cast<pid_t>(number);
    return true;
}

bool replaceFile(const std::string &path, const void *data, std::size_t size, bool sync)
{
    StagedFile file;
    // When either step fails, the destructor of file removes what is still staged. False can also
    // follow a finished rename whose folder flush failed.
    return file.stage(path, data, size, sync) && file.commit();
}

} // namespace

bool processRuns(pid_t pid)
{
    // Signal 0 only asks whether the process exists; EPERM means it does but belongs to someone
    // else. Zero and negative numbers would address process groups.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

std::string processStamp(pid_t pid)
{
    std::ifstream boot("/proc/sys/kernel/random/boot_id");
    std::string bootId;
    std::getline(boot, bootId);
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // "pid (name) state ppid ...": the start time is the 22nd field, the
    // 20th after the name's closing parenthesis (a name may hold blanks).
    const std::size_t close = line.rfind(')');
    if (bootId.empty() || close == std::string::npos)
        return std::string();
    std::size_t at = close + 1;
    // at starts on the blank before the state, field 3; 19 hops bring it to the blank before field
    // 22.
    for (int field = 0; field < 19 && at != std::string::npos; ++field)
        at = line.find(' ', at + 1);
    if (at == std::string::npos)
        return std::string();
    const std::string started = line.substr(at + 1, line.find(' ', at + 1) - at - 1);
    return started.empty() ? std::string() : bootId + "/" + started;
}

bool writeFileAtomically(const std::string &path, const void *data, std::size_t size)
{
    return replaceFile(path, data, size, true);
}

bool copyFileAtomically(const std::string &from, const std::string &to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    return writeFileAtomically(to, bytes);
}

bool writeCacheFileAtomically(const std::string &path, const void *data, std::size_t size)
{
    return replaceFile(path, data, size, false);
}

std::vector<std::string> removeStaleTemporaryFiles(const std::string &folder,
                                                   const std::function<bool(const std::string &fileName)> &isOwnFile)
{
    std::vector<std::string> removed;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return removed;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        std::string file;
        pid_t pid = 0;
        // A number since taken over by another process counts as running, so that file stays until
        // a later call.
        if (!parseTemporaryName(name, &file, &pid) || !isOwnFile(file) || processRuns(pid))
            continue;
        const std::string path = folder + "/" + name;
        struct stat st{};
        // lstat does not follow a symbolic link, so a link bearing such a name is skipped.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlink(path.c_str()) == 0)
            removed.push_back(path);
    }
    ::closedir(dir);
    return removed;
}

} // namespace trelvo::paths
