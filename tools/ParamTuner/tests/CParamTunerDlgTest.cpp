// The main dialog: start-up, the file list, open, save, save as, the folder
// choice, the language switch and the path check.
#include "TunerFixture.h"

#include "ParamFile.h"
#include "PropertyGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A small parameter file: one group with a parameter of each kind, and the
// language parameter where the tool looks for it.
ParamGroup kindsTree(const std::string &language = "cn", int value = 5)
{
    // The Chinese texts go through gbk() because the tree holds its texts in GBK.
    ParamGroup ui{"TL_UI_CONFIG", gbk("界面"), {}, {}};
    ui.items.push_back(makeItem("szLanguageID", gbk("界面语言"), "string", language));
    ui.items.push_back(makeItem("nInt", gbk("整数"), "int", std::to_string(value), gbk("一个整数")));
    // A nested group, which the English tree of the language tests leaves out on purpose of the
    // fallback check.
    ParamGroup sub{"sub", gbk("子组"), {makeItem("nSub", gbk("子项"), "int", "1")}, {}};
    ui.groups.push_back(sub);
    ParamGroup root{"TL_PRINTER_CONFIG", gbk("打印配置"), {}, {ui}};
    return root;
}

TEST_F(Tuner, StartUpListsTheFolderAndOpensTheConfiguredFile)
{
    writeTree(softConfig("a.xml"), kindsTree("cn", 1));
    writeTree(softConfig("config.xml"), kindsTree("cn", 2));
    // Upper case shows that the configured name is matched ignoring letter case. Without a match
    // the first entry, a.xml, would be opened and the value below would be 1 instead of 2.
    setDeviceConfigPath("CONFIG.XML");
    m_dlg = start();

    EXPECT_EQ(m_dlg->windowTitle(), QStringLiteral("参数配置工具"));
    EXPECT_EQ(m_dlg->m_editFolder->text(), dir() + "/SoftConfig/");
    EXPECT_EQ(m_dlg->m_cbFile->count(), 2);
    EXPECT_EQ(m_dlg->m_cbFile->currentText(), "config.xml");
    EXPECT_EQ(m_dlg->currentFile(), softConfig("config.xml"));
    ASSERT_NE(row(QStringLiteral("整数")), nullptr);
    EXPECT_EQ(row(QStringLiteral("整数"))->value().toInt(), 2);
    // Only top-level groups are visible.
    EXPECT_EQ(m_dlg->propertyGrid()->propertyCount(), 1);
    EXPECT_FALSE(m_dlg->propertyGrid()->property(0)->isExpanded());

    EXPECT_EQ(m_dlg->m_cbLanguage->currentIndex(), 0);
    EXPECT_EQ(m_dlg->m_cbLink->currentText(), "usb");
    // The address is filled in from the start but locked, because the preselected USB link does
    // not use it.
    EXPECT_EQ(m_dlg->m_editAddress->text(), "192.168.0.2");
    EXPECT_FALSE(m_dlg->m_editAddress->isEnabled());
    EXPECT_FALSE(m_dlg->m_btnSaveToBoard->isEnabled());
    EXPECT_EQ(m_dlg->m_btnConnect->text(), QStringLiteral("连接板卡"));
    EXPECT_TRUE(m_dlg->boxes.empty());
}

TEST_F(Tuner, WithoutTheParameterFolderEverythingStaysEmptyAndQuiet)
{
    // Start-up must cope with a missing folder: the list and the grid stay empty and no box
    // appears. Save is the first action to complain, as there is no file to write to.
    QDir(dir() + "/SoftConfig").removeRecursively();
    m_dlg = start();
    EXPECT_EQ(m_dlg->m_editFolder->text(), dir() + "/SoftConfig/");
    EXPECT_EQ(m_dlg->m_cbFile->count(), 0);
    EXPECT_EQ(m_dlg->propertyGrid()->propertyCount(), 0);
    EXPECT_TRUE(m_dlg->boxes.empty());
    m_dlg->OnBnClickedSave();
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("保存参数失败，请重试!"));
}

