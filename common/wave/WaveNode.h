#pragma once
#include <cstdint>
#include <cstddef>

// One node of a print-head drive waveform: the voltage reached after the
// sample time. Six bytes, little-endian, the same in memory and in the node file.
#pragma pack(push, 1)
struct WaveNode
{
    uint16_t voltage;          // units of 0.041015625 V (21/512 V)
    uint16_t sampleTime;       // units of 0.08 us
    int16_t offsetFrequency;
};
#pragma pack(pop)
static_assert(sizeof(WaveNode) == 6, "WaveNode is 6 bytes in the node file");
static_assert(offsetof(WaveNode, sampleTime) == 2, "WaveNode layout");
static_assert(offsetof(WaveNode, offsetFrequency) == 4, "WaveNode layout");

namespace wavenode {

constexpr double kVoltsPerUnit = 0.041015625;
constexpr double kMicrosecondsPerUnit = 0.08;

// Display forms of the node editor: volts and microseconds.
inline double voltsOf(uint16_t raw) { return raw * kVoltsPerUnit; }
inline float microsecondsOf(uint16_t raw) { return static_cast<float>(raw * 8) / 100.0f; }

} // namespace wavenode
