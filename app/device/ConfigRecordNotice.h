#pragma once
#include "TrelvoPrinter.h"

#include <QObject>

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

signals:
    void sigStored(qint64 handle, const TL_PRINTER_CONFIG &record);

private:
    ConfigRecordNotice();
};

Q_DECLARE_METATYPE(TL_PRINTER_CONFIG)
