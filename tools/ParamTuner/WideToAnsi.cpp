#include "WideToAnsi.h"

#include "Gbk.h"

bool WideToAnsi(const QString &text, std::string &out)
{
    out = trelvo::text::utf8ToGbk(text.toStdString());
    return !out.empty();
}

QString AnsiToWide(const std::string &text)
{
    return QString::fromStdString(trelvo::text::gbkToUtf8(text));
}

std::string AnsiText(const char *utf8)
{
    return trelvo::text::utf8ToGbk(utf8);
}
