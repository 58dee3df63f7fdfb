/*
 * Turns the dot counts of a print file into ink volume and cost per plane. work() reads the
 * configured dot volumes, has m_dotCount read the raster, then weights and sums the counts. It
 * ends with sigCountFinished on each path, so a receiver needs isResultValid() to tell success.
 */
#include "TLInkCountControl.h"

#include "ConfigRecordEdit.h"
#include "TaskRecord.h"
#include "TrelvoPrinter.h"
#include "XLogger.h"

#include <cstring>
#include <memory>

TLInkCountControl::TLInkCountControl(QObject *parent) : QObject(parent)
{
    std::memset(&m_task, 0, sizeof m_task);
}

void TLInkCountControl::setTask(const TL_PRINT_TASK &task)
{
    m_task = task;
    // Clears a name given by setFile, so setFile must follow setTask.
    m_file.clear();
    m_result.prnInfo = task.stPrnInfo;
}

TL_PRINT_TASK *TLInkCountControl::getTask(TL_PRINT_TASK *out) const
{
    if (out)
        *out = m_task;
    return out;
}

void TLInkCountControl::clearResult()
{
    std::memset(&m_result, 0, sizeof m_result);
    m_progress = 0.0;
    m_valid = false;
}

InkCountResult *TLInkCountControl::getInkResult(InkCountResult *out) const
{
    if (out)
        *out = m_result;
    return out;
}

void TLInkCountControl::work()
{
    // Every count starts from zero: a repeated count must not add to the last.
    clearResult();
    m_result.prnInfo = m_task.stPrnInfo;
    auto cfg = std::make_unique<TL_PRINTER_CONFIG>();
    std::memset(cfg.get(), 0, sizeof(TL_PRINTER_CONFIG));
    if (m_stop) {
        emit sigCountFinished();
        return;
    }
    if (!ConfigRecordEdit::read(m_handle, cfg.get(), "ink count")) {
        XLOG_ERROR("Failed to read the printer configuration; the ink count needs its dot volumes.");
        emit sigCountFinished();
        return;
    }
    const QString file = m_file.isEmpty() ? TaskRecord::filePath(m_task) : m_file;
    if (m_dotCount(file, m_task.stPrnInfo, m_dotCounts, &m_progress, &m_stop)) {
        const auto &ink = cfg->stUiConfig.dbInkCount;
        for (int k = 0; k < 15; ++k) {
            // The first three values are volumes per 10000 dots of each size, the fourth a price
            // per unit of volume: 20000 dots at 0.5 give 1.0, and a price of 3 makes the cost 3.
            const double *d = ink[k];
            const double v = double(m_dotCounts[k][0]) * (d[0] / 10000) + double(m_dotCounts[k][1]) * (d[1] / 10000)
                             + double(m_dotCounts[k][2]) * (d[2] / 10000);
            m_result.volume[k] = v;
            m_result.cost[k] = v * d[3];
            m_result.totalVolume += v;
            m_result.totalCost += m_result.cost[k];
        }
        m_valid = true;
    }
    emit sigCountFinished();
}
