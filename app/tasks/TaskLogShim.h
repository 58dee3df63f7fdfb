#pragma once
// Temporary: routes log lines to qDebug until the process logger is in.
#include <QDebug>
#include <QString>

#define TASK_LOG(level, file, func, msg) \
    (qDebug().noquote() << (file) << __LINE__ << (func) << (level) << QString(msg))
