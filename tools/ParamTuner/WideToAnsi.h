#pragma once
#include <QString>

#include <string>

// The tree's texts are in the ANSI code page (GBK); the widgets show UTF-16.

// Converts to GBK, characters without a counterpart becoming '?'; false when
// the conversion gives no byte (an empty text included).
bool WideToAnsi(const QString &text, std::string &out);
QString AnsiToWide(const std::string &text);
// A GBK text from a UTF-8 literal of the source.
std::string AnsiText(const char *utf8);
