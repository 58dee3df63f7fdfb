/*
 * Moves the board's parameter block between flash and one heap buffer, and gives access to its
 * 16-bit and 32-bit values in between. Flash traffic passes through transfer, which waits with
 * m_sleep; whether an ended transfer also completed is a separate question, put by
 * progressChecked. The accessors refuse an empty buffer, so a read, AllocData or SetData comes
 * first. A write to the main address stamps marker and checksum into the buffer beforehand, while
 * the backup address gets the buffer as it stands. LoadWaveParam works on an image of its own and
 * leaves the held block alone.
 */
#include "CBoardParam.h"

#include "DeviceCommand.h"
#include "XLogger.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr uint8_t kMarker[4] = {0x2E, 0x69, 0x6E, 0x69};

} // namespace

CBoardParam::CBoardParam()
    : m_sleep(DeviceWait::realSleep())
{
}

CBoardParam::~CBoardParam() = default;

bool CBoardParam::transfer(TLHANDLE handle, int direction, uint8_t *buffer, uint32_t address, uint32_t length)
{
    return DeviceCommand::flashTransfer(handle, direction, buffer, address, length, m_sleep);
}

bool CBoardParam::progressChecked(TLHANDLE handle)
{
    return DeviceCommand::flashProgressComplete(handle);
}

bool CBoardParam::transferComplete(TLHANDLE handle, int direction, uint8_t *buffer, uint32_t address,
                                   uint32_t length)
{
    return transfer(handle, direction, buffer, address, length) && progressChecked(handle);
}

// A failed or incomplete read drops the buffer, so HasData turns false and no half-read block can
// be edited or written back. An invalid handle is refused earlier and leaves a block already held
// as it was.
bool CBoardParam::ReadBoardParam(TLHANDLE handle)
{
    if (!DeviceCommand::isValid(handle))
        return false;
    if (!AllocData())
        return false;
    if (!transfer(handle, TL_FLASH_READ, m_buffer.get(), TL_FLASH_PARAM_ADDR, m_length)) {
        FreeData();
        return false;
    }
    if (!progressChecked(handle)) {
        XLOG_ERROR(QStringLiteral("read action data error!"));
        FreeData();
        return false;
    }
    XLOG_INFO(QStringLiteral("read action data sussesed!"));
    return true;
}

// Changes the held block itself, not a copy: afterwards the accessors see the marker, the cleared
// values and the new checksum.
bool CBoardParam::WriteBoardParam(TLHANDLE handle)
{
    if (!HasData())
        return false;
    uint8_t *b = m_buffer.get();
    // SetData may have handed in fewer than four bytes; the minimum keeps the copy inside such a
    // buffer.
    std::memcpy(b, kMarker, std::min<uint32_t>(4, m_length));
    // The two cleared values are part of the summed bytes: clear them before
    // the sum, so that the block on the board matches its checksum.
    if (m_length > 132)
        std::memset(b + 128, 0, 4);
    if (m_length > 136)
        std::memset(b + 132, 0, 4);
    UpdateChecksum();

    XLOG_INFO(QStringLiteral("write action size:") + QString::number(m_length));
    const int shown = static_cast<int>(std::min<uint32_t>(100, m_length));
    XLOG_INFO(QStringLiteral("write action:")
              + QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(b), shown).toHex().toUpper()));

    return writeChecked("WriteBoardParam", handle, TL_FLASH_PARAM_ADDR);
}

// Nothing is stamped here. After SetWord or SetDWord the backup carries the old checksum unless
// UpdateChecksum or WriteBoardParam ran in between.
bool CBoardParam::WriteBoardBkParam(TLHANDLE handle)
{
    return HasData() && writeChecked("WriteBoardBkParam", handle, TL_FLASH_PARAM_BACKUP_ADDR);
}