TEST_F(Tuner, ChoosingAnotherFileLoadsItAndTheCurrentOneDoesNotReload)
{
    writeTree(softConfig("a.xml"), kindsTree("cn", 1));
    writeTree(softConfig("b.xml"), kindsTree("cn", 2));
    m_dlg = start();
    ASSERT_EQ(m_dlg->currentFile(), softConfig("a.xml"));
    // The edit serves as a marker: a reload of a.xml would bring back 1, so a 42 after the handler
    // ran proves that the file was not read again.
    typeInto(row(QStringLiteral("整数")), "42");
    m_dlg->m_cbFile->setCurrentIndex(0);
    m_dlg->OnCbnSelchangeFile();
    EXPECT_EQ(row(QStringLiteral("整数"))->value().toInt(), 42); // not reloaded
    // Index 1 is b.xml, as the list is sorted by name. Its value 2 replaces the edited 42, which
    // was not saved.
    m_dlg->m_cbFile->setCurrentIndex(1);
    m_dlg->OnCbnSelchangeFile();
    EXPECT_EQ(m_dlg->currentFile(), softConfig("b.xml"));
    EXPECT_EQ(row(QStringLiteral("整数"))->value().toInt(), 2);
}

TEST_F(Tuner, AFileThatDoesNotOpenKeepsTheShownFileAsTheSaveTarget)
{
    writeTree(softConfig("a.xml"), kindsTree("cn", 1));
    // Passes the list's test, but is no well-formed document.
    const std::string broken = "<group name=\"TL_PRINTER_CONFIG\" alias=\"x\"><param";
    trelvo::test::writeFile(softConfig("b.xml").toStdString(), broken);
    m_dlg = start();
    // An unsaved edit that has to survive the failed open.
    typeInto(row(QStringLiteral("整数")), "7");

    m_dlg->m_cbFile->setCurrentIndex(1);
    m_dlg->OnCbnSelchangeFile();
    ASSERT_EQ(m_dlg->boxes.size(), 1u);
    EXPECT_TRUE(m_dlg->lastText().startsWith(QStringLiteral("打开参数文件失败!")));
    // After the failure the current file and the list entry both go back to a.xml. If either
    // stayed at b.xml, the list would name a file the grid does not show, or Save would write the
    // values of a.xml over b.xml.
    EXPECT_EQ(m_dlg->currentFile(), softConfig("a.xml"));
    EXPECT_EQ(m_dlg->m_cbFile->currentText(), "a.xml");
    EXPECT_EQ(row(QStringLiteral("整数"))->value().toInt(), 7);

    m_dlg->OnBnClickedSave();
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("保存参数成功!"));
    // The broken file is compared as raw text, since it cannot be read as a tree.
    EXPECT_EQ(trelvo::test::readFile(softConfig("b.xml").toStdString()), broken);
    EXPECT_EQ(findItem(readTree(softConfig("a.xml")).groups[0], "nInt")->intValue, 7);
}

