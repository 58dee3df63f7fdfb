/*
 * Checks the background making of preview bitmaps for print files, from queueing to the end of the
 * object that owns the queue. AddFile hands a path to a worker, which reports progress through the
 * callback and leaves its result beside the input as path + ".bmp". A Recorder collects those
 * callbacks and can block the worker inside one, so that a test can act while a job is certain to
 * be running. The exported create and delete functions share one current object, the one created
 * last, and several tests depend on that.
 */
#include "PrnGlance.h"
#include "PrnGlanceInterface.h"
#include "ModulePaths.h"
#include "PrnTestFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dlfcn.h>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace rastertest;
using trelvo::test::TempDir;

namespace {

// The folder of the PrnGlance library, where TaskLoom lies too.
std::string libDir()
{
    // The address of a function inside the library tells moduleDir which loaded module is meant.
    return trelvo::paths::moduleDir(reinterpret_cast<const void *>(&CreateObject_PRNGLANCEOBJECT));
}

using trelvo::test::waitUntil;

bool exists(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Records callbacks; can hold the worker in a callback until released.
struct Recorder
{
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::pair<float, void *>> calls;
    bool holdFirst = false; // hold at the first callback
    bool holdFinal = false; // hold at the 100 callback
    bool held = false;
    bool released = false;

    static void callback(float percent, void *user, void *taskData)
    {
        auto *self = static_cast<Recorder *>(user);
        std::unique_lock<std::mutex> l(self->m);
        self->calls.emplace_back(percent, taskData);
        // The call is recorded before this test, so a size of 1 means the first callback.
        const bool hold = (self->holdFirst && self->calls.size() == 1) || (self->holdFinal && percent >= 100);
        self->cv.notify_all();
        if (hold) {
            self->held = true;
            self->cv.notify_all();
            // Waiting gives up the mutex, so the test can look at the calls and release the worker
            // meanwhile. released is not reset, so one release lets later callbacks pass without a
            // stop.
            self->cv.wait(l, [self] { return self->released; });
        }
    }
    bool waitFor(const std::function<bool()> &pred)
    {
        std::unique_lock<std::mutex> l(m);
        // The time limit turns a job that never reports into a failed test instead of a hang.
        return cv.wait_for(l, std::chrono::seconds(20), pred);
    }
    void release()
    {
        std::lock_guard<std::mutex> l(m);
        released = true;
        cv.notify_all();
    }
    // Takes no lock because it is called from waitFor predicates, which run with m held, and a
    // std::mutex must not be locked twice by one thread.
    int finals()
    {
        int n = 0;
        for (auto &c : calls)
            n += c.first >= 100;
        return n;
    }
};

PrnSpec inked()
{
    PrnSpec s;
    s.fill = [](uint32_t p) { return uint8_t(p == 0 ? 0xFF : 0); };
    return s;
}

} // namespace

TEST(PrnGlance, MakesThePreviewOnThePoolAndForgetsTheFile)
{
    TempDir dir;
    const std::string prn = dir.file("job.prn");
    ASSERT_TRUE(writePrn(prn, inked()));
    PrnGlanceInterface *glance = nullptr;
    ASSERT_EQ(CreateObject_PRNGLANCEOBJECT(&glance), 1);
    ASSERT_TRUE(static_cast<PrnGlance *>(glance)->hasPool()) << "TaskLoom is loaded from the library's folder";
    Recorder rec;
    glance->SetCallback(&Recorder::callback, &rec, 0);
    int data = 7;
    glance->AddFile(prn.c_str(), &data);
    ASSERT_TRUE(rec.waitFor([&] { return rec.finals() == 1; }));
    EXPECT_EQ(rec.calls.back().second, &data);
    const Bmp bmp = readBmp32(prn + ".bmp");
    EXPECT_TRUE(bmp.ok);
    EXPECT_EQ(bmp.width, 64);
    // The entry goes when the job ends, so the file can be previewed again.
    ASSERT_TRUE(waitUntil([&] { return static_cast<PrnGlance *>(glance)->jobCount() == 0; }));
    glance->AddFile(prn.c_str(), &data);
    ASSERT_TRUE(rec.waitFor([&] { return rec.finals() == 2; }));
    // The second call finds no current object left and still returns 1.
    EXPECT_EQ(DeleteObject_PRNGLANCEOBJECT(), 1);
    EXPECT_EQ(DeleteObject_PRNGLANCEOBJECT(), 1);
}

TEST(PrnGlance, QueuesAFileOnceWhileItsJobRuns)
{
    TempDir dir;
    const std::string prn = dir.file("once.prn");
    ASSERT_TRUE(writePrn(prn, inked()));
    // Declared outside the block so that it is still there when glance and its worker end.
    Recorder rec;
    rec.holdFirst = true;
    {
        PrnGlance glance(libDir());
        glance.SetCallback(&Recorder::callback, &rec, 0);
        glance.AddFile(prn.c_str(), nullptr);
        ASSERT_TRUE(rec.waitFor([&] { return rec.held; }));
        // The worker is held in its first callback, so the entry for this path still exists and
        // the second request is dropped. The single final report after the block confirms that no
        // second job ran.
        glance.AddFile(prn.c_str(), nullptr);
        EXPECT_EQ(glance.jobCount(), 1u);
        // An end report that names another job leaves the entry alone.
        glance.removeJob(prn, nullptr);
        EXPECT_EQ(glance.jobCount(), 1u);
        rec.release();
        ASSERT_TRUE(rec.waitFor([&] { return rec.finals() == 1; }));
    }
    EXPECT_EQ(rec.finals(), 1);
}

TEST(PrnGlance, StopAllEndsTheJobWithoutBitmapAndFreesThePath)
{
    TempDir dir;
    const std::string prn = dir.file("stop.prn");
    ASSERT_TRUE(writePrn(prn, inked()));
    Recorder rec;
    rec.holdFirst = true;
    PrnGlance glance(libDir());
    glance.SetCallback(&Recorder::callback, &rec, 0);
    glance.AddFile(prn.c_str(), nullptr);
    ASSERT_TRUE(rec.waitFor([&] { return rec.held; }));
    glance.StopAll();
    // The entry goes at once, although the worker is still held in the callback.
    EXPECT_EQ(glance.jobCount(), 0u);

    // The same path is taken again at once, by a new job with a new callback.
    Recorder second;
    second.holdFirst = true;
    glance.SetCallback(&Recorder::callback, &second, 0);
    glance.AddFile(prn.c_str(), nullptr);
    // The first job has not been released yet, so the new one reaches its callback only if another
    // worker is free to run it.
    ASSERT_TRUE(second.waitFor([&] { return second.held; }));
    EXPECT_EQ(glance.jobCount(), 1u);
    rec.release();
    second.release();
    ASSERT_TRUE(second.waitFor([&] { return second.finals() == 1; }));
    // The one recorded call is the callback that held the worker.
    EXPECT_EQ(rec.calls.size(), 1u) << "no callback after the stop";
}

TEST(PrnGlance, IgnoresFilesThatAreNotPrn)
{
    TempDir dir;
    const std::string text = dir.file("notes.txt");
    ASSERT_TRUE(trelvo::test::writeFile(text, "hello, these are notes about a print job\n"));
    PrnGlance glance(libDir());
    glance.AddFile(text.c_str(), nullptr);
    glance.AddFile(nullptr, nullptr);
    EXPECT_EQ(glance.jobCount(), 0u);

    // Without TaskLoom nothing is queued, but files are still recognised.
    const std::string prn = dir.file("x.prn");
    ASSERT_TRUE(writePrn(prn, inked()));
    PrnGlance lonely(dir.path());
    EXPECT_FALSE(lonely.hasPool());
    EXPECT_TRUE(lonely.IsPrnFile(prn.c_str()));
    lonely.AddFile(prn.c_str(), nullptr);
    EXPECT_EQ(lonely.jobCount(), 0u);
}

TEST(PrnGlance, IsPrnFileChecksTheHeader)
{
    TempDir dir;
    // Gives the header of a legacy file 1000 pixels wide with a chosen line length.
    auto legacyLine = [](uint32_t bpl) {
        PrnSpec s;
        s.variant = Variant::Legacy;
        s.legacyTag = 0x1234;
        s.width = 1000;
        s.bytesPerLine = bpl;
        return headerBytes(s);
    };
    PrnSpec zeroWidth;
    zeroWidth.variant = Variant::Byhx;
    zeroWidth.width = 0;
    zeroWidth.bytesPerLine = 8;
    // For a width of 1000 the accepted line lengths run from 125, which is 1000 / 8, to 2124; the
    // values one below and one above are refused. "legacy 0" starts from a length of 1000, inside
    // that range, and has four bytes at offset 12 zeroed. Four bytes of tag are enough for "qmrx",
    // while the "ATCM" file of 44 bytes is refused as too short.
    struct Case {
        const char *name;
        std::string bytes;
        bool prn;
    } cases[] = {
        {"tag only", "qmrx", true},
        {"legacy 125", legacyLine(125), true},
        {"legacy 2124", legacyLine(2124), true},
        {"legacy 124", legacyLine(124), false},
        {"legacy 2125", legacyLine(2125), false},
        {"legacy huge line", legacyLine(0xFFFFFFFFu), false},
        {"legacy 0", legacyLine(1000).replace(12, 4, std::string(4, '\0')), false},
        {"vendor zero width", headerBytes(zeroWidth), false},
        {"short vendor", std::string("ATCM") + std::string(40, '\1'), false},
        {"three bytes", "qmr", false},
    };
    // The folder has no TaskLoom in it; recognising files needs no pool.
    PrnGlance glance(dir.path());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("h.prn");
        ASSERT_TRUE(trelvo::test::writeFile(path, c.bytes));
        EXPECT_EQ(glance.IsPrnFile(path.c_str()), c.prn);
    }
    EXPECT_FALSE(glance.IsPrnFile(dir.file("missing.prn").c_str()));
    // A directory can exist and still not be a print file.
    EXPECT_FALSE(glance.IsPrnFile(dir.path().c_str()));
}

