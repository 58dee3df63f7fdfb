/*
 * Sets up what a test runs in and helps it read, write, wait and compare. ProcessFolders builds on
 * TempDir: it fills a temporary program folder from the staged one, lays the shipped files over it
 * and then points the environment there. It leaves its variables set when it goes, whereas
 * ScopedVariable puts the old value back. SmallDisk unmounts its disk but leaves its thread in the
 * new mount namespace.
 */
#include "TestSupport.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace trelvo::test {

TempDir::TempDir(const std::string &prefix)
{
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name into the pattern. On failure the path stays empty, and the
    // destructor then removes nothing.
    if (char *made = mkdtemp(pattern.data()))
        m_path = made;
}

TempDir::~TempDir()
{
    if (!m_path.empty()) {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
}

std::string binDir()
{
    if (const char *dir = std::getenv("TRELVO_BIN_DIR"))
        return std::string(dir);
    return std::string(TRELVO_BIN_DIR_DEFAULT);
}

namespace {

constexpr auto kCopyOver = fs::copy_options::recursive | fs::copy_options::overwrite_existing;

// The build stages the shipped files only where the program folder lacks
// them, so a program run from that folder may have changed them since: tests
// take them as shipped.
void copyShippedOver(const fs::path &relative, const fs::path &target)
{
    const fs::path shipped = fs::path(TRELVO_SHIPPED_DATA_DIR) / relative;
    std::error_code ec;
    if (fs::exists(shipped, ec))
        fs::copy(shipped, target, kCopyOver, ec);
}

} // namespace

bool copyStaged(const std::string &to, std::initializer_list<const char *> relatives)
{
    const fs::path from = binDir();
    for (const char *relative : relatives) {
        std::error_code ec;
        const fs::path target = fs::path(to) / relative;
        fs::create_directories(target.parent_path(), ec);
        fs::copy(from / relative, target, kCopyOver, ec);
        if (ec)
            return false;
        // Only the staged copy decides the result; a file with no shipped form keeps its staged
        // bytes.
        copyShippedOver(relative, target);
    }
    return true;
}

namespace {

// The staged folder's data files: no programs or libraries, no board state,
// logs or crash dumps of a program run from it.
void copyDataFiles(const fs::path &from, const fs::path &to)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(from, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(from);
        const std::string top = relative.begin()->string();
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        // Only top-level names count: "log" and all below it is skipped, "sets/log" is copied.
        // Without disable_recursion_pending the walk would still enter the skipped folder.
        if (it.depth() == 0 && (top == "BoardSim" || top == "log" || top.rfind("Dump-", 0) == 0)) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory(ignored)) {
            fs::create_directories(to / relative, ignored);
            continue;
        }
        const bool program = (it->status(ignored).permissions() & fs::perms::owner_exec) != fs::perms::none;
        if (!it->is_regular_file(ignored) || program || name.find(".so") != std::string::npos)
            continue;
        fs::copy_file(it->path(), to / relative, ignored);
    }
}

void setUnlessNamed(const char *variable, const std::string &folder)
{
    const char *named = std::getenv(variable);
    if (!named || !*named)
        setenv(variable, folder.c_str(), 1);
}

} // namespace

ProcessFolders::ProcessFolders()
{
    const char *named = std::getenv("TRELVO_PROGRAM_DIR");
    // The test is made before setUnlessNamed fills the variable. A folder named by the environment
    // is used as it is, with nothing copied into it.
    if (!named || !*named) {
        copyDataFiles(binDir(), m_program.path());
        copyShippedOver(fs::path(), m_program.path());
    }
    setUnlessNamed("TRELVO_PROGRAM_DIR", m_program.path());
    setUnlessNamed("TRELVO_BOARD_DIR", m_board.path());
    // The XDG variables are set too, since an inherited one would win over HOME and lead back to
    // the user's folders.
    const std::pair<const char *, std::string> home[] = {
        {"HOME", m_home.path()},
        {"XDG_CONFIG_HOME", m_home.file(".config")},
        {"XDG_DATA_HOME", m_home.file(".local/share")},
        {"XDG_CACHE_HOME", m_home.file(".cache")},
        {"XDG_STATE_HOME", m_home.file(".local/state")},
    };
    for (const auto &[variable, folder] : home)
        setenv(variable, folder.c_str(), 1);
}

bool writeFile(const std::string &path, const std::string &bytes)
{
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool waitUntil(const std::function<bool()> &pred, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The predicate runs before the clock is read, so a state already reached passes even with a
    // limit of 0.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Passing the result for "ab" as h while hashing "c" gives the fingerprint of "abc"; zero bytes
// return h unchanged.
uint64_t fingerprint(const void *bytes, std::size_t size, uint64_t h)
{
    const auto *b = static_cast<const uint8_t *>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= b[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

} // namespace trelvo::test

namespace trelvo::test {

SmallDisk::SmallDisk(const std::string &folder, std::uint64_t bytes) : m_folder(folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The order matters. unshare gives this thread its own copy of the mounts, and making them
    // private keeps the tmpfs from spreading back to the machine's. The first step to fail fills
    // m_why and stops the rest, so mounted() is true only after all three.
    if (::unshare(CLONE_NEWNS) != 0)
        m_why = std::string("no mount namespace of its own: ") + std::strerror(errno);
    else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        m_why = std::string("the mounts are not made private: ") + std::strerror(errno);
    else if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, ("size=" + std::to_string(bytes)).c_str())
             != 0)
        m_why = std::string("no tmpfs mounted on ") + folder + ": " + std::strerror(errno);
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH lets the unmount go through while files on the disk are still open.
    if (mounted())
        ::umount2(m_folder.c_str(), MNT_DETACH);
}

ScopedVariable::ScopedVariable(const char *name, const std::string &value) : m_name(name)
{
    // The value is copied because setenv may invalidate the pointer. m_had tells a variable set to
    // an empty text from one not set.
    if (const char *old = std::getenv(name)) {
        m_had = true;
        m_old = old;
    }
    ::setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable()
{
    if (m_had)
        ::setenv(m_name.c_str(), m_old.c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}

} // namespace trelvo::test