bool CBoardParam::writeChecked(const char *operation, TLHANDLE handle, uint32_t address)
{
    if (!transfer(handle, TL_FLASH_WRITE, m_buffer.get(), address, m_length))
        return false;
    if (!progressChecked(handle)) {
        XLOG_FOR(XLogger::Error, operation, QStringLiteral("write action data error!"));
        return false;
    }
    XLOG_FOR(XLogger::Info, operation, QStringLiteral("write action data sussesed!"));
    return true;
}

// Backs up the block in memory, not what the flash holds now, so the caller reads the board first
// if the two may differ.
bool CBoardParam::BackupBoardParam(TLHANDLE handle)
{
    if (!DeviceCommand::isValid(handle) || !HasData())
        return false;
    return WriteBoardBkParam(handle);
}

// Replaces the held block, with any edits not yet written, by the backup. The way back goes
// through WriteBoardParam, so the main block gets a fresh marker and checksum instead of a plain
// copy of the backup.
bool CBoardParam::RestoreBoardParam(TLHANDLE handle)
{
    if (!DeviceCommand::isValid(handle))
        return false;
    if (!HasData() && !AllocData())
        return false;
    if (!transfer(handle, TL_FLASH_READ, m_buffer.get(), TL_FLASH_PARAM_BACKUP_ADDR, m_length))
        return false;
    return WriteBoardParam(handle);
}

// Writes the waveform first, then reads, changes and writes back the head of the parameter block.
// One image serves both steps. A result of 2 does not tell how far it came: after the first write
// the flash already holds the new waveform.
int CBoardParam::LoadWaveParam(TLHANDLE handle)
{
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[TL_FLASH_WAVE_SIZE]());
    if (!image)
        return 2;
    const int built = tlLoadWaveFromFile(handle, image.get(), TL_FLASH_WAVE_SIZE);
    if (built != 0)
        return built;
    // A transfer that ended short left the flash as it was: the heads would
    // fire the old waveform after the restart.
    if (!transferComplete(handle, TL_FLASH_WRITE, image.get(), TL_FLASH_WAVE_ADDR, TL_FLASH_WAVE_SIZE))
        return 2;
    std::memset(image.get(), 0, TL_FLASH_WAVE_PARAM_SIZE);
    // A short read would write a half-read block head back.
    if (!transferComplete(handle, TL_FLASH_READ, image.get(), TL_FLASH_PARAM_ADDR, TL_FLASH_WAVE_PARAM_SIZE))
        return 2;
    // The head was read from the board just before, so bytes the library does not set here go back
    // unchanged. The checksum has to follow this call, as it sums the changed bytes.
    tlLoadWaveParamToBuff(image.get(), TL_FLASH_WAVE_PARAM_SIZE);
    stampChecksum(image.get(), TL_FLASH_WAVE_PARAM_SIZE);
    if (!transferComplete(handle, TL_FLASH_WRITE, image.get(), TL_FLASH_PARAM_ADDR, TL_FLASH_WAVE_PARAM_SIZE))
        return 2;
    return 0;
}

// Keeps a buffer that is large enough, with its contents and its own length; a shorter one is
// replaced by a zeroed block.
bool CBoardParam::AllocData()
{
    if (m_buffer && m_length >= TL_FLASH_PARAM_SIZE)
        return true;
    FreeData();
    m_buffer.reset(new (std::nothrow) uint8_t[TL_FLASH_PARAM_SIZE]());
    if (!m_buffer)
        return false;
    m_length = TL_FLASH_PARAM_SIZE;
    return true;
}

void CBoardParam::FreeData()
{
    m_buffer.reset();
    m_length = 0;
}

// Frees the block held before, so buffer must not be the pointer that data() returns. A null
// buffer leaves the object empty, whatever length says.
void CBoardParam::SetData(uint8_t *buffer, uint32_t length)
{
    m_buffer.reset(buffer);
    m_length = buffer ? length : 0;
}

bool CBoardParam::HasData() const
{
    return m_buffer && m_length != 0;
}

