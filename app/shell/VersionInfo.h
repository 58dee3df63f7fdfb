#pragma once
#include <QString>

// The program's version resource: a table compiled into the program with the
// standard string entries and "BuildDescription" ("ver: <version> git: <id>
// build: <yyyy-MM-dd HH:mm:ss>").
class VersionInfo
{
public:
    // The entry's value, or an empty text for a name the table does not hold.
    static QString value(const QString &key);
};
