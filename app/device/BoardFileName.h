#pragma once
#include <QString>

// File names that come from the board (flash blocks, the configuration
// record) and become paths in a folder of the program: only plain base names
// whose path stays inside that folder are accepted; others are logged.
class BoardFileName
{
public:
    static bool accept(const QString &folder, const QString &name);
    // The entry of folder that name names, found without regard to letter
    // case as the board's names are (its own name); empty when there is none.
    static QString existing(const QString &folder, const QString &name);
};
