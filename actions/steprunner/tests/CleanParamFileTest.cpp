/*
 * Tests the cleaning-parameter file: creating defaults, setting aside unusable files, merging
 * repeated elements, saving and resetting. Each test has a temporary folder of its own, but they
 * share the one record behind the pointer AE_CleanRead returns. A test that needs a result after
 * the next read therefore copies it, while the save test keeps the pointer to watch the record
 * change.
 */
#include "StepRunner.h"

#include "ActionBlocksBase.h"
#include "Gbk.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;
using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// Checks a whole default record. The date is matched by its shape only, because its value depends
// on when the defaults were made.
void expectDefaults(const TL_CLEAN_PARAM &p)
{
    EXPECT_TRUE(std::regex_match(p.date, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << p.date;
    EXPECT_TRUE(p.ver.empty());
    // A failed ASSERT leaves only this helper, not the calling test; it is used here so that the
    // indexing below stays in range.
    ASSERT_EQ(p.devices.size(), 1u);
    EXPECT_EQ(p.devices[0], (TL_CLEAN_DEVICE{1, 1, 1}));
    EXPECT_EQ(p.nozzle, 8);
    ASSERT_EQ(p.nozzles.size(), 15u);
    for (int32_t i = 0; i < 15; ++i) {
        EXPECT_EQ(p.nozzles[i].item, i);
        // Entries 0 to 7 have num 0, then the numbers run on from 2: item 8 gives 2 and item 14
        // gives 8.
        EXPECT_EQ(p.nozzles[i].num, i < 8 ? 0 : i - 6);
        ASSERT_EQ(p.nozzles[i].groups.size(), 5u);
    }
    const char *names[] = {"抽墨", "抽废墨", "刮墨", "闪喷", "抽废墨"};
    // Names are compared for the first entry only; for the others the loop above checks just the
    // number of groups.
    for (int g = 0; g < 5; ++g) {
        EXPECT_EQ(p.nozzles[0].groups[g].item, g);
        EXPECT_EQ(p.nozzles[0].groups[g].name, trelvo::text::utf8ToGbk(names[g]));
    }
}

// Lists files whose name starts with prefix and ".bad-". The rest of the name is a time the test
// cannot know, hence the search by prefix.
std::vector<std::string> setAside(const TempDir &dir, const std::string &prefix)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir.path())) {
        std::string n = e.path().filename().string();
        if (n.rfind(prefix + ".bad-", 0) == 0)
            names.push_back(n);
    }
    return names;
}

} // namespace

TEST(CleanParam, MissingFileGetsDefaultsWrittenAtOnce)
{
    TempDir dir;
    const TL_CLEAN_PARAM *p = AE_CleanRead(dir.file("clean.xml"));
    ASSERT_NE(p, nullptr);
    expectDefaults(*p);
    ASSERT_TRUE(fs::exists(dir.file("clean.xml")));
    // The date is replaced by a fixed letter so that the text can be compared literally.
    const std::string text = std::regex_replace(readFile(dir.file("clean.xml")), std::regex("date=\"[^\"]*\""),
                                                "date=\"D\"");
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                             "<config>\n"
                             "    <info date=\"D\" ver=\"\" />\n"
                             "    <decive>\n"
                             "        <items type=\"1\" name=\"1\" id=\"1\" />\n"
                             "    </decive>\n"
                             "    <param nozzle=\"8\">\n"
                             "        <nozzle item=\"0\" num=\"0\">\n"
                             "            <group name=\"抽墨\" item=\"0\" />\n"
                             "            <group name=\"抽废墨\" item=\"1\" />\n";
    // Only the start of the file is compared in full; the last entry, item 14 with num 8, is
    // looked up separately below.
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("<nozzle item=\"14\" num=\"8\">"), std::string::npos);

    // A copy, since p points at the record the following reads replace.
    TL_CLEAN_PARAM first = *p;
    expectDefaults(*AE_CleanRead(dir.file("clean.xml")));
    // The comparison includes the date, so it has to come from the file and not be made anew.
    EXPECT_EQ(*AE_CleanRead(dir.file("clean.xml")), first);

    // Without a folder: defaults in memory, nothing written.
    expectDefaults(*AE_CleanRead(dir.file("none/clean.xml")));
    EXPECT_FALSE(fs::exists(dir.file("none")));
}

TEST(CleanParam, UnusableFilesAreKeptNotOverwritten)
{
    struct Case
    {
        const char *what;
        std::string text;
    };
    // XML names are case-sensitive, so Config is not the expected root. The last case is
    // well-formed XML and fails only on converting its text.
    const Case cases[] = {
        {"root in other letter case", "<Config><info date=\"d\"/></Config>"},
        {"syntax error", "<config><info date=\"d\"></config>"},
        {"empty file", ""},
        {"a text GBK cannot hold (Korean)", "<config><info date=\"\xED\x95\x9C\"/></config>"},
    };
    for (const auto &c : cases) {
        TempDir dir;
        ASSERT_TRUE(writeFile(dir.file("clean.xml"), c.text));
        expectDefaults(*AE_CleanRead(dir.file("clean.xml")));
        EXPECT_FALSE(AE_CleanReadNotice()->empty()) << c.what;
        // The name must be free afterwards: defaults are given in memory but not written in place
        // of the old file.
        EXPECT_FALSE(fs::exists(dir.file("clean.xml"))) << c.what;
        auto kept = setAside(dir, "clean.xml");
        ASSERT_EQ(kept.size(), 1u) << c.what;
        EXPECT_EQ(readFile(dir.file(kept[0])), c.text) << c.what;
    }
}

