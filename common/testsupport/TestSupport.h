#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace trelvo::test {

// A fresh, empty folder below the system's temporary folder, removed when the
// object goes. Each test gets its own program folder or board state this way.
class TempDir
{
public:
    explicit TempDir(const std::string &prefix = "trelvo");
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return m_path; }
    std::string file(const std::string &name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The build's bin folder (the staged program folder): TRELVO_BIN_DIR when set,
// else the folder of the build that made the test.
std::string binDir();

// Copies files or folders of the staged program folder (binDir()) to the same
// relative paths below `to`, as a fresh install holds them (the shipped files
// as shipped); false when one is missing. Tests read the staged folder this
// way and never write into it.
bool copyStaged(const std::string &to, std::initializer_list<const char *> relatives);

// What a test process works in instead of the staged program folder, which
// the program owns: a simulated board state of its own (TRELVO_BOARD_DIR) and
// a program folder of its own for the device library (TRELVO_PROGRAM_DIR),
// holding a copy of the staged data files (the default parameter file, wave
// sets, ...) but no programs, logs or board. Each is fresh and goes with the
// object; a folder the environment names already is kept. And an empty home
// of its own (HOME and the XDG folders in it), always: what a desktop or an
// earlier run left in the user's home (the file dialog's last folder, Qt's
// settings) reaches no test. The test mains make one for the whole process,
// before anything reads the environment.
class ProcessFolders
{
public:
    ProcessFolders();

private:
    TempDir m_board{"trelvo-board"};
    TempDir m_program{"trelvo-program"};
    TempDir m_home{"trelvo-home"};
};

// A variable of the environment set for the object's life, then as it was:
// a setting the program reads there (the memory room, the bound of a read
// for display), made small so that a test shows a refusal without gigabytes.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const std::string &value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

// A disk of `bytes` (a tmpfs) mounted on `folder` (made where missing) for
// the object's life: what is written there fills it as a full disk fills.
// Mounted in a mount namespace of the calling thread's own, which the
// threads it starts afterwards share; the machine's mounts stay as they
// are. Needs root: why() tells what failed where it is not mounted.
class SmallDisk
{
public:
    SmallDisk(const std::string &folder, std::uint64_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_why.empty(); }
    const std::string &why() const { return m_why; }

private:
    std::string m_folder;
    std::string m_why;
};

// Writes bytes to a file, making its folders; returns false on failure.
bool writeFile(const std::string &path, const std::string &bytes);
std::string readFile(const std::string &path);

// Waits (yielding) until pred holds, for states that threads reach by
// themselves; the limit only keeps a broken component from hanging the suite.
bool waitUntil(const std::function<bool()> &pred,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

// FNV-1a, 64 bits: a stable fingerprint of bytes, for outputs pinned as they
// were before a change. Chains over several pieces through h.
uint64_t fingerprint(const void *bytes, std::size_t size, uint64_t h = 0xcbf29ce484222325ull);
inline uint64_t fingerprint(const std::string &bytes) { return fingerprint(bytes.data(), bytes.size()); }

} // namespace trelvo::test
