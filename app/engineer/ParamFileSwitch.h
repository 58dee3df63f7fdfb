#pragma once
#include "ConfigRecordEdit.h"
#include "TrelvoPrinter.h"

#include <QByteArray>
#include <QString>

class IAppCenterConfig;

// A parameter file made the configuration, by every road that switches it
// and in every load mode, as one step: the name and the values go together.
// The board's stores still on their way go first. The file is staged beside
// its place in "SoftConfig" under a name the start's clean-up removes,
// settled there (its own name, the waveform folder and cleaning file it
// names) and must load as a parameter file; then, with the record held
// (ConfigRecordEdit), the switch is noted (ParamSwitchNote) and
// - "Board" mode, whose connections take the board's copy: the file is
//   stored on the board and made the record from there (BoardCopy::storeFile);
// - "Local" mode: the file is stored on the board when the printer is there,
//   else the board's copy is marked older, and its values become the record;
// - "Soft" mode: its values become the record.
// Noted so, the staged file is placed under its name (where a backup may
// copy it), and only then do the settings name it in the load mode given
// (stored with it): a name never stands for a file not yet in place. The
// settings follow its waveform folder and cleaning file, the record takes
// the cleaning file's path (and, in the "Board" mode, the board that
// record), the windows are told, and the note goes. A switch is refused,
// with nothing switched, nothing stored on the board and every file as it
// was, when the file cannot be settled, staged or placed or is no parameter
// file, when the settings cannot be written or cannot name it, when the note
// cannot be written, when the board refuses it, and in the "Board" mode
// while the printer is away. A switch cut short is finished or undone at the
// next start (ParamSwitchNote::recover). It can be made again with the same
// file: it then stores the same.
class ParamFileSwitch
{
public:
    struct Outcome
    {
        bool switched = false;
        QString why;     // the operator's text when not switched
        QString warning; // switched, but the settings did not follow the file
    };
    // The file at path (in "SoftConfig").
    static Outcome apply(TLHANDLE handle, IAppCenterConfig *center, const QString &path, int mode);
    // A file's content (imported, or from a pack) to become "SoftConfig/<name>".
    // A refusal for the content names source, the file it was read from
    // (none: its place in "SoftConfig").
    static Outcome applyContent(TLHANDLE handle, IAppCenterConfig *center, const QString &name,
                                const QByteArray &content, int mode, const QString &source = QString());
    // The change that writes "action\" and the cleaning file into the
    // record; none for no cleaning file.
    static ConfigRecordEdit::Change recordCleaning(const QString &clean);
};
