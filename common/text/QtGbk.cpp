#include "QtGbk.h"

#include "Gbk.h"

#include <algorithm>
#include <cstring>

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
    if (!field)
        return fromGbk(std::string());
    const void *end = std::memchr(field, 0, size);
    const std::size_t length = end ? std::size_t(static_cast<const char *>(end) - field) : size;
    // ASCII reads the same in GBK: the common file name needs no converter.
    if (std::all_of(field, field + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(field, int(length));
    return fromGbk(std::string(field, length));
}

void toGbkField(char *field, std::size_t size, const QString &text)
{
    copyToField(field, size, toGbk(text));
}

} // namespace trelvo::text
