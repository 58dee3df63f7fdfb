#pragma once
#include "TrelvoPrinter.h"

#include <QObject>
#include <QString>

// Tells the windows that a road stored the configuration record of a board,
// with the record as stored, so that every page showing its values shows
// them as they now are (a page open beside the one that stored, the main
// window after a peer's command or the engineering page's save).
class ConfigRecordNotice : public QObject
{
    Q_OBJECT
public:
    static ConfigRecordNotice *instance();

    // Any thread: listeners hear it on their own thread.
    static void tell(TLHANDLE handle, const TL_PRINTER_CONFIG &record);
    // The board's copy (named name) is not the one this program last stored
    // or took (known), or this program keeps none and the copy is not the
    // record: a store of the record was held back (BoardCopy). Any thread.
    static void tellCopyChanged(TLHANDLE handle, const QString &name, bool known);

signals:
    void sigStored(qint64 handle, const TL_PRINTER_CONFIG &record);
    void sigBoardCopyChanged(qint64 handle, const QString &name, bool known);

private:
    ConfigRecordNotice();
};

Q_DECLARE_METATYPE(TL_PRINTER_CONFIG)
