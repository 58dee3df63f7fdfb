/*
 * Hands an opened GuardedFile to Qt's image readers as a QIODevice. A mapping small enough for a
 * QByteArray is wrapped in a QBuffer without copying; otherwise a ReadDevice forwards each read to
 * the file. The devices belong to the MappedFile and borrow its file, so pointers to them are good
 * only until close(), which open() also calls first.
 */
#include "MappedFile.h"

#include "ReadHook.h"

#include <QFile>

#include <limits>

// Reads a GuardedFile as a plain device: one that Qt's readers do not map
// again. With a call-off flag, its reads fail once the flag is set, and give
// a piece at a time.
class MappedFile::ReadDevice : public QIODevice
{
public:
    explicit ReadDevice(const GuardedFile &file, const std::atomic<bool> *callOff = nullptr)
        : m_file(file)
        , m_callOff(callOff)
    {
    }
    bool isSequential() const override { return !m_file.isRegular(); }
    qint64 size() const override { return qint64(m_file.currentSize()); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_callOff) {
            if (m_callOff->load(std::memory_order_relaxed))
                return -1;
            ReadHook::reach(m_file.path(), ReadHook::kPiece);
            maxSize = std::min(maxSize, kPieceBytes);
        }
        // A negative size would turn into a huge one when cast to size_t, so it is raised to 0
        // first.
        return qint64(m_file.read(data, std::size_t(std::max<qint64>(maxSize, 0)), quint64(pos())));
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const GuardedFile &m_file;
    const std::atomic<bool> *m_callOff;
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
    // The order matters: QBuffer refuses new data while open, and the buffer and devices must let
    // go of the file before it is unmapped.
    m_buffer.close();
    m_buffer.setData(QByteArray());
    m_device.reset();
    m_calledOffDevice.reset();
    m_file.close();
}

QIODevice *MappedFile::readerDevice()
{
    if (m_file.isMapped() && m_file.size() <= quint64(std::numeric_limits<int>::max() - 32)) {
        // Later calls return the same buffer, at the position where the last reader left it.
        if (!m_buffer.isOpen()) {
            m_buffer.setData(QByteArray::fromRawData(reinterpret_cast<const char *>(m_file.base()), int(m_file.size())));
            m_buffer.open(QIODevice::ReadOnly);
        }
        return &m_buffer;
    }
    if (!m_device) {
        m_device = std::make_unique<ReadDevice>(m_file);
        // Unbuffered, so that QIODevice reads nothing ahead and pos() in readData is the caller's
        // own position.
        m_device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    return m_device.get();
}

QIODevice *MappedFile::calledOffDevice(const std::atomic<bool> *callOff)
{
    // Each call destroys the device from the call before. The flag is kept by pointer and must
    // outlive the device's reads.
    m_calledOffDevice = std::make_unique<ReadDevice>(m_file, callOff);
    m_calledOffDevice->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return m_calledOffDevice.get();
}
