#include "ConfigRecordNotice.h"

ConfigRecordNotice::ConfigRecordNotice()
{
    // A store off the window's thread reaches the listeners queued: the
    // record travels as a copy.
    qRegisterMetaType<TL_PRINTER_CONFIG>("TL_PRINTER_CONFIG");
}

ConfigRecordNotice *ConfigRecordNotice::instance()
{
    static ConfigRecordNotice notice;
    return &notice;
}

void ConfigRecordNotice::tell(TLHANDLE handle, const TL_PRINTER_CONFIG &record)
{
    emit instance()->sigStored(static_cast<qint64>(handle), record);
}

void ConfigRecordNotice::tellCopyChanged(TLHANDLE handle, const QString &name, bool known)
{
    emit instance()->sigBoardCopyChanged(static_cast<qint64>(handle), name, known);
}
