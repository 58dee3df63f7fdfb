#pragma once
#include <string>

// The crash filter: fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT)
// write "Dump-YYYYMMDD-HHMMSS.dmp" (local time) into the given folder, a text
// with the signal and a backtrace, and end the process. Under a debugger
// nothing is written and the signal takes its normal course.
class CrashDump
{
public:
    // folder: where dumps go (the executable's folder); kept in a fixed buffer.
    static void install(const std::string &folder);
};
