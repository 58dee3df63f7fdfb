#pragma once
#include <cstddef>
#include <string>

namespace trelvo::paths {

// The replacement of one file in two steps: stage() writes the new content to
// a unique temporary file beside it, commit() renames that over the file.
// Files that belong together are all staged first and committed last, so a
// failure before the first commit leaves every old file whole. A symbolic
// link is followed: the file it names gets the data and the link stays. An
// existing file keeps its permissions; a read-only one, or a folder, is
// refused at stage(), as the Windows calls refuse it. A stage that is not
// committed is removed with the object.
class StagedFile
{
public:
    StagedFile() = default;
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    // sync: the data and, at commit(), the rename are flushed to the disk,
    // so a crash or a power cut gives the old file or the new one whole.
    // False, nothing staged, on any failure.
    bool stage(const std::string &path, const void *data, std::size_t size, bool sync = true);
    bool isStaged() const { return !m_temp.empty(); }
    // The staged file (empty when nothing is staged) and the file the last
    // stage replaces (links followed).
    const std::string &temporaryPath() const { return m_temp; }
    const std::string &targetPath() const { return m_target; }

    // Renames the staged file over its target. False when nothing is staged,
    // the rename fails (the old file stays, the stage is removed) or the
    // folder cannot be flushed afterwards (replaced() then tells that the new
    // content is in place all the same).
    bool commit();
    bool replaced() const { return m_replaced; }

    // Removes the staged file, if any.
    void discard();

    // The temporary file of a stage: <target>.trelvo-staged.<process id>.<n>.
    // The mark is one no one gives a file of their own ("notes.txt.tmp.2.1"
    // is a name people use), so a clean-up that goes by it removes only what
    // a stage left.
    static constexpr char kTemporaryMark[] = ".trelvo-staged.";
    static std::string temporaryName(const std::string &target, unsigned n);

private:
    std::string m_target;
    std::string m_temp;
    bool m_sync = true;
    bool m_replaced = false;
};

} // namespace trelvo::paths
