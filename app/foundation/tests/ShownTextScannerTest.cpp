// The scanner the text check relies on: it must find what the program
// translates, with the right context, and nothing commented out or built at
// run time; a scanner that finds too little lets English through unseen.
#include "ShownTextScanner.h"

#include <gtest/gtest.h>

namespace {

using Rule = ShownTextScanner::Rule;

// The plain "tr" rule does not compete for QObject::tr, because a translating callee may not
// follow ':'; the "(\\w+)::tr" rule takes it. The shown-as-is rules carry "-" because scan() drops
// a find whose context is empty.
const QVector<Rule> kRules = {
    {"^a/", "myTr", 0, "Mine"},
    {".", "QT_TRANSLATE_NOOP", 1, "@0"},
    {".", "(\\w+)::tr", 0, "@1"},
    {".", "tr", 0, "@class"},
    {".", "setText", 0, "-", ShownTextScanner::ShownAsIs},
    {".", "TLDialog::showMessage", 1, "-", ShownTextScanner::ShownAsIs},
};

// One snippet, scanned as though it stood in the named file. The path matters: the "myTr" rule
// holds only below a/, so the same call under b/ gives nothing.
struct Case
{
    const char *name;
    const char *file;
    const char *code;
    // "context|text" per find, "!text" for a literal shown as it stands.
    QStringList expected;
};

// The finds are expected in source order, as scan() returns them.
const Case kCases[] = {
    {"member tr takes the class of the definition", "x.cpp",
     "void Canvas::add()\n{\n    push(tr(\"Add Text\"));\n}\n", {"Canvas|Add Text"}},
    {"a named class's tr", "x.cpp", "auto t = QObject::tr(\"Move\");", {"QObject|Move"}},
    {"a marked table row", "x.cpp", "const char *k[] = {QT_TRANSLATE_NOOP(\"Ctx\", \"Pause\")};", {"Ctx|Pause"}},
    {"literals side by side join, escapes read", "a/x.cpp", "myTr(\"Line one\\n\"\n     \"line \\\"two\\\"\");",
     {"Mine|Line one\nline \"two\""}},
    {"both branches of a conditional", "a/x.cpp", "myTr(on ? \"On\" : QStringLiteral(\"Off\"));",
     {"Mine|On", "Mine|Off"}},
    {"a rule holds only for its files", "b/x.cpp", "myTr(\"Elsewhere\");", {}},
    {"comments hide calls", "a/x.cpp", "// myTr(\"Line\");\n/* myTr(\"Block\"); */ int a;", {}},
    {"a comment marker in a literal is text", "a/x.cpp", "myTr(\"http://host\"); myTr(\"Two\");",
     {"Mine|http://host", "Mine|Two"}},
    {"a variable is no find", "a/x.cpp", "myTr(text); myTr(kTexts[i]);", {}},
    {"a longer name is another call", "a/x.cpp", "notmyTr(\"No\"); x.myTr(\"No\");", {}},
    {"literal shown as it stands", "x.cpp", "ui->label->setText(\"Ready\"); ui->b->setText(tr(\"Go\"));",
     {"!Ready", "Canvas|Go"}},
    {"a text without a Latin word is no English", "x.cpp", "label.setText(QStringLiteral(\"%1 / %2\"));", {}},
    {"the argument the rule names", "x.cpp", "TLDialog::showMessage(title, \"Disk full\", ok);", {"!Disk full"}},
};

TEST(ShownTextScanner, FindsTheTextsOfEachKindOfCall)
{
    const ShownTextScanner scanner(kRules);
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        QString code = QString::fromUtf8(c.code);
        // This snippet is a bare statement. Without a member definition around it "@class" would
        // find no class, and tr("Go") would be dropped instead of reported under Canvas.
        if (code.contains(QLatin1String("tr(\"Go\")")))
            code.prepend(QStringLiteral("void Canvas::show()\n{\n")).append(QStringLiteral("\n}\n"));
        QStringList got;
        for (const ShownTextScanner::Found &f : scanner.scan(QString::fromUtf8(c.file), code))
            got << (f.kind == ShownTextScanner::ShownAsIs ? QLatin1Char('!') + f.source
                                                          : f.context + QLatin1Char('|') + f.source);
        // Whole lists are compared, so an extra find, a repeated one or a changed order fails as
        // surely as a missing one.
        EXPECT_EQ(got, c.expected);
    }
}

TEST(ShownTextScanner, ReportsTheLineOfTheCall)
{
    const ShownTextScanner scanner(kRules);
    const auto found = scanner.scan(QStringLiteral("a/x.cpp"), QStringLiteral("/* one\ntwo */\n\nmyTr(\"Here\");"));
    // Stops the test here when the count is wrong, since first() needs a find to read.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().line, 4);
}

} // namespace
