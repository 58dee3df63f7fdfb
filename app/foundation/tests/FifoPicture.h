#pragma once
// A FIFO named as a picture, which nobody writes to: the open of a reader
// waits for a writer. A thread of the test's own looks out for such a reader
// (a writer's open that does not wait succeeds only while a reader has the
// FIFO open, or waits in its open) and lets it go at once with nothing to
// read, so that a reader that waits ends and the test goes on: waited() then
// tells of it. Removed with the object.
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoPicture
{
public:
    explicit FifoPicture(const QString &path)
        : m_path(QFile::encodeName(path).toStdString())
        , m_made(::mkfifo(m_path.c_str(), 0600) == 0)
    {
        if (m_made)
            m_lookout = std::thread([this] {
                while (!m_ended) {
                    const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) {
                        m_waited = true;
                        ::close(fd);
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
    }
    ~FifoPicture()
    {
        m_ended = true;
        if (m_lookout.joinable())
            m_lookout.join();
        ::unlink(m_path.c_str());
    }
    FifoPicture(const FifoPicture &) = delete;
    FifoPicture &operator=(const FifoPicture &) = delete;

    bool made() const { return m_made; }
    // Whether a reader opened it (and waited there for a writer).
    bool waited() const { return m_waited; }

private:
    std::string m_path;
    bool m_made;
    std::atomic<bool> m_waited{false}, m_ended{false};
    std::thread m_lookout;
};
