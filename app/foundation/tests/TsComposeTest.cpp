// ts_compose, the build tool that composes the Chinese translation source,
// run as the build runs it: on a translations file and a form.
#include "TestSupport.h"
#include "Translator.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

const char *const kNoTranslations = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
</TS>
)";

// A form whose group box holds a widget (with one of its own inside) as the
// first element of one of its text properties, then its own title; a button
// inside the box and one after it. The tool must credit each text to the
// widget it belongs to and open and close every widget in step.
QString formWithWidgetIn(const QString &property)
{
    return QString::fromUtf8(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>TrelvoPrinterClassic</class>
 <widget class="QMainWindow" name="TrelvoPrinterClassic">
  <widget class="QWidget" name="centralWidget">
   <widget class="QGroupBox" name="groupBox_10">
    <property name="%1">
     <widget class="QToolButton" name="tbtn_stop">
      <property name="text"><string>停止</string></property>
      <widget class="QLabel" name="label_inner"/>
     </widget>
    </property>
    <property name="title"><string>截墨使能</string></property>
    <widget class="QToolButton" name="tbtn_print">
     <property name="text"><string>打印</string></property>
    </widget>
   </widget>
   <widget class="QToolButton" name="addImageBtn">
    <property name="toolTip"><string>添加图片到画布</string></property>
   </widget>
  </widget>
 </widget>
</ui>
)")
        .arg(property);
}

TEST(TsCompose, AWidgetFirstInsideATextPropertyKeepsEveryTextWithItsWidget)
{
    const QHash<QString, QString> expected = {
        {"Stop", QString::fromUtf8("停止")},
        {"Cut ink enable", QString::fromUtf8("截墨使能")},
        {"Print", QString::fromUtf8("打印")},
        {"Add image to canvas", QString::fromUtf8("添加图片到画布")},
    };
    for (const char *property : {"text", "title", "toolTip"}) {
        SCOPED_TRACE(property);
        TempDir dir;
        ASSERT_TRUE(writeFile(dir.file("in.ts"), kNoTranslations));
        ASSERT_TRUE(writeFile(dir.file("form.ui"), formWithWidgetIn(property).toStdString()));

        QProcess tool;
        tool.start(TRELVO_TS_COMPOSE, {QString::fromStdString(dir.file("out.ts")),
                                       QString::fromStdString(dir.file("in.ts")),
                                       QString::fromStdString(dir.file("form.ui"))});
        ASSERT_TRUE(tool.waitForFinished(30000));
        ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit) << tool.readAllStandardError().toStdString();
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

        const Translator::Table table = Translator::readSource(QString::fromStdString(dir.file("out.ts")));
        EXPECT_EQ(table.value("TrelvoPrinterClassic"), expected);
    }
}

} // namespace
