#include "BoardFileName.h"

#include "ModulePaths.h"
#include "XLogger.h"

bool BoardFileName::accept(const QString &folder, const QString &name)
{
    if (trelvo::paths::isPlainFileName(name.toStdString())
        && trelvo::paths::isInside(folder.toStdString(), (folder + QLatin1Char('/') + name).toStdString()))
        return true;
    XLOG_ERROR(QStringLiteral("refused file name from the board: ") + name);
    return false;
}
