#pragma once
#include "QtGbk.h"

#include <QString>

#include <cstddef>

// Texts of the device records: fixed 8-bit fields in the local code page
// (GBK), zero-terminated. The names the device code reads by; the conversion
// itself is the shared one.
class RecordText
{
public:
    // The field up to its first zero byte (or its end), decoded from GBK.
    static QString read(const char *field, std::size_t size) { return trelvo::text::fromGbkField(field, size); }
    // Writes text as GBK, cut to the field without splitting a character,
    // terminated and zero-filled.
    static void write(char *field, std::size_t size, const QString &text)
    {
        trelvo::text::toGbkField(field, size, text);
    }

    template <std::size_t N>
    static QString read(const char (&field)[N]) { return read(field, N); }
    template <std::size_t N>
    static void write(char (&field)[N], const QString &text) { write(field, N, text); }
};
