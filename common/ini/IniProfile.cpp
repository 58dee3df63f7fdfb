#include "IniProfile.h"

#include "Gbk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace trelvo::ini {
namespace {

// Read-modify-write of one file must not interleave between threads.
std::mutex &writeMutex()
{
    static std::mutex m;
    return m;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trim(const std::string &s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool equalsNoCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x < 0x80 && y < 0x80) {
            if (std::tolower(x) != std::tolower(y))
                return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

struct Lines
{
    std::vector<std::string> lines;
    std::string eol = "\n";
    bool endsWithEol = true;
};

bool readLines(const std::string &fileName, Lines &out)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string data = ss.str();
    if (data.find("\r\n") != std::string::npos)
        out.eol = "\r\n";
    out.endsWithEol = data.empty() || data.back() == '\n';
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t nl = data.find('\n', pos);
        std::string line = data.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.lines.push_back(line);
        if (nl == std::string::npos)
            break;
        pos = nl + 1;
    }
    return true;
}

// Section name of a "[name]" line, or false when the line is none.
bool sectionOf(const std::string &line, std::string &name)
{
    const std::string t = trim(line);
    if (t.empty() || t.front() != '[')
        return false;
    const std::size_t close = t.find(']');
    name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// Key and raw value of a "key=value" line; false for comments and other lines.
bool keyOf(const std::string &line, std::string &key, std::string *value)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = trim(line.substr(0, eq));
    if (key.empty() || key.front() == ';')
        return false;
    if (value)
        *value = line.substr(eq + 1);
    return true;
}

std::string unquote(std::string v)
{
    v = trim(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

bool writeWhole(const std::string &fileName, const std::string &data)
{
    static std::atomic<unsigned> counter{0};
    struct stat st{};
    const bool exists = ::stat(fileName.c_str(), &st) == 0;
    if (exists && ::access(fileName.c_str(), W_OK) != 0)
        return false;
    const std::string tmp = fileName + ".tmp." + std::to_string(::getpid()) + "." +
                            std::to_string(counter.fetch_add(1));
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    if (ok && exists)
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    if (ok)
        ok = ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (ok)
        ok = ::rename(tmp.c_str(), fileName.c_str()) == 0;
    if (!ok)
        ::unlink(tmp.c_str());
    return ok;
}

bool hasLineBreak(const std::string &s)
{
    return s.find('\n') != std::string::npos || s.find('\r') != std::string::npos;
}

} // namespace

std::string getPrivateProfileString(const std::string &section, const std::string &key,
                                    const std::string &fileName, std::size_t bufferSize)
{
    if (bufferSize == 0)
        return {};
    Lines file;
    if (!readLines(fileName, file))
        return {};
    bool inSection = false;
    bool sectionSeen = false;
    for (const std::string &line : file.lines) {
        std::string name;
        if (sectionOf(line, name)) {
            // Only the first section of a name is read.
            if (inSection)
                break;
            inSection = !sectionSeen && equalsNoCase(name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        std::string k, v;
        if (inSection && keyOf(line, k, &v) && equalsNoCase(k, key)) {
            std::vector<char> buf(bufferSize);
            trelvo::text::copyToField(buf.data(), bufferSize, unquote(v));
            return trelvo::text::fromField(buf.data(), bufferSize);
        }
    }
    return {};
}

bool writePrivateProfileString(const std::string &section, const std::string &key,
                               const std::string &value, const std::string &fileName)
{
    if (section.empty() || key.empty() || hasLineBreak(section) || hasLineBreak(key) ||
        hasLineBreak(value) || key.find('=') != std::string::npos ||
        section.find(']') != std::string::npos || trim(key).empty() || key.front() == '[')
        return false;

    std::lock_guard<std::mutex> lock(writeMutex());
    Lines file;
    readLines(fileName, file); // a missing file starts empty
    const std::string newLine = key + "=" + value;

    std::size_t sectionLine = std::string::npos;
    std::size_t lastEntry = std::string::npos; // last non-blank line of the section
    std::size_t keyLine = std::string::npos;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        std::string name;
        if (sectionOf(file.lines[i], name)) {
            if (sectionLine != std::string::npos)
                break;
            if (equalsNoCase(name, section)) {
                sectionLine = i;
                lastEntry = i;
            }
            continue;
        }
        if (sectionLine == std::string::npos)
            continue;
        if (!trim(file.lines[i]).empty())
            lastEntry = i;
        std::string k;
        if (keyOf(file.lines[i], k, nullptr) && equalsNoCase(k, key)) {
            keyLine = i;
            break;
        }
    }

    if (keyLine != std::string::npos) {
        file.lines[keyLine] = newLine;
    } else if (sectionLine != std::string::npos) {
        file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(lastEntry) + 1, newLine);
    } else {
        while (!file.lines.empty() && trim(file.lines.back()).empty())
            file.lines.pop_back();
        if (!file.lines.empty())
            file.lines.emplace_back();
        file.lines.push_back("[" + section + "]");
        file.lines.push_back(newLine);
        file.endsWithEol = true;
    }

    std::string out;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        out += file.lines[i];
        if (i + 1 < file.lines.size() || file.endsWithEol)
            out += file.eol;
    }
    return writeWhole(fileName, out);
}

} // namespace trelvo::ini
