/*
 * Runs the .ts translation tools and the language list against small XML texts and checks what
 * they write, return and log. The tool tests feed one shared sample through cleaning, template
 * export and clearing, then read the output file back as raw text or as a list of context names.
 * The list tests write a language file into a temporary folder and look up keys by language,
 * including keys, languages and files that are not there. The last test uses the list that lies
 * beside the built program instead of a temporary one.
 */
#include "LanguageList.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "TsFileTools.h"

#include <QDomDocument>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// Each context covers one naming case: a form name padded with spaces, its twin with the Class
// suffix, a suffixed name without a partner, and the bare word Class, which has nothing before the
// suffix. The last context also holds a vanished message, which export and clearing treat
// differently.
const char *const kTs = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context><name> TLDialog </name><message><source>Up</source><translation>上</translation></message></context>
<context><name>TLDialogClass</name><message><source>ok</source><translation>确定</translation></message></context>
<context><name>OrphanClass</name><message><source>a</source><translation type="unfinished">甲</translation></message></context>
<context><name>Class</name><message><source>b</source><translation>乙</translation></message>
<message><source>gone</source><translation type="vanished">旧</translation></message></context>
</TS>
)";

// Returns the trimmed context names in document order. XML that does not parse gives no contexts,
// so a comparison with the expected names fails instead of passing by accident.
QStringList contextNames(const std::string &xml)
{
    QDomDocument doc;
    doc.setContent(QByteArray::fromStdString(xml));
    QStringList names;
    const QDomNodeList list = doc.elementsByTagName("context");
    for (int i = 0; i < list.size(); ++i)
        names << list.at(i).firstChildElement("name").text().trimmed();
    return names;
}

class TsFileToolsTest : public ::testing::Test
{
protected:
    TempDir dir{"ts"};
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    QString out = QString::fromStdString(dir.file("out.ts"));
    // Starts non-empty so that a successful call has to clear it; with an empty start the check
    // for "" would prove nothing.
    QString error = "stale";
};

// TLDialogClass goes because TLDialog exists once its spaces are trimmed. OrphanClass stays
// because there is no Orphan, and Class stays although it ends in the suffix.
TEST_F(TsFileToolsTest, FormContextsWithAClassTwinAreDropped)
{
    ASSERT_TRUE(cleanTs(error, kTs, out));
    EXPECT_EQ(error, "");
    const std::string text = readFile(out.toStdString());
    EXPECT_EQ(contextNames(text), (QStringList{"TLDialog", "OrphanClass", "Class"}));
    EXPECT_NE(text.find("<translation>上</translation>"), std::string::npos);
    EXPECT_NE(text.find("\n    <context>"), std::string::npos); // 4 spaces per level
}

// Export removes the vanished message, while clearing keeps it with its type and empties only the
// text. Both calls write to the same output file, so the text is read again after the second one.
TEST_F(TsFileToolsTest, TemplatesEmptyTranslationsAndDropVanishedMessages)
{
    ASSERT_TRUE(exportOriginTs(error, kTs, out));
    std::string text = readFile(out.toStdString());
    EXPECT_EQ(text.find("gone"), std::string::npos);
    EXPECT_EQ(text.find("上"), std::string::npos);
    // Matched as raw text because the form matters: a separate opening and closing tag, not a
    // self-closing element.
    EXPECT_NE(text.find("<translation type=\"unfinished\"></translation>"), std::string::npos);

    ASSERT_TRUE(clearTsTranslations(error, kTs, out));
    text = readFile(out.toStdString());
    EXPECT_NE(text.find("gone"), std::string::npos);
    EXPECT_NE(text.find("<translation type=\"vanished\"></translation>"), std::string::npos);
}

