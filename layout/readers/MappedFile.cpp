#include "MappedFile.h"

#include <cstring>
#include <limits>

// Reads a mapping as a file of its size: plain reads that Qt's readers do
// not map again.
class MappedFile::LargeDevice : public QIODevice
{
public:
    LargeDevice(const uchar *base, qint64 size) : m_base(base), m_size(size) {}
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qBound<qint64>(0, m_size - pos(), maxSize);
        std::memcpy(data, m_base + pos(), std::size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const uchar *m_base;
    qint64 m_size;
};

MappedFile::MappedFile(const QString &path) : m_file(path) {}

MappedFile::~MappedFile()
{
    close();
}

bool MappedFile::open()
{
    close();
    m_stamp = FileStamp::of(QFile::encodeName(m_file.fileName()).toStdString());
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    m_size = m_file.size();
    m_base = m_size > 0 ? m_file.map(0, m_size) : nullptr;
    if (m_base && !m_guard.guard(m_base, std::size_t(m_size))) {
        close();
        m_error = QStringLiteral("too many files are read at once");
        return false;
    }
    return true;
}

void MappedFile::close()
{
    m_buffer.close();
    m_buffer.setData(QByteArray());
    m_large.reset();
    if (m_base) {
        // The guard goes before the pages it guards.
        m_guard.release();
        m_file.unmap(m_base);
        m_base = nullptr;
    }
    m_file.close();
    m_size = 0;
}

bool MappedFile::changedSinceOpened() const
{
    return readFailed() || FileStamp::of(QFile::encodeName(m_file.fileName()).toStdString()) != m_stamp;
}

QIODevice *MappedFile::readerDevice()
{
    if (!m_base)
        return &m_file;
    if (m_size > std::numeric_limits<int>::max() - 32) {
        if (!m_large) {
            m_large = std::make_unique<LargeDevice>(m_base, m_size);
            m_large->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        }
        return m_large.get();
    }
    if (!m_buffer.isOpen()) {
        m_buffer.setData(QByteArray::fromRawData(reinterpret_cast<const char *>(m_base), int(m_size)));
        m_buffer.open(QIODevice::ReadOnly);
    }
    return &m_buffer;
}
