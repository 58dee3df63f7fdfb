#include "MappedFile.h"

#include "ReadHook.h"

#include <cstring>
#include <limits>

// Reads a mapping, or a file, as a plain device: one that Qt's readers do
// not map again.
class MappedFile::ReadDevice : public QIODevice
{
public:
    ReadDevice(const uchar *base, qint64 size) : m_base(base), m_size(size) {}
    explicit ReadDevice(QFile *file) : m_file(file) {}
    bool isSequential() const override { return m_file && m_file->isSequential(); }
    qint64 size() const override { return m_file ? m_file->size() : m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_file)
            return m_file->isSequential() || m_file->seek(pos()) ? m_file->read(data, maxSize) : -1;
        const qint64 n = qBound<qint64>(0, m_size - pos(), maxSize);
        std::memcpy(data, m_base + pos(), std::size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const uchar *m_base = nullptr;
    qint64 m_size = 0;
    QFile *m_file = nullptr;
};

MappedFile::MappedFile(const QString &path) : m_file(path) {}

MappedFile::~MappedFile()
{
    close();
}

bool MappedFile::open()
{
    close();
    const std::string nativePath = QFile::encodeName(m_file.fileName()).toStdString();
    m_stamp = FileStamp::of(nativePath);
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    m_size = m_file.size();
    m_base = m_size > 0 ? m_file.map(0, m_size) : nullptr;
    if (m_base && !m_guard.guard(m_base, std::size_t(m_size))) {
        // Every guard is taken: read without mapping.
        m_file.unmap(m_base);
        m_base = nullptr;
    }
    ReadHook::reach(nativePath, ReadHook::kOpened);
    return true;
}

void MappedFile::close()
{
    m_buffer.close();
    m_buffer.setData(QByteArray());
    m_device.reset();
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
    if (m_base && m_size <= std::numeric_limits<int>::max() - 32) {
        if (!m_buffer.isOpen()) {
            m_buffer.setData(QByteArray::fromRawData(reinterpret_cast<const char *>(m_base), int(m_size)));
            m_buffer.open(QIODevice::ReadOnly);
        }
        return &m_buffer;
    }
    if (!m_device) {
        m_device = m_base ? std::make_unique<ReadDevice>(m_base, m_size) : std::make_unique<ReadDevice>(&m_file);
        m_device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    return m_device.get();
}
