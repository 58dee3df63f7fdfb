#pragma once
#include "ConfigRecordEdit.h"
#include "TrelvoPrinter.h"

#include <QString>

class IAppCenterConfig;

// A parameter file of "SoftConfig" made the configuration of the "Board"
// load mode, whose connections take the board's copy: the file settled (its
// own name, the waveform folder and cleaning file it names), stored on the
// board and made the record at once (BoardCopy::storeFile); the settings
// follow its waveform folder and cleaning file, the record takes the
// cleaning path, and the board's copy that record. A switch the board does
// not store would come undone at the next connection: it is refused, with
// nothing stored on the board, while the printer is away, when the file
// cannot be settled, or when the board refuses it. The switch can be made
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
    static Outcome toBoard(TLHANDLE handle, IAppCenterConfig *center, const QString &path);
    // The change that writes "action\" and the cleaning file into the record.
    static ConfigRecordEdit::Change recordCleaning(const QString &clean);
};
