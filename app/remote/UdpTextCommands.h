#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QString>

class IRemoteWindow;

// The UDP text commands: finds the command of a text, calls the window's
// operation and forms the reply. The text is trimmed first; names and the
// prefixes "Get ", "Set ", "Out ", "SetPrintFile" and "SetPrintStart" match
// in any letter case, "Task" only as written; the first row that matches
// decides, and a text no row takes goes to RipSetCmdAnalysis. The reply is
// the trimmed text with a suffix (":ok", ":err", ":commad error!" or ":" and a
// value); "Get Ip" alone answers "Ip add," and an address.
class UdpTextCommands
{
public:
    // boundAddress: where the server listens; "Get Ip" names it unless it is
    // an any-address, when the window names the PC's address.
    UdpTextCommands(IRemoteWindow &window, const QHostAddress &boundAddress);

    // text: the datagram's text; the reply in the local 8-bit code page,
    // without the NUL byte the server appends.
    QByteArray answer(const QString &text) const;

    // The longest answer text a query handler may add.
    static constexpr int kAnswerChars = 126;

private:
    IRemoteWindow &m_window;
    QHostAddress m_bound;
};
