/*
 * Runs ParamFileList::scan on temporary folders and checks what comes back: the ok flag, the
 * sorted names and the index of the selected name. The first test mixes files that belong on the
 * list with files that do not. The second covers a folder without XML files, a missing folder, a
 * null path and a folder whose only XML file is no parameter file.
 */
#include "ParamFileList.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using trelvo::test::TempDir;
using trelvo::test::writeFile;

// Enough for a file to be listed. noalias.xml below differs only by its missing alias and stays
// off the list.
const std::string kParamText = R"(<group name="TL_PRINTER_CONFIG" alias="x" />)";

TEST(ParamFileList, ListsOnlyParameterFilesAndSelectsIgnoringCase)
{
    TempDir dir("pfl");
    writeFile(dir.file("b.xml"), kParamText);
    writeFile(dir.file("A.xml"), kParamText);
    writeFile(dir.file("config.xml"), kParamText);
    writeFile(dir.file("noalias.xml"), R"(<group name="TL_PRINTER_CONFIG" />)");
    writeFile(dir.file(".hidden.xml"), kParamText);
    writeFile(dir.file("other.txt"), kParamText);
    // UTF-16 text ends at its first zero byte.
    const char wide[] = "<\0g\0r\0o\0u\0p\0 name alias TL_PRINTER_CONFIG";
    // The explicit length keeps the embedded zero bytes; building the string from the bare pointer
    // would stop at the first one.
    writeFile(dir.file("wide.xml"), std::string(wide, sizeof wide - 1));
    const char late[] = "group name\0 TL_PRINTER_CONFIG alias";
    writeFile(dir.file("late.xml"), std::string(late, sizeof late - 1));

    struct Case
    {
        QString select;
        int selected;
    } cases[] = {{"CONFIG.XML", 2}, {"", 0}, {"missing.xml", 0}, {"b.xml", 1}};
    // selected is an index into the sorted names: CONFIG.XML finds config.xml at 2, while an empty
    // or unknown name falls back to 0.
    for (const Case &c : cases) {
        const auto r = ParamFileList::scan(QString::fromStdString(dir.path() + "/"), c.select);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.names, QStringList({"A.xml", "b.xml", "config.xml"}));
        EXPECT_EQ(r.selected, c.selected) << c.select.toStdString();
    }
}

TEST(ParamFileList, NoFolderOrNoXmlFileGivesFalseAndAnEmptyList)
{
    TempDir dir("pfl");
    writeFile(dir.file("a.txt"), kParamText);
    const auto none = ParamFileList::scan(QString::fromStdString(dir.path() + "/"), QString());
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.names.isEmpty());
    EXPECT_EQ(none.selected, -1);
    EXPECT_FALSE(ParamFileList::scan(QString::fromStdString(dir.path() + "/missing/"), QString()).ok);
    EXPECT_FALSE(ParamFileList::scan(QString(), QString()).ok);

    // Only files that are no parameter files: the search matched, the list is empty.
    writeFile(dir.file("x.xml"), "<a/>");
    const auto empty = ParamFileList::scan(QString::fromStdString(dir.path() + "/"), QString());
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.names.isEmpty());
    // The index can be -1 although ok is true, so ok alone does not permit names[selected].
    EXPECT_EQ(empty.selected, -1);
}

} // namespace
