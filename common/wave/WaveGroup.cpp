/*
 * Converts dot-mode fields between text and numbers, and walks wave groups entry by entry for two
 * results: the period of a dot mode and the points of its preview. Both walks pick the waveform
 * through WaveGroup::waveOf, whose nibble stays within 0 to 15, so the 16-element set is indexed
 * without a range check.
 */
#include "WaveGroup.h"

#include <algorithm>

uint32_t parseHexField(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    // Both characters must be present, so a lone "0" is read as a digit.
    if (i + 1 < n && text.at(i) == QLatin1Char('0') && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X')))
        i += 2;
    uint64_t value = 0;
    for (; i < n; ++i) {
        const ushort c = text.at(i).unicode();
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        // The value is held to 32 bits after each digit, so this step cannot overflow 64 bits
        // however long the text is.
        value = value * 16 + static_cast<uint64_t>(digit);
        if (value > 0xFFFFFFFFull)
            value = 0xFFFFFFFFull;   // saturates like the C conversion
    }
    return static_cast<uint32_t>(value);
}

// The width is a minimum: at 8 bits, 5 gives "0X05" but 0x123 gives "0X123".
QString formatHexField(uint32_t value, int widthBits)
{
    const int digits = widthBits / 4;
    return QStringLiteral("0X") + QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

uint32_t groupSampleTime(const WaveGroup &group, const WaveformSet &waves)
{
    uint32_t sum = 0;
    // A waveform named by several entries counts once for each; from entry 8 on the nibbles
    // repeat.
    for (uint32_t k = 0; k < group.entryCount(); ++k)
        for (const WaveNode &node : waves[group.waveOf(k)].nodes)
            sum += node.sampleTime;
    return sum;
}

void computeDotModePeriods(HeadTypeTable &table, const WaveformSet &waves)
{
    const int heads = std::min<int>(std::max(table.nHeadTypeNums, 0), kMaxHeadTypes);
    for (int i = 0; i < heads; ++i) {
        HeadWaveParams &head = table.heads[i];
        const uint32_t modes = std::min<uint32_t>(head.nPrintDotModeNum, kMaxDotModes);
        for (uint32_t j = 0; j < modes; ++j) {
            WaveDotMode &mode = head.dotModes[j];
            const uint32_t sum0 = groupSampleTime({mode.byWaveNum_0, mode.dwWaveSel_0, mode.byWaveChmask_0}, waves);
            const uint32_t sum1 = groupSampleTime({mode.byWaveNum_1, mode.dwWaveSel_1, mode.byWaveChmask_1}, waves);
            // Stays in raw units: sums of 250 and 300 give 300, which is 24 us.
            mode.dwPeriod = std::max(sum0, sum1);
        }
    }
}

std::vector<PreviewPoint> waveformPoints(const Waveform &wave)
{
    std::vector<PreviewPoint> points;
    points.reserve(wave.nodes.size());
    for (const WaveNode &node : wave.nodes)
        points.push_back({static_cast<float>(wavenode::voltsOf(node.voltage)), wavenode::microsecondsOf(node.sampleTime)});
    return points;
}

std::vector<PreviewPoint> groupPoints(const WaveGroup &group, const WaveformSet &waves)
{
    std::vector<PreviewPoint> points;
    for (uint32_t k = 0; k < group.entryCount(); ++k) {
        const Waveform &wave = waves[group.waveOf(k)];
        // An empty waveform gets no separator, so its mark does not show.
        if (wave.nodes.empty())
            continue;
        const std::vector<PreviewPoint> part = waveformPoints(wave);
        points.insert(points.end(), part.begin(), part.end());
        // Node voltages are unsigned, so -1 volts cannot be mistaken for a node.
        points.push_back({-1.0f, group.marked(k) ? 1.0f : -1.0f});
    }
    return points;
}
