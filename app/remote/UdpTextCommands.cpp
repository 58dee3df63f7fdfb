/*
 * Answers the plain-text commands of the UDP port. The text is trimmed and packed into a request,
 * and a table is walked from the top; the first row that matches supplies the handler. The handler
 * calls the window and builds the reply, which usually repeats the command as it was typed and
 * adds the result. Text that no row matches goes to the window's own command analysis. Nothing is
 * kept between commands, so the window's state is the only state involved.
 */
#include "UdpTextCommands.h"

#include "IRemoteWindow.h"
#include "QtGbk.h"
#include "RemotePeerFilter.h"


namespace {

// Lives for one command only. The text is held twice because matching and argument parsing work on
// the QString, while the window's operations and the replies take the local bytes.
struct Request
{
    IRemoteWindow &window;
    QString text;       // trimmed
    QByteArray local;   // the same in the local 8-bit code page
    QHostAddress bound;
};

using Answer = QByteArray (*)(const Request &);

// Name needs the whole text and ignores case, Prefix needs only the beginning and ignores case,
// PrefixCased needs the beginning in exact case. So "state" is accepted for State, but "task 1" is
// not accepted for Task.
enum class Match { Name, Prefix, PrefixCased };

struct Row
{
    const char *word;
    Match match;
    Answer answer;
};

QByteArray reply(const Request &r, const char *suffix)
{
    return r.local + suffix;
}

// Repeats the command in the sender's own spelling: "xleft" is answered "xleft:ok" or "xleft:err".
QByteArray okErr(const Request &r, bool ok)
{
    return reply(r, ok ? ":ok" : ":err");
}

// Lower-case digits without padding: a value of 255 ends the reply with ":0xff", and 0 with
// ":0x0".
QByteArray hex(const Request &r, unsigned value)
{
    return r.local + ":0x" + QByteArray::number(value, 16);
}

// A handler's answer as the bounded text field it writes: at most
// kAnswerChars bytes, never half a character.
QByteArray bounded(const QByteArray &answer)
{
    char field[UdpTextCommands::kAnswerChars + 1];
    trelvo::text::copyToField(field, sizeof field, answer.toStdString());
    return QByteArray(field);
}

bool hasMoto(const Request &r)
{
    return r.text.contains(QLatin1String("MOTO"), Qt::CaseInsensitive);
}

// The text with every occurrence of the command word removed, trimmed.
QByteArray argumentAfter(const Request &r, const char *word)
{
    QString rest = r.text;
    rest.remove(QString::fromLatin1(word), Qt::CaseInsensitive);
    return trelvo::text::toGbkBytes(rest.trimmed());
}

// Takes the window operation as a template argument, so each instance is a plain function that
// fits the Answer pointer in the table. An operation without arguments then needs a table row and
// no handler of its own.
template <bool (IRemoteWindow::*Operation)()>
QByteArray simple(const Request &r)
{
    return okErr(r, (r.window.*Operation)());
}

QByteArray xPos(const Request &r)
{
    return r.local + ":" + QByteArray::number(r.window.getXPos(), 'f', 2) + "mm";
}

QByteArray progress(const Request &r)
{
    return r.local + ":" + QByteArray::number(r.window.getPrintProgress(), 'f', 2);
}

QByteArray state(const Request &r)
{
    return hex(r, r.window.RipPrintState());
}

QByteArray outState(const Request &r)
{
    unsigned bits = 0;
    // A failed read is reported as 0x0, the same as no bits set. The reset is needed because the
    // call may have written to the variable before it failed.
    if (!r.window.RipOutState(bits))
        bits = 0;
    return hex(r, bits);
}

QByteArray inSignal(const Request &r)
{
    unsigned word = 0;
    if (!r.window.RipInSignal(word))
        word = 0;
    return hex(r, word);
}

QByteArray isOnOff(const Request &r)
{
    return reply(r, r.window.RipIsOnOff() ? ":1" : ":0");
}

QByteArray getIp(const Request &r)
{
    // A socket bound to every interface has no single address to report, so the window supplies
    // one; otherwise the bound address is the answer. This reply does not repeat the command.
    const QString address = RemotePeerFilter::isAnyAddress(r.bound) ? r.window.RipGetIp() : r.bound.toString();
    return "Ip add," + trelvo::text::toGbkBytes(address);
}

QByteArray errorCode(const Request &r)
{
    // The cast shows a negative mode as its unsigned pattern: -1 becomes 0xffffffff with a 32-bit
    // int.
    return hex(r, unsigned(r.window.dialogOpenMode()));
}

// The window receives the complete command, "Get " included. Its answer is appended directly, with
// no colon added here, so any separator has to come from the window.
QByteArray motoGet(const Request &r)
{
    if (!hasMoto(r))
        return reply(r, ":commad error!");
    QByteArray answer;
    if (!r.window.RipMotoMoveGet(r.local, &answer))
        return reply(r, ":err");
    return r.local + bounded(answer);
}

QByteArray motoSet(const Request &r)
{
    if (!hasMoto(r))
        return reply(r, ":commad error!");
    return okErr(r, r.window.RipMotoMoveSet(r.local));
}

// Needs two decimal numbers after the word: "Out 3 1" sets output 3 to 1. A missing part reads as
// an empty string, which fails toInt(), and "0x3" fails in base 10. Words after the second number
// are ignored.
QByteArray out(const Request &r)
{
    const QStringList parts = r.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool outputOk = false, valueOk = false;
    const int output = parts.value(1).toInt(&outputOk, 10);
    const int value = parts.value(2).toInt(&valueOk, 10);
    if (parts.size() < 3 || !outputOk || !valueOk)
        return reply(r, ":commad error!");
    return okErr(r, r.window.RipSetOut(output, value));
}

// An empty argument is passed on to the window, unlike in printStart(), which answers ":err"
// without calling it.
QByteArray printFile(const Request &r)
{
    return okErr(r, r.window.RipSetPrintFile(argumentAfter(r, "SetPrintFile")));
}

QByteArray printStart(const Request &r)
{
    const QByteArray argument = argumentAfter(r, "SetPrintStart");
    // Without an argument there is nothing to start.
    return okErr(r, !argument.isEmpty() && r.window.RipSetPrintStart(argument));
}

QByteArray task(const Request &r)
{
    QByteArray answer;
    if (!r.window.RipTaskCommand(r.local, &answer))
        return reply(r, ":err");
    return r.local + bounded(answer);
}

// Order matters, since the first match wins. "Get Ip" must stay above the prefix "Get ", or it
// would reach motoGet() and be refused for lacking MOTO. "In" and "InSignal" do not clash, as both
// need the whole text, and "SetPrintFile" does not begin with "Set " and its space.
const Row kRows[] = {
    {"XLeft", Match::Name, &simple<&IRemoteWindow::RipXLeft>},
    {"XRight", Match::Name, &simple<&IRemoteWindow::RipXRight>},
    {"XReset", Match::Name, &simple<&IRemoteWindow::RipXReset>},
    {"YFront", Match::Name, &simple<&IRemoteWindow::RipYFront>},
    {"YBack", Match::Name, &simple<&IRemoteWindow::RipYBack>},
    {"YReset", Match::Name, &simple<&IRemoteWindow::RipYReset>},
    {"ZUp", Match::Name, &simple<&IRemoteWindow::RipZUp>},
    {"ZDown", Match::Name, &simple<&IRemoteWindow::RipZDown>},
    {"ZReset", Match::Name, &simple<&IRemoteWindow::RipZReset>},
    {"UFront", Match::Name, &simple<&IRemoteWindow::RipUFront>},
    {"UBack", Match::Name, &simple<&IRemoteWindow::RipUBack>},
    {"Clean", Match::Name, &simple<&IRemoteWindow::RipClean>},
    {"Stop", Match::Name, &simple<&IRemoteWindow::RipPrintStop>},
    {"Pause", Match::Name, &simple<&IRemoteWindow::RipPrintPause>},
    {"Continue", Match::Name, &simple<&IRemoteWindow::RipPrintContinue>},
    {"GegXRasterPos", Match::Name, &xPos},
    {"Progress", Match::Name, &progress},
    {"State", Match::Name, &state},
    {"In", Match::Name, &outState},
    {"InSignal", Match::Name, &inSignal},
    {"IsOnOff", Match::Name, &isOnOff},
    {"Get Ip", Match::Name, &getIp},
    {"ShowErrorCode", Match::Name, &errorCode},
    {"Get ", Match::Prefix, &motoGet},
    {"Set ", Match::Prefix, &motoSet},
    {"Out ", Match::Prefix, &out},
    {"SetPrintFile", Match::Prefix, &printFile},
    {"SetPrintStart", Match::Prefix, &printStart},
    {"Task", Match::PrefixCased, &task},
};
// Adding or removing a row means changing this count too, or the build stops.
static_assert(sizeof kRows / sizeof kRows[0] == 29, "29 commands before the fallback");

bool matches(const Row &row, const QString &text)
{
    const QString word = QString::fromLatin1(row.word);
    switch (row.match) {
    case Match::Name: return text.compare(word, Qt::CaseInsensitive) == 0;
    case Match::Prefix: return text.startsWith(word, Qt::CaseInsensitive);
    case Match::PrefixCased: return text.startsWith(word, Qt::CaseSensitive);
    }
    return false;
}

} // namespace

UdpTextCommands::UdpTextCommands(IRemoteWindow &window, const QHostAddress &boundAddress)
    : m_window(window)
    , m_bound(boundAddress)
{
}

// Trimming comes before matching, so a bare "Out " becomes "Out", no longer fits the prefix with
// its space and goes to the fallback. Empty text ends there as well.
QByteArray UdpTextCommands::answer(const QString &text) const
{
    const QString trimmed = text.trimmed();
    const Request r{m_window, trimmed, trelvo::text::toGbkBytes(trimmed), m_bound};
    for (const Row &row : kRows)
        if (matches(row, trimmed))
            return row.answer(r);
    return okErr(r, m_window.RipSetCmdAnalysis(r.local));
}
