#include "ParamPathCheck.h"

#include "ModulePaths.h"
#include "QtGbk.h"

#include <QDir>

#include <filesystem>

namespace fs = std::filesystem;

ParamPathCheck::Result ParamPathCheck::check(const QString &rowName, const QString &value, const QString &programDir)
{
    Result result;
    QString folder;
    if (rowName == QStringLiteral("波形配置文件")) {
        folder = "wave";
        result.message = QStringLiteral("波形配置文件路径错误");
    } else if (rowName == QStringLiteral("清洗配置文件")) {
        folder = "Action";
        result.message = QStringLiteral("清洗配置文件路径错误");
    } else {
        return result;
    }
    result.outcome = Refused;

    const bool storedForm = value.startsWith('\\');
    QString path = value;
    path.replace('\\', '/');
    if (path.split('/').contains(".."))
        return result;
    // A value already in the stored form ("\wave\...") is relative to the program folder.
    if (storedForm)
        path = programDir + path;
    if (!QDir::isAbsolutePath(path))
        return result;

    const std::string base = (programDir + "/" + folder).toStdString();
    const std::string target = path.toStdString();
    if (!trelvo::paths::isInside(base, target))
        return result;
    std::error_code ecTarget;
    std::error_code ecBase;
    const fs::path canonicalTarget = fs::weakly_canonical(target, ecTarget);
    const fs::path canonicalBase = fs::weakly_canonical(base, ecBase);
    if (ecTarget || ecBase)
        return result;
    const fs::path relative = canonicalTarget.lexically_relative(canonicalBase);
    QString stored = "\\" + folder;
    for (const auto &part : relative) {
        const QString piece = QString::fromStdString(part.string());
        if (!piece.isEmpty() && piece != ".")
            stored += "\\" + piece;
    }
    // The record keeps the path in GBK in a 260-byte field: a longer one would
    // be cut, and one with characters GBK lacks would get '?', either way
    // naming another path.
    const std::optional<std::string> local = trelvo::text::toGbkChecked(stored);
    if (!local || local->size() > kMaxStoredBytes)
        return result;
    result.outcome = Accepted;
    result.value = stored;
    result.message.clear();
    return result;
}
