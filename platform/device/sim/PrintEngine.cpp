/*
 * Simulates one print at a time as a count of rows that grows with the board clock. send checks
 * the task and starts it, update moves the rows on and takes the state from Printing through
 * WindUp to Idle, and progress and statusBits read what the last update left. pause, resume, stop
 * and addRow bring the rows up to now before they change anything. Named faults alter single
 * steps, and for ordinary files a note on disk records whether the print is still under way.
 */
#include "PrintEngine.h"

#include "Gbk.h"
#include "MessageQueues.h"
#include "ModulePaths.h"
#include "PrnFormat.h"
#include "SimFaults.h"
#include "TlBoardRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tlsim {

namespace {

constexpr double kShortFinish = 0.975; // "print_finish_short" ends here

// Converts to UTF-8 before replacing backslashes, because the second byte of a GBK character can
// itself be 0x5C. A path that does not start with '/' is taken from the program directory.
std::string taskFilePath(const TL_PRINT_TASK &task, const std::string &programDir)
{
    std::string path = trelvo::text::gbkToUtf8(
        trelvo::text::fromField(task.cImageFilePath, sizeof task.cImageFilePath));
    if (path.empty())
        return path;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.front() != '/')
        path = trelvo::paths::join(programDir, path);
    return path;
}

constexpr double kPowerLossAt = 0.5;

} // namespace

void PrintEngine::noteLastFile(bool running) const
{
    if (m_programDir.empty())
        return;
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(m_programDir) / "System";
    // The error code keeps a failing file system from throwing; a note that cannot be written does
    // not disturb the print.
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string path = taskFilePath(m_task, m_programDir);
    const double done = m_rowsPerCopy > 0 ? std::floor(m_rowsDone / m_rowsPerCopy) : 0;
    // The row within the current copy, counted from 1: with 1000 rows per copy and 2500 rows done,
    // done is 2 and pass is 501. Before the first row, and after the end, it is 0.
    const int pass = running && m_rowsDone > 0 ? int(m_rowsDone) % std::max(1, int(m_rowsPerCopy)) + 1 : 0;
    char text[1024];
    // bPrintEnd is 1 while the print is under way and 0 once it has ended.
    std::snprintf(text, sizeof text,
                  "[LAST_FILE]\nstrLastFilePath=%s\nbPrintEnd=%d\nnRePrintCopys=%u\nnXPrintNum=%f\n"
                  "nYPrintNum=%f\nnPrintDoneNum=%f\nnPassNum=%d\n",
                  trelvo::text::utf8ToGbk(path).c_str(), running ? 1 : 0, m_task.nPage, double(m_task.nXPage),
                  double(m_task.nYPage), done, pass);
    // Written whole through a temporary file, as the library's own notes are.
    const fs::path temp = folder / "LPI.ini.tmp";
    if (FILE *f = std::fopen(temp.string().c_str(), "wb")) {
        const bool written = std::fputs(text, f) >= 0;
        // The rename waits for a successful close, since buffered data may fail to be written only
        // then; a partial file never replaces the last good note.
        if (std::fclose(f) == 0 && written)
            fs::rename(temp, folder / "LPI.ini", ec);
    }
}

void PrintEngine::post(const char *text)
{
    m_messages.pushMessage("Action", text, TL_TRY_KIND_INFO, false);
}

