#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// Finds in C++ sources the texts the program shows through its translation:
// the string literals handed to a translating call (tr(), the windows' own
// translate helpers, the message helpers that translate their title) and the
// literals of tables marked with QT_TRANSLATE_NOOP(context, text). Each is
// reported with the context the call looks it up in, so a test can hold
// them against a translation source. A call whose text is no literal (a
// variable, a table row) is not a find: its text is found where it is
// written, which a table marks.
//
// The same walk finds literals that reach the operator without a
// translation: a rule of kind ShownAsIs names a call that shows its argument
// as it stands (a widget's setText, a message box).
class ShownTextScanner
{
public:
    enum Kind { Translated, ShownAsIs };

    struct Rule
    {
        // The files the rule holds for: a regular expression on the path
        // relative to the source root, '/'-separated.
        const char *files;
        // The call as written, a regular expression: "EngineerTexts::translate",
        // "tr", "(\\w+)::tr". A translating call must not follow a name,
        // '.', ':' or '>'; a shown-as-is call may be a member call.
        const char *callee;
        // The argument holding the text (from 0); a call with texts in
        // several arguments takes one rule per argument.
        int argument;
        // The context: a name; "@class" for the class whose member holds the
        // call; "@0" for the literal first argument; "@1" for the callee's
        // first capture.
        const char *context;
        Kind kind = Translated;
    };

    struct Found
    {
        QString context;
        QString source;
        QString file;
        int line = 0;
        Kind kind = Translated;
    };

    // The earlier of two rules that match the same call wins, so specific
    // rules come before general ones.
    explicit ShownTextScanner(QVector<Rule> rules);

    QVector<Found> scan(const QString &file, const QString &code) const;

    // The C++ text with comments blanked (line breaks kept), so that a
    // commented-out call is no find and positions keep their lines.
    static QString withoutComments(const QString &code);
    // The texts an argument evaluates to when it is literal: one string
    // literal or several side by side, inside QStringLiteral(),
    // QLatin1String(), QString::fromUtf8() and the like, or both branches of
    // a "?:" whose branches are such. Empty when nothing is literal.
    static QStringList literalsOf(const QString &argument);
    // Whether a text holds a word of two Latin letters or more.
    static bool hasLatinWord(const QString &text);

private:
    QVector<Rule> m_rules;
};
