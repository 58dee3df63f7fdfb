#pragma once
// A file written again under its name as other programs write one: in place
// keeping its times (a copy that keeps them, a share's file manager),
// renamed over (a RIP's temporary file), removed and written, or touched.
// Each waits first until the file system's clock has moved past the file's
// change time, so that the change time, which no copy can keep, tells the
// file written again from the one before, whatever the clock's grain.
#include "FileStamp.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

namespace file_rewrites {

// Waits until a file written now has another change time than the file at
// path (polled: the file system's clock moves in its own grain).
inline void letTheChangeTimeMoveOn(const QString &path)
{
    struct stat before{};
    if (::stat(QFile::encodeName(path).constData(), &before) != 0)
        return;
    const std::string probe = QFile::encodeName(path).toStdString() + ".clock";
    for (;;) {
        ASSERT_TRUE(trelvo::test::writeFile(probe, "x"));
        struct stat now{};
        ASSERT_EQ(::stat(probe.c_str(), &now), 0);
        if (now.st_ctim.tv_sec != before.st_ctim.tv_sec || now.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
            break;
        QThread::yieldCurrentThread();
    }
    std::remove(probe.c_str());
}

enum class How { InPlaceKeepingTimes, RenamedOver, RemovedAndWritten, Touched };

inline const char *name(How how)
{
    switch (how) {
    case How::InPlaceKeepingTimes: return "in place keeping its times";
    case How::RenamedOver: return "renamed over";
    case How::RemovedAndWritten: return "removed and written again";
    case How::Touched: return "touched";
    }
    return "";
}

// The file at path written again the way given; bytes are its new content
// (a touch writes none).
inline void writeAgain(How how, const QString &path, const std::string &bytes)
{
    letTheChangeTimeMoveOn(path);
    const std::string file = QFile::encodeName(path).toStdString();
    switch (how) {
    case How::InPlaceKeepingTimes: {
        // As a copy that keeps the times does: to the nanosecond.
        struct stat before{};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
        f.close();
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        break;
    }
    case How::RenamedOver:
        ASSERT_TRUE(trelvo::test::writeFile(file + ".part", bytes));
        ASSERT_EQ(std::rename((file + ".part").c_str(), file.c_str()), 0);
        break;
    case How::RemovedAndWritten:
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(trelvo::test::writeFile(file, bytes));
        break;
    case How::Touched: {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QFileInfo(path).lastModified().addSecs(1), QFileDevice::FileModificationTime));
        break;
    }
    }
}

} // namespace file_rewrites
