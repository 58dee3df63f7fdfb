#pragma once
#include "ConfigRecordEdit.h"
#include "TrelvoPrinter.h"

#include <QString>

class IAppCenterConfig;

// A parameter file of "SoftConfig" made the configuration, by every road
// that switches it and in every load mode: the name and the values go
// together. The board's stores still on their way go first. The file is
// settled (its own name, the waveform folder and cleaning file it names)
// and must load as a parameter file; then the settings name it, and
// - "Board" mode, whose connections take the board's copy: the file is
//   stored on the board and made the record from there (BoardCopy::storeFile);
// - "Local" mode: the file is stored on the board when the printer is there,
//   and its values become the record;
// - "Soft" mode: its values become the record.
// The settings follow its waveform folder and cleaning file, the record
// takes the cleaning path (and, in the "Board" mode, the board that record),
// and the windows are told. A switch is refused, with nothing switched and
// nothing stored on the board, when the file cannot be settled or is no
// parameter file, when the settings cannot name it, when the board refuses
// it, and in the "Board" mode while the printer is away. It can be made
// again with the same file: it then stores the same.
class ParamFileSwitch
{
public:
    struct Outcome
    {
        bool switched = false;
        QString why;     // the operator's text when not switched
        QString warning; // switched, but the settings did not follow the file
    };
    static Outcome apply(TLHANDLE handle, IAppCenterConfig *center, const QString &path);
    // The change that writes "action\" and the cleaning file into the record.
    static ConfigRecordEdit::Change recordCleaning(const QString &clean);
};
