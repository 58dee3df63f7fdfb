#pragma once
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// Turns URLs dropped on the main window into print input, in drop order: a
// folder gives the "*.prn" and "*.prt" files directly in it, by name; a file
// counts when its suffix is exactly "prn" or "prt". Each such file is handed
// to post, with a pause of 80 ms after each file of a folder and 100 ms after
// each dropped item. URLs that are no local files and unreadable folders are
// skipped. Runs on a pool thread; post must be safe there.
class DropJob
{
public:
    using Post = std::function<void(const QString &absolutePath)>;
    using Sleep = std::function<void(int ms)>;

    static constexpr int kFolderFilePauseMs = 80;
    static constexpr int kDroppedFilePauseMs = 100;

    static void run(const QList<QUrl> &urls, const Post &post, const Sleep &sleep);
};
