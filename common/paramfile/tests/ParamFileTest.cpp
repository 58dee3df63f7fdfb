/*
 * Tests the parameter tree and its XML form from single values up to whole files. The first tests
 * convert values to text and back through ParamItem, and the later ones save, open or parse
 * complete ParamGroup trees. Texts in the tree are GBK while the files are UTF-8, so Chinese
 * literals are converted before they enter a tree. Most checks compare entire items, trees or
 * files, which also catches a value stored in a field where it does not belong. Files are written
 * to a TempDir made by each test that needs one.
 */
#include "Gbk.h"
#include "ParamFile.h"
#include "ParamValueText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// Sets name and type only; everything else stays at its default, which the whole-item comparisons
// rely on.
ParamItem item(const std::string &name, const std::string &type)
{
    ParamItem i;
    i.name = name;
    i.type = type;
    return i;
}

// The line expected at the top of a saved file, with its line break, so that the tests can compare
// files byte for byte.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n";

} // namespace

TEST(ParamFile, ValueTextsReadByType)
{
    struct Case
    {
        const char *type;
        const char *text;
        ParamItem expected; // only the value fields matter
    };
    // Builds an expected item from a default one by setting a single field. An empty setter stands
    // for a text that must leave every value field untouched.
    auto with = [](auto setter) {
        ParamItem i;
        setter(i);
        return i;
    };
    // Numbers are read from the front of the text and limited to the range of their type: "
    // +12abc" gives 12 and "99999999999" gives 2147483647 as int but 4294967295 as uint. A
    // negative uint, an unreadable double and an unknown type such as "number" store nothing. A
    // bool is true for "TRUE" or "True", but not for "1" or "yes". The smallest int is spelled
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"int", "-5", with([](ParamItem &i) { i.intValue = -5; })},
        {"int", "  +12abc", with([](ParamItem &i) { i.intValue = 12; })},
        {"int", "99999999999", with([](ParamItem &i) { i.intValue = 2147483647; })},
        {"int", "-99999999999", with([](ParamItem &i) { i.intValue = -2147483647 - 1; })},
        {"uint", "4294967295", with([](ParamItem &i) { i.uintValue = 4294967295u; })},
        {"uint", "3000000000", with([](ParamItem &i) { i.uintValue = 3000000000u; })},
        {"uint", "99999999999", with([](ParamItem &i) { i.uintValue = 4294967295u; })},
        {"uint", "-1", with([](ParamItem &) {})},
        {"hex", "0xFFFFFFFF", with([](ParamItem &i) { i.uintValue = 4294967295u; })},
        {"hex", " 0x80000000", with([](ParamItem &i) { i.uintValue = 0x80000000u; })},
        {"hex", "ab", with([](ParamItem &i) { i.uintValue = 0xAB; })},
        {"bool", "TRUE", with([](ParamItem &i) { i.boolValue = true; })},
        {"bool", "True", with([](ParamItem &i) { i.boolValue = true; })},
        {"bool", "1", with([](ParamItem &) {})},
        {"bool", "yes", with([](ParamItem &) {})},
        {"float", "0.1", with([](ParamItem &i) { i.floatValue = 0.1f; })},
        {"float", "1.5e3x", with([](ParamItem &i) { i.floatValue = 1500.0f; })},
        {"double", "-2.25", with([](ParamItem &i) { i.doubleValue = -2.25; })},
        {"double", "abc", with([](ParamItem &) {})},
        {"string", "文字", with([](ParamItem &i) { i.textValue = "文字"; })},
        {"filepath", "C:\\a", with([](ParamItem &i) { i.textValue = "C:\\a"; })},
        {"number", "5", with([](ParamItem &) {})},
    };
    for (const auto &c : cases) {
        ParamItem got = item("p", c.type);
        // The type must already be set, since it decides how the text is read and which field
        // receives it.
        SetParamValueFromText(got, c.text);
        ParamItem want = c.expected;
        want.name = "p";
        want.type = c.type;
        EXPECT_TRUE(got == want) << c.type << " " << c.text;
    }
}

