#pragma once
#include "RipPreviewLoader.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>

// Reads the preview of each picture the operator picks, on a thread of its
// own: no read holds Qt's shared pool, which the RIP, board saves and
// network changes use too. A pick calls off the reads of the picks before
// it, and only the latest pick's preview is handed on, whatever file it
// names: a file written over and picked again shows what it holds then.
class PreviewPicks : public QObject
{
    Q_OBJECT
public:
    explicit PreviewPicks(int side, QObject *parent = nullptr);
    ~PreviewPicks() override;

    void pick(const QString &path);

signals:
    // The latest pick's preview, its image null (and its error said) where
    // the picture could not be read.
    void sigPreviewRead(const QString &path, const RipPreviewLoader::Preview &preview);

private:
    int m_side;
    quint64 m_latest = 0;
    std::shared_ptr<std::atomic<bool>> m_callOff;
    QThreadPool m_pool;
};
