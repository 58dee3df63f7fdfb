/*
 * Writes records through spdlog into six rotating files, one for each level, set up from an ini
 * file. init() must have run first; until then, or with enableLog off, log() and flush() return at
 * once. The logger at index 0 takes every record, so its file holds the whole sequence, while a
 * record above level 0 also goes to the file of its own level.
 */
#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <stdexcept>

namespace {

const char *const kLoggerNames[6] = {"m_trace_logger", "m_debug_logger", "m_info_logger",
                                     "m_warn_logger",  "m_error_logger", "m_critical_logger"};
// The index is the spdlog level, 0 for trace to 5 for critical; each key also gives the default
// file name, such as "warn.log".
const char *const kFileKeys[6] = {"trace", "debug", "info", "warn", "error", "critical"};
const char *const kPattern = "%Y-%m-%d %H:%M:%S.%e [%t] %l %v";

// Integer setting; text that is no number falls back like a missing key.
int intSetting(const QSettings &s, const char *key, int fallback)
{
    bool ok = false;
    const int v = s.value(QLatin1String(key), fallback).toInt(&ok);
    return ok ? v : fallback;
}

// Expects the caller to have opened the "Config" group.
void writeDefaults(QSettings &s)
{
    s.setValue("enableLog", true);
    s.setValue("level", 1);
    s.setValue("flush", 2);
    s.setValue("maxSize", 10);
    s.setValue("rotatCount", 5);
    for (const char *key : kFileKeys)
        s.setValue(QLatin1String(key), QString::fromLatin1(key) + ".log");
    s.sync();
}

} // namespace

XLogger *XLogger::instance()
{
    static XLogger logger;
    return &logger;
}

XLogger::XLogger() = default;

XLogger::~XLogger() = default;

// Returns true or throws. After a throw it may be called again; after success further calls ignore
// their path.
bool XLogger::init(const QString &settingsPath)
{
    if (m_initialised)
        return true;

    const QFileInfo info(QDir::cleanPath(QFileInfo(settingsPath).absoluteFilePath()));
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("Logger create failed.");

    QSettings settings(info.absoluteFilePath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.beginGroup(QStringLiteral("Config"));
    if (!info.exists())
        writeDefaults(settings);

    m_logDir = folder;
    if (!settings.value(QStringLiteral("enableLog"), true).toBool()) {
        m_initialised = true;
        return true;
    }

    // "level" is kept in the file for compatibility; every level is written.
    const int flush = intSetting(settings, "flush", 2);
    // 2047 MiB is 2146435072 bytes, just below 2^31; 2048 would reach it. A value out of range
    // becomes 10, not the nearest limit.
    int maxSize = intSetting(settings, "maxSize", 10);
    if (maxSize < 1 || maxSize > 2047)
        maxSize = 10; // the size limit must fit a signed 32-bit byte count
    int rotatCount = intSetting(settings, "rotatCount", 3);
    if (rotatCount < 0)
        rotatCount = 0;
    if (rotatCount > 200000)
        rotatCount = 200000;

    // Filled completely before the members are touched, so a failure halfway leaves those
    // unchanged.
    std::shared_ptr<spdlog::logger> loggers[6];
    try {
        for (int level = 0; level < 6; ++level) {
            const QString name = settings.value(QLatin1String(kFileKeys[level]),
                                                QString::fromLatin1(kFileKeys[level]) + ".log")
                                     .toString();
            const QString path = QDir(folder).absoluteFilePath(name);
            // The final false means no rotation on opening: a restart continues the existing file.
            auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                QFile::encodeName(path).toStdString(), static_cast<std::size_t>(maxSize) * 1048576u,
                static_cast<std::size_t>(rotatCount), false);
            sink->set_pattern(kPattern);
            loggers[level] = std::make_shared<spdlog::logger>(kLoggerNames[level], sink);
            loggers[level]->set_level(static_cast<spdlog::level::level_enum>(level));
            loggers[level]->flush_on(static_cast<spdlog::level::level_enum>(level));
        }
    } catch (const spdlog::spdlog_ex &) {
        throw std::runtime_error("Logger create failed.");
    }
    // Replaces the flush level set in the loop for the trace logger only: 2 flushes from info
    // upwards, a number outside 0 to 5 turns it off.
    loggers[0]->flush_on(flush >= 0 && flush <= 5 ? static_cast<spdlog::level::level_enum>(flush)
                                                  : spdlog::level::off);

    for (int level = 0; level < 6; ++level)
        m_loggers[level] = loggers[level];
    if (this == instance())
        spdlog::set_default_logger(m_loggers[0]);
    // Enabled only once the loggers are in place, and before the warning below, which log() would
    // otherwise drop.
    m_initialised = true;
    m_enabled = true;
    if (settings.status() == QSettings::FormatError)
        log(Warn, QStringLiteral("xlogger"), QStringLiteral("init"), __LINE__,
            QStringLiteral("Damaged logger settings, defaults replace what cannot be read: ") + info.absoluteFilePath());
    return true;
}

void XLogger::log(int level, const QString &file, const QString &function, int line, const QString &message)
{
    if (!m_enabled.load() || level < 0 || level > 5)
        return;
    // UTF-8, as every viewer here reads text; the program's texts hold
    // full-width punctuation that an 8-bit code page would turn into noise.
    const QByteArray record = (file + QLatin1Char(':') + QString::number(line) + QLatin1Char(' ') + function +
                               QLatin1Char(':') + message)
                                  .toUtf8();
    const auto lvl = static_cast<spdlog::level::level_enum>(level);
    // Passed as finished text, not as a format string, so braces in a message stay literal. The
    // view borrows the bytes of record.
    const spdlog::string_view_t view(record.data(), record.size());
    m_loggers[0]->log(lvl, view);
    if (level > 0)
        m_loggers[level]->log(lvl, view);
}

void XLogger::flush()
{
    if (!m_enabled.load())
        return;
    for (const auto &logger : m_loggers)
        logger->flush();
}

QString XLogger::callerFile(const char *path)
{
    return QFileInfo(QString::fromUtf8(path)).baseName().toLower();
}

// "Printer::start" gives "start"; a name without "::", or with it only at the very beginning,
// stays whole.
QString XLogger::callerFunction(const char *name)
{
    const QString n = QString::fromUtf8(name);
    const int cut = n.lastIndexOf(QStringLiteral("::"));
    return cut > 0 ? n.mid(cut + 2) : n;
}