TEST(PrnGlance, DeleteWaitsForTheRunningPreview)
{
    TempDir dir;
    const std::string prn = dir.file("slow.prn");
    ASSERT_TRUE(writePrn(prn, inked()));
    PrnGlanceInterface *first = nullptr, *second = nullptr;
    CreateObject_PRNGLANCEOBJECT(&first);
    CreateObject_PRNGLANCEOBJECT(&second);
    Recorder rec;
    rec.holdFirst = true;
    second->SetCallback(&Recorder::callback, &rec, 0);
    second->AddFile(prn.c_str(), nullptr);
    ASSERT_TRUE(rec.waitFor([&] { return rec.held; }));
    bool bmpWhenDeleted = false;
    // Deletion waits for the held job, so it needs a thread of its own: called here, it would
    // block before the release below is reached. The flag is read only after the join, which makes
    // the thread's write visible.
    std::thread host([&] {
        DeleteObject_PRNGLANCEOBJECT(); // the second, current object
        bmpWhenDeleted = exists(prn + ".bmp");
    });
    rec.release();
    host.join();
    EXPECT_TRUE(bmpWhenDeleted);
    // The first object is still alive and usable.
    EXPECT_TRUE(first->IsPrnFile(prn.c_str()));
    // With the second object gone there is no current one. The call must not fall back to the
    // first object, or the delete below would free it twice.
    EXPECT_EQ(DeleteObject_PRNGLANCEOBJECT(), 1);
    delete first;
}

