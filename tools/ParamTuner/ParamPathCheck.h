#pragma once
#include <QString>
#include <cstddef>

// The check of the two path rows of the grid, "波形配置文件" (a folder of the
// program's "wave" folder) and "清洗配置文件" (a file of its "Action" folder).
// A path is accepted only when it lies, once made canonical, inside that
// folder of the program folder; it is then stored relative to the program
// folder ("\wave\XP600"). Paths with "..", and paths whose stored form
// does not fit the record's 260-byte GBK text field (too long, or with
// characters GBK lacks), are refused.
class ParamPathCheck
{
public:
    static constexpr std::size_t kMaxStoredBytes = 259;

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