TEST_F(Tuner, SaveWritesTheGridAndSaveAsLeavesTheCurrentFileAlone)
{
    writeTree(softConfig("a.xml"), kindsTree("cn", 1));
    m_dlg = start();
    typeInto(row(QStringLiteral("整数")), "-3");
    // An empty answer stands for a cancelled file dialog: no box appears, neither for success nor
    // for failure.
    m_dlg->saveAnswer.clear();
    m_dlg->OnBnClickedSaveAs(); // cancelled
    EXPECT_TRUE(m_dlg->boxes.empty());

    const QString other = dir() + "/copy.xml";
    m_dlg->saveAnswer = other;
    m_dlg->OnBnClickedSaveAs();
    ASSERT_EQ(m_dlg->boxes.size(), 1u);
    EXPECT_EQ(m_dlg->boxes[0].text, QStringLiteral("保存参数成功!"));
    EXPECT_EQ(m_dlg->boxes[0].title, QStringLiteral("提示"));
    EXPECT_EQ(m_dlg->boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(findItem(readTree(other).groups[0], "nInt")->intValue, -3);
    // The copy holds the edited -3 while a.xml still holds 1. Save as does not make the copy the
    // current file, so a later Save goes to a.xml again.
    EXPECT_EQ(findItem(readTree(softConfig("a.xml")).groups[0], "nInt")->intValue, 1);
    EXPECT_EQ(m_dlg->currentFile(), softConfig("a.xml"));

    typeInto(row(QStringLiteral("整数")), "11");
    m_dlg->OnBnClickedSave();
    EXPECT_EQ(findItem(readTree(softConfig("a.xml")).groups[0], "nInt")->intValue, 11);
    EXPECT_EQ(findItem(readTree(other).groups[0], "nInt")->intValue, -3);
    // The grid keeps its rows and marks.
    EXPECT_TRUE(row(QStringLiteral("整数"))->isModified());

    // The folder "missing" does not exist, so the file cannot be created and the failure box with
    // its warning icon is shown.
    m_dlg->saveAnswer = dir() + "/missing/folder.xml";
    m_dlg->OnBnClickedSaveAs();
    EXPECT_EQ(m_dlg->boxes.back().text, QStringLiteral("保存参数失败，请重试!"));
    EXPECT_EQ(m_dlg->boxes.back().title, QStringLiteral("警告"));
    EXPECT_EQ(m_dlg->boxes.back().icon, QMessageBox::Warning);
}

TEST_F(Tuner, AChosenFolderIsListedOpenedAndSavedWithOneSeparator)
{
    writeTree(softConfig("a.xml"), kindsTree("cn", 1));
    QDir().mkpath(dir() + "/elsewhere");
    writeTree(dir() + "/elsewhere/z.xml", kindsTree("cn", 8));
    writeTree(dir() + "/elsewhere/y.xml", kindsTree("cn", 9));
    m_dlg = start();
    // An empty answer stands for a cancelled folder choice and leaves the current file in place.
    m_dlg->folderAnswer.clear();
    m_dlg->OnBnClickedBrowse();
    EXPECT_EQ(m_dlg->currentFile(), softConfig("a.xml"));

    // A folder without parameter files: the grid keeps its file, Save has no target.
    QDir().mkpath(dir() + "/empty");
    m_dlg->folderAnswer = dir() + "/empty";
    m_dlg->OnBnClickedBrowse();
    EXPECT_EQ(m_dlg->m_editFolder->text(), dir() + "/empty");
    EXPECT_EQ(m_dlg->m_cbFile->count(), 0);
    EXPECT_EQ(row(QStringLiteral("整数"))->value().toInt(), 1);
    EXPECT_TRUE(m_dlg->boxes.empty());
    m_dlg->OnBnClickedSave();
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("保存参数失败，请重试!"));
    // The failed Save must not leave a file behind in the chosen folder.
    EXPECT_TRUE(QDir(dir() + "/empty").isEmpty());

    // The answer ends with a separator this time. The folder is shown without it and the file path
    // gets exactly one, so "elsewhere/" and "y.xml" do not join with a double slash.
    m_dlg->folderAnswer = dir() + "/elsewhere/";
    m_dlg->OnBnClickedBrowse();
    EXPECT_EQ(m_dlg->m_editFolder->text(), dir() + "/elsewhere");
    // y.xml comes first in the sorted list although it was written after z.xml, so it is the file
    // that is opened.
    EXPECT_EQ(m_dlg->m_cbFile->currentText(), "y.xml");
    EXPECT_EQ(m_dlg->currentFile(), dir() + "/elsewhere/y.xml");
    EXPECT_EQ(row(QStringLiteral("整数"))->value().toInt(), 9);
    typeInto(row(QStringLiteral("整数")), "10");
    m_dlg->OnBnClickedSave();
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("保存参数成功!"));
    EXPECT_EQ(findItem(readTree(dir() + "/elsewhere/y.xml").groups[0], "nInt")->intValue, 10);
}

// Adds the English name tree. In it nInt occurs twice, as "Integer" and then as "Second", to pin
// down which of the two is used. It has no entry for the language parameter or the nested group,
// so those rows show what happens without an English text.
struct LanguageFixture : Tuner
{
    void SetUp() override
    {
        Tuner::SetUp();
        ParamGroup ui{"TL_UI_CONFIG", "UI", {makeItem("nInt", "Integer", "int", "0", "An integer")}, {}};
        ui.items.push_back(makeItem("nInt", "Second", "int", "0"));
        ParamGroup english{"TL_PRINTER_CONFIG", "Print", {}, {ui}};
        writeTree(dir() + "/System/english.xml", english);
    }
};

