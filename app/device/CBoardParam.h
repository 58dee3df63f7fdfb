#pragma once
#include "DeviceWait.h"
#include "TrelvoPrinter.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

// One copy of the board's 4096-byte parameter block, moved between the PC and
// the board flash: read, written with its marker and checksum, backed up and
// restored; plus the waveform image with the wave parameters at the head of
// the block. The caller runs one operation at a time; transfers block while
// they poll.
class CBoardParam
{
public:
    CBoardParam();
    ~CBoardParam();
    CBoardParam(const CBoardParam &) = delete;
    CBoardParam &operator=(const CBoardParam &) = delete;

    // Block transfers with the device handle.
    bool ReadBoardParam(TLHANDLE handle);
    bool WriteBoardParam(TLHANDLE handle);
    bool WriteBoardBkParam(TLHANDLE handle);
    bool BackupBoardParam(TLHANDLE handle);
    bool RestoreBoardParam(TLHANDLE handle);
    // 0 on success, the library's result when the image cannot be built, 2
    // when a flash transfer fails or does not complete.
    int LoadWaveParam(TLHANDLE handle);

    // The block in memory.
    bool AllocData();
    void FreeData();
    // Takes over a buffer allocated with new[] as the block.
    void SetData(uint8_t *buffer, uint32_t length);
    bool HasData() const;
    bool IsReady() const { return true; }
    bool IsInRange(uint32_t index, uint32_t extra) const;
    bool GetWord(uint32_t index, uint16_t &out) const;
    bool GetWord(uint32_t index, uint32_t &out) const;
    bool SetWord(uint32_t index, uint16_t value);
    bool GetDWord(uint32_t index, uint32_t &out) const;
    bool SetDWord(uint32_t index, uint32_t value);
    void UpdateChecksum();

    const uint8_t *data() const { return m_buffer.get(); }
    uint32_t length() const { return m_length; }

    // Scale helpers of the speed codes: sqrt(b x 65536) x 50000000 / (a x
    // 65536), and the same over a alone shifted right by 16 (16 bits); 0
    // when a is 0 (or not above 0).
    static qint64 SqrtScale(uint16_t a, uint16_t b);
    static uint32_t SqrtScaleWord(double a, uint16_t b);

    // The checksum rule on any buffer: 16-bit sum of bytes 0..511 (or to the
    // end) without 382/383, stored at 382 when the buffer is longer than 384.
    static void stampChecksum(uint8_t *buffer, uint32_t length);

    // Waits between polls of a transfer; tests move the board clock here.
    void setSleep(DeviceWait::Sleep sleep) { m_sleep = std::move(sleep); }

private:
    bool transfer(TLHANDLE handle, int direction, uint8_t *buffer, uint32_t address, uint32_t length);
    bool progressChecked(TLHANDLE handle);
    // A transfer that ended and whose progress reads complete.
    bool transferComplete(TLHANDLE handle, int direction, uint8_t *buffer, uint32_t address, uint32_t length);
    // Writes the held block to address, then checks the transfer's progress;
    // operation: the name its records carry.
    bool writeChecked(const char *operation, TLHANDLE handle, uint32_t address);

    std::unique_ptr<uint8_t[]> m_buffer;
    uint32_t m_length = 0;
    DeviceWait::Sleep m_sleep;
};
