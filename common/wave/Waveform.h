#pragma once
#include "WaveNode.h"
#include <array>
#include <cstdint>
#include <vector>

// One of the 16 waveforms of a set in memory: its header word as in the node
// file (byte 0 the halved record offset, byte 1 the node count) and its nodes.
struct Waveform
{
    uint32_t header = 0;
    std::vector<WaveNode> nodes;

    unsigned headerNodeCount() const { return (header >> 8) & 0xFFu; }
    void setHeaderNodeCount(unsigned n) { header = (header & 0xFFFF00FFu) | ((n & 0xFFu) << 8); }
};

constexpr int kWaveformCount = 16;
// The node editor keeps at most this many nodes per waveform.
constexpr int kMaxNodesPerWaveform = 32;
// An emptied waveform's header word: offset byte 0x20, no nodes.
constexpr uint32_t kEmptyWaveformHeader = 0x00000020u;

using WaveformSet = std::array<Waveform, kWaveformCount>;

// Empties all waveforms: header word 0x20, no nodes.
inline void resetWaveforms(WaveformSet &waves)
{
    for (Waveform &w : waves) {
        w.header = kEmptyWaveformHeader;
        w.nodes.clear();
    }
}
