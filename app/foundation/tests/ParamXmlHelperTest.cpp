/*
 * Exercises reading and setting named parameters in XML files through the shared ParamXmlHelper
 * instance. Each test writes its own text to a scratch file and calls the helper on that path. The
 * returned values and the raw file text are then compared.
 */
#include "ParamXmlHelper.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// The first szName is empty and holds a nested one, so a read that stopped there or descended into
// it would miss later.xml.
const char *const kFile = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<group name="TL_PRINTER_CONFIG" alias="打印配置">
<group name="TL_UI_CONFIG" alias="">
<param name="szName" alias="a" type="string" array="false" desc="" value=""><param name="szName" value="inner" /></param>
<param name="nX" alias="" type="uint" array="true" desc="" value="1"><item value="1" /></param>
</group>
<group name="Later"><param name="szName" type="string" value="later.xml" /></group>
</group>
)";

class ParamXmlHelperTest : public ::testing::Test
{
protected:
    TempDir dir{"paramxml"};
    // Built from dir, so it must stay declared after it.
    QString path = QString::fromStdString(dir.file("p.xml"));
    ParamXmlHelper *helper = ParamXmlHelper::instance();
};

TEST_F(ParamXmlHelperTest, ReadSkipsEmptyValuesAndSetChangesTheFirstMatch)
{
    writeFile(path.toStdString(), kFile);
    EXPECT_EQ(helper->getConfigName(path), "later.xml"); // the param's own children are not searched
    EXPECT_EQ(helper->getParamValue(path, "nX"), "1");
    EXPECT_EQ(helper->getParamValue(path, "szname"), ""); // names match exactly

    EXPECT_TRUE(helper->setConfigName(path, "copy.xml"));
    const std::string written = readFile(path.toStdString());
    EXPECT_NE(written.find("\n    <group "), std::string::npos); // 4 spaces per level
    // The item lies three levels below the root: 3 x 4 = 12 spaces.
    EXPECT_NE(written.find("\n            <item value=\"1\"/>"), std::string::npos);
    // The set fills the empty first szName that the read skipped, so later.xml stays in the file
    // but getConfigName no longer returns it.
    EXPECT_NE(written.find("value=\"later.xml\""), std::string::npos);
    EXPECT_NE(written.find("alias=\"打印配置\""), std::string::npos); // UTF-8 kept
    EXPECT_NE(written.find("<item value=\"1\"/>"), std::string::npos);
    EXPECT_EQ(helper->getConfigName(path), "copy.xml");
}

TEST_F(ParamXmlHelperTest, NoMatchOrBadFileLeavesTheFileAlone)
{
    // The second text holds a szName of 1 but leaves its tags open, so the read must give an empty
    // string.
    const std::pair<const char *, const char *> files[] = {
        {"no szName", "<group><param name=\"other\" value=\"1\"/></group>"},
        {"not well-formed", "<group><param name=\"szName\" value=\"1\">"},
    };
    for (const auto &[title, text] : files) {
        writeFile(path.toStdString(), text);
        EXPECT_EQ(helper->getConfigName(path), "") << title;
        EXPECT_FALSE(helper->setConfigName(path, "x.xml")) << title;
        EXPECT_EQ(readFile(path.toStdString()), text) << title;
    }
    EXPECT_EQ(helper->getConfigName(QString::fromStdString(dir.file("absent.xml"))), "");
    EXPECT_FALSE(helper->setConfigName(QString::fromStdString(dir.file("absent.xml")), "x"));
}

} // namespace
