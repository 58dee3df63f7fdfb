#include "TestChartMaker.h"

#include "PrnFormat.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kFull = 3;     // the largest dot of a 2-bit raster
constexpr uint32_t kStepPx = 8;   // the staircase's line pitch
constexpr uint32_t kSteps = 8;    // lines down one step of the staircase
constexpr uint32_t kLinePitch = 24;
constexpr uint32_t kLadderPitch = 32;
constexpr uint32_t kTabPx = 64;
constexpr uint32_t kRowPitch = 64;
constexpr uint32_t kRowInk = 48;

uint32_t pixels(double mm, uint32_t dpi)
{
    return uint32_t(std::lround(mm * dpi / 25.4));
}

} // namespace

const std::vector<TestChartMaker::Chart> &TestChartMaker::charts()
{
    // One folder per head family and colour set that the test-chart shortcut
    // picks (the "6C" set only for the small heads), each at the family's
    // usual resolution; then the adjustment charts at 720 dpi in four colours.
    static const std::vector<Chart> all = {
        {"TestFile/xp600_4C/NozzleCheck.prn", 720, 720, 4, Pattern::NozzleCheck},
        {"TestFile/xp600_6C/NozzleCheck.prn", 720, 720, 6, Pattern::NozzleCheck},
        {"TestFile/i3200_4C/NozzleCheck.prn", 600, 600, 4, Pattern::NozzleCheck},
        {"TestFile/g5i_4C/NozzleCheck.prn", 600, 600, 4, Pattern::NozzleCheck},
        {"TestFile/HeadVerticalDistance.prn", 720, 720, 4, Pattern::HorizontalLines},
        {"TestFile/HeadLeftDistance.prn", 720, 720, 4, Pattern::LeftLadder},
        {"TestFile/HeadRightDistance.prn", 720, 720, 4, Pattern::RightLadder},
        {"TestFile/HeadLeftTab.prn", 720, 720, 4, Pattern::LeftTabs},
        {"TestFile/HeadRightTab.prn", 720, 720, 4, Pattern::RightTabs},
    };
    return all;
}

uint32_t TestChartMaker::width(const Chart &chart)
{
    return pixels(kWidthMM, chart.xdpi);
}

uint32_t TestChartMaker::height(const Chart &chart)
{
    return pixels(kHeightMM, chart.ydpi);
}

uint32_t TestChartMaker::level(const Chart &chart, uint32_t plane, uint32_t x, uint32_t y)
{
    const uint32_t w = width(chart);
    const uint32_t mirrored = w - 1 - x;
    switch (chart.pattern) {
    case Pattern::NozzleCheck: {
        const uint32_t band = height(chart) / chart.planes;
        if (band == 0 || y / band != plane)
            return 0;
        const uint32_t local = y % band;
        if (x >= w * 4 / 5)
            return local < band * 3 / 4 ? kFull : 0;
        const uint32_t step = local * kSteps / band;
        return x % kStepPx == 0 && (x / kStepPx) % kSteps == step ? kFull : 0;
    }
    case Pattern::HorizontalLines:
        return y % kLinePitch == 0 ? kFull : 0;
    case Pattern::LeftLadder:
    case Pattern::RightLadder: {
        const uint32_t at = chart.pattern == Pattern::LeftLadder ? x : mirrored;
        return at % kLadderPitch == plane * 4 && y % kRowPitch < kRowInk ? kFull : 0;
    }
    case Pattern::LeftTabs:
    case Pattern::RightTabs: {
        const uint32_t at = chart.pattern == Pattern::LeftTabs ? x : mirrored;
        return (at / kTabPx) % chart.planes == plane && y % kRowPitch < kRowInk ? kFull : 0;
    }
    }
    return 0;
}

std::string TestChartMaker::file(const Chart &chart)
{
    const uint32_t w = width(chart), h = height(chart);
    const prn::QMRX_PRN_IMAGE_INFO header = prn::makeQmrxHeader(chart.xdpi, chart.ydpi, w, h, chart.planes, kDotBit);
    const uint32_t line = header.info.nBytesPerLine;
    std::string out(prn::kQmrxHeaderSize, '\0');
    prn::serializeQmrxHeader(header, reinterpret_cast<uint8_t *>(&out[0]));
    out.reserve(out.size() + std::size_t(line) * chart.planes * h);
    std::string row(line, '\0');
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t plane = 0; plane < chart.planes; ++plane) {
            std::fill(row.begin(), row.end(), '\0');
            // First pixel in the most significant bits, as the PRN reader has it.
            for (uint32_t x = 0; x < w; ++x)
                row[x / 4] = char(uint8_t(row[x / 4]) | (level(chart, plane, x, y) << (6 - 2 * (x % 4))));
            out += row;
        }
    }
    return out;
}

bool TestChartMaker::writeAll(const std::string &programDir, std::string *error)
{
    const QDir program(QString::fromStdString(programDir));
    for (const Chart &chart : charts()) {
        const QString path = program.filePath(QLatin1String(chart.file));
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            *error = "cannot make the folder of " + path.toStdString();
            return false;
        }
        const std::string bytes = file(chart);
        // A chart that is its table's to the byte is left as it is, its time
        // too; one that is missing or differs from its table is written anew.
        QFile present(path);
        if (present.open(QIODevice::ReadOnly) && present.readAll() == QByteArray::fromStdString(bytes))
            continue;
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())
            || !out.commit()) {
            *error = "cannot write " + path.toStdString() + ": " + out.errorString().toStdString();
            return false;
        }
    }
    return true;
}