TEST_F(LanguageFixture, SwitchingLanguageChangesCaptionsAndNamesAndDropsEdits)
{
    writeTree(softConfig("a.xml"), kindsTree("cn", 1));
    m_dlg = start();
    // An unsaved edit; the file holds 1.
    typeInto(row(QStringLiteral("整数")), "5");

    m_dlg->m_cbLanguage->setCurrentIndex(1);
    // The switch rebuilds the grid with the values as they were loaded, so the 5 typed above gives
    // way to 1.
    m_dlg->OnCbnSelchangeLanguage();
    EXPECT_EQ(m_dlg->language(), 1);
    EXPECT_EQ(m_dlg->windowTitle(), "Parameter configuration tool");
    EXPECT_EQ(m_dlg->m_btnConnect->text(), "Connection");
    EXPECT_EQ(m_dlg->m_btnSaveToBoard->text(), "Save to card");
    EXPECT_EQ(m_dlg->m_btnSaveAs->text(), "Save as...");
    EXPECT_EQ(m_dlg->m_btnSave->text(), "Save");
    EXPECT_EQ(m_dlg->propertyGrid()->property(0)->name(), "UI");
    PropertyGridProperty *integer = row("Integer"); // the first English twin gives the texts
    ASSERT_NE(integer, nullptr);
    EXPECT_EQ(integer->description(), "An integer");
    EXPECT_EQ(integer->value().toInt(), 1); // the edit is gone
    // A group without an English twin keeps the file's texts.
    EXPECT_NE(row(QStringLiteral("子组")), nullptr);
    EXPECT_NE(row(QStringLiteral("界面语言")), nullptr);

    // A marker again: a rebuild would put 1 back in place of 6.
    typeInto(integer, "6");
    m_dlg->OnCbnSelchangeLanguage(); // the same language again: no rebuild
    EXPECT_EQ(row("Integer")->value().toInt(), 6);

    m_dlg->m_cbLanguage->setCurrentIndex(0);
    m_dlg->OnCbnSelchangeLanguage();
    EXPECT_EQ(m_dlg->windowTitle(), QStringLiteral("参数配置工具"));
    EXPECT_EQ(m_dlg->m_btnConnect->text(), QStringLiteral("连接板卡"));
    EXPECT_EQ(m_dlg->m_btnSave->text(), QStringLiteral("保存"));
    EXPECT_EQ(row(QStringLiteral("整数"))->value().toInt(), 1);
    m_dlg->OnBnClickedSave();
    // Both edits, 5 and 6, were dropped by the switches, so the saved file still holds 1.
    EXPECT_EQ(findItem(readTree(softConfig("a.xml")).groups[0], "nInt")->intValue, 1);
}

TEST_F(LanguageFixture, ThePathCheckHoldsWhileEnglishNamesAreShown)
{
    // The language parameter "en" makes the dialog start with English names. ParamPathCheck
    // compares Chinese row names, while this row is shown as "Wave folder", so the refusal below
    // proves that the check does not depend on the shown name.
    ParamGroup root = kindsTree("en");
    root.groups[0].items.push_back(makeItem("szWave", gbk("波形配置文件"), "filepath", "\\wave\\old"));
    writeTree(softConfig("a.xml"), root);
    ParamGroup english{"TL_PRINTER_CONFIG", "Print", {}, {ParamGroup{"TL_UI_CONFIG", "UI", {}, {}}}};
    english.groups[0].items.push_back(makeItem("szWave", "Wave folder", "filepath", ""));
    // Replaces the fixture's English tree and has to happen before start(), so that the row gets
    // its English name.
    writeTree(dir() + "/System/english.xml", english);
    m_dlg = start();
    PropertyGridProperty *wave = row("Wave folder");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->kind(), PropertyGridProperty::Folder);
    // An absolute path, but not one inside the program's wave folder: the message appears and the
    // old value returns to the row.
    choose(wave, "/tmp");
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("波形配置文件路径错误"));
    EXPECT_EQ(wave->value().toString(), "\\wave\\old");
}

