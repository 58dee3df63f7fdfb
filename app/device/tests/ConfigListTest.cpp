// The configuration list and the special PRN data.
#include "ConfigFileList.h"
#include "DeviceFixture.h"
#include "SpecialPrnData.h"

#include <QComboBox>

namespace {

using ConfigListTest = DeviceFixture;

QStringList items(const QComboBox &combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}

TEST_F(ConfigListTest, ValidFilesSortedWithoutCase)
{
    ASSERT_TRUE(trelvo::test::writeFile(file("SoftConfig/b.xml"), "<r/>"));
    ASSERT_TRUE(trelvo::test::writeFile(file("SoftConfig/A.xml"), "<r/>"));
    ASSERT_TRUE(trelvo::test::writeFile(file("SoftConfig/broken.xml"), "<r>"));
    ASSERT_TRUE(trelvo::test::writeFile(file("SoftConfig/notes.txt"), "<r/>"));
    config()->setPath("b.xml");

    QComboBox combo;
    combo.addItem("stale");
    ConfigFileList::fill(&combo, appDir(), config(), 0);
    EXPECT_EQ(items(combo), (QStringList{"A.xml", "b.xml"}));
    EXPECT_EQ(combo.currentText(), "b.xml");

    // A name no valid file stands behind is shown as the configuration:
    // "Change and reboot" switches only to a file the operator picks.
    config()->setPath("gone.xml");
    ConfigFileList::fill(&combo, appDir(), config(), 0);
    EXPECT_EQ(items(combo), (QStringList{"A.xml", "b.xml", "gone.xml"}));
    EXPECT_EQ(combo.currentText(), "gone.xml");

    // Single-configuration mode: the current name alone, valid or not.
    ConfigFileList::fill(&combo, appDir(), config(), 1);
    EXPECT_EQ(items(combo), QStringList{"gone.xml"});
}

TEST_F(ConfigListTest, NoValidFileLeavesTheCurrentNameAlone)
{
    QComboBox combo;
    ConfigFileList::fill(&combo, appDir(), config(), 0);
    EXPECT_EQ(items(combo), QStringList{"trelvo_default.xml"});
    config()->setPath(QString());
    ConfigFileList::fill(&combo, appDir(), config(), 0);
    EXPECT_EQ(combo.count(), 0);
    ConfigFileList::fill(nullptr, appDir(), config(), 0); // no list on this window: nothing happens
}

TEST_F(ConfigListTest, SpecialPrnReplacesOnlyOnSuccess)
{
    SpecialPrnData prn;
    ASSERT_TRUE(trelvo::test::writeFile(file("SpecialPRN/SaveInkHaze_2.prn"), std::string(300, 'p')));
    EXPECT_EQ(prn.load(appDir(), 2), 300);
    EXPECT_EQ(prn.load(appDir(), 2), 300);
    EXPECT_EQ(prn.size(), 300);
    EXPECT_EQ(prn.load(appDir(), 1), 0);
    EXPECT_EQ(prn.size(), 300);
    EXPECT_EQ(SpecialPrnData::path("/app", 1), "/app/SpecialPRN/SaveInkHaze_1.prn");
}

} // namespace
