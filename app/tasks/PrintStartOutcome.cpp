#include "PrintStartOutcome.h"

#include "TlBoardRecords.h"

#include <QDir>
#include <QtGlobal>

#include <iterator>

namespace {

// Indexed by the reason; the peers' words stay English.
const char *const kPeerMessages[] = {
    "Print start.",
    "Device not connected!",
    "Invalid parameter!",
    "Task not found!",
    "Device is busy!",
    "Task not found!",
    "The task read error!",
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The board refused the print task (code %1)."),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The printer is cleaning, please print when the cleaning has ended."),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic",
                      "The printer is being updated, please print when the update has ended."),
    nullptr, // the file's fault says it
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The program is ending, nothing new is started."),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The program is restarting, nothing new is started."),
};
static_assert(std::size(kPeerMessages) == PrintStartOutcome::Restarting + 1, "one answer per reason");

} // namespace

PrintStartOutcome PrintStartOutcome::fileRefused(PrintFileCheck::Fault fault, const QString &path)
{
    PrintStartOutcome outcome(FileRefused);
    outcome.m_fault = fault;
    outcome.m_path = path;
    return outcome;
}

PrintStartOutcome PrintStartOutcome::boardRefused(int code, unsigned functionStatus, bool flashTransfer)
{
    // A cleaning (the standby worker's, or one started elsewhere) or a flash
    // transfer holds every print back.
    if (functionStatus & TL_FS_CLEANING)
        return {Cleaning, code};
    if (flashTransfer)
        return {Updating, code};
    return {BoardRefused, code};
}

const char *PrintStartOutcome::refusalText() const
{
    switch (m_reason) {
    case BoardRefused:
    case Cleaning:
    case Updating:
        return kPeerMessages[m_reason];
    case FileRefused:
        return PrintFileCheck::text(m_fault, PrintFileCheck::At::Send);
    default:
        return "";
    }
}

QString PrintStartOutcome::argument() const
{
    return m_reason == FileRefused ? QDir::toNativeSeparators(m_path) : QString::number(m_code);
}

QString PrintStartOutcome::peerMessage() const
{
    const char *text = m_reason == FileRefused ? refusalText() : kPeerMessages[m_reason];
    const QString message = QString::fromLatin1(text);
    return message.contains(QLatin1String("%1")) ? message.arg(argument()) : message;
}
