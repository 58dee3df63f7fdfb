/*
 * Checks saving and loading of XmlNode trees through real files in temporary folders, and parsing
 * from memory. Most tests build a tree with node(), save it, load it back and compare whole trees,
 * so attribute and child order is checked too. Others feed raw bytes that must be refused and
 * expect an empty tree afterwards. The tree side holds GBK and the file side UTF-8, so byte
 * escapes are used where the encoding matters.
 */
#include "XmlFileBridge.h"

#include "Gbk.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// Taking the parts by value lets nested calls build a whole tree in one expression, moving the
// parts into place.
XmlNode node(const std::string &name, XmlAttributes attrs = {}, std::vector<XmlNode> children = {})
{
    XmlNode n;
    n.name = name;
    n.attributes = std::move(attrs);
    n.children = std::move(children);
    return n;
}

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n";

} // namespace

// Pins the exact bytes: four spaces of indent per level, a space before "/>", escaped '&' and '<',
// and empty values kept. The last check expects no content left under the temporary name beside
// the target.
TEST(XmlFileBridge, WritesTheDocumentForm)
{
    TempDir dir;
    XmlNode tree = node("config", {}, {node("info", {{"date", "a&b<c"}, {"ver", ""}}), node("param", {{"n", "1"}}, {node("x", {{"k", "v"}})})});
    ASSERT_TRUE(SaveXmlFile(dir.file("a.xml"), tree));
    EXPECT_EQ(readFile(dir.file("a.xml")),
              kDecl + "<config>\n"
                      "    <info date=\"a&amp;b&lt;c\" ver=\"\" />\n"
                      "    <param n=\"1\">\n"
                      "        <x k=\"v\" />\n"
                      "    </param>\n"
                      "</config>\n");
    EXPECT_FALSE(trelvo::test::readFile(dir.file("a.xml.tmp")).size());
}

// Comparing the loaded tree alone would also pass if GBK bytes were written unconverted, so the
// file itself is searched for the UTF-8 form of the two characters.
TEST(XmlFileBridge, RoundTripKeepsTreeAndGbkTexts)
{
    TempDir dir;
    const std::string gbk = trelvo::text::utf8ToGbk("默认");
    ASSERT_EQ(gbk, "\xC4\xAC\xC8\xCF");
    XmlNode tree = node("config", {{"name", gbk}, {"amp", "&"}},
                        {node("group", {{"name", gbk}, {"item", "0"}}, {node("xmotor", {{"uint", "0"}})})});
    ASSERT_TRUE(SaveXmlFile(dir.file("t.xml"), tree));
    EXPECT_NE(readFile(dir.file("t.xml")).find("\xE9\xBB\x98\xE8\xAE\xA4"), std::string::npos);
    XmlNode back;
    ASSERT_TRUE(LoadXmlFile(dir.file("t.xml"), back));
    EXPECT_EQ(back, tree);
}

// An element without a name goes, and so does a child with neither attributes nor children. Of the
// two "a" attributes the later value 3 survives, but in the first one's place, ahead of "b".
TEST(XmlFileBridge, WhatATreeCannotHoldIsDropped)
{
    TempDir dir;
    XmlNode tree = node("root", {{"a", "1"}, {"b", "2"}, {"a", "3"}},
                        {node("", {{"x", "1"}}), node("empty"), node("keep", {{"k", "v"}})});
    ASSERT_TRUE(SaveXmlFile(dir.file("t.xml"), tree));
    XmlNode back;
    ASSERT_TRUE(LoadXmlFile(dir.file("t.xml"), back));
    EXPECT_EQ(back, node("root", {{"a", "3"}, {"b", "2"}}, {node("keep", {{"k", "v"}})}));
}

TEST(XmlFileBridge, LoadingCases)
{
    struct Case
    {
        const char *what;
        std::string text;
        bool ok;
        XmlNode expected;
    };
    // A root without content is still a valid result, unlike an empty child:
    // "<config><param/></config>" loads as a bare "config". Texts and comments vanish without
    // failing the load.
    const Case cases[] = {
        {"empty file", "", false, {}},
        {"declaration only", kDecl, false, {}},
        {"syntax error", "<config><param a=\"1\"></config>", false, {}},
        {"empty param dropped", "<config><param/></config>", true, node("config")},
        {"param with attribute kept", "<config><param a=\"1\"/></config>", true,
         node("config", {}, {node("param", {{"a", "1"}})})},
        {"text-only element and texts ignored", "<config>hi<t>text</t><!-- c --><p a=\"&amp;\">x</p></config>", true,
         node("config", {}, {node("p", {{"a", "&"}})})},
        {"byte-order mark", "\xEF\xBB\xBF<r a=\"1\"/>", true, node("r", {{"a", "1"}})},
        // GBK cannot hold these: the tree would keep '?' and a save would write it back.
        {"value GBK cannot hold", "<r a=\"\xED\x95\x9C\"/>", false, {}},
        {"element name GBK cannot hold", "<r><\xED\x95\x9C a=\"1\"/></r>", false, {}},
        {"character reference GBK cannot hold", "\xEF\xBB\xBF<r><p a=\"&#x1F600;\"/></r>", false, {}},
    };
    for (const auto &c : cases) {
        TempDir dir;
        ASSERT_TRUE(writeFile(dir.file("in.xml"), c.text));
        XmlNode n = node("untouched");
        n.name.clear();
        bool ok = LoadXmlFile(dir.file("in.xml"), n);
        EXPECT_EQ(ok, c.ok) << c.what;
        if (c.ok)
            EXPECT_EQ(n, c.expected) << c.what;
        else
            EXPECT_EQ(n, XmlNode()) << c.what;

        // The same table runs through the in-memory parser, so both entry points must agree on
        // acceptance and on the resulting tree.
        XmlNode fromText;
        EXPECT_EQ(ParseXmlText(c.text, fromText), c.ok) << c.what << " (text)";
        EXPECT_EQ(fromText, c.ok ? c.expected : XmlNode()) << c.what << " (text)";
    }
}