TEST_F(LanguageFixture, AFileInEnglishSelectsEnglishButLeavesTheCaptions)
{
    // The language parameter must be exactly "en". Upper case or a trailing blank leaves the
    // dialog at language 0.
    struct Case
    {
        std::string id;
        int language;
    } cases[] = {{"en", 1}, {"EN", 0}, {"en ", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        writeTree(softConfig("a.xml"), kindsTree(c.id, 1));
        m_dlg = start();
        EXPECT_EQ(m_dlg->m_cbLanguage->currentIndex(), c.language);
        EXPECT_EQ(m_dlg->language(), c.language);
        // The file's language decides the names in the grid, but the captions stay Chinese until
        // the operator uses the language list.
        EXPECT_EQ(m_dlg->windowTitle(), QStringLiteral("参数配置工具"));
        EXPECT_EQ(row("Integer") != nullptr, c.language == 1);
        // Ends this dialog before the next round rewrites a.xml and starts another one.
        m_dlg.reset();
    }
}

TEST_F(Tuner, WavePathsAreKeptRelativeInsideTheWaveFolderAndRefusedOtherwise)
{
    ParamGroup root = kindsTree();
    root.groups[0].items.push_back(makeItem("szWave", gbk("波形配置文件"), "filepath", "\\wave\\old"));
    root.groups[0].items.push_back(makeItem("szClean", gbk("清洗配置文件"), "filepath", "\\Action\\old.xml"));
    writeTree(softConfig("a.xml"), root);
    QDir().mkpath(dir() + "/wave/XP600");
    m_dlg = start();

    PropertyGridProperty *wave = row(QStringLiteral("波形配置文件"));
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->kind(), PropertyGridProperty::Folder);
    // The chosen path is absolute. Its part below the program folder is stored with backslashes,
    // so "/wave/XP600" under the program folder becomes "\wave\XP600".
    choose(wave, dir() + "/wave/XP600");
    EXPECT_EQ(wave->value().toString(), "\\wave\\XP600");
    EXPECT_TRUE(m_dlg->boxes.empty());

    // A path with a ".." part is refused before it is resolved, wherever it would lead.
    choose(wave, dir() + "/wave/../SoftConfig");
    ASSERT_EQ(m_dlg->boxes.size(), 1u);
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("波形配置文件路径错误"));
    EXPECT_EQ(m_dlg->boxes[0].title, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    EXPECT_EQ(wave->value().toString(), "\\wave\\XP600"); // the refused value is not kept

    PropertyGridProperty *clean = row(QStringLiteral("清洗配置文件"));
    ASSERT_NE(clean, nullptr);
    EXPECT_EQ(clean->kind(), PropertyGridProperty::File);
    // A typed value goes through the same check as a chosen one. This path lies outside the Action
    // folder, so the row keeps the value from the file.
    typeInto(clean, "/etc/passwd");
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("清洗配置文件路径错误"));
    EXPECT_EQ(clean->value().toString(), "\\Action\\old.xml");
    // The test does not create new.xml first. The check resolves paths with weakly_canonical,
    // which accepts trailing parts that do not exist.
    typeInto(clean, dir() + "/Action/new.xml");
    EXPECT_EQ(clean->value().toString(), "\\Action\\new.xml");

    m_dlg->OnBnClickedSave();
    const ParamGroup saved = readTree(softConfig("a.xml"));
    EXPECT_EQ(findItem(saved.groups[0], "szWave")->textValue, "\\wave\\XP600");
    EXPECT_EQ(findItem(saved.groups[0], "szClean")->textValue, "\\Action\\new.xml");
}

// Texts the file cannot keep in GBK are refused, never stored as '?': a file
// that holds one does not open (the message names it), and a value typed
// with one is not taken.
TEST_F(Tuner, TextsGbkCannotHoldAreRefusedNotReplaced)
{
    writeTree(softConfig("a.xml"), kindsTree("cn", 1));
    const std::string korean = "<group name=\"TL_PRINTER_CONFIG\" alias=\"x\"><group name=\"TL_UI_CONFIG\" alias=\"y\">"
                               "<param name=\"nInt\" alias=\"\xED\x95\x9C\" type=\"int\" value=\"3\"/></group></group>";
    // The text is well formed and holds all the marker words, so the file does appear in the list.
    // It is the character in the alias that keeps it from opening.
    trelvo::test::writeFile(softConfig("b.xml").toStdString(), korean);
    m_dlg = start();

    m_dlg->m_cbFile->setCurrentIndex(1);
    m_dlg->OnCbnSelchangeFile();
    ASSERT_EQ(m_dlg->boxes.size(), 1u);
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("打开参数文件失败!\n") + softConfig("b.xml"));
    EXPECT_EQ(m_dlg->currentFile(), softConfig("a.xml"));

    PropertyGridProperty *language = row(QStringLiteral("界面语言"));
    ASSERT_NE(language, nullptr);
    typeInto(language, QStringLiteral("한국어"));
    ASSERT_EQ(m_dlg->boxes.size(), 2u);
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("“한국어”含有无法保存的字符"));
    // The refused text is quoted in the message, and the row returns to the value it had before.
    EXPECT_EQ(language->value().toString(), "cn");
    // Chinese text has a GBK form, so it is taken without a message and the number of boxes stays
    // at 2.
    typeInto(language, QStringLiteral("默认"));
    EXPECT_EQ(m_dlg->boxes.size(), 2u);

    m_dlg->OnBnClickedSave();
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("保存参数成功!"));
    EXPECT_EQ(findItem(readTree(softConfig("a.xml")).groups[0], "szLanguageID")->textValue, gbk("默认"));
    // The file that did not open never became the save target, so its bytes are unchanged, the
    // Korean character included.
    EXPECT_EQ(trelvo::test::readFile(softConfig("b.xml").toStdString()), korean);
}

} // namespace
