#include "MappedFile.h"

#include <QFile>

#include <limits>

// Reads a GuardedFile as a plain device: one that Qt's readers do not map
// again.
class MappedFile::ReadDevice : public QIODevice
{
public:
    explicit ReadDevice(const GuardedFile &file) : m_file(file) {}
    bool isSequential() const override { return !m_file.isRegular(); }
    qint64 size() const override { return qint64(m_file.currentSize()); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        return qint64(m_file.read(data, std::size_t(std::max<qint64>(maxSize, 0)), quint64(pos())));
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const GuardedFile &m_file;
};

MappedFile::MappedFile(const QString &path) : m_path(path) {}

MappedFile::~MappedFile()
{
    close();
}

bool MappedFile::open()
{
    close();
    if (!m_file.open(QFile::encodeName(m_path).toStdString())) {
        m_error = QString::fromLocal8Bit(m_file.error().c_str());
        return false;
    }
    return true;
}

void MappedFile::close()
{
    m_buffer.close();
    m_buffer.setData(QByteArray());
    m_device.reset();
    m_file.close();
}

QIODevice *MappedFile::readerDevice()
{
    if (m_file.isMapped() && m_file.size() <= quint64(std::numeric_limits<int>::max() - 32)) {
        if (!m_buffer.isOpen()) {
            m_buffer.setData(QByteArray::fromRawData(reinterpret_cast<const char *>(m_file.base()), int(m_file.size())));
            m_buffer.open(QIODevice::ReadOnly);
        }
        return &m_buffer;
    }
    if (!m_device) {
        m_device = std::make_unique<ReadDevice>(m_file);
        m_device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    return m_device.get();
}