// All checks work on locals, so a refused task leaves the last print's progress and end reason as
// they were.
int PrintEngine::send(double now, const TL_PRINT_TASK &task, const std::string &programDir)
{
    if (m_state != State::Idle)
        return TL_ERR_BUSY;

    const std::string name = trelvo::text::fromField(task.cImageFileName, sizeof task.cImageFileName);
    TL_PRN_IMAGE_INFO info = task.stPrnInfo;
    bool memory = name == "PRINT:MEM";
    bool chart = false;
    if (memory) {
        // The product is formed in 64 bits and must fit an int, because m_rowLength keeps it as
        // one.
        if (info.nHeight == 0 || info.nBytesPerLine == 0 || info.nColorChannelNum == 0
            || uint64_t(info.nBytesPerLine) * info.nColorChannelNum > 0x7FFFFFFFu)
            return TL_ERR_PARAMETER;
    } else {
        const std::string path = taskFilePath(task, programDir);
        std::error_code ec;
        const bool exists = !path.empty() && std::filesystem::is_regular_file(path, ec);
        if (exists) {
            TL_PRN_IMAGE_INFO header{};
            std::size_t headerBytes = 0;
            uint64_t fileBytes = 0;
            // Header and size from one open file: a file that goes between two
            // looks must not pass on a failed size query.
            if (prn::readHeader(path, &header, nullptr, &headerBytes, &fileBytes) != prn::ReadStatus::Ok
                || !prn::isSaneLayout(header) || !prn::rasterFits(header, fileBytes, headerBytes))
                return TL_ERR_PARAMETER;
            info = header;
        } else if (task.ptdPrintType != 0) {
            chart = true; // the device draws the chart itself
            if (info.nHeight == 0)
                info.nHeight = 2000;
        } else {
            return TL_ERR_PARAMETER;
        }
    }

    // From here on nothing is refused.
    m_task = task;
    m_lastEnd = TL_PRINT_END_NONE;
    m_memory = memory;
    m_paused = false;
    m_canceled = false;
    m_rowsPerCopy = info.nHeight;
    // A page count of 0 prints one copy, and rows from memory always make a single one. Three
    // copies of 1000 rows give 3000 in total.
    const double copies = memory ? 1.0 : std::max<uint32_t>(1, task.nPage);
    m_totalRows = m_rowsPerCopy * copies;
    m_rowsDone = 0;
    m_rowsReceived = 0;
    m_rowLength = memory ? int(info.nBytesPerLine * info.nColorChannelNum) : 0;
    // Slows a small job down so that it lasts at least kMinPrintMs.
    m_rate = std::min(m_rowsPerMs, m_totalRows / kMinPrintMs);
    m_lastMs = now;
    m_sentMs = now;
    m_activeMs = 0;
    m_yDpi = info.nYDPI > 0 ? info.nYDPI : 720;
    m_widthMm = info.nXDPI > 0 ? info.nWidth / double(info.nXDPI) * 25.4 : 0;
    m_state = State::Printing;
    m_programDir = programDir;
    m_noted = !memory && !chart && task.isTestFileType == 0;
    if (m_noted)
        noteLastFile(true);
    post(chart || task.isTestFileType != 0 ? "Print test file" : "Print file");
    return TL_OK;
}

double PrintEngine::rowLimit() const
{
    // A print from memory cannot get ahead of the rows handed in; extra rows do not lift it above
    // the total.
    double limit = m_memory ? std::min<double>(m_totalRows, double(m_rowsReceived)) : m_totalRows;
    if (m_faults.on("print_finish_short"))
        limit = std::min(limit, m_totalRows * kShortFinish);
    return limit;
}

// Moves the rows on to now; returns the time the print reached its end, or -1.
double PrintEngine::advance(double now)
{
    const double from = m_lastMs;
    // Moved on even when paused or stalled, so that time is not printed afterwards in one jump.
    m_lastMs = now;
    if (m_state != State::Printing || m_paused || now <= from || m_faults.on("print_stall"))
        return -1;
    const double limit = rowLimit();
    // With 900 rows done, a limit of 1000 and 2 rows per ms, the limit is reached 50 ms after
    // from.
    const double reachMs = m_rowsDone < limit ? from + (limit - m_rowsDone) / m_rate : from;
    const double until = std::min(now, reachMs);
    m_rowsDone = until >= reachMs ? limit : std::min(limit, m_rowsDone + m_rate * (until - from));
    // Counts only the time in which rows were printed, not the wait for further rows from memory.
    m_activeMs += until - from;
    // Tested against the total, not the limit: a memory print that has used up its rows waits and
    // is not complete.
    const bool complete = m_rowsDone >= m_totalRows
                          || (m_faults.on("print_finish_short") && m_rowsDone >= m_totalRows * kShortFinish);
    return complete ? until : -1;
}

void PrintEngine::end(double now, bool canceled)
{
    // Must come before m_noted is cleared and only for a noted print; it marks the file as
    // finished.
    if (m_noted)
        noteLastFile(false);
    m_noted = false;
    m_state = State::WindUp;
    m_paused = false;
    m_canceled = canceled;
    m_lastEnd = canceled ? TL_PRINT_END_STOPPED : TL_PRINT_END_COMPLETE;
    // Counted from the time passed in, which update sets to the moment of the last row, not to its
    // own call time.
    m_windUpEnd = now + kWindUpMs;
    post("The printing operation stops");
}

