#include "MainTopEngine.h"
#include "MemoryRoom.h"
#include "ReadHook.h"
#include "RipEngineApi.h"
#include "RipTestBin.h"
#include "RipTestImages.h"
#include "RipText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>

using trelvo::test::TempDir;

namespace {

std::string mtDir() { return riptest::binDir() + "/MT/bin"; }

// The request as the MainTop front end builds it.
std::string request(const std::string &image, const std::string &prs, int modeId, const std::string &out,
                    double scale = 100, const char *command = "rip")
{
    QJsonObject white{{"mode", "none"}, {"spotName", "W1"}, {"density", "normal"}, {"densityValue", "10"}};
    QJsonObject req{{"command", command},
                    {"doc", QJsonObject{{"name", QString::fromStdString(image)}}},
                    {"prs", QString::fromStdString(prs)},
                    {"modeId", modeId},
                    {"range", QJsonArray{QJsonArray{1, 1}}},
                    {"whiteInk", QJsonArray{white}},
                    {"output", QJsonObject{{"file", QJsonObject{{"name", QString::fromStdString(out)}}}, {"mode", 438}}},
                    {"scale", scale},
                    {"margin", QJsonArray{0, 0, 0, 0}}};
    return QJsonDocument(req).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

TEST(MainTopEngine, RequestsAndTheirCodes)
{
    TempDir dir("mtrip");
    const std::string prs = mtDir() + "/qvxp6.prs";
    const std::string png = dir.file("pic.png");
    ASSERT_TRUE(riptest::writeSolidImage(png, 40, 30, 0, 0, 0));
    trelvo::test::writeFile(dir.file("pic.gif"), "GIF89a");
    trelvo::test::writeFile(dir.file("doc.pdf"), "%PDF-1.4");
    trelvo::test::writeFile(dir.file("broken.png"), "not a png");
    trelvo::test::writeFile(dir.file("binary.prs"), std::string("order=KCMY\0\1", 12));
    trelvo::test::writeFile(dir.file("badline.prs"), "order KCMY\n");
    trelvo::test::writeFile(dir.file("badorder.prs"), "order=KCMY;rm\n");
    struct Case
    {
        const char *name;
        std::string req;
        int code;
    } cases[] = {
        {"ok", request(png, prs, 0, dir.file("a.prn")), 0},
        {"notRip", request(png, prs, 0, dir.file("a.prn"), 100, "print"), 9},
        {"badJson", "{\"command\":\"rip\",", 2},
        {"notObject", "[1,2]", 2},
        {"noImage", request("", prs, 0, dir.file("a.prn")), 2},
        {"noOutput", request(png, prs, 0, ""), 2},
        {"zeroScale", request(png, prs, 0, dir.file("a.prn"), 0), 2},
        {"imageMissing", request(dir.file("gone.png"), prs, 0, dir.file("a.prn")), 6},
        {"gif", request(dir.file("pic.gif"), prs, 0, dir.file("a.prn")), 5},
        {"pdf", request(dir.file("doc.pdf"), prs, 0, dir.file("a.prn")), 5},
        {"brokenImage", request(dir.file("broken.png"), prs, 0, dir.file("a.prn")), 15},
        {"noPrs", request(png, dir.file("none.prs"), 0, dir.file("a.prn")), 3},
        {"emptyPrs", request(png, "", 0, dir.file("a.prn")), 3},
        {"binaryPrs", request(png, dir.file("binary.prs"), 0, dir.file("a.prn")), 4},
        {"badLinePrs", request(png, dir.file("badline.prs"), 0, dir.file("a.prn")), 4},
        {"badOrderPrs", request(png, dir.file("badorder.prs"), 0, dir.file("a.prn")), 4},
        {"noOutputFolder", request(png, prs, 0, dir.file("no/such/a.prn")), 12},
    };
    MainTopEngine engine;
    for (const Case &c : cases)
        EXPECT_EQ(engine.rip(c.req), MainTopEngine::reply(c.code)) << c.name;
}

// A TIFF of every coding this machine's libtiff has, ripped by MainTop's
// engine in a room of 64 MiB, each in a process of its own so that one that
// ends it fails its row alone (the 144-byte JBIG strip stating 2^20 x 2^20
// pixels did): one whose decoder the readers do not hold to the room is a
// picture that cannot be read, and no print file is made of it; one they
// hold is ripped, or too large for the room (Zstandard's window, up to 128
// MiB whatever its strip), or not read for its layout (the bilevel fax
// codings).
TEST(MainTopEngine, ATiffOfEveryCodingIsRippedWithinTheRoomOrRefused)
{
    TempDir dir("mtrip");
    const std::string prs = mtDir() + "/qvxp6.prs", prn = dir.file("coded.prn");
    const auto ripped = [&](const riptest::CodedTiff &tiff, const std::string &img) -> std::string {
        const std::string expected = !tiff.held                               ? MainTopEngine::reply(15)
                                     : tiff.compression == COMPRESSION_ZSTD   ? MainTopEngine::reply(10)
                                     : riptest::isFaxCoding(tiff.compression) ? MainTopEngine::reply(15)
                                                                              : MainTopEngine::reply(0);
        const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "64");
        MainTopEngine engine;
        const std::string replied = engine.rip(request(img, prs, 0, prn));
        const bool made = access(prn.c_str(), F_OK) == 0;
        if (replied != expected || made != (expected == MainTopEngine::reply(0)) || MemoryRoom::process().held() != 0)
            return replied + (made ? ", a print file made" : ", no print file");
        return {};
    };
    riptest::eachCodingInAChild(dir.path(), 64, 48, ripped, [&] { std::filesystem::remove_all(dir.path()); });
}

TEST(MainTopEngine, ModesChooseResolutionAndInks)
{
    TempDir dir("mtrip");
    const std::string prs = mtDir() + "/qvxp6.prs";
    const std::string png = dir.file("pic.png");
    ASSERT_TRUE(riptest::writeSolidImage(png, 40, 30, 0, 0, 0));
    struct Case
    {
        int mode;
        double scale;
        uint32_t xdpi, ydpi, planes, width;
    } cases[] = {// 40 px stating no density: 96 dpi, 300 dots at 720 dpi, at 1440 and half the scale too
                 {0, 100, 720, 600, 4, 300}, {1, 100, 720, 600, 4, 300}, {2, 50, 1440, 1200, 4, 300},
                 {99, 100, 720, 600, 4, 300}}; // an unknown mode keeps the PRS settings
    MainTopEngine engine;
    for (const Case &c : cases) {
        const std::string out = dir.file("m" + std::to_string(c.mode) + ".prn");
        ASSERT_EQ(engine.rip(request(png, prs, c.mode, out, c.scale)), "result:0") << c.mode;
        riptest::PrnContent prn = riptest::readPrn(out);
        ASSERT_TRUE(prn.ok);
        EXPECT_EQ(prn.info.nXDPI, c.xdpi);
        EXPECT_EQ(prn.info.nYDPI, c.ydpi);
        EXPECT_EQ(prn.info.nWidth, c.width);
        EXPECT_EQ(prn.info.nColorChannelNum, c.planes + (c.mode == 1 ? 1 : 0));
        EXPECT_NEAR(prn.coverage[0], 1.0, 0.01); // black
    }
    // White ink asked for by the request: a cover under the ink.
    std::string req = request(png, prs, 1, dir.file("w.prn"));
    QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(req)).object();
    o["whiteInk"] = QJsonArray{QJsonObject{{"mode", "spot"}, {"densityValue", "50"}}};
    ASSERT_EQ(engine.rip(QJsonDocument(o).toJson().toStdString()), "result:0");
    riptest::PrnContent prn = riptest::readPrn(dir.file("w.prn"));
    ASSERT_EQ(prn.info.nColorChannelNum, 5u);
    EXPECT_NEAR(prn.coverage[4], 0.5, 0.02);
}

