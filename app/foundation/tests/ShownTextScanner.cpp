/*
 * Reads C++ source as plain text and collects the string literals passed to the calls that a list
 * of rules names. scan() blanks the comments without moving any position, matches each rule's
 * callee as a regular expression, sorts the hits by position, then cuts out the arguments of each
 * and reads the wanted one with literalsOf(). The helpers take and return indexes into the text
 * and step over quoted literals with pastLiteral(), so brackets, commas and colons inside quotes
 * do not count. An argument that is not literal gives an empty list and so no find.
 */
#include "ShownTextScanner.h"

#include <QMap>
#include <QPair>
#include <QRegularExpression>

#include <utility>

namespace {

// The index just past the string or character literal that opens at i.
int pastLiteral(const QString &code, int i)
{
    const QChar quote = code.at(i);
    // A backslash skips the character after it, so \" does not end the literal. An unescaped line
    // break does end it, which keeps a stray quote from swallowing the lines below.
    for (++i; i < code.size(); ++i) {
        if (code.at(i) == QLatin1Char('\\'))
            ++i;
        else if (code.at(i) == quote || code.at(i) == QLatin1Char('\n'))
            return i + 1;
    }
    return code.size();
}

// A quote that opens a character literal, not a digit separator (1'000).
bool opensCharLiteral(const QString &code, int i)
{
    return i == 0 || !code.at(i - 1).isLetterOrNumber();
}

// The arguments of the call whose '(' is at open, split at the commas of
// its own level; empty when the call does not close.
QStringList argumentsAt(const QString &code, int open)
{
    QStringList out;
    // The call's own '(' raises the depth to 1, so only commas at depth 1 separate arguments: f(a,
    // g(b, c)) gives "a" and " g(b, c)". Spaces stay in; literalsOf() trims them.
    int depth = 0;
    int start = open + 1;
    for (int i = open; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && opensCharLiteral(code, i))) {
            // One short of the index past the literal, because the loop's ++i follows.
            i = pastLiteral(code, i) - 1;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            if (--depth == 0) {
                // The last argument has no comma after it and is added here; a call written f()
                // therefore gives one empty argument, not none.
                out << code.mid(start, i - start);
                return out;
            }
        } else if (c == QLatin1Char(',') && depth == 1) {
            out << code.mid(start, i - start);
            start = i + 1;
        }
    }
    return {};
}

// The index of the ')' that closes the '(' at open, or -1.
int closingParen(const QString &text, int open)
{
    int depth = 0;
    for (int i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && opensCharLiteral(text, i)))
            i = pastLiteral(text, i) - 1;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth == 0)
            return i;
    }
    return -1;
}

// The positions of the '?' and its ':' of a conditional at the argument's
// own level, or {-1, -1}.
std::pair<int, int> conditionalAt(const QString &text)
{
    int depth = 0;
    int question = -1;
    // Counts the inner '?' whose ':' is still to come. In "a ? b ? c : d : e" the first ':'
    // belongs to the inner conditional and brings this back to 0, so the second ':' is the one
    // returned.
    int nested = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && opensCharLiteral(text, i))) {
            i = pastLiteral(text, i) - 1;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            --depth;
        } else if (depth == 0 && c == QLatin1Char('?')) {
            if (question < 0)
                question = i;
            else
                ++nested;
        } else if (depth == 0 && c == QLatin1Char(':') && question >= 0) {
            // Either colon of a "::" is passed over, so a qualified name in a branch does not end
            // the conditional.
            const bool scope = (i + 1 < text.size() && text.at(i + 1) == QLatin1Char(':'))
                               || (i > 0 && text.at(i - 1) == QLatin1Char(':'));
            if (scope)
                continue;
            if (nested == 0)
                return {question, i};
            --nested;
        }
    }
    return {-1, -1};
}

// Reads the escape whose character after the backslash is at i, and leaves i on the last character
// used, since the caller's loop steps on from there.
QChar escaped(const QString &body, int &i)
{
    const QChar c = body.at(i);
    switch (c.toLatin1()) {
    case 'n': return QLatin1Char('\n');
    case 't': return QLatin1Char('\t');
    case 'r': return QLatin1Char('\r');
    case 'x': {
        int value = 0;
        int digits = 0;
        // At most two hex digits are taken: \x41 gives 4 * 16 + 1 = 65, the letter A.
        while (i + 1 < body.size() && digits < 2 && QStringLiteral("0123456789abcdefABCDEF").contains(body.at(i + 1))) {
            value = value * 16 + QString(body.at(++i)).toInt(nullptr, 16);
            ++digits;
        }
        return QChar(value);
    }
    default: return c; // \" \' \\ and the rest stand for themselves
    }
}

