#pragma once
#include <QString>

// The check of the two path rows of the grid, "波形配置文件" (a folder of the
// program's "wave" folder) and "清洗配置文件" (a file of its "Action" folder).
// A path is accepted only when it lies, once made canonical, inside that
// folder of the program folder; it is then stored relative to the program
// folder ("\wave\XP600"). Paths with ".." are refused.
class ParamPathCheck
{
public:
    enum Outcome { NotChecked, Accepted, Refused };
    struct Result
    {
        Outcome outcome = NotChecked;
        QString value;   // Accepted: the text to store
        QString message; // Refused: the message for the operator
    };

    // rowName is the row's displayed name; other rows are not checked.
    static Result check(const QString &rowName, const QString &value, const QString &programDir);
};
