#pragma once
#include <QString>

// Empties a folder tree that other programs fill (the temporary folder of the
// remote channels): every file below it is removed, the folders stay. A
// symbolic link is removed as an entry and never followed, so nothing outside
// the tree is touched; a folder that is itself a link is refused.
class DirectoryCleaner
{
public:
    // True when the folder exists and every file below it was removed; stops
    // at the first entry that cannot be removed.
    static bool clear(const QString &path);
};
