#pragma once
#include "RipPreviewLoader.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// Reads the preview of each picture the operator picks on the picture
// readers' own pool (PicturePool), never on the window's thread. A pick
// calls off the reads of the picks before it and does not queue behind
// them; only the latest pick's preview is handed on, whatever file it names:
// a file written over and picked again shows what it holds then.
class PreviewPicks : public QObject
{
    Q_OBJECT
public:
    // How a pick is read: as the RIP dialog reads its preview, or, Quick, not
    // at all where the picture has more pixels than one decoded whole may
    // have (RipPreviewLoader::loadQuickly).
    enum class Read { Preview, Quick };

    explicit PreviewPicks(Read read = Read::Preview, QObject *parent = nullptr);
    // Calls off the reads still running and waits for their ends.
    ~PreviewPicks() override;

    // Reads the picture at most `side` pixels on its longest side.
    void pick(const QString &path, int side);
    // Waits at most ms for the latest pick's read: if it ends meanwhile, its
    // preview is handed on before this returns (true).
    bool waitForRead(int ms);
    // Nobody waits for the picks made: their reads are called off and none
    // is handed on.
    void callOff();
    // Whether the latest pick's preview is still to come.
    bool isReading() const { return m_latest != nullptr; }

signals:
    // The latest pick's preview, its image null (and its error said) where
    // the picture could not be read.
    void sigPreviewRead(const QString &path, const RipPreviewLoader::Preview &preview);

private:
    struct Reading;
    void handOver();

    Read m_read;
    std::shared_ptr<Reading> m_latest; // the pick whose preview is to come
    QList<QFuture<void>> m_reads;      // not yet ended
};
