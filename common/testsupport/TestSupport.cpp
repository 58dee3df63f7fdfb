#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace trelvo::test {

TempDir::TempDir(const std::string &prefix)
{
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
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

bool copyStaged(const std::string &to, std::initializer_list<const char *> relatives)
{
    const fs::path from = binDir();
    for (const char *relative : relatives) {
        std::error_code ec;
        const fs::path target = fs::path(to) / relative;
        fs::create_directories(target.parent_path(), ec);
        fs::copy(from / relative, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec)
            return false;
    }
    return true;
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
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace trelvo::test
