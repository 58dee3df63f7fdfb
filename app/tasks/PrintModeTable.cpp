/*
 * Reads an ini-like text line by line into a map from resolution to pass list, then answers
 * lookups from that map. load has to run before the lookups, which otherwise find nothing. Both
 * sides meet in the key text, such as "720x1200", X first.
 */
#include "PrintModeTable.h"

#include "XLogger.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// A decimal that does not fit 32 bits counts as 0.
int toInt32(const QString &digits)
{
    // toInt yields false for 4294967296, for example, though the patterns let through digits of
    // any length.
    bool ok = false;
    const int v = digits.toInt(&ok);
    return ok ? v : 0;
}

QString key(unsigned xdpi, unsigned ydpi)
{
    return QString("%1x%2").arg(xdpi).arg(ydpi);
}

} // namespace

void PrintModeTable::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    static const QRegularExpression section(QStringLiteral("^\\[(\\d+x\\d+)\\]$"));
    static const QRegularExpression modeNum(QStringLiteral("^ModeNum\\s*=\\s*(\\d+)$"));
    static const QRegularExpression pass(QStringLiteral("^Pass_(\\d+)\\s*=\\s*(\\d+)$"));
    // A pass index is bounded: the list is indexed by it.
    constexpr int kMaxModes = 1024;
    QTextStream in(&file);
    PrintMode *current = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        QRegularExpressionMatch m;
        if ((m = section.match(line)).hasMatch()) {
            // A section that appears twice starts afresh, so the later one replaces the earlier
            // one's passes.
            current = &m_modes[m.captured(1)];
            *current = PrintMode{};
        } else if ((m = modeNum.match(line)).hasMatch()) {
            // Values ahead of the first section belong to no resolution and are dropped.
            if (current)
                current->modeCount = toInt32(m.captured(1));
        } else if ((m = pass.match(line)).hasMatch()) {
            const int index = toInt32(m.captured(1));
            if (!current || index < 0 || index >= kMaxModes)
                continue;
            // Entries may come in any order or with gaps: Pass_2=8 as the first entry gives 0, 0,
            // 8.
            while (current->passes.size() <= index)
                current->passes.append(0);
            current->passes[index] = toInt32(m.captured(2));
        }
    }
}

int PrintModeTable::getPass0(unsigned xdpi, unsigned ydpi) const
{
    const auto it = m_modes.find(key(xdpi, ydpi));
    if (it == m_modes.end()) {
        XLOG_ERROR("Failed to read Pass count!");
        return 0;
    }
    // A known resolution without passes gives 0 too, but without the log line.
    return it->second.passes.isEmpty() ? 0 : it->second.passes.first();
}

QList<int> PrintModeTable::getPassList(unsigned xdpi, unsigned ydpi) const
{
    const auto it = m_modes.find(key(xdpi, ydpi));
    return it == m_modes.end() ? QList<int>() : it->second.passes;
}
