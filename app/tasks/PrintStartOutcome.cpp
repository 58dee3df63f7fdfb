/*
 * Carries the result of a print start as a reason plus the detail its text needs: the board's
 * code, or the file's path and fault. The static makers set those details, and the text methods
 * turn them into words for the operator or for a peer. Both audiences share one message table
 * indexed by the reason, except for a refused file, whose words come from PrintFileCheck.
 */
#include "PrintStartOutcome.h"

#include "TlBoardRecords.h"

#include <QDir>
#include <QFileInfo>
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
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic",
                      "The print file %1 changed as it was sent to the printer; its print was stopped."),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The program is ending, nothing new is started."),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The program is restarting, nothing new is started."),
};
// Restarting has to stay the last reason, and a new reason needs its message at the same position.
// This checks the number of entries, not their order.
static_assert(std::size(kPeerMessages) == PrintStartOutcome::Restarting + 1, "one answer per reason");

} // namespace

PrintStartOutcome PrintStartOutcome::fileRefused(PrintFileCheck::Fault fault, const QString &path)
{
    PrintStartOutcome outcome(FileRefused);
    outcome.m_fault = fault;
    outcome.m_path = path;
    return outcome;
}

PrintStartOutcome PrintStartOutcome::fileChanged(const QString &path)
{
    PrintStartOutcome outcome(FileChanged);
    outcome.m_path = path;
    return outcome;
}

PrintStartOutcome PrintStartOutcome::boardRefused(int code, unsigned functionStatus, bool flashTransfer)
{
    // A cleaning (the standby worker's, or one started elsewhere) or a flash
    // transfer holds every print back.
    if (functionStatus & TL_FS_CLEANING)
        return {Cleaning, code};
    // Tested after the cleaning, so when both hold, the answer is the cleaning.
    if (flashTransfer)
        return {Updating, code};
    return {BoardRefused, code};
}

// Returns the untranslated source text, which the caller can translate and then pass to filled.
// Reasons outside these cases give an empty string, not null.
const char *PrintStartOutcome::refusalText() const
{
    switch (m_reason) {
    case BoardRefused:
    case Cleaning:
    case Updating:
    case FileChanged:
        return kPeerMessages[m_reason];
    case FileRefused:
        return PrintFileCheck::text(m_fault, PrintFileCheck::At::Send);
    default:
        return "";
    }
}

QString PrintStartOutcome::filled(const QString &text) const
{
    // The operator sees the whole path with the platform's separators, while peerMessage falls
    // back to the bare file name.
    return fill(text, QDir::toNativeSeparators(m_path));
}

QString PrintStartOutcome::fill(const QString &text, const QString &file) const
{
    // Only a text that names something takes it (the cleaning's names nothing).
    if (!text.contains(QLatin1String("%1")))
        return text;
    // BoardRefused with code 5 reads "(code 5)"; the two file reasons put the file's name in the
    // same place.
    return text.arg(fileFault() ? file : QString::number(m_code));
}

QString PrintStartOutcome::peerMessage(const QString &fileName) const
{
    // The table entry for FileRefused is null, so that reason must take its text from the fault.
    const char *text = m_reason == FileRefused ? refusalText() : kPeerMessages[m_reason];
    return fill(QString::fromLatin1(text), fileName.isEmpty() ? QFileInfo(m_path).fileName() : fileName);
}
