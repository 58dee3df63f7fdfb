/*
 * Tests the print-work files from first creation through saving, damaged files and unknown modes
 * to the condition check. Most tests read a temporary folder first, which fills it with the
 * default files, then change a work or a file and read again. Works are addressed by list
 * position, not by mode: index 2 is mode 4, index 4 is mode 9 and index 11 is mode 33. The list a
 * read returns is replaced by the next one, so tests copy it before reading again.
 */
#include "StepRunner.h"

#include "ActionBlocksBase.h"
#include "ChildProcess.h"
#include "Gbk.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

std::string gbk(const char *utf8)
{
    return trelvo::text::utf8ToGbk(utf8);
}

// Names of the first item's groups only, turned back into UTF-8 to compare with the literals here.
// A work without items gives an empty list.
std::vector<std::string> groupNames(const tagTL_JOB_PLANNER &w)
{
    std::vector<std::string> names;
    if (!w.items.empty()) {
        for (const auto &g : w.items[0].groups)
            names.push_back(trelvo::text::gbkToUtf8(g.name));
    }
    return names;
}

// Sorted because directory iteration has no fixed order. The comparison goes by character code, so
// default.xml comes after the names in capitals.
std::vector<std::string> filesIn(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Starts from a copy of the library's initial node, so fields other than kind and item hold their
// usual starting values.
tagTL_ACTIONBLOCKS_NODE step(int32_t kind, int32_t item)
{
    tagTL_ACTIONBLOCKS_NODE s = *ActionBlocks_GetInitParam();
    s.kind = kind;
    s.item = item;
    return s;
}

} // namespace

TEST(PrintWork, FirstReadCreatesTheTwelveDefaultFiles)
{
    TempDir dir;
    // Only the parent is made here; the read must add the last folder itself.
    fs::create_directory(dir.file("Action"));
    const std::string folder = dir.file("Action/JobPlanner");
    const auto works = *AE_PrintWorkRead(folder);
    EXPECT_TRUE(AE_PrintWorkReadNotice()->empty());

    // Not in numeric order: 36 follows 4 and comes before 9.
    const std::vector<int32_t> modes = {1, 2, 4, 36, 9, 10, 14, 18, 28, 30, 32, 33};
    ASSERT_EQ(works.size(), modes.size());
    for (std::size_t i = 0; i < works.size(); ++i) {
        EXPECT_EQ(works[i].mode, modes[i]);
        EXPECT_EQ(works[i].item, static_cast<int32_t>(i));
        EXPECT_TRUE(works[i].name.empty());
        ASSERT_EQ(works[i].items.size(), 1u);
        EXPECT_EQ(works[i].items[0].name, gbk("默认"));
        for (std::size_t g = 0; g < works[i].items[0].groups.size(); ++g)
            EXPECT_EQ(works[i].items[0].groups[g].item, static_cast<int32_t>(g));
    }
    using V = std::vector<std::string>;
    EXPECT_EQ(groupNames(works[0]), V{"默认"});
    EXPECT_EQ(groupNames(works[2]), (V{"打印前", "打印中", "暂停前", "暂停后", "打印完成"}));
    // Modes 4 and 36 have files of their own but the same default groups.
    EXPECT_EQ(groupNames(works[3]), groupNames(works[2]));
    EXPECT_EQ(groupNames(works[6]), (V{"进料前", "进料后", "退料前", "退料后"}));
    EXPECT_EQ(groupNames(works[11]), (V{"注墨前", "注墨后"}));

    EXPECT_EQ(filesIn(folder), (V{"AddInk.xml", "CloseReset.xml", "Flash.xml", "OpenInit.xml", "Print.xml",
                                  "PrintTest.xml", "XMotor.xml", "XReset.xml", "YMotor.xml", "ZAltimetry.xml",
                                  "ZMotor.xml", "default.xml"}));
    // The file says item 0 although this work is at index 9 of the list: the defaults are written
    // before the read numbers the work.
    EXPECT_EQ(readFile(folder + "/Flash.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
              "<config>\n"
              "    <param>\n"
              "        <mode name=\"\" type=\"30\" item=\"0\">\n"
              "            <items name=\"默认\" item=\"0\">\n"
              "                <group name=\"闪喷前\" item=\"0\" />\n"
              "                <group name=\"闪喷后\" item=\"1\" />\n"
              "            </items>\n"
              "        </mode>\n"
              "    </param>\n"
              "</config>\n");

    // A second read finds the same works in the files.
    EXPECT_EQ(*AE_PrintWorkRead(folder), works);
}

TEST(PrintWork, WithoutParentFolderNothingIsWritten)
{
    TempDir dir;
    // Two folder levels are missing and only one would be created, so each write fails; the read
    // still returns the defaults.
    const auto works = *AE_PrintWorkRead(dir.file("Action/JobPlanner"));
    ASSERT_EQ(works.size(), 12u);
    EXPECT_EQ(works[2].items.size(), 1u);
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

// An empty folder means "Action/JobPlanner" below the running program: a
// copy of a small program that reads with an empty folder runs from a
// folder of the test's own, and reads the works found there.
TEST(PrintWork, EmptyFolderMeansBelowTheProgram)
{
    TempDir dir;
    const std::string probe = dir.file("printwork_probe");
    fs::copy_file(trelvo::test::binDir() + "/../tests/printwork_probe", probe);
    // Runs the copied program once, expects exit code 0 and returns what it printed.
    const auto run = [&] {
        std::string out;
        trelvo::test::ChildProcess child({probe});
        child.closeInput();
        EXPECT_EQ(child.finish(&out), 0);
        return out;
    };
    // No "Action" folder there: the defaults, nothing created.
    EXPECT_EQ(run(), "12 works, Flash: 闪喷前 闪喷后\n");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"printwork_probe"});

    // The works of that folder are the ones read.
    fs::create_directories(dir.file("Action/JobPlanner"));
    // This read creates the default files and supplies a complete list to change and save.
    auto works = *AE_PrintWorkRead(dir.file("Action/JobPlanner"));
    for (auto &w : works)
        if (w.mode == 30) // flash spraying
            w.items[0].groups[0].name = gbk("探针");
    // The probe is a separate process, so the changed name can reach it only through the saved
    // files.
    ASSERT_TRUE(AE_PrintWorkSave(dir.file("Action/JobPlanner"), works));
    EXPECT_EQ(run(), "12 works, Flash: 探针 闪喷后\n");
}