TEST(MainTopEngine, BusyAndCancel)
{
    TempDir dir("mtrip");
    const std::string prs = mtDir() + "/qvxp6.prs";
    const std::string png = dir.file("pic.png");
    ASSERT_TRUE(riptest::writeSolidImage(png, 16, 200, 0, 0, 0));
    MainTopEngine engine;
    std::mutex m;
    std::condition_variable cv;
    bool inJob = false, release = false;
    // Holds the job at its fifth row until the test has done its part.
    engine.progress().onRow = [&](int32_t row) {
        if (row != 5)
            return;
        std::unique_lock<std::mutex> lock(m);
        inJob = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    };
    auto holdAndDo = [&](const std::function<void()> &whileHeld) {
        inJob = release = false;
        std::string reply;
        std::thread job([&] { reply = engine.rip(request(png, prs, 0, dir.file("b.prn"))); });
        {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return inJob; });
        }
        whileHeld();
        {
            std::lock_guard<std::mutex> lock(m);
            release = true;
            cv.notify_all();
        }
        job.join();
        return reply;
    };
    std::string second;
    EXPECT_EQ(holdAndDo([&] { second = engine.rip(request(png, prs, 0, dir.file("c.prn"))); }), "result:0");
    EXPECT_EQ(second, "result:8");
    EXPECT_EQ(holdAndDo([&] { engine.cancel(); }), "result:1");
    EXPECT_EQ(access(dir.file("b.prn.part").c_str(), F_OK), -1);
    // A cancel with no job running does not stop the next one.
    engine.progress().onRow = nullptr;
    engine.cancel();
    EXPECT_EQ(engine.rip(request(png, prs, 0, dir.file("d.prn"))), "result:0");
}