// index counts 16-bit words, extra counts bytes: index 64 with extra 4 gives 128 + 4 = 132, which
// must be below the length. The product is taken in 64 bits, since index 0x80000000 doubled in 32
// bits would wrap to 0 and pass.
bool CBoardParam::IsInRange(uint32_t index, uint32_t extra) const
{
    return m_buffer && quint64(index) * 2 + extra < m_length;
}

bool CBoardParam::GetWord(uint32_t index, uint16_t &out) const
{
    out = 0;
    if (!IsInRange(index, 2))
        return false;
    std::memcpy(&out, m_buffer.get() + quint64(index) * 2, 2);
    return true;
}

bool CBoardParam::GetWord(uint32_t index, uint32_t &out) const
{
    uint16_t word = 0;
    const bool ok = GetWord(index, word);
    out = word;
    return ok;
}

bool CBoardParam::SetWord(uint32_t index, uint16_t value)
{
    if (!IsInRange(index, 2))
        return false;
    std::memcpy(m_buffer.get() + quint64(index) * 2, &value, 2);
    return true;
}

// index still counts 16-bit words, so neighbouring 32-bit values lie two indexes apart, and index
// 5 shares two bytes with index 4.
bool CBoardParam::GetDWord(uint32_t index, uint32_t &out) const
{
    out = 0;
    if (!IsInRange(index, 4))
        return false;
    std::memcpy(&out, m_buffer.get() + quint64(index) * 2, 4);
    return true;
}

bool CBoardParam::SetDWord(uint32_t index, uint32_t value)
{
    if (!IsInRange(index, 4))
        return false;
    std::memcpy(m_buffer.get() + quint64(index) * 2, &value, 4);
    return true;
}

void CBoardParam::UpdateChecksum()
{
    if (HasData())
        stampChecksum(m_buffer.get(), m_length);
}

// The two checksum bytes are left out of the sum, so stamping twice gives the same result. The sum
// wraps at 16 bits: 510 bytes of 0xFF make 130050, kept as 64514. The low byte is stored first, so
// 0x1234 becomes 0x34, 0x12.
void CBoardParam::stampChecksum(uint8_t *buffer, uint32_t length)
{
    if (!buffer)
        return;
    uint16_t sum = 0;
    const uint32_t end = std::min<uint32_t>(TL_PARAM_CHECKSUM_SPAN, length);
    for (uint32_t i = 0; i < end; ++i)
        if (i != TL_PARAM_CHECKSUM_OFFSET && i != TL_PARAM_CHECKSUM_OFFSET + 1)
            sum = static_cast<uint16_t>(sum + buffer[i]);
    if (length > 384) {
        buffer[TL_PARAM_CHECKSUM_OFFSET] = static_cast<uint8_t>(sum & 0xFF);
        buffer[TL_PARAM_CHECKSUM_OFFSET + 1] = static_cast<uint8_t>(sum >> 8);
    }
}

// With a = 100 and b = 4: the root is 512, times 50000000 is 25600000000, divided by 6553600 is
// 3906.25, returned as 3906.
qint64 CBoardParam::SqrtScale(uint16_t a, uint16_t b)
{
    const uint32_t divisor = uint32_t(a) * 65536u;
    if (divisor == 0)
        return 0;
    return static_cast<qint64>(std::sqrt(double(b) * 65536.0) * 50000000.0 / divisor);
}

// Agrees with SqrtScale while the result fits 16 bits: a = 100, b = 4 gives 256000000, shifted to
// 3906. Above that only the low 16 bits remain: a = 1, b = 4 gives 62945 where SqrtScale gives
// 390625. The negated test also catches a NaN.
uint32_t CBoardParam::SqrtScaleWord(double a, uint16_t b)
{
    if (!(a > 0))
        return 0;
    // Speeds are whole numbers; one below 1 counts as 1, which keeps the
    // value far inside 64 bits.
    const double exact = std::sqrt(double(b) * 65536.0) * 50000000.0 / std::max(a, 1.0);
    const quint64 scaled = static_cast<quint64>(exact);
    return static_cast<uint32_t>(scaled & 0xFFFFFFFFu) >> 16;
}