TEST(ParamFile, ValueTextsWritten)
{
    struct Case
    {
        ParamItem item;
        const char *text;
    };
    // One item for each written form. The type "other" has no form and must give an empty text.
    ParamItem u = item("a", "uint"), h = item("a", "hex"), n = item("a", "int"), f = item("a", "float"),
              d = item("a", "double"), b = item("a", "bool"), x = item("a", "other");
    // The same number in both items shows that uint is written in decimal and hex with 0x and
    // capital digits.
    u.uintValue = h.uintValue = 4294967295u;
    n.intValue = -5;
    f.floatValue = 0.1f;
    d.doubleValue = 2.5;
    b.boolValue = true;
    const Case cases[] = {{u, "4294967295"}, {h, "0xFFFFFFFF"}, {n, "-5"}, {f, "0.100000"},
                          {d, "2.500000"},   {b, "true"},       {x, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(ParamValueText(c.item), c.text) << c.item.type;
}

// Guards against loss of precision over repeated saves: each value is written, read back and
// compared exactly, without a tolerance.
TEST(ParamFile, RealNumbersReadBackToTheSameValue)
{
    // Six decimals where they hold the value, otherwise the shortest text that does.
    for (double v : {0.0000001, 0.1234567891, 1e-300, 123456789.123456789, -3.0 / 7.0, 1e200}) {
        ParamItem d = item("a", "double");
        d.doubleValue = v;
        ParamItem back = item("a", "double");
        SetParamValueFromText(back, ParamValueText(d));
        EXPECT_EQ(back.doubleValue, v) << ParamValueText(d);
        // Fixed notation would need 208 characters for 1e200 (201 digits, the point and six
        // decimals), so such values have to switch to the shorter form to stay within 127.
        EXPECT_LE(ParamValueText(d).size(), 127u);
    }
    // 16777217 is not representable as a float and is already 16777216 in v, so the text has to
    // reproduce that rounded value.
    for (float v : {1.1f, 0.3333333f, 1e-20f, 16777217.0f, -0.000001f}) {
        ParamItem f = item("a", "float");
        f.floatValue = v;
        ParamItem back = item("a", "float");
        SetParamValueFromText(back, ParamValueText(f));
        EXPECT_EQ(back.floatValue, v) << ParamValueText(f);
    }
    // Two decimals are the minimum, not a limit: 0.5 is padded to "0.50", while 0.125 keeps its
    // third digit because rounding would change it.
    EXPECT_EQ(paramtext::fromDouble2(0.5), "0.50");
    EXPECT_EQ(paramtext::fromDouble2(0.125), "0.125");
}

// Fixes the exact file text: attribute order, indentation of four spaces, escaping of "<" and the
// self-closing form of elements without children.
TEST(ParamFile, WritesTheDocumentForm)
{
    TempDir dir;
    ParamGroup root;
    root.name = "TL_PRINTER_CONFIG";
    root.alias = trelvo::text::utf8ToGbk("打印配置");
    ParamItem mode = item("nMode", "uint");
    mode.alias = "M";
    mode.desc = "a<b";
    mode.isArray = true;
    mode.uintValue = 2;
    // Each option becomes an item element inside the parameter, which is why nMode gets a closing
    // tag and bOn does not.
    mode.uintOptions = {0, 2};
    ParamItem flag = item("bOn", "bool");
    flag.isArray = true; // a bool has no option list
    flag.boolValue = true;
    root.items = {mode, flag};
    ParamGroup child;
    child.name = "empty";
    root.groups.push_back(child);
    ASSERT_TRUE(SaveParamFile(dir.file("p.xml").c_str(), root));
    EXPECT_EQ(readFile(dir.file("p.xml")),
              kDecl + "<group name=\"TL_PRINTER_CONFIG\" alias=\"打印配置\">\n"
                      "    <param name=\"nMode\" alias=\"M\" type=\"uint\" array=\"true\" desc=\"a&lt;b\" value=\"2\">\n"
                      "        <item value=\"0\" />\n"
                      "        <item value=\"2\" />\n"
                      "    </param>\n"
                      "    <param name=\"bOn\" alias=\"\" type=\"bool\" array=\"true\" desc=\"\" value=\"true\" />\n"
                      "    <group name=\"empty\" alias=\"\" />\n"
                      "</group>\n");
}

// Saves one parameter of each type with awkward texts, opens the file again and expects an equal
// tree.
TEST(ParamFile, TreeSurvivesSaveAndOpen)
{
    TempDir dir;
    ParamGroup root;
    root.name = "TL_PRINTER_CONFIG";
    root.alias = trelvo::text::utf8ToGbk("打印配置");
    const char *types[] = {"int", "uint", "hex", "bool", "float", "double", "string", "filepath"};
    for (const char *t : types) {
        ParamItem i = item(std::string("p_") + t, t);
        // The trailing space belongs to the alias and must not be trimmed on the way through the
        // file.
        i.alias = trelvo::text::utf8ToGbk("喷头 1 ");
        i.desc = trelvo::text::utf8ToGbk("单位：毫米 \"引号\" & <>");
        i.isArray = std::string(t) != "bool";
        i.intValue = -7;
        i.uintValue = 0xFFFFFFF0u;
        i.floatValue = 0.3f;
        // Six decimals would turn this into 0.000000, so it also exercises the shorter number
        // form.
        i.doubleValue = 0.0000001;
        i.textValue = trelvo::text::utf8ToGbk("路径\\a");
        std::string type = t;
        if (type == "int")
            i.intOptions = {-1, 5};
        if (type == "uint" || type == "hex")
            i.uintOptions = {0, 4294967295u};
        if (type == "float")
            i.floatOptions = {0.5f, 1.1f};
        if (type == "double")
            i.doubleOptions = {1e-9};
        if (type == "string" || type == "filepath")
            i.textOptions = {"cn", trelvo::text::utf8ToGbk("中")};
        // Fields of other types are not written.
        ParamItem stored = i;
        // All value fields were filled above, but a file holds only the one that belongs to the
        // type. The others go back to their defaults here, as otherwise the reopened tree could
        // not equal root.
        if (type != "int")
            stored.intValue = 0;
        if (type != "uint" && type != "hex")
            stored.uintValue = 0;
        if (type != "float")
            stored.floatValue = 0;
        if (type != "double")
            stored.doubleValue = 0;
        if (type != "string" && type != "filepath")
            stored.textValue.clear();
        root.items.push_back(stored);
    }
    ParamGroup sub;
    sub.name = "sub";
    // Two children in a nested group check that depth and sibling order are both kept.
    sub.groups.resize(2);
    sub.groups[0].name = "a";
    sub.groups[1].name = "b";
    root.groups.push_back(sub);
    ASSERT_TRUE(SaveParamFile(dir.file("t.xml").c_str(), root));
    ParamGroup back;
    ASSERT_TRUE(OpenParamFile(dir.file("t.xml").c_str(), back));
    EXPECT_TRUE(back == root);
}

// Shows how tolerant the reader is towards documents that were not written by SaveParamFile.
TEST(ParamFile, ReadingHandMadeDocuments)
{
    ParamGroup g;
    ASSERT_TRUE(LoadParamFile(
        "<group name=\"R\" alias=\"r\" other=\"x\">"
        "<param name=\"a\" type=\"int\" value=\"\"/>"
        "<param name=\"b\" alias=\"B\" desc=\"d\" value=\"3\"/>"
        "<param name=\"c\" type=\"uint\" array=\"TRUE\" value=\"4\"><item value=\"1\"/></param>"
        "<param name=\"d\" type=\"uint\" array=\"true\" value=\"4\"><item value=\"\"/><x value=\"9\"/></param>"
        "<param name=\"e\" type=\"bool\" array=\"true\" value=\"true\"><item value=\"1\"/></param>"
        "<group name=\"G1\"/>"
        "<setting name=\"f\" type=\"int\" value=\"6\"/>"
        "<param name=\"g\" type=\"int\" value=\"1\"><group name=\"Inner\"/></param>"
        "<param/>"
        "</group>",
        g));
    EXPECT_EQ(g.name, "R");
    EXPECT_EQ(g.alias, "r");
    // The seven are a to g. The last element, a param without attributes, is dropped.
    ASSERT_EQ(g.items.size(), 7u);
    EXPECT_EQ(g.items[0].intValue, 0) << "an empty value keeps the cleared field";
    EXPECT_EQ(g.items[1].alias, "B");
    EXPECT_EQ(g.items[1].type, "") << "no type: texts read, value not";
    EXPECT_FALSE(g.items[2].isArray) << "\"TRUE\" is not \"true\" for the array flag";
    // With the array flag read as false, the item element below the parameter is not collected as
    // an option.
    EXPECT_TRUE(g.items[2].uintOptions.empty());
    EXPECT_EQ(g.items[3].uintOptions, std::vector<uint32_t>{9}) << "empty option skipped, any element name";
    EXPECT_TRUE(g.items[4].boolValue);
    EXPECT_EQ(g.items[5].name, "f") << "an element with attributes is a parameter";
    EXPECT_EQ(g.items[5].intValue, 6);
    ASSERT_EQ(g.groups.size(), 2u);
    EXPECT_EQ(g.groups[0].name, "G1");
    EXPECT_EQ(g.groups[1].name, "Inner") << "a group inside a parameter joins the parameter's group";
}

// A failed read must hand back a default tree, so that a caller cannot go on with part of a
// document.
TEST(ParamFile, RefusedDocumentsLeaveTheTreeEmpty)
{
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("bad.xml"), "<group name=\"x\"><param></group>"));
    // Well-formed XML, but the root has no attributes and is refused for that.
    ASSERT_TRUE(writeFile(dir.file("bare.xml"), "<group><param name=\"a\"/></group>"));
    ASSERT_TRUE(writeFile(dir.file("empty.xml"), ""));
    std::string deep;
    // 5000 groups are opened and none is closed. The call has to return false for this depth
    // instead of running out of stack.
    for (int i = 0; i < 5000; ++i)
        deep += "<group name=\"g\">";
    ASSERT_TRUE(writeFile(dir.file("deep.xml"), deep));
    for (const char *name : {"bad.xml", "bare.xml", "empty.xml", "deep.xml", "missing.xml"}) {
        ParamGroup g;
        EXPECT_FALSE(OpenParamFile(dir.file(name).c_str(), g)) << name;
        EXPECT_TRUE(g == ParamGroup()) << name;
    }
    // One tree goes through all the refused calls, and the comparison after them shows that none
    // left anything behind.
    ParamGroup g;
    EXPECT_FALSE(OpenParamFile(nullptr, g));
    EXPECT_FALSE(LoadParamFile(nullptr, g));
    EXPECT_FALSE(LoadParamFile("", g));
    EXPECT_FALSE(LoadParamFile("<a", g));
    EXPECT_TRUE(g == ParamGroup());
}

