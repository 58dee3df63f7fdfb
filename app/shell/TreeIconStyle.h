#pragma once
#include <QIcon>
#include <QMap>
#include <QString>

// The drive and folder pictures of the two folder trees, named by a small
// style file per user-interface style: lines "name=value;", the value an
// image path (a leading ':' names a resource).
class TreeIconStyle
{
public:
    // ":/qss/Resources/qss/XFileSystemModel_<style>.qss".
    static QString stylePath(int style);
    // The names of a style text; a later line for a name wins.
    static QMap<QString, QString> parse(const QString &text);
    // Sets each icon the style file names; a missing or unreadable file, or a
    // name it lacks, leaves that icon as it was. False when the file cannot
    // be read.
    static bool load(int style, QIcon *disk, QIcon *folder);
    // The style of the user-interface settings.
    static int currentStyle();
};
