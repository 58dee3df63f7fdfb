/*
 * Wraps the GBK conversion and reports whether it gave any bytes.
 */
#include "WideToAnsi.h"

#include "QtGbk.h"

bool WideToAnsi(const QString &text, std::string &out)
{
    out = trelvo::text::toGbk(text);
    return !out.empty();
}