TEST(ParamFile, HugeTextsAreCarried)
{
    TempDir dir;
    ParamGroup root;
    root.name = "R";
    ParamItem big = item("s", "string");
    // 1 << 20 is 1048576 characters, far beyond what a fixed line or value buffer would hold.
    big.textValue.assign(1 << 20, 'x');
    root.items.push_back(big);
    ASSERT_TRUE(SaveParamFile(dir.file("big.xml").c_str(), root));
    ParamGroup back;
    ASSERT_TRUE(OpenParamFile(dir.file("big.xml").c_str(), back));
    // at() throws when the item is missing, which fails the test instead of reading outside the
    // vector.
    EXPECT_EQ(back.items.at(0).textValue.size(), std::size_t(1) << 20);
}

TEST(ParamFile, SaveFailuresAreReported)
{
    TempDir dir;
    ParamGroup root;
    root.name = "R";
    EXPECT_FALSE(SaveParamFile(nullptr, root));
    EXPECT_FALSE(SaveParamFile(dir.file("no/such/folder/p.xml").c_str(), root));
    // The old file is longer than the new text, so leftover bytes would show up in the comparison
    // if the file were not cut to its new length.
    ASSERT_TRUE(writeFile(dir.file("old.xml"), std::string(5000, 'x')));
    ASSERT_TRUE(SaveParamFile(dir.file("old.xml").c_str(), root));
    EXPECT_EQ(readFile(dir.file("old.xml")), kDecl + "<group name=\"R\" alias=\"\" />\n");
}
