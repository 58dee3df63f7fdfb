#pragma once
#include "HeadWaveParams.h"
#include "Waveform.h"
#include <QString>
#include <cstdint>
#include <vector>

// A wave group: the dot mode's sequence of waveforms. Entry k names the
// waveform in the nibble of the selection word at bit 4 * (k mod 8) and is
// marked by bit (k mod 32) of the channel mask.
struct WaveGroup
{
    uint32_t count = 0;
    uint32_t select = 0;
    uint32_t mask = 0;

    // The record keeps the count in 8 bits; a wider typed value is bounded
    // to what would be stored.
    uint32_t entryCount() const { return count & 0xFFu; }
    int waveOf(uint32_t k) const { return static_cast<int>((select >> (4 * (k % 8))) & 0xFu); }
    bool marked(uint32_t k) const { return (mask >> (k % 32)) & 1u; }
};

// Reads a field text as an unsigned 32-bit hexadecimal number: leading blanks,
// optional "0x"/"0X", digits up to the first other character; none give 0.
uint32_t parseHexField(const QString &text);

// Formats a value as the dot-mode fields show it: "0X%02x", "0X%04x" or "0X%08x".
QString formatHexField(uint32_t value, int widthBits);

// Sum of the raw sample times of every waveform the group's entries name.
uint32_t groupSampleTime(const WaveGroup &group, const WaveformSet &waves);

// Sets dwPeriod of every dot mode in use: the larger of the two groups' sums.
void computeDotModePeriods(HeadTypeTable &table, const WaveformSet &waves);

// A point of the preview: voltage in volts and time in microseconds; a
// separator has voltage -1 and +1 (marked) or -1 as second value.
struct PreviewPoint
{
    float volts;
    float micros;
};

std::vector<PreviewPoint> waveformPoints(const Waveform &wave);
std::vector<PreviewPoint> groupPoints(const WaveGroup &group, const WaveformSet &waves);