void PrintEngine::update(double now)
{
    if (m_state == State::Printing && m_faults.on("power_loss") && m_noted) {
        // If half is not reached yet, the normal advance below finds no time left and changes
        // nothing.
        advance(now);
        if (m_rowsDone >= m_totalRows * kPowerLossAt) {
            // The board goes dark midway: no wind-up, and the note stays unfinished.
            m_rowsDone = m_totalRows * kPowerLossAt;
            noteLastFile(true);
            m_noted = false;
            m_state = State::Idle;
            m_paused = false;
            return;
        }
    }
    if (m_state == State::Printing) {
        const double endedAt = advance(now);
        if (endedAt >= 0)
            end(endedAt, false);
    }
    // Not an else branch: one late update can complete the print and its wind-up together.
    if (m_state == State::WindUp && now >= m_windUpEnd) {
        m_state = State::Idle;
        m_canceled = false;
    }
    m_lastMs = now;
}

int PrintEngine::pause(double now)
{
    // Prints the rows due up to now before the flag stops them. Outside Printing the call is
    // accepted without effect.
    update(now);
    if (m_state == State::Printing)
        m_paused = true;
    return TL_OK;
}

int PrintEngine::resume(double now)
{
    // Runs while m_paused is still set, so m_lastMs passes over the pause and no rows are printed
    // for it.
    update(now);
    if (m_state == State::Printing)
        m_paused = false;
    return TL_OK;
}

int PrintEngine::stop(double now)
{
    // The print may complete by itself here; the stop then finds no Printing state and the end
    // counts as complete.
    update(now);
    if (m_state == State::Printing && m_faults.on("stop_after_end")) {
        // The print printed its last row before the stop came (where a
        // board that ends its prints short ends them).
        m_rowsDone = m_faults.on("print_finish_short") ? m_totalRows * kShortFinish : m_totalRows;
        end(now, false);
    }
    // After the branch above the state is WindUp, so the print is not ended twice.
    if (m_state == State::Printing)
        end(now, true);
    return TL_OK;
}

int PrintEngine::addRow(double now, const unsigned char *row, int index, int length)
{
    if (!row || index < 0)
        return TL_ERR_PARAMETER;
    if (m_state != State::Printing || !m_memory)
        return TL_ERR_NOT_SUPPORTED;
    if (length != m_rowLength)
        return TL_ERR_OUT_OF_BOUNDS;
    // Must precede the count: otherwise the time spent waiting would be used to print the row that
    // has only just arrived. The row's bytes are not kept.
    update(now);
    ++m_rowsReceived;
    return TL_OK;
}

uint32_t PrintEngine::statusBits() const
{
    // Measured by the time of the last update, so the bit appears only once update has run late
    // enough.
    if (m_state == State::Printing && m_faults.on("print_bit_late") && m_lastMs - m_sentMs < kLateBitMs)
        return 0;
    switch (m_state) {
    case State::Printing: return TL_FS_PRINTING | (m_paused ? TL_FS_PAUSED : 0u);
    case State::WindUp: return TL_FS_PRINT_WINDUP;
    default: return 0;
    }
}

// The figures stay readable after the end, until the next send. With 1000 rows per copy, 2500 rows
// give yPages 2.5 and pages 2; at 720 dpi, 720 rows are 25.4 mm.
PrintEngine::Progress PrintEngine::progress() const
{
    Progress p;
    if (m_totalRows <= 0)
        return p;
    p.percent = std::clamp(m_rowsDone / m_totalRows * 100.0, 0.0, 100.0);
    p.yPages = m_rowsPerCopy > 0 ? float(m_rowsDone / m_rowsPerCopy) : 0.0f;
    p.pages = int(std::floor(p.yPages));
    p.lengthMm = m_rowsDone / m_yDpi * 25.4;
    const double areaM2 = m_widthMm * p.lengthMm / 1e6;
    // Pauses do not lower the rate, as only printing time counts: 1 square metre in 360000 ms, a
    // tenth of an hour, gives 10 per hour.
    p.areaPerHour = m_activeMs > 0 ? areaM2 / (m_activeMs / 3.6e6) : 0.0;
    return p;
}

} // namespace tlsim
