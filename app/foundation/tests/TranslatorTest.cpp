/*
 * Checks how translations are loaded from a file in the TranslationFile folder or from the source
 * built in for a language, and how lookups answer. A lookup without a usable entry returns the
 * source text, which is how the tests see that an entry was left out. They use the fixture's own
 * Translator, except the bridge test, which fills the shared instance and empties it at the end.
 */
#include "AppStartup.h"
#include "LogCapture.h"
#include "TranslationTableBridge.h"
#include "Translator.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

const char *const kSource = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TLDialog</name>
    <message><location filename="x.cpp" line="1"/><source>Up</source><translation>上</translation></message>
    <message><source>Down</source><translation>下</translation></message>
    <message><source>Left</source><translation type="unfinished">左</translation></message>
    <message><source>Right</source><translation type="vanished">右</translation></message>
    <message><source>Empty</source><translation></translation></message>
</context>
<context>
    <name>Twice</name>
    <message><source>First</source><translation>一</translation></message>
</context>
<context>
    <name>Twice</name>
    <message><source>Second</source><translation>二</translation></message>
</context>
</TS>
)";

// Members are built in the order of declaration, so dir must stay above appDir, which takes its
// path. Each test gets a new fixture and so an unloaded tr.
class TranslatorTest : public ::testing::Test
{
protected:
    TempDir dir{"tr"};
    QString appDir = QString::fromStdString(dir.path());
    Translator tr;
    void put(const std::string &name, const std::string &text)
    {
        writeFile(dir.path() + "/TranslationFile/" + name, text);
    }
};

struct Case { const char *context, *source, *expected; };