TEST(PrintWork, SaveAndReadBack)
{
    TempDir dir;
    auto works = *AE_PrintWorkRead(dir.path());
    works[2].name = gbk("打印");
    // Written to the file as 99, but the next read numbers by position and gives 2 again.
    works[2].item = 99;
    works[2].items[0].groups[1].nodes = {step(TL_AB_IF, 0), step(TL_AB_WAIT, 1), step(TL_AB_ENDIF, 2)};
    works[2].items[0].groups[1].nodes[1].wait.time = -1;
    // The ampersand and angle brackets must be escaped in XML and come back unchanged, together
    // with the GBK text.
    works[2].items[0].groups[1].nodes[1].remarks = gbk("备注 & <x>");
    TL_JOB_PLANNER_ITEMS second;
    second.name = "cat2";
    second.item = 1;
    second.groups.resize(1);
    second.groups[0].name = "g";
    // A second item in the work of mode 33, to show that a work with several items survives the
    // round trip.
    works[11].items.push_back(second);
    ASSERT_TRUE(AE_PrintWorkSave(dir.path(), works));

    const auto back = *AE_PrintWorkRead(dir.path());
    works[2].item = 2; // the position, whatever the file held
    EXPECT_EQ(back, works);
    EXPECT_EQ(back[2].items[0].groups[1].nodes[1].wait.time, -1);
}

// A save writes every mode's file, so a file the read cannot use is kept
// under a new name instead of being overwritten later.
TEST(PrintWork, UnusableFilesAreKeptAndReported)
{
    struct Case
    {
        const char *what;
        std::string text;
    };
    // The third case is well-formed XML with the right root, but its type is 5 where Print.xml
    // needs 4, so no work matches.
    const Case cases[] = {
        {"syntax error", "<config><param><mode type=\"4\"></param></config>"},
        {"root in other letter case",
         "<Config><param><mode name=\"x\" type=\"4\" item=\"0\"><items name=\"a\"/></mode></param></Config>"},
        {"no work of its mode", "<config><param><mode name=\"x\" type=\"5\" item=\"0\"/></param></config>"},
        {"a name GBK cannot hold (Korean)",
         "<config><param><mode name=\"\xED\x95\x9C\" type=\"4\" item=\"0\"><items name=\"a\"/></mode></param></config>"},
    };
    for (const auto &c : cases) {
        TempDir dir;
        // Creates all twelve files first, so that Print.xml is the only one the next read can
        // object to.
        AE_PrintWorkRead(dir.path());
        ASSERT_TRUE(writeFile(dir.file("Print.xml"), c.text));

        const auto works = *AE_PrintWorkRead(dir.path());
        EXPECT_EQ(works[2].mode, 4) << c.what;
        ASSERT_EQ(works[2].items.size(), 1u) << c.what;
        EXPECT_EQ(works[2].items[0].groups.size(), 5u) << c.what << ": defaults in memory";
        EXPECT_NE(AE_PrintWorkReadNotice()->find("Print.xml"), std::string::npos) << c.what;
        EXPECT_FALSE(fs::exists(dir.file("Print.xml"))) << c.what << ": no defaults written over a user's file";
        std::string kept;
        for (const auto &name : filesIn(dir.path())) {
            // The new name carries a date and time, so it is found by its beginning.
            if (name.rfind("Print.xml.bad-", 0) == 0)
                kept = name;
        }
        ASSERT_FALSE(kept.empty()) << c.what;
        EXPECT_EQ(readFile(dir.file(kept)), c.text) << c.what;

        // Saving what was read does not touch the kept file.
        ASSERT_TRUE(AE_PrintWorkSave(dir.path(), works)) << c.what;
        EXPECT_EQ(readFile(dir.file(kept)), c.text) << c.what;

        // Now the file is the saved one: the next read is clean.
        AE_PrintWorkRead(dir.path());
        EXPECT_TRUE(AE_PrintWorkReadNotice()->empty()) << c.what;
    }
}