TEST_F(TsFileToolsTest, FailuresReportAndWriteNothing)
{
    // Title, input, output path and the start of the expected message. The parser's column and the
    // end of the "no root" message are left out of the comparison.
    const std::tuple<const char *, QByteArray, QString, QString> cases[] = {
        {"empty", QByteArray(), out, "Input XML data is empty"},
        {"not xml", "<TS><context>", out, "XML parse error at line 1, column "},
        {"no root", "<?xml version=\"1.0\"?>", out, "XML parse error at line "},
        {"unwritable", kTs, QString::fromStdString(dir.file("no/such/dir/out.ts")), "Failed to open output file: "},
    };
    for (const auto &[title, input, path, message] : cases) {
        EXPECT_FALSE(cleanTs(error, input, path)) << title;
        EXPECT_TRUE(error.startsWith(message)) << title << ": " << error.toStdString();
        // Also shows that a failed call leaves no empty output file behind. The fixture's folder
        // is new for each test, so nothing earlier can have created out.
        EXPECT_FALSE(QFile::exists(path)) << title;
    }
    EXPECT_FALSE(cleanTsFile(error, QString::fromStdString(dir.file("absent.ts")), out));
    EXPECT_EQ(error, "Failed to open input file: " + QString::fromStdString(dir.file("absent.ts")));
    // The same call succeeds once the input exists, so the failure above came from the absent file
    // and not from the output path.
    writeFile(dir.file("in.ts"), kTs);
    EXPECT_TRUE(cleanTsFile(error, QString::fromStdString(dir.file("in.ts")), out));
}

class LanguageListTest : public ::testing::Test
{
protected:
    TempDir dir{"lang"};
    // The list is looked for under System with this fixed file name, below the folder passed to
    // the LanguageList constructor.
    void put(const std::string &xml) { writeFile(dir.path() + "/System/Language-20230829.xml", xml); }
};

// "Twice" has two entries: the first holds only en, the second only cn. Asking for cn stops at the
// first entry and returns the key itself, not "second".
TEST_F(LanguageListTest, FirstValueOfAKeyDecides)
{
    put(R"(<list>
<value name="Print file"><items id="cn" text="打印文件"/><items id="en" text="Print file"/></value>
<value name="Twice"><items id="en" text="first"/></value>
<value name="Twice"><items id="cn" text="second"/></value>
</list>)");
    LanguageList list(QString::fromStdString(dir.path()));
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"Print file", "cn", "打印文件"}, {"Twice", "en", "first"}, {"Twice", "cn", "Twice"},
        {"Unknown", "cn", "Unknown"},
    };
    for (const auto &[key, lang, expected] : cases)
        EXPECT_EQ(list.text(QString::fromUtf8(key), lang), QString::fromUtf8(expected)) << key << "/" << lang;
}

TEST_F(LanguageListTest, MissingListIsGivenUpBrokenListTriedAgain)
{
    // Log checks count only what was logged after this mark, so output of earlier tests does not
    // disturb them.
    const int mark = LogCapture::instance().mark();
    LanguageList list(QString::fromStdString(dir.path()));
    EXPECT_EQ(list.text("Key", "cn"), "Key");
    put(R"(<list><value name="Key"><items id="cn" text="钥匙"/></value></list>)");
    EXPECT_EQ(list.text("Key", "cn"), "Key"); // given up after the first failure
    // State -1 marks a list that was given up. The parse failure below leaves 0 instead, which
    // keeps a later attempt possible.
    EXPECT_EQ(list.state(), -1);
    EXPECT_EQ(LogCapture::instance().since(mark).count("Translation file open failed!"), 1);

    put(R"(<list><value name="Key"><items id="en" text="x"/>)");
    // A new object is needed, since the first one no longer reads its file.
    LanguageList broken(QString::fromStdString(dir.path()));
    EXPECT_EQ(broken.text("Key", "cn"), "Key");
    EXPECT_EQ(broken.state(), 0);
    EXPECT_TRUE(LogCapture::instance().since(mark).contains("Language list parse failed"));
}

// The engineering window stores the language it offers ("中文" or "English")
// as the translation file the device message texts are looked up by.
TEST(ShippedLanguageList, AnswersEveryLanguageTheProgramStores)
{
    LanguageList list(QString::fromStdString(trelvo::test::binDir()));
    // "中文" and "Translation_cn.ts" must give the same Chinese text, while "English" gives the
    // key's own wording.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"Clean head", "中文", "清洗喷头"},
        {"Clean head", "English", "Clean head"},
        {"Clean head", "Translation_cn.ts", "清洗喷头"},
        {"Y-home reset stop", "中文", "Y原点复位停止"},
        {"Y-home reset stop", "English", "Y-home reset stop"},
        {"Online successfully", "中文", "联机成功"},
    };
    for (const auto &[key, id, expected] : cases)
        EXPECT_EQ(list.text(QString::fromUtf8(key), QString::fromUtf8(id)), QString::fromUtf8(expected))
            << key << "/" << id;
}

} // namespace
