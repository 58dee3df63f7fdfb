#include "QtGbk.h"

#include "Gbk.h"

namespace trelvo::text {

std::string toGbk(const QString &text)
{
    return utf8ToGbk(text.toStdString());
}

QString fromGbk(const std::string &gbk)
{
    return QString::fromStdString(gbkToUtf8(gbk));
}

QByteArray toGbkBytes(const QString &text)
{
    return QByteArray::fromStdString(toGbk(text));
}

QString fromGbkBytes(const QByteArray &gbk)
{
    return fromGbk(gbk.toStdString());
}

std::optional<std::string> toGbkChecked(const QString &text)
{
    // Compared as QString: UTF-8 alone would hide a lone surrogate that Qt
    // already wrote as '?'.
    std::string gbk = toGbk(text);
    if (fromGbk(gbk) != text)
        return std::nullopt;
    return gbk;
}

QString fromGbkField(const char *field, std::size_t size)
{
    return fromGbk(fromField(field, size));
}

void toGbkField(char *field, std::size_t size, const QString &text)
{
    copyToField(field, size, toGbk(text));
}

} // namespace trelvo::text
