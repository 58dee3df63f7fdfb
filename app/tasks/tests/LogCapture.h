#pragma once
// The process logger writing into a folder of the test binary, so tests can
// see the error lines an operation logs.
#include "TestSupport.h"
#include "XLogger.h"

#include <string>

namespace tasks_test {

inline std::string errorLogPath()
{
    static trelvo::test::TempDir dir("taskslog");
    static const bool started = XLogger::instance()->init(QString::fromStdString(dir.file("log/xlogs/logs.ini")));
    (void)started;
    return dir.file("log/xlogs/error.log");
}

// Error lines logged while f runs.
template <typename F>
std::string errorsDuring(F &&f)
{
    const std::size_t before = trelvo::test::readFile(errorLogPath()).size();
    f();
    return trelvo::test::readFile(errorLogPath()).substr(before);
}

} // namespace tasks_test