TEST(CleanParam, ReadingRules)
{
    TempDir dir;
    // Repeated elements show what merges and what replaces: the second info has no date, so d1
    // stays, while its ver overrides v1. Elements named other and x are ignored.
    ASSERT_TRUE(writeFile(dir.file("c.xml"),
                          "<config>"
                          "<info date=\"d1\" ver=\"v1\"/><info ver=\"v2\"/>"
                          "<decive><items type=\"2\" name=\"3\" id=\"4\"/><other a=\"1\"/></decive>"
                          "<decive><items type=\"5\" ver=\"6\"/></decive>"
                          "<param nozzle=\"3\"><nozzle item=\"1\"/><x a=\"1\"/></param>"
                          "<param><nozzle item=\"2\" num=\"-1\"><group name=\"g\" item=\"0\"><wait time=\"4294967295\"/></group></nozzle></param>"
                          "</config>"));
    const TL_CLEAN_PARAM p = *AE_CleanRead(dir.file("c.xml"));
    EXPECT_TRUE(AE_CleanReadNotice()->empty());
    EXPECT_EQ(p.date, "d1");
    EXPECT_EQ(p.ver, "v2");
    ASSERT_EQ(p.devices.size(), 1u);
    EXPECT_EQ(p.devices[0], (TL_CLEAN_DEVICE{5, 6, 0})) << "a later list replaces; the older attribute still read";
    EXPECT_EQ(p.nozzle, 3);
    // Unlike the device list, entries add up across param elements, one from each here.
    ASSERT_EQ(p.nozzles.size(), 2u);
    EXPECT_EQ(p.nozzles[0].num, 0);
    EXPECT_EQ(p.nozzles[0].groups.size(), 5u) << "default groups for an entry without any";
    EXPECT_EQ(p.nozzles[1].num, -1);
    ASSERT_EQ(p.nozzles[1].groups.size(), 1u);
    // 4294967295 is the unsigned form of -1 in 32 bits.
    EXPECT_EQ(p.nozzles[1].groups[0].nodes.at(0).wait.time, -1);

    ASSERT_TRUE(writeFile(dir.file("e.xml"), "<config/>"));
    const TL_CLEAN_PARAM e = *AE_CleanRead(dir.file("e.xml"));
    // A bare config element is a usable file: it gives an empty record, not the defaults, and
    // stays as it is on disk.
    EXPECT_EQ(e, TL_CLEAN_PARAM());
    EXPECT_EQ(readFile(dir.file("e.xml")), "<config/>");
}

TEST(CleanParam, SaveAndReadBack)
{
    TempDir dir;
    TL_CLEAN_PARAM p = *AE_CleanRead(dir.file("c.xml"));
    p.ver = trelvo::text::utf8ToGbk("版本 1");
    p.devices = {{1, 7, 3}, {2, -1, 4}};
    p.nozzle = -2;
    p.nozzles.resize(2);
    p.nozzles[1].groups[2].nodes.push_back(*ActionBlocks_GetInitParam());
    // Kept as a pointer on purpose, to see the save change the record behind it.
    const TL_CLEAN_PARAM *current = AE_CleanRead(dir.file("c.xml"));
    ASSERT_TRUE(AE_CleanSave(dir.file("c.xml"), p));
    EXPECT_EQ(*current, p) << "the module record shows the saved parameters";
    EXPECT_NE(readFile(dir.file("c.xml")).find("<param nozzle=\"-2\">"), std::string::npos);
    EXPECT_EQ(*AE_CleanRead(dir.file("c.xml")), p);

    TL_CLEAN_PARAM q = p;
    q.ver = "other";
    EXPECT_FALSE(AE_CleanSave(dir.file("missing/c.xml"), q));
    // The record is replaced even though the write failed, so a false result does not mean the old
    // parameters are still current.
    EXPECT_EQ(current->ver, "other");
}

TEST(CleanParam, ResetOperations)
{
    TempDir dir;
    TL_CLEAN_PARAM p = *AE_CleanRead(dir.file("c.xml"));
    AE_CleanClear(p);
    EXPECT_TRUE(p.nozzles.empty());
    // After clearing, nozzle is still 8 with one device and a date; AE_CleanInitParam below leaves
    // nothing but the struct's own defaults, with nozzle 0 and no device.
    EXPECT_EQ(p.nozzle, 8);
    EXPECT_EQ(p.devices.size(), 1u);
    EXPECT_FALSE(p.date.empty());
    AE_CleanInitParam(p);
    EXPECT_EQ(p, TL_CLEAN_PARAM());
    TL_CLEAN_VER v{5, 6};
    AE_CleanInitVer(v);
    EXPECT_EQ(v.version, 0);
    EXPECT_EQ(v.flags, 0);
}