// One or more string literals side by side, joined; false for anything else.
bool joinLiterals(const QString &text, QString &out)
{
    // On a false result out may hold the literals read so far, so callers must look at the result
    // first.
    out.clear();
    int i = 0;
    bool any = false;
    while (true) {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        // Blank text returns false, but a lone "" returns true with out empty.
        if (i == text.size())
            return any;
        for (const char *prefix : {"u8", "u", "U", "L"}) {
            const QLatin1String p(prefix);
            // A prefix counts only when the quote follows it directly; a name such as url is left
            // alone and fails the quote test below.
            if (text.midRef(i).startsWith(p) && i + p.size() < text.size()
                && text.at(i + p.size()) == QLatin1Char('"')) {
                i += p.size();
                break;
            }
        }
        if (text.at(i) != QLatin1Char('"'))
            return false;
        for (++i; i < text.size() && text.at(i) != QLatin1Char('"'); ++i) {
            if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size()) {
                ++i;
                out += escaped(text, i);
            } else {
                out += text.at(i);
            }
        }
        if (i == text.size())
            return false;
        ++i;
        any = true;
    }
}

// The class of the member function whose definition holds position at: the
// last line at the left margin before it that defines "Class::name(".
QString enclosingClass(const QString &code, int at)
{
    // Matched against the part of a line before its first '('. "void Canvas::add" gives Canvas,
    // and "A::B::f" gives B, since the name after the "::" must end the text.
    static const QRegularExpression member(QStringLiteral("(\\w+)::~?\\w+\\s*$"));
    // The walk goes upwards from the call, one line per round, with end just past the line being
    // read. The first round sees only the part of the call's line before it.
    int end = at;
    while (end > 0) {
        const int start = code.lastIndexOf(QLatin1Char('\n'), end - 1) + 1;
        const QString line = code.mid(start, end - start);
        end = start > 0 ? start - 1 : 0;
        // Indented lines, preprocessor lines and braces are passed over, so a qualified call
        // inside a body is not taken for a definition.
        if (line.isEmpty() || line.at(0).isSpace() || line.startsWith(QLatin1Char('#'))
            || line.startsWith(QLatin1Char('}')) || line.startsWith(QLatin1Char('{')))
            continue;
        const int paren = line.indexOf(QLatin1Char('('));
        if (paren < 0)
            continue;
        const QRegularExpressionMatch m = member.match(line.left(paren));
        if (m.hasMatch())
            return m.captured(1);
        if (start == 0)
            break;
    }
    return QString();
}

int lineAt(const QString &code, int at)
{
    return code.leftRef(at).count(QLatin1Char('\n')) + 1;
}

} // namespace

ShownTextScanner::ShownTextScanner(QVector<Rule> rules)
    : m_rules(std::move(rules))
{
}

QString ShownTextScanner::withoutComments(const QString &code)
{
    QString out = code;
    // Characters are replaced one for one, so an index or line number found in the result also
    // holds in the source.
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c == QLatin1Char('R') && i + 1 < out.size() && out.at(i + 1) == QLatin1Char('"')
            && (i == 0 || !(out.at(i - 1).isLetterOrNumber() || out.at(i - 1) == QLatin1Char('_')))) {
            // A raw string: R"delim( ... )delim".
            const int open = out.indexOf(QLatin1Char('('), i + 2);
            if (open < 0)
                break;
            // The closing mark repeats the delimiter: R"x( ends only at )x", and a plain quote or
            // // inside the raw string is left as text.
            const QString close = QLatin1Char(')') + out.mid(i + 2, open - i - 2) + QLatin1Char('"');
            const int end = out.indexOf(close, open);
            i = end < 0 ? out.size() : end + close.size() - 1;
        } else if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && opensCharLiteral(out, i))) {
            i = pastLiteral(out, i) - 1;
        } else if (c == QLatin1Char('/') && i + 1 < out.size() && out.at(i + 1) == QLatin1Char('/')) {
            for (; i < out.size() && out.at(i) != QLatin1Char('\n'); ++i)
                out[i] = QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && i + 1 < out.size() && out.at(i + 1) == QLatin1Char('*')) {
            const int end = out.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out.at(i) != QLatin1Char('\n'))
                    out[i] = QLatin1Char(' ');
            --i;
        }
    }
    return out;
}