TEST(MtripLibrary, ExportsRipAndReleaseTheReply)
{
    TempDir dir("mtrip");
    void *lib = dlopen((mtDir() + "/libmtrip.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto rip = reinterpret_cast<char *(*)(const char *, uint64_t *)>(dlsym(lib, "MainTopRip"));
    auto release = reinterpret_cast<void (*)(char *)>(dlsym(lib, "MainTopRipReleaseBuffer"));
    ASSERT_NE(dlsym(lib, "MainTopRipCancel"), nullptr);
    ASSERT_TRUE(rip && release);
    ASSERT_TRUE(riptest::writeSolidImage(dir.file("p.png"), 8, 8, 255, 0, 0));
    const std::string req = request(dir.file("p.png"), mtDir() + "/qv3200.prs", 0, dir.file("p.prn"));
    uint64_t count = req.size() + 1;
    char *reply = rip(req.c_str(), &count);
    ASSERT_NE(reply, nullptr);
    EXPECT_STREQ(reply, "result:0");
    release(reply);
    // The count bounds the request: a cut request is a bad one.
    count = 10;
    reply = rip(req.c_str(), &count);
    EXPECT_STREQ(reply, "result:2");
    release(reply);
    reply = rip(nullptr, nullptr);
    EXPECT_STREQ(reply, "result:2");
    release(reply);
    dlclose(lib);
}

// The two RIP engines of the program, each a module loaded with dlopen,
// reserve from the one memory room of the process: two rips at once whose
// reservations the room holds one at a time run one after the other, the
// second waiting in the room (as the test, a third user of it, sees) while
// the first, held at a row of its read, holds its share; both are ripped.
// How much each holds is measured by ripping it alone first.
TEST(TwoEngines, TheSecondWaitsInTheRoomWhileTheFirstHoldsIt)
{
    TempDir dir("mtrip");
    void *mtLib = dlopen((mtDir() + "/libmtrip.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    void *ripLib = dlopen((riptest::binDir() + "/RIP/Rip.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(mtLib, nullptr) << dlerror();
    ASSERT_NE(ripLib, nullptr) << dlerror();
    const auto mtRip = reinterpret_cast<char *(*)(const char *, uint64_t *)>(dlsym(mtLib, "MainTopRip"));
    const auto mtRelease = reinterpret_cast<void (*)(char *)>(dlsym(mtLib, "MainTopRipReleaseBuffer"));
    const auto create = reinterpret_cast<RipCreateHandleFn>(dlsym(ripLib, "CreateHandle"));
    const auto freeHandle = reinterpret_cast<RipFreeHandleFn>(dlsym(ripLib, "FreeHandle"));
    ASSERT_TRUE(mtRip && mtRelease && create && freeHandle);
    IImageRipApi *engine = create();
    ASSERT_NE(engine, nullptr);
    engine->Init();
    const std::string first = dir.file("first.png"), second = dir.file("second.png");
    ASSERT_TRUE(riptest::writeSolidImage(first, 1024, 1024, 200, 40, 40));
    ASSERT_TRUE(riptest::writeSolidImage(second, 1024, 1024, 40, 40, 200));
    const auto ripFirst = [&] {
        __STRUCT_RIP_PATH_INFO paths{};
        ripcore::utf8ToUtf16Field(first, paths.strImagePath, kRipPathChars);
        ripcore::utf8ToUtf16Field(dir.file("first.prn"), paths.strPrnPath, kRipPathChars);
        const __STRUCT_RIP_PARAM param = defaultRipParam();
        engine->Reset();
        return engine->Rip(&paths, &param);
    };
    const auto ripSecond = [&] {
        const std::string req = request(second, mtDir() + "/qv3200.prs", 0, dir.file("second.prn"));
        uint64_t count = req.size() + 1;
        char *reply = mtRip(req.c_str(), &count);
        const std::string text = reply ? reply : "";
        mtRelease(reply);
        return text;
    };
    MemoryRoom &room = MemoryRoom::process();
    room.resetPeak();
    ASSERT_TRUE(ripFirst());
    const std::uint64_t firstHolds = room.peakHeld();
    room.resetPeak();
    ASSERT_EQ(ripSecond(), "result:0");
    const std::uint64_t secondHolds = room.peakHeld();
    ASSERT_GT(firstHolds, 0u);
    ASSERT_GT(secondHolds, 0u);
    const std::uint64_t roomBytes = std::max(firstHolds, secondHolds) + std::min(firstHolds, secondHolds) / 2;
    const trelvo::test::ScopedVariable setting(MemoryRoom::roomSetting().variable,
                                               std::to_string((roomBytes + (1 << 20) - 1) >> 20));
    ASSERT_LT(room.capacity(), firstHolds + secondHolds);

    // The first is held at a row of its read, its reservation taken.
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, released = false;
    ReadHook::set([&](const std::string &path, std::int64_t row) {
        if (path != first || row != 100)
            return;
        std::unique_lock<std::mutex> lock(mutex);
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    });
    const auto releaseFirst = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    };
    room.resetPeak();
    bool firstRipped = false;
    std::thread firstJob([&] { firstRipped = ripFirst(); });
    {
        std::unique_lock<std::mutex> lock(mutex);
        const bool reached = changed.wait_for(lock, std::chrono::seconds(20), [&] { return held; });
        lock.unlock();
        if (!reached)
            releaseFirst();
        ASSERT_TRUE(reached);
    }
    std::string secondReply;
    std::thread secondJob([&] { secondReply = ripSecond(); });
    const bool waited = trelvo::test::waitUntil([&] { return room.waiting() == 1; });
    EXPECT_EQ(room.held(), firstHolds);
    releaseFirst();
    firstJob.join();
    secondJob.join();
    ReadHook::set(nullptr);
    EXPECT_TRUE(waited) << "the second rip did not wait for the first";
    EXPECT_TRUE(firstRipped);
    EXPECT_EQ(secondReply, "result:0");
    EXPECT_LE(room.peakHeld(), room.capacity());
    EXPECT_EQ(room.held(), 0u);
    engine->Release();
    freeHandle(engine);
    dlclose(ripLib);
    dlclose(mtLib);
}