TEST_F(TranslatorTest, OnlyCompleteTranslationsOfTheLaterContextAreUsed)
{
    put("mine.ts", kSource);
    tr.load(appDir, "mine.ts", "en");
    // A repeated context replaces the earlier one and is not merged with it: after the second
    // Twice block, First has no entry and comes back as it is, while Second is translated. Case
    // counts too, so up does not find Up.
    const Case cases[] = {
        {"TLDialog", "Up", "上"},       {"TLDialog", "Down", "下"},
        {"TLDialog", "Left", "Left"},   {"TLDialog", "Right", "Right"},
        {"TLDialog", "Empty", "Empty"}, {"Twice", "First", "First"},
        {"Twice", "Second", "二"},      {"Nowhere", "Up", "Up"},
        {"TLDialog", "up", "up"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tr.translate(c.context, QString::fromUtf8(c.source)), QString::fromUtf8(c.expected))
            << c.context << "/" << c.source;
}

TEST_F(TranslatorTest, TruncatedSourceKeepsWhatWasReadBefore)
{
    std::string cut = kSource;
    // Keeps everything through the Down message. The message added next breaks off inside its
    // translation tag, so Broken has a source text but no translation to store.
    cut = cut.substr(0, cut.find("<message><source>Left"));
    cut += "<message><source>Broken</source><transl";
    put("cut.ts", cut);
    // Taken before load(), so that a warning logged by an earlier test cannot satisfy the check
    // below.
    const int mark = LogCapture::instance().mark();
    tr.load(appDir, "cut.ts", "");
    EXPECT_EQ(tr.translate("TLDialog", "Up"), QString::fromUtf8("上"));
    EXPECT_EQ(tr.translate("TLDialog", "Broken"), "Broken");
    XLogger::instance()->flush();
    EXPECT_TRUE(LogCapture::instance().since(mark).contains("Translation source damaged, loading stopped: "))
        << LogCapture::instance().since(mark).toStdString();
}

TEST_F(TranslatorTest, NestedElementInsideATextIsAReadError)
{
    // The b element inside the second source text stops the reading. A was stored before it and
    // stays, while D is well formed but never reached, so it comes back untranslated.
    put("nested.ts", "<TS><context><name>C</name>"
                     "<message><source>A</source><translation>a</translation></message>"
                     "<message><source>B<b>x</b></source><translation>b</translation></message>"
                     "<message><source>D</source><translation>d</translation></message>"
                     "</context></TS>");
    tr.load(appDir, "nested.ts", "");
    EXPECT_EQ(tr.translate("C", "A"), "a");
    EXPECT_EQ(tr.translate("C", "D"), "D");
}

TEST_F(TranslatorTest, ReloadReplacesTheTableAndMissingSourcesLeaveItEmpty)
{
    put("mine.ts", kSource);
    tr.load(appDir, "mine.ts", "");
    // Without this the checks below would also pass on a table that was never filled.
    ASSERT_EQ(tr.translate("TLDialog", "Up"), QString::fromUtf8("上"));
    // An empty name makes the folder itself the candidate: nothing readable.
    tr.load(appDir, "", "");
    EXPECT_EQ(tr.translate("TLDialog", "Up"), "Up");
    tr.load(appDir, "absent.ts", "xx"); // no built-in source for that language
    EXPECT_EQ(tr.translate("TLDialog", "Up"), "Up");
}

TEST_F(TranslatorTest, OwnFileWinsOverTheBuiltInSourceOfTheLanguage)
{
    initFoundationResources();
    tr.load(appDir, "Translation_cn.ts", "cn");
    const QString builtIn = tr.translate("QObject", "The program has already been run!");
    EXPECT_EQ(builtIn, QString::fromUtf8("程序已经在运行！"));
    // The name still says cn, but the folder holds no such file, so the language decides and the
    // Chinese texts of the previous load are gone.
    tr.load(appDir, "Translation_cn.ts", "en");
    EXPECT_EQ(tr.translate("TLDialog", "Up"), "Up");
    EXPECT_EQ(tr.translate("AppCenterConfig", "error"), "error");

    put("Translation_cn.ts", kSource); // present in the folder: used whatever the language
    tr.load(appDir, "Translation_cn.ts", "en");
    EXPECT_EQ(tr.translate("TLDialog", "Up"), QString::fromUtf8("上"));
    // A file in the folder is the whole table: kSource has no QObject context, and the built-in
    // Chinese source does not fill the gap.
    EXPECT_EQ(tr.translate("QObject", "The program has already been run!"), "The program has already been run!");
}

TEST_F(TranslatorTest, BuiltInSourcesCarryTheDeviceErrorTexts)
{
    initFoundationResources();
    // These are lookup keys and must match letter for letter, including the spelling "moto";
    // changing it on one side would find no entry.
    const char *const deviceTexts[] = {"Questions", "Ok", "Cancel", "Continue", "Raster error", "Waste ink full",
                                       "Print stop crash", "StartImage() Error", "Print speed exceeded",
                                       "Print width exceeded", "Print stop lack paper", "Communication disconnect",
                                       "InkStack or Z moto error", "Print stop but enough column"};
    // The Chinese source lists every device text under the worker's context.
    QFile cn(":/translate/Translation_cn.ts");
    ASSERT_TRUE(cn.open(QIODevice::ReadOnly));
    QStringList listed;
    QXmlStreamReader xml(&cn);
    QString context;
    // readNextStartElement() returns false at a closing tag, so the atEnd() test carries the walk
    // on to the next message or context; a parse error also makes atEnd() true and ends it. TS,
    // context and message are entered, and elements not needed are skipped whole. The name is
    // remembered for the sources after it: name TLErrorMsgWork followed by source Ok adds Ok to
    // the list.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.isStartElement() && xml.name() == QLatin1String("source") && context == "TLErrorMsgWork")
            listed << xml.readElementText();
        else if (xml.isStartElement() && xml.name() != QLatin1String("TS") && xml.name() != QLatin1String("context")
                 && xml.name() != QLatin1String("message"))
            xml.skipCurrentElement();
    }
    for (const char *text : deviceTexts)
        EXPECT_TRUE(listed.contains(text)) << text;
    // Every device text the built-in sources carry is Chinese in "cn" and
    // stays as the board sent it in "en".
    const Case chinese[] = {
        {"TLErrorMsgWork", "Ok", "确定"},
        {"TLErrorMsgWork", "Cancel", "取消"},
        {"TLErrorMsgWork", "Questions", "询问"},
        {"TLErrorMsgWork", "Continue", "继续"},
        {"TLErrorMsgWork", "Raster error", "光栅错误"},
        {"TLErrorMsgWork", "Waste ink full", "废墨已满"},
        {"TLErrorMsgWork", "Print stop crash", "撞车，打印停止"},
        {"TLErrorMsgWork", "StartImage() Error", "开始打印图像错误"},
        {"TLErrorMsgWork", "Print speed exceeded", "打印速度超限"},
        {"TLErrorMsgWork", "Print width exceeded", "打印宽度超限"},
        {"TLErrorMsgWork", "Print stop lack paper", "缺纸，打印停止"},
        {"TLErrorMsgWork", "Communication disconnect", "通信断开"},
        {"TLErrorMsgWork", "InkStack or Z moto error", "墨栈或Z电机错误"},
        {"TLErrorMsgWork", "Print stop but enough column", "打印停止，列数不足"},
    };
    tr.load(appDir, "Translation_cn.ts", "cn");
    for (const Case &c : chinese)
        EXPECT_EQ(tr.translate(c.context, c.source), QString::fromUtf8(c.expected)) << c.source;
    // English: every device text as the board sent it.
    tr.load(appDir, "Translation_en.ts", "en");
    for (const char *text : deviceTexts)
        EXPECT_EQ(tr.translate("TLErrorMsgWork", text), text);
}

TEST_F(TranslatorTest, MissingFolderIsCreated)
{
    // Nothing is put in the folder first, so load() itself must create it, even with no source to
    // read.
    tr.load(appDir, "absent.ts", "");
    EXPECT_TRUE(QDir(appDir + "/TranslationFile").exists());
}

TEST_F(TranslatorTest, QtTextsOfTheLayoutLibraryReachTheTableThroughTheBridge)
{
    initFoundationResources();
    // The bridge is given no table of its own, so the shared instance has to be filled, not the
    // fixture's tr.
    Translator::instance()->load(appDir, "Translation_cn.ts", "cn");
    TranslationTableBridge bridge;
    // Qt does not take ownership, and the bridge lives on the stack, so it is removed again before
    // the test ends.
    QCoreApplication::installTranslator(&bridge);
    const Case cases[] = {
        {"RipCanvas", "Paste", "粘贴"},
        {"QObject", "Move", "移动"},
        {"XlsxIo", "The selected file is empty.", "所选文件为空。"},
        {"QPlatformTheme", "Cancel", "取消"}, // Qt's own standard buttons
        {"RipCanvas", "No such text", "No such text"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.expected)) << c.source;
    QCoreApplication::removeTranslator(&bridge);
    // An absent file and no language empty the shared table, so later tests in the same process do
    // not see Chinese texts.
    Translator::instance()->load(appDir, "absent.ts", "");
    EXPECT_EQ(QCoreApplication::translate("RipCanvas", "Paste"), "Paste");
}

} // namespace