QStringList ShownTextScanner::literalsOf(const QString &argument)
{
    QString text = argument.trimmed();
    const auto [question, colon] = conditionalAt(text);
    // The condition itself is dropped. A chain such as a ? "x" : b ? "y" : "z" is resolved by the
    // recursion on the right-hand part and gives x, y and z; a branch that is not literal adds
    // nothing.
    if (question >= 0)
        return literalsOf(text.mid(question + 1, colon - question - 1)) + literalsOf(text.mid(colon + 1));
    static const QRegularExpression wrapper(QStringLiteral(
        "^(?:QStringLiteral|QLatin1String|QLatin1Literal|QString::fromUtf8|QString::fromLatin1|"
        "QString::fromLocal8Bit|QString|QByteArray)\\s*\\("));
    for (QRegularExpressionMatch m = wrapper.match(text); m.hasMatch(); m = wrapper.match(text)) {
        const int open = m.capturedEnd() - 1;
        // The wrapper must span the whole argument. In QString("a").arg(n) its ')' comes earlier,
        // so the text stays wrapped and is no literal.
        if (closingParen(text, open) != text.size() - 1)
            break;
        // Drops the name, its '(' and the final ')': for QString("a"), size 12 and open 7 leave 3
        // characters from index 8. The loop then peels off a wrapper inside this one.
        text = text.mid(open + 1, text.size() - open - 2).trimmed();
    }
    QString joined;
    if (joinLiterals(text, joined))
        return {joined};
    return {};
}

bool ShownTextScanner::hasLatinWord(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return text.contains(word);
}

QVector<ShownTextScanner::Found> ShownTextScanner::scan(const QString &file, const QString &source) const
{
    const QString code = withoutComments(source);
    struct Call
    {
        // Points into m_rules, which stays unchanged during this const method.
        const Rule *rule;
        QRegularExpressionMatch match;
    };
    // By position and argument; the first rule to claim an argument of a
    // call keeps it.
    QMap<QPair<int, int>, Call> calls;
    for (const Rule &rule : m_rules) {
        if (!QRegularExpression(QString::fromUtf8(rule.files)).match(file).hasMatch())
            continue;
        // A member call (".setText(", "->setText(") is a shown-as-is call
        // too; a translating call must not be another name's member.
        const QString before = rule.kind == ShownAsIs ? QStringLiteral("(?<![\\w])") : QStringLiteral("(?<![\\w.:>])");
        // The non-capturing group keeps alternatives such as "tr|m_tr" together between the
        // lookbehind and the '(', and leaves the callee's own first group as captured(1) for "@1".
        const QRegularExpression call(before + QStringLiteral("(?:%1)\\s*\\(").arg(QString::fromUtf8(rule.callee)));
        for (auto it = call.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QPair<int, int> key(m.capturedStart(), rule.argument);
            if (!calls.contains(key))
                calls.insert(key, Call{&rule, m});
        }
    }
    QVector<Found> out;
    // The map's order makes the finds come out by position and then by argument, whatever the
    // order of the rules.
    for (auto it = calls.cbegin(); it != calls.cend(); ++it) {
        const Rule &rule = *it->rule;
        const QStringList args = argumentsAt(code, it->match.capturedEnd() - 1);
        // Also drops a call that never closes, for which argumentsAt() returns an empty list.
        if (args.size() <= rule.argument)
            continue;
        const QString wanted = QString::fromUtf8(rule.context);
        QString context = wanted;
        if (wanted == QLatin1String("@class"))
            context = enclosingClass(code, it.key().first);
        else if (wanted == QLatin1String("@0"))
            context = literalsOf(args.value(0)).value(0);
        else if (wanted == QLatin1String("@1"))
            context = it->match.captured(1);
        // A find needs a context: a "@class" call with no member definition above it, or a "@0"
        // call whose first argument is no literal, is dropped here.
        if (context.isEmpty())
            continue;
        for (const QString &text : literalsOf(args.at(rule.argument))) {
            if (rule.kind == ShownAsIs && !hasLatinWord(text))
                continue;
            if (!text.isEmpty())
                out.append(Found{context, text, file, lineAt(code, it.key().first), rule.kind});
        }
    }
    return out;
}