// The first file opens 100000 elements and closes none; it must come back as a plain failure,
// without exhausting the stack.
TEST(XmlFileBridge, HostileFilesAreRefusedNotCrashed)
{
    TempDir dir;
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a x=\"1\">";
    ASSERT_TRUE(writeFile(dir.file("deep.xml"), deep));
    XmlNode n;
    EXPECT_FALSE(LoadXmlFile(dir.file("deep.xml"), n));

    // A hundred properly closed levels must still load, so a guard against deep nesting may not be
    // set below that. Each level carries an attribute, which keeps it from being dropped as empty.
    std::string nested = "<r>";
    for (int i = 0; i < 100; ++i)
        nested += "<a x=\"1\">";
    for (int i = 0; i < 100; ++i)
        nested += "</a>";
    nested += "</r>";
    ASSERT_TRUE(writeFile(dir.file("ok.xml"), nested));
    EXPECT_TRUE(LoadXmlFile(dir.file("ok.xml"), n));

    XmlNode m;
    EXPECT_FALSE(LoadXmlFile(dir.file("missing.xml"), m));
    EXPECT_FALSE(LoadXmlFile(dir.path(), m)) << "a folder is not a file";
}

// A UTF-8 text that ends on the lead byte of a multi-byte character: the
// parser steps over the character's length, past the end of the text. The
// text sits right before a page that cannot be read, so a read past it ends
// the test process.
TEST(XmlFileBridge, TextEndingInsideACharacterIsNotReadPastItsEnd)
{
    const long page = sysconf(_SC_PAGESIZE);
    void *map = mmap(nullptr, std::size_t(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    char *guard = static_cast<char *>(map) + page;
    // The second page loses all access, so reading even one byte at guard stops the process.
    ASSERT_EQ(mprotect(guard, std::size_t(page), PROT_NONE), 0);

    struct Case
    {
        const char *what;
        std::string text;
    };
    // The last bytes are lead bytes of characters of three, four and two bytes (E6, F0 and C3), so
    // stepping by character length would overshoot by a different distance in each case.
    const Case cases[] = {
        {"attribute value (15 bytes)", std::string("\xEF\xBB\xBF<a desc=\"ab\xE6", 15)},
        {"element text", "\xEF\xBB\xBF<a>\xF0"},
        {"declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a desc=\"\xC3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The text and a terminating zero end where the guard page begins.
        char *at = guard - c.text.size() - 1;
        // The copy includes the terminator: a 15-byte text starts 16 bytes before the guard page,
        // and its zero is the last readable byte.
        std::memcpy(at, c.text.c_str(), c.text.size() + 1);
        XmlNode n;
        EXPECT_FALSE(xmlfile::parseBytes(at, c.text.size(), n));
        EXPECT_EQ(n, XmlNode());
        EXPECT_FALSE(ParseXmlText(c.text, n));
    }
    munmap(map, std::size_t(2 * page));
}

// The old file sits beside the failing target, to show that a failed save leaves its neighbours
// alone.
TEST(XmlFileBridge, SaveFailsWithoutFolderAndKeepsOldFile)
{
    TempDir dir;
    EXPECT_FALSE(SaveXmlFile(dir.file("nope/a.xml"), node("config")));
    EXPECT_TRUE(readFile(dir.file("nope")).empty());

    ASSERT_TRUE(writeFile(dir.file("ro/a.xml"), "old"));
    // A target that is a folder cannot be replaced: the write fails, nothing is left behind.
    ASSERT_TRUE(writeFile(dir.file("ro/sub/x"), "x"));
    EXPECT_FALSE(SaveXmlFile(dir.file("ro/sub"), node("config")));
    EXPECT_EQ(readFile(dir.file("ro/a.xml")), "old");
    EXPECT_TRUE(readFile(dir.file("ro/sub.tmp")).empty());
}

TEST(XmlFileBridge, ConversionsStopAtNul)
{
    // The explicit length of 5 keeps the embedded zero in the string; conversion must end there
    // and lose "zz".
    EXPECT_EQ(AnsiToUtf8(std::string("\xC4\xAC\0zz", 5)), "\xE9\xBB\x98");
    EXPECT_EQ(Utf8ToAnsi(""), "");
    EXPECT_EQ(Utf8ToAnsi("\xE9\xBB\x98\xE8\xAE\xA4"), "\xC4\xAC\xC8\xCF");
}
