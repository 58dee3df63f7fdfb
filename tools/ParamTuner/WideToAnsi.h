#pragma once
#include <QString>

#include <string>

// Converts a value read back from the grid to the tree's code page (GBK),
// characters without a counterpart becoming '?'; false when the conversion
// gives no byte (an empty text included).
bool WideToAnsi(const QString &text, std::string &out);
