#pragma once
#include "AppStartup.h"
#include "TestSupport.h"
#include "Translator.h"
#include "ui_EngineerSetWidget.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>

// A freshly built engineering form on a plain widget, as the page builds it.
class EngineerForm : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { initFoundationResources(); }

    QWidget root;
    Ui_EngineerSetWidgetClass ui;

    EngineerForm() { ui.setupUi(&root); }

    template<class T = QObject>
    T *find(const std::string &name) const
    {
        return root.findChild<T *>(QString::fromStdString(name));
    }
};

// Loads a built-in text table ("cn", "en") into the program's translator; any
// other language has no built-in table and leaves the translator empty, so
// every key shows as it is.
inline void useTextTable(const char *language)
{
    static trelvo::test::TempDir dir("engform-tr");
    Translator::instance()->load(QString::fromStdString(dir.path()), QStringLiteral("none.ts"),
                                 QString::fromLatin1(language));
}

inline bool hasChinese(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    return text.contains(han);
}

// Everything the operator reads on the page, by a readable address:
// "label_5" for a caption, "groupBox_2#title", "tabWidget#2", "comboBox_9#1".
using PageTexts = std::map<std::string, QString>;

inline PageTexts pageTexts(const QWidget &root)
{
    PageTexts texts;
    const auto key = [](const QObject *o, const QString &suffix) {
        return (o->objectName() + suffix).toStdString();
    };
    for (const QLabel *l : root.findChildren<QLabel *>())
        texts[key(l, QString())] = l->text();
    for (const QAbstractButton *b : root.findChildren<QAbstractButton *>()) {
        if (!b->objectName().isEmpty())
            texts[key(b, QString())] = b->text();
    }
    for (const QGroupBox *g : root.findChildren<QGroupBox *>())
        texts[key(g, QStringLiteral("#title"))] = g->title();
    for (const QTabWidget *t : root.findChildren<QTabWidget *>()) {
        for (int i = 0; i < t->count(); ++i)
            texts[key(t, QStringLiteral("#%1").arg(i))] = t->tabText(i);
    }
    for (const QComboBox *c : root.findChildren<QComboBox *>()) {
        for (int i = 0; i < c->count(); ++i)
            texts[key(c, QStringLiteral("#%1").arg(i))] = c->itemText(i);
    }
    return texts;
}
