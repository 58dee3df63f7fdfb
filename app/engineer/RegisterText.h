#pragma once
#include <QString>

#include <optional>

// The texts of the board test's register fields: hexadecimal without a
// prefix, one to four digits (one 16-bit register), shown as at least four
// upper-case digits. Anything else is refused, so that a typing error never
// reads or writes another register or value than the one shown.
class RegisterText
{
public:
    static std::optional<quint16> parse(const QString &text);
    static QString format(quint32 value);
};