TEST(PrintWork, UnknownModesAreRefused)
{
    TempDir dir;
    AE_PrintWorkRead(dir.path());
    // Mode 5 has no file of its own; comparing default.xml before and after shows that it does not
    // end up there either.
    const std::string before = readFile(dir.file("default.xml"));
    tagTL_JOB_PLANNER odd;
    odd.mode = 5;
    odd.name = "odd";
    AE_PrintWorkInit(odd);
    EXPECT_TRUE(odd.items.empty()) << "no defaults for mode 5";
    EXPECT_FALSE(AE_PrintWorkSave(dir.path(), {odd}));
    EXPECT_EQ(readFile(dir.file("default.xml")), before);
    // Index 4 is mode 9, the work that default.xml really belongs to.
    EXPECT_EQ(AE_PrintWorkRead(dir.path())->at(4).items.size(), 1u);
}

TEST(PrintWork, SaveEdgeCases)
{
    TempDir dir;
    // With no works there is nothing to fail, so the result is true, and the folder is created all
    // the same.
    EXPECT_TRUE(AE_PrintWorkSave(dir.file("new"), {}));
    EXPECT_TRUE(fs::is_directory(dir.file("new")));

    tagTL_JOB_PLANNER w;
    w.mode = 4;
    AE_PrintWorkInit(w);
    // A read takes an empty folder as the program's own; a save refuses it.
    EXPECT_FALSE(AE_PrintWorkSave("", {w}));
    // Fails because "a" is missing too, and only one level is created.
    EXPECT_FALSE(AE_PrintWorkSave(dir.file("a/b"), {w}));
    tagTL_JOB_PLANNER w2 = w;
    w2.mode = 9;
    // The refused mode 77 stands between two good works: the result is false, yet the one after it
    // must still be written.
    EXPECT_FALSE(AE_PrintWorkSave(dir.path(), {w, tagTL_JOB_PLANNER{"", 77, 0, {}}, w2}));
    EXPECT_TRUE(fs::exists(dir.file("Print.xml")));
    EXPECT_TRUE(fs::exists(dir.file("default.xml"))) << "the others are still written";
}

TEST(PrintWork, InitKeepsNameAndMode)
{
    tagTL_JOB_PLANNER w;
    w.mode = 4;
    w.name = "keep";
    w.item = 7;
    // Three empty items, to show that the defaults replace the list and do not add to it.
    w.items.resize(3);
    AE_PrintWorkInit(w);
    EXPECT_EQ(w.name, "keep");
    EXPECT_EQ(w.mode, 4);
    EXPECT_EQ(w.item, 0);
    ASSERT_EQ(w.items.size(), 1u);
    EXPECT_EQ(w.items[0].groups.size(), 5u);
}

TEST(PrintWork, CheckMessages)
{
    // The text serves as a marker: null lists fail and faultless works pass, both without touching
    // the buffer.
    char msg[512] = "kept";
    EXPECT_FALSE(AE_PrintWorkCheckWork(nullptr, msg, sizeof msg));
    EXPECT_FALSE(AE_PrintWorkCheckWorkItem(nullptr, msg, sizeof msg));
    EXPECT_STREQ(msg, "kept");
    std::vector<tagTL_JOB_PLANNER> works;
    EXPECT_TRUE(AE_PrintWorkCheckWork(&works, msg, sizeof msg));
    works.resize(2);
    EXPECT_TRUE(AE_PrintWorkCheckWork(&works, msg, sizeof msg));
    EXPECT_STREQ(msg, "kept");

    works[0].name = "A";
    works[0].mode = 4;
    AE_PrintWorkInit(works[0]);
    // The name stays empty, so the expected message begins directly with the separator.
    works[1].mode = 33;
    AE_PrintWorkInit(works[1]);
    // The closing step has no opening one before it. Its item is 1, but the message counts rows
    // from 1 and says row 2.
    works[1].items[0].groups[1].nodes = {step(TL_AB_WAIT, 0), step(TL_AB_ENDIF, 1)};
    EXPECT_FALSE(AE_PrintWorkCheckWork(&works, msg, sizeof msg));
    EXPECT_EQ(std::string(msg), gbk(" - 默认 - 注墨后 - 第 2 行前没有‘条件满足执行’"));

    // Ten bytes cannot hold the message; the test expects an empty string, not a cut one.
    char tiny[10];
    EXPECT_FALSE(AE_PrintWorkCheckWork(&works, tiny, sizeof tiny));
    EXPECT_EQ(tiny[0], '\0');
}
