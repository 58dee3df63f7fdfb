#pragma once
#include "Gbk.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>

// The Qt side of Gbk.h: "ANSI" texts of the target (GBK) to and from QString,
// converted explicitly, never through the process locale. Characters GBK
// lacks become '?' unless the checked form is used.
namespace trelvo::text {

std::string toGbk(const QString &text);
QString fromGbk(const std::string &gbk);
QByteArray toGbkBytes(const QString &text);
QString fromGbkBytes(const QByteArray &gbk);

// The GBK form, or nothing when the text does not survive the trip to GBK
// and back (a Korean file name, say): use it wherever a '?' would change
// what a path names or what a file keeps.
std::optional<std::string> toGbkChecked(const QString &text);

// Fixed 8-bit fields of records: read up to the first NUL (or the end);
// written cut to size - 1 bytes without splitting a character, terminated
// and zero-filled.
QString fromGbkField(const char *field, std::size_t size);
void toGbkField(char *field, std::size_t size, const QString &text);

template <std::size_t N>
QString fromGbkField(const char (&field)[N])
{
    return fromGbkField(field, N);
}

template <std::size_t N>
void toGbkField(char (&field)[N], const QString &text)
{
    toGbkField(field, N, text);
}

} // namespace trelvo::text
