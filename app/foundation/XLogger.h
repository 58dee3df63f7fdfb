#pragma once
#include <QString>

#include <atomic>
#include <memory>
#include <string>

namespace spdlog {
class logger;
}

// The one logger of the main program. Every record goes to a rotating trace
// file; records of levels debug to critical also go to the rotating file of
// their level. "logs.ini" beside the log files switches logging on or off and
// sets file names, sizes, rotation and flushing; it is created with defaults
// when missing. Log files are UTF-8 text without a byte-order mark.
class XLogger
{
public:
    enum Level { Trace = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Critical = 5 };

    // The process-wide logger.
    static XLogger *instance();

    // A logger of its own; the program uses instance(), tests make their own.
    XLogger();
    ~XLogger();
    XLogger(const XLogger &) = delete;
    XLogger &operator=(const XLogger &) = delete;

    // Runs once; later calls return true. Throws std::runtime_error
    // "Logger create failed." when the folder of the settings file cannot be
    // made or a log file cannot be opened.
    bool init(const QString &settingsPath);

    // file: base name of the calling source; function: its name after the last
    // "::"; the record reads "file:line function:message". Levels outside 0..5
    // and calls before init (or with logging disabled) write nothing.
    void log(int level, const QString &file, const QString &function, int line, const QString &message);

    bool isEnabled() const { return m_enabled.load(); }

    // Writes out what the files still hold in memory.
    void flush();

    // Call-site helpers for XLOG: lower-case base name of a source path
    // without folder and extension, and a function name cut after its last "::".
    static QString callerFile(const char *path);
    static QString callerFunction(const char *name);

private:
    bool m_initialised = false;
    std::atomic<bool> m_enabled{false};
    std::shared_ptr<spdlog::logger> m_loggers[6];
    QString m_logDir;
};

#define XLOG(level, message)                                                                  \
    XLogger::instance()->log((level), XLogger::callerFile(__FILE__), XLogger::callerFunction(__func__), \
                             __LINE__, (message))
#define XLOG_TRACE(message) XLOG(XLogger::Trace, message)
#define XLOG_DEBUG(message) XLOG(XLogger::Debug, message)
#define XLOG_INFO(message) XLOG(XLogger::Info, message)
#define XLOG_WARN(message) XLOG(XLogger::Warn, message)
#define XLOG_ERROR(message) XLOG(XLogger::Error, message)
#define XLOG_CRITICAL(message) XLOG(XLogger::Critical, message)
// For a helper that logs on behalf of the named operation that runs it: the
// record names that operation (a plain name such as "work", as const char *).
#define XLOG_FOR(level, function, message)                                                          \
    XLogger::instance()->log((level), XLogger::callerFile(__FILE__), QString::fromLatin1(function), __LINE__, \
                             (message))