TEST(PrnGlance, QualityFlagDoublesThePreview)
{
    TempDir dir;
    const std::string prn = dir.file("big.prn");
    PrnSpec s;
    s.width = 7200;
    s.height = 3000;
    ASSERT_TRUE(writePrn(prn, s));
    Recorder rec;
    PrnGlance glance(libDir());
    // The last argument is the quality flag, which is 0 in the other tests.
    glance.SetCallback(&Recorder::callback, &rec, 1);
    glance.AddFile(prn.c_str(), nullptr);
    ASSERT_TRUE(rec.waitFor([&] { return rec.finals() == 1; }));
    const Bmp bmp = readBmp32(prn + ".bmp");
    // 450 is 7200 / 16. The height does not follow from the same division, as 3000 / 16 is 187.5
    // and 186 is expected.
    EXPECT_EQ(bmp.width, 450);
    EXPECT_EQ(bmp.height, 186);
}

TEST(PrnGlance, LoadsTaskLoomFromItsOwnFolderOnly)
{
    // A copy of the library in a folder without TaskLoom: the object is made,
    // recognises files, and queues nothing.
    TempDir dir;
    const std::string copy = dir.file("libPrnGlance.so");
    ASSERT_TRUE(trelvo::test::writeFile(copy, trelvo::test::readFile(libDir() + "/libPrnGlance.so")));
    // The copy is a different file, so the loader treats it as a separate library with its own
    // folder. Its functions are fetched through the handle, as the test itself links to functions
    // of the same names.
    void *lib = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    auto create = reinterpret_cast<int (*)(PrnGlanceInterface **)>(::dlsym(lib, "CreateObject_PRNGLANCEOBJECT"));
    auto destroy = reinterpret_cast<int (*)()>(::dlsym(lib, "DeleteObject_PRNGLANCEOBJECT"));
    ASSERT_TRUE(create && destroy);
    PrnGlanceInterface *glance = nullptr;
    ASSERT_EQ(create(&glance), 1);
    const std::string prn = dir.file("x.prn");
    ASSERT_TRUE(writePrn(prn, inked()));
    EXPECT_TRUE(glance->IsPrnFile(prn.c_str()));
    EXPECT_FALSE(static_cast<PrnGlance *>(glance)->hasPool());
    glance->AddFile(prn.c_str(), nullptr);
    EXPECT_EQ(static_cast<PrnGlance *>(glance)->jobCount(), 0u);
    // The object has to go before the library is closed, since its code lives there, and it goes
    // through the delete function of the copy that made it.
    EXPECT_EQ(destroy(), 1);
    ::dlclose(lib);
}

// Two preview objects of two hosts: deleting the older one must not take the
// newer one's worker queue with it.
TEST(PrnGlance, DeletingOneObjectLeavesTheOthersQueueAlone)
{
    TempDir dir;
    const std::string prn = dir.file("two.prn");
    ASSERT_TRUE(writePrn(prn, inked()));
    PrnGlanceInterface *first = nullptr, *second = nullptr;
    CreateObject_PRNGLANCEOBJECT(&first);
    CreateObject_PRNGLANCEOBJECT(&second);
    // The older object is deleted before the newer one has queued anything. If that took a shared
    // queue down, the job added below would not reach its final callback.
    delete first;

    Recorder rec;
    second->SetCallback(&Recorder::callback, &rec, 0);
    second->AddFile(prn.c_str(), nullptr);
    EXPECT_TRUE(rec.waitFor([&] { return rec.finals() == 1; })) << "the second object's queue still runs";
    EXPECT_EQ(DeleteObject_PRNGLANCEOBJECT(), 1); // the second, current object
    EXPECT_EQ(DeleteObject_PRNGLANCEOBJECT(), 1);
}
